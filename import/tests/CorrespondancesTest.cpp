/*
 * Checks the two maps between columns and fields. On import, source names are associated with
 * fields, values are delivered through them, and the map tells which required fields are still
 * without a source. On export, an ordered list of fields is optionally expanded into columns by
 * InitialiserArbre, then rewound by InitialiserParcoursArbre and read one entry at a time. In both
 * directions the tests keep ownership of the fields and pass plain pointers, so the fields must
 * outlive their use by the map. An ordinary exception raised by a field comes out wrapped with the
 * name of its source.
 */
#include <gtest/gtest.h>

#include "import/correspondances/Correspondances.h"
#include "import/tests/EssaisImport.h"
#include "serialisation/options/Proprietes.h"

namespace {

// Several sources may feed this field, whereas a field that does not allow it is taken away from
// its earlier source.
class TChampMultiple : public TChampImportString {
 public:
  using TChampImportString::TChampImportString;
  bool AutoriseAssociationMultiple() const override { return true; }
};

// A field whose taking of a value raises what it is told.
class TChampQuiEchoue : public TChampImportString {
 public:
  // The three kinds the import map must tell apart: an exception from outside the import classes,
  // an import status exception, and a thrown value that is no exception at all.
  enum class Genre { Etrangere, Statut, NonException };
  TChampQuiEchoue(const QString& nom, Genre genre) : TChampImportString(nom, false), FGenre(genre) {}
  // The arguments are ignored, so the outcome depends only on the kind chosen at construction.
  void SetFrom(const QVariant&, const TOptionsFormatImportExport&, bool) override {
    switch (FGenre) {
      case Genre::Etrangere: throw EConvertError(QStringLiteral("valeur illisible"));
      case Genre::Statut: throw EExceptionImportExportTrim(TypeSolutionErreurImportation::SEI_Modification, " x");
      case Genre::NonException: throw 42;
    }
  }

