/*
 * Converts between texts and fixed-size records made of a length followed by characters, in a wide
 * and a single-byte form. Storing cuts the text to the capacity and rewrites the whole record,
 * tail included. Reading comes in two kinds: the strict one raises when the stored length exceeds
 * the capacity and is used for writing to a formatter, while the capped one serves text forms and
 * comparisons.
 */
#include "serialisation/chainescourtes/ChainesCourtes.h"

#include <algorithm>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/reflexion/Comparaisons.h"
#include "foundation/reflexion/FormatterTypesSimples.h"

// %0 is the stored length and %1 the capacity: a length of 40 found in a record of capacity 30 is
// reported as size 40 for TypeChaineCourte30.
RESOURCESTRING(ChainesCourtes_RS_TailleIncorrecte,
               "Une chaîne courte de taille %0:d ne peut être traitée en tant que TypeChaineCourte%1:d");
RESOURCESTRING(ChainesCourtes_RS_TailleIncorrecteAnsi,
               "Une chaîne courte ANSI de taille %0:d ne peut être traitée en tant que TypeChaineCourte%1:dAnsi");

namespace {

// Wide records: the 16-bit length at 0, the units from 2.
int LongueurLarge(const void* chaine) {
  uint16_t longueur = 0;
  // Copied rather than read through a uint16_t pointer, so the record may start at an odd address
  // inside a file header or frame.
  std::memcpy(&longueur, chaine, sizeof longueur);
  return longueur;
}
const char16_t* UnitesLarges(const void* chaine) {
  return reinterpret_cast<const char16_t*>(static_cast<const char*>(chaine) + 2);
}
QString TexteLarge(const void* chaine, int longueur) {
  return QString(reinterpret_cast<const QChar*>(UnitesLarges(chaine)), longueur);
}

// Single-byte records: the length byte at 0, the bytes from 1.
int LongueurAnsi(const void* chaine) { return *static_cast<const uint8_t*>(chaine); }
QByteArray OctetsAnsi(const void* chaine, int longueur) {
  return QByteArray(static_cast<const char*>(chaine) + 1, longueur);
}

}  // namespace

QString ChaineCourteEnChaine(const void* chaine, int capacite) {
  const int longueur = LongueurLarge(chaine);
  // Tested before any character is read, since a larger length would lead past the end of the
  // record.
  if (longueur > capacite)
    throw Exception(Format(ChargerChaine(ChainesCourtes_RS_TailleIncorrecte), {longueur, capacite}));
  return TexteLarge(chaine, longueur);
}

void ChaineEnChaineCourte(void* chaine, const QString& texte, int capacite) {
  // Lengths count UTF-16 units. With capacity 30, a text of 3 units stores length 3, copies 6
  // bytes at offset 2 and clears the last 54, filling the 62 bytes; a text of 40 units stores 30
  // and clears nothing.
  const int longueur = int(std::min<qsizetype>(texte.size(), capacite));
  const auto stockee = uint16_t(longueur);
  auto* octets = static_cast<char*>(chaine);
  std::memcpy(octets, &stockee, sizeof stockee);
  std::memcpy(octets + 2, texte.constData(), std::size_t(longueur) * 2);
  std::memset(octets + 2 + std::size_t(longueur) * 2, 0, std::size_t(capacite - longueur) * 2);
}

QByteArray ChaineCourteAnsiEnChaine(const void* chaine, int capacite) {
  const int longueur = LongueurAnsi(chaine);
  if (longueur > capacite)
    throw Exception(Format(ChargerChaine(ChainesCourtes_RS_TailleIncorrecteAnsi), {longueur, capacite}));
  return OctetsAnsi(chaine, longueur);
}

// The capacity must not exceed 255, the largest length one byte can hold; TypeChaineCourteAnsi
// asserts this for its own N.
void ChaineAnsiEnChaineCourte(void* chaine, const QByteArray& octets, int capacite) {
  const int longueur = int(std::min<qsizetype>(octets.size(), capacite));
  auto* cible = static_cast<char*>(chaine);
  cible[0] = char(uint8_t(longueur));
  std::memcpy(cible + 1, octets.constData(), std::size_t(longueur));
  std::memset(cible + 1 + longueur, 0, std::size_t(capacite - longueur));
}

void ChaineAnsiEnChaineCourte(void* chaine, const QString& texte, int capacite) {
  // Only the characters that can be kept are converted.
  ChaineAnsiEnChaineCourte(chaine, VersWindows1252(texte.left(capacite)), capacite);
}

QString TexteChaineCourteBorne(const void* chaine, int capacite) {
  return TexteLarge(chaine, std::min(LongueurLarge(chaine), capacite));
}

QString TexteChaineCourteAnsiBorne(const void* chaine, int capacite) {
  return DepuisWindows1252(OctetsAnsi(chaine, std::min(LongueurAnsi(chaine), capacite)));
}

void SerialiserChaineCourte(int capacite, bool lecture, void* chaine, IFormatterTypesSimples* formatter) {
  if (!lecture) {
    // The text is extracted before the formatter is called, so a length beyond the capacity raises
    // without anything having been written.
    formatter->EcrireString(ChaineCourteEnChaine(chaine, capacite));
    return;
  }
  QString texte;
  // Only a negative result counts as a failure; with zero, the content of texte is still stored
  // and replaces the record.
  if (formatter->LireString(texte) < 0) return;
  ChaineEnChaineCourte(chaine, texte, capacite);
}

void SerialiserChaineCourteAnsi(int capacite, bool lecture, void* chaine, IFormatterTypesSimples* formatter) {
  if (!lecture) {
    formatter->EcrireString(DepuisWindows1252(ChaineCourteAnsiEnChaine(chaine, capacite)));
    return;
  }
  QString texte;
  if (formatter->LireString(texte) < 0) return;
  ChaineAnsiEnChaineCourte(chaine, texte, capacite);
}

QString TexteChaineFixeAnsi(const QByteArray& chaineFixe) {
  if (chaineFixe.isEmpty()) return QString();
  // The cast to uint8_t keeps lengths from 128 up from turning negative where char is signed. Five
  // bytes whose first is 9 give min(9, 4), so the 4 bytes that follow are taken.
  const int longueur = std::min<int>(uint8_t(chaineFixe[0]), int(chaineFixe.size()) - 1);
  return DepuisWindows1252(chaineFixe.mid(1, longueur));
}

QString NomTypeChaineCourte(int capacite, bool ansi) {
  return QStringLiteral("TypeChaineCourte") + QString::number(capacite) + (ansi ? QStringLiteral("Ansi") : QString());
}

// Both comparer templates of the header end here, so wide and single-byte records follow the same
// ordering rule.
int ComparerTextesChainesCourtes(const QString& a, const QString& b) { return ComparerTexteUtilisateur(a, b, true); }

QString TAuxStringReprChaineCourte::ToStringRepr(const void* contenu) const {
  return TexteChaineCourteBorne(contenu, FCapacite);
}

bool TAuxStringReprChaineCourte::FromStrinRepr(void* contenu, const QString& repr) const {
  ChaineEnChaineCourte(contenu, repr, FCapacite);
  return true;
}

QString TAuxStringReprChaineCourteAnsi::ToStringRepr(const void* contenu) const {
  return TexteChaineCourteAnsiBorne(contenu, FCapacite);
}

bool TAuxStringReprChaineCourteAnsi::FromStrinRepr(void* contenu, const QString& repr) const {
  // The QString overload converts to Windows-1252 first, so a character outside that set is not
  // recovered by a later ToStringRepr.
  ChaineAnsiEnChaineCourte(contenu, repr, FCapacite);
  return true;
}
