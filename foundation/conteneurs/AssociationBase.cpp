/*
 * Keeps (key, value) entries in slots and finds them by binary search through sorted arrays of
 * slot numbers. SetValeur and SetAssocies search first, then go through Ajouter, ChangerValeur or
 * Retirer, which must keep the key index, the optional value index, the list of holes and the
 * ownership counts in step. A position in an index holds only until the next insertion or removal,
 * while a slot number stays with its entry. Both writers turn the default value into a removal, so
 * it is never stored as an entry.
 */
#include "foundation/conteneurs/AssociationBase.h"

#include <QObject>

#include "foundation/noyau/OrdreNaturel.h"

TReferenceClasse ClasseRacine() { return &QObject::staticMetaObject; }

namespace {
constexpr std::size_t PasCroissance = 20;
}  // namespace

template <class K, class V>
TAssociation_BASE<K, V>::TAssociation_BASE(const V& valeurParDefaut, bool clesUniques, bool proprietaire,
                                           bool avecLookupInverse)
    : FClesUniques(clesUniques),
      FProprietaire(proprietaire),
      FAvecLookupInverse(avecLookupInverse),
      FValeurParDefaut(valeurParDefaut) {}

template <class K, class V>
TAssociation_BASE<K, V>::~TAssociation_BASE() {
  Vider();
}

// Lower-bound search: an equal key moves haut down instead of stopping, so with duplicate keys pos
// is the first of them. For keys 1, 2, 2, 3 and cle 2, position 1 matches, position 0 is too
// small, and pos ends at 1. When the key is absent, pos is where it would go.
template <class K, class V>
bool TAssociation_BASE<K, V>::ChercherCle(const K& cle, int32_t& pos) const {
  int32_t bas = 0;
  int32_t haut = NbAssocsIndexees() - 1;
  bool trouve = false;
  while (bas <= haut) {
    // The sum is made unsigned so that two large positions cannot overflow int32_t.
    const int32_t milieu = int32_t((uint32_t(bas) + uint32_t(haut)) >> 1);
    const int32_t c = ComparerNaturel(cle, CleA(milieu));
    if (c <= 0) {
      haut = milieu - 1;
      if (c == 0) {
        trouve = true;
        if (FClesUniques) {
          pos = milieu;
          return true;
        }
      }
    } else {
      bas = milieu + 1;
    }
  }
  pos = bas;
  return trouve;
}

// The other half of the pair breaks ties, which gives duplicate keys or values a definite place in
// each index. On failure pos is the insertion point that keeps the order, and Ajouter and
// ChangerValeur insert there.
template <class K, class V>
bool TAssociation_BASE<K, V>::ChercherPaire(bool parValeur, const K& cle, const V& valeur, int32_t& pos) const {
  const std::vector<int32_t>& index = parValeur ? FIndexParValeur : FIndexParCle;
  int32_t bas = 0;
  int32_t haut = int32_t(index.size()) - 1;
  while (bas <= haut) {
    const int32_t milieu = int32_t((uint32_t(bas) + uint32_t(haut)) >> 1);
    const TEntree& entree = FAssocs[std::size_t(index[std::size_t(milieu)])];
    int32_t c = parValeur ? ComparerNaturel(valeur, entree.Valeur) : ComparerNaturel(cle, entree.Cle);
    if (c == 0) c = parValeur ? ComparerNaturel(cle, entree.Cle) : ComparerNaturel(valeur, entree.Valeur);
    if (c == 0) {
      pos = milieu;
      return true;
    }
    if (c < 0) haut = milieu - 1;
    else bas = milieu + 1;
  }
  pos = bas;
  return false;
}

template <class K, class V>
void TAssociation_BASE<K, V>::Ajouter(const K& cle, const V& valeur) {
  int32_t p = 0;
  int32_t q = 0;
  ChercherPaire(false, cle, valeur, p);
  if (FAvecLookupInverse) ChercherPaire(true, cle, valeur, q);
  int32_t emplacement = 0;
  if (FTrous.empty()) {
    // FNbAssocs counts the slots handed out since the last Vider, not the live entries. The first
    // addition makes 20 slots and takes slot 0; the 21st, with no hole to reuse, grows the array
    // to 40.
    if (std::size_t(FNbAssocs) == FAssocs.size()) FAssocs.resize(FAssocs.size() + PasCroissance);
    emplacement = FNbAssocs++;
  } else {
    emplacement = FTrous.back();
    FTrous.pop_back();
  }
  FAssocs[std::size_t(emplacement)] = TEntree{cle, valeur};
  FIndexParCle.insert(FIndexParCle.begin() + p, emplacement);
  if (FAvecLookupInverse) FIndexParValeur.insert(FIndexParValeur.begin() + q, emplacement);
  Posseder(valeur);
}

