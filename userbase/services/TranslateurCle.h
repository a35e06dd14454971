#pragma once
// TTranslateurCle: per key (a table's class name), old article numbers to
// new ones, for the import of a user base.

#include <QHash>
#include <QString>
#include <cstdint>

#include "database/xi/Xi.h"

class TTranslateurCle {
 public:
  void Ajouter(const QString& cle, uint32_t ancien, uint32_t nouveau) { FCles[cle].insert(ancien, nouveau); }
  void AjouterParClasse(const TXi& table, uint32_t ancien, uint32_t nouveau) {
    Ajouter(QString::fromLatin1(table.ClassName()), ancien, nouveau);
  }
  bool Chercher(const QString& cle, uint32_t ancien, uint32_t& nouveau) const;
  // Replaces the number by its translation; false (number kept) when none.
  bool Traduire(const QString& cle, uint32_t& numero) const { return Chercher(cle, numero, numero); }
  bool TraduireParClasse(const TXi& table, uint32_t& numero) const {
    return Traduire(QString::fromLatin1(table.ClassName()), numero);
  }

 private:
  QHash<QString, QHash<uint32_t, uint32_t>> FCles;
};
