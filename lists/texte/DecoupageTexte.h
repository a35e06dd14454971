#pragma once
// Splitting a text into lines that fit a width: at the separator characters
// first, a word too wide for a line cut from the right (never below one
// character per line). The width of a piece is measured by the caller (a
// painter's or a canvas's font). Blanks and control characters around each
// line are dropped; an empty text gives one empty line.

#include <QString>
#include <QStringList>
#include <functional>

namespace DecoupageTexte {

using TMesure = std::function<int(const QString& texte)>;

// The characters up to the blank trimmed at both ends (or at the right).
QString TrimBlancs(const QString& s);
QString TrimBlancsDroite(const QString& s);

// Appends the lines; true when no word had to be cut.
bool DecomposerTexte(const TMesure& largeur, const QString& texte, int largeurMax, const QString& separateurs,
                     QStringList& lignes);
// The same for each piece between "\r\n" (an empty piece is an empty line).
bool DecomposerTexteAvecRetourChariot(const TMesure& largeur, const QString& texte, int largeurMax,
                                      const QString& separateurs, QStringList& lignes);

}  // namespace DecoupageTexte
