#pragma once
// The maker's maintenance menu: the operations its items call. The screens
// that build the menu belong to the product.
//
// The menu is visible when the option VerifRegistreMenuBrenmoor is off, or
// when the machine value "Software\Brenmoor\UsageInterne\" "MenuBrenmoor" is
// "1". Correcting the base changes it: it runs only after the product's
// administrator-password check accepted (none installed: refused), and the
// request, the refusal and the outcome are journalled. Results are shown
// through the application's AfficherMessage, the verification's elapsed
// milliseconds (the program's clock) in their titles. Main thread only.

#include <QString>
#include <functional>

#include "foundation/application/Verifiables.h"

class QAction;
class QMenu;

// A verifier the menu drives: Verifier, then Actualiser(true) once a
// verification found nothing or the automatic verification was switched.
struct IVerifiableMaintenance : IVerifiable {
  static constexpr TGUID IID = "{3E0F6C52-8B1D-4B7A-9C2E-6A1D5F4B7C30}"_guid;
  using Parent = IVerifiable;
  virtual void Actualiser(bool valeur) = 0;

 protected:
  ~IVerifiableMaintenance() = default;
};

// Asks for the administrator's password and checks it; true when accepted.
using TControleAdministrateur = std::function<bool()>;
// The product installs its check at start-up (an empty one: none).
void DefinirControleAdministrateur(TControleAdministrateur controle);

class TMenuBrenmoor {
 public:
  TMenuBrenmoor() = delete;

  static bool EstVisible();
  static void ActiverDesactiverVerificateurBase(QAction* item, IVerifiableMaintenance* verificateur);
  static void VerifierBaseManuellement(IVerifiableMaintenance* verificateur);
  // False when the correction was refused (no administrator's agreement).
  static bool CorrigerBase(IVerifiableMaintenance* verificateur);
  static void ShowDebugLogger() {}
  static void AjouterIdentiteControleActif(QMenu*, QAction*) {}
  static void AjouterTraceArborescenceMoteurAffichage(QMenu*, QAction*) {}
};
