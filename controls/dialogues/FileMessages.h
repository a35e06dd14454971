#pragma once
// The queue of deferred message boxes and the list of the boxes shown
// modally, as plain rules over widgets held weakly (a box destroyed while
// queued is skipped). The showing itself is a callback, so that the rules
// run without modal loops in tests.
//
// AfficherEnAttente shows the queued boxes one after the other, oldest
// first; while it runs (a box it shows runs a nested loop, in which idle
// work comes back here), further calls return at once and the running one
// takes the boxes queued meanwhile. AfficherJusqua shows them up to a given
// box even then, so that a box that must be answered before its caller
// goes on is never left waiting behind the running call. Main thread only.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class TFileMessagesDifferes {
 public:
  using TAfficher = std::function<void(QWidget* boite)>;
  explicit TFileMessagesDifferes(TAfficher afficherModal = {}) : FAfficherModal(std::move(afficherModal)) {}

  void SetAfficherModal(TAfficher afficher) { FAfficherModal = std::move(afficher); }
  void Enfiler(QWidget* boite);
  // The living queued boxes, oldest first.
  QList<QWidget*> EnAttente() const;
  bool EstVide() const { return EnAttente().isEmpty(); }
  bool EnCours() const { return FEnCours; }

  void AfficherEnAttente();
  // Shows the queue's boxes up to `boite` (included); `boite` not queued: nothing.
  void AfficherJusqua(QWidget* boite);
  // Adds the box to the shown list, shows it, takes it off again.
  void AfficherModal(QWidget* boite);
  // The last box of the shown list that is visible; null when none.
  QWidget* DerniereAfficheeVisible() const;
  QList<QWidget*> Affichees() const;

 private:
  QWidget* Defiler();

  TAfficher FAfficherModal;
  QList<QPointer<QWidget>> FFile;
  QList<QPointer<QWidget>> FAffichees;
  bool FEnCours = false;
};
