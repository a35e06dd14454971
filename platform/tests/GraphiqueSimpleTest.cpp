/*
 * Checks the Qt side of messages, progress and main windows, and the rule that decides when to run
 * offscreen. Message boxes are built and inspected but not run, and answers are taken in a state
 * where nothing can be shown, so no test waits for a user. Wait screens and windows are shown and
 * their state is read back.
 */
#include <gtest/gtest.h>

#include "foundation/tests/OutilsEssais.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWidget>
#include <limits>

#include "platform/graphique/EcranAttenteSimple.h"
#include "platform/graphique/EnvironnementGraphiqueQt.h"
#include "platform/graphique/GestionMessageSimpleQt.h"
#include "platform/graphique/PlateformeLinux.h"

namespace {

// Widgets need a live QApplication and Qt allows one at a time, so a test gets its own, destroyed
// after the widgets local to its body.
class GraphiqueSimple : public ::testing::Test {
 protected:
  void SetUp() override { qt = CreerApplicationQtEssai<QApplication>(); }
  std::unique_ptr<QApplication> qt;
};

// The button flags combine as bits. Fermer with Annuler leaves nothing to choose between and
// becomes a single Ok, and no flags also give Ok, so that the box can be closed.
TEST_F(GraphiqueSimple, ButtonsAndAnswers) {
  struct Cas {
    uint8_t boutons;
    QMessageBox::StandardButtons qt;
  };
  const Cas cas[] = {
      {BoutonsMessage::OuiNon, QMessageBox::Yes | QMessageBox::No},
      {BoutonsMessage::Fermer, QMessageBox::Close},
      {BoutonsMessage::Fermer | BoutonsMessage::Annuler, QMessageBox::Ok},
      {BoutonsMessage::Annuler | BoutonsMessage::Reessayer, QMessageBox::Cancel | QMessageBox::Retry},
      {BoutonsMessage::OuiATous | BoutonsMessage::NonATous, QMessageBox::YesToAll | QMessageBox::NoToAll},
      {0, QMessageBox::Ok},
  };
  // The int cast makes a failure print a number; a uint8_t would be printed as a character.
  for (const Cas& c : cas) EXPECT_EQ(TGestionMessageSimpleQt::BoutonsQt(c.boutons), c.qt) << int(c.boutons);
  EXPECT_EQ(TGestionMessageSimpleQt::ResultatModalDe(QMessageBox::Yes), ResultatModal::Oui);
  EXPECT_EQ(TGestionMessageSimpleQt::ResultatModalDe(QMessageBox::Ok), ResultatModal::Ok);
  EXPECT_EQ(TGestionMessageSimpleQt::ResultatModalDe(QMessageBox::NoToAll), ResultatModal::NonATous);
  EXPECT_EQ(TGestionMessageSimpleQt::ResultatModalDe(QMessageBox::Close), ResultatModal::Fermer);
}

TEST_F(GraphiqueSimple, NobodyToAnswerOffscreen) {
  const IPtr<IGestionMessageSimple> gestionnaire(Creer<TGestionMessageSimpleQt>(true));
  EXPECT_TRUE(gestionnaire->GetOption());
  EXPECT_FALSE(TGestionMessageSimpleQt::PeutAfficher());
  // With nobody to answer, a yes/no question gets Non, so the deletion asked about is not
  // confirmed.
  EXPECT_EQ(gestionnaire->AfficherMessage(true, "Supprimer ?", "", GenreMessage::Confirmation, BoutonsMessage::OuiNon,
                                          nullptr, false, true),
            ResultatModal::Non);
  // Not to be shown: 1 for errors and the assistant, 6 otherwise.
  EXPECT_EQ(gestionnaire->AfficherMessage(false, "x", "", GenreMessage::Erreur, 0, nullptr, false, true), 1);
  EXPECT_EQ(gestionnaire->AfficherMessage(false, "x", "", GenreMessage::Assistant, 0, nullptr, false, true), 1);
  EXPECT_EQ(gestionnaire->AfficherMessage(false, "x", "", GenreMessage::Information, 0, nullptr, false, true), 6);
  // The caller owns the box. Fermer alone keeps its Close button, unlike Fermer with Annuler
  // above.
  std::unique_ptr<QMessageBox> boite(
      TGestionMessageSimpleQt::ConstruireBoite("Base absente", "", GenreMessage::Erreur, BoutonsMessage::Fermer));
  EXPECT_EQ(boite->icon(), QMessageBox::Critical);
  EXPECT_EQ(boite->text(), "Base absente");
  EXPECT_EQ(boite->standardButtons(), QMessageBox::Close);
}

TEST_F(GraphiqueSimple, TheStackIsRegisteredOnce) {
  EnregistrerGestionMessageSimpleQt();
  const IPtr<IPileGestionMessageSimple> pile = GetPileGestionMessageSimple();
  ASSERT_TRUE(pile);
  // A second registration must keep the first stack: the pointers are compared, so an equal but
  // new object would fail.
  EnregistrerGestionMessageSimpleQt();
  EXPECT_EQ(GetPileGestionMessageSimple().get(), pile.get());
  EXPECT_TRUE(pile->GetOption() == false);
  // The registration is process-wide, so it is withdrawn before the test ends.
  RetirerGestionMessageSimple();
  EXPECT_FALSE(GetPileGestionMessageSimple());
}

TEST_F(GraphiqueSimple, TheWaitScreenCountsItsSteps) {
  const IPtr<IProgression> progression(Creer<TEcranAttenteSimple>("Copie"));
  progression->SetValeurMax(3);
  progression->SetValeur(0);
  progression->SetTexte("Copie des fichiers");
  // From 0 this gives 1; the next step of 5 would give 6 and is held at the maximum of 3.
  progression->Avancer(1);
  progression->Avancer(5);
  // GetValeur() and Dialogue() are called on the concrete class. The cast holds because the object
  // was created as that type, and progression still owns it.
  auto* ecran = static_cast<TEcranAttenteSimple*>(progression.get());
  EXPECT_EQ(ecran->GetValeur(), 3);
  // In 32 bits, 3 + 4294967295 wraps round to 2, so getting 3 shows that the limit is applied
  // without overflow.
  progression->Avancer(std::numeric_limits<uint32_t>::max());
  EXPECT_EQ(ecran->GetValeur(), 3);
  progression->SetValeur(0);
  EXPECT_EQ(ecran->GetValeur(), 0);
  progression->SetOptions(2);
  EXPECT_EQ(progression->GetOptions(), 2u);
  ASSERT_TRUE(ecran->Dialogue());
  // Setting values and text does not open the dialog; only Afficher() does, and the text set
  // earlier must then be on its label.
  EXPECT_FALSE(ecran->Dialogue()->isVisible());
  progression->Afficher();
  EXPECT_TRUE(ecran->Dialogue()->isVisible());
  EXPECT_EQ(ecran->Dialogue()->labelText(), "Copie des fichiers");
  progression->Masquer();
  EXPECT_FALSE(ecran->Dialogue()->isVisible());
}

TEST_F(GraphiqueSimple, TheMainFormIsShownMinimisedWhenItsStateSaysSo) {
  TEnvironnementGraphiqueQt fenetres;
  QWidget normale, reduite;
  reduite.setWindowState(Qt::WindowMinimized);
  fenetres.AfficherFichePrincipale(&normale);
  fenetres.AfficherFichePrincipale(&reduite);
  EXPECT_TRUE(normale.isVisible());
  EXPECT_TRUE(reduite.isVisible());
  EXPECT_TRUE(reduite.isMinimized());
  // The method takes any QObject. One that is not a widget has nothing to show, and the call only
  // has to return.
  QObject pasUneFenetre;
  fenetres.AfficherFichePrincipale(&pasUneFenetre);
  fenetres.PreparerFermeture();
}

// Service mode wins even over a named platform and a display. Otherwise one of the three is enough
// to stay on screen: a platform name, an X display or a Wayland display.
TEST(PlateformeLinux, OffscreenInServiceModeOrWithoutDisplay) {
  struct Cas {
    bool service;
    QString plateforme, display, wayland;
    bool horsEcran;
  };
  const Cas cas[] = {
      {true, "xcb", ":0", "", true},       {false, "", "", "", true},     {false, "", ":0", "", false},
      {false, "", "", "wayland-0", false}, {false, "xcb", "", "", false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(DoitEtreHorsEcran(c.service, c.plateforme, c.display, c.wayland), c.horsEcran)
        << c.service << c.plateforme.toStdString() << c.display.toStdString();
}

}  // namespace
