// The registry across processes: the helper programs built beside this test.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "foundation/tests/ImpressionQt.h"
#include "platform/reglages/MagasinRegistreFichier.h"

namespace {

class ProcessusRegistre : public testing::Test {
 protected:
  std::unique_ptr<QProcess> Lancer(const char* aide, const QStringList& arguments) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_REGISTRE_RACINE"), FRacine.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(KV_TEST_HELPERS_DIR "/") + QString::fromLatin1(aide), arguments);
    EXPECT_TRUE(p->waitForStarted()) << aide;
    return p;
  }

  // Runs the helper to its end; its standard output.
  QString Executer(const char* aide, const QStringList& arguments) {
    auto p = Lancer(aide, arguments);
    EXPECT_TRUE(p->waitForFinished(120000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
    return QString::fromUtf8(p->readAllStandardOutput());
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
  EXPECT_EQ(session("/srv/a.profils", "0", "20", "10"), QStringLiteral("base1=\nbase2=\nplacement=aucun\n"));
  EXPECT_EQ(session("/srv/b.profils", "1", "30", "40"),
            QStringLiteral("base1=/srv/a.profils\nbase2=\nplacement=0;10;20;300;300\n"));
  EXPECT_EQ(session("/srv/c.profils", "0", "0", "0"),
            QStringLiteral("base1=/srv/b.profils\nbase2=/srv/a.profils\nplacement=1;40;30;330;310\n"));
}

TEST_F(ProcessusRegistre, DeuxProcessusQuiEcriventEnMemeTempsNePerdentRien) {
  constexpr int Nombre = 60;
  auto premier = Lancer("aide_registre_ecrivain", {QStringLiteral("premier"), QString::number(Nombre)});
  auto second = Lancer("aide_registre_ecrivain", {QStringLiteral("second"), QString::number(Nombre)});
  for (QProcess* p : {premier.get(), second.get()}) {
    ASSERT_TRUE(p->waitForFinished(120000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
  }
  TMagasinRegistreFichier magasin(FRacine.filePath(QStringLiteral("utilisateur")),
                                  FRacine.filePath(QStringLiteral("machine")));
  for (TypeRuche ruche : {TypeRuche::Utilisateur, TypeRuche::Machine}) {
    QStringList noms;
    ASSERT_EQ(magasin.EnumererValeurs(ruche, QStringLiteral("Software\\Brenmoor\\Concurrence"), noms), 0);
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
