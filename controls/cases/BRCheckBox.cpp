/*
 * The base class handles input, sizing and painting for check boxes and radio buttons alike, with
 * FMesures.Radio choosing the shape and TDispositionCBRB computing the geometry. Mouse, keyboard
 * and shortcut all lead to Click and then Basculer, which for a check box passes the next state to
 * SetState, and that repaints and notifies. Caption, font and wrapping changes lead to Retailler,
 * held back while the control is being constructed or read; Loaded then sizes it once.
 */
#include "controls/cases/BRCheckBox.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyleOptionFocusRect>

#include "controls/affichage/UtilitairesAffichage.h"
#include "controls/couleurs/JeuxCouleurs.h"

namespace {

QFont PoliceCBRB() {
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(8);
  return police;
}

constexpr int FormatTexteCBRB = Qt::TextShowMnemonic;

}  // namespace

TBRCustomCBRB::TBRCustomCBRB(QWidget* parent, const TMesuresCBRB& mesures) : QWidget(parent), FMesures(mesures) {
  const TJeuxCouleurs& souris = JeuCouleursSouris();
  FColor = souris.CouleurLight;
  FCouleurCoche = souris.CouleurFoncee;
  FCouleurCadre = souris.CouleurMoyen1;
  FCouleurInactif = souris.CouleurMoyen1;
  FCouleurEnfonce = souris.CouleurMoyen1;
  resize(93, 17);
  setFocusPolicy(Qt::StrongFocus);
  setFont(PoliceCBRB());
}

TBRCustomCBRB::~TBRCustomCBRB() { FEnDestruction = true; }

void TBRCustomCBRB::SetChecked(bool valeur) {
  // Setting the value it already has neither repaints nor notifies, unlike SetState, which does
  // both each time.
  if (!FEtat.SetChecked(valeur)) return;
  update();
  Notifier();
}

void TBRCustomCBRB::SetCheckedSansEvenement(bool valeur) {
  if (FEtat.SetChecked(valeur)) update();
}

void TBRCustomCBRB::SetState(TCheckBoxState valeur) {
  if (FEnDestruction) return;
  FEtat.SetState(valeur);
  update();
  Notifier();
}

void TBRCustomCBRB::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  AppliquerAccelerateur();
  if (!FEnConstruction && !FEnLecture) Retailler();
  update();
}

void TBRCustomCBRB::SetAutoSize(bool valeur) {
  FAutoSize = valeur;
  if (!FEnConstruction && !FEnLecture) Retailler();
}

void TBRCustomCBRB::SetWordWrap(bool valeur) {
  if (valeur == FWordWrap) return;
  FWordWrap = valeur;
  if (!FEnConstruction && !FEnLecture) Retailler();
}

void TBRCustomCBRB::SetTransparent(bool valeur) {
  FTransparent = valeur;
  update();
}

void TBRCustomCBRB::SetTabStop(bool valeur) {
  FTabStop = valeur;
  // Without a tab stop the control leaves the tab order but can still take focus from a click or
  // its shortcut; AfficherFocus then keeps the focus rectangle hidden.
  setFocusPolicy(valeur ? Qt::StrongFocus : Qt::ClickFocus);
}

TColor TBRCustomCBRB::Color() const {
  // Read from the parent's palette at each call, so a change there is picked up at the next paint.
  // FColor serves when there is no parent.
  if (FParentColor && parentWidget()) return CouleurPixel(parentWidget()->palette().color(QPalette::Window).rgb());
  return FColor;
}

void TBRCustomCBRB::SetColor(TColor couleur) {
  FColor = couleur;
  // Giving a colour ends the following of the parent's, which is why AppliquerSkinCBRB tests
  // ParentColor before it calls this.
  FParentColor = false;
  update();
}

void TBRCustomCBRB::SetParentColor(bool valeur) {
  FParentColor = valeur;
  update();
}

void TBRCustomCBRB::SetCouleurPolice(TColor couleur) {
  FCouleurPolice = couleur;
  update();
}

void TBRCustomCBRB::SetPolice(const QFont& police) {
  if (police == font()) return;
  // The font change comes back through changeEvent, which resizes and repaints.
  setFont(police);
}

