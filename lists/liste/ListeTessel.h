#pragma once
// The list control of the screens: a grid whose columns are declared
// descriptions (TColonnesListe) and which paints itself completely:
// backgrounds, lines and cells of its six regions (fixed corner, titles,
// fixed columns, scrollable cells, the right fixed columns' titles and
// cells), the selected rows, the creation row with its pictures and labels,
// then each cell through its column's callbacks.
//
// While painting data rows it tells its owner which rows come, once per
// region: SurSauverPointeurs, SurAccederAuPremier for the first row,
// SurAvancer for each next one, SurRestaurerPointeurs. Main thread only.

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QPainter>
#include <QTimer>
#include <functional>

#include "controls/couleurs/PaletteSysteme.h"
#include "lists/colonnes/ColonnesListe.h"
#include "lists/grille/DefilementListe.h"
#include "lists/edition/EditionListe.h"
#include "lists/fantome/Fantome.h"
#include "lists/gestes/GesteLigne.h"
#include "lists/grille/ListeAbstraite.h"
#include "lists/selection/SelectionListe.h"

class TTesselStringList : public TTesselCustomAbstractList {
  Q_OBJECT

 public:
  explicit TTesselStringList(QWidget* parent = nullptr);
  ~TTesselStringList() override;

  TColonnesListe& Colonnes() { return FColonnes; }

  // The painter while painting (the column callbacks draw on it), else null.
  QPainter* Canvas() const { return FCanvas; }
  // Paints the part `zone` of the list on `p`.
  void Peindre(QPainter& p, const QRect& zone);

  // The text colour of the list's font.
  TColor CouleurPolice = PaletteSysteme::clWindowText;
  bool Ctl3D = true;
  // A creation is running: the creation labels are not drawn.
  bool CreationEnCours = false;

  std::function<void()> SurAfficherInfos;
  std::function<void()> SurSauverPointeurs;
  std::function<void(int32_t col, int32_t row)> SurAccederAuPremier;
  std::function<void(int32_t col, int32_t row)> SurAvancer;
  std::function<void()> SurRestaurerPointeurs;
  std::function<void(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect)> OnDrawCell;

  // Scrolling: moves the view to the top-left cell (events before and after;
  // the content is shifted when the distance stays within the scrollable area).
  void MoveTopLeft(int32_t leftCol, int32_t topRow);
  // A bar's command; ignored while an edition runs.
  void CommandeDefilement(DefilementListe::TAxe axe, DefilementListe::TCommande commande, int32_t position = 0);
  // True while a column callback edits a cell.
  bool EditionEnCours = false;
  std::function<void(TListCoord ancien, TListCoord nouveau)> OnPreTopLeftChanged;
  std::function<void()> OnTopLeftChanged;
  // Each new pixel offset of a single-column list.
  std::function<void(int32_t decalage)> SurDecalageHorizontal;
  std::function<void(int32_t de, int32_t a)> OnRowMoved;

  // The window's bars (0..PositionMax; pixels for a single-column list), shown
  // as ScrollBars allows when there is something to scroll.
  QScrollBar* BarreHorizontale() const { return FBarreH; }
  QScrollBar* BarreVerticale() const { return FBarreV; }
  // Recomputes the bars' ranges (after size, count and width changes) and lowers
  // a top-left cell beyond the largest.
  void PlageDefilement();
  TZoneClient ZoneClient() const override;

  // The mouse gesture on the grid, and its line drawn over the cells.
  enum class TGeste : uint8_t {
    Aucun,
    TailleColonne,
    DeplacementLigne,
    DeplacementColonne,
    GlisserSuppression,
    GlisserDeplacement,
    Creation,
    Modification,
  };
  TGeste Geste() const { return FGeste; }
  // The overlay line of the running gesture (1 px for sizing, 5 px for moving); empty when none.
  QRect LigneGeste() const;

