// Parameter serialisers built from type information: their kinds and sizes,
// the record's variant part, full names, the byte forms of every kind, the
// bounds on what a peer announces, and the complete form of descriptions.

#include <gtest/gtest.h>

#include "InvocationEssai.h"

namespace {

// Builds parameter serialisers from type information and checks what they are, how many bytes they
// take and which bytes they write, accept or refuse. The single-value tests go through
// TValeurEssai: one holder writes a value, the bytes are compared with a hand-made form, and often
// a second holder reads them back. The last two tests put serialisers into a parameter list, look
// parameters up by dotted name, then write the whole list and read it again. SetUp runs the
// registration before each test, since some streams name the class of the object they carry.
class SerialisateursInvocation : public ::testing::Test {
 protected:
  void SetUp() override { EnregistrerInvocationEssai(); }
};

// A record with fields at 0 and 4 and a variant part at 8, 16 bytes in all.
struct TypeVariableEssai {
  int32_t A;
  int32_t B;
  union {
    int64_t Entier;
    double Reel;
  };
};

// Fills the description by hand rather than through TDeclarationEnregistrement, so that two fields
// can be placed on the same bytes. The lambda runs once, on the first call; callers get the
// address of a static, which stays valid for later tests and must not be changed through a copy of
// the pointer.
const TTypeInfo* InfoTypeVariableEssai() {
  static const TTypeInfo info = [] {
    TTypeInfo t;
    t.Nom = QStringLiteral("TypeVariableEssai");
    t.Kind = TTypeKind::tkRecord;
    t.Taille = 16;
    t.Alignement = 8;
    t.TailleNative = sizeof(TypeVariableEssai);
    auto champ = [](const char* nom, const TTypeInfo* type, int32_t offset) {
      TChampEnregistrement c;
      c.Nom = QString::fromLatin1(nom);
      c.Type = type;
      c.Offset = offset;
      c.Taille = type->Taille;
      // The native offset can equal the described one because the C++ struct also puts its members
      // at 0, 4 and 8. A field added to TypeVariableEssai has to keep that match.
      c.OffsetNatif = std::size_t(offset);
      c.TailleNative = type->TailleNative;
      return c;
    };
    // Entier and Reel share offset 8, and that overlap is what makes them a variant part. With 8
    // bytes each, the record ends at 8 + 8 = 16, the Taille given above.
    t.Champs = {champ("A", TypesBase::Integer(), 0), champ("B", TypesBase::Integer(), 4),
                champ("Entier", TypesBase::Int64(), 8), champ("Reel", TypesBase::Double(), 8)};
    return t;
  }();
  return &info;
}

// Four described fields must give three parameters: A and B stay separate, while the two that
// overlap are merged into one raw block. The same serialiser then carries a value out and back.
TEST_F(SerialisateursInvocation, RecordAPartieVariable) {
  IPtr<ISerialisateurParametre> s =
      CreerSerialisateurParametre(QStringLiteral("aVar"), InfoTypeVariableEssai(), nullptr);
  // The cast only borrows the object; s keeps it alive and has to outlast every use of record.
  auto* record = dynamic_cast<TSerialisateurParametreRecord*>(s.get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetTaille(), 16);
  struct Attendu {
    const char* Nom;
    int32_t Offset;
    int32_t TailleRaw;
  };
  // The merged block has no field name to take, so its name is "PartieVariable" followed by the
  // record's type name. Its 8 bytes at offset 8 cover both alternatives.
  const Attendu attendus[] = {{"A", 0, 4}, {"B", 4, 4}, {"PartieVariableTypeVariableEssai", 8, 8}};
  ASSERT_EQ(record->Champs().NombreParametres(), 3);
  for (int i = 0; i < 3; ++i) {
    TInfoParametreServiceInvocable* c = record->Champs().GetIemeParametre(i);
    EXPECT_EQ(c->Nom, QString::fromLatin1(attendus[i].Nom));
    EXPECT_EQ(c->NomComplet, QStringLiteral("aVar.") + QString::fromLatin1(attendus[i].Nom));
    EXPECT_EQ(c->Offset, attendus[i].Offset);
    auto* raw = dynamic_cast<TSerialisateurParametreRaw*>(c->Serialisateur.get());
    ASSERT_NE(raw, nullptr) << attendus[i].Nom;
    EXPECT_EQ(raw->Taille(), attendus[i].TailleRaw);
  }
  // The variant part travels as its bytes.
  TValeurEssai v(s);
  TypeVariableEssai valeur{};
  valeur.A = 1;
  valeur.B = 2;
  // Only Reel is set, so the union must be read back through Reel too. The 16 bytes expected below
  // are 4 for A, 4 for B and 8 for the union.
  valeur.Reel = 1.5;
  const QByteArray octets = v.Ecrire(valeur);
  ASSERT_EQ(octets.size(), 16);
  TValeurEssai relu(s);
  relu.Lire(octets);
  EXPECT_EQ(relu.Valeur<TypeVariableEssai>().B, 2);
  EXPECT_EQ(relu.Valeur<TypeVariableEssai>().Reel, 1.5);
}

// GetTaille gives the size in the described layout, not the C++ one: a string, an interface, an
// object or a dynamic array counts 4 bytes whatever its native size, and Extended counts 10.
TEST_F(SerialisateursInvocation, TaillesParGenreDeType) {
  static const TTypeInfo ensemble8 = DeclarerEnsemble(QStringLiteral("E8"), TypesBase::Byte());
  static const TTypeInfo intervalle7 = DeclarerIntervalle(QStringLiteral("I7"), 0, 7);
  static const TTypeInfo intervalle15 = DeclarerIntervalle(QStringLiteral("I15"), 0, 15);
  // A set takes one bit per possible element, so its size follows the range of its base type: 0..7
  // needs 8 bits or 1 byte, 0..15 needs 2 bytes, and Byte with 256 values needs 32.
  static const TTypeInfo ensemble0a7 = DeclarerEnsemble(QStringLiteral("S7"), &intervalle7);
  static const TTypeInfo ensemble0a15 = DeclarerEnsemble(QStringLiteral("S15"), &intervalle15);
  struct Cas {
    const char* Nom;
    const TTypeInfo* Type;
    int32_t Taille;  // -1: no serialiser
  };
  const Cas cas[] = {
      {"Boolean", TypesBase::Boolean(), 1},
      {"Byte", TypesBase::Byte(), 1},
      {"Word", TypesBase::Word(), 2},
      {"Integer", TypesBase::Integer(), 4},
      {"Char", TypesBase::Char(), 2},
      {"Int64", TypesBase::Int64(), 8},
      {"Single", TypesBase::Single(), 4},
      {"Double", TypesBase::Double(), 8},
      {"Extended", TypesBase::Extended(), 10},
      {"Currency", TypesBase::Currency(), 8},
      {"Comp", TypesBase::Comp(), 8},
      {"set 0..7", &ensemble0a7, 1},
      {"set 0..15", &ensemble0a15, 2},
      {"set of Byte", &ensemble8, 32},
      {"string", TypesBase::String(), 4},
      {"interface", INombreEssai::InfoType(), 4},
      {"TObjetEssai", TypeInfoDe<TObjetEssai*>(), 4},
      {"TArray<Integer>", TypeInfoDe<std::vector<int32_t>>(), 4},
      {"array[0..2] of Word", TypeInfoDe<std::array<uint16_t, 3>>(), 6},
      {"record", TypeAdresseEssai::InfoType(), TypeAdresseEssai::InfoType()->Taille},
      {"open array", TTableauOuvert<QString>::InfoType(), 8},
      {"ShortString", TypesBase::ShortString(), -1},
      {"Pointer", TypesBase::Pointer(), -1},
      {"TClass", TypesBase::ClassRef(), -1},
  };
  for (const Cas& c : cas) {
    IPtr<ISerialisateurParametre> s = CreerSerialisateurParametre(QStringLiteral("a"), c.Type, nullptr);
    // A negative size marks a type for which the factory must return null. The loop has to move on
    // here, before s is dereferenced.
    if (c.Taille < 0) {
      EXPECT_FALSE(s) << c.Nom;
      continue;
    }
    ASSERT_TRUE(s) << c.Nom;
    EXPECT_EQ(s->GetTaille(), c.Taille) << c.Nom;
  }
  EXPECT_EQ(TailleEnsemble(&ensemble0a7), 1);
  EXPECT_EQ(TailleEnsemble(&ensemble0a15), 2);
}

// Raw copies only of values whose C++ bytes are the original bytes.
TEST_F(SerialisateursInvocation, PasDeCopieBruteDUneDispositionInconnue) {
  struct TypeMixte {
    int32_t A;
    QString B;
  };
  // B is declared with the name of its type but without type information. One such field is enough
  // to refuse the whole record, even though A alone would be plain bytes.
  static const TTypeInfo sansInfo = TDeclarationEnregistrement<TypeMixte>(QStringLiteral("TypeMixte"))
                                        .Champ("A", &TypeMixte::A)
                                        .ChampSansInfo("B", &TypeMixte::B, QStringLiteral("string"), 4, 4)
                                        .Terminer();
  EXPECT_FALSE(CreerSerialisateurParametre(QStringLiteral("a"), &sansInfo, nullptr));
  // A variant part over a string is no plain bytes either.
  TTypeInfo variable = *InfoTypeVariableEssai();
  // Index 3 is Reel, which lies over Entier. Only the local copy is altered, so the shared
  // description stays usable by the other tests; type and size are changed together to keep the
  // field consistent.
  variable.Champs[3].Type = TypesBase::String();
  variable.Champs[3].Taille = 4;
  EXPECT_FALSE(CreerSerialisateurParametre(QStringLiteral("a"), &variable, nullptr));
  // A Boolean is refused as well, although it has a fixed size. Copied raw, a byte such as 5 would
  // land in a bool unchanged, whereas the Boolean serialiser turns it into 1 when reading.
  variable.Champs[3].Type = TypesBase::Boolean();
  variable.Champs[3].Taille = 1;
  EXPECT_FALSE(CreerSerialisateurParametre(QStringLiteral("a"), &variable, nullptr));
  struct TypeOpaque {
    int32_t V;
  };
  // With null instead of element information, the sizes alone do not tell how an element may be
  // copied, so no serialiser is made for the array.
  static const TTypeInfo sansElement =
      detail_infos::ConstruireTableau(nullptr, nullptr, 4, sizeof(TypeOpaque), 4 * sizeof(TypeOpaque));
  EXPECT_FALSE(CreerSerialisateurParametre(QStringLiteral("a"), &sansElement, nullptr));
}

// Each block fixes the exact bytes of one kind. Integers are four bytes, low byte first, and
// strings are a byte count followed by UTF-8, as OctetsEntier and OctetsChaine build them.
TEST_F(SerialisateursInvocation, FormesOctetsDesGenres) {
  {
    TValeurEssai v(SerialisateurDe<std::vector<int32_t>>());
    EXPECT_EQ(v.Ecrire(std::vector<int32_t>{}), OctetsEntier(0));
    // A dynamic array writes its element count first, then the elements: {7, -1} becomes 2, 7, -1,
    // or 12 bytes. An empty one is the count 0 alone.
    EXPECT_EQ(v.Ecrire(std::vector<int32_t>{7, -1}), OctetsEntier(2) + OctetsEntier(7) + OctetsEntier(-1));
    v.Lire(OctetsEntier(1) + OctetsEntier(9));
    EXPECT_EQ(v.Valeur<std::vector<int32_t>>(), std::vector<int32_t>{9});
  }
  {
    TValeurEssai v(SerialisateurDe<TTableauOuvert<int32_t>>());
    // An open array sends its last index instead of a count, so empty is -1 and two elements give
    // 1. Reading the index 2 below therefore yields three elements.
    EXPECT_EQ(v.Ecrire(TTableauOuvert<int32_t>()), OctetsEntier(-1));
    const int32_t valeurs[] = {4, 5};
    EXPECT_EQ(v.Ecrire(TTableauOuvert<int32_t>(valeurs, 2)), OctetsEntier(1) + OctetsEntier(4) + OctetsEntier(5));
    v.Lire(OctetsEntier(2) + OctetsEntier(1) + OctetsEntier(2) + OctetsEntier(3));
    const auto& lu = v.Valeur<TTableauOuvert<int32_t>>();
    ASSERT_EQ(lu.Nombre(), 3);
    EXPECT_EQ(lu[2], 3);
  }
  {
    TValeurEssai v(SerialisateurDe<std::array<uint16_t, 3>>());
    // A fixed array has no count, since both sides know its length. Each Word goes low byte first,
    // so 0x0304 appears as 4, 3.
    EXPECT_EQ(v.Ecrire(std::array<uint16_t, 3>{1, 2, 0x0304}), Octets({1, 0, 2, 0, 4, 3}));
  }
  {
    TValeurEssai v(SerialisateurDe<QString>());
    // The length prefix counts bytes, not characters: the two accented letters take two bytes
    // each, so this three-letter text is announced as 5.
    EXPECT_EQ(v.Ecrire(QStringLiteral("Été")), OctetsChaine("Été"));
  }
  {
    TValeurEssai v(SerialisateurDe<TypeAdresseEssai>());
    const TypeAdresseEssai a{3, QStringLiteral("Quai"), {8}};
    const QByteArray octets = v.Ecrire(a);
    // Fields follow one another without header or padding: 4 bytes for the number, 4 + 4 for
    // "Quai", 4 for the count of codes and 2 for the code 8, 18 in all.
    EXPECT_EQ(octets, OctetsEntier(3) + OctetsChaine("Quai") + OctetsEntier(1) + Octets({8, 0}));
    TValeurEssai relu(SerialisateurDe<TypeAdresseEssai>());
    relu.Lire(octets);
    EXPECT_EQ(relu.Valeur<TypeAdresseEssai>(), a);
  }
  {
    TValeurEssai v(SerialisateurDe<IPtr<INombreEssai>>());
    EXPECT_EQ(v.Ecrire(IPtr<INombreEssai>()), OctetsChaine("NIL"));
    const QByteArray octets = v.Ecrire(TNombreEssai::Nouveau(12));
    // An object behind an interface is preceded by its class name in capitals, which tells the
    // reader what to create; a null one is the string "NIL" instead.
    EXPECT_EQ(octets, OctetsChaine("TNOMBREESSAI") + OctetsEntier(12));
    EXPECT_EQ(v.Ecrire(TNombreEssai::Nouveau(13), true), OctetsEntier(13));  // in/out: the content alone
    TValeurEssai relu(SerialisateurDe<IPtr<INombreEssai>>());
    relu.Lire(octets);
    ASSERT_TRUE(relu.Valeur<IPtr<INombreEssai>>());
    EXPECT_EQ(relu.Valeur<IPtr<INombreEssai>>()->Nombre(), 12);
    // The in/out form carries no class name, so it can only be read into a value that already
    // holds an object, here the one just read with 12.
    relu.Lire(OctetsEntier(14), true);
    EXPECT_EQ(relu.Valeur<IPtr<INombreEssai>>()->Nombre(), 14);
    TValeurEssai nil(SerialisateurDe<IPtr<INombreEssai>>());
    EXPECT_EQ(nil.Ecrire(IPtr<INombreEssai>(), true), QByteArray());  // a nil in/out value is not written
  }
  {
    TValeurEssai v(SerialisateurDe<TObjetEssai*>());
    TObjetPossede<TObjetEssai> objet = CreerPossede<TObjetEssai>(5, QStringLiteral("x"));
    const QByteArray octets = v.Ecrire(objet.get());
    // The container frees the object its value points to, and objet owns this one. Without the
    // reset it would be deleted twice.
    v.Valeur<TObjetEssai*>() = nullptr;
    EXPECT_EQ(octets, OctetsChaine("TOBJETESSAI") + OctetsEntier(5) + OctetsChaine("x"));
    TValeurEssai relu(SerialisateurDe<TObjetEssai*>());
    relu.Lire(octets);
    ASSERT_NE(relu.Valeur<TObjetEssai*>(), nullptr);
    EXPECT_EQ(relu.Valeur<TObjetEssai*>()->Texte, QStringLiteral("x"));  // freed with the container
  }
}

// Every entry of the table must make Lire throw. Limits matter in both directions: a count of
// 0x7FFFFFFF with no bytes after it is refused, and so is a last index of -5, while -1 remains the
// valid empty open array.
TEST_F(SerialisateursInvocation, ValeursLuesVerifiees) {
  struct Cas {
    const char* Nom;
    IPtr<ISerialisateurParametre> S;
    QByteArray Octets;
  };
  const Cas refuses[] = {
      {"count past the bytes left", SerialisateurDe<std::vector<int32_t>>(), OctetsEntier(0x7FFFFFFF)},
      {"negative count", SerialisateurDe<std::vector<QString>>(), OctetsEntier(-2)},
      {"last index past the bytes left", SerialisateurDe<TTableauOuvert<int32_t>>(), OctetsEntier(0x10000000)},
      {"last index below -1", SerialisateurDe<TTableauOuvert<int32_t>>(), OctetsEntier(-5)},
      {"enumeration outside its values", SerialisateurDe<TypeCouleurEssai>(), Octets({3})},
      {"object of another class", SerialisateurDe<TObjetEssai*>(), OctetsChaine("TNOMBREESSAI") + OctetsEntier(1)},
      {"object not counted behind an interface", SerialisateurDe<IPtr<INombreEssai>>(),
       OctetsChaine("TOBJETESSAI") + OctetsEntier(5) + OctetsChaine("x")},
      {"short raw value", SerialisateurDe<int64_t>(), Octets({1, 2, 3})},
  };
  for (const Cas& c : refuses) {
    ASSERT_TRUE(c.S) << c.Nom;
    // A new holder for each case keeps a read that failed halfway from influencing the next one.
    TValeurEssai v(c.S);
    EXPECT_THROW(v.Lire(c.Octets), Exception) << c.Nom;
  }
  TValeurEssai b(SerialisateurDe<bool>());
  b.Lire(Octets({5}));
  // The stored byte is inspected through its address, because comparing it as a bool could hide a
  // 5 left in memory.
  EXPECT_EQ(*static_cast<uint8_t*>(b.Conteneur->FAdresseValeur), 1);
  // An interface the object does not support leaves the value as it was.
  TValeurEssai autre(CreerSerialisateurParametre(QStringLiteral("a"), InfoTypeIResultat(), nullptr));
  autre.Lire(OctetsChaine("TNOMBREESSAI") + OctetsEntier(1));
  EXPECT_EQ(autre.Valeur<IInterface*>(), nullptr);
}

TEST_F(SerialisateursInvocation, NomsComplets) {
  TObjetPossede<TListeInfoParametresServiceInvocable> liste = CreerPossede<TListeInfoParametresServiceInvocable>();
  liste->SetNombreParametres(2);
  TInfoParametreServiceInvocable* tableau = liste->GetIemeParametre(0);
  tableau->Nom = tableau->NomComplet = QStringLiteral("aTableau");
  // The serialiser receives the full name as its prefix, which is how its inner parameters come to
  // be called "aTableau.Elements" and so on. The IPtr is a temporary that ends with this
  // statement, so the parameter must hold its own reference.
  tableau->SetSerialisateur(
      CreerSerialisateurParametre(tableau->NomComplet, TypeInfoDe<std::vector<TypeAdresseEssai>>(), nullptr).get());
  TInfoParametreServiceInvocable* nom = liste->GetIemeParametre(1);
  nom->Nom = nom->NomComplet = QStringLiteral("aNom");
  nom->SetSerialisateur(SerialisateurDe<QString>().get());

  // A dotted name is resolved step by step: the list finds aTableau, whose serialiser supplies
  // Elements, whose own serialiser supplies Rue. Case is ignored, and an unknown first part gives
  // null rather than an exception.
  TInfoParametreServiceInvocable* elements = liste->GetParametre(QStringLiteral("aTableau.Elements"));
  ASSERT_NE(elements, nullptr);
  EXPECT_EQ(elements->NomComplet, QStringLiteral("aTableau.Elements"));
  EXPECT_EQ(liste->GetParametre(QStringLiteral("ATABLEAU.elements")), elements);
  TInfoParametreServiceInvocable* rue = liste->GetParametre(QStringLiteral("aTableau.Elements.Rue"));
  ASSERT_NE(rue, nullptr);
  EXPECT_EQ(rue->NomComplet, QStringLiteral("aTableau.Elements.Rue"));
  EXPECT_EQ(liste->GetParametre(QStringLiteral("aNom")), nom);
  EXPECT_EQ(liste->GetParametre(QStringLiteral("aInconnu")), nullptr);
  EXPECT_EQ(liste->GetParametre(QStringLiteral("aInconnu.Elements")), nullptr);

  TInfosParametresParNomComplet parNom;
  // Registration also descends into nested serialisers, so a parameter four names deep is found
  // directly by its full name, while its Nom stays the last part alone.
  liste->EnregistrerParametres(parNom);
  EXPECT_EQ(parNom.Trouver(QStringLiteral("aTableau.Elements.Codes.Elements"))->Nom, QStringLiteral("Elements"));
  TInfosParametresParNomComplet double_;
  // Two parameters of the list now share a full name. The map used is a fresh one, so the error
  // comes from this duplicate and not from the entries registered above.
  nom->NomComplet = QStringLiteral("aTableau");
  EXPECT_THROW(liste->EnregistrerParametres(double_), EListError);
}

TEST_F(SerialisateursInvocation, FormeCompleteDesDescriptions) {
  TObjetPossede<TListeInfoParametresServiceInvocable> liste = CreerPossede<TListeInfoParametresServiceInvocable>();
  // The mix covers an array of records, an interface, a raw number, a fixed array, an open array
  // and a variant record, so nested descriptions are written too.
  const TTypeInfo* types[] = {
      TypeInfoDe<std::vector<TypeAdresseEssai>>(), INombreEssai::InfoType(),         TypesBase::Extended(),
      TypeInfoDe<std::array<QString, 2>>(),        TTableauOuvert<bool>::InfoType(), InfoTypeVariableEssai()};
  liste->SetNombreParametres(int32_t(std::size(types)));
  for (int i = 0; i < int(std::size(types)); ++i) {
    TInfoParametreServiceInvocable* p = liste->GetIemeParametre(i);
    p->Nom = p->NomComplet = QStringLiteral("p%1").arg(i);
    p->Offset = 8 + 4 * i;
    p->Mode = uint8_t(i % 8);
    p->SetSerialisateur(CreerSerialisateurParametre(p->NomComplet, types[i], nullptr).get());
    ASSERT_TRUE(p->Serialisateur) << i;
  }
  const QByteArray octets = OctetsDe(liste->AsInterface());
  EXPECT_EQ(octets.left(4), OctetsEntier(6));
  // After the count of 6, a description opens with Nom, NomComplet, Offset and Mode: 4 + 2, 4 + 2,
  // 4 and 1 bytes for p0, whose offset is 8 + 4 * 0 = 8.
  EXPECT_EQ(octets.mid(4, 4 + 2 + 4 + 2 + 4 + 1),
            OctetsChaine("p0") + OctetsChaine("p0") + OctetsEntier(8) + Octets({0}));
  TObjetPossede<TListeInfoParametresServiceInvocable> relue = CreerPossede<TListeInfoParametresServiceInvocable>();
  LireDans(relue->AsInterface(), octets);
  // Writing the list again and comparing bytes checks every written level of the descriptions at
  // once, without visiting each field.
  EXPECT_EQ(OctetsDe(relue->AsInterface()), octets);
  // What was read describes the peer's values: it carries none of its own.
  TGestionnaireConteneurs conteneurs;
  EXPECT_THROW(conteneurs.GetOrCreate(relue->GetIemeParametre(0)), Exception);
  // A count past the bytes left is refused before anything is made.
  EXPECT_THROW(LireDans(relue->AsInterface(), OctetsEntier(1000000)), EReadError);
}

}  // namespace
