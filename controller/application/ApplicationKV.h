#pragma once
// The product's level of the application chain, between the graphical level
// and the program's. It holds the product feature flags (for its life) and
// the hint manager (from Initialiser to Finaliser).
//
// Initialiser, after the inherited steps: the skinned wait window behind
// ExecuterAvecPatience; the hint manager; the event journals (kept when the
// program registered them before the run, so that the start-up is
// journalled), the picture cache, the assistant and the application
// information (CreerInformationApplication) registered in that order; the
// product's registry root from that information with 10 remembered bases
// (5 by default). Demarrer, after the inherited start: the journal
// categories, the colour-blind variants, the pictures made of a picture and
// a letter, then InitialiserBulles. Finaliser frees the hint manager and
// removes the cache, the information, the connected-user service, the
// assistant and the journals, then runs the inherited steps.
//
// Every service the levels of this product register and remove goes through
// Enregistrer and Retirer, which keep the order for the tests.
// Main thread only.

#include <QList>
#include <initializer_list>
#include <memory>

#include "controls/application/ApplicationCommuneGraphique.h"
#include "foundation/noyau/Interface.h"
#include "serialisation/options/OptionsProduitKV.h"

class THintManager;
struct IInformationApplication;

class TApplicationKV : public TApplicationCommuneGraphique {
 public:
  static constexpr const char* NomClasse = "TApplicationKV";
  TApplicationKV();
  ~TApplicationKV() override;
  const char* ClassName() const override { return NomClasse; }

  void Initialiser() override;
  void Demarrer() override;
  void Finaliser() override;

  const TFonctionnaliteKV& GetFonctionnalite() const { return *FFonctionnalite; }
  THintManager* GetHintManager() const { return FHintManager.get(); }
  virtual QString GetNomCommercial() const { return QString(); }

  // The registrations and removals made so far, in order.
  const QList<QList<TGUID>>& Enregistrements() const { return FEnregistrements; }
  const QList<TGUID>& Retraits() const { return FRetraits; }

 protected:
  virtual void InitialiserBulles();
  virtual IPtr<IInformationApplication> CreerInformationApplication();
  void Enregistrer(std::initializer_list<TGUID> guids, IInterface* service);
  void Retirer(const TGUID& guid);

 private:
  std::unique_ptr<TFonctionnaliteKV> FFonctionnalite;
  std::unique_ptr<THintManager> FHintManager;
  QList<QList<TGUID>> FEnregistrements;
  QList<TGUID> FRetraits;
  bool FJournauxCrees = false;
};

// The process-wide application object as this level; raises when it is another.
TApplicationKV& ApplicationKV();

// The pictures of the product: their colour-blind variants and those made of a picture and a letter.
void DeclarerImagesKV();
