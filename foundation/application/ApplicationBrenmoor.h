#pragma once
// The application object: the run sequence of the process.
//
// One application object exists per process, registered as the process-wide
// instance (EnregistrerInstance). Executer runs the five steps, each a virtual
// operation that the levels above extend by calling the inherited one:
//   TraiterLigneDeCommande (true: the process has nothing more to do),
//   Initialiser, Demarrer, BouclePrincipale, Finaliser.
// Executer always finalises once initialisation has begun, lets no exception
// out and answers the process's exit status: 0, or non-zero when the start
// failed (the message was shown through the simple-message service) or the
// finalisation raised. An EAbort ends the run quietly with status 0.
//
// The loop runs on Qt's event loop (a QCoreApplication or QApplication must
// exist). When the loop is about to block, the idle services of kind S_Defaut
// run (main loop only), then the idle hook runs those of kind S_OnIdle; no
// exception crosses Qt's loop: the loop and its callbacks hand them to
// TraiterException. The loop ends on DemanderTerminaison, on the quit message
// (PosterMessageQuitter, QCoreApplication::quit) or, in service mode, on the
// manager's stop.
//
// Created without auto-free; the program frees it (LibererApplicationBrenmoor).
// Main thread only.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

#include "foundation/noyau/MulticastEvent.h"
#include "foundation/noyau/ObjetInterfacable.h"

struct IServiceBrenmoor;
struct TChaineRessource;

struct TNotifFermetureApplication : TTypeEvenement<> {};

class TApplicationBrenmoor : public TObjetInterfacable {
 public:
  static constexpr const char* NomClasse = "TApplicationBrenmoor";

  TApplicationBrenmoor();
  ~TApplicationBrenmoor() override;
  virtual const char* ClassName() const { return NomClasse; }

  // Records this object as the process-wide instance unless one is recorded
  // already, then lets the service identity be set (ParametrerServiceNT).
  void EnregistrerInstance();

  // The run sequence; the process's exit status.
  int Executer();

  // Sets the service identity (identifier, title, description, group).
  virtual void ParametrerServiceNT() {}
  // A plain message box (the standard error without windows).
  virtual void AfficherMessage(const QString& titre, const QString& texte);
  virtual bool TraiterLigneDeCommande() { return false; }
  virtual void Initialiser();
  virtual void Demarrer() {}
  virtual void Finaliser();
  virtual void BouclePrincipale();
  virtual bool InstallerServiceNT();
  virtual bool InstallerServiceNT(const QString& titre);
  virtual bool DesinstallerServiceNT();
  virtual bool DesinstallerServiceNT(const QString& titre);
  // The handler of exceptions raised in the loop and its callbacks: shows
  // the message (an EAbort or an empty message silently).
  virtual void TraiterException(const std::exception* exception);

  // Creates a form (any QObject class); the first becomes the main form. The
  // application owns the forms and destroys them at finalisation, last first.
  template <class F, class... A>
  F* CreerFiche(A&&... arguments) {
    F* fiche = new F(std::forward<A>(arguments)...);
    AjouterFiche(fiche);
    return fiche;
  }
  QObject* FichePrincipale() const { return FFiches.isEmpty() ? nullptr : FFiches.first().data(); }

  // The framework's state.
  void DemanderTerminaison();
  bool TerminaisonDemandee() const { return FTerminaisonDemandee; }
  bool EnCoursExecution() const { return FEnCoursExecution; }
  int NiveauInitialisation() const { return FNiveauInitialisation; }
  int GetCodeSortie() const { return FCodeSortie; }
  void SetCodeSortie(int code) { FCodeSortie = code; }
  // The framework's idle handler, called when the loop is about to block.
  using TGestionnaireInactivite = std::function<void(bool& fait)>;
  const TGestionnaireInactivite& GetOnIdle() const { return FOnIdle; }
  void SetOnIdle(TGestionnaireInactivite gestionnaire) { FOnIdle = std::move(gestionnaire); }
  // The application's own idle method: the idle hook calls it after the
  // handler installed before the framework's and before the S_OnIdle services.
  using TSurAttente = std::function<void()>;
  const TSurAttente& GetSurAttente() const { return FSurAttente; }
  void SetSurAttente(TSurAttente methode) { FSurAttente = std::move(methode); }
  bool GetTraitementInactiviteActif() const { return FTraitementInactiviteActif; }
  void SetTraitementInactiviteActif(bool actif) { FTraitementInactiviteActif = actif; }

