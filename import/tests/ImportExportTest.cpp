/*
 * Runs whole imports and exports against small in-memory doubles and checks the order of their
 * steps, the codes they signal and what they return. In each run both sides write their steps to
 * one shared journal, so a single list shows how their calls interleave. The failure of one tuple
 * is signalled and the run goes on, whereas a foreign exception leaves the run after both sides
 * have been closed. Other tests cover how source columns are matched to fields and how fields are
 * found by path or by name.
 */
#include <gtest/gtest.h>

#include <set>

#include "import/execution/ImportExport.h"
#include "import/tests/EssaisImport.h"
#include "serialisation/options/Proprietes.h"

namespace {

using TJournal = QStringList;

// A source of tuples given as lists of values for the columns "1", "2"...;
// it can raise a foreign exception while reading one tuple.
class TSourceEssai : public TSourceImport {
 public:
  // tupleEtranger counts from 1, so the default 0 matches no tuple. The journal is held by
  // reference and must outlive the source.
  TSourceEssai(TJournal& journal, std::vector<QStringList> tuples, int32_t tupleEtranger = 0)
      : FJournal(journal), FTuples(std::move(tuples)), FTupleEtranger(tupleEtranger) {
    FChampSource = {"1", "2"};
  }
  void InitialiserSource() override {
    FJournal << "InitialiserSource";
    FCourant = 0;
  }
  bool ProchainTupleImport() override { return FCourant < int32_t(FTuples.size()); }
  void ImporterTuple(TCorrespondanceImport& correspondance) override {
    // The increment comes before anything below can throw: a tuple that fails is already passed,
    // and FCourant is then its number counted from 1. With tuple 2 failing, FCourant is 2 and the
    // next read takes index 2, the third tuple.
    const QStringList& valeurs = FTuples[std::size_t(FCourant++)];
    if (FCourant == FTupleEtranger) throw EInOutError(QStringLiteral("lecture impossible"));
    // A short tuple notifies just the columns it has; {"B"} says nothing about column "2".
    for (qsizetype i = 0; i < valeurs.size(); ++i)
      correspondance.NotifierDonneeImport(GetChampSource(int32_t(i)), FFormat, valeurs[i]);
  }
  void TerminerSource() override { FJournal << "TerminerSource"; }
  void InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& correspondance) override {
    // A correspondence passed in is kept; one is created when the pointer is null. The columns are
    // then entered without a field, for the caller to associate.
    if (!correspondance) correspondance = std::make_unique<TCorrespondanceImport>(true);
    for (const QString& nom : FChampSource) correspondance->Associer(nom, nullptr);
  }
  // Needs a tuple to have been read, since FCourant - 1 is the index of the last one.
  QStringList GetEntreeCourante() override { return FTuples[std::size_t(FCourant - 1)]; }
  int32_t GetNumeroEntreeCourante() override { return FCourant; }

 private:
  TJournal& FJournal;
  std::vector<QStringList> FTuples;
  int32_t FTupleEtranger;
  int32_t FCourant = 0;
  TOptionsFormatImportExport FFormat;
};

// Fields "Nom" (mandatory) and "Prenom"; refuses the tuples it is told.
class TImportEssai : public TImport {
 public:
  TJournal Journal;
  std::set<int32_t> Refuses;
  QStringList Acceptes;  // "number:name" of the tuples validated

 protected:
  // Has run by the time Creer returns: TMontage looks the fields up at once.
  void DeclarerChamps() override {
    AjouterChamp(std::make_unique<TChampImportString>("Nom", true));
    AjouterChamp(std::make_unique<TChampImportString>("Prenom", false));
  }
  void InitialiserImport(TCorrespondanceImport&) override { Journal << "InitialiserImport"; }
  void ValiderEtTransfererImport(TCorrespondanceImport&, const TypeHandlerImportExport&) override {
    Journal << "ValiderEtTransfererImport";
  }
  void TerminerImport() override { Journal << "TerminerImport"; }
  bool ValiderTuple(int32_t numero, TCorrespondanceImport&, const TypeHandlerImportExport&) override {
    // A refusal is a plain false, without exception; the run then signals it with code 32 in the
    // source's name.
    if (Refuses.count(numero)) return false;
    Acceptes << QStringLiteral("%1:%2").arg(numero).arg(GetChampParPath("Nom")->StrValeur());
    return true;
  }
};

// An import with column "1" tied to Nom and "2" to Prenom. The correspondence points at fields
// that belong to the import, so Import is declared first and destroyed last.
struct TMontage {
  std::unique_ptr<TImportEssai> Import = TImportExport::Creer<TImportEssai>();
  TCorrespondanceImport Correspondance{true};
  TMontage() {
    Correspondance.Associer("1", Import->GetChampParPath("Nom"));
    Correspondance.Associer("2", Import->GetChampParPath("Prenom"));
  }
};

