/*
 * Writes and reads saved import and export formats, which are XML files, and checks them against
 * reference files, by the settings they put back into the views, and by the messages shown on
 * failure. TBancFormat holds the table view, the preview view, the mapping and the format that
 * Lire and Ecrire pass together, and Reglages turns the resulting state into one comparable text.
 * Where messages are checked, a TMessagesEnregistresFormat must be alive, as it installs the
 * recording service. The export classes produce no rows: only their declared columns and settings
 * are used.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "import/formats/SauvegardeFormat.h"
#include "import/simulation/ImportSimulation.h"
#include "import/tests/EssaisEleves.h"
#include "serialisation/options/Proprietes.h"

namespace {

using namespace essais_eleves;

// The table declarations below take the addresses of these labels, hence their place at namespace
// scope.
RESOURCESTRING(EssaisFormats_RS_Nom, "Nom de famille");
RESOURCESTRING(EssaisFormats_RS_Prenom, "Prénom");
RESOURCESTRING(EssaisFormats_RS_Ville, "Ville");

QString DonneeFormat(const QString& nom) { return QStringLiteral(KV_SOURCE_TESTS "/donnees/") + nom; }

// A file that cannot be opened gives "<absent>", which sets it apart from an empty file and shows
// up in a failed comparison.
QByteArray Octets(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Records every message; the answer is Close.
class TMessagesFormat : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  explicit TMessagesFormat(QStringList* messages) : TImplemente(true), FMessages(messages) {}
  int AfficherMessage(bool, const QString& message, const QString&, int8_t genre, uint8_t boutons, QWidget*, bool,
                      bool) override {
    FMessages->append(message);
    // Checked inside the recorder, so each test that records messages also checks their kind and
    // buttons.
    EXPECT_EQ(genre, 0);
    EXPECT_EQ(boutons, 8);
    return 1;
  }
  void AfficherMessageAvecDelai(const QString&, const QString&, int, int8_t, uint8_t, bool) override {}
  bool GetOption() override { return false; }

 private:
  QStringList* FMessages;
};

// Installs the recording service for the life of the object and removes it in the destructor,
// before Messages is destroyed. The recorder holds the address of Messages, so the object must
// stay where it was built.
struct TMessagesEnregistresFormat {
  QStringList Messages;
  TMessagesEnregistresFormat() {
    AjouterService<IPileGestionMessageSimple>(
        Creer<TPileGestionMessageSimple>(Creer<TMessagesFormat>(&Messages)));
  }
  ~TMessagesEnregistresFormat() { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
};

// The view lists two columns only, but the import object resolves more fields: the tests also map
// Ville and Contact~Telephone through it.
class TViewImportEleves : public TViewImportBase {
 protected:
  void DeclarerTables() override {
    DeclarerTable("Users", "Élèves", "", TImportExport::Classe<TImportEleves>(),
                  {{"Nom", &EssaisFormats_RS_Nom, 20}, {"Prenom", &EssaisFormats_RS_Prenom, 20}});
  }
};

class TExportEleves : public TExport {
 protected:
  void DeclarerChamps() override {
    AjouterChamp(std::make_unique<TChampExport>("Nom", "NOM", false));
    AjouterChamp(std::make_unique<TChampExport>("Prenom", "PRENOM", false));
    AjouterChamp(std::make_unique<TChampExport>("Ville", "VILLE", false));
  }
  void PreparerExport(TCibleExport&) override {}
  // Returning false at once means that there is no row to export.
  bool ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) override { return false; }
};

class TViewExportEleves : public TViewExportBase {
 protected:
  void DeclarerTables() override {
    DeclarerTable("Users", "Élèves", "eleves.txt", TImportExport::Classe<TExportEleves>(),
                  {{"Nom", &EssaisFormats_RS_Nom, 20},
                   {"Prenom", &EssaisFormats_RS_Prenom, 20},
                   {"Ville", &EssaisFormats_RS_Ville, 20}});
  }
};

class TViewCibleFormat : public TViewExportCible {
 public:
  // No target is built: the tests use this view only for its separator and encoding.
  std::unique_ptr<TCibleExport> InitCibleExport(QIODevice&, TViewImportExportTable&, bool) override { return nullptr; }
};

// The views of a text import of pupils, their mapping, and a saved format.
struct TBancFormat {
  std::unique_ptr<TViewImportEleves> Base = TViewImportExportBase::Creer<TViewImportEleves>();
  TViewImportSimulation Simulation{TypeSourceImport::tsiTexteAvecSeparateur};
  TCorrespondanceImport Correspondance{true};
  TImportExportSauvegardeFormat Format;
  QTemporaryDir Dossier;

  // Champ needs an active table, so this comes before the tests ask for fields.
  TBancFormat() { Base->SetTableActive(0); }
  TViewSourceImportTxt& Source() { return *Simulation.ViewSourceTxt(); }
  TChampImport* Champ(const QString& chemin) { return static_cast<TImport*>(Base->Table())->GetChampParPath(chemin); }
  // With initialisation true, a missing file is accepted without a message; with false, the user
  // is told.
  void Lire(const QString& fichier, bool initialisation = false) {
    Format.LireLesParametresDImport(fichier, Base.get(), &Simulation, &Correspondance, initialisation);
  }
  // The file lies in the bench's temporary folder and disappears with the bench, so the path is
  // good only while the bench lives.
  QString Ecrire(const QString& nom = "format.xml") {
    const QString chemin = Dossier.filePath(nom);
    Format.EcrireLesParametresDImport(chemin, Base.get(), &Simulation, &Correspondance);
    return chemin;
  }
  // The settings the views hold, in one text.
  QString Reglages() {
    // The order is separator, header, lines skipped, lines to simulate, ignored fields hidden,
    // then one "column=field" per mapped column. A new bench gives "\t|1|1|10|0".
    QStringList r;
    r << QString(Source().Separateur()) << QString::number(Source().AvecEntete())
      << QString::number(Source().NePasImporterXPremieresLignes())
      << QString::number(Simulation.ViewSource()->NombreLignesASimuler())
      << QString::number(Simulation.ViewSource()->MasquerChampsIgnores());
    for (int32_t i = 0; i < Correspondance.NbChampsSources(); ++i) {
      // A column may be known yet tied to no field; it then shows as "2=", unlike a column missing
      // from the mapping.
      const TChampImport* champ = Correspondance.GetAssocie(i);
      r << Correspondance.GetChampSource(i) + "=" + (champ ? champ->Nom() : QString());
    }
    return r.join('|');
  }
};

TEST(FormatImportTest, FichierEcritOctetPourOctet) {
  TBancFormat banc;
  banc.Source().SetSeparateur(u';');
  banc.Source().SetNePasImporterXPremieresLignes(2);
  banc.Simulation.ViewSource()->SetMasquerChampsIgnores(true);
  banc.Base->ViewTable()->SetNomFichier("C:\\Ecole\\élèves.csv");
  banc.Correspondance.Associer("1", banc.Champ("Nom"));
  banc.Correspondance.Associer("2", banc.Champ("Prenom"));
  // A column tied to nothing is still part of the mapping, and so of what is written.
  banc.Correspondance.Associer("3", nullptr);
  banc.Correspondance.Associer("10", banc.Champ("Contact~Telephone"));
  const QString chemin = banc.Ecrire();
  EXPECT_EQ(Octets(chemin), Octets(DonneeFormat("format-import.xml"))) << Octets(chemin).toStdString();
}

TEST(FormatImportTest, EntreesTrieesSansCasse) {
  TBancFormat banc;
  for (const char* nom : {"zeta", "Alpha", "beta", "DELTA"}) banc.Format.Proprietes().Ajouter(nom, int32_t(1));
  const QString chemin = banc.Dossier.filePath("tri.xml");
  banc.Format.EcrireLesParametresDImport(chemin, nullptr, nullptr, nullptr);
  const QByteArray octets = Octets(chemin);
  const qsizetype a = octets.indexOf("\"Alpha\""), b = octets.indexOf("\"beta\""), d = octets.indexOf("\"DELTA\""),
                  g = octets.indexOf("\"GENERAL\""), z = octets.indexOf("\"zeta\"");
  // The order ignores case: a plain byte sort would put DELTA and GENERAL before beta. An entry
  // that is missing has index -1, which breaks the chain of comparisons.
  EXPECT_TRUE(a > 0 && a < b && b < d && d < g && g < z) << octets.constData();
  EXPECT_TRUE(octets.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<IMPORT>"));
}

TEST(FormatImportTest, RelectureDuFichierEcrit) {
  TBancFormat banc;
  banc.Source().SetSeparateur(u';');
  banc.Simulation.ViewSource()->SetNombreLignesASimuler(-1);
  banc.Correspondance.Associer("1", banc.Champ("Nom"));
  banc.Correspondance.Associer("2", nullptr);
  const QString chemin = banc.Ecrire();
  // A second bench, so that the settings checked can only come from the file.
  TBancFormat relu;
  relu.Lire(chemin);
  // The separator, the -1 and the mapping come back, including column "2", which is tied to no
  // field.
  EXPECT_EQ(relu.Reglages(), ";|1|1|-1|0|1=Nom|2=");
}

TEST(FormatImportTest, SansGeneralLesValeursParDefaut) {
  TBancFormat banc;
  TMessagesEnregistresFormat messages;
  banc.Lire(DonneeFormat("format-sans-general.xml"));
  // Without GENERAL the settings take their defaults, while the mapping is still read from the
  // table's own node.
  EXPECT_EQ(banc.Reglages(), "\t|1|1|10|0|1=Nom|2=|3=");  // "3" names a field that is gone
  EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST(FormatImportTest, UnFichierDExportNeChangeRien) {
  TBancFormat banc;
  banc.Lire(DonneeFormat("format-deux-tables.xml"));
  const QString avant = banc.Reglages();
  banc.Lire(DonneeFormat("format-export.xml"));
  EXPECT_EQ(banc.Reglages(), avant);
  // These values differ from the defaults, so the comparison above would also catch a read that
  // resets the views.
  EXPECT_EQ(avant, ";|0|3|-1|1|1=Prenom|2=Nom");
}

TEST(FormatImportTest, EcrireApresLireGardeLesAutresTables) {
  TBancFormat banc;
  banc.Lire(DonneeFormat("format-deux-tables.xml"));
  banc.Correspondance.Associer("3", banc.Champ("Ville"));
  // Written from the format object that did the reading: its tree still holds the Responsables
  // table, which no view here knows, and only the parts the views cover are replaced.
  const QString chemin = banc.Ecrire();
  TImportExportSauvegardeFormat relu;
  // With no view or mapping given, the read just loads the tree, which is then examined directly.
  relu.LireLesParametresDImport(chemin, nullptr, nullptr, nullptr, false);
  const auto autres = relu.Proprietes().GetProprietes("Responsables");
  ASSERT_TRUE(autres);
  EXPECT_EQ(autres->Get("1", ""), "Nom");
  EXPECT_EQ(autres->Get("DernierFichier", ""), "responsables.csv");
  EXPECT_EQ(relu.Proprietes().Get("Users.3", ""), "Ville");
  EXPECT_EQ(relu.Proprietes().Get("Users.1", ""), "Prenom");
}

TEST(FormatImportTest, FichierAbsent) {
  TMessagesEnregistresFormat messages;
  TBancFormat banc;
  const QString absent = banc.Dossier.filePath("absent.xml");
  // The silent read comes first, while the list is still empty; the second read of the same path
  // must then add exactly one message.
  banc.Lire(absent, true);
  EXPECT_TRUE(messages.Messages.isEmpty());
  EXPECT_EQ(banc.Reglages(), "\t|1|1|10|0");
  banc.Lire(absent, false);
  EXPECT_EQ(messages.Messages,
            QStringList({"Le fichier " + absent + " n'existe pas ou ne se trouve pas dans ce répertoire."}));
}

TEST(FormatImportTest, FichierIllisibleUnMessageEtLesVuesGardentLeurReglages) {
  struct TCas {
    const char* Fichier;
    const char* Cause;
  };
  // Three ways to fail: an XML file cut short, a well-read file with an unknown tag, and a file
  // that is not XML at all.
  for (const auto& [fichier, cause] : {TCas{"format-tronque.xml", "Erreur lors du chargement du fichier : "},
                                       TCas{"format-balise-inconnue.xml", "Tag de type inconnu : Entier"},
                                       TCas{"eleves-50.csv", "Erreur lors du chargement du fichier : "}}) {
    // A new recorder and bench at each turn, so that the count of one message and the starting
    // settings owe nothing to the previous case.
    TMessagesEnregistresFormat messages;
    TBancFormat banc;
    banc.Lire(DonneeFormat("format-deux-tables.xml"));
    const QString avant = banc.Reglages();
    banc.Lire(DonneeFormat(fichier));
    ASSERT_EQ(messages.Messages.size(), 1) << fichier;
    const QString message = messages.Messages.front();
    EXPECT_TRUE(message.startsWith("Le format \"" + DonneeFormat(fichier) + "\" n'a pas pu être lu :\r\n" + cause))
        << message;
    // A failed read must apply nothing, not even the part read before the error.
    EXPECT_EQ(banc.Reglages(), avant) << fichier;
  }
}

TEST(FormatImportTest, EchecDEcritureUnMessage) {
  TMessagesEnregistresFormat messages;
  TBancFormat banc;
  // The folder "absent" does not exist in the temporary folder, so the file cannot be created.
  banc.Format.EcrireLesParametresDImport(banc.Dossier.filePath("absent/format.xml"), banc.Base.get(),
                                         &banc.Simulation, &banc.Correspondance);
  EXPECT_EQ(messages.Messages.size(), 1);
  EXPECT_TRUE(banc.Format.Proprietes().ProprieteExiste("GENERAL.SEPARATEUR"));  // the tree keeps its new content
}

TEST(FormatExportTest, EcritPuisRelu) {
  auto base = TViewImportExportBase::Creer<TViewExportEleves>();
  base->SetTableActive(0);
  // Nom is declared first but not chosen, so the export positions differ from the declared ones:
  // Prenom, second in the table, is at export position 0.
  base->ViewTable()->SetExportChampParNom("Prenom");
  base->ViewTable()->SetExportChampParNom("Ville");
  TViewCibleFormat cible;
  cible.SetSeparateur(u';');
  cible.SetEncodage(TypeEncodageFichier::TEF_Utf8);
  TImportExportSauvegardeFormat format;
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath("export.xml");
  format.EcrireLesParametresDExport(chemin, base.get(), &cible);
  // The reference file is the one that the import test above reads to check that an export format
  // changes nothing there.
  EXPECT_EQ(Octets(chemin), Octets(DonneeFormat("format-export.xml"))) << Octets(chemin).toStdString();

  auto relue = TViewImportExportBase::Creer<TViewExportEleves>();
  relue->SetTableActive(0);
  TViewCibleFormat cibleRelue;
  TImportExportSauvegardeFormat lu;
  lu.LireLesParametresDExport(chemin, relue.get(), &cibleRelue, false);
  EXPECT_EQ(cibleRelue.Separateur(), u';');
  EXPECT_EQ(cibleRelue.Encodage(), TypeEncodageFichier::TEF_Utf8);
  EXPECT_EQ(relue->ViewTable()->GetNombreChampsAExporter(), 2);
  EXPECT_EQ(relue->ViewTable()->GetNomChampParPositionExport(0), "Prenom");
  // An import file read as an export changes nothing.
  lu.LireLesParametresDExport(DonneeFormat("format-deux-tables.xml"), relue.get(), &cibleRelue, false);
  // The count of 2 shows that the chosen columns survive a format of the other kind.
  EXPECT_EQ(relue->ViewTable()->GetNombreChampsAExporter(), 2);
}

}  // namespace
