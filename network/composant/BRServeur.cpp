/*
 * Wires the two transports of a server to one blacklist and to its handlers, takes connections
 * through identification, authentication and login, then runs the orders of those whose login was
 * granted. The state of a connection is in the TCP transport's table: handlers read a copy, change
 * it and write it back, so a change that is not written is lost. Authentication needs the
 * challenge that only a successful identification leaves, and order authorisation reads the status
 * that login settles. Orders and login requests open a commit group, and the answers to executed
 * orders wait until it is durable.
 */
#include "network/composant/BRServeur.h"

#include <QBuffer>

#include "database/fichiers/SynchronisationGroupee.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/CodageOctets.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/ObjetPossede.h"
#include "network/chiffrement/ChiffreurClientServeur.h"
#include "network/composant/TextesComposant.h"
#include "network/interlocuteurs/InterlocuteursReseau.h"
#include "network/login/IdentificationLogin.h"
#include "network/ordres/CodesOrdres.h"
#include "network/tcp/CodageAleatoire.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/metainfo/MetaInfo.h"
#include "serialisation/ordres/CommandesReseau.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/gestion/MotDePasseSuperviseur.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {

// The lock is held for the whole lookup. A name that is registered but does not describe a class
// gives false, just like an unknown name.
bool EstClasseRecenseeServeur(const QString& nom) {
  TVerrouMetaInfo verrou;
  return QueryInterfacePtr<IMetaInfoClasse>(TSingletonMetaInfo::GetMetaInfoParNom(nom).get()) != nullptr;
}

// The exception order carrying `message`, serialised as an answer.
QByteArray ReponseExceptionServeur(IInterlocuteur* interlocuteur, const QString& message) {
  // The interlocutor may be null here: the order is still built, and the serialisation context
  // below is then null as well.
  TObjetPossede<TOrdreDeclencherException> ordre =
      CreerPossede<TOrdreDeclencherException>(interlocuteur, Exception(message));
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  {
    // The formatter lives in its own block so that it is destroyed before the buffer is read.
    // Nothing it may still write on destruction can then be missing from the returned bytes.
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
    IInterface* contexte = interlocuteur ? interlocuteur->GetInterfaceAssociee().get() : nullptr;
    f->SetContexteSerialisation(QueryInterfacePtr<IContexteSerialisation>(contexte).get());
    f->EcrireObjetClasse(ordre->AsInterface(), TFSModeReponse::Classe());
  }
  return tampon.data();
}

// Sets the connected-user context for one order and sets the previous one back.
class TContexteOrdreServeur {
 public:
  // Saves the current state before changing anything, so the destructor can set it back even when
  // the order throws. With a null context both ends do nothing and the order runs without a
  // switched user.
  TContexteOrdreServeur(IGestionUtilisateurConnecte* gestion, const TypeClientIP& client) : FGestion(gestion) {
    if (!FGestion) return;
    FGestion->GetEtat(FStatut, FGenre, FIdent, FIdentEtendu);
    uint32_t ident = client.IdentUtilisateur;
    switch (client.GenreClient) {
      case TypeGenreProcess::GP_Serveur:
      case TypeGenreProcess::GP_ServeurHttp:
      case TypeGenreProcess::GP_Relais:
        // The supervisor's identifier is not known here: the context is switched to the supervisor
        // just to read it. The SetEtat after the switch then sets the final state, which combines
        // that identifier with the status, user kind and extended identifier of the connection.
        FGestion->SetSuperviseur();
        ident = FGestion->GetIdentUtilisateur();
        break;
      default: break;
    }
    FGestion->SetEtat(client.Statut, client.GenreUtilisateur, ident, client.IdentEtendu);
  }
  ~TContexteOrdreServeur() {
    if (FGestion) FGestion->SetEtat(FStatut, FGenre, FIdent, FIdentEtendu);
  }
  // A copy would set the saved state back a second time, possibly over the context of a later
  // order.
  TContexteOrdreServeur(const TContexteOrdreServeur&) = delete;
  TContexteOrdreServeur& operator=(const TContexteOrdreServeur&) = delete;

