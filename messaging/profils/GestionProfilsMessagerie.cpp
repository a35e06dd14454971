/*
 * Keeps the mail profiles in a map and mirrors them in one XML section of the application
 * settings. Loading turns each PROFIL element into a record through LireProfil. A change goes the
 * other way: a name check when a name is given, a copy of the map, the change itself, then
 * EnregistrerProfils, which writes the section and saves, or puts the copy back and raises.
 * LireProfil and EcrireProfil must use the same element names, since nothing else ties reading to
 * writing.
 */
#include "messaging/profils/GestionProfilsMessagerie.h"

#include "foundation/dates/Format.h"
#include "foundation/journal/FichierDefectueux.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/FabriqueGuid.h"
#include "foundation/reflexion/Comparaisons.h"
#include "platform/crypto/Cryptage.h"
#include "platform/reglages/PersistanceParametresApplicatif.h"
#include "platform/xml/XMLUtils.h"

RESOURCESTRING(ImplGestionProfilsMessagerie_RS_DoublonProfilMessagerie,
               "Un profil de messagerie existe déjà avec ce nom (%s)");
RESOURCESTRING(ImplGestionProfilsMessagerie_RS_NonEnregistres,
               "Les profils de messagerie n'ont pas pu être enregistrés dans %s");
RESOURCESTRING(ImplGestionProfilsMessagerie_RS_NonLus, "Profils de messagerie non lus");

// The section, a child of "ROOT":
//   <PROFILSMESSAGERIE VERSION="1">
//     <PROFIL> IDENTIFIANTPROFIL NOM NOMSERVEUR PORTIPSERVEUR AVECAUTHENTIFICATION
//              IDENTIFIANT MOTDEPASSE TLSIMPLICITE IGNORERSTARTTLS TIMEOUT </PROFIL>...
// Texts as stored (empty: an element without text), numbers in decimal,
// Booleans "true"/"false", the password in scrambled hexadecimal.
namespace {

const QString ElementProfil = QStringLiteral("PROFIL");

// A number of the file in 0..maximum, else 0.
uint32_t LireNombreProfil(const TNoeudXML& profil, const QString& nom, uint32_t maximum) {
  // Parsed as a signed 64-bit number, so that a negative or too large value is seen before the
  // cast to 32 bits. With the port's maximum of 65535, "587" gives 587, while "-1", "70000" and
  // "abc" give 0.
  bool ok = false;
  const qlonglong v = LireTexteNoeud(profil, nom, QString()).trimmed().toLongLong(&ok);
  return ok && v >= 0 && v <= qlonglong(maximum) ? uint32_t(v) : 0;
}

TypeProfilMessagerie LireProfil(const TNoeudXML& n) {
  TypeProfilMessagerie p;
  // Starts from Vide() so that a parameter not read below still has the value given there.
  p.Parametres = TypeParametresSmtp::Vide();
  p.Identifiant = LireTexteNoeud(n, QStringLiteral("IDENTIFIANTPROFIL"), QString());
  p.Nom = LireTexteNoeud(n, QStringLiteral("NOM"), QString());
  TypeParametresSmtp& s = p.Parametres;
  s.NomServeur = LireTexteNoeud(n, QStringLiteral("NOMSERVEUR"), QString());
  s.PortIpServeur = uint16_t(LireNombreProfil(n, QStringLiteral("PORTIPSERVEUR"), 0xFFFF));
  s.AvecAuthentification = LireBooleenNoeud(n, QStringLiteral("AVECAUTHENTIFICATION"), false);
  s.Identifiant = LireTexteNoeud(n, QStringLiteral("IDENTIFIANT"), QString());
  s.MotDePasse =
      TGestionProfilsMessagerie::DecrypterMotDePasse(LireTexteNoeud(n, QStringLiteral("MOTDEPASSE"), QString()));
  s.TLSImplicite = LireBooleenNoeud(n, QStringLiteral("TLSIMPLICITE"), false);
  s.IgnorerStartTls = LireBooleenNoeud(n, QStringLiteral("IGNORERSTARTTLS"), false);
  s.TimeOut = LireNombreProfil(n, QStringLiteral("TIMEOUT"), 0xFFFFFFFFu);
  return p;
}

void EcrireProfil(TNoeudXML section, const TypeProfilMessagerie& p) {
  const TDocumentXML doc = section.Document();
  TNoeudXML n = section.AjouterFils(doc.CreerElement(ElementProfil));
  const TypeParametresSmtp& s = p.Parametres;
  AjouterElementTexte(n, QStringLiteral("IDENTIFIANTPROFIL"), p.Identifiant);
  AjouterElementTexte(n, QStringLiteral("NOM"), p.Nom);
  AjouterElementTexte(n, QStringLiteral("NOMSERVEUR"), s.NomServeur);
  AjouterElementEntier(n, QStringLiteral("PORTIPSERVEUR"), s.PortIpServeur);
  AjouterElementBooleen(n, QStringLiteral("AVECAUTHENTIFICATION"), s.AvecAuthentification);
  AjouterElementTexte(n, QStringLiteral("IDENTIFIANT"), s.Identifiant);
  AjouterElementTexte(n, QStringLiteral("MOTDEPASSE"), TGestionProfilsMessagerie::CrypterMotDePasse(s.MotDePasse));
  AjouterElementBooleen(n, QStringLiteral("TLSIMPLICITE"), s.TLSImplicite);
  AjouterElementBooleen(n, QStringLiteral("IGNORERSTARTTLS"), s.IgnorerStartTls);
  AjouterElementEntier(n, QStringLiteral("TIMEOUT"), s.TimeOut);
}

// Finds the file name for the error text. The interface is cast to the concrete class to ask for
// it; another implementation, or a null pointer, gets the default file name.
QString NomFichierParametresProfils(IPersistanceParametresApplicatif* parametres) {
  if (auto* fichier = dynamic_cast<TPersistanceParametresApplicatif*>(parametres)) return fichier->NomFichier();
  return TPersistanceParametresApplicatif::FichierParDefaut();
}

}  // namespace

