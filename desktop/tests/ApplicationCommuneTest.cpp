/*
 * Exercises the common application level and the start-up checks without elevating, launching or
 * displaying anything. A derived application overrides the message box, the administrator query
 * and the elevated launch, and keeps what it was given for the assertions. The fixture registers
 * that application as the process-wide instance and undoes it, since services, command line and
 * extensions are shared by the whole process. The version, XML and result formatting tests need no
 * fixture.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "desktop/ApplicationCommuneBrenmoor.h"
#include "desktop/VerificationsSysteme.h"
#include "foundation/application/LigneDeCommande.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/ModeExclusif.h"
#include "foundation/tests/ImpressionQt.h"
#include "foundation/tests/OutilsEssais.h"
#include "serialisation/objets/Resultat.h"
#include "serialisation/ordres/Interlocuteur.h"
#include "serialisation/servicesapplication/ModeCommit.h"
#include "serialisation/tests/EnvironnementOptions.h"

namespace {

// One row of the version table; an empty Message means that the version is accepted.
struct TCasSysteme {
  int Majeure, Mineure;
  const char* ServicePack;
  int TypeProduit;
  const char* Message;
};

// The rows sit on both sides of each threshold. For example {5, 2, "", 3} folds to 52, its empty
// service pack orders before "Service Pack 2", and product type 3 is not 1, so the 2003 server
// message is expected rather than the XP 64 one.
TEST(VerificationSysteme, LaRegleDesVersionsSuitSaTable) {
  const char* const XP = "Ce programme nécessite au minimum Windows XP Service Pack 3";
  const TCasSysteme cas[] = {
      {4, 0, "", 1, XP},
      {5, 0, "Service Pack 4", 1, XP},
      {5, 1, "", 1, XP},
      {5, 1, "Service Pack 2", 1, XP},
      {5, 1, "Service Pack 3", 1, ""},
      {5, 2, "Service Pack 1", 1, "Ce programme nécessite au minimum Windows XP 64 bits Service Pack 2"},
      {5, 2, "", 3, "Ce programme nécessite au minimum Windows 2003 serveur Service Pack 2"},
      {5, 2, "Service Pack 2", 3, ""},
      {6, 0, "", 1, ""},
      {10, 0, "", 1, ""},
  };
  for (const TCasSysteme& c : cas)
    EXPECT_EQ(MessageExigenceSysteme({c.Majeure, c.Mineure, QString::fromUtf8(c.ServicePack), c.TypeProduit}),
              QString::fromUtf8(c.Message))
        << c.Majeure << "." << c.Mineure << " " << c.ServicePack;
}

TEST(VerificationSysteme, SurLinuxLaVersionEstIlliseEtLaVerificationPasse) {
  EXPECT_FALSE(LireVersionSysteme().has_value());
  EXPECT_NO_THROW(VerifierVersionSysteme(LireVersionSysteme()));
  // 6.1 folds to 61 and matches no rule. An accepted version is used on purpose here: a refused
  // one would open the help page before throwing.
  EXPECT_NO_THROW(VerifierVersionSysteme(TypeVersionSysteme{6, 1, QString(), 1}));
}

TEST(VerificationSysteme, LaBibliothequeXMLRepondValeur) {
  // The inner check goes first because its exception keeps the cause, which
  // VerifierBibliothequeXML would replace with its general message.
  EXPECT_NO_THROW(ControlerBibliothequeXML());
  EXPECT_NO_THROW(VerifierBibliothequeXML());
}

TEST(FormaterResultat, MessagePuisDetails) {
  IPtr<IResultat> seul(Creer<TErreur>(QStringLiteral("Base incohérente"))->CommeResultat());
  EXPECT_EQ(FormaterResultat(seul.get()), "Base incohérente");
  auto* erreur = Creer<TErreur>(QStringLiteral("Base incohérente"));
  // Holds the error through its result interface while the raw pointer is still used to add the
  // details.
  IPtr<IResultat> garde(erreur->CommeResultat());
  erreur->AjouterResultat(Creer<TErreur>(QStringLiteral("table 1"))->CommeResultat());
  erreur->AjouterResultat(Creer<TErreur>(QStringLiteral("table 2"))->CommeResultat());
  // Expected layout: the message, a blank line, "Détail :", a blank line, then one line for each
  // added result. Without details the message stands alone, and a null result gives an empty text.
  EXPECT_EQ(FormaterResultat(garde.get()), "Base incohérente\r\n\r\nDétail :\r\n\r\ntable 1\r\ntable 2");
  EXPECT_EQ(FormaterResultat(nullptr), "");
}

// The common level with its elevation and its boxes observed.
class TApplicationCommuneEssai : public TApplicationCommuneBrenmoor {
 public:
  void AfficherMessage(const QString& titre, const QString& texte) override { Messages.append({titre, texte}); }
  bool EstAdministrateur() const override { return Administrateur; }
  // Records the request and reports success without starting a process. Each call overwrites the
  // previous one, so a test must check the arguments before it asks for the next launch.
  bool LancerEnAdministrateur(const QString& programme, const QStringList& arguments, int attenteMs) override {
    Programme = programme;
    Arguments = arguments;
    Attente = attenteMs;
    return true;
  }

  bool Administrateur = false;
  QString Programme;
  QStringList Arguments;
  int Attente = 0;
  QList<QPair<QString, QString>> Messages;
};

// Gives each test a Qt application and a registered common application on top of the options
// environment. The steps of TearDown run in roughly the reverse order, with the base class last
// because it was set up first.
class ApplicationCommuneEssai : public EnvironnementOptions {
 protected:
  void SetUp() override {
    EnvironnementOptions::SetUp();
    qt = CreerApplicationQtEssai<QCoreApplication>();
    Application = Creer<TApplicationCommuneEssai>();
    Application->EnregistrerInstance();
  }
  void TearDown() override {
    // The command line is process-wide; clearing it keeps the parameters set by one test from
    // reaching the next.
    TCmdLine::DefinirParametres({});
    LibererApplicationBrenmoor();
    // A test that stops at a failed ASSERT never reaches its own clean-up, so both extensions are
    // removed here whatever happened.
    TSingletonDictionnaireExtensions::SupprimerExtension(IModeCommit::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IConsultationEtatModeExclusif::IID);
    qt.reset();
    EnvironnementOptions::TearDown();
  }
  // Used for direct access by the tests; the registered instance is let go by
  // LibererApplicationBrenmoor, after which this pointer must not be used.
  TApplicationCommuneEssai* Application = nullptr;
  std::unique_ptr<QCoreApplication> qt;
};

// Checks in which phase each service appears: the interlocutor manager with Initialiser, the
// commit mode only with Demarrer, its default answer being false. Finaliser withdraws both.
TEST_F(ApplicationCommuneEssai, InitialiserEtDemarrerPublientLesServicesQueFinaliserRetire) {
  EXPECT_FALSE(GetService<IGestionnaireInterlocuteurs>());
  Application->Initialiser();
  EXPECT_TRUE(GetService<IGestionnaireInterlocuteurs>());
  EXPECT_FALSE(GetService<IModeCommit>());
  Application->Demarrer();
  const IPtr<IModeCommit> mode = GetService<IModeCommit>();
  ASSERT_TRUE(mode);
  EXPECT_FALSE(mode->GetModeCommit());
  Application->Finaliser();
  EXPECT_FALSE(GetService<IGestionnaireInterlocuteurs>());
  EXPECT_FALSE(GetService<IModeCommit>());
}

// A commit mode of the product's own, registered before the start.
class TModeCommitProduit : public TImplemente<TObjetInterfacable, IModeCommit> {
 public:
  TModeCommitProduit() : TImplemente(true) {}
  bool GetModeCommit() override { return true; }
};

// The product's mode answers true where the default one answers false, so the value read after
// Demarrer tells which of the two is registered.
TEST_F(ApplicationCommuneEssai, UnModeCommitDejaPresentEstGarde) {
  AjouterService<IModeCommit>(Creer<TModeCommitProduit>());
  Application->Initialiser();
  Application->Demarrer();
  EXPECT_TRUE(GetService<IModeCommit>()->GetModeCommit());
  Application->Finaliser();
}

TEST_F(ApplicationCommuneEssai, LErreurDeVerificationSAfficheFormatee) {
  auto* erreur = Creer<TErreur>(QStringLiteral("TServiceVerifiables.Verifier"));
  IPtr<IErreur> garde(erreur->CommeErreur());
  erreur->AjouterResultat(Creer<TErreur>(QStringLiteral("index faux"))->CommeResultat());
  // The handler receives a plain interface, so the error is passed through QueryInterfacePtr; the
  // box must show the same layout as FormaterResultat.
  Application->SurErreurVerification(QueryInterfacePtr<IInterface>(garde).get());
  ASSERT_EQ(Application->Messages.size(), 1);
  EXPECT_EQ(Application->Messages[0].first, "Erreur Base de données");
  EXPECT_EQ(Application->Messages[0].second, "TServiceVerifiables.Verifier\r\n\r\nDétail :\r\n\r\nindex faux");
}

// Administrateur stays false, so each service request is handed to the elevated launch of the
// program's own executable, with the wait of 5000 ms.
TEST_F(ApplicationCommuneEssai, SansAdministrateurLInstallationSeLanceEleveeAvecSesParametres) {
  Application->SetIdentifiantServiceNT(QStringLiteral("CTRLKV100Service"));
  Application->SetTitreServiceNT(QStringLiteral("Ctrl KV100"));
  Application->SetDescriptionServiceNT(QStringLiteral("Contrôleur \"KV\""));
  Application->SetGroupeServiceNT(QStringLiteral("KORVANE"));
  Application->SetParametresLigneDeCommandeServiceNT({QStringLiteral("-base"), QStringLiteral("a b")});
  EXPECT_TRUE(Application->InstallerServiceNT());
  EXPECT_EQ(Application->Programme, CheminExecutable());
  EXPECT_EQ(Application->Attente, 5000);
  // The order is the verb, the named service values, the product's own parameters, and last the
  // application name, which here equals the title. Each value is one list element, so the quotes
  // in the description and the space in "a b" arrive unchanged.
  EXPECT_EQ(Application->Arguments, QStringList({"-InstallerServiceNT", "-Identifiant", "CTRLKV100Service", "-Titre",
                                                 "Ctrl KV100", "-Descriptif", "Contrôleur \"KV\"", "-Groupe", "KORVANE",
                                                 "-base", "a b", "-NomApplication", "Ctrl KV100"}));

  EXPECT_TRUE(Application->DesinstallerServiceNT());
  // Removal passes only the identifier and the application name; title, description, group and own
  // parameters are left out although they are still set.
  EXPECT_EQ(Application->Arguments, QStringList({"-DesinstallerServiceNT", "-Identifiant", "CTRLKV100Service",
                                                 "-NomApplication", "Ctrl KV100"}));
  EXPECT_TRUE(Application->DesinstallerServicesNT(QStringLiteral("KV100")));
  EXPECT_EQ(Application->Arguments, QStringList({"-DesinstallerServicesNTBrenmoor", "-Critere", "KV100"}));
  EXPECT_EQ(Application->Attente, 5000);
}

// Identifiant and NomApplication are given but Titre is not. The result is still true, because the
// verb was recognised and dealt with by showing the error; false is kept for a command line
// without such a verb, as with "-autre".
TEST_F(ApplicationCommuneEssai, UnVerbeSansSonParametreRequisAfficheLErreurEtTermine) {
  TCmdLine::DefinirParametres({QStringLiteral("/opt/kv/prog"), QStringLiteral("-InstallerServiceNT"),
                               QStringLiteral("-Identifiant"), QStringLiteral("id"), QStringLiteral("-NomApplication"),
                               QStringLiteral("n")});
  EXPECT_TRUE(Application->TraiterLigneDeCommande());
  ASSERT_FALSE(Utilisateur->Questions.isEmpty());
  EXPECT_EQ(Utilisateur->Questions.last(), "Paramètre \"Titre\" manquant");
  // No elevated launch was attempted with the incomplete parameters.
  EXPECT_TRUE(Application->Arguments.isEmpty());
  TCmdLine::DefinirParametres({QStringLiteral("/opt/kv/prog"), QStringLiteral("-autre")});
  EXPECT_FALSE(Application->TraiterLigneDeCommande());
}

// The exclusive-mode query with set answers.
class TModeExclusifEssai : public TImplemente<TObjetInterfacable, IConsultationEtatModeExclusif> {
 public:
  TModeExclusifEssai(bool general, bool base) : TImplemente(true), General(general), Base(base) {}
  bool EstEnModeExclusifGeneral() override { return General; }
  bool EstEnModeExclusifBase() override { return Base; }
  bool General, Base;
};

// Without the service each kind answers false. With it, kind 0 is true in all four rows, kind 1
// follows Base, and kind 2 needs General without Base: {true, true} therefore expects {true, true,
// false}.
TEST_F(ApplicationCommuneEssai, LeModeExclusifSuitLeServiceQuandIlExiste) {
  for (int genre : {0, 1, 2}) EXPECT_FALSE(Application->EstEnModeExclusif(genre)) << genre;
  struct {
    bool General, Base;
    bool Attendus[3];
  } const cas[] = {{false, false, {true, false, false}},
                   {true, false, {true, false, true}},
                   {true, true, {true, true, false}},
                   {false, true, {true, true, false}}};
  for (const auto& c : cas) {
    AjouterService<IConsultationEtatModeExclusif>(Creer<TModeExclusifEssai>(c.General, c.Base));
    for (int genre : {0, 1, 2})
      EXPECT_EQ(Application->EstEnModeExclusif(genre), c.Attendus[genre]) << c.General << c.Base << genre;
    // Withdrawn after each row so that the next row's answers come from its own service.
    TSingletonDictionnaireExtensions::SupprimerExtension(IConsultationEtatModeExclusif::IID);
  }
}

}  // namespace
