#pragma once
// The list every list screen places on its forms (TBRSkinListe): a rounded
// panel (bottom-right corner only, radius 8) holding the inner list
// (TTesselStringList, skinned, without bars or border), a sort band above
// it (13 pixels, shown with sort cursors), a vertical side panel at the
// right and a horizontal one at the bottom (17 pixels, with the bars and
// the counters of rows), and a free text zone in the empty area under the
// rows. Its colours come from the skin's colour set ("Olive" before any).
// The inner list's events are raised again by the skinned list with itself
// as sender (the edition's continuation and ends with the inner list),
// after its own steps (counters, layout, bars, free zone); their handlers
// go on the skinned list, not on Liste(). Owned by its Qt parent; main
// thread only.

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <functional>

#include "controls/arrondis/PanelArrondi.h"
#include "controls/boutons/FlatBoutonImage.h"
#include "controls/enveloppes/BarreDefilementSkin.h"
#include "controls/skin/Skinnable.h"
#include "foundation/noyau/ObjetInterfacable.h"
#include "lists/hints/HintsCellules.h"
#include "lists/liste/ListeTessel.h"
#include "controls/menus/BRPopupMenu.h"
#include "lists/skinliste/BarresListe.h"
#include "lists/skinliste/DispositionSkinListe.h"
#include "lists/skinliste/NiveauxListe.h"
#include "lists/skinliste/TrisListe.h"

class TBRSkinListe;

// The skinned list's events: the sender first.
using TEvenementListe = std::function<void(QObject* sender)>;
using TRequeteCelluleListe = std::function<bool(QObject* sender, TListCoord cellule)>;
using TCelluleListeEvent = std::function<void(QObject* sender, int32_t col, int32_t row)>;
using TTexteCelluleListeEvent = std::function<QString(QObject* sender, int32_t col, int32_t row)>;
using TSourisListeEvent = std::function<void(QObject* sender, Qt::MouseButton bouton, TShiftState etat, int x, int y)>;
using TDeplacementListeEvent = std::function<void(QObject* sender, int32_t de, int32_t a)>;
// A drag over the list or one of its children, in the list's coordinates;
// the source is the list when the drag comes from inside it.
enum class TEtatGlissement : uint8_t { Entree, Deplacement, Sortie };
using TGlissementListeEvent =
    std::function<void(QObject* sender, QObject* source, int x, int y, TEtatGlissement etat, bool& accepter)>;
using TDeposeListeEvent = std::function<void(QObject* sender, QObject* source, int x, int y)>;

// Held by the caller of ViderColonnes(True): the list shows again when the last reference goes.
struct IRestaurationVisibilite : IInterface {
  static constexpr TGUID IID = "{CF872633-D6C4-4C7F-9D33-D6E6A770DD31}"_guid;
  using Parent = IInterface;

 protected:
  ~IRestaurationVisibilite() = default;
};

class TRestaurationVisibilite : public TImplemente<TObjetInterfacable, IRestaurationVisibilite> {
 public:
  TRestaurationVisibilite(QWidget* liste, bool visible);
  ~TRestaurationVisibilite() override;

 private:
  QPointer<QWidget> FListe;  // the panel may be gone first
  bool FVisible;
};

// A counter label on the horizontal panel.
class TInfosLibelle {
 public:
  TInfosLibelle(TBRSkinListe* liste, QLabel* label) : FListeMere(liste), FLabel(label) {}
  QLabel* Label() const { return FLabel; }
  QString Caption() const { return FLabel->text(); }
  // With Autosize the width becomes the text's + 10 and the panel is laid out.
  void SetCaption(const QString& caption);
  bool Automatique = true;
  bool Autosize() const { return FAutosize; }
  void SetAutosize(bool valeur);
  int Width() const { return FLabel->width(); }
  // Ignored while Autosize is on.
  void SetWidth(int largeur);
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);

 private:
  TBRSkinListe* FListeMere;
  QLabel* FLabel;
  bool FAutosize = false;
  bool FVisible = true;
};

