#pragma once
// Serialisable arrays: a growable array of values of one value type, with an
// optional always-sorted mode, duplicate control and search by comparison
// (binary when the array is known sorted in the mode asked, linear
// otherwise). TArrayDe<Derived, M, P> gives the elements, M being the value
// type's methods class and P its parameter class; TArrayOfString holds strings.
//
// Serialised form (docs/formats/serialised-arrays.md):
//   Integer capacity | Integer IncrementTaille | Boolean LibererElements |
//   Boolean Trie | Integer ModeComparaison | ParamComparaison (class name or
//   "NIL", then its content) | Boolean ToujoursTrie | Boolean DoublonsAutorises |
//   Boolean Tracable | Integer count | each element
// A reader refuses a capacity that is negative or beyond the frame limit, an
// IncrementTaille below 1, a count above the capacity or above the bytes left,
// and a ParamComparaison that is not comparable (IComparable).
//
// The capacity is a number kept with the array (it grows by IncrementTaille
// when an insertion finds the array full); memory follows the elements.
// Arrays are not freed by reference count: their owner frees them. A
// ParamComparaison given by the owner stays the owner's; one read from a
// stream belongs to the array. One thread at a time.

#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/journal/Traceur.h"
#include "serialisation/objets/ObjetSerialisable.h"
#include "serialisation/parametres/MethodesParametres.h"
#include "serialisation/parametres/TypesParametres.h"

class TCustomArray;

struct IInstanciateurArray : IInterface {
  static constexpr TGUID IID = "{B9AD983F-083C-4B52-9A4A-45B3A69D1595}"_guid;
  using Parent = IInterface;
  // A new array of the class (not counted: the caller frees it).
  virtual TCustomArray* InstancierArray(int32_t taille, int32_t incrementTaille) = 0;

 protected:
  ~IInstanciateurArray() = default;
};

struct IAvecMetaInfoTypeElements : IInterface {
  static constexpr TGUID IID = "{34FF173C-9476-45CB-9B80-4FC4BFC1BC8F}"_guid;
  using Parent = IInterface;
  virtual IPtr<IMetaInfo> GetMetaInfoTypeElements() = 0;
  virtual void SetMetaInfoTypeElements(IMetaInfo* metaInfo) = 0;

 protected:
  ~IAvecMetaInfoTypeElements() = default;
};

struct IAvecClasseArray : IInterface {
  static constexpr TGUID IID = "{E00FA0F8-A1A0-4D1A-BE95-3F803C92F015}"_guid;
  using Parent = IInterface;
  virtual IPtr<IMetaInfoClasse> GetMetaInfoClasseArray() = 0;
  virtual void SetMetaInfoClasseArray(IMetaInfoClasse* metaInfo) = 0;
  // No effect: the first array class stays linked.
  virtual void AjouterClasseArray(TClass classe) = 0;

 protected:
  ~IAvecClasseArray() = default;
};

class TCustomArray : public TSerialisableDerive<TCustomArray, TObjetSerialisable, ITracable> {
 public:
  static constexpr const char* NomClasse = "TCustomArray";

  TCustomArray(int32_t taille, int32_t incrementTaille);
  // The virtual constructor: capacity 0, increment 100.
  explicit TCustomArray(TLiberationAuto) : TCustomArray(0, 100) {}
  ~TCustomArray() override;

  int32_t IncrementTaille() const { return FIncrementTaille; }
  // At least 1.
  void SetIncrementTaille(int32_t increment) { FIncrementTaille = std::max<int32_t>(1, increment); }
  bool LibererElements() const { return FLibererElements; }
  void SetLibererElements(bool liberer) { FLibererElements = liberer; }
  bool Trie() const { return FTrie; }
  void SetTrie(bool trie) { FTrie = trie; }
  int32_t ModeComparaison() const { return FModeComparaison; }
  void SetModeComparaison(int32_t mode) { FModeComparaison = mode; }
  IInterface* ParamComparaison() const { return FParamComparaison; }
  // The owner's object (it stays the owner's).
  void SetParamComparaison(IInterface* param);
  bool ToujoursTrie() const { return FToujoursTrie; }
  // The caller keeps the elements in order when it switches this on.
  void SetToujoursTrie(bool toujours) { FToujoursTrie = toujours; }
  bool DoublonsAutorises() const { return FDoublonsAutorises; }
  void SetDoublonsAutorises(bool autorises) { FDoublonsAutorises = autorises; }

