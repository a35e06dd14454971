// The question to the support service: its telephone forms, its form
// offscreen, and the mail that reaches the loopback aiosmtpd server (suite
// CourrierAssistanceServeur, with the mail tests).

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/enveloppes/EditsSkin.h"
#include "controls/memo/SkinMemo.h"
#include "messaging/ecrans/DemandeParametresInternet.h"
#include "messaging/ecrans/FicheParametresInternet.h"
#include "messaging/reglages/ReglagesServicesWeb.h"
#include "messaging/support/CourrierAssistance.h"
#include "messaging/support/FicheEnvoiCourrierAssistance.h"
#include "messaging/support/LancementAssistance.h"
#include "messaging/tests/CourrierEssai.h"
#include "messaging/tests/MessagesEssai.h"
#include "messaging/tests/ServeurSmtpEssai.h"
#include "platform/reglages/MagasinRegistreFichier.h"
#include "platform/tls/SessionTLS.h"

namespace {

// The number is kept without its blanks and spaced out again by each formatter. The mail form puts
// a blank after every full pair of digits, so ten digits end with a blank, while 012 gives "01 2"
// because the last pair is not complete.
TEST(CourrierAssistance, LeTelephoneSeGardeSansBlancsEtSEcritParPaires) {
  TCourrierAssistance question;
  question.SetTelephone(QStringLiteral("01 23 45 67 89"));
  EXPECT_EQ(question.Telephone(), QStringLiteral("0123456789"));
  EXPECT_EQ(TCourrierAssistance::FormatageTelephonePourCourrier(question.Telephone()),
            QStringLiteral("01 23 45 67 89 "));
  // The display form leaves the digits together and ends this number with two blanks. An empty
  // number stays empty instead of turning into two lone blanks.
  EXPECT_EQ(TCourrierAssistance::FormatageTelephonePourAffichage(question.Telephone()),
            QStringLiteral("0123456789  "));
  EXPECT_EQ(TCourrierAssistance::FormatageTelephonePourAffichage(QString()), QString());
  EXPECT_EQ(TCourrierAssistance::FormatageTelephonePourCourrier(QStringLiteral("012")), QStringLiteral("01 2"));
}

TEST(CourrierAssistance, SansContactNiEtablissementNiTableauNiLigne) {
  TCourrierAssistanceKV question;
  question.Init();
  question.NomExpediteur = QStringLiteral("Jean");
  // A name made of blanks counts as missing, so its row is left out just as for an empty one.
  question.NomEtablissement = QStringLiteral("   ");
  question.Description = {QStringLiteral("x")};
  const QString corps = question.CorpsHtml();
  EXPECT_FALSE(corps.contains(QStringLiteral("Contact :")));
  EXPECT_FALSE(corps.contains(QStringLiteral("Établissement :")));
  question.NomContact = QStringLiteral("M. Martin");
  question.NomEtablissement = QStringLiteral("Lycée");
  // The same object is asked for its body again after the fields changed, so CorpsHtml has to
  // build the text from the present fields and not keep the first result. The contact comes first
  // in a table of its own rows.
  EXPECT_TRUE(question.CorpsHtml().contains(QStringLiteral("<Table>\r\n   <TR>\r\n      <TD>Contact :</TD>\r\n")));
  EXPECT_TRUE(question.CorpsHtml().contains(QStringLiteral("<TD>Établissement :</TD>\r\n      <TD><B>Lycée</B></TD>")));
}

TEST(CourrierAssistance, LesChampsObligatoiresSeVerifientDansLOrdre) {
  using E = TCourrierAssistance::TypeErreurConformiteInfos;
  TCourrierAssistance q;
  // A base name that leads to no file is reported before the empty fields, whereas a cleared name
  // passes. From there each step fills just the field that was reported, so the next result shows
  // which check follows: description, sender, telephone, e-mail.
  q.NomBase = QStringLiteral("/nulle/part.base");
  EXPECT_EQ(q.VerificationConformiteInfos(), E::TECIBase);
  q.NomBase.clear();
  EXPECT_EQ(q.VerificationConformiteInfos(), E::TECIDescription);
  q.Description = {QStringLiteral("panne")};
  EXPECT_EQ(q.VerificationConformiteInfos(), E::TECINomExpediteur);
  q.NomExpediteur = QStringLiteral("Jean");
  EXPECT_EQ(q.VerificationConformiteInfos(), E::TECITelephone);
  // Two digits are enough here: the check asks for a telephone, not for a complete number. In the
  // same way "a@b" passes as an e-mail address.
  q.SetTelephone(QStringLiteral("01"));
  EXPECT_EQ(q.VerificationConformiteInfos(), E::TECIEmail);
  q.EMailContact = QStringLiteral("a@b");
  EXPECT_EQ(q.VerificationConformiteInfos(), E::TECIAucun);
}

TEST(CourrierAssistance, UneDescriptionVideGardeLeFormulaireEtSonFocus) {
  test_messages::TMessagesVus messages;
  TCourrierAssistanceKV question;
  question.Init();
  TFicheEnvoiCourrierAssistance fiche;
  fiche.Initialiser(&question, 0);
  // isHidden is asked rather than isVisible because the form is not shown yet: at that moment
  // isVisible would be false for every child, whether or not Initialiser had hidden it.
  EXPECT_TRUE(fiche.PanelChoixFichier->isHidden());
  EXPECT_TRUE(fiche.PanelCaptureDEcran->isHidden());
  fiche.show();
  fiche.activateWindow();
  fiche.EditNomExpediteur->setText(QStringLiteral("Jean"));
  fiche.EditTelephone->setText(QStringLiteral("0123456789"));
  fiche.Envoyer();
  // A refused Envoyer leaves the form open for correction: one message, Valide still false, and
  // the focus moved to the field that is missing.
  EXPECT_FALSE(fiche.Valide());
  ASSERT_EQ(messages.Vus.size(), 1);
  EXPECT_EQ(messages.Vus[0].Texte, QStringLiteral("Un des champs obligatoires n'est pas rempli."));
  EXPECT_EQ(messages.Vus[0].Titre, QStringLiteral("Envoi impossible !"));
  // The widget is asserted first since the next line dereferences it.
  ASSERT_TRUE(fiche.focusWidget());
  EXPECT_EQ(fiche.focusWidget()->objectName(), QStringLiteral("MemoDescription"));
  fiche.MemoDescription->setPlainText(QStringLiteral("panne"));
  // The second attempt uses the same form with the description added, and the typed telephone is
  // then found in the question object. No e-mail address is typed in this test.
  fiche.Envoyer();
  EXPECT_TRUE(fiche.Valide());
  EXPECT_EQ(question.Telephone(), QStringLiteral("0123456789"));
}

// Runs the whole support question against the loopback server. The registry store, the web service
// settings and the two dialog hooks are global to the program, so SetUp replaces what it needs and
// TearDown puts it back for the next test.
class CourrierAssistanceServeur : public test_smtp::TEssaiServeurSmtp {
 protected:
  void SetUp() override {
    TEssaiServeurSmtp::SetUp();
    DefinirMagasinRegistre(&FMagasin);
    // The current settings are kept for TearDown, and the changes are made on a copy, so the
    // fields not named here keep their values.
    FReglages = ReglagesServicesWeb();
    TypeReglagesServicesWeb r = FReglages;
    r.AdresseAssistance = QStringLiteral("assistance@brenmoor.test");
    r.NumeroClient = QStringLiteral("4242");
    DefinirReglagesServicesWeb(r);
  }
  void TearDown() override {
    DefinirReglagesServicesWeb(FReglages);
    // The global pointer has to be dropped before FMagasin is destroyed with the fixture.
    DefinirMagasinRegistre(nullptr);
    // The hooks may hold lambdas that refer to local variables of a finished test, so they must
    // not outlive it.
    CrochetFormulaireAssistance() = nullptr;
    CrochetEditionParametres() = nullptr;
    TEssaiServeurSmtp::TearDown();
  }
  void SauverParametres(uint16_t port) {
    TypeParametresSmtp p = test_courrier::ParametresEssai();
    p.PortIpServeur = port;
    p.AvecAuthentification = true;
    p.Identifiant = test_smtp::CompteEssai;
    p.MotDePasse = test_smtp::MotDePasseEssai;
    p.TimeOut = 30000;
    SauverParametresSmtp(p);
  }

