#pragma once
// Passes the modification commands that a base has just written on to the
// connected clients, as asynchronous notifications through an interlocutor:
// one by one, or in composite notifications (TNotificationsReseau) of a
// batch. While grouping, the commands wait in the queue until it is longer
// than the threshold (a batch then leaves) or grouping ends (all leave). The
// time spent is written to the simple trace "LenteursImportTessel" after each
// ungrouped notification and when grouping ends. Main thread only.

#include <cstdint>
#include <deque>
#include <vector>

#include "foundation/noyau/ObjetPossede.h"
#include "serialisation/ordres/CommandesReseau.h"

class TNotificateurClients {
 public:
  static constexpr const char* NomTrace = "LenteursImportTessel";
  // `seuil`: the queue length above which a batch of `tailleLot` leaves at once.
  TNotificateurClients(IInterlocuteur* interlocuteur, int32_t seuil, int32_t tailleLot);
  ~TNotificateurClients();
  TNotificateurClients(const TNotificateurClients&) = delete;
  TNotificateurClients& operator=(const TNotificateurClients&) = delete;

  // Takes the commands, in list order.
  void Notifier(std::vector<TObjetPossede<TCommandeReseau>> commandes);
  void DebutGroupement();
  void FinGroupement();
  // Sends the n oldest orders (every one for 0): the oldest alone for 1,
  // otherwise in one composite notification.
  void Envoyer(int32_t n);

  bool EnGroupement() const { return FGroupement; }
  int32_t EnAttente() const { return int32_t(FFile.size()); }
  int32_t NombreModifications() const { return FNombreModifications; }

 private:
  void Tracer();
  void RemettreCompteursAZero();

  IPtr<IInterlocuteur> FInterlocuteur;
  std::deque<TObjetPossede<TCommandeReseau>> FFile;
  int32_t FSeuil;
  int32_t FTailleLot;
  bool FGroupement = false;
  int32_t FNombreModifications = 0;
  int64_t FTempsMs = 0;
};
