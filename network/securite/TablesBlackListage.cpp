#include "network/securite/TablesBlackListage.h"

namespace {

using Fiche = TypeBlackListageCSIP;

template <class T>
int Comparer(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Key fields IP_1, IP_2, IP_3, IP_4, IdentifiantMachine; `niveau` 0 compares all five.
int ComparerCle(void*, const void* a, const void* b, int niveau) {
  const Fiche& x = *static_cast<const Fiche*>(a);
  const Fiche& y = *static_cast<const Fiche*>(b);
  const int champs = niveau <= 0 || niveau > 5 ? 5 : niveau;
  for (int i = 0; i < champs && i < 4; ++i)
    if (const int c = Comparer(x.IP[i], y.IP[i])) return c;
  if (champs < 5) return 0;
  return QString::compare(x.IdentifiantMachine, y.IdentifiantMachine, Qt::CaseSensitive);
}

int ComparerDate(void*, const void* a, const void* b, int) {
  return Comparer(static_cast<const Fiche*>(a)->TicksDernierEvenement,
                  static_cast<const Fiche*>(b)->TicksDernierEvenement);
}

}  // namespace

TTableBlackListageCSIP::TTableBlackListageCSIP() : FTable(std::make_unique<TXiBlackListageCSIP>()) {
  FParCle = FTable->CreerHook<TIndexComparaison_>(nullptr, DeclIndexParDefaut(true), &ComparerCle, nullptr,
                                                  QList<TInfoChamp*>());
  FParDate = FTable->CreerHook<TIndexComparaison_>(nullptr, DeclIndexParDefaut(false), &ComparerDate, nullptr,
                                                   QList<TInfoChamp*>());
}

TTableBlackListageCSIP::~TTableBlackListageCSIP() = default;

uint32_t TTableBlackListageCSIP::Chercher(const TypeAdresseIP& ip, const QString& identifiant) const {
  Fiche modele;
  modele.IP = ip;
  modele.IdentifiantMachine = identifiant;
  return FParCle->ChercherNumero(&modele);
}

bool TTableBlackListageCSIP::Lire(uint32_t numero, Fiche& article) const { return FTable->LireSiExiste(numero, article); }

uint32_t TTableBlackListageCSIP::Inserer(const Fiche& article) { return FTable->Inserer(article); }

void TTableBlackListageCSIP::Modifier(uint32_t numero, const Fiche& article) { FTable->Modifier(numero, article); }

void TTableBlackListageCSIP::Supprimer(uint32_t numero) { FTable->Supprimer(numero); }

void TTableBlackListageCSIP::Vider() { FTable->Vider(); }

std::vector<uint32_t> TTableBlackListageCSIP::NumerosParDate() const { return FParDate->GetNumeros(); }

int TTableBlackListageCSIP::NombreMachines(const TypeAdresseIP& ip) const {
  Fiche modele;
  modele.IP = ip;
  int32_t premier = 0;
  const int32_t avecAdresse = FParCle->CompterCorrespondants(&modele, 4, premier);
  return int(avecAdresse) - (Chercher(ip, QString()) != 0 ? 1 : 0);
}
