#pragma once
// A row of owner-drawn, overlapping tabs over one collection of the
// navigation model: one tab graphic per visible object, a click activates
// its object through the model (the control's own query first), hovering a
// tab for 1.6 s or right-clicking it opens a pop-up menu of the object's
// children. Captions switch to their short form when the full ones do not fit.
//
// Ownership: the control does not own the collection, which must outlive
// it or be detached (SetCollection(nullptr)); it owns its tab graphics
// (freed later through deleteLater, hidden and forgotten at once) and the
// menu it shows, freed once the menu has closed. The hover timer is shared by
// every tab of every such control and holds its tab through a QPointer.
// Main thread only.

#include <QFont>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/menus/BRPopupMenu.h"
#include "foundation/noyau/ChainesRessource.h"
#include "lists/navigation/CollectionAffichage.h"
#include "lists/navigation/DispositionOnglets.h"

RESOURCESTRING(ControleOnglets_RS_OubliDescription, "%s Oubli de la description !");

class TBRControleCollectionAffichage;
class TGraphicTab;

using TNotifyActionObjetAffichage = std::function<void(QObject* sender, TObjetAffichage* objet)>;
using TNotifyQueryActionObjetAffichage = std::function<void(QObject* sender, TObjetAffichage* objet, bool& activer)>;

enum class TLeftRight { taLeftJustify, taRightJustify };

// The pop-up menu of a tab. Its modal loop goes through a hook that tests set.
class TMenuOnglet : public TBRPopupMenu {
 public:
  using TCrochetMenu = std::function<QAction*(TMenuOnglet* menu, const QPoint& point)>;
  using TBRPopupMenu::TBRPopupMenu;
  // Replaces the modal loop of every tab menu (tests); an empty hook restores it.
  static void DefinirCrochet(TCrochetMenu crochet);

 protected:
  QAction* ExecuterMenu(const QPoint& point) override;
};

// One tab of the row. Its geometry is set by the control's layout.
class TGraphicTab : public QWidget {
  Q_OBJECT

 public:
  TGraphicTab(TBRControleCollectionAffichage* controle, TObjetAffichage* objet);
  ~TGraphicTab() override;

  TObjetAffichage* ObjetAffichage() const { return FObjetAffichage; }
  TBRControleCollectionAffichage* Controle() const { return FControle; }
  const QString& Texte() const { return FTexte; }
  // The object's help text, kept (tabs show no hint of their own).
  const QString& Hint() const { return FHint; }
  bool Enfonce() const { return FEnfonce; }
  bool Survole() const { return FSurvole; }
  // Freed by its control (deleted later).
  bool EnDestruction() const { return FEnDestruction; }
  // The tab and its control are enabled.
  bool Disponible() const;
  bool EstCourant() const;
  // The shape as last built (at paint and on mouse presses).
  const QRegion& Region() const { return FRegion; }

  // The caption of that mode (1: the short one, or the full one when empty).
  QString LibellePour(int mode) const;
  // The caption's width in the tab's font + margin + radius, at least 40.
  int LargeurTexte(const QString& texte) const;
  virtual int LargeurPour(int mode) const;
  // Takes the caption of the control's mode and its width.
  void SetTexte();

  virtual TBRPopupMenu* CreerMenu();
  virtual bool PointDansZoneMenu(const QPoint& pointEcran) const;
  virtual void ClicOnglet();
  virtual QRegion CreerRegion() const;
  virtual TColor CouleurSurvol() const;
  virtual QPoint PositionTexte() const;
  virtual QPoint PositionMenu() const;
  virtual bool PointDansOnglet(const QPoint& point, bool client) const;

  // Mouse enter and leave as the hover rules have them (also sent by the timer and by other tabs).
  void EntreeSouris();
  void SortieSouris();
  // Opens the menu of the tab when `point` (client) is inside it; false otherwise.
  bool AfficherMenu(const QPoint& point);
  // The font the caption is drawn (and measured) with.
  QFont PoliceTexte() const;

 protected:
  // The fill of the shape.
  TColor CouleurFond() const;
  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;

 private:
  friend class TBRControleCollectionAffichage;
  void AjouterMenus(TBRPopupMenu* menu, TCollectionAffichage* collection);
  void MenuClick(TObjetAffichage* objet);
  void MenuFerme();

  TBRControleCollectionAffichage* FControle;
  TObjetAffichage* FObjetAffichage;
  QString FTexte;
  QString FHint;
  QRegion FRegion;
  bool FEnfonce = false;
  bool FSurvole = false;
  bool FEnDestruction = false;
};

// The shared hover timer: one tick every 100 ms while a tab is hovered.
class TUTabTimer : public QObject {
 public:
  using TPositionCurseur = std::function<QPoint()>;
  using TApplicationActive = std::function<bool()>;

