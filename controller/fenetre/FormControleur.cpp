/*
 * Builds the controller's main window around the network server component and turns events from
 * the server, the lock and the menu into display updates. FormCreate wires the server's callbacks
 * first, then the controls, the navigation behind the access check, the skin, the saved settings
 * and the menu. Starting or stopping the transports calls back into ServeurSurRequeteActivation,
 * which asks the access check of FNavigation and reads the flags that the calling method has set
 * just before. The TCP state then decides what MettreAJourEtat shows. Closing goes through
 * FormCloseQuery, and the settings are written once the transports are down.
 */
#include "controller/fenetre/FormControleur.h"

#include <arpa/inet.h>

#include <algorithm>

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "controller/acces/NavigationControleur.h"
#include "lists/navigation/GroupesDeTravail.h"
#include "controller/application/AboutBox.h"
#include "controller/application/ApplicationKV.h"
#include "controller/application/GestionLogo.h"
#include "controller/application/InformationApplicationKV.h"
#include "controller/autotest/LancerTestsServicesBaseUtilisateurs.h"
#include "controller/connexion/FicheConnexion.h"
#include "controller/fenetre/ParametresConnexion.h"
#include "controller/motdepasse/EcranMotDePasse.h"
#include "controls/boutons/BRbsSkinButton.h"
#include "controls/arrondis/PanelArrondi.h"
#include "controls/boutons/FlatBoutonImage.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/gestionskin/GestionSkin.h"
#include "controls/panneaux/SkinPanel.h"
#include "platform/graphique/ControleurActiviteUtilisateur.h"
#include "desktop/MenuBrenmoor.h"
#include "foundation/application/GestionnaireServicesNT.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/dates/Format.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/registre/RegistreComposant.h"
#include "lists/menuprincipal/BRMainMenu.h"
#include "lists/onglets/ControleOngletsEtAffichages.h"
#include "lists/panneaux/SkinPanelArrondi.h"
#include "lists/saisies/Saisies.h"
#include "messaging/ecrans/DemandeParametresInternet.h"
#include "messaging/gestionprofils/FicheGestionProfilsMessagerie.h"
#include "messaging/miseajour/MiseAJourAutomatique.h"
#include "messaging/support/LancementAssistance.h"
#include "network/adresses/ExceptionsReseau.h"
#include "network/composant/BRServeur.h"
#include "network/connexions/TablesClients.h"
#include "network/securite/ParametreSecuriteClientServeur.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "network/udp/CommunicationUdpServeur.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

RESOURCESTRING(EslPrincipal_RS_MenuFichier, "Fichier");
RESOURCESTRING(EslPrincipal_RS_CmdEnregistrerLeService, "Créer le service Windows associé");
RESOURCESTRING(EslPrincipal_RS_CmdDesEnregistrerLeService, "Supprimer le service Windows associé");
// The %s takes the application's name when CreerMenu builds the entry, so a translation has to
// keep it.
RESOURCESTRING(EslPrincipal_RS_CmdDesEnregistrerLesServices, "Supprimer tous les services Windows %s");
RESOURCESTRING(EslPrincipal_RS_CmdUtilitaire, "Utilitaires");
RESOURCESTRING(EslPrincipal_RS_CmdModifierMotDePasse, "Modifier le mot de passe ...");
RESOURCESTRING(EslPrincipal_RS_CmdQuitter, "Quitter");
RESOURCESTRING(EslPrincipal_RS_MenuPreferences, "Préférences");
RESOURCESTRING(EslPrincipal_RS_MenuWeb, "Internet");
RESOURCESTRING(EslPrincipal_RS_CmdMessagerieElectronique, "Messagerie électronique");
RESOURCESTRING(EslPrincipal_RS_CmdGererProfilsMessagerie, "Gérer les profils de messagerie");
RESOURCESTRING(EslPrincipal_RS_MenuAssistance, "Assistance");
RESOURCESTRING(EslPrincipal_RS_CmdAssistance, "Poser une question au service d'assistance de BRENMOOR");
RESOURCESTRING(EslPrincipal_RS_CmdMAJKV, "Mettre à jour KORVANE");
RESOURCESTRING(EslPrincipal_RS_CmdAfficherJournalEvenements, "Ouvrir le journal d'évènements du contrôleur KORVANE");
RESOURCESTRING(EslPrincipal_RS_APropos, "?");
RESOURCESTRING(EslPrincipal_RS_CmdApropos, "A propos ...");
RESOURCESTRING(EslPrincipal_RS_CmdMenuBRENMOOR, "Menu BRENMOOR");
RESOURCESTRING(EslPrincipal_RS_CmdDebugOptions, "Options debug");
RESOURCESTRING(EslPrincipal_RS_CmdTestServiceBaseUTI, "Test services base utilisateurs");

namespace {

// Holds the current main window. It returns a reference so that the constructor and the destructor
// can assign it; the latest window built takes the place of an earlier one.
TFormControleur*& VariableFenetrePrincipale() {
  static TFormControleur* fenetre = nullptr;
  return fenetre;
}

// Pixels. resizeEvent also uses this height to centre the start/stop button.
constexpr int HauteurPanelServeur = 48;
// A minimum: FormCreate raises the band to the height of the tabs' bar when that is greater.
constexpr int HauteurOnglets = 30;
// The tabs' bar starts right of the lock button and its delay.
constexpr int GaucheBarreOnglets = 80;

// Registration is tested first, so the application object is not asked for when none is
// registered.
bool EnModeService() { return ApplicationBrenmoorEnregistree() && ApplicationBrenmoor().EstLanceCommeServiceNT(); }

}  // namespace

// Null before a window is built and after the registered one has gone.
TFormControleur* FenetrePrincipale() { return VariableFenetrePrincipale(); }

// Climbs the parent chain from the given widget, itself included, and stops at the nearest
// controller window. A null start, or a widget outside such a window, gives null.
IUtilisateurConnecte* TrouverUtilisateurConnecte(QWidget* depart) {
  for (QWidget* w = depart; w; w = w->parentWidget())
    if (auto* fenetre = qobject_cast<TFormControleur*>(w)) return fenetre;
  return nullptr;
}

// The window registers itself before FormCreate runs, because MettreAJourEtat, called near the end
// of FormCreate, returns at once when the registered window is another one or null.
TFormControleur::TFormControleur(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormControleur"));
  VariableFenetrePrincipale() = this;
  FormCreate();
}

