#include "network/securite/TablesBlackListage.h"

uint32_t TTableBlackListageCSIP::Chercher(const TypeAdresseIP& ip, const QString& identifiant) const {
  const auto it = FParCle.find(TCle(ip, identifiant));
  return it == FParCle.end() ? 0 : it->second;
}

bool TTableBlackListageCSIP::Lire(uint32_t numero, TypeBlackListageCSIP& article) const {
  const auto it = FArticles.find(numero);
  if (it == FArticles.end()) {
    article = TypeBlackListageCSIP();
    return false;
  }
  article = it->second;
  return true;
}

uint32_t TTableBlackListageCSIP::Inserer(const TypeBlackListageCSIP& article) {
  const TCle cle(article.IP, article.IdentifiantMachine);
  if (FParCle.count(cle)) return 0;
  uint32_t numero = uint32_t(FArticles.size()) + 1;
  if (!FLibres.empty()) {
    numero = *FLibres.begin();
    FLibres.erase(FLibres.begin());
  }
  FArticles.emplace(numero, article);
  FParCle.emplace(cle, numero);
  FParDate.emplace(article.TicksDernierEvenement, numero);
  return numero;
}

void TTableBlackListageCSIP::Modifier(uint32_t numero, const TypeBlackListageCSIP& article) {
  auto it = FArticles.find(numero);
  if (it == FArticles.end()) return;
  FParDate.erase({it->second.TicksDernierEvenement, numero});
  it->second.EnBlacklist = article.EnBlacklist;
  it->second.PointBlackList = article.PointBlackList;
  it->second.NombreEntreeEnBlackList = article.NombreEntreeEnBlackList;
  it->second.DateDeDernierEvenement = article.DateDeDernierEvenement;
  it->second.TicksDernierEvenement = article.TicksDernierEvenement;
  FParDate.emplace(article.TicksDernierEvenement, numero);
}

void TTableBlackListageCSIP::Supprimer(uint32_t numero) {
  auto it = FArticles.find(numero);
  if (it == FArticles.end()) return;
  FParDate.erase({it->second.TicksDernierEvenement, numero});
  FParCle.erase(TCle(it->second.IP, it->second.IdentifiantMachine));
  FArticles.erase(it);
  // Numbers above the highest article are not kept as free.
  const uint32_t plusHaut = FArticles.empty() ? 0 : FArticles.rbegin()->first;
  if (numero < plusHaut) FLibres.insert(numero);
  while (!FLibres.empty() && *FLibres.rbegin() > plusHaut) FLibres.erase(std::prev(FLibres.end()));
}

void TTableBlackListageCSIP::Vider() {
  FArticles.clear();
  FParCle.clear();
  FParDate.clear();
  FLibres.clear();
}

std::vector<uint32_t> TTableBlackListageCSIP::NumerosParDate() const {
  std::vector<uint32_t> numeros;
  numeros.reserve(FParDate.size());
  for (const auto& [cle, numero] : FParDate) numeros.push_back(numero);
  return numeros;
}

int TTableBlackListageCSIP::NombreMachines(const TypeAdresseIP& ip) const {
  int nombre = 0;
  for (auto it = FParCle.upper_bound(TCle(ip, QString())); it != FParCle.end() && it->first.first == ip; ++it)
    ++nombre;
  return nombre;
}
