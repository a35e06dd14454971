#pragma once
// Client/server tables (TXiClientServeur_): each record may hold a Cardinal
// field "ident", an identity kept the same in every copy of a base (article
// numbers are not). The table declares references from its fields to other
// tables and enforces them on its checked operations (Creer,
// ModifierVerifie, SupprimerVerifie), which raise the exceptions below and
// leave the table unchanged when they refuse. With a persistence delegate
// set (IPersistanceXi), every checked change goes to it; the delegate applies
// it with the table's own unchecked Inserer, Modifier, Supprimer.
//
// Idents: the counter holds the last ident given; a table whose record has
// no Cardinal "ident" (or whose ident mode is modeNonIndexe) has no idents:
// IdentDe gives 0, SetIdentDe does nothing, NumeroParIdent gives 0.
// Tables that reference each other may be freed in any order: a table that
// goes takes its references out of their destinations and leaves the
// references to it pointing nowhere. Main thread only.

#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/clientserveur/Courant.h"
#include "database/xi/IndexComparaison.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/Interface.h"

class TInfoChamp;
class TXiClientServeur_;
class TReferencement;

// Applies the checked changes of a table in its place.
struct IPersistanceXi : IInterface {
  static constexpr TGUID IID = "{138BD8AB-C48E-4CFB-A310-A11BED962A40}"_guid;
  using Parent = IInterface;
  virtual uint32_t Creer(void* enregistrement) = 0;
  virtual void Modifier(uint32_t numero, const void* enregistrement) = 0;
  virtual void Supprimer(uint32_t numero) = 0;
  virtual QString GetNom() = 0;

 protected:
  ~IPersistanceXi() = default;
};

struct IXiClientServeur : IInterface {
  static constexpr TGUID IID = "{A2413BD6-3364-4962-806E-9F975AB2BE78}"_guid;
  using Parent = IInterface;
  virtual IPersistanceXi* GetPersistance() = 0;
  // Not counted: the delegate clears itself before it goes.
  virtual void SetPersistance(IPersistanceXi* persistance) = 0;

 protected:
  ~IXiClientServeur() = default;
};

// The tables of a base by value genre (type information of a genre).
class TAssocParGenreValeurEtTable {
 public:
  void Declarer(const TTypeInfo* genre, TXiClientServeur_* table);
  // The first table of that genre, or null.
  TXiClientServeur_* TableDuGenre(const TTypeInfo* genre) const;
  QList<TXiClientServeur_*> TablesDeGenre(const TTypeInfo* genre) const;

 private:
  QHash<const TTypeInfo*, QList<TXiClientServeur_*>> FTables;
};

// --- Exceptions ---------------------------------------------------------------------------

// "Erreur de référencement :" and each failing reference.
class EExceptionReferencementInvalide : public TExceptionDerivee<EExceptionReferencementInvalide, Exception> {
 public:
  static constexpr const char* NomClasse = "EExceptionReferencementInvalide";
  explicit EExceptionReferencementInvalide(QList<TReferencement*> references);
  const QList<TReferencement*>& References() const { return FReferences; }

 private:
  QList<TReferencement*> FReferences;
};

// "Tentative de modification d'un champ protégé (ident)".
class EExceptionModificationIdent : public TExceptionDerivee<EExceptionModificationIdent, Exception> {
 public:
  static constexpr const char* NomClasse = "EExceptionModificationIdent";
  EExceptionModificationIdent();
};

// "Erreur : modification de l'article impossible".
class EExceptionModificationImpossible : public TExceptionDerivee<EExceptionModificationImpossible, Exception> {
 public:
  static constexpr const char* NomClasse = "EExceptionModificationImpossible";
  EExceptionModificationImpossible();
};

// "Erreur : création de l'article impossible", "\n\r" and the table.
class EExceptionCreationImpossible : public TExceptionDerivee<EExceptionCreationImpossible, Exception> {
 public:
  static constexpr const char* NomClasse = "EExceptionCreationImpossible";
  explicit EExceptionCreationImpossible(const TXi* table);
};

// "Tentative de suppression d'un article référencé"; with the option "debug",
// " :" and each incoming reference with the numbers of its referencing articles.
class EExceptionReferencementArticleSurSuppression
    : public TExceptionDerivee<EExceptionReferencementArticleSurSuppression, Exception> {
 public:
  static constexpr const char* NomClasse = "EExceptionReferencementArticleSurSuppression";
  EExceptionReferencementArticleSurSuppression(TXiClientServeur_* table, uint32_t numero);
  const QList<TReferencement*>& References() const { return FReferences; }
  TXiClientServeur_* Table() const { return FTable; }
  uint32_t NumeroArticle() const { return FNumeroArticle; }

 private:
  QList<TReferencement*> FReferences;
  TXiClientServeur_* FTable;
  uint32_t FNumeroArticle;
};

// --- References ---------------------------------------------------------------------------

