/*
 * Paints the cells and titles of list columns on the painter that the owning list lends through
 * Canvas(). Each painter method returns at once when there is none, then sets pen, brush or font
 * and calls the shared drawing functions. Text and picture cells pass through Griser() first,
 * which may swap the brush for the grey. Apart from the brush in AfficherChaineSurFondDeCouleur()
 * and the clip in AfficherChaineMultiLigne(), these changes stay on the painter for whatever is
 * drawn next.
 */
#include "lists/peintres/PeintresColonne.h"

#include <QPainter>

#include "controls/couleurs/PaletteSysteme.h"
#include "lists/liste/DessinTexte.h"
#include "lists/liste/ListeTessel.h"
#include "lists/skinliste/SkinListe.h"
#include "lists/texte/DecoupageTexte.h"

namespace PeintresColonne {

// A picture larger than the cell gets a negative offset: 25 pixels in a cell 20 wide at left 10
// gives (20 - 25) / 2 = -2, so it starts at 8, outside the cell.
QPoint PositionCentree(const QRect& c, const QSize& image) {
  return {c.left() + (c.width() - image.width()) / 2, c.top() + (c.height() - image.height()) / 2};
}

QPoint PositionGauche(const QRect& c, const QSize& image) {
  return {c.left() + 3, c.top() + (c.height() - image.height()) / 2};
}

QRect RectangleLigne(const QRect& c, int i, int hauteurLigne) {
  QRect r = c;
  r.setTop(c.top() + i * hauteurLigne);
  return r;
}

}  // namespace PeintresColonne

TColor GetCouleurLegereListe(const QWidget* grille) {
  if (!grille) return clWhite;
  auto* skinnee = dynamic_cast<TBRSkinListe*>(grille->parentWidget());
  // Being a child of a skinned list is not enough: the grid must be the one that Liste() returns.
  if (!skinnee || skinnee->Liste() != grille) return clWhite;
  return skinnee->GetCouleurLegereListe();
}

namespace {

QColor CouleurPeintre(TColor c) { return CouleurQt(PaletteSysteme::EnRGB(c)); }
TColor CouleurDe(const QColor& c) { return CouleurPixel(c.rgb()); }

}  // namespace

void TBRInfoColonneClientGraphique::InitialiserParametresCellule(TypeInfosCellule& infos, int32_t col, int32_t row,
                                                                 QRect rect, TListTesselDrawState etat) {
  infos = {col, row, rect, etat};
}

void TBRInfoColonneClientGraphique::InitialiserParametresEdition(TypeInfosEdition& infos, int32_t col, int32_t row,
                                                                 TypeToucheDeValidation toucheFinale,
                                                                 bool continuerEdition, bool trier) {
  // The values follow the order in which the fields are declared; the two neighbouring bools would
  // swap silently if that order changed.
  infos = {col, row, toucheFinale, continuerEdition, trier};
}

// Trier is not handed back, so a caller that needs it reads it from infos.
void TBRInfoColonneClientGraphique::RestituerParametresEdition(TypeToucheDeValidation& toucheFinale,
                                                               bool& continuerEdition, const TypeInfosEdition& infos) {
  toucheFinale = infos.ToucheFinale;
  continuerEdition = infos.ContinuerEdition;
}

QPainter* TBRInfoColonneClientGraphique::Canvas() const {
  return TesselStringList ? TesselStringList->Canvas() : nullptr;
}

void TBRInfoColonneClientGraphique::AfficherTitre(QRect rect, const QString& chaine) {
  QPainter* p = Canvas();
  if (!p) return;
  AfficherTitreEnCouleurSurFondEnCouleur(rect, chaine, CouleurDe(p->pen().color()), CouleurDe(p->brush().color()));
}

void TBRInfoColonneClientGraphique::AfficherTitreEnCouleurSurFondEnCouleur(QRect rect, const QString& chaine,
                                                                           TColor couleurTexte, TColor couleurFond) {
  QPainter* p = Canvas();
  if (!p) return;
  QFont police = p->font();
  police.setBold(true);
  p->setFont(police);
  p->setPen(CouleurPeintre(couleurTexte));
  p->setBrush(CouleurPeintre(couleurFond));
  DessinerTitreColonne(*p, rect, chaine, TesselStringList->isEnabled());
}

void TBRInfoColonneClientGraphique::Griser(QPainter& p, const TypeInfosCellule& infos, bool couleurNonEditable) {
  // A selected cell keeps the brush it came with, even when it cannot be edited.
  if (couleurNonEditable && !(infos.State & gdSelected)) p.setBrush(CouleurPeintre(GetCouleurGrisee()));
}

void TBRInfoColonneClientGraphique::AfficherChaine(const TypeInfosCellule& infos, bool couleurNonEditable,
                                                   const QString& texte, int format) {
  QPainter* p = Canvas();
  if (!p) return;
  Griser(*p, infos, couleurNonEditable);
  DessinerTexteCellule(*p, infos.Rect, 2, format, texte, 2);
}

