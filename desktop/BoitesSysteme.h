#pragma once
// Developer message boxes with the system's numbering: flags (buttons in the
// low four bits: 0 OK, 1 OK/cancel, 2 abort/retry/ignore, 3 yes/no/cancel,
// 4 yes/no, 5 retry/cancel; icon 0x10 error, 0x20 question, 0x30 warning,
// 0x40 information) and answers (1 OK, 2 cancel, 3 abort, 4 retry,
// 5 ignore, 6 yes, 7 no; 0 when nothing could be shown).
//
// Each button of a box is named "bouton<answer>" (tests find them by name)
// and may be captioned from TypeNomsBoutons. A box is shown where someone
// can answer it: a Qt widgets application, the main thread, not service
// mode; elsewhere the text goes to the standard error and the answer is 0.
// No other thread is suspended while a box is shown. Main thread only.

#include <QString>
#include <array>

#include "foundation/application/MessageSimple.h"

namespace DrapeauxBoite {
inline constexpr unsigned Ok = 0x0;
inline constexpr unsigned OuiNonAnnuler = 0x3;
inline constexpr unsigned OuiNon = 0x4;
inline constexpr unsigned IconeErreur = 0x10;
inline constexpr unsigned IconeQuestion = 0x20;
inline constexpr unsigned ModalTache = 0x2000;
}  // namespace DrapeauxBoite

// Nom[k]: the caption of the button answering k + 1; empty keeps the usual one.
struct TypeNomsBoutons {
  std::array<QString, 11> Nom;
};

int MessageBoxAvecBoutons(const QString& titre, const QString& texte, unsigned drapeaux, const TypeNomsBoutons& noms);
int MessageBoxStandard(const QString& titre, const QString& texte, unsigned drapeaux);
