#pragma once
// Helpers of the screens that fill their controls from data: values set
// without the control's click or change event (so that filling a screen is
// not taken for an edit), the ticked state read, a control placed just
// right of another. The event is given back also when setting the value
// raises. The lookup of windows by name is ChercherFiche
// (controls/fiches/FormArrondie.h). Main thread only.

#include <QStringList>
#include <QWidget>
#include <functional>

class TBRSkinCheckBox;
class TBRSkinRadioButton;
class TBRSkinMemo;

void SetCheckedSansEvenement(TBRSkinRadioButton& bouton, bool valeur);
// cbChecked or cbUnchecked.
void SetStateSansEvenement(TBRSkinCheckBox& caseACocher, bool valeur);
// A grayed box is not ticked.
bool EstCoche(const TBRSkinCheckBox& caseACocher);
// The memo's lines become `lignes`.
void SetLignesSansEvenement(TBRSkinMemo& memo, const QStringList& lignes);
// The memo's lines become the single line `texte`.
void SetTexteSansEvenement(TBRSkinMemo& memo, const QString& texte);
// Runs `action` with the memo's OnChange set aside.
void SansEvenementChange(TBRSkinMemo& memo, const std::function<void()>& action);
// controle's left := precedent's left + its width + ecart; ecart alone without precedent.
void PlacerADroiteDe(QWidget& controle, const QWidget* precedent, int ecart);
