#pragma once
// The rules of the memo with line limits, apart from the widgets:
// - what a key does to lines limited in number and in length (the lines are
//   the text split at its line breaks; L is the caret's line);
// - whether a paste fits: the lines it would produce are checked, the
//   replaced selection and the pasted line breaks counted; a refused paste
//   changes nothing;
// - the text left when it holds more lines than allowed (the first ones);
// - the state of the two external bars, shown or disabled;
// - where the panel puts its bars and its memo.

#include <QRect>
#include <QString>
#include <QStringList>

#include "foundation/noyau/ChainesRessource.h"
#include "lists/grille/ModeleGrille.h"

RESOURCESTRING(BRSkinMemoScrollBars_RS_MsgMaxLignes, "lignes maximum.");
RESOURCESTRING(BRSkinMemoScrollBars_RS_MsgMaxCaracParLigne, "caractères maximum par ligne.");
RESOURCESTRING(BRSkinMemoScrollBars_RS_MsgCollageImpossible,
               "Collage impossible : le nombre de caractères du presse-papier excède celui autorisé sur une ligne.");

struct TLimitesMemo {
  int NombreMaxLignes = 0;              // 0: no limit
  int NombreMaxCaracteresParLigne = 0;  // 0: no limit
  bool Actives() const { return NombreMaxLignes > 0 || NombreMaxCaracteresParLigne > 0; }
};

// What becomes of a key or a paste.
struct TDecisionMemo {
  bool Refuse = false;
  QString Message;     // shown when not empty
  int LigneCurseur = -1;  // >= 0: the caret goes to this line...
  bool FinDeLigne = false;  // ...at its end, else at its start
  bool operator==(const TDecisionMemo&) const = default;
};

class TReglesLignesMemo {
 public:
  TReglesLignesMemo() = delete;
  // A typed character (13 or 10 is a line break; Backspace is 8) with the caret at column `colonne` of line `ligne`.
  static TDecisionMemo Caractere(const TLimitesMemo& limites, const QStringList& lignes, int ligne, int colonne,
                                 QChar caractere);
  // Delete with the caret at column `colonne` of line `ligne`.
  static TDecisionMemo Suppression(const TLimitesMemo& limites, const QStringList& lignes, int ligne, int colonne);
  // Pasting `texte` over the selection [debut, fin) of `texteMemo` (positions in characters, "\n" between lines).
  static TDecisionMemo Collage(const TLimitesMemo& limites, const QString& texteMemo, int debut, int fin,
                               const QString& texte);
  // The text kept when it holds more lines than allowed (the same text otherwise).
  static QString TexteLimite(const TLimitesMemo& limites, const QString& texte);
};

struct TEtatBarre {
  int Minimum = 0;
  int Maximum = 0;
  int Page = 0;
  int Position = 0;
  bool Visible = false;
  bool Enabled = true;
  bool operator==(const TEtatBarre&) const = default;
};

// What the memo knows of its text for the bars. The horizontal figures are
// the system's: a maximum that includes the page.
struct TMesuresMemo {
  bool MemoVisible = true;
  int HauteurClient = 0;
  int HauteurWq = 0;
  int Lignes = 1;
  int PremiereVisible = 0;
  int MaximumHorizontal = 0;
  int PageHorizontale = 0;
  int PositionHorizontale = 0;
};

class TReglesBarresMemo {
 public:
  TReglesBarresMemo() = delete;
  static bool AvecVerticale(TScrollStyle style) {
    return style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
  }
  static bool AvecHorizontale(TScrollStyle style) {
    return style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
  }
  // With `tjsVisible` a bar of the style that is not needed stays shown, disabled, with range 0..0.
  static TEtatBarre Verticale(TScrollStyle style, bool tjsVisible, const TMesuresMemo& m);
  static TEtatBarre Horizontale(TScrollStyle style, bool tjsVisible, const TMesuresMemo& m);
};

struct TDispositionMemoBarres {
  QRect Horizontale;
  QRect Verticale;
  QRect Memo;
  bool operator==(const TDispositionMemoBarres&) const = default;
  // A frame of 1 pixel inside the panel; the bars along the bottom and the right edges.
  static TDispositionMemoBarres Calculer(QSize panel, int hauteurHorizontale, bool horizontaleVisible,
                                         int largeurVerticale, bool verticaleVisible);
};
