/*
 * Takes the application through start-up and shutdown around the database level, and installs or
 * removes Windows services. The life-cycle methods call their base version first when starting and
 * last when stopping, so what was registered here is removed before the base level finalises.
 * Service work is done in this process when EstAdministrateur answers true; otherwise the same
 * executable is started through LancerEnAdministrateur with arguments describing the work.
 */
#include "desktop/ApplicationCommuneBrenmoor.h"

#include "desktop/GestionnaireAssertions.h"
#include "desktop/InstanceUnique.h"
#include "desktop/VerificationsSysteme.h"
#include "foundation/application/GestionnaireServicesNT.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/application/VerbesServiceNT.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/ModeExclusif.h"
#include "platform/systeme/Elevation.h"
#include "serialisation/objets/Resultat.h"
#include "serialisation/ordres/Interlocuteur.h"
#include "serialisation/servicesapplication/ModeCommit.h"

RESOURCESTRING(ApplicationCommune_RS_Detail, "Détail :");
RESOURCESTRING(ApplicationCommune_RS_ErreurBase, "Erreur Base de données");
RESOURCESTRING(ApplicationCommune_RS_PasCommune, "Brenmoor : l'application n'est pas une application commune");

namespace {
constexpr int AttenteElevationMs = 5000;
}  // namespace

// A message "A" with details "B" and "C" gives A, an empty line, "Détail :", another empty line,
// then B and C on lines of their own. A null detail keeps its place as an empty line, and a null
// result gives an empty string.
QString FormaterResultat(IResultat* resultat) {
  if (!resultat) return QString();
  QString texte = resultat->GetMessage();
  const IResultats details = resultat->GetResultats();
  if (details.isEmpty()) return texte;
  texte += QStringLiteral("\r\n\r\n") + ChargerChaine(ApplicationCommune_RS_Detail) + QStringLiteral("\r\n");
  for (const IPtr<IResultat>& detail : details)
    texte += QStringLiteral("\r\n") + (detail ? detail->GetMessage() : QString());
  return texte;
}

bool TApplicationCommuneBrenmoor::TraiterLigneDeCommande() {
  if (TApplicationDBBrenmoor::TraiterLigneDeCommande()) return true;
  return TraiterVerbesServiceNT(*this);
}

void TApplicationCommuneBrenmoor::Initialiser() {
  TApplicationDBBrenmoor::Initialiser();
  // The level is read after the base call, and anything but 1 stops here, so the handler, the
  // checks and the registration belong to level 1 only.
  if (NiveauInitialisation() != 1) return;
  InstallerGestionnaireAssertions();
  VerifierVersionWindows();
  VerifierMSXML();
  AjouterService<IGestionnaireInterlocuteurs>(Creer<TGestionnaireInterlocuteurs>());
}

void TApplicationCommuneBrenmoor::Demarrer() {
  TApplicationDBBrenmoor::Demarrer();
  // Tested after the base call, so an IModeCommit registered by then is kept and no second one is
  // created.
  if (!GetService<IModeCommit>()) AjouterService<IModeCommit>(Creer<TModeCommitApplication>());
}

void TApplicationCommuneBrenmoor::Finaliser() {
  // The level is tested before the base call here, the reverse of Initialiser. Removal goes by
  // interface identifier, so it also covers an IModeCommit that Demarrer found already registered.
  if (NiveauInitialisation() == 1) {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IModeCommit::IID);
    RetirerGestionnaireAssertions();
  }
  TApplicationDBBrenmoor::Finaliser();
}

void TApplicationCommuneBrenmoor::VerifierVersionWindows() { VerifierVersionSysteme(LireVersionSysteme()); }

void TApplicationCommuneBrenmoor::VerifierMSXML() { VerifierBibliothequeXML(); }

bool TApplicationCommuneBrenmoor::EstEnModeExclusif(int genre) {
  IPtr<IConsultationEtatModeExclusif> service;
  if (!TryGetConsultationEtatModeExclusif(service)) return false;
  // Kinds 1 and 2 exclude each other: with both modes on, kind 1 answers true and kind 2 false. An
  // unknown kind answers false.
  switch (genre) {
    case 0: return true;
    case 1: return service->EstEnModeExclusifBase();
    case 2: return service->EstEnModeExclusifGeneral() && !service->EstEnModeExclusifBase();
    default: return false;
  }
}

