/*
 * Checks the dry run of an import: the view reads a file of pupils through a source and an import,
 * transfers nothing, and keeps a value, a solution and a message for the cells of each row. The
 * bench wires table, options, file, source and correspondence; the tests then launch the
 * simulation and read the cells back. Some tests instead pass error codes straight to the view's
 * handler, once a launch has created the rows. An error goes either to the cell of its field or to
 * the line, whose status then covers its cells.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "import/simulation/ImportSimulation.h"
#include "import/tests/EssaisEleves.h"
#include "import/tests/EssaisImport.h"
#include "serialisation/options/Proprietes.h"

namespace {

using namespace essais_eleves;
using enum TypeSolutionErreurImportation;

QString FichierEssai(const QString& nom) { return QStringLiteral(KV_SOURCE_TESTS "/donnees/") + nom; }

// Leaves the simulation ready but not launched, so that a test can look at the view before Lancer.
struct TBancSimulation {
  TViewImportExportTable Table{"Élèves", TImportExport::Classe<TImportEleves>(), ColonnesEleves, {}};
  // A reference to the object obtained from Table, which therefore has to be declared before it.
  // The cast holds because Table was given the class TImportEleves.
  TImportEleves& Import = *static_cast<TImportEleves*>(Table.Table());
  TViewImportSimulation Vue{TypeSourceImport::tsiTexteAvecSeparateur};
  QFile Fichier{FichierEssai("eleves-50.csv")};
  std::unique_ptr<TCorrespondanceImport> Correspondance;
  std::unique_ptr<TSourceImport> Source;

  // Columns 1 to 5 to the fields given (empty: none).
  explicit TBancSimulation(const QStringList& champs = {"Nom", "Prenom", "Contact~Telephone", "Contact~Courriel",
                                                        "Ville"},
                           bool toutVoir = false) {
    EXPECT_TRUE(Fichier.open(QIODevice::ReadOnly));
    TProprietes general;
    // The separator travels as its character code, 59 for ';'. The options not given here take
    // their defaults, among them one header line and 10 lines to simulate.
    general.Ajouter("SEPARATEUR", int32_t(';'));
    general.Ajouter("TOUTVOIR", toutVoir);
    Vue.LireOptions(general);
    Vue.SetViewTable(&Table);
    Vue.SetFichier(&Fichier, Fichier.fileName());
    Source = Vue.InitSourceImport(true);
    // Correspondance is null until this call fills it, so the fields can be associated only
    // afterwards.
    Source->InitialiserCorrespondance(Correspondance);
    for (qsizetype i = 0; i < champs.size(); ++i)
      if (!champs[i].isEmpty()) Correspondance->Associer(QString::number(i + 1), Import.GetChampParPath(champs[i]));
  }
  void Lancer() { Vue.LancerSimulation(Import, *Correspondance, *Source); }

  struct TCellule {
    QString Valeur;
    TypeSolutionErreurImportation Solution;
    QString Message;
  };
  TCellule Cellule(const QString& champSource, int32_t ligne) const {
    TCellule c;
    Vue.GetInfosChamp(champSource, ligne, c.Valeur, c.Solution, &c.Message);
    return c;
  }
};

TEST(SimulationTest, AvantToutLancementToutEstBon) {
  TBancSimulation banc;
  // Starting values that differ from the expected ones show that GetInfosChamp overwrites its
  // outputs even when there is no row.
  QString valeur = "x", message = "x";
  TypeSolutionErreurImportation solution = SEI_PasDeSolution;
  banc.Vue.GetInfosChamp("1", 1, valeur, solution, &message);
  EXPECT_EQ(solution, SEI_OK);
  EXPECT_EQ(valeur, "");
  EXPECT_EQ(message, "");
  EXPECT_EQ(banc.Vue.GetNbLignes(), 0);
  EXPECT_EQ(banc.Vue.GetNbColonnes(), 0);
}

TEST(SimulationTest, DixLignesDemandeesOnzeMontreesOuToutes) {
  // The default of 10 lines leaves 11 rows in the view; TOUTVOIR lifts the limit and shows the
  // file's 50.
  for (const auto& [toutVoir, lignes] : std::vector<std::pair<bool, int32_t>>{{false, 11}, {true, 50}}) {
    TBancSimulation banc({"Nom", "Prenom", "Contact~Telephone", "Contact~Courriel", "Ville"}, toutVoir);
    banc.Lancer();
    EXPECT_EQ(banc.Vue.GetNbLignes(), lignes) << toutVoir;
    EXPECT_EQ(banc.Vue.GetNbColonnes(), 5);
    EXPECT_EQ(banc.Import.Transferes, QStringList()) << "the real import transfers nothing";
  }
}

TEST(SimulationTest, CellulesDesLignesEtStatutDeLaLigne) {
  TBancSimulation banc;
  banc.Lancer();
  // Line 1: the name is too long; the file is Windows-1252.
  auto c = banc.Cellule("1", 1);
  // The value is shown as read, not cut to the 10 characters allowed, and the error stays in its
  // own cell: column 5 is good.
  EXPECT_EQ(c.Valeur, "Schwarzenberger");
  EXPECT_EQ(c.Solution, SEI_Modification);
  EXPECT_EQ(c.Message, "La valeur \"Schwarzenberger\" est trop longue (15 caractères pour 10 caractères maximum)");
  EXPECT_EQ(banc.Cellule("5", 1).Valeur, "Sète");
  EXPECT_EQ(banc.Cellule("5", 1).Solution, SEI_OK);
  // Line 2: the first name is empty; the line's status prevails in every cell.
  for (const QString colonne : {"1", "2", "3", "4", "5"}) {
    c = banc.Cellule(colonne, 2);
    EXPECT_EQ(c.Solution, SEI_PasDeSolution) << colonne;
    EXPECT_EQ(c.Message, "Le champ obligatoire \"Prénom\" est vide") << colonne;
  }
  // The line's status hides the cells' solutions and messages, not their values.
  EXPECT_EQ(banc.Cellule("1", 2).Valeur, "Eleve02");
  // Line 3: the mail address alone satisfies the contact.
  EXPECT_EQ(banc.Cellule("3", 3).Solution, SEI_OK);
  EXPECT_EQ(banc.Cellule("4", 3).Valeur, "eleve03@ecole.fr");
  // The real validation: a status exception without sender goes to the line...
  c = banc.Cellule("1", 4);  // Brest
  EXPECT_EQ(c.Solution, SEI_AIgnorer);
  EXPECT_EQ(c.Message, "La valeur \"Brest\" n'est pas un nombre entier valide.");
  // ...another exception too, with no solution.
  c = banc.Cellule("2", 7);  // Nîmes
  EXPECT_EQ(c.Solution, SEI_PasDeSolution);
  EXPECT_EQ(c.Message, "disque plein");
  EXPECT_EQ(banc.Cellule("1", 5).Solution, SEI_OK);  // Évreux
  EXPECT_EQ(banc.Cellule("5", 5).Valeur, "Évreux");
}

TEST(SimulationTest, ChampsObligatoiresNonAssocies) {
  struct TCas {
    QStringList Champs;
    QString Message;
  };
  // Messages use the fields' labels, not their names: Nom appears as "Nom de famille". In the
  // first two cases Telephone alone covers the contact; in the third neither half has a column and
  // the group is named as one field.
  const std::vector<TCas> cas = {
      {{"", "", "Contact~Telephone", "", "Ville"},
       "Les champs obligatoires \"Nom de famille\", \"Prénom\" ne sont pas spécifiés"},
      {{"Nom", "", "Contact~Telephone", "", ""}, "Le champ obligatoire \"Prénom\" n'est pas spécifié"},
      {{"Nom", "Prenom", "", "", "Ville"}, "Le champ obligatoire \"Téléphone ou Courriel\" n'est pas spécifié"}};
  for (const auto& [champs, message] : cas) {
    TBancSimulation banc(champs);
    banc.Lancer();
    EXPECT_TRUE(banc.Vue.ErreursCorrespondance());
    ASSERT_EQ(banc.Vue.GetNbLignes(), 11);
    // The error lies in the correspondence, not in a tuple, so each row carries it.
    for (int32_t ligne = 1; ligne <= 11; ++ligne) {
      const auto c = banc.Cellule("5", ligne);
      EXPECT_EQ(c.Solution, SEI_ImportImpossible) << ligne;
      EXPECT_EQ(c.Message, message) << ligne;
    }
  }
}

TEST(SimulationTest, EnSimulationPendantLeLancementSeulement) {
  TBancSimulation banc;
  banc.Lancer();
  EXPECT_EQ(banc.Import.EnSimulationVu, QList<bool>({true}));
  EXPECT_FALSE(banc.Import.EnSimulation());
  banc.Import.EchouerInitialisation = true;
  // The flag has to come down when the launch throws too; otherwise the import would still take
  // itself to be in simulation.
  EXPECT_THROW(banc.Lancer(), EInOutError);
  EXPECT_EQ(banc.Import.EnSimulationVu, QList<bool>({true, true}));
  EXPECT_FALSE(banc.Import.EnSimulation());
}

// Code 4 by class of exception: the cell it goes to, its solution, its message.
TEST(SimulationTest, ValeurRefuseeSelonLaClasseDeLException) {
  TBancSimulation banc;
  banc.Lancer();
  TChampImportExport* ville = banc.Import.GetChampParPath("Ville");
  TChampImportExport* prenom = banc.Import.GetChampParPath("Prenom");
  struct TCas {
    // Shared pointers because the cases are copied out of an initializer list, which a unique
    // pointer would not allow.
    std::shared_ptr<EExceptionImportExport> Exception;
    TChampImportExport* Emetteur;
    // 0 is the status of the line, 5 the cell of column "5".
    int32_t Cellule;
    TypeSolutionErreurImportation Solution;
    QString Message;
  };
  const QString saut = "\r\n";
  // A field's cell is used when there is a sender, a status exception and a solution; lacking one
  // of them, the error goes to the line. The empty Prenom shows it: the sender is known, but
  // SEI_PasDeSolution sends the error to cell 0.
  const std::vector<TCas> cas = {
      {std::make_shared<EExceptionImportExportChaineTropLongue>(SEI_Modification, 4, "Paris"), ville, 5,
       SEI_Modification, "La valeur \"Paris\" est trop longue (5 caractères pour 4 caractères maximum)"},
      {std::make_shared<EExceptionImportExportChaineTropCourte>(SEI_AIgnorer, 6, "Paris"), ville, 5, SEI_AIgnorer,
       "La valeur \"Paris\" n'est pas assez longue (5 caractères pour 6 caractères minimum)"},
      {std::make_shared<EExceptionImportExportHorsBornes>(SEI_ValeurDefaut, "1", "9", "12"), ville, 5,
       SEI_ValeurDefaut,
       "La valeur \"12\" est hors bornes." + saut + "Elle doit être supérieure ou égale à 1 et inférieure ou égale à 9."},
      {std::make_shared<EExceptionImportExportChaineObligatoireVide>(SEI_PasDeSolution, "Prenom"), prenom, 0,
       SEI_PasDeSolution, "Le champ obligatoire \"Prénom\" est vide"},
      {std::make_shared<EExceptionImportExportChaineVide>(SEI_ValeurDefaut, "Ville"), ville, 5, SEI_ValeurDefaut,
       "Le champ est vide et sera remplacé par la valeur par défaut"},
      {std::make_shared<EExceptionImportExportEnumere>(SEI_AIgnorer, QStringList{"A", "B"}), ville, 5, SEI_AIgnorer,
       "La valeur doit appartenir à la liste de valeurs suivantes : " + saut + " A, B."},
      {std::make_shared<EExceptionImportExportDureeIncorrecte>(SEI_AIgnorer, "1x"), ville, 5, SEI_AIgnorer,
       "La valeur \"1x\" ne peut être convertie en durée." + saut + "Exemples corrects : 1h15 pour 75 minutes ou 1" +
           TimesSeparateurDecimal() + "25 pour 75 minutes."},
      {std::make_shared<EExceptionImportExportDureeMultiplePasHoraire>(SEI_Modification, "0h07", "0h05"), ville, 5,
       SEI_Modification, "La durée doit être un multiple du pas horaire 0h05"},
      {std::make_shared<EExceptionImportExportFormatDouble>(SEI_AIgnorer, "1,2,3", "réel", std::initializer_list<TArgFormat>{}),
       ville, 5, SEI_AIgnorer, "La valeur \"1,2,3\" n'est pas un nombre réel valide."},
      {std::make_shared<EExceptionImportExportTrim>(SEI_Modification, " Lyon "), ville, 5, SEI_Modification,
       "Les espaces présents au début ou à la fin seront supprimés." + saut + "\" Lyon \" devient \"Lyon\""},
      // Another status exception: its own message, in the line when it has no solution.
      {std::make_shared<EExceptionImportExportCaractereIncorrect>(SEI_Modification, "04a"), ville, 5, SEI_Modification,
       "Les caractères non numériques de la valeur \"04a\" seront supprimés."},
      {std::make_shared<EExceptionImportExportCaractereIncorrect>(SEI_PasDeSolution, "04a"), ville, 0,
       SEI_PasDeSolution, "Les caractères non numériques de la valeur \"04a\" seront supprimés."},
      // Not a status exception: the line, without solution.
      {std::make_shared<EExceptionImportExport>("lecture impossible"), ville, 0, SEI_PasDeSolution,
       "lecture impossible"},
      // No sender: the line.
      {std::make_shared<EExceptionImportExportChaineTropLongue>(SEI_Modification, 4, "Paris"), nullptr, 0,
       SEI_Modification, "La valeur \"Paris\" est trop longue (5 caractères pour 4 caractères maximum)"}};
  for (const auto& c : cas) {
    const TInfosVisualisationLigne& ligne = *banc.Vue.ListInfosVisualisation()[5];
    // Both statuses are cleared before each case; what the previous one wrote would otherwise pass
    // for a result of this one.
    banc.Vue.SetInfosChamp("", 5, SEI_OK, "");
    banc.Vue.SetInfosChamp("5", 5, SEI_OK, "");
    banc.Vue.HandlerErreurImportSimulation(4, c.Emetteur, c.Exception.get(), 5, {});
    EXPECT_EQ(ligne.GetSolutionAt(c.Cellule), c.Solution) << c.Message;
    EXPECT_EQ(ligne.GetMessageAt(c.Cellule), c.Message);
    // The error must land in one place: for cell 5 the line stays good, for the line cell 5 does.
    EXPECT_EQ(ligne.GetSolutionAt(c.Cellule == 0 ? 5 : 0), SEI_OK) << c.Message;
  }
}

TEST(SimulationTest, AutresCodes) {
  TBancSimulation banc;
  banc.Lancer();
  TChampImportExport* telephone = banc.Import.GetChampParPath("Contact~Telephone");
  // Code 2 receives the missing fields as paths and shows the label of the last part:
  // Contact~Courriel becomes Courriel.
  banc.Vue.HandlerErreurImportSimulation(2, telephone, nullptr, 0, {"Contact~Courriel", "Ville"});
  EXPECT_EQ(banc.Vue.ListInfosVisualisation()[0]->GetMessageAt(3),
            "Champ(s) complémentaire(s) \"Courriel, Ville\" manquant(s) ou vide(s)");
  EXPECT_EQ(banc.Vue.ListInfosVisualisation()[0]->GetSolutionAt(3), SEI_AIgnorer);
  banc.Vue.HandlerErreurImportSimulation(11, banc.Correspondance.get(), nullptr, 6, {});
  EXPECT_EQ(banc.Cellule("3", 7).Message, "Problème de correspondance");
  banc.Vue.HandlerErreurImportSimulation(99, nullptr, nullptr, 8, {});
  EXPECT_EQ(banc.Cellule("3", 9).Message, "Erreur non répertoriée. La ligne sera ignorée");
  // A tuple that fails before its row exists (counted from 1) gets its row.
  EExceptionImportExport echec("ligne illisible");
  banc.Vue.HandlerErreurImportSimulation(21, &banc.Import, &echec, 13, {});
  ASSERT_EQ(banc.Vue.GetNbLignes(), 13);
  EXPECT_EQ(banc.Cellule("1", 13).Solution, SEI_PasDeSolution);
  EXPECT_EQ(banc.Cellule("1", 13).Message, "ligne illisible");
  EXPECT_EQ(banc.Cellule("1", 12).Solution, SEI_OK);
}

TEST(SimulationTest, OptionsDuFormat) {
  TViewImportSimulation vue(TypeSourceImport::tsiTexteAvecSeparateur);
  TProprietes vide;
  vue.LireOptions(vide);
  EXPECT_TRUE(vue.ViewSourceTxt()->AvecEntete());
  EXPECT_EQ(vue.ViewSourceTxt()->NePasImporterXPremieresLignes(), 1);
  EXPECT_EQ(vue.ViewSourceTxt()->Separateur(), u'\t');
  EXPECT_EQ(vue.ViewSource()->NombreLignesASimuler(), 10);
  EXPECT_FALSE(vue.ViewSource()->MasquerChampsIgnores());
  vue.ViewSourceTxt()->SetSeparateur(u';');
  // -1 means no limit; it is written as TOUTVOIR set to true.
  vue.ViewSource()->SetNombreLignesASimuler(-1);
  TProprietes ecrit;
  // Already present with the opposite value: writing has to replace it, not leave the old one.
  ecrit.Ajouter("TOUTVOIR", false);
  vue.EcrireOptions(ecrit);
  EXPECT_EQ(ecrit.Get("SEPARATEUR", int32_t(0)), 59);
  EXPECT_TRUE(ecrit.Get("TOUTVOIR", false));
  EXPECT_EQ(ecrit.NbProprietes(), 5);
  EXPECT_EQ(vue.GetExtensionSource(), "txt");
  EXPECT_EQ(vue.GetFiltreSource(), "Fichier texte (*.txt) |*.txt|Fichier CSV (*.csv) |*.csv|Autre format texte |*.*|");
  // An LDAP source gets no source view, no file filter and no source object here; callers have to
  // allow for null.
  TViewImportSimulation ldap(TypeSourceImport::tsiLDAP);
  EXPECT_EQ(ldap.ViewSource(), nullptr);
  EXPECT_EQ(ldap.GetFiltreSource(), "");
  EXPECT_EQ(ldap.InitSourceImport(true), nullptr);
}

}  // namespace
