#pragma once
// Sorted indexes of a Xi table (TIndexComparaison_): the articles ordered by
// a comparison of their records, then unique entries before non-unique ones,
// then by ascending number. Each is a hook of its table: it follows every
// change and every transaction level, and a unique entry whose key equals an
// entry already there is refused (Statut -2 or -5, the index as HookRefus).
//
// A declaration tells for each record whether it is left out, indexed as
// unique or as non-unique (a Boolean field can filter: "Actif" keeps the
// articles whose field is True, "!Actif" those whose field is False).
// Non-unique entries wait in a pending set and are placed, sorted in one go,
// before the index is next read. Outside any transaction level, unique
// entries added to a large index wait in a small sorted buffer (searched with
// the index, so a duplicate is refused at once) merged in one pass when it
// outgrows the square root of the index or before the index is next read or
// changed otherwise: filling a table costs no move of the whole list per
// article.
//
// During a load of the table (TXi::DebuterChargement), unique entries are
// only listed; they are sorted and merged into the list in one go when the
// load ends or before the index is next read or changed otherwise, and an
// equal key met then makes FinChargement answer false (nothing is refused
// during the load). A sort key (SetCleTri) spares that sort most comparisons.
//
// With the library option xi.verifindexes the order is checked around every
// placement and after every unique insertion or move.
// An index belongs to its table (created through the functions below, freed
// with the table). Main thread only.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/xi/IndexXi.h"
#include "database/xi/ListeBlocsTransactionnelle.h"

class TInfoChamp;
class TComparateurChamps;

enum class TypeModeIndexation : uint8_t { modeNonIndexe, modeUnique, modeNonUnique };

// A declaration: a function and its data.
using TFonctionDeclIndex = TypeModeIndexation (*)(void* data, const void* enregistrement);
struct TDeclIndex {
  TFonctionDeclIndex Fonction = nullptr;
  void* Data = nullptr;
  TypeModeIndexation operator()(const void* enregistrement) const { return Fonction(Data, enregistrement); }
};

class TAuxDeclIndex {
 public:
  static TypeModeIndexation DeclIndexUnique(void*, const void*);
  static TypeModeIndexation DeclIndexNonUnique(void*, const void*);
};

// DeclIndexUnique or DeclIndexNonUnique.
TDeclIndex DeclIndexParDefaut(bool unique);

// Reads one Boolean field of the record and answers the mode kept for its value.
class TFiltreChampBool {
 public:
  TFiltreChampBool(std::size_t offsetNatif, TypeModeIndexation siFaux, TypeModeIndexation siVrai);
  static TypeModeIndexation Filtrer(void* filtre, const void* enregistrement);
  TDeclIndex Declaration() { return {&Filtrer, this}; }

 private:
  std::size_t FOffset;
  TypeModeIndexation FVals[2];
};

struct TDeclIndexFiltre {
  TDeclIndex Declaration;
  std::unique_ptr<TFiltreChampBool> Filtre;  // null without a field
};
// With an empty name, DeclIndexParDefaut(unique); otherwise a filter on that
// Boolean field ("!" in front reverses it). Raises EExceptionErreurCreationIndex
// when the record has no such Boolean field.
TDeclIndexFiltre CreerDeclIndexFiltre(const TXi& table, const QString& nomChamp, bool unique);

// Compares two records on the first `niveau` key fields (all for 0).
using TFonctionComparaisonXi = int (*)(void* data, const void* a, const void* b, int niveau);
// A 64-bit key of a record in the index's order: a smaller key means a
// record that compares smaller, equal records have equal keys.
using TFonctionCleXi = uint64_t (*)(void* data, const void* enregistrement);

class TIndexComparaison_ : public TIndexXi {
 public:
  static constexpr const char* NomClasse = "TIndexComparaison_";

  // Key fields and comparison from a field comparer (owned by the index).
  TIndexComparaison_(TXi& table, std::unique_ptr<TFiltreChampBool> filtre, TDeclIndex declaration,
                     std::unique_ptr<TComparateurChamps> comparateur);
  TIndexComparaison_(TXi& table, std::unique_ptr<TFiltreChampBool> filtre, TDeclIndex declaration,
                     TFonctionComparaisonXi comparaison, void* data, QList<TInfoChamp*> champsCles);
  ~TIndexComparaison_() override;
  const char* ClassName() const override { return NomClasse; }