 private:
  Genre FGenre;
};

// Gives null if the field is not an import field. Associer accepts null as "no field", so a wrong
// type would show up as a source left unassociated, not as an error.
TChampImport* CommeImport(TChampImportExport* champ) { return dynamic_cast<TChampImport*>(champ); }

// Reads the names by index, so the result shows the map's own order.
QStringList Sources(const TCorrespondanceImport& correspondance) {
  QStringList noms;
  for (int32_t i = 0; i < correspondance.NbChampsSources(); ++i) noms << correspondance.GetChampSource(i);
  return noms;
}

TEST(CorrespondanceImportTest, TrieeSansCasse) {
  // True keeps the entries sorted: b, C, a come out as a, b, C. NotifierDonneeImport below is
  // tested with false.
  TCorrespondanceImport correspondance(true);
  const PChamp a = Feuille("A", false);
  correspondance.Associer("b", nullptr);
  correspondance.Associer("C", nullptr);
  correspondance.Associer("a", CommeImport(a.get()));
  correspondance.Associer("B", nullptr);  // the entry "b" itself
  // Adding "B" created no fourth entry, and the spelling first used, "b", is kept.
  EXPECT_EQ(Sources(correspondance), QStringList({"a", "b", "C"}));
  EXPECT_EQ(correspondance.GetAssocie("A"), a.get());
  // Indexes follow the sorted order: "a" was added third but sits at 0. An index out of range
  // gives null or an empty name and does not raise.
  EXPECT_EQ(correspondance.GetAssocie(0), a.get());
  EXPECT_EQ(correspondance.GetAssocie(3), nullptr);
  EXPECT_EQ(correspondance.GetAssocie(-1), nullptr);
  EXPECT_EQ(correspondance.GetChampSource(3), "");
  // Counts only entries that have a field, one out of three here.
  EXPECT_EQ(correspondance.NbChampsAssocies(), 1);
  EXPECT_EQ(correspondance.ChampSourceOf(a.get()), "a");
}

TEST(CorrespondanceImportTest, AssociationMultipleRefuseeLaissePremierSansChamp) {
  TCorrespondanceImport correspondance(true);
  const PChamp unique = Feuille("Unique", false);
  const PChamp multiple = std::make_unique<TChampMultiple>("Multiple", false);
  correspondance.Associer("1", CommeImport(unique.get()));
  // Takes the field over from "1". That entry stays in the map without a field, which is why 4
  // sources but only 3 associations are counted at the end.
  correspondance.Associer("2", CommeImport(unique.get()));
  correspondance.Associer("3", CommeImport(multiple.get()));
  correspondance.Associer("4", CommeImport(multiple.get()));
  EXPECT_EQ(correspondance.GetAssocie("1"), nullptr);
  EXPECT_EQ(correspondance.GetAssocie("2"), unique.get());
  EXPECT_EQ(correspondance.GetAssocie("3"), multiple.get());
  EXPECT_EQ(correspondance.GetAssocie("4"), multiple.get());
  EXPECT_EQ(correspondance.NbChampsSources(), 4);
  EXPECT_EQ(correspondance.NbChampsAssocies(), 3);
}

TEST(CorrespondanceImportTest, ChangerChampSource) {
  TCorrespondanceImport correspondance(true);
  const PChamp a = Feuille("A", false);
  correspondance.Associer("x", CommeImport(a.get()));
  correspondance.Associer("y", nullptr);
  try {
    // "Y" collides with "y" because names are compared without case. The refusal has to come
    // before anything is changed: "x" must still be there with its field.
    correspondance.ChangerChampSource("x", "Y");
    FAIL() << "a name present is refused";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "La liste de chaînes n'autorise pas les doublons");
  }
  EXPECT_EQ(Sources(correspondance), QStringList({"x", "y"}));
  EXPECT_EQ(correspondance.GetAssocie("x"), a.get());
  // The renamed entry takes its field along and moves to its sorted place, now after "y".
  correspondance.ChangerChampSource("x", "z");
  EXPECT_EQ(Sources(correspondance), QStringList({"y", "z"}));
  EXPECT_EQ(correspondance.GetAssocie("z"), a.get());
  // Renaming an unknown source does nothing: no exception and no new entry.
  correspondance.ChangerChampSource("absent", "w");
  EXPECT_EQ(correspondance.NbChampsSources(), 2);
}

TEST(CorrespondanceImportTest, SauvegarderEcritLesNomsPasLesChemins) {
  const PChamp arbre = Groupe("G", true, Groupe("S", false, Feuille("Nom", false)), Feuille("Prenom", false));
  TCorrespondanceImport correspondance(true);
  // The field lies at "G~S~Nom", but only its own name, "Nom", is written.
  correspondance.Associer("1", CommeImport(arbre->GetSousChamp("S~Nom")));
  correspondance.Associer("2", nullptr);
  TProprietes proprietes;
  correspondance.Sauvegarder(proprietes);
  EXPECT_EQ(proprietes.NbProprietes(), 2);
  // "?" is the answer for a missing property, so it tells an entry that was not written from one
  // written empty, as for "2".
  EXPECT_EQ(proprietes.Get("1", "?"), "Nom");
  EXPECT_EQ(proprietes.Get("2", "?"), "");
  // A tree that holds the names already refuses them.
  EXPECT_THROW(correspondance.Sauvegarder(proprietes), EListError);
}

