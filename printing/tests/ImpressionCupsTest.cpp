// The printer target on a real print server: a cupsd of the test with two
// cups-pdf queues, reached through CUPS_SERVER; what the queues wrote is
// read with pdfinfo and pdftotext.
#include <dlfcn.h>

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "printing/tests/CupsdEssai.h"
#include "printing/tests/OutilsImprimante.h"

using namespace test_impression;

namespace {

// One print server serves the whole suite and is started only once. Tests that print count the
// jobs and files of their queue, so each queue receives jobs from a single test: "a" from the
// direct job, "b" from the page range, "c" and "d" from the split by document. The other tests
// only read or change settings on "a" and "b". A new printing test needs its own queue, or the
// counts will be off.
class ImpressionCups : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    FCupsd = new test_cups::TCupsd;
    // Without a server nothing else is prepared; SetUp then skips every test.
    if (!FCupsd->Disponible()) return;
    for (const char* file : {"a", "b", "c", "d"}) {
      const std::string erreur = FCupsd->AjouterFile(file);
      if (!erreur.empty()) {
        // The error is kept and not raised here, so that SetUp can fail each test with its text.
        FErreur = "lpadmin: " + erreur;
        return;
      }
    }
    qputenv("CUPS_SERVER", FCupsd->Serveur());
    // The client library keeps the server it read first: it reads it again.
    if (void* cups = dlopen("libcups.so.2", RTLD_NOW))
      if (auto* definir = reinterpret_cast<void (*)(const char*)>(dlsym(cups, "cupsSetServer"))) definir(nullptr);
  }
  static void TearDownTestSuite() {
    delete FCupsd;
    FCupsd = nullptr;
  }
  void SetUp() override {
    // A missing server is a property of the machine and skips the test, whereas a queue that could
    // not be created makes it fail.
    if (!FCupsd->Disponible()) GTEST_SKIP() << "no print server for these tests: " << FCupsd->Absence();
    ASSERT_TRUE(FErreur.empty()) << FErreur;
  }
  static QString Nom(const QString& file) { return FCupsd->NomFile(file); }

  static test_cups::TCupsd* FCupsd;
  static std::string FErreur;
};
test_cups::TCupsd* ImpressionCups::FCupsd = nullptr;
std::string ImpressionCups::FErreur;

// Sorted, so that the comparison does not depend on the order in which the files are listed.
QStringList Titres(const QStringList& fichiers) {
  QStringList titres;
  for (const QString& f : fichiers) titres << ChampPdf(f, "Title");
  titres.sort();
  return titres;
}

TEST_F(ImpressionCups, LesFilesSontListees) {
  const QStringList noms = QPrinterInfo::availablePrinterNames();
  EXPECT_TRUE(noms.contains(Nom("a")) && noms.contains(Nom("b"))) << noms.join(' ').toStdString();
}

// Prints with Qt alone, without a report or a target. If this fails too, the cause lies in the
// server or the queue and not in the printing code.
TEST_F(ImpressionCups, UnTravailQPrinterDeDeuxPages) {
  QPrinter imprimante(QPrinterInfo::printerInfo(Nom("a")), QPrinter::HighResolution);
  ASSERT_TRUE(imprimante.isValid());
  imprimante.setDocName("Essai direct");
  QPainter painter;
  ASSERT_TRUE(painter.begin(&imprimante));
  painter.setFont(QFont("Liberation Sans", 20));
  painter.drawText(200, 400, "Premiere page");
  imprimante.newPage();
  painter.drawText(200, 400, "Seconde page");
  // Ending the painter closes the document and hands the job to the server, which must happen
  // before waiting for it.
  ASSERT_TRUE(painter.end());
  // The server handles the job in its own process, so its output can only be read after this wait.
  // On a timeout the queue's log is shown.
  ASSERT_TRUE(FCupsd->AttendreTravaux("a", 1)) << FCupsd->Journal("a").toStdString();
  const QStringList fichiers = FCupsd->Fichiers("a");
  ASSERT_EQ(fichiers.size(), 1);
  EXPECT_EQ(ChampPdf(fichiers[0], "Pages"), "2");
  // The title comes back with parentheses around it, which are therefore part of the expected
  // text.
  EXPECT_EQ(ChampPdf(fichiers[0], "Title"), "(Essai direct)");
  const QString texte = SortieProgramme("pdftotext", {fichiers[0], "-"});
  EXPECT_TRUE(texte.contains("Premiere page") && texte.contains("Seconde page")) << texte.toStdString();
}

