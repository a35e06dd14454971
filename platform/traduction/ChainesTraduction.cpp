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
  static const QString finCle = QStringLiteral("\">");
  static const QString fin = QStringLiteral("</chaine>");
  const QString texte = QString::fromUtf8(chaines);
  for (qsizetype i = texte.indexOf(debutCle); i >= 0; i = texte.indexOf(debutCle, i)) {
    const qsizetype debut = i + debutCle.size();
    const qsizetype apresCle = texte.indexOf(finCle, debut);
    if (apresCle < 0) return;
    const qsizetype debutValeur = apresCle + finCle.size();
    const qsizetype finValeur = texte.indexOf(fin, debutValeur);
    if (finValeur < 0) return;
    i = finValeur + fin.size();
    QString cle, valeur;
    try {
      cle = DecoderEntitesChaines(texte.mid(debut, apresCle - debut));
      valeur = DecoderEntitesChaines(NormaliserRetoursLigne(texte.mid(debutValeur, finValeur - debutValeur)));
    } catch (const EConvertError&) {
      continue;  // outside input: an invalid entity loses this entry only
    }
    if (accepter && !accepter(cle, valeur)) continue;
    if (table.CreerTraduction(cle, 0, valeur, 0) && cles) cles->append(cle);
  }
}
