/*
 * Converts line breaks to one style and cuts long lines. Cutting works line by line: the text is
 * split at the given break, and each line goes through CouperLigne, which inserts the same break
 * between its pieces.
 */
#include "foundation/texte/RetoursLigne.h"

QString RetourLigne(TypeStyleRetourLigne style) {
  return style == tlbsLF ? QStringLiteral("\n") : QStringLiteral("\r\n");
}

QString AjusterRetoursLigne(const QString& chaine, TypeStyleRetourLigne style) {
  const QString fin = RetourLigne(style);
  QString out;
  out.reserve(chaine.size());
  for (qsizetype i = 0; i < chaine.size(); ++i) {
    const QChar c = chaine[i];
    if (c == u'\r') {
      // Skipping the LF makes CR LF one break; "\r\r\n" still gives two.
      if (i + 1 < chaine.size() && chaine[i + 1] == u'\n') ++i;
      out += fin;
    } else if (c == u'\n') {
      out += fin;
    } else {
      out += c;
    }
  }
  return out;
}

QString NormaliserRetoursLigne(const QString& chaine) { return AjusterRetoursLigne(chaine, StyleRetourLigneParDefaut); }

namespace {
// One line without `retourLigne`, cut into pieces of at most `max` characters.
void CouperLigne(QStringView ligne, const QString& retourLigne, qsizetype max, QString& out) {
  // With max 5, "ab cdef" has its last blank at 2 and gives "ab " and "cdef". The blank stays on
  // the first piece, so no character is lost.
  while (ligne.size() > max) {
    const qsizetype blanc = ligne.left(max).lastIndexOf(u' ');
    const qsizetype tete = blanc >= 0 ? blanc + 1 : max;
    out += ligne.left(tete);
    out += retourLigne;
    ligne = ligne.mid(tete);
  }
  out += ligne;
}
}  // namespace

QString CouperLignesLongues(const QString& chaine, const QString& retourLigne, int longueurMax) {
  // A limit of 0 would make every piece empty and CouperLigne would never end.
  if (chaine.size() <= longueurMax || longueurMax < 1) return chaine;
  // An empty break would be found at `debut` forever, so the search loop below must not see one.
  if (retourLigne.isEmpty()) {
    QString out;
    CouperLigne(chaine, retourLigne, longueurMax, out);
    return out;
  }
  QString out;
  qsizetype debut = 0;
  for (;;) {
    const qsizetype fin = chaine.indexOf(retourLigne, debut);
    CouperLigne(QStringView(chaine).mid(debut, fin < 0 ? -1 : fin - debut), retourLigne, longueurMax, out);
    if (fin < 0) return out;
    out += retourLigne;
    debut = fin + retourLigne.size();
  }
}

QString CouperLignesLongues(const QString& chaine, int longueurMax) {
  return CouperLignesLongues(chaine, RetourLigne(StyleRetourLigneParDefaut), longueurMax);
}
