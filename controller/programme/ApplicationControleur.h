#pragma once
// The controller's application object. Beside the product's level it sets
// the service identity ("CTRLKV100Service", "Ctrl KV100", group "KORVANE"),
// and runs the controller:
//
// Initialiser, after the product's level: the settings store, the
// process-wide security parameters over it, the inactivity watch (180 s, off
// until the window's automatic lock turns it on), the skin manager of
// "KVSkin2012.skn" with the blue set for window kind 0 and the grey set for
// kind 1, the messaging-profile manager, registered in that order.
// Demarrer: "Lancement de l'application" in the journal; one instance per
// machine ("Cette application ne peut être lancée qu'une seule fois sur ce
// poste." in window mode, the first one brought forward; silent in service
// mode); the update check (window mode with a display; an installer started
// ends the run); the user-base manager under its two GUIDs and the connected-user
// manager; the main window (its server listening as the settings file and
// the command line say); IServeur; interlocutors 2, 8 (the published-base
// and messaging-profiles services) and 4; the base opened (created when
// missing; "problème fichier profils" when it does not open); the window
// shown (window mode) and started; the idle method. Finaliser undoes it in
// the reverse order, the settings store last, then "Arrêt de l'application".
// SIGTERM and SIGINT end the loop; in service mode the settings are saved
// then, as at the end of a session. Main thread only.

#include <QPointer>
#include <functional>
#include <QWidget>
#include <memory>

#include "controller/application/ApplicationKV.h"
#include "foundation/noyau/ChainesRessource.h"
#include "platform/graphique/ControleurActiviteUtilisateur.h"

RESOURCESTRING(ApplicationKV_RS_NomCommercialControleur, "Contrôleur KORVANE");
RESOURCESTRING(ApplicationControleur_RS_ServiceDescription,
               "Contrôleur KORVANE. Gestion de plannings annuels pour l'enseignement supérieur et la formation.");

class TArretParSignal;
class TControleurEnService;
class TFormControleur;

// Closes every secondary window of the process but `maitre` (the main form
// when null): the forms by their modal result (hidden unless modal; a hidden
// form only when named "AttenteReponseServeur"; "FicheProfile" is left to the
// next rule), then the other visible top-level windows by Escape and a
// close, posted. Whether it closed any.
bool FermerFenetresSecondaires(QWidget* maitre = nullptr);

// The inactivity watch of the controller: its lock closes the secondary
// windows at once and locks the main window at the next idle turn.
class TControleurActiviteUtilisateurControleur : public TControleurActiviteUtilisateur {
 public:
  TControleurActiviteUtilisateurControleur() : TControleurActiviteUtilisateur(nullptr, 180) {}
  void Verrouiller() override;
  bool VerrouillagePendant() const { return bool(FSurAttenteSauvegarde) || FEnAttente; }

 private:
  std::function<void()> FSurAttenteSauvegarde;
  bool FEnAttente = false;
};

class TApplicationControleur : public TApplicationKV {
 public:
  static constexpr const char* NomClasse = "TApplicationControleur";
  TApplicationControleur();
  ~TApplicationControleur() override;
  const char* ClassName() const override { return NomClasse; }

  void ParametrerServiceNT() override;
  bool TraiterLigneDeCommande() override;
  void Initialiser() override;
  void Demarrer() override;
  void Finaliser() override;
  QString GetNomCommercial() const override;

  TFormControleur* FenetreControleur() const;
  TControleurEnService* Controleur() const { return FControleur.get(); }
  // The start-up's update check (window mode, a display): true when an installer was started.
  std::function<bool()> VerifierMiseAJour;

 protected:
  IPtr<IInformationApplication> CreerInformationApplication() override;
  // The language module: without a valid one the program does not start.
  virtual void VerifierInstallation();
  // Someone can answer a dialog (a display, not the offscreen platform).
  virtual bool PeutDialoguer() const;

 private:
  void SurAttenteControleur();

  std::unique_ptr<TControleurEnService> FControleur;
  std::unique_ptr<TArretParSignal> FArret;
  QPointer<TFormControleur> FFenetre;
  bool FDemarree = false;
};

TApplicationControleur* CreerApplicationControleur();
// The registered application as the controller's; raises when it is another.
TApplicationControleur& ApplicationControleur();
