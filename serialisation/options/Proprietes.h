#pragma once
// TProprietes: a tree of named, typed values addressed by dotted paths
// ("a.b.c"), the in-memory form of option sets, saved formats and print
// options. Direct names are unique regardless of case (the user collation,
// case ignored) and kept in that order; the sub-trees a path goes through are
// created as needed when a value is stored.
//
// Ownership. TypeValeurProp is a value. A sub-tree is shared
// (std::shared_ptr) between the tree that stores it and the copies that
// lookups hand out, so it lives as long as its last holder; a byte block is a
// QByteArray (copied on write). DetacherSousPropriete takes a sub-tree out of
// its tree and gives it to the caller. A tree must not change while an
// enumerator walks it.
//
// Failures raise EExceptionPropriete and its descendants, or EListError for a
// name added twice; a change that fails leaves the tree as it was.
// One thread at a time.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <variant>

#include "foundation/dates/DateTime.h"
#include "foundation/noyau/Exceptions.h"

class QIODevice;
class TProprietes;

class EExceptionPropriete : public TExceptionDerivee<EExceptionPropriete, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionPropriete";
};

class EExceptionProprieteTypeMismatch : public TExceptionDerivee<EExceptionProprieteTypeMismatch, EExceptionPropriete> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionProprieteTypeMismatch";
};

class EExceptionProprieteInexistante : public TExceptionDerivee<EExceptionProprieteInexistante, EExceptionPropriete> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionProprieteInexistante";
};

class EExceptionProprietePathInvalide : public TExceptionDerivee<EExceptionProprietePathInvalide, EExceptionPropriete> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionProprietePathInvalide";
};

class EExceptionSauvegardeur : public TExceptionDerivee<EExceptionSauvegardeur, EExceptionPropriete> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionSauvegardeur";
};

// The kind of a value; the numbers appear in messages.
enum class TypeTypeProp : uint8_t {
  tvInteger = 0,
  tvCardinal = 1,
  tvInt64 = 2,
  tvExtended = 3,
  tvString = 4,
  tvBoolean = 5,
  tvProprietes = 6,
  tvSet = 7,
  tvBlob = 8,
  tvTDateTime = 9,
};

// A set of 0..255: bit i is bit i mod 8 of byte i div 8.
struct TypeByteSet {
  std::array<uint8_t, 32> Octets{};

  bool Contient(uint8_t element) const { return Octets[element >> 3] & (1u << (element & 7)); }
  void Inclure(uint8_t element) { Octets[element >> 3] |= uint8_t(1u << (element & 7)); }
  void Exclure(uint8_t element) { Octets[element >> 3] &= uint8_t(~(1u << (element & 7))); }
  bool EstVide() const;
  friend bool operator==(const TypeByteSet&, const TypeByteSet&) = default;
};

// One value. Extended is the 80-bit float (long double); dates are TDateTime
// (double) and so have named constructors and readers of their own.
class TypeValeurProp {
 public:
  TypeValeurProp() = default;  // the integer 0
  TypeValeurProp(int32_t v) : FValeur(std::in_place_index<0>, v) {}
  TypeValeurProp(uint32_t v) : FValeur(std::in_place_index<1>, v) {}
  TypeValeurProp(int64_t v) : FValeur(std::in_place_index<2>, v) {}
  TypeValeurProp(long double v) : FValeur(std::in_place_index<3>, v) {}
  TypeValeurProp(const QString& v) : FValeur(std::in_place_index<4>, v) {}
  TypeValeurProp(const char* utf8) : FValeur(std::in_place_index<4>, QString::fromUtf8(utf8)) {}
  TypeValeurProp(bool v) : FValeur(std::in_place_index<5>, v) {}
  // A null sub-tree becomes an empty one.
  TypeValeurProp(std::shared_ptr<TProprietes> v);
  TypeValeurProp(const TypeByteSet& v) : FValeur(std::in_place_index<7>, v) {}

  static TypeValeurProp DateTime(TDateTime v);
  static TypeValeurProp Blob(const QByteArray& octets);
  static TypeValeurProp BlobVide() { return Blob(QByteArray()); }
  // The bytes from the device's position to its end.
  static TypeValeurProp BlobDepuisFlux(QIODevice& flux);
  // The first `taille` bytes (at most 32) of `ensemble`, the others empty.
  static TypeValeurProp Set(int taille, const void* ensemble);
  // A sub-tree whose values are named "_0", "_1"... in array order.
  static TypeValeurProp Integers(const QList<int32_t>& valeurs);
  static TypeValeurProp Strings(const QStringList& valeurs);

  TypeTypeProp TypeProp() const { return TypeTypeProp(FValeur.index()); }

