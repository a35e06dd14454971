#pragma once
// The gallery's corner of the group boxes and the skinned memo, and the wait screen with trace.

#include <QWidget>

class TBRbsSkinData;

// Plain, check-box, skinned and disabled group boxes, a memo with its bar.
QWidget* CreerCoinGroupesMemo(QWidget* parent);
// The group boxes alone, the memo alone.
QWidget* CreerCoinGroupes(QWidget* parent);
QWidget* CreerCoinMemo(QWidget* parent);
// The rich-text editor frame with a page longer than itself, shown at (x, y); the caller frees it.
QWidget* MontrerCadreEditeurGalerie(TBRbsSkinData* skinData, int x, int y);
// The wait screen with its trace, shown at (x, y); the caller frees it.
QWidget* MontrerEcranAttenteGalerie(TBRbsSkinData* skinData, int x, int y);
