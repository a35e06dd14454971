#pragma once
// The gallery's page of the skinned button and wrappers (Galerie --page controles).

#include <QWidget>
#include <functional>

class TBRbsSkinData;

// The window of the page, skinned with `skinData`; `apresAffichage` runs once
// it is shown (hot and focused states, the dropped combo). Without
// `avecCoins`, the check boxes, group boxes and memo are left to their pages.
QWidget* CreerPageControlesSkin(TBRbsSkinData* skinData, std::function<void()>& apresAffichage, bool avecCoins = true);
// A page's background in the lightest shade of `skinData` (none: as it is).
void PeindreFondSkin(QWidget* fenetre, TBRbsSkinData* skinData);