TGestionProfilsMessagerie::TGestionProfilsMessagerie(IPersistanceParametresApplicatif* parametres)
    : TImplemente(true), FParametres(parametres) {
  // A virtual call made in a constructor runs this class's own version, even when a derived class
  // overrides it. FParametres is already set by the initialiser list, which the loading needs.
  ChargerProfils();
}

QString TGestionProfilsMessagerie::CrypterMotDePasse(const QString& motDePasse) {
  const QByteArray octets = CrypterMotDePasseParametres(motDePasse);
  return OctetsEnHexa(reinterpret_cast<const uint8_t*>(octets.constData()), int(octets.size()));
}

QString TGestionProfilsMessagerie::DecrypterMotDePasse(const QString& texte) {
  try {
    // Two hexadecimal digits make one byte: a text of 24 characters needs a buffer of 12.
    QByteArray octets(texte.size() / 2, '\0');
    HexaEnOctets(texte, reinterpret_cast<uint8_t*>(octets.data()), int(octets.size()));
    return DecrypterMotDePasseParametres(octets);
  } catch (const std::exception&) {
    // Swallowed here so that a bad password costs only itself: LireProfil goes on with the other
    // fields and ChargerProfils with the next profile.
    return QString();
  }
}

void TGestionProfilsMessagerie::ChargerProfils() {
  if (!FParametres) return;
  try {
    const TNoeudXML racine = FParametres->GetNoeudRacine();
    if (!racine) return;
    const TNoeudXML section = SelectionnerNoeud(racine, NomSection);
    if (!section) return;
    for (const TNoeudXML& n : section.Fils()) {
      // Skips text nodes, comments and elements of another name between the profiles.
      if (n.Type() != TypeNoeudXML::Element || n.Nom() != ElementProfil) continue;
      TypeProfilMessagerie p = LireProfil(n);
      FProfils.insert(p.Identifiant, p);
    }
  } catch (const std::exception& e) {
    // Profiles inserted before the exception stay in the map; only the rest of the section is
    // lost.
    JournaliserAvertissement(ChargerChaine(ImplGestionProfilsMessagerie_RS_NonLus), QString::fromUtf8(e.what()));
  }
}

