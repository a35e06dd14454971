#pragma once
// The exchange of orders between two peers, above the frames:
//   CM_ENVOYER_OrdreReseau (0x70003)  := the order's class name, then its request
//   CM_REPONDRE_OrdreReseau (0x70004) := the order's class name, then its answer,
//                                        or the exception order with its answer
// written with TBinaryFormatter in UTF-8, the interlocutor's associated
// interface as serialisation context.
//
// The receiver rebuilds only the order classes allowed for the peer's kind
// and login state (TOrdresAutorises), checked on the name before anything is
// made, and so for every order nested in it; the sender accepts as an answer
// only the order's own class or the exception order.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringList>

#include "serialisation/ordres/OrdreReseau.h"

inline constexpr uint32_t CM_ENVOYER_OrdreReseau = 0x70003;
inline constexpr uint32_t CM_REPONDRE_OrdreReseau = 0x70004;

// Marks the exceptions after which the server must stop; not counted.
struct IArretServeurNecessaire : IInterface {
  static constexpr TGUID IID = "{511D0675-E0BC-4961-9430-12E78C7B8C2E}"_guid;
  using Parent = IInterface;

 protected:
  ~IArretServeurNecessaire() = default;
};

// The order classes a peer may have run, by peer kind and login state.
class TOrdresAutorises {
 public:
  void Autoriser(uint8_t genre, bool connecte, const QStringList& classes);
  // Registry forms of the names (upper-cased).
  QSet<QString> Classes(uint8_t genre, bool connecte) const;

 private:
  QHash<uint32_t, QSet<QString>> FClasses;
};

// What the receiver does with one request.
struct TReceptionOrdre {
  bool Repondre = false;
  QByteArray Reponse;
  // The execution raised an exception that requires the server to stop.
  bool ArretServeur = false;
  // Why the order was refused or failed (empty on success).
  QString Erreur;
};

QByteArray EcrireRequeteOrdre(TOrdreReseau* ordre, IInterface* contexte);
// Rebuilds, runs and answers one request; lets no exception out.
TReceptionOrdre TraiterRequeteOrdre(const QByteArray& requete, IInterlocuteur* emetteur, uint32_t identifiantEmetteur,
                                    const QSet<QString>& autorises);
// Reads the answer into `ordre` and answers its ResultatTraiter; the
// exception order raises the exception it carries with its own class.
IPtr<IResultat> LireReponseOrdre(TOrdreReseau* ordre, const QByteArray& reponse, IInterface* contexte);