TEST(CorrespondanceImportTest, NotifierDonneeImport) {
  // Unsorted this time; names are still found without regard to case, as "T" for "t" shows.
  TCorrespondanceImport correspondance(false);
  const PChamp texte = Feuille("Texte", false);
  const PChamp etrangere = std::make_unique<TChampQuiEchoue>("E", TChampQuiEchoue::Genre::Etrangere);
  const PChamp statut = std::make_unique<TChampQuiEchoue>("S", TChampQuiEchoue::Genre::Statut);
  const PChamp autre = std::make_unique<TChampQuiEchoue>("N", TChampQuiEchoue::Genre::NonException);
  correspondance.Associer("t", CommeImport(texte.get()));
  correspondance.Associer("e", CommeImport(etrangere.get()));
  correspondance.Associer("s", CommeImport(statut.get()));
  correspondance.Associer("n", CommeImport(autre.get()));
  correspondance.Associer("vide", nullptr);
  const TOptionsFormatImportExport format;
  EXPECT_TRUE(correspondance.NotifierDonneeImport("T", format, QStringLiteral("abc")));
  EXPECT_EQ(static_cast<TChampImportString*>(texte.get())->Val(), "abc");
  // False means that no field took the value, either because the source has none or because it is
  // unknown. Neither case raises.
  EXPECT_FALSE(correspondance.NotifierDonneeImport("vide", format, QStringLiteral("abc")));
  EXPECT_FALSE(correspondance.NotifierDonneeImport("absent", format, QStringLiteral("abc")));
  // The exception from outside is replaced by a wrapper that keeps its message and adds the name
  // of the source.
  try {
    correspondance.NotifierDonneeImport("e", format, QStringLiteral("abc"));
    FAIL();
  } catch (const EWrappeurExceptionChampImportExport& e) {
    EXPECT_EQ(e.Message(), "valeur illisible");
    EXPECT_EQ(e.ChampSource(), "e");
  }
  // A status exception comes through with its own class, so the caller can still read the solution
  // it carries.
  try {
    correspondance.NotifierDonneeImport("s", format, QStringLiteral("abc"));
    FAIL();
  } catch (const EExceptionImportExport& e) {
    EXPECT_STREQ(e.ClassName(), "EExceptionImportExportTrim");
  }
  // What is not an exception passes through unchanged, still an int.
  EXPECT_THROW(correspondance.NotifierDonneeImport("n", format, QStringLiteral("abc")), int);
}

TEST(CorrespondanceImportTest, ConcerneRequiertManquant) {
  // Three kinds of need side by side: Login is mandatory by itself, Contact wants at least one of
  // Mail and Tel, and Option wants X only once something in it is mapped.
  const PChamp arbre = Groupe("R", true, Feuille("Login", true), Groupe("Contact", true, Feuille("Mail", false),
                                                                          Feuille("Tel", false)),
                              Groupe("Option", false, Feuille("X", true), Feuille("Y", false)));
  TChampImportExport* login = arbre->GetSousChamp("Login");
  TChampImportExport* mail = arbre->GetSousChamp("Contact~Mail");
  TChampImportExport* tel = arbre->GetSousChamp("Contact~Tel");
  TChampImportExport* x = arbre->GetSousChamp("Option~X");
  TCorrespondanceImport correspondance(true);
  EXPECT_TRUE(correspondance.ChampEstManquant(login));
  // Nothing is mapped yet, so Contact lacks its one member, and Tel counts as missing although the
  // leaf itself is optional.
  EXPECT_TRUE(correspondance.ChampEstManquant(tel));
  EXPECT_FALSE(correspondance.ChampEstManquant(x));  // its group is optional and not concerned
  correspondance.Associer("m", CommeImport(mail));
  // Being concerned spreads upwards: mapping Mail concerns Contact and the root as well. Null is
  // accepted and concerns nothing.
  EXPECT_TRUE(correspondance.ConcerneChamp(arbre->GetSousChamp("Contact")));
  EXPECT_TRUE(correspondance.ConcerneChamp(arbre.get()));
  EXPECT_FALSE(correspondance.ConcerneChamp(nullptr));
  // One mapped member satisfies the required one-of group.
  EXPECT_FALSE(correspondance.ChampEstManquant(tel));
  EXPECT_FALSE(correspondance.ChampEstManquant(mail));
  // Y is optional, but mapping it makes its group count as used, which turns X from not needed
  // into missing.
  correspondance.Associer("y", CommeImport(arbre->GetSousChamp("Option~Y")));
  // Once the optional all-of group is concerned, its mandatory member is required.
  EXPECT_TRUE(correspondance.RequiertChamp(arbre->GetSousChamp("Option")));
  EXPECT_TRUE(correspondance.ChampEstManquant(x));
}

