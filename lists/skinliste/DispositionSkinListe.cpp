/*
 * Computes rectangles, widths, colours and texts for the skinned list from plain values, leaving
 * the widgets to its caller. Disposer shares out the panel according to which parts are shown. The
 * other functions read the grid model, and ZoneLibre also needs its drawing figures. An absent
 * optional tells the caller to leave a caption as it is or to show no notice.
 */
#include "lists/skinliste/DispositionSkinListe.h"

namespace DispositionSkinListe {

// A 200 × 100 panel with both side panels and no band gives the vertical one (183, 0, 17, 83), the
// horizontal one (0, 83, 183, 17) and the list (1, 1, 182, 82). With the band, the list starts at
// y = 15 and is 68 tall, so it still ends at 83.
TDisposition Disposer(QSize panneau, TPartiesVisibles parties) {
  const int w = panneau.width();
  const int h = panneau.height();
  const int v = parties.Verticale ? 1 : 0;
  const int hz = parties.Horizontale ? 1 : 0;
  const int s = parties.BandeTri ? 1 : 0;
  const int bande = parties.BandeTri ? HauteurBandeTri : 0;
  TDisposition r;
  r.Bande = QRect(1, 1, w - 2, bande);
  r.Verticale = QRect(w - EpaisseurPanneau * v, bande + s, EpaisseurPanneau * v,
                      h - EpaisseurPanneau * hz - (parties.BandeTri ? bande + 1 : 0));
  r.Horizontale = QRect(0, h - EpaisseurPanneau * hz, w - EpaisseurPanneau * v, EpaisseurPanneau * hz);
  r.Liste = QRect(1, bande + s + 1, parties.Verticale ? w - 18 : w - 2,
                  parties.Horizontale ? h - s - bande - 1 - EpaisseurPanneau : h - s - bande - 2);
  r.CoinArrondi = parties.Verticale && parties.Horizontale;
  return r;
}

int32_t LargeurNecessaire(const TModeleGrille& m, bool verticaleVisible) {
  int32_t l = 1;
  // Columns of 50 and 60 with a line of 1 and the vertical panel need 1 + 50 + 61 + 17 = 129. In a
  // panel of 200, LargeurColIdeale then widens the second column to 200 + 60 - 129 = 131.
  for (int32_t c = 0; c < m.ColCount(); ++c) l += m.GetColWidths(c) + (c > 0 ? m.ListLineWidth() : 0);
  l += verticaleVisible ? EpaisseurPanneau : 1;
  if (m.BorderStyle() == TBorderStyle::bsSingle) l += 4;
  return l;
}

TCouleurs Couleurs(const TJeuxCouleurs& jeu) {
  TCouleurs c;
  c.Panneau = jeu.CouleurMoyen1;
  c.Fixe = jeu.CouleurLight;
  c.TexteTitre = jeu.CouleurFoncee;
  c.Lignes = jeu.CouleurMoyen1;
  return c;
}

QString TexteCompteurLignes(const TModeleGrille& m) { return QString::number(m.RowCount() - m.FixedRows()); }

std::optional<QString> TexteCompteurSelection(const TModeleGrille& m, int32_t selectionnees) {
  if (m.TesselOptions() & SansSelection) return std::nullopt;
  return QString::number(selectionnees);
}

std::optional<QRect> ZoneLibre(const TModeleGrille& m, const TInfosDessin& d, QSize client, int hauteurTexte) {
  // Once the rows are scrolled there is no notice, even if space is left below the last one.
  if (m.TopRow() != m.FixedRows()) return std::nullopt;
  const QRect zone(QPoint(d.X.LargeurLigne, d.Y.LimiteGrille + d.Y.LargeurLigne),
                   QPoint(client.width() - 1, client.height() - 1));
  if (zone.height() < hauteurTexte + 4 || zone.width() <= 0) return std::nullopt;
  return zone;
}

}  // namespace DispositionSkinListe
