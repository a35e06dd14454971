#pragma once
// The remote-invocation orders and the connection-identifier question.
//
// TOrdreInvocationService, request (after the class name and the Boolean
// ReponseAttendue of every order; no typed parameter):
//   IdentifiantReseau  16 bytes   the serving side's proxy list (empty GUID: the default list)
//   GUIDService        16 bytes   the service interface
//   Methode            int32      the entry in the proxy's method table (3: the first method)
//   DonneesEntree      int32 length, then the bytes (the sent parameters)
//   DonneesAnnexes     int32 length, then the bytes (for the list's annex manager)
// answer: ResultatTraiter (nil on success), then DonneesSortie as int32
// length and bytes. The service's own outcome travels inside the out-bytes.
// Serving (Traiter): the list of the interlocutor, the proxy, the client
// kind of the interlocutor (ITypeDeClient) checked against the proxy's mask,
// then the invocation through the list (TInvocationEnCours gives the kind
// and the connection the order came on to the service); unknown lists and services, refused
// kinds and the method's exceptions are raised (the exchange answers them
// with its exception order). Lengths read are bounded by the bytes left.
//
// TOrdreIdentifiantConnexion (a network command): its request carries no
// typed parameter; its answer ResultatTraiter then IdentifiantConnexion
// (Cardinal, index 1), the identifier of the connection the request came on.
// DemanderIdentifiantConnexion sends it synchronously on channel 0 and
// raises when the exchange answers an error.
//
// TInvocateurOrdres is the calling side: it carries each invocation to an
// interlocutor as a synchronous TOrdreInvocationService; the bytes of its
// calls are written and read with the interlocutor's associated interface
// as the serialisation context.
// Main thread only.

#include <QByteArray>

#include "serialisation/invocation/ContexteInvocation.h"
#include "serialisation/ordres/CommandesReseau.h"
#include "serialisation/ordres/ProxiesServices.h"

// The database a request is bound to (implemented by the object database).
struct IBaseDeDonnees : IInterface {
  static constexpr TGUID IID = "{1BACC77D-01BF-4F8F-9AB9-72C21E996D57}"_guid;
  using Parent = IInterface;
  virtual bool EnModification() = 0;
  virtual bool EnTransaction() = 0;
  virtual bool ActiverSession() = 0;
  virtual void Fermer() = 0;

 protected:
  ~IBaseDeDonnees() = default;
};

class TRequeteReseau : public TSerializableDerive<TRequeteReseau, TOrdreReseau> {
 public:
  static constexpr const char* NomClasse = "TRequeteReseau";
  using TSerializableDerive::TSerializableDerive;

  // Without a behaviour, a request bound to a database in modification runs here.
  void Executer(TypeClasseComportement comportement, uint32_t canal, IPtr<IResultat>& resultat);
  virtual IPtr<IBaseDeDonnees> GetBaseDeDonnees() { return nullptr; }

  static void EcrireTableauOctets(IFormatter* formatter, const QByteArray& octets);
  // The length is bounded by the bytes left before anything is allocated.
  static void LireTableauOctets(IFormatter* formatter, QByteArray& octets);
};

class TOrdreInvocationService : public TSerializableDerive<TOrdreInvocationService, TRequeteReseau> {
 public:
  static constexpr const char* NomClasse = "TOrdreInvocationService";
  using TSerializableDerive::TSerializableDerive;

  TGUID IdentifiantReseau;
  TGUID GUIDService;
  int32_t Methode = 0;
  QByteArray DonneesEntree;
  QByteArray DonneesAnnexes;
  QByteArray DonneesSortie;

  void SerialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

 protected:
  void Traiter(IPtr<IResultat>& resultat) override;
};

class TOrdreIdentifiantConnexion : public TSerializableDerive<TOrdreIdentifiantConnexion, TCommandeReseau> {
 public:
  static constexpr const char* NomClasse = "TOrdreIdentifiantConnexion";
  using TSerializableDerive::TSerializableDerive;
  static QList<TInfoProprietePubliee> ProprietesPubliees();

  uint32_t IdentifiantConnexion() { return GetParametreCardinal(1); }

 protected:
  bool ParametreDansRequete(int32_t indice, TypeClasseFormatSerialisation& format) override;
  bool ParametreDansReponse(int32_t indice, TypeClasseFormatSerialisation& format) override;
  void Traiter(IPtr<IResultat>& resultat) override;
};

uint32_t DemanderIdentifiantConnexion(IInterlocuteur* interlocuteur);

class TInvocateurOrdres : public TImplemente<TObjetInterfacable, IInvocateurService, IContexteInvocation> {
 public:
  static constexpr const char* NomClasse = "TInvocateurOrdres";
  // Auto-free. `identifiantReseau`: the serving side's list (empty: its default list).
  TInvocateurOrdres(IInterlocuteur* interlocuteur, const TGUID& identifiantReseau = TGUID());

  // The annex data of each call comes from `gestion` (none without).
  void SetGestionDonneesAnnexes(IGestionDonneesAnnexes* gestion) { FGestion = gestion; }
  // Raises the exchange's error result or exception.
  QByteArray Invoquer(const TGUID& service, int32_t methode, const QByteArray& donneesEntree,
                      uint32_t options) override;
  IPtr<IInterface> GetContexteInvocation() override {
    return FInterlocuteur ? FInterlocuteur->GetInterfaceAssociee() : IPtr<IInterface>();
  }

 private:
  IPtr<IInterlocuteur> FInterlocuteur;
  TGUID FIdentifiantReseau;
  IPtr<IGestionDonneesAnnexes> FGestion;
};

// Declares the orders' classes (with the meta-information lock held).
void DeclarerClassesOrdresInvocation();