void TBRCustomCBRB::SetCouleurCoche(TColor couleur) {
  FCouleurCoche = couleur;
  update();
}
void TBRCustomCBRB::SetCouleurCadre(TColor couleur) {
  FCouleurCadre = couleur;
  update();
}
void TBRCustomCBRB::SetCouleurFondCase(TColor couleur) {
  FCouleurFondCase = couleur;
  update();
}
void TBRCustomCBRB::SetCouleurInactif(TColor couleur) {
  FCouleurInactif = couleur;
  update();
}
void TBRCustomCBRB::SetCouleurEnfonce(TColor couleur) {
  FCouleurEnfonce = couleur;
  update();
}

void TBRCustomCBRB::Loaded() {
  FEnLecture = false;
  Retailler();
}

void TBRCustomCBRB::Click() { Basculer(); }

int TBRCustomCBRB::HauteurW() const { return QFontMetrics(font()).size(0, QStringLiteral("W")).height(); }

// Without wrapping, the text width is measured and the height is always one line. With wrapping,
// the width is the one given and the height follows the wrapped lines.
QSize TBRCustomCBRB::MesurerTexte(int largeurRetour) const {
  const QFontMetrics mesure(font());
  const int H = HauteurW();
  if (!FWordWrap) return {mesure.size(FormatTexteCBRB, FCaption).width(), H};
  if (FCaption.isEmpty()) return {largeurRetour, H};
  // The lower bound of 1 keeps the rectangle valid when the margins leave no width for text; the
  // large height leaves the wrapped lines room.
  const QRect retour = mesure.boundingRect(QRect(0, 0, std::max(largeurRetour, 1), 100000),
                                           FormatTexteCBRB | Qt::TextWordWrap, FCaption);
  // Never less than one line: with H at 14, a wrapped height of 28 gives 28 and one of 10 gives
  // 14.
  return {largeurRetour, std::max(H, retour.height())};
}

void TBRCustomCBRB::Retailler() {
  if (FEnDestruction || !FAutoSize) return;
  const bool vide = FCaption.isEmpty();
  const QSize texte = MesurerTexte(TDispositionCBRB::LargeurTexteRetaille(FMesures, width(), vide));
  const QSize taille = TDispositionCBRB::Taille(FMesures, texte.width(), texte.height(), vide);
  // With wrapping the width belongs to the caller and only the height adapts; otherwise both
  // follow the caption.
  resize(FWordWrap ? QSize(width(), taille.height()) : taille);
  update();
}

bool TBRCustomCBRB::AfficherFocus() { return FTabStop && hasFocus(); }

void TBRCustomCBRB::AppliquerAccelerateur() {
  // The old shortcut is released first, or the letter of the previous caption would go on working.
  // A caption such as "&Valider" grabs Alt+V; one without a mnemonic leaves FRaccourci at 0,
  // meaning none.
  if (FRaccourci) releaseShortcut(FRaccourci);
  FRaccourci = 0;
  const QKeySequence touche = QKeySequence::mnemonic(FCaption);
  if (!touche.isEmpty()) FRaccourci = grabShortcut(touche);
}

bool TBRCustomCBRB::event(QEvent* evenement) {
  if (evenement->type() == QEvent::Shortcut) {
    auto* raccourci = static_cast<QShortcutEvent*>(evenement);
    if (raccourci->shortcutId() != FRaccourci || !isEnabled()) return false;
    // Focus moves before the click, so the handlers it triggers run with the control already
    // focused.
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::ShortcutFocusReason);
    Click();
    return true;
  }
  return QWidget::event(evenement);
}

void TBRCustomCBRB::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  if (FEnDestruction) return;
  switch (evenement->type()) {
    case QEvent::FontChange:
      if (!FEnConstruction && !FEnLecture) Retailler();
      update();
      break;
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
      update();
      break;
    default:
      break;
  }
}

void TBRCustomCBRB::focusInEvent(QFocusEvent* evenement) {
  QWidget::focusInEvent(evenement);
  if (!FEnDestruction) update();
}