// The registration goes first: a stop announced by the server then reaches MettreAJourEtat, which
// sees that this is no longer the main window and touches no control. The blacklists belong to the
// server, so the security parameters let go of them before it is destroyed.
TFormControleur::~TFormControleur() {
  if (VariableFenetrePrincipale() == this) VariableFenetrePrincipale() = nullptr;
  if (TParametreSecuriteClientServeur* securite = GetParametresSecuriteClientServeur())
    securite->AttacherBlackListes(nullptr, nullptr);
  // The transports stop before the widgets they announce to go. A window that
  // goes answers no more requests: the server's own end must not ask a login.
  if (FServeur) {
    FServeur->SurRequeteActivation = nullptr;
    FServeur->SurRequeteDesactivation = nullptr;
    FServeur->DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
  }
  // FNavigation is still alive here, since the server's change events end in
  // ActualiserEcranCourant, which looks up the current screen through it.
  FServeur.reset();
  // The bar goes before the tabs it shows.
  delete FBarreOnglets;
  // AfficherVerrouillage tests this pointer, so a lock announced while the navigation goes does
  // not reach the deleted bar.
  FBarreOnglets = nullptr;
  FNavigation.reset();
}

// Answers for the connected-user interface and for the base interface with the same pointer. This
// method itself adds no reference. An unknown identifier sets the result to null before the error
// is returned, so the caller finds no stale pointer.
int32_t TFormControleur::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IUtilisateurConnecte::IID || iid == IInterface::IID) {
    *objet = static_cast<IUtilisateurConnecte*>(this);
    return S_OK;
  }
  *objet = nullptr;
  return E_NOINTERFACE;
}

