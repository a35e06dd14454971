/*
 * Computes control sizes from measured text, paints backgrounds, gradients and hatching, and draws
 * or shortens captions and paths. The functions keep no state between calls. The sizing ones apply
 * the style's font before measuring, since the width depends on it. The painting ones that change
 * the painter's settings put them back before returning. Shortening works through a measuring
 * function; the QFontMetrics overloads only wrap horizontalAdvance, so the cutting rules exist
 * once.
 */
#include "controls/affichage/UtilitairesAffichage.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include "foundation/noyau/Exceptions.h"

// ---- Sizing ----

int TBRRetaillageObjet::LargeurBoutonPourTexte(int largeurTexte, bool selonCharte) {
  // In the styled case a text 40 wide gives 75, the minimum, and one 60 wide gives 90.
  return selonCharte ? std::max(largeurTexte + 30, 75) : largeurTexte;
}

int TBRRetaillageObjet::LargeurComboPourContenu(int largeurTexte, const QList<int>& largeurs) {
  int largeur = largeurTexte;
  for (int l : largeurs) largeur = std::max(largeur, l);
  return largeur + 25;
}

QFont TBRRetaillageObjet::PoliceCharte(bool gras) {
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(8);
  police.setBold(gras);
  return police;
}

void TBRRetaillageObjet::RetaillerComboFonctionContenu(QComboBox& combo, bool selonCharte) {
  if (selonCharte) {
    combo.setFont(PoliceCharte(true));
    combo.setFixedHeight(HauteurComboCharte);
  }
  const QFontMetrics mesure(combo.font());
  // Without a selected item the current text may not be in the list, so it is measured apart; a
  // selected item's text is covered by the loop below.
  const int largeurTexte = combo.currentIndex() < 0 ? mesure.horizontalAdvance(combo.currentText()) : 0;
  QList<int> largeurs;
  for (int i = 0; i < combo.count(); ++i) largeurs.append(mesure.horizontalAdvance(combo.itemText(i)));
  combo.setFixedWidth(LargeurComboPourContenu(largeurTexte, largeurs));
}

void TBRRetaillageObjet::RetaillerBoutonPourTexte(QPushButton& bouton, const QString& texte, bool selonCharte) {
  if (selonCharte) {
    bouton.setFont(PoliceCharte(false));
    bouton.setFixedHeight(HauteurBoutonCharte);
  }
  bouton.setFixedWidth(LargeurBoutonPourTexte(LargeurTexteSelonPolice(bouton.font(), texte), selonCharte));
}

int TBRRetaillageObjet::LargeurTexteSelonPolice(const QFont& police, const QString& texte) {
  return QFontMetrics(police).horizontalAdvance(texte);
}

int TBRRetaillageObjet::HauteurTexteSelonPolice(const QFont& police, const QString& texte) {
  return QFontMetrics(police).boundingRect(texte).height();
}

// ---- Drawing ----

void TBRDessinerObjet::DoTrans(QPainter& peintre, QWidget* controle, bool peindre) {
  if (!controle) return;
  QWidget* parent = controle->parentWidget();
  if (!parent) return;
  peintre.save();
  // From here the painter works in the parent's coordinates, so the part of the parent lying under
  // the control lands on the control's own origin.
  peintre.translate(-controle->pos());
  peintre.setClipRect(QRect(QPoint(0, 0), parent->size()), Qt::IntersectClip);
  const QRect sous = controle->geometry() & parent->rect();
  if (peindre) {
    // The parent's background and own painting, without its children.
    parent->render(&peintre, sous.topLeft(), QRegion(sous), QWidget::DrawWindowBackground);
  } else {
    peintre.fillRect(sous, parent->palette().brush(parent->backgroundRole()));
  }
  peintre.restore();
}

