// The orders of the TCP server: connection identifiers of the peers behind an
// intermediary, long processing, host exchange, announced disconnection and
// the answers of the login sequence.

#include <cstring>

#include "foundation/noyau/CodageOctets.h"
#include "network/adresses/HoteLocal.h"
#include "network/chiffrement/ChiffreurClientServeur.h"
#include "network/ordres/CodesOrdres.h"
#include "network/securite/BlackListageClientServeur.h"
#include "network/tcp/CodageAleatoire.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "platform/crypto/CryptographieMS.h"
#include "serialisation/servicesapplication/TraceSimple.h"

using namespace std::placeholders;

namespace {
// One state byte and the 402 bytes of the requester description. CM_ENVOYER_TRAITEMENT_LONG is
// declared with this size as both of its bounds, and DiffuserTraitementLong fills the same 403
// bytes.
constexpr int TailleEtatTraitementLong = 403;

// Passing itself as the template argument makes the inherited calls return this type, so Brut can
// follow U8, Zeros or Bloc in one chain.
struct TEcrivainOrdresTcp : CodageOctets::TEcrivainOctetsDe<TEcrivainOrdresTcp> {
  // The bytes of a record of ours, as they are in memory (its layout is the wire's).
  template <class T>
  TEcrivainOrdresTcp& Brut(const T& valeur) {
    // The whole object is copied, padding included, so T has to be a plain record without
    // pointers, and a change to its members changes the frame.
    return Bloc(&valeur, qsizetype(sizeof valeur));
  }
};

// Writes nothing unless the "Reseau" trace exists and its level is above 0. Callers build their
// arguments before that test, so these should stay cheap.
void TracerOrdresTcp(const QString& format, std::initializer_list<TArgFormat> arguments) {
  TTraceSimple* trace = TTraceSimple::Trouver(QStringLiteral("Reseau"));
  if (trace && trace->NiveauActivation() > 0) trace->FormatterEtTracer(format, arguments);
}
}  // namespace

// Binds each order to its handler together with the two sizes of its data. The handler of
// CM_ENVOYER_TRAITEMENT_LONG reads its data without testing the size, so it counts on the bounds
// given here.
void TCommunicationTcpServeur::DeclarerOrdresServeur() {
  DeclarerOrdre(CodesOrdres::CM_DEMANDER_IDENT_CONNEXION, QStringLiteral("CM_DEMANDER_IDENT_CONNEXION"), 4, 20,
                std::bind(&TCommunicationTcpServeur::TraiterDemandeIdentConnexion, this, _1, _2, _3, _4, _5));
  DeclarerOrdre(CodesOrdres::CM_ENVOYER_TRAITEMENT_LONG, QStringLiteral("CM_ENVOYER_TRAITEMENT_LONG"),
                TailleEtatTraitementLong, TailleEtatTraitementLong,
                std::bind(&TCommunicationTcpServeur::TraiterEnvoiTraitementLong, this, _1, _2, _3, _4, _5));
}

// --- Received frames ---------------------------------------------------------------------

TypeInfosEchange TCommunicationTcpServeur::CanalRecu(const TypeInfosEchange& canal) const {
  // FIdentEnReception is 0 outside the handling of received bytes, and the channel then passes
  // unchanged.
  if (!FIdentEnReception || canal.IdentConnexion == FIdentEnReception) return canal;
  TypeInfosEchange recu = canal;
  // Only an intermediary may speak for one of the connections announced through it.
  uint32_t numero = 0;
  TypeClientIP nomme;
  // If intermediary 7 is being read and connection 12 has 7 as its parent, a frame naming 12 keeps
  // 12. A frame naming 15, whose parent is 9, is brought back to 7, as is one naming an unknown
  // connection.
  const bool fille = FReceptionIntermediaire && LireConnexion(canal.IdentConnexion, numero, nomme) &&
                     nomme.IdentConnexionParent == FIdentEnReception;
  if (!fille) recu.IdentConnexion = FIdentEnReception;
  return recu;
}

int64_t TCommunicationTcpServeur::TailleMaxDecompressee() const {
  // The tighter bound applies only while a connection is being read and was marked as not logged
  // in. It limits what a compressed frame may expand to before its sender has identified itself.
  if (FIdentEnReception && !FReceptionLogue) return TailleMaxTrameAvantLogin;
  return TCommunicationTcp::TailleMaxDecompressee();
}

