/*
 * Checks the menu's visibility rule, its three database actions, and the loading of the common
 * product options. A fake verifier advances a manual clock by a fixed time and records how it was
 * called, so durations and options can be compared exactly. A derived application collects the
 * message boxes instead of showing them. Options, clock, administrator check and automatic
 * verification are process-wide, so the fixtures reset them after each test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "desktop/ApplicationCommuneBrenmoor.h"
#include "desktop/MenuBrenmoor.h"
#include "desktop/OptionsCommunProduits.h"
#include "foundation/dates/Horloge.h"
#include "foundation/registre/BRRegistre.h"
#include "foundation/tests/ImpressionQt.h"
#include "foundation/tests/OutilsEssais.h"
#include "platform/tests/JournalEssai.h"
#include "platform/tests/RegistreEssai.h"
#include "serialisation/objets/Resultat.h"
#include "serialisation/tests/EnvironnementOptions.h"

namespace {

struct TCasVisibilite {
  bool VerifRegistre;
  const char* Valeur;  // nullptr: no "UsageInterne" key
  bool Visible;
};

class MenuVisibiliteEssai : public RegistreFichier {
 protected:
  void TearDown() override {
    // The options outlive the test; assigning a fresh structure brings back the defaults.
    OptionsCommunProduits() = TypeOptionsCommunProduits();
    RegistreFichier::TearDown();
  }
};

// With the registry check on, only the value "1" shows the menu: absent, "0" and empty all hide
// it. With the check off the menu is shown whatever the registry holds.
TEST_F(MenuVisibiliteEssai, LaVisibiliteSuitLOptionEtLeRegistre) {
  const TCasVisibilite cas[] = {
      {true, nullptr, false}, {true, "1", true},  {true, "0", false}, {true, "", false},
      {false, nullptr, true}, {false, "0", true}, {false, "1", true},
  };
  for (const TCasVisibilite& c : cas) {
    TRegistre registre;
    registre.Chemin = QStringLiteral("Software\\Brenmoor\\UsageInterne\\");
    // Removed first, so that a row with a null value does not see the value written by the row
    // before.
    registre.DetruireMachineClef(QStringLiteral("MenuBrenmoor"));
    if (c.Valeur) {
      ASSERT_TRUE(registre.EcrireMachineClefStr(QStringLiteral("MenuBrenmoor"), QString::fromUtf8(c.Valeur)));
    }
    OptionsCommunProduits().VerifRegistreMenuBrenmoor = c.VerifRegistre;
    EXPECT_EQ(TMenuBrenmoor::EstVisible(), c.Visible) << c.VerifRegistre << " " << (c.Valeur ? c.Valeur : "(absent)");
  }
}

// A verifier whose verification takes a set time on the test's clock.
class TVerificateurEssai : public TImplemente<TObjetInterfacable, IVerifiableMaintenance> {
 public:
  explicit TVerificateurEssai(THorlogeManuelle& horloge) : TImplemente(true), FHorloge(horloge) {}
  // Stands for a verification lasting 37 ms on the manual clock. It records the options received,
  // 0 when there are none, then returns an empty result for success or an error with one detail.
  TErreurService Verifier(IOptionsVerification* options) override {
    Options.append(options ? options->GetOptions() : 0);
    FHorloge.Avancer(37);
    if (!AvecErreur) return {};
    auto* erreur = Creer<TErreur>(QStringLiteral("Base incohérente"));
    // Keeps the error alive while the detail is added and until the returned interface holds it.
    IPtr<IErreur> garde(erreur->CommeErreur());
    erreur->AjouterResultat(Creer<TErreur>(QStringLiteral("index 3"))->CommeResultat());
    return QueryInterfacePtr<IInterface>(garde);
  }
  void Actualiser(bool valeur) override { Actualisations.append(valeur); }

  bool AvecErreur = false;
  QList<int> Options;
  QList<bool> Actualisations;

 private:
  THorlogeManuelle& FHorloge;
};

class TApplicationMenuEssai : public TApplicationCommuneBrenmoor {
 public:
  void AfficherMessage(const QString& titre, const QString& texte) override { Messages.append({titre, texte}); }
  QList<QPair<QString, QString>> Messages;
};

class MenuBrenmoorEssai : public EnvironnementOptions {
 protected:
  void SetUp() override {
    EnvironnementOptions::SetUp();
    qt = CreerApplicationQtEssai<QApplication>();
    // The clock is a member of the fixture and the process keeps its address, so TearDown must set
    // it back to null.
    DefinirHorloge(&Horloge);
    Application = Creer<TApplicationMenuEssai>();
    Application->EnregistrerInstance();
    Verificateur = Creer<TVerificateurEssai>(Horloge);
  }
  void TearDown() override {
    // Cleared because a test installs a function that captures one of its local variables by
    // reference; it must not be called once that test has returned.
    DefinirControleAdministrateur({});
    // Automatic verification is stopped before the verifier and the application are released.
    TSingletonVerifiables::SetServiceActif(false);
    Verificateur = nullptr;
    LibererApplicationBrenmoor();
    DefinirHorloge(nullptr);
    qt.reset();
    OptionsCommunProduits() = TypeOptionsCommunProduits();
    EnvironnementOptions::TearDown();
  }

  std::unique_ptr<QApplication> qt;
  THorlogeManuelle Horloge;
  TApplicationMenuEssai* Application = nullptr;
  IPtr<TVerificateurEssai> Verificateur;
};

// The time in the title is the difference read on the manual clock, exactly the 37 ms added by the
// verifier.
TEST_F(MenuBrenmoorEssai, LaVerificationManuelleDonneSaDureeDansLeTitre) {
  TMenuBrenmoor::VerifierBaseManuellement(Verificateur.get());
  ASSERT_EQ(Application->Messages.size(), 1);
  EXPECT_EQ(Application->Messages[0].first, "Aucune erreur base de données détectée ! (37 ms)");
  EXPECT_EQ(Application->Messages[0].second, "");
  EXPECT_EQ(Verificateur->Options, QList<int>({12}));
  // A verification without error is followed by one refresh with true; after the one with an error
  // below, the count stays at 1.
  EXPECT_EQ(Verificateur->Actualisations, QList<bool>({true}));

  Verificateur->AvecErreur = true;
  TMenuBrenmoor::VerifierBaseManuellement(Verificateur.get());
  ASSERT_EQ(Application->Messages.size(), 2);
  EXPECT_EQ(Application->Messages[1].first, "Erreur base de données (37 ms)");
  EXPECT_EQ(Application->Messages[1].second, "Base incohérente\r\n\r\nDétail :\r\n\r\nindex 3");
  EXPECT_EQ(Verificateur->Actualisations.size(), 1);
}

// Correction is closed by default: with no administrator check installed it is refused just as
// with a wrong password. Both refusals show a message and never reach the verifier, whose recorded
// options stay empty.
TEST_F(MenuBrenmoorEssai, LaCorrectionDemandeLeMotDePasseAdministrateurEtSeJournalise) {
  // No check installed, then a refused password: nothing is corrected.
  EXPECT_FALSE(TMenuBrenmoor::CorrigerBase(Verificateur.get()));
  DefinirControleAdministrateur([] { return false; });
  EXPECT_FALSE(TMenuBrenmoor::CorrigerBase(Verificateur.get()));
  EXPECT_TRUE(Verificateur->Options.isEmpty());
  ASSERT_EQ(Application->Messages.size(), 2);
  EXPECT_EQ(Application->Messages[0].second,
            "La correction de la base de données demande le mot de passe administrateur.");
  EXPECT_TRUE(ContenuJournal().contains("mot de passe administrateur non confirmé"));

  int demandes = 0;
  // Counts the requests while accepting them: the first call makes the counter 1, which is above
  // 0. The count then shows that one correction asks once.
  DefinirControleAdministrateur([&] { return ++demandes > 0; });
  Verificateur->AvecErreur = true;
  // The result says that the correction was carried out, not that the database was without errors:
  // it is true here although the verifier returns one.
  EXPECT_TRUE(TMenuBrenmoor::CorrigerBase(Verificateur.get()));
  EXPECT_EQ(demandes, 1);
  // The correction passes 13 to the verifier, where the manual verification passes 12.
  EXPECT_EQ(Verificateur->Options, QList<int>({13}));
  EXPECT_EQ(Application->Messages.last().first, "Correction base de données");
  EXPECT_EQ(Application->Messages.last().second, "Base incohérente\r\n\r\nDétail :\r\n\r\nindex 3");
  EXPECT_TRUE(ContenuJournal().contains("Correction de la base de données effectuée"));
  // As with the manual verification, the refresh comes only after a run that found nothing.
  EXPECT_TRUE(Verificateur->Actualisations.isEmpty());

  Verificateur->AvecErreur = false;
  EXPECT_TRUE(TMenuBrenmoor::CorrigerBase(Verificateur.get()));
  EXPECT_EQ(Application->Messages.last().first, "Aucune correction nécessaire de la base de données !");
  EXPECT_EQ(Verificateur->Actualisations, QList<bool>({true}));
}

TEST_F(MenuBrenmoorEssai, LElementDuMenuBasculeLaVerificationAutomatique) {
  QAction item;
  item.setCheckable(true);
  // The menu item and the service change together: the first call checks the one and starts the
  // other, the second undoes both. Each call refreshes with true, including the one that switches
  // off.
  TMenuBrenmoor::ActiverDesactiverVerificateurBase(&item, Verificateur.get());
  EXPECT_TRUE(item.isChecked());
  EXPECT_TRUE(TSingletonVerifiables::GetServiceActif());
  TMenuBrenmoor::ActiverDesactiverVerificateurBase(&item, Verificateur.get());
  EXPECT_FALSE(item.isChecked());
  EXPECT_FALSE(TSingletonVerifiables::GetServiceActif());
  EXPECT_EQ(Verificateur->Actualisations, QList<bool>({true, true}));
}

TEST_F(MenuBrenmoorEssai, LesOptionsCommunesPrennentLeursDefautsPuisLeFichier) {
  // An odd value set beforehand proves that initialising restores the defaults, even when there is
  // no file to read.
  OptionsCommunProduits().SMS.PortServeurTest = 1;
  Contexte(true, false);
  InitialiserOptionsCommunProduits();
  EXPECT_EQ(OptionsCommunProduits().SMS.PortServeurTest, 80);
  EXPECT_EQ(OptionsCommunProduits().SMS.VersionGestionnaireSMS, 30);
  EXPECT_TRUE(OptionsCommunProduits().VerifRegistreMenuBrenmoor);
  EXPECT_TRUE(OptionsCommunProduits().majautoserviceweb.actif);
  EXPECT_EQ(OptionsCommunProduits().NotifiantReseau.Seuil, 20);
  EXPECT_TRUE(OptionsCommunProduits().SMS.NomServeurTest.endsWith(".invalid"));

  // The nested Proprietes element supplies the first part of the dotted path, so PortServeurTest
  // inside it sets SMS.PortServeurTest. The Boolean value -1 is read as true, and a String carries
  // its value as element text.
  EcrireFichier("Options CommunProduits.xml",
                "<Options><Boolean nom=\"autoriser_motdepasseadminvide\" val=\"-1\"/>"
                "<Proprietes nom=\"SMS\"><Integer nom=\"PortServeurTest\" val=\"8080\"/>"
                "<String nom=\"NomServeurTest\">sms.local</String></Proprietes></Options>");
  InitialiserOptionsCommunProduits();
  EXPECT_TRUE(OptionsCommunProduits().autoriser_motdepasseadminvide);
  EXPECT_EQ(OptionsCommunProduits().SMS.PortServeurTest, 8080);
  EXPECT_EQ(OptionsCommunProduits().SMS.NomServeurTest, "sms.local");
  EXPECT_TRUE(ContenuJournal().contains("autoriser_motdepasseadminvide"));

  // A release build never reads the developer set.
  Contexte(false, false);
  // The file written above is still in place, so the return to false and 80 shows that it was not
  // read.
  InitialiserOptionsCommunProduits();
  EXPECT_FALSE(OptionsCommunProduits().autoriser_motdepasseadminvide);
  EXPECT_EQ(OptionsCommunProduits().SMS.PortServeurTest, 80);
}

TEST(OptionsCommunProduits, LaDeclarationDecritChaqueChampAvecSonNomPointe) {
  TOptionsWrapperCommunProduits wrapper;
  EXPECT_EQ(wrapper.NomOptions(), "Options CommunProduits");
  EXPECT_TRUE(wrapper.EstOptionsDeveloppement());
  QStringList noms;
  for (const TypeInfoOpt& o : wrapper.Opts()) noms.append(o.Name);
  // One name for each leaf field: 4 at the top, 2 + 2 for the two exports, 5 for
  // majautoserviceweb, 2 for infosdynserviceweb, 7 for SMS, 1 for the registry check, 2 for
  // NotifiantReseau and 1 for serveurhttp. A field added without its declaration, or the reverse,
  // must be noticed here and this number adapted.
  EXPECT_EQ(noms.size(), 26);
  for (const char* nom : {"debug", "demandeexportsts.urltest", "majautoserviceweb.timersleep", "SMS.ModeTest",
                          "NotifiantReseau.NbNotifications", "serveurhttp.TracesThreadEcoute"})
    EXPECT_TRUE(noms.contains(QString::fromUtf8(nom))) << nom;
}

}  // namespace
