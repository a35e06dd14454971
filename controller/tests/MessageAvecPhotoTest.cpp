// The message window with picture offscreen: the cross cancels, "Fermer"
// closes, a press elsewhere drags the window by the pointer's travel.

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "controller/messagefenetre/FicheAffichageMessageAvecPhoto.h"
#include "controls/boutons/BRbsSkinButton.h"

namespace {

// Shows the message window with its picture and plays the user's mouse on it. The modal case acts
// through a static hook installed before Executer, and the hook's action decides the result. As
// the hook is shared by all dialogs, it is removed after each test; otherwise it would keep
// references to a destroyed window.
class MessageAvecPhoto : public testing::Test {
 protected:
  void TearDown() override { TBRCustomBoiteDeDialogue::CrochetAffichageModal() = nullptr; }
};

TEST_F(MessageAvecPhoto, TheCrossCancelsAndTheButtonClosesEvenWhenEmpty) {
  for (const bool parCroix : {true, false}) {
    TFicheAffichageMessageAvecPhoto fiche;
    EXPECT_FALSE(fiche.AvecTitre());
    EXPECT_TRUE(fiche.Caption().isEmpty());
    EXPECT_EQ(fiche.BtnFermer->Caption(), QStringLiteral("Fermer"));
    TBRCustomBoiteDeDialogue::CrochetAffichageModal() = [&](TBRCustomBoiteDeDialogue*) {
      EXPECT_TRUE(fiche.ImagePetiteCroix->isVisible());
      // The cross reacts to the press alone; no release is sent.
      if (parCroix) QTest::mousePress(fiche.ImagePetiteCroix, Qt::LeftButton, {}, QPoint(8, 8));
      else fiche.BtnFermer->Click();
    };
    EXPECT_EQ(fiche.Executer(), parCroix ? TFicheAffichageMessageAvecPhoto::Annule : TFicheAffichageMessageAvecPhoto::Ferme);
  }
}

TEST_F(MessageAvecPhoto, APressElsewhereDragsTheWindow) {
  TFicheAffichageMessageAvecPhoto fiche;
  QPixmap photo(40, 40);
  photo.fill(Qt::darkCyan);
  fiche.SetTextes(QStringLiteral("Bienvenue"), QStringLiteral("Le contrôleur est prêt."));
  fiche.SetImage(photo);
  fiche.move(100, 100);
  fiche.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
  const QPoint depart = fiche.pos();
  QWidget* texte = fiche.Label1;
  const QPoint appui = texte->rect().center();
  QTest::mousePress(texte, Qt::LeftButton, {}, appui);
  // The move is sent to the window and not to the label that was pressed. A move event names no
  // button of its own and reports the left one as held.
  QMouseEvent deplacement(QEvent::MouseMove, QPointF(appui + QPoint(30, 20)),
                          QPointF(texte->mapToGlobal(appui + QPoint(30, 20))), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(&fiche, &deplacement);
  QTest::mouseRelease(texte, Qt::LeftButton, {}, appui + QPoint(30, 20));
  // The pointer travelled 30 by 20, so the window must have moved by exactly that much.
  EXPECT_EQ(fiche.pos(), depart + QPoint(30, 20));
  EXPECT_TRUE(fiche.isVisible());
  fiche.hide();
}

}  // namespace
