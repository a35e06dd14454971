// Field descriptions of a record type, comparers on field names, debug listings.

#include <gtest/gtest.h>

#include "RecordsEssai.h"
#include "foundation/reflexion/ChampsRTTI.h"

namespace {

class ChampsPersonne : public testing::Test {
 protected:
  // Looking up a name twice gives the same TInfoChamp, so the tests can compare fields by pointer
  // while Infos lives.
  std::unique_ptr<TInfosChamps> Infos = CreerInfosChamps(TypeInfoDe<TypePersonne>());

  static TypePersonne Personne(const QString& nom, int32_t numero, int16_t debutMardi = 0) {
    TypePersonne p;
    p.Nom = nom;
    p.Adresse.Numero = numero;
    // Index 1 is the element that the descriptions call Horaires[Mardi].
    p.Horaires[1].Debut = debutMardi;
    return p;
  }
};

TEST_F(ChampsPersonne, ListeLesChampsImbriquesAvecLeursDecalages) {
  QStringList descriptions;
  // A parent comes before its sub-fields, and an array before its elements. The offsets shown are
  // not those of the C++ layout: a string counts for 4 bytes, so Adresse.Rue at 4 is followed by
  // Adresse.Numero at 8. Each Horaires element takes 4 bytes, which puts Horaires[Mardi].Fin at 24
  // + 4 + 2 = 30.
  for (const TInfoChamp* c : Infos->GetListeChamps()) descriptions << c->ToString();
  EXPECT_EQ(descriptions, (QStringList{
                              "Actif @0 : tkEnumeration",
                              "Adresse @4 : tkRecord",
                              "Adresse.Rue @4 : tkUString",
                              "Adresse.Numero @8 : tkInteger",
                              "Naissance @16 : tkFloat",
                              "Horaires @24 : tkArray",
                              "Horaires[Lundi] @24 : tkRecord",
                              "Horaires[Lundi].Debut @24 : tkInteger",
                              "Horaires[Lundi].Fin @26 : tkInteger",
                              "Horaires[Mardi] @28 : tkRecord",
                              "Horaires[Mardi].Debut @28 : tkInteger",
                              "Horaires[Mardi].Fin @30 : tkInteger",
                              "Horaires[Mercredi] @32 : tkRecord",
                              "Horaires[Mercredi].Debut @32 : tkInteger",
                              "Horaires[Mercredi].Fin @34 : tkInteger",
                              "Nom @36 : tkUString",
                              "Code @40 : tkInteger",
                          }));
  EXPECT_TRUE(Infos->ToString().startsWith(QStringLiteral("Actif @0 : tkEnumeration; Adresse @4 : tkRecord; ")));
  // Names are found whatever their case, including the index between brackets.
  const TInfoChamp* fin = Infos->GetInfoChamp(QStringLiteral("horaires[mardi].FIN"));
  ASSERT_TRUE(fin);
  EXPECT_EQ(fin->Size(), 2);
  EXPECT_EQ(fin->Parent()->NomChamp(), QStringLiteral("Horaires[Mardi]"));
  // Two steps up from Fin is the array itself, which carries the names of its index values.
  EXPECT_EQ(fin->Parent()->Parent()->ValeursEnum(), (QStringList{"Lundi", "Mardi", "Mercredi"}));
  // OffsetNatif is the offset in the C++ structure: the start of the array, one whole element to
  // skip Lundi, then the place of Fin in its element.
  EXPECT_EQ(fin->OffsetNatif(), offsetof(TypePersonne, Horaires) + sizeof(TypeHoraire) + offsetof(TypeHoraire, Fin));
  EXPECT_FALSE(GetInfoChamp(nullptr, QStringLiteral("Nom")));
}

TEST_F(ChampsPersonne, GetChampsDevelopeLEtoile) {
  // The star stands for each index of the array in order, so the third result is Mercredi's, at 24
  // + 2 * 4 = 32.
  const QList<TInfoChamp*> debuts = Infos->GetChamps(QStringLiteral("Horaires[*].Debut"));
  ASSERT_EQ(debuts.size(), 3);
  EXPECT_EQ(debuts[0]->NomChamp(), QStringLiteral("Horaires[Lundi].Debut"));
  EXPECT_EQ(debuts[2]->Offset(), 32);
  EXPECT_EQ(Infos->GetChamps(QStringLiteral("Horaires[*]")).size(), 3);
  // A star on a field that is no array gives an empty list, whereas an unknown name after a valid
  // star gives one null per element. Callers must be ready for both.
  EXPECT_TRUE(Infos->GetChamps(QStringLiteral("Adresse[*]")).isEmpty());
  EXPECT_EQ(Infos->GetChamps(QStringLiteral("Horaires[*].Inconnu")), (QList<TInfoChamp*>{nullptr, nullptr, nullptr}));
  EXPECT_EQ(Infos->GetChamps(QStringLiteral("Nom")), (QList<TInfoChamp*>{Infos->GetInfoChamp(QStringLiteral("Nom"))}));
}

TEST_F(ChampsPersonne, UnPointDExclamationTrieEnOrdreDecroissant) {
  // The "!" is taken off before the look-up, which ignores case; ToString then shows the declared
  // name, "Nom".
  TComparateurChamps comparateur(QStringList{"Adresse.Numero", "!nom"}, Infos.get());
  EXPECT_EQ(comparateur.ToString(), QStringLiteral("[Adresse.Numero, !Nom]"));
  const TypePersonne a = Personne(QStringLiteral("Alice"), 1), b = Personne(QStringLiteral("Bruno"), 1),
                     c = Personne(QStringLiteral("Alice"), 2);
  EXPECT_EQ(comparateur.ComparerArticles(&a, &b), 1);  // same number: names descending
  EXPECT_EQ(comparateur.ComparerArticles(&b, &a), -1);
  EXPECT_EQ(comparateur.ComparerArticles(&a, &c), -1);    // numbers ascending first
  // The third argument limits the comparison to that many leading fields: with 1, only the equal
  // numbers are compared.
  EXPECT_EQ(comparateur.ComparerArticles(&a, &b, 1), 0);  // on the first field only
  EXPECT_EQ(comparateur.CompareContenus_(&a, &b), (QList<TInfoChamp*>{Infos->GetInfoChamp(QStringLiteral("Nom"))}));
}

TEST_F(ChampsPersonne, ComparerSurUnElementDeTableauIndexe) {
  TComparateurChamps comparateur(QStringList{"Horaires[Mardi].Debut"}, Infos.get());
  // Just Mardi's start differs, 8 against 14, so the result shows that the index in the name
  // reaches the right element.
  const TypePersonne tot = Personne(QString(), 0, 8), tard = Personne(QString(), 0, 14);
  EXPECT_EQ(comparateur.ComparerArticles(&tot, &tard), -1);
}

TEST_F(ChampsPersonne, LesDeuxErreursDeCreationDIndex) {
  try {
    // The constructor itself throws, and the message quotes the name without its "!".
    TComparateurChamps c(QStringList{"!Inexistant"}, Infos.get());
    FAIL();
  } catch (const EExceptionErreurCreationIndex& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Erreur lors de la création de l'index : Champ \"Inexistant\" inexistant ou "
                                          "infos RTTI non renseignées ! : "));
  }
  try {
    TComparateurChamps c(QStringList{"Horaires"}, Infos.get());  // an array has no comparer
    FAIL();
  } catch (const EExceptionErreurCreationIndex& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("Erreur lors de la création de l'index : par de comparateur pour le champ \"Horaires\""));
  }
}

