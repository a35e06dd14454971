#pragma once
// The controller's main window. It owns the server component (ports
// "49300", a server process of the product "KV") and the registry component
// of the connection settings ("Software\Brenmoor\Korvane\Controleur"), read
// at creation and written when the window closes. Its top band says whether
// the controller is in service ("Contrôleur KORVANE activé" exactly while
// TCP is active) and its button puts it in and out of service; the window
// starts locked (the home picture over the screen area) until an
// administrator logs in. Another controller answering on the same UDP port
// takes this one out of service with a message. Closing asks for
// confirmation once when peers are connected, and happens only once the
// server is out of service.
//
// One main window per process: the main-window variable (FenetrePrincipale)
// points at it from its creation to its destruction. In service mode it is
// created and started but never shown; the Windows-service commands refuse
// to run there. Main thread only.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "controller/fenetre/UtilisateurConnecte.h"
#include "foundation/noyau/ChainesRessource.h"

class QAction;
class QLabel;
class TBRMainMenu;
class TBRMenuItem;
class TBRPanelArrondi;
class TBRServeurControleur;
class TBRSkinPanel;
class TBRSkinPanelArrondi;
class TBRbsSkinButton;
class TBRFlatBoutonImage;
class TBRControleOngletsEtAffichages;
class TNavigationControleur;
class TRegistreComposant;
struct TypeEnvoiHostServeur;

RESOURCESTRING(EslPrincipal_RS_EcrParametresserveurOptionsControleurReseau, "Contrôleur");
RESOURCESTRING(EslPrincipal_RS_NomApplication, "KORVANE");
RESOURCESTRING(EslPrincipal_RS_ControleurActive, "activé");
RESOURCESTRING(EslPrincipal_RS_ControleurArrete, "désactivé");
RESOURCESTRING(EslPrincipal_RS_ActiverLeServeur, "Activer le contrôleur");
RESOURCESTRING(EslPrincipal_RS_InactiverLeServeur, "Désactiver le contrôleur");
RESOURCESTRING(EslPrincipal_RS_Connecte, "connecté");
RESOURCESTRING(EslPrincipal_RS_ActivationImpossible, "Activation du contrôleur impossible");
RESOURCESTRING(EslPrincipal_RS_ControleurVerrouille, "Contrôleur verrouillé");
RESOURCESTRING(EslPrincipal_RS_DelaiAvantVerrouillage, "Délai avant verrouillage");
RESOURCESTRING(EslPrincipal_RS_HintVerrou,
               "Permet le verrouillage de l'application.\r\nIl sera ensuite indispensable de saisir vos code et mot "
               "de passe.");
RESOURCESTRING(EslPrincipal_RS_HintVerrouAutomatique, "\r\nCe verrouillage est automatique après 3 minutes d'inactivité.");
RESOURCESTRING(EslPrincipal_RS_FormatErreurAutreControleur,
               "Impossible d'activer ce contrôleur : détection d'un autre Contrôleur KORVANE à l'adresse %s avec le "
               "même port d'écoute (%s) !");
RESOURCESTRING(EslPrincipal_RS_ConfirmationDesactivation,
               "Des serveurs sont en service. \r\nConfirmez-vous la désactivation du contrôleur ?");
RESOURCESTRING(EslPrincipal_RS_ConfirmationQuitter, "Voulez-vous vraiment quitter ?");
RESOURCESTRING(EslPrincipal_RS_SuppressionServicesImpossible, "Suppression de services Windows impossible");
RESOURCESTRING(EslPrincipal_RS_CommandeHorsService,
               "Cette commande nécessite que %0:s ne soit pas démarré en tant que service Windows. Lancez %0:s à "
               "partir du menu Démarrer > Programmes > ... et réactivez la commande.");
RESOURCESTRING(EslPrincipal_RS_VerrouillageAutoActif, "Désactiver le verrouillage automatique de l'application");
RESOURCESTRING(EslPrincipal_RS_VerrouillageAutoInactif,
               "Activer le verrouillage automatique de l'application (3 min. d'inactivité)");
RESOURCESTRING(EslPrincipal_RS_DesactiverMAJAuto, "Désactiver la mise à jour automatique");
RESOURCESTRING(EslPrincipal_RS_ActiverMAJAuto, "Activer la mise à jour automatique");

