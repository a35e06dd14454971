#pragma once
// The exceptions of the object database's files, rooted at EExceptionNet:
// each carries a result (EResultat) holding the message and the collected
// details, and travels by class name like every serialisable exception.
// Declared here, below the database, because the typed-parameter
// dictionaries raise EExceptionLectureFichier; the rest of the family joins
// them here.

#include "serialisation/objets/Resultat.h"

// A base file cannot be opened; the root of the family.
class EExceptionNet : public TExceptionSerialisableDerivee<EExceptionNet, EResultat> {
 public:
  static constexpr const char* NomClasse = "EExceptionNet";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// Reading a base file, a record or a parameter failed.
class EExceptionLectureFichier : public TExceptionSerialisableDerivee<EExceptionLectureFichier, EExceptionNet> {
 public:
  static constexpr const char* NomClasse = "EExceptionLectureFichier";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
};

// Declares the classes above (start-up; the caller need not hold the lock).
void DeclarerExceptionsNet();
