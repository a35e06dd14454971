// The security settings screen offscreen: the text written after each
// change (handed to the parameters, saved in the settings file), the
// reading at creation (the hidden KV.net group's box never checked, nothing
// written back), both controlled kinds kept across the radio switch, the
// refused addresses, the level descriptions, read-only while TCP is active;
// and, in a controller put in service in this process, an interdiction
// applied live to test peers bound to loopback addresses, and the
// monitoring panel showing a peer's failed logins once refreshed.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "controller/demarrage/ControleurEnService.h"
#include "controller/parametressecurite/FicheParametreSecuriteClientServeur.h"
#include "controller/surveillance/FichePanneauControleSecuriteClientServeur.h"
#include "controls/boutons/BRbsSkinButton.h"
#include "controls/cases/BRCheckBox.h"
#include "controls/cases/BRRadioButton.h"
#include "controls/enveloppes/SliderSkin.h"
#include "controls/groupes/GroupBox.h"
#include "foundation/tests/ProcessusEssai.h"
#include "lists/liste/ListeTessel.h"
#include "lists/skinliste/SkinListe.h"
#include "messaging/tests/MessagesEssai.h"
#include "network/composant/BRServeur.h"
#include "network/securite/ParametreSecuriteClientServeur.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "network/udp/CommunicationUdpServeur.h"
#include "platform/reglages/PersistanceParametresApplicatif.h"
#include "userbase/instanciation/MotDePasseInitialSPR.h"

