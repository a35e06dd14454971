// The login of an administrator over a real user base: attempts, the
// remembered login, the rights each access kind needs, "autologin"; and the
// dialog itself offscreen.

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "controller/connexion/FicheConnexion.h"
#include "controller/tests/EnvironnementEcransControleur.h"
#include "controls/boutons/BRbsSkinButton.h"
#include "controls/enveloppes/EditsSkin.h"

namespace {

// The user's side of the dialog: one (login, password) per showing, then Cancel.
class TDialogueScripte : public IDialogueConnexion {
 public:
  void SetLogin(const QString& login) override { FLogin = login; }
  QString Login() const override { return FLogin; }
  void SetMotDePasse(const QString& motDePasse) override { FMotDePasse = motDePasse; }
  QString MotDePasse() const override { return FMotDePasse; }
  void SetLoginImpose(bool impose) override { Impose = impose; }
  // The login is recorded before the scripted entry replaces it, so LoginsMontres holds what the
  // dialog proposed, not what was typed. A cancelled showing is recorded too.
  bool Montrer() override {
    LoginsMontres << FLogin;
    if (Saisies.isEmpty()) return false;
    const auto [login, motDePasse] = Saisies.takeFirst();
    // An imposed login drops the typed one but still takes the password. With SPR imposed, the
    // entry (DUPONT, SECRET) is submitted as SPR with SECRET.
    if (!Impose) FLogin = login;
    FMotDePasse = motDePasse;
    return true;
  }
  // Entries are taken from the front, one per showing, so any that remain after a test were never
  // asked for.
  QList<std::pair<QString, QString>> Saisies;
  QStringList LoginsMontres;
  bool Impose = false;

 private:
  QString FLogin, FMotDePasse;
};

class ConnexionAdministrateur : public testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  void SetUp() override {
    // The remembered login is static and outlives each fixture. Without this, the first login
    // proposed would depend on which test ran before.
    TConnexionAdministrateur::OublierLogin();
    // The last argument decides who may be a potential administrator: DUPONT passes that access,
    // MARTIN is refused it.
    Dupont = Env.Utilisateur(QStringLiteral("DUPONT"), QStringLiteral("SECRET"), true);
    Martin = Env.Utilisateur(QStringLiteral("MARTIN"), QStringLiteral("ABC"), false);
  }
  void TearDown() override { TConnexionAdministrateur::OublierLogin(); }
  // Each call makes a new connection object, so what carries over from one call to the next is the
  // static remembered login and the state of Env. Autologin is switched off so that the scripted
  // dialog is really used.
  bool Executer(TDialogueScripte& d, TGenreAcces genre, uint32_t& numero, uint32_t profil = 0) {
    TConnexionAdministrateur c(d);
    c.Autologin = false;
    return c.ExecuterConnexion(profil, genre, true, numero);
  }
  // The connected user is read as an identifier, not as a user number. Compare it with
  // Env.Ident(number), never with the number itself.
  uint32_t IdentConnecte() const { return Env.Connecte->GetIdentUtilisateur(); }

  TEcransControleurEssai Env;
  uint32_t Dupont = 0;
  uint32_t Martin = 0;
};

const QString LoginIncorrect = QStringLiteral("Identifiant ou mot de passe incorrect !");

TEST_F(ConnexionAdministrateur, SupervisorAccessImposesSprAndPassesOnlyTheSupervisor) {
  TDialogueScripte d;
  // The first showing submits SPR with SECRET and gets the error message. The second submits SPR
  // with maitre, which passes although it is in lower case.
  d.Saisies = {{QStringLiteral("DUPONT"), QStringLiteral("SECRET")}, {QString(), QStringLiteral("maitre")}};
  uint32_t numero = 0;
  EXPECT_TRUE(Executer(d, TGenreAcces::Superviseur, numero));
  EXPECT_TRUE(d.Impose);
  EXPECT_EQ(d.LoginsMontres, (QStringList{QStringLiteral("SPR"), QStringLiteral("SPR")}));
  EXPECT_EQ(numero, Env.Superviseur);
  EXPECT_EQ(IdentConnecte(), Env.Ident(Env.Superviseur));
  // DUPONT typed over an imposed login is never submitted: SPR with a wrong password is.
  EXPECT_EQ(Env.Messages(), QStringList{LoginIncorrect});
}

