#pragma once
// The access check and the lock of the controller's main window, as plain
// state the window drives (it supplies the hooks below).
//
// Locked while no administrator is logged in (IdentUtilisateurConnecte 0).
// VerifierAcces: logged in, the answer is the user's rights (the supervisor
// genre, the administration group on a profile, or the potential-
// administrator flag), "Accès impossible !" / "Vos droits sont
// insuffisants." when refused; locked, the login dialog (hook Connexion)
// decides and a success logs its user in. Only the server's own activation
// request at start-up (TOrigineAcces::ActivationServeurDemarrage) passes a
// locked window without a dialog. ExecuterCommandeProtegee runs a command
// of the window only once the supervisor's check passes.
//
// SetUtilisateurConnecte of the user already logged in changes nothing;
// another user unlocks, 0 locks (hooks AfficherDeverrouillage,
// AfficherVerrouillage, then MaJTitre); the inactivity watch, when given,
// runs only while unlocked with the automatic lock on. Main thread only.

#include <QString>
#include <cstdint>
#include <functional>

#include "controller/connexion/ConnexionAdministrateur.h"
#include "foundation/noyau/ChainesRessource.h"

struct IControleurActiviteUtilisateur;

RESOURCESTRING(ControleAcces_RS_AccesImpossible, "Accès impossible !");
RESOURCESTRING(ControleAcces_RS_DroitsInsuffisants, "Vos droits sont insuffisants.");

enum class TOrigineAcces { Commande, ActivationServeurDemarrage };

class TControleAcces {
 public:
  // The login for an access kind: true with the user's article number.
  std::function<bool(uint32_t profilServeur, TGenreAcces genre, uint32_t& numero)> Connexion;
  std::function<void()> AfficherVerrouillage;
  std::function<void()> AfficherDeverrouillage;
  std::function<void()> MaJTitre;
  // The current display activated again (its tab asks the access).
  std::function<bool(bool forcer)> ReafficherAffichageCourant;
  // The watch started and stopped with the lock; null: none.
  IControleurActiviteUtilisateur* Surveillance = nullptr;

  bool EstVerrouille() const { return FIdentUtilisateurConnecte == 0; }
  uint32_t IdentUtilisateurConnecte() const { return FIdentUtilisateurConnecte; }
  // The article number of the logged-in user, 0 when locked.
  uint32_t NumeroUtilisateurConnecte() const;
  // Its encrypted login, empty when locked.
  TypeLoginCrypte LoginUtilisateurConnecte() const;
  bool ActionUtilisateur() const { return FActionUtilisateur; }
  void SetActionUtilisateur(bool valeur) { FActionUtilisateur = valeur; }
  bool VerrouillageAutomatique() const { return FVerrouillageAutomatique; }
  void SetVerrouillageAutomatique(bool actif);

  bool VerifierAcces(bool superviseur, uint32_t profilServeur, bool reafficher,
                     TOrigineAcces origine = TOrigineAcces::Commande);
  void SetUtilisateurConnecte(uint32_t numero);
  // A tab about to activate: refused when inactive, else its access.
  bool AccesOnglet(bool actif, bool superviseur);
  // Runs `commande` when the supervisor's check passes; whether it ran.
  bool ExecuterCommandeProtegee(const std::function<void()>& commande);
  // Locked: the login through the current display; unlocked: lock now.
  void BoutonVerrouClick();

 private:
  bool DroitsUtilisateurConnecte(bool superviseur, uint32_t profilServeur);
  void SuivreSurveillance();

  uint32_t FIdentUtilisateurConnecte = 0;
  bool FActionUtilisateur = false;
  bool FVerrouillageAutomatique = false;
};
