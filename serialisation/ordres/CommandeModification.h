#pragma once
// The base of modification commands: a network notification that changes
// one datum of a network base, written to the command part of the base file
// and read back from it, and linked both ways to a short alias entry of the
// meta-information registry.
//
//   request          := the inherited request, then String datum name
//   command file     := String datum name, then the subclass's fields
//   older file forms := String + Boolean ignored (PlusFormat), or Boolean
//                       ignored (AvantArticleNetXiSerialise), then as above
// The datum name is resolved through the formatter's serialisation context
// (IContexteSerialisationObjets); anything but a datum raises EInvalidCast.
//
// A concrete command derives through TCommandeModificationDerive and declares
//   static IPtr<IMetaInfo> GetMetaInfoAlias();
// Its first declaration links its entry and the alias entry: the command's
// entry answers IAvecAliasCommande, the alias entry IAliasCommande.

#include "serialisation/ordres/CommandesReseau.h"

class TCommandeModification;

// A datum of a network base, as the commands see it.
struct INetDonneeCommandes : IInterface {
  static constexpr TGUID IID = "{7C4E2A90-15D8-4B3F-A6E1-0D9B5C8F2E47}"_guid;
  using Parent = IInterface;
  virtual QString GetNomDonnee() = 0;
  // Applies the command; a datum that applies none answers null.
  virtual void AppliquerCommande(TCommandeModification* commande, IPtr<IResultat>& resultat) = 0;

 protected:
  ~INetDonneeCommandes() = default;
};

struct ICommandeModification : IInterface {
  static constexpr TGUID IID = "{95EC139C-9C47-4EE7-B5EA-D108B419A72D}"_guid;
  using Parent = IInterface;

 protected:
  ~ICommandeModification() = default;
};

struct IAvecAliasCommande : IInterface {
  static constexpr TGUID IID = "{F820CAB7-61CB-4359-88EE-9530DA93E395}"_guid;
  using Parent = IInterface;
  virtual IPtr<IMetaInfo> GetAlias() = 0;

 protected:
  ~IAvecAliasCommande() = default;
};

struct IAliasCommande : IInterface {
  static constexpr TGUID IID = "{DD33E7A4-1156-4ADD-8829-CD02BA0ED3C7}"_guid;
  using Parent = IInterface;
  virtual IPtr<IMetaInfo> GetCommande() = 0;

 protected:
  ~IAliasCommande() = default;
};

class TCommandeModification
    : public TSerializableDerive<TCommandeModification, TNotificationReseau,
                                 IFSFichierCommandesAvantArticleNetXiSerialise, IFSFichierCommandesPlusFormat,
                                 IFSFichierCommandes, ICommandeModification> {
 public:
  static constexpr const char* NomClasse = "TCommandeModification";
  explicit TCommandeModification(TLiberationAuto liberation = {});
  // The interlocutor is the one registered under the identifier 1.
  explicit TCommandeModification(INetDonneeCommandes* donnee);

  INetDonneeCommandes* Donnee() const { return FDonnee; }

  void SerialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserFichierCommandes(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserFichierCommandes(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserFichierCommandesPlusFormat(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserFichierCommandesAvantArticleNetXiSerialise(IFormatter* formatter,
                                                              TypeClasseFormatSerialisation format) override;

  // Links `metaInfo` and `alias` both ways, once.
  static void DeclarerLienAlias(IMetaInfoClasse* metaInfo, IMetaInfo* alias);

 protected:
  void Traiter(IPtr<IResultat>& resultat) override;
  // The constructor with a datum, for every command class: the interlocutor
  // registered under the identifier 1, then the datum.
  void Initialiser(INetDonneeCommandes* donnee);

 private:
  void LireDonnee(IFormatter* formatter);
  INetDonneeCommandes* FDonnee = nullptr;  // not owned
};

template <class Derived, class Base = TCommandeModification>
class TCommandeModificationDerive : public TSerializableDerive<Derived, Base> {
 public:
  using TSerializableDerive<Derived, Base>::TSerializableDerive;
  static void DeclarerMetaInfo(IMetaInfoClasse* metaInfo) {
    Base::DeclarerMetaInfo(metaInfo);
    TCommandeModification::DeclarerLienAlias(metaInfo, Derived::GetMetaInfoAlias().get());
  }
};
