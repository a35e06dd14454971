// Works on a base of groups from a second process, for the crash tests and
// the soak script:
//   aide_base_trans creer <fichier>
//     creates the base with the group "a" (ident 1), prints "pret";
//   aide_base_trans renommer <fichier> <n>
//     renames the group of ident 1 to "n1".."n<n>", each in a committed
//     transaction, printing "ack <i>" once each commit has returned;
//   aide_base_trans verifier <fichier>
//     opens the base and prints "nom <name of ident 1>" or "illisible <why>";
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
#include <iostream>
#include <string>

#include "database/tests/BaseTransEssai.h"
#include "database/tests/JournauxEssai.h"
#include "database/tests/aides/SortieAide.h"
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

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 3) {
    std::fprintf(stderr, "usage: aide_base_trans creer|renommer|verifier|limite fichier [n]\n");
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
