#pragma once
// TListeNetFormatterClass: the formatter classes of one kind of base, in
// registration order, and the class that writes. A derived list fills both
// in DeclarerClasses, run once, before the first question.
// Created auto-free (an interface holds it). Main thread only.

#include <QList>

#include "database/format/NetFormatter.h"

class TListeNetFormatterClass : public TImplemente<TObjetInterfacable, IListeNetFormatterClass> {
 public:
  TListeNetFormatterClass() : TImplemente(true) {}

  const TClasseNetFormatter* GetClasseEcriture() override;
  const TClasseNetFormatter* GetClasseFichier(IFichierNetBase* fichier) override;
  const TClasseNetFormatter* GetClasse(IBinaryFormatter* formatter, const QString& extension) override;
  int32_t SonderFichier(const QString& nom, const TClasseNetFormatter*& classe, TypeVersion& version,
                        uint8_t& code) override;
  int32_t SonderFormatter(IBinaryFormatter* formatter, const QString& extension, const TClasseNetFormatter*& classe,
                          TypeVersion& version, uint8_t& code) override;

 protected:
  virtual void DeclarerClasses() = 0;
  void Enregistrer(const TClasseNetFormatter* classe) { FClasses.append(classe); }
  void SetClasseEcriture(const TClasseNetFormatter* classe) { FClasseEcriture = classe; }

 private:
  void Declarer();
  bool FDeclaree = false;
  QList<const TClasseNetFormatter*> FClasses;
  const TClasseNetFormatter* FClasseEcriture = nullptr;
};

// The list of the generic layout: TNetDatabaseFormatter reads and writes.
class TListeNetFormatterClassGenerique : public TListeNetFormatterClass {
 protected:
  void DeclarerClasses() override;
};
