/*
 * Decides what a push button does and where its parts go, without touching a widget. The mouse and
 * key methods answer with a TActionBouton, and the caller must apply its change of Down before its
 * click, because a requested change is not stored here. FPresse and FBasMemorise link a press to
 * its release, so MouseDown must come before MouseUp. The layout functions work only on the values
 * passed in.
 */
#include "controls/boutons/EtatBoutonSkin.h"

// The order of the tests matters: a hot button that is down takes picture 3 before the hover test
// can give 4. With 3 pictures, hot but up falls through to 1 when enabled and 2 when disabled.
int TEtatBoutonSkin::IndexGlyphe(bool bas, bool survol, bool actif, int numGlyphs) {
  if (bas && survol && numGlyphs > 2) return 3;
  if (survol && numGlyphs > 3) return 4;
  if (actif || numGlyphs < 2) return 1;
  return 2;
}

void TEtatBoutonSkin::SetGroupIndex(int groupe) {
  FGroupIndex = groupe;
  // Going back to group 0 leaves FCanFocused false; a caller that wants focus again must set it
  // afterwards.
  if (groupe != 0) FCanFocused = false;
}

bool TEtatBoutonSkin::SetMargin(int marge) {
  if (marge < -1 || marge == FMargin) return false;
  FMargin = marge;
  return true;
}

bool TEtatBoutonSkin::AspectEnfonce(bool focalise) const {
  if (FGroupIndex != 0) return FDown;
  // While the mouse holds the button, clearing FSurvol makes it look up although FDown stays true.
  // Space needs no pointer, so focus is enough then.
  return FDown && (FSurvol || (focalise && FCanFocused && !FPresse));
}

TActionBouton TEtatBoutonSkin::MouseDown() {
  TActionBouton action;
  FPresse = true;
  if (!FDown) {
    FSurvol = true;
    action.ChangerDown = true;
    action.NouveauDown = true;
    action.Clic = FGroupIndex != 0;
    // This press is what put the button down, so the matching MouseUp must not raise it again.
    FBasMemorise = false;
  } else if (FGroupIndex != 0) {
    FBasMemorise = true;
  }
  return action;
}

TActionBouton TEtatBoutonSkin::MouseUp(bool dedans) {
  TActionBouton action;
  if (!FPresse) return action;
  FPresse = false;
  if (FGroupIndex == 0) {
    if (dedans) {
      action.ChangerDown = true;
      action.Clic = true;
    } else {
      // Released outside: no click, and FDown is cleared directly because the empty action asks
      // for no change.
      FDown = false;
    }
  } else if (FDown && FAllowAllUp && FBasMemorise && dedans) {
    action.ChangerDown = true;
    action.Clic = true;
  }
  return action;
}

// Space only lowers the button and leaves the click to ToucheRelachee, while Enter clicks at once.
TActionBouton TEtatBoutonSkin::ToucheEnfoncee(bool espace, bool entree) const {
  TActionBouton action;
  if (!FCanFocused) return action;
  if (espace) {
    action.ChangerDown = true;
    action.NouveauDown = true;
  } else if (entree) {
    action.Clic = true;
  }
  return action;
}

TActionBouton TEtatBoutonSkin::ToucheRelachee(bool espace) const {
  TActionBouton action;
  if (FCanFocused && espace) {
    action.ChangerDown = true;
    action.Clic = true;
  }
  return action;
}

void TEtatBoutonSkin::PerteFocus() {
  // A grouped button stays down, since there Down is the toggle's value and not a press in
  // progress.
  if (FGroupIndex == 0 && FDown) FDown = false;
}

