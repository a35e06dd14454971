// The password dialog over a real user base: the states that enable the
// fields, the check of the current password on Enter only, the attempts
// counted for the process, the refusals; the dialog offscreen.

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "controller/motdepasse/EcranMotDePasse.h"
#include "controller/tests/EnvironnementEcransControleur.h"
#include "controls/boutons/BRbsSkinButton.h"
#include "controls/enveloppes/EditsSkin.h"

namespace {

// Tests the change of password first through its input logic alone, then through the dialog with
// real key strokes. The login, the current password and the two new entries determine a state
// number, and Enter on the current password is the step that verifies it. Wrong attempts are
// counted in a static shared by all openings, so the fixture resets it around each test. The
// stored password, read back from the base, decides whether a change took place.
const QString ActuelIncorrect = QStringLiteral("Mot de passe actuel incorrect !");

class MotDePasse : public testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  // Gives the test its full three attempts, whatever an earlier one used up.
  void SetUp() override { TSaisieMotDePasse::ReinitialiserEssais(); }
  void TearDown() override {
    TSaisieMotDePasse::ReinitialiserEssais();
    TBRCustomBoiteDeDialogue::CrochetAffichageModal() = nullptr;
  }
  // Reads the supervisor's password, the account changed in these tests.
  QString MotDePasseStocke() const { return Env.E.Base->Utilisateurs().Lire(Env.Superviseur).MotDePasse.GetValeur(); }
  TEcransControleurEssai Env;
};

TEST_F(MotDePasse, TheCurrentPasswordCountsOnlyOnceCheckedAndRegardlessOfCase) {
  TSaisieMotDePasse s;
  s.SetLogin(QStringLiteral("SPR"));
  // State 1 is a known login whose current password is not verified. The test goes on to 2,
  // verified but with new entries that differ, 3, verified with entries that match, and 0 for an
  // unknown login.
  EXPECT_EQ(s.EtatSaisie(), 1);
  EXPECT_EQ(s.NumeroUtilisateur(), Env.Superviseur);
  s.SetAncien(QStringLiteral("maitre"));
  EXPECT_EQ(s.EtatSaisie(), 1);  // typed, not yet checked
  // The stored password is MAITRE, so the check ignores case.
  EXPECT_EQ(s.EntreeAncien().Reponse, TReponseSaisieMDP::FocusNouveau);
  EXPECT_EQ(s.EtatSaisie(), 3);  // both new fields empty: they match
  s.SetNouveau(QStringLiteral("NEUF"));
  EXPECT_EQ(s.EtatSaisie(), 2);
  EXPECT_EQ(s.EntreeConfirmation().Message,
            QStringLiteral("La confirmation ne correspond pas au nouveau mot de passe !"));
  s.SetConfirmation(QStringLiteral("NEUF"));
  EXPECT_EQ(s.EtatSaisie(), 3);
  s.SetAncien(QStringLiteral("maitr"));
  EXPECT_EQ(s.EtatSaisie(), 1);  // a change drops the check
  s.SetLogin(QStringLiteral("INCONNU"));
  EXPECT_EQ(s.EtatSaisie(), 0);
  // The wrong text "maitr" was typed but never submitted with Enter, so no attempt was used.
  EXPECT_EQ(TSaisieMotDePasse::EssaisRestants(), 3);
}

TEST_F(MotDePasse, WrongChecksAreCountedForTheProcessAndTheThirdCancels) {
  {
    TSaisieMotDePasse s;
    s.SetLogin(QStringLiteral("SPR"));
    s.SetAncien(QStringLiteral("FAUX"));
    const TResultatSaisieMDP r = s.EntreeAncien();
    EXPECT_EQ(r.Reponse, TReponseSaisieMDP::Message);
    EXPECT_EQ(r.Message, ActuelIncorrect);
  }
  TSaisieMotDePasse s;  // another opening goes on counting
  s.SetLogin(QStringLiteral("SPR"));
  s.SetAncien(QStringLiteral("FAUX"));
  EXPECT_EQ(s.EntreeAncien().Reponse, TReponseSaisieMDP::Message);
  // Enter again on the same text counts as another attempt: the first object took the count from 3
  // to 2, this one to 1 and now to 0, which cancels.
  EXPECT_EQ(s.EntreeAncien().Reponse, TReponseSaisieMDP::MessageEtAnnuler);
  EXPECT_EQ(TSaisieMotDePasse::EssaisRestants(), 0);
  EXPECT_EQ(MotDePasseStocke(), QStringLiteral("MAITRE"));
}

TEST_F(MotDePasse, ValidationStoresAnUpperCasedPasswordAndRefusesAnEmptyOne) {
  TSaisieMotDePasse s;
  s.SetLogin(QStringLiteral("SPR"));
  s.SetAncien(QStringLiteral("MAITRE"));
  ASSERT_EQ(s.EntreeAncien().Reponse, TReponseSaisieMDP::FocusNouveau);
  // Two empty new entries match and give state 3, so validation needs its own test for an empty
  // password.
  const TResultatSaisieMDP vide = s.Valider();
  EXPECT_EQ(vide.Reponse, TReponseSaisieMDP::Message);
  EXPECT_EQ(vide.Message, QStringLiteral("Le nouveau mot de passe ne peut pas être vide !"));
  EXPECT_EQ(MotDePasseStocke(), QStringLiteral("MAITRE"));
  s.SetNouveau(QStringLiteral("neuf"));
  s.SetConfirmation(QStringLiteral("neuf"));
  EXPECT_EQ(s.Valider().Reponse, TReponseSaisieMDP::Valide);
  EXPECT_EQ(MotDePasseStocke(), QStringLiteral("NEUF"));
}

