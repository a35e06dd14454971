/*
 * Scans a text for its key marks and turns each well-formed entry into a row of a translation
 * table. It is a forward search, not an XML parser: a cursor moves past one entry at a time, and
 * the raw key and value are cut out, decoded, filtered and stored. A text cut short inside an
 * entry ends the reading but keeps the rows already stored.
 */
#include "platform/traduction/ChainesTraduction.h"

#include "foundation/noyau/Exceptions.h"
#include "foundation/texte/EntitesCaracteres.h"
#include "foundation/texte/RetoursLigne.h"

namespace {

QString DecoderEntitesChaines(const QString& texte) {
  static const TEntitesXml entites;
  return RemplacerEntitesParCaracteres(texte, entites, false);
}

}  // namespace

void ChargerChainesTraduction(const QByteArray& chaines, TTableTraductions& table, QStringList* cles,
                              const TFiltreTraduction& accepter) {
  static const QString debutCle = QStringLiteral("cle=\"");
  static const QString finVide = QStringLiteral("/>");
  static const QString fin = QStringLiteral("</chaine>");
  const QString texte = QString::fromUtf8(chaines);
  for (qsizetype i = texte.indexOf(debutCle); i >= 0; i = texte.indexOf(debutCle, i)) {
    const qsizetype debut = i + debutCle.size();
    // The key ends at its closing quote (a quote inside it is an entity).
    const qsizetype apresCle = texte.indexOf(u'"', debut);
    if (apresCle < 0) return;
    QString valeurBrute;
    if (QStringView(texte).mid(apresCle + 1).startsWith(finVide)) {
      i = apresCle + 1 + finVide.size();  // an empty text: <chaine cle="A"/>
    } else if (QStringView(texte).mid(apresCle + 1).startsWith(u'>')) {
      // For cle="A">Bon</chaine> with i = 0, apresCle is 6, the value runs from 8 up to 11, and i
      // becomes 20.
      const qsizetype debutValeur = apresCle + 2;
      const qsizetype finValeur = texte.indexOf(fin, debutValeur);
      if (finValeur < 0) return;
      i = finValeur + fin.size();
      valeurBrute = texte.mid(debutValeur, finValeur - debutValeur);
    } else {
      i = apresCle + 1;  // not an entry's tag
      continue;
    }
    QString cle, valeur;
    try {
      cle = DecoderEntitesChaines(texte.mid(debut, apresCle - debut));
      // Line breaks are normalised before decoding, so a break written as an entity escapes the
      // normalisation.
      valeur = DecoderEntitesChaines(NormaliserRetoursLigne(valeurBrute));
    } catch (const EConvertError&) {
      continue;  // outside input: an invalid entity loses this entry only
    }
    if (accepter && !accepter(cle, valeur)) continue;
    if (table.CreerTraduction(cle, 0, valeur, 0) && cles) cles->append(cle);
  }
}