TEST_F(ChampsPersonne, UnComparateurSansChampNePlantePas) {
  // Unlike the constructor taking names, the one taking fields accepts a null entry; the trouble
  // shows up only when it is used.
  TComparateurChamps comparateur(QList<TInfoChamp*>{Infos->GetInfoChamp(QStringLiteral("Nom")), nullptr});
  EXPECT_EQ(comparateur.ToString(), QStringLiteral("[Nom, (nil)]"));
  const TypePersonne a = Personne(QStringLiteral("a"), 0), b = Personne(QStringLiteral("a"), 1);
  // The records differ in Adresse.Numero, but that field is not in the list and the null entry is
  // passed over, so no difference is reported.
  EXPECT_TRUE(comparateur.CompareContenusGaranti_(&a, &b).isEmpty());
  // Both names are "a", so the order is still undecided at the null entry, and the comparison
  // throws.
  EXPECT_THROW(comparateur.ComparerArticles(&a, &b), EExceptionErreurCreationIndex);
}

TEST_F(ChampsPersonne, CompareContenusDonneLesChampsQuiDifferent) {
  TypePersonne a = Personne(QStringLiteral("Dupont"), 3), b = a;
  // Strings must be compared by their text: comparing the bytes of the record would see two
  // different pointers.
  b.Nom = QStringLiteral("Dup") + QStringLiteral("ont");  // same text, another buffer
  EXPECT_TRUE(Infos->CompareContenus(&a, &b).isEmpty());
  // Index 2 is Mercredi. One changed leaf is reported along with the array and the element that
  // contain it, outermost first.
  b.Horaires[2].Fin = 5;
  QStringList noms;
  for (const TInfoChamp* c : Infos->CompareContenus(&a, &b)) noms << c->NomChamp();
  EXPECT_EQ(noms, (QStringList{"Horaires", "Horaires[Mercredi]", "Horaires[Mercredi].Fin"}));
}

