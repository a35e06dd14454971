/*
 * Builds, sends, receives and dispatches network orders without touching a socket. The senders
 * fill a payload and meet in EnvoyerOrdre, which builds the inner frame; EmettreTrameInterne
 * compresses it, and the virtual EmettreTrame takes it from there. In the other direction
 * TraiterReception decodes frames from a buffer, and TraiterOrdreReseau looks each code up in the
 * order table and calls the handler declared for it. That table also sets the limit on inflated
 * frames, so orders must be declared before their frames arrive. FActif gates reception and is
 * driven by Activer and Desactiver.
 */
#include "network/trames/CommunicationIp.h"

#include <cstring>

#include "foundation/application/InformationApplication.h"
#include "foundation/conteneurs/BufferDynamique.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/CodageOctets.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "network/adresses/HoteLocal.h"
#include "network/adresses/IPAddress.h"
#include "network/chiffrement/ChiffreurClientServeur.h"
#include "network/chiffrement/ExceptionChiffrement.h"
#include "network/ordres/CodesOrdres.h"
#include "network/securite/BlackListageClientServeur.h"
#include "platform/compression/CompressionZlib.h"
#include "serialisation/servicesapplication/TraceSimple.h"

RESOURCESTRING(CommunicationIp_RS_OrdreNonTrouve, "Ordre réseau (%d) non trouvé");
RESOURCESTRING(CommunicationIp_RS_OrdreNonTrouveHexa, "Ordre réseau (0x%x) non trouvé");
// The placeholders take the received size, the minimum, the maximum, the name and the code, in the
// order TraiterOrdreReseau passes them. A 15-byte CM_DECONNEXION is reported as 15 outside
// [16,16].
RESOURCESTRING(CommunicationIp_RS_TailleHorsBornes, "Taille erronée (%d hors de [%d,%d])pour ordre %s (0x%x)");

using namespace std::placeholders;

namespace {
// The IP layer's trace when it is on, else null (nothing is formatted then).
TTraceSimple* TraceIpActive() {
  TTraceSimple* trace = TTraceSimple::Trouver(QStringLiteral("Reseau"));
  return trace && trace->NiveauActivation() > 0 ? trace : nullptr;
}
}  // namespace

// The address is passed on in network byte order, as the socket structure holds it; the port is
// not part of the text.
QString AdresseEnTexte(const sockaddr_in& adresse) { return TIPAddress::EnChaine(adresse.sin_addr.s_addr); }

TCommunicationIp::TCommunicationIp()
    : FOrdres(std::make_unique<TXiOrdreReseau>()), FCompresseur(std::make_unique<TCompresseurZlib>()) {
  // The two numbers are the smallest and largest payload sizes: 0, 0 admits only an empty payload,
  // and 16, 16 only the exact size of TypeDeconnexion. The handlers are virtual, and a call
  // through a bound member pointer picks the override when the order arrives, so binding them in
  // this constructor still reaches a descendant's version. Each binding holds this, so the object
  // must stay at its address.
  FOrdres->DeclarerOrdre(CodesOrdres::CM_DEMANDER_HOST, QStringLiteral("CM_DEMANDER_HOST"), 0, 0,
                         std::bind(&TCommunicationIp::TraiterDemandeHost, this, _1, _2, _3, _4, _5));
  FOrdres->DeclarerOrdre(CodesOrdres::CM_ENVOYER_HOST, QStringLiteral("CM_ENVOYER_HOST"), 53, 10240,
                         std::bind(&TCommunicationIp::TraiterEnvoiHost, this, _1, _2, _3, _4, _5));
  FOrdres->DeclarerOrdre(CodesOrdres::CM_DECONNEXION, QStringLiteral("CM_DECONNEXION"), 16, 16,
                         std::bind(&TCommunicationIp::TraiterDeconnexion, this, _1, _2, _3, _4, _5));
}

// Defined here because the header only forward-declares TCompresseurZlib, and the unique_ptr needs
// the complete type to destroy it.
TCommunicationIp::~TCommunicationIp() = default;

// --- Activation ------------------------------------------------------------------

quint64 TCommunicationIp::AdresseObjet() const { return quint64(reinterpret_cast<quintptr>(this)); }

