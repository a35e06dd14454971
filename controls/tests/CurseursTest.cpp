/*
 * Checks that the numbered screen cursors are loaded by the initialisation hook, put on widgets by
 * number, and replaced by the arrow when missing. The hook and the cursor table are global, so the
 * fixture resets both after each test. A test that needs the named cursors must install their
 * loading first and then run the hook.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "controls/EnregistrementControles.h"
#include "controls/curseurs/CurseursNommes.h"
#include "controls/curseurs/TableCurseurs.h"
#include "controls/tests/OutilsControles.h"

namespace {

class Curseurs : public testing::Test {
 protected:
  void TearDown() override {
    DefinirCrochetInitialisation({});
    OublierCurseursEcran();
  }
};

TEST_F(Curseurs, ChargesALInitialisationApresLeCrochetPrecedent) {
  QStringList ordre;
  // Records whether cursor 1 exists when the earlier hook runs, which proves that it runs before
  // the loading.
  DefinirCrochetInitialisation([&] { ordre << (PossedeCurseurEcran(1) ? "deja charges" : "precedent"); });
  EnregistrerControles();
  // Registration only extends the hook; nothing is loaded until the hook runs.
  EXPECT_FALSE(PossedeCurseurEcran(1));
  ExecuterCrochetInitialisation();
  EXPECT_EQ(ordre, QStringList{"precedent"});
  for (int numero = PremierCurseurNomme; numero <= DernierCurseurNomme; ++numero) {
    ASSERT_TRUE(PossedeCurseurEcran(numero)) << numero;
    EXPECT_EQ(CurseurEcran(numero).shape(), Qt::BitmapCursor) << numero;
  }
}

TEST_F(Curseurs, Numero33EstCtrlClicAvecSonPointChaud) {
  ASSERT_STREQ(NomsCurseurs[33], "CurseurCtrl+Clic");
  InstallerChargementCurseurs();
  ExecuterCrochetInitialisation();
  bool trouve = false;
  const QCursor attendu = ChargerCurseurRessource(QStringLiteral("CurseurCtrl+Clic"), &trouve);
  ASSERT_TRUE(trouve);
  QWidget controle;
  AppliquerCurseur(&controle, 33);
  EXPECT_EQ(controle.cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(controle.cursor().pixmap().toImage(), attendu.pixmap().toImage());
  EXPECT_EQ(controle.cursor().hotSpot(), QPoint(0, 0));
  EXPECT_EQ(CurseurEcran(5).hotSpot(), QPoint(15, 15));  // the double-headed arrow points at its centre
  // The colour key is see-through.
  EXPECT_EQ(controle.cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32).pixel(31, 0) >> 24, 0u);
}

TEST_F(Curseurs, UnCurseurAbsentDonneLaFleche) {
  // Starts as true, so that false afterwards proves the call wrote it.
  bool trouve = true;
  EXPECT_EQ(ChargerCurseurRessource(QStringLiteral("CurseurQuiNExistePas"), &trouve).shape(), Qt::ArrowCursor);
  EXPECT_FALSE(trouve);
  EXPECT_EQ(CurseurEcran(99).shape(), Qt::ArrowCursor);
  // The arrow returned for a missing resource can be stored under a number like any other cursor.
  DefinirCurseurEcran(36, ChargerCurseurRessource(QStringLiteral("CurseurQuiNExistePas")));
  QWidget controle;
  AppliquerCurseur(&controle, 36);
  EXPECT_EQ(controle.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
