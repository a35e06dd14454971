// Serialisable arrays of strings: additions, searches, removals, moves, the
// serialised form and the refusal of corrupt streams.

#include <gtest/gtest.h>

#include <functional>

#include "ParametresEssai.h"
#include "serialisation/parametres/Tableaux.h"

namespace {

// A comparable object that travels (content: Integer Rang).
class TComparateurEssai : public TSerialisableDerive<TComparateurEssai, TObjetSerialisable, IComparable> {
 public:
  static constexpr const char* NomClasse = "TComparateurEssai";
  using TSerialisableDerive::TSerialisableDerive;
  // Every comparison reports equality, because the tests need this class only as an object that
  // exposes IComparable and survives a round trip through Rang.
  TypeResultatComparaison Comparer(IInterface*, int32_t) override { return 0; }
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation) override { (void)f->EcrireInteger(Rang); }
  // Must read the same fields in the same order as Serialiser writes them.
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) override { (void)f->LireInteger(Rang); }
  int32_t Rang = 0;
};

class Tableaux : public ::testing::Test {
 protected:
  // Runs before each test, so the comparator's class is already declared when a stream that names
  // it has to be rebuilt into an object.
  void SetUp() override {
    EnregistrerParametresEssai();
    TComparateurEssai::DeclarerMetaInfoClasse();
  }
  // A new array made by its class's instanciator.
  static TObjetPossede<TArrayOfString> Nouveau() {
    // Held until the function returns, so it covers both the lookup of the instanciator and the
    // creation of the array.
    TVerrouMetaInfo verrou;
    IPtr<IInstanciateurArray> i = QueryInterfacePtr<IInstanciateurArray>(TArrayOfString::DeclarerMetaInfoClasse());
    // Asks for an initial capacity of 0 and an increment of 100. The cases below rely on both
    // numbers, and the returned holder owns the array.
    return TObjetPossede<TArrayOfString>(dynamic_cast<TArrayOfString*>(i->InstancierArray(0, 100)));
  }
};

// Joins the elements in index order, so one string comparison checks order, duplicates and count
// together.
QString Contenu(const TArrayOfString& t) {
  QStringList l;
  for (const QString& s : t) l << s;
  return l.join(QLatin1Char(','));
}

// One row of the table: Action works on a new array and returns what it observed as text, which
// must equal Attendu. Cas only labels a failure.
struct TCasTableau {
  const char* Cas;
  std::function<QString(TArrayOfString&)> Action;
  const char* Attendu;
};

