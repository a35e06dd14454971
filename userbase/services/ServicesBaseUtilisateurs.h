#pragma once
// The framework of the user-base services.
//
// TServicesBase: a service working on a base of tables, registered in a
// proxies list when made (CreerService<T>). TServicesBaseTransactionnel adds
// a base transaction; TServiceBaseUtilisateurs keeps the user base.
//
// VerifierModificationAutorisee / VerifierSuppressionAutorisee: article N
// must exist (EExceptionArticleInexistant) and the table must allow the
// change; a refusal raises the default-article result of the table's
// network table.
//
// TGestionDonneesAnnexesBaseXi: the annex data of a call. Calling side: the
// 10 bytes "SIMULATION" while the base's current transaction is a
// simulation, else nothing. Serving side: no bytes open a normal
// transaction, exactly "SIMULATION" a simulation, anything else raises
// "Le serveur a reçu des données dans un format inconnu"; the end commits a
// successful non-simulated call and rolls back every other. Read back from
// a stream (a peer receives it with the proxies), it takes the base of the
// network base named "BaseXi", else "NetBase", in the serialisation context.
//
// TSerialisateurNumeroArticle: a 4-byte article-number parameter that
// travels as the article's identity (0 stays 0; a number or identity naming
// no article raises EExceptionArticleInexistant). Its complete form is the
// raw one then the name of its table's network table. Its table is the one
// it was made with; otherwise (read back from a stream, or made with the
// name alone for a caller's declaration) the network table of that name in
// the serialisation context of the read, else of each call; a call with no
// such table raises rather than send a number raw. Main thread only.

#include <QByteArray>
#include <functional>
#include <span>

#include "database/base/BaseXi.h"
#include "database/base/TransactionBase.h"
#include "serialisation/invocation/AppelService.h"
#include "serialisation/invocation/ProxyGenerique.h"
#include "serialisation/invocation/SerialisateursParametres.h"
#include "serialisation/invocation/ServiceInvocable.h"
#include "userbase/services/DroitsAppelantUTI.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

// A parameter that carries an article number: the method, the parameter
// (dotted members allowed: "aTableau.Elements") and the network table.
struct TNumeroDeclare {
  const char* Methode;
  const char* Parametre;
  const char* NomTable;
};

// Gives the parameters of `numeros` a number serialiser: bound to
// `table(nomTable)` when `table` is given, else by name alone (a caller's
// declaration, AppelService.h). An absent method or parameter raises.
void DeclarerNumerosArticles(TProxyGeneriqueServiceInvocable& proxy, std::span<const TNumeroDeclare> numeros,
                             const std::function<TXiClientServeur_*(const QString&)>& table = {});

// Registers the caller class C of interface I, whose local declaration
// carries the number serialisers of `Numeros` (by name), as the service's proxy does.
template <class I, class C, const auto& Numeros>
void EnregistrerAppelantAvecNumeros() {
  EnregistrerAppelant<I, C>([](TProxyGeneriqueServiceInvocable& local) { DeclarerNumerosArticles(local, Numeros); });
}

class TServicesBase : public TServiceInvocable {
 public:
  static constexpr const char* NomClasse = "TServicesBase";
  TServicesBase(TListeProxiesServicesInvocables* liste, TBaseXi* base) : TServiceInvocable(liste), FBase(base) {}
  TBaseXi* Base() const { return FBase; }

 protected:
  static void VerifierModificationAutorisee(TXiClientServeur_& table, uint32_t numero);
  static void VerifierSuppressionAutorisee(TXiClientServeur_& table, uint32_t numero);
  // Builds the proxy of `info`, gives the parameters of `numeros` a number
  // serialiser bound to the table TableDesNumeros names, and registers it.
  void DeclarerProxyAvecNumeros(const TGUID& service, const TTypeInfo* info, std::span<const TNumeroDeclare> numeros,
                                uint32_t masque);
  // The table of a network-table name; null when the service has none.
  virtual TXiClientServeur_* TableDesNumeros(const QString& nomTable);

