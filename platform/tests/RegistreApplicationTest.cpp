/*
 * Exercises the application's session settings over a file-backed registry: the remembered bases
 * and their number, the file name proposed from the last base, and window placements. A test
 * prepares the hives, initialises the application registry with a version, calls the session
 * functions, then checks the result through them or directly in a hive. Initialisation fixes the
 * key path that later calls build on, and until it has run, or after a release, nothing is
 * restored or written. Tests that need a closed or read-only machine hive install it before
 * initialising.
 */
#include "foundation/fichiers/RepertoireExecutable.h"
#include "foundation/tests/FenetreEssai.h"
#include "platform/tests/RegistreEssai.h"

namespace {

// Of the four numbers, only the first two appear in the keys checked here, as 10.0.
const TypeVersion VersionEssai({10, 0, 5, 3}, QStringLiteral("Essai"));
const QString Session = QStringLiteral("Software\\Brenmoor\\Essai\\10.0\\Session");

// Reads a hive directly, bypassing the session functions. The marker returned on failure keeps an
// absent value distinct from an empty one.
QString LireRuche(TypeRuche ruche, const QString& chemin, const QString& nom) {
  TValeurRegistre v;
  return MagasinRegistreCourant().LireValeur(ruche, chemin, nom, v) == 0 ? v.Chaine : QStringLiteral("<absente>");
}

// Plants a string as if an earlier run had left it. A failed assertion leaves only this helper;
// the calling test goes on.
void EcrireRuche(TypeRuche ruche, const QString& chemin, const QString& nom, const QString& valeur) {
  ASSERT_EQ(MagasinRegistreCourant().EcrireValeur(ruche, chemin, nom, TValeurRegistre::DeChaine(valeur)), 0);
}

}  // namespace

using SessionApplication = RegistreFichier;

TEST_F(SessionApplication, InitialisationEcritLeNombreParDefaut) {
  InitialiserRegistreApplication(VersionEssai, 10);
  EXPECT_EQ(CleApplication(), QStringLiteral("Software\\Brenmoor\\Essai\\10.0\\"));
  EXPECT_EQ(NombreBasesMemorisees(), 5u);
  // The default is written to the hive as well as returned.
  EXPECT_EQ(LireRuche(TypeRuche::Machine, Session, QStringLiteral("NombreBasesMemorisees")), QStringLiteral("5"));
  LibererRegistreApplication();
  EXPECT_EQ(CleApplication(), QString());
  // After the release even the value just stored reads as empty, and writing is refused.
  EXPECT_EQ(LireValeurSession(QStringLiteral("NombreBasesMemorisees")), QString());
  EXPECT_FALSE(EcrireValeurSession(QStringLiteral("X"), QStringLiteral("x")));
}

TEST_F(SessionApplication, NombreMemoriseIllisibleDonneLeDefaut) {
  // Blanks around the digits are accepted. Words, a negative number, an empty string and
  // 99999999999, which exceeds the 32-bit limit of 4294967295, all give the default of 5.
  const struct {
    const char* Stocke;
    uint32_t Attendu;
  } cas[] = {{"12", 12}, {" 7 ", 7}, {"douze", 5}, {"-3", 5}, {"", 5}, {"99999999999", 5}};
  for (const auto& c : cas) {
    EcrireRuche(TypeRuche::Machine, Session, QStringLiteral("NombreBasesMemorisees"), QString::fromLatin1(c.Stocke));
    InitialiserRegistreApplication(VersionEssai, 10);
    EXPECT_EQ(NombreBasesMemorisees(), c.Attendu) << c.Stocke;
    // The stored text is put right too: " 7 " becomes "7" and "douze" becomes "5".
    EXPECT_EQ(LireRuche(TypeRuche::Machine, Session, QStringLiteral("NombreBasesMemorisees")),
              QString::number(c.Attendu));
  }
}