TEST_F(ConnexionAdministrateur, ThreeWrongAttemptsEndWithNoUserAndAnEmptyLoginCostsNone) {
  TDialogueScripte d;
  // DUPONT with X is the first wrong attempt. The empty login brings no message and is not
  // counted. INCONNU is the second and DUPONT with no password the third, which ends the login.
  // The fifth entry, although correct, is never reached, so there are four showings and three
  // messages.
  d.Saisies = {{QStringLiteral("DUPONT"), QStringLiteral("X")},
               {QString(), QStringLiteral("SECRET")},
               {QStringLiteral("INCONNU"), QStringLiteral("SECRET")},
               {QStringLiteral("DUPONT"), QString()},
               {QStringLiteral("DUPONT"), QStringLiteral("SECRET")}};
  // Starting from 7 proves that a failed login writes 0 rather than leaving the variable alone.
  uint32_t numero = 7;
  const uint32_t avant = IdentConnecte();
  EXPECT_FALSE(Executer(d, TGenreAcces::AdministrateurPotentiel, numero));
  EXPECT_EQ(numero, 0u);
  EXPECT_EQ(d.LoginsMontres.size(), 4);
  EXPECT_EQ(Env.Messages(), (QStringList{LoginIncorrect, LoginIncorrect, LoginIncorrect}));
  EXPECT_EQ(IdentConnecte(), avant);
}

TEST_F(ConnexionAdministrateur, LowerCaseIsAcceptedAndTheLoginIsRememberedForTheNextDialog) {
  TDialogueScripte d;
  d.Saisies = {{QStringLiteral("dupont"), QStringLiteral("secret")}};
  uint32_t numero = 0;
  EXPECT_TRUE(Executer(d, TGenreAcces::AdministrateurPotentiel, numero));
  EXPECT_EQ(d.LoginsMontres, QStringList{QStringLiteral("SPR")});
  EXPECT_EQ(numero, Dupont);
  EXPECT_EQ(IdentConnecte(), Env.Ident(Dupont));
  // The empty script cancels the second dialog at once; it serves only to see which login is
  // proposed. That is DUPONT in capitals, although dupont was typed.
  TDialogueScripte suivant;
  EXPECT_FALSE(Executer(suivant, TGenreAcces::AdministrateurPotentiel, numero));
  EXPECT_EQ(suivant.LoginsMontres, QStringList{QStringLiteral("DUPONT")});
  EXPECT_TRUE(Env.Messages().isEmpty());
}

