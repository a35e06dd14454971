// The security parameters: their text, the level presets, the settings and the day's report.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "foundation/dates/DateTime.h"
#include "foundation/tests/OutilsEssais.h"
#include "network/securite/BlackListageClientServeur.h"
#include "network/securite/LimitationDemandeDePresence.h"
#include "network/securite/ParametreSecuriteClientServeur.h"
#include "network/securite/TexteParametresSecurite.h"
#include "network/tests/JournalMemoire.h"
#include "platform/xml/XMLUtils.h"

namespace {

using Entite = TypeGenreEntiteABlacklister;
using Genre = TypeParametreSecuriteClientServeur;
using Section = TSectionParametreSecurite;

// The grammar.

struct CasTexte {
  // The suite's name generator turns this into the last part of the test name, so it must be
  // unique among the cases and made of letters and digits.
  const char* Nom;
  const char* Texte;
  // Drives two checks: true means the reader returns true and leaves the error empty, false means
  // it returns false and fills it.
  bool Lisible;
  // Count of sections left in the vector. It is 0 for a refused text even when a good section
  // comes before the bad one, as in BooleenPasEntier, where NiveauSecurite:2 reads well first.
  int NombreSections;
};

class TexteParametres : public testing::TestWithParam<CasTexte> {};

// The vector starts empty, so a count of 0 after a refusal shows that the sections read before the
// error were not handed over.
TEST_P(TexteParametres, SeLitEntierOuPasDuTout) {
  std::vector<Section> sections;
  QString erreur;
  const bool lu = LireTexteParametres(QString::fromUtf8(GetParam().Texte), sections, erreur);
  EXPECT_EQ(lu, GetParam().Lisible) << erreur.toStdString();
  EXPECT_EQ(erreur.isEmpty(), GetParam().Lisible);
  EXPECT_EQ(int(sections.size()), GetParam().NombreSections);
}

// The version is not counted as a section: Code has one level and two booleans, hence 3. An empty
// section ends the reading, so in ArretALaSectionVide the bad level x after ";;" is not reached
// and the count stays at 1. An unknown kind such as AUTRE is skipped without an error.
INSTANTIATE_TEST_SUITE_P(
    Textes, TexteParametres,
    testing::Values(
        CasTexte{"Code",
                 "version 1.0;NiveauSecurite:3;BOOLEAN:GererParInterdiction:1;BOOLEAN:FiltrageDesApplications:0;", true,
                 3},
        CasTexte{"VersionSeule", "version 1.0", true, 0},
        CasTexte{"ArretALaSectionVide", "version 1.0;NiveauSecurite:2;;NiveauSecurite:x;", true, 1},
        CasTexte{"GenreInconnuIgnore", "version 1.0;AUTRE:1:2;NiveauSecurite:4;", true, 1},
        CasTexte{"AutreVersion", "version 2.0;NiveauSecurite:4;", false, 0}, CasTexte{"Vide", "", false, 0},
        CasTexte{"NiveauPasEntier", "version 1.0;NiveauSecurite:trois;", false, 0},
        CasTexte{"BooleenPasEntier", "version 1.0;NiveauSecurite:2;BOOLEAN:GererParInterdiction:oui;", false, 0},
        CasTexte{"AdresseInvalide",
                 "version 1.0;IP:10.0.0.300::ParametreSecuriteClientServeur_AdresseInderdite:"
                 "ParametreSecuriteClientServeur_Aucune;",
                 false, 0},
        CasTexte{"Regles",
                 "version 1.0;IP:10.0.0.1:10.0.0.9:ParametreSecuriteClientServeur_AdresseInderdite:"
                 "ParametreSecuriteClientServeur_Aucune;IP:::ParametreSecuriteClientServeur_AdresseServeur:"
                 "ParametreSecuriteClientServeur_AdresseClient;",
                 true, 2}),
    [](const testing::TestParamInfo<CasTexte>& cas) { return std::string(cas.param.Nom); });

// Follows four sections from text to fields. The last one has no closing semicolon and is read all
// the same.
TEST(TexteParametresSecurite, LesSectionsIPEtLesNomsDeGenre) {
  std::vector<Section> s;
  QString erreur;
  ASSERT_TRUE(LireTexteParametres(
      "version 1.0;IP:10.0.0.1:10.0.0.9:ParametreSecuriteClientServeur_AdresseInderdite:X;"
      "IP::10.0.0.5:ParametreSecuriteClientServeur_AdressePrivilegiee:ParametreSecuriteClientServeur_Aucune;"
      "IP:::ParametreSecuriteClientServeur_AdresseServeur:ParametreSecuriteClientServeur_AdresseClient;"
      "BOOLEAN:FiltrageDesApplications:7",
      s, erreur));
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].Type, Section::Genre::RegleIP);
  EXPECT_EQ(s[0].Debut, "10.0.0.1");
  EXPECT_EQ(s[0].Fin, "10.0.0.9");
  EXPECT_EQ(s[0].Privilege, Genre::ParametreSecuriteClientServeur_AdresseInderdite);
  // The text gives X, which is no known name. It becomes the Erreur value and the reading still
  // succeeds, unlike a bad address or number, which refuses the whole text.
  EXPECT_EQ(s[0].Interdiction, Genre::ParametreSecuriteClientServeur_Erreur);
  EXPECT_EQ(s[1].Type, Section::Genre::RegleIP);  // one address: that address alone
  // Here the first address is empty and the second is given. The reader moves the single address
  // to Debut, so code using a section can test Fin alone to tell one address from a range.
  EXPECT_EQ(s[1].Debut, "10.0.0.5");
  EXPECT_TRUE(s[1].Fin.isEmpty());
  // With both addresses empty the same IP keyword yields another section type. The two kinds of
  // the text are still kept in Privilege and Interdiction.
  EXPECT_EQ(s[2].Type, Section::Genre::ApplicationInterdite);
  EXPECT_EQ(s[2].Privilege, Genre::ParametreSecuriteClientServeur_AdresseServeur);
  EXPECT_EQ(s[2].Interdiction, Genre::ParametreSecuriteClientServeur_AdresseClient);
  // The number of a BOOLEAN section is kept as read, 7 here, and not reduced to 0 or 1 at this
  // stage.
  EXPECT_EQ(s[3].Valeur, 7);
  EXPECT_FALSE(LireTexteParametres("version 1.0;NiveauSecurite:", s, erreur));
  // The message quotes the refused value, then the whole section with its colon. An empty value
  // shows as two quotes with nothing between them.
  EXPECT_EQ(erreur,
            "Paramètres de sécurité illisibles : \"\" n'est pas un nombre entier (section \"NiveauSecurite:\")");
}

