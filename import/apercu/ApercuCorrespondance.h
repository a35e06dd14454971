#pragma once
// What the mapping and preview grid shows and does, without widgets: one
// column per source field, one row per line simulated, the headings (the
// source field's name in LDAP mode, then the target field or "Champ
// ignoré"), the cells with their solution's colour, style and hint, the
// column widths and the current column, the pop-up menu of target fields,
// and the changes the administrator makes (an association, a column
// removed). Every change re-runs the simulation over the shown lines.
//
// Text mode (Afficher): the preview builds and owns a simulated text
// source and its working mapping. LDAP mode (AfficherLDAP): the source and
// the working mapping are the window's. Both modes also write each chosen
// association into the reference mapping, the one the saved formats keep.
// Views, import and mappings are borrowed. Main thread only.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/noyau/ChainesRessource.h"
#include "import/simulation/ImportSimulation.h"

RESOURCESTRING(FrameImportSelectionChamps_RS_ImportChampObligatoire, "* Au moins un de ces champs est obligatoire");
RESOURCESTRING(FrameImportSelectionChamps_RS_ImportErreurChampManquant, "%d champ(s) manquant(s).");
RESOURCESTRING(FrameImportSelectionChamps_RS_ImportChampIgnore, "Champ ignoré");
RESOURCESTRING(FrameImportSelectionChamps_RS_ImportChampVide, "<vide>");
RESOURCESTRING(FrameImportSelectionChamps_RS_ImportErreurChampCorrige, "Ce champ sera modifié !");
RESOURCESTRING(FrameImportSelectionChamps_RS_ImportErreurChampIgnore, "Ce champ ne sera pas importé !");
RESOURCESTRING(FrameImportSelectionChamps_RS_ImportErreurLigneIgnoree, "Cette ligne ne sera pas importée !");
RESOURCESTRING(FrameImportSelectionChamps_RS_ImportErreurImportImpossible, "Import impossible");

class TSourceImportAvecSelection;

// An item of the pop-up menu of target fields.
struct TElementMenuApercu {
  static constexpr int32_t TagIgnore = -2;
  static constexpr int32_t TagSeparateur = -1;
  static constexpr int32_t TagCategorie = -3;
  QString Caption;
  int32_t Tag = TagSeparateur;  // a field's position in the table, or one of the above
  std::vector<TElementMenuApercu> SousElements;
};

// How an item is drawn.
struct TAspectElementMenu {
  QString Texte;
  bool Rouge = false;       // a required field missing from the mapping
  bool Selectionne = false;  // already associated
};

struct TCelluleApercu {
  QString Texte;
  TypeSolutionErreurImportation Solution = TypeSolutionErreurImportation::SEI_OK;
  bool Rouge = false;
  bool Gras = false;
  bool Italique = false;
  bool Associee = false;  // false: painted in the list's light colour
  QString Hint;           // empty: none
};

class TApercuCorrespondance {
 public:
  // Width in pixels of a text of the grid (bold for headings).
  using TMesureTexte = std::function<int(const QString& texte, bool gras)>;

  TApercuCorrespondance();
  ~TApercuCorrespondance();
  TApercuCorrespondance(const TApercuCorrespondance&) = delete;
  TApercuCorrespondance& operator=(const TApercuCorrespondance&) = delete;

  void SetMesureTexte(TMesureTexte mesure) { FMesure = std::move(mesure); }
  void SetLargeurGrille(int largeur) { FLargeurGrille = largeur; }
  int LargeurGrille() const { return FLargeurGrille; }
  // Called after each change made in the grid.
  void SetSurChangement(std::function<void()> surChangement) { FSurChangement = std::move(surChangement); }

  // Text mode; with `reinitialiser` the simulated source and the working mapping are rebuilt.
  void Afficher(TViewImportSimulation* vue, TViewImportExportTable* table, bool reinitialiser,
                TCorrespondanceImport* reference, TImport* import);
  // LDAP mode; `apercu` is the window's holder of the working mapping.
  void AfficherLDAP(TViewImportSimulation* vue, TViewImportExportTable* table, TCorrespondanceImport* reference,
                    std::unique_ptr<TCorrespondanceImport>* apercu, TImport* import,
                    TSourceImportAvecSelection* source);
  // Columns can be removed; two heading rows.
  void ActiverModeLDAP() { FModeLDAP = true; }
  bool ModeLDAP() const { return FModeLDAP; }
  // Back to showing nothing.
  void Vider();
  void Rafraichir(bool reinitialiser);
  void Simuler();

