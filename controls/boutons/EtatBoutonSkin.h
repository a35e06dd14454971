#pragma once
// The skinned push button apart from its widget: its state flags and how
// keys and the mouse move them, the picture of its glyph strip for a state,
// where the glyph and the caption go, the width the graphic charter gives it
// and how a group of buttons kept side by side follows a change of width.
//
// The widget (TBRbsSkinButton) applies the answers: a change of Down goes
// through its SetDown (repaint, group), a click through DeclencherClic.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

enum class TLayoutBouton { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum class TGroupeAlignement { gaGauche, gaDroite };

// What the widget does after an event of the state.
struct TActionBouton {
  bool ChangerDown = false;  // SetDown(NouveauDown)
  bool NouveauDown = false;
  bool Clic = false;  // DeclencherClic, after the change of Down
};

class TEtatBoutonSkin {
 public:
  // The picture of the strip, counted from 1, for a state.
  static int IndexGlyphe(bool bas, bool survol, bool actif, int numGlyphs);

  bool Down() const { return FDown; }
  // The plain store (SetDown's first step, and the releases without repaint).
  void SetDownSeul(bool bas) { FDown = bas; }
  int GroupIndex() const { return FGroupIndex; }
  // A group other than 0 also makes the button unfocusable.
  void SetGroupIndex(int groupe);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool valeur) { FAllowAllUp = valeur; }
  bool CanFocused() const { return FCanFocused; }
  void SetCanFocused(bool valeur) { FCanFocused = valeur; }
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int n) { FNumGlyphs = n < 1 ? 1 : (n > 4 ? 4 : n); }
  int Margin() const { return FMargin; }
  // False (nothing changes) below -1 or for the same value.
  bool SetMargin(int marge);

  bool Presse() const { return FPresse; }
  bool Survol() const { return FSurvol; }
  void SetSurvol(bool survol) { FSurvol = survol; }
  bool BasMemorise() const { return FBasMemorise; }
  bool Actif() const { return FActif; }
  void SetActif(bool actif) { FActif = actif; }

  // Whether a group other than this one's must be raised after SetDown(bas).
  bool LeverAutresDuGroupe() const { return FGroupIndex != 0 && FDown && !FAllowAllUp; }
  // The pressed look: down and hot, or down, focused and not held by the
  // mouse, for a lone button; down for a grouped one.
  bool AspectEnfonce(bool focalise) const;
  int IndexGlypheCourant(bool actif) const { return IndexGlyphe(FDown, FSurvol, actif, FNumGlyphs); }

  TActionBouton MouseDown();
  TActionBouton MouseUp(bool dedans);
  // Space and Enter, only while CanFocused.
  TActionBouton ToucheEnfoncee(bool espace, bool entree) const;
  TActionBouton ToucheRelachee(bool espace) const;
  // Focus lost: a lone button that is down is released (without repaint).
  void PerteFocus();
  // The mouse left the enabled state.
  void Desactivation() { FSurvol = false; }

 private:
  bool FDown = false;
  int FGroupIndex = 0;
  bool FAllowAllUp = false;
  bool FCanFocused = true;
  int FNumGlyphs = 1;
  int FMargin = -1;
  bool FPresse = false;
  bool FSurvol = false;
  bool FBasMemorise = false;
  bool FActif = false;
};

// Where the glyph and the caption of a button go.
struct TDispositionBouton {
  QPoint Glyphe;
  QPoint Texte;
};

class TDispositionBoutonSkin {
 public:
  TDispositionBoutonSkin() = delete;

  // In `rectangle`, a glyph and a caption of those sizes; Margin -1 centres
  // them as one block (halves are integer divisions).
  static TDispositionBouton CalculerDispositionBouton(const QRect& rectangle, QSize glyphe, QSize texte, int margin,
                                                      int spacing, TLayoutBouton layout);

  // The charter's width for a caption of `nombreCaracteres` that measures
  // `largeurTexte`: + 30 under 26 characters, + 60 from 26; at least 75.
  static int LargeurCharte(int largeurTexte, qsizetype nombreCaracteres);

  // One button of an alignment group: its left edge and width.
  struct TMembre {
    int Left = 0;
    int Width = 0;
  };
  // Lays a group out after the change of `source` (an index in `membres`):
  // the members are sorted by their left edge, or by their right edge in a
  // right-aligned group (a member going before the first one further
  // right), then those from the source on pack against
  // their left neighbour (left alignment), or those up to the source
  // against their right neighbour (right alignment). Answers the new left
  // edges in the order of `membres`.
  static QList<int> DisposerGroupe(const QList<TMembre>& membres, qsizetype source, TGroupeAlignement alignement);
};