// The text shown in the empty area of the list ("arial" 9 bold black, centred, wrapped).
class TInfosZoneLibre {
 public:
  // The label is made on the panel.
  TInfosZoneLibre(TBRSkinListe* liste, QWidget* panneau);
  QWidget* Panneau() const { return FPanel; }
  QLabel* Label() const { return FLabel; }
  QString Caption() const { return FLabel->text(); }
  void SetCaption(const QString& caption);
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  TColor CouleurFond() const { return FCouleurFond; }
  void SetCouleurFond(TColor couleur);
  // Places the zone over the empty area, or hides it.
  void Actualiser();

 private:
  TBRSkinListe* FListeMere;
  QWidget* FPanel;
  QLabel* FLabel;
  bool FVisible = false;
  TColor FCouleurFond = 0;
};

// The action buttons of the vertical panel, top-down.
enum class TBoutonListe : uint8_t { Cle, Crayon, Poubelle, Deploiement, Stat };
inline constexpr int NombreBoutonsListe = 5;
// The resource pictures of the action buttons (by TBoutonListe), of the
// level buttons (by number) and of the without-cumulation button.
inline constexpr const char* ImagesBoutonsListe[NombreBoutonsListe] = {"ClefPourListe", "CrayonPourListe",
                                                                       "PoubellePourListe", "DeployerPourListe",
                                                                       "BtnListeVide"};
inline constexpr const char* ImagesNiveauxListe[] = {"CumulLight", "CumulClair", "CumulMoyen", "CumulFonce",
                                                     "CumulSombre"};
inline constexpr const char* ImageSansCumul = "CumulSans";

// A side panel: its skinned bar, the counters (horizontal), the action and
// level buttons (vertical) and the buttons the screens add. Shown while its
// bar or one of its labels or buttons is.
class TBRAscenseurListe : public QWidget {
  Q_OBJECT

 public:
  TBRAscenseurListe(Qt::Orientation orientation, QWidget* parent);
  bool Vertical() const { return FBarre->orientation() == Qt::Vertical; }
  TBRbsSkinScrollBar* Barre() const { return FBarre; }
  bool BarreVisible() const { return FBarreVisible; }
  void SetBarreVisible(bool visible);
  // The labels placed from the start of the panel, the bar after them.
  void AjouterLibelle(QLabel* label) { FLibelles.append(label); }
  const QList<QLabel*>& Libelles() const { return FLibelles; }
  // Null when switched off.
  TBRFlatBoutonImage* Bouton(TBoutonListe bouton) const { return FBoutons[int(bouton)]; }
  // Switching off frees the button; switching on creates and shows it.
  TBRFlatBoutonImage* SetAvecBouton(TBoutonListe bouton, bool avec);
  // Level buttons by number (0: the lowest, level Nombre); the old ones freed.
  const QList<TBRFlatBoutonImage*>& BoutonsNiveaux() const { return FNiveaux; }
  void CreerNiveaux(int nombre);
  TBRFlatBoutonImage* BoutonSansCumul() const { return FSansCumul; }
  void SetAvecBoutonSansCumul(bool avec, bool garder);
  // A button the screens dress, inserted at `position` (appended when out of range).
  TBRFlatBoutonImage* AjouterBouton(int position);
  const QList<TBRFlatBoutonImage*>& BoutonsExtra() const { return FExtra; }
  bool Necessaire() const;
  void Disposer();
  TColor Couleur = 0;

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  void DisposerHorizontal();
  void DisposerVertical();
  TBRbsSkinScrollBar* FBarre;
  QList<QLabel*> FLibelles;
  bool FBarreVisible = true;
  TBRFlatBoutonImage* FBoutons[NombreBoutonsListe] = {};
  QList<TBRFlatBoutonImage*> FNiveaux;
  TBRFlatBoutonImage* FSansCumul = nullptr;
  QList<TBRFlatBoutonImage*> FExtra;
};

// A sort cursor in the band: the picture "TriCurseur", then its caption
// 3 pixels after; centred over its column; dragged onto another column.
class TCurseurTri : public QWidget {
  Q_OBJECT