  // The process-wide instance, made on first use (owned by the application).
  static TUTabTimer& Instance();
  static bool Existe();

  TGraphicTab* Onglet() const { return FOnglet.data(); }
  bool Actif() const { return FTimer.isActive(); }
  int Ecoule() const { return FSurvol.Ecoule(); }
  void Entrer(TGraphicTab* onglet);
  void Arreter();
  void MenuFerme();
  // Forgets the tab when it is the hovered one (it is being freed).
  void Oublier(const TGraphicTab* onglet);
  // One tick, as the timer runs it.
  void Tick();

  // Where the cursor is and whether the application is active; tests give their own.
  TPositionCurseur PositionCurseur;
  TApplicationActive ApplicationActive;

 private:
  TUTabTimer();
  QTimer FTimer;
  QPointer<TGraphicTab> FOnglet;
  TSurvolOnglets FSurvol;
};

class TBRControleCollectionAffichage : public QWidget {
  Q_OBJECT

 public:
  explicit TBRControleCollectionAffichage(QWidget* parent = nullptr);
  ~TBRControleCollectionAffichage() override;

  TColor CouleurNonSelectionne = 0xC0C0C0;  // clSilver
  TNotifyQueryActionObjetAffichage OnQueryPageActivate;
  TNotifyActionObjetAffichage OnPageActivate;
  TNotifyActionObjetAffichage OnPageEnter;
  TNotifyActionObjetAffichage OnPageLeave;
  bool CocheSurMenuObjetCourant = false;

  TColor Color() const { return FColor; }
  void SetColor(TColor couleur);
  TLeftRight Alignement() const { return FAlignement; }
  void SetAlignement(TLeftRight alignement);
  int Chevauchement() const { return FParametres.Chevauchement; }
  void SetChevauchement(int valeur);
  int HauteurOnglet() const { return FParametres.HauteurOnglet; }
  // Also sets the control's height (the value + 3 here).
  virtual void SetHauteurOnglet(int valeur);
  int RayonCourbure() const { return FParametres.RayonCourbure; }
  void SetRayonCourbure(int valeur);
  int MargeTexte() const { return FParametres.MargeTexte; }
  void SetMargeTexte(int valeur);
  int ModeLibelle() const { return FModeLibelle; }

  const QFont& PoliceCourant() const { return FPoliceCourant; }
  const QFont& PoliceInactif() const { return FPoliceInactif; }
  const QFont& PoliceSurvol() const { return FPoliceSurvol; }
  TColor CouleurPoliceCourant = clBlack;
  TColor CouleurPoliceInactif = 0x808080;
  TColor CouleurPoliceSurvol = clWhite;
  TColor CouleurPolice = clBlack;

  TCollectionAffichage* CollectionAffichee() const { return FCollection; }
  void SetCollection(TCollectionAffichage* collection);
  TGraphicTab* GetGraphicsObjetAffichage(const TObjetAffichage* objet) const;
  // The tab graphics, last visible object first.
  const std::vector<TGraphicTab*>& GraphiquesOnglets() const { return FGraphiques; }
  // The tabs again after the model changed; with `garderStructure` false the
  // graphics follow the visible objects (kept, moved, made or freed).
  virtual void Actualiser(bool garderStructure);
  // Chooses the caption mode and lays the tabs out.
  void Disposer();
  // The menu being shown, if any.
  TBRPopupMenu* MenuOuvert() const { return FMenuOuvert.data(); }
  // Closes the menu this control shows.
  void FermerMenu();

  // The activation query of a tab (true without handler).
  virtual bool DemanderActivation(TGraphicTab* onglet);
  virtual void PageActivee(TGraphicTab* onglet, bool initial);

 protected:
  virtual TGraphicTab* CreerGraphique(TObjetAffichage* objet);
  virtual void Vider();
  virtual void OrdonnerPlans();
  virtual void LibellesModifies() {}
  virtual void InitialiserCouleurs();
  // Frees one graphic (hidden and forgotten now, deleted later).
  void LibererGraphique(TGraphicTab* onglet);
  // Enabled changed: the tabs follow, a disabled control has no current object.
  virtual void EnabledModifie();
  void changeEvent(QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

  TParametresOnglets FParametres{5, 20, 13, 10, false};

 private:
  friend class TGraphicTab;
  TGraphicTab* NouveauGraphique(TObjetAffichage* objet);

  TCollectionAffichage* FCollection = nullptr;
  std::vector<TGraphicTab*> FGraphiques;
  int FModeLibelle = 0;
  TColor FColor = 0xF0F0F0;
  TLeftRight FAlignement = TLeftRight::taLeftJustify;
  QFont FPoliceCourant;
  QFont FPoliceInactif;
  QFont FPoliceSurvol;
  QPointer<TBRPopupMenu> FMenuOuvert;
};