// Runs once, from the constructor. The order matters: the navigation needs the screen area as its
// parent, the saved settings need the server and the registry component, and
// SetVerrouillageAutomatique needs the navigation and the lock button.
void TFormControleur::FormCreate() {
  // 1. The server component.
  FServeur = std::make_unique<TBRServeurControleur>();
  // UDP and TCP ports are separate number spaces, so both can start from the same default.
  // LireParametresConnexion gets the server further down, with these values already in place.
  FServeur->SetPortUdpServeur(QString::fromLatin1(TBRServeurControleur::PortParDefaut));
  FServeur->SetPortTcpServeur(QString::fromLatin1(TBRServeurControleur::PortParDefaut));
  FServeur->SetGenreProcess(TypeGenreProcess::GP_Serveur);
  FServeur->SetGenreProduit(TypeProduitBrenmoor(TInformationApplicationKV::ProduitKV));
  FServeur->SetCodeProduit(QStringLiteral("KV"));
  // Activation and deactivation share one handler: stopping the controller asks for the same
  // access as starting it.
  FServeur->SurRequeteActivation = [this](TBRClientServeur*) { return ServeurSurRequeteActivation(); };
  FServeur->SurRequeteDesactivation = [this](TBRClientServeur*) { return ServeurSurRequeteActivation(); };
  FServeur->OnActivation = [this](TBRClientServeur*) { MettreAJourEtat(); };
  FServeur->OnDesactivation = [this](TBRClientServeur*) { MettreAJourEtat(); };
  // The four events have the same signature and get the same answer. The kind of change and the
  // record number are ignored: the current screen is refreshed as a whole, and the other screens
  // are left alone.
  for (TBRClientServeur::TSurChangementBase* evenement :
       {&FServeur->SurChangementProfilsServeurs, &FServeur->SurChangementUtilisateurs,
        &FServeur->SurChangementGroupesUtilisateurs, &FServeur->SurChangementAffectationsUtilisateurs})
    *evenement = [this](TBRClientServeur*, TypeGenreModif, uint32_t) { ActualiserEcranCourant(); };
  FServeur->SurChangementClientsConnectes = [this](uint32_t, TypeGenreChangementClientsConnectes, int32_t) {
    ActualiserEcranCourant();
  };
  FServeur->RemplirHost = [this](int32_t, TypeEnvoiHostServeur& host) { ServeurRemplirHost(host); };
  FServeur->GetTransportUdp()->SurDetectionServeurPresent = [this](const sockaddr_in& adresse, const TypeClientIP&) {
    char texte[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &adresse.sin_addr, texte, sizeof texte);
    ServeurSurDetectionServeurPresent(QString::fromLatin1(texte));
  };
  // 2. The registry component.
  FRegistre = new TRegistreComposant(this);
  // The window is its Qt parent and deletes it. The root key has to be set before
  // LireParametresConnexion reads through it.
  FRegistre->setObjectName(QStringLiteral("Registre"));
  FRegistre->SetRacine(CleRegistre);

  // The controls: the top band, the tabs' band, the screen area.
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  FMainMenu = new TBRMainMenu(this);
  FMainMenu->setObjectName(QStringLiteral("MainMenu"));
  // As the layout's menu bar, the menu stays at the top and takes no place among the widgets added
  // below.
  disposition->setMenuBar(FMainMenu);
  FPanelServeur = new TBRSkinPanel(this);
  FPanelServeur->setObjectName(QStringLiteral("PanelServeur"));
  FPanelServeur->setFixedHeight(HauteurPanelServeur);
  FLabelTitre = new QLabel(FPanelServeur);
  FLabelTitre->setObjectName(QStringLiteral("LabelTitre"));
  QFont titre(QStringLiteral("Arial"));
  titre.setPixelSize(20);
  titre.setBold(true);
  FLabelTitre->setFont(titre);
  FLabelTitre->setGeometry(16, 0, 520, HauteurPanelServeur);
  FButtonArretDemarrage = new TBRbsSkinButton(FPanelServeur);
  FButtonArretDemarrage->setObjectName(QStringLiteral("ButtonArretDemarrage"));
  // Only the size is fixed here; resizeEvent gives the position, which follows the width of the
  // band.
  FButtonArretDemarrage->resize(170, 27);
  FButtonArretDemarrage->OnClick = [this](QObject*) { BtnActivationClick(); };
  disposition->addWidget(FPanelServeur);
  FControleOnglets = new QWidget(this);
  FControleOnglets->setObjectName(QStringLiteral("ControleOnglets"));
  FControleOnglets->setFixedHeight(HauteurOnglets);
  FBoutonVerrou = new TBRFlatBoutonImage(FControleOnglets);
  FBoutonVerrou->setObjectName(QStringLiteral("BoutonVerrou"));
  FBoutonVerrou->setGeometry(4, 3, 24, 24);
  FBoutonVerrou->OnClick = [this](QObject*) { BoutonVerrouClick(); };
  FPanelDelaiAvantVerrouillage = new TBRPanelArrondi(FControleOnglets);
  FPanelDelaiAvantVerrouillage->setObjectName(QStringLiteral("PanelDelaiAvantVerrouillage"));
  FPanelDelaiAvantVerrouillage->SetCaption(QStringLiteral("0:00"));
  FPanelDelaiAvantVerrouillage->setToolTip(ChargerChaine(EslPrincipal_RS_DelaiAvantVerrouillage));
  FPanelDelaiAvantVerrouillage->setGeometry(34, 5, 40, 20);
  disposition->addWidget(FControleOnglets);
  FPanelContainer = new TBRSkinPanelArrondi(this);
  FPanelContainer->setObjectName(QStringLiteral("PanelContainer"));
  // The stretch factor gives this panel all the height that the two fixed bands leave.
  disposition->addWidget(FPanelContainer, 1);
  // This panel is in no layout: PanelContainerPreResize places it inside the container, along with
  // the lock picture and the current screen.
  FSkinPanelArrondi = new TBRSkinPanelArrondi(FPanelContainer);
  FSkinPanelArrondi->setObjectName(QStringLiteral("SkinPanelArrondi"));
  FSkinPanelArrondi->setAccessibleName(ChargerChaine(EslPrincipal_RS_ControleurVerrouille));

  // 3. The lock picture: the home picture over the whole screen area.
  FImageVerrouillage = new QLabel(FSkinPanelArrondi);
  FImageVerrouillage->setObjectName(QStringLiteral("ImageVerrouillage"));
  FImageVerrouillage->setAlignment(Qt::AlignCenter);
  {
    TGestionLogo logo;
    // fromImage makes a pixmap of its own, so the logo object can go at the end of this block.
    FImageVerrouillage->setPixmap(QPixmap::fromImage(logo.GetGraphic().Image()));
  }
  // 4. Locked: the tabs and their screens behind the access check.
  FNavigation = std::make_unique<TNavigationControleur>(FSkinPanelArrondi, this);
  TControleAcces& acces = FNavigation->Acces;
  acces.Connexion = [this](uint32_t profilServeur, TGenreAcces genre, uint32_t& numero) {
    return ExecuterConnexion(profilServeur, genre, true, numero, this);
  };
  acces.MaJTitre = [this] { MaJTitre(); };
  // The lock state is one of the two conditions of the inactivity watch, so both callbacks end by
  // setting the watch again.
  FNavigation->OnVerrouillage = [this] {
    AfficherVerrouillage(true);
    SuivreSurveillance();
  };
  FNavigation->OnDeverrouillage = [this] {
    AfficherVerrouillage(false);
    SuivreSurveillance();
  };
  // These two callbacks let the navigation see and end an entry in progress. They capture nothing,
  // as the functions called work without the window. The result of TerminerSaisieDynamique, which
  // makes other methods here give up their command, is dropped.
  FNavigation->EditionEnCours = [] { return SaisieEnCours(); };
  FNavigation->DemanderFinEdition = [] { TerminerSaisieDynamique(false); };
  // On for now; the value from the settings replaces it in step 10.
  acces.SetVerrouillageAutomatique(true);
  FBarreOnglets = new TBRControleOngletsEtAffichages(FControleOnglets);
  FBarreOnglets->setObjectName(QStringLiteral("BarreOnglets"));
  // The larger of the two heights wins: a bar of 36 pixels makes the band 36, a bar of 24 leaves
  // it at 30.
  FControleOnglets->setFixedHeight(std::max(HauteurOnglets, FBarreOnglets->height()));
  // The bar was created after the lock button and the delay panel, and Qt stacks a newer sibling
  // above the older ones. Raising both keeps them visible and clickable where the bar might cover
  // them.
  FBoutonVerrou->raise();
  FPanelDelaiAvantVerrouillage->raise();
  // 6-8. The skin and the colours of window kind 0.
  TJeuxCouleurs jeu;
  // The skin service may be absent. The colour set then stays empty and the panels get no skin
  // data, two cases handled separately below.
  if (const IPtr<IGestionSkin> skin = GetGestionSkin()) {
    skin->GetJeuxCouleursFenetre(0, jeu);
    if (TBRbsSkinData* donnees = skin->GetSkinData(0)) {
      FSkinPanelArrondi->SetBRSkinData(donnees);
      FPanelServeur->SetBRSkinData(donnees);
    }
  }
  // A complete set of shades for when there is no skin, or when the skin gives none for this
  // window; the code below can then read every colour without a test.
  if (jeu.EstVide()) jeu = TJeuxCouleurs{0xFFF7E5, 0xE2D4B6, 0xE3CFA3, 0xE2C17A, 0xE3B44F, 0xB18525, 0xB07902, {}};
  // Kept beyond this method: MettreAJourEtat draws the title in this shade while the controller is
  // stopped.
  FCouleurLegere = jeu.CouleurLegere;
  // The tabs in the window's shades.
  FNavigation->GroupeDeTravail()->SetJeuCouleurs(jeu);
  FBarreOnglets->SetOnglets(FNavigation->Onglets());
  // The band and the screen area's frame in the middle shade, whatever their skin says.
  const TColor moyen = jeu.CouleurMoyen1;
  // When skin data is initialised again later, the callback puts the shade back over it. The
  // colour is captured by value because the colour set is local to this method. The direct call
  // after it covers the present moment.
  FPanelServeur->OnPostInitSkinData = [this, moyen](TBRbsSkinData*) { FPanelServeur->SetColor(moyen); };
  FPanelServeur->SetColor(moyen);
  FPanelContainer->SetColor(moyen);
  if (TBRCouleurActive* contour = FPanelContainer->GetCouleurBordure()) {
    contour->SetCouleurActive(moyen);
    contour->SetCouleurInactive(moyen);
  }
  {
    QPalette palette = FControleOnglets->palette();
    palette.setColor(QPalette::Window, CouleurQt(moyen));
    FControleOnglets->setPalette(palette);
    // A plain child widget does not paint the Window colour of its palette by itself; without this
    // flag the band would show its parent's background.
    FControleOnglets->setAutoFillBackground(true);
  }
  // The menu bar in the window's shades: its items in white.
  FMainMenu->Color = jeu.CouleurFoncee;
  FMainMenu->EndGradientColor = jeu.CouleurMoyen2;
  FMainMenu->BarColor = jeu.CouleurClaire;
  // Only without skin data does the screen area take its colours from the set; otherwise its skin
  // decides.
  if (!FSkinPanelArrondi->GetBRSkinData()) {
    FSkinPanelArrondi->SetColor(jeu.CouleurLight);
    if (TBRCouleurActive* contour = FSkinPanelArrondi->GetCouleurBordure()) {
      contour->SetCouleurActive(jeu.CouleurFoncee);
      contour->SetCouleurInactive(jeu.CouleurFoncee);
    }
  }
  // 9.
  FButtonArretDemarrage->SetCaption(ChargerChaine(EslPrincipal_RS_ActiverLeServeur));
  // 10. The connection settings.
  bool verrouillage = false;
  // Fills the server's ports and the lock setting, which is passed by reference and stays false
  // unless it is set there.
  LireParametresConnexion(*FServeur, verrouillage, *FRegistre);
  // Remembered before ImposerPorts can replace the ports for this run.
  // EnregistrerParametresConnexion writes these values back in that case.
  FPortTcpRegistre = FServeur->GetPortTcpServeur();
  FPortUdpRegistre = FServeur->GetPortUdpServeur();
  SetVerrouillageAutomatique(verrouillage);
  // 11.
  FLabelTitre->setText(ChargerChaine(EslPrincipal_RS_EcrParametresserveurOptionsControleurReseau) + QLatin1Char(' ') +
                       ChargerChaine(EslPrincipal_RS_NomApplication));
  // 12-13. The menu; the service commands follow the service manager each time the menu opens
  // (asking it runs systemctl).
  CreerMenu();
  // 14. The older service is removed by the install command only.
  // 15.
  FActionUtilisateur = false;
  // 16. The security parameters on this server's blacklists.
  if (TParametreSecuriteClientServeur* securite = GetParametresSecuriteClientServeur()) {
    // Both lists live inside the server, which is why the destructor detaches them before it
    // releases the server.
    securite->AttacherBlackListes(&FServeur->BlackListage(), &FServeur->GetTransportUdp()->GetLimitationPresence());
    securite->Recharger();
    securite->SetDossierJournaux(QStringLiteral("journaux"));
    securite->SetSousDossierConnexions(QStringLiteral("connexions_controleur"));
    securite->ReglerTimerRapport();
  }
  // Shows the starting state, which is locked, with the picture above the screen area.
  AfficherVerrouillage(true);
  MettreAJourEtat();
  // Comes last because resizeEvent places controls that have to exist by then: the button, the
  // panels, the navigation's screen and the tabs' bar.
  resize(1000, 700);
}

