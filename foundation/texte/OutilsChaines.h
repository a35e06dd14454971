#pragma once
// Small routines on texts (UTF-16), shared by the text utilities, screens,
// exporters and importers. Routines that take a text by reference change it
// in place. Blanks are the space and the tab only. Thread-safe.

#include <QByteArray>
#include <QChar>
#include <QString>

#include "foundation/texte/Encodages.h"

// Removes every occurrence of each character of `caracteres` from `texte`.
void SupprimerCaracteres(QString& texte, const QString& caracteres);

// Remove the leading (trailing, both) blanks; answer how many were removed.
int SupprimerBlancsAGauche(QString& texte);
int SupprimerBlancsADroite(QString& texte);
int SupprimerBlancs(QString& texte);

// The part before the first `caractere`; `texte` keeps what follows it.
// When the character is absent: the whole text, and `texte` becomes empty.
QString ExtraireJusquAuCaractere(QString& texte, QChar caractere);
// The same with a separator text, which is removed (an empty separator is never found).
QString ExtraireJusquALaChaine(QString& texte, const QString& separateur);

bool CaractereDansChaine(QChar caractere, const QString& chaine);
bool EstChiffre(QChar caractere);  // "0" to "9" only

// Clears the variable; a non-standard encoding goes with its last holder.
void LibererEncodage(PEncodage& encodage);
// Sets `encodage` from the byte-order mark at the start of `octets` (UTF-8,
// UTF-16 LE or BE), or to `defaut` (ANSI when null) without one; answers the mark's length.
int DetecterEncodage(const QByteArray& octets, PEncodage& encodage, const PEncodage& defaut);
// The text encoded and decoded back: what the encoding cannot represent comes back as its replacement.
QString ConvertirViaEncodage(const QString& texte, const PEncodage& encodage);
bool ContientCaracteresNonAscii(const QString& texte);

// A file name made from a text: 7-bit ASCII only (others are dropped),
// blanks become "_", the characters ? * , " ~ / \ < > : | are removed, and
// leading dots are removed, so the name never leaves its folder. Empty when
// nothing usable is left (a text of dots, for example).
QString ChaineEnNomDeFichierAscii(const QString& texte);
