/*
 * Moves a table's current article and keeps its number, window, index and access status in step.
 * The manager's moves come down to RendreCourant, which reads the stored record, sets the status
 * and fills or finalises the window. In the other direction, the table's overrides first let TXi
 * do the work, then adjust the manager if one has been made, and last copy the table's status to
 * the thread's variable. That order matters, since reloading the window sets a status of its own.
 */
#include "database/clientserveur/Courant.h"

#include "database/xi/IndexComparaison.h"
#include "foundation/reflexion/ChampsRTTI.h"
#include "serialisation/options/OptionsLibrairies.h"

// One variable per thread, made on first use; the reference stays valid as long as the thread
// lives.
int32_t& StatutXi::Courant() {
  thread_local int32_t statut = 0;
  return statut;
}

// --- Stack -------------------------------------------------------------------------------

void TypePile::Add(uint32_t valeur) {
  if (FItems.empty()) {
    FItems.resize(10);
  } else if (std::size_t(FCount) == FItems.size()) {
    // Grows by half plus one: 10, 16, 25 slots. Removing only lowers FCount, so the slots are
    // reused.
    FItems.resize(FItems.size() + FItems.size() / 2 + 1);
  }
  FItems[std::size_t(FCount++)] = valeur;
}

// Lowers the count without a test, so callers check Count first, as Restaurer does.
uint32_t TypePile::Remove() {
  const uint32_t valeur = Peek();
  --FCount;
  return valeur;
}

// The 0 of an empty stack is also a value that Sauver can push; only Count tells them apart.
uint32_t TypePile::Peek() const { return FCount > 0 ? FItems[std::size_t(FCount - 1)] : 0; }

void TypePile::Assign(const TypePile& autre) {
  FItems = autre.FItems;
  FCount = autre.FCount;
}

// --- Manager -----------------------------------------------------------------------------

TGestionCourant_::TGestionCourant_(TXiCourant& table, void* fenetre) : FXi(table), FPointeurFenetre(fenetre) {}

TGestionCourant_::~TGestionCourant_() = default;

// The number 0 and a number without a stored record both lead to the state without an article.
void TGestionCourant_::RendreCourant(uint32_t numero) {
  const void* stocke = numero ? FXi.EnregistrementDe(numero) : nullptr;
  if (stocke) {
    auto* index = dynamic_cast<TIndexComparaison_*>(FIndexCourant);
    // Compared before Copier overwrites the window, which still holds the key looked for. With 15
    // in the window and an entry of key 20, the status is 2. Without a comparison index it is 1.
    const bool autreCle = index && index->Comparer(FPointeurFenetre, stocke, 0) != 0;
    FNumeroArticleCourant = numero;
    FXi.SetStatutAcces(autreCle ? 2 : 1);
    FXi.Description().Copier(stocke, FPointeurFenetre);
  } else {
    FNumeroArticleCourant = 0;
    FXi.SetStatutAcces(0);
    FXi.Description().Finaliser(FPointeurFenetre, true);
  }
}

bool TGestionCourant_::Acceder(uint32_t numero) {
  // Cleared first, so no key is compared and the status can only be 0 or 1.
  FIndexCourant = nullptr;
  RendreCourant(numero);
  return FNumeroArticleCourant != 0;
}

bool TGestionCourant_::AccederParRang(TIndexXi& index, int32_t rang) {
  FIndexCourant = &index;
  RendreCourant(rang > 0 ? index.GetNumero(rang) : 0);
  return FNumeroArticleCourant != 0;
}

bool TGestionCourant_::AccederAuPremier(TIndexXi& index) { return AccederParRang(index, 1); }

// An empty index gives rank 0, hence no article.
bool TGestionCourant_::AccederAuDernier(TIndexXi& index) { return AccederParRang(index, index.GetNbArticles()); }

// The rank is looked up again from the article's number, so it follows changes in the index.
// Without a current article, or with one the index does not hold, the move starts at the first
// entry.
bool TGestionCourant_::Avancer(TIndexXi& index) {
  const int32_t rang = FNumeroArticleCourant ? index.GetRang(FNumeroArticleCourant) : 0;
  return AccederParRang(index, rang > 0 ? rang + 1 : 1);
}

bool TGestionCourant_::Reculer(TIndexXi& index) {
  const int32_t rang = FNumeroArticleCourant ? index.GetRang(FNumeroArticleCourant) : 0;
  // From rank 1 the move goes to rank 0 and leaves no article; the next call then starts again
  // from the last entry.
  return AccederParRang(index, rang > 0 ? rang - 1 : index.GetNbArticles());
}

