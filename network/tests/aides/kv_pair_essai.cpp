// The test peer of the controller: a client program that finds the server
// over UDP, logs in and renames one user through IServiceUtilisateur.
//   kv_pair_essai [--hote 127.0.0.1] [--port-udp 49300] --login <login>
//                 [--mot-de-passe <mdp>] [--renommer <ident>] --nom <nouveau nom>
//                 [--locale <local address its sockets are bound to>]
// The password may come from KV_PAIR_MOT_DE_PASSE instead (it then shows in
// no process list). --renommer names the user by its identity (the user
// logged in by default). One line per step:
//   serveur <port tcp> | connecte | identifie <ident> | logue <status> <code>
//   | recu <class>   (a network order the server sent, before the answer)
//   | renomme <ident> <nom>   (when the answer has arrived)
// or "echec <step>: <why>" (exit code 1); 2 on bad usage. Secrets are never printed.
//
// With --ecouter 1 in place of --renommer and --nom, the peer renames
// nobody: once logged in, it prints one line per user-replication order the
// server sends, until the server closes the connection ("fin"):
//   utilisateur <kind 0|1|2> <ident> [<fields>]
// <fields>: login|civ|nom|prenom|email|fixe|portable|adm|mdpmodifiable|mdp, the
// flags 0 or 1, mdp "vide" or "secret" (never the password); a deletion
// (kind 2) carries the ident only.
// With --supprimer <ident> in place of --renommer and --nom, it deletes that
// user through the same service: "supprime <ident>" once the answer has arrived.

#include <QBuffer>
#include <QCoreApplication>
#include <cstdio>

#include "network/tests/PairServicesEssai.h"
#include "serialisation/formatters/BinaryFormatter.h"

namespace {

void LignePair(const QString& ligne) {
  const QByteArray octets = ligne.toUtf8() + '\n';
  std::fwrite(octets.constData(), 1, size_t(octets.size()), stdout);
  std::fflush(stdout);
}

int EchecPair(const QString& etape, const QString& raison) {
  LignePair(QStringLiteral("echec %1: %2").arg(etape, raison));
  return 1;
}

// The user-replication order of `envoi` as one line; empty for another order.
QString LigneUtilisateurRecu(const TypeEnvoiOrdreReseau& envoi) {
  if (envoi.NomClasse.Texte().compare(QLatin1String("TOrdreModificationUtilisateur"), Qt::CaseInsensitive) != 0)
    return QString();
  QBuffer flux;
  flux.setData(envoi.Ordre);
  flux.open(QIODevice::ReadOnly);
  TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &flux, false);
  QString classe;
  bool reponse = false;
  int32_t genre = -1;
  uint32_t ident = 0;
  f->LireString(classe);
  f->LireBool(reponse);
  f->LireInteger(genre);
  f->LireCardinal(ident);
  QString ligne = QStringLiteral("utilisateur %1 %2").arg(genre).arg(ident);
  if (genre == 2) return ligne;
  uint32_t identEnregistrement = 0;
  f->LireCardinal(identEnregistrement);
  QString civilite, nom, prenom, login, motDePasse;
  f->LireString(civilite);
  f->LireString(nom);
  f->LireString(prenom);
  f->LireString(login);
  f->LireString(motDePasse);
  bool mdpModifiable = false, adminPotentiel = false;
  f->LireBool(mdpModifiable);
  f->LireBool(adminPotentiel);
  int32_t genreUtilisateur = 0;
  f->LireInteger(genreUtilisateur);
  QString email, fixe, portable;
  f->LireString(email);
  f->LireString(fixe);
  f->LireString(portable);
  TypeLoginCrypte l;
  l.SetValeurCrypteeHexa(login);
  TypeMotDePasseCrypte m;
  m.SetValeurCrypteeHexa(motDePasse);
  return ligne + QLatin1Char(' ') +
         QStringList{l.GetValeur(),
                     civilite,
                     nom,
                     prenom,
                     email,
                     fixe,
                     portable,
                     QString::number(int(adminPotentiel)),
                     QString::number(int(mdpModifiable)),
                     m.GetValeur().isEmpty() ? QStringLiteral("vide") : QStringLiteral("secret")}
             .join(QLatin1Char('|'));
}