bool TCommunicationTcpServeur::AutoriserOrdreReseau(int32_t identConnexion, const QString& nomClasse,
                                                    uint32_t drapeauxEnvoi, uint32_t identInterlocuteur) {
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexion(identConnexion, numero, client)) return false;
  // Without a callback the answer is no: an order class is accepted only when the application has
  // supplied AutorisationOrdreReseau and it agrees.
  return AutorisationOrdreReseau &&
         AutorisationOrdreReseau(identConnexion, nomClasse, drapeauxEnvoi, identInterlocuteur);
}

bool TCommunicationTcpServeur::TraiterDemandeHost(const sockaddr_in&, const TypeInfosEchange& canal, uint32_t,
                                                  const void*, uint32_t) {
  EnvoyerHost(GetCanalUnique(canal.IdentConnexion));
  return true;
}

// Checks the host a peer describes, records it in the connection, then answers a direct peer with
// the server's own host. A description that cannot be converted, or whose kind or product is
// refused, is not recorded, but a direct peer still gets its answer. The result is false only when
// the peer has just been disconnected.
bool TCommunicationTcpServeur::TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange& canal, uint32_t,
                                                const void* p, uint32_t n) {
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexion(canal.IdentConnexion, numero, client)) return true;
  // A connection that is its own parent has its own socket. One announced through an intermediary
  // was created with the intermediary's address, so testing that address again would say nothing
  // about the peer behind it.
  const bool directe = client.IdentConnexion == client.IdentConnexionParent;
  const QString ip = AdresseEnTexte(client.Adresse);
  TypeEnvoiHostClient host;
  // The conversion comes first because the other tests read the fields it fills. The kind arrives
  // as a raw byte, so its range is checked before the switch and the record use it.
  if (ConvertirHostClient(p, n, host) && uint8_t(host.GenreProcess) >= uint8_t(TypeGenreProcess::GP_Serveur) &&
      uint8_t(host.GenreProcess) <= uint8_t(TypeGenreProcess::GP_ServiceWeb) &&
      EstProduitAccepte(host.Version.NomApplication.Texte())) {
    if (directe && BlackListage) {
      BlackListage->EnregistrerResultatEvenement(QStringLiteral("IdentificationMachine"), ip, host.Host.Texte(), true,
                                                 QStringLiteral("Identification machine"));
      // Refusal is the starting point: each kind of process has its own list of addresses, and a
      // kind without a case below stays refused.
      bool accepte = false;
      switch (host.GenreProcess) {
        case TypeGenreProcess::GP_Serveur: accepte = BlackListage->EstUneIPServeurAutorise(ip); break;
        case TypeGenreProcess::GP_Client: accepte = BlackListage->EstUneIPClientAutorise(ip); break;
        case TypeGenreProcess::GP_ServeurHttp: accepte = BlackListage->EstUneIPServeurHttpAutorise(ip); break;
        case TypeGenreProcess::GP_Relais: accepte = BlackListage->EstUneIPRelaisAutorise(ip); break;
        case TypeGenreProcess::GP_ServiceWeb: accepte = BlackListage->EstUneIPServiceWebAutorise(ip); break;
        default: break;
      }
      if (!accepte) {
        // Nothing more goes to it after its disconnection.
        DeconnecterClient(numero, TypeModeDeconnexionApplicatif::MDA_AdresseIpInterditeACeTypeDeClient, 0);
        return false;
      }
    }
    // The kind a login is decided for, and runs its orders as, holds from the identification on.
    const bool identifie = client.EstLogue() || client.InfosFluxDonnees[FluxReception].Mode == TypeModeFlux::Chiffre ||
                           !client.Login.GetValeur().isEmpty();
    // A peer that has logged in as GP_Client and then sends a host of kind GP_Relais stays
    // GP_Client. Only its host name and version are refreshed below.
    if (!identifie) {
      client.GenreClient = host.GenreProcess;
      client.GenreProduit = host.GenreProduit;
    }
    client.Host = host.Host.Texte();
    client.Version = host.Version;
    // The changes so far were made to a local copy and count only once written back. This comes
    // before the signal, so that its listeners find the new host in the connection.
    EcrireConnexion(numero, client);
    SignalerReceptionHost(client.IdentConnexion, host);
  }
  if (!directe) return true;
  // The size of the request tells which layout the peer understands: the oldest one is answered in
  // the old format, the others through EnvoyerHost.
  if (n == uint32_t(TypeEnvoiHostClient::TailleTresAncienne)) {
    TypeEnvoiHostServeur serveur;
    if (SurRemplirHostServeur) SurRemplirHostServeur(this, client.IdentConnexion, serveur);
    // Set after the callback, so the local host name replaces whatever the callback put there.
    serveur.Host = GetNomHoteLocal();
    EnvoyerOrdre(GetCanalUnique(client.IdentConnexion), CodesOrdres::CM_ENVOYER_HOST, 0, serveur.EcrireAncien());
  } else {
    EnvoyerHost(GetCanalUnique(client.IdentConnexion));
  }
  return true;
}

