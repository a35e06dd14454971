/*
 * Drives the process from command line to exit status: Executer handles the command line, starts,
 * loops and finalises, turning exceptions on the way into messages and a status. Initialiser
 * installs the idle hook and a relay on Qt's dispatcher; the relay calls SurAvantAttente before
 * the loop waits, where quit messages are taken and idle services run. Termination is a flag
 * shared by the start, the loop and the idle pass. Exceptions meet in TraiterExceptionCourante,
 * which passes them to a replaceable handler or to the recorded instance. Finaliser undoes
 * Initialiser, so their calls must pair up.
 */
#include "foundation/application/ApplicationBrenmoor.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "foundation/application/EnvironnementGraphique.h"
#include "foundation/application/GestionnaireServicesNT.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/application/LigneDeCommande.h"
#include "foundation/application/MessageQuitter.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/application/ServicesApplication.h"
#include "foundation/dates/Format.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(Application_RS_NonInitialisee, "Brenmoor : Application non initialisée");
RESOURCESTRING(Application_RS_ServiceInstalle,
               "Au prochain démarrage de l'ordinateur %s sera exécuté comme un service.");
RESOURCESTRING(Application_RS_ServiceDesinstalle,
               "Au prochain démarrage de l'ordinateur %s ne sera plus exécuté comme un service.");
RESOURCESTRING(Application_RS_Renouveler, "Veuillez renouveler l'opération plus tard.");
RESOURCESTRING(Application_RS_ExceptionInconnue, "Erreur inattendue");

namespace {

TApplicationBrenmoor* g_instance = nullptr;

void EcrireErreurStandard(const QString& texte) {
  std::fprintf(stderr, "%s\n", qUtf8Printable(texte));
  std::fflush(stderr);
}

// Null stands for something thrown that is not a std::exception, which has no text of its own to
// show.
QString MessageDe(const std::exception* exception) {
  if (!exception) return ChargerChaine(Application_RS_ExceptionInconnue);
  if (const auto* e = dynamic_cast<const Exception*>(exception)) return e->Message();
  return QString::fromLocal8Bit(exception->what());
}

// A guard that runs its action when it goes, whatever happens.
template <class F>
struct TALaSortie {
  F Action;
  ~TALaSortie() { Action(); }
};
// Before C++20 an aggregate has no implicit deduction, so this guide is what lets a guard be
// written around a lambda without naming its type.
template <class F>
TALaSortie(F) -> TALaSortie<F>;

}  // namespace

// Links the application object to Qt's dispatcher ("about to block").
class TApplicationBrenmoor::TRelaisQt : public QObject {
 public:
  // The relay is the connection's context object, so destroying it also disconnects the lambda and
  // no call reaches the application afterwards.
  explicit TRelaisQt(TApplicationBrenmoor* application) : FApplication(application) {
    if (QCoreApplication* qt = QCoreApplication::instance())
      if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qt->thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { FApplication->SurAvantAttente(); });
  }

 private:
  TApplicationBrenmoor* FApplication;
};

TApplicationBrenmoor::TApplicationBrenmoor() : TObjetInterfacable(false) {
  // Only the last suffix goes: "outil.v2.bin" gives "outil.v2". The name also forms part of the
  // data folder's name.
  FNom = QFileInfo(CheminExecutable()).completeBaseName();
}

TApplicationBrenmoor::~TApplicationBrenmoor() {
  // An object that was never recorded must leave the recorded one in place.
  if (g_instance == this) g_instance = nullptr;
  DetruireFiches();
}

void TApplicationBrenmoor::EnregistrerInstance() {
  if (!g_instance) g_instance = this;
  // Executer tests the same flag, so the identity is set once whether or not the object was
  // registered first.
  if (!FServiceParametre) {
    FServiceParametre = true;
    ParametrerServiceNT();
  }
}