void TBRDessinerObjet::DrawGradient(QPainter& peintre, const QRect& rectangle, bool horizontal,
                                    const QList<TColor>& couleurs) {
  const int n = int(couleurs.size());
  if (n < 2) throw EArgumentException(ChargerChaine(BRUtilitairesAffichage_RS_DegradeDeuxCouleurs));
  const int etendue = horizontal ? rectangle.width() : rectangle.height();
  const int travers = horizontal ? rectangle.height() : rectangle.width();
  // Boundary of colour i along the axis: 3 colours over 100 pixels give 0, 50 and 100. Adjacent
  // bands share a boundary, which leaves neither gap nor overlap.
  auto sommet = [&](int i) { return int(std::nearbyint(double(etendue) / (n - 1) * i)); };
  peintre.save();
  peintre.setPen(Qt::NoPen);
  for (int k = 0; k + 1 < n; ++k) {
    const int debut = sommet(k);
    const int fin = sommet(k + 1);
    const TypeCouleurRGB a = TUtilitairesCouleur::GetRGB(couleurs[k]);
    const TypeCouleurRGB b = TUtilitairesCouleur::GetRGB(couleurs[k + 1]);
    // Dividing by one less than the band's length lets its last line reach the second colour
    // exactly: 50 lines give t from 0 to 49/49. The floor of 1 avoids a division by zero in a
    // one-line band.
    const int pas = std::max(fin - debut - 1, 1);
    for (int p = debut; p < fin; ++p) {
      const double t = double(p - debut) / pas;
      auto melange = [t](uint8_t u, uint8_t v) { return int(std::lround(u + (v - u) * t)); };
      const QColor couleur(melange(a.Rouge, b.Rouge), melange(a.Vert, b.Vert), melange(a.Bleu, b.Bleu));
      if (horizontal) peintre.fillRect(QRect(p, 0, 1, travers), couleur);
      else peintre.fillRect(QRect(0, p, travers, 1), couleur);
    }
  }
  peintre.restore();
}

void TBRDessinerObjet::DessinerHachures(QImage& image, const QRect& rectangle, unsigned espacement, unsigned epaisseur,
                                        TColor couleur) {
  if (rectangle.left() < 0 || rectangle.top() < 0 || Droite(rectangle) < 0 || Bas(rectangle) < 0)
    throw ERangeError(ChargerChaine(BRUtilitairesAffichage_RS_HachuresHorsLimites));
  const QRgb pixel = PixelCouleur(couleur);
  auto peindre = [&](int x, int y) {
    // The rectangle may extend past the image; pixels outside it are dropped.
    if (image.rect().contains(x, y)) image.setPixel(x, y, pixel);
  };
  const int droite = Droite(rectangle);
  for (int y = rectangle.top(); y < Bas(rectangle); ++y) {
    int x = rectangle.left();
    // Length of the painted run that opens the row; it grows by one per row, which slants the
    // pattern. With espacement 3 and epaisseur 1 it goes 1, 2, 3, 0, so the unpainted pixel sits
    // at offset 1, then 2, then 3, and the pattern repeats every four rows.
    const int premiers = int((unsigned(y - rectangle.top()) + 1) % (espacement + 1));
    for (int i = 0; i < premiers && x < droite; ++i) peindre(x++, y);
    while (x < droite) {
      x += int(epaisseur);
      for (unsigned i = 0; i < espacement && x < droite; ++i) peindre(x++, y);
      // With both values at 0, x would not advance and the loop would not end.
      if (epaisseur == 0 && espacement == 0) break;
    }
  }
}

// ---- Texts ----

