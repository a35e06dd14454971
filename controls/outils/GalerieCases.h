#pragma once
// The gallery's corner of the own-drawn check boxes and radio buttons.

#include <QWidget>
#include <functional>

// Check boxes in every state, a radio group, disabled and right-to-left ones;
// `apresAffichage` presses the "pressed" one once shown.
QWidget* CreerCoinCases(QWidget* parent, std::function<void()>& apresAffichage);