// Passes the announced cause and date to the application when the connection is known and the data
// readable. The result is false in every case, as it is after a refused host, and the socket is
// not closed here.
bool TCommunicationTcpServeur::TraiterDeconnexion(const sockaddr_in&, const TypeInfosEchange& canal, uint32_t,
                                                  const void* p, uint32_t n) {
  uint32_t numero = 0;
  TypeClientIP client;
  TypeDeconnexion deconnexion;
  if (LireConnexion(canal.IdentConnexion, numero, client) && TypeDeconnexion::Lire(p, n, deconnexion) &&
      OnDeconnexionApplicatif)
    OnDeconnexionApplicatif(this, canal.IdentConnexion, deconnexion.Cause, deconnexion.DateHeure);
  return false;
}

bool TCommunicationTcpServeur::TraiterDemandeIdentConnexion(const sockaddr_in&, const TypeInfosEchange&, uint32_t,
                                                            const void* p, uint32_t n) {
  TracerOrdresTcp(QStringLiteral("TCommunicationTcpServeur.TraiterDemandeIdentConnexion () --->"), {});
  // The destructor writes the closing trace on whichever return is taken, so a new early return
  // needs no trace of its own.
  struct TFin {
    ~TFin() { TracerOrdresTcp(QStringLiteral("TCommunicationTcpServeur.TraiterDemandeIdentConnexion () <---"), {}); }
  } fin;
  // Two sizes of request are accepted, but only the first four bytes are used, which both have.
  if (n != 4 && n != 20) return true;
  // Announced by the connection it came on, when that one is an intermediary, within its share.
  uint32_t numeroParent = 0;
  TypeClientIP parent;
  // The parent is the connection being read, not the one named in the channel. Requiring it to be
  // its own parent keeps the tree one level deep: a connection behind an intermediary cannot
  // announce others.
  if (!LireConnexion(FIdentEnReception, numeroParent, parent) || !EstIntermediaire(parent) ||
      parent.IdentConnexion != parent.IdentConnexionParent)
    return true;
  // The children are counted before the insertion, so a parent that already has
  // NombreMaxConnexionsFilles of them gets no more.
  if (FConnexions->ListerConnexionsFilles(parent.IdentConnexion).size() >= std::size_t(NombreMaxConnexionsFilles))
    return true;
  // The number the intermediary chose for its peer, in little-endian order. It serves only to pair
  // the request with the server's own identifier in SurNouvelleConnexion.
  const int32_t identDonne = CodageOctets::LireLE<int32_t>(static_cast<const uint8_t*>(p));
  TypeClientIP client = NouveauClientIP(parent.Adresse, FProchainIdent, TypeDefinitionProtocole::TCP);
  client.IdentConnexionParent = parent.IdentConnexion;
  client.IdentProfilServeur = parent.IdentProfilServeur;
  client.TicksActivite = parent.TicksActivite;
  // FProchainIdent moves on only after a successful insertion, so a refused one uses up no
  // identifier.
  if (!FConnexions->Inserer(client)) return true;
  ++FProchainIdent;
  // The address is held in network order, so its bytes in memory are already in the order of the
  // dotted form, whatever the processor.
  const auto* o = reinterpret_cast<const uint8_t*>(&client.Adresse.sin_addr.s_addr);
  TracerOrdresTcp(QStringLiteral("Client #%d connecté à travers un intermédiaire (adresse:%d.%d.%d.%d)"),
                  {client.IdentConnexion, int(o[0]), int(o[1]), int(o[2]), int(o[3])});
  if (SurNouvelleConnexion) SurNouvelleConnexion(identDonne, client.IdentConnexion);
  AnnoncerChangement(client.IdentProfilServeur, TypeGenreChangementClientsConnectes::GCCC_Creation,
                     client.IdentConnexion);
  return true;
}

