#pragma once
// The event-journal service of the tests: everything does nothing but Ecrire,
// which each test writes to keep what it checks.

#include <QFile>
#include <QString>
#include <QStringList>

#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/ObjetInterfacable.h"

class TJournauxEssaiMuet : public TImplemente<TObjetInterfacable, IJournauxEvenements> {
 public:
  TJournauxEssaiMuet() : TImplemente(true) {}
  void Initialiser() override {}
  void AjouterCategorie(const QString&, const QString&, const QString&, bool, uint32_t, uint32_t) override {}
  void SetNiveauActivation(const QString&, uint32_t) override {}
  void SetActif(TypeGenreJournalEvenement, bool) override {}
  IPtr<IJournalEvenements> GetJournal(TypeGenreJournalEvenement) override { return {}; }
  QString GetNomFichier(TypeGenreJournalEvenement) override { return {}; }
  QFile* GetFlux(TypeGenreJournalEvenement) override { return nullptr; }
  void Afficher(TypeGenreJournalEvenement) override {}
};
