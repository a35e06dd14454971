/*
 * Delivers notifications along a tree of text paths and builds the standard paths it uses. A
 * subscription sits on the node of its path; a notification goes down as far as nodes exist, then
 * climbs to the root and calls the callbacks met on the way, each with the part of the path below
 * its node. The Evenement functions build full paths, and the decoding functions read operation
 * and number back from that remaining part, so both must agree on the position of the elements.
 * Switching a node off silences the notifications that pass through it, and nodes with no use left
 * are pruned.
 */
#include "database/publication/Publisher.h"

#include <QHash>
#include <algorithm>
#include <utility>

#include "database/publication/ParametresBase.h"

namespace {

std::size_t HashPublication(const QString& texte) { return qHash(texte); }

}  // namespace

// The Racine constants index this list, so its order must follow theirs.
const QStringList VocabulairePublication::Racines = {"APPLICATION", "BASE",  "XICS",     "PARAMBASE",
                                                     "API",         "HEBDO", "RESSOURCE"};
// An operation code is the position in this list, used both to build paths and, in
// QuelleOperation, to read them. Position 0 is also the answer for an unknown element.
const QStringList VocabulairePublication::Operations = {"NotifGenerique",    "AvantCreation",     "ApresCreation",
                                                        "AvantModification", "ApresModification", "AvantSuppression",
                                                        "ApresSuppression"};
const QStringList VocabulairePublication::NotifsBase = {"NotifAvantOuverture", "NotifApresOuverture",
                                                        "NotifAvantFermeture", "NotifApresFermeture"};
// Indexed by the operation of the EvenementApiHebdo functions; these codes are separate from those
// of Operations.
const QStringList VocabulairePublication::NotifsHebdo = {"NotifAnnulation", "NotifApModifSubst", "NotifAvSupprSubst",
                                                         "NotifApSupprSubst"};

// --- Nodes -------------------------------------------------------------------------------

TNoeudEvenement::TNoeudEvenement(TNoeudEvenement* parent, QString contenu)
    : FContenu(std::move(contenu)),
      FParent(parent),
      FNiveau(parent ? parent->FNiveau + 1 : 0),
      FHashContenu(HashPublication(FContenu)) {}

// The hash rejects most siblings cheaply; the text comparison is still needed because two texts
// may share a hash.
TNoeudEvenement* TNoeudEvenement::Enfant(const QString& element, std::size_t hash) const {
  for (const auto& s : FSuffixes)
    if (s->FHashContenu == hash && s->FContenu == element) return s.get();
  return nullptr;
}

// --- Publisher ---------------------------------------------------------------------------

TPublisher::TPublisher() : FRacine(std::make_unique<TNoeudEvenement>(nullptr, QString())) {}

TPublisher::~TPublisher() = default;

// Returns the deepest existing node along the path, which may be the root, and not necessarily the
// node of the full path. With respecterDesactivations, a switched-off node met on the way, root
// included, gives null instead.
TNoeudEvenement* TPublisher::Chercher(const QStringList& chemin, bool respecterDesactivations) const {
  TNoeudEvenement* noeud = FRacine.get();
  for (;;) {
    if (respecterDesactivations && noeud->FNbDesactivations > 0) return nullptr;
    if (noeud->FNiveau >= chemin.size()) return noeud;
    // A node's level is the number of elements already matched, so it is also the index of the
    // next one.
    const QString& element = chemin[noeud->FNiveau];
    TNoeudEvenement* enfant = noeud->Enfant(element, HashPublication(element));
    if (!enfant) return noeud;
    noeud = enfant;
  }
}

// Builds only the missing tail of the path. A new node has neither callback nor switch, so the
// caller must give it a use or call Elaguer.
TNoeudEvenement* TPublisher::Creer(const QStringList& chemin) {
  TNoeudEvenement* noeud = Chercher(chemin, false);
  while (noeud->FNiveau < chemin.size()) {
    noeud->FSuffixes.push_back(std::make_unique<TNoeudEvenement>(noeud, chemin[noeud->FNiveau]));
    noeud = noeud->FSuffixes.back().get();
  }
  return noeud;
}

// Removes the node if nothing uses it, then its parent if that left it unused, and so on. The root
// has no parent and therefore stays. The caller must not use its node pointer afterwards.
void TPublisher::Elaguer(TNoeudEvenement* noeud) {
  while (noeud && noeud->FParent && noeud->FNbDesactivations == 0 && noeud->FCallbacks.empty() &&
         noeud->FSuffixes.empty()) {
    // Read before the erase, which destroys the node.
    TNoeudEvenement* parent = noeud->FParent;
    std::erase_if(parent->FSuffixes, [noeud](const auto& s) { return s.get() == noeud; });
    noeud = parent;
  }
}