// The encoder takes the level, GererParInterdiction and FiltrageDesApplications in that order,
// writes booleans as 1 or 0 and closes each section with a semicolon. The first result is the very
// text of the Code case above, which the reader accepts with 3 sections.
TEST(TexteParametresSecurite, Codage) {
  EXPECT_EQ(CoderTexteParametres(3, true, false),
            "version 1.0;NiveauSecurite:3;BOOLEAN:GererParInterdiction:1;BOOLEAN:FiltrageDesApplications:0;");
  EXPECT_EQ(CoderTexteParametres(4, false, true),
            "version 1.0;NiveauSecurite:4;BOOLEAN:GererParInterdiction:0;BOOLEAN:FiltrageDesApplications:1;");
}

// The parameters object.

class ParametresSecurite : public testing::Test {
 protected:
  // Qt allows one application object per process, so the suite shares this one and releases it at
  // the end for the next suite to create its own.
  static void SetUpTestSuite() { Qt = CreerApplicationQtEssai<QCoreApplication>(); }
  static void TearDownTestSuite() { Qt.reset(); }
  // Clears the report folder and the settings file first, because an interrupted run may have left
  // them behind and the parameters object reads the file as soon as it is built.
  void SetUp() override {
    DossierProgrammeEssai();
    QDir(RepertoireExecutable() + "journaux").removeRecursively();
    QFile::remove(Fichier());
    DefinirHorloge(&Horloge);
  }
  void TearDown() override {
    // The clock is a member of the fixture. The global pointer to it must go before the fixture is
    // destroyed, or later code would read a dead object.
    DefinirHorloge(nullptr);
    QFile::remove(Fichier());
  }
  static QString Fichier() { return RepertoireExecutable() + "securite.xcfg"; }
  // Each call opens a new store on the same file, so two parameters objects share settings through
  // the disk alone. The save and reload test depends on that.
  static IPtr<IPersistanceParametresApplicatif> Store() {
    return IPtr<IPersistanceParametresApplicatif>(Creer<TPersistanceParametresApplicatif>(Fichier()));
  }
  // The blacklist and the presence limiter are lent as plain pointers to fixture members. Tests
  // keep the result in a local variable, which goes before those members do. Passing false for
  // attacher leaves an object that has read its settings but has nothing to apply them to.
  IPtr<TParametreSecuriteClientServeur> Parametres(bool attacher = true, bool reduite = true) {
    IPtr<TParametreSecuriteClientServeur> p(Creer<TParametreSecuriteClientServeur>(Store().get(), reduite));
    if (attacher) p->AttacherBlackListes(&B, &L);
    return p;
  }
  static QByteArray Lire(const QString& chemin) { return LireFichierEssai(chemin); }