  const QString& GetNom() const { return FNom; }
  TMulticastEvent<TObjetInterfacable*>& ApresPremierMessage() { return FApresPremierMessage; }
  TMulticastEventsManager& Evenements() { return FEvenements; }
  TMulticastEvent<>& GetEvenementFermeture() { return FEvenements.Event<TNotifFermetureApplication>(); }

  // The application's per-user folders, created when missing, with a trailing "/".
  QString GetRepertoireDonneesApplication() const;
  QString GetRepertoireTemporaireApplication() const;

  // The program's service, through the process-wide service object.
  QString GetIdentifiantServiceNT() const;
  void SetIdentifiantServiceNT(const QString& valeur);
  QString GetTitreServiceNT() const;
  void SetTitreServiceNT(const QString& valeur);
  QString GetDescriptionServiceNT() const;
  void SetDescriptionServiceNT(const QString& valeur);
  QStringList GetParametresLigneDeCommandeServiceNT() const;
  void SetParametresLigneDeCommandeServiceNT(const QStringList& valeur);
  QString GetGroupeServiceNT() const;
  void SetGroupeServiceNT(const QString& valeur);
  bool EstLanceCommeServiceNT() const;
  int EtatDuServiceNT() const;

 private:
  class TRelaisQt;
  void AjouterFiche(QObject* fiche);
  void CrochetInactivite(bool& fait);
  void SurAvantAttente();
  void DetruireFiches();
  QString RepertoireApplicationSous(const QString& base) const;
  void RapporterInstallation(bool reussi, const TChaineRessource& texteReussite, const QString& titre,
                             const QString& commutateurSilence);

  QString FNom;
  int FNiveauInitialisation = 0;
  TMulticastEvent<TObjetInterfacable*> FApresPremierMessage;
  bool FTraitementInactiviteActif = true;
  TGestionnaireInactivite FOnIdle;
  TGestionnaireInactivite FOnIdlePrecedent;
  TSurAttente FSurAttente;
  TMulticastEventsManager FEvenements;

  QList<QPointer<QObject>> FFiches;
  std::unique_ptr<TRelaisQt> FRelais;
  bool FTerminaisonDemandee = false;
  bool FEnCoursExecution = false;
  bool FDansBouclePrincipale = false;
  bool FDansAttente = false;
  bool FPremierMessageTraite = false;
  bool FServiceParametre = false;
  int FNiveauBoucle = 0;
  int FCodeSortie = 0;
};

class TApplicationDBBrenmoor : public TApplicationBrenmoor {
 public:
  static constexpr const char* NomClasse = "TApplicationDBBrenmoor";
  TApplicationDBBrenmoor();
  ~TApplicationDBBrenmoor() override;
  const char* ClassName() const override { return NomClasse; }

  // The verifiables service's error (an object answering IErreur).
  virtual void SurErreurVerification(IInterface* erreur) {}
  virtual void SurActivationService(IServiceBrenmoor* service) {}
};

// The recorded instance; raises "Brenmoor : Application non initialisée" when none.
TApplicationBrenmoor& ApplicationBrenmoor();
bool ApplicationBrenmoorEnregistree();
// Frees the recorded instance (the program's end).
void LibererApplicationBrenmoor();

// Inside a catch block: hands the exception being handled to the handler in
// place (DefinirGestionnaireExceptions), else to the recorded application's
// TraiterException (the standard error without one). Never raises.
void TraiterExceptionCourante() noexcept;

// A handler put in place of the application's for a time (an in-place edit
// records that an exception was shown); null gives the application's back.
// Answers the handler it replaces; main thread only.
using TGestionnaireExceptions = std::function<void(const std::exception* exception)>;
TGestionnaireExceptions DefinirGestionnaireExceptions(TGestionnaireExceptions gestionnaire);
// What TraiterExceptionCourante does without a handler in place.
void TraiterExceptionParApplication(const std::exception* exception) noexcept;