  // FDossier must stay declared before FMagasin, which takes its two paths from it. Destruction
  // runs the other way, so the store goes while the folder still exists.
  QTemporaryDir FDossier;
  TMagasinRegistreFichier FMagasin{FDossier.filePath(QStringLiteral("utilisateur")),
                                   FDossier.filePath(QStringLiteral("machine"))};
  TypeReglagesServicesWeb FReglages;
  test_messages::TMessagesVus FMessages;
};

TEST_F(CourrierAssistanceServeur, LaQuestionArriveEnHtmlAscii) {
  test_smtp::TServeurSmtpEssai serveur(*Certificats(), false);
  SauverParametres(serveur.Port());
  // The hook stands in for the user: LancerQuestionAssistance hands it the form, which it fills
  // and then confirms by calling the button's handler directly.
  CrochetFormulaireAssistance() = [](TFicheEnvoiCourrierAssistance* fiche) {
    fiche->EditNomExpediteur->setText(QStringLiteral("Jean Dupont"));
    fiche->EditTelephone->setText(QStringLiteral("01 23 45 67 89"));
    fiche->ValiderTelephone();
    fiche->MemoDescription->setPlainText(QStringLiteral("Réunion <b>annulée</b>\nSuite"));
    fiche->BtnValider->OnClick(fiche->BtnValider);
  };
  EXPECT_TRUE(LancerQuestionAssistance());
  // A second question that is only initialised supplies the subject, the version and the title
  // expected below, as these do not depend on what was typed.
  TCourrierAssistanceKV question;
  question.Init();
  const QByteArray courrier = serveur.Courrier(1);
  // The second line of the recorded envelope is the recipient, here the support address set in
  // SetUp.
  EXPECT_EQ(serveur.Enveloppe(1).split('\n').value(1), QByteArray("assistance@brenmoor.test"));
  const qsizetype debut = courrier.indexOf("<!DOCTYPE");
  ASSERT_GE(debut, 0) << courrier.constData();
  // The 7 is the length of "</html>", so the slice ends just after the closing tag: with debut at
  // 300 and the tag at 900, 607 bytes are taken.
  const QByteArray corps = courrier.mid(debut, courrier.indexOf("</html>") + 7 - debut);
  const QString version = question.GetTexteVersionLogiciel();
  // The expected body is pure ASCII: accents become entities, typed tags are escaped and the line
  // break becomes <br>. The title's first 11 characters, "Contrôleur " with its blank, are written
  // by hand as an entity, and mid(11) adds the rest.
  const QByteArray attendu =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<html>\r\n  <head>\r\n"
      "    <meta http-equiv=\"Content-Type\"\r\n      content=\"text/html; charset=us-ascii\">\r\n"
      "    <title>" + question.Sujet().toLatin1() + "</title>\r\n  </head>\r\n  <body>\r\n"
      "<Table>\r\n"
      "   <TR>\r\n      <TD>R&eacute;f&eacute;rence client :</TD>\r\n      <TD><B>4242</B></TD>\r\n   </TR>\r\n"
      "   <TR>\r\n      <TD>Exp&eacute;diteur :</TD>\r\n      <TD><B>Jean Dupont</B></TD>\r\n   </TR>\r\n"
      "   <TR>\r\n      <TD>Ligne directe :</TD>\r\n      <TD><B>01 23 45 67 89 </B></TD>\r\n   </TR>\r\n"
      "</Table>\r\n<br><br>\r\n"
      "<B>\r\nContr&ocirc;leur " + question.GetTitreLogiciel().mid(11).toLatin1() + "\r\n</B>\r\n"
      "<Table>\r\n"
      "   <TR>\r\n      <TD>Version du logiciel :</TD>\r\n      <TD><B>" + version.toLatin1() + "</B></TD>\r\n   </TR>\r\n"
      "</Table>\r\n<br><br>\r\n"
      "Description du probl&egrave;me :\r\n<br>\r\n"
      "<B><B>R&eacute;union &lt;b&gt;annul&eacute;e&lt;/b&gt;<br>\r\nSuite</B>\r\n</B>\r\n"
      "  </body>\r\n</html>";
  EXPECT_EQ(corps.toStdString(), attendu.toStdString());
  ASSERT_FALSE(FMessages.Vus.isEmpty());
  EXPECT_EQ(FMessages.Vus.last().Texte, QStringLiteral("Le courrier électronique a été envoyé avec succès."));
}

TEST_F(CourrierAssistanceServeur, UnTestEchoueSuiviDUnDialogueAnnuleRendFaux) {
  SauverParametres(1);
  int dialogues = 0;
  // The counter shows that the settings dialog is offered once after the failed connection.
  // Cancelling it ends the launch with false, and the question form is not reached.
  CrochetEditionParametres() = [&](TFicheParametresInternet* fiche) {
    ++dialogues;
    fiche->BtnAnnuler->OnClick(fiche->BtnAnnuler);
  };
  bool formulaire = false;
  CrochetFormulaireAssistance() = [&](TFicheEnvoiCourrierAssistance*) { formulaire = true; };
  EXPECT_FALSE(LancerQuestionAssistance());
  EXPECT_EQ(dialogues, 1);
  EXPECT_FALSE(formulaire);
  ASSERT_EQ(FMessages.Vus.size(), 1);
  // Only the two ends of the message are compared, because the text between them describes the
  // connection error and can vary.
  EXPECT_TRUE(FMessages.Vus[0].Texte.startsWith(QStringLiteral("La connexion avec le serveur SMTP a échoué (")));
  EXPECT_TRUE(FMessages.Vus[0].Texte.endsWith(QStringLiteral(" \r\nVeuillez compléter vos paramètres de connexion.")));
}

TEST_F(CourrierAssistanceServeur, DesParametresRefusesTerminentEnSilence) {
  // Nothing saved: the settings are incomplete and the dialog is refused.
  CrochetEditionParametres() = [](TFicheParametresInternet* fiche) { fiche->BtnAnnuler->OnClick(fiche->BtnAnnuler); };
  EXPECT_FALSE(LancerQuestionAssistance());
  // Unlike a failed connection, missing settings lead to the dialog without any message.
  EXPECT_TRUE(FMessages.Vus.isEmpty());
}

}  // namespace