TDispositionBouton TDispositionBoutonSkin::CalculerDispositionBouton(const QRect& r, QSize glyphe, QSize texte,
                                                                     int margin, int spacing, TLayoutBouton layout) {
  const int gw = glyphe.width(), gh = glyphe.height(), tw = texte.width(), th = texte.height();
  const int cx = r.left() + r.width() / 2;
  const int cy = r.top() + r.height() / 2;
  TDispositionBouton d;
  const bool horizontal = layout == TLayoutBouton::blGlyphLeft || layout == TLayoutBouton::blGlyphRight;
  if (horizontal) {
    d.Glyphe.setY(cy - gh / 2);
    d.Texte.setY(cy - th / 2);
  } else {
    d.Glyphe.setX(cx - gw / 2);
    d.Texte.setX(cx - tw / 2);
  }
  if (margin >= 0) {
    switch (layout) {
      case TLayoutBouton::blGlyphLeft:
        d.Glyphe.setX(r.left() + margin);
        d.Texte.setX(r.left() + margin + gw + spacing);
        break;
      case TLayoutBouton::blGlyphRight:
        d.Glyphe.setX(r.left() + r.width() - gw - margin);
        d.Texte.setX(d.Glyphe.x() - spacing - tw);
        break;
      case TLayoutBouton::blGlyphTop:
        d.Glyphe.setY(r.top() + margin);
        d.Texte.setY(d.Glyphe.y() + gh + spacing);
        break;
      case TLayoutBouton::blGlyphBottom:
        d.Glyphe.setY(r.top() + r.height() - gh - margin);
        d.Texte.setY(d.Glyphe.y() - spacing - th);
        break;
    }
    return d;
  }
  // The block's outer edges are placed first, so an odd total loses its pixel from the gap: with
  // cx 50, glyph 16, caption 41 and spacing 4, sh is 30, the glyph starts at 20 and the caption at
  // 39, leaving 3 between them.
  const int sh = (gw + tw + spacing) / 2;
  const int sv = (gh + th + spacing) / 2;
  switch (layout) {
    case TLayoutBouton::blGlyphLeft:
      d.Glyphe.setX(cx - sh);
      d.Texte.setX(cx + sh - tw);
      break;
    case TLayoutBouton::blGlyphRight:
      d.Texte.setX(cx - sh);
      d.Glyphe.setX(cx + sh - gw);
      break;
    case TLayoutBouton::blGlyphTop:
      d.Glyphe.setY(cy - sv);
      d.Texte.setY(cy + sv - th);
      break;
    case TLayoutBouton::blGlyphBottom:
      d.Texte.setY(cy - sv);
      d.Glyphe.setY(cy + sv - gh);
      break;
  }
  return d;
}

int TDispositionBoutonSkin::LargeurCharte(int largeurTexte, qsizetype nombreCaracteres) {
  const int w = largeurTexte + (nombreCaracteres < 26 ? 30 : 60);
  return w <= 74 ? 75 : w;
}

QList<int> TDispositionBoutonSkin::DisposerGroupe(const QList<TMembre>& membres, qsizetype source,
                                                  TGroupeAlignement alignement) {
  // The order along the edge that stays (a widened right-aligned button has
  // already moved left, maybe past its neighbour's left edge), as indexes into `membres`.
  auto bord = [&](qsizetype i) {
    return alignement == TGroupeAlignement::gaDroite ? membres[i].Left + membres[i].Width : membres[i].Left;
  };
  QList<qsizetype> ordre;
  for (qsizetype i = 0; i < membres.size(); ++i) {
    qsizetype place = ordre.size();
    for (qsizetype k = 0; k < ordre.size(); ++k)
      if (bord(ordre[k]) > bord(i)) {
        place = k;
        break;
      }
    ordre.insert(place, i);
  }
  QList<int> left;
  for (const TMembre& m : membres) left << m.Left;
  const qsizetype rangSource = ordre.indexOf(source);
  const qsizetype n = ordre.size();
  if (alignement == TGroupeAlignement::gaGauche) {
    for (qsizetype k = 1; k < n; ++k)
      if (k >= rangSource) left[ordre[k]] = left[ordre[k - 1]] + membres[ordre[k - 1]].Width;
  } else {
    // Runs from right to left because each member packs against an edge already updated. With A at
    // 100 and B at 175, both 75 wide, B widened to 100 and moved to 150 puts A at 75.
    for (qsizetype k = n - 2; k >= 0; --k)
      if (k <= rangSource) left[ordre[k]] = left[ordre[k + 1]] - membres[ordre[k]].Width;
  }
  return left;
}
