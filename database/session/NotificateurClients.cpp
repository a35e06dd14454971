/*
 * Sends queued commands through the interlocutor, alone or in a composite, and adds to a shared
 * count and elapsed time that Tracer writes and then clears. Ungrouped, a Notifier call ends by
 * emptying the queue; between DebutGroupement and FinGroupement only overflow batches leave.
 */
#include "database/session/NotificateurClients.h"

#include "foundation/dates/Horloge.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/ordres/OrdreReseau.h"
#include "serialisation/servicesapplication/TraceSimple.h"

RESOURCESTRING(NotificateurClients_RS_Temps_DD, "Temps passé à notifier les clients de %d modifications : %d ms");

TNotificateurClients::TNotificateurClients(IInterlocuteur* interlocuteur, int32_t seuil, int32_t tailleLot)
    : FInterlocuteur(interlocuteur), FSeuil(seuil), FTailleLot(tailleLot) {}

TNotificateurClients::~TNotificateurClients() = default;

void TNotificateurClients::RemettreCompteursAZero() {
  FNombreModifications = 0;
  FTempsMs = 0;
}

void TNotificateurClients::Notifier(std::vector<TObjetPossede<TCommandeReseau>> commandes) {
  if (!FGroupement) RemettreCompteursAZero();
  for (auto& commande : commandes) {
    FFile.push_back(std::move(commande));
    // Tested after each push: with a threshold of 10 and a batch of 4, the 11th command sends the
    // 4 oldest and 7 stay.
    if (int32_t(FFile.size()) > FSeuil) Envoyer(FTailleLot);
  }
  if (!FGroupement) {
    Envoyer(0);
    Tracer();
  }
}

void TNotificateurClients::Envoyer(int32_t n) {
  const int64_t debut = HorlogeCourante().TicksMs();
  IPtr<IResultat> resultat;
  if (n == 1) {
    if (!FFile.empty()) {
      TObjetPossede<TCommandeReseau> ordre = std::move(FFile.front());
      FFile.pop_front();
      ordre->SetInterlocuteur(FInterlocuteur.get());
      ordre->Executer(TComportementAsynchrone::Classe(), 0, resultat);
      ++FNombreModifications;
    }
  } else if (!FFile.empty()) {
    TObjetPossede<TNotificationsReseau> composite = CreerOrdre<TNotificationsReseau>(FInterlocuteur.get());
    // Exactly n orders (all of them for 0).
    for (int32_t i = 0; !FFile.empty() && (n <= 0 || i < n); ++i) {
      // Releasing first lets the order survive the pop that destroys its emptied holder.
      composite->Ajouter(FFile.front().release());
      FFile.pop_front();
      ++FNombreModifications;
    }
    composite->Executer(TComportementAsynchrone::Classe(), 0, resultat);
  }
  FTempsMs += HorlogeCourante().TicksMs() - debut;
}

// A flag, not a nesting counter: a second call restarts the counts, and the first FinGroupement
// ends the grouping. Commands already queued stay.
void TNotificateurClients::DebutGroupement() {
  FGroupement = true;
  RemettreCompteursAZero();
}

void TNotificateurClients::FinGroupement() {
  // Must precede Tracer, which clears the counters; the last batch would otherwise be missing from
  // the trace.
  Envoyer(0);
  FGroupement = false;
  Tracer();
}

void TNotificateurClients::Tracer() {
  TTraceSimple::FormatterEtTracerParNom(QString::fromLatin1(NomTrace), ChargerChaine(NotificateurClients_RS_Temps_DD),
                                        {FNombreModifications, int32_t(FTempsMs)});
  RemettreCompteursAZero();
}