int TApplicationBrenmoor::Executer() {
  bool echec = false;
  try {
    if (!FServiceParametre) {
      FServiceParametre = true;
      ParametrerServiceNT();
    }
    // Nothing is initialised yet, so this return and the failure below both leave without
    // Finaliser.
    if (TraiterLigneDeCommande()) return FCodeSortie;
  } catch (...) {
    TraiterExceptionCourante();
    return 1;
  }

  try {
    // A failed or aborted start still enters BouclePrincipale, but with termination requested, so
    // its event loop is skipped and the services are stopped there. Only the failure sets echec.
    // Something other than a std::exception goes to the outer catch and bypasses the loop.
    try {
      Initialiser();
      Demarrer();
    } catch (const EAbort&) {
      DemanderTerminaison();
    } catch (const std::exception& e) {
      echec = true;
      const QString message = MessageDe(&e);
      if (!message.isEmpty())
        AfficherMessageSimple(true, message, QString(), GenreMessage::Erreur, BoutonsMessage::Fermer);
      DemanderTerminaison();
    }
    BouclePrincipale();
  } catch (...) {
    echec = true;
    TraiterExceptionCourante();
  }

  try {
    Finaliser();
  } catch (...) {
    echec = true;
    TraiterExceptionCourante();
  }
  // Whatever happened above, the framework no longer runs and the service
  // has reported that it stopped.
  FEnCoursExecution = false;
  try {
    // Finaliser's guard makes the same call when the level falls to zero; this one covers an
    // override that raises before reaching the inherited code.
    ServiceNTBrenmoor().ArreterThreadService();
  } catch (...) {
    echec = true;
    TraiterExceptionCourante();  // said, not only counted
  }
  PrendreMessageQuitter();  // a quit posted by the stop itself: nobody waits for it now
  return echec ? 1 : FCodeSortie;
}

void TApplicationBrenmoor::AfficherMessage(const QString& titre, const QString& texte) {
  if (IEnvironnementGraphique* environnement = EnvironnementGraphique()) {
    environnement->AfficherBoiteMessage(titre, texte);
    return;
  }
  EcrireErreurStandard(titre.isEmpty() ? texte : titre + QStringLiteral(" : ") + texte);
}

void TApplicationBrenmoor::Initialiser() {
  // Counts nested calls: only the first does the work. The level rises even without a Qt
  // application, so that Finaliser still has something to take back.
  ++FNiveauInitialisation;
  if (FNiveauInitialisation != 1 || !QCoreApplication::instance()) return;
  FTerminaisonDemandee = false;
  FPremierMessageTraite = false;
  // The earlier handler must be saved before the hook takes its place, since the hook calls it. A
  // handler given to SetOnIdle later replaces the hook itself, and with it the S_OnIdle services.
  if (FOnIdle) FOnIdlePrecedent = FOnIdle;
  FOnIdle = [this](bool& fait) { CrochetInactivite(fait); };
  FRelais = std::make_unique<TRelaisQt>(this);
  if (ServiceNTBrenmoor().EstLance()) ServiceNTBrenmoor().Demarrer();
}

void TApplicationBrenmoor::Finaliser() {
  // Declared first, so it runs last, after the cleanup below. From level 2 the call only drops to
  // 1; from level 1 it cleans up, reaches 0 and stops the service thread.
  TALaSortie fin{[this] {
    if (FNiveauInitialisation > 0) --FNiveauInitialisation;
    if (FNiveauInitialisation == 0) ServiceNTBrenmoor().ArreterThreadService();
  }};
  if (FNiveauInitialisation != 1 || !QCoreApplication::instance()) return;
  // Runs even when a closing handler raises. The hooks and the relay go before the forms, so no
  // idle call can reach a form being destroyed.
  TALaSortie nettoyage{[this] {
    FOnIdle = nullptr;
    FOnIdlePrecedent = nullptr;
    FSurAttente = nullptr;
    FRelais.reset();
    if (IEnvironnementGraphique* environnement = EnvironnementGraphique()) environnement->PreparerFermeture();
    DetruireFiches();
  }};
  // Subscribers are told while the forms and the idle hook still exist.
  GetEvenementFermeture().Invoke();
  if (ServiceNTBrenmoor().EstLance()) ServiceNTBrenmoor().Arreter();
}

