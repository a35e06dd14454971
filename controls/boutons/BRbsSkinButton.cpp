/*
 * Runs a skinned push button from input to picture. Mouse and key events go to FEtat, which
 * answers with an action that Appliquer turns into a Down change, a click or both; DeclencherClic
 * then sets the window's modal result and calls the handler. One application-wide filter offers
 * Enter, Escape and accelerators to the buttons of a window before the focused widget gets them.
 * Caption and font changes can refit the width and realign the sibling buttons of the same group.
 * Painting picks a state from the skin, or draws a plain face when the skin gives none.
 */
#include "controls/boutons/BRbsSkinButton.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr const char* ProprieteModalResult = "ModalResult";

// The accelerator of a caption: the character after a single "&", or none.
QChar AccelerateurCaption(const QString& caption) {
  // A doubled "&" is a literal one and is skipped as a pair: "A && &B" gives B. An "&" at the very
  // end has no character after it and counts for nothing.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1];
    ++i;
  }
  return {};
}

bool PrendDuTexte(const QWidget* w) { return w && w->testAttribute(Qt::WA_InputMethodEnabled); }

QList<TBRbsSkinButton*> BoutonsFenetre(QWidget* fenetre) {
  QList<TBRbsSkinButton*> boutons;
  if (!fenetre) return boutons;
  for (TBRbsSkinButton* b : fenetre->findChildren<TBRbsSkinButton*>())
    if (b->window() == fenetre) boutons << b;
  return boutons;
}

// Enter, Escape and the accelerators offered to the buttons of the focused
// widget's window before the widget itself.
class TFiltreTouchesDialogue : public QObject {
 public:
  using QObject::QObject;
  static void Installer() {
    // The property on the application makes the filter unique however many buttons are created.
    if (!qApp || qApp->property("kvFiltreTouchesDialogue").toBool()) return;
    qApp->setProperty("kvFiltreTouchesDialogue", true);
    qApp->installEventFilter(new TFiltreTouchesDialogue(qApp));
  }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (evenement->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(objet);
    if (!widget) return false;
    // With no focused widget, the window itself is taken as the receiver.
    QWidget* focalise = QApplication::focusWidget();
    // Once per key: when it reaches the widget that receives it first.
    if (widget != (focalise ? focalise : widget->window())) return false;
    const auto* touche = static_cast<QKeyEvent*>(evenement);
    const int cle = touche->key();
    if (cle == Qt::Key_Return || cle == Qt::Key_Enter || cle == Qt::Key_Escape) {
      // Weak pointers, because the click of one button can destroy others in the list.
      for (const QPointer<TBRbsSkinButton> b : BoutonsFenetre(widget->window()))
        if (b && b->CleDialogue(cle, touche->modifiers())) return true;
      // No button took the key, so it goes on to the focused widget.
      return false;
    }
    const QString texte = touche->text();
    if (texte.size() != 1 || !texte[0].isPrint()) return false;
    // In a widget that takes text, a plain letter is typing and only Alt makes it an accelerator;
    // elsewhere the letter alone is enough.
    if (!(touche->modifiers() & Qt::AltModifier) && PrendDuTexte(focalise)) return false;
    for (const QPointer<TBRbsSkinButton> b : BoutonsFenetre(widget->window()))
      if (b && b->CaractereDialogue(texte[0])) return true;
    return false;
  }
};

}  // namespace

int ModalResultFenetre(const QWidget* fenetre) {
  // A window that never received a result reads as 0.
  return fenetre ? fenetre->property(ProprieteModalResult).toInt() : 0;
}

void SetModalResultFenetre(QWidget* fenetre, int resultat) {
  if (!fenetre) return;
  fenetre->setProperty(ProprieteModalResult, resultat);
  // The property is written first, so code run by done() already finds the result. Zero only
  // resets the property and leaves the dialog open.
  if (auto* dialogue = qobject_cast<QDialog*>(fenetre); dialogue && resultat != 0) dialogue->done(resultat);
}

TBRbsSkinButton::TBRbsSkinButton(QWidget* parent)
    : QWidget(parent), TControleSkinPack(QStringLiteral("button")), TImplementeSkinnable(this) {
  setFont(TBRRetaillageObjet::PoliceCharte(false));
  resize(75, TBRRetaillageObjet::HauteurBoutonCharte);
  AppliquerFocusPolicy();
  FEtat.SetActif(FDefault);
  TFiltreTouchesDialogue::Installer();
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* nouveau) {
    // Focus moving to another window, or to none, leaves the active state unchanged.
    if (nouveau && nouveau->window() == window()) FocusChange(nouveau);
  });
}

