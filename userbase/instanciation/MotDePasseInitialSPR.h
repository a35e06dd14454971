#pragma once
// The supervisor's first password. While the base's supervisor has none (a
// base just created, or any start until one is set), it comes from the file
// that the variable KVCONTROLEUR_MOT_DE_PASSE_SPR_FICHIER names: the file's
// first line (a final "\r" dropped, at most 12 characters), the file
// readable by its owner only (no right at all for its group and the
// others). Never read once the supervisor has a password. Main thread only.

#include <QString>

#include "foundation/noyau/Exceptions.h"

class TBaseXiUtilisateurs;
struct IGestionUtilisateurConnecte;

inline constexpr const char* VariableFichierMotDePasseSPR = "KVCONTROLEUR_MOT_DE_PASSE_SPR_FICHIER";

// A file of the first password that cannot be used (its message says why).
class EFichierMotDePasseSPR : public TExceptionDerivee<EFichierMotDePasseSPR, Exception> {
 public:
  static constexpr const char* NomClasse = "EFichierMotDePasseSPR";
  using TExceptionDerivee::TExceptionDerivee;
};

// Whether the base has a supervisor and its password is empty.
bool SuperviseurSansMotDePasse(TBaseXiUtilisateurs& base);

// The first line of that file; raises EFichierMotDePasseSPR when it is
// missing, not a regular file, open to its group or the others, larger
// than 4 KiB or its first line is empty.
QString LireFichierMotDePasseSPR(const QString& chemin);

enum class TypeMotDePasseInitialSPR : uint8_t {
  DejaDefini,   // the supervisor has a password (or there is no supervisor)
  Defini,       // set now from the file
  SansFichier,  // none, and the variable names no file
};

// When the base's supervisor has no password and the variable names a file,
// sets the file's password through the user service, as the supervisor
// (`connecte`'s context is put back after). Raises EFichierMotDePasseSPR
// for a file that cannot be used, and what the service raises.
TypeMotDePasseInitialSPR DefinirMotDePasseInitialSPR(TBaseXiUtilisateurs& base, IGestionUtilisateurConnecte* connecte);
