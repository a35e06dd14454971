/*
 * Holds the blacklist's events, address rules and records in three tables, each reached through
 * sorted indexes. Each constructor creates its table and hooks comparison functions onto it; the
 * methods then search by filling a model record with just the key fields and passing it to the
 * index. Record numbers link the indexes to the tables, and 0 stands for not found. The comparison
 * functions therefore define both the sort order and what counts as the same record.
 */
#include "network/securite/TablesBlackListage.h"

namespace {

using Fiche = TypeBlackListageCSIP;

// Three-way comparison using nothing but the less-than operator. A subtraction could overflow or
// wrap on tick counts and unsigned fields; for booleans, false sorts before true.
template <class T>
int Comparer(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Key fields IP_1, IP_2, IP_3, IP_4, IdentifiantMachine; `niveau` 0 compares all five.
int ComparerCle(void*, const void* a, const void* b, int niveau) {
  const Fiche& x = *static_cast<const Fiche*>(a);
  const Fiche& y = *static_cast<const Fiche*>(b);
  // A level from 1 to 4 compares that many leading address parts; 0 or an out-of-range level
  // compares the whole key. NombreMachines relies on level 4 to match an address whatever the
  // machine.
  const int champs = niveau <= 0 || niveau > 5 ? 5 : niveau;
  for (int i = 0; i < champs && i < 4; ++i)
    if (const int c = Comparer(x.IP[i], y.IP[i])) return c;
  if (champs < 5) return 0;
  // Case counts here: two identifiers that differ in case alone are two different machines.
  return QString::compare(x.IdentifiantMachine, y.IdentifiantMachine, Qt::CaseSensitive);
}

// Smaller ticks sort first, so the record with the oldest last event leads. The level is ignored
// because the key has one field.
int ComparerDate(void*, const void* a, const void* b, int) {
  return Comparer(static_cast<const Fiche*>(a)->TicksDernierEvenement,
                  static_cast<const Fiche*>(b)->TicksDernierEvenement);
}

using Regle = TypeBlackListageCSPrivilegeIP;
using Evenement = TypeBlackListageCSEvenement;

// Turns a requested level into a number of fields: with 7 fields, 0 and 9 both give 7, and 3 gives
// 3.
int Limite(int niveau, int nombre) { return niveau <= 0 || niveau > nombre ? nombre : niveau; }

// Callers pass the fields left after their own leading ones, at most four. A count of 0 compares
// nothing and returns equal.
int ComparerIP(const TypeAdresseIP& a, const TypeAdresseIP& b, int champs) {
  for (int i = 0; i < champs && i < 4; ++i)
    if (const int c = Comparer(a[i], b[i])) return c;
  return 0;
}

// Privilege, Interdiction, Debut, IP_1..IP_4.
int ComparerParPrivilege(void*, const void* a, const void* b, int niveau) {
  const Regle& x = *static_cast<const Regle*>(a);
  const Regle& y = *static_cast<const Regle*>(b);
  const int champs = Limite(niveau, 7);
  // Each step returns at the first difference, or with 0 once the requested fields are used up. At
  // level 2, two rules with the same Privilege and Interdiction are equal whatever their
  // addresses.
  if (const int c = Comparer(x.Privilege, y.Privilege); c || champs == 1) return c;
  if (const int c = Comparer(x.Interdiction, y.Interdiction); c || champs == 2) return c;
  if (const int c = Comparer(x.Debut, y.Debut); c || champs == 3) return c;
  return ComparerIP(x.IP, y.IP, champs - 3);
}

// Debut, Fin, IP_1..IP_4.
int ComparerParBornes(void*, const void* a, const void* b, int niveau) {
  const Regle& x = *static_cast<const Regle*>(a);
  const Regle& y = *static_cast<const Regle*>(b);
  const int champs = Limite(niveau, 6);
  // Since false sorts before true, rules with Debut unset come before those with it set; within
  // each group Fin decides, then the address.
  if (const int c = Comparer(x.Debut, y.Debut); c || champs == 1) return c;
  if (const int c = Comparer(x.Fin, y.Fin); c || champs == 2) return c;
  return ComparerIP(x.IP, y.IP, champs - 2);
}

// Case is ignored, so "connexion" and "Connexion" name the same event.
int ComparerNom(void*, const void* a, const void* b, int) {
  return QString::compare(static_cast<const Evenement*>(a)->NomEvenement,
                          static_cast<const Evenement*>(b)->NomEvenement, Qt::CaseInsensitive);
}

}  // namespace

TTableBlackListageCSEvenement::TTableBlackListageCSEvenement()
    : FTable(std::make_unique<TXiBlackListageCSEvenement>()) {
  FParNom = FTable->CreerHook<TIndexComparaison_>(nullptr, DeclIndexParDefaut(true), &ComparerNom, nullptr,
                                                  QList<TInfoChamp*>());
}

TTableBlackListageCSEvenement::~TTableBlackListageCSEvenement() = default;

// Inserts the event or, if its name is already known, replaces the values of the existing record,
// so declaring the same events again when a level is applied adds no duplicates.
void TTableBlackListageCSEvenement::Declarer(const Evenement& evenement) {
  Evenement ancien;
  if (const uint32_t numero = FParNom->ChercherEtLire(&evenement, &ancien)) {
    Evenement nouveau = evenement;
    // Keeps the spelling of the first declaration: after "Connexion", declaring "connexion"
    // changes the values but not the stored name.
    nouveau.NomEvenement = ancien.NomEvenement;
    FTable->Modifier(numero, nouveau);
  } else {
    FTable->Inserer(evenement);
  }
}

// The caller should use evenement when the result is true; false means that no event has this
// name.
bool TTableBlackListageCSEvenement::Chercher(const QString& nom, Evenement& evenement) const {
  Evenement modele;
  modele.NomEvenement = nom;
  return FParNom->ChercherEtLire(&modele, &evenement) != 0;
}

// Returns copies, so later changes to the table do not affect the list.
std::vector<Evenement> TTableBlackListageCSEvenement::Tous() const {
  std::vector<Evenement> tous;
  for (const uint32_t numero : FTable->ListeNumerosArticles()) tous.push_back(FTable->Ref(numero));
  return tous;
}

TTableBlackListageCSPrivilegeIP::TTableBlackListageCSPrivilegeIP()
    : FTable(std::make_unique<TXiBlackListageCSPrivilegeIP>()) {
  // Two orders over the same rules: by privilege, which Existe searches, and by bounds.
  FParPrivilege = FTable->CreerHook<TIndexComparaison_>(nullptr, DeclIndexParDefaut(false), &ComparerParPrivilege,
                                                        nullptr, QList<TInfoChamp*>());
  FParBornes = FTable->CreerHook<TIndexComparaison_>(nullptr, DeclIndexParDefaut(false), &ComparerParBornes, nullptr,
                                                     QList<TInfoChamp*>());
}

TTableBlackListageCSPrivilegeIP::~TTableBlackListageCSPrivilegeIP() = default;

// Looks for a rule with the same privilege, interdiction, start flag and address. Fin is not part
// of this key, so rules that differ in Fin alone are not told apart.
bool TTableBlackListageCSPrivilegeIP::Existe(uint32_t privilege, uint32_t interdiction, bool debut,
                                             const TypeAdresseIP& ip) const {
  Regle modele;
  modele.Privilege = privilege;
  modele.Interdiction = interdiction;
  modele.Debut = debut;
  modele.IP = ip;
  return FParPrivilege->ChercherNumero(&modele) != 0;
}

std::vector<Regle> TTableBlackListageCSPrivilegeIP::Toutes() const {
  std::vector<Regle> toutes;
  for (const uint32_t numero : FTable->ListeNumerosArticles()) toutes.push_back(FTable->Ref(numero));
  return toutes;
}

TTableBlackListageCSIP::TTableBlackListageCSIP() : FTable(std::make_unique<TXiBlackListageCSIP>()) {
  // FParCle finds a record by address and machine; FParDate orders the same records by their last
  // event.
  FParCle = FTable->CreerHook<TIndexComparaison_>(nullptr, DeclIndexParDefaut(true), &ComparerCle, nullptr,
                                                  QList<TInfoChamp*>());
  FParDate = FTable->CreerHook<TIndexComparaison_>(nullptr, DeclIndexParDefaut(false), &ComparerDate, nullptr,
                                                   QList<TInfoChamp*>());
}

TTableBlackListageCSIP::~TTableBlackListageCSIP() = default;

// Returns the record number, or 0 if there is none. An empty identifier looks up the record kept
// for the address itself.
uint32_t TTableBlackListageCSIP::Chercher(const TypeAdresseIP& ip, const QString& identifiant) const {
  Fiche modele;
  modele.IP = ip;
  modele.IdentifiantMachine = identifiant;
  return FParCle->ChercherNumero(&modele);
}

// Returns false for a number that no longer exists, so a caller holding a list of numbers can skip
// records deleted since.
bool TTableBlackListageCSIP::Lire(uint32_t numero, Fiche& article) const {
  return FTable->LireSiExiste(numero, article);
}

uint32_t TTableBlackListageCSIP::Inserer(const Fiche& article) { return FTable->Inserer(article); }

void TTableBlackListageCSIP::Modifier(uint32_t numero, const Fiche& article) { FTable->Modifier(numero, article); }

void TTableBlackListageCSIP::Supprimer(uint32_t numero) { FTable->Supprimer(numero); }

void TTableBlackListageCSIP::Vider() { FTable->Vider(); }

// The list is returned by value, so the caller can delete records while walking through it.
std::vector<uint32_t> TTableBlackListageCSIP::NumerosParDate() const { return FParDate->GetNumeros(); }

int TTableBlackListageCSIP::NombreMachines(const TypeAdresseIP& ip) const {
  Fiche modele;
  modele.IP = ip;
  int32_t premier = 0;
  // Level 4 compares the four address parts and ignores the machine, so this counts the address's
  // own record along with those of its machines.
  const int32_t avecAdresse = FParCle->CompterCorrespondants(&modele, 4, premier);
  // The address's own record is taken off if present: with it and three machines the count is 4
  // and the result 3; without it the count is already 3.
  return int(avecAdresse) - (Chercher(ip, QString()) != 0 ? 1 : 0);
}
