// The address and machine blacklist, on a manual clock.

#include <gtest/gtest.h>

#include <vector>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Horloge.h"
#include "network/adresses/IPAddress.h"
#include "network/securite/BlackListageClientServeur.h"
#include "network/tests/JournalMemoire.h"

namespace {

using Genre = TypeParametreSecuriteClientServeur;
using Entite = TypeGenreEntiteABlacklister;

constexpr Genre Controlee = Genre::ParametreSecuriteClientServeur_AdresseControlee;
constexpr Genre Privilegiee = Genre::ParametreSecuriteClientServeur_AdressePrivilegiee;
constexpr Genre Interdite = Genre::ParametreSecuriteClientServeur_AdresseInderdite;
// In milliseconds, the unit Avancer takes: advancing by 5000 moves a displayed time from 01:58:00
// to 01:58:05.
constexpr int64_t Minute = 60000;

// Gives each test a fresh blacklist on a manual clock, with the same limits and events. An address
// or machine is banned on reaching 300 points and leaves the ban with 200; tests that want only
// the machine banned raise the address limit to 3000.
class BlackListage : public testing::Test {
 protected:
  void SetUp() override {
    // Installed before anything else, so that every date the blacklist takes comes from the manual
    // clock.
    DefinirHorloge(&Horloge);
    B.SetLimiteBlackListage(Entite::EntiteIP, 300);
    B.SetLimiteBlackListage(Entite::EntiteMachine, 300);
    B.SetValeurSortieBlacklistage(Entite::EntiteIP, 200);
    B.SetValeurSortieBlacklistage(Entite::EntiteMachine, 200);
    // The last two numbers are the points a failure adds and the points a success takes off. A
    // failed Connexion thus costs 25, and a successful Authentification gives 25 back.
    B.DeclarerEvenement("Connexion", false, true, 25, 0);
    B.DeclarerEvenement("Authentification", true, true, 100, 25);
    B.DeclarerEvenement("EchangeDonnées", true, true, 500, 0);
    B.DeclarerEvenement("IdentificationMachine", true, false, 20, 0);
  }
  // The clock is a member of the fixture and dies with it, so the global pointer must be cleared
  // first.
  void TearDown() override { DefinirHorloge(nullptr); }

  // Drops the delay the call reports. The call is not a pure query: it also releases a record
  // whose ban has run out, so its place in a test matters.
  bool Autorise(const char* ip, const char* machine = "") {
    TDateTime delai = 0;
    return B.AutoriserEvenement(ip, machine, delai);
  }
  // The fourth argument, true, marks a failure. The fixed reason is what the journal tests find at
  // the head of the detail text.
  void Echec(const char* evenement, const char* ip, const char* machine = "") {
    B.EnregistrerResultatEvenement(evenement, ip, machine, true, "raison");
  }
  void Succes(const char* evenement, const char* ip, const char* machine = "") {
    B.EnregistrerResultatEvenement(evenement, ip, machine, false, "raison");
  }
  // The record of an address (and machine); false when there is none.
  bool Fiche(const char* ip, const char* machine, TypeBlackListageCSIP& fiche) const {
    return B.TableIP().Lire(B.TableIP().Chercher(DecomposerAdresseIP(ip), machine), fiche);
  }
  // 9999 means that no record exists, which keeps a forgotten address apart from one whose record
  // stands at 0.
  uint32_t Points(const char* ip, const char* machine = "") const {
    TypeBlackListageCSIP f;
    return Fiche(ip, machine, f) ? f.PointBlackList : 9999;
  }
  // Also false when there is no record, so a negative answer alone does not prove that the record
  // is still in the table.
  bool Banni(const char* ip, const char* machine = "") const {
    TypeBlackListageCSIP f;
    return Fiche(ip, machine, f) && f.EnBlacklist;
  }