  TCorrespondanceImport* GetCorrespondance() const { return FTravail ? FTravail->get() : nullptr; }
  TSourceImport* Source() const { return FSource; }
  TViewImportSimulation* Vue() const { return FVue; }
  TCorrespondanceImport* Reference() const { return FReference; }
  bool Visible() const { return FVisible; }
  bool MasquerIgnores() const { return FMasquerIgnores; }

  // The grid.
  const QStringList& Colonnes() const { return FColonnes; }
  int NbColonnes() const { return int(FColonnes.size()); }
  int NbLignesFixes() const { return FModeLDAP ? 2 : 1; }
  int NbLignes() const { return FNbLignes; }
  // `rang` 0 to NbLignesFixes() - 1.
  QString TexteEntete(int colonne, int rang) const;
  // `ligne` counted from 1.
  TCelluleApercu Cellule(int colonne, int ligne) const;
  // "%d champ(s) manquant(s)." or "".
  const QString& MessageErreur() const { return FMessageErreur; }
  int LargeurColonne(int colonne) const;
  // A width the administrator dragged: kept until the next reinitialisation.
  void SetLargeurColonne(int colonne, int largeur);
  int ColonneCourante() const { return FColonneCourante; }
  int PremiereColonne() const { return FPremiereColonne; }
  void SetPremiereColonne(int colonne);
  // A click in a data row.
  void SetColonneCourante(int colonne);
  // Left and Right arrows (Tab, Shift+Tab), scrolling by one column near the edges.
  void ColonnePrecedente();
  void ColonneSuivante();
  // The Delete key: in LDAP mode the current column's field leaves the source; false otherwise.
  bool SupprimerColonneCourante();
  // The grid's own deletion of a column (the current column stays).
  bool SupprimerColonne(int colonne);
  // After the field-selection dialog validated.
  void ApresSelectionChamps();

  // The pop-up menu of target fields, built by Rafraichir.
  const std::vector<TElementMenuApercu>& Menu() const { return FMenu; }
  // Changes each time the menu is built again.
  int GenerationMenu() const { return FGenerationMenu; }
  TAspectElementMenu Aspect(const TElementMenuApercu& element) const;
  // A click in the last heading row: the pop-up's target; false when the column has no name.
  bool CliquerEntete(int colonne);
  const QString& ChampClique() const { return FChampClique; }
  // The item of that tag chosen for the clicked source field.
  void ChoisirElement(int32_t tag);

 private:
  TChampImport* ChampDePosition(int32_t position) const;
  bool RetirerChamp(int colonne, bool garderCouranteDansLaListe);
  void ConstruireMenu();
  void AjusterLargeurs();
  bool EstMotDePasse(const QString& champSource) const;
  bool ElementRequis(const TElementMenuApercu& element) const;
  bool ElementManquant(const TElementMenuApercu& element) const;
  bool ElementAssocie(const TElementMenuApercu& element) const;
  void Changement() const;
  int Mesure(const QString& texte, bool gras) const;

  TViewImportSimulation* FVue = nullptr;
  TViewImportExportTable* FTable = nullptr;
  TImport* FImport = nullptr;
  TSourceImport* FSource = nullptr;
  std::unique_ptr<TSourceImport> FSourcePossedee;
  std::unique_ptr<TCorrespondanceImport> FTravailPossede;
  std::unique_ptr<TCorrespondanceImport>* FTravail = &FTravailPossede;
  TCorrespondanceImport* FReference = nullptr;
  bool FModeLDAP = false;
  bool FMasquerIgnores = false;
  bool FVisible = false;
  QStringList FColonnes;
  int FNbLignes = 0;
  QHash<QString, int> FLargeurs;  // by source field
  int FColonneCourante = 0;
  int FPremiereColonne = 0;
  QString FChampClique;
  QString FMessageErreur;
  std::vector<TElementMenuApercu> FMenu;
  int FGenerationMenu = 0;
  std::function<void()> FSurChangement;
  TMesureTexte FMesure;
  int FLargeurGrille = 600;
};
