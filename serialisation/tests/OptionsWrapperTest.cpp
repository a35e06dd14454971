/*
 * Checks the life of an options wrapper that binds its variables by hand: values are copied in by
 * Initialiser, listed and edited in the wrapper, then copied back by Valider or saved by ToFile.
 * ChargerDepuisFichier covers the way in, where the build, the service mode and sometimes the
 * user's answer decide whether a file is read. An unreadable file is set aside and changes
 * nothing. TOptionsEssai works on one process-wide record with a field for each kind of binding,
 * which the fixture resets before each test. The last test covers the country codes and the
 * features that depend on the debug options.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "foundation/tests/ImpressionQt.h"
#include "serialisation/options/OptionsProduitKV.h"
#include "serialisation/tests/EnvironnementOptions.h"

namespace {

enum class TypeJour : uint8_t { Lundi, Mardi, Mercredi };
// Never reads its argument, which selects the overload for TypeJour. The names must stay in
// enumerator order, since values are shown by ordinal.
const TTypeInfo* InfoType(TypeJour*) {
  static const TTypeInfo info = DeclarerEnumeration<TypeJour>("TypeJour", {"Lundi", "Mardi", "Mercredi"});
  return &info;
}
const TTypeInfo* InfoJours() {
  static const TTypeInfo info = DeclarerEnsemble("TypeJours", TypeInfoDe<TypeJour>());
  return &info;
}

// The initial values repeat the defaults given in BindOptions. If the two differ, the listing test
// no longer finds untouched options at their default.
struct TypeOptionsEssai {
  bool Drapeau = false;
  int32_t Entier = 1;
  uint32_t Cardinal = 2;
  int64_t Grand = 3;
  long double Reel = 0.5L;
  QString Texte = "défaut";
  // Days since 30/12/1899 with the time as a fraction: 45000 is 15/03/2023 and .25 is six in the
  // morning.
  TDateTime Date = 45000.25;
  TypeJour Jour = TypeJour::Lundi;
  // One bit for each day, by ordinal: 0b110 holds Mardi (bit 1) and Mercredi (bit 2).
  uint8_t Jours = 0;  // a set of TypeJour
  uint8_t Octets[2] = {0, 0};
};

// Outlives the wrappers: ChargerDepuisFichier takes just a type, so the tests see its effect
// through this record.
TypeOptionsEssai& OptionsEssai() {
  static TypeOptionsEssai o;
  return o;
}

class TOptionsEssai : public TOptionsWrapper {
 public:
  // Appears in the question put to the user in a release build, whose full text is checked below.
  static constexpr const char* NomClasse = "TOptionsEssai";
  static inline bool Developpement = false;

  // Also gives the file its name: "Options Essai.xml".
  TOptionsEssai() { FNomOptions = "Options Essai"; }
  const char* ClassName() const override { return NomClasse; }
  bool EstOptionsDeveloppement() const override { return Developpement; }

 protected:
  // One list for all modes: the mode is handed on with each variable, so an option added here
  // takes part in each of them. The dot in a path such as "n.entier" puts the option in the group
  // "n".
  void BindOptions(TypeModeLiaison mode) override {
    TypeOptionsEssai& o = OptionsEssai();
    const uint8_t octetsDefaut[2] = {0, 0};
    Bind("drapeau", o.Drapeau, mode, "un drapeau", false);
    Bind("n.entier", o.Entier, mode, "un entier", 1);
    Bind("n.cardinal", o.Cardinal, mode, "un cardinal", 2u);
    Bind("n.grand", o.Grand, mode, "un grand", int64_t(3));
    Bind("reel", o.Reel, mode, "un réel", 0.5L);
    Bind("texte", o.Texte, mode, "un texte", "défaut");
    BindDateTime("date", o.Date, mode, "une date", 45000.25);
    BindEnum("jour", o.Jour, mode, TypeInfoDe<TypeJour>(), "un jour", TypeJour::Lundi);
    const uint8_t aucun = 0;
    // Sets are bound as raw bytes, with their size and a default of the same size. Without a type
    // description, as for "octets", the option is listed under the plain type "Set".
    BindSet("jours", &o.Jours, mode, InfoJours(), 1, "des jours", &aucun);
    BindSet("octets", o.Octets, mode, nullptr, 2, "des octets", octetsDefaut);
  }
};

class OptionsWrapper : public EnvironnementOptions {
 protected:
  // The records and the Developpement flag are static, so a value left by one test would otherwise
  // be the starting point of the next.
  void SetUp() override {
    EnvironnementOptions::SetUp();
    OptionsEssai() = TypeOptionsEssai();
    OptionsDebugKV() = TypeOptionsDebugKV();
    TOptionsEssai::Developpement = false;
  }
};

const QByteArray FichierUneOption =
    "<?xml version=\"1.0\"?><Options><Boolean nom=\"SauvegardeEnMinutes\" val=\"-1\"/></Options>";
// Holds two of the options and leaves the others out, to check that those keep their value.
const QByteArray FichierEssai =
    "<Options><Proprietes nom=\"n\"><Integer nom=\"entier\" val=\"42\"/></Proprietes>"
    "<String nom=\"texte\">lu</String></Options>";

// Even in release, where a file would raise the question, the absence of a file is settled without
// asking.
TEST_F(OptionsWrapper, SansFichierRienNEstDemandeNiChange) {
  Contexte(false, false);
  TOptionsWrapper::ChargerDepuisFichier<TOptionsEssai>();
  TOptionsWrapper::ChargerDepuisFichier<TOptionsWrapperDebug>();
  EXPECT_TRUE(Utilisateur->Questions.isEmpty());
  EXPECT_EQ(OptionsEssai().Entier, 1);
}

// The same file is loaded twice. After Non the variable stays at 1; the file is still there for
// the second load, where Oui brings in 42.
TEST_F(OptionsWrapper, EnReleaseLaQuestionDecide) {
  Contexte(false, false);
  EcrireFichier("Options Essai.xml", FichierEssai);
  Utilisateur->Reponse = ResultatModal::Non;
  TOptionsWrapper::ChargerDepuisFichier<TOptionsEssai>();
  ASSERT_EQ(Utilisateur->Questions.size(), 1);
  EXPECT_EQ(Utilisateur->Questions[0],
            "Voulez-vous lire le fichier xml (TOptionsEssai) d'options alors que le logiciel a été compilé en mode "
            "release\r\net que le fichier xml ne contient pas forcément les options de production ?");
  EXPECT_EQ(Utilisateur->Titres[0], "");
  EXPECT_EQ(Utilisateur->Genres[0], GenreMessage::Erreur);
  EXPECT_EQ(Utilisateur->Boutons[0], BoutonsMessage::OuiNon);
  EXPECT_EQ(OptionsEssai().Entier, 1);
  Utilisateur->Reponse = ResultatModal::Oui;
  TOptionsWrapper::ChargerDepuisFichier<TOptionsEssai>();
  EXPECT_EQ(OptionsEssai().Entier, 42);
  EXPECT_EQ(OptionsEssai().Texte, "lu");
  EXPECT_EQ(OptionsEssai().Cardinal, 2u);  // not in the file
}

// Nobody can answer in a service, so the file is left unread and the journal says so.
TEST_F(OptionsWrapper, EnModeServiceRienNEstDemande) {
  Contexte(false, true);
  EcrireFichier("Options Essai.xml", FichierEssai);
  TOptionsWrapper::ChargerDepuisFichier<TOptionsEssai>();
  EXPECT_TRUE(Utilisateur->Questions.isEmpty());
  EXPECT_EQ(OptionsEssai().Entier, 1);
  EXPECT_TRUE(ContenuJournal().contains("non lu en mode service"));
}

// Release ignores this file without a question, unlike that of TOptionsEssai, and leaves it in
// place. The second half reads that same file once the context is debug.
TEST_F(OptionsWrapper, LesOptionsDeDeveloppementNeSontLuesQuEnDebug) {
  EcrireFichier("Options KV Debug.xml", FichierUneOption);
  Contexte(false, false);
  TOptionsWrapper::ChargerDepuisFichier<TOptionsWrapperDebug>();
  EXPECT_FALSE(OptionsDebugKV().SauvegardeEnMinutes);
  EXPECT_TRUE(Utilisateur->Questions.isEmpty());
  EXPECT_TRUE(ContenuJournal().contains("(version de production)"));
  EXPECT_TRUE(QFileInfo::exists(Fichier("Options KV Debug.xml")));

  // Service mode is on as well: for development options it does not prevent the read in debug.
  Contexte(true, true);
  OptionsDebugKV().NumeroMemoCours = true;  // a start-up value the file does not hold
  TOptionsWrapper::ChargerDepuisFichier<TOptionsWrapperDebug>();
  EXPECT_TRUE(OptionsDebugKV().SauvegardeEnMinutes);
  EXPECT_TRUE(OptionsDebugKV().NumeroMemoCours);
  EXPECT_FALSE(OptionsDebugKV().NumeroCoursDansBloc);
  EXPECT_TRUE(Utilisateur->Questions.isEmpty());
  const QString journal = ContenuJournal();
  EXPECT_TRUE(journal.contains("Options de développement actives")) << journal.toStdString();
  EXPECT_TRUE(journal.contains("SauvegardeEnMinutes = TRUE"));
}

TEST_F(OptionsWrapper, UnFichierIllisibleEstMisDeCoteSansRienChanger) {
  Contexte(true, false);
  struct Cas {
    const char* nom;
    QByteArray contenu;
  };
  // Each file but the empty one starts with a wrong or incomplete text around the value 7. Since
  // Entier must remain 1, a file is applied as a whole or not at all. In "chemin faux" the path
  // names the group "n", not an option.
  const Cas cas[] = {
      {"mal formé", "<Options><Integer nom=\"n.entier\" val=\"7\"/>"},
      {"genre inconnu", "<Options><Integer nom=\"n.entier\" val=\"7\"/><Entier nom=\"x\"/></Options>"},
      // The first option of the file is right, the second of the wrong kind: neither is taken.
      {"genre faux", "<Options><Integer nom=\"n.entier\" val=\"7\"/><String nom=\"drapeau\">oui</String></Options>"},
      {"chemin faux", "<Options><Integer nom=\"n\" val=\"7\"/></Options>"},
      {"vide", ""},
  };
  int rang = 0;
  for (const Cas& c : cas) {
    EcrireFichier("Options Essai.xml", c.contenu);
    TOptionsWrapper::ChargerDepuisFichier<TOptionsEssai>();
    EXPECT_EQ(OptionsEssai().Entier, 1) << c.nom;
    EXPECT_FALSE(OptionsEssai().Drapeau) << c.nom;
    EXPECT_FALSE(QFileInfo::exists(Fichier("Options Essai.xml"))) << c.nom;
    // The name set aside must be free: the first file becomes ".bad", the next ones ".bad.1" to
    // ".bad.4", so earlier copies are kept.
    const QString aCote = rang == 0 ? "Options Essai.xml.bad" : QStringLiteral("Options Essai.xml.bad.%1").arg(rang);
    EXPECT_EQ(LireFichier(aCote), c.contenu) << c.nom;
    ++rang;
  }
  // After the loop rang equals the number of cases, hence one journal line for each file set
  // aside.
  EXPECT_EQ(ContenuJournal().count("Fichier illisible mis de c"), rang);
}

TEST_F(OptionsWrapper, UneValeurDuMauvaisGenreNommeLOptionEtLeFichier) {
  Contexte(true, false);
  // Kinds must match exactly: an Int64 is refused for an Integer option even though 7 would fit.
  const struct {
    const char* Contenu;
    const char* Option;
    const char* Genre;
  } cas[] = {
      {"<Options><String nom=\"drapeau\">oui</String></Options>", "drapeau", "STRING"},
      {"<Options><Proprietes nom=\"n\"><Int64 nom=\"entier\" val=\"7\"/></Proprietes></Options>", "n.entier", "Int64"},
      {"<Options><Integer nom=\"octets\" val=\"7\"/></Options>", "octets", "Integer"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Option);
    // The old journal is destroyed before the new one is built; a plain assignment would build the
    // new one while the old still exists. Each case then searches its own lines.
    Journal.reset();
    Journal = std::make_unique<TJournalEssai>();
    EcrireFichier("Options Essai.xml", c.Contenu);
    TOptionsWrapper::ChargerDepuisFichier<TOptionsEssai>();
    const QString journal = ContenuJournal();
    EXPECT_TRUE(journal.contains("Fichier illisible mis de côté : " + Fichier("Options Essai.xml")))
        << qPrintable(journal.right(600));
    // The backslashes are part of the expected text, as the quotes appear escaped in the journal.
    EXPECT_TRUE(journal.contains(QStringLiteral("Option \\\"%1\\\" : valeur de type %2 dans le fichier")
                                     .arg(QLatin1String(c.Option), QLatin1String(c.Genre))))
        << qPrintable(journal.right(600));
    EXPECT_TRUE(journal.contains("Type mismatch"));
    // Frees the name, so the next case starts with the same folder.
    QFile::remove(Fichier("Options Essai.xml.bad"));
  }
}

TEST_F(OptionsWrapper, ToFileEcritUnFichierQueFromFileRelit) {
  Contexte(true, false);
  OptionsEssai().Entier = -5;
  OptionsEssai().Texte = "ligne 1\r\nligne 2";
  OptionsEssai().Jour = TypeJour::Mercredi;
  OptionsEssai().Jours = 0b110;
  {
    TOptionsEssai w;
    w.Initialiser();
    ASSERT_TRUE(w.ToFile());
  }
  const QByteArray ecrit = LireFichier("Options Essai.xml");
  // Fixes the exact format: CRLF line ends, tabs for depth, options sorted by path, a date as its
  // raw number and false as 0.
  EXPECT_TRUE(
      ecrit.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Options>\r\n"
                       "\t<TDateTime nom=\"date\" val=\"45000.25\"/>\r\n\t<Boolean nom=\"drapeau\" val=\"0\"/>"))
      << ecrit.toStdString();
  EXPECT_TRUE(ecrit.contains("\t<Proprietes nom=\"n\">\r\n\t\t<Cardinal nom=\"cardinal\" val=\"2\"/>\r\n"));
  EXPECT_TRUE(ecrit.contains("<String nom=\"texte\">ligne 1\r\nligne 2</String>\r\n</Options>"));
  // The options file is alone in the folder: saving leaves no temporary file behind.
  EXPECT_EQ(QDir(DossierProgrammeEssai()).entryList(QDir::Files), QStringList{"Options Essai.xml"});

  // Back to defaults, so the values checked next must come from the file.
  OptionsEssai() = TypeOptionsEssai();
  TOptionsWrapper::ChargerDepuisFichier<TOptionsEssai>();
  EXPECT_EQ(OptionsEssai().Entier, -5);
  EXPECT_EQ(OptionsEssai().Texte, "ligne 1\r\nligne 2");
  EXPECT_EQ(OptionsEssai().Jour, TypeJour::Mercredi);
  EXPECT_EQ(OptionsEssai().Jours, 0b110);
  EXPECT_EQ(OptionsEssai().Date, 45000.25);

  // An unwritable place, for root too: for a moment the program folder is a
  // file. Nothing is written, the old file stays.
  TOptionsEssai w;
  w.Initialiser();
  // Without the trailing separator, the suffix added below names a neighbour of the folder and not
  // something inside it.
  const QString dossier = QDir::cleanPath(DossierProgrammeEssai());
  const QString deplace = dossier + QStringLiteral(".deplace");
  ASSERT_TRUE(QDir().rename(dossier, deplace));
  ASSERT_TRUE(EcrireFichierEssai(dossier, "un fichier, pas un dossier"));
  // Kept in a variable and checked after the folder is restored, so an unexpected success does not
  // leave the folder displaced.
  const bool ecritMalgre = w.ToFile();
  ASSERT_TRUE(QFile::remove(dossier));
  ASSERT_TRUE(QDir().rename(deplace, dossier));
  EXPECT_FALSE(ecritMalgre);
  EXPECT_EQ(LireFichier("Options Essai.xml"), ecrit);
  EXPECT_EQ(QDir(dossier).entryList(QDir::Files), QStringList{"Options Essai.xml"});
}

TEST_F(OptionsWrapper, ListerEtEditerLesOptions) {
  OptionsEssai().Jours = 0b110;
  OptionsEssai().Jour = TypeJour::Mardi;
  TOptionsEssai w;
  w.Initialiser();
  ASSERT_EQ(w.NbOptions(), 10);
  struct Ligne {
    const char* identifiant;
    const char* type;
    const char* valeur;
    bool parDefaut;
  };
  // Sorted by path, which fixes the indices used below: 1 is "drapeau" and 5 is "n.entier". The
  // two values changed before Initialiser are those not at their default.
  const Ligne attendues[] = {
      {"date", "TDateTime", "15/03/2023", true}, {"drapeau", "Boolean", "FALSE", true},
      {"jour", "TypeJour", "Mardi", false},      {"jours", "TypeJours", "[Mardi, Mercredi]", false},
      {"n.cardinal", "Cardinal", "2", true},     {"n.entier", "Integer", "1", true},
      {"n.grand", "Int64", "3", true},           {"octets", "Set", "[]", true},
      {"reel", "Extended", "0,5", true},         {"texte", "STRING", "défaut", true},
  };
  for (int i = 0; i < w.NbOptions(); ++i) {
    const Ligne& l = attendues[i];
    EXPECT_EQ(w.GetStrIdentifiant(i), l.identifiant);
    EXPECT_EQ(w.GetStrType(i), l.type) << l.identifiant;
    EXPECT_EQ(w.GetStrValeur(i), QString::fromUtf8(l.valeur)) << l.identifiant;
    EXPECT_EQ(w.GetEstValeurParDefaut(i), l.parDefaut) << l.identifiant;
  }
  EXPECT_EQ(w.GetStrDescription(5), "un entier");
  // The indices run from 0 to 9, so 10 is the first one outside.
  EXPECT_THROW(w.GetStrIdentifiant(10), EExceptionProprieteInexistante);

  // A Boolean toggles; another value needs an editor.
  EXPECT_TRUE(w.EditerOptionNumero(1, nullptr));
  EXPECT_EQ(w.GetStrValeur(1), "TRUE");
  EXPECT_FALSE(w.GetEstValeurParDefaut(1));
  // Without an editor an Integer cannot be changed: the call answers false and the value stays.
  EXPECT_FALSE(w.EditerOptionNumero(5, nullptr));
  EXPECT_EQ(w.GetStrValeur(5), "1");
  EXPECT_TRUE(w.AffecterValeurParDefautAOptionNumero(1));
  EXPECT_TRUE(w.GetEstValeurParDefaut(1));
  EXPECT_EQ(OptionsEssai().Drapeau, false);  // the variables change only through Valider
  // Toggles the value from its default back to TRUE, this time to see Valider copy it into the
  // record.
  w.EditerOptionNumero(1, nullptr);
  w.Valider();
  EXPECT_TRUE(OptionsEssai().Drapeau);
}

// Stands in for the input window: it records what it is shown, always proposes 2 and returns the
// answer chosen by the test.
class TEditeurEssai : public TImplemente<TObjetInterfacable, IOptionSaisiesDiverses> {
 public:
  TEditeurEssai() : TImplemente(true) {}
  bool Saisir(TypeValeurProp& valeur, const QString& titre, const TypeListeString& liste, QWidget*) override {
    Titre = titre;
    NombreNoms = liste.Count();
    // Written even when the answer will be a refusal, so the test can show that the wrapper then
    // drops the proposed value.
    valeur = TypeValeurProp(2);
    return Confirmer;
  }
  QString Titre;
  // A count no list can have, so the value 3 found later shows that Saisir was called.
  int NombreNoms = -1;
  bool Confirmer = true;
};

TEST_F(OptionsWrapper, UnEditeurModifieLesAutresValeurs) {
  TOptionsEssai w;
  w.Initialiser();
  IPtr<TEditeurEssai> editeur(Creer<TEditeurEssai>());
  w.SetOptionSaisiesDiverses(editeur.get());
  // Index 2 is "jour". The editor is offered the three day names, and its answer 2 is the ordinal
  // of Mercredi.
  EXPECT_TRUE(w.EditerOptionNumero(2, nullptr));
  EXPECT_EQ(editeur->Titre, "Modification de jour (TypeJour)");
  EXPECT_EQ(editeur->NombreNoms, 3);
  EXPECT_EQ(w.GetStrValeur(2), "Mercredi");
  editeur->Confirmer = false;
  // True although the editor refused: the result tells that the option could be edited, not that
  // it changed. The value remains 1, not 2.
  EXPECT_TRUE(w.EditerOptionNumero(5, nullptr));
  EXPECT_EQ(w.GetStrValeur(5), "1");
}

// The two paths differ by case alone. Initialiser must treat them as the same option and fail on
// the second.
class TOptionsEnDouble : public TOptionsWrapper {
 protected:
  void BindOptions(TypeModeLiaison mode) override {
    bool a = false;
    Bind("x", a, mode, "", false);
    Bind("X", a, mode, "", false);
  }
};

TEST_F(OptionsWrapper, UnCheminLieDeuxFoisEstLErreurDeDoublon) {
  TOptionsEnDouble w;
  EXPECT_THROW(w.Initialiser(), EListError);
}

TEST(OptionsProduitKV, PaysEtFonctionnalites) {
  EXPECT_EQ(CodePaysDistribution(), "fr");
  EXPECT_EQ(GetPaysDistribution(), TypePaysDistribution::FRANCE);
  // In the order of the enumeration, since the loop converts the index straight into a country.
  const char* codes[] = {"fr", "it", "be", "ch", "ne", "al", "en", "ar"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(CodePaysDistribution(TypePaysDistribution(i)), codes[i]);
  // 0x81 without its high bit is 1, the index of "it". The next value, 8, is one past the table
  // and gives an empty code.
  EXPECT_EQ(CodePaysDistribution(TypePaysDistribution(0x81)), "it");  // the low 7 bits
  EXPECT_EQ(CodePaysDistribution(TypePaysDistribution(8)), "");

  // This test does not use the fixture, so it resets the shared debug options itself, before and
  // after.
  OptionsDebugKV() = TypeOptionsDebugKV();
  TFonctionnaliteKV f;
  EXPECT_EQ(f.VersionPays(), TypePaysDistribution::FRANCE);
  EXPECT_TRUE(f.ObligationSuiviPublicationHTML());
  EXPECT_FALSE(f.GestionDemandeReservation());
  OptionsDebugKV().AvecDemandeReservation = true;
  // The same object now answers true, so the option is looked up at each call and not stored at
  // construction.
  EXPECT_TRUE(f.GestionDemandeReservation());
  OptionsDebugKV() = TypeOptionsDebugKV();
}

}  // namespace