TEST(LancerImportTest, SourceVideAppelleLesEtapesDansLOrdre) {
  TMontage montage;
  TSourceEssai source(montage.Import->Journal, {});
  TEnregistreurSignalements enregistreur;
  EXPECT_EQ(montage.Import->LancerImport(source, montage.Correspondance, enregistreur.Handler()), 0);
  // The transfer step runs even with no tuple, and while the source is still open; the source is
  // closed before the import.
  EXPECT_EQ(montage.Import->Journal,
            TJournal({"InitialiserImport", "InitialiserSource", "ValiderEtTransfererImport", "TerminerSource",
                      "TerminerImport"}));
  EXPECT_TRUE(enregistreur.Signalements().empty());
}

// Tuple 1 good, 2 raises a status exception (mandatory value empty), 3 has
// its mandatory value trimmed to nothing, 4 is refused, 5 good.
const std::vector<QStringList> TuplesEssai = {{"Dupont", "Jean"}, {"", "Paul"}, {"   ", "Luc"}, {"Refus", ""},
                                              {"Martin", ""}};

TEST(LancerImportTest, ChaqueEchecDeTupleSonCodeEtLaSuite) {
  TMontage montage;
  montage.Import->Refuses = {4};
  TSourceEssai source(montage.Import->Journal, TuplesEssai);
  TEnregistreurSignalements enregistreur;
  EXPECT_EQ(montage.Import->LancerImport(source, montage.Correspondance, enregistreur.Handler()), 2);
  EXPECT_EQ(montage.Import->Acceptes, QStringList({"1:Dupont", "5:Martin"}));
  const auto& s = enregistreur.Signalements();
  // Three tuples fail but four signals come: tuple 3 gives one for the empty mandatory field and
  // one for the tuple as a whole.
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].Code, 21);
  EXPECT_EQ(s[0].Emetteur, montage.Import.get());
  EXPECT_EQ(s[0].Tuple, 2);
  EXPECT_EQ(s[0].Exception, "EExceptionImportExportChaineObligatoireVide");
  // The obligations' own code carries tuple 0, then the source's code 31.
  EXPECT_EQ(s[1].Code, 1);
  EXPECT_EQ(NomEmetteur(s[1].Emetteur), "Nom");
  EXPECT_EQ(s[1].Tuple, 0);
  EXPECT_EQ(s[2].Code, 31);
  EXPECT_EQ(s[2].Emetteur, &source);
  EXPECT_EQ(s[2].Tuple, 3);
  EXPECT_EQ(s[3].Code, 32);
  EXPECT_EQ(s[3].Emetteur, &source);
  EXPECT_EQ(s[3].Tuple, 4);
  EXPECT_EQ(s[3].Exception, "");
}

TEST(LancerImportTest, SansHandlerLesMemesTuplesSontEcartes) {
  TMontage montage;
  montage.Import->Refuses = {4};
  TSourceEssai source(montage.Import->Journal, TuplesEssai);
  EXPECT_EQ(montage.Import->LancerImport(source, montage.Correspondance, {}), 2);
  EXPECT_EQ(montage.Import->Acceptes, QStringList({"1:Dupont", "5:Martin"}));
}

TEST(LancerImportTest, ChaqueTupleCommenceAuxValeursParDefaut) {
  TMontage montage;
  // The second tuple has no column "2". Were the fields not reset between tuples, Prenom would
  // still hold the first tuple's value.
  TSourceEssai source(montage.Import->Journal, {{"A", "Prenom"}, {"B"}});
  montage.Import->LancerImport(source, montage.Correspondance, {});
  EXPECT_EQ(montage.Import->GetChampParPath("Prenom")->StrValeur(), "");
}

TEST(LancerImportTest, ExceptionEtrangereTermineLaSourcePuisLImport) {
  TMontage montage;
  TSourceEssai source(montage.Import->Journal, TuplesEssai, 2);
  TEnregistreurSignalements enregistreur;
  EXPECT_THROW(montage.Import->LancerImport(source, montage.Correspondance, enregistreur.Handler()), EInOutError);
  // ValiderEtTransfererImport is absent: the exception skips the transfer, yet the source and then
  // the import are closed on the way out. Tuple 1, validated before the failure, stays in
  // Acceptes.
  EXPECT_EQ(montage.Import->Journal,
            TJournal({"InitialiserImport", "InitialiserSource", "TerminerSource", "TerminerImport"}));
  EXPECT_EQ(montage.Import->Acceptes, QStringList({"1:Dupont"}));
  EXPECT_TRUE(enregistreur.Signalements().empty());
  // The import serves the next run.
  TSourceEssai suivante(montage.Import->Journal, {{"Durand"}});
  EXPECT_EQ(montage.Import->LancerImport(suivante, montage.Correspondance, {}), 1);
}

