// Works on a user-base file from a second process:
//   aide_base_utilisateurs tenir <fichier>
//     opens the file as the controller does, prints "pret", then waits for a
//     line (or the end) on its input and frees the base;
//   aide_base_utilisateurs renommer <fichier> <login> <nom>
//     opens the file, gives the user of that login the name <nom> in a
//     committed transaction, prints "fait" and waits as above (the tests
//     kill it there);
//   aide_base_utilisateurs limite <fichier> <login> <nom>
//     opens the file, limits the size of the files it writes (RLIMIT_FSIZE)
//     to the file's size, then renames the user as above, once in a
//     transaction and once outside any: prints for each "echec <class>" or
//     "reussi", then "nom <the user's name in the table>".
// A failure prints "erreur <message>" and ends with 1; usage errors with 2.

#include <signal.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <string>

#include "database/EnregistrementDatabase.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {

void EcrireLigneAideUTI(const QString& ligne) {
  std::fputs(ligne.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

uint32_t NumeroParLoginAideUTI(TBaseXiUtilisateurs& base, const QString& texte) {
  TypeLoginCrypte login;
  login.SetValeur(texte);
  return base.Utilisateurs().RechercherParLogin(login);
}

void RenommerAideUTI(TBaseXiUtilisateurs& base, const QString& login, const QString& nom, bool enTransaction) {
  IPtr<ITransactionBase> transaction = enTransaction ? base.DebuterTransaction(false) : IPtr<ITransactionBase>();
  try {
    const uint32_t numero = NumeroParLoginAideUTI(base, login);
    TypeUtilisateur u = base.Utilisateurs().Lire(numero);
    u.Nom = nom;
    base.Utilisateurs().ModifierVerifie(numero, u);
  } catch (...) {
    if (transaction) transaction->Rollback();
    throw;
  }
  if (transaction) transaction->Commit();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  const QString action = arguments.size() > 2 ? arguments[1] : QString();
  const bool avecNom = action == QLatin1String("renommer") || action == QLatin1String("limite");
  if (!(action == QLatin1String("tenir") || (avecNom && arguments.size() > 4))) {
    std::fprintf(stderr, "usage: aide_base_utilisateurs tenir|renommer|limite fichier [login nom]\n");
    return 2;
  }
  EnregistrerClassesSerialisation();
  DeclarerExceptionsNetBase();
  EnregistrerClassesDatabase();
  IPtr<IGestionNetBaseUtilisateurs> gestion(
      ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
  gestion->SetNomFichier(arguments[2]);
  gestion->CreerBase();
  if (!gestion->OuvrirBase(false)) {
    EcrireLigneAideUTI(QStringLiteral("erreur ") +
                       static_cast<TGestionBaseUtilisateurs*>(gestion.get())->DernierMessage());
    return 1;
  }
  TBaseXiUtilisateurs& base = *gestion->GetBaseXi();
  try {
    if (action == QLatin1String("tenir")) {
      EcrireLigneAideUTI(QStringLiteral("pret"));
    } else if (action == QLatin1String("renommer")) {
      RenommerAideUTI(base, arguments[3], arguments[4], true);
      EcrireLigneAideUTI(QStringLiteral("fait"));
    } else {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlim_t taille = rlim_t(QFileInfo(arguments[2]).size());
      const rlimit limite{taille, taille};
      if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) return 2;
      for (const bool enTransaction : {true, false}) {
        try {
          RenommerAideUTI(base, arguments[3], arguments[4], enTransaction);
          EcrireLigneAideUTI(QStringLiteral("reussi"));
        } catch (const Exception& e) {
          EcrireLigneAideUTI(QStringLiteral("echec ") + QString::fromLatin1(e.ClassName()));
        }
        EcrireLigneAideUTI(QStringLiteral("nom ") +
                           base.Utilisateurs().Lire(NumeroParLoginAideUTI(base, arguments[3])).Nom);
      }
    }
  } catch (const Exception& e) {
    EcrireLigneAideUTI(QStringLiteral("erreur ") + e.Message());
    return 1;
  }
  std::string ligne;
  std::getline(std::cin, ligne);
  gestion->LibererBase();
  return 0;
}
