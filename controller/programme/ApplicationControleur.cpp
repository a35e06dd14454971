/*
 * Drives the controller program from its command line to its shutdown: it answers help and service
 * verbs, registers the process's services, opens the user base behind the main window's server,
 * then takes everything down. The calls follow an order: Initialiser registers the settings,
 * security, skin and messaging services, Demarrer builds the controller and the window on top of
 * them, and Finaliser undoes both. The window, the controller object and the register of services
 * are the state these steps share. The activity controller at the top locks the session: it closes
 * secondary windows at once and leaves the logout to the next idle turn, by borrowing the
 * application's idle handler.
 */
#include "controller/programme/ApplicationControleur.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <cstdio>

#include "controller/application/AboutBox.h"
#include "controller/application/InformationApplicationKV.h"
#include "controller/demarrage/ArretParSignal.h"
#include "controller/demarrage/ControleurEnService.h"
#include "controller/fenetre/EcransFenetre.h"
#include "controller/fenetre/FormControleur.h"
#include "desktop/InstanceUnique.h"
#include "controls/boutons/BRbsSkinButton.h"
#include "controls/dialogues/BoiteDeDialogue.h"
#include "controls/dialogues/Messages.h"
#include "controls/fiches/FormArrondie.h"
#include "controls/gestionskin/GestionSkin.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/application/LigneDeCommande.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "lists/saisies/Saisies.h"
#include "messaging/miseajour/MiseAJourAutomatique.h"
#include "messaging/profils/GestionProfilsMessagerie.h"
#include "network/composant/BRServeur.h"
#include "network/interlocuteurs/CommuniquantTransport.h"
#include "network/interlocuteurs/InterlocuteursReseau.h"
#include "network/interlocuteurs/Serveur.h"
#include "platform/traduction/DictionnaireTraductions.h"
#include "network/securite/ParametreSecuriteClientServeur.h"
#include "platform/graphique/GestionMessageSimpleQt.h"
#include "platform/reglages/PersistanceParametresApplicatif.h"
#include "serialisation/ordres/Interlocuteur.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/gestion/MotDePasseSuperviseur.h"

RESOURCESTRING(ApplicationControleur_RS_TitreLancement, "Lancement application");
RESOURCESTRING(ApplicationControleur_RS_Lancement, "Lancement de l'application");
RESOURCESTRING(ApplicationControleur_RS_TitreArret, "Arrêt application");
RESOURCESTRING(ApplicationControleur_RS_Arret, "Arrêt de l'application");
RESOURCESTRING(ApplicationControleur_RS_TitreAutreLancement, "Autre lancement");
RESOURCESTRING(ApplicationControleur_RS_AutreLancement,
               "Un autre lancement a été refusé : la fenêtre du contrôleur est amenée au premier plan.");

