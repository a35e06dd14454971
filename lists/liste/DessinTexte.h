#pragma once
// Texts of list cells and titles, drawn with the painter's current brush
// (the fill) and pen (the text). "&" is never a mnemonic.

#include <QPainter>
#include <QRect>
#include <QString>

// Transparent text in the rectangle; a centred text that does not fit is
// drawn left-aligned 3 px inside (unless it wraps).
void DessinerTexteDansRect(QPainter& p, const QRect& rect, const QString& texte, int alignement);
// Fills the cell, then draws the text within the margins (no bottom margin).
void DessinerTexteCellule(QPainter& p, const QRect& rect, int margeH, int alignement, const QString& texte,
                          int margeV = 0);
// A column title: filled, wrapped and centred; engraved when the list is disabled.
void DessinerTitreColonne(QPainter& p, const QRect& rect, const QString& texte, bool actif);
