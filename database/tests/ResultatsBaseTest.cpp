/*
 * Checks the error results of table operations: their message with and without the debug option,
 * whether they count as a cancellation, and whether they survive being written and read in another
 * process. A table of cases drives one test. Each result is created, questioned, given a detail,
 * serialised to bytes and sent to a helper program, whose printed line is compared with the
 * expected one.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>

#include "RecordsXi.h"
#include "database/session/ResultatsBase.h"
#include "foundation/noyau/ObjetPossede.h"
#include "foundation/tests/ProcessusEssai.h"
#include "serialisation/formatters/BinaryFormatter.h"

namespace {

// Holds a function and not a result, because the table is built during static initialisation and
// each result should be created only when its case runs.
struct CasResultatBase {
  const char* nom;
  std::function<TResultatBaseOperationTable*()> creer;
  const char* message;
  const char* messageDebug;
  bool annulation;
};

// Hands the result back under its base type, so that a case can create it, set its index and
// return it in one expression.
TResultatBaseInfosIndex* AvecIndexResultats(TResultatBaseInfosIndex* r, const char* index) {
  r->SetInfosIndex(QString::fromUtf8(index));
  return r;
}

// A result counts as a cancellation here exactly when it carries index information, as the two
// modification cases show: same class, true with "Nom unique", false without. The index name and
// the table name appear only in the debug message, and a table name that was not set is shown as
// question marks.
const CasResultatBase CasResultatsBase[] = {
    {"TResultatBaseArticleInexistant", [] { return Creer<TResultatBaseArticleInexistant>(TLiberationAuto{true}); },
     "Article Inexistant", "Article Inexistant", false},
    {"TResultatBaseCreationImpossible",
     [] { return AvecIndexResultats(Creer<TResultatBaseCreationImpossible>(TLiberationAuto{true}), "Login unique"); },
     "Cet article existe déjà", "Cet article existe déjà: Login unique (\?\?\?)", true},
    {"TResultatBaseModificationImpossible",
     [] {
       auto* r = Creer<TResultatBaseModificationImpossible>(TLiberationAuto{true});
       r->SetNomTable(QStringLiteral("TNetXiUtilisateurs"));
       return AvecIndexResultats(r, "Nom unique");
     },
     "Modification impossible", "Modification impossible: Nom unique (TNetXiUtilisateurs)", true},
    {"TResultatBaseModificationImpossible",  // refused by something else than an index
     [] { return Creer<TResultatBaseModificationImpossible>(TLiberationAuto{true}); }, "Modification impossible",
     "Modification impossible", false},
    {"TResultatBaseSuppressionImpossible",
     [] { return Creer<TResultatBaseSuppressionImpossible>(TLiberationAuto{true}); }, "Suppression impossible",
     "Suppression impossible", false},
    {"TResultatBaseArticleParDefaut", [] { return Creer<TResultatBaseArticleParDefaut>(TLiberationAuto{true}); },
     "Le traitement n'est pas autorisé sur un article par défaut",
     "Le traitement n'est pas autorisé sur un article par défaut", false},
};

// The buffer is declared before the formatter and so outlives it, as the formatter writes into it
// until the end.
QByteArray EcrireResultatBase(IResultat* r) {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
  f->EcrireObjet(r, TFSComplet::Classe());
  return tampon.data();
}

// Trouble with the helper is returned as text and not raised here, so the comparison in the caller
// fails and shows what happened.
QString RelireAilleurs(const QByteArray& octets, bool debug) {
  TProcessusEssai aide;
  if (!aide.Demarrer(QStringLiteral("aide_resultats_base"), debug ? QStringList{"debug"} : QStringList{}))
    return QStringLiteral("non lancé");
  aide.Ecrire(octets);
  const TFinProcessusEssai fin = aide.AttendreFin(30000, true);
  if (fin.DelaiDepasse) return QStringLiteral("sans fin");
  return fin.Sortie.trimmed();
}

TEST(ResultatsBase, MessagesAnnulationsEtAutreProcessus) {
  for (const CasResultatBase& c : CasResultatsBase) {
    SCOPED_TRACE(c.nom);
    // Created anew for each case, so the debug option set further down is off again when the next
    // case checks its plain message.
    TOptionsEssai options;
    IPtr<IResultat> r(c.creer()->CommeResultat());
    EXPECT_TRUE(r->EstErreur());
    EXPECT_EQ(r->EstAnnulation(), c.annulation);
    EXPECT_EQ(r->GetMessage(), QString::fromUtf8(c.message));
    // The message is composed at each call: the same object gives the longer text as soon as the
    // option changes.
    OptionsLibrairies().debug = true;
    EXPECT_EQ(r->GetMessage(), QString::fromUtf8(c.messageDebug));
    r->AjouterResultat(NouvelleErreur(QStringLiteral("détail")).get());
    const QByteArray octets = EcrireResultatBase(r.get());
    // The index information travels; the table's name does not.
    const QString debugAilleurs =
        QString::fromUtf8(c.messageDebug).replace(QStringLiteral("TNetXiUtilisateurs"), QStringLiteral("\?\?\?"));
    EXPECT_EQ(RelireAilleurs(octets, true),
              QStringLiteral("%1|%2|%3|1").arg(c.nom, debugAilleurs).arg(c.annulation ? 1 : 0));
  }
  // The length is given because the literal contains zero bytes; without it the array would stop
  // after the first byte.
  EXPECT_TRUE(RelireAilleurs(QByteArray("\x05\x00\x00\x00TRUC", 9), false).startsWith(QStringLiteral("illisible")));
}

}  // namespace
