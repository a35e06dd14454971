// Enabling a container passes the state down, through the containers inside it.

#include <gtest/gtest.h>

#include "controls/activation/TransmetteurActivation.h"
#include "controls/tests/OutilsControles.h"

namespace {

// A container that can refuse to relay. With `relaie` false it is enabled and disabled like any
// other child, but its own children are not touched.
class ConteneurEssai : public QWidget, public TImplementeTransmetteurActivable {
 public:
  explicit ConteneurEssai(QWidget* parent, bool relaie = true)
      : QWidget(parent), TImplementeTransmetteurActivable(this), FRelaie(relaie) {}

 protected:
  bool RelaieActivation() const override { return FRelaie; }

 private:
  bool FRelaie;
};

// panel > plain > plain > button; panel > box (not relaying) > two buttons, one disabled by itself.
struct ArbreActivation : testing::Test {
  // Must stay the first member, since the widgets below take it as their parent while they are
  // built. It also deletes them through Qt's ownership.
  ConteneurEssai panel{nullptr};
  QWidget* plain1 = new QWidget(&panel);
  QWidget* plain2 = new QWidget(plain1);
  QWidget* bouton = new QWidget(plain2);
  ConteneurEssai* boite = new ConteneurEssai(&panel, false);
  QWidget* dansBoite = new QWidget(boite);
  QWidget* desactiveDansBoite = new QWidget(boite);
  int activations = 0;

  void SetUp() override {
    desactiveDansBoite->setEnabled(false);
    // Counts the notices, which come on enabling and not on disabling.
    panel.SetSurActivation([this](QObject* expediteur) {
      EXPECT_EQ(expediteur, &panel);
      ++activations;
    });
  }
};

TEST_F(ArbreActivation, DisablingReachesEveryDepthButNotIntoANonRelayingBox) {
  panel.SetActivation(false);
  EXPECT_TRUE(bouton->testAttribute(Qt::WA_ForceDisabled));
  EXPECT_TRUE(plain1->testAttribute(Qt::WA_ForceDisabled));
  EXPECT_TRUE(boite->testAttribute(Qt::WA_ForceDisabled));
  // The box's child looks disabled because its parent is, but it was not disabled itself, so it
  // comes back with the box.
  EXPECT_FALSE(dansBoite->testAttribute(Qt::WA_ForceDisabled));
  EXPECT_EQ(activations, 0);

  panel.SetActivation(true);
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(bouton->isEnabled());
  EXPECT_TRUE(boite->isEnabled());
  EXPECT_TRUE(dansBoite->isEnabled());
  // Its own setting survives because the relay stops at the box.
  EXPECT_FALSE(desactiveDansBoite->isEnabled());
}

// The opposite case: this button is within reach of the relay, which overwrites its own setting.
// The panel was already enabled, so the state must be passed on even when it does not change.
TEST_F(ArbreActivation, AnExplicitlyDisabledControlComesBackUnderARelay) {
  bouton->setEnabled(false);
  panel.SetActivation(true);
  EXPECT_TRUE(bouton->isEnabled());
}

TEST_F(ArbreActivation, ExceptionsKeepTheirStateAndTheirSubtree) {
  // An exception shields what is below it as well: the button two levels under plain1 stays
  // enabled, while the box beside it is disabled.
  TBRTransmetteurActivation::TransmettreActivation(&panel, false, {plain1});
  EXPECT_TRUE(plain1->isEnabled());
  EXPECT_TRUE(bouton->isEnabled());
  EXPECT_FALSE(boite->isEnabled());
}

TEST(TransmetteurActivation, AnEmptyContainerOnlyRepaints) {
  ConteneurEssai vide(nullptr);
  int activations = 0;
  vide.SetSurActivation([&activations](QObject*) { ++activations; });
  vide.SetActivation(false);
  vide.SetActivation(true);
  // One notice for the two calls, from the enabling.
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(vide.isEnabled());
}

}  // namespace