// A QMap iterates by ascending key, so the list is in order of identifier, not of name or of
// creation.
TArrayProfilMessagerie TGestionProfilsMessagerie::RecupererListe() { return FProfils.values(); }

void TGestionProfilsMessagerie::AjouterProfil(const TypeProfilMessagerie& AProfil) {
  // The check comes before the map is touched, so a duplicate name leaves nothing to undo. No
  // identifier is passed because the new profile does not have one yet.
  VerifierNomUnique(AProfil.Nom, QString());
  TypeProfilMessagerie p = AProfil;
  p.Identifiant = TBRFactoryGUID::CreateGUID();
  // QMap is implicitly shared: this copy costs little until the insertion below detaches FProfils,
  // and it then holds the state to go back to.
  const QMap<QString, TypeProfilMessagerie> avant = FProfils;
  FProfils.insert(p.Identifiant, p);
  EnregistrerProfils(avant);
}

void TGestionProfilsMessagerie::ModifierProfil(const QString& AIdentifiant, const TypeProfilMessagerie& AProfil) {
  // The profile's own identifier is passed so that it does not clash with itself when its name is
  // kept or only its case changes.
  VerifierNomUnique(AProfil.Nom, AIdentifiant);
  TypeProfilMessagerie p = AProfil;
  // Under its own key: read back after a restart under the same identity.
  p.Identifiant = AIdentifiant;
  const QMap<QString, TypeProfilMessagerie> avant = FProfils;
  FProfils.insert(AIdentifiant, p);
  EnregistrerProfils(avant);
}

void TGestionProfilsMessagerie::SupprimerProfil(const QString& AIdentifiant) {
  const QMap<QString, TypeProfilMessagerie> avant = FProfils;
  FProfils.remove(AIdentifiant);
  EnregistrerProfils(avant);
}

void TGestionProfilsMessagerie::VerifierNomUnique(const QString& ANom, const QString& AIdentifiant) const {
  // A plain scan: names are not the key of the map, and equality is decided by the collation, not
  // by QString's own comparison.
  for (const TypeProfilMessagerie& p : FProfils)
    if (p.Identifiant != AIdentifiant && ComparerTexteUtilisateur(p.Nom, ANom, true) == 0)
      throw Exception(Format(ChargerChaine(ImplGestionProfilsMessagerie_RS_DoublonProfilMessagerie), {ANom}));
}

void TGestionProfilsMessagerie::EcrireSection() {
  // EcrireProfil only appends, so the rewrite relies on GetNoeud handing back the section without
  // its former profiles. FParametres must not be null here; EnregistrerProfils checks it.
  TNoeudXML section = FParametres->GetNoeud(NomSection, VersionSection, true);
  for (const TypeProfilMessagerie& p : FProfils) EcrireProfil(section, p);
}

void TGestionProfilsMessagerie::EnregistrerProfils(const QMap<QString, TypeProfilMessagerie>& avant) {
  // Without a store the change stays in memory and counts as done.
  if (!FParametres) return;
  bool enregistre = false;
  try {
    EcrireSection();
    enregistre = FParametres->Sauver();
  } catch (const std::exception&) {
    // An exception and a false result from Sauver end in the same way: the change is undone and
    // the error raised below.
    enregistre = false;
  }
  if (enregistre) return;
  // The map goes back first because EcrireSection writes from FProfils. The second writing puts
  // the former profiles into the settings tree again, so that a later save for some other setting
  // does not carry the refused change into the file.
  FProfils = avant;
  try {
    // A failure here is ignored so that the caller still gets the error about the save.
    EcrireSection();
  } catch (const std::exception&) {}
  throw EInOutError(
      Format(ChargerChaine(ImplGestionProfilsMessagerie_RS_NonEnregistres), {NomFichierParametresProfils(FParametres.get())}));
}

IPtr<IGestionProfilsMessagerie> GetGestionProfilsMessagerie() { return GetService<IGestionProfilsMessagerie>(); }
