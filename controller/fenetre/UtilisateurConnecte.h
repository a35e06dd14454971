#pragma once
// The main window's IUtilisateurConnecte, found from a screen.

#include <QWidget>

#include "controller/acces/UtilisateurConnecte.h"

// The first widget from `depart` up that implements it, or null.
IUtilisateurConnecte* TrouverUtilisateurConnecte(QWidget* depart);
