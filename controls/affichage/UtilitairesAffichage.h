#pragma once
// Small display helpers the controls share: sizing controls to their text
// (the graphic charter: Arial 8, fixed heights), painting a parent under a
// transparent control, multi-colour gradients and hatching, drawing and
// shortening texts.
//
// Rectangles are read as (left, top, right, bottom) with the right and
// bottom edges outside: Right(r) = r.x() + r.width().
// Widths are measured through a TMesureTexte so that callers (and tests)
// may give their own; LargeurSelonPolice measures with a font.

#include <QComboBox>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <functional>

#include "controls/couleurs/UtilitairesCouleur.h"
#include "foundation/noyau/ChainesRessource.h"

using TMesureTexte = std::function<int(const QString&)>;

RESOURCESTRING(BRUtilitairesAffichage_RS_DegradeDeuxCouleurs, "Un dégradé demande au moins deux couleurs.");
RESOURCESTRING(BRUtilitairesAffichage_RS_HachuresHorsLimites, "Rectangle de hachures hors limites.");

inline int Droite(const QRect& r) { return r.x() + r.width(); }
inline int Bas(const QRect& r) { return r.y() + r.height(); }
// The rectangle (left, top, right, bottom), right and bottom outside.
inline QRect Rectangle(int gauche, int haut, int droite, int bas) {
  return QRect(gauche, haut, droite - gauche, bas - haut);
}

class TBRRetaillageObjet {
 public:
  TBRRetaillageObjet() = delete;

  // The charter's sizes: the button is 26 high and its text's width + 30
  // wide, at least 75; without the charter, the text's width.
  static constexpr int HauteurBoutonCharte = 26;
  static constexpr int HauteurComboCharte = 20;
  static int LargeurBoutonPourTexte(int largeurTexte, bool selonCharte);
  // The combo's width: the widest of `largeurs` (and of `largeurTexte`) + 25.
  static int LargeurComboPourContenu(int largeurTexte, const QList<int>& largeurs);

  // With the charter the combo's font becomes Arial 8 bold and its height 20;
  // its width fits its widest item (or its text when none is selected).
  static void RetaillerComboFonctionContenu(QComboBox& combo, bool selonCharte);
  static void RetaillerBoutonPourTexte(QPushButton& bouton, const QString& texte, bool selonCharte);

  static int LargeurTexteSelonPolice(const QFont& police, const QString& texte);
  static int HauteurTexteSelonPolice(const QFont& police, const QString& texte);
  static QFont PoliceCharte(bool gras);
};

class TBRDessinerObjet {
 public:
  TBRDessinerObjet() = delete;

  // Paints the part of the control's parent under the control into `peintre`
  // (at the control's own coordinates): its background, and with `peindre`
  // the parent's own painting too (not its children). Nothing without parent.
  static void DoTrans(QPainter& peintre, QWidget* controle, bool peindre);

  // A gradient through `couleurs` (two at least, else EArgumentException):
  // vertex i at round(W / (N - 1) × i) (halves to even), each band going
  // from its first colour on its first column (row) to its second on its
  // last. Positions start at the painter's origin, not at the rectangle's.
  static void DrawGradient(QPainter& peintre, const QRect& rectangle, bool horizontal, const QList<TColor>& couleurs);

  // Diagonal hatching: on each row, the first (y - top + 1) mod (espacement + 1)
  // pixels painted, then runs of `epaisseur` left alone and `espacement`
  // painted. A negative coordinate raises ERangeError.
  static void DessinerHachures(QImage& image, const QRect& rectangle, unsigned espacement, unsigned epaisseur,
                               TColor couleur);
};

class TBREcrireTexte {
 public:
  TBREcrireTexte() = delete;

  // Draws `texte` with the Qt alignment flags `format` on a transparent
  // background, "&" shown as is, on one line unless `format` asks for word
  // wrapping. A centred text that does not fit (width + 1 < text + 4) is
  // drawn left-aligned 3 pixels in from each side.
  static void AfficherChaineDansCanvas(QPainter& peintre, const QRect& rectangle, const QString& texte, int format);
  // The rectangle and flags AfficherChaineDansCanvas draws with, for a text that wide.
  static QRect RectangleTexte(const QRect& rectangle, int largeurTexte, int& format);

  static QString DoublerEperluette(const QString& caption);

  // Shortens `chaine` by its end, adding `suffixe`, until narrower than
  // `taille`; left whole when not even one character and the suffix fit.
  // Nothing without a measure; emptied when `taille` ≤ 0.
  static void Truncate(QString& chaine, const TMesureTexte& mesure, int taille, const QString& suffixe);
  static void Truncate(QString& chaine, const QFontMetrics& mesure, int taille, const QString& suffixe);
  // Shortens a path by eliding its middle ("...") until narrower than
  // `taille`, keeping the root and the file name as long as possible.
  // The separator is "\" when the path holds one, else "/".
  static QString TruncatePath(const QString& chemin, const TMesureTexte& mesure, int taille);
  static QString TruncatePath(const QString& chemin, const QFontMetrics& mesure, int taille);
};