// False also comes back when the transport was already active, so a caller that wants the state
// must ask Actif().
bool TCommunicationIp::Activer(bool force) {
  if (FActif) return false;
  TTraceSimple* trace = TraceIpActive();
  if (trace) {
    trace->FormatterEtTracer(QStringLiteral("TCommunicationIp(%x %s).Activer () --->"),
                             {AdresseObjet(), GetNomProtocole()});
    trace->Indenter();
  }
  // A missing callback counts as consent, and force skips the question altogether. SurActivation
  // fires only after ActiverCommunication has succeeded.
  if (force || !SurDemandeActivation || SurDemandeActivation(this)) {
    FActif = ActiverCommunication();
    if (FActif && SurActivation) SurActivation(this);
  }
  if ((trace = TraceIpActive())) {
    trace->Desindenter();
    trace->FormatterEtTracer(QStringLiteral("TCommunicationIp(%x %s).Activer () <---"),
                             {AdresseObjet(), GetNomProtocole()});
  }
  return FActif;
}

bool TCommunicationIp::Desactiver(TypeModeDeconnexionApplicatif cause, bool force) {
  if (!FActif) return false;
  if (force || !SurDemandeDesactivation || SurDemandeDesactivation(this)) {
    // A descendant whose DesactiverCommunication answers false keeps the transport active;
    // SurDesactivation is then not called and the method returns false.
    FActif = !DesactiverCommunication(cause);
    if (!FActif && SurDesactivation) SurDesactivation(this);
  }
  return !FActif;
}

bool TCommunicationIp::ActiverCommunication() {
  // Set here as well as by Activer, so a descendant's code that runs after calling this base
  // method already sees an active transport.
  FActif = true;
  if (TTraceSimple* trace = TraceIpActive())
    trace->FormatterEtTracer(QStringLiteral("TCommunicationIp(%x %s).ActiverCommunication () !"),
                             {AdresseObjet(), GetNomProtocole()});
  return true;
}

bool TCommunicationIp::DesactiverCommunication(TypeModeDeconnexionApplicatif cause) {
  // The notice goes out while FActif is still true, to every connection the GetCanalTous channel
  // selects. MDA_Aucun stops without telling the peers.
  if (cause != TypeModeDeconnexionApplicatif::MDA_Aucun) EnvoyerDeconnexion(GetCanalTous(), cause, 0);
  FActif = false;
  if (TTraceSimple* trace = TraceIpActive())
    trace->FormatterEtTracer(QStringLiteral("TCommunicationIp(%x %s).DesactiverCommunication () !"),
                             {AdresseObjet(), GetNomProtocole()});
  return true;
}

// --- Order table -------------------------------------------------------------------

bool TCommunicationIp::DeclarerOrdre(uint32_t code, const QString& nom, uint32_t tailleMin, uint32_t tailleMax,
                                     TypeTraitementOrdre traitement) {
  return FOrdres->DeclarerOrdre(code, nom, tailleMin, tailleMax, std::move(traitement));
}

// Declaring an order with a larger maximum raises this limit for every received frame, whatever
// its code. The largest bound declared by the constructor is 10240, for CM_ENVOYER_HOST. The sum
// is made in 64 bits so that a maximum near the top of uint32_t does not wrap.
int64_t TCommunicationIp::TailleMaxDecompressee() const {
  return Trames::TailleEnteteInterne + int64_t(FOrdres->TailleMaxDeclaree());
}

// --- Sending -----------------------------------------------------------------------

bool TCommunicationIp::EnvoyerOrdre(const TypeInfosEchange& canal, uint32_t code, uint8_t version,
                                    const QByteArray& parametre) {
  if (TTraceSimple* trace = TraceIpActive())
    trace->FormatterEtTracer(QStringLiteral("TCommunicationIp(%x, %s/#%d).EnvoyerOrdre (Ordre : %s)"),
                             {AdresseObjet(), GetNomProtocole(), canal.IdentConnexion, GetNomOrdre(code)});
  // True with nothing sent: having no recipient is not a failure, so the result does not prove
  // that a frame left.
  if (!AUnDestinataire(canal)) return true;
  QByteArray interne;
  try {
    interne = ConstruireTrameInterne(version, code, canal, parametre.constData(), int32_t(parametre.size()));
  } catch (const Exception&) {
    return false;
  }
  return EmettreTrameInterne(canal, std::move(interne));
}