// --- Long processing -------------------------------------------------------------------------

bool TCommunicationTcpServeur::TraiterEnvoiTraitementLong(const sockaddr_in&, const TypeInfosEchange& canal, uint32_t,
                                                          const void* p, uint32_t) {
  uint32_t numero = 0;
  TypeClientIP client;
  // Only a logged-in connection takes part in long processing.
  if (!LireConnexion(canal.IdentConnexion, numero, client) || !client.EstLogue()) return true;
  // Any value other than zero asks for long processing to start, and zero asks for it to end.
  const bool actif = *static_cast<const uint8_t*>(p) != 0;
  // The answer is 1 only when this request switched the global state on. If it is off and
  // connection 5 asks for it, 5 receives 1; if connection 6 then asks while it is on, nothing
  // changes and 6 receives 0. A request to stop is answered with 0 too.
  uint8_t reponse = 0;
  if (actif != FTraitementLongGlobal) {
    ChangerTraitementLong(actif, 3, canal.IdentConnexion);
    reponse = actif ? 1 : 0;
  }
  EnvoyerOrdre(GetCanalUnique(canal.IdentConnexion), CodesOrdres::CM_REPONDRE_TRAITEMENT_LONG, 0,
               QByteArray(1, char(reponse)));
  return true;
}

// Returns true only when the mark really changed, so an unknown connection and a repeated request
// both give false.
bool TCommunicationTcpServeur::SetTraitementLongConnexion(bool etat, int32_t identConnexion) {
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexion(identConnexion, numero, client) || client.TraitementLongEnCours == etat) return false;
  client.TraitementLongEnCours = etat;
  FConnexions->Modifier(numero, client);
  return true;
}

void TCommunicationTcpServeur::SignalerChangementTraitementLong(bool etat, int genre, int32_t identConnexion) {
  TCommunicationTcp::SignalerChangementTraitementLong(etat, genre, identConnexion);
  // Kind 3 is a request from a connection, which can alter the total over all of them. The
  // recalculation itself uses kind 2, so it does not come back through this branch.
  if (genre == 3) RecalculerTraitementLongGlobal();
}

void TCommunicationTcpServeur::DiffuserTraitementLong(bool etat, const TypeInfosEchange& canal) {
  // Active, then an empty requester description (a 200-character wide short string).
  EnvoyerOrdre(canal, CodesOrdres::CM_ETAT_TRAITEMENT_LONG, 0,
               TEcrivainOrdresTcp().U8(etat ? 1 : 0).Zeros(TailleEtatTraitementLong - 1).Octets);
}

// The global state is on as long as at least one logged-in connection has its mark set. With A and
// B both marked, A's end leaves it on, and B's turns it off. A mark on a connection that is not
// logged in counts for nothing.
void TCommunicationTcpServeur::RecalculerTraitementLongGlobal() {
  if (!FConnexions) return;
  bool etat = false;
  for (uint32_t numero : FConnexions->ListeNumerosArticles()) {
    const TypeClientIP& c = FConnexions->Ref(numero);
    if (c.EstLogue() && c.TraitementLongEnCours) etat = true;
  }
  ChangerTraitementLong(etat, 2, 0);
}

// --- The login sequence's answers ---------------------------------------------------------------

void TCommunicationTcpServeur::EnvoyerReponseIdentification(
    int32_t identConnexion, uint8_t genreUtilisateur, uint32_t identUtilisateur, uint32_t identEtendu, uint8_t resultat,
    bool avecLogin, const TypeLoginCrypte& login, const TypeMotDePasseCrypte& motDePasse,
    const TypeLoginCrypte& loginEtendu, const TypeMotDePasseCrypte& motDePasseEtendu) {
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexion(identConnexion, numero, client)) return;
  // A new challenge is drawn for each answer and stored in the connection before sending, so the
  // record already holds it when the peer replies. The peer receives it only in encrypted form.
  const QByteArray challenge = TSingletonCryptographieMS::OctetsAleatoires(16);
  // The count is the size of the destination, which therefore must not exceed the 16 bytes drawn
  // above.
  std::memcpy(client.Challenge.data(), challenge.constData(), client.Challenge.size());
  FConnexions->Modifier(numero, client);
  // The key material comes from the arguments, not from the connection, unlike in
  // EnvoyerReponseAuthentification.
  TChiffreurClientServeur chiffreur(login, motDePasse, loginEtendu, motDePasseEtendu);
  TEcrivainOrdresTcp e;
  e.U8(genreUtilisateur).Zeros(3).U32(identUtilisateur);
  if (avecLogin) e.Brut(client.Login);
  else e.Zeros(int(sizeof(TypeLoginCrypte)));
  e.U32(identEtendu).U8(resultat).Zeros(1).Bloc(chiffreur.Chiffrer(challenge));
  EnvoyerOrdre(GetCanalUnique(identConnexion), CodesOrdres::CM_REPONDRE_IDENTIFICATION, 0, e.Octets);
}