  // --- Reads (each places the pending entries first)
  void Suivant(int32_t& rang, uint32_t& numero) override;
  uint32_t GetNumero(int32_t rang) override;
  int32_t GetRang(uint32_t numero) override;
  std::vector<uint32_t> GetNumeros() override;
  int32_t GetNbArticles() override;

  // The first rank whose record equals `modele` on `niveau` fields, or
  // where it would go; `trouve` tells whether there is one.
  int32_t ChercherPremierRang(const void* modele, bool& trouve, int niveau = 0);
  int32_t CompterCorrespondants(const void* modele, int niveau, int32_t& premierRang);
  std::vector<uint32_t> NumerosCorrespondants(const void* modele, int niveau = 0);
  std::vector<TArticleXi_*> ArticlesCorrespondants(const void* modele, int niveau = 0);
  // The first equal entry's number, or 0.
  uint32_t ChercherNumero(const void* modele, int niveau = 0);
  // The same, copying the found record into `trouve` (left alone when none).
  uint32_t ChercherEtLire(const void* modele, void* trouve, int niveau = 0);
  // The first entry that `comparer` finds equal, or 0: `comparer(enregistrement)`
  // answers the sign of the entry's record against the key sought, in the
  // index's order (ChercherNumero without a model record).
  template <class F>
  uint32_t ChercherNumeroPar(F comparer);

  const QList<TInfoChamp*>& ChampsCles() const { return FChampsCles; }
  const TDeclIndex& Declaration() const { return FDecl; }
  bool EstFiltre() const { return FFiltre != nullptr; }
  int Comparer(const void* a, const void* b, int niveau = 0) const {
    return FComparaison(FDataComparaison, a, b, niveau);
  }
  // The key the load's sort compares first (none by default).
  void SetCleTri(TFonctionCleXi cle, void* data) {
    FCle = cle;
    FDataCle = data;
  }

  // --- Hook
  bool AvantAjout(uint32_t numero, const void* enregistrement) override;
  void ApresAjout(uint32_t numero) override;
  bool AvantModification(uint32_t numero, const void* actuel, const void* nouveau) override;
  void ApresModification(uint32_t numero) override;
  bool AvantSuppression(uint32_t numero, const void* enregistrement) override;
  void ApresSuppression(uint32_t numero) override;
  void ApresVidage() override;
  void DebutChargement() override;
  bool FinChargement() override;
  std::unique_ptr<TSauvegardeHook> InitTrans() override;
  void Rollback(TSauvegardeHook*) override;
  void Commit(TSauvegardeHook*) override;

 private:
  enum class TypeAction : uint8_t { aRien, aChanger };
  TypeModeIndexation Mode(const void* enregistrement) const { return FDecl(enregistrement); }
  const void* Enregistrement(uint32_t numero) const;
  // The rank a changed unique key takes when it still goes between the
  // neighbours of the article's place (FRangLocalise), with no equal key
  // among them; 0 otherwise (a search decides). `ordreActuel`: the sign of
  // the old key against the new one.
  int32_t RangEntreVoisins(int ordreActuel, const void* nouveau) const;
  int32_t ChercherPosition(const void* modele, TypeModeIndexation mode, uint32_t numero, int niveau, bool& egal);
  int32_t RechercheExacte(const void* enregistrement, TypeModeIndexation mode, uint32_t numero);
  // Where a number was last seen in the list (checked before use: the
  // changes before it move it); numbers from MaxRangsConnus on are not kept.
  void NoterRang(uint32_t numero, int32_t rang);
  static constexpr uint32_t MaxRangsConnus = 1u << 22;
  void Localiser(uint32_t numero, const void* enregistrement, TypeModeIndexation mode);
  void RetirerLocalise(uint32_t numero);
  void PlacerEnAttente();
  // Merges the buffer of unique entries, then the entries of the load, into the list.
  void PlacerUniques();
  void PlacerCharges();
  // The 0-based place in the buffer of a unique entry whose rank in the
  // list is `rang`; `egal` when an equal key is there.
  std::size_t PositionDansTampon(int32_t rang, const void* enregistrement, uint32_t numero, bool& egal) const;
  void VerifierOrdre() const;
  void VerifierSiDemande() const;