// Builds the whole menu once. Texts, enabled states and visibility are changed later on the
// entries found by name through Commande.
void TFormControleur::CreerMenu() {
  // The object names are keys, not decoration: the methods that update the menu look entries up by
  // them. If a name changes here only, the lookup gives null and the update is skipped without a
  // word.
  auto nommer = [](QAction* action, const char* nom) {
    action->setObjectName(QLatin1String(nom));
    return action;
  };
  TBRMenuDeroulantPrincipal* fichier = FMainMenu->AjouterMenu(ChargerChaine(EslPrincipal_RS_MenuFichier));
  fichier->menuAction()->setObjectName(QStringLiteral("MenuFichier"));
  connect(fichier, &QMenu::aboutToShow, this, &TFormControleur::MettreAJourCommandesServicesNT);
  nommer(fichier->AjouterElement(ChargerChaine(EslPrincipal_RS_CmdEnregistrerLeService),
                                 [this](QObject*) { CmdEnregistrerLeServiceClick(); }),
         "CmdEnregistrerLeService");
  nommer(fichier->AjouterElement(ChargerChaine(EslPrincipal_RS_CmdDesEnregistrerLeService),
                                 [this](QObject*) { CmdDesEnregistrerLeServiceClick(); }),
         "CmdDesEnregistrerLeService");
  nommer(fichier->AjouterElement(Format(ChargerChaine(EslPrincipal_RS_CmdDesEnregistrerLesServices),
                                        {ChargerChaine(EslPrincipal_RS_NomApplication)}),
                                 [this](QObject*) { CmdDesEnregistrerLesServicesClick(); }),
         "CmdDesEnregistrerLesServices");
  fichier->addSeparator();
  TBRMenuDeroulantPrincipal* utilitaire = fichier->AjouterSousMenu(ChargerChaine(EslPrincipal_RS_CmdUtilitaire));
  utilitaire->menuAction()->setObjectName(QStringLiteral("CmdUtilitaire"));
  nommer(utilitaire->AjouterElement(ChargerChaine(EslPrincipal_RS_CmdModifierMotDePasse),
                                    [this](QObject*) { CmdModifierMotDePasseClick(); }),
         "CmdModifierMotDePasse");
  fichier->addSeparator();
  nommer(fichier->AjouterElement(ChargerChaine(EslPrincipal_RS_CmdQuitter), [this](QObject*) { CmdQuitterClick(); }),
         "CmdQuitter");

  TBRMenuDeroulantPrincipal* preferences = FMainMenu->AjouterMenu(ChargerChaine(EslPrincipal_RS_MenuPreferences));
  preferences->menuAction()->setObjectName(QStringLiteral("MenuPreferences"));
  nommer(preferences->AjouterElement(ChargerChaine(EslPrincipal_RS_VerrouillageAutoInactif),
                                     [this](QObject*) { CmdActiverDesactiverVerrouillageAutoClick(); }),
         "CmdActiverDesactiverVerrouillageAuto");

  TBRMenuDeroulantPrincipal* web = FMainMenu->AjouterMenu(ChargerChaine(EslPrincipal_RS_MenuWeb));
  web->menuAction()->setObjectName(QStringLiteral("MenuWeb"));
  nommer(web->AjouterElement(ChargerChaine(EslPrincipal_RS_CmdMessagerieElectronique),
                             [this](QObject*) { CmdMessagerieElectroniqueClick(); }),
         "CmdMessagerieElectronique");
  nommer(web->AjouterElement(ChargerChaine(EslPrincipal_RS_CmdGererProfilsMessagerie),
                             [this](QObject*) { CmdGererProfilsMessagerieClick(); }),
         "CmdGererProfilsMessagerie");

  TBRMenuDeroulantPrincipal* assistance = FMainMenu->AjouterMenu(ChargerChaine(EslPrincipal_RS_MenuAssistance));
  assistance->menuAction()->setObjectName(QStringLiteral("MenuAssistance"));
  nommer(assistance->AjouterElement(ChargerChaine(EslPrincipal_RS_CmdAssistance),
                                    [this](QObject*) { CmdAssistanceClick(); }),
         "CmdAssistance");
  assistance->addSeparator();
  nommer(assistance->AjouterElement(ChargerChaine(EslPrincipal_RS_CmdMAJKV), [this](QObject*) { CmdMAJKVClick(); }),
         "CmdMAJKV");
  nommer(assistance->AjouterElement(ChargerChaine(EslPrincipal_RS_ActiverMAJAuto),
                                    [this](QObject*) { CmdActiverDesactiverMAJAutoClick(); }),
         "CmdActiverDesactiverMAJAuto");
  nommer(assistance->AjouterElement(ChargerChaine(EslPrincipal_RS_CmdAfficherJournalEvenements),
                                    [this](QObject*) { CmdAfficherJournalEvenementsClick(); }),
         "CmdAfficherJournalEvenements");
  assistance->addSeparator();
  // The same command as in the Internet menu. Its own object name keeps the two entries apart,
  // since Commande returns the first match.
  nommer(assistance->AjouterElement(ChargerChaine(EslPrincipal_RS_CmdMessagerieElectronique),
                                    [this](QObject*) { CmdMessagerieElectroniqueClick(); }),
         "CmdMessagerieElectroniqueSav");

  TBRMenuDeroulantPrincipal* apropos = FMainMenu->AjouterMenu(ChargerChaine(EslPrincipal_RS_APropos));
  apropos->menuAction()->setObjectName(QStringLiteral("APropos"));
  nommer(apropos->AjouterElement(ChargerChaine(EslPrincipal_RS_CmdApropos), [this](QObject*) { CmdAproposClick(); }),
         "CmdApropos");
  TBRMenuDeroulantPrincipal* brenmoor = apropos->AjouterSousMenu(ChargerChaine(EslPrincipal_RS_CmdMenuBRENMOOR));
  brenmoor->menuAction()->setObjectName(QStringLiteral("CmdMenuBRENMOOR"));
  // Decided once, when the menu is built; a later change of this condition does not show or hide
  // the submenu.
  brenmoor->menuAction()->setVisible(TMenuBrenmoor::EstVisible());
  nommer(brenmoor->AjouterElement(ChargerChaine(EslPrincipal_RS_CmdDebugOptions)), "CmdDebugOptions");
  nommer(brenmoor->AjouterElement(ChargerChaine(EslPrincipal_RS_CmdTestServiceBaseUTI),
                                  [this](QObject*) { CmdTestServiceBaseUTIClick(); }),
         "CmdTestServiceBaseUTI");
}

