#pragma once
// TypeClientIP: what a transport knows of one connection or present peer.
// Kept in Xi tables (TablesClients.h) and updated by reading a copy,
// changing it and writing it back under the same number. In memory only:
// the record never travels.
//
// SocketClient is the POSIX descriptor of a direct TCP connection (-1 for
// UDP peers and for peers behind an intermediary). The two buffers are
// shared by the copies of a record (counted references) and released with
// the last one. The inactivity timer is the transport's (not owned).

#include <netinet/in.h>

#include <QString>
#include <array>
#include <cstdint>

#include "foundation/dates/DateTime.h"
#include "network/adresses/Protocole.h"
#include "network/trames/EnvoiHost.h"
#include "network/trames/InfosFluxDonnees.h"
#include "platform/crypto/Cryptage.h"
#include "serialisation/chainescourtes/NetVersion.h"
#include "userbase/gestion/StatutConnection.h"

class QTimer;
class TBufferDynamique;

// Logged in: a status below DemandeModif.
inline bool EstLogue(TypeStatutConnection statut) {
  return uint8_t(statut) < uint8_t(TypeStatutConnection::DemandeModif);
}

enum class TypeModeDeLogin : uint8_t { ML_ModeAdministratif = 0, ML_ModeEnseignant, ML_VieScolaire };
enum class TypeGenreBaseDemandee : uint8_t {
  GBD_Nul = 0,
  GBD_BasePubliee,
  GBD_BaseAnneePrecedente,
  GBD_BaseArchive,
  GBD_BaseSauvegarde
};

struct TypeInfosTransfertFichier {
  uint32_t Taille = 0;
  uint32_t NbRecu = 0;
};

using TypeChallenge = std::array<uint8_t, 16>;
using TypeMasqueCryptage = std::array<uint8_t, 16>;

// A counted reference to a buffer: copies share it, the last one releases it.
class TRefBuffer {
 public:
  TRefBuffer() = default;
  static TRefBuffer Nouveau();
  TRefBuffer(const TRefBuffer& autre);
  TRefBuffer& operator=(const TRefBuffer& autre);
  ~TRefBuffer();
  TBufferDynamique* get() const { return FBuffer; }
  TBufferDynamique* operator->() const { return FBuffer; }
  explicit operator bool() const { return FBuffer != nullptr; }

 private:
  TBufferDynamique* FBuffer = nullptr;
};

struct TypeClientIP {
  sockaddr_in Adresse{};
  TypeGenreProcess GenreClient = TypeGenreProcess::GP_Inconnu;
  TypeProduitBrenmoor GenreProduit = TypeProduitBrenmoor::PBR_NONASSIGNE;
  QString Host;
  TypeNetVersion Version;
  int SocketClient = -1;
  bool ConnexionPrete = false;
  int32_t IdentConnexion = 0;
  int32_t IdentConnexionParent = 0;
  int32_t IdentConnexionServeur = 0;
  uint32_t IdentEtendu = 0;
  uint32_t IdentProfilServeur = 0;
  TypeDefinitionProtocole Proto = TypeDefinitionProtocole::TCP;
  TypeStatutConnection Statut = TypeStatutConnection::NonAutorise;
  bool EnService = false;
  uint8_t GenreUtilisateur = 0;
  uint32_t IdentUtilisateur = 0;
  TypeModeDeLogin ModeDeLogin = TypeModeDeLogin::ML_ModeAdministratif;
  TypeLoginCrypte Login;
  TypeMotDePasseCrypte MotDePasse;
  TypeLoginCrypte LoginEtendu;
  TypeMotDePasseCrypte MotDePasseEtendu;
  TDateTime HeureConnexion = 0;
  TypeInfosTransfertFichier InfosReceptionFichier;
  TypeInfosTransfertFichier InfosEmissionFichier;
  bool TraitementLongEnCours = false;
  TypeGenreBaseDemandee GenreBaseDemandee = TypeGenreBaseDemandee::GBD_Nul;
  QString StrIdentiteClient;
  QString StrBaseDemandee;
  std::array<TRefBuffer, 2> BuffersCommunication;  // 0 emission, 1 reception
  uint32_t NbEchecsConnexionConsecutifs = 0;
  uint32_t NbEchecsConnexionTotal = 0;
  QTimer* TimerInactivite = nullptr;
  TypeInfosFluxDonnees InfosFluxDonnees{};
  TypeChallenge Challenge{};
  TypeMasqueCryptage Masque{};
  int32_t NbRequetesHttpEnCours = 0;
  int32_t NbReponsesHttpEnAttente = 0;
  bool PointsBlackListageConnexionARecuperer = false;
  int64_t TicksActivite = 0;  // the last reception (monotonic clock), for the inactivity delay

  bool EstLogue() const { return ::EstLogue(Statut); }
  static const TTypeInfo* InfoType();
};

// A new record: ready, created now, not authorised, credentials emptied,
// both flows clear, its two buffers made.
TypeClientIP NouveauClientIP(const sockaddr_in& adresse, int32_t identConnexion, TypeDefinitionProtocole proto);

// A server that the TCP server connects to itself.
struct TypeClientAContacter {
  TypeChaineCourte60 Adresse;  // host name or dotted address
  TypeChaineCourte32 Port;     // port number or service name
  TypeChaineCourte48 Nom;
  uint32_t IdentConnexion = 0;
  bool CnxEnCours = false;
  int Socket = -1;         // the descriptor of the connection attempt, -1 when none
  intptr_t WinSocket = 0;  // the transport's handle of that connection, 0 when none
  static const TTypeInfo* InfoType();
};