TBRbsSkinButton::~TBRbsSkinButton() = default;

void TBRbsSkinButton::AppliquerFocusPolicy() { setFocusPolicy(FEtat.CanFocused() ? Qt::TabFocus : Qt::NoFocus); }

void TBRbsSkinButton::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  AppliquerCharte();
  update();
}

void TBRbsSkinButton::SetUseSkinSize(bool valeur) {
  FUseSkinSize = valeur;
  update();
}

void TBRbsSkinButton::SetCanFocused(bool valeur) {
  FEtat.SetCanFocused(valeur);
  AppliquerFocusPolicy();
}

void TBRbsSkinButton::SetDown(bool bas) {
  // This button changes first; then only the siblings of the same group that are down are
  // released.
  FEtat.SetDownSeul(bas);
  update();
  if (!FEtat.LeverAutresDuGroupe()) return;
  for (TBRbsSkinButton* autre : Freres())
    if (autre != this && autre->GroupIndex() == GroupIndex() && autre->Down()) autre->SetDown(false);
}

void TBRbsSkinButton::SetGroupIndex(int groupe) {
  FEtat.SetGroupIndex(groupe);
  AppliquerFocusPolicy();
}

void TBRbsSkinButton::SetGlyph(const TGraphique& glyphe) {
  // The copy keeps the transparency settings below from touching the caller's picture. An empty
  // picture is replaced by an empty bitmap.
  FGlyph = glyphe.EstVide() ? TGraphique(TClasseGraphique::Bitmap) : glyphe.Copie();
  if (!FGlyph.EstVide()) {
    FGlyph.SetTransparent(true);
    FGlyph.SetTransparentColor(clFuchsia);
  }
  update();
}

void TBRbsSkinButton::SetNumGlyphs(int n) {
  FEtat.SetNumGlyphs(n);
  update();
}

void TBRbsSkinButton::SetMargin(int marge) {
  if (FEtat.SetMargin(marge)) update();
}

void TBRbsSkinButton::SetSpacing(int espace) {
  if (espace == FSpacing) return;
  FSpacing = espace;
  update();
}

void TBRbsSkinButton::SetLayout(TLayoutBouton layout) {
  if (layout == FLayout) return;
  FLayout = layout;
  update();
}

void TBRbsSkinButton::SetDefault(bool valeur) {
  FDefault = valeur;
  // As the form tells its buttons of its active control; this one alone
  // when it cannot take the focus (it then knows from its creation).
  QWidget* actif = window()->focusWidget();
  // FocusChange reads FDefault, so the new value must be stored before it is called.
  if (!FEtat.CanFocused()) return FocusChange(actif);
  for (TBRbsSkinButton* b : BoutonsFenetre(window())) b->FocusChange(actif);
}

void TBRbsSkinButton::SetCharteGraphique(bool valeur) {
  if (valeur == FCharteGraphique) return;
  FCharteGraphique = valeur;
  AppliquerCharte();
}

void TBRbsSkinButton::SetGroupeAlignement(TGroupeAlignement valeur) {
  if (valeur == FGroupeAlignement) return;
  FGroupeAlignement = valeur;
  if (FGroupeAlignementIndex == -1) return;
  // The siblings' fields are written directly and nothing moves here; the new alignment is used at
  // the next DisposerGroupeAlignement. Index -1 stands for no group.
  for (TBRbsSkinButton* b : Freres())
    if (b != this && b->FGroupeAlignementIndex == FGroupeAlignementIndex) b->FGroupeAlignement = valeur;
}

void TBRbsSkinButton::SetGroupeAlignementIndex(int index) {
  if (index == FGroupeAlignementIndex) return;
  FGroupeAlignementIndex = index;
  if (index != -1) DisposerGroupeAlignement();
}

void TBRbsSkinButton::SetAction(QAction* action) {
  // The former action must be disconnected, or its changes would still reach this button.
  if (FConnexionAction) disconnect(FConnexionAction);
  FAction = action;
  if (action) FConnexionAction = connect(action, &QAction::changed, this, &TBRbsSkinButton::ActionChangee);
  ActionChangee();
}

