#pragma once
// The product's push button (TBRbsSkinButton): its face drawn from the skin
// element "button" of its skin data (the unskinned face without one, or
// when the element's state rectangle cannot be read), a glyph strip beside
// the caption, default, cancel and modal-result behaviour, toggles grouped
// by GroupIndex among the buttons of one parent, a width given by the
// graphic charter, and alignment groups kept side by side.
//
// The logic is in TEtatBoutonSkin and TDispositionBoutonSkin. Enter and
// Escape are offered to the buttons of the focused widget's window before
// that widget sees them, and so are the captions' accelerators (Alt + the
// letter, or the letter alone when the focused widget takes no text): one
// application-wide filter, installed by the first button. Each button
// follows the application's focus changes to know whether it is the active
// one (the one Enter clicks). Main thread only.

#include <QAction>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "controls/affichage/UtilitairesAffichage.h"
#include "controls/boutons/EtatBoutonSkin.h"
#include "controls/images/Graphique.h"
#include "controls/moteurskin/DessinSkin.h"
#include "controls/skin/Skinnable.h"

using TNotifyEvent = std::function<void(QObject*)>;

// The system colours of the unskinned face.
inline constexpr TColor clBtnFaceBouton = 0xF0F0F0;
inline constexpr TColor clBtnShadowBouton = 0xA0A0A0;
// The unskinned face: frame of both highlighted looks, fill pressed, fill hot or focused.
inline constexpr TColor CouleurCadreBoutonEnfonce = 0x800000;
inline constexpr TColor CouleurFondBoutonEnfonce = 0xB59385;
inline constexpr TColor CouleurFondBoutonSurvol = 0xD2BDB6;

class TBRbsSkinButton : public QWidget, public TControleSkinPack, public TImplementeSkinnable<TBRBSCustomSkinnable> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRbsSkinButton";
  explicit TBRbsSkinButton(QWidget* parent = nullptr);
  ~TBRbsSkinButton() override;

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  bool UseSkinSize() const { return FUseSkinSize; }
  void SetUseSkinSize(bool valeur);
  bool AllowAllUp() const { return FEtat.AllowAllUp(); }
  void SetAllowAllUp(bool valeur) { FEtat.SetAllowAllUp(valeur); }
  bool CanFocused() const { return FEtat.CanFocused(); }
  void SetCanFocused(bool valeur);
  bool Down() const { return FEtat.Down(); }
  // Repaints; down in a group without AllowAllUp raises the group's others.
  void SetDown(bool bas);
  int GroupIndex() const { return FEtat.GroupIndex(); }
  void SetGroupIndex(int groupe);
  const TGraphique& Glyph() const { return FGlyph; }
  // A copy of the picture (empty: no glyph); magenta is transparent.
  void SetGlyph(const TGraphique& glyphe);
  int NumGlyphs() const { return FEtat.NumGlyphs(); }
  void SetNumGlyphs(int n);
  int Margin() const { return FEtat.Margin(); }
  void SetMargin(int marge);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int espace);
  TLayoutBouton Layout() const { return FLayout; }
  void SetLayout(TLayoutBouton layout);
  bool Default() const { return FDefault; }
  void SetDefault(bool valeur);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool valeur) { FCancel = valeur; }
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int resultat) { FModalResult = resultat; }
  bool CharteGraphique() const { return FCharteGraphique; }
  void SetCharteGraphique(bool valeur);
  TGroupeAlignement GroupeAlignement() const { return FGroupeAlignement; }
  void SetGroupeAlignement(TGroupeAlignement valeur);
  int GroupeAlignementIndex() const { return FGroupeAlignementIndex; }
  void SetGroupeAlignementIndex(int index);
  // The button's action: run by a click without OnClick; its icon becomes
  // the glyph when the button has none.
  QAction* Action() const { return FAction; }
  void SetAction(QAction* action);
  // How captions are measured for the charter (tests give their own);
  // none: in the button's font.
  void SetMesureTexte(TMesureTexte mesure);

  TNotifyEvent OnClick;

  const TEtatBoutonSkin& Etat() const { return FEtat; }
  // The button's action: the form's modal result (with CanFocused), then
  // OnClick or the action.
  virtual void DeclencherClic();
  // The platform's click: DeclencherClic.
  void Click() { DeclencherClic(); }
  // The charter width applied again.
  void AppliquerCharte();
  // Enter or Escape offered by the window (true: handled).
  bool CleDialogue(int touche, Qt::KeyboardModifiers modificateurs);
  // An accelerator offered by the window (true: handled).
  bool CaractereDialogue(QChar caractere);
  // The focus moved to `nouveau` in this button's window.
  void FocusChange(QWidget* nouveau);

  // Where the glyph and the caption go in `rectangle`, for this button.
  TDispositionBouton Disposition(const QRect& rectangle, const QFont& police) const;
  // The focus frame of the skinned face for the look painted last; empty before.
  QRect CadreFocus() const { return FCadreFocus; }
  // The skinned face's font and text colour for a state (enabled or not).
  void PoliceFace(const TElementSkin& element, bool actif, bool enfonce, QFont& police, TColor& couleur) const;

 protected:
  // Draws the skinned face of one state into `image` (button-sized).
  virtual void DessinerFaceSkin(QImage& image, const QRect& source, bool actif, bool enfonce);

  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void keyReleaseEvent(QKeyEvent* evenement) override;
  void focusInEvent(QFocusEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

 private:
  void Appliquer(const TActionBouton& action);
  void DisposerGroupeAlignement();
  QList<TBRbsSkinButton*> Freres() const;
  void DessinerFaceSansSkin(QPainter& peintre);
  void DessinerGlypheEtTexte(QPainter& peintre, const QRect& rectangle, bool enfonce, bool actif,
                             const QFont& police, TColor couleur);
  void ActionChangee();
  void AppliquerFocusPolicy();

  TEtatBoutonSkin FEtat;
  QString FCaption;
  TGraphique FGlyph{TClasseGraphique::Bitmap};
  bool FUseSkinSize = true;
  int FSpacing = 0;
  TLayoutBouton FLayout = TLayoutBouton::blGlyphLeft;
  bool FDefault = false;
  bool FCancel = false;
  int FModalResult = 0;
  bool FCharteGraphique = true;
  TGroupeAlignement FGroupeAlignement = TGroupeAlignement::gaDroite;
  int FGroupeAlignementIndex = -1;
  QPointer<QAction> FAction;
  QMetaObject::Connection FConnexionAction;
  TMesureTexte FMesureTexte;
  QRect FCadreFocus;
};

// The modal result of a form: a property of the window that closes it.
int ModalResultFenetre(const QWidget* fenetre);
void SetModalResultFenetre(QWidget* fenetre, int resultat);
