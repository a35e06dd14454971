// The supervisor's first password from its file, and the refusal of a
// supervisor without password.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/gestion/MotDePasseSuperviseur.h"
#include "userbase/instanciation/MotDePasseInitialSPR.h"
#include "userbase/tests/BaseInitialeEssai.h"

namespace {

// Writes `octets` to a new file of that mode; its path.
QString FichierMotDePasse(const QTemporaryDir& dossier, const QByteArray& octets, mode_t mode) {
  // The name is fixed, so a second call for the same directory replaces the first file and gives
  // the same path: an environment variable set to it still points to the new content. Removing the
  // old file first also means that its mode cannot stop the opening for writing.
  const QString chemin = dossier.filePath(QStringLiteral("spr.txt"));
  QFile::remove(chemin);
  QFile f(chemin);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(octets);
  f.close();
  // The mode is set after the file is closed, because a mode such as 0400 would refuse the writing
  // to an ordinary user. Calling chmod also makes the mode exact, whatever the process's umask.
  EXPECT_EQ(::chmod(QFile::encodeName(chemin).constData(), mode), 0);
  return chemin;
}

// `Attendu` is compared whole when `Accepte` is true; otherwise it is searched for inside the
// error's message, so a fragment is enough.
struct TCasFichierSPR {
  const char* Nom;
  QByteArray Octets;
  mode_t Mode;
  const char* Attendu;  // the password, or a part of the error
  bool Accepte;
};

class FichierMotDePasseSPR : public testing::TestWithParam<TCasFichierSPR> {};

TEST_P(FichierMotDePasseSPR, LaPremiereLigneDUnFichierDuSeulProprietaire) {
  const TCasFichierSPR& cas = GetParam();
  QTemporaryDir dossier;
  const QString chemin = FichierMotDePasse(dossier, cas.Octets, cas.Mode);
  if (cas.Accepte) {
    EXPECT_EQ(LireFichierMotDePasseSPR(chemin), QString::fromUtf8(cas.Attendu));
    return;
  }
  try {
    LireFichierMotDePasseSPR(chemin);
    // Reached only when the reading returns. An exception of another type is not caught below and
    // fails the test by itself.
    ADD_FAILURE() << "accepted";
  } catch (const EFichierMotDePasseSPR& e) {
    EXPECT_TRUE(e.Message().contains(QString::fromUtf8(cas.Attendu))) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(chemin)) << e.Message().toStdString();
  }
}

// The limits are taken from both sides: 12 letters pass and 13 are refused. The 5000 bytes also
// exceed 12 characters, yet the message must be the one about size. An empty first line is refused
// even when a password follows on the second. `Nom` becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cas, FichierMotDePasseSPR,
    testing::Values(TCasFichierSPR{"UneLigne", "Mdp-SPR-1\n", 0600, "Mdp-SPR-1", true},
                    TCasFichierSPR{"SansFinDeLigne", "Mdp-SPR-1", 0400, "Mdp-SPR-1", true},
                    TCasFichierSPR{"LignesWindows", "Mdp-SPR-1\r\nautre\r\n", 0600, "Mdp-SPR-1", true},
                    TCasFichierSPR{"DouzeCaracteres", "abcdefghijkl\n", 0600, "abcdefghijkl", true},
                    TCasFichierSPR{"LisibleParTous", "Mdp-SPR-1\n", 0644, "chmod 600", false},
                    TCasFichierSPR{"LisibleParLeGroupe", "Mdp-SPR-1\n", 0640, "(droits 0640)", false},
                    TCasFichierSPR{"EcritureDuGroupe", "Mdp-SPR-1\n", 0620, "chmod 600", false},
                    TCasFichierSPR{"PremiereLigneVide", "\nMdp-SPR-1\n", 0600, "première ligne vide", false},
                    TCasFichierSPR{"Vide", "", 0600, "première ligne vide", false},
                    TCasFichierSPR{"TreizeCaracteres", "abcdefghijklm\n", 0600, "plus de 12", false},
                    TCasFichierSPR{"TropGrand", QByteArray(5000, 'a'), 0600, "trop grand", false}),
    [](const testing::TestParamInfo<TCasFichierSPR>& cas) { return std::string(cas.param.Nom); });

TEST(FichierMotDePasseSPRAbsent, UnFichierAbsentOuUnDossierSontRefuses) {
  QTemporaryDir dossier;
  EXPECT_THROW(LireFichierMotDePasseSPR(dossier.filePath(QStringLiteral("absent"))), EFichierMotDePasseSPR);
  // With a mode reserved to the owner, the refusal of the directory cannot come from rights given
  // to others.
  ASSERT_EQ(::chmod(QFile::encodeName(dossier.path()).constData(), 0700), 0);
  EXPECT_THROW(LireFichierMotDePasseSPR(dossier.path()), EFichierMotDePasseSPR);
}

