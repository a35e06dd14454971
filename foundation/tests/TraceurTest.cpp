/*
 * Checks the tracer, which writes lines to a file or, failing that, to a memory buffer, and
 * returns each line as written. The tests compare exact bytes and texts: the UTF-8 mark, line
 * ends, numbering, date, indentation and the masking of secrets. A manual clock, installed for the
 * whole process by the fixture, makes the dates predictable.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Horloge.h"
#include "foundation/journal/Traceur.h"
#include "foundation/tests/ImpressionQt.h"

namespace {

// Only for a tracer that writes to memory: on any other stream the cast gives null.
QByteArray Contenu(TCustomTraceur& t) { return qobject_cast<QBuffer*>(&t.Stream())->data(); }

QByteArray LireOctets(const QString& chemin) {
  QFile f(chemin);
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

class Traceur : public testing::Test {
 protected:
  void SetUp() override { DefinirHorloge(&FHorloge); }
  // Removed before the fixture destroys the clock it points to.
  void TearDown() override { DefinirHorloge(nullptr); }
  THorlogeManuelle FHorloge{EncodeDateTime(2024, 3, 9, 14, 5, 7, 0)};
  QTemporaryDir FDossier;
};

}  // namespace

TEST_F(Traceur, FichierNeufCommenceParLaMarqueEtFichierExistantSAllonge) {
  const QString chemin = FDossier.filePath(QStringLiteral("trace.txt"));
  {
    TCustomTraceur t(chemin);
    EXPECT_TRUE(t.EcritDansFichier());
    t.TracerChaine(QStringLiteral("un"));
  }
  {
    TCustomTraceur t(chemin);
    t.TracerChaine(QStringLiteral("deux"));
  }
  // The mark EF BB BF appears once, since the second tracer found an existing file and only
  // appended to it.
  EXPECT_EQ(LireOctets(chemin), QByteArray("\xEF\xBB\xBFun\r\ndeux\r\n"));

  TCustomTraceur t(chemin);
  t.Effacer();
  t.TracerChaine(QStringLiteral("trois"));
  // Read while the tracer is still open, so each line must have reached the file when TracerChaine
  // returns. Clearing also brings the mark back.
  EXPECT_EQ(LireOctets(chemin), QByteArray("\xEF\xBB\xBFtrois\r\n"));
}

TEST_F(Traceur, UnSecondTraceurSurLeMemeFichierEcritEnMemoire) {
  const QString chemin = FDossier.filePath(QStringLiteral("partage.txt"));
  TCustomTraceur premier(chemin);
  TCustomTraceur second(chemin);
  EXPECT_TRUE(premier.EcritDansFichier());
  EXPECT_FALSE(second.EcritDansFichier());
  second.TracerChaine(QStringLiteral("ailleurs"));
  // The file is still empty: the second tracer wrote elsewhere, and the first does not write the
  // mark before its first line.
  EXPECT_EQ(QFileInfo(chemin).size(), 0);
}

TEST_F(Traceur, FichierImpossibleRetombeEnMemoire) {
  TCustomTraceur t(QStringLiteral("/nonexistent/dossier/trace.txt"));
  EXPECT_FALSE(t.EcritDansFichier());
  // The caller gets its line back even though the file could not be opened.
  EXPECT_FALSE(t.TracerChaine(QStringLiteral("x")).isEmpty());
}

TEST_F(Traceur, NumeroDateEtIndentation) {
  TCustomTraceur t;
  t.SetAvecNumerosDeLigne(true);
  t.SetAvecDateEtHeure(true);
  t.TracerChaine(QStringLiteral("a"));
  t.TracerChaine(QStringLiteral("b"));
  t.SetIndentation(2);
  // The third call gives number 3, although its text holds two lines. Number and date stand only
  // before the first; both lines are indented by 2 levels of 2 spaces.
  EXPECT_EQ(t.TracerChaine(QStringLiteral("l1\r\nl2")),
            QStringLiteral("[     3 ] 09/03/24 14:05:07 |     l1\r\n    l2\r\n"));
  EXPECT_EQ(t.LigneCourante(), 3);
}

TEST_F(Traceur, InactifOuTexteVideNeCompteRien) {
  TCustomTraceur t;
  t.SetActif(false);
  EXPECT_EQ(t.TracerChaine(QStringLiteral("x")), QString());
  t.SetActif(true);
  EXPECT_EQ(t.TracerChaine(QString()), QString());
  EXPECT_EQ(t.LigneCourante(), 0);
  // Not even the mark is written when nothing is traced.
  EXPECT_TRUE(Contenu(t).isEmpty());
}

TEST_F(Traceur, BornesDeLIndentation) {
  TCustomTraceur t;
  // The size is held between 1 and 8 and the level cannot go below 0: 0 becomes 1, 12 becomes 8
  // and -3 becomes 0.
  t.SetTailleIndent(0);
  EXPECT_EQ(t.TailleIndent(), 1);
  t.SetTailleIndent(12);
  EXPECT_EQ(t.TailleIndent(), 8);
  t.SetIndentation(-3);
  EXPECT_EQ(t.Indentation(), 0);
}

TEST_F(Traceur, EvenementEtFormatEtMarqueEnMemoire) {
  TCustomTraceur t;
  QStringList vues;
  t.SetOnTraceChangeEvent([&](TCustomTraceur* source, const QString& ligne) {
    EXPECT_EQ(source, &t);
    vues << ligne;
  });
  t.TracerChaine(QStringLiteral("%s=%d"), {"n", 4});
  // The listener gets the finished line, with the arguments in place and the line end added.
  EXPECT_EQ(vues, QStringList{QStringLiteral("n=4\r\n")});
  EXPECT_EQ(Contenu(t), QByteArray("\xEF\xBB\xBFn=4\r\n"));
}

TEST_F(Traceur, LesSecretsSontMasques) {
  TCustomTraceur t;
  // Masking depends on the name, not on the value: the same text is hidden under "Clef" or "mdp"
  // and shown under "Cycle" or "Port", whatever the case of the name.
  const struct {
    const char* Nom;
    bool Masque;
  } cas[] = {{"Login", true},   {"MotDePasse", true}, {"LoginCrypte", true}, {"CleAES", true},
             {"api_key", true}, {"Password", true},   {"mdp", true},         {"Nom", false},
             {"Cycle", false},  {"Clef", true},       {"Port", false},       {"NomUtilisateur", false}};
  for (const auto& c : cas) {
    const QString ligne = t.TracerAttribut(QString::fromLatin1(c.Nom), QStringLiteral("s3cret"));
    EXPECT_EQ(ligne.contains(QStringLiteral("s3cret")), !c.Masque) << c.Nom;
    // The name itself stays readable, whether or not its value is masked.
    EXPECT_TRUE(ligne.startsWith(QString::fromLatin1(c.Nom) + QStringLiteral(" = "))) << c.Nom;
  }
}

namespace {
class TObjetTrace : public TCustomTracable {
 public:
  static constexpr const char* NomClasse = "TObjetTrace";
  const char* ClassName() const override { return NomClasse; }
  QString TracerEnTete(TCustomTraceur* t) override {
    return t->TracerAttribut(QStringLiteral("Id"), QStringLiteral("7"));
  }
  // Returns an empty text unless a complete trace is asked for, so a short trace holds only the
  // class name and the heading.
  QString TracerContenu(bool complet, TCustomTraceur* t) override {
    return complet ? t->TracerChaine(QStringLiteral("détail")) : QString();
  }
};
}  // namespace

TEST_F(Traceur, UnObjetSeTraceEnParagrapheIndente) {
  TObjetTrace objet;
  TCustomTraceur t;
  EXPECT_EQ(objet.Tracer(true, &t), QStringLiteral("TObjetTrace\r\n  Id = 7\r\n  détail\r\n"));
  EXPECT_EQ(t.Indentation(), 0);
  objet.SetTracable(false);
  EXPECT_EQ(objet.Tracer(true, &t), QString());
  objet.SetTracable(true);
  // The default tracer is shared with other code, so only the difference is checked.
  const int avant = TTraceurParDefaut::TraceurParDefaut().LigneCourante();
  objet.Tracer(false, nullptr);
  // A null tracer means the default one. The two lines are the class name and "Id"; the content
  // adds none.
  EXPECT_EQ(TTraceurParDefaut::TraceurParDefaut().LigneCourante(), avant + 2);
}