// Prints the user orders until the server closes the connection.
int Ecouter(TClientServeurEssai& client) {
  for (;;) {
    TTrameClientEssai lue;
    const int r = client.LireAvant(lue, 60000);
    if (r < 0) break;
    if (r == 0) return EchecPair(QStringLiteral("ecoute"), QStringLiteral("rien en 60 s"));
    if (lue.Code == CodesOrdres::CM_DECONNEXION) break;
    TypeEnvoiOrdreReseau envoi;
    if (lue.Code != CodesOrdres::CM_ENVOYER_OrdreReseau ||
        !TypeEnvoiOrdreReseau::Lire(lue.Parametre.constData(), uint32_t(lue.Parametre.size()), envoi))
      continue;
    const QString ligne = LigneUtilisateurRecu(envoi);
    if (!ligne.isEmpty()) LignePair(ligne);
  }
  LignePair(QStringLiteral("fin"));
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  QString hote = QStringLiteral("127.0.0.1"), login, nom, locale;
  QString motDePasse = qEnvironmentVariable("KV_PAIR_MOT_DE_PASSE");
  uint16_t portUdp = 49300;
  uint32_t renommer = 0;
  bool ecouter = false;
  uint32_t supprimer = 0;
  const QStringList a = QCoreApplication::arguments();
  for (int i = 1; i + 1 < a.size(); i += 2) {
    if (a[i] == QLatin1String("--hote")) hote = a[i + 1];
    else if (a[i] == QLatin1String("--port-udp")) portUdp = uint16_t(a[i + 1].toUInt());
    else if (a[i] == QLatin1String("--login")) login = a[i + 1];
    else if (a[i] == QLatin1String("--mot-de-passe")) motDePasse = a[i + 1];
    else if (a[i] == QLatin1String("--renommer")) renommer = a[i + 1].toUInt();
    else if (a[i] == QLatin1String("--nom")) nom = a[i + 1];
    else if (a[i] == QLatin1String("--ecouter")) ecouter = a[i + 1] == QLatin1String("1");
    else if (a[i] == QLatin1String("--supprimer")) supprimer = a[i + 1].toUInt();
    else if (a[i] == QLatin1String("--locale")) locale = a[i + 1];
    else return 2;
  }
  if (a.size() % 2 == 0 || login.isEmpty() || (nom.isEmpty() && !ecouter && !supprimer) || !portUdp) {
    std::fprintf(stderr,
                 "usage: kv_pair_essai [--hote h] [--port-udp p] --login l [--mot-de-passe m] [--renommer ident] "
                 "--nom n | --ecouter 1 | --supprimer ident [--locale ip]\n");
    return 2;
  }
  TServicesUTIEssai::Enregistrer();

  QString erreur;
  const uint16_t portTcp = TClientServeurEssai::Decouvrir(hote, portUdp, 10000, erreur, locale);
  if (!portTcp) return EchecPair(QStringLiteral("decouverte"), erreur);
  LignePair(QStringLiteral("serveur %1").arg(portTcp));
  TClientServeurEssai client;
  if (!client.Connecter(hote, portTcp, locale) || !client.EnvoyerHost())
    return EchecPair(QStringLiteral("connexion"), client.Erreur());
  LignePair(QStringLiteral("connecte"));
  if (!client.Ouvrir(login, motDePasse)) return EchecPair(QStringLiteral("login"), client.Erreur());
  LignePair(QStringLiteral("identifie %1").arg(client.IdentUtilisateur));
  LignePair(QStringLiteral("logue %1 %2").arg(client.StatutLogin).arg(client.CodeLogin));
  if (ecouter) return Ecouter(client);
  if (!renommer) renommer = client.IdentUtilisateur;
  client.SurTramePassee = [](const TTrameClientEssai& lue) {
    TypeEnvoiOrdreReseau envoi;
    if (lue.Code == CodesOrdres::CM_ENVOYER_OrdreReseau &&
        TypeEnvoiOrdreReseau::Lire(lue.Parametre.constData(), uint32_t(lue.Parametre.size()), envoi))
      LignePair(QStringLiteral("recu %1").arg(envoi.NomClasse.Texte().toUpper()));
  };

  int code = 0;
  {
    TPairServicesEssai services(client);
    try {
      if (!services.Ouverte) {
        code = EchecPair(QStringLiteral("base locale"), QString());
      } else if (!services.RecupererServices()) {
        code = EchecPair(QStringLiteral("services"), QStringLiteral("IServiceUtilisateur absent"));
      } else if (supprimer) {
        services.Service->Supprimer(services.Numero(supprimer));
        LignePair(QStringLiteral("supprime %1").arg(supprimer));
      } else {
        services.Service->ModifierNom(services.Numero(renommer), nom);
        LignePair(QStringLiteral("renomme %1 %2").arg(renommer).arg(nom));
      }
    } catch (const Exception& e) {
      if (client.Deconnexion >= 0) LignePair(QStringLiteral("deconnexion %1").arg(client.Deconnexion));
      code = EchecPair(QStringLiteral("renommage"), client.Erreur().isEmpty() ? e.Message() : client.Erreur());
    }
  }
  return code;
}
