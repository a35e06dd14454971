#pragma once
// Finds the resource-string declarations of C++ sources, for the build's
// resource-string listing (foundation/texte/ListeDRC.h).
//
// A declaration is the macro RESOURCESTRING applied to a name and to one or
// more adjacent narrow string literals (plain or u8, UTF-8), outside
// comments and literals:
//   RESOURCESTRING(Module_RS_Nom, "texte " "suite");
// Anything else after "RESOURCESTRING(" (the macro's own definition) is
// not a declaration and is skipped. Escapes of the literals are decoded
// (\n \r \t \\ \" \' \? \a \b \f \v \0 octal, \x, \u, \U).

#include <QByteArray>
#include <QList>
#include <QString>

#include "foundation/texte/ListeDRC.h"

QList<TDeclarationChaineRessource> ExtraireDeclarationsChaines(const QByteArray& source);

// Merges the declarations of several sources: a name declared twice with
// the same text counts once; with two texts, raises EArgumentException
// naming it.
QList<TDeclarationChaineRessource> FusionnerDeclarationsChaines(const QList<TDeclarationChaineRessource>& declarations);
