// The registry across processes: the helper programs built beside this test.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/tests/ImpressionQt.h"
#include "foundation/tests/ProcessusEssai.h"
#include "platform/reglages/MagasinRegistreFichier.h"

namespace {

// Runs helper programs as separate processes sharing one temporary registry root. Each test gets a
// new, empty root that lasts until the test ends.
class ProcessusRegistre : public testing::Test {
 protected:
  // Starts a helper without waiting for it, so that two can run at once. A failed start is
  // recorded as a test failure, but the object is still returned.
  std::unique_ptr<TProcessusEssai> Lancer(const char* aide, const QStringList& arguments) {
    auto p = std::make_unique<TProcessusEssai>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the child at this fixture's folder; what it writes is read back from the subfolders
    // utilisateur and machine.
    env.insert(QStringLiteral("KV_REGISTRE_RACINE"), FRacine.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Must precede the start, since QProcess hands over the environment when it launches the
    // program.
    p->Processus().setProcessEnvironment(env);
    EXPECT_TRUE(p->Demarrer(QString::fromLatin1(aide), arguments)) << aide;
    return p;
  }

  // Runs the helper to its end; its standard output.
  QString Executer(const char* aide, const QStringList& arguments) {
    const TFinProcessusEssai fin = Lancer(aide, arguments)->AttendreFin(120000);
    EXPECT_EQ(fin.Code, 0) << fin.Erreurs.toStdString();
    return fin.Sortie;
  }

  QTemporaryDir FRacine;
};

}  // namespace

TEST_F(ProcessusRegistre, UnProgrammeLanceDeuxFoisSeSouvientDeSesBasesEtDeSaFenetre) {
  const auto session = [&](const char* base, const char* maximisee, const char* x, const char* y) {
    return Executer("aide_registre_session",
                    {QString::fromLatin1(base), QString::fromLatin1(maximisee), QString::fromLatin1(x),
                     QString::fromLatin1(y), QStringLiteral("280"), QStringLiteral("290")});
  };
  // A session prints what it found before its own arguments are remembered, so the first one finds
  // nothing.
  EXPECT_EQ(session("/srv/a.profils", "0", "20", "10"), QStringLiteral("base1=\nbase2=\nplacement=aucun\n"));
  EXPECT_EQ(session("/srv/b.profils", "1", "30", "40"),
            QStringLiteral("base1=/srv/a.profils\nbase2=\nplacement=0;10;20;300;300\n"));
  // The placement is the second run's, stored as flag;top;left;bottom;right: top 40 and left 30,
  // then 40 + 290 = 330 and 30 + 280 = 310.
  EXPECT_EQ(session("/srv/c.profils", "0", "0", "0"),
            QStringLiteral("base1=/srv/b.profils\nbase2=/srv/a.profils\nplacement=1;40;30;330;310\n"));
}

TEST_F(ProcessusRegistre, DeuxProcessusQuiEcriventEnMemeTempsNePerdentRien) {
  constexpr int Nombre = 60;
  // Both writers are started before either is awaited, so that their writes can overlap.
  auto premier = Lancer("aide_registre_ecrivain", {QStringLiteral("premier"), QString::number(Nombre)});
  auto second = Lancer("aide_registre_ecrivain", {QStringLiteral("second"), QString::number(Nombre)});
  for (TProcessusEssai* p : {premier.get(), second.get()}) {
    const TFinProcessusEssai fin = p->AttendreFin(120000);
    ASSERT_FALSE(fin.DelaiDepasse);
    EXPECT_EQ(fin.Code, 0) << fin.Erreurs.toStdString();
  }
  // Opened in this process once both writers have ended, so the values can only come from the
  // files.
  TMagasinRegistreFichier magasin(FRacine.filePath(QStringLiteral("utilisateur")),
                                  FRacine.filePath(QStringLiteral("machine")));
  for (TypeRuche ruche : {TypeRuche::Utilisateur, TypeRuche::Machine}) {
    QStringList noms;
    ASSERT_EQ(magasin.EnumererValeurs(ruche, QStringLiteral("Software\\Brenmoor\\Concurrence"), noms), 0);
    // 60 names from each writer make 120 per hive; an update lost between one process's read and
    // rewrite would leave fewer.
    EXPECT_EQ(noms.size(), 2 * Nombre);
    for (int i = 0; i < Nombre; ++i) {
      TValeurRegistre v;
      ASSERT_EQ(magasin.LireValeur(ruche, QStringLiteral("Software\\Brenmoor\\Concurrence"),
                                   QStringLiteral("second-%1").arg(i), v),
                0);
      EXPECT_EQ(v.Entier, uint32_t(i));
    }
  }
}