 private:
  IGestionUtilisateurConnecte* FGestion;
  TypeStatutConnection FStatut = TypeStatutConnection::NonAutorise;
  uint8_t FGenre = 0;
  uint32_t FIdent = 0, FIdentEtendu = 0;
};

// Statuses 0, 1 and 2 count as granted; from 3 upwards the connection is still asking or has been
// refused. TraiterDemandeLogin relies on the same limit.
bool EstStatutAccordeServeur(TypeStatutConnection statut) { return uint8_t(statut) < 3; }

}  // namespace

// The events are declared before the transports receive a pointer to the blacklist. That pointer
// and the lambdas capturing this are why the destructor releases the transports before the members
// go. InitialiserPorts is resolved to this class's version here, whatever the derived class, and
// finds both kept ports still empty.
TBRServeur::TBRServeur() {
  FBlackListage.DeclarerEvenement("Connexion", false, true, 25, 0);
  FBlackListage.DeclarerEvenement("IdentificationMachine", true, false, 25, 0);
  FBlackListage.DeclarerEvenement("Identification", true, true, 100, 0);
  FBlackListage.DeclarerEvenement("Authentification", true, true, 330, 25);
  FBlackListage.DeclarerEvenement(EvenementEchangeDonnees, true, true, 500, 0);
  SetTransportUdp(std::make_unique<TCommunicationUdpServeur>());
  SetTransportTcp(std::make_unique<TCommunicationTcpServeur>());
  GetTransportUdp()->BlackListage = &FBlackListage;
  GetTransportTcp()->BlackListage = &FBlackListage;
  for (TCommunicationIp* t : {static_cast<TCommunicationIp*>(GetTransportUdp()),
                              static_cast<TCommunicationIp*>(GetTransportTcp())})
    t->SurRemplirHostServeur = [this](TCommunicationIp*, int32_t identConnexion, TypeEnvoiHostServeur& host) {
      // The port is set first so that RemplirHost may replace it. The profile identifier is set
      // last, so the callback cannot change it.
      host.PortTCP = GetTransportTcp()->GetPortEcoute();
      if (RemplirHost) RemplirHost(identConnexion, host);
      host.IdentProfilServeur = GetIdentProfilServeur();
    };
  GetTransportUdp()->SurChangementClientsPresents = [this](TCommunicationUdpServeur*) {
    if (SurChangementClientsPresents) SurChangementClientsPresents(this);
    Publier(TypeEvenementClientServeur::ECS_OnChangementClientsPresents);
  };
  GetTransportTcp()->SurChangementClientsConnectes = [this](uint32_t profil,
                                                            TypeGenreChangementClientsConnectes changement,
                                                            int32_t identConnexion) {
    // Goes through the virtual method rather than straight to the callback, so a derived class can
    // step in.
    SurChangementClientsConnectesTcp(profil, changement, identConnexion);
  };
  SetGenreProcess(TypeGenreProcess::GP_Serveur);
  InitialiserPorts();
}

// The direct callback runs before the published event. The change kind is published as an int so
// that it fits in a QVariantList.
void TBRServeur::SurChangementClientsConnectesTcp(uint32_t identProfilServeur,
                                                  TypeGenreChangementClientsConnectes changement,
                                                  int32_t identConnexion) {
  if (SurChangementClientsConnectes) SurChangementClientsConnectes(identProfilServeur, changement, identConnexion);
  Publier(TypeEvenementClientServeur::ECS_OnChangementClientsConnectes,
          QVariantList{identProfilServeur, int(changement), identConnexion});
}

// The order matters. The answers queued by TraiterOrdreRecuTcp use GetTransportTcp() without
// testing it, so the group must be synchronised before the transports are released.
TBRServeur::~TBRServeur() {
  // What waits for the sync still leaves while the transports are there.
  FGroupe.Synchroniser();
  // The transports use the blacklist and the communicating object: they go first.
  LibererTransports();
  // It was built on the TCP transport in LierEvenementsTcp, so it has no further use once that
  // transport is released.
  FCommuniquant = nullptr;
}

