#include "database/fichiers/SynchronisationGroupee.h"

#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include "database/net/ExceptionsNetBase.h"
#include "serialisation/Resultat.h"

namespace SynchronisationGroupee {
namespace {

struct TGroupe {
  bool Ouvert = false;
  std::vector<int> Descripteurs;
  std::vector<std::function<void()>> Actions;
  std::vector<std::function<void()>> ActionsEnDernier;
  long long AjoutsEnAttente = 0;
  // A waiting descriptor that failed its sync before Synchroniser().
  int ErreurEnAttente = 0;
  TStatistiques Statistiques;
};

TGroupe& Groupe() {
  static TGroupe groupe;
  return groupe;
}

}  // namespace

void Ouvrir() { Groupe().Ouvert = true; }

bool EstOuverte() { return Groupe().Ouvert; }

void AttendreSynchronisation(int descripteur) {
  TGroupe& groupe = Groupe();
  ++groupe.AjoutsEnAttente;
  if (std::find(groupe.Descripteurs.begin(), groupe.Descripteurs.end(), descripteur) == groupe.Descripteurs.end())
    groupe.Descripteurs.push_back(descripteur);
}

bool SynchroniserDescripteur(int descripteur) {
  TGroupe& groupe = Groupe();
  const auto trouve = std::find(groupe.Descripteurs.begin(), groupe.Descripteurs.end(), descripteur);
  if (trouve == groupe.Descripteurs.end()) return true;
  groupe.Descripteurs.erase(trouve);
  if (::fdatasync(descripteur) == 0) return true;
  // What waits on the group depends on it: Synchroniser() fails too.
  const int erreur = errno;
  if (groupe.ErreurEnAttente == 0) groupe.ErreurEnAttente = erreur;
  errno = erreur;
  return false;
}

void ApresDurable(std::function<void()> action, TypeRangAction rang) {
  TGroupe& groupe = Groupe();
  if (groupe.Ouvert || !groupe.Descripteurs.empty() || groupe.ErreurEnAttente != 0)
    (rang == TypeRangAction::EnDernier ? groupe.ActionsEnDernier : groupe.Actions).push_back(std::move(action));
  else
    action();
}

void Synchroniser(const std::function<void()>& entreLesRangs) {
  TGroupe& groupe = Groupe();
  groupe.Ouvert = false;
  std::vector<int> descripteurs;
  descripteurs.swap(groupe.Descripteurs);
  int erreur = std::exchange(groupe.ErreurEnAttente, 0);
  for (int descripteur : descripteurs)
    if (::fdatasync(descripteur) != 0 && erreur == 0) erreur = errno;
  if (!descripteurs.empty()) {
    ++groupe.Statistiques.Synchronisations;
    groupe.Statistiques.Ajouts += groupe.AjoutsEnAttente;
  }
  groupe.AjoutsEnAttente = 0;
  std::vector<std::function<void()>> actions, enDernier;
  actions.swap(groupe.Actions);
  enDernier.swap(groupe.ActionsEnDernier);
  if (erreur != 0) throw EExceptionEcritureFichier(IPtr<IResultat>(NouvelleErreur(QString::fromLocal8Bit(std::strerror(erreur))).get()));
  // One action that raises does not keep the others from running.
  std::exception_ptr premiere;
  auto executer = [&](const std::function<void()>& action) {
    try {
      action();
    } catch (...) {
      if (!premiere) premiere = std::current_exception();
    }
  };
  for (const auto& action : actions) executer(action);
  if (entreLesRangs) executer(entreLesRangs);
  for (const auto& action : enDernier) executer(action);
  if (premiere) std::rethrow_exception(premiere);
}

TStatistiques Statistiques() { return Groupe().Statistiques; }

}  // namespace SynchronisationGroupee