  static inline std::unique_ptr<QCoreApplication> Qt;
  // Time stands at 17 December 2026, 09:30:00, until a test advances it. The report's file name,
  // its line times and the previous day's file all come from this value.
  THorlogeManuelle Horloge{EncodeDateTime(2026, 12, 17, 9, 30, 0, 0)};
  TJournalEnregistre Journal;
  // GoogleTest builds a new fixture for each test, so the records, rules and limits held here and
  // in L do not leak from one test to the next.
  TClassBlackListageClientServeur B;
  TClassLimitationDemandeDePresence L;
};

TEST_F(ParametresSecurite, DecoderAppliqueLesReglesLesBooleensEtLeNiveau) {
  IPtr<TParametreSecuriteClientServeur> p = Parametres();
  // Before a text is given, the object's text is the encoding of its current settings.
  EXPECT_EQ(p->TexteParametres(), p->CoderParametres());
  const QString texte =
      "version 1.0;NiveauSecurite:4;BOOLEAN:GererParInterdiction:0;BOOLEAN:FiltrageDesApplications:1;"
      "IP:10.0.0.1:10.0.0.9:ParametreSecuriteClientServeur_AdresseControlee:ParametreSecuriteClientServeur_Aucune;"
      "IP:10.0.0.20::ParametreSecuriteClientServeur_AdressePrivilegiee:ParametreSecuriteClientServeur_Aucune;"
      "IP:::ParametreSecuriteClientServeur_AdresseControlee:ParametreSecuriteClientServeur_AdresseClient;";
  p->SetParametres(texte);
  QString relu;
  p->GetParametres(relu);
  EXPECT_EQ(relu, texte);
  EXPECT_EQ(p->GetNiveauSecurite(), 4);
  EXPECT_FALSE(B.GetGererParInterdiction());
  EXPECT_TRUE(B.GetFiltrageDesApplications());
  ASSERT_EQ(B.Regles().size(), 4u);
  // The section leaves Fin empty, but the rule made from it has both ends set, so it covers that
  // one address and is not open-ended.
  EXPECT_TRUE(B.Regles()[2].Debut && B.Regles()[2].Fin);  // the single address
  TDateTime delai = 0;
  EXPECT_TRUE(B.AutoriserEvenement("10.0.0.5", "", delai));
  EXPECT_TRUE(B.AutoriserEvenement("10.0.0.20", "", delai));
  EXPECT_FALSE(B.AutoriserEvenement("0.0.0.0", "", delai));  // no range from 0.0.0.0
  EXPECT_FALSE(B.AutoriserEvenement("10.0.0.19", "", delai));
  EXPECT_FALSE(B.EstUneIPClientAutorise("10.0.0.5"));
  EXPECT_EQ(L.GetNombreSignalerPresenceParSecondeMaximum(), 50u);
  EXPECT_EQ(p->IntervalleRapport(), 600000);
  EXPECT_TRUE(p->RapportActif());
}