TEST(ValiderCorrespondanceTest, ChaqueChampNonAssocieEtUnCode11) {
  auto import = TImportExport::Creer<TImportEssai>();
  import->AjouterChamp(Groupe("Contact", true, Feuille("Mail", false), Feuille("Tel", false)));
  TCorrespondanceImport correspondance(true);
  correspondance.Associer("2", import->GetChampParPath("Prenom"));
  TEnregistreurSignalements enregistreur;
  EXPECT_FALSE(import->ValiderCorrespondance(correspondance, enregistreur.Handler()));
  // Each mandatory field without a column gives code 1, the group Contact counting as one field,
  // then a single code 11 from the correspondence ends the list. The optional Mail and Tel give
  // nothing of their own.
  EXPECT_EQ(enregistreur.Resume(), QStringList({"1:Nom", "1:Contact", "11:<objet>"}));
  EXPECT_EQ(enregistreur.Signalements().back().Emetteur, &correspondance);
  EXPECT_FALSE(import->ValiderCorrespondance(correspondance, {}));
  correspondance.Associer("1", import->GetChampParPath("Nom"));
  // One field of the mandatory group is enough: Mail stays without a column.
  correspondance.Associer("3", import->GetChampParPath("Contact~Tel"));
  TEnregistreurSignalements apres;
  EXPECT_TRUE(import->ValiderCorrespondance(correspondance, apres.Handler()));
  EXPECT_TRUE(apres.Signalements().empty());
}

TEST(ChargerCorrespondanceTest, PremierChampDuNomEnProfondeur) {
  auto import = TImportExport::Creer<TImportEssai>();
  import->AjouterChamp(Groupe("Adresse", false, Groupe("Pays", false, Feuille("Code", false))));
  import->AjouterChamp(Feuille("Code", false));
  TProprietes proprietes;
  // Case does not matter, and the nested Code wins over the top-level one because Adresse was
  // declared earlier and is searched to its depth first.
  proprietes.Ajouter("1", "code");
  proprietes.Ajouter("2", "Inconnu");
  proprietes.Ajouter("3", "");
  proprietes.Ajouter("4", int32_t(5));
  TCorrespondanceImport correspondance(true);
  correspondance.Associer("ancien", nullptr);
  import->ChargerCorrespondance(correspondance, proprietes);
  // Four properties give three columns, and "ancien" is gone: loading replaces the former
  // correspondence. An unknown name keeps its column, with no field.
  EXPECT_EQ(correspondance.NbChampsSources(), 3);
  EXPECT_EQ(correspondance.GetAssocie("1"), import->GetChampParPath("Adresse~Pays~Code"));
  EXPECT_EQ(correspondance.GetAssocie("2"), nullptr);
  EXPECT_EQ(correspondance.GetChampSource(1), "2");
  EXPECT_EQ(correspondance.GetAssocie("3"), nullptr);
}

TEST(ImportExportChampsTest, RecherchesParCheminEtNomDeReference) {
  auto import = TImportExport::Creer<TImportEssai>();
  import->AjouterChamp(Groupe("Adresse", false, Feuille("Rue", false), Groupe("Pays", false, Feuille("Nom", false))));
  EXPECT_EQ(import->GetNbChamps(), 3);
  // Leaves are counted, groups are not: Nom, Prenom, Adresse~Rue and Adresse~Pays~Nom.
  EXPECT_EQ(import->GetNbChampsEtSousChamps(), 4);
  EXPECT_EQ(import->GetChamp(3), nullptr);
  EXPECT_EQ(import->GetChampParPath("adresse~PAYS~nom")->GetPath(), "Adresse~Pays~Nom");
  EXPECT_EQ(import->GetChampParPath("Inconnu~Rue"), nullptr);
  EXPECT_EQ(import->GetChampParPath("Adresse"), nullptr);  // a group is no import field
  EXPECT_EQ(import->GetPathChampParNomRef("nom"), "Nom");  // the top field comes first
  EXPECT_EQ(import->GetPathChampParNomRef("rue"), "Adresse~Rue");
  // Unlike GetChampParPath, this search finds groups too.
  EXPECT_EQ(import->GetPathChampParNomRef("Pays"), "Adresse~Pays");
  EXPECT_EQ(import->GetPathChampParNomRef(""), "");
  EXPECT_EQ(import->GetPathChampParNomRef("Inconnu"), "");
  EXPECT_TRUE(import->AvecOrdreDesChampsIndifferent());
}

// An export of `Nombre` records, counted in the journal.
class TExportEssai : public TExport {
 public:
  TJournal Journal;
  int32_t Nombre = 3;