void TBRServeur::LierEvenementsTcp() {
  TBRClientServeur::LierEvenementsTcp();
  TCommunicationTcpServeur* tcp = GetTransportTcp();
  FCommuniquant = Creer<TCommuniquantTransport>(*tcp, TypeDestinataires::Connexion, 0u);
  tcp->AvantLecture = [this] { FGroupe.SolderSiFait(); };
  // The record is read again for each order rather than remembered, so a status withdrawn by
  // TraiterDemandeLogin blocks the very next order. A connection missing from the table is
  // refused.
  tcp->AutorisationOrdreReseau = [this](int32_t identConnexion, const QString& nomClasse, uint32_t, uint32_t) {
    uint32_t numero = 0;
    TypeClientIP client;
    if (!GetTransportTcp()->LireConnexion(identConnexion, numero, client)) return false;
    if (!EstStatutAccordeServeur(client.Statut)) return false;
    return !SurDemandeExecutionRequete || SurDemandeExecutionRequete(identConnexion, nomClasse);
  };
  using namespace std::placeholders;
  // The four login handlers below return true in every case, refusals and lost connections
  // included. A refusal reaches the peer through the code in the answer, not through the return
  // value.
  tcp->DeclarerOrdre(CodesOrdres::CM_DEMANDER_IDENTIFICATION, QStringLiteral("CM_DEMANDER_IDENTIFICATION"), 1, 501,
                     std::bind(&TBRServeur::TraiterDemandeIdentification, this, _1, _2, _3, _4, _5));
  tcp->DeclarerOrdre(CodesOrdres::CM_DEMANDER_AUTHENTIFICATION, QStringLiteral("CM_DEMANDER_AUTHENTIFICATION"), 0, 800,
                     std::bind(&TBRServeur::TraiterDemandeAuthentification, this, _1, _2, _3, _4, _5));
  tcp->DeclarerOrdre(CodesOrdres::CM_DEMANDER_LOGIN, QStringLiteral("CM_DEMANDER_LOGIN"), 8, 8,
                     std::bind(&TBRServeur::TraiterDemandeLogin, this, _1, _2, _3, _4, _5));
  tcp->DeclarerOrdre(CodesOrdres::CM_ANNULER_LOGIN, QStringLiteral("CM_ANNULER_LOGIN"), 0, 0,
                     std::bind(&TBRServeur::TraiterAnnulationLogin, this, _1, _2, _3, _4, _5));
  tcp->SurReceptionOrdreReseau = [this](TCommunicationTcp*, const sockaddr_in&, const TypeInfosEchange& canal,
                                        const QString& nomClasse, uint32_t, uint32_t identInterlocuteur,
                                        const QByteArray& ordre) {
    SurReceptionOrdreTcp(canal, nomClasse, identInterlocuteur, ordre);
  };
}

// One refusal covers two cases: the class is not registered, or TraiterOrdreRecuTcp found nobody
// to take the order. The refusal is built on a fresh interlocutor for this single connection,
// because InterlocuteurRecepteur may have returned none.
void TBRServeur::SurReceptionOrdreTcp(const TypeInfosEchange& canal, const QString& nomClasse,
                                      uint32_t identInterlocuteur, const QByteArray& ordre) {
  if (canal.Genre != TypeGenreEchange::GE_Unique) return;
  if (EstClasseRecenseeServeur(nomClasse) && TraiterOrdreRecuTcp(canal, identInterlocuteur, ordre)) return;
  IPtr<IInterlocuteur> unique = CreerInterlocuteurClientUnique(int32_t(identInterlocuteur), FCommuniquant.get(),
                                                               TypeDefinitionProtocole::TCP, canal.IdentConnexion);
  RepondreException(canal.IdentConnexion, unique.get(), ChargerChaine(Serveur_RS_RetransmissionImpossible));
}