bool TPublisher::Abonner(const QStringList& chemin, const TypeCallbackNotification& callback) {
  TNoeudEvenement* noeud = Creer(chemin);
  // A callback is held once per node. A refusal leaves no empty node behind, since the node found
  // already had this callback.
  if (std::find(noeud->FCallbacks.begin(), noeud->FCallbacks.end(), callback) != noeud->FCallbacks.end()) return false;
  noeud->FCallbacks.push_back(callback);
  return true;
}

bool TPublisher::Desabonner(const QStringList& chemin, const TypeCallbackNotification& callback) {
  TNoeudEvenement* noeud = Chercher(chemin, false);
  const std::size_t retires = std::erase(noeud->FCallbacks, callback);
  if (retires == 0) return false;
  Elaguer(noeud);
  return true;
}

bool TPublisher::AbonnerOuDesabonner(bool abonner, const QStringList& chemin,
                                     const TypeCallbackNotification& callback) {
  return abonner ? Abonner(chemin, callback) : Desabonner(chemin, callback);
}

// Removes the callbacks but keeps the nodes and their switch counts, so a path that was off
// remains off for later subscribers.
void TPublisher::ViderAbonnes() {
  std::vector<TNoeudEvenement*> pile{FRacine.get()};
  while (!pile.empty()) {
    TNoeudEvenement* n = pile.back();
    pile.pop_back();
    n->FCallbacks.clear();
    for (const auto& s : n->FSuffixes) pile.push_back(s.get());
  }
}

void TPublisher::Notifier(const QStringList& chemin, void* argument) {
  // The search goes down first, so a switched-off node deep in the path also silences the
  // subscribers above it.
  const TNoeudEvenement* noeud = Chercher(chemin, true);
  // Every node up to the root must be on: a switched-off node stops the search.
  std::vector<std::pair<TypeCallbackNotification, QStringList>> appels;
  // Order of the calls: the most specific node first, the root last, and subscription order within
  // a node.
  for (; noeud; noeud = noeud->FParent) {
    if (noeud->FCallbacks.empty()) continue;
    // For API, 123, ApresCreation, 5, a subscriber on API, 123 (level 2) receives ApresCreation,
    // 5, and one on the full path receives an empty list.
    const QStringList reste = chemin.mid(noeud->FNiveau);
    for (const TypeCallbackNotification& c : noeud->FCallbacks) appels.emplace_back(c, reste);
  }
  // The calls run on copies, so a callback may subscribe or unsubscribe without disturbing this
  // loop. One that is removed meanwhile is still called this time.
  for (const auto& [callback, reste] : appels) callback(this, reste, argument);
}

void TPublisher::ActivationEvenement(const QStringList& chemin, bool activer) {
  // The node is created if needed, so that a path can be switched off before it has subscribers.
  TNoeudEvenement* noeud = Creer(chemin);
  // The count nests: two switch-offs need two switch-ons. It may fall to -1, which does not block;
  // the node is then kept, and the next switch-off brings it back to 0.
  if (activer) --noeud->FNbDesactivations;
  else ++noeud->FNbDesactivations;
  Elaguer(noeud);
}

// --- Standard paths ----------------------------------------------------------------------

QStringList TPublisherStd::EvenementApi(const void* objet, int operation, int32_t numero) {
  // The object is identified by its address written in decimal, so the path means something only
  // while that object lives.
  QStringList chemin{VocabulairePublication::Racines[VocabulairePublication::RacineApi],
                     QString::number(reinterpret_cast<quintptr>(objet))};
  // The number must stay in fourth place, so operation 0 is written out when a number follows: (0,
  // 7) ends in NotifGenerique, 7, while (0, 0) stops after the object and (2, 0) ends in
  // ApresCreation.
  if (operation != 0 || numero != 0) chemin << VocabulairePublication::Operations.value(operation);
  if (numero != 0) chemin << QString::number(numero);
  return chemin;
}

QStringList TPublisherStd::EvenementApi(const QStringList& elements) {
  return QStringList{VocabulairePublication::Racines[VocabulairePublication::RacineApi]} + elements;
}

void TPublisherStd::NotifierApi(const void* objet, int operation, void* argument, int32_t numero) {
  // The path is built only when the publisher is not blocked.
  if (!EstBloque()) Notifier(EvenementApi(objet, operation, numero), argument);
}

QStringList TPublisherStd::EvenementApiHebdo(int operation, int32_t numero) {
  // The operation is written even when it is 0, unlike in EvenementApi.
  QStringList chemin{VocabulairePublication::Racines[VocabulairePublication::RacineHebdo],
                     VocabulairePublication::NotifsHebdo.value(operation)};
  if (numero != 0) chemin << QString::number(numero);
  return chemin;
}