QString TApplicationCommuneBrenmoor::TitreInformationApplication() const {
  const IPtr<IInformationApplication> information = GetInformationApplication();
  return information ? information->GetTitreApplication() : GetTitreServiceNT();
}

// The :: is needed: without it the name would find this method again and recurse without end.
bool TApplicationCommuneBrenmoor::EstAdministrateur() const { return ::EstAdministrateur(); }

bool TApplicationCommuneBrenmoor::LancerEnAdministrateur(const QString& programme, const QStringList& arguments,
                                                         int attenteMs) {
  return ::LancerEnAdministrateur(programme, arguments, attenteMs);
}

bool TApplicationCommuneBrenmoor::InstallerServiceNT() {
  // EstAdministrateur is virtual, so a descendant can decide which path is taken. The elevated
  // process shares no memory with this one, so the service's identifier, title, description, group
  // and parameters travel in its arguments.
  if (EstAdministrateur()) return TApplicationDBBrenmoor::InstallerServiceNT();
  return LancerEnAdministrateur(
      CheminExecutable(),
      ArgumentsInstallationServiceNT(GetIdentifiantServiceNT(), GetTitreServiceNT(), GetDescriptionServiceNT(),
                                     GetGroupeServiceNT(), GetParametresLigneDeCommandeServiceNT(),
                                     TitreInformationApplication()),
      AttenteElevationMs);
}

bool TApplicationCommuneBrenmoor::DesinstallerServiceNT() {
  if (EstAdministrateur()) return TApplicationDBBrenmoor::DesinstallerServiceNT();
  return LancerEnAdministrateur(
      CheminExecutable(), ArgumentsDesinstallationServiceNT(GetIdentifiantServiceNT(), TitreInformationApplication()),
      AttenteElevationMs);
}

bool TApplicationCommuneBrenmoor::DesinstallerServicesNT(const QString& critere) {
  if (!EstAdministrateur())
    return LancerEnAdministrateur(CheminExecutable(), ArgumentsDesinstallationServicesBrenmoor(critere),
                                  AttenteElevationMs);
  // The report is shown whether or not the removal succeeded, and only on this path; on the
  // elevated one the caller just gets the answer of LancerEnAdministrateur.
  QString rapport;
  const bool reussi = TServiceControlManager::DesinstallerServicesBrenmoor(critere, rapport);
  if (!rapport.isEmpty())
    AfficherMessageSimple(true, rapport, QString(), GenreMessage::Information,
                          BoutonsMessage::Fermer | BoutonsMessage::Annuler);
  return reussi;
}

void TApplicationCommuneBrenmoor::SurErreurVerification(IInterface* erreur) {
  const IPtr<IResultat> resultat = QueryInterfacePtr<IResultat>(erreur);
  if (!resultat) return;
  AfficherMessage(ChargerChaine(ApplicationCommune_RS_ErreurBase), FormaterResultat(resultat.get()));
}

void TApplicationCommuneBrenmoor::VerifierNombreDeLancements(bool afficherMessage, const QString& nom, int nombre,
                                                             const QString& nomClasseFenetre) {
  ::VerifierNombreDeLancements(afficherMessage, nom, nombre, nomClasseFenetre);
}

bool TApplicationCommuneBrenmoor::AutreInstanceEnCours(const QString& nom, const QString& nomClasseFenetre) {
  return ::AutreInstanceEnCours(nom, nomClasseFenetre);
}

TApplicationCommuneBrenmoor& ApplicationCommuneBrenmoor() {
  // The pointer form of the cast gives null on a mismatch, where the reference form would throw
  // std::bad_cast, so the error can carry the resource text.
  auto* application = dynamic_cast<TApplicationCommuneBrenmoor*>(&ApplicationBrenmoor());
  if (!application) throw Exception(ChargerChaine(ApplicationCommune_RS_PasCommune));
  return *application;
}
