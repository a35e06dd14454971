/*
 * Puts the controller's user base and network server into service and takes them out again.
 * Settings are first read into a plain structure; the managers are then created, the server is
 * wired to them, the base file is opened and handed over, and the transports start last, so that
 * no peer connects before the base is there. The phases run one by one on a server owned
 * elsewhere, or together on one owned here. Flags record which process-wide registrations were
 * made, so that stopping withdraws no others.
 */
#include "controller/demarrage/ControleurEnService.h"

#include <QDir>
#include <algorithm>

#include "controller/demarrage/DossierPrive.h"
#include "foundation/application/LigneDeCommande.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/dates/Format.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "messaging/profils/ServiceProfilsMessagerie.h"
#include "network/adresses/ExceptionsReseau.h"
#include "network/adresses/IPAddress.h"
#include "network/composant/ServeurPublie.h"
#include "network/composant/ServicesServeurControleur.h"
#include "network/replication/ReplicationBaseUtilisateurs.h"
#include "network/securite/ParametreSecuriteClientServeur.h"
#include "network/tcp/SocketsTcp.h"
#include "platform/reglages/PersistanceParametresApplicatif.h"
#include "platform/xml/XMLUtils.h"
#include "serialisation/ordres/Interlocuteur.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/instanciation/InstanciateursBaseUTI.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

RESOURCESTRING(ControleurEnService_RS_ProblemeFichierProfils, "problème fichier profils");
RESOURCESTRING(ControleurEnService_RS_AdresseIncorrecte,
               "Adresse d'écoute incorrecte dans les paramètres (%s) : %s est utilisée");
RESOURCESTRING(ControleurEnService_RS_ActivationImpossible, "Activation du contrôleur impossible");
RESOURCESTRING(ControleurEnService_RS_MotDePasseSPR, "Mot de passe initial du superviseur");
RESOURCESTRING(ControleurEnService_RS_ReglageIncorrect,
               "Réglage %s incorrect dans les paramètres (%s) : %d est utilisé");

namespace {

// Writes under the journals' own category; with no journal service registered the message is
// dropped and the caller carries on.
void JournaliserControleur(const QString& priorite, const QString& titre, const QString& texte) {
  IPtr<IJournauxEvenements> journaux;
  if (TryGetJournauxEvenements(journaux) && journaux)
    journaux->Ecrire(QStringLiteral("Interne"), priorite, titre, texte, 0);
}

// A whole number of the section within [minimum, maximum]; else journalled and `defaut` kept.
int EntierReglage(const TNoeudXML& section, const QString& nom, int minimum, int maximum, int defaut) {
  const QString texte = LireTexteNoeud(section, nom, QString()).trimmed();
  // An absent or blank element is an ordinary case: the default is taken without a journal entry.
  if (texte.isEmpty()) return defaut;
  bool ok = false;
  const int valeur = texte.toInt(&ok);
  // toInt refuses trailing text and overflow. With bounds 0 and 3600, "45" is returned, while
  // "45s", "-1" and "4000" fall through to the warning and the default.
  if (ok && valeur >= minimum && valeur <= maximum) return valeur;
  JournaliserControleur(PrioriteJournal::Avertissement(), TReglagesEcouteControleur::NomSection,
                        Format(ChargerChaine(ControleurEnService_RS_ReglageIncorrect), {nom, texte, defaut}));
  return defaut;
}

// Not owned. Brancher sets it, and a later Brancher on another object replaces it, which is why
// Arreter compares before clearing.
TControleurEnService* ControleurBranche = nullptr;

// A non-empty command-line value wins over the environment variable. When neither is set the
// result is empty, and Brancher then leaves the server's port alone.
QString PortReglage(const QString& option, const char* variable) {
  QString valeur;
  if (TCmdLine::ValeurParam(option, valeur) && !valeur.isEmpty()) return valeur;
  return qEnvironmentVariable(variable);
}

}  // namespace