template <class K, class V>
void TAssociation_BASE<K, V>::Retirer(int32_t pos) {
  const int32_t emplacement = FIndexParCle[std::size_t(pos)];
  TEntree& entree = FAssocs[std::size_t(emplacement)];
  // The value index is searched while the slot still holds its pair, because the comparisons read
  // the slots; this must stay ahead of the reset of the value.
  if (FAvecLookupInverse) {
    int32_t q = 0;
    if (ChercherPaire(true, entree.Cle, entree.Valeur, q)) FIndexParValeur.erase(FIndexParValeur.begin() + q);
  }
  FIndexParCle.erase(FIndexParCle.begin() + pos);
  V valeur = entree.Valeur;
  entree.Valeur = FValeurParDefaut;
  FTrous.push_back(emplacement);
  // Released last, from a copy, once the indexes, the slot and the list of holes are up to date.
  if (Deposseder(valeur)) LibererValeur(valeur);
}

template <class K, class V>
void TAssociation_BASE<K, V>::ChangerValeur(int32_t pos, const V& valeur) {
  const int32_t emplacement = FIndexParCle[std::size_t(pos)];
  TEntree& entree = FAssocs[std::size_t(emplacement)];
  const V ancienne = entree.Valeur;
  // With unique keys and no value index, the order does not depend on the value and the slot is
  // simply overwritten. Otherwise the slot number leaves each index before its new place is
  // searched: left in, it could put the computed position one too far.
  if (!FClesUniques || FAvecLookupInverse) {
    if (FAvecLookupInverse) {
      int32_t q = 0;
      if (ChercherPaire(true, entree.Cle, ancienne, q)) FIndexParValeur.erase(FIndexParValeur.begin() + q);
    }
    FIndexParCle.erase(FIndexParCle.begin() + pos);
    int32_t p = 0;
    ChercherPaire(false, entree.Cle, valeur, p);
    FIndexParCle.insert(FIndexParCle.begin() + p, emplacement);
    if (FAvecLookupInverse) {
      int32_t q = 0;
      ChercherPaire(true, entree.Cle, valeur, q);
      FIndexParValeur.insert(FIndexParValeur.begin() + q, emplacement);
    }
  }
  entree.Valeur = valeur;
  Posseder(valeur);
  Deposseder(ancienne);  // replaced, not released
}

template <class K, class V>
void TAssociation_BASE<K, V>::Posseder(const V& valeur) {
  if (FProprietaire) ++FEntreesParValeurPossedee[valeur];
}

// Counts down the entries that hold the value. For a value under two keys the count is 2: the
// first removal leaves 1 and answers false, the second reaches 0 and answers true. A map that does
// not own its values answers false, so Retirer releases nothing.
template <class K, class V>
bool TAssociation_BASE<K, V>::Deposseder(const V& valeur) {
  if (!FProprietaire) return false;
  const auto it = FEntreesParValeurPossedee.find(valeur);
  if (it == FEntreesParValeurPossedee.end()) return false;
  if (--it->second > 0) return false;
  FEntreesParValeurPossedee.erase(it);
  return true;
}

template <class K, class V>
V TAssociation_BASE<K, V>::GetValeur(const K& cle) const {
  int32_t pos = 0;
  return ChercherCle(cle, pos) ? ValeurA(pos) : FValeurParDefaut;
}

template <class K, class V>
void TAssociation_BASE<K, V>::SetValeur(const K& cle, const V& valeur) {
  if (ComparerNaturel(valeur, FValeurParDefaut) == 0) {
    SupprimerCle(cle);
    return;
  }
  int32_t pos = 0;
  if (!ChercherCle(cle, pos)) Ajouter(cle, valeur);
  else if (ComparerNaturel(ValeurA(pos), valeur) != 0) ChangerValeur(pos, valeur);
}

template <class K, class V>
bool TAssociation_BASE<K, V>::GetAssocies(const K& cle, const V& valeur) const {
  int32_t pos = 0;
  return ChercherPaire(false, cle, valeur, pos);
}

template <class K, class V>
void TAssociation_BASE<K, V>::SetAssocies(const K& cle, const V& valeur, bool associer) {
  if (ComparerNaturel(valeur, FValeurParDefaut) == 0) {
    SupprimerCle(cle);
    return;
  }
  int32_t pos = 0;
  const bool associes = ChercherPaire(false, cle, valeur, pos);
  if (associer && !associes) {
    // ChercherCle overwrites pos, which becomes the position of the key's present entry instead of
    // the insertion point of the pair.
    if (FClesUniques && ChercherCle(cle, pos)) ChangerValeur(pos, valeur);
    else Ajouter(cle, valeur);
  } else if (!associer && associes) {
    Retirer(pos);
  }
}

template <class K, class V>
int32_t TAssociation_BASE<K, V>::SupprimerCle(const K& cle) {
  int32_t nombre = 0;
  int32_t pos = 0;
  // Each removal shifts the later positions, so the key is searched again until no entry is left.
  while (ChercherCle(cle, pos)) {
    Retirer(pos);
    ++nombre;
  }
  return nombre;
}

template <class K, class V>
bool TAssociation_BASE<K, V>::ContientCle(const K& cle) const {
  int32_t pos = 0;
  return ChercherCle(cle, pos);
}

