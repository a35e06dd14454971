#pragma once
// A translation table: the texts of one language, one entry per
// resource-string name, found by that name (regardless of case) and by the
// (resource identifier, module) pair under which the code loads it.
//
// The table owns its entries; pointers to them stay valid until the table
// goes. The first entry for a name wins. An entry is keyed by its pair only
// when the identifier or the module is non-zero; two entries never share a
// pair (EListError, and the table is left as it was). One thread at a time:
// the translation dictionary guards its tables.

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "foundation/noyau/Interface.h"

class TCustomTraceur;

// A module handle: the language module or program part that owns an identifier.
using TypeModule = uintptr_t;

class TTraduction {
 public:
  TTraduction(QString cle, int32_t idRessource, QString valeur, TypeModule module)
      : FCle(std::move(cle)), FIdRessource(idRessource), FModule(module), FValeur(std::move(valeur)) {}

  const QString& Cle() const { return FCle; }
  int32_t IdRessource() const { return FIdRessource; }
  TypeModule Module() const { return FModule; }
  const QString& Valeur() const { return FValeur; }

 private:
  friend class TTableTraductions;
  QString FCle;
  int32_t FIdRessource;
  TypeModule FModule;
  QString FValeur;
};

struct TypeCleParIdRessourceEtModule {
  int32_t IdRessource = 0;
  TypeModule Module = 0;
  friend bool operator==(const TypeCleParIdRessourceEtModule&, const TypeCleParIdRessourceEtModule&) = default;
};
size_t qHash(const TypeCleParIdRessourceEtModule& cle, size_t seed = 0) noexcept;

struct IPersonnalisationTraductions : IInterface {
  static constexpr TGUID IID = "{A35DF146-8576-4B6C-9356-0EA39E5B0831}"_guid;
  using Parent = IInterface;
  // May rewrite the text in place.
  virtual void PersonnaliserTraduction(QString& texte) = 0;

 protected:
  ~IPersonnalisationTraductions() = default;
};

class TTableTraductions {
 public:
  // False, and nothing changes, when the name (regardless of case) is already present.
  bool CreerTraduction(const QString& cle, int32_t idRessource, const QString& valeur, TypeModule module);
  // Re-keys an entry of this table under a new pair.
  void ModifierTraduction(TTraduction* article, int32_t idRessource, TypeModule module);

  TTraduction* ChercherTraduction(const QString& cle) const;
  TTraduction* ChercherTraduction(int32_t idRessource, TypeModule module) const;
  int NombreArticles() const { return int(FDictParCle.size()); }

  void PersonnaliserTraductions(IPersonnalisationTraductions* personnalisation);
  // Traces each text still shared with other holders (except "RTLConsts_" and "SysConst_" ones).
  void VerifierCompteursDeReferences(TCustomTraceur* traceur) const;

 private:
  static bool PaireUtilisee(int32_t idRessource, TypeModule module) { return idRessource != 0 || module != 0; }
  void VerifierPaireLibre(const TypeCleParIdRessourceEtModule& paire, const TTraduction* sauf) const;

  std::unordered_map<QString, std::unique_ptr<TTraduction>> FDictParCle;  // lower-cased names; owns
  QHash<TypeCleParIdRessourceEtModule, TTraduction*> FDictParIdRessource;
};