  virtual int32_t GetNombreElements() const = 0;
  // Sets the count; new places hold the empty value, the capacity grows to hold them.
  virtual void SetNombreElements(int32_t nombre) = 0;
  int32_t GetTaille() const { return FTaille; }
  // The capacity becomes `taille` when the count is below it.
  void SetTaille(int32_t taille);
  virtual void LibererElement(int32_t indice) = 0;
  virtual TypeResultatComparaison ComparerElements(int32_t indice1, int32_t indice2, IInterface* param,
                                                   int32_t mode) = 0;
  virtual QString TracerElement(int32_t indice, bool complet, TCustomTraceur* traceur) = 0;
  virtual void SerialiserElement(int32_t indice, IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;
  virtual void DeserialiserElement(int32_t indice, IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;
  // Nothing outside the elements.
  virtual void Supprimer(int32_t indice) = 0;
  // True outside the elements.
  virtual bool EstElementNul(int32_t indice) = 0;
  // Copies the settings, then (same element type) the elements; EInvalidCast otherwise.
  virtual void Assigner(TCustomArray* source);
  // A new array of the same class holding the same (the caller frees it).
  virtual TCustomArray* Cloner();
  virtual void AjouterTableau(TCustomArray* source) = 0;
  virtual void EnleverTableau(TCustomArray* source) = 0;
  virtual void Echanger(int32_t indice1, int32_t indice2) = 0;
  // Removes the element at `source` and inserts it at `cible` (counted after
  // the removal); nothing when they are equal or the array is always sorted.
  virtual void Deplacer(int32_t source, int32_t cible) = 0;
  // The same operations with the value of a parameter of the element kind (EInvalidCast otherwise).
  virtual void GetElementParametre(int32_t indice, TCustomParametre* parametre) = 0;
  virtual void SetElementParametre(int32_t indice, TCustomParametre* parametre) = 0;
  virtual void InsererParametre(TCustomParametre* parametre, int32_t indice) = 0;
  virtual int32_t AjouterParametre(TCustomParametre* parametre) = 0;
  virtual int32_t EnleverParametre(TCustomParametre* parametre, int32_t nombre) = 0;
  virtual bool ChercherParametre(TCustomParametre* parametre, int32_t mode, bool versLaFin, int32_t debut,
                                 int32_t& indice, IInterface* param) = 0;
  virtual IPtr<IMetaInfo> MetaInfoElements() const = 0;
  // Clears every element; the capacity stays.
  virtual void Vider() = 0;

  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

  bool GetTracable() override { return FTracable; }
  void SetTracable(bool tracable) override { FTracable = tracable; }
  QString TracerEnTete(TCustomTraceur* traceur) override;
  QString TracerContenu(bool complet, TCustomTraceur* traceur) override;
  // The "Tableau" paragraph named by the class.
  QString Tracer(bool complet, TCustomTraceur* traceur) override;
  QString TracerSiActif() override;

  // Attaches the instanciators and the links between the class's entry and
  // the element type's entry (the first time only).
  static void DeclarerTableau(IMetaInfoClasse* metaInfo, IPtr<IMetaInfo> typeElements);

 protected:
  // The fewest bytes one element takes in a stream.
  virtual int64_t OctetsMinimauxElement() const { return 1; }
  // Grows the capacity when the count has reached it.
  void AgrandirSiPlein(int32_t nombre);
  void SetTailleLue(int32_t taille) { FTaille = taille; }

 private:
  void LibererParamComparaison();

  int32_t FTaille = 0;
  int32_t FIncrementTaille = 100;
  bool FLibererElements = false;
  bool FTrie = true;
  int32_t FModeComparaison = 0;
  IInterface* FParamComparaison = nullptr;
  bool FPossedeParamComparaison = false;
  bool FToujoursTrie = false;
  bool FDoublonsAutorises = true;
  bool FTracable = true;
};

template <class Derived, class M, class P>
class TArrayDe : public TSerialisableDerive<Derived, TCustomArray> {
  using Base = TSerialisableDerive<Derived, TCustomArray>;

 public:
  using T = typename M::TypeValeur;

  TArrayDe(int32_t taille, int32_t incrementTaille) : Base(taille, incrementTaille) {}
  explicit TArrayDe(TLiberationAuto l) : Base(l) {}
  ~TArrayDe() override {
    for (T& v : FElements) M::Vider(v, this->LibererElements());
  }

  int32_t GetNombreElements() const override { return int32_t(FElements.size()); }
  void SetNombreElements(int32_t nombre) override {
    nombre = std::max<int32_t>(0, nombre);
    while (GetNombreElements() > nombre) {
      M::Vider(FElements.back(), this->LibererElements());
      FElements.pop_back();
    }
    if (nombre > this->GetTaille()) this->SetTailleLue(nombre);
    FElements.resize(std::size_t(nombre));
  }
  void LibererElement(int32_t i) override { M::Vider(FElements[std::size_t(i)], this->LibererElements()); }
  TypeResultatComparaison ComparerElements(int32_t i1, int32_t i2, IInterface* param, int32_t mode) override {
    return M::Comparer(FElements[std::size_t(i1)], FElements[std::size_t(i2)], mode, param);
  }
  QString TracerElement(int32_t i, bool complet, TCustomTraceur* traceur) override {
    return M::Tracer(FElements[std::size_t(i)], complet, traceur);
  }
  void SerialiserElement(int32_t i, IFormatter* f, TypeClasseFormatSerialisation format) override {
    M::Serialiser(FElements[std::size_t(i)], f, format);
  }
  void DeserialiserElement(int32_t i, IFormatter* f, TypeClasseFormatSerialisation format) override {
    T lu = M::Deserialiser(f, format, TContrainteValeur());
    M::Vider(FElements[std::size_t(i)], this->LibererElements());
    FElements[std::size_t(i)] = std::move(lu);
  }
  void Supprimer(int32_t i) override {
    if (!Dedans(i)) return;
    LibererElement(i);
    FElements.erase(FElements.begin() + i);
  }
  bool EstElementNul(int32_t i) override { return !Dedans(i) || M::EstValeurNulle(FElements[std::size_t(i)]); }
  void Assigner(TCustomArray* source) override {
    if (source == this) return;
    auto* meme = dynamic_cast<TArrayDe*>(source);
    TCustomArray::Assigner(source);
    if (!meme) throw EInvalidCast(TexteTranstypageIncorrect());
    FElements = meme->FElements;
    this->SetTailleLue(GetNombreElements());
  }
  void AjouterTableau(TCustomArray* source) override {
    auto& s = Meme(source);
    const std::vector<T> copie = s.FElements;
    for (const T& v : copie) Ajouter(v);
  }
  void EnleverTableau(TCustomArray* source) override {
    auto& s = Meme(source);
    const std::vector<T> copie = s.FElements;
    for (const T& v : copie) Enlever(v);
  }
  void Echanger(int32_t i1, int32_t i2) override {
    std::swap(FElements[std::size_t(i1)], FElements[std::size_t(i2)]);
    if (i1 != i2) this->SetTrie(false);
  }
  void Deplacer(int32_t source, int32_t cible) override {
    if (source == cible || this->ToujoursTrie() || !Dedans(source) || !Dedans(cible)) return;
    T v = std::move(FElements[std::size_t(source)]);
    FElements.erase(FElements.begin() + source);
    FElements.insert(FElements.begin() + cible, std::move(v));
    this->SetTrie(false);
  }
  void GetElementParametre(int32_t i, TCustomParametre* p) override { Genre(p).SetValeur(GetElement(i)); }
  void SetElementParametre(int32_t i, TCustomParametre* p) override { SetElement(i, Genre(p).GetValeur()); }
  void InsererParametre(TCustomParametre* p, int32_t i) override { Inserer(Genre(p).GetValeur(), i); }
  int32_t AjouterParametre(TCustomParametre* p) override { return Ajouter(Genre(p).GetValeur()); }
  int32_t EnleverParametre(TCustomParametre* p, int32_t nombre) override {
    return EnleverOccurrences(Genre(p).GetValeur(), nombre);
  }
  bool ChercherParametre(TCustomParametre* p, int32_t mode, bool versLaFin, int32_t debut, int32_t& indice,
                         IInterface* param) override {
    return Chercher(Genre(p).GetValeur(), mode, versLaFin, debut, indice, param);
  }
  IPtr<IMetaInfo> MetaInfoElements() const override { return M::DeclarerMetaInfo(); }
  static void DeclarerMetaInfo(IMetaInfoClasse* metaInfo) {
    TCustomArray::DeclarerTableau(metaInfo, M::DeclarerMetaInfo());
  }

  // The element, or the empty value outside the elements.
  T GetElement(int32_t i) const { return Dedans(i) ? FElements[std::size_t(i)] : Vide(); }
  // Refused when always sorted or outside the elements.
  void SetElement(int32_t i, T valeur) {
    if (this->ToujoursTrie() || !Dedans(i)) return;
    if (this->LibererElements()) M::Vider(FElements[std::size_t(i)], true);
    FElements[std::size_t(i)] = std::move(valeur);
    this->SetTrie(false);
  }
  // Refused when always sorted, or outside 0 to the count.
  void Inserer(T valeur, int32_t i) {
    if (this->ToujoursTrie() || i < 0 || i > GetNombreElements()) return;
    InsererA(std::move(valeur), i);
    this->SetTrie(false);
  }
  // Appended; or, always sorted, at its sorted place (not when an equal
  // value is there and duplicates are refused). Answers the position.
  int32_t Ajouter(T valeur) {
    if (!this->ToujoursTrie()) {
      const int32_t p = GetNombreElements();
      InsererA(std::move(valeur), p);
      this->SetTrie(false);
      return p;
    }
    int32_t p = 0;
    const bool trouve = Chercher(valeur, this->ModeComparaison(), true, 0, p, this->ParamComparaison());
    if (!trouve || this->DoublonsAutorises()) InsererA(std::move(valeur), std::clamp(p, 0, GetNombreElements()));
    return p;
  }
  // Removes up to `nombre` elements equal to `valeur` (all for a negative number).
  int32_t EnleverOccurrences(const T& valeur, int32_t nombre) {
    int32_t enleves = 0, p = 0;
    while (nombre != 0 && Chercher(valeur, this->ModeComparaison(), true, 0, p, this->ParamComparaison())) {
      Supprimer(p);
      ++enleves;
      --nombre;
    }
    return enleves;
  }
  bool Enlever(const T& valeur) { return EnleverOccurrences(valeur, -1) > 0; }
  bool Chercher(const T& valeur, int32_t mode, bool versLaFin, int32_t debut, int32_t& indice,
                IInterface* param) const {
    indice = debut;
    const int32_t n = GetNombreElements();
    if (debut < 0 || debut >= n) return false;
    auto comparer = [&](int32_t i) { return M::Comparer(valeur, FElements[std::size_t(i)], mode, param); };
    bool trouve = false;
    if (this->Trie() && mode == this->ModeComparaison() && param == this->ParamComparaison()) {
      if (versLaFin) {
        int32_t lo = debut - 1, hi = n;
        while (hi > lo + 1) {
          const int32_t mid = lo + (hi - lo) / 2;
          const int c = comparer(mid);
          if (c <= 0) {
            hi = mid;
            trouve = trouve || c == 0;
          } else {
            lo = mid;
          }
        }
        indice = hi;
      } else {
        int32_t lo = -1, hi = debut + 1;
        while (hi > lo + 1) {
          const int32_t mid = lo + (hi - lo) / 2;
          const int c = comparer(mid);
          if (c < 0) {
            hi = mid;
          } else {
            lo = mid;
            trouve = trouve || c == 0;
          }
        }
        indice = lo;
      }
      return trouve;
    }
    if (versLaFin) {
      for (int32_t i = debut; i < n; ++i)
        if (comparer(i) == 0) {
          indice = i;
          return true;
        }
      indice = n;
    } else {
      for (int32_t i = debut; i >= 0; --i)
        if (comparer(i) == 0) {
          indice = i;
          return true;
        }
      indice = -1;
    }
    return false;
  }
  void Vider() override {
    for (T& v : FElements) M::Vider(v, this->LibererElements());
    FElements.clear();
  }

  typename std::vector<T>::const_iterator begin() const { return FElements.cbegin(); }
  typename std::vector<T>::const_iterator end() const { return FElements.cend(); }

 private:
  bool Dedans(int32_t i) const { return i >= 0 && i < GetNombreElements(); }
  static T Vide() {
    T v{};
    M::Vider(v, false);
    return v;
  }
  void InsererA(T valeur, int32_t i) {
    this->AgrandirSiPlein(GetNombreElements());
    FElements.insert(FElements.begin() + i, std::move(valeur));
  }
  static P& Genre(TCustomParametre* p) {
    auto* g = dynamic_cast<P*>(p);
    if (!g) throw EInvalidCast(TexteTranstypageIncorrect());
    return *g;
  }
  static TArrayDe& Meme(TCustomArray* a) {
    auto* m = dynamic_cast<TArrayDe*>(a);
    if (!m) throw EInvalidCast(TexteTranstypageIncorrect());
    return *m;
  }

  std::vector<T> FElements;
};

class TArrayOfString : public TArrayDe<TArrayOfString, TMethodesString, TParametreString> {
 public:
  static constexpr const char* NomClasse = "TArrayOfString";
  using TArrayDe::TArrayDe;

 protected:
  int64_t OctetsMinimauxElement() const override { return 4; }
};

// Makes arrays of one class, not freed by reference count.
class TInstanciateurArray : public TImplemente<TCustomInstanciateur, IInstanciateurArray> {
 public:
  using TImplemente::TImplemente;
  IInterface* CreerInstance() override;
  TCustomArray* InstancierArray(int32_t taille, int32_t incrementTaille) override;
};

class TAvecMetaInfoTypeElements : public TImplemente<TObjetInterfacable, IAvecMetaInfoTypeElements> {
 public:
  TAvecMetaInfoTypeElements(IPtr<IMetaInfo> typeElements, IMetaInfoClasse* proprietaire);
  ~TAvecMetaInfoTypeElements() override;
  IPtr<IMetaInfo> GetMetaInfoTypeElements() override { return FTypeElements; }
  void SetMetaInfoTypeElements(IMetaInfo* metaInfo) override { FTypeElements = metaInfo; }

 private:
  IPtr<IMetaInfo> FTypeElements;
  IMetaInfoClasse* FProprietaire;
};

class TAvecClasseArray : public TImplemente<TObjetInterfacable, IAvecClasseArray> {
 public:
  explicit TAvecClasseArray(IMetaInfoClasse* classeArray) : TImplemente(true), FClasseArray(classeArray) {}
  IPtr<IMetaInfoClasse> GetMetaInfoClasseArray() override { return FClasseArray; }
  IMetaInfoClasse* ClasseArrayBrute() const { return FClasseArray; }
  void SetMetaInfoClasseArray(IMetaInfoClasse* metaInfo) override { FClasseArray = metaInfo; }
  void AjouterClasseArray(TClass) override {}

 private:
  IMetaInfoClasse* FClasseArray;
};

// Declares TArrayOfString (start-up; the caller need not hold the lock).
void DeclarerClassesTableaux();