bool TCommunicationIp::EmettreTrameInterne(const TypeInfosEchange& canal, QByteArray interne) {
  QByteArray trame;
  try {
    trame = ConstruireTrameExterne(Trames::FormatClair, FCompresseur->Compresser(interne));
  } catch (const Exception&) {
    return false;
  }
  // Outside the try block: an exception raised by the descendant's delivery reaches the caller
  // instead of becoming false.
  EmettreTrame(canal, trame);
  return true;
}

bool TCommunicationIp::EnvoyerOrdreReseau(const TypeInfosEchange& canal, const TypeChaineCourte128& nomClasse,
                                          const QByteArray& ordre, uint32_t identInterlocuteur,
                                          uint32_t drapeauxEnvoi) {
  if (TTraceSimple* trace = TraceIpActive())
    trace->FormatterEtTracer(QStringLiteral("TCommunicationIp(%x, %s/#%d).EnvoyerOrdreReseau (OrdreReseau : %s)"),
                             {AdresseObjet(), GetNomProtocole(), canal.IdentConnexion, nomClasse.Texte()});
  TypeEnvoiOrdreReseau envoi;
  // The channel travels twice, in this payload and in the inner frame that EnvoyerOrdre builds
  // from the same value.
  envoi.Canal = canal;
  envoi.NomClasse = nomClasse;
  envoi.DrapeauxEnvoi = drapeauxEnvoi;
  envoi.IdentInterlocuteur = identInterlocuteur;
  envoi.Ordre = ordre;
  return EnvoyerOrdre(canal, CodesOrdres::CM_ENVOYER_OrdreReseau, 0, envoi.Ecrire());
}

bool TCommunicationIp::RepondreOrdreReseau(const TypeInfosEchange& canal, const TypeChaineCourte128& nomClasse,
                                           const QByteArray& reponse) {
  if (TTraceSimple* trace = TraceIpActive())
    trace->FormatterEtTracer(QStringLiteral("TCommunicationIp(%x, %s/#%d).RepondreOrdreReseau (OrdreReseau : %s)"),
                             {AdresseObjet(), GetNomProtocole(), canal.IdentConnexion, nomClasse.Texte()});
  TypeReponseOrdreReseau r;
  r.NomClasse = nomClasse;
  r.Reponse = reponse;
  // The payload is the 262-byte header plus the answer, so a 50-byte answer makes 312 bytes. The
  // inner frame's version is left at 0, which stands for 1.
  return EnvoyerOrdre(canal, CodesOrdres::CM_REPONDRE_OrdreReseau, 0, r.Ecrire());
}

bool TCommunicationIp::EnvoyerDeconnexion(const TypeInfosEchange& canal, TypeModeDeconnexionApplicatif cause,
                                          TDateTime dateHeure) {
  TypeDeconnexion d;
  d.Cause = cause;
  d.DateHeure = dateHeure;
  return EnvoyerOrdre(canal, CodesOrdres::CM_DECONNEXION, 0, d.Ecrire());
}

bool TCommunicationIp::DemanderHost(const TypeInfosEchange& canal) {
  return EnvoyerOrdre(canal, CodesOrdres::CM_DEMANDER_HOST);
}

bool TCommunicationIp::EnvoyerHost(const TypeInfosEchange& canal) {
  TypeEnvoiHostServeur host;
  if (SurRemplirHostServeur) SurRemplirHostServeur(this, canal.IdentConnexion, host);
  // Set after the callback, so a host name it wrote is replaced by the local one. The callback
  // receives the channel's connection number, which is 0 for the channel of GetCanalTous.
  host.Host = GetNomHoteLocal();
  return EnvoyerOrdre(canal, CodesOrdres::CM_ENVOYER_HOST, 0, host.Ecrire());
}