void TBRInfoColonneClientGraphique::AfficherChaineEnCouleur(const TypeInfosCellule& infos, bool couleurNonEditable,
                                                            TColor couleurTexte, bool conditionCouleurTxt,
                                                            const QString& texte, int format) {
  QPainter* p = Canvas();
  if (!p) return;
  if (conditionCouleurTxt) p->setPen(CouleurPeintre(couleurTexte));
  AfficherChaine(infos, couleurNonEditable, texte, format);
}

void TBRInfoColonneClientGraphique::AfficherChaineSurFondDeCouleur(const TypeInfosCellule& infos,
                                                                   bool couleurNonEditable, TColor couleurFond,
                                                                   bool conditionCouleurFond, const QString& texte,
                                                                   int format, QFont::Weight styleFont) {
  QPainter* p = Canvas();
  if (!p) return;
  const QBrush sauve = p->brush();
  // The grey wins over this colour: AfficherChaine() calls Griser() afterwards, so a non-editable,
  // unselected cell is drawn with the grey brush whatever couleurFond is. The brush saved above
  // undoes both.
  if (conditionCouleurFond) p->setBrush(CouleurPeintre(couleurFond));
  QFont police = p->font();
  police.setWeight(styleFont);
  p->setFont(police);
  AfficherChaine(infos, couleurNonEditable, texte, format);
  p->setBrush(sauve);
}

void TBRInfoColonneClientGraphique::AfficherChaineMultiLigne(const TypeInfosCellule& infos, bool couleurNonEditable,
                                                             const QString& texte, int format) {
  QPainter* p = Canvas();
  if (!p) return;
  QStringList lignes;
  const QFontMetrics mesure = p->fontMetrics();
  // The 4 stands for the margins of 2 on the left and right: a column 100 wide cuts its lines at
  // 96.
  DecoupageTexte::DecomposerTexteAvecRetourChariot([&mesure](const QString& s) { return mesure.horizontalAdvance(s); },
                                                   texte, Largeur - 4, QStringLiteral(" "), lignes);
  QFont police = p->font();
  police.setBold(false);
  police.setItalic(false);
  police.setUnderline(false);
  police.setStrikeOut(false);
  p->setFont(police);
  Griser(*p, infos, couleurNonEditable);
  // An empty result still goes through DessinerTexteCellule(), so the cell is drawn like one with
  // an empty text.
  if (lignes.isEmpty()) {
    DessinerTexteCellule(*p, infos.Rect, 2, format, QString(), 2);
    return;
  }
  const int hauteur = TesselStringList->Modele().DefaultRowHeight();
  p->save();
  // IntersectClip narrows the clip already on the painter instead of replacing it, and restore()
  // brings the old one back. Font and brush were set before save(), so they outlast it.
  p->setClipRect(infos.Rect, Qt::IntersectClip);
  for (int i = 0; i < lignes.size(); ++i) {
    const QRect r = PeintresColonne::RectangleLigne(infos.Rect, i, hauteur);
    if (r.height() <= 0) break;
    DessinerTexteCellule(*p, r, 2, format, lignes[i], 2);
  }
  p->restore();
}

void TBRInfoColonneClientGraphique::AfficherCouleur(const TypeInfosCellule& infos, TColor couleur) {
  QPainter* p = Canvas();
  if (!p) return;
  p->setBrush(CouleurPeintre(couleur));
  p->fillRect(infos.Rect, p->brush());
}

void TBRInfoColonneClientGraphique::AfficherImage(const TypeInfosCellule& infos, bool couleurNonEditable,
                                                  const QImage* image) {
  QPainter* p = Canvas();
  if (!p) return;
  Griser(*p, infos, couleurNonEditable);
  p->fillRect(infos.Rect, p->brush());
  if (image && !image->isNull()) p->drawImage(PeintresColonne::PositionCentree(infos.Rect, image->size()), *image);
}

// Changes infos so that a text drawn next with the same record lands beside the picture. With left
// 10 and a picture 16 wide, the picture covers 13 to 28 and the new left is 31. The right edge
// stays, so the width shrinks, and a picture too wide for the cell leaves none.
void TBRInfoColonneClientGraphique::AfficherImageGauche(TypeInfosCellule& infos, bool couleurNonEditable,
                                                        const QImage* image) {
  QPainter* p = Canvas();
  if (!p) return;
  Griser(*p, infos, couleurNonEditable);
  p->fillRect(infos.Rect, p->brush());
  if (!image || image->isNull()) return;
  p->drawImage(PeintresColonne::PositionGauche(infos.Rect, image->size()), *image);
  infos.Rect.setLeft(infos.Rect.left() + image->width() + 5);
}

// The skin is asked at each call, so a change of its light colour shows at the next painting.
TColor TBRInfoColonneSkinnee::GetCouleurGrisee() { return GetCouleurLegereListe(TesselStringList); }