TReglagesEcouteControleur TReglagesEcouteControleur::Lire(IPersistanceParametresApplicatif* parametres) {
  TReglagesEcouteControleur reglages;
  TNoeudXML section;
  int version = 0;
  bool depuisCopie = false;
  // A null store or a missing section leaves the structure's defaults standing. The ports are read
  // outside this block, since they do not come from the file.
  if (parametres && parametres->LireNoeud(NomSection, section, version, depuisCopie)) {
    const QString adresse = LireTexteNoeud(section, NomAdresse, QString()).trimmed();
    if (EstAdresseIPValide(adresse)) {
      reglages.Adresse = adresse;
    } else if (!adresse.isEmpty()) {
      // Only a non-blank address gets here, and reglages.Adresse still holds the default that the
      // message names.
      JournaliserControleur(
          PrioriteJournal::Avertissement(), NomSection,
          Format(ChargerChaine(ControleurEnService_RS_AdresseIncorrecte), {adresse, AdresseParDefaut}));
    }
    // Zero is accepted for the deadline, whereas the two caps below must lie between 1 and 1048576
    // (1 << 20).
    reglages.DelaiLoginSecondes = EntierReglage(section, NomDelaiLogin, 0, 3600, reglages.DelaiLoginSecondes);
    reglages.MaxAvantLoginParAdresse =
        EntierReglage(section, NomMaxParAdresse, 1, 1 << 20, reglages.MaxAvantLoginParAdresse);
    reglages.MaxAvantLogin = EntierReglage(section, NomMax, 1, 1 << 20, reglages.MaxAvantLogin);
  }
  reglages.PortTcp = PortReglage(QStringLiteral("PortTcp"), "KVCONTROLEUR_PORT_TCP");
  reglages.PortUdp = PortReglage(QStringLiteral("PortUdp"), "KVCONTROLEUR_PORT_UDP");
  return reglages;
}

TControleurEnService::TControleurEnService(QString dossierDonnees, TMulticastEventsManager* evenements)
    : FDossierDonnees(std::move(dossierDonnees)), FEvenements(evenements) {}

// Arreter may already have been called by hand; its steps test pointers and flags that it clears,
// so a second run finds nothing to undo.
TControleurEnService::~TControleurEnService() { Arreter(); }

QString TControleurEnService::NomFichierBase() const {
  return QDir(FDossierDonnees).filePath(QString::fromLatin1(FichierBaseUtilisateursControleur));
}

// OuvrirGestion comes first because Brancher passes the managers on to the server and its
// services. Activer's result is not returned: a caller learns of a network failure from
// EchecActivation. An exception from OuvrirBase leaves what was built so far for Arreter to undo.
void TControleurEnService::Demarrer(const TReglagesEcouteControleur& reglages,
                                    IPersistanceParametresApplicatif* parametres) {
  OuvrirGestion();
  FServeurPropre = std::make_unique<TBRServeurControleur>();
  Brancher(*FServeurPropre, reglages, parametres);
  OuvrirBase();
  Activer();
}

// With no `enregistrer` the services go straight into the process-wide extension dictionary; an
// application passes its own function to register them its way.
void TControleurEnService::OuvrirGestion(const TEnregistreur& enregistrer) {
  const TEnregistreur ajouter = enregistrer ? enregistrer : [](std::initializer_list<TGUID> guids, IInterface* service) {
    TSingletonDictionnaireExtensions::AjouterExtension(guids, service);
  };
  auto* gestion =
      Creer<TGestionBaseUtilisateurs>(Creer<TInstanciateurBaseUTIKVControleur>(GenresBaseUtilisateurs::Controleur),
                                      QString::fromLatin1(FichierBaseUtilisateursControleur), FEvenements);
  FGestionBase = IPtr<IGestionNetBaseUtilisateurs>(gestion);
  {
    // The inner block limits the narrow umask to the making of the folder. A folder that already
    // exists keeps its permissions.
    const TUmaskPrive prive;
    QDir().mkpath(FDossierDonnees);
  }
  // The manager was built with the bare file name; the full path is set before the registration
  // lets others reach it.
  FGestionBase->SetNomFichier(NomFichierBase());
  ajouter({IGestionBaseUtilisateurs::IID, IGestionNetBaseUtilisateurs::IID}, VersIInterface(FGestionBase.get()));
  FGestionEnregistree = true;
  FUtilisateurConnecte = IPtr<IGestionUtilisateurConnecte>(Creer<TGestionUtilisateurConnecte>(FGestionBase.get()));
  ajouter({IGestionUtilisateurConnecte::IID}, VersIInterface(FUtilisateurConnecte.get()));
}