TEST_F(ParametresSecurite, UnTexteIllisibleNeChangeRienEtDitPourquoi) {
  IPtr<TParametreSecuriteClientServeur> p = Parametres();
  const QString bon =
      "version 1.0;NiveauSecurite:2;IP:10.0.0.1:10.0.0.9:ParametreSecuriteClientServeur_"
      "AdresseInderdite:ParametreSecuriteClientServeur_Aucune;";
  p->DecoderParametres(bon);
  // Taken after the good text was decoded. Comparing with these bytes later shows that a refused
  // text does not rewrite the settings file.
  const QByteArray fichier = Lire(Fichier());
  // Two of the texts put a valid level 4 before the bad section. If sections were applied while
  // being read, the level would become 4 and the presence limit 50; the checks below want 2 and
  // 200, the values of level 2.
  for (const char* mauvais : {"version 1.0;NiveauSecurite:4;BOOLEAN:GererParInterdiction:x;",
                              "version 9;NiveauSecurite:4;", "version 1.0;NiveauSecurite:4;IP:1.2.3.4.5:::"}) {
    try {
      p->DecoderParametres(mauvais);
      ADD_FAILURE() << mauvais;
    } catch (const EConvertError& e) {
      EXPECT_TRUE(e.Message().startsWith("Paramètres de sécurité illisibles")) << e.Message().toStdString();
    }
    EXPECT_EQ(p->TexteParametres(), bon);
    EXPECT_EQ(p->GetNiveauSecurite(), 2);
    EXPECT_EQ(B.Regles().size(), 2u);
    EXPECT_EQ(L.GetNombreSignalerPresenceParSecondeMaximum(), 200u);
    EXPECT_EQ(Lire(Fichier()), fichier);
  }
}

// The rows below fill this by position, so a field added in the middle shifts the values of each
// row. The level and the two modes are inputs; the other numbers and Desactivee are read back from
// the blacklist and the limiter.
struct CasNiveau {
  const char* Nom;
  int Niveau;
  bool ModeMachine;
  bool ModePas;
  bool Desactivee;
  uint32_t LimiteIP, LimiteMachine, SortieIP;
  int BanIPSecondes, BanMachineSecondes, SejourMinutes;
  uint32_t NombreMax;
  uint32_t PresenceMax, PresenceDelai;
};

// The parent already derives from testing::Test, so the parameter comes through
// WithParamInterface. TestWithParam would bring in a second Test base.
class Niveaux : public ParametresSecurite, public testing::WithParamInterface<CasNiveau> {};

TEST_P(Niveaux, LesPreglagesDuNiveau) {
  const CasNiveau& c = GetParam();
  IPtr<TParametreSecuriteClientServeur> p = Parametres();
  // The modes are set before the text is decoded, so that the preset is computed with them: at
  // level 3 the IP limit is 300 without machine mode and 3000 with it.
  if (c.ModeMachine) p->SetModeMachine(true);
  if (c.ModePas) p->SetModePasDeBlacklistage(true);
  p->DecoderParametres(QStringLiteral("version 1.0;NiveauSecurite:%1;").arg(c.Niveau));
  EXPECT_EQ(B.GetDesactiverLaBlackliste(), c.Desactivee);
  EXPECT_EQ(B.GetBLackListageUniquementParIP(), !c.ModeMachine);
  EXPECT_EQ(B.GetLimiteBlackListage(Entite::EntiteIP), c.LimiteIP);
  EXPECT_EQ(B.GetLimiteBlackListage(Entite::EntiteMachine), c.LimiteMachine);
  EXPECT_EQ(B.GetValeurSortieBlacklistage(Entite::EntiteIP), c.SortieIP);
  // The delay is a fraction of a day, so it is multiplied by 86400 to get seconds. A value such as
  // 59/86400 has no exact binary form, hence the rounding before the comparison.
  EXPECT_EQ(std::llround(B.GetDelaiSortieBlackList(Entite::EntiteIP) * 86400), c.BanIPSecondes);
  EXPECT_EQ(std::llround(B.GetDelaiSortieBlackList(Entite::EntiteMachine) * 86400), c.BanMachineSecondes);
  // Same day fraction, read in minutes this time: 1440 to the day.
  EXPECT_EQ(std::llround(B.GetDelaiDePermanenceDansLaBlackListe() * 1440), c.SejourMinutes);
  EXPECT_EQ(B.GetLimiteNombreEnregistrementBlackList(), c.NombreMax);
  EXPECT_EQ(L.GetNombreSignalerPresenceParSecondeMaximum(), c.PresenceMax);
  EXPECT_EQ(L.GetDelaiLimitationPourLesDemandesDePresenceEnSecondes(), c.PresenceDelai);
  EXPECT_EQ(p->RapportActif(), c.Niveau != 1);  // a level outside 1 to 4 counts as 3
}

