/*
 * Feeds small texts, held in memory, a temporary file or the clipboard, through the import chain
 * and compares what comes out at the other end. Bytes go to TTextStreamReader, which finds the
 * encoding and gives lines; DecouperLigneDelimitee cuts a line into values; TSourceImportTxt puts
 * those values into the fields tied to its columns. Columns are named by position, "1", "2", "3",
 * so a mapping has to use these names and not the header's words. TBancSource holds the stream,
 * three fields and the mapping that the source tests share, and shows the call order: mapping,
 * initialisation, then one ImporterTuple for each ProchainTupleImport that answers true.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <QTextStream>
#include <optional>

#include "import/sources/SourcesTexte.h"
#include "import/tests/EssaisImport.h"

namespace {

// Nom ends up in the name of the generated test, so it has to be unique in its list and made of
// ASCII letters, digits and underscores, as GoogleTest requires.
struct TCasLecture {
  const char* Nom;
  QByteArray Octets;
  QStringList Lignes;
};

class LecteurTexteTest : public testing::TestWithParam<TCasLecture> {};

TEST_P(LecteurTexteTest, OctetsEnLignes) {
  QBuffer flux;
  flux.setData(GetParam().Octets);
  flux.open(QIODevice::ReadOnly);
  TTextStreamReader lecteur(flux);
  EXPECT_EQ(lecteur.AllLines(), GetParam().Lignes);
  // The count has to agree with the list at the limits too: an empty text has 0 lines, while a
  // single line feed makes 1 empty line.
  EXPECT_EQ(lecteur.GetNbLignes(), GetParam().Lignes.size());
}

// The UTF-16 cases give their length, 8, because they hold zero bytes: without it QByteArray would
// stop at the first one. In "melange", "a\n\rb\r\n\nc", the \n ends "a", the \r alone ends an
// empty line, \r\n after "b" is one break and the next \n ends another empty line. A break at the
// very end opens no further line, so "a\r\nb\r\n" gives two. With no byte order mark, E9 and 80
// are read as the Windows-1252 "é" and "€".
INSTANTIATE_TEST_SUITE_P(
    Cas, LecteurTexteTest,
    testing::Values(TCasLecture{"utf8", QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\nb"), {"été", "b"}},
                    TCasLecture{"utf16le", QByteArray("\xFF\xFE\xE9\x00\n\x00x\x00", 8), {"é", "x"}},
                    TCasLecture{"utf16be", QByteArray("\xFE\xFF\x00\xE9\x00\r\x00y", 8), {"é", "y"}},
                    TCasLecture{"ansi", QByteArray("caf\xE9;\x80"), {"café;€"}},
                    TCasLecture{"crlf", QByteArray("a\r\nb\r\nc"), {"a", "b", "c"}},
                    TCasLecture{"cr_seul", QByteArray("a\rb\r\rc"), {"a", "b", "", "c"}},
                    TCasLecture{"lf_seul", QByteArray("a\nb\n\nc"), {"a", "b", "", "c"}},
                    TCasLecture{"melange", QByteArray("a\n\rb\r\n\nc"), {"a", "", "b", "", "c"}},
                    TCasLecture{"saut_final", QByteArray("a\r\nb\r\n"), {"a", "b"}},
                    TCasLecture{"saut_seul", QByteArray("\n"), {""}},
                    TCasLecture{"vide", QByteArray(), {}}),
    [](const testing::TestParamInfo<TCasLecture>& cas) { return cas.param.Nom; });

TEST(LecteurTexteTest, CurseurFinEtRembobinage) {
  QBuffer flux;
  flux.setData("un\ndeux");
  flux.open(QIODevice::ReadOnly);
  TTextStreamReader lecteur(flux);
  EXPECT_FALSE(lecteur.Eof());  // nothing loaded yet
  EXPECT_EQ(lecteur.ReadLine(), "un");
  EXPECT_EQ(lecteur.NumeroLigne(), 1);
  EXPECT_EQ(lecteur.ReadLine(), "deux");
  EXPECT_TRUE(lecteur.Eof());
  // Past the end the reader gives an empty string and leaves the line number at 2. An empty line
  // reads the same, so a loop must test Eof and not the text.
  EXPECT_EQ(lecteur.ReadLine(), "");
  EXPECT_EQ(lecteur.NumeroLigne(), 2);
  // Rewinding reloads what the stream holds now.
  flux.close();
  // QBuffer ignores setData while it is open, which is why the stream is closed first and opened
  // again after.
  flux.setData("trois");
  flux.open(QIODevice::ReadOnly);
  lecteur.Rembobiner();
  EXPECT_FALSE(lecteur.Eof());
  EXPECT_EQ(lecteur.NumeroLigne(), 0);
  EXPECT_EQ(lecteur.ReadLine(), "trois");
}

// Rewinding compares what the stream holds with the bytes loaded: a change
// of the same size, a file written over or grown between two loads gives
// the new lines.
TEST(LecteurTexteTest, RembobinageRelitUnFluxChangeDeMemeTaille) {
  QBuffer tampon;
  tampon.setData("un\ndeux");
  tampon.open(QIODevice::ReadOnly);
  TTextStreamReader lecteur(tampon);
  EXPECT_EQ(lecteur.AllLines(), QStringList({"un", "deux"}));
  lecteur.Rembobiner();
  EXPECT_EQ(lecteur.AllLines(), QStringList({"un", "deux"}));  // the same bytes
  // Writes into the bytes under the open device: the size stays at 7, so a reader comparing sizes
  // alone would go on giving "un".
  tampon.buffer().replace(0, 2, "UN");
  lecteur.Rembobiner();
  EXPECT_EQ(lecteur.AllLines(), QStringList({"UN", "deux"}));

  QTemporaryFile fichier;
  ASSERT_TRUE(fichier.open());
  fichier.write("a;b\r\nc;d\r\n");
  fichier.flush();
  TTextStreamReader surFichier(fichier);
  EXPECT_EQ(surFichier.ReadLine(), "a;b");
  // "a;b\r\n" takes offsets 0 to 4, so offset 5 is the "c" of the second line, and "c;d" becomes
  // "X;d" without the file growing.
  fichier.seek(5);
  fichier.write("X");
  fichier.flush();
  surFichier.Rembobiner();
  EXPECT_EQ(surFichier.AllLines(), QStringList({"a;b", "X;d"}));
  // The reader shares this device and moves its position, so the place to append at is set
  // explicitly.
  fichier.seek(fichier.size());
  fichier.write("e\r\n");
  fichier.flush();
  surFichier.Rembobiner();
  EXPECT_EQ(surFichier.AllLines(), QStringList({"a;b", "X;d", "e"}));
}

// One line, its separator and the values expected from it; Nom follows the same naming rule as in
// the reading cases.
struct TCasDecoupage {
  const char* Nom;
  QString Ligne;
  QChar Separateur;
  QStringList Valeurs;
};

class DecoupageLigneTest : public testing::TestWithParam<TCasDecoupage> {};

TEST_P(DecoupageLigneTest, Valeurs) {
  EXPECT_EQ(DecouperLigneDelimitee(GetParam().Ligne, GetParam().Separateur), GetParam().Valeurs);
}

// Inside quotes the separator is plain text and a doubled quote stands for one. Text after the
// closing quote joins the value, "a"b giving ab, and a quote left open runs to the end of the
// line. Blanks are kept. A separator at either end adds an empty value there, so "x;y;" has three,
// but an empty line gives an empty list and not one empty value.
INSTANTIATE_TEST_SUITE_P(
    Cas, DecoupageLigneTest,
    testing::Values(TCasDecoupage{"guillemets", R"(a,"b,c",d)", u',', {"a", "b,c", "d"}},
                    TCasDecoupage{"guillemet_double", R"("il dit ""oui""",x)", u',', {R"(il dit "oui")", "x"}},
                    TCasDecoupage{"blancs_gardes", " a , b ", u',', {" a ", " b "}},
                    TCasDecoupage{"separateur_final", "x;y;", u';', {"x", "y", ""}},
                    TCasDecoupage{"separateur_initial", ";y", u';', {"", "y"}},
                    TCasDecoupage{"vides_au_milieu", "a;;b", u';', {"a", "", "b"}},
                    TCasDecoupage{"ligne_vide", "", u';', {}},
                    TCasDecoupage{"virgule_non_separateur", "a,b;c", u';', {"a,b", "c"}},
                    TCasDecoupage{"guillemet_non_ferme", R"("a;b)", u';', {"a;b"}},
                    TCasDecoupage{"suite_apres_guillemet", R"("a"b;c)", u';', {"ab", "c"}},
                    TCasDecoupage{"tabulation", "a\t b\t", u'\t', {"a", " b", ""}}),
    [](const testing::TestParamInfo<TCasDecoupage>& cas) { return cas.param.Nom; });

// One list split into line after line (as the source does) holds what a
// new list would, and a value still held elsewhere keeps its text.
TEST(DecoupageLigneTest, ListeReutiliseeCommeUneNeuve) {
  QStringList valeurs;
  // QString copies share their text until one is written to. A splitter that refilled a shared
  // buffer in place would change the values kept here, which the last check would show.
  QStringList gardees;
  // The lines give 2, 4, 4, 2, 0, 1, 8 and 2 values in turn, so the reused list has to shrink,
  // become empty and grow again; a value left over from a longer line would show at once.
  for (const QString& ligne : {QStringLiteral("court;b"), QStringLiteral("beaucoup plus long;bb;ccc;dddd"),
                               QStringLiteral("x;;z;"), QStringLiteral(R"("cite;e";f""g)"), QString(),
                               QStringLiteral("a"), QStringLiteral("p;q;r;s;t;u;v;w"), QStringLiteral(";")}) {
    DecouperLigneDelimitee(QStringView(ligne), u';', valeurs);
    EXPECT_EQ(valeurs, DecouperLigneDelimitee(ligne, u';')) << ligne.toStdString();
    // The empty line has no first value and ";" has an empty one, so six of the eight lines leave
    // something in the list.
    if (!valeurs.isEmpty() && !valeurs.front().isEmpty()) gardees.append(valeurs.front());
  }
  EXPECT_EQ(gardees, QStringList({"court", "beaucoup plus long", "x", "cite;e", "a", "p"}));
}

TEST(DecoupageLigneTest, JoindreCiteSeulementCeQuiLeDemande) {
  // Quotes are added for a separator or a quote in the value, not for blanks: " f " goes out bare,
  // since splitting keeps blanks anyway.
  EXPECT_EQ(JoindreLigneDelimitee({"a", "b,c", R"(d"e)", " f "}, u','), R"(a,"b,c","d""e", f )");
  EXPECT_EQ(JoindreLigneDelimitee({"x", "y", ""}, u';'), "x;y;");
  // A single empty value has to be written as two quotes: an empty line would split back into no
  // value at all.
  EXPECT_EQ(JoindreLigneDelimitee({""}, u';'), R"("")");
  EXPECT_EQ(JoindreLigneDelimitee({}, u';'), "");
  // Joined again, the line splits into the same values.
  const QStringList valeurs = {"1", "a;b", R"(""q)", ""};
  EXPECT_EQ(DecouperLigneDelimitee(JoindreLigneDelimitee(valeurs, u';'), u';'), valeurs);
}

// A run of the source through three string fields mapped to "1", "2", "3":
// the tuples delivered, each as its values.
struct TBancSource {
  // The mapping keeps pointers to these fields, so they live in the same struct and the bench has
  // to stay in place while a source runs.
  TChampImportString Champs[3] = {{"A", false}, {"B", false}, {"C", false}};
  TCorrespondanceImport Correspondance{true};
  QBuffer Flux;

  explicit TBancSource(const QByteArray& texte) {
    Flux.setData(texte);
    Flux.open(QIODevice::ReadOnly);
    for (int i = 0; i < 3; ++i) Correspondance.Associer(QString::number(i + 1), &Champs[i]);
  }
  // The mapping made by the source is left aside here; the tuples go through the bench's own,
  // whose three columns are tied to fields.
  std::vector<QStringList> Lancer(TSourceImportTxt& source) {
    std::unique_ptr<TCorrespondanceImport> colonnes;
    source.InitialiserCorrespondance(colonnes);
    std::vector<QStringList> tuples;
    source.InitialiserSource();
    while (source.ProchainTupleImport()) {
      // A line may have fewer values than there are fields. Clearing them first means that nothing
      // collected below can come from the tuple before.
      for (auto& champ : Champs) champ.InitialiserValeur();
      source.ImporterTuple(Correspondance);
      tuples.push_back({Champs[0].Val(), Champs[1].Val(), Champs[2].Val()});
    }
    return tuples;
  }
};

TEST(SourceTexteTest, PlusDEnteteQueDeLignesGardeLaDerniere) {
  TBancSource banc("l1\nl2\nl3\n");
  // Five header lines are asked for and the text has three: two are skipped and "l3" remains as
  // data.
  TSourceImportTxt source(banc.Flux, u';', 5, nullptr);
  EXPECT_EQ(source.NbLignesIgnorees(), 2);
  EXPECT_EQ(banc.Lancer(source), std::vector<QStringList>({{"l3", "", ""}}));
}

TEST(SourceTexteTest, TexteVideSansEnteteDonneUnTupleVide) {
  TBancSource banc("");
  TSourceImportTxt source(banc.Flux, u';', 0, nullptr);
  // The count is held to the number of lines less one: 2 for the three lines of the test above,
  // and -1 for this text without lines.
  EXPECT_EQ(source.NbLignesIgnorees(), -1);
  EXPECT_EQ(banc.Lancer(source), std::vector<QStringList>({{"", "", ""}}));
  // Past the end.
  try {
    source.ImporterTuple(banc.Correspondance);
    FAIL();
  } catch (const EExceptionImportExport& e) {
    EXPECT_EQ(e.Message(), "Import demandé après fin des données");
  }
}

TEST(SourceTexteTest, LimiteDeTuples) {
  QByteArray texte = "entete\n";
  for (int i = 1; i <= 30; ++i) texte += QByteArray::number(i) + "\n";
  // A limit of n lets n + 1 tuples through: 0 gives 1 and 10 gives 11. With -1 there is no limit,
  // and with 40 the text ends first, at 30.
  for (const auto& [limite, attendus] : std::vector<std::pair<int32_t, size_t>>{{0, 1}, {10, 11}, {-1, 30}, {40, 30}}) {
    TBancSource banc(texte);
    TSourceImportTxt source(banc.Flux, u';', 1, nullptr);
    source.SetNombreTuplesAImporter(limite);
    const auto tuples = banc.Lancer(source);
    EXPECT_EQ(tuples.size(), attendus) << limite;
    EXPECT_EQ(tuples.front().front(), "1") << limite;
  }
}

TEST(SourceTexteTest, ColonnesParPositionEtLignesCourtes) {
  TBancSource banc("Nom;Prénom;Ville\nDupont;Jean;Lyon\nMartin\n\"Durand;fils\";;Nice;Extra\n");
  TSourceImportTxt source(banc.Flux, u';', 1, nullptr);
  std::unique_ptr<TCorrespondanceImport> colonnes;
  source.InitialiserCorrespondance(colonnes);
  ASSERT_TRUE(colonnes);
  EXPECT_TRUE(colonnes->AutoCorrection());
  EXPECT_EQ(source.ChampsSource(), QStringList({"1", "2", "3"}));
  EXPECT_EQ(colonnes->NbChampsSources(), 3);
  // The columns are known at this stage, but none is tied to a field yet; that is left to the
  // caller.
  EXPECT_EQ(colonnes->NbChampsAssocies(), 0);

  TSourceImportTxt source2(banc.Flux, u';', 1, nullptr);
  const auto tuples = banc.Lancer(source2);
  // "Martin" has one value, so the other two fields stay empty. "Extra" is a fourth value with no
  // column in the mapping and goes nowhere.
  EXPECT_EQ(tuples, std::vector<QStringList>({{"Dupont", "Jean", "Lyon"}, {"Martin", "", ""}, {"Durand;fils", "", "Nice"}}));
  // StrLigne gives the last line read as it stands in the text, with its quotes and its unused
  // value.
  EXPECT_EQ(source2.StrLigne(), "\"Durand;fils\";;Nice;Extra");
}

// A value refused by its field leaves the line whole (StrLigne, the next
// values) and the values the fields took before it as they were.
TEST(SourceTexteTest, ValeurRefuseeLaisseLaLigneEntiere) {
  TBancSource banc("a;bcd;c\nxx;yy;zz\n");
  banc.Champs[1].SetLongueurMax(2);
  // The bench makes its mapping with auto-correction on; the exception expected below, for "bcd"
  // in a field of length 2, goes with having it off.
  banc.Correspondance.SetAutoCorrection(false);
  TSourceImportTxt source(banc.Flux, u';', 0, nullptr);
  std::unique_ptr<TCorrespondanceImport> colonnes;
  source.InitialiserCorrespondance(colonnes);
  source.InitialiserSource();
  EXPECT_THROW(source.ImporterTuple(banc.Correspondance), EExceptionImportExportChaineTropLongue);
  EXPECT_EQ(source.StrLigne(), "a;bcd;c");
  EXPECT_EQ(banc.Champs[0].Val(), "a");
  const QString garde = banc.Champs[0].Val();
  // The refused line counts as used: this call takes the second line and does not try "a;bcd;c"
  // again.
  source.ImporterTuple(banc.Correspondance);
  EXPECT_EQ(garde, "a");
  EXPECT_EQ(QStringList({banc.Champs[0].Val(), banc.Champs[1].Val(), banc.Champs[2].Val()}),
            QStringList({"xx", "yy", "zz"}));
  EXPECT_EQ(source.StrLigne(), "xx;yy;zz");
}

// The source finds its columns' entries once per mapping state: a change of
// the mapping between two tuples, another mapping, or a new one in the same
// place, is followed at the next tuple.
TEST(SourceTexteTest, SuitLaCorrespondanceDonneeAChaqueTuple) {
  TBancSource banc("a;b;c\nd;e;f\ng;h;i\nj;k;l\n");
  TSourceImportTxt source(banc.Flux, u';', 0, nullptr);
  std::unique_ptr<TCorrespondanceImport> colonnes;
  source.InitialiserCorrespondance(colonnes);
  source.InitialiserSource();
  const auto tuple = [&](TCorrespondanceImport& correspondance) {
    for (auto& champ : banc.Champs) champ.InitialiserValeur();
    source.ImporterTuple(correspondance);
    return QStringList({banc.Champs[0].Val(), banc.Champs[1].Val(), banc.Champs[2].Val()});
  };
  EXPECT_EQ(tuple(banc.Correspondance), QStringList({"a", "b", "c"}));
  // An entry placed before the others: "1" is the second entry now.
  banc.Correspondance.Associer("0", nullptr);
  banc.Correspondance.Associer("1", &banc.Champs[2]);  // "3" loses its field
  // On "d;e;f", column "1" now fills the third field with "d" and "2" still fills the second with
  // "e". Nothing is tied to the first field any more, so it stays empty.
  EXPECT_EQ(tuple(banc.Correspondance), QStringList({"", "e", "d"}));
  // Mappings made in turn in the same place, their third entry another name.
  std::optional<TCorrespondanceImport> autre;
  // emplace builds each mapping in the optional's own storage, so both have the same address. A
  // source that knew its mapping by address alone would keep the entry found for "3" and put "l"
  // in the field on the second round, where "9" names no column and the field has to stay empty.
  for (const auto& [nom, attendu] : std::vector<std::pair<QString, QStringList>>{{"3", {"", "", "i"}}, {"9", {"", "", ""}}}) {
    autre.reset();
    autre.emplace(true);
    autre->Associer("1", nullptr);
    autre->Associer("2", nullptr);
    autre->Associer(nom, &banc.Champs[2]);
    EXPECT_EQ(tuple(*autre), attendu) << nom.toStdString();
  }
}

TEST(SourceTexteTest, ProgressionEtEntreeCourante) {
  TBancSource banc("h\na;b\nc;d\n");
  TSourceImportTxt source(banc.Flux, u';', 1, nullptr);
  auto* progression = Creer<TProgressionEssai>();
  source.SetProgression(IPtr<IProgression>(progression));
  EXPECT_EQ(banc.Lancer(source).size(), 2u);
  EXPECT_EQ(progression->Max, 3u);
  // Progress is counted in lines of the text, header included: 0 at the start, then 2 and 3 once
  // the two data lines are read.
  EXPECT_EQ(progression->Valeurs, QList<uint32_t>({0, 2, 3}));

  // Initialising again brings the source back to its first tuple, even after a complete run.
  source.InitialiserSource();
  EXPECT_EQ(source.GetNumeroEntreeCourante(), 1);
  EXPECT_EQ(source.GetEntreeCourante(), QStringList({"a", "b"}));
  source.ImporterTuple(banc.Correspondance);
  source.ImporterTuple(banc.Correspondance);
  EXPECT_TRUE(source.GetEntreeCourante().isEmpty());

  QString entete;
  QTextStream sortie(&entete);
  source.CopierLignesIgnorees(sortie);
  sortie.flush();
  // Skipped lines are copied out with \r\n, whatever ended them in the text; here it was a lone
  // \n.
  EXPECT_EQ(entete, "h\r\n");
}

TEST(SourceTexteTest, PressePapiersEnUtf16LittleEndian) {
  QGuiApplication::clipboard()->setText(QStringLiteral("Nom\tVille\r\nÉlodie\tSète"));
  TSourceImportClipboard source(u'\t', 1, nullptr);
  QIODevice& flux = source.Reader().Stream();
  flux.seek(0);
  // The stream holds 22 characters at two bytes each, hence 44, and starts at once with "N",
  // without a byte order mark. The length is given because the literal is full of zero bytes.
  EXPECT_EQ(flux.readAll(), QByteArray("N\0o\0m\0\t\0V\0i\0l\0l\0e\0\r\0\n\0\xC9\0l\0o\0d\0i\0e\0\t\0S\0\xE8\0t\0e\0", 44));
  TChampImportString nom("Nom", false), ville("Ville", false);
  TCorrespondanceImport correspondance(true);
  std::unique_ptr<TCorrespondanceImport> colonnes;
  source.InitialiserCorrespondance(colonnes);
  correspondance.Associer("1", &nom);
  correspondance.Associer("2", &ville);
  source.InitialiserSource();
  ASSERT_TRUE(source.ProchainTupleImport());
  source.ImporterTuple(correspondance);
  EXPECT_EQ(nom.Val(), "Élodie");
  EXPECT_EQ(ville.Val(), "Sète");
  EXPECT_FALSE(source.ProchainTupleImport());

  QGuiApplication::clipboard()->clear();
  TSourceImportClipboard vide(u'\t', 0, nullptr);
  EXPECT_EQ(vide.GetNbLignes(), 0);
}

TEST(VueSourceTexteTest, ReglagesInitiauxEtLignesDEntete) {
  TViewSourceImportTxt vue;
  EXPECT_EQ(vue.Separateur(), u',');
  EXPECT_TRUE(vue.AvecEntete());
  EXPECT_EQ(vue.NombreLignesEntete(), 1);
  vue.SetNePasImporterXPremieresLignes(3);
  EXPECT_EQ(vue.NombreLignesEntete(), 3);
  // Having no header wins over the number of lines set before it: the count falls from 3 to 0.
  vue.SetAvecEntete(false);
  EXPECT_EQ(vue.NombreLignesEntete(), 0);
  EXPECT_EQ(vue.SourceTxt(), nullptr);
}

}  // namespace