QRect TBREcrireTexte::RectangleTexte(const QRect& rectangle, int largeurTexte, int& format) {
  QRect r = rectangle;
  // Centred text that is too wide would lose both ends, so it is left-aligned to keep its
  // beginning, with 3 pixels off each side. In a rectangle 100 wide, a text of 98 switches (101 <
  // 102) and one of 97 stays centred.
  if ((format & Qt::AlignHCenter) && rectangle.width() + 1 < largeurTexte + 4) {
    r.adjust(3, 0, -3, 0);
    format = (format & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
  }
  if (!(format & Qt::TextWordWrap)) format |= Qt::TextSingleLine;
  return r;
}

void TBREcrireTexte::AfficherChaineDansCanvas(QPainter& peintre, const QRect& rectangle, const QString& texte,
                                              int format) {
  const Qt::BGMode mode = peintre.backgroundMode();
  peintre.setBackgroundMode(Qt::TransparentMode);
  // RectangleTexte may change format, so it has to run before drawText.
  const QRect r = RectangleTexte(rectangle, peintre.fontMetrics().horizontalAdvance(texte), format);
  peintre.drawText(r, format, texte);
  peintre.setBackgroundMode(mode);
}

// Qt reads a single ampersand in a caption as a shortcut mark; a doubled one is shown as a plain
// character.
QString TBREcrireTexte::DoublerEperluette(const QString& caption) {
  QString resultat = caption;
  return resultat.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void TBREcrireTexte::Truncate(QString& chaine, const TMesureTexte& mesure, int taille, const QString& suffixe) {
  if (chaine.isEmpty() || !mesure) return;
  if (taille <= 0) {
    chaine.clear();
    return;
  }
  QString s = chaine;
  QString t = chaine;
  // The result must measure strictly less than taille. At 10 per character, "abcdef" with taille
  // 50 and suffix "..." shrinks to "a..." (40), since "ab..." measures exactly 50. If s runs out
  // first, chaine keeps its full text.
  while (!s.isEmpty() && mesure(t) >= taille) {
    s.chop(1);
    t = s + suffixe;
  }
  if (!s.isEmpty()) chaine = t;
}

void TBREcrireTexte::Truncate(QString& chaine, const QFontMetrics& mesure, int taille, const QString& suffixe) {
  Truncate(
      chaine, [&mesure](const QString& s) { return mesure.horizontalAdvance(s); }, taille, suffixe);
}

QString TBREcrireTexte::TruncatePath(const QString& chemin, const TMesureTexte& mesure, int taille) {
  if (!mesure || mesure(chemin) <= taille) return chemin;
  const QChar sep = chemin.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
  const int longueur = int(chemin.size());
  // Positions count from 1, as in the rule: i is just after the root.
  auto car = [&](int position) { return chemin[position - 1]; };
  const bool reseau = chemin.startsWith(QString(2, sep));
  // The root is never cut: it ends at the first separator ("C:\") or, for a network path, at the
  // third, after the server name. Without enough separators i stays at the last character and the
  // path comes back unchanged.
  const int separateursRacine = reseau ? 3 : 1;
  int i = longueur;
  for (int p = 1, vus = 0; p <= longueur; ++p)
    if (car(p) == sep && ++vus == separateursRacine) {
      i = p + 1;
      break;
    }
  int b = 0;
  int p = 0;
  // Scanning back from the end as far as the root, b becomes the last separator and p the one
  // before it.
  for (int k = longueur; k >= i; --k)
    if (car(k) == sep) {
      if (!b) b = k;
      else {
        p = k;
        break;
      }
    }
  // c counts the characters before the separator that starts the kept tail. The tail is the last
  // folder and the file name if the part before them is long enough to cut, otherwise the file
  // name alone.
  int c = p ? p - 1 : i;
  if (i + 3 >= c && b) c = b - 1;
  if (i + 3 >= c) return chemin;
  // The ellipsis first replaces the three characters before the tail:
  // "C:\Dossier\Sous\Fichier.txt" has i 4, c 10 and j 7, giving "C:\Doss...\Sous\Fichier.txt".
  // While it is too wide, the character before the ellipsis goes, down to "C:\..."; after that the
  // tail is eaten from its left.
  int j = c - 3;
  QString resultat = chemin.left(j) + QLatin1String("...") + chemin.mid(c);
  while (j >= i && mesure(resultat) >= taille) {
    resultat.remove(j - 1, 1);
    --j;
  }
  while (resultat.size() >= j + 4 && mesure(resultat) >= taille) resultat.remove(j + 3, 1);
  return resultat;
}

QString TBREcrireTexte::TruncatePath(const QString& chemin, const QFontMetrics& mesure, int taille) {
  return TruncatePath(
      chemin, [&mesure](const QString& s) { return mesure.horizontalAdvance(s); }, taille);
}
