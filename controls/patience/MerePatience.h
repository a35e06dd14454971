#pragma once
// The wait windows: a logo at the left, a text, an optional information
// line, a progress bar or the indeterminate gauge, "Veuillez patienter."
// and an optional "&Interrompre" button. While one is shown every other
// visible window of the program is disabled.
//
// The task drives the window through IProgression, which a counted holder
// gives (TBRMerePatience::Progression): the holder keeps a QPointer to the
// window and, at its last release, calls deleteLater on it; a window freed
// earlier (by its owner) leaves the holder answering nothing. A window made
// with an owner is deleted when the owner goes (the application's at its
// aboutToQuit), unless already gone.
//
// The values, options and throttle are in TEtatProgression, the layout in
// TDispositionPatience. Main thread only.

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "controls/arrondis/Arrondissable.h"
#include "controls/patience/FenetresDesactivees.h"
#include "controls/patience/DispositionPatience.h"
#include "controls/patience/EtatProgression.h"
#include "controls/skin/Skinnable.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Interface.h"
#include "foundation/noyau/Progression.h"

RESOURCESTRING(BRMerePatience_BRPatienceVeuillezPatienter, "Veuillez patienter.");
RESOURCESTRING(BRMerePatience_BRPatienceTraitementEnCours, "Traitement en cours ...");
RESOURCESTRING(BRMerePatience_RS_Interrompre, "&Interrompre");

class TBRGaugeInfinie;
class TBRbsSkinGauge;
class TBRbsSkinButton;
class TProgressionPatience;

class TBRMerePatience : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRMerePatience";
  ~TBRMerePatience() override;
  virtual const char* ClassName() const { return NomClasse; }

  // The window's IProgression: one holder for all references.
  IPtr<IProgression> Progression();

  bool EstInterrompu() const { return FInterrompu; }
  QString Caption() const;
  void SetTexte(const QString& texte);
  QString TexteInfoProgression() const;
  void SetTexteInfoProgression(const QString& texte);
  uint32_t Valeur() const { return FEtat.Valeur(); }
  void SetValeur(uint32_t valeur);
  uint32_t ValeurMin() const { return FEtat.ValeurMin(); }
  void SetValeurMin(uint32_t valeur);
  uint32_t ValeurMax() const { return FEtat.ValeurMax(); }
  void SetValeurMax(uint32_t valeur);
  void Avancer(uint32_t pas);
  uint8_t GetOptions() const { return FEtat.Options(); }
  void SetOptions(uint8_t options);
  void Afficher();
  void Masquer();

  const TEtatProgression& Etat() const { return FEtat; }
  int BorderWidth() const { return FBorderWidth; }
  QSize ClientSize() const { return FClient; }
  // The client area's origin in the window.
  QPoint OrigineClient() const { return {FBorderWidth, FBorderWidth}; }
  TMesuresPatience Mesures() const;
  TDispositionPatience Disposition() const;

  QLabel* LibelleTexte() const { return FLibelleTexte; }
  QLabel* LibelleInfo() const { return FLibelleInfo; }
  QLabel* LibellePatienter() const { return FLibellePatienter; }
  QWidget* BarreProgression() const { return FBarreProgression; }
  TBRGaugeInfinie* Jauge() const { return FJauge; }
  QLabel* Logo() const { return FLogo; }
  QWidget* BoutonInterrompre() const { return FBoutonInterrompre; }
  const QList<QPointer<QWidget>>& FenetresDesactivees() const { return FFenetresDesactivees.Fenetres(); }

 protected:
  TBRMerePatience();
  // Deleted when `proprietaire` goes (the application: at its aboutToQuit).
  void Adopter(QObject* proprietaire);

  virtual QWidget* CreerBarreProgression() = 0;
  virtual TBRGaugeInfinie* CreerJaugeInfinie() = 0;
  virtual QWidget* CreerBoutonInterrompre() = 0;
  virtual void InitialiserApparence() = 0;
  virtual void Initialiser(const QString& texte, uint8_t options);
  virtual void AppliquerOptions();
  virtual void RafraichirProgression();
  // Places the pieces; called on every resize.
  virtual void Disposer();
  void SetBorderWidth(int largeur) { FBorderWidth = largeur; }
  void Interrompre() { FInterrompu = true; }
  // The size from the pieces, then Disposer.
  void Retailler();
  void Repeindre();

  void keyPressEvent(QKeyEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  friend class TProgressionPatience;
  void RafraichirSiPermis(bool permis);
  QLabel* CreerLibelle();

  TEtatProgression FEtat;
  QLabel* FLibelleTexte = nullptr;
  QLabel* FLibelleInfo = nullptr;
  QLabel* FLibellePatienter = nullptr;
  QWidget* FBarreProgression = nullptr;
  TBRGaugeInfinie* FJauge = nullptr;
  QLabel* FLogo = nullptr;
  QWidget* FBoutonInterrompre = nullptr;
  TFenetresDesactivees FFenetresDesactivees;
  bool FInterrompu = false;
  int FBorderWidth = 0;
  QSize FClient = ClientMinimalPatience;
  TProgressionPatience* FDetenteur = nullptr;  // not counted: it clears this when it goes
  bool FInitialise = false;
};

// The rounded, skinned wait window.
class TBRCustomPatienceSkinnable : public TBRMerePatience,
                                   public TImplementeArrondissable,
                                   public TImplementeSkinnable<TBRCustomSkinnable> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomPatienceSkinnable";
  static constexpr int RayonCourbure = 8;
  const char* ClassName() const override { return NomClasse; }

  // "Traitement en cours ...", options 2, no skin data.
  static TBRCustomPatienceSkinnable* Create(QObject* proprietaire = nullptr);

  TColor Color() const { return FCouleur; }
  TBRbsSkinGauge* Barre() const;
  TBRbsSkinButton* Bouton() const;

 protected:
  TBRCustomPatienceSkinnable();
  virtual void InitialiserAvecSkin(const QString& texte, uint8_t options, TBRbsSkinData* skinData);
  void SetColor(TColor couleur);

  QWidget* CreerBarreProgression() override;
  TBRGaugeInfinie* CreerJaugeInfinie() override;
  QWidget* CreerBoutonInterrompre() override;
  void InitialiserApparence() override;
  void AppliquerOptions() override;
  void RafraichirProgression() override;
  void Disposer() override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  TColor FCouleur = 0;
  QRegion FRegionFenetre;
};

class TBRSkinPatience : public TBRCustomPatienceSkinnable {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinPatience";
  const char* ClassName() const override { return NomClasse; }

  static TBRSkinPatience* Create(QObject* proprietaire = nullptr);
  static TBRSkinPatience* CreateAvecTexte(QObject* proprietaire, const QString& texte, uint8_t options,
                                          TBRbsSkinData* skinData);

 protected:
  TBRSkinPatience() = default;
  void InitialiserAvecSkin(const QString& texte, uint8_t options, TBRbsSkinData* skinData) override;

 private:
  void InitialiserSkin(TBRbsSkinData* skinData);
};

// A TBRSkinPatience owned by the application, in window kind 1's skin;
// shown at once with `afficher`. The caller's reference keeps it alive.
IPtr<IProgression> CreerFichePatienceSkinnee(const QString& texte, uint8_t options, bool afficher);
