#pragma once
// The network exceptions whose messages the administrator sees when the
// controller cannot be put in service. Each builds its message when created.

#include <QString>
#include <cstdint>

#include "foundation/noyau/Exceptions.h"
#include "network/adresses/Protocole.h"

class EExceptionReseau : public TExceptionDerivee<EExceptionReseau, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionReseau";
};

// A port text that is neither a number nor a known service.
class EConversionPortImpossible : public TExceptionDerivee<EConversionPortImpossible, EExceptionReseau> {
 public:
  static constexpr const char* NomClasse = "EConversionPortImpossible";
  explicit EConversionPortImpossible(const QString& port);
  const QString& PortTexte() const { return FPort; }
  static QString ComposerMessage(const QString& port);

 private:
  QString FPort;
};

// A port that cannot be listened on; the message names the process that holds it when it can be found.
class EActivationImpossible : public TExceptionDerivee<EActivationImpossible, EExceptionReseau> {
 public:
  static constexpr const char* NomClasse = "EActivationImpossible";
  EActivationImpossible(TypeDefinitionProtocole protocole, uint16_t port);
  TypeDefinitionProtocole Protocole() const { return FProtocole; }
  uint16_t PortNum() const { return FPortNum; }
  static QString ComposerMessage(TypeDefinitionProtocole protocole, uint16_t port);

 private:
  TypeDefinitionProtocole FProtocole;
  uint16_t FPortNum;
};

class EErreurReseau : public TExceptionDerivee<EErreurReseau, EExceptionReseau> {
 public:
  static constexpr const char* NomClasse = "EErreurReseau";
  EErreurReseau(int32_t codeErreur, const QString& adrDistant);
  int32_t CodeErreur() const { return FCodeErreur; }
  const QString& AdrDistant() const { return FAdrDistant; }
  static QString ComposerMessage(int32_t codeErreur, const QString& adrDistant);

 private:
  int32_t FCodeErreur;
  QString FAdrDistant;
};