namespace {

using TFiche = TFicheParametreSecuriteClientServeur;

// The editor of the running in-place edit.
QLineEdit* EditeurSecurite() { return dynamic_cast<QLineEdit*>(SaisieDynamiqueCourante()); }

// Runs the steps one by one from inside the loop of the edit that `debut`
// starts; an edit still running after the last one is cancelled (Bloquee).
struct TScenarioSecurite {
  // Steps run in order, one per pass of the event loop. A step may close one edit and open the
  // next, so the list can span several edits.
  std::vector<std::function<void()>> Etapes;
  // Set when an edit is still open after the last step. Tests check that it stayed false, which
  // shows that the steps themselves brought the entry to its end.
  bool Bloquee = false;
  void Executer(const std::function<void()>& debut) {
    // Context object of the timers: when Executer returns it is destroyed, and a timer still
    // pending is dropped with it. Without it a late timer would call a lambda whose captured
    // references point to locals that are gone.
    QObject contexte;
    // The function captures itself by reference to queue the next step, while the posted lambda
    // copies `i`, since that parameter is gone by the time the timer fires.
    std::function<void(size_t)> planifier = [&](size_t i) {
      QTimer::singleShot(0, &contexte, [&, i] {
        if (i < Etapes.size()) {
          // The next step is queued before the current one runs. A step such as pressing Return
          // can open another edit with its own loop and not come back until that edit ends; the
          // following step must already be waiting to fire inside that loop.
          planifier(i + 1);
          Etapes[i]();
        } else if (SaisieEnCours()) {
          Bloquee = true;
          // Ending the edit lets its loop return, so `debut` comes back and the test fails on
          // Bloquee instead of hanging.
          TerminerSaisieDynamique(true);
        }
      });
    };
    // Queued before `debut`, which blocks while the edit is open. A zero timer fires only once an
    // event loop runs, so the first step waits for the loop that `debut` enters.
    planifier(0);
    debut();
  }
};
// Common start of the written text; the level and a semicolon follow, as in "NiveauSecurite:3;".
const QString EnTeteSecurite = QStringLiteral("version 1.0;NiveauSecurite:");

// Keeps the order and the duplicates of the messages seen, so comparing with a list checks their
// number as well as their wording.
QStringList TextesMessages(const test_messages::TMessagesVus& vus) {
  QStringList textes;
  for (const auto& m : vus.Vus) textes << m.Texte;
  return textes;
}

// Counts only the address ranges: two rows of the grid hold none, the creation row being one of
// them. A grid of 3 rows therefore gives 1, and an empty list gives 0.
int LignesDonnees(const TFiche& f, TFiche::TListeAdresses liste) {
  return f.Liste(liste)->Liste()->Modele().RowCount() - 2;
}

// The screen over parameters of its own, on a settings file in a temporary folder, no server.
class FicheSecurite : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    // Made before the parameters, which receive it as a plain pointer and save through it.
    Persistance = IPtr<IPersistanceParametresApplicatif>(
        Creer<TPersistanceParametresApplicatif>(Dossier.filePath(QStringLiteral("reglages.xcfg"))));
    Parametres = IPtr<TParametreSecuriteClientServeur>(Creer<TParametreSecuriteClientServeur>(Persistance.get(), true));
  }
  // Each call builds a new screen on the fixture's parameters, with no server. What a test decodes
  // into them beforehand is therefore what the screen reads at creation.
  std::unique_ptr<TFiche> Ouvrir() {
    auto f = std::make_unique<TFiche>(nullptr, nullptr, Parametres.get());
    f->resize(800, 560);
    return f;
  }
  // Reads the file from disk again at each call, so the test sees what was really saved and not
  // the state in memory. A file that can't be opened gives an empty text, which makes a `contains`
  // check fail.
  QString FichierReglages() const {
    QFile f(Dossier.filePath(QStringLiteral("reglages.xcfg")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // The declaration order counts: members are destroyed in reverse, so the parameters go before
  // the persistence they were given, and the folder goes last.
  QTemporaryDir Dossier;
  IPtr<IPersistanceParametresApplicatif> Persistance;
  IPtr<TParametreSecuriteClientServeur> Parametres;
  // Receives the messages the screen shows. An empty list at the end of a test proves that no
  // entry was refused with a message.
  test_messages::TMessagesVus Vus;
};

TEST_F(FicheSecurite, LeTexteEcritApresChaqueChangement) {
  auto f = Ouvrir();
  EXPECT_TRUE(f->DernierTexte().isEmpty());  // loading writes nothing
  // Values of parameters that were never set: level 3, management by interdiction. The expected
  // texts below start from them.
  EXPECT_EQ(f->TrackBarNiveauSecurite()->value(), 3);
  EXPECT_TRUE(f->RadioInterdiction()->Checked());
  // The text with no rule. Each field or rule ends with a semicolon and one more closes the whole
  // text, hence the double one at the end.
  const QString sansRegle = QStringLiteral("BOOLEAN:GererParInterdiction:1;BOOLEAN:FiltrageDesApplications:0;;");
  // Each pair holds a change and the whole text expected after it. The changes add up on the same
  // screen, so their order matters: the level goes to 2 first because it already stands at 3, and
  // each later text keeps the earlier changes.
  const std::pair<std::function<void()>, QString> etapes[] = {
      {[&] { f->TrackBarNiveauSecurite()->setValue(2); }, EnTeteSecurite + "2;" + sansRegle},
      {[&] { f->TrackBarNiveauSecurite()->setValue(3); }, EnTeteSecurite + "3;" + sansRegle},
      {[&] { f->GroupBoxAdresseServeur()->SetCBChecked(true); },
       EnTeteSecurite + "3;BOOLEAN:GererParInterdiction:1;BOOLEAN:FiltrageDesApplications:1;;"},
      {[&] { f->CaseFiltre(TFiltreApplication::KVNet)->SetChecked(true); },
       EnTeteSecurite +
           "3;BOOLEAN:GererParInterdiction:1;BOOLEAN:FiltrageDesApplications:1;"
           "IP:::ParametreSecuriteClientServeur_AdresseServeur:ParametreSecuriteClientServeur_AdresseServeurHttp;;"},
      {[&] {
         // True means that the first address was accepted and the second is awaited.
         EXPECT_TRUE(f->SaisirAdresse(TFiche::Controlees, 1, QStringLiteral("10.0.0.1")));
         // False here is no refusal: the second address ends the entry, so nothing more is
         // awaited. The range then appears in the text ahead of the filter rule, although it was
         // entered after it.
         EXPECT_FALSE(f->SaisirAdresse(TFiche::Controlees, 2, QStringLiteral("10.0.0.9")));
       },
       EnTeteSecurite +
           "3;BOOLEAN:GererParInterdiction:1;BOOLEAN:FiltrageDesApplications:1;"
           "IP:10.0.0.1:10.0.0.9:ParametreSecuriteClientServeur_AdresseInderdite:ParametreSecuriteClientServeur_Aucune;"
           "IP:::ParametreSecuriteClientServeur_AdresseServeur:ParametreSecuriteClientServeur_AdresseServeurHttp;;"},
  };
  for (const auto& [changement, attendu] : etapes) {
    changement();
    EXPECT_EQ(f->DernierTexte(), attendu);
    // Applied and saved at once.
    EXPECT_EQ(Parametres->TexteParametres(), attendu);
  }
  EXPECT_EQ(LignesDonnees(*f, TFiche::Controlees), 1);
  EXPECT_TRUE(FichierReglages().contains(QStringLiteral("IP:10.0.0.1:10.0.0.9:")));
  // Deleting the selected row writes the text without it.
  f->Liste(TFiche::Controlees)->Liste()->AjouterLigneSelectionnee(1);
  // Row 1 is the only range in the list, so the count falls from 1 to 0 and its rule leaves the
  // text.
  f->SurSuppression(TFiche::Controlees);
  EXPECT_EQ(LignesDonnees(*f, TFiche::Controlees), 0);
  EXPECT_FALSE(f->DernierTexte().contains(QStringLiteral("10.0.0.1")));
  EXPECT_TRUE(Vus.Vus.isEmpty());
}

TEST_F(FicheSecurite, LaLectureNeCocheJamaisLeGroupeKVNetEtNEcritRien) {
  // Holds values other than the defaults (level 4, management by authorisation, filtering on), so
  // a screen that ignored its parameters would fail. The last rule, from AdresseServeur to
  // AdresseRelais, has no box on the screen.
  const QString texte = QStringLiteral(
      "version 1.0;NiveauSecurite:4;BOOLEAN:GererParInterdiction:0;BOOLEAN:FiltrageDesApplications:1;"
      "IP:10.0.0.1:10.0.0.9:ParametreSecuriteClientServeur_AdresseControlee:ParametreSecuriteClientServeur_Aucune;"
      "IP:::ParametreSecuriteClientServeur_AdresseServeurHttp:ParametreSecuriteClientServeur_AdresseClient;"
      "IP:::ParametreSecuriteClientServeur_AdresseServeur:ParametreSecuriteClientServeur_AdresseRelais;;");
  // Decoded before the screen exists, so that the values can only reach it through the reading at
  // creation.
  Parametres->DecoderParametres(texte);
  auto f = Ouvrir();
  EXPECT_TRUE(f->DernierTexte().isEmpty());
  // The parameters still hold the rule without a box: opening the screen alone must not lose it.
  EXPECT_EQ(Parametres->TexteParametres(), texte);
  EXPECT_EQ(f->TrackBarNiveauSecurite()->value(), 4);
  EXPECT_TRUE(f->RadioAutorisation()->Checked());
  EXPECT_FALSE(f->RadioInterdiction()->Checked());
  EXPECT_TRUE(f->GroupBoxAdresseServeur()->GetCBChecked());
  EXPECT_TRUE(f->GroupBoxKVNet()->isHidden());
  EXPECT_FALSE(f->GroupBoxKVNet()->GetCBChecked());
  EXPECT_TRUE(f->CaseFiltre(TFiltreApplication::HttpClient)->Checked());
  // The range shows because its kind, AdresseControlee, is the one listed under authorisation; an
  // AdresseInderdite range would not be in the list in this mode.
  EXPECT_EQ(LignesDonnees(*f, TFiche::Controlees), 1);
  // The next change writes the screen's state: the filter without a box is not written again.
  f->TrackBarNiveauSecurite()->setValue(3);
  // Two differences from the text read: the level goes from 4 to 3, and the AdresseServeur to
  // AdresseRelais rule is gone. The AdresseServeurHttp to AdresseClient rule stays because a
  // checked box carries it.
  EXPECT_EQ(
      f->DernierTexte(),
      "version 1.0;NiveauSecurite:3;BOOLEAN:GererParInterdiction:0;BOOLEAN:FiltrageDesApplications:1;"
      "IP:10.0.0.1:10.0.0.9:ParametreSecuriteClientServeur_AdresseControlee:ParametreSecuriteClientServeur_Aucune;"
      "IP:::ParametreSecuriteClientServeur_AdresseServeurHttp:ParametreSecuriteClientServeur_AdresseClient;;");
}

TEST_F(FicheSecurite, LesDeuxGenresControlesRestentAuBasculement) {
  auto f = Ouvrir();
  ASSERT_TRUE(f->SaisirAdresse(TFiche::Controlees, 1, QStringLiteral("10.0.0.1")));
  f->SaisirAdresse(TFiche::Controlees, 2, QStringLiteral("10.0.0.9"));
  // One list serves two kinds, chosen by the radio buttons: 4 is AdresseInderdite under
  // interdiction, 2 is AdresseControlee under authorisation.
  EXPECT_EQ(f->GenreListe(TFiche::Controlees), 4u);
  f->RadioAutorisation()->SetChecked(true);
  EXPECT_FALSE(f->RadioInterdiction()->Checked());
  EXPECT_EQ(f->GenreListe(TFiche::Controlees), 2u);
  // The list is empty because kind 2 has no range yet; the range of kind 4 is only out of view, as
  // the checks below show.
  EXPECT_EQ(LignesDonnees(*f, TFiche::Controlees), 0);
  ASSERT_TRUE(f->SaisirAdresse(TFiche::Controlees, 1, QStringLiteral("192.168.1.1")));
  f->SaisirAdresse(TFiche::Controlees, 2, QStringLiteral("192.168.1.50"));
  EXPECT_EQ(LignesDonnees(*f, TFiche::Controlees), 1);
  // The flag tells which kind is in use, yet the ranges of both kinds are written, so switching
  // the mode loses nothing.
  EXPECT_TRUE(f->DernierTexte().contains(QStringLiteral("BOOLEAN:GererParInterdiction:0;")));
  EXPECT_TRUE(f->DernierTexte().contains(
      QStringLiteral("IP:192.168.1.1:192.168.1.50:ParametreSecuriteClientServeur_AdresseControlee:")));
  EXPECT_TRUE(f->DernierTexte().contains(
      QStringLiteral("IP:10.0.0.1:10.0.0.9:ParametreSecuriteClientServeur_AdresseInderdite:")));
  f->RadioInterdiction()->SetChecked(true);
  EXPECT_EQ(LignesDonnees(*f, TFiche::Controlees), 1);
  // Back on interdiction, the single row is the first range entered, not the one typed under
  // authorisation.
  EXPECT_EQ(f->Regles().Plages(4).value(0).IP1, "10.0.0.1");
}

TEST_F(FicheSecurite, LesAdressesEtPlagesRefuseesSontDitesEtOubliees) {
  auto f = Ouvrir();
  // The cases run in order on one screen. The fifth adds the range and the sixth enters the same
  // one again, so it is refused as a duplicate only because the fifth came before it.
  const struct {
    const char* Premiere;
    const char* Seconde;  // null: refused at the first
    // Null when the range is accepted and no message is expected.
    const char* Message;
  } cas[] = {
      {"abc", nullptr, "Adresse invalide"},
      {"10.0.0.256", nullptr, "Adresse invalide"},
      {"10.0.0.1", "10.0.0.a", "Adresse invalide"},
      {"10.0.0.9", "10.0.0.1", "La première adresse de la plage doit précéder la seconde"},
      {"10.0.0.1", "10.0.0.9", nullptr},
      {"10.0.0.1", "10.0.0.9", "Cette plage d'adresses est déjà dans la liste"},
  };
  for (const auto& c : cas) {
    // Cleared for each case, so the comparison below sees only the messages of that case.
    Vus.Vus.clear();
    const bool suite = f->SaisirAdresse(TFiche::Privilegiees, 1, QString::fromLatin1(c.Premiere));
    if (c.Seconde) {
      ASSERT_TRUE(suite) << c.Premiere;
      // Between the two entries the screen holds the first address as pending, and the second is
      // checked against it.
      EXPECT_EQ(f->AdresseEnCours(), QString::fromLatin1(c.Premiere));
      EXPECT_FALSE(f->SaisirAdresse(TFiche::Privilegiees, 2, QString::fromLatin1(c.Seconde)));
    } else {
      EXPECT_FALSE(suite);
    }
    EXPECT_TRUE(f->AdresseEnCours().isEmpty()) << c.Premiere;
    EXPECT_EQ(TextesMessages(Vus), c.Message ? QStringList{QString::fromUtf8(c.Message)} : QStringList()) << c.Premiere;
  }
  // Of the six cases only the fifth adds a row.
  EXPECT_EQ(LignesDonnees(*f, TFiche::Privilegiees), 1);
  // A second address without a first one adds nothing.
  EXPECT_FALSE(f->SaisirAdresse(TFiche::Privilegiees, 2, QStringLiteral("10.0.1.9")));
  EXPECT_EQ(LignesDonnees(*f, TFiche::Privilegiees), 1);
}

TEST_F(FicheSecurite, LesQuatreDescriptionsDeNiveau) {
  auto f = Ouvrir();
  const struct {
    int Niveau;
    const char* Titre;
    const char* Protection;
    const char* Limitation;
  } cas[] = {
      {1, "Désactivé", "- Aucune protection des identifiants et mots de passe",
       "- Aucune protection contre les tentatives de saturation du serveur (dénis de service)"},
      {2, "Niveau faible",
       "- Protection des identifiants et mots de passe des utilisateurs (1 minute de blocage après 5 essais)",
       "- Limitation du nombre de tentatives de connexion UDP par seconde (200)"},
      {3, "Niveau moyen",
       "- Protection des identifiants et mots de passe des utilisateurs (1 minute de blocage après 3 essais)",
       "- Limitation du nombre de tentatives de connexion UDP par seconde (100)"},
      {4, "Niveau élevé",
       "- Protection des identifiants et mots de passe des utilisateurs (5 minutes de blocage après 3 essais)",
       "- Limitation du nombre de tentatives de connexion UDP par seconde (50)"},
  };
  // The screen opens on level 3 and the loop goes through 1, 2, 3 and 4, so each pass really
  // changes the level and writes a new text.
  for (const auto& c : cas) {
    f->TrackBarNiveauSecurite()->setValue(c.Niveau);
    EXPECT_EQ(f->LabelTitreTexteNiveauSecurite()->text(), QString::fromUtf8(c.Titre));
    EXPECT_EQ(f->LignesNiveau()[0]->text(), QString::fromUtf8(c.Protection));
    EXPECT_EQ(f->LignesNiveau()[2]->text(), QString::fromUtf8(c.Limitation));
    EXPECT_EQ(f->LignesNiveau()[0]->text().count(QLatin1Char('(')), c.Niveau == 1 ? 0 : 1);
    // Panel `i` stands for level `i + 1`: at level 3 only index 2 is bold.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f->PanneauxNiveaux()[size_t(i)]->font().bold(), i + 1 == c.Niveau);
    // The first panel turns red only while level 1 is chosen, and must go back to black at the
    // next level.
    EXPECT_EQ(f->PanneauxNiveaux()[0]->palette().color(QPalette::WindowText),
              c.Niveau == 1 ? QColor(Qt::red) : QColor(Qt::black));
    EXPECT_TRUE(f->DernierTexte().startsWith(EnTeteSecurite + QString::number(c.Niveau) + ";"));
  }
  EXPECT_EQ(f->LignesNiveau()[1]->text(),
            "- Journalisation de la saturation du serveur et des dernières connexions toutes les 10 minutes");
}

TEST_F(FicheSecurite, UnePlageSaisieSurLaLigneDeCreation) {
  auto f = Ouvrir();
  f->show();
  f->activateWindow();
  // Simulated keys need an active window, and the in-place edit needs the focus; going on without
  // them would make the scenario fail for another reason.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  TTesselStringList* l = f->Liste(TFiche::Controlees)->Liste();
  // Filled from inside the scenario, because the editor no longer exists once the edit has ended.
  QString secondeOuverte;
  TScenarioSecurite scenario{{[] { QTest::keyClicks(EditeurSecurite(), QStringLiteral("127.0.0.2")); },
                              [] { QTest::keyClick(EditeurSecurite(), Qt::Key_Return); },
                              [&] {
                                // The second column opens on the pending address.
                                ASSERT_TRUE(EditeurSecurite());
                                secondeOuverte = EditeurSecurite()->text();
                                EditeurSecurite()->setText(QStringLiteral("127.0.0.9"));
                              },
                              [] { QTest::keyClick(EditeurSecurite(), Qt::Key_Return); }}};
  // The press opens the edit on the first column of the creation row, and the steps run while it
  // is being handled. The checks below therefore see the finished entry.
  scenario.Executer([&] { QTest::mousePress(l, Qt::LeftButton, {}, l->CellRect(0, l->LigneCreation()).center()); });
  EXPECT_FALSE(scenario.Bloquee);
  EXPECT_EQ(secondeOuverte, "127.0.0.2");
  EXPECT_TRUE(f->AdresseEnCours().isEmpty());
  ASSERT_EQ(LignesDonnees(*f, TFiche::Controlees), 1);
  EXPECT_EQ(f->Regles().Plages(4).value(0).IP2, "127.0.0.9");
  EXPECT_TRUE(f->DernierTexte().contains(QStringLiteral("IP:127.0.0.2:127.0.0.9:")));
  EXPECT_TRUE(Vus.Vus.isEmpty());
}

TEST_F(FicheSecurite, LesFiltresNeSontActifsQueSousLaCaseDuGroupe) {
  auto f = Ouvrir();
  // Filtering is off by default, so the filter boxes and the Serveur list start disabled. The
  // Privilegiees list doesn't depend on that group and stays usable.
  EXPECT_FALSE(f->CaseFiltre(TFiltreApplication::Client)->isEnabled());
  EXPECT_FALSE(f->Liste(TFiche::Serveur)->isEnabled());
  EXPECT_TRUE(f->Liste(TFiche::Privilegiees)->isEnabled());
  f->GroupBoxAdresseServeur()->SetCBChecked(true);
  EXPECT_TRUE(f->CaseFiltre(TFiltreApplication::Client)->isEnabled());
  EXPECT_TRUE(f->Liste(TFiche::Serveur)->isEnabled());
}

#if defined(KV_PAIR_ESSAI) && defined(KV_AIDE_PAIR)

// Shared by the file that sets the supervisor's first password and by the peer that logs in; the
// two must match.
const QString MotDePasseSecurite = QStringLiteral("Spr-secu-77");

// A controller put in service in this process (its own server, the
// process-wide security parameters on a settings file, the supervisor's
// first password from a file), and kv_pair_essai logging in over loopback.
class ControleurSecurite : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    QFile mdp(Dossier.filePath(QStringLiteral("spr")));
    ASSERT_TRUE(mdp.open(QIODevice::WriteOnly));
    mdp.write(MotDePasseSecurite.toUtf8() + "\n");
    // Closed here so that the content is flushed to disk before the controller reads the file.
    mdp.close();
    QFile::setPermissions(mdp.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Set before the controller is created and started, since the supervisor's first password is
    // taken from the file it names.
    qputenv(VariableFichierMotDePasseSPR, mdp.fileName().toLocal8Bit());
    Persistance = IPtr<IPersistanceParametresApplicatif>(
        Creer<TPersistanceParametresApplicatif>(Dossier.filePath(QStringLiteral("reglages.xcfg"))));
    // The data folder lies in the temporary folder, so each test begins with a new controller:
    // accounts, rules and failed logins don't pass from one test to the next.
    Controleur = std::make_unique<TControleurEnService>(Dossier.filePath(QStringLiteral("donnees")), nullptr);
    TReglagesEcouteControleur reglages;
    // Port 0 lets the system pick a free port, so runs side by side don't collide. The port really
    // opened is asked of the transport when the peer is launched.
    reglages.PortTcp = QStringLiteral("0");
    reglages.PortUdp = QStringLiteral("0");
    Controleur->Demarrer(reglages, Persistance.get());
    ASSERT_TRUE(Controleur->Serveur()->EstTcpActif()) << qPrintable(Controleur->EchecActivation());
    ASSERT_TRUE(GetParametresSecuriteClientServeur());
  }
  void TearDown() override {
    // Destroyed here, while the persistence it was started with and the folder that holds its data
    // still exist.
    Controleur.reset();
    qunsetenv(VariableFichierMotDePasseSPR);
  }
  // One run of the peer (bound to `locale` when given), its output.
  TFinProcessusEssai Pair(const QString& motDePasse, const QString& locale = QString()) {
    TProcessusEssai pair;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes through the environment of the child, added to a copy of the current one
    // so that the peer keeps what it needs to start.
    env.insert(QStringLiteral("KV_PAIR_MOT_DE_PASSE"), motDePasse);
    pair.Processus().setProcessEnvironment(env);
    QStringList arguments{
        QStringLiteral("--hote"),     QStringLiteral("127.0.0.1"),
        QStringLiteral("--port-udp"), QString::number(Controleur->Serveur()->GetTransportUdp()->GetPortLocal()),
        QStringLiteral("--login"),    QStringLiteral("SPR"),
        QStringLiteral("--nom"),      QStringLiteral("Superviseur")};
    // Without a local address the option is left out, and the peer then reaches the server from
    // 127.0.0.1.
    if (!locale.isEmpty()) arguments << QStringLiteral("--locale") << locale;
    EXPECT_TRUE(pair.Demarrer(QStringLiteral(KV_PAIR_ESSAI), arguments));
    return pair.AttendreFin(60000);
  }
  // The screen accepts changes only while TCP is inactive, so a test stops it before editing and
  // calls RemettreEnService afterwards. The controller object stays the same throughout.
  void ArreterTcp() {
    Controleur->Serveur()->DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
    ASSERT_FALSE(Controleur->Serveur()->EstTcpActif());
  }
  void RemettreEnService() { ASSERT_TRUE(Controleur->Activer()) << qPrintable(Controleur->EchecActivation()); }

  QTemporaryDir Dossier;
  IPtr<IPersistanceParametresApplicatif> Persistance;
  std::unique_ptr<TControleurEnService> Controleur;
  test_messages::TMessagesVus Vus;
};

TEST_F(ControleurSecurite, UneInterdictionSAppliqueAuxPairsDesQueSaisie) {
  // Before any rule the peer bound to 127.0.0.5 logs in.
  const TFinProcessusEssai avant = Pair(MotDePasseSecurite, QStringLiteral("127.0.0.5"));
  EXPECT_TRUE(avant.Sortie.contains(QStringLiteral("logue 0 0"))) << qPrintable(avant.Sortie);

  // No parameters are passed, so the screen works on the process-wide ones, the same that the
  // server applies.
  TFiche fiche(nullptr, Controleur->Serveur());
  // In service: read-only, nothing typed is taken.
  EXPECT_TRUE(fiche.EnLectureSeule());
  EXPECT_FALSE(fiche.TrackBarNiveauSecurite()->isEnabled());
  EXPECT_FALSE(fiche.RadioInterdiction()->isEnabled());
  EXPECT_EQ(fiche.Liste(TFiche::Controlees)->Modele().TesselOptions(), 0);
  for (TBRSkinGroupBox* g : fiche.GroupesAdresses()) EXPECT_FALSE(g->isEnabled());
  EXPECT_FALSE(fiche.SaisirAdresse(TFiche::Controlees, 1, QStringLiteral("127.0.0.2")));
  // Disabling a control stops the user but not a call from code, so this checks that the screen
  // itself ignores the change and writes nothing.
  fiche.TrackBarNiveauSecurite()->setValue(2);
  EXPECT_TRUE(fiche.DernierTexte().isEmpty());

  ArreterTcp();
  // The screen doesn't follow the server by itself: it leaves read-only when refreshed.
  fiche.Actualiser();
  EXPECT_FALSE(fiche.EnLectureSeule());
  EXPECT_TRUE(fiche.TrackBarNiveauSecurite()->isEnabled());
  EXPECT_NE(fiche.Liste(TFiche::Controlees)->Modele().TesselOptions(), 0);
  fiche.TrackBarNiveauSecurite()->setValue(3);
  ASSERT_TRUE(fiche.RadioInterdiction()->Checked());
  ASSERT_TRUE(fiche.SaisirAdresse(TFiche::Controlees, 1, QStringLiteral("127.0.0.2")));
  fiche.SaisirAdresse(TFiche::Controlees, 2, QStringLiteral("127.0.0.9"));
  EXPECT_TRUE(Vus.Vus.isEmpty());
  const QString texte = fiche.DernierTexte();
  EXPECT_TRUE(texte.contains(QStringLiteral(
      "IP:127.0.0.2:127.0.0.9:ParametreSecuriteClientServeur_AdresseInderdite:ParametreSecuriteClientServeur_Aucune;")))
      << qPrintable(texte);
  EXPECT_EQ(GetParametresSecuriteClientServeur()->TexteParametres(), texte);
  // Saved in the settings file: a new reader of the file finds the text.
  auto relu = Creer<TPersistanceParametresApplicatif>(Dossier.filePath(QStringLiteral("reglages.xcfg")));
  // Takes over the object just created, which must live as long as the parameters built on it
  // below.
  IPtr<IPersistanceParametresApplicatif> releve(relu);
  IPtr<TParametreSecuriteClientServeur> autres(Creer<TParametreSecuriteClientServeur>(releve.get(), true));
  EXPECT_EQ(autres->TexteParametres(), texte);

  // Put in service without a refresh: a change is not applied, the rules in force come back.
  RemettreEnService();
  // The screen hasn't yet noticed that TCP is active again; the change on the next line makes it
  // check.
  EXPECT_FALSE(fiche.EnLectureSeule());
  fiche.TrackBarNiveauSecurite()->setValue(4);
  EXPECT_TRUE(fiche.EnLectureSeule());
  // The level returns from 4 to 3, the value in force, and neither the last text nor the
  // parameters move.
  EXPECT_EQ(fiche.TrackBarNiveauSecurite()->value(), 3);
  EXPECT_EQ(fiche.DernierTexte(), texte);
  EXPECT_EQ(GetParametresSecuriteClientServeur()->TexteParametres(), texte);
  const TFinProcessusEssai interdit = Pair(MotDePasseSecurite, QStringLiteral("127.0.0.5"));
  EXPECT_EQ(interdit.Code, 1) << qPrintable(interdit.Sortie);
  // The peer is refused at the connection, before any login, although its password is right.
  EXPECT_TRUE(interdit.Sortie.contains(QStringLiteral("echec connexion"))) << qPrintable(interdit.Sortie);
  EXPECT_FALSE(interdit.Sortie.contains(QStringLiteral("logue"))) << qPrintable(interdit.Sortie);
  const TFinProcessusEssai permis = Pair(MotDePasseSecurite);
  EXPECT_TRUE(permis.Sortie.contains(QStringLiteral("logue 0 0"))) << qPrintable(permis.Sortie);
}

TEST_F(ControleurSecurite, LePanneauMontreLesEchecsDUnPairApresRafraichir) {
  TFichePanneauControleSecuriteClientServeur panneau;
  panneau.show();
  EXPECT_EQ(panneau.Affichage().NombrePostes(), 0);
  // Failed logins until the address is suspended (its limit lowered to 3 points, one per failure).
  Controleur->Serveur()->BlackListage().SetLimiteBlackListage(TypeGenreEntiteABlacklister::EntiteIP, 3);
  // Counts the runs refused for their password; the loop stops at the first one refused at the
  // connection. If the fourth run is that one, the count is 3. Six runs leave room beyond the
  // limit of 3.
  int essais = 0;
  for (; essais < 6; ++essais) {
    const TFinProcessusEssai echec = Pair(QStringLiteral("faux-mdp"));
    // The code is 1 for a wrong password as for a refused connection, so only the output tells the
    // two apart.
    EXPECT_EQ(echec.Code, 1) << qPrintable(echec.Sortie);
    if (echec.Sortie.contains(QStringLiteral("echec connexion"))) break;
  }
  // At least one run got as far as the login, so the address was not suspended from the start.
  EXPECT_GE(essais, 1);
  EXPECT_LT(essais, 6);  // then refused at the connection
  // A snapshot: nothing until the button.
  EXPECT_EQ(panneau.Affichage().NombrePostes(), 0);
  QTest::mouseClick(panneau.BoutonRafraichir(), Qt::LeftButton);
  TAffichageSurveillanceSecurite& a = panneau.Affichage();
  // Stops the test before record 0 is read from an empty display.
  ASSERT_GT(a.NombrePostes(), 0);
  // The address's record, suspended once.
  ASSERT_EQ(a.NombrePostes(), 1) << qPrintable(a.TexteAdresses());
  EXPECT_EQ(a.TexteAdresse(0).Texte, "127.0.0.1");
  EXPECT_TRUE(a.Poste(0).EnBlackListe);
  EXPECT_EQ(a.Poste(0).NombreSuspension, 1u);
  // One row more than the records, not two as in the address lists: this list has no creation row.
  EXPECT_EQ(panneau.ListeIPPosteConnecte()->Liste()->Modele().RowCount(), a.NombrePostes() + 1);
}

#endif

}  // namespace