// Any mode other than Chiffre returns the same frame. Otherwise the digest is taken over the whole
// clear frame, outer header included, and an exception from ChiffrerTrame passes through to the
// caller.
QByteArray TCommunicationIp::PreparerEmission(const QByteArray& trameClaire, const TypeInfosFlux& fluxEmission) const {
  if (fluxEmission.Mode != TypeModeFlux::Chiffre) return trameClaire;
  uint8_t md5[16];
  TChiffreurClientServeur::EmpreinteMD5(trameClaire.constData(), trameClaire.size(), md5);
  QByteArray trame;
  ChiffrerTrame(trameClaire, md5, FChiffreurs.Chiffreur(fluxEmission.Cle.Texte()), trame);
  return trame;
}

// PreparerEmission draws on FChiffreurs, which TraiterReception also hands to the decoder. Code
// that encrypts on another thread must therefore take its cipher from this separate cache.
std::shared_ptr<TChiffreurClientServeur> TCommunicationIp::ChiffreurEmission(const TypeInfosFlux& fluxEmission) const {
  return FChiffreursEmission.Partage(fluxEmission.Cle.Texte());
}

// Must agree with the layout ChiffrerTrame writes. It does not apply the TailleMaxDonnees limit,
// so a size can be returned for a frame that ChiffrerTrame refuses.
int64_t TailleTrameChiffree(int64_t tailleClaire) {
  return Trames::TailleEnteteExterne + TChiffreurClientServeur::TailleApresChiffrement(tailleClaire);
}

void ChiffrerTrame(const QByteArray& trameClaire, const uint8_t* empreinteMd5, TChiffreurClientServeur& chiffreur,
                   QByteArray& trame) {
  const int64_t taille = TChiffreurClientServeur::TailleApresChiffrement(trameClaire.size());
  // Checked before the resize and before the size is narrowed to int32_t, so a refused frame
  // leaves trame untouched.
  if (taille > Trames::TailleMaxDonnees) throw EExceptionChiffrement::Incoherence();
  // trame must not be the same object as trameClaire, whose bytes are read only after this resize.
  // The write pointer is taken afterwards because resizing may move the storage.
  trame.resize(qsizetype(Trames::TailleEnteteExterne + taille));
  auto* b = reinterpret_cast<uint8_t*>(trame.data());
  b[0] = Trames::Version;
  b[1] = Trames::FormatChiffre;
  // The length field counts the encrypted bytes alone, without the outer header.
  CodageOctets::EcrireLE(b + 2, int32_t(taille));
  chiffreur.Chiffrer(trameClaire.constData(), trameClaire.size(), empreinteMd5, b + Trames::TailleEnteteExterne,
                     taille);
}

// --- Products and hosts --------------------------------------------------------------

bool TCommunicationIp::EstProduitAccepte(const QString& produit) const {
  // A peer that names no product is accepted. The application service is asked only when the code
  // differs from CodeProduit, and the ProduitsAcceptes list comes last.
  if (produit.isEmpty() || produit == CodeProduit) return true;
  if (IPtr<IInformationApplication> info = GetService<IInformationApplication>())
    if (produit == info->GetNomProduit()) return true;
  return ProduitsAcceptes.contains(produit);
}

bool TCommunicationIp::ConvertirHostClient(const void* recu, uint32_t taille, TypeEnvoiHostClient& host) const {
  // The leading :: is required: without it the name would resolve to this member, which takes
  // three arguments, and the call would not compile.
  return ::ConvertirHostClient(recu, taille, GenreProduit, host);
}

// --- Receiving -------------------------------------------------------------------------

void TCommunicationIp::TraiterReception(TBufferDynamique& reception, const sockaddr_in& adresse,
                                        const TypeInfosFlux& fluxReception, const QString& identifiantMachine) {
  // FActif is tested again before each frame because a handler may have deactivated the transport.
  // With two whole frames and half of a third in the buffer, two are dispatched and the third pass
  // returns on Incomplet.
  while (FActif) {
    TypeDecodageTrame d = DecoderTrame(reception, fluxReception, TailleMaxDecompressee(), &FChiffreurs);
    switch (d.Resultat) {
      case TypeResultatDecodage::Incomplet: return;
      case TypeResultatDecodage::Erreur: SignalerEchangeErrone(adresse, identifiantMachine, d.Raison); return;
      case TypeResultatDecodage::Rejetee:
        // A rejected frame costs only itself and the loop goes on to the next one, whereas Erreur
        // ends the pass. An empty reason means the frame is dropped without a report.
        if (!d.Raison.isEmpty()) SignalerEchangeErrone(adresse, identifiantMachine, d.Raison);
        break;
      case TypeResultatDecodage::Trame:
        // A handler that answers false ends the pass, and later frames are not read by this call.
        // The default TraiterDeconnexion does so, which stops work on a connection whose peer has
        // announced its departure.
        if (!TraiterOrdreReseau(adresse, identifiantMachine, d.Trame)) return;
        break;
    }
  }
}