void TApplicationBrenmoor::BouclePrincipale() {
  QCoreApplication* qt = QCoreApplication::instance();
  if (!qt) return;
  FEnCoursExecution = true;
  TALaSortie fin{[this] {
    FDansBouclePrincipale = false;
    FEnCoursExecution = false;
  }};
  if (QObject* fiche = FichePrincipale())
    if (IEnvironnementGraphique* environnement = EnvironnementGraphique())
      environnement->AfficherFichePrincipale(fiche);
  // A quit posted during the start is taken here, and the event loop is then not entered.
  if (PrendreMessageQuitter()) FTerminaisonDemandee = true;
  // The first message of the loop.
  QObject premier;
  // Fires on the loop's first pass. The local context object cancels the call if the function is
  // left before that, and the flag keeps a second loop from announcing it again.
  QTimer::singleShot(0, &premier, [this] {
    if (FPremierMessageTraite) return;
    FPremierMessageTraite = true;
    FApresPremierMessage.Invoke(this);
  });
  FDansBouclePrincipale = true;
  // The level exec will have once entered: called outside any loop, 0 + 1 = 1. A nested loop, such
  // as a modal dialog's, then runs at 2 and is told apart in SurAvantAttente.
  FNiveauBoucle = QThread::currentThread()->loopLevel() + 1;
  // An exception that escapes exec is reported and the loop entered again, unless termination was
  // requested meanwhile; a normal return always ends it.
  while (!FTerminaisonDemandee) {
    try {
      QCoreApplication::exec();
      FTerminaisonDemandee = true;
    } catch (...) {
      TraiterExceptionCourante();
    }
  }
  FDansBouclePrincipale = false;
  try {
    // One last pass, made even if the loop was never entered; its exception is caught so that
    // Arreter is still reached.
    TServicesApplication::Invoquer(TServicesApplication::S_Defaut);
  } catch (...) {
    TraiterExceptionCourante();
  }
  TServicesApplication::Arreter();
}

void TApplicationBrenmoor::SurAvantAttente() {
  // A handler or a message box that runs its own event loop makes the dispatcher block again; the
  // flag stops that re-entry, and it stays set while the catch below reports.
  if (FDansAttente) return;
  FDansAttente = true;
  TALaSortie fin{[this] { FDansAttente = false; }};
  try {
    // Outside the main loop the quit message is left alone, so one posted during the start waits
    // for BouclePrincipale.
    if (FDansBouclePrincipale && PrendreMessageQuitter()) {
      DemanderTerminaison();
      return;
    }
    if (FDansBouclePrincipale && QThread::currentThread()->loopLevel() == FNiveauBoucle)
      TServicesApplication::Invoquer(TServicesApplication::S_Defaut);
    bool fait = true;
    if (FOnIdle) {
      // Called through a copy, because the handler may replace FOnIdle and would otherwise destroy
      // itself while running.
      const TGestionnaireInactivite gestionnaire = FOnIdle;
      gestionnaire(fait);
    }
  } catch (...) {
    TraiterExceptionCourante();
  }
}

void TApplicationBrenmoor::CrochetInactivite(bool& fait) {
  // Switches off the earlier handler, the application's own method and the S_OnIdle services, but
  // not S_Defaut, which SurAvantAttente runs itself.
  if (!FTraitementInactiviteActif) return;
  if (FOnIdlePrecedent) FOnIdlePrecedent(fait);
  if (FSurAttente) {
    const TSurAttente methode = FSurAttente;  // it may replace itself
    methode();
  }
  TServicesApplication::Invoquer(TServicesApplication::S_OnIdle);
}

void TApplicationBrenmoor::DemanderTerminaison() {
  FTerminaisonDemandee = true;
  // exit acts only on a running loop; before that the flag alone counts. The 0 is not the
  // process's status, which Executer takes from FCodeSortie.
  if (FDansBouclePrincipale) QCoreApplication::exit(0);
}

void TApplicationBrenmoor::TraiterException(const std::exception* exception) {
  if (exception && dynamic_cast<const EAbort*>(exception)) return;
  const QString message = MessageDe(exception);
  if (message.isEmpty()) return;
  // Written before the box is shown, so the text is out even if showing it raises.
  EcrireErreurStandard(FNom + QStringLiteral(" : ") + message);
  AfficherMessageSimple(true, message, QString(), GenreMessage::Erreur, BoutonsMessage::Fermer);
}

// The guarded pointer turns null if someone else deletes the form, and DetruireFiches then deletes
// nothing.
void TApplicationBrenmoor::AjouterFiche(QObject* fiche) { FFiches.append(QPointer<QObject>(fiche)); }

void TApplicationBrenmoor::DetruireFiches() {
  while (!FFiches.isEmpty()) {
    // Taken off the list before deletion, so a form's destructor no longer finds itself there;
    // forms added meanwhile are destroyed too, as the list is tested again.
    const QPointer<QObject> fiche = FFiches.takeLast();
    delete fiche.data();
  }
}