void TBRbsSkinButton::ActionChangee() {
  // A glyph already present is kept; the action's icon only fills an empty one.
  if (!FAction || !FGlyph.EstVide() || FAction->icon().isNull()) return;
  const QList<QSize> tailles = FAction->icon().availableSizes();
  const QSize taille = tailles.isEmpty() ? QSize(16, 16) : tailles.first();
  QImage image(taille, QImage::Format_RGB32);
  // The background is fuchsia because SetGlyph makes that colour transparent. The image has no
  // alpha channel, so the icon must be painted over it.
  image.fill(PixelCouleur(clFuchsia));
  QPainter p(&image);
  FAction->icon().paint(&p, QRect(QPoint(0, 0), taille));
  // The painter has to let go of the image before it is handed over as a glyph.
  p.end();
  SetGlyph(TGraphique(TClasseGraphique::Bitmap, image));
}

void TBRbsSkinButton::SetMesureTexte(TMesureTexte mesure) {
  FMesureTexte = std::move(mesure);
  AppliquerCharte();
}

void TBRbsSkinButton::DeclencherClic() {
  // Setting the modal result can close the dialog and run handlers that destroy this button, hence
  // the check before members are used again.
  const QPointer<TBRbsSkinButton> garde(this);
  // Even a zero FModalResult is written, which clears the result left by an earlier click. A
  // button that cannot take the focus leaves the window's result alone.
  if (FEtat.CanFocused()) SetModalResultFenetre(window(), FModalResult);
  if (!garde) return;
  // The handler takes precedence: the action is triggered only when OnClick is empty.
  if (OnClick) OnClick(this);
  else if (FAction) FAction->trigger();
}

void TBRbsSkinButton::AppliquerCharte() {
  if (!FCharteGraphique) return;
  const int largeurTexte =
      FMesureTexte ? FMesureTexte(FCaption) : TBRRetaillageObjet::LargeurTexteSelonPolice(font(), FCaption);
  const int w = TDispositionBoutonSkin::LargeurCharte(largeurTexte, FCaption.size());
  if (w == width()) return;
  const int ancienne = width();
  // Moving left by the growth keeps the right edge in place: at x 100, going from 75 to 95 pixels
  // wide gives x 80, and the edge stays at 175.
  if (FGroupeAlignement == TGroupeAlignement::gaDroite) move(x() + ancienne - w, y());
  resize(w, height());
  // Comes after the resize because the group layout reads the current widths.
  if (FGroupeAlignementIndex != -1) DisposerGroupeAlignement();
}

QList<TBRbsSkinButton*> TBRbsSkinButton::Freres() const {
  // Without a parent the button is its own only sibling, so the group loops still work.
  if (!parentWidget()) return {const_cast<TBRbsSkinButton*>(this)};
  return parentWidget()->findChildren<TBRbsSkinButton*>(Qt::FindDirectChildrenOnly);
}

void TBRbsSkinButton::DisposerGroupeAlignement() {
  QList<TBRbsSkinButton*> groupe;
  QList<TDispositionBoutonSkin::TMembre> membres;
  // `groupe` and `membres` are filled in step, so one index names the same button in both lists
  // and in `gauches`. This button's position goes along as the reference member. Only the left
  // changes; each top is kept.
  for (TBRbsSkinButton* b : Freres())
    if (b->FGroupeAlignementIndex == FGroupeAlignementIndex) {
      groupe << b;
      membres << TDispositionBoutonSkin::TMembre{b->x(), b->width()};
    }
  const QList<int> gauches = TDispositionBoutonSkin::DisposerGroupe(membres, groupe.indexOf(this), FGroupeAlignement);
  for (qsizetype i = 0; i < groupe.size(); ++i)
    if (groupe[i]->x() != gauches[i]) groupe[i]->move(gauches[i], groupe[i]->y());
}

