#pragma once
// The dialog box base: a frameless, rounded, outlined window (border 8 on
// every side) with a title band at the top of its client area, a rounded
// content panel holding an optional frame, and an optional row of standard
// buttons at the bottom (controls/dialogues/RangeeBoutons.h). ClientWidth
// and ClientHeight are the content's size: the band, the row and the
// content panel's border are added and taken off by the conversions.
//
// Built in two steps: construct, then Initialiser(...) (the virtual steps
// run there, in the most derived class). The user drags the box by its
// body or its band, closes it with Escape or the band's close button (both
// answer ReponseEchappement) or with a standard button. ShowModal runs a
// nested loop (TAttenteImbriquee) until the box is hidden, the application
// quits or the box is destroyed, and answers the modal result of the button
// that closed it (0 when none did). CrochetAffichageModal(), when set, is
// called once from inside every modal loop, so that tests can answer.
//
// The creator frees the box, except the deferred message boxes, which
// free themselves when closed. Main thread only.

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "controls/arrondis/Arrondissable.h"
#include "controls/cadres/Cadre.h"
#include "controls/dialogues/RangeeBoutons.h"
#include "controls/fiches/Constructeurs.h"
#include "controls/skin/Skinnable.h"
#include "controls/titres/PanelTitre.h"

class TAttenteImbriquee;
class TBRbsSkinButton;
class TGraphique;

// The colours of the plain box ("Violette").
inline constexpr TColor CouleurClaireBoite = 0xE5B8D4;
inline constexpr TColor CouleurFonceeBoite = 0xB3508D;

// A frame class: its name and how to build one on a parent.
struct TClasseCadre {
  const char* Nom = nullptr;
  std::function<TBRCustomFrame*(QWidget* parent)> Creer;
  explicit operator bool() const { return Nom && Creer; }
};
template <class T>
TClasseCadre ClasseCadre() {
  return {T::NomClasse, [](QWidget* parent) -> TBRCustomFrame* { return Fabriquer<T>(parent); }};
}