// Turns a referenced value (a number, or an ident when `parIdent`) into the value to store.
using TFonctionRemplacement = uint32_t (*)(void* data, TXiClientServeur_* destination, uint32_t valeur, bool parIdent);

class TReferencement {
 public:
  TReferencement(TInfoChamp* champ, TXiClientServeur_* owner) : FChamp(champ), FOwner(owner) {}
  virtual ~TReferencement();
  TReferencement(const TReferencement&) = delete;
  TReferencement& operator=(const TReferencement&) = delete;

  TInfoChamp* Champ() const { return FChamp; }
  TXiClientServeur_* Owner() const { return FOwner; }
  // The field's value in that record.
  uint32_t Valeur(const void* enregistrement) const;

  virtual bool Verifier(const void* enregistrement) = 0;
  virtual TXiClientServeur_* GetTableDest(const void* enregistrement) = 0;
  virtual uint32_t NumeroReference(const void* enregistrement) = 0;
  virtual void Remplacer(void* enregistrement, TFonctionRemplacement fonction, void* data) = 0;
  virtual bool EstAutoReference() = 0;
  virtual void Enregistrer() = 0;
  virtual bool MemeValeur(const void* a, const void* b);
  virtual QList<TXiClientServeur_*> TablesDest() = 0;
  // The owner's articles that reference article `numero` of `table`.
  virtual std::vector<uint32_t> ListeNumerosReferencant(TXiClientServeur_* table, uint32_t numero,
                                                        bool ignorerAutoReferences) = 0;
  virtual QString ToString() const = 0;
  // The destination table is going: the reference points nowhere from now on.
  virtual void OublierDestination(TXiClientServeur_* table) = 0;
  // ToString, then "[", the numbers separated by ", ", then "]".
  QString ToStringAvecNumeros(const std::vector<uint32_t>& numeros) const;

 protected:
  TInfoChamp* FChamp;
  TXiClientServeur_* FOwner;
};

class TImplReferencement : public TReferencement {
 public:
  TImplReferencement(TInfoChamp* champ, TXiClientServeur_* owner, bool nullAutorise, bool parIdent);
  // "Owner : (par_ident, null_ok) field -> Destination".
  QString ToString() const override;
  virtual const std::vector<uint32_t>& ValeursInterdites() const = 0;
  virtual QString NomTableDest() const = 0;
  bool NullAutorise() const { return FNullAutorise; }
  bool ParIdent() const { return FParIdent; }
  TIndexComparaison_* IndexRecherche() const { return FIndexRecherche_; }

 protected:
  bool FNullAutorise;
  bool FParIdent;
  TIndexComparaison_* FIndexRecherche_;
  int FNbChamps = 1;
};

class TReferencementSimple : public TImplReferencement {
 public:
  // By article number.
  TReferencementSimple(TInfoChamp* champ, TXiClientServeur_* owner, TXiClientServeur_* destination, bool nullAutorise);
  static std::unique_ptr<TReferencementSimple> CreateParIdent(TInfoChamp* champ, TXiClientServeur_* owner,
                                                              TXiClientServeur_* destination, bool nullAutorise);

  bool Verifier(const void* enregistrement) override;
  TXiClientServeur_* GetTableDest(const void*) override { return FTableDest; }
  uint32_t NumeroReference(const void* enregistrement) override;
  void Remplacer(void* enregistrement, TFonctionRemplacement fonction, void* data) override;
  bool EstAutoReference() override;
  void Enregistrer() override;
  QList<TXiClientServeur_*> TablesDest() override { return {FTableDest}; }
  std::vector<uint32_t> ListeNumerosReferencant(TXiClientServeur_* table, uint32_t numero,
                                                bool ignorerAutoReferences) override;
  const std::vector<uint32_t>& ValeursInterdites() const override { return FValsInterdites; }
  QString NomTableDest() const override;
  void OublierDestination(TXiClientServeur_* table) override {
    if (FTableDest == table) FTableDest = nullptr;
  }
  void AjouterValeurInterdite(uint32_t valeur) { FValsInterdites.push_back(valeur); }

 private:
  TReferencementSimple(TInfoChamp* champ, TXiClientServeur_* owner, TXiClientServeur_* destination, bool nullAutorise,
                       bool parIdent);
  TXiClientServeur_* FTableDest;
  std::vector<uint32_t> FValsInterdites;
};

// --- Table -------------------------------------------------------------------------------

