// Works on a base file from a second process, for the crash tests:
//   aide_base_fichier ajouter <fichier> <n>
//     reads the base, then commits the values 1..n one by one into the datum
//     "Entiers", printing "ack <i>" once each commit has returned;
//   aide_base_fichier reecrire <fichier> <n>
//     rewrites the whole base n times, alternately with 2000 values 1 and
//     with 10 values 2, printing "ack <i>" after each write;
//   aide_base_fichier limite <fichier> <octets> ajouter|ecrire
//     limits the size of the files it writes (RLIMIT_FSIZE) to <octets>,
//     then commits 5000 values or rewrites the base with 5000 values, and
//     prints "reussi" or "echec <class>".
// Then waits for a line (or the end) on its input. Usage errors end with 2.

#include <signal.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

#include "database/tests/BaseFichierEssai.h"
#include "database/tests/aides/SortieAide.h"

using namespace EssaiFichierBase;

namespace {

void OuvrirBaseAide(TBaseFichierEssai& base, const QString& chemin) {
  IPtr<IResultat> erreur;
  base.Fichier->SetNomFichier(chemin, true, erreur);
  base.Fichier->Ouvrir(base.Mode, false, erreur);
  if (erreur) throw Exception(erreur->GetMessage());
  base.Fichier->Lire(nullptr, nullptr, erreur);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 4) {
    std::fprintf(stderr, "usage: aide_base_fichier ajouter|reecrire|limite fichier n [ajouter|ecrire]\n");
    return 2;
  }
  EnregistrerEssaiFichierBase();
  const QString action = arguments[1];
  const QString chemin = arguments[2];
  const qlonglong nombre = arguments[3].toLongLong();
  try {
    TBaseFichierEssai base;
    TDonneeEntiers* entiers = base.Ajouter(QStringLiteral("Entiers"));
    OuvrirBaseAide(base, chemin);
    if (action == QLatin1String("ajouter")) {
      for (int32_t i = 1; i <= nombre; ++i) {
        base.Valider(entiers, {i});
        EcrireLigneAide(QStringLiteral("ack %1").arg(i));
      }
    } else if (action == QLatin1String("reecrire")) {
      for (int32_t i = 1; i <= nombre; ++i) {
        entiers->Valeurs = i % 2 ? QList<int32_t>(2000, 1) : QList<int32_t>(10, 2);
        IPtr<IResultat> erreur;
        base.Fichier->Ecrire(nullptr, nullptr, true, erreur);
        EcrireLigneAide(QStringLiteral("ack %1").arg(i));
      }
    } else if (action == QLatin1String("limite") && arguments.size() > 4) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limite{rlim_t(nombre), rlim_t(nombre)};
      if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) return 2;
      try {
        if (arguments[4] == QLatin1String("ajouter")) {
          base.Valider(entiers, QList<int32_t>(5000, 3));
        } else {
          entiers->Valeurs = QList<int32_t>(5000, 3);
          IPtr<IResultat> erreur;
          base.Fichier->Ecrire(nullptr, nullptr, true, erreur);
        }
        EcrireLigneAide(QStringLiteral("reussi"));
      } catch (const Exception& e) {
        EcrireLigneAide(QStringLiteral("echec %1").arg(QString::fromLatin1(e.ClassName())));
      }
    } else {
      return 2;
    }
  } catch (const Exception& e) {
    EcrireLigneAide(QStringLiteral("erreur %1: %2").arg(QString::fromLatin1(e.ClassName()), e.Message()));
    return 1;
  }
  std::string ligne;
  std::getline(std::cin, ligne);
  return 0;
}
