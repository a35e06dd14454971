/*
 * Decides, without a widget, whether a character may be typed and what a changed text means.
 * Typing and pasting share the sign and length checks. The length check limits the characters, not
 * the value, so a number out of bounds can pass and DansBornes has to be asked at the end.
 */
#include "lists/saisies/ReglesEntier.h"

void TReglesEntier::SetBornes(bool avecSigne, int32_t min, int32_t max) {
  FMin = min;
  FMax = max;
  // SetBornes(true, 0, 100) allows no sign; (true, -5, 100) and (true, 0, 0), which means no
  // bounds, allow it.
  FAvecSigne = avecSigne && !(min >= 0 && min != max);
}

int32_t TReglesEntier::BorneReference(bool negatif) const {
  if (FMin >= 0) return FMax;
  return FMax > 0 && !negatif ? FMax : FMin;
}

bool TReglesEntier::SigneBienPlace(const QString& texte) const {
  const qsizetype signes = texte.count(QLatin1Char('-'));
  if (signes == 0) return true;
  return FAvecSigne && signes == 1 && texte.startsWith(QLatin1Char('-'));
}

bool TReglesEntier::LongueurAcceptable(const QString& texte) const {
  if (!AvecBornes()) return true;
  const bool negatif = texte.startsWith(QLatin1Char('-'));
  // With -5..100, "-12" is refused (3 characters against the 2 of "-5"), while "999" passes (3
  // against the 3 of "100").
  return texte.size() <= QString::number(BorneReference(negatif)).size();
}

bool TReglesEntier::AccepterFrappe(const QString& texte, int debutSelection, int longueurSelection,
                                   QChar caractere) const {
  if (debutSelection < 0 || debutSelection > texte.size()) debutSelection = int(texte.size());
  if (longueurSelection < 0 || debutSelection + longueurSelection > texte.size())
    longueurSelection = int(texte.size()) - debutSelection;
  QString resultat = texte;
  resultat.replace(debutSelection, longueurSelection, caractere);
  if (caractere == QLatin1Char('-')) {
    const QString horsSelection = QString(texte).remove(debutSelection, longueurSelection);
    if (!FAvecSigne || horsSelection.contains(QLatin1Char('-'))) return false;
  } else if (caractere < QLatin1Char('0') || caractere > QLatin1Char('9')) {
    return false;
  }
  return SigneBienPlace(resultat) && LongueurAcceptable(resultat);
}

TReglesEntier::TChangement TReglesEntier::AnalyserTexte(const QString& texte, int32_t& valeur) const {
  for (QChar c : texte)
    if (c != QLatin1Char('-') && (c < QLatin1Char('0') || c > QLatin1Char('9'))) return TChangement::Retablir;
  if (!SigneBienPlace(texte) || !LongueurAcceptable(texte)) return TChangement::Retablir;
  bool lu = false;
  const int32_t v = texte.toInt(&lu);
  // An empty text, a lone "-" or a number beyond int32 cannot be read: valeur stays as the caller
  // set it.
  if (!lu) return TChangement::Garder;
  valeur = v;
  return TChangement::Valeur;
}
