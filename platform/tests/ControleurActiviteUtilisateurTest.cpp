#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "foundation/tests/ImpressionQt.h"
#include "foundation/tests/OutilsEssais.h"
#include "platform/graphique/ControleurActiviteUtilisateur.h"

namespace {

class TControleurEssai : public TControleurActiviteUtilisateur {
 public:
  using TControleurActiviteUtilisateur::TControleurActiviteUtilisateur;
  int Verrouillages = 0;
  bool Active = true;

 protected:
  void Verrouiller() override { ++Verrouillages; }
  bool ApplicationActive() const override { return Active; }
};

class ControleurActivite : public ::testing::Test {
 protected:
  void SetUp() override {
    qt = CreerApplicationQtEssai<QGuiApplication>();
    DefinirHorloge(&Horloge);
  }
  void TearDown() override { DefinirHorloge(nullptr); }

  void Avancer(int secondes, TControleurEssai& c) {
    Horloge.Avancer(int64_t(secondes) * 1000);
    c.TraiterEcheance();  // what the timer does when it wakes
  }
  void Touche() {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&Cible, &e);
  }
  void Souris(QEvent::Type type, QPointF position) {
    QMouseEvent e(type, position, position, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Cible, &e);
  }
  IPtr<TControleurEssai> Controleur(IPersistanceParametresApplicatif* parametres = nullptr, uint32_t delai = 0) {
    return IPtr<TControleurEssai>(Creer<TControleurEssai>(parametres, delai));
  }

  std::unique_ptr<QGuiApplication> qt;
  THorlogeManuelle Horloge;
  QObject Cible;
};

TEST_F(ControleurActivite, VerrouilleAuBoutDuDelaiParDefaut) {
  auto c = Controleur();
  EXPECT_EQ(TControleurActiviteUtilisateur::Courant(), c.get());
  EXPECT_EQ(c->GetDelai(), 180u);
  EXPECT_FALSE(c->EstActif());
  c->Demarrer();
  EXPECT_TRUE(c->EstActif());
  EXPECT_EQ(c->AttenteMinuterie(), 180000);
  EXPECT_DOUBLE_EQ(c->GetHeureExpiration(), Horloge.Maintenant() + 180.0 / 86400);
  Avancer(179, *c);
  EXPECT_EQ(c->Verrouillages, 0);
  EXPECT_EQ(c->AttenteMinuterie(), 1000);  // woken early: waits for the rest
  Avancer(1, *c);
  EXPECT_EQ(c->Verrouillages, 1);
  EXPECT_FALSE(c->EstActif());
  EXPECT_EQ(c->AttenteMinuterie(), -1);
  Avancer(500, *c);
  EXPECT_EQ(c->Verrouillages, 1);  // starts again only through Demarrer
}

TEST_F(ControleurActivite, UneToucheOuUnClicRepartDeZero) {
  auto c = Controleur();
  c->Demarrer();
  Avancer(100, *c);
  Touche();
  EXPECT_DOUBLE_EQ(c->GetHeureExpiration(), Horloge.Maintenant() + 180.0 / 86400);
  Avancer(179, *c);
  EXPECT_EQ(c->Verrouillages, 0);
  c->Active = false;  // a click counts even so
  Souris(QEvent::MouseButtonPress, {3, 4});
  Avancer(179, *c);
  EXPECT_EQ(c->Verrouillages, 0);
  Avancer(1, *c);
  EXPECT_EQ(c->Verrouillages, 1);
  // Once stopped, input changes nothing.
  Touche();
  EXPECT_FALSE(c->EstActif());
}

TEST_F(ControleurActivite, UnMouvementDeSourisNeCompteQueDansLApplicationActiveEtSiLePointeurABouge) {
  auto c = Controleur(nullptr, 10);
  c->Demarrer();
  Souris(QEvent::MouseMove, {50, 60});
  Avancer(9, *c);
  Souris(QEvent::MouseMove, {50, 60});  // the same place
  Avancer(1, *c);
  EXPECT_EQ(c->Verrouillages, 1);

  c->Demarrer();
  c->Active = false;
  Avancer(5, *c);
  Souris(QEvent::MouseMove, {70, 80});  // another application is active
  Avancer(5, *c);
  EXPECT_EQ(c->Verrouillages, 2);

  c->Demarrer();
  c->Active = true;
  Avancer(5, *c);
  Souris(QEvent::MouseMove, {70, 80});
  Avancer(5, *c);
  EXPECT_EQ(c->Verrouillages, 2);
  Avancer(5, *c);
  EXPECT_EQ(c->Verrouillages, 3);
}

TEST_F(ControleurActivite, UnDelaiNulArreteLaSurveillance) {
  auto c = Controleur();
  c->Demarrer();
  c->SetDelai(0);
  EXPECT_TRUE(c->EstActif());  // until the next Demarrer
  c->Demarrer();
  EXPECT_FALSE(c->EstActif());
  Avancer(1000, *c);
  EXPECT_EQ(c->Verrouillages, 0);
}

TEST_F(ControleurActivite, LeDelaiVientDesParametresEtYRetourne) {
  DossierProgrammeEssai();
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath("essai.xcfg");
  struct Cas {
    const char* delai;
    uint32_t attendu;
  };
  const Cas cas[] = {{"60", 60}, {"abc", 30}, {"-5", 30}, {"", 30}};
  for (const Cas& c : cas) {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("<ROOT><ControleurActiviteUtilisateur><Delai>") + c.delai +
            "</Delai></ControleurActiviteUtilisateur></ROOT>");
    f.close();
    IPtr<IPersistanceParametresApplicatif> parametres(Creer<TPersistanceParametresApplicatif>(fichier));
    EXPECT_EQ(Controleur(parametres.get(), 30)->GetDelai(), c.attendu) << c.delai;
  }

  IPtr<IPersistanceParametresApplicatif> parametres(Creer<TPersistanceParametresApplicatif>(fichier));
  auto controleur = Controleur(parametres.get());
  controleur->SetDelai(90);
  QFile f(fichier);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().endsWith(
      "<ROOT><ControleurActiviteUtilisateur VERSION=\"1\"><Delai>90</Delai></ControleurActiviteUtilisateur></ROOT>"));
  IPtr<IPersistanceParametresApplicatif> relus(Creer<TPersistanceParametresApplicatif>(fichier));
  EXPECT_EQ(Controleur(relus.get())->GetDelai(), 90u);
}

TEST_F(ControleurActivite, UnTresLongDelaiReveilleLaMinuteriePlusieursFois) {
  auto c = Controleur(nullptr, 4000000);  // about 46 days
  c->Demarrer();
  EXPECT_EQ(c->AttenteMinuterie(), std::numeric_limits<int>::max());
  Avancer(3999999, *c);
  EXPECT_EQ(c->Verrouillages, 0);
  EXPECT_EQ(c->AttenteMinuterie(), 1000);
  Avancer(1, *c);
  EXPECT_EQ(c->Verrouillages, 1);
}

}  // namespace
