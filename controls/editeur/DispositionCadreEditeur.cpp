/*
 * Integer arithmetic that decides whether the editor frame needs its bars and, if so, gives their
 * rectangles and scroll ranges. Plan sends both page sizes through MulDiv.
 */
#include "controls/editeur/DispositionCadreEditeur.h"

#include <cstdint>
#include <cstdlib>

int TDispositionCadreEditeur::MulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  // The product needs 64 bits, since two ints can overflow 32. Rounding works on magnitudes, the
  // sign being put back last: -7 × 1 / 2 gives (7 + 1) / 2 = 4, then -4.
  const int64_t produit = int64_t(a) * b;
  const int64_t moitie = std::abs(int64_t(c)) / 2;
  const bool negatif = (produit < 0) != (c < 0);
  const int64_t quotient = (std::abs(produit) + moitie) / std::abs(int64_t(c));
  return int(negatif ? -quotient : quotient);
}

TPlanBarresEditeur TDispositionCadreEditeur::Plan(QSize cadre, int hauteurDocument, int hauteurPageTwips) {
  const int W = cadre.width();
  const int H = cadre.height();
  TPlanBarresEditeur plan;
  plan.Barres = H < hauteurDocument;
  if (!plan.Barres) {
    plan.Editeur = cadre;
    return plan;
  }
  plan.Editeur = QSize(W - LargeurBarre, H - LargeurBarre);
  plan.BarreVerticale = QRect(W - LargeurBarre, 0, LargeurBarre, H - LargeurBarre);
  plan.BarreHorizontale = QRect(0, H - LargeurBarre, W - LargeurBarre, LargeurBarre);
  plan.PageVerticale = MulDiv(plan.BarreVerticale.height(), H, hauteurDocument);
  // Maximum less page is the document's height less the editor's. Frame 518, document 1000: page
  // 259, maximum 759, difference 500.
  plan.MaximumVertical = hauteurDocument + plan.PageVerticale - plan.Editeur.height();
  plan.GrandPasVertical = hauteurPageTwips;
  plan.MaximumHorizontal = W;
  plan.PageHorizontale = MulDiv(plan.BarreHorizontale.width(), W, plan.Editeur.width());
  return plan;
}