TEST_F(SessionApplication, SessionDansLaRucheUtilisateurQuandLaMachineEstFermee) {
  MachineImpossible();
  InitialiserRegistreApplication(VersionEssai, 10);
  EXPECT_EQ(NombreBasesMemorisees(), 5u);
  EXPECT_TRUE(EcrireValeurSession(QStringLiteral("Derniere"), QStringLiteral("valeur")));
  EXPECT_EQ(LireValeurSession(QStringLiteral("Derniere")), QStringLiteral("valeur"));
  // Looking in the user hive directly shows where the fallback put the value, which the session
  // functions alone would not reveal.
  EXPECT_EQ(LireRuche(TypeRuche::Utilisateur, Session, QStringLiteral("Derniere")), QStringLiteral("valeur"));
  EXPECT_EQ(LireRuche(TypeRuche::Utilisateur, Session, QStringLiteral("NombreBasesMemorisees")), QStringLiteral("5"));
}

TEST_F(SessionApplication, UneValeurDeLaMachineEnLectureSeuleNeMasquePasLaNouvelle) {
  MachineEnLectureSeule(
      "<registre format=\"1\"><cle nom=\"Software\"><cle nom=\"Brenmoor\"><cle nom=\"Essai\"><cle nom=\"10.0\">"
      "<cle nom=\"Session\"><valeur nom=\"Base 1\" type=\"REG_SZ\">/ancienne.profils</valeur>"
      "<valeur nom=\"Commune\" type=\"REG_SZ\">de la machine</valeur></cle></cle></cle></cle></cle></registre>");
  InitialiserRegistreApplication(VersionEssai, 10);
  EXPECT_EQ(LireBaseMemorisee(1), QStringLiteral("/ancienne.profils"));
  // The machine hive refuses this write, so the new entry must be stored elsewhere and be
  // preferred to the machine's Base 1 when read. The old base still moves to second place, and
  // Commune, which was never rewritten, still comes from the machine.
  MemoriserBase(QStringLiteral("/nouvelle.profils"));
  EXPECT_EQ(LireBaseMemorisee(1), QStringLiteral("/nouvelle.profils"));
  EXPECT_EQ(LireBaseMemorisee(2), QStringLiteral("/ancienne.profils"));
  EXPECT_EQ(LireValeurSession(QStringLiteral("Commune")), QStringLiteral("de la machine"));
}

TEST_F(SessionApplication, MemoriserUneBaseLaMetEnTete) {
  InitialiserRegistreApplication(VersionEssai, 10);
  // Added from d to a, so that the list reads a, b, c, d.
  for (const char* b : {"/d.profils", "/c.profils", "/b.profils", "/a.profils"}) MemoriserBase(QString::fromLatin1(b));
  EXPECT_EQ(LireBaseMemorisee(1), QStringLiteral("/a.profils"));
  EXPECT_EQ(LireBaseMemorisee(4), QStringLiteral("/d.profils"));

  MemoriserBase(QStringLiteral("/C.PROFILS"));  // third place, in another case
  // The match ignores case and the new spelling replaces the old one. Entries a and b each move
  // down one place, d stays fourth, and the empty fifth place shows that nothing was duplicated.
  const QString attendu[] = {"/C.PROFILS", "/a.profils", "/b.profils", "/d.profils", ""};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(LireBaseMemorisee(i + 1), attendu[i]) << i + 1;
}

TEST_F(SessionApplication, LaVingtiemeBaseSortDeLaListe) {
  InitialiserRegistreApplication(VersionEssai, 10);
  // One base more than the list holds: after 21 additions base21 is first, base2 is twentieth and
  // base1 has dropped out.
  for (int i = 1; i <= NombreMaxBasesMemorisees + 1; ++i) MemoriserBase(QStringLiteral("/base%1").arg(i));
  EXPECT_EQ(LireBaseMemorisee(1), QStringLiteral("/base21"));
  EXPECT_EQ(LireBaseMemorisee(20), QStringLiteral("/base2"));
  EXPECT_EQ(LireBaseMemorisee(21), QString());
}