class TXiClientServeur_ : public TXiCourant, public TSansComptageReferences<IXiClientServeur> {
 public:
  static constexpr const char* NomClasse = "TXiClientServeur_";
  // `modeIdent`: how the ident index is made (unique, non-unique, none).
  TXiClientServeur_(const TypeDescriptionArticle& description,
                    TypeModeIndexation modeIdent = TypeModeIndexation::modeUnique);
  ~TXiClientServeur_() override;
  const char* ClassName() const override { return NomClasse; }

  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TXiCourant::QueryInterface(iid, obj); }
  bool ChercherInterface(const TGUID& iid, void** out) override;

  // --- Checked operations
  // Writes a new ident into the record, then inserts it; the number.
  uint32_t Creer(void* enregistrement);
  void ModifierVerifie(uint32_t numero, const void* enregistrement);
  void SupprimerVerifie(uint32_t numero);
  // Their checks alone, raising as they do (a change from elsewhere that
  // is applied directly passes them first): the references of a new
  // record; the article, the changed references and the ident of a
  // modification; the references to an article that would go.
  void VerifierCreation(const void* enregistrement);
  void VerifierModification(uint32_t numero, const void* enregistrement);
  void VerifierSuppression(uint32_t numero);

  // --- References
  // One reference by number per field the name designates ("[*]": one per
  // value of the enumeration indexing the array).
  void DeclarerReference(const QString& nomChamp, TXiClientServeur_* destination, bool nullAutorise);
  void AjouterReference(std::unique_ptr<TReferencement> reference);
  void AjouterReferenceEntrante(TReferencement* reference) { FReferencesEntrantes.append(reference); }
  void RetirerReferenceEntrante(TReferencement* reference) { FReferencesEntrantes.removeAll(reference); }
  const std::vector<std::unique_ptr<TReferencement>>& References() const { return FReferences; }
  const QList<TReferencement*>& ReferencesEntrantes() const { return FReferencesEntrantes; }
  QList<TReferencement*> ReferencesInvalides(const void* enregistrement);
  // Self-references excluded.
  bool EstReference(uint32_t numero);
  uint32_t NombreReferencants(uint32_t numero);
  bool NullAutorisePourTous() const { return FNullAutorisePourTous; }
  void SetNullAutorisePourTous(bool oui) { FNullAutorisePourTous = oui; }
  void SetAssocGenre(TAssocParGenreValeurEtTable* assoc) { FAssocGenre = assoc; }
  TAssocParGenreValeurEtTable* AssocGenre() const { return FAssocGenre; }

  // --- Idents
  uint32_t IdentDe(const void* enregistrement) const;
  void SetIdentDe(void* enregistrement, uint32_t ident) const;
  uint32_t NumeroParIdent(uint32_t ident);
  uint32_t IdentParNumero(uint32_t numero) const;
  // 0 gives 0; a missing article raises EExceptionArticleInexistant.
  uint32_t NumeroParIdentAvecException(uint32_t ident);
  uint32_t IdentParNumeroAvecException(uint32_t numero) const;
  // Raises EExceptionCreationImpossible when the counter is at its end.
  uint32_t NouvelIdent();
  void SetCompteurIdent(uint32_t valeur) { FCompteurIdent = valeur; }
  uint32_t CompteurIdent() const { return FCompteurIdent; }
  bool AIdents() const { return FIndexIdent != nullptr; }
  TIndexComparaison_* IndexIdent() const { return FIndexIdent; }
  TInfoChamp* ChampIdent() const { return FChampIdent; }

  IPersistanceXi* GetPersistance() override { return FPersistance; }
  void SetPersistance(IPersistanceXi* persistance) override { FPersistance = persistance; }

  // Declares the table's references (nothing here).
  virtual void DeclarerReferences() {}
  // Run on every table after a base is read.
  virtual void ApresChargement() {}
  TypeModeIndexation GetModeIndexIdent() const { return FModeIndexIdent; }

 private:
  TInfoChamp* FChampIdent = nullptr;
  uint32_t FCompteurIdent = 0;
  TIndexComparaison_* FIndexIdent = nullptr;
  TAssocParGenreValeurEtTable* FAssocGenre = nullptr;
  bool FNullAutorisePourTous = false;
  std::vector<std::unique_ptr<TReferencement>> FReferences;
  QList<TReferencement*> FReferencesEntrantes;
  IPersistanceXi* FPersistance = nullptr;
  TypeModeIndexation FModeIndexIdent;
};

// The typed face of a client/server table of T records.
template <class T>
class TXiClientServeur : public TXiAccesType<T, TXiClientServeur_> {
  using Acces = TXiAccesType<T, TXiClientServeur_>;

 public:
  explicit TXiClientServeur(TypeModeIndexation modeIdent = TypeModeIndexation::modeUnique)
      : Acces(TArticle<T>::DecrireArticle(), modeIdent) {}
  TGestionCourant<T>& Courant() { return static_cast<TGestionCourant<T>&>(*this->GestionCourant()); }

  using TXiClientServeur_::Creer;
  using TXiClientServeur_::ModifierVerifie;
  uint32_t Creer(T& enregistrement) { return Creer(static_cast<void*>(&enregistrement)); }
  void ModifierVerifie(uint32_t numero, const T& enregistrement) {
    ModifierVerifie(numero, static_cast<const void*>(&enregistrement));
  }

 protected:
  std::unique_ptr<TGestionCourant_> GetGestionCourant() override { return std::make_unique<TGestionCourant<T>>(*this); }
};
