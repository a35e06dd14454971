#pragma once
// The windowing side of the application object on Qt Widgets: shows the main
// form (a QWidget; minimised when its state says so), hides the pop-up
// windows and the tool tips before the forms go, and shows plain message
// boxes (to the standard error where nobody can answer one). Main thread only.

#include "foundation/application/EnvironnementGraphique.h"

class TEnvironnementGraphiqueQt : public IEnvironnementGraphique {
 public:
  void AfficherFichePrincipale(QObject* fiche) override;
  void PreparerFermeture() override;
  void AfficherBoiteMessage(const QString& titre, const QString& texte) override;
};