TEST_F(ImpressionCups, LesPagesDeuxATroisDeCinq) {
  TRapport rapport;
  TCibleRapportImprimante cible(&rapport, Nom("b"));
  rapport.SetCibleRapport(&cible, TypeCibleRapport::impCibleImprimante);
  rapport.Options().FNomDuJob = "Bulletins";
  PagesDUnBloc(rapport, cible, 5);
  rapport.GenererPages();
  rapport.ValiderGenerationPage();
  ASSERT_EQ(rapport.NumeroDernierePage(), 5);
  // All five pages exist at this point; the range only restricts what is sent, so the PDF has two
  // pages.
  rapport.SetRangePage(2, 3);
  ASSERT_TRUE(cible.Lancer());
  // A successful launch also empties the report: the last page number is back to 0.
  EXPECT_EQ(rapport.NumeroDernierePage(), 0);
  ASSERT_TRUE(FCupsd->AttendreTravaux("b", 1)) << FCupsd->Journal("b").toStdString();
  const QStringList fichiers = FCupsd->Fichiers("b");
  ASSERT_EQ(fichiers.size(), 1);
  EXPECT_EQ(ChampPdf(fichiers[0], "Pages"), "2");
  EXPECT_EQ(ChampPdf(fichiers[0], "Title"), "(Bulletins)");
  PagePdf(fichiers[0], 30, QString(KV_TEST_HELPERS_DIR "/cups-pages-2-3.png"));
}

TEST_F(ImpressionCups, UnTravailParDocumentAuNomDuJobOuDuDocumentSeul) {
  // Pages 1, 2 and 5 under "Classe A", 3 and 4 under "Classe B".
  const auto nom = [](uint32_t n) { return n == 3 || n == 4 ? QString("Classe B") : QString("Classe A"); };
  // The second job name is only blanks, which counts as no name: the titles then carry the
  // document name alone.
  for (const auto& [file, job] : {std::pair<QString, QString>{"c", "Bulletins"}, {"d", "  "}}) {
    TRapport rapport;
    TCibleRapportImprimante cible(&rapport, Nom(file));
    rapport.SetCibleRapport(&cible, TypeCibleRapport::impCibleImprimante);
    rapport.Options().FNomDuJob = job;
    cible.OptionsImprimante().FUnDocumentParRessource = true;
    PagesDUnBloc(rapport, cible, 5, nom);
    // GenererPages is not called first: Lancer produces the pages itself.
    ASSERT_TRUE(cible.Lancer());
    ASSERT_TRUE(FCupsd->AttendreTravaux(file, 2)) << FCupsd->Journal(file).toStdString();
    const QStringList fichiers = FCupsd->Fichiers(file);
    ASSERT_EQ(fichiers.size(), 2);
    // "Bulletins" and "Classe A" give "Bulletins_Classe_A": an underscore joins the two names and
    // also replaces the space.
    const QString prefixe = job.trimmed().isEmpty() ? QString() : job + '_';
    EXPECT_EQ(Titres(fichiers), (QStringList{"(" + prefixe + "Classe_A)", "(" + prefixe + "Classe_B)"}));
    QStringList pages;
    for (const QString& f : fichiers) pages << ChampPdf(f, "Pages");
    pages.sort();
    // Page 5 returns to "Classe A" after "Classe B" and still joins the first document, which
    // makes two jobs of three and two pages, not three jobs.
    EXPECT_EQ(pages, (QStringList{"2", "3"}));
  }
}

