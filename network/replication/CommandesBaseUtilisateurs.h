#pragma once
// The commands about the user base that peers send to the controller, and
// the notice the controller sends to an intermediary:
//
// - TCommandeRecupererBaseUtilisateurs: the copy of the base.
//     request := the inherited request, Boolean partial
//     answer  := the inherited answer, Boolean partial, stream (int32 N, N bytes)
//   The controller writes its base into the stream (EcrireDansFlux); the
//   peer that asked reads it back in TraiterReponse (LireDepuisFlux: partial
//   replaces its base, otherwise the stream's tables are merged into it).
// - TCommandeFichierProfils: the copy of the base file.
//     answer  := the inherited answer, String file name, stream
//   Without an open base file the result is the error "Profil pas dispo".
// - TCommandeSignalerDechargementBase: the sender no longer holds a base
//   (its requested base becomes GBD_Nul).
// - TCommandeModificationChargementBase: the base a connection behind the
//   receiving intermediary requests changed.
//     request := the inherited request, Cardinal connection, String base, Cardinal kind
//
// The controller runs the first two only for a logged-in data server, HTTP
// server or relay (IServeurBaseUtilisateurs), whatever the allow-list says.
// Main thread only.

#include <QBuffer>
#include <memory>

#include "network/connexions/ClientIP.h"
#include "serialisation/ordres/CommandesReseau.h"

// What the commands need of the server component (its connections).
struct IServeurBaseUtilisateurs : IInterface {
  static constexpr TGUID IID = "{FB0C8989-C851-47B8-BB29-0C38C1115185}"_guid;
  using Parent = IInterface;
  // False when no connection has that identifier.
  virtual bool LireConnexionBase(int32_t identConnexion, TypeClientIP& client) = 0;
  virtual void ChangerBaseDemandee(int32_t identConnexion, TypeGenreBaseDemandee genre, const QString& base) = 0;

 protected:
  ~IServeurBaseUtilisateurs() = default;
};

// A logged-in data server, HTTP server or relay: the peers that may copy
// the base and get the users' passwords.
bool EstPairPrivilegieUTI(const TypeClientIP& client);

class TCommandeReseauBaseUtilisateurs : public TSerializableDerive<TCommandeReseauBaseUtilisateurs, TCommandeReseau> {
 public:
  static constexpr const char* NomClasse = "TCommandeReseauBaseUtilisateurs";
  using TSerializableDerive::TSerializableDerive;
};

class TCommandeRecupererBaseUtilisateurs
    : public TSerializableDerive<TCommandeRecupererBaseUtilisateurs, TCommandeReseauBaseUtilisateurs> {
 public:
  static constexpr const char* NomClasse = "TCommandeRecupererBaseUtilisateurs";
  explicit TCommandeRecupererBaseUtilisateurs(TLiberationAuto liberation = {});
  TCommandeRecupererBaseUtilisateurs(IInterlocuteur* interlocuteur, bool partiel);

  bool Partiel() const { return FPartiel; }
  // The base's bytes; null before the answer.
  QBuffer* Flux() const { return FFlux.get(); }

  void SerialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void TraiterReponse(IPtr<IResultat>& resultat) override;

 protected:
  void Traiter(IPtr<IResultat>& resultat) override;

 private:
  bool FPartiel = false;
  std::unique_ptr<QBuffer> FFlux;
};

class TCommandeFichierProfils : public TSerializableDerive<TCommandeFichierProfils, TCommandeReseau> {
 public:
  static constexpr const char* NomClasse = "TCommandeFichierProfils";
  using TSerializableDerive::TSerializableDerive;

  const QString& NomFichier() const { return FNomFichier; }
  QBuffer* Flux() const { return FFlux.get(); }

  void SerialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

 protected:
  void Traiter(IPtr<IResultat>& resultat) override;

 private:
  QString FNomFichier;
  std::unique_ptr<QBuffer> FFlux;
};

class TCommandeSignalerDechargementBase
    : public TSerializableDerive<TCommandeSignalerDechargementBase, TCommandeReseau> {
 public:
  static constexpr const char* NomClasse = "TCommandeSignalerDechargementBase";
  using TSerializableDerive::TSerializableDerive;

 protected:
  void Traiter(IPtr<IResultat>& resultat) override;
};

class TCommandeModificationChargementBase
    : public TSerializableDerive<TCommandeModificationChargementBase, TCommandeReseau> {
 public:
  static constexpr const char* NomClasse = "TCommandeModificationChargementBase";
  using TSerializableDerive::TSerializableDerive;
  TCommandeModificationChargementBase(IInterlocuteur* interlocuteur, int32_t identConnexion, const QString& base,
                                      TypeGenreBaseDemandee genre);

  int32_t IdentConnexion() const { return FIdentConnexion; }
  const QString& Base() const { return FBase; }
  TypeGenreBaseDemandee GenreBase() const { return FGenre; }

  void SerialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

 protected:
  void Traiter(IPtr<IResultat>& resultat) override;

 private:
  int32_t FIdentConnexion = 0;
  QString FBase;
  TypeGenreBaseDemandee FGenre = TypeGenreBaseDemandee::GBD_Nul;
};