// Level 1 keeps the values of the level before it (level 3, applied when the blacklist was attached).
INSTANTIATE_TEST_SUITE_P(
    Presets, Niveaux,
    testing::Values(
        CasNiveau{"Niveau1", 1, false, false, true, 300, 300, 200, 59, 59, 59, 1000, 1000, 0},
        CasNiveau{"Niveau2", 2, false, false, false, 500, 500, 300, 59, 59, 31, 1000, 200, 5},
        CasNiveau{"Niveau3", 3, false, false, false, 300, 300, 200, 59, 59, 31, 1000, 100, 20},
        CasNiveau{"Niveau3ModeMachine", 3, true, false, false, 3000, 300, 200, 119, 59, 31, 1000, 100, 20},
        CasNiveau{"Niveau4", 4, false, false, false, 300, 300, 200, 300, 300, 11, 500, 50, 30},
        CasNiveau{"Niveau4ModeMachine", 4, true, false, false, 3000, 300, 200, 600, 300, 11, 500, 50, 30},
        CasNiveau{"Niveau2SansBlacklistage", 2, true, true, false, 5000000, 500000, 300, 119, 59, 31, 1000, 200, 5},
        CasNiveau{"NiveauHorsBornesCommeLe3", 9, false, false, false, 300, 300, 200, 59, 59, 31, 1000, 100, 20},
        CasNiveau{"NiveauNulCommeLe3", 0, false, false, false, 300, 300, 200, 59, 59, 31, 1000, 100, 20}),
    [](const testing::TestParamInfo<CasNiveau>& cas) { return std::string(cas.param.Nom); });

// Machine mode stays off here, so records are kept by address alone. An event marked for machines
// only, with Ip false, then leaves no trace even when an address is passed with it.
TEST_F(ParametresSecurite, LesEvenementsDuNiveau) {
  IPtr<TParametreSecuriteClientServeur> p = Parametres(true, true);
  p->DecoderParametres("version 1.0;NiveauSecurite:2;");
  ASSERT_EQ(B.Evenements().size(), 5u);
  EXPECT_EQ(B.Evenements()[0].NomEvenement, "Connexion");
  EXPECT_EQ(B.Evenements()[0].Malus, 1u);
  EXPECT_FALSE(B.Evenements()[0].Machine);
  EXPECT_EQ(B.Evenements()[1].NomEvenement, "IdentificationMachine");
  EXPECT_EQ(B.Evenements()[1].Malus, 5u);
  EXPECT_FALSE(B.Evenements()[1].Ip);
  EXPECT_EQ(B.Evenements()[3].Bonus, 5u);
  // 500 points equal level 2's IP and machine limits, against 1 point for a connection.
  EXPECT_EQ(B.Evenements()[4].Malus, 500u);
  // Without machine records, "IdentificationMachine" scores nothing.
  B.EnregistrerResultatEvenement("IdentificationMachine", "10.0.0.1", "PC1", true, "r");
  EXPECT_EQ(B.TableIP().Nombre(), 0u);
  // The first event no longer bans everyone.
  B.EnregistrerResultatEvenement("Connexion", "10.0.0.1", "", true, "r");
  TDateTime delai = 0;
  EXPECT_TRUE(B.AutoriserEvenement("10.0.0.1", "", delai));
}

