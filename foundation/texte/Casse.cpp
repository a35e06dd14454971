/*
 * Maps a copy of the text QChar by QChar, leaving surrogate halves unchanged.
 */
#include "foundation/texte/Casse.h"

QString MajusculesUnPourUn(const QString& texte) {
  QString r = texte;
  for (QChar& c : r) c = c.toUpper();
  return r;
}

QString MinusculesUnPourUn(const QString& texte) {
  QString r = texte;
  for (QChar& c : r) c = c.toLower();
  return r;
}