void TBRCustomCBRB::focusOutEvent(QFocusEvent* evenement) {
  QWidget::focusOutEvent(evenement);
  if (!FEnDestruction) update();
}

void TBRCustomCBRB::mousePressEvent(QMouseEvent* evenement) {
  QWidget::mousePressEvent(evenement);
  if (evenement->button() != Qt::LeftButton) return;
  FEnfonce = true;
  if (focusPolicy() != Qt::NoFocus && isEnabled()) setFocus(Qt::MouseFocusReason);
  update();
}

void TBRCustomCBRB::mouseReleaseEvent(QMouseEvent* evenement) {
  QWidget::mouseReleaseEvent(evenement);
  // Computed before FEnfonce is cleared. The release of any button clears it, so releasing another
  // one while the left is held cancels the click.
  const bool clic = FEnfonce && evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint());
  FEnfonce = false;
  update();
  if (clic && isEnabled()) Click();
}

// Qt sends this event in place of the second press; without it the second release would find
// FEnfonce false and be ignored.
void TBRCustomCBRB::mouseDoubleClickEvent(QMouseEvent* evenement) {
  // The check box takes a double click as a second click.
  mousePressEvent(evenement);
}

void TBRCustomCBRB::keyReleaseEvent(QKeyEvent* evenement) {
  QWidget::keyReleaseEvent(evenement);
  // Acts on the release and skips auto-repeat, so holding the key down toggles once.
  if (evenement->isAutoRepeat() || !AccepteClavier()) return;
  const int touche = evenement->key();
  if (touche != Qt::Key_Space && touche != Qt::Key_Return && touche != Qt::Key_Enter) return;
  if (!hasFocus() || !isEnabled()) return;
  update();
  Click();
}

void TBRCustomCBRB::paintEvent(QPaintEvent*) {
  // A paint that arrives while Peindre is still running is dropped instead of starting a second
  // one.
  if (FEnPeinture || width() <= 0 || height() <= 0) return;
  FEnPeinture = true;
  // A new QImage has undefined pixels, so Peindre has to cover the whole of it before drawing;
  // both of its background branches do.
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  Peindre(image);
  QPainter(this).drawImage(0, 0, image);
  FEnPeinture = false;
}