 public:
  static constexpr int Ecart = 3;
  TCurseurTri(TBRSkinListe* liste, int numero, QWidget* bande);
  int Numero() const { return FNumero; }
  QLabel* Libelle() const { return FLibelle; }
  // The resource picture (its size; the cursor paints the list's recoloured one).
  static const QImage& Image();
  bool Glisse() const { return FGlisse; }

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;

 private:
  // The picture's centre in the band for the pointer, clamped (scrolling the list when asked).
  int Centre(QMouseEvent* evenement, bool defiler);
  TBRSkinListe* FListe;
  int FNumero;
  QLabel* FLibelle;
  int FDecalage = 0;
  bool FGlisse = false;
};

class TBRSkinListe : public TBRPanelArrondi, public TImplementeSkinnable<TBRCustomSkinnable> {
  Q_OBJECT

 public:
  using TCreerListe = std::function<TTesselStringList*(QWidget* parent)>;
  // `creerListe` makes the inner list (a TTesselStringList when not given).
  explicit TBRSkinListe(QWidget* parent = nullptr, const TCreerListe& creerListe = {});

  TTesselStringList* Liste() const { return FListe; }
  TModeleGrille& Modele() { return FListe->Modele(); }
  TColonnesListe& Colonnes() { return FListe->Colonnes(); }
  QWidget* BandeTri() const { return FBandeTri; }
  TBRAscenseurListe* AscenseurV() const { return FAscenseurV; }
  TBRAscenseurListe* AscenseurH() const { return FAscenseurH; }
  TInfosLibelle& LibelleExtraction() { return FLibelleExtraction; }
  TInfosLibelle& LibelleSelection() { return FLibelleSelection; }
  TInfosZoneLibre& LibelleZoneLibre() { return FZoneLibre; }