// Returns false only before anything has run, which lets the caller send its refusal without
// risking a second answer. From the connection check onwards it returns true, even when no answer
// is sent.
bool TBRServeur::TraiterOrdreRecuTcp(const TypeInfosEchange& canal, uint32_t identInterlocuteur,
                                     const QByteArray& ordre) {
  IPtr<IInterlocuteur> interlocuteur =
      InterlocuteurRecepteur ? InterlocuteurRecepteur(canal.IdentConnexion, identInterlocuteur)
                             : CreerInterlocuteurClientUnique(int32_t(identInterlocuteur), FCommuniquant.get(),
                                                              TypeDefinitionProtocole::TCP, canal.IdentConnexion);
  // An interlocutor that is itself to be retransmitted is not served here; the caller answers it
  // with the exception.
  if (!interlocuteur || QueryInterfacePtr<IInterlocuteurARetransmettre>(interlocuteur.get())) return false;
  uint32_t numero = 0;
  TypeClientIP client;
  // The connection has gone since the order was authorised: there is nobody to answer, so true
  // keeps the caller from sending an exception.
  if (!GetTransportTcp()->LireConnexion(canal.IdentConnexion, numero, client)) return true;
  TReceptionOrdre reception;
  // Opened before the order runs, so that what the order writes belongs to the group whose sync
  // releases its answer.
  FGroupe.Ouvrir();
  {
    // The process's connected-user context when none was given.
    IPtr<IGestionUtilisateurConnecte> gestion =
        FGestionUtilisateur ? IPtr<IGestionUtilisateurConnecte>(FGestionUtilisateur)
                            : GetService<IGestionUtilisateurConnecte>();
    // Declared after gestion, hence destroyed before it: the previous state is set back while the
    // context object is still held. The block also ends before the stop and answer steps, which
    // therefore run in the previous context.
    TContexteOrdreServeur contexte(gestion.get(), client);
    // The allow-list is chosen from the record just read, so a status lost since the authorisation
    // already narrows the classes accepted.
    reception = TraiterRequeteOrdre(
        ordre, interlocuteur.get(), uint32_t(canal.IdentConnexion),
        FOrdresAutorises.Classes(uint8_t(client.GenreClient), EstStatutAccordeServeur(client.Statut)));
  }
  if (reception.ArretServeur) {
    // The peer gets no answer: what it asked may not be on disk.
    GestionExceptionArretServeur(QStringLiteral("DeserialiserEtGererOrdreReseauTcp"));
    return true;
  }
  // The answers of a sync go after its replication orders: a peer's copy is
  // current when the answer that ends its call arrives.
  if (reception.Repondre)
    SynchronisationGroupee::ApresDurable(
        [this, ident = canal.IdentConnexion, reponse = reception.Reponse] {
          // Runs later, when canal and reception no longer exist, hence the captured copies of the
          // identifier and the answer. The channel is looked up at sending time for the same
          // reason.
          GetTransportTcp()->RepondreOrdreReseau(GetTransportTcp()->GetCanalUnique(ident),
                                                 TypeChaineCourte128(NomClasseOrdreSerialise(reponse)), reponse);
        },
        SynchronisationGroupee::TypeRangAction::EnDernier);
  return true;
}

void TBRServeur::EnregistrerEvenementDirect(const TypeClientIP& client, const QString& evenement, bool echec,
                                            const QString& raison) {
  // A direct connection is its own parent. One behind an intermediary, say connection 7 with
  // parent 3, records nothing, so its failures are not counted against an address.
  if (client.IdentConnexionParent != client.IdentConnexion) return;
  FBlackListage.EnregistrerResultatEvenement(evenement, AdresseEnTexte(client.Adresse), client.Host, echec, raison);
}