// Needs OuvrirGestion before it, since it hands both managers on. The server is borrowed and must
// stay alive until Arreter. The listening settings are all placed on the transports here, before
// Activer opens them.
void TControleurEnService::Brancher(TBRServeurControleur& serveur, const TReglagesEcouteControleur& reglages,
                                    IPersistanceParametresApplicatif* parametres, const TEnregistreur& enregistrer) {
  FServeur = &serveur;
  ControleurBranche = this;
  FServeur->GetTransportTcp()->AdresseLocale = reglages.Adresse;
  // Connections before login: a deadline, and caps well under the open-file limit.
  const uint64_t limiteFichiers = SocketsTcp::ReleverLimiteDescripteurs();
  TCommunicationTcpServeur* tcp = FServeur->GetTransportTcp();
  // Widened to 64 bits before the product: 10 seconds become 10000 ms.
  tcp->DelaiLoginMs = int64_t(reglages.DelaiLoginSecondes) * 1000;
  tcp->MaxAvantLoginParAdresse = reglages.MaxAvantLoginParAdresse;
  // The total is held to a quarter of the open-file limit, but never under 1. With 256 asked for,
  // a limit of 1024 leaves 256 and a limit of 400 gives 100. A reported limit of 0 leaves the
  // setting as it stands.
  tcp->MaxAvantLogin =
      limiteFichiers
          ? int(std::min<uint64_t>(uint64_t(reglages.MaxAvantLogin), std::max<uint64_t>(limiteFichiers / 4, 1)))
          : reglages.MaxAvantLogin;
  FServeur->GetTransportUdp()->AdresseLocale = reglages.Adresse;
  if (!reglages.PortTcp.isEmpty()) FServeur->SetPortTcpServeur(reglages.PortTcp);
  if (!reglages.PortUdp.isEmpty()) FServeur->SetPortUdpServeur(reglages.PortUdp);
  FServeur->SetGestionUtilisateurConnecte(FUtilisateurConnecte.get());
  // Interlocutor 8 before the base is read: the base is published to it.
  FServices = std::make_unique<TServicesServeurControleur>(*FServeur, FGestionBase.get());
  // The function given to TServeurPublie below keeps a bare pointer into this object, so Arreter
  // withdraws IServeur before destroying the replication.
  FReplication = std::make_unique<TReplicationEnService>(*FServeur);
  // The application and the services reach the server through IServeur.
  IInterface* publie = VersIInterface(static_cast<IServeur*>(Creer<TServeurPublie>(
      *FServeur, [replication = &FReplication->Replication()](int32_t ident, TypeGenreBaseDemandee genre,
                                                            const QString& base) {
        replication->ChangerBaseDemandee(ident, genre, base);
      })));
  if (enregistrer) enregistrer({IServeur::IID}, publie);
  else TSingletonDictionnaireExtensions::AjouterExtension(IServeur::IID, publie);
  // Set whichever way the registration went: Arreter removes IServeur from the dictionary in both
  // cases.
  FServeurPublie = true;

  // Parameters that the application has already installed are kept, and the flag stays false so
  // that Arreter does not clear them.
  if (!GetParametresSecuriteClientServeur()) {
    auto* securite = Creer<TParametreSecuriteClientServeur>(parametres, true);
    DefinirParametresSecuriteClientServeur(securite);
    FParametresSecurite = true;
    // These are addresses of objects inside the server, so Arreter withdraws the parameters before
    // an owned server is destroyed.
    securite->AttacherBlackListes(&FServeur->BlackListage(), &FServeur->GetTransportUdp()->GetLimitationPresence());
    securite->SetDossierJournaux(QStringLiteral("journaux"));
    securite->SetSousDossierConnexions(QStringLiteral("connexions_controleur"));
    securite->Recharger();
    securite->ReglerTimerRapport();
  }

  // The messaging profiles, served to the logged-in peers beside the published-base service.
  FProfilsMessagerie = GetService<IGestionProfilsMessagerie>();
  // A manager already registered is shared; one made here is flagged, so that Arreter unregisters
  // only its own.
  if (!FProfilsMessagerie) {
    FProfilsMessagerie = IPtr<IGestionProfilsMessagerie>(Creer<TGestionProfilsMessagerie>(parametres));
    AjouterService<IGestionProfilsMessagerie>(FProfilsMessagerie.get());
    FProfilsPropres = true;
  }
  PublierServiceProfilsMessagerie(*FServices->Interlocuteur()->GetListeProxiesDefaut(), FProfilsMessagerie.get(),
                                  *FServeur);
}

// The order carries the error handling: the password step needs an open base, and it comes before
// BrancherBase, so an unusable password file throws before the server receives the base.
void TControleurEnService::OuvrirBase() {
  FGestionBase->CreerBase();
  if (!FGestionBase->OuvrirBase(true)) throw Exception(ChargerChaine(ControleurEnService_RS_ProblemeFichierProfils));
  DefinirMotDePasseSPR();
  BrancherBase();
}

// Other exception types pass through without an entry here. When the call throws, FMotDePasseSPR
// keeps its earlier value.
void TControleurEnService::DefinirMotDePasseSPR() {
  try {
    FMotDePasseSPR = DefinirMotDePasseInitialSPR(*FGestionBase->GetBaseXi(), FUtilisateurConnecte.get());
  } catch (const EFichierMotDePasseSPR& e) {
    JournaliserControleur(PrioriteJournal::Anomalie(), ChargerChaine(ControleurEnService_RS_MotDePasseSPR),
                          e.Message());
    throw;
  }
}

