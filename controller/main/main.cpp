// The controller's entry point.

#include <QApplication>
#include <cstdio>
#include <memory>

#include "controller/demarrage/ArretParSignal.h"
#include "controller/demarrage/CategoriesJournal.h"
#include "controller/demarrage/ClassesControleur.h"
#include "controller/demarrage/ControleurEnService.h"
#include "controller/demarrage/DossierPrive.h"
#include "controls/gestionskin/DemarrageSkin.h"
#include "desktop/OptionsCommunProduits.h"
#include "foundation/application/ApplicationBrenmoor.h"
#include "foundation/application/ErreurRegroupee.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/application/LigneDeCommande.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/application/VerbesServiceNT.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "platform/graphique/GestionMessageSimpleQt.h"
#include "platform/graphique/PlateformeLinux.h"
#include "platform/journaux/Journaux.h"
#include "platform/reglages/PersistanceParametresApplicatif.h"
#include "platform/traduction/DictionnaireTraductions.h"
#include "platform/traduction/RedirectionChargeurs.h"
#include "serialisation/objets/Resultat.h"
#include "serialisation/options/OptionsLibrairies.h"
#include "serialisation/options/OptionsProduitKV.h"
#include "userbase/gestion/MotDePasseSuperviseur.h"

namespace {

const char* const Usage =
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
    "                              libre) ; par défaut 49300\n"
    "\n"
    "Le contrôleur ouvre sa base utilisateurs (DudEruRA2012.profils dans son dossier de données, créée\n"
    "avec ses articles initiaux si elle n'existe pas), écoute en TCP et UDP sur l'adresse AdresseEcoute\n"
    "de la section CONNEXIONCONTROLEUR de kvcontroleur.xcfg (127.0.0.1 par défaut) et fonctionne\n"
    "jusqu'à SIGTERM ou SIGINT (Ctrl-C).\n"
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
    "                                  ports d'écoute quand -PortTcp, -PortUdp ne sont pas donnés (49300)\n"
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

// The error that gathers others (the verifiables'): a TErreur with them as details.
TErreurService CreerErreurRegroupeeResultat(const QString& message, const QList<TErreurService>& details) {
  auto* erreur = Creer<TErreur>(message);
  const IPtr<IErreur> garde(erreur->CommeErreur());
  for (const TErreurService& detail : details)
    if (const IPtr<IResultat> resultat = QueryInterfacePtr<IResultat>(detail)) erreur->AjouterResultat(resultat.get());
  return QueryInterfacePtr<IInterface>(garde);
}

// The controller's application until its window is built: it registers the
// process-wide services, opens the user base, puts the server in service and
// runs until it is stopped (SIGTERM, SIGINT, or the service's stop).
RESOURCESTRING(ApplicationControleur_RS_TitreLancement, "Lancement application");
RESOURCESTRING(ApplicationControleur_RS_Lancement, "Lancement de l'application");
RESOURCESTRING(ApplicationControleur_RS_TitreArret, "Arrêt application");
RESOURCESTRING(ApplicationControleur_RS_Arret, "Arrêt de l'application");

void JournaliserApplication(const TChaineRessource& titre, const TChaineRessource& texte) {
  IPtr<IJournauxEvenements> journaux;
  if (TryGetJournauxEvenements(journaux) && journaux)
    journaux->Ecrire(QStringLiteral("Application"), PrioriteJournal::Informations(), ChargerChaine(titre),
                     ChargerChaine(texte), 0);
}

// The data folder (the base file and the journal are in it); the folders
// its first look-up makes are the program's user's alone.
QString RepertoireDonneesPrive(const TApplicationBrenmoor& application) {
  const TUmaskPrive prive;
  return application.GetRepertoireDonneesApplication();
}

class TApplicationControleur : public TApplicationDBBrenmoor {
 public:
  static constexpr const char* NomClasse = "TApplicationControleur";
  const char* ClassName() const override { return NomClasse; }

  void ParametrerServiceNT() override {
    SetIdentifiantServiceNT(QStringLiteral("CTRLKV100Service"));
    SetTitreServiceNT(QStringLiteral("Ctrl KV100"));
    SetDescriptionServiceNT(QStringLiteral(
        "Contrôleur KORVANE. Gestion de plannings annuels pour l'enseignement supérieur et la formation."));
    SetGroupeServiceNT(QStringLiteral("KORVANE"));
  }

  bool TraiterLigneDeCommande() override {
    if (TApplicationDBBrenmoor::TraiterLigneDeCommande()) return true;
    if (TCmdLine::ContientCommutateur(QStringLiteral("-help")) || TCmdLine::ContientCommutateur(QStringLiteral("h"))) {
      std::fputs(Usage, stdout);
      return true;
    }
    EnregistrerGestionMessageSimpleQt();  // the verbs report through it
    return TraiterVerbesServiceNT(*this);
  }

