#pragma once
// Builders in code in place of form resources. A form or frame class whose
// children and settings were a resource registers a builder under its class
// name (the name its widget class declares), with the name of the parent
// class whose builder runs first when that one has one too. Building a
// widget runs the builders of its class chain, the furthest first; a class
// without a builder has none to run (ExecuterConstructeurs answers false).
//
// Widgets that read their builders are made in two steps, construction then
// Construire(), so that the virtual operations of the derived class run:
// Fabriquer<T>(args...) does both. While builders run, ChargementEnCours()
// answers true (the widgets built are "loading").
// Registered explicitly by the screens' registration functions. Main thread only.

#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(Constructeurs_RS_RessourceNonTrouvee, "Ressource %s non trouvée");

class EResNotFound : public TExceptionDerivee<EResNotFound, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EResNotFound";
};

using TConstructeurFiche = std::function<void(QWidget* cible)>;

void EnregistrerConstructeur(const QString& classe, TConstructeurFiche constructeur,
                             const QString& classeParente = QString());
void RetirerConstructeur(const QString& classe);
bool AConstructeur(const QString& classe);
// Runs the builders of `classe`'s chain on `cible`; false when `classe` has none.
bool ExecuterConstructeurs(const QString& classe, QWidget* cible);
bool ChargementEnCours();

// Construction then the reading of the builders.
template <class T, class... Arguments>
T* Fabriquer(Arguments&&... arguments) {
  auto* objet = new T(std::forward<Arguments>(arguments)...);
  try {
    objet->Construire();
  } catch (...) {
    delete objet;
    throw;
  }
  return objet;
}
