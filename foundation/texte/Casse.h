#pragma once
// Case changes that keep the length: each UTF-16 unit becomes its own upper
// (lower) case form when that form is a single unit ("ß" stays "ß").

#include <QString>

QString MajusculesUnPourUn(const QString& texte);
QString MinusculesUnPourUn(const QString& texte);