TEST_F(ParametresSecurite, ChangerUnModeVideLesFichesLeNiveauSeulNeChangeRien) {
  IPtr<TParametreSecuriteClientServeur> p = Parametres();
  p->DecoderParametres("version 1.0;NiveauSecurite:3;");
  B.EnregistrerResultatEvenement("Connexion", "10.0.0.1", "", true, "r");
  ASSERT_EQ(B.TableIP().Nombre(), 1u);
  // Sets the number without applying the preset. Decoding level 1 would turn off both the
  // blacklist and the report; here both stay on and the record stays in the table.
  p->SetNiveauSecurite(1);
  EXPECT_FALSE(B.GetDesactiverLaBlackliste());
  EXPECT_TRUE(p->RapportActif());
  EXPECT_EQ(B.TableIP().Nombre(), 1u);
  p->SetModeMachine(true);
  EXPECT_EQ(B.TableIP().Nombre(), 0u);
  // The change of mode has just emptied the table, so a record is put back for the second mode to
  // clear.
  B.EnregistrerResultatEvenement("Connexion", "10.0.0.1", "", true, "r");
  p->SetModePasDeBlacklistage(true);
  EXPECT_EQ(B.TableIP().Nombre(), 0u);
  // A level outside 1 to 4 is stored as 3, not as given.
  p->SetNiveauSecurite(7);
  EXPECT_EQ(p->GetNiveauSecurite(), 3);
}

TEST_F(ParametresSecurite, EnregistresPuisRelus) {
  {
    // The inner scope releases this object before the file is read, so what follows depends on
    // what reached the disk. No save is called: decoding and setting the mode write the file
    // themselves.
    IPtr<TParametreSecuriteClientServeur> p = Parametres();
    p->DecoderParametres("version 1.0;NiveauSecurite:4;BOOLEAN:FiltrageDesApplications:1;");
    p->SetModeMachine(true);
  }
  const QString xml = QString::fromUtf8(Lire(Fichier()));
  EXPECT_TRUE(xml.contains("<PARAMETRESSECURITECLIENTSERVEUR VERSION=\"1\">")) << xml.toStdString();
  EXPECT_TRUE(
      xml.contains("<TOUSPARAMETRES>version 1.0;NiveauSecurite:4;BOOLEAN:FiltrageDesApplications:1;"
                   "</TOUSPARAMETRES>"));
  EXPECT_TRUE(xml.contains("<MODEPASDEBLACKLISTAGE>false</MODEPASDEBLACKLISTAGE>"));
  EXPECT_TRUE(xml.contains("<MODEMACHINE>true</MODEMACHINE>"));

  // Built without blacklists to show that the text and the modes are read at construction.
  // Applying them waits for the attachment and Recharger below.
  IPtr<TParametreSecuriteClientServeur> p = Parametres(false);
  EXPECT_TRUE(p->GetModeMachine());
  EXPECT_EQ(p->TexteParametres(), "version 1.0;NiveauSecurite:4;BOOLEAN:FiltrageDesApplications:1;");
  p->AttacherBlackListes(&B, &L);
  p->Recharger();
  EXPECT_EQ(p->GetNiveauSecurite(), 4);
  EXPECT_TRUE(B.GetFiltrageDesApplications());
  // 3000 is level 4's IP limit in machine mode. A value of 300 would mean that the mode was lost
  // in the reload.
  EXPECT_EQ(B.GetLimiteBlackListage(Entite::EntiteIP), 3000u);
}