TEST_F(Tableaux, LesCasDesTableaux) {
  const auto S = [](const char* t) { return QString::fromLatin1(t); };
  const TCasTableau cas[] = {
      {"capacite 0 puis 100",
       [&](TArrayOfString& t) {
         // Read before the addition, since adding to a full array makes it grow by its increment:
         // 0 becomes 100.
         const int avant = t.GetTaille();
         t.Ajouter(S("x"));
         return QStringLiteral("%1 %2").arg(avant).arg(t.GetTaille());
       },
       "0 100"},
      {"non trie: b puis a",
       [&](TArrayOfString& t) {
         // The two declarators are evaluated from left to right, so b is added first and takes
         // index 0. Without sorting, a goes to the end at index 1.
         const int pb = t.Ajouter(S("b")), pa = t.Ajouter(S("a"));
         return QStringLiteral("%1 %2 %3 %4").arg(pb).arg(pa).arg(t.Trie()).arg(Contenu(t));
       },
       "0 1 0 b,a"},
      {"toujours trie sans doublons: b a b",
       [&](TArrayOfString& t) {
         t.SetToujoursTrie(true);
         t.SetDoublonsAutorises(false);
         t.Ajouter(S("b"));
         t.Ajouter(S("a"));
         // With duplicates refused, adding b again inserts nothing and returns the index of the b
         // already there, 1 once a has been sorted before it.
         const int p = t.Ajouter(S("b"));
         return QStringLiteral("%1 %2").arg(Contenu(t)).arg(p);
       },
       "a,b 1"},
      {"toujours trie avec doublons: le second b avant le premier",
       [&](TArrayOfString& t) {
         t.SetToujoursTrie(true);
         t.Ajouter(S("b"));
         t.Ajouter(S("a"));
         const int p = t.Ajouter(S("B"));  // equal to b, ignoring case
         return QStringLiteral("%1 %2").arg(Contenu(t)).arg(p);
       },
       "a,B,b 1"},
      {"toujours trie refuse les changements par position",
       [&](TArrayOfString& t) {
         t.SetToujoursTrie(true);
         t.Ajouter(S("a"));
         // Position 0 would break the sort order, so this insertion and the replacement below are
         // ignored without an exception and the array still holds only a.
         t.Inserer(S("z"), 0);
         t.SetElement(0, S("z"));
         return Contenu(t);
       },
       "a"},
      {"chercher depuis le nombre",
       [&](TArrayOfString& t) {
         t.Ajouter(S("a"));
         int i = 0;
         // The array has one element, so a start of 1 is just past the end. The forward search
         // fails and sets i to 1 instead of leaving it at 0.
         const bool r = t.Chercher(S("a"), 0, true, 1, i, nullptr);
         return QStringLiteral("%1 %2").arg(r).arg(i);
       },
       "0 1"},
      {"chercher vers le debut dans un tableau trie",
       [&](TArrayOfString& t) {
         t.SetToujoursTrie(true);
         for (const char* v : {"a", "b", "b", "c"}) t.Ajouter(S(v));
         int i = 0;
         // The sorted content is a,b,b,c. Going towards the start from index 3, the search meets
         // the b at index 2 before the one at index 1.
         const bool r = t.Chercher(S("b"), 0, false, 3, i, nullptr);
         return QStringLiteral("%1 %2").arg(r).arg(i);
       },
       "1 2"},
      {"enlever trois fois present",
       [&](TArrayOfString& t) {
         for (const char* v : {"x", "a", "x", "x"}) t.Ajouter(S(v));
         // Removes every x, not just the first, and reports that at least one was found.
         const bool r = t.Enlever(S("x"));
         return QStringLiteral("%1 %2").arg(r).arg(Contenu(t));
       },
       "1 a"},
      {"enlever deux occurrences",
       [&](TArrayOfString& t) {
         for (const char* v : {"x", "a", "x", "x"}) t.Ajouter(S(v));
         // The limit of 2 leaves one x. The result a,x shows that the x at index 0 was among those
         // removed, and the return value is the number removed.
         const int n = t.EnleverOccurrences(S("x"), 2);
         return QStringLiteral("%1 %2").arg(n).arg(Contenu(t));
       },
       "2 a,x"},
      {"deplacer 0 vers 2",
       [&](TArrayOfString& t) {
         for (const char* v : {"x", "y", "z"}) t.Ajouter(S(v));
         // The target is the index in the final array: x ends at 2, while y and z each move down
         // by one.
         t.Deplacer(0, 2);
         return Contenu(t);
       },
       "y,z,x"},
      {"hors limites",
       [&](TArrayOfString& t) {
         t.Ajouter(S("a"));
         // Positions outside the array are tolerated: the removal and the insertion do nothing,
         // reading index -1 gives an empty string, and index 9 counts as a null element.
         t.Supprimer(5);
         t.Inserer(S("q"), 3);
         return QStringLiteral("%1 [%2] %3").arg(Contenu(t), t.GetElement(-1)).arg(t.EstElementNul(9));
       },
       "a [] 1"},
      {"par parametre",
       [&](TArrayOfString& t) {
         IPtr<ICustomParametre> p = NouveauParametre<TParametreString>(S("P"), S("v"));
         t.AjouterParametre(p->GetObjet());
         // Replaces the element at 0 with the same value, so the expected text still holds a
         // single v.
         t.SetElementParametre(0, p->GetObjet());
         IPtr<ICustomParametre> entier = NouveauParametre<TParametreInteger>(S("I"), 1);
         QString erreur;
         try {
           // An integer parameter does not fit an array of strings. The exception comes before
           // anything is added, as the unchanged content v shows.
           t.AjouterParametre(entier->GetObjet());
         } catch (const EInvalidCast&) {
           erreur = S("cast");
         }
         return Contenu(t) + QLatin1Char(' ') + erreur;
       },
       "v cast"},
  };
  for (const auto& c : cas) {
    // A new array for each row keeps flags and elements set by one case from reaching the next.
    TObjetPossede<TArrayOfString> t = Nouveau();
    EXPECT_EQ(c.Action(*t), QString::fromLatin1(c.Attendu)) << c.Cas;
  }
}