namespace {

// Written out as is by fputs, with no formatting. The defaults quoted here are plain text, so a
// default changed elsewhere has to be changed here by hand too.
const char* const UsageControleur =
    "Usage : kvcontroleur [options] [-- paramètres de développement]\n"
    "\n"
    "  --help, -h                  affiche cette aide\n"
    "  -svc                        fonctionne comme un service (sans fenêtre)\n"
    "  -InstallerServiceNT -Identifiant <id> -Titre <titre> -Descriptif <texte>\n"
    "                      [-Groupe <groupe>] -NomApplication <nom> [-install] [paramètres du service]\n"
    "                              installe le service systemd (-install : sans message)\n"
    "  -DesinstallerServiceNT -Identifiant <id> -NomApplication <nom> [-uninstall]\n"
    "                              désinstalle le service (-uninstall : sans message)\n"
    "  -DesinstallerServicesNTBrenmoor -Critere <texte>\n"
    "                              désinstalle les services Brenmoor dont le nom contient le texte\n"
    "  -PortTcp <port>, -PortUdp <port>\n"
    "                              ports d'écoute TCP et UDP (un numéro ou un nom de service ; 0 : un port\n"
    "                              libre) ; par défaut ceux des paramètres de connexion du registre (49300)\n"
    "\n"
    "Le contrôleur ouvre sa base utilisateurs (DudEruRA2012.profils dans son dossier de données, créée\n"
    "avec ses articles initiaux si elle n'existe pas), écoute en TCP et UDP sur l'adresse AdresseEcoute\n"
    "de la section CONNEXIONCONTROLEUR de kvcontroleur.xcfg (127.0.0.1 par défaut) et fonctionne\n"
    "jusqu'à SIGTERM ou SIGINT (Ctrl-C) ou la fermeture de sa fenêtre.\n"
    "\n"
    "Environnement :\n"
    "  KV_REPERTOIRE_PROGRAMME         dossier des fichiers placés à côté du programme (Config.lng,\n"
    "                                  modules de langue, kvcontroleur.xcfg, fichiers d'options)\n"
    "  KV_REPERTOIRE_UNITES_SYSTEMD    dossier des unités systemd (/etc/systemd/system)\n"
    "  KV_REGISTRE_RACINE              dossier des deux ruches du registre (essais) : <dossier>/utilisateur\n"
    "                                  et <dossier>/machine\n"
    "  KV_REGISTRE_MACHINE             dossier de la ruche machine du registre (/etc/xdg/Brenmoor)\n"
    "  XDG_CONFIG_HOME                 dossier de la ruche utilisateur : <dossier>/Brenmoor (~/.config)\n"
    "  KV_DONNEES_COMMUNES             dossier des données communes, copies partagées des paramètres (/var/lib)\n"
    "  XDG_DATA_HOME, HOME             dossier des données de l'utilisateur, où sont le journal\n"
    "                                  d'évènements et la base utilisateurs (~/.local/share/Brenmoor)\n"
    "  TMPDIR                          dossier temporaire (/tmp)\n"
    "  KVCONTROLEUR_CLE_CRYPTAGE       clé du brouillage des identifiants (valeur intégrée par défaut)\n"
    "  KVCONTROLEUR_SYSLOG             socket du journal système (/dev/log)\n"
    "  KVCONTROLEUR_DELAI_MISE_A_JOUR  délai de la mise à jour du module de langue, en secondes (10)\n"
    "  KVCONTROLEUR_PORT_TCP, KVCONTROLEUR_PORT_UDP\n"
    "                                  ports d'écoute quand -PortTcp, -PortUdp ne sont pas donnés\n"
    "  KVCONTROLEUR_MOT_DE_PASSE_SPR_FICHIER\n"
    "                                  fichier du premier mot de passe du superviseur SPR (sa première\n"
    "                                  ligne, 12 caractères au plus ; lisible par son seul propriétaire,\n"
    "                                  chmod 600), lu tant que SPR n'a pas de mot de passe : sans lui, la\n"
    "                                  connexion de SPR est refusée (option autoriser_mdpSPR_vide\n"
    "                                  d'« Options CommunProduits.xml » pour l'accepter)\n"
    "  KVCONTROLEUR_ARRET_APRES_DEMARRAGE\n"
    "                                  1 : le contrôleur s'arrête dès qu'il est démarré (essais)\n"
    "  NOTIFY_SOCKET                   socket de notification de systemd (donné par systemd)\n"
    "  QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY\n"
    "                                  affichage des fenêtres (sans affichage : offscreen)\n"
    "  PATH                            où sont cherchés systemctl et pkexec\n"
    "  http_proxy, https_proxy, all_proxy, no_proxy\n"
    "                                  mandataire de la mise à jour du module de langue\n";

// Initialiser gives these two to the skin as window colour sets 0 (JeuBleu) and 1 (JeuGris).
const TJeuxCouleurs JeuBleu{0xFFF7E5, 0xE2D4B6, 0xE3CFA3, 0xE2C17A, 0xE3B44F, 0xB18525, 0xB07902, {}};
const TJeuxCouleurs JeuGris{0xF2F2F2, 0xD9D9D9, 0xCCCCCC, 0xB3B3B3, 0x999999, 0x737373, 0x4D4D4D, {}};

// Does nothing when no journal service is registered, so the start and the stop can call it
// without testing first.
void JournaliserApplication(const TChaineRessource& titre, const TChaineRessource& texte) {
  IPtr<IJournauxEvenements> journaux;
  if (TryGetJournauxEvenements(journaux) && journaux)
    journaux->Ecrire(QStringLiteral("Application"), PrioriteJournal::Informations(), ChargerChaine(titre),
                     ChargerChaine(texte), 0);
}

// qobject_cast answers null for a null pointer, so a null widget is simply not a form.
bool EstFiche(const QWidget* w) {
  return qobject_cast<const QDialog*>(w) || qobject_cast<const TBRCustomFormArrondie*>(w) ||
         qobject_cast<const TBRCustomBoiteDeDialogue*>(w) || qobject_cast<const TFormControleur*>(w);
}

}  // namespace