// The base as the controller makes it (its supervisor "SPR" without
// password) and the process's connected user.
class MotDePasseInitialSPR : public testing::Test {
 protected:
  // `B` is declared before `Connecte`, so it is built first and `B.Gestion` exists here; it is
  // also destroyed last.
  MotDePasseInitialSPR() : Connecte(::Creer<TGestionUtilisateurConnecte>(B.Gestion.get())) {
    AjouterService<IGestionUtilisateurConnecte>(Connecte.get());
  }
  ~MotDePasseInitialSPR() override {
    // The destructor's body runs before the members are destroyed, so the extension is withdrawn
    // while `Connecte` still holds its object. The variable belongs to the whole process: left
    // set, it would give the next test a file.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    qunsetenv(VariableFichierMotDePasseSPR);
  }
  QString MotDePasseSPR() const { return B.LireParLogin(QStringLiteral("SPR")).MotDePasse.GetValeur(); }

  TBaseInitialeEssai B{true};
  IPtr<IGestionUtilisateurConnecte> Connecte;
  QTemporaryDir Dossier;
};

TEST_F(MotDePasseInitialSPR, LeFichierDonneLePremierMotDePassePuisNestPlusLu) {
  ASSERT_TRUE(SuperviseurSansMotDePasse(*B.Base));
  // This result needs the variable to be unset in the environment that runs the tests.
  EXPECT_EQ(DefinirMotDePasseInitialSPR(*B.Base, Connecte.get()), TypeMotDePasseInitialSPR::SansFichier);
  qputenv(VariableFichierMotDePasseSPR, QFile::encodeName(FichierMotDePasse(Dossier, "Mdp-SPR-1\n", 0600)));
  EXPECT_EQ(DefinirMotDePasseInitialSPR(*B.Base, Connecte.get()), TypeMotDePasseInitialSPR::Defini);
  // The file's reader keeps the case, as the cases above show; the capitals appear on the way to
  // the base, "Mdp-SPR-1" being kept as "MDP-SPR-1".
  EXPECT_EQ(MotDePasseSPR(), QStringLiteral("MDP-SPR-1"));  // as a peer's login gives it
  EXPECT_FALSE(SuperviseurSansMotDePasse(*B.Base));
  // The connected user's context is put back.
  EXPECT_EQ(Connecte->GetStatut(), TypeStatutConnection::NonAutorise);
  EXPECT_EQ(Connecte->GetIdentUtilisateur(), 0u);
  // With a password, the file is not read again, whatever it has become.
  FichierMotDePasse(Dossier, "Autre-1\n", 0644);
  // The file now has mode 0644, which the reader refuses with an exception. Getting `DejaDefini`
  // without one shows that the password in the base is looked at before the file.
  EXPECT_EQ(DefinirMotDePasseInitialSPR(*B.Base, Connecte.get()), TypeMotDePasseInitialSPR::DejaDefini);
  EXPECT_EQ(MotDePasseSPR(), QStringLiteral("MDP-SPR-1"));
}

TEST_F(MotDePasseInitialSPR, UnFichierOuvertAuxAutresNeChangeRien) {
  // In 0604 the group has no right but the others can read, a mode the table of cases does not
  // hold.
  qputenv(VariableFichierMotDePasseSPR, QFile::encodeName(FichierMotDePasse(Dossier, "Mdp-SPR-1\n", 0604)));
  EXPECT_THROW(DefinirMotDePasseInitialSPR(*B.Base, Connecte.get()), EFichierMotDePasseSPR);
  EXPECT_TRUE(SuperviseurSansMotDePasse(*B.Base));
}

// The controller's own login check: the supervisor without password is
// refused as a wrong password is, unless the option allows it.
TEST_F(MotDePasseInitialSPR, VerifierLoginRefuseLeSuperviseurSansMotDePasseSaufOption) {
  TypeLoginCrypte spr;
  spr.SetValeur(QStringLiteral("SPR"));
  TypeMotDePasseCrypte vide;
  vide.SetValeur(QString());
  struct Cas {
    bool Option;
    int32_t Code;
  } cas[] = {{false, CodeVerificationLogin::MotDePasseErrone}, {true, CodeVerificationLogin::Correct}};
  for (const Cas& c : cas) {
    // `c` is captured by value, so the function stays valid after the loop has moved on.
    DefinirSourceMotDePasseSPRVide([c] { return c.Option; });
    int32_t code = -1;
    uint32_t numero = 0;
    // The expected return value follows from the code: true for 0, false for the wrong password.
    EXPECT_EQ(Connecte->VerifierLogin(spr, vide, code, numero), c.Code == 0) << c.Option;
    EXPECT_EQ(code, c.Code) << c.Option;
    // The user's number is given even when the login is refused.
    EXPECT_EQ(numero, B.ParLogin(QStringLiteral("SPR")));
  }
  // The source is set outside the fixture, whose destructor does not reset it; without this line
  // the last lambda would stay in force after the test.
  DefinirSourceMotDePasseSPRVide({});
  // Another user without password is not concerned.
  const uint32_t dupont = B.Utilisateur("jdupont", "Dupont");
  ASSERT_NE(dupont, 0u);
  TypeLoginCrypte login;
  login.SetValeur(QStringLiteral("jdupont"));
  int32_t code = -1;
  uint32_t numero = 0;
  EXPECT_TRUE(Connecte->VerifierLogin(login, vide, code, numero));
}

}  // namespace
