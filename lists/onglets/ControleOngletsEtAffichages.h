#pragma once
// The navigation bar of the main window: the tabs of one work group, and in
// the current tab one picture button per visible display of that tab. A
// display button activates its display; the bar's bottom is a band in the
// work group's colours with a pointer under the current display's button.
//
// The buttons are placed one after the other by a timer (DelaiPlacement
// milliseconds apart; 0 in tests); while they are being placed no tab and no
// display can be activated (PlacementEnCours, shared by every bar). Buttons
// are owned by the bar, recreated at each page activation and on enabling
// or disabling. Main thread only.

#include <QPointer>
#include <QTimer>
#include <vector>

#include "controls/boutons/FlatBoutonImage.h"
#include "lists/navigation/GroupesDeTravail.h"
#include "lists/onglets/ControleCollectionAffichage.h"

class TBRControleOngletsEtAffichages;

// A display button: Tag is the display's position in its tab.
class TBRFlatBoutonImageOptim : public TBRFlatBoutonImage {
  Q_OBJECT

 public:
  using TBRFlatBoutonImage::TBRFlatBoutonImage;
  int Tag = 0;
};

// A tab of the bar: wider when current (room for its display buttons),
// with markers for the displays of the other tabs.
class TGraphicOnglet : public TGraphicTab {
  Q_OBJECT

 public:
  TGraphicOnglet(TBRControleOngletsEtAffichages* controle, TObjetAffichage* objet);

  int NombreAffichages() const;
  // Current and enabled.
  bool CourantDisponible() const;

  int LargeurPour(int mode) const override;
  QPoint PositionTexte() const override;
  // The current tab answers for its caption area only (its buttons are not the tab).
  bool PointDansOnglet(const QPoint& point, bool client) const override;
  bool PointDansZoneMenu(const QPoint& pointEcran) const override;
  TColor CouleurSurvol() const override;
  QPoint PositionMenu() const override;
  QRegion CreerRegion() const override;

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  TBRControleOngletsEtAffichages* Barre() const;
};

class TBRControleOngletsEtAffichages : public TBRControleCollectionAffichage {
  Q_OBJECT

 public:
  explicit TBRControleOngletsEtAffichages(QWidget* parent = nullptr);
  ~TBRControleOngletsEtAffichages() override;

  // Milliseconds between two buttons of an animated placement.
  static int DelaiPlacement;
  static bool PlacementEnCours();

  // A display became current (nullptr when the tab has none).
  TNotifyActionObjetAffichage OnAffichageActivate;

  void SetOnglets(TOnglets* onglets);
  TOnglets* GetOnglets() const;
  TGroupeDeTravail* GroupeDeTravail() const { return FGroupeDeTravail; }
  // The group's colours; false without a group.
  bool JeuCouleurs(TJeuxCouleurs& jeu) const;

  const std::vector<TBRFlatBoutonImageOptim*>& BoutonsAffichages() const { return FBoutons; }
  bool BoutonsEnAttente() const { return FBoutonsEnAttente; }
  TBRFlatBoutonImageOptim* BoutonSurvole() const { return FBoutonSurvole.data(); }
  // The visible button that is down, if any.
  TBRFlatBoutonImageOptim* BoutonBas() const;
  TGraphicOnglet* OngletCourant() const;

  void SetHauteurOnglet(int valeur) override;
  void Actualiser(bool garderStructure) override;
  bool DemanderActivation(TGraphicTab* onglet) override;
  void PageActivee(TGraphicTab* onglet, bool initial) override;

  void CreerBoutons(TGraphicOnglet* onglet, bool immediat);
  void PlacerBoutons(TGraphicOnglet* onglet, bool immediat);
  void ClicBouton(TBRFlatBoutonImageOptim* bouton);

 protected:
  TGraphicTab* CreerGraphique(TObjetAffichage* objet) override;
  void Vider() override;
  void OrdonnerPlans() override;
  void LibellesModifies() override;
  void InitialiserCouleurs() override;
  void EnabledModifie() override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  void LibererBoutons();
  void PlacerBouton(size_t index);
  void EtapePlacement();
  void TerminerPlacement();
  void EntreeBouton(TBRFlatBoutonImageOptim* bouton);
  void SortieBouton();

  TGroupeDeTravail* FGroupeDeTravail = nullptr;
  std::vector<TBRFlatBoutonImageOptim*> FBoutons;
  bool FBoutonsEnAttente = false;
  QPointer<TBRFlatBoutonImageOptim> FBoutonSurvole;
  // The placement running: the tab, the buttons' left edges, the next one.
  QTimer FTimerPlacement;
  QPointer<TGraphicOnglet> FOngletPlace;
  std::vector<int> FGauches;
  size_t FProchain = 0;
  bool FPlacementPropre = false;
};
