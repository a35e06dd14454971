// The persistence of the sets of base parameters: copies kept per set and
// per transaction and restored on rollback, the name check of a copy read
// back, the refusal of changes under the modification mark, and the "MP"
// commands that reach the file and are applied again when it is read.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "database/tests/BaseTransEssai.h"
#include "serialisation/objets/ExceptionsNet.h"
#include "serialisation/parametres/TypesParametres.h"

namespace {

using namespace EssaiBaseTrans;

class ParametresBaseNet : public testing::Test {
 protected:
  void SetUp() override {
    EnregistrerEssaiBaseTrans();
    ASSERT_TRUE(Dossier.isValid());
  }
  QString Chemin() const { return Dossier.filePath(QStringLiteral("parametres.base")); }
  QTemporaryDir Dossier;
};

// Returns null when the transaction holds no infos under that name or holds another type, so the
// tests assert on it before they read a count.
TInfosRollbackParametresBase* InfosParametres(const IPtr<ITransactionBase>& t) {
  return dynamic_cast<TInfosRollbackParametresBase*>(t->GetInfos(TInfosRollbackParametresBase::NomInfos()));
}

// A transaction keeps at most one copy of a set, however often AvantModification is called. Two
// calls at the outer level leave 1 copy there; two more inside the sub-transaction put 1 copy in
// the inner infos and leave the outer count at 1, since the copy goes to the innermost open level.
TEST_F(ParametresBaseNet, UneCopieParTransactionOuverte) {
  TBaseTransEssai b(Chemin(), {QStringLiteral("a")}, true, true);
  TNetParametresBase* reglages = b.Base->NetReglages();
  ASSERT_TRUE(reglages);
  IPtr<ITransactionBase> externe = b.Base->DebuterTransaction(false);
  ASSERT_TRUE(InfosParametres(externe));
  reglages->AvantModification();
  reglages->AvantModification();
  EXPECT_EQ(InfosParametres(externe)->NombreCopies(), 1);
  IPtr<ITransactionBase> interne = externe->DebuterSousTransaction();
  reglages->AvantModification();
  reglages->AvantModification();
  EXPECT_EQ(InfosParametres(interne)->NombreCopies(), 1);
  EXPECT_EQ(InfosParametres(externe)->NombreCopies(), 1);
  // The sub-transaction ends before the transaction that opened it, and both must be closed for
  // EnTransaction to be false below.
  interne->Rollback();
  externe->Rollback();
  // The next transaction starts with no copy and takes its own.
  ASSERT_FALSE(b.Base->EnTransaction());
  IPtr<ITransactionBase> suivante = b.Base->DebuterTransaction(false);
  ASSERT_TRUE(InfosParametres(suivante));
  EXPECT_EQ(InfosParametres(suivante)->NombreCopies(), 0);
  reglages->AvantModification();
  EXPECT_EQ(InfosParametres(suivante)->NombreCopies(), 1);
  suivante->Rollback();
}

// A set that counts the copies read back into it.
class TParametresRelusEssai : public TNetParametresBase {
 public:
  using TNetParametresBase::TNetParametresBase;
  // Counts first, then runs the real reading, so the set behaves as an ordinary one and a reading
  // that throws is counted too.
  void Lire(IFormatter* formatter) override {
    ++Relus;
    TNetParametresBase::Lire(formatter);
  }
  int Relus = 0;
};

// The rollback finds the sets again through the dictionary. A is backed up twice but copied once,
// so it is read back once. B was never backed up and must not be read at all, although the
// dictionary knows it.
TEST_F(ParametresBaseNet, LeRollbackRelitChaqueCopieDansSonJeu) {
  TDictionnaireNetParametresBase dictionnaire;
  auto* a = ::Creer<TParametresRelusEssai>(QStringLiteral("A"), nullptr, nullptr);
  auto* b = ::Creer<TParametresRelusEssai>(QStringLiteral("B"), nullptr, nullptr);
  dictionnaire.AjouterNetParametresBase(a);
  dictionnaire.AjouterNetParametresBase(b);
  TInfosRollbackParametresBase infos(&dictionnaire);
  infos.AddBackupSiNecessaire(a);
  infos.AddBackupSiNecessaire(a);
  // Taking a copy only writes the set; nothing is read back before the rollback.
  EXPECT_EQ(a->Relus, 0);
  infos.Rollback();
  EXPECT_EQ(a->Relus, 1);
  EXPECT_EQ(b->Relus, 0);
}

// With no dictionary there is no set to restore into, so the copy is fetched by name and read by
// hand. The same copy is read by three sets in turn, which means that one reading must not use it
// up for the next.
TEST_F(ParametresBaseNet, CopieRelueParUnAutreNomRefusee) {
  TInfosRollbackParametresBase infos(nullptr);
  IPtr<IPersistanceParametresBase> a(::Creer<TNetParametresBase>(QStringLiteral("Reglages"), nullptr, nullptr));
  IPtr<IPersistanceParametresBase> b(::Creer<TNetParametresBase>(QStringLiteral("Autres"), nullptr, nullptr));
  auto* pa = static_cast<TNetParametresBase*>(a.get());
  auto* pb = static_cast<TNetParametresBase*>(b.get());
  infos.AddBackupSiNecessaire(pa);
  ASSERT_TRUE(infos.Copie(QStringLiteral("Reglages")));
  EXPECT_NO_THROW(pa->Lire(infos.Copie(QStringLiteral("Reglages"))));
  // Case does not matter.
  IPtr<IPersistanceParametresBase> c(::Creer<TNetParametresBase>(QStringLiteral("REGLAGES"), nullptr, nullptr));
  EXPECT_NO_THROW(static_cast<TNetParametresBase*>(c.get())->Lire(infos.Copie(QStringLiteral("Reglages"))));
  try {
    pb->Lire(infos.Copie(QStringLiteral("Reglages")));
    // Reached only when Lire accepts the wrong name. Without this line the test would pass if
    // nothing was thrown.
    ADD_FAILURE() << "no exception";
  } catch (EExceptionLectureFichier& e) {
    ASSERT_TRUE(e.GetResultat());
    EXPECT_EQ(e.GetResultat()->GetMessage(), QStringLiteral("Nom de paramètres de base incorrect (décalage ?)"));
  }
}

// The mark is checked before the session is told: the refused request leaves the session counter
// where it was, the accepted one adds exactly 1.
TEST_F(ParametresBaseNet, SecondeMarqueRefuseSansPrevenirLaSession) {
  TBaseTransEssai b(Chemin(), {QStringLiteral("a")}, true, true);
  TNetParametresBase* reglages = b.Base->NetReglages();
  // Taken after the construction, so that calls made while the base was being built do not enter
  // the comparison.
  const int avant = b.Base->Sessions;
  EXPECT_FALSE(reglages->ModificationAutorisee());
  EXPECT_EQ(b.Base->Sessions, avant);
  b.Base->SetMarqueModification(false);
  EXPECT_TRUE(reglages->ModificationAutorisee());
  EXPECT_EQ(b.Base->Sessions, avant + 1);
  // A set without a base has no mark to respect, so changes are allowed. It also reports itself as
  // not loaded, with base number 0.
  IPtr<IPersistanceParametresBase> sansBase(::Creer<TNetParametresBase>(QStringLiteral("X"), nullptr, nullptr));
  EXPECT_TRUE(sansBase->ModificationAutorisee());
  EXPECT_FALSE(sansBase->EstChargee());
  EXPECT_EQ(sansBase->GetNumeroBase(), 0);
}

// One command is recorded outside a transaction and one inside a committed transaction; both must
// come back, in that order, when the file is opened again.
TEST_F(ParametresBaseNet, CommandesMPEcritesPuisAppliqueesALaLecture) {
  IPtr<ICustomParametre> entier(::Creer<TParametreInteger>(QStringLiteral("a"), true));
  ParametreDe<TParametreInteger>(entier.get()).SetValeur(7);
  {
    // This base lives only in the inner block, so it is destroyed before the same path is opened
    // by the second one.
    TBaseTransEssai b(Chemin(), {QStringLiteral("a")}, true, true);
    TNetParametresBase* reglages = b.Base->NetReglages();
    reglages->EnregistrerModification(3, false, {entier});
    IPtr<ITransactionBase> t = b.Base->DebuterTransaction(false);
    reglages->EnregistrerModification(4, false, {});
    t->Commit();
    // A set the base does not know is ignored when applied.
    TObjetPossede<TCommandeModificationParametreBase> inconnue(::Creer<TCommandeModificationParametreBase>(
        static_cast<INetDonneeCommandes*>(b.Base->Parametres), ICustomParametres{}, 9, QStringLiteral("Inconnu")));
    IPtr<IResultat> resultat;
    // An unknown set name is neither an error nor a delivery: the result stays null. The empty
    // list also shows that commands 3 and 4 were not delivered to the base that recorded them.
    b.Base->Parametres->AppliquerCommande(inconnue.get(), resultat);
    EXPECT_FALSE(resultat);
    EXPECT_TRUE(b.Base->Recus.isEmpty());
  }
  TBaseTransEssai relue(Chemin(), {}, false, true);
  ASSERT_TRUE(relue.Base->EstChargee());
  // Command 3 carried one parameter and command 4 none, hence "3:1" and "4:0".
  EXPECT_EQ(relue.Base->Recus, (QStringList{"3:1", "4:0"}));
}

}  // namespace
