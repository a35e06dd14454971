/*
 * Checks the exact bytes that TTraceSimple writes: dates, indentation, level filtering, control
 * lines and access by name. The first fixture gives each test a temporary folder and a manual
 * clock installed for the whole process, and reads the file back through Contenu. The second runs
 * the network trace against a test registry, from which it takes its level. Traces created with
 * new and not deleted by the test are left to Finaliser, which both fixtures call when a test
 * ends.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/dates/Horloge.h"
#include "foundation/registre/BRRegistre.h"
#include "foundation/tests/ImpressionQt.h"
#include "foundation/tests/OutilsEssais.h"
#include "platform/tests/RegistreEssai.h"
#include "serialisation/servicesapplication/TraceSimple.h"

namespace {

// A trace in a folder that does not exist yet, dated by a clock that the test moves.
class TraceSimpleEssai : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    Horloge.Avancer(0);
    // The global clock now points at a member of this fixture, so TearDown has to reset it before
    // the fixture is destroyed.
    DefinirHorloge(&Horloge);
    Fichier = FDossier.filePath(QStringLiteral("sous/dossier/essai.traces"));
  }
  void TearDown() override {
    // Traces are finalised first, while the clock they may use for dating is still installed.
    TTraceSimple::Finaliser();
    DefinirHorloge(nullptr);
  }
  QByteArray Contenu() const {
    QFile f(Fichier);
    // A missing file and an empty one both give an empty array, so tests that care about the
    // difference call QFile::exists.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir FDossier;
  THorlogeManuelle Horloge{45000.5};  // 15/03/2023 12:00
  QString Fichier;
};

TEST_F(TraceSimpleEssai, UneLigneDateeIndenteeEnUtf8SansMarque) {
  // The second argument turns on the control lines and the fourth the date. Here the lines are
  // dated, with no line for the activation.
  auto* trace = new TTraceSimple(QStringLiteral("Essai"), false, 3, true, Fichier);
  trace->Activer(1);
  // Moves the clock by 1234 milliseconds, which turns 12:00 into the expected 12:00:01:234.
  Horloge.Avancer(1234);
  // One step adds two spaces. The expected line has three after the colon, the first being the
  // separator.
  trace->Indenter();
  trace->Tracer(QStringLiteral("élève créé"));
  EXPECT_EQ(Contenu(), QByteArray("15/03/2023 12:00:01:234 :   ") + QStringLiteral("élève créé").toUtf8() + "\r\n");
  // Undated: the indentation and the text only.
  auto* simple = new TTraceSimple(QStringLiteral("Simple"), false, 3, false, Fichier);
  simple->Activer(1);
  // Both traces write to the same file, so the line is appended. It starts without spaces because
  // indentation belongs to each trace.
  simple->Tracer(QStringLiteral("b"));
  EXPECT_TRUE(Contenu().endsWith("\r\nb\r\n"));
}

TEST_F(TraceSimpleEssai, LeNiveauFiltreLesLignes) {
  TTraceSimple trace(QStringLiteral("Essai"), false, 3, false, Fichier);
  // A trace that has not been activated writes nothing, even at level 1, and does not create its
  // file.
  trace.Tracer(QStringLiteral("inactive"), 1);
  EXPECT_FALSE(QFile::exists(Fichier));
  // Lines up to level 2 now pass, so the level 3 lines below are dropped.
  trace.Activer(2);
  trace.Tracer(QStringLiteral("niveau 3"), 3);
  trace.Tracer(QStringLiteral("niveau 2"), 2);
  trace.TracerSi(QStringLiteral("non"), false, 1);
  trace.TracerSi(QStringLiteral("si"), true, 1);
  trace.FormatterEtTracer(QStringLiteral("%d élèves"), {12}, 2);
  trace.FormatterEtTracer(QStringLiteral("%d trop"), {1}, 3);
  EXPECT_EQ(QString::fromUtf8(Contenu()), "niveau 2\r\nsi\r\n12 élèves\r\n");
}

TEST_F(TraceSimpleEssai, LesLignesDeControleSuiventLesChangementsDeNiveau) {
  auto* trace = new TTraceSimple(QStringLiteral("Essai"), true, 3, false, Fichier);
  trace->Activer(2);
  trace->Activer(2);  // no change, no line
  // A negative level counts as a deactivation and writes the same control line.
  trace->Activer(-1);
  trace->Activer(1);
  trace->Desactiver();
  // The trace is already inactive, so the second call adds no line.
  trace->Desactiver();
  trace->Activer(3);
  delete trace;  // deactivates
  EXPECT_EQ(QString::fromUtf8(Contenu()),
            "Trace activée (2).\r\nTrace désactivée.\r\nTrace activée (1).\r\nTrace désactivée.\r\n"
            "Trace activée (3).\r\nTrace désactivée.\r\n");
  // Destruction also removes the trace from the lookup by name.
  EXPECT_EQ(TTraceSimple::Trouver(QStringLiteral("Essai")), nullptr);
}

TEST_F(TraceSimpleEssai, LIndentationNeDevientJamaisNegative) {
  TTraceSimple trace(QStringLiteral("Essai"), false, 3, false, Fichier);
  trace.Desindenter();
  EXPECT_EQ(trace.NiveauIndentation(), 0);
  trace.Indenter();
  trace.Indenter();
  // The level is counted in spaces: two steps of two.
  EXPECT_EQ(trace.NiveauIndentation(), 4);
  trace.Desindenter();
  trace.Desindenter();
  // One more than the number of Indenter calls; the level stops at 0 instead of reaching -2.
  trace.Desindenter();
  EXPECT_EQ(trace.NiveauIndentation(), 0);
}

TEST_F(TraceSimpleEssai, LesOperationsParNomCherchentLeNomExact) {
  // No pointer is kept, since everything below reaches the trace by its name.
  new TTraceSimple(QStringLiteral("Essai"), false, 3, false, Fichier);
  TTraceSimple::ActiverParNom(QStringLiteral("essai"), 1);  // case counts: nothing
  TTraceSimple::TracerParNom(QStringLiteral("Essai"), QStringLiteral("inactive"));
  TTraceSimple::TracerParNom(QStringLiteral("Inconnue"), QStringLiteral("rien"));
  TTraceSimple::EffacerParNom(QStringLiteral("Inconnue"));
  EXPECT_FALSE(QFile::exists(Fichier));
  TTraceSimple::ActiverParNom(QStringLiteral("Essai"), 1);
  TTraceSimple::IndenterParNom(QStringLiteral("Essai"));
  TTraceSimple::TracerParNom(QStringLiteral("Essai"), QStringLiteral("a"));
  TTraceSimple::DesindenterParNom(QStringLiteral("Essai"));
  TTraceSimple::FormatterEtTracerParNom(QStringLiteral("Essai"), QStringLiteral("%s"), {QStringLiteral("b")});
  TTraceSimple::TracerSiParNom(QStringLiteral("Essai"), QStringLiteral("c"), true);
  EXPECT_EQ(Contenu(), "  a\r\nb\r\nc\r\n");
  TTraceSimple::EffacerParNom(QStringLiteral("Essai"));
  // Erasing removes the file itself instead of emptying it.
  EXPECT_FALSE(QFile::exists(Fichier));
  TTraceSimple::DesactiverParNom(QStringLiteral("Essai"));
  EXPECT_EQ(TTraceSimple::Trouver(QStringLiteral("Essai"))->NiveauActivation(), 0);
}

TEST_F(TraceSimpleEssai, UnDossierImpossibleNeFaitPasEchouer) {
  QFile bloc(FDossier.filePath(QStringLiteral("fichier")));
  ASSERT_TRUE(bloc.open(QIODevice::WriteOnly));
  bloc.close();
  // The path uses an ordinary file as a folder, so the trace's folder cannot be created.
  // Activation, with its control line, and tracing must both absorb the failure.
  TTraceSimple trace(QStringLiteral("Essai"), true, 3, true, FDossier.filePath(QStringLiteral("fichier/x/t.traces")));
  EXPECT_NO_THROW(trace.Activer(1));
  EXPECT_NO_THROW(trace.Tracer(QStringLiteral("a")));
}

class TraceReseauEssai : public RegistreFichier {
 protected:
  void TearDown() override {
    // The traces go before the base class undoes its registry setup.
    TTraceSimple::Finaliser();
    RegistreFichier::TearDown();
  }
};

TEST_F(TraceReseauEssai, LaTraceReseauPrendSonNiveauDuRegistre) {
  DossierProgrammeEssai();
  TTraceSimple* absente = CreerTraceReseau();
  EXPECT_EQ(absente->NiveauActivation(), 0);
  EXPECT_EQ(absente->NbNiveaux(), 9);
  EXPECT_TRUE(absente->GetNomFichier().endsWith(".Reseau.traces"));
  EXPECT_TRUE(absente->GetNomFichier().startsWith(RepertoireExecutable()));
  // CreerTraceReseau returns the existing trace if there is one, so without this call the new
  // registry level would not be read.
  TTraceSimple::Finaliser();

  TRegistre registre;
  registre.Chemin = QStringLiteral("Software\\Brenmoor\\Traces");
  ASSERT_TRUE(registre.EcrireMachineClefInt(QStringLiteral("Reseau"), 4));
  TTraceSimple* trace = CreerTraceReseau();
  EXPECT_EQ(trace->NiveauActivation(), 4);
  EXPECT_EQ(CreerTraceReseau(), trace);
  EXPECT_EQ(TTraceSimple::Trouver(QStringLiteral("Reseau")), trace);
  trace->Tracer(QStringLiteral("connexion"), 4);
  QFile f(trace->GetNomFichier());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString contenu = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(contenu.contains(" : Trace activée (4).\r\n"));
  EXPECT_TRUE(contenu.endsWith(" : connexion\r\n"));
  // The file is beside the executable and not in a temporary folder, so the test removes it
  // itself.
  f.remove();
}

}  // namespace
