#pragma once
// One hive in memory: a tree of keys, each with its values, in creation
// order. Names compare regardless of case and keep their first spelling.
// A plain value type; the store guards it.

#include <QString>
#include <QStringList>
#include <vector>

#include "foundation/registre/MagasinRegistre.h"

struct TValeurNommee {
  QString Nom;
  TValeurRegistre Valeur;
};

struct TCleRegistre {
  QString Nom;
  std::vector<TCleRegistre> SousCles;
  std::vector<TValeurNommee> Valeurs;

  TCleRegistre* SousCle(const QString& nom);
  const TCleRegistre* SousCle(const QString& nom) const;
  TValeurNommee* Valeur(const QString& nom);
  const TValeurNommee* Valeur(const QString& nom) const;

  // The key at the end of `composants`, or null when one is missing.
  const TCleRegistre* Trouver(const QStringList& composants) const;
  TCleRegistre* Trouver(const QStringList& composants);
  // The same, creating the missing keys; `cree` tells whether one was.
  TCleRegistre& TrouverOuCreer(const QStringList& composants, bool& cree);
  // Adds or replaces; false when the value was already that one.
  bool DefinirValeur(const QString& nom, const TValeurRegistre& valeur);
  bool SupprimerValeur(const QString& nom);
  bool SupprimerSousCle(const QString& nom);

  friend bool operator==(const TCleRegistre& a, const TCleRegistre& b);
};

bool MemeNomRegistre(const QString& a, const QString& b);