  void Initialiser() override {
    EnregistrerGestionMessageSimpleQt();
    TApplicationDBBrenmoor::Initialiser();
    VerifierModuleDeRessources();  // no valid language module: the program does not start
    AjouterService<IInformationApplication>(
        Creer<TInformationApplication>(TypeVersion({10, 0, 5, 3}, QStringLiteral("Korvane")), QStringLiteral("Korvane"),
                                       QStringLiteral("Contrôleur KV"), QStringLiteral("Controleur"),
                                       QStringLiteral("KORVANE")));
    AjouterService<IPersistanceParametresApplicatif>(
        Creer<TPersistanceParametresApplicatif>(QString(), Creer<TRecuperateurConfiguration>()));
    DemarrerSkinControleur();  // picture cache, cursors, skin manager, hint balloons
  }

  void Demarrer() override {
    // In service mode the service's pilot turns the signals into its stop.
    if (!EstLanceCommeServiceNT()) {
      FArret = std::make_unique<TArretParSignal>();
      FArret->Installer([this] { DemanderTerminaison(); });
    }
    TApplicationDBBrenmoor::Demarrer();
    FDemarree = true;
    JournaliserApplication(ApplicationControleur_RS_TitreLancement, ApplicationControleur_RS_Lancement);
    std::printf("kvcontroleur %s: %d service(s) de processus enregistré(s)\n",
                qPrintable(QCoreApplication::applicationVersion()),
                TSingletonDictionnaireExtensions::Instance().Nombre());
    std::fflush(stdout);
    IPtr<IPersistanceParametresApplicatif> parametres = GetService<IPersistanceParametresApplicatif>();
    FControleur = std::make_unique<TControleurEnService>(GetRepertoireDonneesApplication(), &Evenements());
    FControleur->Demarrer(TReglagesEcouteControleur::Lire(parametres.get()), parametres.get());
    const QString ecoute = FControleur->DescriptionEcoute();
    std::printf("kvcontroleur: base utilisateurs %s ; %s\n", qPrintable(FControleur->NomFichierBase()),
                ecoute.isEmpty() ? qPrintable(QStringLiteral("hors service (%1)").arg(FControleur->EchecActivation()))
                                 : qPrintable(QStringLiteral("en service, écoute ") + ecoute));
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
    if (qEnvironmentVariable("KVCONTROLEUR_ARRET_APRES_DEMARRAGE") == QLatin1String("1")) DemanderTerminaison();
  }

  void Finaliser() override {
    const bool dernier = NiveauInitialisation() == 1;
    if (dernier) FControleur.reset();  // out of service, base freed, before the settings go
    if (dernier) FArret.reset();
    if (dernier) TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    TApplicationDBBrenmoor::Finaliser();
    if (dernier) ArreterSkinControleur();  // once the forms are gone
    // The settings file's service goes last, once the windows are freed.
    if (dernier) TSingletonDictionnaireExtensions::SupprimerExtension(IPersistanceParametresApplicatif::IID);
    if (dernier && FDemarree)
      JournaliserApplication(ApplicationControleur_RS_TitreArret, ApplicationControleur_RS_Arret);
    if (NiveauInitialisation() == 0) RetirerGestionMessageSimple();
  }

 private:
  std::unique_ptr<TControleurEnService> FControleur;
  std::unique_ptr<TArretParSignal> FArret;
  bool FDemarree = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  std::unique_ptr<QApplication> qt = CreerApplicationQt(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("kvcontroleur"));
  QCoreApplication::setApplicationVersion(QStringLiteral("10.0.5.3"));
  auto* application = Creer<TApplicationControleur>();
  application->EnregistrerInstance();
  // The journals first, in window and service mode: what the start-up puts
  // aside or refuses is written there.
  EnregistrerJournauxEvenements(RepertoireDonneesPrive(*application));
  // The language module of Config.lng, brought up to date first; the texts are its own from here on.
  ChargerModuleLangueAuDemarrage();
  DeclarerCategoriesJournalControleur();
  EnregistrerClassesControleur();
  DefinirCreateurErreurRegroupee(&CreerErreurRegroupeeResultat);
  EnregistrerPlateforme();
  // The developer switches, honoured in debug builds only.
  ChargerOptionsLibrairies();
  InitialiserOptionsDebugKV();
  InitialiserOptionsCommunProduits();
  DefinirSourceMotDePasseSPRVide([] { return OptionsCommunProduits().autoriser_mdpSPR_vide; });

  const int statut = application->Executer();

  LibererApplicationBrenmoor();
  RetirerPlateforme();
  RetirerJournauxEvenements();
  ListeFinaliseurs::ExecuterFinaliseurs();
  return statut;
}
