#pragma once
// The client side of a TLS connection that never touches a socket: its user
// moves the bytes. The session turns received records into plain text and
// plain text into records, runs the handshake and the closing exchange, and
// says through EtatEchange() what it needs next:
//   eetPreteAEnvoyer   take DonneesChiffreesAEnvoyer() and send them;
//   eetAttenteDonnees  read from the peer, hand the bytes to
//                      TraiterDonneesChiffreesRecues();
//   eetDonneesRecues   take DonneesRecuesDechiffrees();
//   eetHorsEchange     nothing pending.
// The server's certificate chain and name are verified (the name is also
// sent as SNI); a failure raises ESessionTLS. When the server asks for a
// client certificate, one is looked for in the client-certificates folder
// (PEM files holding a certificate and its key, issued by one of the
// server's authorities, valid for client authentication); without one the
// handshake goes on without, and a second request names the authority.
// Sessions are resumed per server name for the process.
// One thread at a time; the settings below are for start-up and tests.

#include <QByteArray>
#include <QString>
#include <memory>

#include "foundation/noyau/Exceptions.h"

enum class TypeEtatSessionTLS { estNonInitialisee, estInitEnCours, estInitialisee, estFinalEnCours, estFinalisee, estErreur };
enum class TypeEtatEchangeTLS { eetHorsEchange, eetPreteAEnvoyer, eetAttenteDonnees, eetDonneesRecues };

class ESessionTLS : public TExceptionDerivee<ESessionTLS, Exception> {
 public:
  static constexpr const char* NomClasse = "ESessionTLS";
  using TExceptionDerivee::TExceptionDerivee;
};

class TSessionTLSClient {
 public:
  TSessionTLSClient();
  ~TSessionTLSClient();
  TSessionTLSClient(const TSessionTLSClient&) = delete;
  TSessionTLSClient& operator=(const TSessionTLSClient&) = delete;

  // Starts the handshake with the server of that name (or IP address).
  void Initialiser(const QString& nomDest);
  // Starts the closing exchange (close notify); handing it over ends the session.
  void Finaliser();
  // A handshake or closing in progress becomes estErreur.
  void Abandonner();
  void UnMessageDoitArriver();
  void TraiterDonneesChiffreesRecues(const QByteArray& donnees);
  QByteArray DonneesChiffreesAEnvoyer();
  QByteArray ChiffrerDonnees(const QByteArray& donnees);
  QByteArray DonneesRecuesDechiffrees();

  TypeEtatSessionTLS Etat() const { return FEtat; }
  TypeEtatEchangeTLS EtatEchange() const { return FEtatEchange; }
  // Protocol, cipher, hash and key exchange, in the terms of the traces.
  QString InfoTLS() const;
  bool SessionReprise() const;

  // The authorities trusted for servers (a PEM file); empty: the system's.
  static void DefinirFichierAutorites(const QString& fichierPem);
  // The folder of the client certificates; empty: "certificats-client" in
  // the user's configuration folder of the maker.
  static void DefinirDossierCertificatsClient(const QString& dossier);
  static QString DossierCertificatsClient();
  // Forgets the sessions kept for resumption.
  static void OublierSessions();

  struct TEtatOpenSsl;

 private:
  void TraiterDonneesEnAttente();
  void PoursuivreNegociation();
  void Dechiffrer(bool donneesAttendues);
  void TerminerPhase();
  void DemandeCertificatClient();
  void Liberer();
  [[noreturn]] void ErreurTLS(unsigned long statut, const QString& texte) const;
  [[noreturn]] void ErreurTLSOpenSsl(int resultat) const;

  TypeEtatSessionTLS FEtat = TypeEtatSessionTLS::estNonInitialisee;
  TypeEtatEchangeTLS FEtatEchange = TypeEtatEchangeTLS::eetHorsEchange;
  bool FDernierEchange = false;
  bool FSansCertificatClient = false;
  QByteArray FDonneesAEnvoyer;
  QByteArray FReponse;
  QString FNomDest;
  std::unique_ptr<TEtatOpenSsl> FOpenSsl;
};
