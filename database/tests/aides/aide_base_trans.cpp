// Works on a base of groups from a second process, for the crash tests and
// the soak script:
//   aide_base_trans creer <fichier>
//     creates the base with the group "a" (ident 1), prints "pret";
//   aide_base_trans renommer <fichier> <n>
//     renames the group of ident 1 to "n1".."n<n>", each in a committed
//     transaction, printing "ack <i>" once each commit has returned;
//   aide_base_trans verifier <fichier>
//     opens the base and prints "nom <name of ident 1>" or "illisible <why>";
//   aide_base_trans compter <fichier>
//     opens the base and prints "groupes <number of groups>" or "illisible";
//   aide_base_trans lots <fichier> <k> <n> [<coupure>]
//     commits k transactions that each create n groups, printing "ack <i>"
//     once each commit has returned; with <coupure> (bytes) the process dies
//     (_exit) inside the first append of several records once that many
//     bytes of it are written: -1 once all but its first byte are;
//   aide_base_trans limite <fichier> <octets>
//     limits the size of the files it writes (RLIMIT_FSIZE) to <octets>, then
//     renames outside any transaction until a write fails; prints each
//     journal entry ("journal <category> | <label> | <text> | <detail>") and
//     "echec <class> | <message>".
// Then waits for a line (or the end) on its input. Usage errors end with 2.

#include <signal.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "database/tests/BaseTransEssai.h"
#include "database/tests/JournauxEssai.h"
#include "database/tests/aides/SortieAide.h"
#include "foundation/fichiers/AppelsFichier.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/DictionnaireExtensions.h"

using namespace EssaiBaseTrans;

namespace {

class TJournauxAideTrans : public TJournauxEssaiMuet {
 public:
  void Ecrire(const QString& categorie, const QString& priorite, const QString& texteCourt, const QString& detail,
              uint32_t) override {
    EcrireLigneAide(QStringLiteral("journal ") +
                    QStringList{categorie, priorite, texteCourt, detail}.join(QStringLiteral(" | ")));
  }
};

QString MessageAideTrans(Exception& e) {
  if (auto* net = dynamic_cast<EExceptionNet*>(&e))
    if (IPtr<IResultat> r = net->GetResultat()) return r->GetMessage();
  return e.Message();
}

// Dies inside the first write of more than one byte (an append of several
// records) once `Coupure` bytes of it are written, or, for -1, before the
// write of one byte that follows it.
class TAppelsCoupure : public TAppelsFichier {
 public:
  explicit TAppelsCoupure(qlonglong coupure) : Coupure(coupure) {}
  ssize_t EcrireA(int descripteur, const void* donnees, std::size_t taille, off_t position) override {
    if (Coupure >= 0 && taille > 1) {
      const std::size_t avant = std::min<std::size_t>(std::size_t(Coupure), taille);
      if (avant > 0 && !EcrireToutA(descripteur, donnees, avant, position)) std::_Exit(4);
      std::_Exit(3);
    }
    if (Coupure < 0 && taille == 1 && CorpsEcrit) std::_Exit(3);
    if (taille > 1) CorpsEcrit = true;
    return TAppelsFichier::EcrireA(descripteur, donnees, taille, position);
  }
  qlonglong Coupure;
  bool CorpsEcrit = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 3) {
    std::fprintf(stderr, "usage: aide_base_trans creer|renommer|verifier|compter|lots|limite fichier [n] [par lot] [coupure]\n");
    return 2;
  }
  EnregistrerEssaiBaseTrans();
  const QString action = arguments[1];
  const QString chemin = arguments[2];
  const qlonglong nombre = arguments.size() > 3 ? arguments[3].toLongLong() : 0;
  try {
    if (action == QLatin1String("creer")) {
      TBaseTransEssai b(chemin, {QStringLiteral("a")});
      EcrireLigneAide(b.Base->EstChargee() ? QStringLiteral("pret") : QStringLiteral("erreur"));
    } else if (action == QLatin1String("verifier")) {
      TBaseTransEssai b(chemin, {}, false);
      const uint32_t numero = b.Tables->Groupes->NumeroParIdent(1);
      if (!b.Base->EstChargee() || !numero) EcrireLigneAide(QStringLiteral("illisible"));
      else EcrireLigneAide(QStringLiteral("nom ") + b.Tables->Groupes->Ref(numero).Nom);
    } else if (action == QLatin1String("renommer")) {
      TBaseTransEssai b(chemin, {}, false);
      if (!b.Base->EstChargee()) return 1;
      for (qlonglong i = 1; i <= nombre; ++i) {
        IPtr<ITransactionBase> transaction = b.Base->DebuterTransaction(false);
        const uint32_t numero = b.Tables->Groupes->NumeroParIdent(1);
        TypeGroupeEssai g = b.Tables->Groupes->Lire(numero);
        g.Nom = QStringLiteral("n%1").arg(i);
        b.Tables->Groupes->ModifierVerifie(numero, g);
        transaction->Commit();
        EcrireLigneAide(QStringLiteral("ack %1").arg(i));
      }
    } else if (action == QLatin1String("compter")) {
      TBaseTransEssai b(chemin, {}, false);
      if (!b.Base->EstChargee()) EcrireLigneAide(QStringLiteral("illisible"));
      else EcrireLigneAide(QStringLiteral("groupes %1").arg(b.Tables->Groupes->ListeNumerosArticles().size()));
    } else if (action == QLatin1String("lots") && arguments.size() > 4) {
      TBaseTransEssai b(chemin, {}, false);
      if (!b.Base->EstChargee()) return 1;
      const qlonglong parLot = arguments[4].toLongLong();
      std::unique_ptr<TAppelsCoupure> coupure;
      if (arguments.size() > 5) {
        coupure = std::make_unique<TAppelsCoupure>(arguments[5].toLongLong());
        InstallerAppelsFichier(coupure.get());
      }
      const QString prefixe = QString::number(QCoreApplication::applicationPid());
      for (qlonglong i = 1; i <= nombre; ++i) {
        IPtr<ITransactionBase> transaction = b.Base->DebuterTransaction(false);
        for (qlonglong j = 0; j < parLot; ++j) {
          TypeGroupeEssai g = GroupeEssai(QStringLiteral("%1-%2-%3").arg(prefixe).arg(i).arg(j));
          b.Tables->Groupes->Creer(g);
        }
        transaction->Commit();
        EcrireLigneAide(QStringLiteral("ack %1").arg(i));
      }
    } else if (action == QLatin1String("limite") && nombre > 0) {
      AjouterService<IJournauxEvenements>(::Creer<TJournauxAideTrans>());
      TBaseTransEssai b(chemin, {}, false);
      if (!b.Base->EstChargee()) return 1;
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limite{rlim_t(nombre), rlim_t(nombre)};
      if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) return 2;
      try {
        for (int i = 1; i < 1000000; ++i)
          b.Renommer(b.Tables->Groupes->Ref(b.Tables->Groupes->NumeroParIdent(1)).Nom,
                     QStringLiteral("nom-un-peu-long-%1").arg(i));
        EcrireLigneAide(QStringLiteral("reussi"));
      } catch (Exception& e) {
        EcrireLigneAide(QStringLiteral("echec %1 | %2").arg(QString::fromLatin1(e.ClassName()), MessageAideTrans(e)));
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