void TBRCustomCBRB::Peindre(QImage& image) {
  const bool actif = isEnabled();
  const bool droiteAGauche = layoutDirection() == Qt::RightToLeft;
  const bool vide = FCaption.isEmpty();
  const QSize texte = MesurerTexte(TDispositionCBRB::LargeurTextePeinture(FMesures, width()));
  const TPlanCBRB plan =
      TDispositionCBRB::Plan(FMesures, size(), HauteurW(), texte.width(), texte.height(), vide, droiteAGauche);
  {
    // The enclosing block ends this painter before DessinerHachures works on the image itself
    // further down.
    QPainter peintre(&image);
    if (FTransparent) {
      image.fill(Qt::transparent);
      TBRDessinerObjet::DoTrans(peintre, this, true);
    } else {
      peintre.fillRect(image.rect(), CouleurQt(Color()));
    }
    const QColor contour = CouleurQt(actif ? FCouleurCadre : FCouleurInactif);
    const QColor marque = CouleurQt(actif ? FCouleurCoche : FCouleurInactif);
    // A disabled box that is not pressed keeps its interior unfilled, so the background shows
    // through. While pressed, the pressed colour replaces the normal fill.
    const bool rempli = FEnfonce || actif;
    const QColor fond = CouleurQt(FEnfonce ? FCouleurEnfonce : FCouleurFondCase);
    if (FMesures.Radio) {
      peintre.setPen(contour);
      peintre.setBrush(rempli ? QBrush(fond) : QBrush(Qt::NoBrush));
      // A one-pixel outline covers one pixel more than its rectangle in each direction: a 13 × 13
      // contour is passed as 12 × 12 to fill exactly 13. The other outlines are reduced for the
      // same reason.
      peintre.drawEllipse(plan.Contour.adjusted(0, 0, -1, -1));
      if (FEtat.State() == TCheckBoxState::cbChecked) {
        peintre.setPen(marque);
        peintre.setBrush(marque);
        peintre.drawEllipse(plan.Marque.adjusted(0, 0, -1, -1));
      }
    } else {
      peintre.setPen(contour);
      peintre.setBrush(Qt::NoBrush);
      peintre.drawRect(plan.Contour.adjusted(0, 0, -1, -1));
      if (rempli) peintre.fillRect(plan.Interieur, fond);
      if (FEtat.State() == TCheckBoxState::cbChecked) peintre.fillRect(plan.Marque, marque);
    }
    peintre.setPen(CouleurQt(actif ? FCouleurPolice : FCouleurInactif));
    peintre.setFont(font());
    int format = FormatTexteCBRB | Qt::AlignTop | (droiteAGauche ? Qt::AlignRight : Qt::AlignLeft);
    format |= FWordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    peintre.drawText(plan.Texte, format, FCaption);
  }
  // The mixed state is hatched once the painter is closed, and skipped when the mark would start
  // outside the image.
  if (!FMesures.Radio && FEtat.State() == TCheckBoxState::cbGrayed && plan.Marque.left() >= 0 && plan.Marque.top() >= 0)
    TBRDessinerObjet::DessinerHachures(image, plan.Marque, 1, 3, actif ? FCouleurCoche : FCouleurInactif);
  if (AfficherFocus() && plan.FocusDroite > plan.FocusGauche && plan.FocusBas > plan.FocusHaut) {
    QPainter peintre(&image);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // FocusDroite and FocusBas lie just past the area, while a QRect built from two points
    // includes both: 20 to 80 becomes corners 20 and 79, a width of 60.
    option.rect = QRect(QPoint(plan.FocusGauche, plan.FocusHaut), QPoint(plan.FocusDroite - 1, plan.FocusBas - 1));
    option.backgroundColor = CouleurQt(Color());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &peintre, this);
  }
}

TBRCustomCheckBox::TBRCustomCheckBox(QWidget* parent) : TBRCustomCBRB(parent, TMesuresCBRB::CaseACocher()) {
  FinConstruction();
}

void TBRCustomCheckBox::Basculer() {
  // Click can also be called from code, without the enabled tests of the event handlers, so the
  // test is made here too.
  if (!isEnabled()) return;
  SetState(TEtatCBRB::SuivantCaseACocher(State(), AllowGrayed()));
  update();
}

void AppliquerSkinCBRB(TBRCustomCBRB& controle, TBRbsSkinData* skinData, bool useSkinFont, int genrePolice,
                       bool couleurEnfonce) {
  if (!skinData) return;
  const TJeuxCouleurs& jeu = skinData->SkinJeuxCouleurs();
  if (!controle.ParentColor()) controle.SetColor(jeu.CouleurLight);
  controle.SetCouleurCoche(jeu.CouleurFoncee);
  if (couleurEnfonce) controle.SetCouleurEnfonce(jeu.CouleurMoyen1);
  // Font indexes run from 0 to NombrePolices() - 1: with one font, asking for index 1 stops here,
  // leaving the colours applied and the font unchanged.
  if (!useSkinFont || genrePolice >= skinData->NombrePolices()) return;
  const TPolice& skin = skinData->GetPolice(genrePolice);
  controle.SetPolice(PoliceSelonSkin(controle.font(), skin.Police));
  // The text colour changes only when the skin defines one, and the comparison spares a repaint
  // when it is already set.
  if (skin.CouleurDefinie && controle.CouleurPolice() != skin.Couleur) controle.SetCouleurPolice(skin.Couleur);
}

TBRSkinCheckBox::TBRSkinCheckBox(QWidget* parent) : TBRCustomCheckBox(parent), TImplementeSkinnable(this) {
  // Runs when skin data is delivered, with font index 1, so the skin needs at least two fonts for
  // the caption to take one from it.
  SetOnInitialiseSkinData([this](TBRbsSkinData* skinData) {
    AppliquerSkinCBRB(*this, skinData, GetUseSkinFont(), 1, true);
  });
}