  // The value in the type asked for; another kind raises
  // EExceptionProprieteTypeMismatch "Type mismatch : %d attendu %d trouvé".
  int32_t AsInteger() const;
  uint16_t AsWord() const { return uint16_t(AsInteger()); }  // low 16 bits
  uint8_t AsByte() const { return uint8_t(AsInteger()); }    // low 8 bits
  uint32_t AsCardinal() const;
  int64_t AsInt64() const;
  long double AsExtended() const;
  TDateTime AsDateTime() const;
  QString AsString() const;
  bool AsBoolean() const;
  std::shared_ptr<TProprietes> AsProprietes() const;
  TypeByteSet AsSet() const;
  QByteArray AsBlob() const;
  // From a sub-tree whose values are "_0", "_1"... in the order of those numbers.
  QList<int32_t> AsIntegers() const;
  QStringList AsStrings() const;

  // Same kind and: same number, same sub-tree object, Extended equal within the
  // smallest tolerance, same text (user collation, case counts), same bits,
  // blocks of the same bytes, same date.
  friend bool operator==(const TypeValeurProp& a, const TypeValeurProp& b);

 private:
  [[noreturn]] void Incompatible(TypeTypeProp attendu) const;
  template <TypeTypeProp K>
  const auto& Lire() const {
    if (TypeProp() != K) Incompatible(K);
    return std::get<std::size_t(K)>(FValeur);
  }

  // Alternatives in the order of TypeTypeProp.
  std::variant<int32_t, uint32_t, int64_t, long double, QString, bool, std::shared_ptr<TProprietes>, TypeByteSet,
               QByteArray, double>
      FValeur;
};

struct TypeCoupleEnumere {
  QString PathProp;
  TypeValeurProp ValeurProp;
};

enum class TypeSensLiaison { sLire, sEcrire };

// Walks a tree depth first in name order and yields the values that are not
// sub-trees, each with its full dotted path; empty sub-trees yield nothing.
class TEnumerateurProprietes {
 public:
  explicit TEnumerateurProprietes(const TProprietes& props);
  bool MoveNext();
  TypeCoupleEnumere GetCurrent() const;

 private:
  struct TNiveau {
    const TProprietes* Props;
    int Indice;
    QString Prefixe;
  };
  QList<TNiveau> FPile;  // the root first; the deepest active level last
};

class TProprietes {
 public:
  using TypeTypeProp = ::TypeTypeProp;
  using TypeByteSet = ::TypeByteSet;
  using TypeValeurProp = ::TypeValeurProp;
  using TypeCoupleEnumere = ::TypeCoupleEnumere;
  using TypeSensLiaison = ::TypeSensLiaison;
  using TEnumerateurProprietes = ::TEnumerateurProprietes;

  TProprietes();
  ~TProprietes();
  TProprietes(const TProprietes&) = delete;
  TProprietes& operator=(const TProprietes&) = delete;

  void Vider();
  // A deep copy: sub-trees copied recursively, byte blocks copied.
  std::shared_ptr<TProprietes> CreerCopie() const;

  // Stores a value; with `modifiable` an existing value is replaced, without
  // it an existing name raises "La liste de chaînes n'autorise pas les doublons".
  void SetValeur(const QString& chemin, TypeValeurProp valeur, bool modifiable);

  void Ajouter(const QString& chemin, TypeValeurProp valeur) { SetValeur(chemin, std::move(valeur), false); }
  void AjouterIntegers(const QString& chemin, const QList<int32_t>& valeurs);
  void AjouterStrings(const QString& chemin, const QStringList& valeurs);
  void AjouterSet(const QString& chemin, const void* ensemble, int taille);
  void AjouterBlob(const QString& chemin, const void* octets, int taille);
  void AjouterBlob(const QString& chemin, QIODevice& flux);

  void Affecter(const QString& chemin, TypeValeurProp valeur) { SetValeur(chemin, std::move(valeur), true); }
  void AffecterIntegers(const QString& chemin, const QList<int32_t>& valeurs);
  void AffecterStrings(const QString& chemin, const QStringList& valeurs);
  void AffecterSet(const QString& chemin, const void* ensemble, int taille);
  void AffecterBlob(const QString& chemin, const void* octets, int taille);
  void AffecterBlob(const QString& chemin, QIODevice& flux);