TEST_F(ImpressionCups, LesPapiersDeLImprimanteParNomAvecLeurCode) {
  TRapport rapport;
  TCibleRapportImprimante cible(&rapport, Nom("a"));
  rapport.SetCibleRapport(&cible, TypeCibleRapport::impCibleImprimante);
  cible.OptionsImprimante().FFormatPapier = 70;  // not a paper of this printer
  bool modifiee = false;
  // The unknown code 70 is replaced by 9, which the list pairs with "A4", and the flag reports
  // that the options were changed.
  cible.LireConfigurationCible(modifiee);
  const auto& papiers = cible.OptionsImprimante().FFormatPapierDisponible;
  ASSERT_GT(papiers.size(), 1);
  EXPECT_TRUE(std::is_sorted(papiers.begin(), papiers.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));
  EXPECT_TRUE(std::find(papiers.begin(), papiers.end(), std::pair<QString, int16_t>("A4", 9)) != papiers.end());
  EXPECT_EQ(cible.OptionsImprimante().FFormatPapier, 9);
  EXPECT_TRUE(modifiee);
  // The paper size is in tenths of a millimetre: A4 is 210 x 297 mm.
  EXPECT_EQ(rapport.TaillePapier(), QSize(2100, 2970));
}

TEST_F(ImpressionCups, RestaurerRemetLesReglagesDeLaMemeImprimante) {
  TRapport rapport;
  TCibleRapportImprimante cible(&rapport, Nom("a"));
  rapport.SetCibleRapport(&cible, TypeCibleRapport::impCibleImprimante);
  cible.Imprimante().setCopyCount(2);
  // The collation default depends on the printer, so it is read and its opposite requested; the
  // change is then visible either way.
  const bool triees = cible.Imprimante().collateCopies();
  cible.OptionsImprimante().FNbCopies = 4;
  cible.OptionsImprimante().FCopiesTriees = !triees;
  // Saves the printer's own settings, 2 copies here, before writing the options over them. The
  // saved device name tells which printer they belong to.
  cible.ConfigurerCible();
  EXPECT_EQ(cible.Imprimante().copyCount(), 4);
  EXPECT_EQ(cible.Imprimante().collateCopies(), !triees);
  EXPECT_EQ(cible.Sauvegarde().FNomPeripherique, Nom("a"));
  cible.RestaurerConfiguration();
  EXPECT_EQ(cible.Imprimante().copyCount(), 2);
  EXPECT_EQ(cible.Imprimante().collateCopies(), triees);
  // The backup is used once: after restoring, its device name is empty.
  EXPECT_TRUE(cible.Sauvegarde().FNomPeripherique.isEmpty());
}

TEST_F(ImpressionCups, RestaurerApresUnChangementDImprimanteNEcritRien) {
  TRapport rapport;
  TCibleRapportImprimante cible(&rapport, Nom("a"));
  rapport.SetCibleRapport(&cible, TypeCibleRapport::impCibleImprimante);
  cible.OptionsImprimante().FNbCopies = 4;
  cible.ConfigurerCible();
  ASSERT_FALSE(cible.Sauvegarde().FNomPeripherique.isEmpty());
  // The backup was taken on "a" and the current printer is now "b". Restoring must compare the two
  // names and leave the 3 copies of "b" alone, yet still discard the backup.
  cible.ChoisirImprimante(Nom("b"));
  cible.Imprimante().setCopyCount(3);
  cible.RestaurerConfiguration();
  EXPECT_EQ(cible.Imprimante().printerName(), Nom("b"));
  EXPECT_EQ(cible.Imprimante().copyCount(), 3);
  EXPECT_TRUE(cible.Sauvegarde().FNomPeripherique.isEmpty());
}

}  // namespace