class TBRCustomBoiteDeDialogue : public QWidget,
                                 public TImplementeArrondissable,
                                 public TImplementeSkinnable<TBRCustomSkinnable> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomBoiteDeDialogue";
  static constexpr int BordureBoite = 8;
  static constexpr int LargeurSansCadre = 300;
  static constexpr int HauteurSansCadre = 100;

  explicit TBRCustomBoiteDeDialogue(QWidget* parent = nullptr);
  ~TBRCustomBoiteDeDialogue() override;
  virtual const char* ClassName() const { return NomClasse; }

  // Builds the box; a frame class that fails passes its failure on.
  virtual void Initialiser(TBRBDBoutons boutons, const QString& caption, const TClasseCadre& classeCadre,
                           const TGraphique* image, TBRbsSkinData* skinData);

  // The content's size (see the header's comment).
  int ClientWidth() const;
  void SetClientWidth(int largeur);
  int ClientHeight() const;
  void SetClientHeight(int hauteur);
  // The form's own client area (inside the border).
  int FormClientWidth() const { return width() - 2 * BordureBoite; }
  int FormClientHeight() const { return height() - 2 * BordureBoite; }
  // Fixed by the box: they read "Inutilisé" and ignore what is written.
  QString Color() const;
  void SetColor(const QString&) {}
  QString BorderStyle() const { return Color(); }
  void SetBorderStyle(const QString&) {}
  QString BorderIcons() const { return Color(); }
  void SetBorderIcons(const QString&) {}
  QString BorderWidth() const { return Color(); }
  void SetBorderWidth(const QString&) {}
  TColor CouleurBoite() const { return FCouleur; }
  void SetCouleurBoite(TColor couleur);

  TBRCustomPanelTitre* PanelTitre() const { return FPanelTitre; }
  TBRCustomPanelArrondi* PanelArrondi() const { return FPanelArrondi; }
  QWidget* PanelBoutons() const { return FPanelBoutons; }
  TBRCustomFrame* Cadre() const { return FCadre; }
  // The class name of the current frame; null without one.
  const char* ClassOfCadre() const;
  void SetClassOfCadre(const TClasseCadre& classe);
  // The content panel's inner border.
  int BorderWidthContenu() const { return FBorderWidthContenu; }
  void SetBorderWidthContenu(int largeur);

  bool AvecTitre() const { return FAvecTitre; }
  void SetAvecTitre(bool valeur);
  QString IdentifiantAide() const { return FIdentifiantAide; }
  void SetIdentifiantAide(const QString& identifiant) { FIdentifiantAide = identifiant; }
  bool NePasEnregistrer() const { return FNePasEnregistrer; }
  void SetNePasEnregistrer(bool valeur) { FNePasEnregistrer = valeur; }

  QString Caption() const;
  void SetCaption(const QString& caption);
  bool Aide() const;
  void SetAide(bool valeur);
  bool Configuration() const;
  void SetConfiguration(bool valeur);
  bool BoutonFermerTitre() const;
  void SetBoutonFermerTitre(bool valeur);
  void SetImage(const TGraphique* image);

  TBRFlatBoutonImage* GetBoutonPersoTitre(const QString& nom) const;
  virtual void AjouterBoutonTitre(int position, const QString& nom);
  virtual void SupprimerBoutonTitre(const QString& nom);

  // The button row.
  TBRBDBoutons Boutons() const { return FBoutons; }
  void SetBoutons(TBRBDBoutons boutons);
  TBRbsSkinButton* Bouton(TBRBDBouton bouton) const;
  int LargeurBouton(TBRBDBouton bouton) const;
  QString LibelleBouton(TBRBDBouton bouton) const;
  bool GetBoutonActif(TBRBDBouton bouton) const;
  void SetBoutonActif(TBRBDBouton bouton, bool actif);
  TNotifyEvent GetOnBoutonClick(TBRBDBouton bouton) const;
  void SetOnBoutonClick(TBRBDBouton bouton, TNotifyEvent evenement);
  void DonnerFocusBouton(TBRBDBouton bouton);
  TBRBDBouton BoutonChoisi() const { return FBoutonChoisi; }
  void AjusterBoutons();
  void PlacerBoutons();
  void AjusterTaille();
  // A click on that standard button.
  void CliquerBouton(TBRBDBouton bouton);

  virtual int ShowModal();
  // Whether the box is in its modal loop now.
  bool EstAfficheModal() const { return FAttenteModale != nullptr; }
  // The base shows the box modally whatever `modal` says.
  virtual void Afficher(bool modal);
  virtual void Resize();

  TNotifyEvent OnBoutonAideTitreClick;
  TNotifyEvent OnBoutonFermerTitreClick;
  TNotifyEvent OnBoutonConfigutationTitreClick;
  TNotifyEvent OnShow;

  // Called from inside each modal loop once it runs (tests answer there).
  static std::function<void(TBRCustomBoiteDeDialogue*)>& CrochetAffichageModal();

 protected:
  virtual TBRCustomPanelTitre* CreerPanelTitre();
  // The band's buttons, hooks and layout, shared by every box.
  void ReglerPanelTitre(TBRCustomPanelTitre* bandeau);
  // Creates one standard button on the row's panel; may raise (the button is then dropped).
  virtual TBRbsSkinButton* CreerBoutonStandard(TBRBDBouton bouton);
  virtual void InitialiserSkin(TBRbsSkinData* skinData);
  bool AvecSkinData();
  void AjusterClientRect(QRect& rectangle) const;

  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

  void AideTitre();
  void FermerTitre();
  void Echappement();

 private:
  void CreerBoutons();
  void CreerBouton(TBRBDBouton bouton);
  void LibererBoutons();
  void CommencerDeplacement(QPoint global);
  void PlacerContenu();

  QPointer<TBRCustomPanelTitre> FPanelTitre;
  bool FAvecTitre = true;
  QPointer<TBRCustomPanelArrondi> FPanelArrondi;
  QPointer<TBRCustomFrame> FCadre;
  TBRBDBoutons FBoutons;
  QPointer<QWidget> FPanelBoutons;
  std::array<QPointer<TBRbsSkinButton>, NombreBoutonsDialogue> FTabBoutons{};
  std::array<int, NombreBoutonsDialogue> FLargeursBoutons{};
  std::array<TNotifyEvent, NombreBoutonsDialogue> FOnBoutonClick{};
  std::array<bool, NombreBoutonsDialogue> FBoutonsActifs{};
  std::array<QString, NombreBoutonsDialogue> FLibellesBoutons{};
  TBRBDBouton FBoutonChoisi = BRBAucun;
  bool FNePasEnregistrer = false;
  QString FIdentifiantAide;
  int FBorderWidthContenu = 0;
  TColor FCouleur = CouleurClaireBoite;
  QRegion FRegionFenetre;
  bool FCalculHauteur = false;
  bool FCalculLargeur = false;
  bool FInitialise = false;
  bool FEnResize = false;
  TAttenteImbriquee* FAttenteModale = nullptr;
  bool FGlissement = false;
  QPoint FDecalageGlissement;
};

// The box with the usual properties.
class TBRBoiteDeDialogueGenerale : public TBRCustomBoiteDeDialogue {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRBoiteDeDialogueGenerale";
  using TBRCustomBoiteDeDialogue::TBRCustomBoiteDeDialogue;
  const char* ClassName() const override { return NomClasse; }
};

// The box in its skin data's colours, its band active with the window.
class TBRCustomSkinBoiteDeDialogue : public TBRBoiteDeDialogueGenerale {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomSkinBoiteDeDialogue";
  using TBRBoiteDeDialogueGenerale::TBRBoiteDeDialogueGenerale;
  const char* ClassName() const override { return NomClasse; }
  void Initialiser(TBRBDBoutons boutons, const QString& caption, const TClasseCadre& classeCadre,
                   const TGraphique* image, TBRbsSkinData* skinData) override;
  void SuivreActivation();

 protected:
  TBRCustomPanelTitre* CreerPanelTitre() override;
  void InitialiserSkin(TBRbsSkinData* skinData) override;
  void changeEvent(QEvent* evenement) override;
};

class TBRSkinBoiteDeDialogue : public TBRCustomSkinBoiteDeDialogue {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinBoiteDeDialogue";
  using TBRCustomSkinBoiteDeDialogue::TBRCustomSkinBoiteDeDialogue;
  const char* ClassName() const override { return NomClasse; }
};

// The nearest parent of `controle` that is a dialog box; null when none.
TBRCustomBoiteDeDialogue* TrouverBoiteDeDialogue(QWidget* controle);
