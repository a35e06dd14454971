/*
 * Draws a title made of a bullet, a caption, an optional second picture and a line, and its
 * skinned variant. Setters store a value and ask for a repaint, and those that affect the size
 * call AjusterHauteur() first. Painting composes the whole title in an image through Peindre(),
 * then copies it to the widget. The skinned class looks its bullet up in the skin whenever size or
 * picture is asked for, and takes colours and font from InitialiserSkin().
 */
#include "lists/puces/PuceTitre.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "controls/affichage/UtilitairesAffichage.h"
#include "controls/couleurs/JeuxCouleurs.h"

namespace {

constexpr int FormatTextePuce = Qt::TextSingleLine | Qt::TextShowMnemonic;

// Measured on a fixed letter rather than the caption, so an empty title keeps the height of a text
// line.
int HauteurTextePuce(const QFont& police) { return QFontMetrics(police).size(0, QStringLiteral("W")).height(); }

}  // namespace

TBRCustomPuceTitre::TBRCustomPuceTitre(QWidget* parent)
    : QWidget(parent), FCouleurTrait(JeuCouleursSouris().CouleurMoyen1) {
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(8);
  setFont(police);
  resize(200, 17);
}

void TBRCustomPuceTitre::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  AjusterHauteur();
  update();
}

void TBRCustomPuceTitre::SetVertAutoSize(bool valeur) {
  FVertAutoSize = valeur;
  AjusterHauteur();
}

void TBRCustomPuceTitre::SetCouleurTrait(TColor couleur) {
  FCouleurTrait = couleur;
  update();
}

void TBRCustomPuceTitre::SetLargeurTrait(int largeur) {
  FLargeurTrait = std::max(0, largeur);
  update();
}

void TBRCustomPuceTitre::SetPicture(const QPixmap& image) {
  FPicture = image;
  // The skinned title sets this flag to false because its GetPuce() calls SetPicture() while
  // Peindre() is running. Going on from here would resize the widget and ask for a new repaint
  // from inside each painting, without end.
  if (!FPictureRepeint) return;
  AjusterHauteur();
  update();
}

void TBRCustomPuceTitre::SetSecondeImage(const QPixmap& image) {
  FSecondeImage = image;
  AjusterHauteur();
  update();
}

TColor TBRCustomPuceTitre::Color() const {
  if (FParentColor && parentWidget()) return CouleurPixel(parentWidget()->palette().color(QPalette::Window).rgb());
  return FColor;
}

// Choosing a colour ends the use of the parent's; InitialiserSkin() passes here too, so a skin has
// the same effect.
void TBRCustomPuceTitre::SetColor(TColor couleur) {
  FColor = couleur;
  FParentColor = false;
  update();
}

void TBRCustomPuceTitre::SetParentColor(bool valeur) {
  FParentColor = valeur;
  update();
}

void TBRCustomPuceTitre::SetTransparent(bool valeur) {
  FTransparent = valeur;
  update();
}

void TBRCustomPuceTitre::SetCouleurPolice(TColor couleur) {
  FCouleurPolice = couleur;
  update();
}

void TBRCustomPuceTitre::AjusterHauteur() {
  if (!FVertAutoSize) return;
  // A null second picture counts as height 0: a bullet of 9 and a text of 14 give 14 + 3 = 17.
  const int hauteur = TDispositionPuceTitre::Hauteur(HauteurPuce(), HauteurTextePuce(font()), FSecondeImage.height());
  if (hauteur != height()) resize(width(), hauteur);
}

QImage TBRCustomPuceTitre::Peindre() {
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  // An empty widget size gives a null image, on which no painter can be opened.
  if (image.isNull()) return image;
  QPainter peintre(&image);
  if (FTransparent) {
    image.fill(Qt::transparent);
    TBRDessinerObjet::DoTrans(peintre, this, true);
  } else {
    image.fill(CouleurQt(Color()));
  }
  const int th = HauteurTextePuce(font());
  // Measured with the same flags as the drawing below, so an "&" mark takes no width in either.
  const int tw = QFontMetrics(font()).size(FormatTextePuce, FCaption).width();
  const QPixmap puce = GetPuce();
  const bool droiteAGauche = layoutDirection() == Qt::RightToLeft;
  const TPlanPuceTitre plan = TDispositionPuceTitre::Plan(size(), th, tw, QSize(LargeurPuce(), HauteurPuce()),
                                                          FSecondeImage.size(), FLargeurTrait, droiteAGauche);
  peintre.drawPixmap(plan.Puce.topLeft(), puce);
  if (!FSecondeImage.isNull()) peintre.drawPixmap(plan.SecondeImage.topLeft(), FSecondeImage);
  // The rectangle is invalid when the line has no thickness or no room is left beside the text.
  if (plan.Trait.isValid()) peintre.fillRect(plan.Trait, CouleurQt(FCouleurTrait));
  peintre.setPen(CouleurQt(FCouleurPolice));
  peintre.setFont(font());
  peintre.drawText(plan.Texte, FormatTextePuce | Qt::AlignBottom | (droiteAGauche ? Qt::AlignRight : Qt::AlignLeft),
                   FCaption);
  return image;
}