// The screen area itself, without the frame of the container around it.
QWidget* TFormControleur::ZoneEcran() const { return FSkinPanelArrondi; }

// Searches the menu bar's children at any depth, so entries of submenus are found too. An unknown
// name gives null, and callers have to test for it.
TBRMenuItem* TFormControleur::Commande(const QString& nom) const {
  for (TBRMenuItem* item : FMainMenu->findChildren<TBRMenuItem*>())
    if (item->objectName() == nom) return item;
  return nullptr;
}

// Replaces the ports for this run only. An empty text leaves that port alone: with an empty TCP
// port and "5001" for UDP, only UDP changes, but the run still counts as imposed. The mark stays
// set on later calls, even with two empty texts.
void TFormControleur::ImposerPorts(const QString& portTcp, const QString& portUdp) {
  if (!portTcp.isEmpty()) FServeur->SetPortTcpServeur(portTcp);
  if (!portUdp.isEmpty()) FServeur->SetPortUdpServeur(portUdp);
  FPortsImposes = FPortsImposes || !portTcp.isEmpty() || !portUdp.isEmpty();
}

// Writes the connection settings from the server's current state. When ports were imposed, the
// ports read at start-up take their place during the write, so that the next start finds the
// user's own settings.
void TFormControleur::EnregistrerParametresConnexion() {
  if (!FPortsImposes) {
    EcrireParametresConnexion(*FServeur, VerrouillageAutomatique(), *FRegistre);
    return;
  }
  // The ports of this run stay out of the settings.
  const QString tcp = FServeur->GetPortTcpServeur(), udp = FServeur->GetPortUdpServeur();
  // Example: with "2000" in the settings and "3000" imposed, the transport holds "2000" while the
  // settings are written and gets "3000" back just after.
  FServeur->GetTransportTcp()->Port = FPortTcpRegistre;
  FServeur->GetTransportUdp()->Port = FPortUdpRegistre;
  EcrireParametresConnexion(*FServeur, VerrouillageAutomatique(), *FRegistre);
  FServeur->GetTransportTcp()->Port = tcp;
  FServeur->GetTransportUdp()->Port = udp;
}

bool TFormControleur::VerrouillageAutomatique() const { return FNavigation->Acces.VerrouillageAutomatique(); }

// The access check takes the new value first, because SuivreSurveillance reads it back from there
// at the end.
void TFormControleur::SetVerrouillageAutomatique(bool actif) {
  FNavigation->Acces.SetVerrouillageAutomatique(actif);
  if (TBRMenuItem* commande = Commande(QStringLiteral("CmdActiverDesactiverVerrouillageAuto")))
    commande->setText(ChargerChaine(actif ? EslPrincipal_RS_VerrouillageAutoActif : EslPrincipal_RS_VerrouillageAutoInactif));
  // The hint promises the automatic lock only while it is on.
  FBoutonVerrou->setToolTip(ChargerChaine(EslPrincipal_RS_HintVerrou) +
                            (actif ? ChargerChaine(EslPrincipal_RS_HintVerrouAutomatique) : QString()));
  SuivreSurveillance();
}

// Sets the inactivity watch from two conditions together: the window is unlocked and the automatic
// lock is on. If either fails, the watch is stopped. It has to be called after each change of one
// of them, with the new state already in place.
void TFormControleur::SuivreSurveillance() {
  // The watch is the application's service, asked each time (it may come and go).
  if (const IPtr<IControleurActiviteUtilisateur> veille = GetService<IControleurActiviteUtilisateur>()) {
    // Without the service nothing happens, so neither the lock nor the setting depends on it.
    if (!EstVerrouille() && VerrouillageAutomatique()) veille->Demarrer();
    else veille->Arreter();
  }
}

// The connected user is held by the access check alone. The window keeps no copy, so these
// accessors cannot disagree with the lock.
uint32_t TFormControleur::GetNumeroUtilisateurConnecte() { return FNavigation->Acces.NumeroUtilisateurConnecte(); }

TypeLoginCrypte TFormControleur::GetLoginUtilisateurConnecte() { return FNavigation->Acces.LoginUtilisateurConnecte(); }

uint32_t TFormControleur::IdentUtilisateurConnecte() const { return FNavigation->Acces.IdentUtilisateurConnecte(); }

void TFormControleur::SetUtilisateurConnecte(uint32_t numero) { FNavigation->Acces.SetUtilisateurConnecte(numero); }