void TCommunicationTcpServeur::EnvoyerReponseAuthentification(int32_t identConnexion, uint8_t resultat, bool cleEnClair,
                                                              TypeChaineCourte60& cleSession,
                                                              const QByteArray& preuve32) {
  uint32_t numero = 0;
  TypeClientIP client;
  // A proof of any other length would shift all that follows it in the frame. Nothing is sent
  // then, and cleSession is left as the caller had it.
  if (!LireConnexion(identConnexion, numero, client) || preuve32.size() != 32) return;
  // The caller gets the new session key through this reference, as the frame below carries it
  // encrypted.
  cleSession = TypeChaineCourte60(TCustomCodage::GetRandomString(60, false, true, true));
  // The field is filled in both cases and keeps its size: with the session key itself if
  // cleEnClair is set, otherwise with another random string unrelated to it.
  const TypeChaineCourte60 autre(cleEnClair ? cleSession.Texte()
                                            : TCustomCodage::GetRandomString(60, false, true, true));
  // The short string is taken as a whole record, not just its characters, so the peer has to
  // decrypt it into the same layout.
  const QByteArray cle(reinterpret_cast<const char*>(&cleSession), sizeof cleSession);
  // The credentials are read from the connection, so they must have been stored there before this
  // call.
  TChiffreurClientServeur chiffreur(client.Login, client.MotDePasse, client.LoginEtendu, client.MotDePasseEtendu);
  const QByteArray bloc = chiffreur.Chiffrer(cle);
  TEcrivainOrdresTcp e;
  // These fields take 1 + 1 + 2 + 4 + 4 = 12 bytes, so the proof begins at offset 12 and ends at
  // 43.
  e.U8(resultat).U8(client.GenreUtilisateur).Zeros(2).U32(client.IdentUtilisateur).U32(client.IdentEtendu);
  // The encrypted block is preceded by its length, because its size depends on the cipher and the
  // reader could not find its end otherwise.
  e.Bloc(preuve32).Brut(autre).Zeros(2).U32(uint32_t(bloc.size())).Bloc(bloc).Zeros(2);
  EnvoyerOrdre(GetCanalUnique(identConnexion), CodesOrdres::CM_REPONDRE_AUTHENTIFICATION, 0, e.Octets);
}

// The frame is 8 bytes long: four for the profile, one for the status and three zeros that fill up
// the last word.
void TCommunicationTcpServeur::TransmettreLogin(uint32_t identProfilServeur, int32_t connexionCible,
                                                uint8_t statutDemande) {
  EnvoyerOrdre(GetCanalUnique(connexionCible), CodesOrdres::CM_DEMANDER_LOGIN, 0,
               TEcrivainOrdresTcp().U32(identProfilServeur).U8(statutDemande).Zeros(3).Octets);
}

void TCommunicationTcpServeur::EnvoyerReponseLogin(int32_t identConnexion, uint8_t statut, uint8_t resultat) {
  EnvoyerOrdre(GetCanalUnique(identConnexion), CodesOrdres::CM_REPONDRE_LOGIN, 0,
               TEcrivainOrdresTcp().U8(statut).U8(resultat).Octets);
}

void TCommunicationTcpServeur::EnvoyerIdentConnexion(int32_t identConnexion, uint32_t v1, uint32_t v2, uint32_t v3,
                                                     uint32_t v4) {
  EnvoyerOrdre(GetCanalUnique(identConnexion), CodesOrdres::CM_REPONDRE_IDENT_CONNEXION, 0,
               TEcrivainOrdresTcp().U32(v1).U32(v2).U32(v3).U32(v4).Octets);
}