  // Selection. PeutSelectionner: a running edition of the list is ended (and
  // False); False with SansSelection or on a fixed cell; else SurRequeteSelection.
  bool PeutSelectionner(TListCoord cellule);
  // The row alone when allowed, then SurSelection and SurAfficherInfos.
  void SelectionnerLigne(TListCoord cellule);
  // Replaces the selection; the rows selected before or after are repainted.
  void SetLignesSelectionnees(const TypeEnsembleCardinal& lignes);
  // Each value + FixedRows; the whole list is repainted.
  void SetLignesSelectionneesParIndices(const QList<int32_t>& valeurs);
  // Scrolls so that a selected row is fully visible.
  void RendreSelectionVisible();
  // RowCount becomes nombreLignes + FixedRows; data row ligneHaut (> 0) becomes
  // TopRow; mode 2 brings the selection into view.
  void MettreAJourNombreLignes(int32_t nombreLignes, int32_t mode, int32_t ligneHaut = 0);
  bool PeutSupprimer(TListCoord cellule);
  void DoSuppression();
  // The search by typing, as a key with its text would (Backspace: retourArriere).
  void Rechercher(QChar c, bool retourArriere = false);

  std::function<bool(TListCoord cellule)> SurRequeteSelection;
  std::function<void()> SurSelection;
  std::function<bool(TListCoord cellule)> SurRequeteSuppression;
  std::function<void()> SurSuppression;
  // The data row (1-based) for the typed text; negative: none.
  std::function<int32_t(const QString& texte)> SurParseur;
  std::function<void()> OnClick;
  std::function<void(Qt::MouseButton bouton, TShiftState etat, int x, int y)> OnMouseDown;
  std::function<void(Qt::MouseButton bouton, TShiftState etat, int x, int y)> OnMouseUp;
  // Offered every context-menu request first (list coordinates); True when handled.
  std::function<bool(QPoint point, bool clavier)> OnContextPopup;
  QPointer<QMenu> PopupMenu;
  // A creation runs (Escape raises the selection events).
  bool CreationEnCoursListe() const { return FGeste == TGeste::Creation; }

  // Row gestures and floating windows. The ghost while a row is dragged (or
  // the title balloon), null when none; the press timer calls MinuterieEcoulee.
  TFantome* Fantome() const { return FFantome; }
  bool FantomeAffiche() const { return FGesteLigne.FantomeAffiche(); }
  bool BulleTitreAffichee() const { return FBulleTitre; }
  // Frees the ghost or the title balloon still shown, if any.
  void LibererFantomeEnAttente();
  const TGesteLigne& GesteLigne() const { return FGesteLigne; }
  void MinuterieEcoulee();
  // The widget's own mouse capture (the title balloon holds it).
  bool CaptureSouris() const { return FCapture; }
  // The number of the named cursor shown (0: the default).
  int CurseurCourant() const { return FCurseur; }
  bool PeutDeplacer(TListCoord cellule);
  // The list's hints (suppressed while a floating window is shown).
  bool ShowHint = true;
  // The ghost's background inside the list: navy, the selection colour when skinned.
  virtual TColor CouleurFantomeDedans() const;
  // The last cell the ghost followed, process-wide.
  static TListCoord DerniereCelluleFantome();

  std::function<bool(TListCoord cellule)> SurRequeteDeplacement;
  std::function<void(Qt::MouseButton bouton, TShiftState etat, int x, int y)> SurDeplacement;
  std::function<QString(int32_t col, int32_t row)> SurAccederInfoFantome;
  std::function<void(TColor& fond, TColor& forme)> SurAccederCouleursFantome;
  std::function<QString(int32_t col, int32_t row)> OnTesselHint;
  std::function<void()> OnMouseEnter;
  std::function<void()> OnMouseLeave;

  // In-place edition. PeutCreer: AvecCreation on and the creation row, then
  // SurRequeteCreation; PeutModifier: AvecModification, then SurRequeteModification.
  bool PeutCreer(TListCoord cellule);
  bool PeutModifier(TListCoord cellule);
  // The list's own next-cell rule (the default of SurContinuerEdition).
  void ContinuerEditionSelonOrdre(TListCoord cellule, TypeToucheDeValidation touche, TListCoord& offsetSuivant);
  // The cell an edition loop edits (-1, -1 when none): painted white.
  TListCoord CelluleEditee() const { return FCelluleEditee; }