TEST_F(ChampsPersonne, TextesDesChamps) {
  TypePersonne p = Personne(QStringLiteral("Martin"), 12);
  p.Actif = true;
  // With true each text is preceded by its field name, with false it stands alone. The positions
  // follow the list of fields, so 3 is Adresse.Numero and 15 is Nom.
  const QStringList textes = Infos->StrContenu(&p, true);
  EXPECT_EQ(textes[0], QStringLiteral("Actif:True"));
  EXPECT_EQ(textes[1], QStringLiteral("Adresse:(record)"));
  EXPECT_EQ(textes[3], QStringLiteral("Adresse.Numero:12"));
  EXPECT_EQ(Infos->StrContenu(&p, false).at(15), QStringLiteral("Martin"));

  TDebugStream brut, standard;
  // The raw filter keeps all 17 fields. The standard one drops the four records, Adresse and the
  // three Horaires elements, but keeps the array, which leaves 13.
  Infos->AjouterNomsChamps(brut, TypeModeFiltreChamps::mfRaw);
  Infos->AjouterNomsChamps(standard, TypeModeFiltreChamps::mfStd);
  EXPECT_EQ(TDebugStream::Decoder(brut.Octets()).size(), 17);
  const QStringList feuilles = TDebugStream::Decoder(standard.Octets());
  EXPECT_FALSE(feuilles.contains(QStringLiteral("Adresse @4 : tkRecord")));
  EXPECT_TRUE(feuilles.contains(QStringLiteral("Horaires @24 : tkArray")));
  EXPECT_EQ(feuilles.size(), 17 - 4);
  TDebugStream inexistant;
  // For a record that does not exist, each field the filter keeps gives "<>", hence the same 13
  // entries.
  Infos->AjouterContenuInexistant(inexistant, TypeModeFiltreChamps::mfStd);
  EXPECT_EQ(TDebugStream::Decoder(inexistant.Octets()), QStringList(13, QStringLiteral("<>")));
}

// A field with a text form hides its sub-fields from the standard listing.
class TReprAdresse : public TStringReprDecl {
 public:
  QString ToStringRepr(const void* c) const override {
    const auto* a = static_cast<const TypeAdresse*>(c);
    return QString::number(a->Numero) + QLatin1Char(' ') + a->Rue;
  }
};
// Its address goes into a static type description below, so it has to live as long as the program
// does.
const TReprAdresse g_reprAdresse;
class TReprQuiLeve : public TStringReprDecl {
 public:
  // Throws on purpose, to show what a listing does when a text form fails.
  QString ToStringRepr(const void*) const override { throw Exception(QStringLiteral("non")); }
};
const TReprQuiLeve g_reprQuiLeve;

