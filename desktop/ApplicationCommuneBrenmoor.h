#pragma once
// The application level shared by the maker's products, between the
// database level and the graphic level.
//
// Initialiser checks the system and the XML library, then registers a new
// interlocutor manager (IGestionnaireInterlocuteurs); Demarrer registers a
// TModeCommitApplication unless an IModeCommit is registered; Finaliser
// removes both. The service verbs of the command line are handled here;
// installing or removing the service from a process that is not the
// administrator's runs this program elevated and waits 5 seconds for it.
// Verification errors are shown under "Erreur Base de données".
// Main thread only.

#include <QString>
#include <QStringList>

#include "foundation/application/ApplicationBrenmoor.h"

struct IResultat;

// The result's message; with details, "\r\n\r\nDétail :\r\n" and "\r\n" + each detail's message.
QString FormaterResultat(IResultat* resultat);

class TApplicationCommuneBrenmoor : public TApplicationDBBrenmoor {
 public:
  static constexpr const char* NomClasse = "TApplicationCommuneBrenmoor";
  const char* ClassName() const override { return NomClasse; }

  bool TraiterLigneDeCommande() override;
  void Initialiser() override;
  void Demarrer() override;
  void Finaliser() override;
  bool InstallerServiceNT() override;
  using TApplicationDBBrenmoor::InstallerServiceNT;
  bool DesinstallerServiceNT() override;
  using TApplicationDBBrenmoor::DesinstallerServiceNT;
  virtual bool DesinstallerServicesNT(const QString& critere);
  void SurErreurVerification(IInterface* erreur) override;
  void SurActivationService(IServiceBrenmoor*) override {}

  virtual QString GetTitreApplication() { return QString(); }
  virtual void VerifierVersionWindows();
  virtual void VerifierMSXML();
  // Kind 0: the exclusive-mode service is registered; 1: and its base mode is
  // on; 2: its general mode is on and its base mode off. False without it.
  virtual bool EstEnModeExclusif(int genre);

  // The slots of the instances (see desktop/InstanceUnique.h).
  void VerifierNombreDeLancements(bool afficherMessage, const QString& nom, int nombre,
                                  const QString& nomClasseFenetre);
  bool AutreInstanceEnCours(const QString& nom, const QString& nomClasseFenetre);

 protected:
  // Whether this process may install in process (the administrator's).
  virtual bool EstAdministrateur() const;
  // Runs the program elevated with the arguments, waiting up to `attenteMs`.
  virtual bool LancerEnAdministrateur(const QString& programme, const QStringList& arguments, int attenteMs);
  // The application's title from the application information, else the service's.
  QString TitreInformationApplication() const;
};

// The process-wide application object as this level; raises when it is not one.
TApplicationCommuneBrenmoor& ApplicationCommuneBrenmoor();
