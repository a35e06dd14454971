#pragma once
// The operations of a serialisation context: named objects and interfaces
// that a formatter's owner hands to the objects being read (a command finds
// the datum it targets by name). Queried from the formatter's
// IContexteSerialisation; TContexteSerialisation of the database implements it.

#include <QString>

#include "serialisation/formatters/Formatter.h"

struct IContexteSerialisationObjets : IContexteSerialisation {
  static constexpr TGUID IID = "{2F6C8B1D-93E4-4A57-8D20-6B1F0E9C4A73}"_guid;
  using Parent = IContexteSerialisation;
  // The object under `nom`; an absent name raises EListError.
  virtual TObjetInterfacable* GetObjet(const QString& nom) = 0;
  // Null removes the name; anything else adds or replaces it.
  virtual void SetObjet(const QString& nom, TObjetInterfacable* objet) = 0;
  virtual IPtr<IInterface> GetInterface(const QString& nom) = 0;
  virtual void SetInterface(const QString& nom, IInterface* valeur) = 0;

 protected:
  ~IContexteSerialisationObjets() = default;
};
