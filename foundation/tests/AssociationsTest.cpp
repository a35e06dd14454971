/*
 * Exercises the keyed maps of Associations.h: default values, removal of keys, reuse of slots,
 * walks in key or value order, and ownership of stored objects. A map is built through Nouvelle,
 * whose unique_ptr calls Liberer on it, so it is released when its scope ends or the pointer is
 * reset. The ownership tests store TObjetCompte objects that report to a shared counter, and
 * compare that counter before and after a key is removed or the map is emptied or released. The
 * parameterised tests run with and without the reverse look-up, and the counts must be the same
 * both ways.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <QTimer>
#include <memory>
#include <vector>

#include "foundation/conteneurs/Associations.h"

namespace {

// Counts its destructions.
class TObjetCompte : public TObjetInterfacable {
 public:
  // The counter is held by reference, so it must outlive the object: declare it before a map that
  // may destroy the object on its own release.
  explicit TObjetCompte(int& detruits) : FDetruits(detruits) {}
  ~TObjetCompte() override { ++FDetruits; }

 private:
  int& FDetruits;
};

// The maps are freed with Liberer(), as reference-counted objects are.
template <class M>
struct Liberateur {
  void operator()(M* m) const { m->Liberer(); }
};
template <class M, class... Args>
std::unique_ptr<M, Liberateur<M>> Nouvelle(Args... args) {
  return std::unique_ptr<M, Liberateur<M>>(Creer<M>(args...));
}

TEST(Associations, UneCleAbsenteDonneLaValeurParDefaut) {
  // The class maps take no default argument: an absent key gives the root class, QObject's
  // meta-object, and a null key is treated as absent too.
  EXPECT_EQ(Nouvelle<TAssociationClasseClasse>()->GetValeur(&QTimer::staticMetaObject), &QObject::staticMetaObject);
  EXPECT_EQ(Nouvelle<TAssociationObjetClasse>()->GetValeur(nullptr), ClasseRacine());
  EXPECT_EQ(Nouvelle<TAssociationCardinalCardinal>(7u, false)->GetValeur(1), 7u);
  EXPECT_EQ(Nouvelle<TAssociationStringCardinal>(9u, true)->GetValeur(QStringLiteral("x")), 9u);
  // For this map the first argument is ownership and the second the reverse look-up; the cardinal
  // maps take their default value first instead.
  EXPECT_EQ(Nouvelle<TAssociationStringObject>(true, false)->GetValeur(QStringLiteral("x")), nullptr);
}

TEST(Associations, LaValeurParDefautRetireLaCle) {
  auto m = Nouvelle<TAssociationCardinalCardinal>(0u, false);
  // 0 is the default given at creation, so storing it under an absent key adds no entry.
  m->SetValeur(4, 0);
  EXPECT_EQ(m->NbAssocs(), 0);
  m->SetValeur(4, 40);
  m->SetValeur(4, 41);
  EXPECT_EQ(m->GetValeur(4), 41u);
  // The second write to key 4 replaced 40 by 41 in place; the index still has one entry.
  EXPECT_EQ(m->NbAssocsIndexees(), 1);
  m->SetValeur(4, 0);
  EXPECT_FALSE(m->ContientCle(4));
  EXPECT_EQ(m->NbAssocsIndexees(), 0);
}

TEST(Associations, ClassesParClasseEtParObjet) {
  auto classes = Nouvelle<TAssociationClasseClasse>();
  classes->SetValeur(&QTimer::staticMetaObject, &QThread::staticMetaObject);
  EXPECT_EQ(classes->GetValeur(&QTimer::staticMetaObject), &QThread::staticMetaObject);
  // QThread was stored as a value, not as a key, so looking it up still gives the default.
  EXPECT_EQ(classes->GetValeur(&QThread::staticMetaObject), ClasseRacine());

  auto parObjet = Nouvelle<TAssociationObjetClasse>();
  // Just the addresses of a and b serve as keys; their contents play no part.
  int a = 0;
  int b = 0;
  parObjet->SetValeur(&a, &QTimer::staticMetaObject);
  parObjet->SetValeur(&b, &QThread::staticMetaObject);
  EXPECT_EQ(parObjet->GetValeur(&a), &QTimer::staticMetaObject);
  // The root class is this map's default, so this write removes &a and leaves &b alone in the
  // index.
  parObjet->SetValeur(&a, ClasseRacine());
  EXPECT_EQ(parObjet->NbAssocsIndexees(), 1);
}

TEST(Associations, LesEmplacementsLibresSontReutilisesLeDernierDAbord) {
  auto m = Nouvelle<TAssociationStringCardinal>(0u, true);
  // The four keys take slots 0 to 3 in order of insertion.
  for (const char* cle : {"a", "b", "c", "d"}) m->SetValeur(QString::fromLatin1(cle), 1);
  m->SetValeur(QStringLiteral("b"), 0);  // frees slot 1
  m->SetValeur(QStringLiteral("d"), 0);  // frees slot 3
  m->SetValeur(QStringLiteral("x"), 5);
  m->SetValeur(QStringLiteral("y"), 6);
  // Free slots are taken last freed first: x gets 3, then y gets 1.
  EXPECT_EQ(m->EmplacementDe(QStringLiteral("x")), 3);
  EXPECT_EQ(m->EmplacementDe(QStringLiteral("y")), 1);
  EXPECT_EQ(m->NbAssocs(), 4);
  // Both freed slots are in use again, so z extends the table with slot 4.
  m->SetValeur(QStringLiteral("z"), 7);
  EXPECT_EQ(m->EmplacementDe(QStringLiteral("z")), 4);
  EXPECT_EQ(m->EmplacementDe(QStringLiteral("b")), -1);
  EXPECT_EQ(m->GetValeur(QStringLiteral("y")), 6u);
}

TEST(Associations, IterationDesClesEnOrdre) {
  auto m = Nouvelle<TAssociationCardinalCardinal>(0u, false);
  uint32_t cle = 0;
  EXPECT_FALSE(m->Premier(cle));
  // The two large keys would come out first if keys were compared as signed numbers; the expected
  // order is unsigned.
  for (uint32_t k : {0xFFFFFFFFu, 5u, 1u, 0x80000000u}) m->SetValeur(k, 1);
  std::vector<uint32_t> vues;
  for (bool encore = m->Premier(cle); encore; encore = m->Suivant(cle)) vues.push_back(cle);
  EXPECT_EQ(vues, (std::vector<uint32_t>{1u, 5u, 0x80000000u, 0xFFFFFFFFu}));
  EXPECT_FALSE(m->Suivant(cle));  // the cursor went back to rest

  auto s = Nouvelle<TAssociationStringObject>(false, false);
  int detruits = 0;
  // These objects live on the stack, which works because the map is created non-owning; an owning
  // one would try to free them.
  TObjetCompte b(detruits), z(detruits), a(detruits);
  s->SetValeur(QStringLiteral("b"), &b);
  s->SetValeur(QStringLiteral("Z"), &z);
  s->SetValeur(QStringLiteral("a"), &a);
  QString nom;
  TObjetInterfacable* objet = nullptr;
  QStringList noms;
  for (bool encore = s->Premier(nom, objet); encore; encore = s->Suivant(nom, objet)) noms << nom;
  // The order is by character code and not alphabetical: "Z" (0x5A) comes before "a" (0x61).
  EXPECT_EQ(noms, (QStringList{"Z", "a", "b"}));
  // The call to Suivant that ended the loop left its output alone, so objet still holds the last
  // entry's value.
  EXPECT_EQ(objet, &b);
  EXPECT_EQ(s->NombreCles(), 3);
}

TEST(Associations, IterationDesValeursDistinctes) {
  auto m = Nouvelle<TAssociationStringCardinal>(0u, true);
  m->SetValeur(QStringLiteral("a"), 30);
  m->SetValeur(QStringLiteral("b"), 10);
  m->SetValeur(QStringLiteral("c"), 30);
  m->SetValeur(QStringLiteral("d"), 20);
  std::vector<uint32_t> vues;
  uint32_t v = 0;
  for (bool encore = m->PremiereValeur(v); encore; encore = m->ValeurSuivante(v)) vues.push_back(v);
  // 30 is stored under both "a" and "c" but is reported once.
  EXPECT_EQ(vues, (std::vector<uint32_t>{10, 20, 30}));
  m->SetValeur(QStringLiteral("b"), 40);  // a change moves the entry in the value order
  vues.clear();
  for (bool encore = m->PremiereValeur(v); encore; encore = m->ValeurSuivante(v)) vues.push_back(v);
  EXPECT_EQ(vues, (std::vector<uint32_t>{20, 30, 40}));

  // Without the reverse look-up there is no value order to walk: both calls return false although
  // a value is stored.
  auto sansInverse = Nouvelle<TAssociationStringCardinal>(0u, false);
  sansInverse->SetValeur(QStringLiteral("a"), 1);
  EXPECT_FALSE(sansInverse->PremiereValeur(v));
  EXPECT_FALSE(sansInverse->ValeurSuivante(v));
}

TEST(Associations, PairesAssociees) {
  auto m = Nouvelle<TAssociationCardinalCardinal>(0u, true);
  m->SetAssocies(1, 10, true);
  EXPECT_TRUE(m->GetAssocies(1, 10));
  EXPECT_FALSE(m->GetAssocies(1, 11));
  m->SetAssocies(1, 11, true);  // unique keys: the value changes
  EXPECT_EQ(m->NbAssocsIndexees(), 1);
  EXPECT_TRUE(m->GetAssocies(1, 11));
  m->SetAssocies(1, 10, false);  // not that pair: nothing
  EXPECT_TRUE(m->ContientCle(1));
  m->SetAssocies(1, 11, false);
  EXPECT_FALSE(m->ContientCle(1));
  m->SetValeur(2, 20);
  m->SetAssocies(2, 0, true);  // the default value removes the key
  // The result is the number of keys removed: 0 here because the line above already removed key 2,
  // and 1 for key 3 below.
  EXPECT_EQ(m->SupprimerCle(2), 0);
  m->SetValeur(3, 30);
  EXPECT_EQ(m->SupprimerCle(3), 1);
}

// The owning map, with and without reverse look-up.
class AssociationProprietaire : public ::testing::TestWithParam<bool> {
 protected:
  int detruits = 0;
  TObjetInterfacable* Objet() { return Creer<TObjetCompte>(detruits); }
};

TEST_P(AssociationProprietaire, UnObjetSousDeuxClesEstLibereUneFois) {
  auto m = Nouvelle<TAssociationStringObject>(true, GetParam());
  TObjetInterfacable* partage = Objet();
  m->SetValeur(QStringLiteral("un"), partage);
  m->SetValeur(QStringLiteral("deux"), partage);
  // Null is the default value of this map, so writing it removes the key "un".
  m->SetValeur(QStringLiteral("un"), nullptr);
  EXPECT_EQ(detruits, 0);  // still held by "deux"
  EXPECT_EQ(m->GetValeur(QStringLiteral("deux")), partage);
  m->SupprimerCle(QStringLiteral("deux"));
  EXPECT_EQ(detruits, 1);
}

TEST_P(AssociationProprietaire, ViderEtDetruireLiberentChaqueObjetUneFois) {
  auto m = Nouvelle<TAssociationStringObject>(true, GetParam());
  TObjetInterfacable* partage = Objet();
  m->SetValeur(QStringLiteral("a"), partage);
  m->SetValeur(QStringLiteral("b"), partage);
  m->SetValeur(QStringLiteral("c"), Objet());
  // Two objects sit under three keys, so emptying the map must add 2 to the counter, not 3.
  m->Vider();
  EXPECT_EQ(detruits, 2);
  EXPECT_EQ(m->NbAssocs(), 0);
  m->SetValeur(QStringLiteral("a"), Objet());
  // The same object now sits under both keys, so releasing the map may add just one more
  // destruction, from 2 to 3.
  m->SetValeur(QStringLiteral("b"), m->GetValeur(QStringLiteral("a")));
  // The map is released here, not at the end of the test, so that the counter can be read
  // afterwards.
  m.reset();
  EXPECT_EQ(detruits, 3);
}

TEST_P(AssociationProprietaire, UnObjetRemplaceResteVivant) {
  auto m = Nouvelle<TAssociationStringObject>(true, GetParam());
  TObjetInterfacable* ancien = Objet();
  TObjetInterfacable* nouveau = Objet();
  m->SetValeur(QStringLiteral("k"), ancien);
  // Replacing a value differs from removing a key: the old object is not destroyed but handed back
  // to the caller, who has to free it.
  m->SetValeur(QStringLiteral("k"), nouveau);
  EXPECT_EQ(detruits, 0);
  m->SetValeur(QStringLiteral("k"), nullptr);
  EXPECT_EQ(detruits, 1);  // the current one
  ancien->Liberer();       // the replaced one is the caller's again
  EXPECT_EQ(detruits, 2);
}

// Bool() supplies false and true; the lambda turns them into the suffixes "sans" and "avec" of the
// test names.
INSTANTIATE_TEST_SUITE_P(LookupInverse, AssociationProprietaire, ::testing::Bool(),
                         [](const auto& essai) { return essai.param ? "avec" : "sans"; });

TEST(Associations, UneTableNonProprietaireNeLibereRien) {
  int detruits = 0;
  auto* objet = Creer<TObjetCompte>(detruits);
  {
    auto m = Nouvelle<TAssociationStringObject>(false, true);
    m->SetValeur(QStringLiteral("a"), objet);
    m->SetValeur(QStringLiteral("a"), nullptr);
    // "b" still holds the object when the scope ends, so the release of the map is covered as well
    // as the removal of a key.
    m->SetValeur(QStringLiteral("b"), objet);
  }
  EXPECT_EQ(detruits, 0);
  // The map took no ownership, so the test frees the object itself.
  objet->Liberer();
}

}  // namespace