// An export field that counts its initialisations and gives its name as value.
class TChampExportEssai : public TChampExport {
 public:
  // The column name is the field name with "col_" in front, so a test can tell which of the two it
  // was given.
  TChampExportEssai(const QString& nom, bool remplacable = false)
      : TChampExport(nom, QStringLiteral("col_") + nom, false), FRemplacable(remplacable) {}
  // Says whether the columns of the members may take the group's place.
  bool EstCompositeRemplacable() const override { return FRemplacable; }
  // Counts, then lets the base class do the real work, so calls made by a parent group are counted
  // too.
  void Initialiser(TOptionsFormatImportExport& format) override {
    ++Initialisations;
    TChampExport::Initialiser(format);
  }
  // The name serves as the value, so a value read shows which field it came from. A field called
  // "Echec" raises each time it is read.
  void GetAs(QVariant& valeur, const TOptionsFormatImportExport&) override {
    if (Nom() == "Echec") throw EConvertError(QStringLiteral("illisible"));
    valeur = Nom();
  }
  int Initialisations = 0;

 private:
  bool FRemplacable;
};

std::unique_ptr<TChampExportEssai> GroupeExport(const QString& nom, bool remplacable, const QStringList& sousNoms) {
  auto groupe = std::make_unique<TChampExportEssai>(nom, remplacable);
  for (const QString& sousNom : sousNoms) groupe->AddSousChamp(std::make_unique<TChampExportEssai>(sousNom));
  return groupe;
}

QStringList Colonnes(TCorrespondanceExport& correspondance) {
  QStringList colonnes;
  // Rewinds before reading, so the function can be called again after the list has changed.
  correspondance.InitialiserParcoursArbre();
  TChampExport* champ = nullptr;
  QString colonne;
  while (correspondance.GetNextNomColonne(champ, colonne)) colonnes << colonne;
  // The last call, which answers false, must also clear both outputs and not leave the previous
  // column in them.
  EXPECT_EQ(champ, nullptr);
  EXPECT_EQ(colonne, "");
  return colonnes;
}

// With one column per value asked for, only the last replaceable group is expanded. In order R1,
// L, R2 the columns of c and d replace R2 while R1 stays whole; in order R2, L they come first,
// where R2 stood. With the other option no group is expanded.
TEST(CorrespondanceExportTest, InitialiserArbreDevelopeLeDernierGroupeRemplacable) {
  struct Cas {
    const char* Nom;
    TypeFormatExportListe Option;
    std::vector<int> Ordre;  // positions in {R1, L, R2}
    QStringList Colonnes;
  };
  using enum TypeFormatExportListe;
  const std::vector<Cas> cas = {
      {"DernierEnFin", tfelUneParColonne, {0, 1, 2}, {"col_R1", "col_L", "col_c", "col_d"}},
      {"DernierEnPremier", tfelUneParColonne, {2, 1}, {"col_c", "col_d", "col_L"}},
      {"SansOptionRien", tfelValeurUnique, {0, 1, 2}, {"col_R1", "col_L", "col_R2"}},
  };
  for (const Cas& c : cas) {
    auto r1 = GroupeExport("R1", true, {"a", "b"});
    auto l = std::make_unique<TChampExportEssai>("L");
    auto r2 = GroupeExport("R2", true, {"c", "d"});
    // Plain pointers: the three owners above stay in scope until the checks are done.
    TChampExportEssai* champs[] = {r1.get(), l.get(), r2.get()};
    TCorrespondanceExport correspondance("Table");
    for (int position : c.Ordre) correspondance.AjouterChampAExporter(champs[position]);
    // Null is ignored; no row expects an extra column for it.
    correspondance.AjouterChampAExporter(nullptr);
    TOptionsFormatImportExport format;
    // Has to be set before InitialiserArbre, which reads it to decide on the expansion.
    format.SetOptionListe(c.Option);
    correspondance.InitialiserArbre(format);
    EXPECT_EQ(Colonnes(correspondance), c.Colonnes) << c.Nom;
    const auto* sousC = static_cast<TChampExportEssai*>(r2->GetSousChamp("c"));
    // The group initialises its sub-fields; once expanded they are initialised again.
    EXPECT_EQ(sousC->Initialisations, c.Option == tfelUneParColonne ? 2 : 1) << c.Nom;
  }
}

