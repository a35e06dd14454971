#pragma once
// The title band of the windows: a rounded panel with a caption, an
// optional 18 × 18 picture at its left and, packed from its right edge, the
// standard flat buttons (in the order of DescriptionsBoutonsTitre()) then
// the named custom buttons. It paints a horizontal gradient, shows its
// buttons' hints in balloons, grows with a wrapped caption
// (TMiseEnPageTitre) and relays its enabled state to its children.
//
// Buttons exist only while their property is set; one whose picture fails
// to load is freed and its property stays false. A button's hint is the
// widget property ProprieteHintTitre (never its tool tip, which the
// application's hint manager would show too). The hint timers run on the
// program's clock (TMinuteriesBulle). The skinned bands take their button
// pictures (the skin's glyphs of the same names), colours and fonts from
// their skin data. Main thread only.

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

#include "controls/activation/TransmetteurActivation.h"
#include "controls/arrondis/PanelArrondi.h"
#include "controls/boutons/FlatBoutonImage.h"
#include "controls/hints/FenetresHint.h"
#include "controls/skin/Skinnable.h"
#include "controls/titres/MinuteriesBulle.h"
#include "controls/titres/MiseEnPageTitre.h"

// The standard buttons, in the order they are placed from the right edge
// (the restore button shares the maximise button's place).
enum TBoutonTitre : int {
  btFermer,
  btPleinEcran,
  btMaximiser,
  btRestaurer,
  btConfiguration,
  btAide,
  btPunaise,
  btContact,
  btPhoto,
  btAssistant,
  btBasculeCours,
  NombreBoutonsTitre
};

struct TDescriptionBoutonTitre {
  TBoutonTitre Bouton;
  const char* Image;  // null: no picture of the band's own
  bool Png;           // a PNG picture rather than a bitmap
  int Groupe;         // 0: a push button; else a toggle with AllowAllUp
};
const std::array<TDescriptionBoutonTitre, NombreBoutonsTitre>& DescriptionsBoutonsTitre();

using TChangementHauteurTitreEvent = std::function<void(QObject* sender, int ancienneHauteur, int nouvelleHauteur)>;

inline constexpr const char* ProprieteHintTitre = "kvHintTitre";

class TBRCustomPanelTitre : public TBRCustomPanelArrondi, public TImplementeTransmetteurActivable {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomPanelTitre";
  static constexpr int LargeurMaxBulle = 250;
  static constexpr int PauseHint = 500;  // the application's hint pause
  static constexpr int PauseCacherMax = 2500;

  explicit TBRCustomPanelTitre(QWidget* parent = nullptr);
  ~TBRCustomPanelTitre() override;
  virtual const char* ClassName() const { return NomClasse; }

  // The standard buttons: shown while set. BoutonMaximiser answers true
  // only while both the maximise and the restore buttons exist.
  bool Bouton(TBoutonTitre bouton) const;
  void SetBouton(TBoutonTitre bouton, bool valeur);
  TBRFlatBoutonImage* BoutonStandard(TBoutonTitre bouton) const { return FBoutons[bouton]; }
  bool BoutonFermer() const { return Bouton(btFermer); }
  void SetBoutonFermer(bool valeur) { SetBouton(btFermer, valeur); }
  bool BoutonMaximiser() const { return Bouton(btMaximiser); }
  void SetBoutonMaximiser(bool valeur) { SetBouton(btMaximiser, valeur); }
  bool BoutonAide() const { return Bouton(btAide); }
  void SetBoutonAide(bool valeur) { SetBouton(btAide, valeur); }
  bool BoutonConfiguration() const { return Bouton(btConfiguration); }
  void SetBoutonConfiguration(bool valeur) { SetBouton(btConfiguration, valeur); }
  bool BasculeCours() const { return FBoutons[btBasculeCours] != nullptr; }
  void SetBasculeCours(bool valeur) { SetBouton(btBasculeCours, valeur); }
  bool AfficherCoursSelection() const { return FAfficherCoursSelection; }
  void SetAfficherCoursSelection(bool valeur);
  bool BoutonConfigurationEnabled() const;
  void SetBoutonConfigurationEnabled(bool valeur);
  // Shows the maximise button and hides the restore one, or the reverse.
  void AfficherBoutonMaximiser(bool maximiser);

  // The click of each standard button (the restore button's is the maximise one's).
  void SetOnClick(TBoutonTitre bouton, TNotifyEvent evenement);
  TNotifyEvent OnBasculeCoursClick;
  // A double click on the band (its caption and picture included).
  TNotifyEvent OnDblClick;

  // Custom buttons, by name without regard to case.
  TBRFlatBoutonImage* AjouterBoutonPerso(int position, const QString& nom);
  void SupprimerBoutonPerso(const QString& nom);
  TBRFlatBoutonImage* GetBoutonPerso(const QString& nom) const;
  bool ABoutonsPerso() const { return FBoutonsPerso != nullptr; }
  QStringList NomsBoutonsPerso() const;

  QString IdentifiantAide() const { return FIdentifiantAide; }
  void SetIdentifiantAide(const QString& identifiant);
  QString HintBoutonAide() const { return FHintBoutonAide; }
  void SetHintBoutonAide(const QString& hint);

