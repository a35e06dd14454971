/*
 * Checks a table of translations reached by name, whatever its case, or by the pair of resource
 * identifier and module. Both ways lead to the same entry, so creation and modification must keep
 * them in step, including when a duplicate is refused. The last tests cover rewriting the texts
 * and tracing those whose string data is shared.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "foundation/journal/Traceur.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/tests/ImpressionQt.h"
#include "foundation/texte/TableTraductions.h"

TEST(TableTraductions, LePremierNomGagneQuelleQueSoitLaCasse) {
  TTableTraductions table;
  // With identifier and module both 0 the entry can be reached by name only, until
  // ModifierTraduction gives it a pair.
  EXPECT_TRUE(table.CreerTraduction(QStringLiteral("Module_RS_Titre"), 0, QStringLiteral("Titre"), 0));
  // Refused as a whole because of the name: the text stays "Titre" and the pair (7, 1) is not
  // recorded either.
  EXPECT_FALSE(table.CreerTraduction(QStringLiteral("MODULE_RS_TITRE"), 7, QStringLiteral("Autre"), 1));
  EXPECT_EQ(table.NombreArticles(), 1);
  const TTraduction* t = table.ChercherTraduction(QStringLiteral("module_rs_titre"));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Cle(), QStringLiteral("Module_RS_Titre"));
  EXPECT_EQ(t->Valeur(), QStringLiteral("Titre"));
  EXPECT_FALSE(table.ChercherTraduction(7, 1));
  EXPECT_FALSE(table.ChercherTraduction(QStringLiteral("absent")));
}

TEST(TableTraductions, ParIdentifiantEtModuleApresModification) {
  TTableTraductions table;
  table.CreerTraduction(QStringLiteral("A_RS_X"), 0, QStringLiteral("x"), 0);
  TTraduction* t = table.ChercherTraduction(QStringLiteral("A_RS_X"));
  EXPECT_FALSE(table.ChercherTraduction(0, 0));  // a zero pair is never a key

  table.ModifierTraduction(t, 65001, 0x400000);
  EXPECT_EQ(table.ChercherTraduction(65001, 0x400000), t);
  EXPECT_FALSE(table.ChercherTraduction(65001, 0x500000));  // both must match
  EXPECT_FALSE(table.ChercherTraduction(65002, 0x400000));

  // Changing the identifier must also retire the old pair, or 65001 would still lead to this
  // entry.
  table.ModifierTraduction(t, 12, 0x400000);
  EXPECT_FALSE(table.ChercherTraduction(65001, 0x400000));
  EXPECT_EQ(table.ChercherTraduction(12, 0x400000), t);
  EXPECT_EQ(t->IdRessource(), 12);
}

TEST(TableTraductions, UnePaireDejaPriseEstRefuseeSansRienChanger) {
  TTableTraductions table;
  table.CreerTraduction(QStringLiteral("A_RS_1"), 5, QStringLiteral("un"), 9);
  // The name is new but the pair (5, 9) belongs to A_RS_1. A duplicate name only returns false,
  // whereas a duplicate pair throws, and it must not leave the new name behind.
  EXPECT_THROW(table.CreerTraduction(QStringLiteral("A_RS_2"), 5, QStringLiteral("deux"), 9), EListError);
  EXPECT_EQ(table.NombreArticles(), 1);
  EXPECT_FALSE(table.ChercherTraduction(QStringLiteral("A_RS_2")));

  table.CreerTraduction(QStringLiteral("A_RS_3"), 6, QStringLiteral("trois"), 9);
  TTraduction* trois = table.ChercherTraduction(QStringLiteral("A_RS_3"));
  EXPECT_THROW(table.ModifierTraduction(trois, 5, 9), EListError);
  // The failed change keeps the entry under its former pair (6, 9), so the conflict must not cost
  // it its place.
  EXPECT_EQ(table.ChercherTraduction(6, 9), trois);
  EXPECT_EQ(table.ChercherTraduction(5, 9)->Cle(), QStringLiteral("A_RS_1"));
}

namespace {
class TMajuscules : public TImplemente<TObjetInterfacable, IPersonnalisationTraductions> {
 public:
  // Works in place: the new text goes back to the table through the reference.
  void PersonnaliserTraduction(QString& texte) override { texte = texte.toUpper(); }
};
}  // namespace

TEST(TableTraductions, PersonnalisationDeChaqueTexte) {
  TTableTraductions table;
  table.CreerTraduction(QStringLiteral("A_RS_1"), 0, QStringLiteral("un"), 0);
  table.CreerTraduction(QStringLiteral("A_RS_2"), 0, QStringLiteral("deux"), 0);
  TMajuscules majuscules;
  table.PersonnaliserTraductions(&majuscules);
  EXPECT_EQ(table.ChercherTraduction(QStringLiteral("A_RS_1"))->Valeur(), QStringLiteral("UN"));
  EXPECT_EQ(table.ChercherTraduction(QStringLiteral("A_RS_2"))->Valeur(), QStringLiteral("DEUX"));
}

TEST(TableTraductions, VerifierCompteursTraceLesTextesPartages) {
  TTableTraductions table;
  // Built at run time because the data of a QStringLiteral is static and not reference counted,
  // which would make the count meaningless.
  const QString partage = QString::fromUtf8("partagé");
  table.CreerTraduction(QStringLiteral("A_RS_Partage"), 0, partage, 0);
  table.CreerTraduction(QStringLiteral("A_RS_Propre"), 0, QString::fromUtf8("propre"), 0);
  table.CreerTraduction(QStringLiteral("SysConst_X"), 0, partage, 0);
  TCustomTraceur traceur;
  table.VerifierCompteursDeReferences(&traceur);
  const QString trace = QString::fromUtf8(qobject_cast<QBuffer*>(&traceur.Stream())->data());
  // The three references are the local variable `partage` and the two entries that hold it,
  // A_RS_Partage and SysConst_X.
  EXPECT_TRUE(trace.contains(QStringLiteral("Le compteur de références de Txt_('A_RS_Partage') est 3")))
      << qPrintable(trace);
  EXPECT_FALSE(trace.contains(QStringLiteral("A_RS_Propre")));
  // Its text has the same count of 3, yet an entry with this name is left out of the trace.
  EXPECT_FALSE(trace.contains(QStringLiteral("SysConst_X")));
}
