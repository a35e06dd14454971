/*
 * Writes a byte set as a bracketed list of runs and parses such a list back. The writer scans the
 * values once, remembering where the current run began. The reader cuts the text twice with
 * Parties, first at commas into items, then at ".." into bounds, and adds each item to the set as
 * it goes.
 */
#include "serialisation/options/EncodageSetOf.h"

#include "foundation/texte/ConversionsTexte.h"
#include "foundation/texte/OutilsChaines.h"

namespace {

// Blanks and control characters at both ends go.
QString Rogner(const QString& texte) {
  qsizetype debut = 0, fin = texte.size();
  while (debut < fin && texte[debut].unicode() <= u' ') ++debut;
  while (fin > debut && texte[fin - 1].unicode() <= u' ') --fin;
  return texte.mid(debut, fin - debut);
}

// The parts of a text cut at each separator, the rest trimmed before each cut.
QStringList Parties(const QString& texte, const QString& separateur) {
  QStringList parties;
  QString reste = texte;
  for (;;) {
    reste = Rogner(reste);
    // An empty rest yields no part, so a separator at the very end adds nothing: "1," gives just
    // "1".
    if (reste.isEmpty()) break;
    parties.append(ExtraireJusquALaChaine(reste, separateur));
  }
  return parties;
}

}  // namespace

bool TEncodageSetOf::EncoderSetOfEnCHaine(QString& chaine, const TypeByteSet& ensemble) {
  chaine.clear();
  int debut = -1;
  // The extra step at 256 counts as absent and closes a run that reaches 255: for {254, 255} the
  // run starts at 254 and is written as "254..255" when e is 256.
  for (int e = 0; e <= 256; ++e) {
    const bool present = e < 256 && ensemble.Contient(uint8_t(e));
    if (present) {
      if (debut < 0) debut = e;
      continue;
    }
    if (debut < 0) continue;
    if (!chaine.isEmpty()) chaine += QLatin1Char(',');
    chaine += QString::number(debut);
    // Here e is one past the run. A single element has e - 1 equal to `debut` and gets no upper
    // bound.
    if (e - 1 > debut) chaine += QStringLiteral("..") + QString::number(e - 1);
    debut = -1;
  }
  chaine = QLatin1Char('[') + chaine + QLatin1Char(']');
  return true;
}

bool TEncodageSetOf::DecoderChaineEnSetOf(const QString& chaine, TypeByteSet& ensemble) {
  ensemble = TypeByteSet();
  const QString texte = Rogner(chaine);
  if (texte.size() < 2 || !texte.startsWith(QLatin1Char('[')) || !texte.endsWith(QLatin1Char(']'))) return false;
  for (const QString& item : Parties(texte.mid(1, texte.size() - 2), QStringLiteral(","))) {
    const QStringList bornes = Parties(item, QStringLiteral(".."));
    // An empty item, as in "[,1]", has no bounds and is refused, as is "1..2..3" with its three.
    if (bornes.isEmpty() || bornes.size() > 2) return false;
    int32_t a = 0, b = 0;
    if (!TryStrToInt(bornes[0], a)) return false;
    if (bornes.size() == 1) {
      // The cast keeps the low 8 bits, so 300 sets element 44.
      ensemble.Inclure(uint8_t(a));
      continue;
    }
    if (!TryStrToInt(bornes[1], b)) return false;
    // The counter is an int because a byte would wrap from 255 to 0 and never pass an upper bound
    // of 255. Both bounds are reduced first: "250..260" becomes 250 to 4 and adds nothing.
    for (int e = uint8_t(a); e <= int(uint8_t(b)); ++e) ensemble.Inclure(uint8_t(e));
  }
  return true;
}
