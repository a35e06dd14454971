/*
 * Breaks a text into lines by measuring whole candidates with the caller's function. The text that
 * is too wide is shortened from its right end, and what is taken off waits in a remainder that
 * becomes the text for the next line. The variant for line breaks runs the same splitting on each
 * piece and combines the results.
 */
#include "lists/texte/DecoupageTexte.h"

namespace DecoupageTexte {

QString TrimBlancs(const QString& s) {
  qsizetype debut = 0;
  qsizetype fin = s.size();
  while (debut < fin && s[debut] <= QChar(' ')) ++debut;
  while (fin > debut && s[fin - 1] <= QChar(' ')) --fin;
  return s.mid(debut, fin - debut);
}

QString TrimBlancsDroite(const QString& s) {
  qsizetype fin = s.size();
  while (fin > 0 && s[fin - 1] <= QChar(' ')) --fin;
  return s.left(fin);
}

bool DecomposerTexte(const TMesure& largeur, const QString& chaineADecouper, int largeurMax,
                     const QString& separateur, QStringList& lignes) {
  QString texte = TrimBlancs(chaineADecouper);
  if (texte.isEmpty()) {
    lignes.append(QString());
    return true;
  }
  auto tient = [&](const QString& s) { return largeur(s) <= largeurMax; };
  bool propre = true;
  QString reporte;
  while (!texte.isEmpty()) {
    if (tient(texte)) {
      lignes.append(texte);
      break;
    }
    qsizetype position = -1;
    // The search starts before the last character, so a separator that ends the text isn't taken
    // as a break.
    for (qsizetype i = texte.size() - 2; i >= 0; --i)
      if (separateur.contains(texte[i])) {
        position = i;
        break;
      }
    const QString tete = position >= 0 ? TrimBlancs(texte.left(position + 1)) : QString();
    const QString queue = position >= 0 ? TrimBlancs(texte.mid(position + 1)) : texte;
    if (queue.isEmpty()) return false;
    if (!tient(queue) && tient(tete)) {
      // A word too wide for a line: cut from the right, never below one character.
      propre = false;
      // With one unit per character and a width of 3, "abcdefgh" gives "abc", "def", "gh". Whole
      // words at the right are moved off first, single characters only when no blank is left.
      while (texte.size() > 1 && !tient(texte)) {
        const qsizetype blanc = texte.lastIndexOf(' ', texte.size() - 2);
        if (blanc > 0) {
          const QString mot = texte.mid(blanc + 1);
          reporte = reporte.isEmpty() ? mot : mot + ' ' + reporte;
          texte = TrimBlancsDroite(texte.left(blanc));
        } else {
          reporte = texte.right(1) + reporte;
          texte.chop(1);
        }
      }
    } else {
      // The tail goes in front of what already waits, which keeps the words in order.
      reporte = reporte.isEmpty() ? queue : queue + ' ' + reporte;
      texte = tete;
    }
    // A single character is accepted even when too wide; otherwise the loop would never end.
    if (!texte.isEmpty() && (tient(texte) || texte.size() == 1)) {
      lignes.append(texte);
      texte = reporte;
      reporte.clear();
    }
  }
  return propre;
}

bool DecomposerTexteAvecRetourChariot(const TMesure& largeur, const QString& chaineADecouper, int largeurMax,
                                      const QString& separateur, QStringList& lignes) {
  const QString texte = TrimBlancs(chaineADecouper);
  if (texte.isEmpty()) {
    lignes.append(QString());
    return true;
  }
  bool propre = true;
  // The outer trim has already removed breaks at both ends, so only inner ones give empty lines.
  for (const QString& morceau : texte.split(QStringLiteral("\r\n"))) {
    if (morceau.isEmpty())
      lignes.append(QString());
    else if (!DecomposerTexte(largeur, morceau, largeurMax, separateur, lignes))
      propre = false;
  }
  return propre;
}

}  // namespace DecoupageTexte