void TFormControleur::BoutonVerrouClick() {
  // Marks the request as a user's before the click is passed on, since the mark left by an earlier
  // server request may be false.
  FNavigation->Acces.SetActionUtilisateur(true);
  FNavigation->Acces.BoutonVerrouClick();
}

// Draws the state only; it does not lock or unlock anything. It can be called again for the same
// state, as Demarrer does to bring the picture back to the front.
void TFormControleur::AfficherVerrouillage(bool verrouille) {
  // Locked, the button offers to unlock.
  FBoutonVerrou->ChargerImageRessource(verrouille ? QStringLiteral("VerrouillerApplicationDeverrouiller")
                                                  : QStringLiteral("VerrouillerApplication"));
  FImageVerrouillage->setVisible(verrouille);
  // A screen created after the picture would lie above it in the same parent, so the picture is
  // raised each time it is shown.
  if (verrouille) FImageVerrouillage->raise();
  // The bar does not exist yet in the first part of FormCreate, and no longer exists at the end of
  // the destructor.
  if (FBarreOnglets) FBarreOnglets->update();
}

// Starts both transports without a click. A false result and a network exception both end as a
// text in FEchecActivation, which is empty after a success. The failure goes to the journal in
// either case, even when a refused login keeps the message from being shown.
void TFormControleur::Demarrer() {
  // Nobody answers a login in service mode or without a shown window.
  FActionUtilisateur = !EnModeService() && isVisible();
  FEchecActivation.clear();
  FDemarrageEnCours = true;
  // ServeurSurRequeteActivation can only turn this flag on, so it is cleared before each start;
  // otherwise an old refusal would hide the message of a new failure.
  FAccesRefuse = false;
  try {
    // The server asks for access from inside this call, through ServeurSurRequeteActivation. The
    // flags above have to be set before it and cleared after it.
    if (!FServeur->ActiverTransports(DrapeauxTransports::Udp | DrapeauxTransports::Tcp))
      FEchecActivation = ChargerChaine(EslPrincipal_RS_ActivationImpossible);
  } catch (const EExceptionReseau& e) {
    FEchecActivation = e.Message();
  }
  FDemarrageEnCours = false;
  FActionUtilisateur = false;
  if (!FEchecActivation.isEmpty()) {
    if (IPtr<IJournauxEvenements> journaux; TryGetJournauxEvenements(journaux) && journaux)
      journaux->Ecrire(QStringLiteral("Interne"), PrioriteJournal::Anomalie(),
                       ChargerChaine(EslPrincipal_RS_ActivationImpossible), FEchecActivation, 0);
    // A login the administrator cancelled needs no message.
    if (!FAccesRefuse)
      AfficherMessageSimple(true, FEchecActivation, QString(), GenreMessage::Erreur, BoutonsMessage::Fermer);
  }
  // The first screen where someone looks at the window.
  if (!EnModeService() && isVisible() && FServeur->EstTcpActif())
    FNavigation->AfficherAffichage(QStringLiteral("PLANGS"), QStringLiteral("LISTE"), false);
  MettreAJourEtat();
  MaJTitre();
  // The first screen may have been created above the lock picture; this raises the picture again
  // if the window is still locked.
  if (EstVerrouille()) AfficherVerrouillage(true);
}

// Answers the server's request to start or to stop; false refuses it. The result comes from the
// access check, which may run a login. The user flag is passed on first because the check itself
// does not know who made the request.
bool TFormControleur::ServeurSurRequeteActivation() {
  TControleAcces& acces = FNavigation->Acces;
  acces.SetActionUtilisateur(FActionUtilisateur);
  // While the window was never shown (no display, service mode: the program's own
  // requests) nobody can log in: it stays locked, nothing is shown again. A shown
  // window asks the supervisor's login, at start-up too.
  if (!isVisible()) return acces.VerifierAcces(true, 0, false, TOrigineAcces::ActivationServeurDemarrage);
  // The third argument is false during Demarrer and true for the other requests of a shown window.
  const bool accepte = acces.VerifierAcces(true, 0, !FDemarrageEnCours);
  // A refusal sticks: when several requests come during one start, a later accepted one does not
  // erase it.
  FAccesRefuse = FAccesRefuse || !accepte;
  return accepte;
}

// Redraws the button and the title from the server's TCP state alone; an active UDP transport does
// not count as a running controller. The button names the action that a click would do, the title
// names the present state.
void TFormControleur::MettreAJourEtat() {
  // Leaves early for a window in destruction, or for one replaced by a newer window. Server
  // callbacks can arrive at such times.
  if (VariableFenetrePrincipale() != this) return;
  QString texte = ChargerChaine(EslPrincipal_RS_EcrParametresserveurOptionsControleurReseau) + QLatin1Char(' ') +
                  ChargerChaine(EslPrincipal_RS_NomApplication) + QLatin1Char(' ');
  QPalette palette = FLabelTitre->palette();
  if (FServeur->EstTcpActif()) {
    FButtonArretDemarrage->SetCaption(ChargerChaine(EslPrincipal_RS_InactiverLeServeur));
    texte += ChargerChaine(EslPrincipal_RS_ControleurActive);
    palette.setColor(QPalette::WindowText, Qt::black);
  } else {
    FButtonArretDemarrage->SetCaption(ChargerChaine(EslPrincipal_RS_ActiverLeServeur));
    texte += ChargerChaine(EslPrincipal_RS_ControleurArrete);
    palette.setColor(QPalette::WindowText, CouleurQt(FCouleurLegere));
  }
  FLabelTitre->setText(texte);
  FLabelTitre->setPalette(palette);
  ActualiserEcranCourant();
}

// Refreshes the screen on display if it offers IActualisable. A null screen is covered as well,
// since a dynamic_cast of a null pointer gives null. The first test covers server events that come
// before the navigation exists or once it has gone.
void TFormControleur::ActualiserEcranCourant() {
  if (!FNavigation) return;
  if (auto* ecran = dynamic_cast<IActualisable*>(FNavigation->EcranCourant())) ecran->Actualiser();
}

// Builds the title as the version, then " - ", the user's label and the word for connected. Number
// 0 means that nobody is connected. If the user base cannot be reached, the title stops after the
// version.
void TFormControleur::MaJTitre() {
  const IPtr<IInformationApplication> information = GetInformationApplication();
  QString titre =
      information ? information->FormaterVersion(information->GetVersion(), 4, OptionsVersion::PrefixeGenre) : QString();
  if (const uint32_t ident = IdentUtilisateurConnecte(); ident != 0)
    if (const IPtr<IGestionBaseUtilisateurs> gestion = GetService<IGestionBaseUtilisateurs>())
      if (TBaseXiUtilisateurs* base = gestion->GetBaseXi())
        titre += QStringLiteral(" - ") + base->Utilisateurs().GetLibelleUtilisateur(ident) +
                 QLatin1Char(' ') + ChargerChaine(EslPrincipal_RS_Connecte);
  setWindowTitle(titre);
}

