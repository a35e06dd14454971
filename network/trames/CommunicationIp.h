#pragma once
// TCommunicationIp: the base of the TCP and UDP transports. It knows no
// socket: it owns the order table, turns an order (code, channel, payload)
// into a frame and back, checks and dispatches every received frame, and
// carries the activation protocol and the events of the owning component.
//
// Sending: the inner frame is compressed once (a deflate stream kept and
// reset for each frame: the bytes of compress2 at the default level) and
// the clear frame handed to EmettreTrame, which the descendant delivers to
// each connection the channel selects, through PreparerEmission for that
// connection's emission mode; a descendant may take the inner frame itself
// (EmettreTrameInterne) and deflate it later. A frame for no connection
// (AUnDestinataire) is not built. Nothing waits:
// EnvoyerDeconnexion queues its frame like any other; a transport closes a
// connection once its queue has left.
//
// Receiving: TraiterReception reads every complete frame of a connection's
// buffer while the transport is active. A bad frame is reported through
// SignalerEchangeErrone (the blacklist event "EchangeDonnées", then
// SurEchangeErrone) and never raises. Inflation is bounded by
// TailleMaxDecompressee(). The blacklist, when attached, must outlive the
// transport. Sending, dispatch and activation write their lines to the IP
// layer's trace ("Reseau", CreerTraceReseau) when the program created it and
// it is on. Main thread only.

#include <netinet/in.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "network/adresses/Protocole.h"
#include "network/ordres/TableOrdres.h"
#include "network/trames/ChargesOrdres.h"
#include "network/trames/DecodeurTrames.h"
#include "network/trames/EnvoiHost.h"
#include "network/trames/InfosFluxDonnees.h"

class TBufferDynamique;
class TChiffreurClientServeur;
class TClassBlackListageClientServeur;
class TCompresseurZlib;

inline constexpr const char* EvenementEchangeDonnees = "EchangeDonnées";

class TCommunicationIp {
 public:
  TCommunicationIp();
  virtual ~TCommunicationIp();
  TCommunicationIp(const TCommunicationIp&) = delete;
  TCommunicationIp& operator=(const TCommunicationIp&) = delete;

  // --- Events (each may be empty)
  std::function<void(const sockaddr_in& adresse, const QString& identifiantMachine, const QString& raison)>
      SurEchangeErrone;
  std::function<bool(TCommunicationIp* emetteur)> SurDemandeActivation;
  std::function<bool(TCommunicationIp* emetteur)> SurDemandeDesactivation;
  std::function<void(TCommunicationIp* emetteur)> SurActivation;
  std::function<void(TCommunicationIp* emetteur)> SurDesactivation;
  std::function<bool(const sockaddr_in& adresse)> DemandeCreationInfosDistant;
  std::function<void(int32_t identConnexion, int32_t identConnexionServeur)> SurSuppressionClient;
  std::function<void(TCommunicationIp* emetteur, int32_t identConnexion, TypeEnvoiHostServeur& host)>
      SurRemplirHostServeur;
  std::function<void(TCommunicationIp* emetteur, int32_t identConnexion, const TypeEnvoiHostClient& host)>
      SurReceptionHostClient;

  // --- State
  bool Actif() const { return FActif; }
  QString AdresseLocale = QStringLiteral("0.0.0.0");
  QString AdresseServeur = QStringLiteral("127.0.0.1");
  QString Port = QStringLiteral("0");
  QString PortDistant = QStringLiteral("0");
  TypeGenreProcess GenreProcess = TypeGenreProcess::GP_Client;
  TypeProduitBrenmoor GenreProduit = TypeProduitBrenmoor::PBR_NONASSIGNE;
  QString CodeProduit;  // at most 10 single-byte characters
  QStringList ProduitsAcceptes;
  TClassBlackListageClientServeur* BlackListage = nullptr;  // not owned

  // --- Activation
  bool Activer(bool force);
  bool Desactiver(TypeModeDeconnexionApplicatif cause, bool force);

  // --- Order table
  bool DeclarerOrdre(uint32_t code, const QString& nom, uint32_t tailleMin, uint32_t tailleMax,
                     TypeTraitementOrdre traitement);
  bool ChercherOrdre(uint32_t code, TypeOrdreReseau& ordre) const { return FOrdres->ChercherOrdre(code, ordre); }
  QString GetNomOrdre(uint32_t code) const { return FOrdres->GetNomOrdre(code); }
  const TXiOrdreReseau& Ordres() const { return *FOrdres; }

  // --- Sending
  // Version 0 means 1. False when the frame could not be built (nothing sent).
  bool EnvoyerOrdre(const TypeInfosEchange& canal, uint32_t code, uint8_t version = 0,
                    const QByteArray& parametre = {});
  bool EnvoyerOrdreReseau(const TypeInfosEchange& canal, const TypeChaineCourte128& nomClasse, const QByteArray& ordre,
                          uint32_t identInterlocuteur, uint32_t drapeauxEnvoi);
  bool RepondreOrdreReseau(const TypeInfosEchange& canal, const TypeChaineCourte128& nomClasse,
                           const QByteArray& reponse);
  bool EnvoyerDeconnexion(const TypeInfosEchange& canal, TypeModeDeconnexionApplicatif cause, TDateTime dateHeure);
  bool DemanderHost(const TypeInfosEchange& canal);
  bool EnvoyerHost(const TypeInfosEchange& canal);