// Checks the request against the user base and stores the identity found in the connection's
// record. The code starts as a refusal and only a full match changes it; the tests below take 0 as
// success.
bool TBRServeur::TraiterDemandeIdentification(const sockaddr_in& adresse, const TypeInfosEchange& canal, uint32_t,
                                              const void* p, uint32_t n) {
  TCommunicationTcpServeur* tcp = GetTransportTcp();
  uint32_t numero = 0;
  TypeClientIP client;
  if (!tcp->LireConnexion(canal.IdentConnexion, numero, client)) {
    // Without a record there is no connection to examine, so the failure is charged to the address
    // the request came from.
    FBlackListage.EnregistrerResultatEvenement(QStringLiteral("Identification"), AdresseEnTexte(adresse), QString(),
                                               true, QStringLiteral("Connexion perdue (?) lors de l'identification"));
    return true;
  }
  uint8_t code = CodesLogin::LoginInconnu;
  TResultatIdentification r;
  const QByteArray charge(static_cast<const char*>(p), qsizetype(n));
  // After ten consecutive failures the base is no longer consulted. With a count of 9 a request is
  // still examined; if it fails the count becomes 10, and the next one is refused at once, even
  // with a correct login.
  if (client.NbEchecsConnexionConsecutifs < 10 && FBase &&
      IdentifierClient(*FBase, client.GenreClient, client.IdentProfilServeur, charge, r)) {
    client.ModeDeLogin = TypeModeDeLogin(uint8_t(charge[0]));
    client.Login = r.Login;
    client.MotDePasse = r.MotDePasse;
    client.LoginEtendu = r.LoginEtendu;
    client.MotDePasseEtendu = r.MotDePasseEtendu;
    client.GenreUtilisateur = r.GenreUtilisateur;
    client.IdentUtilisateur = r.IdentUtilisateur;
    client.IdentEtendu = r.IdentEtendu;
    client.Masque = r.Masque;
    client.StrIdentiteClient = r.StrIdentiteClient;
    code = CodesLogin::LoginOk;
  }
  EnregistrerEvenementDirect(client, QStringLiteral("Identification"), code != 0, QStringLiteral("Identification"));
  if (code != 0 && client.NbEchecsConnexionConsecutifs < 10) ++client.NbEchecsConnexionConsecutifs;
  // Stored before the answer is sent, so that the sending works with the new identity in the
  // table.
  tcp->EcrireConnexion(numero, client);
  tcp->EnvoyerReponseIdentification(canal.IdentConnexion, client.GenreUtilisateur, client.IdentUtilisateur,
                                    client.IdentEtendu, code, client.IdentConnexionParent != client.IdentConnexion,
                                    client.Login, client.MotDePasse, client.LoginEtendu, client.MotDePasseEtendu);
  // The local copy dates from before the answer. Reading the record again keeps whatever the
  // sending changed in it, and skips the step if the connection has gone.
  if (code != 0 && tcp->LireConnexion(canal.IdentConnexion, numero, client)) {
    // Only a successful identification opens an authentication.
    client.Challenge = {};
    tcp->EcrireConnexion(numero, client);
  }
  return true;
}

// Applies only to user kind 0 with a non-zero identifier. Record number 0 means not found, and the
// record's existence is checked before Ref touches it. Without a base the answer is false.
bool TBRServeur::SuperviseurSansMotDePasseIdentifie(const TypeClientIP& client) const {
  if (!FBase || client.GenreUtilisateur != 0 || !client.IdentUtilisateur) return false;
  TXiUtilisateur& table = FBase->Utilisateurs();
  const uint32_t numero = table.NumeroParIdent(client.IdentUtilisateur);
  return numero && table.ArticleExiste(numero) && SuperviseurSansMotDePasseRefuse(table.Ref(numero));
}

