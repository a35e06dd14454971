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
// successful non-simulated call and rolls back every other.
//
// TSerialisateurNumeroArticle: a 4-byte article-number parameter that
// travels as the article's identity (0 stays 0; a number or identity naming
// no article raises EExceptionArticleInexistant). Its complete form is the
// name of its table's network table. Main thread only.

#include <QByteArray>

#include "database/base/BaseXi.h"
#include "database/base/TransactionBase.h"
#include "serialisation/invocation/ProxyGenerique.h"
#include "serialisation/invocation/SerialisateursParametres.h"
#include "serialisation/invocation/ServiceInvocable.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

class TServicesBase : public TServiceInvocable {
 public:
  static constexpr const char* NomClasse = "TServicesBase";
  TServicesBase(TListeProxiesServicesInvocables* liste, TBaseXi* base) : TServiceInvocable(liste), FBase(base) {}
  TBaseXi* Base() const { return FBase; }

 protected:
  static void VerifierModificationAutorisee(TXiClientServeur_& table, uint32_t numero);
  static void VerifierSuppressionAutorisee(TXiClientServeur_& table, uint32_t numero);
  // Builds the proxy of `info`, gives the parameters named in `numeros`
  // ("Methode.Parametre", dotted members allowed) a number serialiser of
  // `table`, and registers it.
  struct TNumeroDeclare {
    const char* Methode;
    const char* Parametre;
    TXiClientServeur_* Table;
  };
  void DeclarerProxyAvecNumeros(const TGUID& service, const TTypeInfo* info,
                                std::initializer_list<TNumeroDeclare> numeros, uint32_t masque);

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

 private:
  TBaseXiUtilisateurs* FBaseUTI;
};

class TGestionDonneesAnnexesBaseXi
    : public TSerialisableDerive<TGestionDonneesAnnexesBaseXi, TObjetSerialisable, IGestionDonneesAnnexes> {
 public:
  static constexpr const char* NomClasse = "TGestionDonneesAnnexesBaseXi";
  explicit TGestionDonneesAnnexesBaseXi(TLiberationAuto = {}) : TSerialisableDerive(TLiberationAuto{true}) {}
  explicit TGestionDonneesAnnexesBaseXi(TBaseXi* base) : TSerialisableDerive(TLiberationAuto{true}), FBase(base) {}

  QByteArray LireDonneesAnnexes() override;
  IPtr<IInterface> DebuterInvocation(const QByteArray& donneesAnnexes) override;
  void TerminerInvocation(IInterface* contexteAnnexe, bool succes) override;

 private:
  TBaseXi* FBase = nullptr;
};

class TSerialisateurNumeroArticle
    : public TSerialisableDerive<TSerialisateurNumeroArticle, TSerialisateurParametreRaw> {
 public:
  static constexpr const char* NomClasse = "TSerialisateurNumeroArticle";
  explicit TSerialisateurNumeroArticle(TLiberationAuto = {});
  explicit TSerialisateurNumeroArticle(TXiClientServeur_* table);
  TXiClientServeur_* Table() const { return FTable; }
  void SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  void DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserTraceInfoInvocation(IFormatter* formatter) override;

 private:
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
