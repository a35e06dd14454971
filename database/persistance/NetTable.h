#pragma once
// TCustomNetTable: a datum whose articles travel as records of one declared
// type, written field by field (docs/formats/fichier-base.md).
//
// Each field gets, in this order: the parameter serialiser its type
// information gives; else its type's own serialiser (a DefaultSerializer
// attribute); else, for a plain number or set of the original layout, a raw
// copy of its bytes. A field with none of these refuses the declaration
// (EInvalidOperation): nothing is ever copied as raw memory that is not a
// plain value. Without the option "one serialiser per field", plain fields
// are copied raw and the others go as above.
//
// The record being converted is held by the table (one at a time).
// Main thread only.

#include <memory>
#include <vector>

#include "database/persistance/NetDonnee.h"
#include "foundation/reflexion/InfosTypes.h"

struct ISerialisateurParametre;

// The three declaration options; every table of this program uses (false, true, true).
struct TypeOptionsDeclarationNetTable {
  bool EnregistrementSpecifique = false;  // the table's own record operations
  bool AvecCanari = true;                 // each stored article preceded by a canary
  bool SerialiseurParChamp = true;        // each field through its type's serialiser
};

// A result that marks an article to skip silently when read.
struct IMarqueurArticleIgnore : IInterface {
  static constexpr TGUID IID = "{4400596D-8305-4A5E-9609-E67E28546F7B}"_guid;
  using Parent = IInterface;

 protected:
  ~IMarqueurArticleIgnore() = default;
};

class TCustomNetTable : public TSerialisableDerive<TCustomNetTable, TCustomNetDonnee> {
 public:
  static constexpr const char* NomClasse = "TCustomNetTable";
  explicit TCustomNetTable(TLiberationAuto liberation = {});
  TCustomNetTable(IInfosNetBase* base, QString nom, const QList<uint8_t>& version);
  ~TCustomNetTable() override;

  const TypeOptionsDeclarationNetTable& Options() const { return FOptions; }
  const TTypeInfo* TypeEnregistrement() const { return FType; }
  // The record every article is converted through.
  void* Enregistrement() const { return FEnregistrement; }
  // Bytes of one record in the stream: -1 when a field has no fixed size.
  int32_t GetTailleEnregistrement() const;

  // The base tells its tables of each state bit it sets and clears.
  virtual void EtatAjoute(int32_t) {}
  virtual void EtatRetire(int32_t) {}
  virtual void PreparerNouvelleTable() {}
  virtual int32_t GetNbArticles() = 0;

 protected:
  virtual void GetOptionsDeclaration(TypeOptionsDeclarationNetTable& options) { options = {}; }
  // The record type; the derived table gives it. Run by Declarer().
  virtual const TTypeInfo* DeclarerTypeEnregistrement(const TypeOptionsDeclarationNetTable& options) = 0;
  // The record conversions go through (owned by the derived table).
  virtual void* CreerEnregistrement() = 0;
  virtual void ViderEnregistrement(void* enregistrement) = 0;
  virtual void AvantTraiterCommande(int32_t, uint32_t) {}
  virtual void ApresTraiterCommande(int32_t, uint32_t) {}
  // Fills an article of the table from a record, and a record from an article.
  virtual void EcrireArticle(const void* enregistrement, void* article, int32_t genre, IPtr<IResultat>& erreur) = 0;
  virtual void LireArticle(const void* article, void* enregistrement, int32_t flag, uint32_t numero,
                           IPtr<IResultat>& erreur) = 0;
  virtual void ApresLectureArticle(const void*, uint32_t, void*, IPtr<IResultat>& erreur) { erreur = nullptr; }

  // Builds options, record type, field serialisers and record; the
  // constructor of the most derived class runs it.
  void Declarer();
  void EcrireEnregistrement(IFormatter* formatter, const void* enregistrement);
  void LireEnregistrement(IFormatter* formatter, void* enregistrement);

 private:
  struct TChamp;
  TypeOptionsDeclarationNetTable FOptions;
  const TTypeInfo* FType = nullptr;
  std::vector<std::unique_ptr<TChamp>> FChamps;
  void* FEnregistrement = nullptr;  // not owned
};

// The record operations of a table of T records.
template <class T, class Base>
class TNetTableDe : public Base {
 public:
  using Base::Base;

 protected:
  const TTypeInfo* DeclarerTypeEnregistrement(const TypeOptionsDeclarationNetTable&) override {
    return TypeInfoDe<T>();
  }
  void* CreerEnregistrement() override { return &FEnregistrementDe; }
  void ViderEnregistrement(void* e) override { *static_cast<T*>(e) = T{}; }

 private:
  T FEnregistrementDe{};
};