TEST_F(ParametresSecurite, UnTexteEnregistreIllisibleEstJournaliseEtGarde) {
  {
    IPtr<IPersistanceParametresApplicatif> s = Store();
    TNoeudXML section = s->GetNoeud(TParametreSecuriteClientServeur::NomSection, 1, true);
    // The bad text goes straight into the store, because DecoderParametres would refuse it with an
    // exception. It must be saved and the store released before the object below reads the file.
    AjouterElementTexte(section, "TOUSPARAMETRES", "version 1.0;NiveauSecurite:quatre;");
    s->Sauver();
  }
  IPtr<TParametreSecuriteClientServeur> p = Parametres();
  p->Recharger();
  // The object falls back to level 3 and its limits, while the unreadable text itself is kept and
  // not replaced by an encoding of the fallback.
  EXPECT_EQ(p->GetNiveauSecurite(), 3);
  EXPECT_EQ(B.GetLimiteBlackListage(Entite::EntiteMachine), 300u);
  EXPECT_EQ(p->TexteParametres(), "version 1.0;NiveauSecurite:quatre;");
  // One entry in all for the construction, the attachment and Recharger, so the same bad text is
  // not logged again at each step.
  ASSERT_EQ(Journal->Entrees.size(), 1u);
  EXPECT_EQ(Journal->Entrees[0].Categorie, "Sécurité");
}

TEST_F(ParametresSecurite, LInstanceDuProcessus) {
  IPtr<TParametreSecuriteClientServeur> p = Parametres(false);
  DefinirParametresSecuriteClientServeur(p.get());
  EXPECT_EQ(GetParametresSecuriteClientServeur(), p.get());
  // The local pointer and the process-wide one each hold a reference. Setting the latter to null
  // gives its reference back, and the count returns to 1.
  EXPECT_EQ(p->CompteurReferences(), 2);
  DefinirParametresSecuriteClientServeur(nullptr);
  EXPECT_EQ(GetParametresSecuriteClientServeur(), nullptr);
  EXPECT_EQ(p->CompteurReferences(), 1);
}

TEST_F(ParametresSecurite, EtatEtFichierDeLaVeille) {
  IPtr<TParametreSecuriteClientServeur> p = Parametres();
  p->SetDossierJournaux("journaux");
  p->SetSousDossierConnexions("connexions_controleur");
  QString fichier, nom;
  p->GetFichierLogStatistiques(fichier);
  // The clock says 17 December and the file is that of the 16th. The relative folder is resolved
  // from the executable's directory.
  EXPECT_EQ(fichier, RepertoireExecutable() + "journaux/connexions_controleur/2026-12-16.log");
  p->GetNomLogStatistiques(nom);
  EXPECT_EQ(nom, "ConnexionsTCP");
  B.EnregistrerResultatEvenement("Connexion", "10.0.0.1", "", true, "r");
  QString etat;
  p->GetEtatSecurite(etat);
  // The record carries the address, an empty machine name, the clock's time and, near the end, the
  // 1 point of the connection. Headings with nothing under them are still written.
  EXPECT_EQ(etat,
            "IPPosteConnecte?No Black-Liste;10.0.0.1;;09:30:00;0;1;?PosteConnecteIdentifie??DateHeureSaturation??");
}

