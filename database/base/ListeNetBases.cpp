/*
 * Keeps the open bases in numbered slots and drives their life from creation to release.
 * Instancier empties the slot, has the instanciator make a couple, joins its two halves, calls
 * FMajGlobalesTablesXi and then notifies; FreeNetBase makes the same two calls first, while both
 * objects are still alive, and then destroys them. A number is the slot's index, so freeing one
 * base leaves a gap and the others keep their numbers. The state and name queries go through
 * GetNetBase, which turns a bad number or an empty slot into null.
 */
#include "database/base/ListeNetBases.h"

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(ListeNetBases_RS_NumeroInvalide_D, "Numéro de base invalide : %d");

namespace {

// Indexed by the value of TypeEvenementListeBase, so the order must follow the enum:
// ELB_Suppression is 2 and takes the third name. QuelEvenementListeBases does the reverse.
const QStringList& NomsEvenementsListeBases() {
  static const QStringList noms = {"ELB_AjoutCreation", "ELB_AjoutManuel", "ELB_Suppression"};
  return noms;
}

}  // namespace

TNetBaseListee::~TNetBaseListee() = default;

QStringList TPublisherListeBases::EvenementListeBases(TypeEvenementListeBase evenement) {
  return {NomsEvenementsListeBases()[int(evenement)]};
}

void TPublisherListeBases::NotifierEvenementListeBases(TypeEvenementListeBase evenement,
                                                       TypeCoupleBaseXiNetBase* couple) {
  Notifier(EvenementListeBases(evenement), couple);
}

int TPublisherListeBases::QuelEvenementListeBases(const QString& element) {
  return int(NomsEvenementsListeBases().indexOf(element));
}

TListeNetBases::TListeNetBases() = default;

TListeNetBases::~TListeNetBases() { Vider(); }

// Returned by reference so that callers can assign it. Instancier and FreeNetBase leave it alone:
// it may point to an empty slot, and NetBaseCourante then gives null.
int32_t& TListeNetBases::NumeroBaseCourante() {
  static int32_t numero = 0;
  return numero;
}

TNetBaseListee* TListeNetBases::Instancier(int32_t numero, IInstanciateurCouplesBases* instanciateur) {
  // Tested before the cast to size_t, where -1 would become a huge index.
  if (numero < 0) throw Exception(Format(ChargerChaine(ListeNetBases_RS_NumeroInvalide_D), {numero}));
  if (!instanciateur) instanciateur = FInstanciateurBase.get();
  if (!instanciateur) return nullptr;
  // Filling slot 3 of an empty list makes four slots, with 0 to 2 left empty.
  if (std::size_t(numero) >= FCouplesBases.size()) FCouplesBases.resize(std::size_t(numero) + 1);
  // A slot already filled is freed first, with its notifications.
  FreeNetBase(numero);
  // The couple is made before the reference to the slot is taken, so an instanciator that grows
  // the list cannot leave that reference dangling. If it throws, the slot stays empty.
  IInstanciateurCouplesBases::TCouple couple = instanciateur->InstancierCouple(numero);
  TEmplacement& slot = FCouplesBases[std::size_t(numero)];
  slot.NetBase = std::move(couple.NetBase);
  slot.BaseXi = std::move(couple.BaseXi);
  slot.Couple = {slot.NetBase.get(), slot.BaseXi.get()};
  if (slot.NetBase) slot.NetBase->AttacherBaseXi(slot.BaseXi.get());
  if (FMajGlobalesTablesXi) FMajGlobalesTablesXi->MajGlobalesTablesXi(numero, slot.BaseXi.get());
  // The couple lives inside the slot, so subscribers must not keep its address: growing the list
  // can move it and freeing the slot clears it.
  FPublisher.NotifierEvenementListeBases(TypeEvenementListeBase::ELB_AjoutCreation, &slot.Couple);
  return slot.NetBase.get();
}

void TListeNetBases::FreeNetBase(int32_t numero) {
  if (!NetBaseAssignee(numero)) return;
  TEmplacement& slot = FCouplesBases[std::size_t(numero)];
  if (FMajGlobalesTablesXi) FMajGlobalesTablesXi->MajGlobalesTablesXi(numero, nullptr);
  TypeCoupleBaseXiNetBase couple = slot.Couple;
  FPublisher.NotifierEvenementListeBases(TypeEvenementListeBase::ELB_Suppression, &couple);
  // The network base goes first because AttacherBaseXi gave it a pointer to the base of tables.
  slot.NetBase.reset();
  slot.BaseXi.reset();
  slot.Couple = {};
}

void TListeNetBases::Vider() {
  // Slots are freed one by one before the vector is cleared, so subscribers are told of each base
  // while the numbers are still valid.
  for (int32_t i = 0; i < Count(); ++i) FreeNetBase(i);
  FCouplesBases.clear();
}

TNetBaseListee* TListeNetBases::GetNetBase(int32_t numero) const {
  return numero >= 0 && numero < Count() ? FCouplesBases[std::size_t(numero)].NetBase.get() : nullptr;
}

TBaseXi* TListeNetBases::GetBaseXi(int32_t numero) const {
  return numero >= 0 && numero < Count() ? FCouplesBases[std::size_t(numero)].BaseXi.get() : nullptr;
}

bool TListeNetBases::NetBaseChargee(int32_t numero) const {
  const TNetBaseListee* b = GetNetBase(numero);
  return b && b->EstChargee();
}

bool TListeNetBases::NetBaseModifiee(int32_t numero) const {
  const TNetBaseListee* b = GetNetBase(numero);
  return b && b->EstModifiee();
}

QString TListeNetBases::NomFichierNetBase(int32_t numero) const {
  return NetBaseChargee(numero) ? GetNetBase(numero)->NomFichier() : QString();
}

QString TListeNetBases::NomAffichageNetBase(int32_t numero) const {
  return NetBaseChargee(numero) ? GetNetBase(numero)->NomAffichage() : QString();
}

QString TListeNetBases::RepertoireNetBase(int32_t numero) const {
  return NetBaseChargee(numero) ? GetNetBase(numero)->Repertoire() : QString();
}

int32_t TListeNetBases::RangNetBase(const TNetBaseListee* netBase) const {
  if (!netBase) return -1;
  for (int32_t i = 0; i < Count(); ++i)
    if (FCouplesBases[std::size_t(i)].NetBase.get() == netBase) return i;
  return -1;
}

int32_t TListeNetBases::RangLibre() const {
  // With slots 0 and 2 filled this gives 1; with 0 to 2 filled it gives 3, which Instancier
  // accepts by growing the list.
  for (int32_t i = 0; i < Count(); ++i)
    if (!FCouplesBases[std::size_t(i)].NetBase) return i;
  return Count();
}

TNetBaseListee* TListeNetBases::GetNetBasePubliee() const {
  return FInstanciateurBase ? FInstanciateurBase->GetNetBasePubliee() : nullptr;
}

TNetBaseListee* TListeNetBases::NetBaseCourante() const { return GetNetBase(NumeroBaseCourante()); }
