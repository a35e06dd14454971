#pragma once
// The controller put in service: the user base and the server component,
// until the window and its screens exist.
//
// Demarrer, in order: the user-base manager on "DudEruRA2012.profils" in the program's data
// folder with the controller's instantiator, registered under
// IGestionBaseUtilisateurs and IGestionNetBaseUtilisateurs; the
// connected-user manager (IGestionUtilisateurConnecte); the server component
// TBRServeurControleur on that base, listening as the settings say, with the
// services it gives its logged-in peers (interlocutor 8, where the base's
// services are published, in the interlocutor registry) and the replication
// of the base's changes (IServeurBaseUtilisateurs); the process-wide security parameters
// attached to its blacklist and presence limiter; the messaging-profile
// manager over the settings file (IGestionProfilsMessagerie) and its service
// in interlocutor 8's default list; CreerBase and
// OuvrirBase(True) (a missing file is created with its initial articles; a
// base that does not open raises "problème fichier profils"); while the
// supervisor has no password, its first one from the file that
// KVCONTROLEUR_MOT_DE_PASSE_SPR_FICHIER names (MotDePasseInitialSPR.h; a
// file that cannot be used is journalled and raises); then both
// transports are put in service. A network failure there (a port in use) is
// shown and journalled, the program goes on out of service. Arreter (and
// the destructor) undoes it all in reverse order. Main thread only.

#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>

#include "network/composant/BRServeur.h"
#include "userbase/instanciation/MotDePasseInitialSPR.h"

struct IGestionNetBaseUtilisateurs;
struct IGestionProfilsMessagerie;
struct IGestionUtilisateurConnecte;
struct IGestionnaireInterlocuteurs;
struct IPersistanceParametresApplicatif;
class TMulticastEventsManager;
class TReplicationEnService;
class TServicesServeurControleur;

inline constexpr const char* FichierBaseUtilisateursControleur = "DudEruRA2012.profils";

// Where and on what the server listens. The address is the section
// "CONNEXIONCONTROLEUR" of the settings file, element "AdresseEcoute", a
// dotted IPv4 address (127.0.0.1 when absent; a wrong one is journalled and
// 127.0.0.1 taken). The ports: the options -PortTcp and -PortUdp, else the
// variables KVCONTROLEUR_PORT_TCP and KVCONTROLEUR_PORT_UDP, else the
// server's defaults ("49300"); a number or a service name, "0" any free port.
// The same section bounds the connections not yet logged in: "DelaiLogin"
// (seconds to log in after the connection, 10; 0: no deadline),
// "MaxConnexionsAvantLoginParAdresse" (32) and "MaxConnexionsAvantLogin"
// (256, and at most a quarter of the open-file limit, which the start
// raises to its hard limit); a value that is not a number in range is
// journalled and the default kept.
struct TReglagesEcouteControleur {
  static inline const QString NomSection = QStringLiteral("CONNEXIONCONTROLEUR");
  static inline const QString NomAdresse = QStringLiteral("AdresseEcoute");
  static inline const QString NomDelaiLogin = QStringLiteral("DelaiLogin");
  static inline const QString NomMaxParAdresse = QStringLiteral("MaxConnexionsAvantLoginParAdresse");
  static inline const QString NomMax = QStringLiteral("MaxConnexionsAvantLogin");
  static inline const QString AdresseParDefaut = QStringLiteral("127.0.0.1");
  QString Adresse = AdresseParDefaut;
  QString PortTcp;  // empty: the server's default
  QString PortUdp;
  int DelaiLoginSecondes = int(TCommunicationTcpServeur::DelaiLoginParDefautMs / 1000);
  int MaxAvantLoginParAdresse = TCommunicationTcpServeur::MaxAvantLoginParAdresseParDefaut;
  int MaxAvantLogin = TCommunicationTcpServeur::MaxAvantLoginParDefaut;

  static TReglagesEcouteControleur Lire(IPersistanceParametresApplicatif* parametres);
};

// The phases, for the application that owns the server with its window:
// OuvrirGestion (the managers, registered through `enregistrer`), Brancher
// (the server given: its listening settings, interlocutor 8 with the
// published-base and messaging-profiles services, the replication, IServeur;
// the security parameters and the messaging-profile manager are the
// application's when it registered them), OuvrirBase, Activer. Demarrer
// runs them all on a server of its own.
class TControleurEnService {
 public:
  using TEnregistreur = std::function<void(std::initializer_list<TGUID> guids, IInterface* service)>;

  TControleurEnService(QString dossierDonnees, TMulticastEventsManager* evenements);
  ~TControleurEnService();
  TControleurEnService(const TControleurEnService&) = delete;
  TControleurEnService& operator=(const TControleurEnService&) = delete;

  void Demarrer(const TReglagesEcouteControleur& reglages, IPersistanceParametresApplicatif* parametres);
  void OuvrirGestion(const TEnregistreur& enregistrer = {});
  void Brancher(TBRServeurControleur& serveur, const TReglagesEcouteControleur& reglages,
                IPersistanceParametresApplicatif* parametres, const TEnregistreur& enregistrer = {});
  // Raises "problème fichier profils" when the base does not open.
  void OuvrirBase();
  // The base's file replaced by `fichier` (the manager's RemplacerFichierBase,
  // which makes a new base even when it fails); the base that stands then
  // goes to the server and its services, whatever the outcome. A base whose
  // supervisor has no password gets the first password as at the start; a
  // file of that password that cannot be used is journalled and leaves it
  // without one (the replacement stands).
  bool RemplacerFichierBase(const QString& fichier);
  // Both transports in service; false (journalled, shown) on failure.
  bool Activer();
  void Arreter();

  QString NomFichierBase() const;
  TBRServeurControleur* Serveur() const { return FServeur; }
  IGestionNetBaseUtilisateurs* GestionBase() const { return FGestionBase.get(); }
  TServicesServeurControleur* Services() const { return FServices.get(); }
  // The message of the failed activation, empty when in service.
  const QString& EchecActivation() const { return FEchecActivation; }
  // "TCP 127.0.0.1:49300, UDP 127.0.0.1:49300" (the ports bound), or empty out of service.
  QString DescriptionEcoute() const;
  // What the start, or the last replacement, did of the supervisor's first password.
  TypeMotDePasseInitialSPR MotDePasseSPR() const { return FMotDePasseSPR; }
  // The controller whose server is branched (Brancher to Arreter), else null.
  static TControleurEnService* Branche();

 private:
  // The manager's current base to the server and to its services.
  void BrancherBase();
  // The first password of a supervisor without one; journals and raises an unusable file.
  void DefinirMotDePasseSPR();

  QString FDossierDonnees;
  TMulticastEventsManager* FEvenements;
  IPtr<IGestionNetBaseUtilisateurs> FGestionBase;
  IPtr<IGestionUtilisateurConnecte> FUtilisateurConnecte;
  std::unique_ptr<TBRServeurControleur> FServeurPropre;
  TBRServeurControleur* FServeur = nullptr;
  std::unique_ptr<TServicesServeurControleur> FServices;
  std::unique_ptr<TReplicationEnService> FReplication;  // before the server goes
  bool FServeurPublie = false;
  bool FParametresSecurite = false;
  bool FGestionEnregistree = false;
  IPtr<IGestionProfilsMessagerie> FProfilsMessagerie;
  bool FProfilsPropres = false;
  QString FEchecActivation;
  TypeMotDePasseInitialSPR FMotDePasseSPR = TypeMotDePasseInitialSPR::DejaDefini;
};
