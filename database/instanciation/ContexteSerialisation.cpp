/*
 * Keeps objects and interfaces in two separate hashes, so one name can hold both; a null passed to
 * a setter erases the entry, and looking it up afterwards raises.
 */
#include "database/instanciation/ContexteSerialisation.h"

#include "foundation/noyau/Exceptions.h"

namespace {
[[noreturn]] void NomAbsent(const QString& nom) {
  throw EListError(QStringLiteral("Nom absent du contexte : %1").arg(nom));
}
}  // namespace

TObjetInterfacable* TContexteSerialisation::GetObjet(const QString& nom) {
  auto it = FObjets.constFind(nom);
  // NomAbsent has to throw: the end iterator must not be dereferenced below.
  if (it == FObjets.constEnd()) NomAbsent(nom);
  return it.value();
}

void TContexteSerialisation::SetObjet(const QString& nom, TObjetInterfacable* objet) {
  if (objet) FObjets.insert(nom, objet);
  else FObjets.remove(nom);
}

IPtr<IInterface> TContexteSerialisation::GetInterface(const QString& nom) {
  auto it = FInterfaces.constFind(nom);
  if (it == FInterfaces.constEnd()) NomAbsent(nom);
  return it.value();
}

void TContexteSerialisation::SetInterface(const QString& nom, IInterface* valeur) {
  // Inserting under an existing name replaces the previous interface.
  if (valeur) FInterfaces.insert(nom, IPtr<IInterface>(valeur));
  else FInterfaces.remove(nom);
}