// Decrypts the peer's proof with the credentials stored at identification, checks it against the
// challenge, then answers and switches the flows to encryption. A refusal for a missing
// identification, a failed decryption or a wrong proof looks the same to the peer.
bool TBRServeur::TraiterDemandeAuthentification(const sockaddr_in& adresse, const TypeInfosEchange& canal, uint32_t,
                                                const void* p, uint32_t n) {
  TCommunicationTcpServeur* tcp = GetTransportTcp();
  uint32_t numero = 0;
  TypeClientIP client;
  if (!tcp->LireConnexion(canal.IdentConnexion, numero, client)) {
    // The connection identifier leads nowhere, so the record is searched by address, only to
    // record the failure.
    if (tcp->LireConnexionParAdresse(adresse, numero, client))
      EnregistrerEvenementDirect(client, QStringLiteral("Authentification"), true, QStringLiteral("cas bizarre ..."));
    return true;
  }
  // Stays at -1 if the size cannot be computed, so an exception ends in the same size refusal
  // below.
  int64_t taille = -1;
  try {
    taille = TChiffreurClientServeur::TailleApresDechiffrement(p, n);
  } catch (const Exception&) {}
  // The clear text is exactly 48 bytes: 32 of proof, then 16 that are sent back in another form on
  // success. Any other size is recorded as a data exchange failure and gets no answer.
  if (taille != 48) {
    EnregistrerEvenementDirect(client, QString::fromUtf8(EvenementEchangeDonnees), true,
                               QStringLiteral("Taille erronée des paramètres d'authentification"));
    return true;
  }
  // An all-zero challenge means that no identification succeeded, or that the challenge has
  // already been used.
  const bool identifie = client.Challenge != TypeChallenge{};
  std::array<uint8_t, 48> clair{};
  TChiffreurClientServeur chiffreur(client.Login, client.MotDePasse, client.LoginEtendu, client.MotDePasseEtendu);
  // Zeroing drops any partial output of a failed decryption before the proof is taken from the
  // buffer.
  if (!identifie || !chiffreur.TryDechiffrer(p, n, clair.data(), int64_t(clair.size()))) clair.fill(0);
  TypeOctets32 preuve{};
  std::copy_n(clair.begin(), 32, preuve.begin());
  bool succes = identifie && VerifierOctets(client.Challenge, client.Masque, preuve);
  // A supervisor without password gets the refusal of a wrong one.
  if (succes && SuperviseurSansMotDePasseIdentifie(client)) {
    succes = false;
    JournaliserSuperviseurSansMotDePasse(
        QStringLiteral("connexion %1 de %2").arg(client.IdentConnexion).arg(AdresseEnTexte(client.Adresse)));
  }
  // One attempt per challenge.
  client.Challenge = {};
  // Passed empty to the answer; what it holds after the successful answer becomes the key of the
  // connection's flows.
  TypeChaineCourte60 cle;
  if (!succes) {
    ++client.NbEchecsConnexionConsecutifs;
    // Writes the raised failure count and the cleared challenge together: a new try needs a new
    // identification, which is itself refused once the count reaches 10.
    tcp->EcrireConnexion(numero, client);
    EnregistrerEvenementDirect(client, QStringLiteral("Authentification"), true, QStringLiteral("Authentification"));
    tcp->EnvoyerReponseAuthentification(canal.IdentConnexion, CodesLogin::MotDePasseIncorrect, false, cle,
                                        QByteArray(32, '\0'));
    return true;
  }
  // Bytes 32 to 47 of the clear text are spread over 32 bytes with the connection's mask and
  // returned, which shows the peer that its message was decrypted.
  TypeOctets16 fin{};
  std::copy_n(clair.begin() + 32, 16, fin.begin());
  TypeOctets32 bloc{};
  DisperserOctets(fin, client.Masque, bloc);
  // The flag makes this success count once: it is cleared before the record is written, so later
  // authentications on the connection do not record it again.
  if (client.PointsBlackListageConnexionARecuperer) {
    EnregistrerEvenementDirect(client, QStringLiteral("Authentification"), false, QStringLiteral("Authetification"));
    client.PointsBlackListageConnexionARecuperer = false;
  }
  tcp->EcrireConnexion(numero, client);
  // The key in clear goes only to a connection behind an intermediary whose own flows are encrypted.
  bool cleEnClair = false;
  uint32_t numeroParent = 0;
  TypeClientIP parent;
  if (client.IdentConnexionParent != client.IdentConnexion &&
      tcp->LireConnexion(client.IdentConnexionParent, numeroParent, parent))
    cleEnClair = parent.InfosFluxDonnees[FluxEmission].Mode == TypeModeFlux::Chiffre;
  // Sent before the flows switch to encryption. The peer gets the key from this answer and could
  // not read it if it were already encrypted with that key.
  tcp->EnvoyerReponseAuthentification(canal.IdentConnexion, CodesLogin::LoginOk, cleEnClair, cle,
                                      QByteArray(reinterpret_cast<const char*>(bloc.data()), 32));
  // Read again because the sending may have changed the record or lost the connection; the older
  // copy would overwrite those changes.
  if (!tcp->LireConnexion(canal.IdentConnexion, numero, client)) return true;
  for (TypeInfosFlux& f : client.InfosFluxDonnees) {
    f.Mode = TypeModeFlux::Chiffre;
    f.Cle = cle;
  }
  tcp->EcrireConnexion(numero, client);
  return true;
}