// The key is read from the window, which the record found then replaces. trouve is not needed, as
// RendreCourant compares the keys itself to choose between 1 and 2.
int32_t TGestionCourant_::Chercher(TIndexComparaison_& index) {
  bool trouve = false;
  const int32_t rang = index.ChercherPremierRang(FPointeurFenetre, trouve, 0);
  AccederParRang(index, rang);
  return rang;
}

void TGestionCourant_::Sauver() { FPileSauvegarde.Add(FNumeroArticleCourant); }

bool TGestionCourant_::Restaurer() {
  if (FPileSauvegarde.Count() == 0) return false;
  // A saved 0 restores the state without an article. The result tells that something was taken off
  // the stack, not that the article still exists.
  Acceder(FPileSauvegarde.Remove());
  return true;
}

uint32_t TGestionCourant_::CreerEtAcceder() {
  const uint32_t numero = FXi.Inserer(FPointeurFenetre);
  // Reads the record back into the window. After a refusal the current number and the window stay
  // as they were.
  if (numero) Acceder(numero);
  return numero;
}

// Keeps the current index, unlike Recharger, so a key edited in the window gives status 2 here.
void TGestionCourant_::AnnulerModifications() { RendreCourant(FNumeroArticleCourant); }

bool TGestionCourant_::NonModifie() const {
  if (!OptionsLibrairies().xi.verifximodifie || FNumeroArticleCourant == 0) return true;
  const void* stocke = FXi.EnregistrementDe(FNumeroArticleCourant);
  // The current article is no longer stored, so the window cannot match it.
  if (!stocke) return false;
  return FXi.GetInfosChamps()->CompareContenus(FPointeurFenetre, stocke).isEmpty();
}

void TGestionCourant_::Recharger() {
  FIndexCourant = nullptr;
  RendreCourant(FNumeroArticleCourant);
}

// Leaves the status alone: Supprimer and Vider still have to publish the one set by TXi.
void TGestionCourant_::Aucun() {
  FNumeroArticleCourant = 0;
  FXi.Description().Finaliser(FPointeurFenetre, true);
}

// --- Table -------------------------------------------------------------------------------

TXiCourant::~TXiCourant() = default;

std::unique_ptr<TGestionCourant_> TXiCourant::GetGestionCourant() { return nullptr; }

TGestionCourant_* TXiCourant::GestionCourant() {
  if (!FGestionDemandee) {
    // Remembers the request itself, so a class that makes no manager is asked only once.
    FGestionDemandee = true;
    FGestion = GetGestionCourant();
  }
  return FGestion.get();
}

void TXiCourant::SetStatutAcces(int32_t statut) {
  SetStatut(statut);
  StatutXi::Courant() = statut;
}

uint32_t TXiCourant::Inserer(const void* enregistrement) {
  const uint32_t numero = TXi::Inserer(enregistrement);
  if (FGestion) FGestion->OublierIndex();
  StatutXi::Courant() = Statut();
  return numero;
}

bool TXiCourant::Modifier(uint32_t numero, const void* enregistrement) {
  const bool fait = TXi::Modifier(numero, enregistrement);
  if (fait && FGestion && numero == FGestion->NumeroArticleCourant()) {
    // When the change was made from the window, it is not copied back onto itself.
    if (enregistrement != FGestion->Fenetre()) Description().Copier(EnregistrementDe(numero), FGestion->Fenetre());
    FGestion->OublierIndex();
  }
  StatutXi::Courant() = Statut();
  return fait;
}

bool TXiCourant::Supprimer(uint32_t numero) {
  const bool fait = TXi::Supprimer(numero);
  if (fait && FGestion && numero == FGestion->NumeroArticleCourant()) FGestion->Aucun();
  StatutXi::Courant() = Statut();
  return fait;
}

void TXiCourant::Vider() {
  TXi::Vider();
  if (FGestion) FGestion->Aucun();
  StatutXi::Courant() = Statut();
}

void TXiCourant::Rollback() {
  TXi::Rollback();
  if (FGestion) {
    const int32_t statut = Statut();
    FGestion->Recharger();
    // Recharger has replaced the rollback's status with that of an access, so the former is put
    // back before being published.
    SetStatut(statut);
  }
  StatutXi::Courant() = Statut();
}