TEST_F(Tableaux, UnAllerRetourGardeCapaciteDrapeauxNombreEtElements) {
  TObjetPossede<TArrayOfString> t = Nouveau();
  t->SetToujoursTrie(true);
  t->SetDoublonsAutorises(false);
  // Mode 1 reverses the order: a, c, b added to the sorted array are kept as c,b,a. It is set
  // before the additions so that each insertion uses it.
  t->SetModeComparaison(1);
  for (const char* v : {"a", "c", "b"}) t->Ajouter(QString::fromLatin1(v));
  TFormatterMemoire<> f;
  f->EcrireObjetClasse(t.get()->AsInterface(), TFSComplet::Classe());
  // The absent ParamComparaison is "NIL".
  EXPECT_TRUE(f.Ecrit().contains(OctetsEntier(1) + OctetsChaine("NIL")));
  // Switches the formatter from writing to reading back the bytes it has just collected.
  f.Relire();
  IInterface* lu = f->LireObjetClasse(TFSComplet::Classe(), TArrayOfString::ClasseStatique());
  // The reader returns a bare interface, so the holder takes ownership of the rebuilt array. The
  // cast gives null if another class came back, hence the assertion before any use.
  TObjetPossede<TArrayOfString> r(dynamic_cast<TArrayOfString*>(lu));
  ASSERT_TRUE(r);
  // The capacity travels separately from the count: three elements were written, but the capacity
  // of 100 reached at the first addition is restored.
  EXPECT_EQ(r->GetTaille(), 100);
  EXPECT_EQ(r->IncrementTaille(), 100);
  EXPECT_TRUE(r->ToujoursTrie());
  EXPECT_FALSE(r->DoublonsAutorises());
  EXPECT_EQ(r->ModeComparaison(), 1);
  EXPECT_EQ(Contenu(*r), QStringLiteral("c,b,a"));
  EXPECT_EQ(r->ParamComparaison(), nullptr);

  // Cloner returns an object the caller must own. The copy has to keep the descending order as
  // well as the elements.
  TObjetPossede<TCustomArray> clone(t->Cloner());
  EXPECT_EQ(Contenu(*dynamic_cast<TArrayOfString*>(clone.get())), QStringLiteral("c,b,a"));
}

// The stream of an array of strings, field by field (TBinaryFormatter).
QByteArray FluxTableau(int32_t taille, int32_t increment, int32_t nombre, const QByteArray& param,
                       const QByteArray& elements) {
  // The order of the fields has to match the order in which the array reads them. The fields that
  // are not parameters stay fixed, so a case differs from a valid stream only by what it passes.
  return OctetsEntier(taille) + OctetsEntier(increment) + Octets({0, 1}) + OctetsEntier(0) + param + Octets({0, 1, 1}) +
         OctetsEntier(nombre) + elements;
}