  QList<TInfoChamp*> FChampsCles;
  // Numbers in index order, in blocks: a new or moved entry shifts one
  // block, not the whole list.
  TListeBlocs_Transactionnelle FListe;
  TDeclIndex FDecl;
  std::unique_ptr<TFiltreChampBool> FFiltre;
  TFonctionComparaisonXi FComparaison;
  void* FDataComparaison;
  int32_t FRangCache = 0;
  TEnsemble_Transactionnel FEnAttente;
  // The operation in progress.
  TypeAction FAction = TypeAction::aRien;
  TypeModeIndexation FNouveauMode = TypeModeIndexation::modeNonIndexe;
  bool FEtaitEnAttente = false;
  int32_t FRangLocalise = 0;
  int32_t FRangInsertion = 0;
  // Unique entries waiting, in index order, each with its rank in the list
  // (which does not change while they wait); never while a level is open.
  struct TUniqueEnAttente {
    int32_t Rang;
    uint32_t Numero;
  };
  std::vector<TUniqueEnAttente> FUniquesEnAttente;
  bool FVersTampon = false;
  std::size_t FPositionTampon = 0;
  // The load: its unique entries, not yet placed, in insertion order.
  std::vector<uint32_t> FCharges;
  bool FChargement = false;
  bool FVersCharges = false;
  bool FDoublonCharge = false;
  TFonctionCleXi FCle = nullptr;
  void* FDataCle = nullptr;
  std::vector<int32_t> FRangsConnus;  // by number, 0 when not seen
};

template <class F>
uint32_t TIndexComparaison_::ChercherNumeroPar(F comparer) {
  PlacerEnAttente();
  bool trouve = false;
  const int32_t rang = FListe.PremierNonAvant([&](uint32_t entree) {
    const int c = comparer(Enregistrement(entree));
    trouve = trouve || c == 0;
    return c < 0;
  });
  if (!trouve) return 0;
  FRangCache = rang + 1;
  return FListe.GetVal(rang);
}

// The index a client/server table makes for its own reference checks.
class TIndexComparaisonInterne_ : public TIndexComparaison_ {
 public:
  static constexpr const char* NomClasse = "TIndexComparaisonInterne_";
  using TIndexComparaison_::TIndexComparaison_;
  const char* ClassName() const override { return NomClasse; }
  QString ToString() const override;
};

// An index on `champs` ("!" in front sorts a field descending), unique or
// not, filtered by the Boolean field `champFiltre` when given.
TIndexComparaison_* CreerIndex(TXi& table, const QStringList& champs, bool unique,
                               const QString& champFiltre = QString());
// A non-unique unfiltered TIndexComparaisonInterne_ on `champs`.
TIndexComparaison_* CreerIndexInterne(TXi& table, const QStringList& champs);
// Among the table's unfiltered sorted indexes, one whose first K key fields
// hold each of the K fields: a unique one first met, else the first
// non-unique one; null when none qualifies.
TIndexComparaison_* ChercherIndexReference(const TXi& table, const QList<TInfoChamp*>& champs);

// A walk over an index.
class TParcoursIndex {
 public:
  // 0 not started, 1 running, 2 ended.
  int Etat() const { return FEtat; }
  int32_t Rang() const { return FRang; }
  uint32_t Numero() const { return FNumero; }

  void Debuter(TIndexXi& index);
  // From the first entry equal to `modele` on `niveau` fields; whether there is one.
  bool DebuterSur(TIndexComparaison_& index, const void* modele, int niveau = 0);
  // The next article's number, or false at the end.
  bool Suivant(uint32_t& numero);

 private:
  int FEtat = 0;
  int32_t FRang = 0;
  uint32_t FNumero = 0;
  TIndexXi* FIndex = nullptr;
  const TXi* FTable = nullptr;
};
