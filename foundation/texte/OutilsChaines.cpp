/*
 * Trims, splits and filters texts, picks an encoding from leading bytes and derives ASCII file
 * names. The two extraction routines consume their argument from the front, so repeated calls walk
 * through a delimited text. The file name routine chains the encoding round trip with the
 * character removal.
 */
#include "foundation/texte/OutilsChaines.h"

#include <utility>

namespace {
bool EstBlanc(QChar c) { return c == u' ' || c == u'\t'; }
}  // namespace

void SupprimerCaracteres(QString& texte, const QString& caracteres) {
  for (QChar c : caracteres) texte.remove(c);
}

int SupprimerBlancsAGauche(QString& texte) {
  qsizetype n = 0;
  while (n < texte.size() && EstBlanc(texte[n])) ++n;
  texte.remove(0, n);
  return int(n);
}

int SupprimerBlancsADroite(QString& texte) {
  qsizetype n = 0;
  while (n < texte.size() && EstBlanc(texte[texte.size() - 1 - n])) ++n;
  texte.chop(n);
  return int(n);
}

// Whichever operand runs first, the total is the same: a text of blanks only is emptied by the
// first and the second adds 0.
int SupprimerBlancs(QString& texte) { return SupprimerBlancsAGauche(texte) + SupprimerBlancsADroite(texte); }

QString ExtraireJusquAuCaractere(QString& texte, QChar caractere) {
  const qsizetype i = texte.indexOf(caractere);
  // With ";" both "a;" and "a" answer "a" and leave an empty text, so the result does not tell
  // whether the separator was there.
  if (i < 0) return std::exchange(texte, QString());
  const QString tete = texte.left(i);
  texte.remove(0, i + 1);
  return tete;
}

QString ExtraireJusquALaChaine(QString& texte, const QString& separateur) {
  // An empty separator would match at 0 and remove nothing, and a caller looping until the text is
  // empty would never finish.
  const qsizetype i = separateur.isEmpty() ? -1 : texte.indexOf(separateur);
  if (i < 0) return std::exchange(texte, QString());
  const QString tete = texte.left(i);
  texte.remove(0, i + separateur.size());
  return tete;
}

bool CaractereDansChaine(QChar caractere, const QString& chaine) { return chaine.contains(caractere); }

bool EstChiffre(QChar caractere) { return caractere >= u'0' && caractere <= u'9'; }

void LibererEncodage(PEncodage& encodage) { encodage.reset(); }

int DetecterEncodage(const QByteArray& octets, PEncodage& encodage, const PEncodage& defaut) {
  for (const PEncodage& candidat : {TEncodage::UTF8(), TEncodage::Unicode(), TEncodage::BigEndianUnicode()}) {
    const QByteArray marque = candidat->Preambule();
    if (octets.startsWith(marque)) {
      encodage = candidat;
      return int(marque.size());
    }
  }
  encodage = defaut ? defaut : TEncodage::Default();
  return 0;
}

QString ConvertirViaEncodage(const QString& texte, const PEncodage& encodage) {
  return encodage->GetString(encodage->GetBytes(texte));
}

bool ContientCaracteresNonAscii(const QString& texte) {
  for (QChar c : texte)
    if (c.unicode() > 127) return true;
  return false;
}

QString ChaineEnNomDeFichierAscii(const QString& texte) {
  QString nom = ConvertirViaEncodage(texte, TEncodage::ASCII());
  nom.replace(u' ', u'_');
  SupprimerCaracteres(nom, QStringLiteral("?*,\"~/\\<>:|"));
  // Dots go last because the removal above can expose them: "?..a" becomes "..a", then "a".
  qsizetype points = 0;
  while (points < nom.size() && nom[points] == u'.') ++points;
  nom.remove(0, points);
  return nom;
}