  QString Caption() const { return FLibelle->text(); }
  void SetCaption(const QString& caption);
  QLabel* Libelle() const { return FLibelle; }
  bool VertAutoSize() const { return FVertAutoSize; }
  void SetVertAutoSize(bool valeur);
  TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment alignement);
  TChangementHauteurTitreEvent SurHauteurChange;

  bool Degrade() const { return FDegrade; }
  void SetDegrade(bool valeur);
  TColor CouleurDebutDegrade() const { return FCouleurDebutDegrade; }
  void SetCouleurDebutDegrade(TColor couleur);
  TColor CouleurFinDegrade() const { return FCouleurFinDegrade; }
  void SetCouleurFinDegrade(TColor couleur);
  TColor CouleurPolice() const { return FCouleurPolice; }
  void SetCouleurPolice(TColor couleur);

  // The picture at the left; null or empty removes it.
  void SetImage(const TGraphique* image);
  QLabel* ImageAffichee() const { return FImageAffichee; }
  TColor ImageTransparentColor() const { return FImageTransparentColor; }
  void SetImageTransparentColor(TColor couleur);

  // The enabled, visible child at that point other than the label; null when none.
  QWidget* ControleA(QPoint point) const;
  // Hover tracking at that point of the band: whether the band must be repainted.
  bool SuivreSouris(QPoint point);
  QWidget* ControleSurvole() const { return FControleSurvole; }
  // The hint timers' work at the clock's time (what their wake-up calls).
  void TraiterMinuteries();
  THintWindow* Bulle() const { return FBulle; }
  const TMinuteriesBulle& Minuteries() const { return FMinuteries; }

  // Lays the band out again (what a resize does).
  void MettreEnPage();

 protected:
  // Loads a standard button's picture; may raise (the button is then dropped).
  virtual void ChargerImage(TBoutonTitre bouton, TBRFlatBoutonImage& cible);
  void RechargerImage(TBoutonTitre bouton);
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void childEvent(QChildEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void AppliquerPolice(const QFont& police);

 private:
  void Cliquer(TBoutonTitre bouton);
  void CliquerAide();
  void ConstruireImage();
  void ArmerReveil();
  void MontrerBulle();
  void LibererBulle();

  std::array<TBRFlatBoutonImage*, NombreBoutonsTitre> FBoutons{};
  std::array<TNotifyEvent, NombreBoutonsTitre> FEvenements{};
  std::unique_ptr<QList<std::pair<QString, QPointer<TBRFlatBoutonImage>>>> FBoutonsPerso;
  QLabel* FLibelle = nullptr;
  QLabel* FImageAffichee = nullptr;
  std::optional<TGraphique> FImage;
  TColor FImageTransparentColor = clFuchsia;
  bool FAfficherCoursSelection = true;
  QString FIdentifiantAide;
  QString FHintBoutonAide;
  bool FVertAutoSize = true;
  TVerticalAlignment FVerticalAlignment = taAlignTop;
  bool FDegrade = true;
  TColor FCouleurDebutDegrade = 0x0000FF;
  TColor FCouleurFinDegrade = 0x008000;
  TColor FCouleurPolice = clWhite;
  QPointer<QWidget> FControleSurvole;
  QPointer<QWidget> FControleSousSouris;
  QPoint FDernierPoint;
  TMinuteriesBulle FMinuteries;
  QTimer FReveil;
  QPointer<THintWindow> FBulle;
  TBRHintProprietes FProprietesHint;
  QRegion FRegionBandeau;
  bool FEnMiseEnPage = false;
};

// The band with its gradient colours published.
class TBRPanelTitre : public TBRCustomPanelTitre {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRPanelTitre";
  using TBRCustomPanelTitre::TBRCustomPanelTitre;
  const char* ClassName() const override { return NomClasse; }

  // The band of the rounded windows and boxes: 9-point bold white caption on `couleur`.
  static TBRPanelTitre* CreerBandeauFenetre(QWidget* parent, TColor couleur);
};

// A band taking its pictures from its skin data.
class TBRSkinCustomPanelTitre : public TBRCustomPanelTitre, public TImplementeSkinnable<TBRCustomSkinnable> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinCustomPanelTitre";
  explicit TBRSkinCustomPanelTitre(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }

 protected:
  // The skin's new data: the pictures again, help, close, configuration,
  // full screen, contact, photo, pin, assistant.
  virtual void InitialiserSkin(TBRbsSkinData* skinData);
  void ChargerImage(TBoutonTitre bouton, TBRFlatBoutonImage& cible) override;
  // Name, size, style and (`avecCouleur`) colour of the skin's font of that kind, each where it differs.
  void PrendrePolice(TBRbsSkinData* skinData, int genre, bool avecCouleur = true);
};

enum EnumTypeTitre : int { TT_Principal, TT_Secondaire };

// The main or secondary section title of the screens.
class TBRSkinPanelTitre : public TBRSkinCustomPanelTitre {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinPanelTitre";
  explicit TBRSkinPanelTitre(QWidget* parent = nullptr) : TBRSkinCustomPanelTitre(parent) {}
  const char* ClassName() const override { return NomClasse; }
  EnumTypeTitre TypeTitre() const { return FTypeTitre; }
  void SetTypeTitre(EnumTypeTitre type);

 protected:
  void InitialiserSkin(TBRbsSkinData* skinData) override;

 private:
  EnumTypeTitre FTypeTitre = TT_Principal;
};

// The band of a window, active or inactive with it; no gradient of its own.
class TBRSkinPanelTitreDlg : public TBRSkinCustomPanelTitre {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinPanelTitreDlg";
  explicit TBRSkinPanelTitreDlg(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }
  bool Active() const { return FActive; }
  void SetActive(bool active);

 protected:
  void InitialiserSkin(TBRbsSkinData* skinData) override;

 private:
  bool FActive = true;
};