bool TCommunicationIp::TraiterOrdreReseau(const sockaddr_in& adresse, const QString& identifiantMachine,
                                          const TypeTrameInterne& trame) {
  // Runs before any check, with the channel as the peer wrote it: an override sees unknown codes
  // and wrong sizes too, and not the channel corrected by CanalRecu.
  AvantTraiterOrdre(adresse, trame.Canal, trame.Code);
  const uint32_t taille = uint32_t(trame.Parametre.size());
  // Code 0 never reaches a handler: with an empty payload it is ignored, with a payload it is
  // reported. Like the other refusals below, it returns true so that TraiterReception carries on
  // with the next frame.
  if (trame.Code == 0) {
    if (taille != 0)
      SignalerEchangeErrone(adresse, identifiantMachine, Format(ChargerChaine(CommunicationIp_RS_OrdreNonTrouve), {0}));
    return true;
  }
  TypeOrdreReseau ordre;
  if (!FOrdres->ChercherOrdre(trame.Code, ordre)) {
    SignalerEchangeErrone(adresse, identifiantMachine,
                          Format(ChargerChaine(CommunicationIp_RS_OrdreNonTrouveHexa), {trame.Code}));
    return true;
  }
  const TypeInfosEchange canal = CanalRecu(trame.Canal);
  if (TTraceSimple* trace = TraceIpActive())
    trace->FormatterEtTracer(QStringLiteral("TCommunicationIp(%x, %s/#%d).TraiterOrdreReseau (Ordre : %s(%x)) !"),
                             {AdresseObjet(), GetNomProtocole(), canal.IdentConnexion, ordre.Nom, trame.Code});
  // Checked before the call, so a handler is only given sizes within the range declared for its
  // order.
  if (!ordre.TailleAcceptee(taille)) {
    SignalerEchangeErrone(adresse, identifiantMachine,
                          Format(ChargerChaine(CommunicationIp_RS_TailleHorsBornes),
                                 {taille, ordre.TailleMin, ordre.TailleMax, ordre.Nom, trame.Code}));
    return true;
  }
  // The handler gets a pointer into the frame's own payload, which TraiterReception discards after
  // this call; a handler that needs the bytes later must copy them.
  return TXiOrdreReseau::AppelerTraitement(ordre, adresse, canal, trame.Parametre.constData(), taille);
}

void TCommunicationIp::SignalerEchangeErrone(const sockaddr_in& adresse, const QString& identifiantMachine,
                                             const QString& raison) {
  if (BlackListage)
    BlackListage->EnregistrerResultatEvenement(QString::fromUtf8(EvenementEchangeDonnees), AdresseEnTexte(adresse),
                                               identifiantMachine, true, raison);
  if (SurEchangeErrone) SurEchangeErrone(adresse, identifiantMachine, raison);
}

bool TCommunicationIp::AutoriserAdresse(const sockaddr_in& adresse) const {
  // Without a callback every address is allowed.
  return !DemandeCreationInfosDistant || DemandeCreationInfosDistant(adresse);
}

void TCommunicationIp::SignalerSuppressionClient(int32_t identConnexion, int32_t identConnexionServeur) {
  if (SurSuppressionClient) SurSuppressionClient(identConnexion, identConnexionServeur);
}

void TCommunicationIp::SignalerReceptionHost(int32_t identConnexion, const TypeEnvoiHostClient& host) {
  if (SurReceptionHostClient) SurReceptionHostClient(this, identConnexion, host);
}

QString TCommunicationIp::GetNomProtocole() const {
  const auto p = Protocole();
  return p ? NomProtocole(*p) : QStringLiteral("???");
}