// Each damaged stream must raise EReadError and leave the target array in a consistent state, even
// though it already held an element.
TEST_F(Tableaux, UnFluxCorrompuEstRefuseSansAllouer) {
  const QByteArray nil = OctetsChaine("NIL");
  const QByteArray deux = OctetsChaine("a") + OctetsChaine("b");
  TFormatterMemoire<> ecrit;
  // This object is valid in itself but does not implement IComparable. Its bytes serve below as a
  // comparison parameter that reads correctly and must still be refused.
  TObjetEssai* pasComparable = Creer<TObjetEssai>(1, QString());
  ecrit->EcrireObjetClasse(pasComparable->AsInterface(), TFSComplet::Classe());
  pasComparable->Liberer();
  // Each row breaks one rule. The count of 0x100000 equals the declared capacity, so it conflicts
  // only with the few bytes that follow, and the last row announces two elements but cuts their
  // bytes after the seventh.
  const struct {
    const char* Cas;
    QByteArray Flux;
  } corrompus[] = {
      {"capacite negative", FluxTableau(-1, 100, 0, nil, {})},
      {"capacite demesuree", FluxTableau(0x7FFFFFFF, 100, 0, nil, {})},
      {"increment nul", FluxTableau(10, 0, 0, nil, {})},
      {"increment negatif", FluxTableau(10, -5, 0, nil, {})},
      {"nombre au-dessus de la capacite", FluxTableau(1, 100, 2, nil, deux)},
      {"nombre negatif", FluxTableau(10, 100, -1, nil, {})},
      {"nombre au-dela des octets restants", FluxTableau(0x100000, 100, 0x100000, nil, deux)},
      {"objet de comparaison non comparable", FluxTableau(10, 100, 0, ecrit.Ecrit(), {})},
      {"element tronque", FluxTableau(10, 100, 2, nil, deux.left(7))},
  };
  for (const auto& c : corrompus) {
    TObjetPossede<TArrayOfString> t = Nouveau();
    t->Ajouter(QStringLiteral("avant"));
    EXPECT_THROW(LireDans(t.get()->AsInterface(), c.Flux), EReadError) << c.Cas;
    // After the refusal the increment must still allow growth, and the count must not exceed the
    // capacity.
    EXPECT_GE(t->IncrementTaille(), 1) << c.Cas;
    EXPECT_LE(t->GetNombreElements(), t->GetTaille()) << c.Cas;
  }
  // A large capacity with few elements is kept as a number.
  TObjetPossede<TArrayOfString> t = Nouveau();
  LireDans(t.get()->AsInterface(), FluxTableau(1000000, 10, 2, nil, deux));
  EXPECT_EQ(t->GetTaille(), 1000000);
  EXPECT_EQ(Contenu(*t), QStringLiteral("a,b"));
}

TEST_F(Tableaux, UnObjetDeComparaisonLuAppartientAuTableau) {
  TFormatterMemoire<> ecrit;
  TComparateurEssai* c = Creer<TComparateurEssai>();
  // Differs from the default of 0, so finding 4 later proves that the content was read and not
  // merely that an object was created.
  c->Rang = 4;
  ecrit->EcrireObjetClasse(c->AsInterface(), TFSComplet::Classe());
  // The original is released before the read, so the object found in the array can only be the one
  // rebuilt from the bytes.
  c->Liberer();
  TObjetPossede<TArrayOfString> t = Nouveau();
  LireDans(t.get()->AsInterface(), FluxTableau(10, 100, 0, ecrit.Ecrit(), {}));
  // The pointer is borrowed: the array owns its comparison object, so the test must not release
  // it.
  auto* lu = dynamic_cast<TComparateurEssai*>(t->ParamComparaison());
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(lu->Rang, 4);  // freed with the array (the leak check sees it)
}

TEST_F(Tableaux, LaTrace) {
  TCustomTraceur traceur;
  TObjetPossede<TArrayOfString> t = Nouveau();
  t->Ajouter(QStringLiteral("premier"));
  const QString texte = t->Tracer(false, &traceur);
  // Checks for fragments rather than the whole text, so the layout of the trace may change without
  // breaking the test.
  for (const char* attendu : {"TArrayOfString", "NombreElements = 1", "Taille = 100", "ParamComparaison", "NIL",
                              "Elements", "Valeur = premier"})
    EXPECT_TRUE(texte.contains(QString::fromLatin1(attendu))) << attendu << "\n" << texte.toStdString();
  t->SetTracable(false);
  // An object marked as not traceable yields an empty string, even though it still holds an
  // element.
  EXPECT_EQ(t->Tracer(false, &traceur), QString());
}

}  // namespace
