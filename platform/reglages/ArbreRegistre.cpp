/*
 * Searches, edits and compares a tree of registry keys held in memory. Lookups of sub-keys and
 * values share one linear search, and the path walks and DefinirValeur build on those lookups.
 * Children are stored by value in vectors, so a pointer or reference handed out holds only until
 * its list, or the list of a key above it, is changed.
 */
#include "platform/reglages/ArbreRegistre.h"

#include <algorithm>
#include <utility>

bool MemeNomRegistre(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

namespace {
// The return type follows the constness of the list, so one search serves both the const and the
// other overloads.
template <class V>
auto ChercherParNom(V& liste, const QString& nom) -> decltype(&*liste.begin()) {
  for (auto& e : liste)
    if (MemeNomRegistre(e.Nom, nom)) return &e;
  return nullptr;
}
}  // namespace

TCleRegistre* TCleRegistre::SousCle(const QString& nom) { return ChercherParNom(SousCles, nom); }
const TCleRegistre* TCleRegistre::SousCle(const QString& nom) const { return ChercherParNom(SousCles, nom); }
TValeurNommee* TCleRegistre::Valeur(const QString& nom) { return ChercherParNom(Valeurs, nom); }
const TValeurNommee* TCleRegistre::Valeur(const QString& nom) const { return ChercherParNom(Valeurs, nom); }

// An empty path gives this key itself.
const TCleRegistre* TCleRegistre::Trouver(const QStringList& composants) const {
  const TCleRegistre* cle = this;
  for (const QString& c : composants)
    if (!(cle = cle->SousCle(c))) return nullptr;
  return cle;
}

TCleRegistre* TCleRegistre::Trouver(const QStringList& composants) {
  return const_cast<TCleRegistre*>(std::as_const(*this).Trouver(composants));
}

TCleRegistre& TCleRegistre::TrouverOuCreer(const QStringList& composants, bool& cree) {
  cree = false;
  TCleRegistre* cle = this;
  for (const QString& c : composants) {
    TCleRegistre* suivante = cle->SousCle(c);
    if (!suivante) {
      cle->SousCles.push_back(TCleRegistre{c, {}, {}});
      // Taken after the insertion, which may move the whole vector. With only A present, the path
      // A, B, C adds B and then C inside it.
      suivante = &cle->SousCles.back();
      cree = true;
    }
    cle = suivante;
  }
  return *cle;
}

bool TCleRegistre::DefinirValeur(const QString& nom, const TValeurRegistre& valeur) {
  if (TValeurNommee* existante = Valeur(nom)) {
    // False tells the caller that nothing changed. A replaced value keeps its place and its first
    // spelling.
    if (existante->Valeur == valeur) return false;
    existante->Valeur = valeur;
    return true;
  }
  Valeurs.push_back(TValeurNommee{nom, valeur});
  return true;
}

bool TCleRegistre::SupprimerValeur(const QString& nom) {
  const auto it =
      std::find_if(Valeurs.begin(), Valeurs.end(), [&](const auto& v) { return MemeNomRegistre(v.Nom, nom); });
  if (it == Valeurs.end()) return false;
  Valeurs.erase(it);
  return true;
}

bool TCleRegistre::SupprimerSousCle(const QString& nom) {
  const auto it =
      std::find_if(SousCles.begin(), SousCles.end(), [&](const auto& c) { return MemeNomRegistre(c.Nom, nom); });
  if (it == SousCles.end()) return false;
  // The sub-key's whole subtree goes with it.
  SousCles.erase(it);
  return true;
}

// Stricter than the lookups: case and order count here, so "Abc" differs from "ABC", and the same
// values in another order make the keys unequal.
bool operator==(const TCleRegistre& a, const TCleRegistre& b) {
  if (a.Nom != b.Nom || a.SousCles != b.SousCles || a.Valeurs.size() != b.Valeurs.size()) return false;
  for (std::size_t i = 0; i < a.Valeurs.size(); ++i)
    if (a.Valeurs[i].Nom != b.Valeurs[i].Nom || !(a.Valeurs[i].Valeur == b.Valeurs[i].Valeur)) return false;
  return true;
}
