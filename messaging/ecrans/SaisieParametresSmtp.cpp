/*
 * Moves SMTP settings between stored records and the texts a dialog shows, and checks those texts
 * before they are used. Data goes in through Afficher, which hands the server part to the frame's
 * SetParametres, and comes back through Lire, which ends with GetParametres. Verifier has to run
 * before Lire: it fills in an empty port and returns the first failing field with its message,
 * while GetParametres throws on the same port. PortValide is the port test behind both.
 */
#include "messaging/ecrans/SaisieParametresSmtp.h"

#include <algorithm>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(FrameParametresMessagerie_RS_ServeurVide,
               "Vous devez spécifier le nom ou l'adresse IP du serveur de messagerie.");
RESOURCESTRING(FrameParametresMessagerie_RS_CompteVide,
               "Vous devez spécifier un identifiant pour la connexion au serveur de messagerie.");
RESOURCESTRING(FrameParametresMessagerie_RS_PortIncorrect,
               "Le numéro de port « %s » n'est pas valide : un nombre de 1 à 65535 est attendu.");
RESOURCESTRING(FicheParametresInternet_RS_NomVide, "Vous devez spécifier le nom de l'expéditeur.");
RESOURCESTRING(FicheParametresInternet_RS_EmailVide, "Vous devez spécifier l'adresse électronique de l'expéditeur.");
RESOURCESTRING(FicheParametresInternet_RS_CopiesVide,
               "Vous devez spécifier l'adresse électronique de destination des copies.");

std::optional<uint16_t> TSaisieCadreSmtp::PortValide(const QString& texte) {
  const QString t = texte.trimmed();
  // The length is limited before toInt so that the digits fit an int. Leading zeros count too:
  // "00025" gives 25, "000025" is refused.
  if (t.isEmpty() || t.size() > 5) return std::nullopt;
  // toInt alone would accept a sign; comparing with '0' to '9' stops "+25" here.
  for (const QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  const int port = t.toInt();
  if (port < 1 || port > 65535) return std::nullopt;
  return uint16_t(port);
}

void TSaisieCadreSmtp::SetParametres(const TypeParametresSmtp& p) {
  Serveur = p.NomServeur;
  Port = QString::number(p.PortIpServeur);
  // Milliseconds become whole seconds held within 10 to 60: 45999 gives 45, 5000 gives 10 and
  // 120000 gives 60.
  DelaiSecondes = std::clamp(int(p.TimeOut / 1000), DelaiMin, DelaiMax);
  Authentification = p.AvecAuthentification;
  Compte = p.Identifiant;
  MotDePasse = p.MotDePasse;
  // IgnorerStartTls is tested first, so a record with both flags set becomes SansChiffrement, and
  // GetParametres then writes TLSImplicite as false.
  TLS = p.IgnorerStartTls ? TChoixTLS::SansChiffrement : p.TLSImplicite ? TChoixTLS::Implicite : TChoixTLS::Explicite;
}

void TSaisieCadreSmtp::GetParametres(TypeParametresSmtp& p) const {
  const std::optional<uint16_t> port = PortValide(Port);
  // Thrown before the first write to p, so a refused port leaves the record untouched.
  if (!port) throw EConvertError(Format(ChargerChaine(FrameParametresMessagerie_RS_PortIncorrect), {Port}));
  p.NomServeur = Serveur.trimmed();
  p.PortIpServeur = *port;
  p.TimeOut = uint32_t(DelaiSecondes) * 1000;
  p.IgnorerStartTls = TLS == TChoixTLS::SansChiffrement;
  p.TLSImplicite = TLS == TChoixTLS::Implicite;
  p.MotDePasse = MotDePasse;
  p.Identifiant = Compte;
  p.AvecAuthentification = Authentification;
}

std::optional<TEchecSaisieSmtp> TSaisieCadreSmtp::Verifier() {
  // Writes the default into the field itself, because GetParametres reads Port again later and
  // refuses an empty one.
  if (Port.trimmed().isEmpty()) Port = QString::number(TypeParametresSmtp().PortIpServeur);
  if (Serveur.trimmed().isEmpty())
    return TEchecSaisieSmtp{TChampSaisieSmtp::Serveur, ChargerChaine(FrameParametresMessagerie_RS_ServeurVide)};
  if (!PortValide(Port))
    return TEchecSaisieSmtp{TChampSaisieSmtp::Port,
                            Format(ChargerChaine(FrameParametresMessagerie_RS_PortIncorrect), {Port})};
  if (Authentification && Compte.isEmpty())
    return TEchecSaisieSmtp{TChampSaisieSmtp::Compte, ChargerChaine(FrameParametresMessagerie_RS_CompteVide)};
  return std::nullopt;
}

void TSaisieParametresInternet::Afficher(const TypeParametresSmtp& p) {
  Confirmes = p.Confirmes;
  Nom = p.NomExpediteur;
  Email = p.AdresseExpediteur;
  ConserverUneCopie = p.ConserverUneCopie;
  AdresseDesCopies = p.AdresseDesCopies;
  EnCopieCachee = p.TousEnCopieCachee;
  Reponse = p.AdresseReponse;
  Cadre.SetParametres(p);
}

TypeParametresSmtp TSaisieParametresInternet::Lire() const {
  TypeParametresSmtp p;
  p.Confirmes = Confirmes;
  p.NomExpediteur = Nom;
  p.AdresseExpediteur = Email;
  p.ConserverUneCopie = ConserverUneCopie;
  p.AdresseDesCopies = AdresseDesCopies;
  p.TousEnCopieCachee = EnCopieCachee;
  p.AdresseReponse = Reponse;
  Cadre.GetParametres(p);
  return p;
}

std::optional<TEchecSaisieSmtp> TSaisieParametresInternet::Verifier() {
  if (Nom.isEmpty()) return TEchecSaisieSmtp{TChampSaisieSmtp::Nom, ChargerChaine(FicheParametresInternet_RS_NomVide)};
  if (Email.isEmpty())
    return TEchecSaisieSmtp{TChampSaisieSmtp::Email, ChargerChaine(FicheParametresInternet_RS_EmailVide)};
  if (ConserverUneCopie && AdresseDesCopies.isEmpty())
    return TEchecSaisieSmtp{TChampSaisieSmtp::AdresseCopies, ChargerChaine(FicheParametresInternet_RS_CopiesVide)};
  return Cadre.Verifier();
}

void TSaisieParametresInternet::ChoisirProfil(int indice) {
  // An index outside the profiles, -1 included, leaves the frame as it is.
  if (indice < 0 || indice >= Profils.size()) return;
  Cadre.SetParametres(Profils[indice].Parametres);
}
