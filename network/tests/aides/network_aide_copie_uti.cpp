// A peer that keeps a data server's copy of the user base (kind 2), for the
// replication tests, driven line by line on its standard input; each command
// answers one line.
//
//   network_aide_copie_uti <fichier>   opens the copy (a user-base file)
//   appliquer <hexa>          runs a received order (a 0x70003 order) -> ok | erreur <message>
//   utilisateur <ident>       -> absent | <nom>;<prenom>;<login>;<mot de passe>;<numero palvex>
//   groupe <ident>            -> absent | <nom>;<genre>;<droits en hexa>
//   affectation <ident>       -> absent | <ident profil>;<ident groupe>;<ident utilisateur>
//   profil <ident>            -> absent | <nom>;<port>;<adresse>:<port hote>
//   annonces                  the announcements so far: <table><genre>:<ident> ...
//   reponse_base <hexa>       the answer of TCommandeRecupererBaseUtilisateurs read back -> ok | erreur <message>
//   compter                   -> <utilisateurs> <groupes> <affectations> <profils>
// Exit code 0 at the end of the input, 1 when the copy cannot be opened.

#include <arpa/inet.h>

#include <QCoreApplication>
#include <QTextStream>
#include <iostream>
#include <string>

#include "database/EnregistrementDatabase.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "network/replication/CommandesBaseUtilisateurs.h"
#include "network/replication/EnregistrementReplication.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/ordres/EchangeOrdres.h"
#include "serialisation/ordres/EnregistrementOrdres.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {

// Keeps a trace of the change notifications raised while it is alive. The constructor subscribes
// one handler per table, and the four handlers write to the same list, so the order of
// announcements across tables is preserved.
class TAnnoncesCopie {
 public:
  TAnnoncesCopie() {
    AjouterNotifierChangementUtilisateurs(this, &TAnnoncesCopie::SurUtilisateur);
    AjouterNotifierChangementGroupesUtilisateurs(this, &TAnnoncesCopie::SurGroupe);
    AjouterNotifierChangementAffectationsUtilisateurs(this, &TAnnoncesCopie::SurAffectation);
    AjouterNotifierChangementProfilsServeurs(this, &TAnnoncesCopie::SurProfil);
  }
  ~TAnnoncesCopie() {
    // Each subscription made in the constructor is withdrawn with the same object and method, so
    // that no notifier is left calling a destroyed object.
    RetirerNotifierChangementUtilisateurs(this, &TAnnoncesCopie::SurUtilisateur);
    RetirerNotifierChangementGroupesUtilisateurs(this, &TAnnoncesCopie::SurGroupe);
    RetirerNotifierChangementAffectationsUtilisateurs(this, &TAnnoncesCopie::SurAffectation);
    RetirerNotifierChangementProfilsServeurs(this, &TAnnoncesCopie::SurProfil);
  }
  // The handlers ignore the object pointer and note only the kind and the identity, so the list
  // does not depend on how long the object lives.
  void SurUtilisateur(TypeGenreModif g, uint32_t i, TXiUtilisateur*) { Noter('U', g, i); }
  void SurGroupe(TypeGenreModif g, uint32_t i, TXiGroupeUtilisateurs*) { Noter('G', g, i); }
  void SurAffectation(TypeGenreModif g, uint32_t i, TXiAffectationUtilisateur*) { Noter('A', g, i); }
  void SurProfil(TypeGenreModif g, uint32_t i, TXiProfilServeur*) { Noter('P', g, i); }
  QStringList Liste;

 private:
  void Noter(char table, TypeGenreModif g, uint32_t i) {
    // A user change of kind 2 on identity 7 gives "U2:7".
    Liste << QStringLiteral("%1%2:%3").arg(QLatin1Char(table)).arg(int(g)).arg(i);
  }
};

// The set of order classes handed to TraiterRequeteOrdre by "appliquer". Names are stored in upper
// case, so a name added here must go through the same conversion.
QSet<QString> OrdresReplicationCopie() {
  QSet<QString> noms;
  for (const char* n : {"TOrdreModificationUtilisateur", "TOrdreModificationGroupeUtilisateurs",
                        "TOrdreModificationAffectationUtilisateur", "TOrdreModificationProfilServeur"})
    noms.insert(QString::fromLatin1(n).toUpper());
  return noms;
}

