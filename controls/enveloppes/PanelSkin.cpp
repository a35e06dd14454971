/*
 * Draws a captioned panel from its skin element, or as a plain QFrame when there is none, and
 * offers a derived panel as the place for an in-place editor, reached through QueryInterface.
 */
#include "controls/enveloppes/PanelSkin.h"

#include <QPainter>

#include "controls/affichage/UtilitairesAffichage.h"

TBRbsSkinPanel::TBRbsSkinPanel(QWidget* parent)
    : TEnveloppeSkin(parent, QStringLiteral("panel"), FormeSkinArrondie, HauteurEnveloppeSkin) {}

void TBRbsSkinPanel::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  update();
}

void TBRbsSkinPanel::paintEvent(QPaintEvent* evenement) {
  const TFaceSkin face = LireFace();
  QRect texte = contentsRect();
  {
    // This painter is confined to its block: QFrame::paintEvent opens its own, and Qt allows one
    // painter at a time on a widget.
    QPainter p(this);
    if (face) {
      const TElementSkin& e = *face.Element;
      const QRect source = !isEnabled() && !e.Inactif.isEmpty() ? e.Inactif : e.Normal;
      // The text rectangle grows by the panel's excess over the source: a text 80 wide in a source
      // 100 wide becomes 130 on a panel 150 wide.
      if (TDessinSkin::DessinerEtat(p, face, source, rect()))
        texte = QRect(e.Texte.x(), e.Texte.y(), e.Texte.width() + width() - source.width(),
                      e.Texte.height() + height() - source.height());
    }
  }
  if (!face) QFrame::paintEvent(evenement);
  if (FCaption.isEmpty()) return;
  QPainter p(this);
  p.setFont(font());
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(texte, Qt::AlignLeft | Qt::AlignVCenter, FCaption);
}

TBRbsSkinPanelEdit::TBRbsSkinPanelEdit(QWidget* parent) : TBRbsSkinPanel(parent) {
  setFont(TBRRetaillageObjet::PoliceCharte(true));
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(palette);
}

QRect TBRbsSkinPanelEdit::RectangleEdition(int) { return rect().adjusted(2, 1, -2, -1); }

HRESULT TBRbsSkinPanelEdit::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IControleFacadeEdition::IID) {
    *obj = static_cast<IControleFacadeEdition*>(this);
    return S_OK;
  }
  return TBRbsSkinPanel::QueryInterface(iid, obj);
}
