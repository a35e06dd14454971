#pragma once
// The login of an administrator to the controller's window, over the user
// base: a dialog (IDialogueConnexion) asks the login and password, the
// connected-user manager (IGestionUtilisateurConnecte, a service) checks
// them, three failures end the attempt; then the rights the access kind
// needs are checked. Only a user whose rights pass becomes the process's
// connected user and, when asked, the remembered login (the next dialog's
// first login; "SPR" until then). Messages go through AfficherMessageSimple.
//
// The switch "autologin" (debug builds only) submits the first login
// without showing the dialog; every try counts, so it ends after three.
// Main thread only.

#include <QString>
#include <cstdint>

#include "foundation/noyau/ChainesRessource.h"
#include "platform/crypto/Cryptage.h"

RESOURCESTRING(Connexion_RS_LoginIncorrect, "Identifiant ou mot de passe incorrect !");
RESOURCESTRING(Connexion_RS_SansProfil, "Cet utilisateur n'est affecté à aucun profil d'utilisation.");
RESOURCESTRING(Connexion_RS_AutorisationsInsuffisantes,
               "Vous n'avez pas les autorisations suffisantes pour activer cette commande.");
RESOURCESTRING(Connexion_RS_AucuneAutorisation, "Vous n'avez aucune autorisation pour ce planning.");
RESOURCESTRING(Connexion_RS_PasAdministrateur, "Vous n'avez pas les autorisations pour administrer un planning.");

// Who may pass (the access kind byte).
enum class TGenreAcces : uint8_t { Superviseur = 0, AdministrateurProfil = 1, AdministrateurPotentiel = 2 };

// The status of a login check for a user assigned to no usage profile.
inline constexpr int32_t CodeLoginSansProfil = 8;

// The dialog as the login loop sees it.
class IDialogueConnexion {
 public:
  virtual ~IDialogueConnexion() = default;
  virtual void SetLogin(const QString& login) = 0;
  virtual QString Login() const = 0;
  virtual void SetMotDePasse(const QString& motDePasse) = 0;
  virtual QString MotDePasse() const = 0;
  // An imposed login cannot be changed; the focus goes to the password.
  virtual void SetLoginImpose(bool impose) = 0;
  // Shows the dialog modally; true when it closed by "Valider".
  virtual bool Montrer() = 0;
};

class TConnexionAdministrateur {
 public:
  static const QString LoginSuperviseur;  // "SPR"

  // The remembered login of the process.
  static TypeLoginCrypte LoginMemorise();
  static void SetLoginMemorise(const TypeLoginCrypte& login);
  // Back to "SPR" (start-up, tests).
  static void OublierLogin();
  // Whether the command line asks "autologin" and the build allows it.
  static bool AutologinDemande();

  explicit TConnexionAdministrateur(IDialogueConnexion& dialogue);

  // The dialog for an access kind; true when a user with the rights logged
  // in, its article number in `numero`. `profilServeur` is a profile's Ident.
  bool ExecuterConnexion(uint32_t profilServeur, TGenreAcces genre, bool memoriser, uint32_t& numero);
  // The login loop: the logged-in user's Ident (0 for none) and its number.
  // It neither declares the connected user nor remembers the login.
  uint32_t Connecter(QString loginInitial, bool loginImpose, uint32_t& numero, const QString& motDePasseInitial);

  // The message of a refused login check.
  static QString MessageEchec(int32_t code);

  bool Autologin = AutologinDemande();
  int TentativesMax = 3;

 private:
  bool DroitsSuffisants(uint32_t numero, uint32_t profilServeur, TGenreAcces genre);
  void Accepter(uint32_t numero, bool memoriser);

  IDialogueConnexion& FDialogue;
};
