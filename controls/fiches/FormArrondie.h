#pragma once
// The rounded secondary window: a frameless top-level window with a
// rounded, outlined mask and a title band (a real child drawn at (4, 4),
// the window's width less 8) above its client area. The client area is the
// contents rectangle: the margins are the border on every side, and on top
// the band and 4 pixels more while AvecTitre. The user drags the window by
// the band, closes it with the band's close button or Escape and, while
// Resizeable, resizes it by its edges and the size grip (TesterAtteinte,
// acted on by the window manager's move and resize).
//
// Made with Fabriquer<T>(...): InitialiserApparence (the defaults), then
// the builders registered under the class name (controls/fiches/
// Constructeurs.h) — a class of its own without one raises EResNotFound —
// then OnCreate and a first Resize. Shown larger than its monitor's work
// area, it is scaled down to fit. TBRSkinFormArrondie takes its colours from
// its skin data and shows its band active or inactive with the window.
// Main thread only.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "controls/arrondis/Arrondissable.h"
#include "controls/fiches/AtteinteFiche.h"
#include "controls/skin/Skinnable.h"
#include "controls/titres/PanelTitre.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(FormArrondie_RS_BandeauIncorrect,
               "La fenêtre %s demande une barre de titre TBRSkinPanelTitreDlg et non %s.");

using TEvenementTouche = std::function<void(QObject* sender, QKeyEvent* evenement)>;

class TBRCustomFormArrondie : public QWidget, public TImplementeArrondissable {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomFormArrondie";
  static constexpr int LargeurInitiale = 424;
  static constexpr int HauteurInitiale = 211;

  explicit TBRCustomFormArrondie(QWidget* parent = nullptr);
  ~TBRCustomFormArrondie() override;
  virtual const char* ClassName() const { return NomClasse; }
  virtual void Construire();

  TBRCustomPanelTitre* PanelTitre() const { return FPanelTitre; }
  bool AvecTitre() const { return FAvecTitre; }
  void SetAvecTitre(bool valeur);
  bool Resizeable() const { return FResizeable; }
  void SetResizeable(bool valeur) { FResizeable = valeur; }
  int BorderWidth() const { return FBorderWidth; }
  // At least the outline's width + 0.3 × the radius (rounded half to even).
  void SetBorderWidth(int largeur);
  int ClientWidth() const;
  void SetClientWidth(int largeur);
  int ClientHeight() const;
  void SetClientHeight(int hauteur);
  TColor Color() const { return FCouleur; }
  void SetColor(TColor couleur);
  QString IdentifiantAide() const { return FIdentifiantAide; }
  void SetIdentifiantAide(const QString& identifiant);

  TBRFlatBoutonImage* GetBoutonPersoTitre(const QString& nom) const;
  virtual void AjouterBoutonTitre(int position, const QString& nom);
  virtual void SupprimerBoutonTitre(const QString& nom);

  TNotifyEvent OnBoutonAideTitreClick;
  TNotifyEvent OnBoutonMaximiserTitreClick;
  TNotifyEvent OnBoutonFermerTitreClick;
  TNotifyEvent OnBoutonConfigutationTitreClick;
  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnResize;
  // Escape closes the window until another handler is given.
  TEvenementTouche OnKeyDown;

  TGeometrieFiche Geometrie() const;
  int TesterAtteinte(QPoint pointFenetre) const;
  // The band refresh, queued as a message would be.
  void PosterRafraichissementTitre();
  // Positions, sizes and fonts times m / d (the band excepted).
  void Echelonner(int m, int d);
  // The work area of the window's monitor.
  virtual QRect ZoneTravail() const;
  virtual void Resize();

 protected:
  virtual void InitialiserApparence();
  virtual TBRCustomPanelTitre* CreerPanelTitre();
  // The window manager's move and resize; where it has none (no window
  // manager, offscreen), the window follows the pointer itself until the
  // button is released.
  virtual void CommencerDeplacement();
  virtual void CommencerRetaillage(Qt::Edges bords);
  void RafraichirTitre();
  void MettreAJourMarges();

  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

  // The band's buttons and height.
  void AideTitre(QObject* sender);
  void MaximiserTitre(QObject* sender);
  void FermerTitre(QObject* sender);
  void ConfigurationTitre(QObject* sender);
  void HauteurTitreChange(int ancienne, int nouvelle);

 private:
  struct TGlissement {
    bool Actif = false;
    Qt::Edges Bords;
    QPoint Depart;
    QRect Geometrie;
  };
  void AgirSurAtteinte(int code, QPoint positionGlobale);
  void DebuterGlissement(Qt::Edges bords);
  bool Glisser(const QMouseEvent& evenement);

  QPointer<TBRCustomPanelTitre> FPanelTitre;
  bool FAvecTitre = true;
  bool FResizeable = false;
  int FBorderWidth = 4;
  TColor FCouleur = 0;
  QString FIdentifiantAide;
  QRegion FRegionFenetre;
  bool FRafraichissementPoste = false;
  bool FConstruction = false;
  TGlissement FGlissement;
  QPoint FAppuiGlobal;
};

class TBRSkinFormArrondie : public TBRCustomFormArrondie, public TImplementeSkinnable<TBRCustomSkinnable> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinFormArrondie";
  explicit TBRSkinFormArrondie(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }

  // The window's band; a band of another class is refused when the window is built.
  TBRSkinPanelTitreDlg* PanelTitreDlg() const;
  QString Caption() const;
  void SetCaption(const QString& caption);
  bool Aide() const;
  void SetAide(bool valeur);
  bool Configuration() const;
  void SetConfiguration(bool valeur);
  bool Maximiser() const;
  void SetMaximiser(bool valeur);
  bool Fermer() const;
  void SetFermer(bool valeur);
  void SetImage(const TGraphique* image);
  bool DblClickTitreMaximiser() const;
  void SetDblClickTitreMaximiser(bool valeur);

  TEventInitSkinData OnPostInitSkinData;

 protected:
  void InitialiserApparence() override;
  TBRCustomPanelTitre* CreerPanelTitre() override;
  virtual void InitialiserSkin(TBRbsSkinData* skinData);
  void changeEvent(QEvent* evenement) override;

 private:
  void SuivreActivation();
};

// The first window named so (case ignored), skipping windows being destroyed
// and widgets that are not windows; null when none.
QWidget* ChercherFiche(const QString& nom);