// Has to be repeated whenever the manager's base object changes, because the server works on the
// pointer it was last given. Without a server there is nothing to do.
void TControleurEnService::BrancherBase() {
  if (!FServeur) return;
  FServeur->SetBaseUtilisateurs(FGestionBase ? FGestionBase->GetBaseXi() : nullptr);
  if (FServices) FServices->DonnerServeurAuxServices();
}

// False covers two cases: no manager at all, or a manager that reports no replacement.
bool TControleurEnService::RemplacerFichierBase(const QString& fichier) {
  if (!FGestionBase) return false;
  bool remplace = false;
  try {
    remplace = FGestionBase->RemplacerFichierBase(fichier);
  } catch (...) {
    // Without this the server and its services would keep pointing at the base object that the
    // failed call may have discarded.
    BrancherBase();
    throw;
  }
  BrancherBase();
  // A recovered file's supervisor without a password gets the first one, as at the start.
  if (remplace && FGestionBase->GetBaseXi()) {
    try {
      DefinirMotDePasseSPR();
    } catch (const EFichierMotDePasseSPR&) {
      // Journalled; the replacement stands.
    }
  }
  return remplace;
}

TControleurEnService* TControleurEnService::Branche() { return ControleurBranche; }

// A false return gets the general message, a network exception its own text; both then share the
// journalling and display below. Other exceptions reach the caller.
bool TControleurEnService::Activer() {
  // Cleared first, or a retry that succeeds would still find the old message and report failure.
  FEchecActivation.clear();
  try {
    if (!FServeur->ActiverTransports(DrapeauxTransports::Udp | DrapeauxTransports::Tcp))
      FEchecActivation = ChargerChaine(ControleurEnService_RS_ActivationImpossible);
  } catch (const EExceptionReseau& e) {
    FEchecActivation = e.Message();
  }
  if (FEchecActivation.isEmpty()) return true;
  JournaliserControleur(PrioriteJournal::Anomalie(), ChargerChaine(ControleurEnService_RS_ActivationImpossible),
                        FEchecActivation);
  AfficherMessageSimple(true, FEchecActivation, QString(), 3, 8);
  return false;
}

// The transports stop first, so that no peer is served from objects released further down. The
// services and the replication go before the server they refer to, and the managers go last.
void TControleurEnService::Arreter() {
  if (FServeur) FServeur->DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, false);
  if (FParametresSecurite) {
    DefinirParametresSecuriteClientServeur(nullptr);
    FParametresSecurite = false;
  }
  if (FGestionBase) FGestionBase->LibererBase();
  // The manager has just released its base, so the server must not keep a pointer to it.
  if (FServeur) FServeur->SetBaseUtilisateurs(nullptr);
  if (FServeurPublie) TSingletonDictionnaireExtensions::SupprimerExtension(IServeur::IID);
  FServeurPublie = false;
  FReplication.reset();
  FServices.reset();
  if (FProfilsPropres) TSingletonDictionnaireExtensions::SupprimerExtension(IGestionProfilsMessagerie::IID);
  FProfilsPropres = false;
  FProfilsMessagerie = nullptr;
  if (FGestionEnregistree) {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionNetBaseUtilisateurs::IID);
    FGestionEnregistree = false;
  }
  // Does nothing for a server owned elsewhere: only the borrowed pointer is dropped, and that
  // object lives on.
  FServeurPropre.reset();
  FServeur = nullptr;
  if (ControleurBranche == this) ControleurBranche = nullptr;
  FUtilisateurConnecte = nullptr;
  FGestionBase = nullptr;
}

// TCP alone decides whether there is anything to describe; UDP is appended when it is active too.
// The ports come from the transports, so a request for port "0" shows the port actually obtained.
QString TControleurEnService::DescriptionEcoute() const {
  if (!FServeur || !FServeur->EstTcpActif()) return QString();
  QString texte = QStringLiteral("TCP %1:%2")
                      .arg(FServeur->GetTransportTcp()->AdresseLocale)
                      .arg(FServeur->GetTransportTcp()->GetPortEcoute());
  if (FServeur->EstActifUdp())
    texte += QStringLiteral(", UDP %1:%2")
                 .arg(FServeur->GetTransportUdp()->AdresseLocale)
                 .arg(FServeur->GetTransportUdp()->GetPortLocal());
  return texte;
}