void TFormControleur::MettreAJourCommandesServicesNT() {
  if (!ApplicationBrenmoorEnregistree()) return;
  // State 0 is taken as not installed; any other state offers removal instead of creation.
  const bool installe = ApplicationBrenmoor().EtatDuServiceNT() != 0;
  if (TBRMenuItem* c = Commande(QStringLiteral("CmdEnregistrerLeService"))) c->setEnabled(!installe);
  if (TBRMenuItem* c = Commande(QStringLiteral("CmdDesEnregistrerLeService"))) c->setEnabled(installe);
  // Visibility is tested first, so the service manager is not searched for a hidden command.
  if (TBRMenuItem* c = Commande(QStringLiteral("CmdDesEnregistrerLesServices")))
    c->setEnabled(c->isVisible() && TServiceControlManager::IlExisteUnServiceBrenmoor(QStringLiteral("KV"), QString()));
}

void TFormControleur::MettreAJourCommandesMAJ() {
  // Updating needs the program on a local fixed drive.
  const bool visible = EnvironnementMiseAJour().EstInstalleSurDisqueFixe();
  if (TBRMenuItem* c = Commande(QStringLiteral("CmdMAJKV"))) c->setVisible(visible);
  if (TBRMenuItem* c = Commande(QStringLiteral("CmdActiverDesactiverMAJAuto"))) {
    c->setVisible(visible);
    // The text names what a click will do: while automatic updating is active, the entry offers to
    // turn it off.
    c->setText(ChargerChaine(GetMAJAutomatiqueActive() ? EslPrincipal_RS_DesactiverMAJAuto : EslPrincipal_RS_ActiverMAJAuto));
  }
}

// Counts the connections of every kind, servers and clients alike; FormCloseQuery warns on any of
// them. Without a connection table the answer is 0.
int TFormControleur::NombrePairsConnectes() const {
  const TXiClientConnecte* connexions = FServeur->GetTransportTcp()->GetConnexions();
  return connexions ? int(connexions->NombreArticles()) : 0;
}

// Counts only the connections whose process is a server. With two servers and five clients
// connected the result is 2, while NombrePairsConnectes gives 7.
int TFormControleur::NombreServeursConnectes() const {
  const TXiClientConnecte* connexions = FServeur->GetTransportTcp()->GetConnexions();
  if (!connexions) return 0;
  int nombre = 0;
  for (uint32_t numero : connexions->ListeNumerosArticles()) {
    TypeClientIP client;
    // A number from the list may have lost its record by the time it is read; such a connection is
    // passed over.
    if (connexions->LireSiExiste(numero, client) && client.GenreClient == TypeGenreProcess::GP_Serveur) ++nombre;
  }
  return nombre;
}

// Toggles the controller. An entry in progress has to end first, and stopping asks for
// confirmation only when servers are connected. The login itself comes later, from inside the
// transport calls.
void TFormControleur::BtnActivationClick() {
  if (TerminerSaisieDynamique(false)) return;
  if (FServeur->EstTcpActif() && NombreServeursConnectes() > 0 &&
      AfficherMessageSimple(true, ChargerChaine(EslPrincipal_RS_ConfirmationDesactivation), QString(),
                            GenreMessage::Confirmation, BoutonsMessage::OuiNon) != ResultatModal::Oui) {
    ActualiserEcranCourant();
    return;
  }
  // Set only after the confirmation, so that giving up leaves no flag behind. It is cleared below
  // once the transports have answered.
  FActionUtilisateur = true;
  if (FServeur->EstTcpActif()) {
    FServeur->DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, false);
  } else {
    try {
      FServeur->ActiverTransports(DrapeauxTransports::Udp | DrapeauxTransports::Tcp);
    } catch (const EExceptionReseau& e) {
      AfficherMessageSimple(true, e.Message(), QString(), GenreMessage::Erreur, BoutonsMessage::Fermer);
    }
  }
  FActionUtilisateur = false;
  MettreAJourEtat();
}

// Another controller answers on the network, so this one gives way. The transports stop and the
// window is redrawn before the message, because the message waits for the user.
void TFormControleur::ServeurSurDetectionServeurPresent(const QString& adresse) {
  FServeur->DesactiverTransports(TypeModeDeconnexionApplicatif(1), DrapeauxTransports::Udp | DrapeauxTransports::Tcp,
                                 true);
  MettreAJourEtat();
  AfficherMessageSimple(true,
                        Format(ChargerChaine(EslPrincipal_RS_FormatErreurAutreControleur),
                               {adresse, FServeur->GetPortUdpServeur()}),
                        QString(), GenreMessage::Erreur, BoutonsMessage::Fermer);
}

void TFormControleur::ServeurRemplirHost(TypeEnvoiHostServeur& host) {
  host.NomFichier = QString();
  const IPtr<IInformationApplication> information = GetInformationApplication();
  host.VersionBase.NomApplication = information ? information->GetNomProduit() : TInformationApplicationKV::NomProduitKV;
  host.VersionBase.NoVersion = 10;
  host.VersionBase.NoSousVersion = 0;
  host.VersionBase.NoRelease = 5;
  host.VersionBase.NoSousRelease = 3;
}

// Guards the service commands. True means that the command is refused and that the user has
// already been told, so a caller goes on only when the result is false. If the application is of
// another type, the message is shown with an empty name.
bool TFormControleur::RefuserEnModeService() {
  if (!EnModeService()) return false;
  const QString nom = ApplicationBrenmoorEnregistree() && dynamic_cast<TApplicationKV*>(&ApplicationBrenmoor())
                          ? ApplicationKV().GetNomCommercial()
                          : QString();
  AfficherMessageSimple(true, Format(ChargerChaine(EslPrincipal_RS_CommandeHorsService), {nom}),
                        ChargerChaine(EslPrincipal_RS_SuppressionServicesImpossible), GenreMessage::Erreur,
                        BoutonsMessage::Fermer);
  return true;
}

