#pragma once
// The gallery's page of the boxes with messages and choices: the check
// boxes and radio buttons in every state, a general box with choices at
// several levels, a button and a check box at the bottom, one whose content
// scrolls, and a confirmation, shown as windows of their own below a title.

#include <functional>

class QWidget;

// The title window; the boxes go with it. The caller deletes it.
QWidget* CreerPageMessagesGalerie(std::function<void()>& apresAffichage);