  // The side panels' bars (ssNone, ssHorizontal, ssVertical, ssBoth).
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle style);
  // The sort band's visibility (the cursors are its own).
  bool BandeTriVisible() const { return FBandeTriVisible; }
  void SetBandeTriVisible(bool visible);

  int32_t GetLargeurNecessaire() const;
  int32_t GetLargeurColIdealeParNum(int32_t numero) const;
  // 0 for a name no column has.
  int32_t GetLargeurColIdealeParNom(const QString& nom) const;
  // Hides a shown list until the returned marker goes (Masquer), then empties the columns.
  IPtr<IRestaurationVisibilite> ViderColonnes(bool masquer);
  // Widths and heights × m / d.
  void ChangeScale(int m, int d);
  // The creation row's colours (white, the inner list's creation text colour).
  virtual TColor GetCouleurFond() const { return clWhite; }
  virtual TColor GetCouleurTexte() const { return FListe->Modele().CouleurTexteCreation; }
  // The hints of truncated cells over the inner list (SurAccederHint, SurAutoriserHint).
  THintsCellulesListe* HintsCellules() const { return FHints; }
  // The CouleurLegere of the list's skin; grey 0x808080 before any skin data.
  TColor GetCouleurLegereListe();

  // The colours from a colour set (the skin's, or "Olive" at creation).
  void AppliquerCouleurs(const TJeuxCouleurs& jeu);
  const DispositionSkinListe::TCouleurs& CouleursEnForce() const { return FCouleurs; }
  // Places the band, the panels, the inner list and the free zone.
  void Disposer();
  void MettreAJourCompteurs();

  // Sort cursors: NombreTris clamped to 0..2 (the band shown above 0).
  TTrisListe& Tris() { return FTris; }
  int NombreTris() const { return FTris.NombreTris(); }
  void SetNombreTris(int nombre);
  TCurseurTri* CurseurTri(int n) const { return n >= 1 && n <= 2 ? FCurseurs[n - 1] : nullptr; }
  QString GetNomColParNumTri(int n) const { return FTris.NomColonne(n); }
  void SetNomColParNumTri(int n, const QString& nom);
  QString GetLibelleParNumTri(int n) const;
  void SetLibelleParNumTri(int n, const QString& texte);
  // The sort menu (two cursors): one item per cursor, its caption or "Trier".
  TBRSkinPopupMenu* MenuTri() const { return FMenuTri; }
  // A column's left edge between the band and the list (the list unscrolled).
  int BandeVersListe(int x) const;
  int ListeVersBande(int x) const;
  // Places cursor n over its column.
  void PlacerCurseur(int n);
  // A left release on the band at x: one cursor takes the column there, two pop the menu.
  void CliquerBande(QPoint point);
  std::function<void(QObject* sender, const TypeTrisChanges& changes)> SurTrierColonnes;
  std::function<void(QObject* sender, const TypeTrisChanges& changes)> SurInverserTri;
  // Shows the sort menu at a screen point (the menu's modal Popup when not set).
  std::function<void(QPoint point)> SurAfficherMenuTri;

  // Side panels: the action buttons, the levels, the screens' buttons.
  void SetAvecBouton(TBoutonListe bouton, bool avec);
  bool AvecBouton(TBoutonListe bouton) const { return FAscenseurV->Bouton(bouton) != nullptr; }
  bool EstDeployee() const;
  bool EstStatistique() const;
  const TNiveauxListe& Niveaux() const { return FNiveaux; }
  int NombreNiveaux() const { return FNiveaux.Nombre(); }
  void SetNombreNiveaux(int nombre);
  int NiveauCourant() const { return FNiveaux.Courant(); }
  void SetNiveauCourant(int niveau);
  void SetAvecBoutonSansCumul(bool avec);
  QString GetHintBoutonNiveau(int niveau) const;
  void SetHintBoutonNiveau(int niveau, const QString& texte);
  TBRFlatBoutonImage* AjouterBoutonAscenseur(bool vertical, int position);
  TEvenementListe OnBoutonCleClick;
  TEvenementListe OnBoutonCrayonClick;
  TEvenementListe OnBoutonPoubelleClick;
  TEvenementListe OnBoutonDeploiementClick;
  TEvenementListe OnBoutonStatClick;
  TEvenementListe OnBoutonNiveauClick;

  // The bars' ranges from the inner list (its top-left cell kept within the largest) and their positions.
  void CalculerPlages();
  void SynchroniserPositions();
  BarresListe::TPlageBarre PlageBarre(DefilementListe::TAxe axe) const;

  // The inner list's events, raised after the skinned list's own steps. An
  // absent handler answers: True to requests, -1 to the parser, an empty
  // text to hints, the inner list's own rule to SurContinuerEdition, True to
  // SurTerminerCreation; the ghost keeps its own colours.
  TEvenementListe SurAfficherInfos;
  TEvenementListe SurSauverPointeurs;
  TCelluleListeEvent SurAccederAuPremier;
  TCelluleListeEvent SurAvancer;
  TEvenementListe SurRestaurerPointeurs;
  std::function<void(QObject* sender, int32_t col, int32_t row, TListTesselDrawState etat, QRect rect)> OnDrawCell;
  std::function<void(QObject* sender, TListCoord ancien, TListCoord nouveau)> OnPreTopLeftChanged;
  TEvenementListe OnTopLeftChanged;
  std::function<void(QObject* sender, int32_t decalage)> SurDecalageHorizontal;
  TDeplacementListeEvent OnRowMoved;
  TDeplacementListeEvent OnColumnMoved;
  std::function<void(QObject* sender, int32_t numero)> SurTailleColonneChangee;
  TEvenementListe OnColWidthsChanged;
  TEvenementListe OnRowHeightsChanged;
  TEvenementListe OnRowCountChanged;
  TRequeteCelluleListe SurRequeteSelection;
  TEvenementListe SurSelection;
  TRequeteCelluleListe SurRequeteSuppression;
  TEvenementListe SurSuppression;
  std::function<int32_t(QObject* sender, const QString& texte)> SurParseur;
  TEvenementListe OnClick;
  TEvenementListe OnDblClick;
  TSourisListeEvent OnMouseDown;
  TSourisListeEvent OnMouseUp;
  TRequeteCelluleListe SurRequeteDeplacement;
  TSourisListeEvent SurDeplacement;
  TTexteCelluleListeEvent SurAccederInfoFantome;
  std::function<void(QObject* sender, TColor& fond, TColor& forme)> SurAccederCouleursFantome;
  TTexteCelluleListeEvent OnTesselHint;
  TEvenementListe OnMouseEnter;
  TEvenementListe OnMouseLeave;
  TRequeteCelluleListe SurRequeteCreation;
  TRequeteCelluleListe SurRequeteModification;
  TEvenementListe SurModification;
  // These three receive the inner list.
  std::function<void(QObject* sender, TListCoord cellule, TypeToucheDeValidation touche, TListCoord& offsetSuivant)>
      SurContinuerEdition;
  TEvenementListe SurTerminerEdition;
  std::function<bool(QObject* sender)> SurTerminerCreation;

  // The context menu: offered to OnContextPopup first (the list's
  // coordinates; True when handled); PopupMenu shows only over a selected
  // row of the inner list, or from the keyboard at the list's top-left
  // corner; other requests inside the inner list get its own handling,
  // outside it none.
  std::function<bool(QObject* sender, QPoint point, bool clavier)> OnContextPopup;
  QPointer<QMenu> PopupMenu;

  // Drags over the list and its children (every descendant forwards them).
  TGlissementListeEvent OnDragOver;
  TDeposeListeEvent OnDragDrop;
  // The source as the list's handlers see it: the list for one of its descendants.
  QObject* SourceGlissement(QObject* source) const;

  // The picture of the sort cursors, in the skin's colours.
  const QImage& ImageCurseurTri() const { return FImageCurseur; }
  // The pictures of the side buttons and the cursors again from the
  // resources, recoloured from "Olive" to the skin's set in one call.
  void RecolorerImages();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;

 private:
  void LierEvenements();
  // A context-menu request at a point of the list; True when handled.
  bool MenuContextuel(QPoint point, bool clavier);
  // Forwards the drags over this widget and its children, those made later too.
  void SuivreGlissements(QWidget* controle);
  // A drag event at a point of the list; True when accepted.
  bool Glissement(QEvent* evenement, QPoint point);
  void InitialiserSkin(TBRbsSkinData* skinData);
  TCurseurTri* CreerCurseur(int n);
  void ConstruireMenuTri();
  void ColorerMenuTri(const TJeuxCouleurs& jeu);
  TBRFlatBoutonImage* BoutonNiveau(int niveau) const;
  void CliquerNiveau(int numero);
  void ActionBarre(DefilementListe::TAxe axe, int action);
  void GlisserBarre(DefilementListe::TAxe axe, int position);
  bool eventFilter(QObject* objet, QEvent* evenement) override;

  TTesselStringList* FListe;
  QWidget* FBandeTri;
  TBRAscenseurListe* FAscenseurV;
  TBRAscenseurListe* FAscenseurH;
  QLabel* FLabelExtraction;
  QLabel* FLabelSelection;
  TInfosLibelle FLibelleExtraction;
  TInfosLibelle FLibelleSelection;
  TInfosZoneLibre FZoneLibre;
  TScrollStyle FScrollBars = TScrollStyle::ssBoth;
  bool FBandeTriVisible = false;
  DispositionSkinListe::TCouleurs FCouleurs;
  TTrisListe FTris;
  TNiveauxListe FNiveaux;
  TCurseurTri* FCurseurs[2] = {nullptr, nullptr};
  TBRSkinPopupMenu* FMenuTri = nullptr;
  QString FColonneBande;
  bool FDisposition = false;
  bool FGlisseBarre = false;
  THintsCellulesListe* FHints = nullptr;
  QImage FImageCurseur;
  // The last drag event seen and its receiver (its parents see it again when refused).
  const QEvent* FGlissementVu = nullptr;
  QPointer<QWidget> FReceveurGlissement;
};
