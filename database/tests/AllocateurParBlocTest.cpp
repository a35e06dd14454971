/*
 * Checks an allocator of raw elements and one of typed objects by exact addresses, block sizes and
 * counts. The first three tests hand out raw elements and watch block growth, the reuse of freed
 * elements and the element size. The last two have objects built in the elements, so constructors
 * and destructors count too: ObjetAvecTextes keeps its number of live instances in a static
 * counter, which the test compares after each way of destroying them.
 */
#include <gtest/gtest.h>

#include <QString>
#include <set>

#include "database/xi/AllocateurParBloc.h"

namespace {

TEST(AllocateurParBloc, BlocsQuiCroissentDeMoitiePlusUn) {
  TAllocateurParBloc allocateur(16, 1);
  // Each size is the previous one plus its half, rounded down, plus one: 4 + 2 + 1 = 7, 7 + 3 + 1
  // = 11, then 11 + 5 + 1 = 17 for the sixth block.
  const std::vector<int32_t> attendus = {1, 2, 4, 7, 11};
  int32_t total = 0;
  for (std::size_t i = 0; i < attendus.size(); ++i) {
    for (int32_t j = 0; j < attendus[i]; ++j) allocateur.Allouer();
    total += attendus[i];
    EXPECT_EQ(allocateur.TaillesBlocs().size(), i + 1) << "a new block only when the previous one is full";
  }
  EXPECT_EQ(allocateur.TaillesBlocs(), attendus);
  EXPECT_EQ(allocateur.NbElemsAlloues(), total);
  allocateur.Allouer();
  EXPECT_EQ(allocateur.TaillesBlocs().back(), 17);
}

TEST(AllocateurParBloc, ElementLibereRevientALaMemeAdresseEtClearRepart) {
  TAllocateurParBloc allocateur(24, 3);
  void* a = allocateur.Allouer();
  void* b = allocateur.Allouer();
  allocateur.Liberer(a);
  EXPECT_EQ(allocateur.NbElemsAlloues(), 1);
  EXPECT_EQ(allocateur.Allouer(), a);
  allocateur.Liberer(b);
  allocateur.Liberer(a);
  EXPECT_EQ(allocateur.Allouer(), a) << "the last freed comes first";
  EXPECT_EQ(allocateur.Allouer(), b);
  std::set<void*> distincts{a, b};
  // The set starts with a and b, both still handed out, so a failed insertion means that an
  // address in use was given twice.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(distincts.insert(allocateur.Allouer()).second);
  allocateur.Clear();
  EXPECT_EQ(allocateur.NbElemsAlloues(), 0);
  EXPECT_TRUE(allocateur.TaillesBlocs().empty());
  allocateur.Allouer();
  EXPECT_EQ(allocateur.TaillesBlocs(), std::vector<int32_t>{3}) << "the first block's count again";
}

TEST(AllocateurParBloc, AgrandirElementDonneLaPositionDesOctetsAjoutes) {
  TAllocateurParBloc allocateur(12, 2);
  // The added bytes start at 12 rounded up to a multiple of 8, that is 16; with 8 bytes more the
  // element takes 24.
  EXPECT_EQ(allocateur.AgrandirElement(8, 8), 16u);
  EXPECT_EQ(allocateur.TailleElement(), 24u);
  allocateur.Allouer();
  // The size is fixed once an element has been handed out.
  EXPECT_ANY_THROW(allocateur.AgrandirElement(4));
}

struct ObjetAvecTextes {
  static inline int Vivants = 0;
  QString Nom;
  QString Prenom;
  int32_t Valeur = 7;
  ObjetAvecTextes() { ++Vivants; }
  ~ObjetAvecTextes() { --Vivants; }
};

TEST(AllocateurRawObjects, ClearDetruitLesObjetsVivantsEtLeursTextes) {
  {
    TAllocateurRawObjects allocateur(DescriptionObjetsDe<ObjetAvecTextes>(), false, 2);
    std::vector<ObjetAvecTextes*> objets;
    for (int i = 0; i < 10; ++i) {
      auto* o = static_cast<ObjetAvecTextes*>(allocateur.AllouerObjet());
      EXPECT_EQ(o->Valeur, 7);
      o->Nom =
          QString(40, QLatin1Char(static_cast<char>('a' + i)));  // heap strings: a leak would show under the sanitizer
      o->Prenom = o->Nom + QStringLiteral("x");
      objets.push_back(o);
    }
    allocateur.DetruireObjet(objets[3]);
    // Freed last, objets[8] is the one the next allocation gives back.
    allocateur.DetruireObjet(objets[8]);
    EXPECT_EQ(ObjetAvecTextes::Vivants, 8);
    auto* recycle = static_cast<ObjetAvecTextes*>(allocateur.AllouerObjet());
    EXPECT_EQ(recycle, objets[8]);
    EXPECT_TRUE(recycle->Nom.isEmpty()) << "a recycled object starts new";
    recycle->Nom = QStringLiteral("recyclé");
    allocateur.Clear();
    EXPECT_EQ(ObjetAvecTextes::Vivants, 0);
    EXPECT_EQ(allocateur.NbElemsAlloues(), 0);
    // Leaves one live object with a heap string for the destructor of the allocator, at the end of
    // the block.
    static_cast<ObjetAvecTextes*>(allocateur.AllouerObjet())->Nom = QString(50, QLatin1Char('z'));
  }
  EXPECT_EQ(ObjetAvecTextes::Vivants, 0) << "the destructor clears the live objects too";
}

TEST(AllocateurRawObjects, ObjetsSimplesSansCelluleProprietaire) {
  struct Simple {
    int64_t a;
    int32_t b;
  };
  TAllocateurRawObjects allocateur(DescriptionObjetsDe<Simple>(), false, 4);
  EXPECT_EQ(allocateur.TailleElement(), sizeof(Simple));
  auto* s = static_cast<Simple*>(allocateur.AllouerObjet());
  EXPECT_EQ(s->a, 0);
  allocateur.DetruireObjet(s);
  EXPECT_EQ(allocateur.AllouerObjet(), s);
  TAllocateurRawObjects avecDestructeur(DescriptionObjetsDe<Simple>(), true, 4);
  EXPECT_GT(avecDestructeur.TailleElement(), sizeof(Simple));
}

}  // namespace