  bool EstProduitAccepte(const QString& produit) const;
  bool ConvertirHostClient(const void* recu, uint32_t taille, TypeEnvoiHostClient& host) const;

  // --- Receiving
  void TraiterReception(TBufferDynamique& reception, const sockaddr_in& adresse, const TypeInfosFlux& fluxReception,
                        const QString& identifiantMachine);
  // The clear frame as it goes to one connection (unchanged in clear mode).
  QByteArray PreparerEmission(const QByteArray& trameClaire, const TypeInfosFlux& fluxEmission) const;
  // The cipher of an emission key, kept by the holder even when the cache
  // drops it; never the one that decrypts received frames.
  std::shared_ptr<TChiffreurClientServeur> ChiffreurEmission(const TypeInfosFlux& fluxEmission) const;

  bool AutoriserAdresse(const sockaddr_in& adresse) const;
  // A synchronous wait for an answer from this connection gave up. Answers
  // carry no request identifier: a late one would be taken for the next
  // request's, so a transport that can closes the connection.
  virtual void AbandonnerConnexion(int32_t) {}
  void SignalerSuppressionClient(int32_t identConnexion, int32_t identConnexionServeur);
  void SignalerReceptionHost(int32_t identConnexion, const TypeEnvoiHostClient& host);
  QString GetNomProtocole() const;

  // The largest inflated inner frame accepted: the header and the largest declared payload.
  virtual int64_t TailleMaxDecompressee() const;

 protected:
  virtual QString GetPortService() = 0;
  virtual std::optional<TypeDefinitionProtocole> Protocole() const { return std::nullopt; }
  virtual void SignalerEchangeErrone(const sockaddr_in& adresse, const QString& identifiantMachine,
                                     const QString& raison);
  virtual void AvantTraiterOrdre(const sockaddr_in&, const TypeInfosEchange&, uint32_t) {}
  // Delivers the clear frame to the connections the channel selects.
  virtual void EmettreTrame(const TypeInfosEchange&, const QByteArray&) {}
  // Deflates the inner frame into its clear frame and delivers it (a
  // transport may deflate later, once for all its connections); false when
  // it could not be deflated.
  virtual bool EmettreTrameInterne(const TypeInfosEchange& canal, QByteArray interne);
  // False when the channel selects no connection: the frame is not built.
  virtual bool AUnDestinataire(const TypeInfosEchange&) const { return true; }
  virtual bool TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange&, uint32_t, const void*, uint32_t) {
    return true;
  }
  virtual bool TraiterDeconnexion(const sockaddr_in&, const TypeInfosEchange&, uint32_t, const void*, uint32_t) {
    return false;
  }
  virtual bool TraiterDemandeHost(const sockaddr_in&, const TypeInfosEchange&, uint32_t, const void*, uint32_t) {
    return true;
  }
  virtual bool ActiverCommunication();
  virtual bool DesactiverCommunication(TypeModeDeconnexionApplicatif cause);
  virtual TypeInfosEchange GetCanalTous() const { return {0, TypeGenreEchange::GE_TousConnectes}; }
  // The channel a received order is handled under (a transport may replace
  // the connection the peer named by the one it came from).
  virtual TypeInfosEchange CanalRecu(const TypeInfosEchange& canal) const { return canal; }
  quint64 AdresseObjet() const;  // for the traces

  // Dispatches one order; true unless its handler answered false.
  bool TraiterOrdreReseau(const sockaddr_in& adresse, const QString& identifiantMachine, const TypeTrameInterne& trame);

 private:
  bool FActif = false;
  std::unique_ptr<TXiOrdreReseau> FOrdres;
  std::unique_ptr<TCompresseurZlib> FCompresseur;
  // The frame keys' ciphers: for both directions, and for the emissions
  // that a transport encrypts elsewhere than on its loop's thread.
  mutable TCacheChiffreursTrames FChiffreurs;
  mutable TCacheChiffreursTrames FChiffreursEmission;
};

// The encrypted frame of `trameClaire` under `chiffreur` into `trame` (its
// storage reused), with the clear frame's MD5 digest. Uses nothing but its
// arguments: another thread may run it with a cipher of its own.
void ChiffrerTrame(const QByteArray& trameClaire, const uint8_t* empreinteMd5, TChiffreurClientServeur& chiffreur,
                   QByteArray& trame);
// The size of that encrypted frame.
int64_t TailleTrameChiffree(int64_t tailleClaire);

// The dotted form of a socket address.
QString AdresseEnTexte(const sockaddr_in& adresse);
