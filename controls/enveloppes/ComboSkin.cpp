/*
 * Draws a combo box and its drop-down list from the skin, leaving selection and item handling to
 * Qt. Skin data reaches the combo first, which passes it to the list and the list to its bar, then
 * sets the list's font. When the list drops, its width is computed from the item texts and applied
 * to the popup window.
 */
#include "controls/enveloppes/ComboSkin.h"

#include <QAbstractItemView>
#include <QPainter>
#include <algorithm>

TBRbsPopupListBox::TBRbsPopupListBox(QWidget* parent)
    : QListView(parent), TControleSkinPack(QStringLiteral("listbox")), FBarre(new TBRbsSkinScrollBar(Qt::Vertical)) {
  // The bar is created without a parent; the view takes ownership of it here.
  setVerticalScrollBar(FBarre);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  viewport()->setAutoFillBackground(true);
}

// The shape depends on the skin as well as the size, so it is set again here and in resizeEvent.
void TBRbsPopupListBox::SetSkinDataListe(TBRbsSkinData* skinData) {
  SetSkinData(skinData);
  FBarre->SetBRSkinData(skinData);
  TDessinSkin::AppliquerRegion(*this, bool(LireFace()), FormeSkinArrondie);
}

void TBRbsPopupListBox::resizeEvent(QResizeEvent* evenement) {
  QListView::resizeEvent(evenement);
  TDessinSkin::AppliquerRegion(*this, bool(LireFace()), FormeSkinArrondie);
}

// The inner block destroys its painter before QListView opens another on the same viewport.
void TBRbsPopupListBox::paintEvent(QPaintEvent* evenement) {
  {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
  }
  QListView::paintEvent(evenement);
}

TBRbsSkinComboBox::TBRbsSkinComboBox(QWidget* parent)
    : TEnveloppeSkin(parent, QStringLiteral("combobox"), FormeSkinCoinsCoupes, HauteurEnveloppeSkin),
      FListe(new TBRbsPopupListBox) {
  setView(FListe);
}

// With a widest item of 150 and a bar of 18, a combo of 100 needs 170 and gets 188; a combo of 50
// is capped at 150. The bar's width plays no part in the first test.
int TBRbsSkinComboBox::LargeurListe(int largeurCombo, int plusLargeItem, bool avecBarre, int largeurBarre) {
  const int besoin = plusLargeItem + 20;
  if (largeurCombo >= besoin) return 0;
  return std::min(besoin + (avecBarre ? largeurBarre : 0), 3 * largeurCombo);
}

QFont TBRbsSkinComboBox::PoliceListe() const {
  const TFaceSkin face = TDessinSkin::Face(SkinData(), SkinDataName());
  if (!face || face.Element->Police.Nom.isEmpty()) return FListe->font();
  return TDessinSkin::Police(face.Element->Police);
}

void TBRbsSkinComboBox::Vider() {
  // Deselecting first lets the index change be signalled while the items still exist.
  setCurrentIndex(-1);
  clear();
}

void TBRbsSkinComboBox::showPopup() {
  if (FAutoListSize) {
    const QFont police = PoliceListe();
    int plusLarge = 0;
    for (int i = 0; i < count(); ++i) {
      const QString texte = itemText(i);
      plusLarge = std::max(plusLarge, FMesureTexte ? FMesureTexte(texte)
                                                   : TBRRetaillageObjet::LargeurTexteSelonPolice(police, texte));
    }
    // This overwrites ListBoxWidth at each drop, so a width set by the caller lasts only with
    // AutoListSize off.
    FListBoxWidth = LargeurListe(width(), plusLarge, DropDownCount() < count(), FListe->BarreDefilement()->sizeHint().width());
  }
  QComboBox::showPopup();
  // The view sits in a popup window that Qt sizes in showPopup, hence the resize afterwards. The
  // test against window() keeps the combo's own window from being resized instead.
  if (QWidget* conteneur = FListe->window(); conteneur && conteneur != window())
    conteneur->resize(FListBoxWidth > 0 ? FListBoxWidth : width(), conteneur->height());
  update();
}

void TBRbsSkinComboBox::SkinDataRecue(TBRbsSkinData* skinData) {
  FListe->SetSkinDataListe(skinData);
  // The items are drawn in the font they are measured in.
  FListe->setFont(PoliceListe());
}

void TBRbsSkinComboBox::paintEvent(QPaintEvent* evenement) {
  const TFaceSkin face = LireFace();
  if (!face) return QComboBox::paintEvent(evenement);
  const TElementSkin& e = *face.Element;
  QRect source = e.Normal;
  // Disabled wins over dropped, and dropped over hot or focused. An empty state falls through to
  // the next test, ending at the normal one.
  if (!isEnabled()) source = e.Inactif.isEmpty() ? e.Normal : e.Inactif;
  else if (FListe->isVisible() && !e.Enfonce.isEmpty()) source = e.Enfonce;
  else if ((underMouse() || hasFocus()) && !e.Survol.isEmpty()) source = e.Survol;
  QPainter p(this);
  if (!TDessinSkin::DessinerEtat(p, face, source, rect())) {
    p.end();
    return QComboBox::paintEvent(evenement);
  }
  const auto& m = e.Marges;
  const QRect texte = rect().adjusted(m[4], 0, -m[6], 0);
  p.setFont(font());
  p.setPen(isEnabled() ? CouleurQt(e.Police.Couleur) : CouleurQt(SkinData()->SkinJeuxCouleurs().CouleurMoyen1));
  p.drawText(texte, Qt::AlignLeft | Qt::AlignVCenter, currentText());
  // The drop button's arrow, centred in the right margin.
  const int cx = width() - m[6] / 2 - 1, cy = height() / 2;
  p.setPen(Qt::NoPen);
  p.setBrush(CouleurQt(isEnabled() ? SkinData()->SkinJeuxCouleurs().CouleurSombre
                                   : SkinData()->SkinJeuxCouleurs().CouleurMoyen1));
  p.drawPolygon(QPolygon({QPoint(cx - 4, cy - 2), QPoint(cx + 4, cy - 2), QPoint(cx, cy + 2)}));
}