bool TBRServeur::TraiterDemandeLogin(const sockaddr_in& adresse, const TypeInfosEchange& canal, uint32_t, const void* p,
                                     uint32_t n) {
  TCommunicationTcpServeur* tcp = GetTransportTcp();
  uint32_t numero = 0;
  TypeClientIP client;
  // Eight bytes are required, of which five are read: a little-endian profile number, then the
  // requested status. Bytes 02 00 00 00 04 ask for status 4 on profile 2.
  if (n < 8 || !tcp->LireConnexion(canal.IdentConnexion, numero, client)) return true;
  FGroupe.Ouvrir();  // the answer leaves at the end of the turn
  const auto* octets = static_cast<const uint8_t*>(p);
  const uint32_t profil = CodageOctets::LireLE<uint32_t>(octets);
  const uint8_t demande = octets[4];
  // The automatic request is shown as a modification request while it is being decided, but
  // DeciderLogin still receives the original value.
  const uint8_t enTravail = demande == uint8_t(TypeStatutConnection::DemandeAutomatique)
                                ? uint8_t(TypeStatutConnection::DemandeModif)
                                : demande;
  // A new request withdraws a granted status at once.
  if (uint8_t(client.Statut) < 3 && enTravail >= 3 && enTravail <= 9) {
    // Written before the decision is taken: a connection with status 1 asking for 4 holds 4 from
    // here on, and its orders are refused until a status is granted again. A requested value
    // outside 3 to 9 leaves the status as it was.
    client.Statut = TypeStatutConnection(enTravail);
    tcp->EcrireConnexion(numero, client);
  }
  TDecisionLogin d;
  if (FBase) {
    d = DeciderLogin(client, profil, demande, *FBase, Verifications);
  } else {
    // Without a user base the decision keeps its default status. It is set on both sides of
    // AnnulerLogin, so the status stored is the one announced to the peer, whatever that call
    // leaves in the record.
    d.Code = CodesLogin::ConnexionRefusee;
    client.Statut = d.Statut;
    AnnulerLogin(client);
    client.Statut = d.Statut;
  }
  if (d.LoginInviteRefuse && client.IdentConnexionParent == client.IdentConnexion)
    BlackListage().EnregistrerResultatEvenement(QStringLiteral("Identification"), AdresseEnTexte(adresse), QString(),
                                                true, QStringLiteral("Login en tant qu'invité"));
  tcp->EcrireConnexion(numero, client);
  tcp->EnvoyerReponseLogin(canal.IdentConnexion, uint8_t(d.Statut), d.Code);
  return true;
}

