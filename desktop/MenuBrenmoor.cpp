/*
 * Carries out the maintenance menu's operations on a verifier handed in by the caller. Checking
 * and correcting both call Verifier and differ in the options passed; Erreur reduces the answer to
 * an error or null, and Afficher shows the outcome. Correcting must also pass the installed
 * administrator check, and it writes its progress to the journal. That check is the only state
 * kept here, and it must be installed before CorrigerBase can run a correction.
 */
#include "desktop/MenuBrenmoor.h"

#include <QAction>

#include "desktop/ApplicationCommuneBrenmoor.h"
#include "desktop/OptionsCommunProduits.h"
#include "foundation/application/ApplicationBrenmoor.h"
#include "foundation/dates/Format.h"
#include "foundation/dates/Horloge.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/registre/BRRegistre.h"
#include "serialisation/objets/Resultat.h"

RESOURCESTRING(Menu_RS_ErreurBase, "Erreur base de données (%d ms)");
RESOURCESTRING(Menu_RS_AucuneErreur, "Aucune erreur base de données détectée ! (%d ms)");
RESOURCESTRING(Menu_RS_Correction, "Correction base de données");
RESOURCESTRING(Menu_RS_AucuneCorrection, "Aucune correction nécessaire de la base de données !");
RESOURCESTRING(Menu_RS_CorrectionRefusee,
               "La correction de la base de données demande le mot de passe administrateur.");
RESOURCESTRING(Menu_RS_JournalDemande, "Correction de la base de données demandée depuis le menu de maintenance");
RESOURCESTRING(Menu_RS_JournalRefus,
               "Correction de la base de données refusée : mot de passe administrateur non confirmé");
RESOURCESTRING(Menu_RS_JournalFaite, "Correction de la base de données effectuée");
RESOURCESTRING(Menu_RS_JournalRien, "Correction de la base de données : aucune correction nécessaire");

namespace {

TControleAdministrateur& ControleAdministrateur() {
  static TControleAdministrateur controle;
  return controle;
}

void Journaliser(const QString& priorite, const QString& texte, const QString& detail) {
  IPtr<IJournauxEvenements> journaux;
  // Without a journal service the entry is dropped and the operation goes on.
  if (TryGetJournauxEvenements(journaux)) journaux->Ecrire(QStringLiteral("Interne"), priorite, texte, detail, 0);
}

void Afficher(const QString& titre, const QString& texte) {
  if (ApplicationBrenmoorEnregistree()) ApplicationBrenmoor().AfficherMessage(titre, texte);
}

// The verification's error, or null when it found nothing.
IPtr<IResultat> Erreur(const TErreurService& resultat) {
  // A result that does not offer IResultat counts as no error, like one whose EstErreur is false.
  IPtr<IResultat> r = QueryInterfacePtr<IResultat>(resultat);
  return r && r->EstErreur() ? r : IPtr<IResultat>();
}

}  // namespace

void DefinirControleAdministrateur(TControleAdministrateur controle) { ControleAdministrateur() = std::move(controle); }

bool TMenuBrenmoor::EstVisible() {
  if (!OptionsCommunProduits().VerifRegistreMenuBrenmoor) return true;
  TRegistre registre;
  registre.Chemin = QStringLiteral("Software\\Brenmoor\\UsageInterne\\");
  const QString valeur = registre.LireMachineClefStr(QStringLiteral("MenuBrenmoor"), QString());
  // Only the exact text "1" shows the menu; another value hides it, and so does a read error.
  return !registre.Erreur() && valeur == QLatin1String("1");
}

void TMenuBrenmoor::ActiverDesactiverVerificateurBase(QAction* item, IVerifiableMaintenance* verificateur) {
  if (!item) return;
  item->setChecked(!item->isChecked());
  TSingletonVerifiables::SetServiceActif(item->isChecked());
  // The switch above applies even without a verifier; there is then just nothing to refresh.
  if (verificateur) verificateur->Actualiser(true);
}

void TMenuBrenmoor::VerifierBaseManuellement(IVerifiableMaintenance* verificateur) {
  if (!verificateur) return;
  const int64_t debut = HorlogeCourante().TicksMs();
  const IPtr<IResultat> erreur = Erreur(verificateur->Verifier(CreerOptionsVerification(OptionsVerification).get()));
  // Taken before a box opens, so the time spent reading it is not counted: ticks 1000 and 1250
  // give 250 ms.
  const int64_t duree = HorlogeCourante().TicksMs() - debut;
  if (erreur) {
    Afficher(Format(ChargerChaine(Menu_RS_ErreurBase), {duree}), FormaterResultat(erreur.get()));
    return;
  }
  Afficher(Format(ChargerChaine(Menu_RS_AucuneErreur), {duree}), QString());
  verificateur->Actualiser(true);
}

bool TMenuBrenmoor::CorrigerBase(IVerifiableMaintenance* verificateur) {
  if (!verificateur) return false;
  Journaliser(PrioriteJournal::Avertissement(), ChargerChaine(Menu_RS_JournalDemande), QString());
  const TControleAdministrateur& controle = ControleAdministrateur();
  // The empty test comes first because calling an empty std::function throws; having no check
  // installed is thus a plain refusal.
  if (!controle || !controle()) {
    Journaliser(PrioriteJournal::EchecSecurite(), ChargerChaine(Menu_RS_JournalRefus), QString());
    Afficher(ChargerChaine(Menu_RS_Correction), ChargerChaine(Menu_RS_CorrectionRefusee));
    return false;
  }
  // Same text as the first entry, but the SuccesSecurite priority records that the check accepted.
  // The first was written before the check, so a request leaves its entry whatever the answer.
  Journaliser(PrioriteJournal::SuccesSecurite(), ChargerChaine(Menu_RS_JournalDemande), QString());
  const IPtr<IResultat> erreur =
      Erreur(verificateur->Verifier(CreerOptionsVerification(OptionsVerificationAvecCorrection).get()));
  // An error from the correcting run is taken as the account of what was corrected, so it is
  // journalled as done. True tells the caller that the correction was allowed and ran, not that
  // the base needed it.
  if (erreur) {
    const QString texte = FormaterResultat(erreur.get());
    Journaliser(PrioriteJournal::Avertissement(), ChargerChaine(Menu_RS_JournalFaite), texte);
    Afficher(ChargerChaine(Menu_RS_Correction), texte);
    return true;
  }
  Journaliser(PrioriteJournal::Informations(), ChargerChaine(Menu_RS_JournalRien), QString());
  Afficher(ChargerChaine(Menu_RS_AucuneCorrection), QString());
  verificateur->Actualiser(true);
  return true;
}
