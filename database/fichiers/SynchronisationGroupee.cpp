#include "database/fichiers/SynchronisationGroupee.h"

#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "database/exceptions/ExceptionsNetBase.h"
#include "database/fichiers/FilSynchronisations.h"
#include "foundation/fichiers/AppelsFichier.h"
#include "serialisation/objets/Resultat.h"

namespace SynchronisationGroupee {
namespace {

using TActions = std::vector<std::function<void()>>;

// A group handed to the sync thread, with what waits for it.
struct TGroupeEnVol {
  std::shared_ptr<TFilSynchronisations::TLot> Lot;
  TActions Actions;
  TActions ActionsEnDernier;
};

struct TGroupe {
  bool Ouvert = false;
  std::vector<int> Descripteurs;
  TActions Actions;
  TActions ActionsEnDernier;
  long long AjoutsEnAttente = 0;
  // A waiting descriptor that failed its sync before Synchroniser().
  int ErreurEnAttente = 0;
  std::deque<TGroupeEnVol> EnVol;
  bool FilDemarre = false;
  std::function<void()> Signaler;  // the last given to SynchroniserEnFond
  TStatistiques Statistiques;
};

TGroupe& Groupe() {
  static TGroupe groupe;
  return groupe;
}

// Descriptors to sync, or a failure already met that the next sync raises.
bool ASynchroniser(const TGroupe& groupe) { return !groupe.Descripteurs.empty() || groupe.ErreurEnAttente != 0; }

bool GroupeEnCours(const TGroupe& groupe) { return groupe.Ouvert || ASynchroniser(groupe); }

[[noreturn]] void LeverErreur(int erreur) {
  throw EExceptionEcritureFichier(IPtr<IResultat>(NouvelleErreur(QString::fromLocal8Bit(std::strerror(erreur))).get()));
}

// One action that raises does not keep the others from running.
void Executer(const std::function<void()>& action, std::exception_ptr& premiere) {
  try {
    action();
  } catch (...) {
    if (!premiere) premiere = std::current_exception();
  }
}

void ExecuterRangs(const TActions& actions, const std::function<void()>& entreLesRangs, const TActions& enDernier,
                   std::exception_ptr& premiere) {
  for (const auto& action : actions) Executer(action, premiere);
  if (entreLesRangs) Executer(entreLesRangs, premiere);
  for (const auto& action : enDernier) Executer(action, premiere);
}

// What depended on a failed sync is dropped, and so is everything behind
// it; a group still open then fails its own sync too (what its turn adds
// is dropped with it).
void Abandonner(TGroupe& groupe, int erreur) {
  // Nothing dropped signals after this.
  if (groupe.FilDemarre) TFilSynchronisations::Instance().AttendreRepos();
  groupe.EnVol.clear();
  groupe.Actions.clear();
  groupe.ActionsEnDernier.clear();
  groupe.Descripteurs.clear();
  groupe.AjoutsEnAttente = 0;
  if (groupe.Ouvert && groupe.ErreurEnAttente == 0) groupe.ErreurEnAttente = erreur;
}

// Runs the groups in flight whose syncs are done; the errno of a failed one.
int SolderFaits(TGroupe& groupe, const std::function<void()>& entreLesRangs, std::exception_ptr& premiere) {
  while (!groupe.EnVol.empty() && groupe.EnVol.front().Lot->Fait()) {
    TGroupeEnVol fait = std::move(groupe.EnVol.front());
    groupe.EnVol.pop_front();
    if (fait.Lot->Erreur != 0) {
      Abandonner(groupe, fait.Lot->Erreur);
      return fait.Lot->Erreur;
    }
    ExecuterRangs(fait.Actions, entreLesRangs, fait.ActionsEnDernier, premiere);
  }
  return 0;
}

// Hands the group (closed) to the sync thread.
void Confier(TGroupe& groupe) {
  auto lot = std::make_shared<TFilSynchronisations::TLot>();
  lot->Descripteurs.swap(groupe.Descripteurs);
  lot->Ajouts = std::exchange(groupe.AjoutsEnAttente, 0);
  lot->Erreur = std::exchange(groupe.ErreurEnAttente, 0);
  lot->Signaler = groupe.Signaler;
  TGroupeEnVol enVol;
  enVol.Lot = lot;
  enVol.Actions.swap(groupe.Actions);
  enVol.ActionsEnDernier.swap(groupe.ActionsEnDernier);
  groupe.EnVol.push_back(std::move(enVol));
  groupe.FilDemarre = true;
  TFilSynchronisations::Instance().Confier(std::move(lot));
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
  // The thread may be syncing it.
  if (groupe.FilDemarre) TFilSynchronisations::Instance().AttendreRepos();
  const auto trouve = std::find(groupe.Descripteurs.begin(), groupe.Descripteurs.end(), descripteur);
  if (trouve == groupe.Descripteurs.end()) return true;
  groupe.Descripteurs.erase(trouve);
  if (AppelsFichier().SynchroniserDonnees(descripteur) == 0) return true;
  // What waits on the group depends on it: Synchroniser() fails too.
  const int erreur = errno;
  if (groupe.ErreurEnAttente == 0) groupe.ErreurEnAttente = erreur;
  errno = erreur;
  return false;
}

void ApresDurable(std::function<void()> action, TypeRangAction rang) {
  TGroupe& groupe = Groupe();
  const bool enDernier = rang == TypeRangAction::EnDernier;
  // What it shows may be what the group in flight makes durable: it waits
  // in the next group.
  if (GroupeEnCours(groupe) || !groupe.EnVol.empty())
    (enDernier ? groupe.ActionsEnDernier : groupe.Actions).push_back(std::move(action));
  else action();
}

void Synchroniser(const std::function<void()>& entreLesRangs) {
  TGroupe& groupe = Groupe();
  std::exception_ptr premiere;
  int erreurEnVol = 0;
  // The thread may still be signalling a group already run.
  if (groupe.FilDemarre) TFilSynchronisations::Instance().AttendreRepos();
  if (!groupe.EnVol.empty()) erreurEnVol = SolderFaits(groupe, entreLesRangs, premiere);
  groupe.Ouvert = false;
  std::vector<int> descripteurs;
  descripteurs.swap(groupe.Descripteurs);
  int erreur = std::exchange(groupe.ErreurEnAttente, 0);
  if (erreur == 0) erreur = erreurEnVol;
  for (int descripteur : descripteurs)
    if (AppelsFichier().SynchroniserDonnees(descripteur) != 0 && erreur == 0) erreur = errno;
  if (!descripteurs.empty()) {
    ++groupe.Statistiques.Synchronisations;
    groupe.Statistiques.Ajouts += groupe.AjoutsEnAttente;
  }
  groupe.AjoutsEnAttente = 0;
  TActions actions, enDernier;
  actions.swap(groupe.Actions);
  enDernier.swap(groupe.ActionsEnDernier);
  if (erreur != 0) LeverErreur(erreur);
  ExecuterRangs(actions, entreLesRangs, enDernier, premiere);
  if (premiere) std::rethrow_exception(premiere);
}

void SynchroniserEnFond(std::function<void()> signaler, const std::function<void()>& entreLesRangs) {
  TGroupe& groupe = Groupe();
  groupe.Ouvert = false;
  groupe.Signaler = std::move(signaler);
  // One group in flight at a time: this one grows meanwhile, and goes as
  // one when that one is done (its answers leave in as few sends).
  if (!groupe.EnVol.empty()) return;
  if (groupe.AjoutsEnAttente <= 1 || !ASynchroniser(groupe)) return Synchroniser(entreLesRangs);
  Confier(groupe);
}

void SolderSynchronisations(const std::function<void()>& entreLesRangs) {
  TGroupe& groupe = Groupe();
  std::exception_ptr premiere;
  if (const int erreur = SolderFaits(groupe, entreLesRangs, premiere)) LeverErreur(erreur);
  // The group that waited goes now, unless its turn is still open.
  if (groupe.EnVol.empty() && !groupe.Ouvert) {
    if (ASynchroniser(groupe)) {
      Confier(groupe);
    } else if (!groupe.Actions.empty() || !groupe.ActionsEnDernier.empty()) {
      TActions actions, enDernier;
      actions.swap(groupe.Actions);
      enDernier.swap(groupe.ActionsEnDernier);
      groupe.AjoutsEnAttente = 0;
      ExecuterRangs(actions, entreLesRangs, enDernier, premiere);
    }
  }
  if (premiere) std::rethrow_exception(premiere);
}

bool SynchronisationsEnCours() { return !Groupe().EnVol.empty(); }

bool ConfierSansAttendre(std::function<void()> signaler) {
  TGroupe& groupe = Groupe();
  if (!groupe.EnVol.empty() || groupe.AjoutsEnAttente < 2 || groupe.Descripteurs.empty() || groupe.ErreurEnAttente != 0)
    return false;
  groupe.Signaler = std::move(signaler);
  Confier(groupe);
  return true;
}

bool SynchronisationFaite() {
  const TGroupe& groupe = Groupe();
  return !groupe.EnVol.empty() && groupe.EnVol.front().Lot->Fait() && groupe.EnVol.front().Lot->Erreur == 0;
}

TStatistiques Statistiques() {
  TStatistiques s = Groupe().Statistiques;
  if (Groupe().FilDemarre) {
    const TFilSynchronisations& fil = TFilSynchronisations::Instance();
    s.Synchronisations += fil.Synchronisations();
    s.Ajouts += fil.Ajouts();
  }
  return s;
}

}  // namespace SynchronisationGroupee
