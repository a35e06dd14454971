#pragma once
// Field descriptions of a record type and comparers built from field names.
//
// TInfosChamps lists every field of a record, sub-fields included, depth
// first in declaration order: a field, then its sub-fields ("Adresse.Rue"),
// and for an array indexed by an enumeration its elements
// ("Horaires[Lundi]"). Each TInfoChamp carries its original offset and size
// (Offset/Size, as they travel) and its place in the C++ record
// (OffsetNatif), with the services of its type.
//
// TComparateurChamps compares records on a list of fields; a name marked
// with a leading "!" sorts descending. It keeps pointers into the
// TInfosChamps it was built from, which must outlive it.
// Main thread only.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/noyau/Exceptions.h"
#include "foundation/reflexion/DebugStream.h"
#include "foundation/reflexion/InfosTypes.h"

enum class TypeModeFiltreChamps : uint8_t {
  mfRaw,  // every field
  mfStd,  // the fields that have a text form and the leaf fields, not under a field that has one
};

class EExceptionErreurCreationIndex : public TExceptionDerivee<EExceptionErreurCreationIndex, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionErreurCreationIndex";
};

class TInfoChamp {
 public:
  // Asks the registries for the type's services, with the given size.
  TInfoChamp(TInfoChamp* parent, const TTypeInfo* type, int32_t taille, int32_t offset, std::size_t offsetNatif,
             std::size_t tailleNative, QString nom);

  const QString& NomChamp() const { return FNomChamp; }
  TInfoChamp* Parent() const { return FParent; }
  int32_t Offset() const { return FOffset; }  // from the start of the outermost record, original layout
  int32_t Size() const { return FSize; }      // original layout; -1 without type information
  std::size_t OffsetNatif() const { return FOffsetNatif; }
  std::size_t TailleNative() const { return FTailleNative; }
  const TTypeInfo* TypeInfo() const { return FTypeInfo; }
  TTypeKind TypeKind() const { return FTypeKind; }
  TComparateur_ Comparateur() const { return FComparateur; }
  TSerialiseur_ Serialiseur() const { return FSerialiseur; }
  TClassStringReprDecl StringRepr() const { return FStringRepr; }
  // For an array indexed by an enumeration: the value names, lowest first.
  const QStringList& ValeursEnum() const { return FValeursEnum; }
  void SetValeursEnum(QStringList valeurs) { FValeursEnum = std::move(valeurs); }

  // The address of the field inside the record that starts at `data`.
  const void* Adresse(const void* data) const { return static_cast<const char*>(data) + FOffsetNatif; }
  // Some ancestor field has a text form.
  bool Parent_Has_Repr() const;
  // The text of the field inside the record at `data`; never raises.
  QString StrContenuChamp(const void* data) const;
  // "name @offset : kind", such as "Adresse.Rue @4 : tkUString".
  QString ToString() const;

 private:
  QString FNomChamp;
  TInfoChamp* FParent;
  int32_t FOffset;
  int32_t FSize;
  std::size_t FOffsetNatif;
  std::size_t FTailleNative;
  const TTypeInfo* FTypeInfo;
  TTypeKind FTypeKind;
  TComparateur_ FComparateur = nullptr;
  TSerialiseur_ FSerialiseur = nullptr;
  TClassStringReprDecl FStringRepr = nullptr;
  QStringList FValeursEnum;
};

class TInfosChamps {
 public:
  TInfosChamps() = default;
  TInfosChamps(const TInfosChamps&) = delete;
  TInfosChamps& operator=(const TInfosChamps&) = delete;

  // The field of that full name, case ignored, or null.
  TInfoChamp* GetInfoChamp(const QString& nom) const;
  // One field, or with "[*]" one field per value of the enumeration that
  // indexes the array (null where no such field exists); empty when the
  // name before "[*]" is not such an array.
  QList<TInfoChamp*> GetChamps(const QString& nom) const;
  QList<TInfoChamp*> GetListeChamps() const;
  // The fields whose contents differ between two records, in list order.
  // Strings and arrays compare by value, records by their fields; padding
  // is never compared.
  QList<TInfoChamp*> CompareContenus(const void* contenu1, const void* contenu2) const;
  // One text per field: "name:text" with the names, else the text alone.
  QStringList StrContenu(const void* data, bool avecNomChamp) const;
  void AjouterNomsChamps(TDebugStream& liste, TypeModeFiltreChamps filtre) const;
  void AjouterStrContenu(TDebugStream& liste, TypeModeFiltreChamps filtre, const void* data) const;
  void AjouterContenuInexistant(TDebugStream& liste, TypeModeFiltreChamps filtre) const;
  // Every field's description followed by "; ".
  QString ToString() const;

  TInfoChamp* Ajouter(std::unique_ptr<TInfoChamp> champ);

 private:
  static bool Selectionne(const TInfoChamp* champ, TypeModeFiltreChamps filtre);

  QHash<QString, TInfoChamp*> FChampsParNom;         // lower-cased full name
  std::vector<std::unique_ptr<TInfoChamp>> FChamps;  // owns, in list order
};

// The field of that name in `infos` (which may be null).
TInfoChamp* GetInfoChamp(const TInfosChamps* infos, const QString& nom);

// The descriptions of a record type; empty for any other type.
std::unique_ptr<TInfosChamps> CreerInfosChamps(const TTypeInfo* typeEnregistrement);

struct TypeComparateur {
  TInfoChamp* FField = nullptr;
  int32_t FOffset = 0;           // the field's original offset
  std::size_t FOffsetNatif = 0;  // where the comparer reads in the record
  TComparateur_ FComparateur = nullptr;
  bool FInverse = false;

  int AppliquerComparateur(const void* a, const void* b) const;
  // The field's name, with "!" in front when reversed; "(nil)" without field.
  QString ToString() const;
};

class TComparateurChamps {
 public:
  // From field names ("!" in front reverses); raises EExceptionErreurCreationIndex
  // for an unknown field or a field without comparer.
  TComparateurChamps(const QStringList& noms, const TInfosChamps* infos);
  // From descriptions, in order, none reversed; a null one leaves its entry
  // without field or comparer.
  explicit TComparateurChamps(const QList<TInfoChamp*>& champs);

  // Compares on the first `niveau` fields (all for 0 or less): the first
  // result that is not 0.
  int ComparerArticles(const void* article1, const void* article2, int niveau = 0) const;
  // The fields of the entries that compare unequal; an entry without
  // comparer raises (CompareContenus_) or is skipped (CompareContenusGaranti_).
  QList<TInfoChamp*> CompareContenus_(const void* contenu1, const void* contenu2) const;
  QList<TInfoChamp*> CompareContenusGaranti_(const void* contenu1, const void* contenu2) const;
  QList<TInfoChamp*> GetChamps() const;
  int NombreChamps() const { return FNbChamps; }
  // "[", the entries separated by ", ", "]".
  QString ToString() const;

 private:
  std::vector<TypeComparateur> FComparateurs;
  int FNbChamps = 0;
};
