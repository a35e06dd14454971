#pragma once
// The sort cursors of a skinned list apart from their widgets: which column
// each of the (at most two) cursors sorts by, how a cursor finds a shown
// column, how two cursors swap, and which event a change raises
// (SurTrierColonnes with the changed cursors, or SurInverserTri when the user
// drops a cursor back on its own column). The list does not sort: its owner
// does. Main thread only.

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

#include "lists/colonnes/ColonnesListe.h"

// Cursor numbers 1 and 2, ascending.
using TypeTrisChanges = QList<int>;

class TTrisListe {
 public:
  static constexpr int NombreMax = 2;
  explicit TTrisListe(const TColonnesListe& colonnes) : FColonnes(colonnes) {}

  int NombreTris() const { return FNombre; }
  // Clamped to 0..2; answers whether it changed.
  bool SetNombreTris(int nombre);
  // The column number of cursor n (0: none or no such cursor).
  int32_t Colonne(int n) const { return n >= 1 && n <= NombreMax ? FCurseurs[n - 1].Colonne : 0; }
  QString NomColonne(int n) const;

  // Cursor n takes column `numero` (1..count; else nothing), or the nearest
  // shown one by rank when that one is hidden or avoided.
  void SetColonne(int n, int32_t numero);
  // The changed set emptied first when the cursor had a column.
  void SetColonneParNom(int n, const QString& nom);
  // A double click on cursor n: its current column notified as a change.
  void DoubleClic(int n);
  // At each layout: each cursor takes its column again, avoiding the other's.
  void Valider();

  // Set while a change comes from the user (a drop, the band, the menu).
  bool ChoixUtilisateur = false;
  std::function<void(const TypeTrisChanges&)> SurTrierColonnes;
  std::function<void(const TypeTrisChanges&)> SurInverserTri;
  // After a notification: the list repainted and its selection kept in view.
  std::function<void()> Rafraichir;
  // A cursor's column changed: it is placed again.
  std::function<void(int n)> Placer;

 private:
  struct TCurseur {
    int32_t Colonne = 0;
    int32_t Evitee = 0;
  };
  void Notifier(int n, int32_t nouvelle, int32_t ancienne, bool doubleClic);
  int32_t ColonneMontree(int32_t numero, int32_t evitee) const;

  const TColonnesListe& FColonnes;
  TCurseur FCurseurs[NombreMax];
  int FNombre = 0;
  TypeTrisChanges FChanges;
};