  // The value in the default's type, or the default when the path does not exist.
  int32_t Get(const QString& chemin, int32_t defaut) const;
  uint32_t Get(const QString& chemin, uint32_t defaut) const;
  int64_t Get(const QString& chemin, int64_t defaut) const;
  long double Get(const QString& chemin, long double defaut) const;
  QString Get(const QString& chemin, const QString& defaut) const;
  QString Get(const QString& chemin, const char* defaut) const { return Get(chemin, QString::fromUtf8(defaut)); }
  bool Get(const QString& chemin, bool defaut) const;
  TDateTime GetDateTime(const QString& chemin, TDateTime defaut) const;
  std::shared_ptr<TProprietes> GetProprietes(const QString& chemin,
                                             std::shared_ptr<TProprietes> defaut = nullptr) const;
  QList<int32_t> GetIntegers(const QString& chemin, const QList<int32_t>& defauts) const;
  QStringList GetStrings(const QString& chemin, const QStringList& defauts) const;
  // When the path exists, copies the first `taille` bytes (at most 32) of its set.
  bool GetSet(const QString& chemin, void* ensemble, int taille) const;
  // The block's bytes; empty when absent.
  QByteArray GetBlob(const QString& chemin) const;
  // When the path exists, writes the block into `cible` and rewinds it.
  void BlobToStream(const QString& chemin, QIODevice& cible) const;
  // Raises EExceptionProprieteInexistante "Propriété non trouvée : %s" when absent.
  TypeValeurProp GetAvecException(const QString& chemin) const;
  bool ProprieteExiste(const QString& chemin) const;
  // The value when the path exists.
  bool ChercherValeur(const QString& chemin, TypeValeurProp& valeur) const;

  // Removes the value; with `supprimerVides`, the sub-trees it leaves empty go too.
  bool Supprimer(const QString& chemin, bool supprimerVides);
  // Takes the sub-tree at the path out of the tree; null when absent.
  std::shared_ptr<TProprietes> DetacherSousPropriete(const QString& chemin);

  int NbProprietes() const { return int(FProps.size()); }
  // The direct value at a position in name order; past the end raises
  // "Index propriété hors limites (%d)".
  void GetPropNumero(int numero, QString& nom, TypeValeurProp& valeur) const;

  // For every leaf path of this tree that `source` holds, takes its value;
  // with `purgerSource` it is removed from `source`, which keeps then only
  // the values this tree does not know.
  void Update(TProprietes& source, bool purgerSource);

  TEnumerateurProprietes GetEnumerator() const { return TEnumerateurProprietes(*this); }
  // The leaf paths, in enumeration order.
  QStringList CheminsFeuilles() const;
  // The leaf at a position in enumeration order; past the end raises
  // "Index propriété hors limites (%d)".
  TypeCoupleEnumere GetFeuilleNumero(int numero) const;

  // Exchanges the contents of two trees.
  void Echanger(TProprietes& autre) noexcept { FProps.swap(autre.FProps); }

  // Binding: sLire copies the stored value (when there is one) into the
  // variable, sEcrire adds the variable's value at the path.
  void Lier(const QString& chemin, int32_t& valeur, TypeSensLiaison sens);
  void Lier(const QString& chemin, uint32_t& valeur, TypeSensLiaison sens);
  void Lier(const QString& chemin, int64_t& valeur, TypeSensLiaison sens);
  void Lier(const QString& chemin, long double& valeur, TypeSensLiaison sens);
  void Lier(const QString& chemin, QString& valeur, TypeSensLiaison sens);
  void Lier(const QString& chemin, bool& valeur, TypeSensLiaison sens);
  void Lier(const QString& chemin, std::shared_ptr<TProprietes>& valeur, TypeSensLiaison sens);
  void Lier(const QString& chemin, QList<int32_t>& valeurs, TypeSensLiaison sens);
  void Lier(const QString& chemin, QStringList& valeurs, TypeSensLiaison sens);
  void LierDateTime(const QString& chemin, TDateTime& valeur, TypeSensLiaison sens);
  // A byte-sized enumeration, stored as an integer; reading keeps its low byte.
  template <class E>
  void LierEnum(const QString& chemin, E& valeur, TypeSensLiaison sens) {
    static_assert(std::is_enum_v<E> && sizeof(E) == 1, "a byte-sized enumeration is expected");
    uint8_t octet = uint8_t(valeur);
    LierOctet(chemin, octet, sens);
    valeur = E(octet);
  }
  // A byte stored as an integer (tvInteger); reading keeps its low byte.
  void LierOctet(const QString& chemin, uint8_t& valeur, TypeSensLiaison sens);
  void LierSet(const QString& chemin, void* ensemble, TypeSensLiaison sens, int taille);
  void LierBlob(const QString& chemin, QIODevice& flux, TypeSensLiaison sens);

 private:
  struct TEntree {
    QString Nom;
    TypeValeurProp Valeur;
  };
  friend class ::TEnumerateurProprietes;

  bool Chercher(const QString& nom, int& index) const;

  QList<TEntree> FProps;  // sorted by name, case ignored
};

// The abstract store of a tree.
class TSauvegardeur {
 public:
  virtual ~TSauvegardeur() = default;
  // Empties the tree and reads the store into it; the number of stored items left unread.
  virtual int Lire(TProprietes& props) = 0;
  virtual void Ecrire(const TProprietes& props) = 0;
  virtual void Rewind() = 0;

  // The reference tree takes the stored values of the paths it knows;
  // `inconnues`, when given, keeps the stored values it does not know.
  int MettreAJour(TProprietes& reference, TProprietes* inconnues);
};
