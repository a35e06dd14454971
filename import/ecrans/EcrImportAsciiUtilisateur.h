#pragma once
// The text-file user import window over TImportAsciiUtilisateur: the file,
// the separator and heading lines, the preview frame, the formats and the
// import with its report. AfficherImportAsciiUtilisateurs asks for the file
// first and shows the window only when one was chosen.

#include <QLabel>
#include <QLineEdit>

#include "foundation/noyau/ChainesRessource.h"
#include "import/apercu/FrameImportSelectionChamps.h"
#include "import/ecrans/FicheImportBase.h"
#include "import/ecrans/ImportAsciiUtilisateur.h"

RESOURCESTRING(Chaines_KV_RS_Titre, "Import de données");
RESOURCESTRING(Chaines_KV_RS_Source, "Choix du fichier à importer :");
RESOURCESTRING(Chaines_KV_RS_Parcourir, "Parcourir ...");
RESOURCESTRING(Chaines_KV_RS_ChoixDonnees, "Type de données à importer :");
RESOURCESTRING(EcrImportAsciiUtilisateur_RS_FormatDImport, "Format d'import :");
RESOURCESTRING(Chaines_KV_RS_Charger1, "Ouvrir");
RESOURCESTRING(Chaines_KV_RS_Enregistrer1, "Enregistrer");
RESOURCESTRING(EcrImportAsciiUtilisateur_RS_SeparateurChamp, "Séparateur de champs :");
RESOURCESTRING(Chaines_KV_RS_Tabulation1, "Tabulation");
RESOURCESTRING(Chaines_KV_RS_Espace1, "Espace");
RESOURCESTRING(Chaines_KV_RS_Virgule1, "Virgule");
RESOURCESTRING(Chaines_KV_RS_PointVirgule, "Point virgule");
RESOURCESTRING(Chaines_KV_RS_Autre1, "Autre");
RESOURCESTRING(Chaines_KV_RS_Visualisation, "Définitions des rubriques à importer :");
RESOURCESTRING(Chaines_KV_RS_Options1, " Options ");
RESOURCESTRING(EcrImportAsciiUtilisateur_RS_DebutSauterPremieresLignes, "Ne pas importer les ");
RESOURCESTRING(EcrImportAsciiUtilisateur_RS_FinSauterPremieresLignes, " premières lignes");
RESOURCESTRING(Chaines_KV_RS_FermerImport, "Fermer automatiquement cette fenêtre une fois l'import terminé");
RESOURCESTRING(Chaines_KV_RS_Importer, "Importer");
RESOURCESTRING(Chaines_KV_RS_Voir, "Visualiser toutes les données");
RESOURCESTRING(Chaines_KV_RS_ImportFormatFichierImport, "Choisissez le fichier à importer");

class TFicheImportAsciiUtilisateurKV : public TFicheImportBase {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TFicheImportAsciiUtilisateurKV";
  explicit TFicheImportAsciiUtilisateurKV(QWidget* parent = nullptr);
  ~TFicheImportAsciiUtilisateurKV() override;
  const char* ClassName() const override { return NomClasse; }

  // The views, the frame and the first table; before ChoisirFichier.
  void Preparer() override;
  // The file dialog; true when a file was chosen.
  bool ChoisirFichier();
  void FormShow() override;
  void FormHide() override;

  TImportAsciiUtilisateur& Etat() { return FEtat; }
  TFrameImportSelectionChamps* Frame() const { return FFrame; }
  QLabel* LabelNomFichier() const { return FNomFichier; }
  TBRSkinRadioButton* Separateur(TBoutonSeparateur bouton) const;
  QLineEdit* EditAutre() const { return FEditAutre; }
  TBRSkinCheckBox* CBChampsPremiereLigne() const { return FChampsPremiereLigne; }
  TBRbsSkinComboBox* ComboLignesIgnorees() const { return FLignesIgnorees; }
  TBRSkinCheckBox* CBToutVisualiser() const { return FToutVisualiser; }
  TBRbsSkinButton* BtnChangerSource() const { return FChangerSource; }

  void BtnImporterClick();
  void BtnSaveFormatClick();
  void BtnLoadFormatClick();

 private:
  void CreerControles();
  void SelectionnerTable(int index);
  void MettreAJourControles();
  void RafraichirApercu(bool reinitialiser);
  bool EnregistrerFormat();
  void DemanderEnregistrementFormat();
  void SetModifie();
  void ChoixSeparateurClick(TBRSkinRadioButton* bouton);
  void EditAutreChange();

  TImportAsciiUtilisateur FEtat;
  bool FPrepare = false;
  TFrameImportSelectionChamps* FFrame = nullptr;
  QLabel* FNomFichier = nullptr;
  TBRSkinRadioButton* FSeparateurs[5] = {};
  QLineEdit* FEditAutre = nullptr;
  TBRSkinCheckBox* FChampsPremiereLigne = nullptr;
  TBRbsSkinComboBox* FLignesIgnorees = nullptr;
  TBRSkinCheckBox* FToutVisualiser = nullptr;
  TBRbsSkinButton* FChangerSource = nullptr;
  QWidget* FPanelFondVisualisation = nullptr;
};

// The window over the users screen: the file asked first; shown modally
// when one was chosen; `actualisable` refreshed after each import.
void AfficherImportAsciiUtilisateurs(IActualisable* actualisable);