bool TApplicationBrenmoor::InstallerServiceNT() {
  const IPtr<IInformationApplication> information = GetInformationApplication();
  return InstallerServiceNT(information ? information->GetTitreApplication() : GetTitreServiceNT());
}

bool TApplicationBrenmoor::InstallerServiceNT(const QString& titre) {
  const bool installe = TServiceControlManager::InstallerServiceNT(ServiceNTBrenmoor());
  RapporterInstallation(installe, Application_RS_ServiceInstalle, titre, QStringLiteral("install"));
  return installe;
}

bool TApplicationBrenmoor::DesinstallerServiceNT() {
  const IPtr<IInformationApplication> information = GetInformationApplication();
  return DesinstallerServiceNT(information ? information->GetTitreApplication() : GetTitreServiceNT());
}

bool TApplicationBrenmoor::DesinstallerServiceNT(const QString& titre) {
  const bool desinstalle = TServiceControlManager::DesinstallerServiceNT(ServiceNTBrenmoor());
  RapporterInstallation(desinstalle, Application_RS_ServiceDesinstalle, titre, QStringLiteral("uninstall"));
  return desinstalle;
}

// With the silence switch a success says nothing and a failure goes to the standard error;
// otherwise both are shown in a box.
void TApplicationBrenmoor::RapporterInstallation(bool reussi, const TChaineRessource& texteReussite,
                                                 const QString& titre, const QString& commutateurSilence) {
  QString texte = reussi ? Format(ChargerChaine(texteReussite), {titre}) : ChargerChaine(Application_RS_Renouveler);
  // The cause first; the system's text stays as the last line.
  if (const QString cause = TServiceControlManager::DerniereErreur(); !reussi && !cause.isEmpty())
    texte = cause + QStringLiteral("\r\n") + texte;
  if (TCmdLine::ContientCommutateur(commutateurSilence)) {
    if (!reussi) EcrireErreurStandard(texte);  // no box, but the cause is not lost
    return;
  }
  AfficherMessageSimple(true, texte, QString(), GenreMessage::Information,
                        BoutonsMessage::Fermer | BoutonsMessage::Annuler);
}

// Base "/tmp", name "outil" and version 3.2 give "/tmp/Brenmoor/outil-3-TApplicationBrenmoor/".
// Changing the executable's name, the major version or NomClasse therefore moves the folder, and
// earlier data stays behind in the old one.
QString TApplicationBrenmoor::RepertoireApplicationSous(const QString& base) const {
  int majeure = 0;
  if (const IPtr<IInformationApplication> information = GetInformationApplication())
    majeure = information->GetVersion().VersionMajeure();
  else majeure = QCoreApplication::applicationVersion().section(u'.', 0, 0).toInt();
  QString dossier = AvecSeparateurFinal(base) + QStringLiteral("Brenmoor");
  QDir().mkpath(dossier);
  dossier += u'/' + FNom + u'-' + QString::number(majeure) + u'-' + QString::fromLatin1(ClassName());
  QDir().mkpath(dossier);
  return AvecSeparateurFinal(dossier);
}

QString TApplicationBrenmoor::GetRepertoireDonneesApplication() const {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty()) {
    const QString maison = qEnvironmentVariable("HOME");
    if (!maison.isEmpty()) base = AvecSeparateurFinal(maison) + QStringLiteral(".local/share");
  }
  // With neither variable set, the program folder is answered as it is, without the Brenmoor
  // subfolder.
  if (base.isEmpty()) return RepertoireExecutable();
  return RepertoireApplicationSous(base);
}

QString TApplicationBrenmoor::GetRepertoireTemporaireApplication() const {
  QString base = qEnvironmentVariable("TMPDIR");
  if (base.isEmpty()) base = QDir::tempPath();
  return RepertoireApplicationSous(base);
}