void TFormControleur::CmdEnregistrerLeServiceClick() {
  if (!RefuserEnModeService()) {
    // An older service of another name goes when this one is installed.
    const QString ancien = QStringLiteral("ServiceCRTLKV");
    if (TServiceControlManager::ServiceNTEstInstalle(ancien)) {
      // The stop comes before the removal, and the removal before the new service is installed, so
      // the two are not installed side by side.
      if (TServiceControlManager::EtatDuServiceNT(ancien) == 4) TServiceControlManager::StopperServiceNT(ancien);
      TServiceControlManager::DesinstallerServiceNT(ancien);
    }
    ApplicationBrenmoor().InstallerServiceNT();
  }
  // Also runs after a refusal: the entries are set from the service's actual state, not from the
  // command's expected result.
  MettreAJourCommandesServicesNT();
}

void TFormControleur::CmdDesEnregistrerLeServiceClick() {
  if (!RefuserEnModeService()) ApplicationBrenmoor().DesinstallerServiceNT();
  MettreAJourCommandesServicesNT();
}

void TFormControleur::CmdDesEnregistrerLesServicesClick() {
  if (!RefuserEnModeService())
    if (auto* application = dynamic_cast<TApplicationCommuneBrenmoor*>(&ApplicationBrenmoor()))
      application->DesinstallerServicesNT(QStringLiteral("KV"));
  MettreAJourCommandesServicesNT();
}

void TFormControleur::CmdAfficherJournalEvenementsClick() {
  if (IPtr<IJournauxEvenements> journaux; TryGetJournauxEvenements(journaux) && journaux)
    journaux->Afficher(TypeGenreJournalEvenement::GJE_HTML);
}

void TFormControleur::CmdAproposClick() { AfficherAPropos(); }

// Hands the command to the access check, which may refuse to run it. Callers count on the command
// having run, or been refused, when this returns: CmdMAJKVClick gives it a reference to a local
// variable.
bool TFormControleur::ExecuterCommandeProtegee(const std::function<void()>& commande) {
  return FNavigation->Acces.ExecuterCommandeProtegee(commande);
}

void TFormControleur::CmdModifierMotDePasseClick() {
  TEcranMotDePasse ecran(this);
  ecran.Executer();
}

void TFormControleur::CmdMessagerieElectroniqueClick() { EditerParametresMessagerie(); }

void TFormControleur::CmdGererProfilsMessagerieClick() {
  TControleAcces& acces = FNavigation->Acces;
  acces.SetActionUtilisateur(true);
  // The access check is asked directly here, marked as a user's request; without access, the
  // profiles window does not open.
  if (acces.VerifierAcces(true, 0, true)) AfficherGestionProfilsMessagerie();
}

void TFormControleur::CmdAssistanceClick() {
  if (!TerminerSaisieDynamique(false)) LancerQuestionAssistance();
}

void TFormControleur::CmdMAJKVClick() {
  // Stays false when access is refused, and the program then keeps running.
  bool terminer = false;
  ExecuterCommandeProtegee([&terminer] {
    const IPtr<IInformationApplication> information = GetInformationApplication();
    terminer = LancerMAJLogiciel(information ? information->GetVersion() : TypeVersion{});
  });
  // An installer was started: the program makes room for it.
  if (terminer) CmdQuitterClick();
}

void TFormControleur::CmdActiverDesactiverMAJAutoClick() {
  ExecuterCommandeProtegee([this] {
    BasculerMAJAutomatique();
    // Called inside the protected command, so the menu text changes only when the setting could
    // change too.
    MettreAJourCommandesMAJ();
  });
}

void TFormControleur::CmdTestServiceBaseUTIClick() {
  if (const IPtr<IGestionNetBaseUtilisateurs> gestion = GetService<IGestionNetBaseUtilisateurs>())
    LancerTestsServicesBaseUtilisateurs(gestion.get(), this);
}

// Decides whether the window may close, and stops the controller on the way. An entry still open
// or a declined confirmation keeps everything running. The confirmation appears only when at least
// one peer is connected.
bool TFormControleur::FormCloseQuery() {
  if (TerminerSaisieDynamique(false)) return false;
  bool peutFermer = true;
  if (NombrePairsConnectes() > 0)
    peutFermer = AfficherMessageSimple(true, ChargerChaine(EslPrincipal_RS_ConfirmationQuitter), QString(),
                                       GenreMessage::Confirmation, BoutonsMessage::OuiNon) == ResultatModal::Oui;
  if (!peutFermer) return false;
  FActionUtilisateur = true;
  FServeur->DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, false);
  FActionUtilisateur = false;
  // The stop asks for access like any other. If it is refused, TCP is still active, the result is
  // false and the window stays open.
  return !FServeur->EstTcpActif();
}

void TFormControleur::closeEvent(QCloseEvent* evenement) {
  if (!FormCloseQuery()) {
    evenement->ignore();
    return;
  }
  // Written only once the closing is certain, and before the application is asked to end.
  EnregistrerParametresConnexion();
  evenement->accept();
  // Only the application's main window ends the program; another instance of this window just
  // closes.
  if (ApplicationBrenmoorEnregistree() && ApplicationBrenmoor().FichePrincipale() == this)
    ApplicationBrenmoor().DemanderTerminaison();
}

// Brings the title and the current screen up to date each time the window appears, whatever
// changed while it was hidden.
void TFormControleur::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  MaJTitre();
  ActualiserEcranCourant();
}

void TFormControleur::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  // Keeps the button 16 pixels from the right edge. In a band of 1000 pixels, a button of 170 by
  // 27 starts at 1000 - 170 - 16 = 814, and at (48 - 27) / 2 = 10 from the top.
  FButtonArretDemarrage->move(FPanelServeur->width() - FButtonArretDemarrage->width() - 16,
                              (HauteurPanelServeur - FButtonArretDemarrage->height()) / 2);
  PanelContainerPreResize();
}

// Places by hand what no layout manages. The order counts: the lock picture and the current screen
// take the size of the inner panel, which has to be set first.
void TFormControleur::PanelContainerPreResize() {
  // Leaves 8 pixels at the left, at the right and at the bottom, and none at the top, where the
  // tabs touch the area. A container of 1000 by 600 gives a panel of 984 by 592.
  FSkinPanelArrondi->setGeometry(8, 0, FPanelContainer->width() - 16, FPanelContainer->height() - 8);
  FImageVerrouillage->setGeometry(FSkinPanelArrondi->rect());
  // Only the screen on display is resized here; there may be none, as while the window starts
  // locked.
  if (QWidget* ecran = FNavigation->EcranCourant()) ecran->setGeometry(FSkinPanelArrondi->rect());
  // The bar takes the width to the right of the lock controls. In a band narrower than 80 pixels
  // the difference is negative, so it is held at 0.
  FBarreOnglets->setGeometry(GaucheBarreOnglets, 0, std::max(0, FControleOnglets->width() - GaucheBarreOnglets),
                             FBarreOnglets->height());
}
