#pragma once
// The windowing side of the application object.
//
// This library uses Qt Core only; the windows themselves are reached through
// an IEnvironnementGraphique that the program installs at start-up (a Qt
// Widgets one lives in platform/). With none installed the program has no
// windows: nothing is shown and plain messages go to the standard error.
// Main thread only.

#include <QString>

class QObject;

class IEnvironnementGraphique {
 public:
  virtual ~IEnvironnementGraphique() = default;
  // Shows the main form (minimised when its state says so).
  virtual void AfficherFichePrincipale(QObject* fiche) = 0;
  // Hides the pop-up windows and switches hints off before the forms go.
  virtual void PreparerFermeture() = 0;
  // A plain message box, closed by OK.
  virtual void AfficherBoiteMessage(const QString& titre, const QString& texte) = 0;
};

// The caller keeps ownership; nullptr: none.
void DefinirEnvironnementGraphique(IEnvironnementGraphique* environnement);
IEnvironnementGraphique* EnvironnementGraphique();