bool TBRbsSkinButton::CleDialogue(int touche, Qt::KeyboardModifiers modificateurs) {
  const bool entree = touche == Qt::Key_Return || touche == Qt::Key_Enter;
  const bool sansMaj = !(modificateurs & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  const bool peutFocus = isVisible() && isEnabled();
  // Enter goes to the active button whatever the modifiers. Escape goes to a cancel button, and
  // only when no Shift, Ctrl or Alt is held and the button is visible, enabled and focusable.
  if ((entree && FEtat.Actif() && isEnabled()) ||
      (touche == Qt::Key_Escape && FCancel && FEtat.CanFocused() && sansMaj && peutFocus)) {
    DeclencherClic();
    return true;
  }
  return false;
}

bool TBRbsSkinButton::CaractereDialogue(QChar caractere) {
  const QChar accel = AccelerateurCaption(FCaption);
  // Case is ignored, so "&Fermer" answers to both f and F.
  if (accel.isNull() || accel.toUpper() != caractere.toUpper()) return false;
  if (!isVisible() || !isEnabled() || !FEtat.CanFocused()) return false;
  // The focus moves before the click, so the widget being left handles its loss of focus before
  // the click handler runs.
  setFocus(Qt::ShortcutFocusReason);
  DeclencherClic();
  return true;
}

void TBRbsSkinButton::FocusChange(QWidget* nouveau) {
  // A button of this class that gains the focus becomes the active one and the others give way, so
  // Enter presses the focused button. When the focus is on anything else, the default button is
  // active again.
  if (qobject_cast<TBRbsSkinButton*>(nouveau)) FEtat.SetActif(nouveau == this);
  else FEtat.SetActif(FDefault);
}

void TBRbsSkinButton::Appliquer(const TActionBouton& action) {
  const QPointer<TBRbsSkinButton> garde(this);
  // Down changes before the click, so a handler reads the new state. The weak pointer covers a
  // button destroyed in between.
  if (action.ChangerDown) SetDown(action.NouveauDown);
  if (garde && action.Clic) DeclencherClic();
}

void TBRbsSkinButton::mousePressEvent(QMouseEvent* evenement) {
  if (evenement->button() != Qt::LeftButton) return QWidget::mousePressEvent(evenement);
  if (FEtat.CanFocused() && !hasFocus()) {
    setFocus(Qt::MouseFocusReason);
    // If the focus could not be taken, for instance because a handler moved it elsewhere, the
    // press is dropped.
    if (!hasFocus()) return;
  }
  Appliquer(FEtat.MouseDown());
}

void TBRbsSkinButton::mouseReleaseEvent(QMouseEvent* evenement) {
  if (evenement->button() != Qt::LeftButton || !FEtat.Presse()) return QWidget::mouseReleaseEvent(evenement);
  // The state is told whether the release fell inside the button, the pointer being free to leave
  // it while the mouse is held.
  Appliquer(FEtat.MouseUp(rect().contains(evenement->position().toPoint())));
}

void TBRbsSkinButton::keyPressEvent(QKeyEvent* evenement) {
  const bool espace = evenement->key() == Qt::Key_Space;
  const bool entree = evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter;
  if (!FEtat.CanFocused() || !(espace || entree)) return QWidget::keyPressEvent(evenement);
  Appliquer(FEtat.ToucheEnfoncee(espace, entree));
}

void TBRbsSkinButton::keyReleaseEvent(QKeyEvent* evenement) {
  // A held key also sends auto-repeat releases; only the real one counts.
  if (evenement->key() != Qt::Key_Space || evenement->isAutoRepeat() || !FEtat.CanFocused())
    return QWidget::keyReleaseEvent(evenement);
  Appliquer(FEtat.ToucheRelachee(true));
}

void TBRbsSkinButton::focusInEvent(QFocusEvent* evenement) {
  QWidget::focusInEvent(evenement);
  if (FEtat.CanFocused()) update();
}

void TBRbsSkinButton::focusOutEvent(QFocusEvent* evenement) {
  QWidget::focusOutEvent(evenement);
  // The state learns of the loss before the repaint, so a press in progress is not left hanging
  // over it.
  FEtat.PerteFocus();
  if (FEtat.CanFocused()) update();
}

void TBRbsSkinButton::enterEvent(QEnterEvent* evenement) {
  QWidget::enterEvent(evenement);
  FEtat.SetSurvol(true);
  // A group button that is down is not repainted when the pointer enters or leaves, though the
  // hover state is still recorded.
  if (!(GroupIndex() != 0 && Down())) update();
}

void TBRbsSkinButton::leaveEvent(QEvent* evenement) {
  QWidget::leaveEvent(evenement);
  FEtat.SetSurvol(false);
  if (!(GroupIndex() != 0 && Down())) update();
}

void TBRbsSkinButton::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  if (evenement->type() == QEvent::EnabledChange) {
    // Runs on both disabling and enabling, since the same event announces either change.
    FEtat.Desactivation();
    update();
  } else if (evenement->type() == QEvent::FontChange) {
    // The text width depends on the font, so the button is fitted again.
    AppliquerCharte();
  }
}

