#pragma once
// A source that can offer more fields than an import needs (an LDAP
// directory: every attribute of every chosen class). It keeps every field it
// could offer, each with its table, and the fields it offers now (the base's
// source-field list), which the field-selection dialog replaces whole.
// Still abstract: the reading of tuples is the concrete source's.

#include <QString>
#include <QStringList>
#include <vector>

#include "import/execution/ImportExport.h"

struct TypeChampSelection {
  QString Table;   // the table or class that holds the field
  QString Champs;  // the field's name
};
using TTableChampSelection = std::vector<TypeChampSelection>;

class TSourceImportAvecSelection : public TSourceImport {
 public:
  // In the order they were added.
  const TTableChampSelection& TousLesChampsSource() const { return FTousChampsSource; }

  // Empties both lists.
  void ViderChamps();
  void AjouterChampSelection(const QString& table, const QString& champ);
  virtual QStringList GetListeChamps() const { return FChampSource; }
  // The fields offered now become a copy of `liste`, in order.
  virtual void SetListeChamps(const QStringList& liste) { FChampSource = liste; }
  // The mapping emptied (created with automatic correction when null), then
  // every field offered now, mapped to nothing.
  void InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& correspondance) override;

 private:
  TTableChampSelection FTousChampsSource;
};