void TBRCustomPuceTitre::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  const QImage image = Peindre();
  QPainter(this).drawImage(0, 0, image);
}

void TBRCustomPuceTitre::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  if (evenement->type() == QEvent::FontChange) AjusterHauteur();
  if (evenement->type() == QEvent::FontChange || evenement->type() == QEvent::LayoutDirectionChange) update();
}

// Skinned title.

TBRSkinPuceTitre::TBRSkinPuceTitre(QWidget* parent) : TBRPuceTitre(parent), TImplementeSkinnable(this) {
  FPictureRepeint = false;
  SetOnInitialiseSkinData([this](TBRbsSkinData* skinData) { InitialiserSkin(skinData); });
}

// Clears the earlier result first, so a failed search leaves nothing stale. It returns true even
// when the element's picture is missing: the size then comes from the skin, and GetPuce() draws a
// disc of that size.
bool TBRSkinPuceTitre::ChercherElement() {
  FElementTrouve = false;
  FRectElement = QRect();
  FImageSkin = QPixmap();
  TBRbsSkinData* skinData = GetBRSkinData();
  if (!skinData || !skinData->EstCharge()) return false;
  const TElementSkin* element = skinData->Element(QStringLiteral("puce"));
  if (!element) return false;
  FRectElement = element->Normal;
  if (const TGraphique* image = skinData->Image(element->Image)) FImageSkin = QPixmap::fromImage(image->Image());
  FElementTrouve = true;
  return true;
}

int TBRSkinPuceTitre::LargeurPuce() { return ChercherElement() ? FRectElement.width() : CotePuceParDefaut; }

int TBRSkinPuceTitre::HauteurPuce() { return ChercherElement() ? FRectElement.height() : CotePuceParDefaut; }

QPixmap TBRSkinPuceTitre::GetPuce() {
  // These two calls also run ChercherElement(), which refreshes the element, rectangle and picture
  // tested below; they must stay ahead of that test.
  const QSize taille(LargeurPuce(), HauteurPuce());
  QPixmap puce;
  if (FElementTrouve && !FImageSkin.isNull() && !FRectElement.isEmpty()) {
    // The skin's pictures are keyed on magenta.
    QImage partie = FImageSkin.toImage().copy(FRectElement).convertToFormat(QImage::Format_ARGB32);
    // The comparison masks out the alpha byte, so a pixel matches on its colour alone; the ARGB32
    // format lets it become transparent.
    const QRgb magenta = PixelCouleur(clFuchsia);
    for (int y = 0; y < partie.height(); ++y)
      for (int x = 0; x < partie.width(); ++x)
        if ((partie.pixel(x, y) & 0xFFFFFF) == (magenta & 0xFFFFFF)) partie.setPixel(x, y, qRgba(0, 0, 0, 0));
    puce = QPixmap::fromImage(partie);
  } else if (!taille.isEmpty()) {
    puce = QPixmap(taille);
    puce.fill(Qt::transparent);
    QPainter peintre(&puce);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(CouleurQt(JeuCouleursSouris().CouleurMoyen1));
    peintre.drawEllipse(QRect(QPoint(0, 0), taille));
  }
  SetPicture(puce);
  return puce;
}

void TBRSkinPuceTitre::InitialiserSkin(TBRbsSkinData* skinData) {
  ChercherElement();
  const TJeuxCouleurs& jeu = skinData->SkinJeuxCouleurs();
  SetColor(jeu.CouleurLight);
  SetCouleurTrait(jeu.CouleurMoyen1);
  // Font 2 is the third one, hence at least three are needed before reading it.
  if (GetUseSkinFont() && skinData->NombrePolices() > 2) {
    const TPolice& police = skinData->GetPolice(2);
    const QFont nouvelle = PoliceSelonSkin(font(), police.Police);
    if (nouvelle != font()) setFont(nouvelle);
    if (police.CouleurDefinie && police.Couleur != CouleurPolice()) SetCouleurPolice(police.Couleur);
  }
  AjusterHauteur();
  update();
}

void TBRSkinPuceTitre::paintEvent(QPaintEvent* evenement) {
  // Must come before the base painting: initialising the skin can change colours, font and height,
  // which Peindre() then reads.
  if (Skinnable()) Skinnable()->InitSiNecessaire();
  TBRPuceTitre::paintEvent(evenement);
}
