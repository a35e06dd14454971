#pragma once
// The service verbs of the command line.
//
//   -InstallerServiceNT -Identifiant id -Titre t -Descriptif d [-Groupe g] -NomApplication n [other parameters]
//   -DesinstallerServiceNT -Identifiant id -NomApplication n
//   -DesinstallerServicesNTBrenmoor -Critere c
//
// The other parameters are carried, one argument each, into the installed
// service's command line. With a verb the process has nothing more to do: the
// outcome is shown through the simple-message service and the application's
// exit status says whether it succeeded. Main thread only.

#include <QString>
#include <QStringList>

class TApplicationBrenmoor;

enum class TypeVerbeServiceNT { Aucun, Installer, Desinstaller, DesinstallerServicesBrenmoor };

namespace VerbeServiceNT {
inline constexpr const char* Installer = "InstallerServiceNT";
inline constexpr const char* Desinstaller = "DesinstallerServiceNT";
inline constexpr const char* DesinstallerServicesBrenmoor = "DesinstallerServicesNTBrenmoor";
inline constexpr const char* Identifiant = "Identifiant";
inline constexpr const char* Titre = "Titre";
inline constexpr const char* Descriptif = "Descriptif";
inline constexpr const char* Groupe = "Groupe";
inline constexpr const char* NomApplication = "NomApplication";
inline constexpr const char* Critere = "Critere";
// No message box for the outcome (the exit status says it).
inline constexpr const char* SilenceInstallation = "install";
inline constexpr const char* SilenceDesinstallation = "uninstall";
}  // namespace VerbeServiceNT

// The verb of the command line: the removal of the maker's services first,
// then the removal, then the installation.
TypeVerbeServiceNT VerbeServiceNTDeLaLigneDeCommande();

// The ordinary parameters other than the verbs, the switches with their
// values and the silence switches.
QStringList ParametresSupplementairesServiceNT();

// Handles the verb of the command line; false when there is none.
bool TraiterVerbesServiceNT(TApplicationBrenmoor& application);

// The parameters that start this program to install, remove, or remove the
// maker's services (run elevated by the caller), one argument each.
QStringList ArgumentsInstallationServiceNT(const QString& identifiant, const QString& titre, const QString& descriptif,
                                           const QString& groupe, const QStringList& parametresSupplementaires,
                                           const QString& nomApplication);
QStringList ArgumentsDesinstallationServiceNT(const QString& identifiant, const QString& nomApplication);
QStringList ArgumentsDesinstallationServicesBrenmoor(const QString& critere);
