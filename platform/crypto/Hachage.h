#pragma once
// Hashes over memory, texts and streams (MD5 through the provider).
// A hash value is 16 bytes kept in a TGUID-shaped record, so two values
// compare with the GUID equality; its bytes are those of the digest.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include "foundation/noyau/Guid.h"

using TypeValeurHachage = TGUID;

// `tailleAttendue` must be the algorithm's: any other raises
// "La valeur de hachage n'a pas la taille attendue".
void CalculerHachage(uint32_t algorithme, const void* donnees, qsizetype longueur, int tailleAttendue,
                     TypeValeurHachage& resultat);
void CalculerHachageOctets(uint32_t algorithme, const QByteArray& octets, TypeValeurHachage& resultat,
                           int tailleAttendue);
void CalculerHachageChaine(uint32_t algorithme, const QString& texte, TypeValeurHachage& resultat, int tailleAttendue);
// The whole content from the start; the stream's position is left unchanged.
void CalculerHachageFlux(uint32_t algorithme, QIODevice& flux, TypeValeurHachage& resultat, int tailleAttendue);

void CalculerHachageMD5(const void* donnees, qsizetype longueur, TypeValeurHachage& resultat);
void CalculerHachageMD5Chaine(const QString& texte, TypeValeurHachage& resultat);
void CalculerHachageMD5Flux(QIODevice& flux, TypeValeurHachage& resultat);

QByteArray OctetsDuHachage(const TypeValeurHachage& valeur);
QString HachageEnHexa(const TypeValeurHachage& valeur);  // 32 upper-case digits
inline bool HachagesEgaux(const TypeValeurHachage& a, const TypeValeurHachage& b) { return a == b; }
