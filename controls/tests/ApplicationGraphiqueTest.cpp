// The graphical application level: the skinned simple-message stack from
// the start of the initialisation to the start of the finalisation, and the
// reports on the wait screen. Compiled on its own (the application levels'
// names and the widgets' do not mix): the screen is read by its children's
// names.

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "controls/application/ApplicationCommuneGraphique.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/DictionnaireExtensions.h"

namespace {

// The inherited steps observed: what a message asked from them answers.
class TApplicationGraphiqueEssai : public TApplicationCommuneGraphique {
 public:
  void VerifierMSXML() override {
    PileAuxEtapes = bool(GetPileGestionMessageSimple());
    // An error not shown: the skinned handler answers 1, no handler at all 6.
    ReponseAuxEtapes = AfficherMessageSimple(false, QStringLiteral("Base"), QStringLiteral("Erreur"),
                                             GenreMessage::Erreur, BoutonsMessage::Fermer);
  }
  bool PileAuxEtapes = false;
  int ReponseAuxEtapes = 0;
};

TEST(ApplicationGraphique, TheSkinnedStackFromInitialiserToFinaliser) {
  ASSERT_FALSE(TSingletonDictionnaireExtensions::GetExtension(IPileGestionMessageSimple::IID));
  EXPECT_EQ(AfficherMessageSimple(false, QStringLiteral("Base"), QStringLiteral("Erreur"), GenreMessage::Erreur,
                                  BoutonsMessage::Fermer),
            6);
  auto* application = Creer<TApplicationGraphiqueEssai>();
  application->EnregistrerInstance();
  application->Initialiser();
  EXPECT_TRUE(application->PileAuxEtapes);
  EXPECT_EQ(application->ReponseAuxEtapes, 1);
  EXPECT_TRUE(TSingletonDictionnaireExtensions::GetExtension(IPileGestionMessageSimple::IID));
  application->Finaliser();
  EXPECT_FALSE(TSingletonDictionnaireExtensions::GetExtension(IPileGestionMessageSimple::IID));
  LibererApplicationBrenmoor();
}

struct TVuRapport {
  bool Attendait = false;
  QString Caption, Texte, Trace;
};

QWidget* EcranAttente() {
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    if (fenetre->objectName() == QLatin1String("FichePatience") && fenetre->isVisible()) return fenetre;
  return nullptr;
}

TEST(ApplicationGraphique, AnEmptyReportStillWaitsForFermer) {
  auto* application = Creer<TApplicationCommuneGraphique>();
  application->EnregistrerInstance();
  TVuRapport vu;
  QTimer::singleShot(0, [&] {
    QWidget* ecran = EcranAttente();
    ASSERT_NE(ecran, nullptr);
    vu.Texte = ecran->findChild<QLabel*>(QStringLiteral("PanelTexte"))->text();
    vu.Trace = ecran->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    // A turn of the loop later it still waits; then "&Fermer" is clicked.
    QTimer::singleShot(0, [&vu] {
      QWidget* encore = EcranAttente();
      vu.Attendait = encore != nullptr;
      if (encore) QTest::mouseClick(encore->findChild<QWidget*>(QStringLiteral("BtnInterrompre")), Qt::LeftButton);
    });
  });
  application->AfficherMessage(QStringLiteral("Erreur Base de données"), QString());
  LibererApplicationBrenmoor();
  EXPECT_TRUE(vu.Attendait);
  EXPECT_EQ(vu.Texte, QStringLiteral("Erreur Base de données"));
  EXPECT_EQ(vu.Trace, QStringLiteral("\nFin de traitement\n"));
  EXPECT_EQ(EcranAttente(), nullptr);
}

}  // namespace
