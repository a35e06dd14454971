#pragma once
// Line breaks: conversion between styles and cutting of long lines.
// Style 0 is LF, style 1 (the default) CR LF. Thread-safe.

#include <QString>

enum TypeStyleRetourLigne : int { tlbsLF = 0, tlbsCRLF = 1 };

inline constexpr TypeStyleRetourLigne StyleRetourLigneParDefaut = tlbsCRLF;

QString RetourLigne(TypeStyleRetourLigne style);

// Every CR LF, lone CR and lone LF becomes the style's line break.
QString AjusterRetoursLigne(const QString& chaine, TypeStyleRetourLigne style);
QString NormaliserRetoursLigne(const QString& chaine);

// Cuts the lines longer than `longueurMax` after their last blank within the
// limit, or at the limit when there is none; existing `retourLigne`s are kept.
// A limit below 1 leaves the text as it is.
QString CouperLignesLongues(const QString& chaine, const QString& retourLigne, int longueurMax);
// The same with the default style's line break.
QString CouperLignesLongues(const QString& chaine, int longueurMax);