class TFormControleur : public QWidget, public TSansComptageReferences<IUtilisateurConnecte> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TFormControleur";
  static inline const QString CleRegistre = QStringLiteral("Software\\Brenmoor\\Korvane\\Controleur");

  explicit TFormControleur(QWidget* parent = nullptr);
  ~TFormControleur() override;

  // IInterface on a widget: the queries only.
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  uint32_t GetNumeroUtilisateurConnecte() override;
  void SetUtilisateurConnecte(uint32_t numero) override;
  TypeLoginCrypte GetLoginUtilisateurConnecte() override;
  // The Ident of the logged-in user, 0 when locked.
  uint32_t IdentUtilisateurConnecte() const;
  bool EstVerrouille() const { return IdentUtilisateurConnecte() == 0; }

  // Puts the server in service and shows the state (once the user base is open).
  void Demarrer();
  // Why the last start could not put the server in service; empty when it did.
  const QString& EchecActivation() const { return FEchecActivation; }
  void MettreAJourEtat();
  void ActualiserEcranCourant();
  void MaJTitre();
  void MettreAJourCommandesServicesNT();
  void MettreAJourCommandesMAJ();
  void SetVerrouillageAutomatique(bool actif);
  bool VerrouillageAutomatique() const;
  bool ActionUtilisateur() const { return FActionUtilisateur; }
  void SetActionUtilisateur(bool valeur) { FActionUtilisateur = valeur; }

  TBRServeurControleur* Serveur() const { return FServeur.get(); }
  TRegistreComposant* Registre() const { return FRegistre; }
  // The connection settings written back (closing, end of the session in service mode).
  void EnregistrerParametresConnexion();
  // Ports given for this run (command line): used, never written back.
  void ImposerPorts(const QString& portTcp, const QString& portUdp);

  // The connected peers, and among them the data servers.
  int NombrePairsConnectes() const;
  int NombreServeursConnectes() const;

  // The commands.
  void BtnActivationClick();
  void CmdEnregistrerLeServiceClick();
  void CmdDesEnregistrerLeServiceClick();
  void CmdDesEnregistrerLesServicesClick();
  void CmdQuitterClick() { close(); }
  void CmdActiverDesactiverVerrouillageAutoClick() { SetVerrouillageAutomatique(!VerrouillageAutomatique()); }
  void BoutonVerrouClick();
  void CmdAfficherJournalEvenementsClick();
  void CmdAproposClick();
  void CmdModifierMotDePasseClick();
  void CmdMessagerieElectroniqueClick();
  void CmdGererProfilsMessagerieClick();
  void CmdAssistanceClick();
  void CmdMAJKVClick();
  void CmdActiverDesactiverMAJAutoClick();
  // Runs a command of the window once the supervisor's check passes (a locked
  // window asks the login first); whether it ran.
  bool ExecuterCommandeProtegee(const std::function<void()>& commande);
  void CmdTestServiceBaseUTIClick();
  // The server's events.
  // A request to put the server in or out of service: the supervisor's access (the
  // start-up request passes a locked window).
  bool ServeurSurRequeteActivation();
  void ServeurSurDetectionServeurPresent(const QString& adresse);
  void ServeurRemplirHost(TypeEnvoiHostServeur& host);

  QLabel* LabelTitre() const { return FLabelTitre; }
  TBRbsSkinButton* ButtonArretDemarrage() const { return FButtonArretDemarrage; }
  TBRFlatBoutonImage* BoutonVerrou() const { return FBoutonVerrou; }
  QLabel* ImageVerrouillage() const { return FImageVerrouillage; }
  TBRMainMenu* MainMenu() const { return FMainMenu; }
  // A menu item by its name ("CmdApropos"...), null when none.
  TBRMenuItem* Commande(const QString& nom) const;
  QWidget* ZoneEcran() const;
  // The tabs and displays, their bar, the access check and the lock.
  TNavigationControleur& Navigation() const { return *FNavigation; }
  TBRControleOngletsEtAffichages* BarreOnglets() const { return FBarreOnglets; }

 protected:
  void closeEvent(QCloseEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void FormCreate();
  void CreerMenu();
  void PanelContainerPreResize();
  bool FormCloseQuery();
  void AfficherVerrouillage(bool verrouille);
  // The inactivity watch runs only while unlocked with the automatic lock on.
  void SuivreSurveillance();
  bool RefuserEnModeService();

  std::unique_ptr<TBRServeurControleur> FServeur;
  TRegistreComposant* FRegistre = nullptr;
  TBRSkinPanel* FPanelServeur = nullptr;
  QLabel* FLabelTitre = nullptr;
  TBRbsSkinButton* FButtonArretDemarrage = nullptr;
  QWidget* FControleOnglets = nullptr;
  TBRFlatBoutonImage* FBoutonVerrou = nullptr;
  TBRPanelArrondi* FPanelDelaiAvantVerrouillage = nullptr;
  TBRSkinPanelArrondi* FPanelContainer = nullptr;
  TBRSkinPanelArrondi* FSkinPanelArrondi = nullptr;
  QLabel* FImageVerrouillage = nullptr;
  TBRMainMenu* FMainMenu = nullptr;
  bool FActionUtilisateur = false;
  std::unique_ptr<TNavigationControleur> FNavigation;
  TBRControleOngletsEtAffichages* FBarreOnglets = nullptr;
  QString FPortTcpRegistre, FPortUdpRegistre;
  bool FPortsImposes = false;
  QString FEchecActivation;
  bool FDemarrageEnCours = false;
  bool FAccesRefuse = false;
  uint32_t FCouleurLegere = 0;
};

// The main-window variable: the window from its creation to its destruction, else null.
TFormControleur* FenetrePrincipale();