TEST(CorrespondanceExportTest, AjouterDeplaceEnFinEtSupprimer) {
  // These fields live on the stack and are passed by address, so the map must never delete them.
  TChampExportEssai a("A"), b("B");
  TCorrespondanceExport correspondance("Table");
  correspondance.AjouterChampAExporter(&a);
  correspondance.AjouterChampAExporter(&b);
  // Adding a field already in the list moves it to the end and makes no duplicate: A, B, A gives
  // B, A.
  correspondance.AjouterChampAExporter(&a);
  EXPECT_EQ(Colonnes(correspondance), QStringList({"col_B", "col_A"}));
  correspondance.SupprimerChampAExporter(&b);
  EXPECT_EQ(correspondance.NbChampsExport(), 1);
  EXPECT_EQ(correspondance.NomRacine(), "Table");
}

TEST(CorrespondanceExportTest, ParcoursDesDonnees) {
  TChampExportEssai a("A"), echec("Echec");
  TCorrespondanceExport correspondance("Table");
  correspondance.AjouterChampAExporter(&a);
  correspondance.AjouterChampAExporter(&echec);
  // The walk also works without InitialiserArbre; the fields are then read just as they were
  // added.
  correspondance.InitialiserParcoursArbre();
  const TOptionsFormatImportExport format;
  TChampExport* champ = nullptr;
  QVariant donnee;
  ASSERT_TRUE(correspondance.GetNextDonneeExport(format, champ, donnee));
  EXPECT_EQ(champ, &a);
  EXPECT_EQ(donnee.toString(), "A");
  // Two attempts give the same error for the same field, because a failed read does not advance. A
  // caller that only swallowed the exception and called again would never get past it.
  for (int essai = 0; essai < 2; ++essai) {
    // The position stays on the field that failed.
    try {
      correspondance.GetNextDonneeExport(format, champ, donnee);
      FAIL();
    } catch (const EWrappeurExceptionChampImportExport& e) {
      EXPECT_EQ(e.ChampSource(), "Echec");
      EXPECT_EQ(e.Message(), "illisible");
    }
  }
}

TEST(CorrespondanceExportTest, EntreeSansChampExport) {
  // A replaceable group whose member is no export field leaves an entry without field.
  TChampExportEssai groupe("G", true);
  // Feuille builds a plain field, not an export one. The group can therefore be expanded, but its
  // member cannot act as a column.
  groupe.AddSousChamp(Feuille("Simple", false));
  TCorrespondanceExport correspondance("Table");
  correspondance.AjouterChampAExporter(&groupe);
  TOptionsFormatImportExport format;
  format.SetOptionListe(TypeFormatExportListe::tfelUneParColonne);
  // The expansion has to come before the walk, since it is what puts the entry without a field
  // into the list.
  correspondance.InitialiserArbre(format);
  correspondance.InitialiserParcoursArbre();
  TChampExport* champ = nullptr;
  QVariant donnee;
  try {
    // Reading such an entry raises instead of skipping it, and the source name is empty because
    // there is no field to take it from.
    correspondance.GetNextDonneeExport(format, champ, donnee);
    FAIL();
  } catch (const EChampExportVide& e) {
    EXPECT_EQ(e.Message(), "*DEBUG* Champ d'export vide : \"\"");
    EXPECT_EQ(e.ChampSource(), "");
  }
}

}  // namespace
