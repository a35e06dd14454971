// The internet-parameters dialog offscreen: its checks, the profiles, the
// answers of EditerParametres; and its SMTP test against the loopback
// aiosmtpd server (suite FicheParametresInternetServeur, with the mail tests).

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/cases/BRCheckBox.h"
#include "controls/cases/BRRadioButton.h"
#include "controls/enveloppes/EditsSkin.h"
#include "controls/enveloppes/SliderSkin.h"
#include "messaging/ecrans/DemandeParametresInternet.h"
#include "messaging/ecrans/FicheParametresInternet.h"
#include "messaging/tests/CourrierEssai.h"
#include "messaging/tests/MessagesEssai.h"
#include "messaging/tests/ServeurSmtpEssai.h"
#include "messaging/web/OuvertureAdresse.h"
#include "platform/tls/SessionTLS.h"

namespace {

// Valid, complete settings on which the tests of this file build, so that a test can break or add
// one thing at a time. The time-out is in milliseconds: 20000 shows as 20 on the dialog's slider.
// The port is neither the 25 that replaces an empty field nor the profile's 465, so a value that
// was not copied shows.
TypeParametresSmtp ParametresFiche() {
  TypeParametresSmtp p = test_courrier::ParametresEssai();
  p.NomServeur = QStringLiteral("smtp.ecole.fr");
  p.PortIpServeur = 587;
  p.AdresseReponse = QStringLiteral("secretariat@ecole.fr");
  p.TimeOut = 20000;
  return p;
}

// Its host, port, time-out, TLS and account differ from those of ParametresFiche, so each value
// taken from the profile can be told from the one it replaces. It also carries a sender name,
// "Profil", which must not reach the dialog.
TypeProfilMessagerie ProfilAcademie() {
  TypeProfilMessagerie profil;
  profil.Identifiant = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
  profil.Nom = QStringLiteral("Académie");
  profil.Parametres = TypeParametresSmtp::Vide();
  profil.Parametres.NomServeur = QStringLiteral("smtp.academie.fr");
  profil.Parametres.PortIpServeur = 465;
  profil.Parametres.TimeOut = 45000;
  profil.Parametres.TLSImplicite = true;
  profil.Parametres.AvecAuthentification = true;
  profil.Parametres.Identifiant = QStringLiteral("compte");
  profil.Parametres.MotDePasse = QStringLiteral("secret");
  profil.Parametres.NomExpediteur = QStringLiteral("Profil");
  return profil;
}

// A service in memory: the list given at construction comes back as it is, and the three writing
// calls do nothing, since these tests only choose a profile.
class TServiceProfilsEssai : public TImplemente<TObjetInterfacable, IServiceProfilsMessagerie> {
 public:
  explicit TServiceProfilsEssai(TArrayProfilMessagerie profils) : TImplemente(true), FProfils(std::move(profils)) {}
  TArrayProfilMessagerie RecupererListe() override { return FProfils; }
  void AjouterProfil(const TypeProfilMessagerie&) override {}
  void ModifierProfil(const QString&, const TypeProfilMessagerie&) override {}
  void SupprimerProfil(const QString&) override {}