// ---- Painting ----

TDispositionBouton TBRbsSkinButton::Disposition(const QRect& rectangle, const QFont& police) const {
  const QSize texte = QFontMetrics(police).size(Qt::TextShowMnemonic, FCaption);
  // The picture holds its glyphs side by side: 32 pixels wide with 2 glyphs makes each 16 wide.
  // NumGlyphs must not be 0.
  const QSize glyphe = FGlyph.EstVide() ? QSize() : QSize(FGlyph.Width() / NumGlyphs(), FGlyph.Height());
  return TDispositionBoutonSkin::CalculerDispositionBouton(rectangle, glyphe, texte, Margin(), FSpacing, FLayout);
}

void TBRbsSkinButton::DessinerGlypheEtTexte(QPainter& peintre, const QRect& rectangle, bool enfonce, bool actif,
                                            const QFont& police, TColor couleur) {
  QFont dessin = police;
  // Set before the layout, so that the text is measured with the very font that draws it.
  dessin.setStyleStrategy(QFont::NoAntialias);
  TDispositionBouton d = Disposition(rectangle, dessin);
  if (enfonce) {
    // Glyph and text shift together by one pixel to show the press.
    d.Glyphe += QPoint(1, 1);
    d.Texte += QPoint(1, 1);
  }
  peintre.save();
  peintre.setBrush(Qt::NoBrush);
  if (!FCaption.isEmpty()) {
    const QSize texte = QFontMetrics(dessin).size(Qt::TextShowMnemonic, FCaption);
    peintre.setFont(dessin);
    peintre.setPen(CouleurQt(couleur));
    peintre.drawText(QRect(d.Texte, QSize(texte.width() + 2, texte.height())),
                     Qt::AlignCenter | Qt::TextShowMnemonic, FCaption);
  }
  if (!FGlyph.EstVide()) {
    const int gw = FGlyph.Width() / NumGlyphs();
    const int index = TEtatBoutonSkin::IndexGlyphe(enfonce, actif, isEnabled(), NumGlyphs());
    // Glyph indexes start at 1: index 3 with 16-pixel glyphs reads from x 32. A cell that falls
    // outside the picture is not drawn.
    const QRect source((index - 1) * gw, 0, gw, FGlyph.Height());
    if (TDessinSkin::RectangleValide(&FGlyph, source))
      peintre.drawImage(d.Glyphe, TDessinSkin::PartieTransparente(FGlyph, source));
  }
  peintre.restore();
}

void TBRbsSkinButton::DessinerFaceSansSkin(QPainter& peintre) {
  const bool enfonce = FEtat.AspectEnfonce(hasFocus());
  const bool enAvant = FEtat.Survol() || hasFocus();
  TColor cadre = clBtnShadowBouton, fond = clBtnFaceBouton;
  // Pressed wins over hover, and keyboard focus gives the same face as hover.
  if (enfonce) {
    cadre = CouleurCadreBoutonEnfonce;
    fond = CouleurFondBoutonEnfonce;
  } else if (enAvant) {
    cadre = CouleurCadreBoutonEnfonce;
    fond = CouleurFondBoutonSurvol;
  }
  peintre.fillRect(rect(), CouleurQt(fond));
  peintre.setPen(CouleurQt(cadre));
  peintre.setBrush(Qt::NoBrush);
  // A one-pixel pen draws one pixel past the given width and height, so the rectangle is reduced
  // to keep the frame visible.
  peintre.drawRect(rect().adjusted(0, 0, -1, -1));
  DessinerGlypheEtTexte(peintre, rect(), enfonce, FEtat.Survol(), font(),
                        isEnabled() ? TColor(clBlack) : clBtnShadowBouton);
}