 private:
  TBaseXi* FBase;
};

class TServicesBaseTransactionnel : public TServicesBase {
 public:
  static constexpr const char* NomClasse = "TServicesBaseTransactionnel";
  using TServicesBase::TServicesBase;

 protected:
  // Null when the base has no transaction controller.
  IPtr<ITransactionBase> DebuterTransaction(bool simulation) { return Base()->DebuterTransaction(simulation); }
};

class TServiceBaseUtilisateurs : public TServicesBaseTransactionnel {
 public:
  static constexpr const char* NomClasse = "TServiceBaseUtilisateurs";
  TServiceBaseUtilisateurs(TListeProxiesServicesInvocables* liste, TBaseXiUtilisateurs* base)
      : TServicesBaseTransactionnel(liste, base), FBaseUTI(base) {}
  TBaseXiUtilisateurs& BaseUTI() const { return *FBaseUTI; }

  // Who is connected (not counted); null: the process's IGestionUtilisateurConnecte.
  void SetUtilisateurConnecte(IGestionUtilisateurConnecte* connecte) { FConnecte = connecte; }

 protected:
  TXiClientServeur_* TableDesNumeros(const QString& nomTable) override;
  IPtr<IGestionUtilisateurConnecte> UtilisateurConnecte() const;
  // The rights of the peer whose call is being served (DroitsAppelantUTI.h).
  void VerifierAppelant(TypeChangementAppelant changement = TypeChangementAppelant::Quelconque,
                        uint32_t numeroUtilisateur = 0) const;

 private:
  TBaseXiUtilisateurs* FBaseUTI;
  IGestionUtilisateurConnecte* FConnecte = nullptr;
};

class TGestionDonneesAnnexesBaseXi
    : public TSerialisableDerive<TGestionDonneesAnnexesBaseXi, TObjetSerialisable, IGestionDonneesAnnexes> {
 public:
  static constexpr const char* NomClasse = "TGestionDonneesAnnexesBaseXi";
  explicit TGestionDonneesAnnexesBaseXi(TLiberationAuto = {}) : TSerialisableDerive(TLiberationAuto{true}) {}
  explicit TGestionDonneesAnnexesBaseXi(TBaseXi* base) : TSerialisableDerive(TLiberationAuto{true}), FBase(base) {}

  TBaseXi* Base() const { return FBase; }
  QByteArray LireDonneesAnnexes() override;
  IPtr<IInterface> DebuterInvocation(const QByteArray& donneesAnnexes) override;
  void TerminerInvocation(IInterface* contexteAnnexe, bool succes) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

 private:
  TBaseXi* FBase = nullptr;
};

class TSerialisateurNumeroArticle
    : public TSerialisableDerive<TSerialisateurNumeroArticle, TSerialisateurParametreRaw> {
 public:
  static constexpr const char* NomClasse = "TSerialisateurNumeroArticle";
  explicit TSerialisateurNumeroArticle(TLiberationAuto = {});
  TSerialisateurNumeroArticle(const QString& nomTable, TXiClientServeur_* table);
  TXiClientServeur_* Table() const { return FTable; }
  const QString& NomTable() const { return FNomTable; }
  void SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  void DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserTraceInfoInvocation(IFormatter* formatter) override;

 private:
  TXiClientServeur_& TableDeLAppel(IFormatter* formatter);
  TXiClientServeur_* FTable = nullptr;
  QString FNomTable;
};

// Service I of a list; raises "Service non recensé %s" when absent.
template <class I>
IPtr<I> ServiceDeLaListe(const TListeProxiesServicesInvocables& liste) {
  liste.GetProxy(I::IID);
  return QueryInterfacePtr<I>(liste.GetService(I::IID));
}

// Declares the framework's serialisable classes (with the meta-information lock held).
void DeclarerClassesServicesBaseUtilisateurs();
