/*
 * Checks a tree of typed values addressed by dotted paths: how branches appear and vanish, how
 * reads fall back or throw, and how trees are copied, merged, enumerated and bound to variables.
 * The tests build a small TProprietes, act on it, then read it back by value, leaf path or count,
 * so that side effects of refused calls show up too. TReglages runs one binding routine in both
 * directions. TSauvegardeurMemoire plays the part of a store, so MettreAJour can be tested without
 * a file. The tests share no state.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "foundation/tests/ImpressionQt.h"
#include "serialisation/options/Proprietes.h"

namespace {

using TV = TypeTypeProp;

QStringList Feuilles(const TProprietes& p) { return p.CheminsFeuilles(); }

// Runs f and returns the message of the E it throws. An exception of another type is not caught
// here and fails the test through gtest; if nothing is thrown, the marker text matches none of the
// expected messages.
template <class E, class F>
QString MessageDeProprietes(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message();
  }
  return QStringLiteral("(rien levé)");
}

TEST(Proprietes, UnCheminCreeLesSousArbresEtSeLitSansCasse) {
  TProprietes p;
  p.Ajouter("a.b.c", 1);
  EXPECT_TRUE(p.ProprieteExiste("a.b"));
  EXPECT_EQ(p.GetAvecException("a.b").TypeProp(), TV::tvProprietes);
  EXPECT_EQ(Feuilles(p), QStringList{"a.b.c"});
  EXPECT_EQ(p.Get("A.B.C", 0), 1);
  // Lookup ignores case, and replacing a value keeps the spelling of the first add: the leaf is
  // still listed as "a.b.c".
  p.Affecter("A.b.C", 2);
  EXPECT_EQ(p.Get("a.b.c", 0), 2);
  EXPECT_EQ(Feuilles(p), QStringList{"a.b.c"});
  // "a." addresses a.
  EXPECT_EQ(p.GetAvecException("a.").TypeProp(), TV::tvProprietes);
}

TEST(Proprietes, AjouterDeuxFoisEstRefuseEtAffecterRemplace) {
  TProprietes p;
  p.Ajouter("x", 1);
  try {
    p.Ajouter("X", 2);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "La liste de chaînes n'autorise pas les doublons");
  }
  EXPECT_EQ(p.Get("x", 0), 1);
  // Unlike Ajouter, Affecter accepts an existing name, and the new value may be of another type:
  // an integer becomes a string in the same slot, so the count stays at 1.
  p.Affecter("x", "texte");
  EXPECT_EQ(p.Get("x", ""), "texte");
  EXPECT_EQ(p.NbProprietes(), 1);
}

TEST(Proprietes, LesErreursDonnentLeursMessagesEtNeChangentRien) {
  TProprietes p;
  p.Ajouter("s", "chaîne");
  // The default serves only for a missing path. A value that exists with another type throws
  // instead: "s" holds a string, type 4, while the integer default asks for type 0.
  EXPECT_EQ(p.Get("absent", 5), 5);
  EXPECT_EQ(MessageDeProprietes<EExceptionProprieteTypeMismatch>([&] { p.Get("s", 0); }),
            "Type mismatch : 0 attendu 4 trouvé");
  EXPECT_EQ(MessageDeProprietes<EExceptionProprietePathInvalide>([&] { p.Get(".a", 0); }),
            "Séparateur \".\" mal placé dans \".a\"");
  EXPECT_EQ(MessageDeProprietes<EExceptionProprietePathInvalide>([&] { p.Get("s.t", 0); }),
            "Path invalide : sous-propriété de type 4 et non 6 (tvProprietes)");
  // Adding words this error without accents on "sous-propriete", while reading has them. The two
  // expected texts differ on purpose and cannot be merged into one constant.
  EXPECT_EQ(MessageDeProprietes<EExceptionProprietePathInvalide>([&] { p.Ajouter("s.t", 1); }),
            "Path invalide : sous-propriete de type 4 et non 6 (tvProprietes)");
  EXPECT_EQ(MessageDeProprietes<EExceptionProprieteInexistante>([&] { p.GetAvecException("z"); }),
            "Propriété non trouvée : z");
  QString nom;
  TypeValeurProp v;
  // Indexes start at 0, so with one property in the tree 1 is the first index out of range.
  EXPECT_EQ(MessageDeProprietes<EExceptionProprieteInexistante>([&] { p.GetPropNumero(1, nom, v); }),
            "Index propriété hors limites (1)");
  // A bad separator deep in the path changes nothing above it.
  EXPECT_THROW(p.Ajouter("n..m", 1), EExceptionProprietePathInvalide);
  EXPECT_FALSE(p.ProprieteExiste("n"));
  EXPECT_EQ(p.NbProprietes(), 1);
}

TEST(Proprietes, SupprimerEnleveOuGardeLesBranchesVidees) {
  // With true, deleting the leaf also removes "a.b" and then "a", which leaves 0 properties. With
  // false both branches stay; the count is then 1 because NbProprietes counts only the top level.
  // A second deletion finds nothing and returns false in both cases.
  for (const bool vides : {true, false}) {
    TProprietes p;
    p.Ajouter("a.b.c", 1);
    EXPECT_TRUE(p.Supprimer("a.b.c", vides));
    EXPECT_TRUE(Feuilles(p).isEmpty());
    EXPECT_EQ(p.NbProprietes(), vides ? 0 : 1);
    EXPECT_EQ(p.ProprieteExiste("a.b"), !vides);
    EXPECT_FALSE(p.Supprimer("a.b.c", vides));
  }
}

TEST(Proprietes, LesTableauxGardentLOrdreDAjout) {
  TProprietes p;
  // An array is stored as a sub-tree whose children are named by an underscore and their index, so
  // elements can also be read one at a time by path.
  p.AjouterIntegers("t", {7, 9});
  EXPECT_EQ(p.Get("t._0", 0), 7);
  EXPECT_EQ(p.Get("t._1", 0), 9);
  EXPECT_EQ(p.GetIntegers("t", {}), (QList<int32_t>{7, 9}));
  QList<int32_t> douze;
  QStringList textes;
  // More than ten elements are needed here: up to "_9" the text order and the numeric order of the
  // names agree, and a read in tree order would go unnoticed.
  for (int i = 0; i < 12; ++i) {
    douze.append(100 + i);
    textes.append(QString::number(i));
  }
  p.AjouterIntegers("d", douze);
  p.AjouterStrings("s", textes);
  EXPECT_EQ(p.GetIntegers("d", {}), douze);
  EXPECT_EQ(p.GetStrings("s", {}), textes);
  EXPECT_EQ(p.GetStrings("absent", {"x"}), QStringList{"x"});
  // Names sort as text: "_10" before "_2".
  EXPECT_EQ(Feuilles(*p.GetProprietes("d")).mid(0, 3), (QStringList{"_0", "_1", "_10"}));
}

TEST(Proprietes, LaCopieEstProfondeEtIndependante) {
  auto source = std::make_unique<TProprietes>();
  source->Ajouter("a.b", 1);
  source->AjouterBlob("a.blob", "\x01\x02", 2);
  source->Ajouter("texte", "Élève « ß » 漢字");
  std::shared_ptr<TProprietes> copie = source->CreerCopie();
  source->Affecter("a.b", 2);
  EXPECT_EQ(copie->Get("a.b", 0), 1);
  // Equal values would not reveal a branch shared by both trees; different pointers do.
  EXPECT_NE(copie->GetProprietes("a"), source->GetProprietes("a"));
  source.reset();  // freed first
  EXPECT_EQ(copie->GetBlob("a.blob"), QByteArray("\x01\x02", 2));
  EXPECT_EQ(copie->Get("texte", ""), "Élève « ß » 漢字");
}

TEST(Proprietes, UnSousArbreDetacheAppartientAAppelant) {
  TProprietes p;
  p.Ajouter("a.b.c", 1);
  p.Ajouter("a.x", 2);
  // The detached branch becomes a tree of its own, so its paths start below it: "a.b.c" in p is
  // "c" in b. A missing path returns null, whereas a leaf throws and stays where it was.
  std::shared_ptr<TProprietes> b = p.DetacherSousPropriete("a.b");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Get("c", 0), 1);
  EXPECT_FALSE(p.ProprieteExiste("a.b"));
  EXPECT_EQ(p.Get("a.x", 0), 2);
  EXPECT_EQ(p.DetacherSousPropriete("absent"), nullptr);
  EXPECT_THROW(p.DetacherSousPropriete("a.x"), EExceptionProprieteTypeMismatch);
  EXPECT_TRUE(p.ProprieteExiste("a.x"));
}

TEST(Proprietes, EnumerationEnProfondeurDansLOrdreDesNoms) {
  TProprietes p;
  p.Ajouter("z", 1);
  p.Ajouter("b.y", 2);
  p.Ajouter("b.vide.rien", 3);
  // Leaves an empty branch "b.vide" in the tree. The enumerator yields leaves only, so this branch
  // must not appear among the paths.
  p.Supprimer("b.vide.rien", false);
  p.Ajouter("a", 4);
  p.Ajouter("b.x.deep", 5);
  TEnumerateurProprietes e = p.GetEnumerator();
  QStringList chemins;
  QList<int32_t> valeurs;
  // MoveNext must return true before GetCurrent is read, for the first element too. Once the end
  // is reached, further calls keep returning false.
  while (e.MoveNext()) {
    chemins.append(e.GetCurrent().PathProp);
    valeurs.append(e.GetCurrent().ValeurProp.AsInteger());
  }
  EXPECT_EQ(chemins, (QStringList{"a", "b.x.deep", "b.y", "z"}));
  EXPECT_EQ(valeurs, (QList<int32_t>{4, 5, 2, 1}));
  EXPECT_FALSE(e.MoveNext());
}

TEST(Proprietes, UpdatePrendLesValeursConnuesEtLaisseLesAutres) {
  TProprietes reference;
  reference.Ajouter("a.x", 1);
  reference.Ajouter("a.y", 2);
  reference.Ajouter("s", "défaut");
  TProprietes source;
  source.Ajouter("a.x", 10);
  source.Ajouter("inconnu.v", 3);
  source.Ajouter("s.sous.arbre", 4);
  // Only paths the reference already has are taken: a.x goes from 1 to 10, a.y has no counterpart
  // and keeps 2, and inconnu.v is not created.
  reference.Update(source, true);
  EXPECT_EQ(reference.Get("a.x", 0), 10);
  EXPECT_EQ(reference.Get("a.y", 0), 2);
  EXPECT_FALSE(reference.ProprieteExiste("inconnu"));
  // A sub-tree that replaces a leaf is a copy of its own.
  EXPECT_EQ(reference.Get("s.sous.arbre", 0), 4);
  // The entries that were taken have left the source, so what remains there is exactly what the
  // reference did not know.
  EXPECT_EQ(Feuilles(source), QStringList{"inconnu.v"});
}

// A store that holds its own deep copy of the given tree, so later changes to the original do not
// reach it. Ecrire and Rewind do nothing, because the tests only read from it.
class TSauvegardeurMemoire : public TSauvegardeur {
 public:
  explicit TSauvegardeurMemoire(const TProprietes& contenu) : FContenu(contenu.CreerCopie()) {}
  int Lire(TProprietes& props) override {
    // Emptying first keeps old entries out and avoids the duplicate error on a second read.
    // Branches are rebuilt from the dotted leaf paths, so an empty branch in the store is not
    // carried over.
    props.Vider();
    for (const QString& c : FContenu->CheminsFeuilles()) props.Ajouter(c, FContenu->GetAvecException(c));
    return 0;
  }
  void Ecrire(const TProprietes&) override {}
  void Rewind() override {}

 private:
  std::shared_ptr<TProprietes> FContenu;
};

TEST(Proprietes, MettreAJourGardeLesValeursInconnues) {
  TProprietes stocke;
  stocke.Ajouter("connu", 7);
  stocke.Ajouter("autre.chose", 8);
  TSauvegardeurMemoire magasin(stocke);
  TProprietes reference;
  reference.Ajouter("connu", 1);
  reference.Ajouter("garde", 2);
  TProprietes inconnues;
  // A leftover entry, there to show that MettreAJour clears the receiver of unknown values before
  // filling it.
  inconnues.Ajouter("efface", 0);
  EXPECT_EQ(magasin.MettreAJour(reference, &inconnues), 0);
  EXPECT_EQ(reference.Get("connu", 0), 7);
  EXPECT_EQ(reference.Get("garde", 0), 2);
  EXPECT_EQ(Feuilles(inconnues), QStringList{"autre.chose"});
  TProprietes reference2;
  reference2.Ajouter("connu", 1);
  // The receiver may be null when unknown values are of no interest. This second run also shows
  // that the first one did not use up the store.
  magasin.MettreAJour(reference2, nullptr);
  EXPECT_EQ(reference2.Get("connu", 0), 7);
}

enum class TypeCouleurPropriete : uint8_t { Rouge, Vert, Bleu };

struct TReglages {
  int32_t Entier = 0;
  uint32_t Cardinal = 0;
  int64_t Grand = 0;
  long double Reel = 0;
  TDateTime Date = 0;
  QString Texte;
  bool Drapeau = false;
  QList<int32_t> Nombres;
  QStringList Mots;
  TypeCouleurPropriete Couleur = TypeCouleurPropriete::Rouge;
  uint8_t Ensemble[3] = {0, 0, 0};

  // The same list of paths serves both directions, so a field cannot be written under one name and
  // read under another. Writing adds each path and therefore needs a tree where none of them
  // exists; reading leaves a variable as it is when its path is missing.
  void Lier(TProprietes& p, TypeSensLiaison sens) {
    p.Lier("n.entier", Entier, sens);
    p.Lier("n.cardinal", Cardinal, sens);
    p.Lier("n.grand", Grand, sens);
    p.Lier("reel", Reel, sens);
    p.LierDateTime("date", Date, sens);
    p.Lier("texte", Texte, sens);
    p.Lier("drapeau", Drapeau, sens);
    p.Lier("nombres", Nombres, sens);
    p.Lier("mots", Mots, sens);
    p.LierEnum("couleur", Couleur, sens);
    // The length has to be passed with the bytes. sizeof gives 3 because Ensemble is an array
    // member; on a pointer it would give the pointer's size.
    p.LierSet("ensemble", Ensemble, sens, sizeof Ensemble);
  }
};

TEST(Proprietes, UneMemeRoutineLitEtEcritUnEnregistrement) {
  // The values sit where a wrong width would show: 4000000000 does not fit a signed 32-bit
  // integer, and 1 shifted by 40 does not fit 32 bits at all. 2.5 and 45000.75 are exact in
  // binary, so they can be compared with plain equality.
  TReglages r{-5,     4000000000u, int64_t(1) << 40,           2.5L,        45000.75, "é\r\nà", true,
              {1, 2}, {"a", "b"},  TypeCouleurPropriete::Bleu, {1, 0, 0x80}};
  TProprietes p;
  r.Lier(p, TypeSensLiaison::sEcrire);
  EXPECT_EQ(p.GetAvecException("couleur").TypeProp(), TV::tvInteger);
  EXPECT_EQ(p.GetAvecException("ensemble").TypeProp(), TV::tvSet);
  TReglages lu;
  lu.Lier(p, TypeSensLiaison::sLire);
  EXPECT_EQ(lu.Entier, -5);
  EXPECT_EQ(lu.Cardinal, 4000000000u);
  EXPECT_EQ(lu.Grand, int64_t(1) << 40);
  EXPECT_EQ(lu.Reel, 2.5L);
  EXPECT_EQ(lu.Date, 45000.75);
  EXPECT_EQ(lu.Texte, "é\r\nà");
  EXPECT_TRUE(lu.Drapeau);
  EXPECT_EQ(lu.Nombres, (QList<int32_t>{1, 2}));
  EXPECT_EQ(lu.Mots, (QStringList{"a", "b"}));
  EXPECT_EQ(lu.Couleur, TypeCouleurPropriete::Bleu);
  EXPECT_EQ(QByteArray(reinterpret_cast<char*>(lu.Ensemble), 3), QByteArray("\x01\x00\x80", 3));
  // Reading a tree without the paths leaves the variables alone.
  TProprietes vide;
  // Starts from the filled record, not a new one, so that a reset to the default 0 would be seen
  // against -5.
  TReglages inchange = lu;
  inchange.Lier(vide, TypeSensLiaison::sLire);
  EXPECT_EQ(inchange.Entier, -5);
  // Writing twice at one path is the duplicate error.
  EXPECT_THROW(r.Lier(p, TypeSensLiaison::sEcrire), EListError);
}

TEST(Proprietes, LesBlocsPassentParDesFlux) {
  TProprietes p;
  QBuffer entree;
  entree.setData(QByteArray("entete+corps"));
  entree.open(QIODevice::ReadOnly);
  // Writing takes the stream from its current position to its end. Skipping the 7 characters of
  // "entete+" leaves "corps".
  entree.seek(7);
  p.LierBlob("b", entree, TypeSensLiaison::sEcrire);
  EXPECT_EQ(p.GetBlob("b"), "corps");
  QBuffer sortie;
  sortie.open(QIODevice::ReadWrite);
  p.LierBlob("b", sortie, TypeSensLiaison::sLire);
  // After the read the output stream is back at its start, ready for its consumer.
  EXPECT_EQ(sortie.pos(), 0);
  EXPECT_EQ(sortie.data(), "corps");
  // The write side replaces an existing block.
  entree.seek(0);
  p.LierBlob("b", entree, TypeSensLiaison::sEcrire);
  EXPECT_EQ(p.GetBlob("b"), "entete+corps");
  EXPECT_TRUE(p.GetBlob("absent").isEmpty());
}

TEST(Proprietes, EgaliteDesValeurs) {
  auto arbre = std::make_shared<TProprietes>();
  TypeByteSet s1, s2;
  s1.Inclure(255);
  s2.Inclure(254);
  struct Cas {
    TypeValeurProp a, b;
    bool egales;
  };
  // Kinds are compared before contents, so a date of 1.5 differs from a real of 1.5. Adding 1E-20
  // to 1 is lost in an 80-bit long double, whose step there is about 1E-19, while 1E-15 is a real
  // difference. Sub-trees are equal only when they are the same object: a deep copy with the same
  // content is not.
  const Cas cas[] = {
      {1, 1, true},
      {1, 1u, false},  // not the same kind
      {1.0L, 1.0L + 1E-20L, true},
      {1.0L, 1.0L + 1E-15L, false},
      {"abc", "abc", true},
      {"abc", "ABC", false},
      {true, true, true},
      {TypeValeurProp(arbre), TypeValeurProp(arbre), true},
      {TypeValeurProp(arbre), TypeValeurProp(arbre->CreerCopie()), false},
      {s1, s1, true},
      {s1, s2, false},
      {TypeValeurProp::Blob("ab"), TypeValeurProp::Blob("ab"), true},
      {TypeValeurProp::Blob("ab"), TypeValeurProp::Blob("abc"), false},
      {TypeValeurProp::DateTime(1.5), TypeValeurProp::DateTime(1.5), true},
      {TypeValeurProp::DateTime(1.5), 1.5L, false},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.a == c.b, c.egales) << int(c.a.TypeProp()) << " " << int(c.b.TypeProp());
}

TEST(Proprietes, ConversionsDeValeurs) {
  // Narrowing keeps the low bits: 0x12345678 gives 0x5678 as a word and 0x78 as a byte.
  EXPECT_EQ(TypeValeurProp(0x12345678).AsWord(), 0x5678);
  EXPECT_EQ(TypeValeurProp(0x12345678).AsByte(), 0x78);
  // Signed and unsigned are separate kinds, and even a value that fits both, such as 1, is not
  // converted.
  EXPECT_THROW(TypeValeurProp(1u).AsInteger(), EExceptionProprieteTypeMismatch);
  EXPECT_THROW(TypeValeurProp(1).AsIntegers(), EExceptionProprieteTypeMismatch);
  // The 40 bytes given are more than the 32 that a set of 256 members needs. Bits count from the
  // lowest of each byte: 0xFF holds members 0 to 7 and 0x01 in the next byte holds member 8.
  const uint8_t octets[40] = {0xFF, 0x01};
  const TypeByteSet s = TypeValeurProp::Set(40, octets).AsSet();
  EXPECT_TRUE(s.Contient(0) && s.Contient(7) && s.Contient(8) && !s.Contient(9));
  // A null tree pointer is accepted, and reading it back gives a usable tree instead of null.
  EXPECT_TRUE(TypeValeurProp(std::shared_ptr<TProprietes>()).AsProprietes());
}

}  // namespace
