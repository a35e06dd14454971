/*
 * Maps events to names and delivers them to subscribers. The enum value, the position in the name
 * list and the one-element path are three forms of the same event, and notification compares paths
 * only.
 */
#include "network/interlocuteurs/PublisherClientServeur.h"

namespace {
// The order must follow TypeEvenementClientServeur, since the enum value is the index:
// ECS_OnChangementStatut is 4 and reads the fifth name.
const QStringList& Noms() {
  static const QStringList noms{
      QStringLiteral("ECS_OnRefusActivation"),
      QStringLiteral("ECS_QueryDesactivation"),
      QStringLiteral("ECS_OnChangementActivationTcp"),
      QStringLiteral("ECS_OnChangementBaseUtilisateurs"),
      QStringLiteral("ECS_OnChangementStatut"),
      QStringLiteral("ECS_OnAvantExecutionRequete"),
      QStringLiteral("ECS_OnApresExecutionRequete"),
      QStringLiteral("ECS_OnErreurSocketTCP"),
      QStringLiteral("ECS_OnChangementClientsPresents"),
      QStringLiteral("ECS_OnChangementClientsConnectes"),
      QStringLiteral("ECS_OnChangementClientsAContacter"),
  };
  return noms;
}
}  // namespace

QString NomEvenementClientServeur(TypeEvenementClientServeur evenement) {
  const int i = int(evenement);
  // A value outside the list gives a null string instead of an out-of-range read.
  return i >= 0 && i < Noms().size() ? Noms()[i] : QString();
}

QStringList TPublisherClientServeur::EvenementClientServeur(TypeEvenementClientServeur evenement) {
  return {NomEvenementClientServeur(evenement)};
}

int TPublisherClientServeur::QuelEvenementClientServeur(const QString& morceauEvenement) {
  return int(Noms().indexOf(morceauEvenement));
}

void TPublisherClientServeur::Abonner(const QStringList& chemin, TRappel rappel) {
  // Nothing filters duplicates: a callback subscribed twice to a path runs twice per event.
  FAbonnements.push_back({chemin, std::move(rappel)});
}

void TPublisherClientServeur::NotifierEvenementClientServeur(TypeEvenementClientServeur evenement,
                                                             const QVariant& argument) {
  const QStringList chemin = EvenementClientServeur(evenement);
  // The path's own subscribers first, then the ancestors' (here the root).
  const std::vector<TAbonnement> abonnements = FAbonnements;
  // Walking the copy lets a callback call Abonner, which may reallocate FAbonnements; the newcomer
  // hears from the next event on. An event path has one element and never equals the root, so a
  // subscription runs at most once per event.
  for (const QStringList& niveau : {chemin, QStringList()})
    for (const TAbonnement& a : abonnements)
      if (a.Chemin == niveau) a.Rappel(chemin, argument);
}