 protected:
  void DeclarerChamps() override { AjouterChamp(std::make_unique<TChampExport>("Nom", "NOM", false)); }
  void PreparerExport(TCibleExport&) override {
    Journal << "PreparerExport";
    FCourant = 0;
  }
  void TerminerExport() override { Journal << "TerminerExport"; }
  // FCptData takes the index, from 0, of the record about to be written. With Nombre at 3 the
  // calls return true for 0, 1 and 2, then false.
  bool ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) override {
    FCptData = FCourant;
    return FCourant++ < Nombre;
  }

 private:
  int32_t FCourant = 0;
};

// Writes the record numbers; raises a tuple failure or a foreign exception on the records it is told.
class TCibleEssai : public TCibleExport {
 public:
  // Both numbers count from 1, so 0 asks for no failure.
  TCibleEssai(TJournal& journal, int32_t echec = 0, int32_t etranger = 0)
      : FJournal(journal), FEchec(echec), FEtranger(etranger) {}
  void InitialiserCible(TCorrespondanceExport&) override { FJournal << "InitialiserCible"; }
  void ExporterTuple(TCorrespondanceExport&) override {
    // Counted before the throws, so a failed record uses up its number: with a failure on 2 the
    // journal has "1" then "3". InitialiserCible does not reset the count, so a run that is to
    // number from 1 needs a new target.
    ++FNumero;
    if (FNumero == FEchec) throw EExceptionImportExport(QStringLiteral("enregistrement illisible"));
    if (FNumero == FEtranger) throw EInOutError(QStringLiteral("disque plein"));
    FJournal << QString::number(FNumero);
  }
  void TerminerCible() override { FJournal << "TerminerCible"; }
  TOptionsFormatImportExport* GetOptionsFormat() override { return &FFormat; }

 private:
  TJournal& FJournal;
  int32_t FEchec, FEtranger;
  int32_t FNumero = 0;
  TOptionsFormatImportExport FFormat;
};

TEST(LancerExportTest, NombreDeTuples) {
  struct Cas {
    int32_t NombreTuple;
    int32_t Ecrits;
  };
  // 0 exports nothing and is the default, -1 exports all the records, and a number above the 3
  // available stops at 3.
  for (const Cas& cas : {Cas{0, 0}, Cas{-1, 3}, Cas{2, 2}, Cas{10, 3}}) {
    auto exportation = TImportExport::Creer<TExportEssai>();
    EXPECT_EQ(exportation->NombreTuple(), 0);
    exportation->SetNombreTuple(cas.NombreTuple);
    TCibleEssai cible(exportation->Journal);
    TCorrespondanceExport correspondance("Table");
    EXPECT_EQ(exportation->LancerExport(cible, correspondance, {}, {}), cas.Ecrits) << cas.NombreTuple;
    EXPECT_EQ(exportation->Journal.first(), "PreparerExport");
    EXPECT_EQ(exportation->Journal.size(), 4 + cas.Ecrits) << cas.NombreTuple;
    EXPECT_EQ(exportation->Journal.last(), "TerminerExport");
  }
}

TEST(LancerExportTest, EnregistrementEnEchecCode22EtSuite) {
  auto exportation = TImportExport::Creer<TExportEssai>();
  exportation->SetNombreTuple(-1);
  TCibleEssai cible(exportation->Journal, 2);
  TCorrespondanceExport correspondance("Table");
  TEnregistreurSignalements enregistreur;
  // Records 1 and 3 are counted; the failed one is signalled under code 22 and left out.
  EXPECT_EQ(exportation->LancerExport(cible, correspondance, enregistreur.Handler(), {}), 2);
  EXPECT_EQ(exportation->Journal,
            TJournal({"PreparerExport", "InitialiserCible", "1", "3", "TerminerCible", "TerminerExport"}));
  ASSERT_EQ(enregistreur.Signalements().size(), 1u);
  EXPECT_EQ(enregistreur.Signalements()[0].Code, 22);
  EXPECT_EQ(enregistreur.Signalements()[0].Tuple, 2);
  EXPECT_EQ(enregistreur.Signalements()[0].Emetteur, exportation.get());
}

TEST(LancerExportTest, ExceptionEtrangereTermineLaCibleEtLExport) {
  auto exportation = TImportExport::Creer<TExportEssai>();
  exportation->SetNombreTuple(-1);
  TCibleEssai cible(exportation->Journal, 0, 2);
  TCorrespondanceExport correspondance("Table");
  EXPECT_THROW(exportation->LancerExport(cible, correspondance, {}, {}), EInOutError);
  // Record 3 is never tried. The target is closed before the export, as in a run without failure.
  EXPECT_EQ(exportation->Journal,
            TJournal({"PreparerExport", "InitialiserCible", "1", "TerminerCible", "TerminerExport"}));
}

}  // namespace
