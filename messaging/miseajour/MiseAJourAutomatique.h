#pragma once
// The automatic update: a SOAP 1.1 call (rpc, operation DemanderURLMiseAJour,
// one string part "Demande" holding the XML request "DemandeUrlMaj") to the
// update service (a setting, ReglagesServicesWeb), whose answer "Reponse"
// names the latest version and its installer; a dialog offers the newer
// version, downloads the installer into the temporary folder
// ("Setup_{GUID}", mode 0700) and starts it with
// "silencieux;<program folder>;<process id>;", after which the caller ends
// the program.
//
// Downloaded code never runs unchecked: the installer's address must be
// https, and the installer runs only when its detached signature (the
// address + ".sig") verifies with the public key of the settings
// (ClePubliqueInstalleurs); else a clear error and nothing runs.
//
// TEnvironnementMiseAJour is what the update asks of the system (the
// connection, the drive, the process, starting the installer); tests put a
// double in its place. Start-up calls MAJAuto(true, true, 10.0.5.3,
// MajOR_VersionSuperieure) in window mode; the main menu calls
// LancerMAJLogiciel and BasculerMAJAutomatique. Main thread only.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/Version.h"

class TFicheSkinMAJAuto;

enum TypeMajOptionRecherche : uint8_t { MajOR_VersionSuperieure = 1, MajOR_VersionExacte = 2 };
using TypeMajOptionsRecherche = uint8_t;

class EExceptionCreationXmlDemande : public TExceptionDerivee<EExceptionCreationXmlDemande, Exception> {
 public:
  static constexpr const char* NomClasse = "EExceptionCreationXmlDemande";
  using TExceptionDerivee::TExceptionDerivee;
};
class EExceptionMauvaiseConnection : public TExceptionDerivee<EExceptionMauvaiseConnection, Exception> {
 public:
  static constexpr const char* NomClasse = "EExceptionMauvaiseConnection";
  using TExceptionDerivee::TExceptionDerivee;
};
class EExceptionReceptionXml : public TExceptionDerivee<EExceptionReceptionXml, Exception> {
 public:
  static constexpr const char* NomClasse = "EExceptionReceptionXml";
  using TExceptionDerivee::TExceptionDerivee;
};
class EExceptionControleVersionNonProduite : public TExceptionDerivee<EExceptionControleVersionNonProduite, Exception> {
 public:
  static constexpr const char* NomClasse = "EExceptionControleVersionNonProduite";
  using TExceptionDerivee::TExceptionDerivee;
};
class EExceptionEchecTelech : public TExceptionDerivee<EExceptionEchecTelech, Exception> {
 public:
  static constexpr const char* NomClasse = "EExceptionEchecTelech";
  using TExceptionDerivee::TExceptionDerivee;
};
class EExceptionFauteSoap : public TExceptionDerivee<EExceptionFauteSoap, Exception> {
 public:
  static constexpr const char* NomClasse = "EExceptionFauteSoap";
  using TExceptionDerivee::TExceptionDerivee;
};

class TEnvironnementMiseAJour {
 public:
  virtual ~TEnvironnementMiseAJour() = default;
  // A default route exists.
  virtual bool ConnexionInternet();
  virtual bool NomResolu(const QString& hote);
  // The program folder is on a local, fixed drive (not a network or removable one).
  virtual bool EstInstalleSurDisqueFixe();
  // With its final "/".
  virtual QString DossierProgramme();
  virtual qint64 IdentifiantProcessus();
  virtual QString DossierTemporaire();
  virtual bool Lancer(const QString& programme, const QStringList& arguments);
};

TEnvironnementMiseAJour& EnvironnementMiseAJour();
// Null restores the system's.
void DefinirEnvironnementMiseAJour(TEnvironnementMiseAJour* environnement);

bool GetMAJAutomatiqueActive();
void SetMAJAutomatiqueActive(bool active);
void BasculerMAJAutomatique();

class TMAJAuto {
 public:
  TMAJAuto(bool lancement, const TypeVersion& version, TypeMajOptionsRecherche options);
  ~TMAJAuto();
  TMAJAuto(const TMAJAuto&) = delete;
  TMAJAuto& operator=(const TMAJAuto&) = delete;

  void DemanderUrlMaj();
  bool VerifierVersion() const;
  bool MettreAJour();
  bool TelechargeLaVersion();
  bool LancerLInstallation();
  // The download button's click.
  void OnClickLancerTelech();

  // The request document's text (what DemanderUrlMaj sends).
  QString XmlDemande() const;
  const TypeVersion& Version() const { return FVersion; }
  const TypeVersion& SWVersion() const { return FSWVersion; }
  const QString& SWVersionCommerciale() const { return FSWVersionCommerciale; }
  const QString& SWUrlMAJ() const { return FSWUrlMAJ; }
  const QString& NomExecutable() const { return FNomExecutable; }
  TFicheSkinMAJAuto* Fiche() const { return FFicheMAJAuto.get(); }

  // Called with the dialog before it is shown modally (tests answer there).
  static std::function<void(TMAJAuto*)>& CrochetAffichage();

 private:
  QString DiagnostiquerConnexion(const QString& details) const;

  QString FUrlServiceWeb;
  TypeVersion FVersion;
  QString FSWUrlDetailMAJ;
  QString FSWUrlMAJ;
  QString FSWVersionCommerciale;
  QString FSWDateMAJ;
  TypeVersion FSWVersion;
  QString FNomExecutable;
  TypeMajOptionsRecherche FOptionsRecherche;
  bool FLancement;
  std::unique_ptr<TFicheSkinMAJAuto> FFicheMAJAuto;
  bool FTelechargementOK = false;
};

class TMajLogicielSW {
 public:
  // True when the installer was started: the caller must end the program.
  static bool MAJAuto(bool autorisation, bool lancement, const TypeVersion& version,
                      TypeMajOptionsRecherche options);
  static bool EnTest();
  static bool InternetConnected();
};

// The main menu's "update now" of the controller: MAJAuto(true, false, 10.0.5.3, MajOR_VersionSuperieure).
bool LancerMAJLogiciel(const TypeVersion& version);
// Start-up's check, window mode only.
bool VerifierMiseAJourAuDemarrage();
// The version the requests announce.
TypeVersion VersionAnnonceeMiseAJour();