TEST_F(SessionApplication, NomDeFichierProposeDApresLaDerniereBase) {
  InitialiserRegistreApplication(VersionEssai, 10);
  // No base is remembered yet, so the proposal is a pattern rather than a name; with the last
  // argument true it becomes an empty string.
  EXPECT_EQ(NomFichierParDefautDerniereBase(QStringLiteral("profils"), QString(), false),
            RepertoireExecutable() + QStringLiteral("*.profils"));
  EXPECT_EQ(NomFichierParDefautDerniereBase(QStringLiteral("profils"), QStringLiteral("Absent/"), false),
            QStringLiteral("*.profils"));
  EXPECT_EQ(NomFichierParDefautDerniereBase(QStringLiteral(".profils"), QString(), true), QString());

  const QString dossier = FDossier.path() + u'/';
  EcrireFichier(dossier + QStringLiteral("existe.sauve"), "x");
  // The folder outweighs the extension: /nonexistent/dossier/base.profils has the right extension
  // but yields the bare pattern, as does a name without a folder. Where the folder exists but the
  // name is not kept, the folder stays in front of the pattern.
  const struct {
    QString Base;
    QString Attendu;
    // True when the result is a pattern, which the last argument of the call turns into an empty
    // string.
    bool Remplace;
  } cas[] = {
      {dossier + "absente.PROFILS", dossier + "absente.PROFILS", false},  // same extension: kept
      {dossier + "existe.sauve", dossier + "existe.sauve", false},        // the file exists: kept
      {dossier + "absente.sauve", dossier + "*.profils", true},
      {"/nonexistent/dossier/base.profils", "*.profils", true},
      {"base.profils", "*.profils", true},
  };
  for (const auto& c : cas) {
    // Each base goes to the head of the list, so earlier cases do not affect the result.
    MemoriserBase(c.Base);
    EXPECT_EQ(NomFichierParDefautDerniereBase(QStringLiteral("profils"), QString(), false), c.Attendu);
    EXPECT_EQ(NomFichierParDefautDerniereBase(QStringLiteral("profils"), QString(), true),
              c.Remplace ? QString() : c.Attendu);
  }
}

TEST_F(SessionApplication, PlacementDeFenetreEnregistreEtRestaure) {
  TFenetreEssai fenetre;
  EXPECT_FALSE(RestaurerPositionFenetre(fenetre, poScreenCenter, {}, QString()));  // not initialised
  InitialiserRegistreApplication(VersionEssai, 10);
  const QString cle = QStringLiteral("Software\\Brenmoor\\Essai\\10.0\\Windows\\Onglets\\Liste");

  // The rectangle is given as left, top, right, bottom but stored as top, left, bottom, right:
  // {20, 10, 400, 300} becomes 10;20;300;400 after the flag 0.
  fenetre.Placement = TypePlacementFenetre{false, {20, 10, 400, 300}};
  EnregistrerPositionFenetre(fenetre, {QStringLiteral("Onglets"), QStringLiteral("Liste")}, QStringLiteral("_2"));
  EXPECT_EQ(LireRuche(TypeRuche::Utilisateur, cle, QStringLiteral("TFicheEssai_2")), QStringLiteral("0;10;20;300;400"));

  TFenetreEssai autre;
  EXPECT_TRUE(RestaurerPositionFenetre(autre, poScreenCenter, {QStringLiteral("Onglets"), QStringLiteral("Liste")},
                                       QStringLiteral("_2")));
  EXPECT_EQ(autre.Placement, fenetre.Placement);

  // Off every monitor, or malformed: the position mode decides.
  const struct {
    // The first two cases hold the same off-screen rectangle, and only the leading flag 1, for a
    // maximised window, gets it accepted. The third has four fields instead of five.
    const char* Stocke;
    bool Applique;
  } cas[] = {{"0;10;2000;300;2300", false}, {"1;10;2000;300;2300", true}, {"0;10;20;300", false}, {"0;a;b;c;d", false}};
  for (const auto& c : cas) {
    // No suffix here, so the value is TFicheEssai and the one saved above under TFicheEssai_2 is
    // not involved.
    EcrireRuche(TypeRuche::Utilisateur, cle, QStringLiteral("TFicheEssai"), QString::fromLatin1(c.Stocke));
    TFenetreEssai f;
    EXPECT_EQ(
        RestaurerPositionFenetre(f, poScreenCenter, {QStringLiteral("Onglets"), QStringLiteral("Liste")}, QString()),
        c.Applique)
        << c.Stocke;
    if (!c.Applique) {
      // A refused placement still moves the window: it ends up 200 wide and 100 high, centred on
      // the point 400, 300.
      EXPECT_EQ(f.Placement.PositionNormale, (TypeRectangle{300, 250, 500, 350})) << c.Stocke;
    }
  }
}
