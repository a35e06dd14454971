/*
 * Lets a test read back what the code under test wrote to the journal. Constructing a
 * TJournalEnregistre creates the memory journal and adds it as the IJournauxEvenements service;
 * Ecrire then appends entries in call order, and the test reaches them through the arrow operator.
 * The object must therefore exist before the code that is to be observed writes.
 */
#pragma once
// A journal service that keeps its entries in memory, registered for the
// life of the object.

#include <QStringList>

#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/DictionnaireExtensions.h"

struct TEntreeJournal {
  QString Categorie, Priorite, TexteCourt, Detail;
  uint32_t Niveau = 0;
};

class TJournauxMemoire : public TImplemente<TObjetInterfacable, IJournauxEvenements> {
 public:
  TJournauxMemoire() : TImplemente(true) {}
  void Initialiser() override {}
  // Keeps every entry whatever its level or category, since the activation setters below do
  // nothing.
  void Ecrire(const QString& categorie, const QString& priorite, const QString& texteCourt, const QString& detail,
              uint32_t niveau) override {
    Entrees.push_back({categorie, priorite, texteCourt, detail, niveau});
  }
  void AjouterCategorie(const QString&, const QString&, const QString&, bool, uint32_t, uint32_t) override {}
  void SetNiveauActivation(const QString&, uint32_t) override {}
  void SetActif(TypeGenreJournalEvenement, bool) override {}
  // There is no journal object behind the service, so a caller must cope with null here and in
  // GetFlux.
  IPtr<IJournalEvenements> GetJournal(TypeGenreJournalEvenement) override { return nullptr; }
  QString GetNomFichier(TypeGenreJournalEvenement) override { return QString(); }
  QFile* GetFlux(TypeGenreJournalEvenement) override { return nullptr; }
  void Afficher(TypeGenreJournalEvenement) override {}

  QStringList Libelles() const {
    QStringList l;
    for (const TEntreeJournal& e : Entrees) l << e.TexteCourt;
    return l;
  }
  std::vector<TEntreeJournal> Entrees;
};

class TJournalEnregistre {
 public:
  TJournalEnregistre() : FJournaux(Creer<TJournauxMemoire>()) { AjouterService<IJournauxEvenements>(FJournaux.get()); }
  // Runs before FJournaux is released, so the journal is still held while its registration is
  // removed.
  ~TJournalEnregistre() { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); }
  // A copy's destructor would remove the service while the first object still relied on it.
  TJournalEnregistre(const TJournalEnregistre&) = delete;
  TJournalEnregistre& operator=(const TJournalEnregistre&) = delete;
  TJournauxMemoire* operator->() { return FJournaux.get(); }

 private:
  IPtr<TJournauxMemoire> FJournaux;
};
