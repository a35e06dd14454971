#pragma once
// TCustomNetDonnee: one named element of a network base, written to and read
// from the base file as one data section (docs/formats/fichier-base.md).
//
// Serialiser runs AvantSerialisation, SerialiserEntete, SerialiserDonnees and
// ApresSerialisation in this order, every one even after an earlier failure;
// each failure becomes a detail of one error "Erreur de sérialisation
// NetDonnee %s", raised as EExceptionSerializationNetDonnee. Deserialiser
// does the same with the reading steps and
// EExceptionDeserializationNetDonnee.
//
// Ownership: created without auto-free and freed by its base; OnDelete is
// fired from the destructor. Main thread only.

#include <QList>
#include <QString>

#include "foundation/noyau/MulticastEvent.h"
#include "foundation/noyau/Version.h"
#include "serialisation/objets/ObjetSerialisable.h"
#include "serialisation/objets/Resultat.h"
#include "serialisation/ordres/CommandeModification.h"

// What a base tells its data and its file about itself.
struct IInfosNetBase : IInterface {
  static constexpr TGUID IID = "{21D37BB4-E6E1-4725-A068-48BD8F5B9CF1}"_guid;
  using Parent = IInterface;
  virtual TypeVersion GetVersionInitiale() = 0;
  virtual TypeVersion GetVersion() = 0;
  // The version of the program for this kind of base.
  virtual TypeVersion GetVersionCourante() = 0;
  virtual uint32_t GetOptions() = 0;
  virtual int32_t GetNumero() = 0;
  virtual bool EstLectureIndirecte() = 0;

 protected:
  ~IInfosNetBase() = default;
};

// Partial send: a datum in this mode writes only what was listed for sending.
struct INetEnvoiPartiel : IInterface {
  static constexpr TGUID IID = "{79809FF8-A5A9-47E5-A885-26BF29C359D1}"_guid;
  using Parent = IInterface;
  virtual void DebutEnvoiPartiel() = 0;
  virtual void FinEnvoiPartiel() = 0;
  virtual bool GetEnvoiPartiel() = 0;
  // A new value runs DebutEnvoiPartiel (true) or FinEnvoiPartiel (false).
  virtual void SetEnvoiPartiel(bool actif) = 0;

 protected:
  ~INetEnvoiPartiel() = default;
};

class TCustomNetDonnee
    : public TSerialisableDerive<TCustomNetDonnee, TObjetSerialisable, INetEnvoiPartiel, INetDonneeCommandes> {
 public:
  static constexpr const char* NomClasse = "TCustomNetDonnee";
  explicit TCustomNetDonnee(TLiberationAuto liberation = {});
  TCustomNetDonnee(IInfosNetBase* base, QString nom, const QList<uint8_t>& version);
  ~TCustomNetDonnee() override;

  // Fired by the destructor, with the datum.
  TMulticastEvent<TCustomNetDonnee*> OnDelete;

  const QString& Nom() const { return FNom; }
  IInfosNetBase* Base() const { return FBase; }
  const TypeVersion& Version() const { return FVersion; }

  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

  void DebutEnvoiPartiel() override {}
  void FinEnvoiPartiel() override {}
  bool GetEnvoiPartiel() override { return FEnvoiPartiel; }
  void SetEnvoiPartiel(bool actif) override;

  QString GetNomDonnee() override { return FNom; }
  // Applies a command that targets the datum; nothing here.
  void AppliquerCommande(TCommandeModification* commande, IPtr<IResultat>& resultat) override;

  // The listing name (GetNom of the original, which the persistence of a
  // net table also names); empty here.
  virtual QString GetNomListe() { return QString(); }

 protected:
  virtual void DeserialiserEntete(IFormatter* formatter, IPtr<IResultat>& erreur) = 0;
  virtual void DeserialiserDonnees(IFormatter* formatter, IPtr<IResultat>& erreur) = 0;
  virtual void AvantDeserialisation(IPtr<IResultat>&) {}
  virtual void ApresDeserialisation(IPtr<IResultat>&) {}
  virtual void SerialiserEntete(IFormatter* formatter, IPtr<IResultat>& erreur) = 0;
  virtual void SerialiserDonnees(IFormatter* formatter, IPtr<IResultat>& erreur) = 0;
  virtual void AvantSerialisation(IPtr<IResultat>&) {}
  virtual void ApresSerialisation(IPtr<IResultat>&) {}

 private:
  bool FEnvoiPartiel = false;
  QString FNom;
  IInfosNetBase* FBase = nullptr;  // not counted: the base owns the datum
  TypeVersion FVersion;
};