// Works in two steps for each table: the identity is turned into an article number, where 0 means
// absent, then the article is read by that number. Commands other than the three tested by name
// end in the profile lookup, so an unknown word followed by 3 describes profile 3.
QString Decrire(TBaseXiUtilisateurs& base, const QString& commande, uint32_t ident) {
  if (commande == QLatin1String("utilisateur")) {
    const uint32_t n = base.Utilisateurs().NumeroParIdent(ident);
    if (!n) return QStringLiteral("absent");
    TypeUtilisateur u;
    base.Utilisateurs().LireArticle(n, u);
    return QStringList{u.Nom, u.Prenom, u.LoginUtilisateur.GetValeur(), u.MotDePasse.GetValeur(),
                       QString::number(u.NumeroPalvex)}
        .join(QLatin1Char(';'));
  }
  if (commande == QLatin1String("groupe")) {
    const uint32_t n = base.Groupes().NumeroParIdent(ident);
    if (!n) return QStringLiteral("absent");
    TypeGroupeUtilisateurs g;
    base.Groupes().LireArticle(n, g);
    // Views the rights as raw bytes, two hex digits each: bytes 1 and 255 print as "01ff".
    const QByteArray droits(reinterpret_cast<const char*>(g.Droits.data()), qsizetype(g.Droits.size()));
    return QStringList{g.Nom, QString::number(int(g.Autorisations)), QString::fromLatin1(droits.toHex())}.join(
        QLatin1Char(';'));
  }
  if (commande == QLatin1String("affectation")) {
    const uint32_t n = base.Affectations().NumeroParIdent(ident);
    if (!n) return QStringLiteral("absent");
    TypeAffectationUtilisateur a;
    base.Affectations().LireArticle(n, a);
    // The article refers to its profile, group and user by article number; each is turned back
    // into an identity, the form in which the commands name them.
    return QStringList{QString::number(base.Profils().IdentParNumero(a.NumeroProfilServeur)),
                       QString::number(base.Groupes().IdentParNumero(a.NumeroGroupeUtilisateurs)),
                       QString::number(base.Utilisateurs().IdentParNumero(a.NumeroUtilisateur))}
        .join(QLatin1Char(';'));
  }
  const uint32_t n = base.Profils().NumeroParIdent(ident);
  if (!n) return QStringLiteral("absent");
  TypeProfilServeur p;
  base.Profils().LireArticle(n, p);
  char adresse[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &p.AdresseHote.sin_addr, adresse, sizeof adresse);
  // The port is stored in network byte order, hence ntohs before printing.
  return QStringLiteral("%1;%2;%3:%4")
      .arg(p.Nom, p.PortTcpEcoute, QString::fromLatin1(adresse))
      .arg(ntohs(p.AdresseHote.sin_port));
}

}  // namespace

// Registers the classes, opens the copy, publishes its manager, then answers commands until the
// input ends. The order of the setup matters: the kind and file name are set before the base is
// created and opened, and the service exists before the first order is run.
int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc < 2) return 2;
  EnregistrerClassesSerialisation();
  DeclarerExceptionsNetBase();
  EnregistrerClassesOrdres();
  EnregistrerClassesDatabase();
  EnregistrerClassesReplication();
  auto* gestion = ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr);
  // Holds a reference for the whole of main, including the early return, so the raw pointer stays
  // usable up to the last call.
  IPtr<IGestionNetBaseUtilisateurs> garde(gestion);
  gestion->SetGenreBase(GenresBaseUtilisateurs::CopieServeurDonnees);
  gestion->SetNomFichier(QString::fromLocal8Bit(argv[1]));
  gestion->CreerBase();
  if (!gestion->OuvrirBase(false)) return 1;
  // TraiterRequeteOrdre is not given the base as an argument, so the manager is published as a
  // service before any command is read.
  AjouterService<IGestionBaseUtilisateurs>(static_cast<IGestionBaseUtilisateurs*>(gestion));
  // Built after the base is opened, so notifications raised by the opening are not in the list.
  TAnnoncesCopie annonces;
  QTextStream sortie(stdout);
  std::string ligne;
  while (std::getline(std::cin, ligne)) {
    const QStringList mots = QString::fromStdString(ligne).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A blank line gets no answer at all; a caller must not wait for one.
    if (mots.isEmpty()) continue;
    const QString& commande = mots[0];
    // The second word is decoded as hex whatever the command; those that take an identity ignore
    // this and read the word again as a decimal number.
    const QByteArray octets = mots.size() > 1 ? QByteArray::fromHex(mots[1].toLatin1()) : QByteArray();
    // Fetched anew for each command, so no reference to the base is kept across an order or answer
    // that changes it.
    TBaseXiUtilisateurs& base = *gestion->GetBaseXi();
    if (commande == QLatin1String("appliquer")) {
      // A failure comes back as text in Erreur, and an empty text means success.
      const TReceptionOrdre r = TraiterRequeteOrdre(octets, nullptr, 0, OrdresReplicationCopie());
      sortie << (r.Erreur.isEmpty() ? QStringLiteral("ok") : QStringLiteral("erreur ") + r.Erreur) << "\n";
    } else if (commande == QLatin1String("reponse_base")) {
      try {
        TObjetPossede<TCommandeRecupererBaseUtilisateurs> c = CreerPossede<TCommandeRecupererBaseUtilisateurs>();
        // The answer is first decoded for this command, then TraiterReponse acts on the result. An
        // exception from either step becomes an "erreur" line and the loop goes on.
        IPtr<IResultat> r = LireReponseOrdre(c.get(), octets, nullptr);
        c->TraiterReponse(r);
        sortie << "ok\n";
      } catch (const Exception& e) {
        sortie << "erreur " << e.Message() << "\n";
      }
    } else if (commande == QLatin1String("annonces")) {
      sortie << annonces.Liste.join(QLatin1Char(' ')) << "\n";
    } else if (commande == QLatin1String("compter")) {
      sortie << base.Utilisateurs().NombreArticles() << " " << base.Groupes().NombreArticles() << " "
             << base.Affectations().NombreArticles() << " " << base.Profils().NombreArticles() << "\n";
    } else {
      // A missing or non-numeric identity becomes 0.
      sortie << Decrire(base, commande, mots.size() > 1 ? mots[1].toUInt() : 0) << "\n";
    }
    // The output is buffered: without a flush per command, a test waiting for its answer line
    // before sending the next command would block.
    sortie.flush();
  }
  // The service is withdrawn before the base is released, so nobody can obtain a manager whose
  // base is gone.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
  gestion->LibererBase();
  return 0;
}