  // Two minutes before the hour at which central European clocks go forward on that date, so tests
  // that advance by several minutes cross the change.
  THorlogeManuelle Horloge{EncodeDateTime(2026, 3, 29, 1, 58, 0, 0)};
  TJournalEnregistre Journal;
  // Declared last and therefore destroyed first, before the journal and the clock.
  TClassBlackListageClientServeur B;
};

// Admission by rules.

struct Regle {
  // A rule to install before the check. A null Fin selects AutorisationIP; otherwise both bounds
  // go to AutorisationPlageIP.
  Genre GenreRegle;
  const char* Debut;
  const char* Fin;  // nullptr: a single address
};

// Nom becomes part of the test's name, so it has to be unique and made of letters and digits only.
struct CasAdmission {
  const char* Nom;
  bool ParInterdiction;
  std::vector<Regle> Regles;
  const char* Ip;
  bool Attendu;
};

// The parameter comes from WithParamInterface because BlackListage is already a testing::Test;
// TestWithParam would bring in a second one.
class Admission : public BlackListage, public testing::WithParamInterface<CasAdmission> {};

// Covers the two opposite defaults. In prohibition mode an address passes unless a rule forbids
// it; in control mode it is refused unless a rule makes it controlled or privileged.
TEST_P(Admission, SelonLesReglesEtLeMode) {
  const CasAdmission& cas = GetParam();
  B.SetGererParInterdiction(cas.ParInterdiction);
  for (const Regle& r : cas.Regles) {
    if (r.Fin) B.AutorisationPlageIP(r.Debut, r.Fin, r.GenreRegle);
    else B.AutorisationIP(r.Debut, r.GenreRegle);
  }
  EXPECT_EQ(Autorise(cas.Ip), cas.Attendu);
  // Rules look at the address alone, so naming a machine that has no record must not change the
  // answer.
  EXPECT_EQ(Autorise(cas.Ip, "PC1"), cas.Attendu);
}

const std::vector<Regle> PlageInterditeALEnvers{{Interdite, "192.168.2.10", "192.168.1.200"}};
const std::vector<Regle> PlageControlee{{Controlee, "10.0.0.0", "10.0.0.255"}, {Privilegiee, "172.16.0.1", nullptr}};

// Two precedences matter here. A privileged address passes even inside a forbidden range, and in
// control mode a prohibition is ignored, so an address both forbidden and controlled is admitted.
// The neighbours .199 and .11 check that the bounds are exact.
INSTANTIATE_TEST_SUITE_P(
    Regles, Admission,
    testing::Values(CasAdmission{"InterdictionSansRegle", true, {}, "10.1.2.3", true},
                    CasAdmission{"ControleSansRegle", false, {}, "10.1.2.3", false},
                    CasAdmission{"AdresseInterdite", true, {{Interdite, "10.0.0.5", nullptr}}, "10.0.0.5", false},
                    CasAdmission{"VoisineDUneInterdite", true, {{Interdite, "10.0.0.5", nullptr}}, "10.0.0.6", true},
                    CasAdmission{"PlageALEnversDebut", true, PlageInterditeALEnvers, "192.168.1.200", false},
                    CasAdmission{"PlageALEnversOctetsHautsDuPremier", true, PlageInterditeALEnvers, "192.168.1.250",
                                 false},
                    CasAdmission{"PlageALEnversSecondOctet", true, PlageInterditeALEnvers, "192.168.2.5", false},
                    CasAdmission{"PlageALEnversFin", true, PlageInterditeALEnvers, "192.168.2.10", false},
                    CasAdmission{"AvantLaPlage", true, PlageInterditeALEnvers, "192.168.1.199", true},
                    CasAdmission{"ApresLaPlage", true, PlageInterditeALEnvers, "192.168.2.11", true},
                    CasAdmission{"LaPrivilegeeLEmporteSurLInterdite",
                                 true,
                                 {{Interdite, "10.0.0.0", "10.0.0.255"}, {Privilegiee, "10.0.0.9", nullptr}},
                                 "10.0.0.9",
                                 true},
                    CasAdmission{"ControleeDansLaPlage", false, PlageControlee, "10.0.0.7", true},
                    CasAdmission{"HorsDeLaPlageControlee", false, PlageControlee, "10.0.1.7", false},
                    CasAdmission{"PrivilegieeEnModeControle", false, PlageControlee, "172.16.0.1", true},
                    CasAdmission{"InterditeIgnoreeEnModeControle",
                                 false,
                                 {{Interdite, "10.0.0.7", nullptr}, {Controlee, "10.0.0.7", nullptr}},
                                 "10.0.0.7",
                                 true}),
    [](const testing::TestParamInfo<CasAdmission>& cas) { return std::string(cas.param.Nom); });

TEST_F(BlackListage, LaPlageRangeeDansLOrdreEtLaRegleUnique) {
  B.AutorisationPlageIP("10.0.0.9", "10.0.0.1", Interdite);
  const std::vector<TypeBlackListageCSPrivilegeIP> regles = B.Regles();
  ASSERT_EQ(regles.size(), 2u);
  const TypeBlackListageCSPrivilegeIP& fin = regles[0];
  const TypeBlackListageCSPrivilegeIP& debut = regles[1];
  EXPECT_EQ(fin.IP, (TypeAdresseIP{10, 0, 0, 9}));
  EXPECT_TRUE(fin.Fin && !fin.Debut);
  EXPECT_EQ(fin.Interdiction, 0u);
  EXPECT_EQ(debut.IP, (TypeAdresseIP{10, 0, 0, 1}));
  EXPECT_TRUE(debut.Debut && !debut.Fin);
  EXPECT_EQ(debut.Interdiction, 1u);
  EXPECT_EQ(debut.NumeroFinIntervalle, 1u);
  B.EffacerIP();
  EXPECT_TRUE(B.Regles().empty());
  EXPECT_TRUE(Autorise("10.0.0.5"));
}

// Being admitted by a rule does not protect from scoring: one failure worth 500 bans the
// controlled address. Only the privileged one escapes.
TEST_F(BlackListage, EnModeControleUneAdresseControleeBannieEstRefuseeUnePrivilegieeNon) {
  B.SetGererParInterdiction(false);
  B.AutorisationIP("10.0.0.7", Controlee);
  B.AutorisationIP("10.0.0.8", Privilegiee);
  Echec("EchangeDonnées", "10.0.0.7");
  EXPECT_FALSE(Autorise("10.0.0.7"));
  Echec("EchangeDonnées", "10.0.0.8");
  // Reads 0 and not 9999, so the privileged address does have a record; it is the points that are
  // withheld.
  EXPECT_EQ(Points("10.0.0.8"), 0u);  // a privileged address collects nothing
  EXPECT_TRUE(Autorise("10.0.0.8"));
}

// Application filter.

struct CasApplication {
  // The number in Genre chooses the method under test: 5 server, 6 HTTP server, 7 relay, 8 web
  // service, and 9, through the default branch, client.
  const char* Nom;
  bool Filtrage;
  int Genre;  // 5 to 9
  const char* Ip;
  bool Attendu;
};

class FiltreApplications : public BlackListage, public testing::WithParamInterface<CasApplication> {};

// Shows that the kinds of peer are filtered differently. HTTP servers and relays must be in their
// own list, servers and web services pass from any address, and clients pass unless an application
// prohibition covers their address.
TEST_P(FiltreApplications, SelonLeGenreDePair) {
  const CasApplication& cas = GetParam();
  B.SetFiltrageDesApplications(cas.Filtrage);
  B.AutorisationIP("10.0.0.6", Genre::ParametreSecuriteClientServeur_AdresseServeurHttp);
  B.AutorisationIP("10.0.0.7", Genre::ParametreSecuriteClientServeur_AdresseRelais);
  B.AutorisationPlageIP("10.0.1.0", "10.0.1.255", Genre::ParametreSecuriteClientServeur_AdresseServeur);
  B.InterdictionApplication(Genre::ParametreSecuriteClientServeur_AdresseServeur,
                            Genre::ParametreSecuriteClientServeur_AdresseClient);
  bool autorise = false;
  switch (cas.Genre) {
    case 5: autorise = B.EstUneIPServeurAutorise(cas.Ip); break;
    case 6: autorise = B.EstUneIPServeurHttpAutorise(cas.Ip); break;
    case 7: autorise = B.EstUneIPRelaisAutorise(cas.Ip); break;
    case 8: autorise = B.EstUneIPServiceWebAutorise(cas.Ip); break;
    default: autorise = B.EstUneIPClientAutorise(cas.Ip); break;
  }
  EXPECT_EQ(autorise, cas.Attendu);
}

// The first two cases use addresses that the filter would refuse, so they show that switching it
// off skips both the lists and the prohibition.
INSTANTIATE_TEST_SUITE_P(Genres, FiltreApplications,
                         testing::Values(CasApplication{"SansFiltrageToutPasse", false, 6, "10.9.9.9", true},
                                         CasApplication{"SansFiltrageClientPasse", false, 9, "10.0.1.4", true},
                                         CasApplication{"HttpDansSaListe", true, 6, "10.0.0.6", true},
                                         CasApplication{"HttpHorsDeSaListe", true, 6, "10.0.0.7", false},
                                         CasApplication{"RelaisDansSaListe", true, 7, "10.0.0.7", true},
                                         CasApplication{"RelaisHorsDeSaListe", true, 7, "10.0.0.6", false},
                                         CasApplication{"ServeurToujours", true, 5, "10.9.9.9", true},
                                         CasApplication{"ServiceWebToujours", true, 8, "10.9.9.9", true},
                                         CasApplication{"ClientDUneAdresseServeurInterdit", true, 9, "10.0.1.4", false},
                                         CasApplication{"ClientAilleurs", true, 9, "10.0.2.4", true}),
                         [](const testing::TestParamInfo<CasApplication>& cas) { return std::string(cas.param.Nom); });

// Scoring.

TEST_F(BlackListage, UnPremierMalusALaLimiteCreeLaFicheBannie) {
  // 500 points pass the limit of 300 in one go, so the record is created already banned. The score
  // is kept at 500, not cut down to the limit.
  Echec("EchangeDonnées", "10.0.0.1");
  TypeBlackListageCSIP f;
  ASSERT_TRUE(Fiche("10.0.0.1", "", f));
  EXPECT_TRUE(f.EnBlacklist);
  EXPECT_EQ(f.NombreEntreeEnBlackList, 1u);
  EXPECT_EQ(f.PointBlackList, 500u);
  ASSERT_EQ(Journal->Entrees.size(), 1u);
  const TEntreeJournal& e = Journal->Entrees[0];
  EXPECT_EQ(e.Categorie, "Sécurité");
  EXPECT_EQ(e.Priorite, "Informations");
  EXPECT_EQ(e.TexteCourt, "Blacklistage");
  // No machine was named, hence the two spaces after "poste". The text has no closing parenthesis,
  // and the comparison is exact.
  EXPECT_EQ(e.Detail, "raison (ceci concerne le poste  d'adresse IP 10.0.0.1");
  EXPECT_EQ(e.Niveau, 1u);
  EXPECT_FALSE(Autorise("10.0.0.1"));
}

// 25 points less 25 give 0, and a further success stays there; as the points are read as unsigned,
// going below would show up as a huge score.
TEST_F(BlackListage, UnSuccesNeDescendJamaisSousZero) {
  Echec("Connexion", "10.0.0.1");
  EXPECT_EQ(Points("10.0.0.1"), 25u);
  Succes("Authentification", "10.0.0.1");
  EXPECT_EQ(Points("10.0.0.1"), 0u);
  Succes("Authentification", "10.0.0.1");
  EXPECT_EQ(Points("10.0.0.1"), 0u);
  // An event that was never declared changes nothing, whether it succeeds or fails.
  Succes("Inconnu", "10.0.0.1");
  Echec("Inconnu", "10.0.0.1");
  EXPECT_EQ(Points("10.0.0.1"), 0u);
}

// A banned record is frozen: failures do not lengthen the ban and successes do not shorten it.
// When it leaves, the points are set to the exit value of 200, below the limit, and the count of
// bans is kept.
TEST_F(BlackListage, UneFicheBannieNEstPlusCompteeEtSortApresLaDureeAvecLaValeurDeSortie) {
  Echec("EchangeDonnées", "10.0.0.1");
  TypeBlackListageCSIP avant;
  ASSERT_TRUE(Fiche("10.0.0.1", "", avant));
  // Time must move before the next events; otherwise a record wrongly given a new date would look
  // the same.
  Horloge.Avancer(30000);
  Echec("EchangeDonnées", "10.0.0.1");
  Succes("Authentification", "10.0.0.1");
  TypeBlackListageCSIP pendant;
  ASSERT_TRUE(Fiche("10.0.0.1", "", pendant));
  EXPECT_EQ(pendant.PointBlackList, 500u);
  EXPECT_EQ(pendant.DateDeDernierEvenement, avant.DateDeDernierEvenement);

  Horloge.Avancer(2 * Minute - 30000);  // exactly the ban length: still banned
  EXPECT_FALSE(Autorise("10.0.0.1"));
  // The ban ends only when strictly more than 120000 ms have passed: 30000 + 90000 is still
  // refused, one more millisecond is enough.
  Horloge.Avancer(1);
  // No purge runs here, so it is this request that lifts the ban; the record read just after
  // already shows the new state.
  EXPECT_TRUE(Autorise("10.0.0.1"));
  TypeBlackListageCSIP apres;
  ASSERT_TRUE(Fiche("10.0.0.1", "", apres));
  EXPECT_FALSE(apres.EnBlacklist);
  EXPECT_EQ(apres.PointBlackList, 200u);
  EXPECT_EQ(apres.NombreEntreeEnBlackList, 1u);
}

// Ban lengths must not be computed from the local time. Measured that way, the hour taken back
// would make the elapsed time negative and keep the address out about an hour too long.
TEST_F(BlackListage, LesDureesSuiventLHorlogeMonotoneMemeQuandLHeureLocaleRecule) {
  Echec("EchangeDonnées", "10.0.0.1");
  // The local clock goes back one hour (end of summer time); the ban still lasts its two minutes.
  Horloge.Definir(Horloge.Maintenant() - 1.0 / 24.0);
  // The offset above is 1/24 because a TDateTime counts in days.
  EXPECT_FALSE(Autorise("10.0.0.1"));
  Horloge.Avancer(2 * Minute);
  EXPECT_FALSE(Autorise("10.0.0.1"));
  Horloge.Avancer(1);
  EXPECT_TRUE(Autorise("10.0.0.1"));
}

// The failure scores the machine's record and the address's own record, 500 each. With the address
// limit at 3000 only PC2 is banned, so PC3 still gets in from the same address.
TEST_F(BlackListage, LaSortieDUneMachineEstJournaliseeEtRendLesPointsALAdresse) {
  B.SetLimiteBlackListage(Entite::EntiteIP, 3000);
  Echec("EchangeDonnées", "10.0.0.2", "PC2");
  EXPECT_TRUE(Banni("10.0.0.2", "PC2"));
  EXPECT_FALSE(Banni("10.0.0.2"));
  EXPECT_EQ(Points("10.0.0.2"), 500u);
  EXPECT_FALSE(Autorise("10.0.0.2", "PC2"));
  EXPECT_TRUE(Autorise("10.0.0.2", "PC3"));
  // A machine's ban lasts one minute, against two for an address; again it takes one millisecond
  // more to end it.
  Horloge.Avancer(Minute + 1);
  EXPECT_TRUE(Autorise("10.0.0.2", "PC2"));
  EXPECT_EQ(Points("10.0.0.2", "PC2"), 200u);
  EXPECT_EQ(Points("10.0.0.2"), 200u);  // 500 minus the 300 the machine gave up
  // The address was never banned, so losing its 300 points adds no entry of its own.
  EXPECT_EQ(Journal->Libelles(), (QStringList{"Blacklistage", "Déblacklistage"}));
  EXPECT_EQ(Journal->Entrees[1].Detail,
            "Délai de blacklistage dépassé (ceci concerne le poste PC2 d'adresse IP 10.0.0.2");
}

// An address carries the points of its machines, so forgetting a machine takes them back: 100 from
// PC3 plus 25 from Connexion make 125, and 25 remain once PC3 is gone.
TEST_F(BlackListage, UneFicheMachineOublieeRendSesPointsALAdresse) {
  B.SetLimiteBlackListage(Entite::EntiteIP, 3000);
  Echec("Authentification", "10.0.0.3", "PC3");
  Horloge.Avancer(Minute);
  // This later event also keeps the address record alive: at the purge it is only nine minutes and
  // a millisecond old.
  Echec("Connexion", "10.0.0.3");
  EXPECT_EQ(Points("10.0.0.3"), 125u);
  Horloge.Avancer(10 * Minute - Minute + 1);  // the machine record passes the stay delay
  B.PurgerBlackList();
  TypeBlackListageCSIP f;
  EXPECT_FALSE(Fiche("10.0.0.3", "PC3", f));
  EXPECT_EQ(Points("10.0.0.3"), 25u);
}

// The purge lifts expired bans but leaves the date of the last event alone, so a released record
// keeps ageing from its last failure and does not start a new stay.
TEST_F(BlackListage, LaPurgeLibereSansRedaterEtOublieLesVieux) {
  B.SetLimiteBlackListage(Entite::EntiteIP, 3000);
  Echec("EchangeDonnées", "10.0.0.4", "PC4");
  TypeBlackListageCSIP avant;
  ASSERT_TRUE(Fiche("10.0.0.4", "PC4", avant));
  Horloge.Avancer(Minute + 1);
  B.PurgerBlackList();
  TypeBlackListageCSIP apres;
  ASSERT_TRUE(Fiche("10.0.0.4", "PC4", apres));
  EXPECT_FALSE(apres.EnBlacklist);
  EXPECT_EQ(apres.PointBlackList, 200u);
  EXPECT_EQ(apres.DateDeDernierEvenement, avant.DateDeDernierEvenement);
  // The reason differs from the one logged when a request lifts the ban, so the journal tells the
  // two ways out apart.
  EXPECT_EQ(Journal->Entrees.back().Detail, "Purge de la blacklist (ceci concerne le poste PC4 d'adresse IP 10.0.0.4");
  // The failure is now eleven minutes and a millisecond old, and both records, the machine's and
  // the address's, are dropped.
  Horloge.Avancer(10 * Minute);
  B.PurgerBlackList();
  EXPECT_EQ(B.TableIP().Nombre(), 0u);
}

// While the blacklist is switched off, a failure resets the record: the earlier 25 points become
// 0, and a new address gets a record at 0. Nothing is banned or logged.
TEST_F(BlackListage, DesactiveeElleRemetAZeroEtNeBannitPas) {
  Echec("Connexion", "10.0.0.1");
  B.SetDesactiverLaBlackliste(true);
  Echec("EchangeDonnées", "10.0.0.1");
  Echec("EchangeDonnées", "10.0.0.2");
  EXPECT_EQ(Points("10.0.0.1"), 0u);
  EXPECT_EQ(Points("10.0.0.2"), 0u);
  EXPECT_FALSE(Banni("10.0.0.2"));
  EXPECT_TRUE(Journal->Entrees.empty());
}

// The table holds at most 500 records. To make room it drops the one with the oldest event among
// those not banned, so that new arrivals cannot push out a ban.
TEST_F(BlackListage, La501eFicheChasseLaPlusAncienneNonBannie) {
  Echec("EchangeDonnées", "10.1.0.0");  // the oldest record, banned
  // One banned record plus 499 others fill the table exactly. Advancing a millisecond each time
  // gives every record its own date, which leaves no doubt about the oldest: 10.1.0.1.
  for (int i = 1; i < 500; ++i) {
    Horloge.Avancer(1);
    Echec("Connexion", QStringLiteral("10.1.%1.%2").arg(i / 256).arg(i % 256).toLatin1().constData());
  }
  EXPECT_EQ(B.TableIP().Nombre(), 500u);
  Horloge.Avancer(1);
  Echec("Connexion", "10.2.0.0");
  EXPECT_EQ(B.TableIP().Nombre(), 500u);
  EXPECT_TRUE(Banni("10.1.0.0"));
  EXPECT_EQ(Points("10.1.0.1"), 9999u);  // the oldest record not banned is gone
  EXPECT_EQ(Points("10.1.0.2"), 25u);
  EXPECT_EQ(Points("10.2.0.0"), 25u);
}

// One address invents 100000 machine names. The number of machine records per address is capped,
// so the flood cannot fill the table, and bans already in place on other addresses survive.
TEST_F(BlackListage, UnFloodDeNomsInventesNeChasseAucunBan) {
  B.SetLimiteBlackListage(Entite::EntiteIP, 3000);
  Echec("EchangeDonnées", "10.0.0.1");
  Echec("EchangeDonnées", "10.0.0.2", "PC2");
  for (int i = 0; i < 100000; ++i) {
    // The whole loop lasts 100 ms, far less than a ban, so a missing ban could only come from
    // eviction and not from time.
    if (i % 1000 == 0) Horloge.Avancer(1);
    const QString nom = QStringLiteral("INVENTE%1").arg(i);
    TDateTime delai = 0;
    B.AutoriserEvenement("10.0.0.66", nom, delai);
    B.EnregistrerResultatEvenement("IdentificationMachine", "10.0.0.66", nom, true, "flood");
  }
  EXPECT_TRUE(Banni("10.0.0.1"));
  EXPECT_TRUE(Banni("10.0.0.2", "PC2"));
  EXPECT_EQ(B.TableIP().NombreMachines(DecomposerAdresseIP("10.0.0.66")),
            TClassBlackListageClientServeur::NombreMaxMachinesParAdresse);
  EXPECT_TRUE(Banni("10.0.0.66"));  // the invented names scored the address
  EXPECT_LE(B.TableIP().Nombre(), 500u);
}

// Renderings.

TEST_F(BlackListage, LesDeuxRendusExactement) {
  // Keeps the address free while its machine is banned, so that both states appear in the
  // renderings.
  B.SetLimiteBlackListage(Entite::EntiteIP, 3000);
  Echec("EchangeDonnées", "10.0.0.1", "<b>PC&1</b>");  // 01:58:00
  Horloge.Avancer(5000);
  Echec("Connexion", "10.0.0.9");  // 01:58:05
  // Each record gives six fields: state, address, machine, time of the last event, number of bans
  // and points. The separator follows every field, including the last. The machine name is written
  // as it stands, unlike in the HTML.
  QString texte;
  B.ProduireChainePourAffichageBlackListIP(texte);
  EXPECT_EQ(texte,
            "En Black-Liste;10.0.0.1;<b>PC&1</b>;01:58:00;1;500;"
            "No Black-Liste;10.0.0.1;;01:58:00;0;500;"
            "No Black-Liste;10.0.0.9;;01:58:05;0;25;");
  B.SetSeparateurPourAffichage("|");
  B.ProduireChainePourAffichageBlackListIP(texte);
  // Would fail if the call added to the text already there, since that begins with semicolons as
  // separators.
  EXPECT_TRUE(texte.startsWith("En Black-Liste|10.0.0.1|"));

  // Machine names are supplied by peers, so the HTML must escape them. The machine and its dash
  // are left out when the name is empty, and a ban shows as a red S cell where other records have
  // a blank one.
  QString html;
  B.ProduireChainePourAffichageHTMLBlackListIP(html);
  EXPECT_EQ(html,
            "<TABLE cellspacing=\"0\" cellpadding=\"0\"><TR align=center>"
            "<TD class=titre width=74px>Heure</TD><TD class=titre width=240px>IP</TD>"
            "<TD class=titre width=34px>Etat</TD><TD class=titre width=48px>Nb. sus.</TD>"
            "<TD class=titreborddroit width=48px>Points</TD></TR>"
            "<TR><TD class=contenubordgauche>01:58:00</TD><TD class=contenu>10.0.0.1 - "
            "&lt;b&gt;PC&amp;1&lt;/b&gt;</TD>"
            "<TD align=\"center\" bgcolor=\"#FF0000\" class=contenu>S</TD>"
            "<TD align=\"center\" class=contenu>1</TD><TD align=\"center\" class=contenuborddroit>500</TD></TR>"
            "<TR><TD class=contenubordgauche>01:58:00</TD><TD class=contenu>10.0.0.1</TD>"
            "<TD class=contenu>&nbsp;</TD>"
            "<TD align=\"center\" class=contenu>0</TD><TD align=\"center\" class=contenuborddroit>500</TD></TR>"
            "<TR><TD class=contenubordgauche>01:58:05</TD><TD class=contenu>10.0.0.9</TD>"
            "<TD class=contenu>&nbsp;</TD>"
            "<TD align=\"center\" class=contenu>0</TD><TD align=\"center\" class=contenuborddroit>25</TD></TR>"
            "</TABLE>");
}

// The clock does not move, so the address gets in again because its record is gone and not because
// the ban ran out.
TEST_F(BlackListage, EffacerBlacklistVideLesFiches) {
  Echec("EchangeDonnées", "10.0.0.1");
  B.EffacerBlacklist();
  EXPECT_EQ(B.TableIP().Nombre(), 0u);
  EXPECT_TRUE(Autorise("10.0.0.1"));
}

}  // namespace
