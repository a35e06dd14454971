#pragma once
// TPublisherClientServeur: the client/server component announces its events
// by name. An event's path has one element, the event's name; a subscriber
// of the path is told of it, and so is a subscriber of the root (the empty
// path), after the path's own. Callbacks run in order of subscription.
// Main thread only.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

enum class TypeEvenementClientServeur : int {
  ECS_OnRefusActivation = 0,
  ECS_QueryDesactivation,
  ECS_OnChangementActivationTcp,
  ECS_OnChangementBaseUtilisateurs,
  ECS_OnChangementStatut,
  ECS_OnAvantExecutionRequete,
  ECS_OnApresExecutionRequete,
  ECS_OnErreurSocketTCP,
  ECS_OnChangementClientsPresents,
  ECS_OnChangementClientsConnectes,
  ECS_OnChangementClientsAContacter,
};

QString NomEvenementClientServeur(TypeEvenementClientServeur evenement);

// The argument of ECS_OnErreurSocketTCP.
struct TypeMsgErreurSocketTCP {
  int ErrorEvent = 0;  // the kind of socket operation that failed
  QString Adresse;
};

class TPublisherClientServeur {
 public:
  using TRappel = std::function<void(const QStringList& chemin, const QVariant& argument)>;

  static QStringList EvenementClientServeur(TypeEvenementClientServeur evenement);
  // The value of a name, -1 for an unknown one.
  static int QuelEvenementClientServeur(const QString& morceauEvenement);

  // An empty path subscribes to every event.
  void Abonner(const QStringList& chemin, TRappel rappel);
  void NotifierEvenementClientServeur(TypeEvenementClientServeur evenement, const QVariant& argument = {});

 private:
  struct TAbonnement {
    QStringList Chemin;
    TRappel Rappel;
  };
  std::vector<TAbonnement> FAbonnements;
};
