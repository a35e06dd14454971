#pragma once
// The resource-string listing ("DRC") of the program: every resource string
// with its numeric identifier and its built-in text. The build writes it
// from the RESOURCESTRING declarations of the sources and embeds it in the
// executable; the translation dictionary reads it back.
//
// Grammar (single-byte text, Windows-1252; what we write is ASCII):
//   listing  = comment-line "\r\n" define* "\r\n" "STRINGTABLE\r\nBEGIN\r\n" entry* "END\r\n"
//   define   = "#define " NAME " " ID "\r\n"        ID: five decimal digits
//   entry    = "\t" NAME ",\t" ["L"] '"' text '"' "\r\n"
//   text     = characters, with "\r", "\n", "\\", "\"" and "\xHHHH" (one
//              UTF-16 unit in four hexadecimal digits) as escapes; a
//              backslash before any other character stands for it.
// The entries come in the order of the defines. Identifiers count down from
// 65535 in the order of the names, texts that are not empty first, so that
// 65535 always names a text.
//
// Reading (AppliquerListeDRC) is as tolerant as the original reader: a
// "#define " without a blank after its name ends the analysis, and the
// entries read before stay.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "foundation/texte/TableTraductions.h"

struct TDeclarationChaineRessource {
  QString Nom;
  QString Texte;
  friend bool operator==(const TDeclarationChaineRessource&, const TDeclarationChaineRessource&) = default;
};

inline constexpr int IdentifiantDRCMax = 65535;
inline constexpr int IdentifiantDRCMin = 10000;

// The listing of `declarations` (unique names). Raises EArgumentException
// when there are more names than five-digit identifiers.
QByteArray EcrireListeDRC(const QList<TDeclarationChaineRessource>& declarations);

// The quoted text of a listing entry, its escapes decoded; `fin` receives
// the position after the closing quote (the end of `texte` when none).
QString DecoderTexteDRC(const QString& texte, qsizetype debut, qsizetype* fin = nullptr);

// Adds the listing (already decoded from Windows-1252) to `table` for the
// program part `module`: a name that the table holds without identifier gets
// the listing's identifier and keeps its (translated) text; any other name
// is added with its identifier and built-in text, unless that is empty.
// Raises Exception("Chaîne de ressource dupliquée " + NAME) when the table
// already gives the name an identifier. `nomsTraduits` receives the names,
// as the listing spells them, that kept a translated text.
void AppliquerListeDRC(const QString& liste, TTableTraductions& table, TypeModule module,
                       QStringList* nomsTraduits = nullptr);

// Identifier and built-in text of every name of a listing, in listing order.
struct TEntreeDRC {
  QString Nom;
  int Identifiant = 0;
  QString Texte;
};
QList<TEntreeDRC> LireListeDRC(const QString& liste);
