#pragma once
// TNetXi: the net table of one client/server table. It writes and reads the
// table's articles (a canary before each), becomes the table's persistence
// (every checked change passes through it and may be recorded as a command)
// and applies replayed or received commands to the table.
//
// Stream content: uint32 ident counter, int32 K, K slots; a slot is "ArTi"
// and a record, or "AnEc" alone for an article that could not be converted
// (docs/formats/fichier-base.md). K is bounded by the bytes left before
// anything is read.
//
// TPersistanceBidonPourIdentsAuto is the persistence of a table that has no
// net table in the base's version: it only gives idents.
// Main thread only.

#include <set>

#include "database/base/BaseXi.h"
#include "database/clientserveur/XiClientServeur.h"
#include "database/persistance/NetTable.h"
#include "database/session/SessionDeTravail.h"

// Genres of change: creation, modification, deletion.
namespace GenreCommandeNet {
inline constexpr int32_t Creation = 0;
inline constexpr int32_t Modification = 1;
inline constexpr int32_t Suppression = 2;
}  // namespace GenreCommandeNet

class TNetXi : public TSerialisableDerive<TNetXi, TCustomNetTable, IPersistanceXi> {
 public:
  static constexpr const char* NomClasse = "TNetXi";
  static constexpr uint32_t CanariArticle = 0x69547241;   // "ArTi"
  static constexpr uint32_t CanariNonEcrit = 0x63456E41;  // "AnEc"
  // The base option that leaves the table's persistence alone.
  static constexpr uint32_t OptionSansPersistance = 0x200;

  explicit TNetXi(TLiberationAuto liberation = {});
  // Unless the base has option 0x200, the net table becomes the table's
  // persistence until it goes. The base, its base of tables, the table and
  // the work session are not owned. Refused changes raise the base results
  // (TResultatBaseCreationImpossible...) naming this table.
  TNetXi(IInfosNetBase* base, TBaseXi* baseTables, TXiClientServeur_* table, QString nom, ISessionDeTravail* session,
         const QList<uint8_t>& version);
  ~TNetXi() override;

  TXiClientServeur_* Table() const { return FTable; }
  ISessionDeTravail* Session() const { return FSession; }
  TBaseXi* BaseTables() const { return FBaseTables; }

  // IPersistanceXi. Creer gives the article the next ident.
  uint32_t Creer(void* enregistrement) override;
  void Modifier(uint32_t numero, const void* enregistrement) override;
  void Supprimer(uint32_t numero) override;
  QString GetNom() override { return Nom(); }

  // The class name of the table.
  QString GetNomListe() override;
  int32_t GetNbArticles() override { return int32_t(TXi::NombreArticles(FTable)); }

  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DebutEnvoiPartiel() override { FIdentsAEnvoyer.clear(); }
  void FinEnvoiPartiel() override { FIdentsAEnvoyer.clear(); }
  // Lists an ident for the partial send.
  void AjouterIdentAEnvoyer(uint32_t ident) { FIdentsAEnvoyer.insert(ident); }
  int32_t NombreArticlesEntete() const { return FNombreArticles; }

  // Fills the record from the article of that number; its ident, or 0 (the
  // record untouched) without such an article.
  uint32_t ArticleVersConteneur(uint32_t numero, void* enregistrement);
  // Applies a replayed or received change to the table directly (nothing is
  // recorded again). A change of an ident the table no longer has does
  // nothing and answers a non-error result saying so. In a table with
  // idents, a creation of an ident that is not IdentCreationValide, or a
  // record whose ident is not the command's, is refused (an error result)
  // and changes nothing.
  static bool IdentCreationValide(uint32_t ident);
  void TraiterCommande(const void* enregistrement, int32_t genre, uint32_t ident, IPtr<IResultat>& erreur);
  QString MessageArticleInexistant() const;

 protected:
  virtual void AvantModification(int32_t, uint32_t, const void*) {}
  virtual void ApresModification(int32_t, uint32_t) {}
  // Records the change as a command (the transactional table does).
  virtual void EnregistrerModification(int32_t, uint32_t) {}
  // Tells the base's work session of a change (nothing here).
  virtual void NotifierSession(int32_t, uint32_t) {}
  virtual void LireEnregistrementSpecifique(IFormatter*, void*) {}
  virtual void EcrireEnregistrementSpecifique(IFormatter*, const void*) {}

  void SerialiserEntete(IFormatter* formatter, IPtr<IResultat>& erreur) override;
  void SerialiserDonnees(IFormatter* formatter, IPtr<IResultat>& erreur) override;
  void DeserialiserEntete(IFormatter* formatter, IPtr<IResultat>& erreur) override;
  void DeserialiserDonnees(IFormatter* formatter, IPtr<IResultat>& erreur) override;
  void ApresDeserialisation(IPtr<IResultat>& erreur) override;

 private:
  void EcrireUnArticle(IFormatter* formatter, uint32_t numero, IPtr<IErreur>& erreur);
  void LireUnArticle(IFormatter* formatter, IPtr<IErreur>& erreur);
  void EcrireRecord(IFormatter* formatter);
  void LireRecord(IFormatter* formatter);
  bool LectureEnCours() const;

  TBaseXi* FBaseTables = nullptr;
  TXiClientServeur_* FTable = nullptr;
  ISessionDeTravail* FSession = nullptr;
  std::set<uint32_t> FIdentsAEnvoyer;
  int32_t FNombreArticles = 0;
  bool FPersistanceInstallee = false;
};

class TPersistanceBidonPourIdentsAuto : public TImplemente<TObjetInterfacable, IPersistanceXi> {
 public:
  explicit TPersistanceBidonPourIdentsAuto(TXiClientServeur_* table) : TImplemente(false), FTable(table) {}
  uint32_t Creer(void* enregistrement) override;
  void Modifier(uint32_t numero, const void* enregistrement) override;
  void Supprimer(uint32_t numero) override;
  QString GetNom() override;

 private:
  TXiClientServeur_* FTable;
};