void TBRbsSkinButton::PoliceFace(const TElementSkin& element, bool actif, bool enfonce, QFont& police,
                                 TColor& couleur) const {
  police = font();
  // The skin's font is used only if the skin asks for it and the element names one; otherwise the
  // widget's font stays. The colours below come from the element either way.
  if (Skinnable() && Skinnable()->GetUseSkinFont() && !element.Police.Nom.isEmpty()) {
    police = TDessinSkin::Police(element.Police);
  }
  // Tested first, so a disabled button is neither bold nor in the hover colour, even under the
  // pointer.
  if (!isEnabled()) {
    const TBRbsSkinData* skin = SkinData();
    couleur = skin ? skin->SkinJeuxCouleurs().CouleurMoyen1 : clBtnShadowBouton;
  } else if (actif && enfonce) {
    couleur = element.CouleurEnfonce;
    police.setBold(true);
  } else if (actif) {
    couleur = element.CouleurSurvol;
    police.setBold(true);
  } else {
    couleur = element.Police.Couleur;
  }
}

void TBRbsSkinButton::DessinerFaceSkin(QImage& image, const QRect& source, bool actif, bool enfonce) {
  const TFaceSkin face = TDessinSkin::Face(SkinData(), SkinDataName());
  if (!face) return;
  QPainter p(&image);
  TDessinSkin::DessinerEtat(p, face, source, image.rect(), !FUseSkinSize);
  const QRect& t = face.Element->Texte;
  // The text area grows with the button while its margins stay fixed: 60 pixels of text in a
  // 75-pixel source become 85 in a 100-pixel button.
  const QRect texte(t.x(), t.y(), t.width() + image.width() - source.width(),
                    t.height() + image.height() - source.height());
  QFont police;
  TColor couleur = clBlack;
  PoliceFace(*face.Element, actif, enfonce, police, couleur);
  DessinerGlypheEtTexte(p, texte, enfonce, actif, police, couleur);
}

void TBRbsSkinButton::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  const TFaceSkin face = LireFace();
  if (!face) {
    FCadreFocus = QRect();
    DessinerFaceSansSkin(peintre);
    return;
  }
  const TElementSkin& e = *face.Element;
  // An empty hot or pressed state falls back to the one before it.
  const QRect normal = e.Normal;
  const QRect survol = e.Survol.isEmpty() ? normal : e.Survol;
  // The fallbacks chain: with both hover and pressed empty, a press shows the normal picture.
  const QRect enfonce = e.Enfonce.isEmpty() ? survol : e.Enfonce;
  const bool avecInactif = !e.Inactif.isEmpty();
  const bool aspectEnfonce = FEtat.AspectEnfonce(hasFocus());
  QRect source;
  bool actif = false, presse = false;
  int marge = 1;
  // A disabled button whose skin has no inactive picture takes the usual branch and differs only
  // by its text colour and glyph.
  if (isEnabled() || !avecInactif) {
    if (aspectEnfonce) {
      source = enfonce;
      actif = presse = true;
      // The focus frame lies outside the text area by 5 pixels when pressed, 3 under the pointer
      // and 1 at rest.
      marge = 5;
    } else {
      source = FEtat.Survol() ? survol : normal;
      actif = FEtat.Survol();
      marge = FEtat.Survol() ? 3 : 1;
    }
  } else {
    source = e.Inactif;
  }
  // A state that cannot be read from the picture: the unskinned face.
  if (!TDessinSkin::RectangleValide(face.Image, source)) {
    FCadreFocus = QRect();
    DessinerFaceSansSkin(peintre);
    return;
  }
  const QRect& t = e.Texte;
  const QRect texte(t.x(), t.y(), t.width() + width() - source.width(), t.height() + height() - source.height());
  FCadreFocus = texte.adjusted(-marge, -marge, marge, marge);

  QImage fond(size(), QImage::Format_ARGB32_Premultiplied);
  fond.fill(Qt::transparent);
  {
    QPainter p(&fond);
    TBRDessinerObjet::DoTrans(p, this, false);
  }
  // The face is drawn on its own transparent image, so its see-through parts let `fond` show when
  // the two are combined.
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  DessinerFaceSkin(image, source, actif, presse);
  {
    QPainter p(&fond);
    p.drawImage(0, 0, image);
    // Drawn after the face, which would otherwise cover it.
    if (hasFocus() && FEtat.CanFocused()) TDessinSkin::DessinerCadrePointille(p, FCadreFocus, clWhite, true);
  }
  // The widget receives one finished picture, so no half-drawn stage appears.
  peintre.drawImage(0, 0, fond);
}
