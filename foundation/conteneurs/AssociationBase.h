#pragma once
// TAssociation_BASE<K, V>: the mechanism of the sorted association maps.
//
// Entries live in slots that never move; two arrays of slot numbers, one in
// (key, value) order and one in (value, key) order (kept only with reverse
// look-up), give binary searches by key and by value. Freed slots are reused,
// the most recently freed first, before the slot array grows (by 20).
// A value equal to the map's default value means "no entry": reading an
// absent key answers it, and setting a key to it removes the key.
//
// Ownership. An owning map releases a value through LibererValeur when its
// last entry goes (removal, Vider, destruction): an object stored under
// several keys is released once, when its last key goes. A value replaced by
// SetValeur is not released; once no entry holds it any more, it is the
// caller's again. A derived class that overrides LibererValeur calls Vider()
// in its own destructor (the base destructor cannot reach the override).
//
// The key cursor (Premier/Suivant) and the value cursor
// (PremiereValeur/ValeurSuivante) are one per map; the map is not changed
// while one runs. One thread at a time.

#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/noyau/ObjetInterfacable.h"

struct QMetaObject;

// A class, as the maps of classes see it; the root class is QObject's.
using TReferenceClasse = const QMetaObject*;
TReferenceClasse ClasseRacine();

template <class K, class V>
class TAssociation_BASE : public TObjetInterfacable {
 public:
  ~TAssociation_BASE() override;

  // The value of the key, or the default value.
  V GetValeur(const K& cle) const;
  // Adds, changes, or (with the default value) removes the key's entry.
  void SetValeur(const K& cle, const V& valeur);
  bool GetAssocies(const K& cle, const V& valeur) const;
  // With the default value: SupprimerCle. Else adds the pair (`associer`) or
  // removes it. With unique keys, adding a pair whose key has another value
  // changes that value, so a key never has two entries.
  void SetAssocies(const K& cle, const V& valeur, bool associer);
  // Removes every entry of the key; answers how many went.
  int32_t SupprimerCle(const K& cle);
  bool ContientCle(const K& cle) const;
  void Vider();

  // Keys in key order: Suivant moves to the next entry whose key differs
  // from `cle`; false (cursor reset) at the end.
  bool Premier(K& cle);
  bool Suivant(K& cle);
  // Entries in key order, one by one.
  bool Premier(K& cle, V& valeur);
  bool Suivant(K& cle, V& valeur);
  int32_t NombreCles() const;
  // Distinct values in value order; only with reverse look-up (false otherwise).
  bool PremiereValeur(V& valeur);
  bool ValeurSuivante(V& valeur);

  int32_t NbAssocs() const { return FNbAssocs; }
  int32_t NbAssocsIndexees() const { return int32_t(FIndexParCle.size()); }
  // The slot that holds the key, or -1.
  int32_t EmplacementDe(const K& cle) const;
  const V& ValeurParDefaut() const { return FValeurParDefaut; }

 protected:
  TAssociation_BASE(const V& valeurParDefaut, bool clesUniques, bool proprietaire, bool avecLookupInverse);
  // Releases a value that the map owns; nothing here.
  virtual void LibererValeur(V& valeur) {}

 private:
  struct TEntree {
    K Cle{};
    V Valeur{};
  };

  const K& CleA(int32_t pos) const { return FAssocs[std::size_t(FIndexParCle[std::size_t(pos)])].Cle; }
  const V& ValeurA(int32_t pos) const { return FAssocs[std::size_t(FIndexParCle[std::size_t(pos)])].Valeur; }
  const V& ValeurInverseA(int32_t pos) const { return FAssocs[std::size_t(FIndexParValeur[std::size_t(pos)])].Valeur; }
  bool ChercherCle(const K& cle, int32_t& pos) const;
  // Searches (key, value) over the key index, or (value, key) over the value index.
  bool ChercherPaire(bool parValeur, const K& cle, const V& valeur, int32_t& pos) const;
  void Ajouter(const K& cle, const V& valeur);
  void Retirer(int32_t pos);
  void ChangerValeur(int32_t pos, const V& valeur);
  void Posseder(const V& valeur);
  // True when no entry holds the value any more (the map no longer owns it).
  bool Deposseder(const V& valeur);

  std::vector<TEntree> FAssocs;
  std::vector<int32_t> FTrous;
  std::vector<int32_t> FIndexParCle;
  std::vector<int32_t> FIndexParValeur;
  std::unordered_map<V, int32_t> FEntreesParValeurPossedee;
  int32_t FNbAssocs = 0;
  int32_t FPositionCle = -1;
  int32_t FPositionValeur = -1;
  bool FClesUniques;
  bool FProprietaire;
  bool FAvecLookupInverse;
  V FValeurParDefaut;
};

using TAssociationClasseClasse_BASE = TAssociation_BASE<TReferenceClasse, TReferenceClasse>;
using TAssociationObjetClasse_BASE = TAssociation_BASE<const void*, TReferenceClasse>;
using TAssociationCardinalCardinal_BASE = TAssociation_BASE<uint32_t, uint32_t>;
using TAssociationStringCardinal_BASE = TAssociation_BASE<QString, uint32_t>;
using TAssociationStringObject_BASE = TAssociation_BASE<QString, TObjetInterfacable*>;

extern template class TAssociation_BASE<TReferenceClasse, TReferenceClasse>;
extern template class TAssociation_BASE<const void*, TReferenceClasse>;
extern template class TAssociation_BASE<uint32_t, uint32_t>;
extern template class TAssociation_BASE<QString, uint32_t>;
extern template class TAssociation_BASE<QString, TObjetInterfacable*>;