// These accessors keep no copy: they read and write the process-wide service object, so the
// identity does not belong to one application instance.
QString TApplicationBrenmoor::GetIdentifiantServiceNT() const { return ServiceNTBrenmoor().GetIdentifiant(); }
void TApplicationBrenmoor::SetIdentifiantServiceNT(const QString& v) { ServiceNTBrenmoor().SetIdentifiant(v); }
QString TApplicationBrenmoor::GetTitreServiceNT() const { return ServiceNTBrenmoor().GetTitre(); }
void TApplicationBrenmoor::SetTitreServiceNT(const QString& v) { ServiceNTBrenmoor().SetTitre(v); }
QString TApplicationBrenmoor::GetDescriptionServiceNT() const { return ServiceNTBrenmoor().GetDescription(); }
void TApplicationBrenmoor::SetDescriptionServiceNT(const QString& v) { ServiceNTBrenmoor().SetDescription(v); }
QStringList TApplicationBrenmoor::GetParametresLigneDeCommandeServiceNT() const {
  return ServiceNTBrenmoor().GetParametresLigneDeCommande();
}
void TApplicationBrenmoor::SetParametresLigneDeCommandeServiceNT(const QStringList& v) {
  ServiceNTBrenmoor().SetParametresLigneDeCommande(v);
}
QString TApplicationBrenmoor::GetGroupeServiceNT() const { return ServiceNTBrenmoor().GetGroupe(); }
void TApplicationBrenmoor::SetGroupeServiceNT(const QString& v) { ServiceNTBrenmoor().SetGroupe(v); }
bool TApplicationBrenmoor::EstLanceCommeServiceNT() const { return ServiceNTBrenmoor().EstLance(); }
int TApplicationBrenmoor::EtatDuServiceNT() const {
  return TServiceControlManager::EtatDuServiceNT(ServiceNTBrenmoor());
}

TApplicationDBBrenmoor::TApplicationDBBrenmoor() {
  if (TMulticastEventsManager* evenements = EvenementsServices()) {
    // The pointers name virtual methods, so a derived class receives these events by overriding,
    // without subscribing itself.
    evenements->Event<TErreurVerificationEvent>().Add(this, &TApplicationDBBrenmoor::SurErreurVerification);
    evenements->Event<TActivationServiceEvent>().Add(this, &TApplicationDBBrenmoor::SurActivationService);
  }
}

// Unsubscribing must mirror the constructor, or the events would go on calling a destroyed object.
TApplicationDBBrenmoor::~TApplicationDBBrenmoor() {
  if (TMulticastEventsManager* evenements = EvenementsServices()) {
    evenements->Event<TErreurVerificationEvent>().Remove(this, &TApplicationDBBrenmoor::SurErreurVerification);
    evenements->Event<TActivationServiceEvent>().Remove(this, &TApplicationDBBrenmoor::SurActivationService);
  }
}

TApplicationBrenmoor& ApplicationBrenmoor() {
  if (!g_instance) throw Exception(ChargerChaine(Application_RS_NonInitialisee));
  return *g_instance;
}

bool ApplicationBrenmoorEnregistree() { return g_instance != nullptr; }

void LibererApplicationBrenmoor() {
  // The instance is cleared before it is freed: exceptions reported meanwhile go to the standard
  // error, and a second call does nothing.
  if (TApplicationBrenmoor* application = std::exchange(g_instance, nullptr)) application->Liberer();
}

namespace {
TGestionnaireExceptions& GestionnaireExceptionsEnPlace() {
  static TGestionnaireExceptions gestionnaire;
  return gestionnaire;
}
}  // namespace

TGestionnaireExceptions DefinirGestionnaireExceptions(TGestionnaireExceptions gestionnaire) {
  // The caller keeps the answer to put the previous handler back, which lets replacements nest.
  return std::exchange(GestionnaireExceptionsEnPlace(), std::move(gestionnaire));
}

void TraiterExceptionParApplication(const std::exception* exception) noexcept {
  try {
    // A null exception passes the EAbort test, since casting null gives null, and is reported as
    // an unexpected error.
    if (g_instance) g_instance->TraiterException(exception);
    else if (!dynamic_cast<const EAbort*>(exception)) EcrireErreurStandard(MessageDe(exception));
  } catch (...) {
    EcrireErreurStandard(MessageDe(nullptr));
  }
}

void TraiterExceptionCourante() noexcept {
  try {
    // A copy, so the handler may install another one while it runs.
    const TGestionnaireExceptions gestionnaire = GestionnaireExceptionsEnPlace();
    try {
      // Rethrows the exception being handled to recover its type; with none in progress this ends
      // the process.
      throw;
    } catch (const std::exception& e) {
      if (gestionnaire) gestionnaire(&e);
      else TraiterExceptionParApplication(&e);
    } catch (...) {
      if (gestionnaire) gestionnaire(nullptr);
      else TraiterExceptionParApplication(nullptr);
    }
  } catch (...) {
    EcrireErreurStandard(MessageDe(nullptr));
  }
}