template <class K, class V>
void TAssociation_BASE<K, V>::Vider() {
  std::vector<V> aLiberer;
  if (FProprietaire) {
    // Each owned value once, in key order.
    for (const int32_t emplacement : FIndexParCle) {
      const V& valeur = FAssocs[std::size_t(emplacement)].Valeur;
      // Erasing the count answers 1 at the first entry met and 0 at later ones, which is what
      // filters the duplicates.
      if (FEntreesParValeurPossedee.erase(valeur) > 0) aLiberer.push_back(valeur);
    }
  }
  FEntreesParValeurPossedee.clear();
  std::fill(FAssocs.begin(), FAssocs.end(), TEntree{K{}, FValeurParDefaut});
  FTrous.clear();
  FIndexParCle.clear();
  FIndexParValeur.clear();
  FNbAssocs = 0;
  FPositionCle = -1;
  FPositionValeur = -1;
  // The map is already empty here, so code run by a release finds no entry that still leads to the
  // object.
  for (V& valeur : aLiberer) LibererValeur(valeur);
}

template <class K, class V>
bool TAssociation_BASE<K, V>::Premier(K& cle) {
  if (NbAssocsIndexees() == 0) {
    FPositionCle = -1;
    return false;
  }
  FPositionCle = 0;
  cle = CleA(0);
  return true;
}

// The comparison uses the caller's cle, which must still be the key last received. With keys 5, 5,
// 8 and the cursor at 0, position 1 is skipped and the cursor lands on 2.
template <class K, class V>
bool TAssociation_BASE<K, V>::Suivant(K& cle) {
  if (FPositionCle < 0) return false;
  int32_t pos = FPositionCle + 1;
  while (pos < NbAssocsIndexees() && ComparerNaturel(CleA(pos), cle) == 0) ++pos;
  if (pos >= NbAssocsIndexees()) {
    FPositionCle = -1;
    return false;
  }
  FPositionCle = pos;
  cle = CleA(pos);
  return true;
}

template <class K, class V>
bool TAssociation_BASE<K, V>::Premier(K& cle, V& valeur) {
  if (!Premier(cle)) return false;
  valeur = ValeurA(0);
  return true;
}

// Shares its cursor with the key-only form but does not skip equal keys.
template <class K, class V>
bool TAssociation_BASE<K, V>::Suivant(K& cle, V& valeur) {
  if (FPositionCle < 0) return false;
  if (FPositionCle + 1 >= NbAssocsIndexees()) {
    FPositionCle = -1;
    return false;
  }
  ++FPositionCle;
  cle = CleA(FPositionCle);
  valeur = ValeurA(FPositionCle);
  return true;
}

template <class K, class V>
int32_t TAssociation_BASE<K, V>::NombreCles() const {
  if (FClesUniques) return NbAssocsIndexees();
  int32_t nombre = 0;
  // Equal keys are neighbours, so each change of key counts one: 5, 5, 8 gives 2.
  for (int32_t i = 0; i < NbAssocsIndexees(); ++i)
    if (i == 0 || ComparerNaturel(CleA(i), CleA(i - 1)) != 0) ++nombre;
  return nombre;
}

template <class K, class V>
bool TAssociation_BASE<K, V>::PremiereValeur(V& valeur) {
  if (!FAvecLookupInverse || FIndexParValeur.empty()) {
    FPositionValeur = -1;
    return false;
  }
  FPositionValeur = 0;
  valeur = ValeurInverseA(0);
  return true;
}

// Unlike the key cursor, it compares with its own copy of the current value, so what the caller's
// variable holds on entry does not matter.
template <class K, class V>
bool TAssociation_BASE<K, V>::ValeurSuivante(V& valeur) {
  if (FPositionValeur < 0) return false;
  const V courante = ValeurInverseA(FPositionValeur);
  const int32_t nombre = int32_t(FIndexParValeur.size());
  int32_t pos = FPositionValeur + 1;
  while (pos < nombre && ComparerNaturel(ValeurInverseA(pos), courante) == 0) ++pos;
  if (pos >= nombre) {
    FPositionValeur = -1;
    return false;
  }
  FPositionValeur = pos;
  valeur = ValeurInverseA(pos);
  return true;
}

template <class K, class V>
int32_t TAssociation_BASE<K, V>::EmplacementDe(const K& cle) const {
  int32_t pos = 0;
  return ChercherCle(cle, pos) ? FIndexParCle[std::size_t(pos)] : -1;
}

// The member definitions are visible only in this source, so a new pair of types needs its line
// here as well as the extern one in the header.
template class TAssociation_BASE<TReferenceClasse, TReferenceClasse>;
template class TAssociation_BASE<const void*, TReferenceClasse>;
template class TAssociation_BASE<uint32_t, uint32_t>;
template class TAssociation_BASE<QString, uint32_t>;
template class TAssociation_BASE<QString, TObjetInterfacable*>;