struct TypeLettre {
  TypeAdresse Destination;
  int32_t Poids = 0;
  static const TTypeInfo* InfoType() {
    // The description is copied before it is changed, so that the shared one of TypeAdresse keeps
    // listing its sub-fields elsewhere. The copy is static because the description of TypeLettre
    // refers to it by address.
    static const TTypeInfo adresse = [] {
      TTypeInfo t = *TypeInfoDe<TypeAdresse>();
      t.Nom = QStringLiteral("TypeAdresseAffichee");
      t.Attributs = {DefaultStringRepr(&g_reprAdresse)};
      return t;
    }();
    static const TTypeInfo poids = [] {
      TTypeInfo t = *TypesBase::Integer();
      t.Nom = QStringLiteral("TypePoids");
      t.Attributs = {DefaultStringRepr(&g_reprQuiLeve)};
      return t;
    }();
    // Built last, since it needs the addresses of the two descriptions above.
    static const TTypeInfo info = TDeclarationEnregistrement<TypeLettre>("TypeLettre")
                                      .Champ("Destination", &TypeLettre::Destination, &adresse)
                                      .Champ("Poids", &TypeLettre::Poids, &poids)
                                      .Terminer();
    return &info;
  }
};

TEST(ChampsRTTI, UneFormeTexteMasqueLesSousChamps) {
  std::unique_ptr<TInfosChamps> infos = CreerInfosChamps(TypeInfoDe<TypeLettre>());
  TypeLettre l;
  l.Destination.Rue = QStringLiteral("rue Haute");
  l.Destination.Numero = 3;
  TDebugStream liste;
  infos->AjouterStrContenu(liste, TypeModeFiltreChamps::mfStd, &l);
  // Destination gives one entry made by its text form, and its Rue and Numero are left out. The
  // exception raised for Poids becomes a fixed text in its place and does not stop the listing.
  EXPECT_EQ(TDebugStream::Decoder(liste.Octets()),
            (QStringList{"3 rue Haute", "<Invalide, exception dans TInfoChamp.StrContenuChamp>"}));
  // The sub-fields are hidden from the listing but stay in the description, where they can still
  // be found by name.
  EXPECT_TRUE(infos->GetInfoChamp(QStringLiteral("Destination.Rue"))->Parent_Has_Repr());
}

TEST(DebugStream, ChainesPrefixeesDeLeurLongueur) {
  TDebugStream flux;
  flux.AjouterChaine(QString());
  // An empty string is written as its count alone, four zero bytes.
  EXPECT_EQ(flux.Octets(), QByteArray(4, '\0'));
  flux.AjouterChaine(QStringLiteral("été"));
  // The count is in bytes of UTF-8, low byte first, and not in characters: "été" has 3 letters but
  // takes 5 bytes, as each é needs two.
  EXPECT_EQ(flux.Octets().mid(4), QByteArray("\x05\x00\x00\x00\xC3\xA9t\xC3\xA9", 9));
  // In the next check, 10 bytes hold the empty entry (4), the count 5 (4) and just 2 bytes of
  // text, so only the empty entry comes out.
  EXPECT_EQ(TDebugStream::Decoder(flux.Octets()), (QStringList{QString(), QStringLiteral("été")}));
  // An entry cut short, or a negative count, stops the decoding.
  EXPECT_EQ(TDebugStream::Decoder(flux.Octets().left(10)), QStringList{QString()});
  // Four 0xFF bytes read as a count of -1.
  EXPECT_EQ(TDebugStream::Decoder(QByteArray("\xFF\xFF\xFF\xFF", 4)), QStringList());
  // Two bytes are too few to hold a count, so nothing is decoded.
  EXPECT_EQ(TDebugStream::Decoder(QByteArray("\x00\x00", 2)), QStringList());
}

}  // namespace