// Works in two passes over one snapshot of the top-level windows. The first cancels the known
// kinds of form at once; the second asks whatever else is still visible to close, through the
// event queue. The answer is true as soon as one window was handled, even if its queued close has
// not run yet.
bool FermerFenetresSecondaires(QWidget* maitre) {
  // Without a master given, the application's main form is the one spared. With no application
  // registered either, maitre stays null and no window is spared on that ground.
  if (!maitre && ApplicationBrenmoorEnregistree()) maitre = qobject_cast<QWidget*>(ApplicationBrenmoor().FichePrincipale());
  QList<QPointer<QWidget>> fermees;
  bool ferme = false;
  const QWidgetList fenetres = QApplication::topLevelWidgets();
  for (QWidget* fiche : fenetres) {
    if (!EstFiche(fiche) || fiche == maitre || fiche->objectName() == QLatin1String("FicheProfile")) continue;
    // Hidden forms are left alone, except AttenteReponseServeur, which is cancelled even when it
    // is not visible.
    if (!fiche->isVisible() && fiche->objectName() != QLatin1String("AttenteReponseServeur")) continue;
    // The result is set before the form is closed or hidden, so code waiting on the form reads a
    // cancellation and not an older result.
    SetModalResultFenetre(fiche, ResultatModal::Annuler);
    fermees.append(fiche);
    ferme = true;
    // A modal form closes through its result; the others are hidden.
    if (fiche->isModal()) fiche->close();
    else fiche->hide();
  }
  for (QWidget* fenetre : fenetres) {
    if (!fenetre || fenetre == maitre || !fenetre->isVisible() || fenetre->windowType() == Qt::Desktop) continue;
    // A form of the first pass can still be visible here, for instance when it refused its close;
    // it is not asked a second time.
    if (fermees.contains(fenetre)) continue;
    // Posted rather than sent: the window receives the key press, the release and then the close
    // once control is back in the event loop, in that order. Escape comes first so that a window
    // with its own cancel handling can use it. Qt drops these events if the window is destroyed in
    // the meantime.
    QCoreApplication::postEvent(fenetre, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(fenetre, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    QMetaObject::invokeMethod(fenetre, &QWidget::close, Qt::QueuedConnection);
    ferme = true;
  }
  return ferme;
}

// Stops the activity watch, ends the current entry and closes the secondary windows immediately,
// but logs the user out only at the next idle turn, after the closes queued by
// FermerFenetresSecondaires have had a chance to run. The handler captures a counted pointer to
// this object, which keeps it alive until then.
void TControleurActiviteUtilisateurControleur::Verrouiller() {
  Arreter();
  TerminerSaisieDynamique(false);
  FermerFenetresSecondaires(FenetrePrincipale());
  // A second lock before the idle turn must stop here. Otherwise it would save the temporary
  // handler as the previous one, and the application's real handler would be lost.
  if (!ApplicationBrenmoorEnregistree() || FEnAttente) return;
  TApplicationBrenmoor& application = ApplicationBrenmoor();
  FSurAttenteSauvegarde = application.GetSurAttente();
  FEnAttente = true;
  // Once, at the next idle turn.
  application.SetSurAttente([this, garde = IPtr<IControleurActiviteUtilisateur>(this)] {
    TApplicationBrenmoor& app = ApplicationBrenmoor();
    // Taken into a local because the last statement replaces the very handler that is running; by
    // then nothing more is read from this object.
    const std::function<void()> precedente = std::move(FSurAttenteSauvegarde);
    // A moved-from std::function has an unspecified content, hence the explicit reset.
    FSurAttenteSauvegarde = nullptr;
    FEnAttente = false;
    // The window is looked up again, since it may have gone between the lock and this turn. 0
    // means that nobody is logged in.
    if (IUtilisateurConnecte* utilisateur = FenetrePrincipale()) utilisateur->SetUtilisateurConnecte(0);
    app.SetSurAttente(precedente);
  });
}

// The update check is held as a replaceable function. Demarrer tests it before calling it, so an
// empty one skips the check.
TApplicationControleur::TApplicationControleur() : VerifierMiseAJour(&VerifierMiseAJourAuDemarrage) {}
// Destroying a std::unique_ptr member needs the complete type, which the includes of this file
// provide.
TApplicationControleur::~TApplicationControleur() = default;

// The two numbers are joined without a separator: 10 and 0 give the identifier CTRLKV100Service
// and the title "Ctrl KV100".
void TApplicationControleur::ParametrerServiceNT() {
  SetIdentifiantServiceNT(QStringLiteral("CTRLKV") + QString::number(10) + QString::number(0) + QStringLiteral("Service"));
  SetTitreServiceNT(QStringLiteral("Ctrl KV") + QString::number(10) + QString::number(0));
  SetDescriptionServiceNT(ChargerChaine(ApplicationControleur_RS_ServiceDescription));
  SetGroupeServiceNT(QStringLiteral("KORVANE"));
}

// Null until Demarrer has created the window, and still null when the update check ended the start
// early.
TFormControleur* TApplicationControleur::FenetreControleur() const { return FFenetre.data(); }

QString TApplicationControleur::GetNomCommercial() const { return ChargerChaine(ApplicationKV_RS_NomCommercialControleur); }

IPtr<IInformationApplication> TApplicationControleur::CreerInformationApplication() {
  return IPtr<IInformationApplication>(Creer<TInformationApplicationKV>(QStringLiteral("CONTROLEUR"), GenreProgramme::Controleur));
}

void TApplicationControleur::VerifierInstallation() { VerifierModuleDeRessources(); }

bool TApplicationControleur::PeutDialoguer() const { return TGestionMessageSimpleQt::PeutAfficher(); }

// True when the command line was dealt with here. Help is tested first, so it wins over any verb
// given with it. Switch names are passed without their first dash: "-help" stands for --help and
// "h" for -h.
bool TApplicationControleur::TraiterLigneDeCommande() {
  if (TCmdLine::ContientCommutateur(QStringLiteral("-help")) || TCmdLine::ContientCommutateur(QStringLiteral("h"))) {
    std::fputs(UsageControleur, stdout);
    return true;
  }
  // The verbs report through the plain handler; the graphical level puts its own in place after.
  EnregistrerGestionMessageSimpleQt();
  const bool traite = TApplicationKV::TraiterLigneDeCommande();
  if (!traite) RetirerGestionMessageSimple();
  return traite;
}

// The settings object comes first because the security parameters and the messaging profiles are
// both built on it.
void TApplicationControleur::Initialiser() {
  TApplicationKV::Initialiser();
  // The level is read after the base class's Initialiser here, and before its Finaliser in
  // Finaliser, so both act at the same outermost level. A nested call registers nothing twice.
  if (NiveauInitialisation() != 1) return;
  VerifierInstallation();
  auto* parametres = Creer<TPersistanceParametresApplicatif>(QString(), Creer<TRecuperateurConfiguration>());
  // Has to stay registered as long as the services built on it are in use, which is why Finaliser
  // withdraws it after the others.
  Enregistrer({IPersistanceParametresApplicatif::IID}, VersIInterface(static_cast<IPersistanceParametresApplicatif*>(parametres)));
  DefinirParametresSecuriteClientServeur(Creer<TParametreSecuriteClientServeur>(parametres, true));
  Enregistrer({IControleurActiviteUtilisateur::IID},
              VersIInterface(static_cast<IControleurActiviteUtilisateur*>(Creer<TControleurActiviteUtilisateurControleur>())));
  // The skin is made only under a graphical application object; with a plain QCoreApplication no
  // skin service is registered.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    IPtr<TGestionSkinKV> skin = CreerGestionSkinKV(QString::fromLatin1(NomFichierSkinKV), nullptr);
    // Made registered: registered again through the application's register.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
    skin->SetJeuxCouleursFenetre(0, JeuBleu);
    skin->SetJeuxCouleursFenetre(1, JeuGris);
    Enregistrer({IGestionSkin::IID}, VersIInterface(static_cast<IGestionSkin*>(skin.get())));
  }
  Enregistrer({IGestionProfilsMessagerie::IID},
              VersIInterface(static_cast<IGestionProfilsMessagerie*>(Creer<TGestionProfilsMessagerie>(parametres))));
  EnregistrerAboutBox();
}

// Order matters: signals, base class start, single-launch check, update check, then the management
// services, the window, the server's wiring, the user base and finally the window's own start.
// Leaving at the update check is the one early way out, and Finaliser copes with what was not
// created.
void TApplicationControleur::Demarrer() {
  // In service mode the service's pilot turns the signals into its stop.
  if (!EstLanceCommeServiceNT()) {
    // Installed before the rest of the start, so that a stop signal received during it also ends
    // through the normal termination.
    FArret = std::make_unique<TArretParSignal>();
    FArret->Installer([this] { DemanderTerminaison(); });
  }
  TApplicationKV::Demarrer();
  // Set just before the launch is logged; Finaliser logs the stop only when it is set, so the
  // journal's launch and stop entries go in pairs.
  FDemarree = true;
  JournaliserApplication(ApplicationControleur_RS_TitreLancement, ApplicationControleur_RS_Lancement);
  VerifierNombreDeLancements(!EstLanceCommeServiceNT(), QStringLiteral("Contrôleur KV"), 1, QString());
  // Another start was refused: this one's window comes forward (shown or not) and says so.
  DefinirSurDemandePremierPlan([this] {
    // The handler is in place before the window exists, so a launch refused during this start
    // finds no window and is only logged and printed.
    if (FFenetre) {
      // raise and activateWindow do not restore a minimised window, so that is done first.
      if (FFenetre->isMinimized()) FFenetre->showNormal();
      FFenetre->raise();
      FFenetre->activateWindow();
    }
    JournaliserApplication(ApplicationControleur_RS_TitreAutreLancement, ApplicationControleur_RS_AutreLancement);
    std::printf("kvcontroleur: %s\n", qPrintable(ChargerChaine(ApplicationControleur_RS_AutreLancement)));
    std::fflush(stdout);
  });
  // The update check, in window mode where someone can answer its dialog: an
  // installer started ends the run before the base is opened.
  if (!EstLanceCommeServiceNT() && PeutDialoguer() && VerifierMiseAJour && VerifierMiseAJour()) {
    // Neither the controller nor the window exists yet, and the idle handler is not set; the run
    // only has to unwind through Finaliser.
    DemanderTerminaison();
    return;
  }
  std::printf("kvcontroleur %s: %d service(s) de processus enregistré(s)\n",
              qPrintable(QCoreApplication::applicationVersion()), TSingletonDictionnaireExtensions::Instance().Nombre());
  // stdout is fully buffered when it goes to a file or a pipe; without the flush the line could
  // appear much later.
  std::fflush(stdout);

  FControleur = std::make_unique<TControleurEnService>(GetRepertoireDonneesApplication(), &Evenements());
  // Lets the controller put its services in the application's register. Both OuvrirGestion and
  // Brancher use it, and Finaliser withdraws services by an explicit list, so a service added
  // through it needs its identifier there.
  const auto enregistrer = [this](std::initializer_list<TGUID> guids, IInterface* service) {
    Enregistrer(guids, service);
  };
  FControleur->OuvrirGestion(enregistrer);
  // The main window and its server component.
  // Where nobody can see it, the window is not the main form that the loop shows.
  FFenetre = EstLanceCommeServiceNT() || !TGestionMessageSimpleQt::PeutAfficher() ? new TFormControleur()
                                                                             : CreerFiche<TFormControleur>();
  FFenetre->setWindowFlag(Qt::Window);
  EnregistrerEcransFenetre(*FFenetre);
  const IPtr<IPersistanceParametresApplicatif> parametres = GetService<IPersistanceParametresApplicatif>();
  const TReglagesEcouteControleur reglages = TReglagesEcouteControleur::Lire(parametres.get());
  FFenetre->ImposerPorts(reglages.PortTcp, reglages.PortUdp);
  // The ports have already gone to the window through ImposerPorts. Brancher receives the
  // remaining settings in a copy with empty ports, so the window stays the one place that holds
  // them.
  TReglagesEcouteControleur sansPorts = reglages;
  sansPorts.PortTcp.clear();
  sansPorts.PortUdp.clear();
  FControleur->Brancher(*FFenetre->Serveur(), sansPorts, parametres.get(), enregistrer);
  // Interlocutors 2 and 4 beside 8: the broadcasts to the connections of each kind.
  if (const IPtr<IGestionnaireInterlocuteurs> gestionnaire = GetGestionnaireInterlocuteurs()) {
    TCommunicationTcpServeur& tcp = *FFenetre->Serveur()->GetTransportTcp();
    // The number appears three times and must agree: the key in the manager, the interlocutor's
    // own number and the kind of connection addressed. A message for interlocutor 2 thus goes to
    // the connections of kind 2, and likewise for 4 below.
    gestionnaire->Ajouter({2}, CreerInterlocuteurDiffusionTcp(
                                   2, Creer<TCommuniquantTransport>(tcp, TypeDestinataires::Genre, 2u), nullptr)
                                   .get());
    gestionnaire->Ajouter({4}, CreerInterlocuteurDiffusionTcp(
                                   4, Creer<TCommuniquantTransport>(tcp, TypeDestinataires::Genre, 4u), nullptr)
                                   .get());
  }
  // The base is opened before the window starts the service, so it is already there when the first
  // connection can arrive.
  FControleur->OuvrirBase();
  // Shown in window mode, where a display can show it.
  if (!EstLanceCommeServiceNT() && TGestionMessageSimpleQt::PeutAfficher()) FFenetre->show();
  FFenetre->Demarrer();

  // An empty description means that the server is not listening. That does not stop the program:
  // the line then reads "hors service" with the reason kept by the window.
  const QString ecoute = FControleur->DescriptionEcoute();
  const QString echec = FFenetre->EchecActivation();
  std::printf("kvcontroleur: base utilisateurs %s ; %s\n", qPrintable(FControleur->NomFichierBase()),
              ecoute.isEmpty() ? qPrintable(QStringLiteral("hors service (%1)").arg(echec))
                               : qPrintable(QStringLiteral("en service, écoute ") + ecoute));
  // Two outcomes are reported and any other prints nothing. Only the file's path or the variable's
  // name is shown, not the password.
  if (FControleur->MotDePasseSPR() == TypeMotDePasseInitialSPR::Defini)
    std::printf("kvcontroleur: mot de passe du superviseur SPR défini depuis le fichier %s (il peut être "
                "supprimé)\n",
                qPrintable(qEnvironmentVariable(VariableFichierMotDePasseSPR)));
  else if (FControleur->MotDePasseSPR() == TypeMotDePasseInitialSPR::SansFichier)
    std::printf("kvcontroleur: le superviseur SPR n'a pas de mot de passe, sa connexion est refusée. Pour le "
                "définir : écrire le mot de passe (12 caractères au plus) sur la première ligne d'un fichier "
                "lisible par son seul propriétaire (chmod 600), puis relancer avec "
                "%s=<ce fichier>\n",
                VariableFichierMotDePasseSPR);
  std::fflush(stdout);
  // Set once the start is complete. This is the handler that Verrouiller saves, replaces for one
  // idle turn and puts back.
  SetSurAttente([this] { SurAttenteControleur(); });
  // Tested last, so a trial run goes through the whole start and then the ordinary stop. Only the
  // exact value 1 counts.
  if (qEnvironmentVariable("KVCONTROLEUR_ARRET_APRES_DEMARRAGE") == QLatin1String("1")) DemanderTerminaison();
}

// Runs when the application is idle. In the turn that Verrouiller borrows, neither the waiting
// messages nor the window's commands are handled; they wait for the following one.
void TApplicationControleur::SurAttenteControleur() {
  TBRCustomMessage::AfficherMessagesEnAttente();
  if (FFenetre) FFenetre->MettreAJourCommandesMAJ();
}

// Undoes Initialiser and Demarrer at the outermost level. Each step accepts that the start stopped
// early, so the window and the controller are tested before use.
void TApplicationControleur::Finaliser() {
  if (NiveauInitialisation() == 1) {
    // Removed first, since the handler captures this object and uses the window that is deleted
    // below.
    DefinirSurDemandePremierPlan(nullptr);
    // A stop in service mode saves the settings as the end of a session does.
    if (FFenetre && EstLanceCommeServiceNT()) FFenetre->EnregistrerParametresConnexion();
    // The transports are shut while the window that owns the server, the controller and the
    // registered services all still exist.
    if (FFenetre) FFenetre->Serveur()->DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, false);
    if (FControleur) FControleur->Arreter();
    DefinirParametresSecuriteClientServeur(nullptr);
    // The broadcast interlocutors were built on a reference to the window's TCP transport, so they
    // are dropped before the window is deleted.
    if (const IPtr<IGestionnaireInterlocuteurs> gestionnaire = GetGestionnaireInterlocuteurs()) gestionnaire->Vider();
    // Covers services registered by Initialiser as well as those the controller added. The skin is
    // listed even though it may not have been registered, when the application has no graphical
    // object.
    for (const TGUID& guid : {IGestionProfilsMessagerie::IID, IGestionSkin::IID, IControleurActiviteUtilisateur::IID,
                              IGestionUtilisateurConnecte::IID, IGestionBaseUtilisateurs::IID,
                              IGestionNetBaseUtilisateurs::IID, IServeur::IID})
      Retirer(guid);
    // Destroyed before the window, because Brancher tied it to the window's server.
    FControleur.reset();
    // Deleting a null pointer does nothing, which covers a start that ended before the window was
    // made.
    delete FFenetre.data();
    FArret.reset();
    Retirer(IPersistanceParametresApplicatif::IID);
    if (FDemarree) JournaliserApplication(ApplicationControleur_RS_TitreArret, ApplicationControleur_RS_Arret);
  }
  TApplicationKV::Finaliser();
}

// Registering the instance is what lets ApplicationControleur find it afterwards.
TApplicationControleur* CreerApplicationControleur() {
  auto* application = Creer<TApplicationControleur>();
  application->EnregistrerInstance();
  return application;
}

// The pointer form of dynamic_cast gives null for an application of another class, which is turned
// into an exception here, so callers always receive a usable reference.
TApplicationControleur& ApplicationControleur() {
  auto* application = dynamic_cast<TApplicationControleur*>(&ApplicationBrenmoor());
  if (!application) throw Exception(QStringLiteral("Brenmoor : Application non initialisée"));
  return *application;
}