  std::function<bool(TListCoord cellule)> SurRequeteCreation;
  std::function<bool(TListCoord cellule)> SurRequeteModification;
  std::function<void()> SurModification;
  std::function<void(TListCoord cellule, TypeToucheDeValidation touche, TListCoord& offsetSuivant)>
      SurContinuerEdition;
  std::function<void()> SurTerminerEdition;
  // True starts another element (absent: True).
  std::function<bool()> SurTerminerCreation;
  std::function<void()> OnDblClick;

  // The creation row's grid row; -1 without AvecCreation.
  int32_t LigneCreation() const;
  // The pictures of the creation row ("CREATIONGAUCHE", "CREATIONDROITE", "CREATIONPLUS").
  static const QImage& ImageCreation(const QString& nom);

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  virtual void DrawCell(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect);
  void wheelEvent(QWheelEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;

 private:
  struct TRegion;
  void PeindreLignes(QPainter& p, const TRegion& r);
  void PeindreCellules(QPainter& p, const TRegion& r, const QRect& zone);
  void PeindreLibellesCreation(QPainter& p, const TInfosDessin& d);
  QColor Resolue(TColor c) const;

  bool Occupee() const;
  void PositionsBarres();
  void ActionBarre(QScrollBar* barre, int action);
  void RedessinerLigneGeste(const QRect& avant);
  void NotifierSelection();
  void ToucheNavigation(SelectionListe::TToucheListe touche, Qt::KeyboardModifiers modificateurs);
  void SuiteClavier(bool selectionne, int32_t ligne, TListCoord courante, TListCoord topLeft, bool shift,
                    bool effacerRecherche);
  // A left press on a data cell (selection, then the gestures it arms).
  void ClicDonnees(TListCoord cellule, TShiftState etat);
  bool LigneDeGeste(TGeste geste) const;
  void ArmerGeste(SelectionListe::TArmement armement, TListCoord cellule);
  void AppuiTraite(QMouseEvent* evenement);
  void AppuiDroit(TListCoord cellule);
  void AppuiCreation(TListCoord cellule);
  void AfficherFantome();
  void SuivreFantome(QPoint pointEcran);
  void ColorerFantome(QPoint pointEcran);
  void PlacerFantome(QPoint pointEcran, bool colore);
  void FermerFantome();
  void SupprimerHints();
  void RestaurerHints();
  QString HintCellule(TListCoord cellule);
  // A move without press or gesture: the title cursor and balloon.
  void SurvolTitres(QPoint point);
  void DefinirCurseur(int numero);
  TListCoord ContinuerEdition(TListCoord cellule, TypeToucheDeValidation touche);
  void TerminerEdition();
  bool TerminerCreation();
  void PasserEnEdition(TGeste geste);
  void SortirDEdition();
  bool EditerCellule(int32_t col, int32_t row, TypeToucheDeValidation& touche, bool& continuer);
  EditionListe::TCrochets CrochetsEdition();
  void SelectionnerSeule(TListCoord cellule);
  void BoucleModification(TListCoord cellule);
  // The press preconditions: False when the press is ignored.
  bool AppuiAccepte(QMouseEvent* evenement);

  TColonnesListe FColonnes;
  QScrollBar* FBarreH;
  QScrollBar* FBarreV;
  bool FCalculBarres = false;
  TGeste FGeste = TGeste::Aucun;
  DefilementListe::TPrise FPrise;
  int32_t FOrigine = 0;
  int32_t FCible = 0;
  TDateTime FDerniereFrappe = 0;
  TGesteLigne FGesteLigne;
  QTimer* FMinuterie;
  TFantome* FFantome = nullptr;
  bool FBulleTitre = false;
  bool FCapture = false;
  bool FHintsSupprimes = false;
  bool FShowHintSauve = true;
  bool FFormeActive = false;
  int FCurseur = 0;
  QPoint FPointAppui;
  TListCoord FCelluleEditee{-1, -1};
  QPainter* FCanvas = nullptr;
  QColor FFond;
  QColor FTexte;
};