// Both numbers are kept even when zero, so their places are fixed: (1, 0, 5) gives HEBDO,
// NotifApModifSubst, 0, 5.
QStringList TPublisherStd::EvenementApiHebdo(int operation, int32_t numero1, int32_t numero2) {
  return QStringList{VocabulairePublication::Racines[VocabulairePublication::RacineHebdo],
                     VocabulairePublication::NotifsHebdo.value(operation), QString::number(numero1),
                     QString::number(numero2)};
}

void TPublisherStd::NotifierApiHebdo(int operation, void* argument, int32_t numero) {
  if (!EstBloque()) Notifier(EvenementApiHebdo(operation, numero), argument);
}

void TPublisherStd::NotifierApiHebdo(int operation, void* argument, int32_t numero1, int32_t numero2) {
  if (!EstBloque()) Notifier(EvenementApiHebdo(operation, numero1, numero2), argument);
}

int TPublisherStd::QuelleOperation(const QString& element) {
  const qsizetype i = VocabulairePublication::Operations.indexOf(element);
  // An element that is not an operation gives 0, the same answer as NotifGenerique.
  return i < 0 ? 0 : int(i);
}

int32_t TPublisherStd::QuelArticle(const QString& element) {
  bool ok = false;
  const int32_t n = element.toInt(&ok);
  // Text that is not a number, or does not fit an int, gives 0, which the path builders treat as
  // no article.
  return ok ? n : 0;
}

int32_t TPublisherStd::Article(const QStringList& chemin) { return chemin.isEmpty() ? 0 : QuelArticle(chemin[0]); }

// Expects the path as received by a subscriber on the root and the object: operation, then number.
// Missing elements give 0.
int TPublisherStd::OpEtArticle(const QStringList& chemin, int32_t& numero) {
  numero = chemin.size() > 1 ? QuelArticle(chemin[1]) : 0;
  return chemin.isEmpty() ? 0 : QuelleOperation(chemin[0]);
}

// Same decoding with the table name in front: table, operation, number. The name is empty when the
// path is.
int TPublisherStd::NetXiOpEtArticle(const QStringList& chemin, int32_t& numero, QString& nomTable) {
  nomTable = chemin.value(0);
  numero = chemin.size() > 2 ? QuelArticle(chemin[2]) : 0;
  return chemin.size() > 1 ? QuelleOperation(chemin[1]) : 0;
}

int TPublisherStd::OpEtParametre(const QStringList& chemin, QString& nomParametre) {
  nomParametre = chemin.value(1);
  return chemin.isEmpty() ? 0 : QuelleOperation(chemin[0]);
}

void TPublisherStd::InhiberAffichage() {
  // Only the first of nested calls switches the whole API root off; the count on the node rises by
  // one, however deep the nesting.
  if (FCompteurInhibationAffichage++ == 0)
    ActivationEvenement({VocabulairePublication::Racines[VocabulairePublication::RacineApi]}, false);
}

void TPublisherStd::DesinhiberAffichage() {
  // A call with no matching InhiberAffichage is ignored, which keeps the node's own switch count
  // balanced.
  if (FCompteurInhibationAffichage == 0) return;
  if (--FCompteurInhibationAffichage == 0)
    ActivationEvenement({VocabulairePublication::Racines[VocabulairePublication::RacineApi]}, true);
}

// --- Base parameters ---------------------------------------------------------------------

QStringList TPublisherParametresBase::EvenementParametreBase(const TParametresBase* parametres, int operation,
                                                             const QString& nomParametre) {
  QStringList chemin{VocabulairePublication::Racines[VocabulairePublication::RacineParamBase],
                     parametres ? QString::fromLatin1(parametres->ClassName()) : QString()};
  // With operation 0 the parameter name is dropped too, so such a subscription covers every
  // operation and parameter of the class. With operation 4 and a name, the path ends in
  // ApresModification and that name.
  if (operation != 0) {
    chemin << VocabulairePublication::Operations.value(operation);
    if (!nomParametre.isEmpty()) chemin << nomParametre;
  }
  return chemin;
}

void TPublisherParametresBase::NotifierParametreBase(const TParametresBase* parametres, int operation, void* argument,
                                                     const QString& nomParametre) {
  Notifier(EvenementParametreBase(parametres, operation, nomParametre), argument);
}

bool TPublisherParametresBase::GestionAbonnementParametreBase(bool abonner, const TParametresBase* parametres,
                                                              int operation, const QString& nomParametre,
                                                              const TypeCallbackNotification& callback) {
  // Uses the same path builder as NotifierParametreBase, so equal arguments reach the same node.
  return AbonnerOuDesabonner(abonner, EvenementParametreBase(parametres, operation, nomParametre), callback);
}