TEST_F(MotDePasse, AUserWhosePasswordIsLockedClosesTheDialog) {
  const uint32_t n = Env.Utilisateur(QStringLiteral("DUPONT"), QStringLiteral("SECRET"), false);
  // Takes away the user's right to change this password.
  Env.E.Utilisateurs()->ModifierMDPModifiable(n, false);
  TSaisieMotDePasse s;
  s.SetLogin(QStringLiteral("DUPONT"));
  const TResultatSaisieMDP r = s.ToucheLogin(false);
  EXPECT_EQ(r.Reponse, TReponseSaisieMDP::MessageEtAnnuler);
  EXPECT_EQ(r.Message, QStringLiteral("Le mot de passe de cet utilisateur n'est pas modifiable !"));
  s.SetAncien(QStringLiteral("SECRET"));
  // Even the right password is turned down for a locked user, and the state stays at 1.
  EXPECT_EQ(s.EntreeAncien().Reponse, TReponseSaisieMDP::MessageEtAnnuler);
  EXPECT_EQ(s.EtatSaisie(), 1);
  EXPECT_EQ(s.ToucheLogin(true).Reponse, TReponseSaisieMDP::MessageEtAnnuler);
  // The refusal belongs to the login and not to the dialog: switching to SPR lets the entry go on.
  s.SetLogin(QStringLiteral("SPR"));
  EXPECT_EQ(s.ToucheLogin(true).Reponse, TReponseSaisieMDP::FocusAncien);
}

TEST_F(MotDePasse, TheDialogEnablesItsFieldsByStateAndStoresThePassword) {
  TEcranMotDePasse fiche;
  // The hook plays the user while Executer is running, so it must be installed before that call.
  TBRCustomBoiteDeDialogue::CrochetAffichageModal() = [&](TBRCustomBoiteDeDialogue*) {
    EXPECT_EQ(fiche.Caption(), QStringLiteral("Édition du mot de passe"));
    EXPECT_EQ(fiche.LUserName->text(), QStringLiteral("Code utilisateur :"));
    EXPECT_EQ(fiche.LConfirmation->text(), QStringLiteral("Confirmation du nouveau :"));
    EXPECT_EQ(fiche.PUserName->text(), QStringLiteral("SPR"));
    EXPECT_FALSE(fiche.PUserName->isEnabled());
    EXPECT_TRUE(fiche.POldPassword->isEnabled());
    EXPECT_FALSE(fiche.PNewPassword->isEnabled());
    EXPECT_FALSE(fiche.BValider->isEnabled());
    // The field itself shows capitals, so what is seen matches the form that is stored.
    QTest::keyClicks(fiche.POldPassword, QStringLiteral("maitre"));
    EXPECT_EQ(fiche.POldPassword->text(), QStringLiteral("MAITRE"));
    EXPECT_FALSE(fiche.PNewPassword->isEnabled());
    QTest::keyClick(fiche.POldPassword, Qt::Key_Return);
    EXPECT_TRUE(fiche.PNewPassword->isEnabled());
    QTest::keyClicks(fiche.PNewPassword, QStringLiteral("neuf"));
    EXPECT_FALSE(fiche.BValider->isEnabled());
    QTest::keyClicks(fiche.PConfirmation, QStringLiteral("neuf"));
    EXPECT_TRUE(fiche.BValider->isEnabled());
    // Enter on the confirmation validates and closes the dialog, with no click on the button.
    QTest::keyClick(fiche.PConfirmation, Qt::Key_Return);
  };
  EXPECT_EQ(fiche.Executer(), TEcranMotDePasse::Valide);
  EXPECT_EQ(MotDePasseStocke(), QStringLiteral("NEUF"));
  EXPECT_TRUE(Env.Messages().isEmpty());
}

TEST_F(MotDePasse, ThreeWrongEntersInTheDialogCancelIt) {
  TEcranMotDePasse fiche;
  TBRCustomBoiteDeDialogue::CrochetAffichageModal() = [&](TBRCustomBoiteDeDialogue*) {
    QTest::keyClicks(fiche.POldPassword, QStringLiteral("faux"));
    // Stops as soon as the dialog closes, so no key is sent to a hidden field.
    for (int i = 0; i < 3 && fiche.isVisible(); ++i) QTest::keyClick(fiche.POldPassword, Qt::Key_Return);
  };
  EXPECT_EQ(fiche.Executer(), TEcranMotDePasse::Annule);
  // The third failure also shows its message before the dialog cancels.
  EXPECT_EQ(Env.Messages(), (QStringList{ActuelIncorrect, ActuelIncorrect, ActuelIncorrect}));
  EXPECT_EQ(MotDePasseStocke(), QStringLiteral("MAITRE"));
}

}  // namespace
