/*
 * Decides whether a supervisor with an empty password must be refused, and writes the journal line
 * for such a refusal. The decision asks a source function that the program installs; the two steps
 * are separate, so the caller that refuses also journals.
 */
#include "userbase/gestion/MotDePasseSuperviseur.h"

#include "foundation/dates/Format.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(MotDePasseSuperviseur_RS_Titre, "Superviseur sans mot de passe");
RESOURCESTRING(MotDePasseSuperviseur_RS_Refus,
               "Connexion du superviseur refusée (%s) : il n'a pas encore de mot de passe. Le définir avec le "
               "fichier que nomme KVCONTROLEUR_MOT_DE_PASSE_SPR_FICHIER.");

namespace {
// A local static is built on first use, so the source can be set at any point of the start-up.
std::function<bool()>& SourceMotDePasseSPRVide() {
  static std::function<bool()> source;
  return source;
}
}  // namespace

void DefinirSourceMotDePasseSPRVide(std::function<bool()> source) { SourceMotDePasseSPRVide() = std::move(source); }

bool SuperviseurSansMotDePasseRefuse(const TypeUtilisateur& utilisateur) {
  if (utilisateur.GenreUtilisateur != TypeGenreUtilisateur::GU_SuperUtilisateur) return false;
  const std::function<bool()>& autorise = SourceMotDePasseSPRVide();
  // The source is called at each check, so a changed option counts at once. No source, or one
  // answering false, refuses an empty password.
  return !(autorise && autorise()) && utilisateur.MotDePasse.GetValeur().isEmpty();
}

void JournaliserSuperviseurSansMotDePasse(const QString& origine) {
  IPtr<IJournauxEvenements> journaux;
  // Without a journal the line is dropped silently; the refusal does not depend on it.
  if (TryGetJournauxEvenements(journaux) && journaux)
    journaux->Ecrire(QStringLiteral("Sécurité"), PrioriteJournal::EchecSecurite(),
                     ChargerChaine(MotDePasseSuperviseur_RS_Titre),
                     Format(ChargerChaine(MotDePasseSuperviseur_RS_Refus), {origine}), 0);
}