 private:
  TArrayProfilMessagerie FProfils;
};

class FicheParametresInternet : public testing::Test {
 protected:
  // Collects the messages shown during a test in Vus, so a refusal is checked by its count and its
  // text.
  test_messages::TMessagesVus FMessages;
};

TEST_F(FicheParametresInternet, UnPortVideDevientVingtCinqEtUnPortIncorrectEstRefuse) {
  TFicheParametresInternet fiche;
  fiche.AfficherParametres(ParametresFiche());
  // An empty port is not an error: Valider writes 25 into the field itself, then accepts the form.
  fiche.Frame()->EditPortSmtp->clear();
  fiche.Valider();
  EXPECT_TRUE(fiche.Valide());
  EXPECT_EQ(fiche.Frame()->EditPortSmtp->text(), QStringLiteral("25"));
  EXPECT_EQ(fiche.LireParametres().PortIpServeur, 25);
  // One text that is no number, one number above 65535 and one below 1. Each gets a new dialog, so
  // the state left by one case cannot answer for the next.
  for (const QString& port : {QStringLiteral("abc"), QStringLiteral("70000"), QStringLiteral("0")}) {
    TFicheParametresInternet autre;
    autre.AfficherParametres(ParametresFiche());
    autre.Frame()->EditPortSmtp->setText(port);
    FMessages.Vus.clear();
    autre.Valider();
    EXPECT_FALSE(autre.Valide());
    ASSERT_EQ(FMessages.Vus.size(), 1);
    EXPECT_EQ(FMessages.Vus[0].Texte,
              QStringLiteral("Le numéro de port « ") + port + QStringLiteral(" » n'est pas valide : un nombre de 1 à 65535 est attendu."));
    // Reading refused values throws and returns no partial record, even for "70000", which is a
    // number. A caller has to see Valide() true before reading.
    EXPECT_THROW((void)autre.LireParametres(), EConvertError);
  }
}

TEST_F(FicheParametresInternet, UnChampObligatoireVideGardeLaFicheEtPrendLeFocus) {
  // One way of making a mandatory field missing, the message it must give and the object name of
  // the field that must then hold the focus.
  struct TCas {
    std::function<void(TFicheParametresInternet&)> Vider;
    const char* Message;
    const char* Champ;
  };
  // Two cases clear nothing: ticking the copies box or the authentication box makes mandatory a
  // field that is still empty. The server case uses two spaces, which must count as empty.
  const TCas cas[] = {
      {[](TFicheParametresInternet& f) { f.EditName->clear(); }, "Vous devez spécifier le nom de l'expéditeur.",
       "EditName"},
      {[](TFicheParametresInternet& f) { f.EditEmail->clear(); },
       "Vous devez spécifier l'adresse électronique de l'expéditeur.", "EditEmail"},
      {[](TFicheParametresInternet& f) { f.CBConserverUneCopie->SetChecked(true); },
       "Vous devez spécifier l'adresse électronique de destination des copies.", "EditAdresseDesCopies"},
      {[](TFicheParametresInternet& f) { f.Frame()->EditSmtp->setText(QStringLiteral("  ")); },
       "Vous devez spécifier le nom ou l'adresse IP du serveur de messagerie.", "EditSmtp"},
      {[](TFicheParametresInternet& f) { f.Frame()->CheckBoxRequiertAuthentification->SetChecked(true); },
       "Vous devez spécifier un identifiant pour la connexion au serveur de messagerie.", "EditNomCompteSMTP"},
  };
  for (const TCas& c : cas) {
    TFicheParametresInternet fiche;
    fiche.AfficherParametres(ParametresFiche());
    // Shown and activated before the check, because the test reads which widget holds the focus
    // afterwards.
    fiche.show();
    fiche.activateWindow();
    c.Vider(fiche);
    FMessages.Vus.clear();
    fiche.Valider();
    EXPECT_FALSE(fiche.Valide()) << c.Message;
    // ASSERT here, since the next line indexes the list and would read past its end if no message
    // had come.
    ASSERT_EQ(FMessages.Vus.size(), 1);
    EXPECT_EQ(FMessages.Vus[0].Texte, QString::fromUtf8(c.Message));
    ASSERT_TRUE(fiche.focusWidget());
    EXPECT_EQ(fiche.focusWidget()->objectName(), QString::fromLatin1(c.Champ));
  }
}

TEST_F(FicheParametresInternet, LesValeursFontLAllerRetour) {
  TFicheParametresInternet fiche;
  // The optional parts are switched on as well, copies and authentication included, so that the
  // comparison below covers them too.
  TypeParametresSmtp p = ParametresFiche();
  p.ConserverUneCopie = true;
  p.AdresseDesCopies = QStringLiteral("copies@ecole.fr");
  p.AvecAuthentification = true;
  p.Identifiant = QStringLiteral("jd");
  p.MotDePasse = QStringLiteral("mdp");
  p.IgnorerStartTls = true;
  fiche.AfficherParametres(p);
  // 20000 ms divided by 1000 gives 20 on the slider. Reading back multiplies again, so whole
  // seconds survive the round trip.
  EXPECT_EQ(fiche.Frame()->RegletteTimeout->value(), 20);
  EXPECT_EQ(fiche.Frame()->LabelValeurTimeout->text(), QStringLiteral("20 secondes"));
  EXPECT_TRUE(fiche.Frame()->rbIgnorerStartTls->Checked());
  EXPECT_TRUE(fiche.Frame()->PanelAuthentificationSMTP->isEnabled());
  // The whole record is compared, so a value lost on display or on reading fails here without a
  // check of its own.
  EXPECT_EQ(fiche.LireParametres(), p);
  fiche.Frame()->CheckBoxRequiertAuthentification->SetChecked(false);
  EXPECT_FALSE(fiche.Frame()->PanelAuthentificationSMTP->isEnabled());
}

TEST_F(FicheParametresInternet, SansInterlocuteurHuitNiBoutonNiProfil) {
  TypeParametresSmtp p = ParametresFiche();
  bool vu = false;
  // EditerParametres calls this hook with the dialog it has built, which lets the test act as the
  // user. The flag proves that the hook ran; otherwise the expectations inside would be skipped
  // without a failure.
  CrochetEditionParametres() = [&](TFicheParametresInternet* fiche) {
    vu = true;
    EXPECT_TRUE(fiche->BtnRecuperationProfils->isHidden());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1, then a gap of 4. With a
    // top of 10 and a height of 20, bottom() is 29 and the frame starts at 34.
    EXPECT_EQ(fiche->Frame()->y(), fiche->PuceParametresServeurSMTP->geometry().bottom() + 1 + 4);
    fiche->BtnAnnuler->OnClick(fiche->BtnAnnuler);
  };
  EXPECT_FALSE(EditerParametres(p, nullptr));
  // The hook outlives the test and holds a reference to the local vu, so it is removed before that
  // variable goes.
  CrochetEditionParametres() = nullptr;
  EXPECT_TRUE(vu);
}

TEST_F(FicheParametresInternet, UnProfilRemplaceLeServeurEtPasLExpediteur) {
  TFicheParametresInternet fiche;
  fiche.AfficherParametres(ParametresFiche());
  // The frame's position without the button, the reference for both moves below.
  const int hautSansBouton = fiche.Frame()->y();
  // One profile is enough to show the button, and the frame moves down by the button's height plus
  // a gap of 4.
  fiche.SetServiceProfils(IPtr<IServiceProfilsMessagerie>(Creer<TServiceProfilsEssai>(TArrayProfilMessagerie{ProfilAcademie()})));
  EXPECT_FALSE(fiche.BtnRecuperationProfils->isHidden());
  EXPECT_EQ(fiche.Frame()->y(), hautSansBouton + fiche.BtnRecuperationProfils->height() + 4);
  fiche.ChoisirProfil(0);
  const TypeParametresSmtp lu = fiche.LireParametres();
  // Binding the reference to a member of the temporary keeps the whole profile alive until the end
  // of the test.
  const TypeParametresSmtp& profil = ProfilAcademie().Parametres;
  EXPECT_EQ(lu.NomServeur, profil.NomServeur);
  EXPECT_EQ(lu.PortIpServeur, profil.PortIpServeur);
  EXPECT_EQ(lu.TimeOut, profil.TimeOut);
  EXPECT_EQ(lu.TLSImplicite, true);
  EXPECT_EQ(lu.IgnorerStartTls, false);
  EXPECT_EQ(lu.AvecAuthentification, true);
  EXPECT_EQ(lu.Identifiant, profil.Identifiant);
  EXPECT_EQ(lu.MotDePasse, profil.MotDePasse);
  // The profile's sender is "Profil", yet the three sender fields keep what the dialog held before
  // the choice.
  EXPECT_EQ(lu.NomExpediteur, ParametresFiche().NomExpediteur);
  EXPECT_EQ(lu.AdresseExpediteur, ParametresFiche().AdresseExpediteur);
  EXPECT_EQ(lu.AdresseReponse, ParametresFiche().AdresseReponse);
  // A service without profiles: no button again.
  fiche.SetServiceProfils(IPtr<IServiceProfilsMessagerie>(Creer<TServiceProfilsEssai>(TArrayProfilMessagerie{})));
  EXPECT_TRUE(fiche.BtnRecuperationProfils->isHidden());
  // The frame returns to its first position exactly: the shift is undone and does not add up over
  // successive services.
  EXPECT_EQ(fiche.Frame()->y(), hautSansBouton);
}

TEST_F(FicheParametresInternet, AnnulerLaisseLEnregistrementEtValiderLeConfirme) {
  TypeParametresSmtp p = ParametresFiche();
  // Starts unconfirmed, so that the true value found at the end can only come from the validation.
  p.Confirmes = false;
  const TypeParametresSmtp avant = p;
  CrochetEditionParametres() = [](TFicheParametresInternet* fiche) {
    fiche->EditName->setText(QStringLiteral("Autre"));
    fiche->BtnAnnuler->OnClick(fiche->BtnAnnuler);
  };
  EXPECT_FALSE(EditerParametres(p, nullptr));
  // The dialog works on its own copy of the values: the name typed before cancelling is not in the
  // caller's record.
  EXPECT_EQ(p, avant);
  CrochetEditionParametres() = [](TFicheParametresInternet* fiche) {
    fiche->EditName->setText(QStringLiteral("Autre"));
    fiche->BtnValider->OnClick(fiche->BtnValider);
  };
  EXPECT_TRUE(EditerParametres(p, nullptr));
  CrochetEditionParametres() = nullptr;
  EXPECT_TRUE(p.Confirmes);
  EXPECT_EQ(p.NomExpediteur, QStringLiteral("Autre"));
}

TEST_F(FicheParametresInternet, DesParametresNonConfirmesNeSeTestentPas) {
  TFicheParametresInternet fiche;
  TypeParametresSmtp p = ParametresFiche();
  p.Confirmes = false;
  fiche.AfficherParametres(p);
  try {
    fiche.TesterSmtp(Qt::NoModifier);
    // Reached only if nothing was thrown; without it a test that ran to the server would pass.
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Les paramètres d'envoi des e-mails sont incomplets."));
  }
  // The exception is the sole answer; no message is shown besides it.
  EXPECT_TRUE(FMessages.Vus.isEmpty());
}

class FicheParametresInternetServeur : public test_smtp::TEssaiServeurSmtp {
 protected:
  // Settings the loopback server accepts. The port is a parameter because it is known only once
  // the server runs.
  TypeParametresSmtp Parametres(uint16_t port) const {
    TypeParametresSmtp p = ParametresFiche();
    p.NomServeur = QStringLiteral("127.0.0.1");
    p.PortIpServeur = port;
    p.AvecAuthentification = true;
    p.Identifiant = test_smtp::CompteEssai;
    p.MotDePasse = test_smtp::MotDePasseEssai;
    return p;
  }
  test_messages::TMessagesVus FMessages;
};

TEST_F(FicheParametresInternetServeur, LeTestMontreSonSuccesOuSonEchec) {
  test_smtp::TServeurSmtpEssai serveur(*Certificats(), false);
  TFicheParametresInternet fiche;
  fiche.AfficherParametres(Parametres(serveur.Port()));
  fiche.TesterSmtp(Qt::NoModifier);
  ASSERT_EQ(FMessages.Vus.size(), 1);
  EXPECT_EQ(FMessages.Vus[0].Titre,
            QStringLiteral("La connexion avec le serveur de messagerie a pu être établie à partir de ce poste."));
  // The password alone changes, so the second failure cannot come from the address or the port.
  // 535 is the SMTP reply for refused credentials, and it must reach the user's text.
  TypeParametresSmtp faux = Parametres(serveur.Port());
  faux.MotDePasse = QStringLiteral("faux");
  fiche.AfficherParametres(faux);
  fiche.TesterSmtp(Qt::NoModifier);
  ASSERT_EQ(FMessages.Vus.size(), 2);
  EXPECT_EQ(FMessages.Vus[1].Titre, QStringLiteral("La connexion avec le serveur de messagerie a échoué"));
  EXPECT_TRUE(FMessages.Vus[1].Texte.contains(QStringLiteral("535"))) << FMessages.Vus[1].Texte.toStdString();
}

TEST_F(FicheParametresInternetServeur, CtrlAltTraceLeTestSansLesIdentifiants) {
  test_smtp::TServeurSmtpEssai serveur(*Certificats(), false);
  QTemporaryDir dossier;
  const QString avant = QDir::currentPath();
  // The log is written to the current directory, so the test moves into a temporary one.
  QDir::setCurrent(dossier.path());
  // An older log is put in place first, to show that a new trace replaces it and does not add to
  // it.
  QFile ancien(dossier.filePath(QStringLiteral("TestParametresSmtp.log")));
  ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
  ancien.write("ancienne trace\n");
  ancien.close();
  QStringList ouverts;
  // Takes the place of the desktop: the address is noted and reported as opened, so no viewer
  // starts.
  DefinirOuvreurAdresses([&](const QString& a) {
    ouverts.append(a);
    return true;
  });
  TFicheParametresInternet fiche;
  fiche.AfficherParametres(Parametres(serveur.Port()));
  fiche.TesterSmtp(Qt::ControlModifier | Qt::AltModifier);
  // Ctrl alone traces nothing.
  fiche.TesterSmtp(Qt::ControlModifier);
  // The opener refers to the local list and the folder is deleted at the end of the test, so both
  // are put back before the assertions below, which may leave early.
  DefinirOuvreurAdresses({});
  QDir::setCurrent(avant);
  // Two tests ran but one file was opened: the trace needs both keys.
  ASSERT_EQ(ouverts.size(), 1);
  EXPECT_EQ(ouverts[0], dossier.filePath(QStringLiteral("TestParametresSmtp.log")));
  QFile trace(ouverts[0]);
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  const QByteArray texte = trace.readAll();
  EXPECT_FALSE(texte.contains("ancienne trace"));
  EXPECT_TRUE(texte.contains("STARTTLS")) << texte.constData();
  // SMTP authentication sends the account and the password in base64, so a search for the clear
  // password alone would miss a leak.
  EXPECT_FALSE(texte.contains(test_smtp::MotDePasseEssai.toUtf8()));
  EXPECT_FALSE(texte.contains(test_smtp::MotDePasseEssai.toUtf8().toBase64()));
  EXPECT_FALSE(texte.contains(test_smtp::CompteEssai.toUtf8().toBase64()));
}

}  // namespace