TEST_F(ParametresSecurite, LeRapportDuJourAUneEnTeteEtUnInstantaneParTop) {
  IPtr<TParametreSecuriteClientServeur> p = Parametres();
  p->SetDossierJournaux("journaux");
  p->SetSousDossierConnexions("connexions_controleur");
  p->SetModeMachine(true);
  // Lowered from level 3's 100 so that the seven calls below exceed it and the second snapshot has
  // a saturation to show.
  L.SetNombreSignalerPresenceParSecondeMaximum(5);
  // The machine name holds markup, which must come out escaped in the page. The event is worth 500
  // points to both the machine and its address.
  B.EnregistrerResultatEvenement("EchangeDonnées", "10.0.0.7", "<script>", true, "r");
  p->EnregistrerConnexions();
  // 1800000 milliseconds are 30 minutes, so the second snapshot is dated 10:00:00 and level 3's
  // 59-second machine ban has run out.
  Horloge.Avancer(1800000);
  for (int i = 0; i < 7; ++i) L.AutoriserSignalerPresence();
  p->EnregistrerConnexions();
  const QString chemin = RepertoireExecutable() + "journaux/connexions_controleur/2026-12-17.log";
  const QByteArray contenu = Lire(chemin);
  ASSERT_TRUE(contenu.startsWith("\xEF\xBB\xBF<HTML>\r\n<HEAD><STYLE type=\"text/css\">\r\n"));
  const QString entete = TParametreSecuriteClientServeur::EnTeteRapport(EncodeDate(2026, 12, 17));
  EXPECT_TRUE(
      entete.endsWith("</STYLE></HEAD>\r\n<BODY class=body>\r\nSuivi des connexions du 17/12/2026<BR><BR>\r\n"));
  EXPECT_TRUE(
      entete.contains(".titre {border-left: 1px solid black; border-top: 1px solid black; border-bottom: 1px "
                      "solid black;}\r\n"));
  // The machine's 500 points are past its limit of 300, so it shows S on red and one suspension.
  // The address line has the same 500 points against a limit of 3000 in machine mode, so its state
  // cell stays blank.
  const QString ligne =
      "<TR><TD class=contenubordgauche>09:30:00</TD><TD class=contenu>10.0.0.7 - &lt;script&gt;</TD>"
      "<TD align=\"center\" bgcolor=\"#FF0000\" class=contenu>S</TD><TD align=\"center\" class=contenu>1</TD>"
      "<TD align=\"center\" class=contenuborddroit>500</TD></TR>";
  const QString tableVide =
      "<TABLE cellspacing=\"0\" cellpadding=\"0\"><TR align=center>"
      "<TD class=titre width=74px>Heure</TD><TD class=titre width=240px>IP</TD>"
      "<TD class=titre width=34px>Etat</TD><TD class=titre width=48px>Nb. sus.</TD>"
      "<TD class=titreborddroit width=48px>Points</TD></TR>";
  const QString ligneAdresse =
      "<TR><TD class=contenubordgauche>09:30:00</TD><TD class=contenu>10.0.0.7</TD><TD class=contenu>&nbsp;</TD>"
      "<TD align=\"center\" class=contenu>0</TD><TD align=\"center\" class=contenuborddroit>500</TD></TR>";
  const QString instantane1 =
      "<br><hr align=\"left\" width=\"800px\">09:30:00<br>"
      "<table><tr><td width=440px class=body valign=\"top\">Adresses IP connectées" +
      tableVide + ligne + ligneAdresse +
      "</TABLE></td><td class=body valign=\"top\">Postes connectés identifiés</td></tr></table>";
  // Half an hour later the suspension is over: the state is blank and the points are down to 200,
  // not 0, while the count of suspensions stays at 1.
  const QString ligneLibre =
      "<TR><TD class=contenubordgauche>09:30:00</TD><TD class=contenu>10.0.0.7 - &lt;script&gt;</TD>"
      "<TD class=contenu>&nbsp;</TD><TD align=\"center\" class=contenu>1</TD>"
      "<TD align=\"center\" class=contenuborddroit>200</TD></TR>";
  // The address was not suspended, but its points drop from 500 to 200 as well.
  const QString ligneAdresseApresPurge =
      "<TR><TD class=contenubordgauche>09:30:00</TD><TD class=contenu>10.0.0.7</TD><TD class=contenu>&nbsp;</TD>"
      "<TD align=\"center\" class=contenu>0</TD><TD align=\"center\" class=contenuborddroit>200</TD></TR>";
  const QString instantane2 =
      "<br><hr align=\"left\" width=\"800px\">10:00:00<br>"
      "<BR><TABLE cellspacing=\"0\" cellpadding=\"0\" width=300px><TR><TD COLSPAN=2 class=titreborddroit>"
      "Saturation du serveur sur le réseau local</TD></TR><TR><TD class=contenubordgauche >17/12/2026</TD>"
      "<TD class=contenuborddroit>10:00:00</TD></TR></TABLE><BR>"
      "<table><tr><td width=440px class=body valign=\"top\">Adresses IP connectées" +
      tableVide + ligneLibre + ligneAdresseApresPurge +
      "</TABLE></td><td class=body valign=\"top\">Postes connectés identifiés</td></tr></table>";
  // Comparing the whole file shows that the header is written once, by the first snapshot, and
  // that the second one is appended after it.
  EXPECT_EQ(contenu.toStdString(), (entete + instantane1 + instantane2).toUtf8().toStdString());
}

}  // namespace