// Sends no answer. The status left by AnnulerLogin takes effect for later orders once the record
// is written back.
bool TBRServeur::TraiterAnnulationLogin(const sockaddr_in&, const TypeInfosEchange& canal, uint32_t, const void*,
                                        uint32_t) {
  uint32_t numero = 0;
  TypeClientIP client;
  if (!GetTransportTcp()->LireConnexion(canal.IdentConnexion, numero, client)) return true;
  AnnulerLogin(client);
  GetTransportTcp()->EcrireConnexion(numero, client);
  return true;
}

// Sent at once rather than through the commit group, since a refused order has written nothing
// that must first be durable.
void TBRServeur::RepondreException(int32_t identConnexion, IInterlocuteur* interlocuteur, const QString& message) {
  const QByteArray reponse = ReponseExceptionServeur(interlocuteur, message);
  GetTransportTcp()->RepondreOrdreReseau(GetTransportTcp()->GetCanalUnique(identConnexion),
                                         TypeChaineCourte128(NomClasseOrdreSerialise(reponse)), reponse);
}

// The transports stop first, so a missing journal does not prevent the stop. It serves both an
// order that reports the failure and the commit group, which calls it from its own callback.
void TBRServeur::GestionExceptionArretServeur(const QString& operation) {
  DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_ArretFonctionServeur, 0, true);
  IPtr<IJournauxEvenements> journaux;
  if (TryGetJournauxEvenements(journaux) && journaux)
    journaux->Ecrire(QStringLiteral("Base"), ChargerChaine(Serveur_RS_Anomalie), operation,
                     QStringLiteral("GestionExceptionArretServeur"), 1);
}

// Starts only the transports that are wanted and not yet active, so it may be called again. If TCP
// fails, UDP is stopped too, even when it was running before the call. An exception stops both and
// is passed on. With both options off it returns true without starting anything.
bool TBRServeur::ActiverServeur() {
  try {
    if (ActivationUdp && !EstActifUdp() && !GetTransportUdp()->Activer(false)) return false;
    if (ActivationTcp && !EstTcpActif() && !GetTransportTcp()->Activer(false)) {
      GetTransportUdp()->Desactiver(TypeModeDeconnexionApplicatif::MDA_Aucun, false);
      return false;
    }
  } catch (...) {
    DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, false);
    throw;
  }
  return true;
}

QString TBRServeur::GetPortUdpServeur() const { return GetTransportUdp()->Port; }
QString TBRServeur::GetPortTcpServeur() const { return GetTransportTcp()->Port; }

// The first non-empty port is kept for good. After "49300" then "50000" the transport has 50000,
// but InitialiserPorts brings it back to 49300.
void TBRServeur::SetPortUdpServeur(const QString& port) {
  GetTransportUdp()->Port = port;
  if (FPortUdpGarde.isEmpty()) FPortUdpGarde = port;
}

void TBRServeur::SetPortTcpServeur(const QString& port) {
  GetTransportTcp()->Port = port;
  if (FPortTcpGarde.isEmpty()) FPortTcpGarde = port;
}

// The base class sets its own ports first; the kept ones must come after it or they would be
// overwritten.
void TBRServeur::InitialiserPorts() {
  TBRClientServeur::InitialiserPorts();
  if (!FPortUdpGarde.isEmpty()) GetTransportUdp()->Port = FPortUdpGarde;
  if (!FPortTcpGarde.isEmpty()) GetTransportTcp()->Port = FPortTcpGarde;
}

// The base constructor has already initialised the ports. Setting them here, before any caller
// can, makes the default the kept port, so InitialiserPorts returns to it even after another port
// has been set.
TBRServeurControleur::TBRServeurControleur() {
  SetPortUdpServeur(QString::fromLatin1(PortParDefaut));
  SetPortTcpServeur(QString::fromLatin1(PortParDefaut));
  SetGenreProcess(TypeGenreProcess::GP_Serveur);
  SetGenreProduit(TypeProduitBrenmoor::PBR_KV);
  SetCodeProduit(QStringLiteral("KV"));
}
