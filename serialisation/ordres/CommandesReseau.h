#pragma once
// Network commands: orders that expect an answer only when sent with the
// synchronous behaviour (ReponseToujours False), composite commands that
// travel and run together, and the exception order that carries a failure
// back to the sender.
//
// Composite request := the inherited request, Integer count, then each
// sub-command as an object with its class in the same format. Its answer is
// empty. A peer's count is bounded by the bytes left before anything is
// made, and each sub-command must be a TCommandeReseau. Traiter runs the
// sub-commands here, in order, inside one command transaction when the
// program has registered a transaction factory (IFabriqueTransactionCommandes):
// a failing sub-command rolls back those before it and raises.
//
// Exception order request := the inherited request, then the exception as
// an object with its class; its answer is the exception alone.

#include <memory>
#include <vector>

#include "foundation/noyau/ObjetPossede.h"
#include "serialisation/ordres/OrdreReseau.h"

class TCommandeReseau : public TSerializableDerive<TCommandeReseau, TOrdreReseau> {
 public:
  static constexpr const char* NomClasse = "TCommandeReseau";
  explicit TCommandeReseau(TLiberationAuto liberation = {});
  explicit TCommandeReseau(IInterlocuteur* interlocuteur);
};

class TNotificationReseau : public TSerializableDerive<TNotificationReseau, TCommandeReseau> {
 public:
  static constexpr const char* NomClasse = "TNotificationReseau";
  using TSerializableDerive::TSerializableDerive;
};

// A transaction around the sub-commands of a composite.
struct ITransactionCommandes : IInterface {
  static constexpr TGUID IID = "{5B1E0C2A-7F43-4D0B-9C61-2E8A4F7D3B15}"_guid;
  using Parent = IInterface;
  virtual void Valider() = 0;
  virtual void Annuler() = 0;

 protected:
  ~ITransactionCommandes() = default;
};

// Registered in the extension registry by the database.
struct IFabriqueTransactionCommandes : IInterface {
  static constexpr TGUID IID = "{A3D7F9E1-2C5B-4E86-B40A-91C6D8E27F4C}"_guid;
  using Parent = IInterface;
  virtual IPtr<ITransactionCommandes> DebuterTransactionCommandes() = 0;

 protected:
  ~IFabriqueTransactionCommandes() = default;
};

class TCommandeReseauComposee : public TSerializableDerive<TCommandeReseauComposee, TCommandeReseau> {
 public:
  static constexpr const char* NomClasse = "TCommandeReseauComposee";
  explicit TCommandeReseauComposee(TLiberationAuto liberation = {});
  TCommandeReseauComposee(bool reponseToujours, IInterlocuteur* interlocuteur);
  explicit TCommandeReseauComposee(IInterlocuteur* interlocuteur);

  // Takes the command; answers its index.
  int32_t Ajouter(TCommandeReseau* commande);
  int32_t Nombre() const { return int32_t(FCommandes.size()); }
  TCommandeReseau* Commande(int32_t indice) const { return FCommandes.at(std::size_t(indice)).get(); }

  void SerialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserReponse(IFormatter*, TypeClasseFormatSerialisation) override {}
  void DeserialiserReponse(IFormatter*, TypeClasseFormatSerialisation) override {}

 protected:
  // Null when every sub-command answered null or a success; otherwise an
  // error without message holding each error result.
  void Traiter(IPtr<IResultat>& resultat) override;

 private:
  std::vector<TObjetPossede<TCommandeReseau>> FCommandes;
};

class TNotificationsReseau : public TSerializableDerive<TNotificationsReseau, TCommandeReseauComposee> {
 public:
  static constexpr const char* NomClasse = "TNotificationsReseau";
  using TSerializableDerive::TSerializableDerive;
};

class TOrdreDeclencherException : public TSerializableDerive<TOrdreDeclencherException, TCommandeReseau> {
 public:
  static constexpr const char* NomClasse = "TOrdreDeclencherException";
  using TSerializableDerive::TSerializableDerive;
  // Carries a copy of `exception` (a serialisable exception, or one made
  // with its class name's message when it is not).
  TOrdreDeclencherException(IInterlocuteur* interlocuteur, const Exception& exception);

  EExceptionSerialisable* ExceptionPortee() const { return FException.get(); }

  void SerialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  // Raises the carried exception.
  void TraiterReponse(IPtr<IResultat>& resultat) override;

 protected:
  void Traiter(IPtr<IResultat>& resultat) override;

 private:
  std::unique_ptr<EExceptionSerialisable> FException;
};