TEST_F(ConnexionAdministrateur, RightsOfEachAccessKind) {
  const uint32_t lycee = Env.E.Profil(QStringLiteral("Lycée"), QStringLiteral("49301"));
  const uint32_t college = Env.E.Profil(QStringLiteral("Collège"), QStringLiteral("49302"));
  const uint32_t ecole = Env.E.Profil(QStringLiteral("École"), QStringLiteral("49303"));
  // DUPONT belongs to the administration group in the first profile, to an ordinary group in the
  // second and to none in the third. These are the three answers the profile access has to tell
  // apart.
  Env.E.Affectation(lycee, Dupont, Env.E.Base->Groupes().NumeroGroupeAdministration());
  Env.E.Affectation(college, Dupont, Env.E.Groupe(QStringLiteral("Saisie")));
  // The profile is passed to the login by identifier, while the helpers that create profiles
  // return numbers.
  const auto ident = [&](uint32_t profil) { return Env.E.Base->Profils().IdentParNumero(profil); };
  struct TCas {
    const char* Nom;
    QString Login, MotDePasse;
    TGenreAcces Genre;
    uint32_t Profil;
    bool Attendu;
    // Left empty when no message is expected.
    QString Message;
  } cas[] = {
      {"potentiel", "DUPONT", "SECRET", TGenreAcces::AdministrateurPotentiel, 0, true, {}},
      {"pas potentiel", "MARTIN", "ABC", TGenreAcces::AdministrateurPotentiel, 0, false,
       "Vous n'avez pas les autorisations pour administrer un planning."},
      {"admin du profil", "DUPONT", "SECRET", TGenreAcces::AdministrateurProfil, ident(lycee), true, {}},
      {"groupe sans administration", "DUPONT", "SECRET", TGenreAcces::AdministrateurProfil, ident(college), false,
       "Vous n'avez pas les autorisations suffisantes pour activer cette commande."},
      {"sans groupe", "DUPONT", "SECRET", TGenreAcces::AdministrateurProfil, ident(ecole), false,
       "Vous n'avez aucune autorisation pour ce planning."},
      {"superviseur partout", "SPR", "MAITRE", TGenreAcces::AdministrateurProfil, ident(ecole), true, {}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Each case starts with the supervisor connected, no remembered login and no messages, so no
    // case depends on the one before. It also gives a refused login a known user to fall back on.
    Env.Connecte->SetSuperviseur();
    TConnexionAdministrateur::OublierLogin();
    Env.Vus.Vus.clear();
    TDialogueScripte d;
    // There is one entry per case. If the dialog were shown again after a refusal, the empty
    // script would cancel it, so at most one message can come from a case.
    d.Saisies = {{c.Login, c.MotDePasse}};
    uint32_t numero = 0;
    EXPECT_EQ(Executer(d, c.Genre, numero, c.Profil), c.Attendu);
    EXPECT_EQ(Env.Messages(), c.Message.isEmpty() ? QStringList{} : QStringList{c.Message});
    // A refused user becomes neither the connected user nor the remembered login.
    const uint32_t attendu = Env.Ident(c.Attendu ? Env.E.ParLogin(c.Login) : Env.Superviseur);
    EXPECT_EQ(IdentConnecte(), attendu);
    // With nothing remembered, the login read back is SPR. This is why a refused case expects it,
    // whatever was typed.
    EXPECT_EQ(TConnexionAdministrateur::LoginMemorise().GetValeur(), c.Attendu ? c.Login : QStringLiteral("SPR"));
  }
}

TEST_F(ConnexionAdministrateur, AutologinSubmitsThePresetLoginThreeTimesAtMost) {
  // The empty login uses up its three attempts here like any other, unlike in the dialog, where it
  // costs none. The dialog is never shown in either case.
  for (const QString& login : {QStringLiteral("DUPONT"), QString()}) {
    Env.Vus.Vus.clear();
    TDialogueScripte d;
    TConnexionAdministrateur c(d);
    c.Autologin = true;
    uint32_t numero = 0;
    EXPECT_EQ(c.Connecter(login, false, numero, QString()), 0u);
    EXPECT_TRUE(d.LoginsMontres.isEmpty());
    EXPECT_EQ(Env.Messages(), (QStringList{LoginIncorrect, LoginIncorrect, LoginIncorrect})) << login.toStdString();
  }
}

TEST_F(ConnexionAdministrateur, TheStatusOfAUserWithoutProfileHasItsOwnMessage) {
  // Both codes are turned into text directly, with no login under way.
  EXPECT_EQ(TConnexionAdministrateur::MessageEchec(CodeLoginSansProfil),
            QStringLiteral("Cet utilisateur n'est affecté à aucun profil d'utilisation."));
  EXPECT_EQ(TConnexionAdministrateur::MessageEchec(CodeVerificationLogin::MotDePasseErrone), LoginIncorrect);
}

class FicheConnexion : public ConnexionAdministrateur {
 protected:
  void TearDown() override {
    // The hook is static and the tests give it lambdas that refer to their local variables. It
    // must be cleared, or a later dialog would call into objects that no longer exist.
    TBRCustomBoiteDeDialogue::CrochetAffichageModal() = nullptr;
    ConnexionAdministrateur::TearDown();
  }
};

TEST_F(FicheConnexion, TheDialogShowsItsTextsAndUpperCasesWhatIsTyped) {
  TPasswordDlgSkinee fiche;
  // These values are set to see them replaced: when shown, the dialog has its own caption again
  // and an empty password field.
  fiche.SetCaption(QStringLiteral("autre"));
  fiche.SetLogin(QStringLiteral("x"));
  fiche.SetMotDePasse(QStringLiteral("reste"));
  fiche.SetLoginImpose(false);
  // The hook runs inside Montrer, so the checks see the dialog as prepared for the user, and its
  // click decides what Montrer returns.
  TBRCustomBoiteDeDialogue::CrochetAffichageModal() = [&](TBRCustomBoiteDeDialogue*) {
    EXPECT_EQ(fiche.Caption(), QStringLiteral("Identification"));
    EXPECT_EQ(fiche.Label2->text(), QStringLiteral("Identifiant de connexion :"));
    EXPECT_EQ(fiche.Label1->text(), QStringLiteral("Mot de passe :"));
    EXPECT_EQ(fiche.OKBtn->Caption(), QStringLiteral("Valider"));
    EXPECT_EQ(fiche.CancelBtn->Caption(), QStringLiteral("Annuler"));
    EXPECT_EQ(fiche.EditLogin->maxLength(), 32);
    EXPECT_TRUE(fiche.EditMotDePasse->text().isEmpty());
    // One field is filled by assignment and the other by key presses. Both values must come back
    // in capitals.
    fiche.EditLogin->setText(QStringLiteral("dupont"));
    QTest::keyClicks(fiche.EditMotDePasse, QStringLiteral("secret"));
    QTest::keyClick(fiche.EditMotDePasse, Qt::Key_Return);
    fiche.OKBtn->Click();
  };
  EXPECT_TRUE(fiche.Montrer());
  EXPECT_EQ(fiche.Login(), QStringLiteral("DUPONT"));
  EXPECT_EQ(fiche.MotDePasse(), QStringLiteral("SECRET"));
  // The same dialog is shown a second time, now cancelled, to check that the earlier acceptance
  // does not linger.
  TBRCustomBoiteDeDialogue::CrochetAffichageModal() = [&](TBRCustomBoiteDeDialogue*) { fiche.CancelBtn->Click(); };
  EXPECT_FALSE(fiche.Montrer());
}

TEST_F(FicheConnexion, TheSupervisorLogsInThroughTheRealDialog) {
  TPasswordDlgSkinee fiche;
  int montres = 0;
  TBRCustomBoiteDeDialogue::CrochetAffichageModal() = [&](TBRCustomBoiteDeDialogue*) {
    ++montres;
    // Supervisor access imposes the login, so the field shows SPR and is disabled at both
    // showings.
    EXPECT_EQ(fiche.Login(), QStringLiteral("SPR"));
    EXPECT_FALSE(fiche.EditLogin->isEnabled());
    // The counter has already been incremented, so the first showing gets the wrong password and
    // the second the right one. That gives two showings and one message.
    fiche.EditMotDePasse->setText(montres == 1 ? QStringLiteral("faux") : QStringLiteral("maitre"));
    fiche.OKBtn->Click();
  };
  TConnexionAdministrateur c(fiche);
  c.Autologin = false;
  uint32_t numero = 0;
  EXPECT_TRUE(c.ExecuterConnexion(0, TGenreAcces::Superviseur, true, numero));
  EXPECT_EQ(montres, 2);
  EXPECT_EQ(numero, Env.Superviseur);
  EXPECT_EQ(Env.Messages(), QStringList{LoginIncorrect});
}

}  // namespace
