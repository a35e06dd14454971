#pragma once
// TImportAvecRapport: an import that counts, per kind of entity, what it
// created and modified while it ran, and turns the counts into the text shown
// at the end of an import. The concrete import gives one row of texts per
// entity name (resource strings, loaded when the report is built) and calls
// the counting operations from its line validation. Lines are separated by
// CR LF. One thread at a time.

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/conteneurs/ListesValeurs.h"
#include "foundation/noyau/ChainesRessource.h"
#include "import/execution/ImportExport.h"

// The texts of one entity; Modif and Modifs may be absent.
struct TypeMessageRapportImport {
  QString Entite;  // compared exactly with the names counted
  const TChaineRessource* Cree = nullptr;
  const TChaineRessource* Crees = nullptr;  // one "%d"
  const TChaineRessource* Modif = nullptr;
  const TChaineRessource* Modifs = nullptr;  // one "%d"
};

class TImportAvecRapport : public TImport {
 public:
  TypeCodeValidationImportExport CodeErreur() const { return FCodeErreur; }
  void SetCodeErreur(TypeCodeValidationImportExport v) { FCodeErreur = v; }
  int32_t NbLignesErreurs() const { return FNbLignesErreurs; }
  void SetNbLignesErreurs(int32_t v) { FNbLignesErreurs = v; }

  void InitialiserTexteRapport(const std::vector<TypeMessageRapportImport>& messages) { FMessages = messages; }
  // The entity is added, main or secondary, when it is first counted; it keeps that kind.
  void AjouterCreationEntite(const QString& entite, bool estPrincipale, int32_t increment = 1);
  void AjouterModificationEntite(const QString& entite, bool estPrincipale, int32_t increment = 1);
  // One creation of each, as secondary entities.
  void AjouterCreationAutresEntites(const TypeListeString& entites);
  // The counts as they stand, as the text shown to the administrator.
  QString RecupererRapportFinal() const;

 protected:
  // The counts emptied, the line counters 0, the error code -1. A concrete
  // import calls it first from its own.
  void InitialiserImport(TCorrespondanceImport& correspondance) override;

 private:
  struct TEntitePourRapport {
    QString Nom;
    bool EstEntitePrincipale = true;
    int32_t NbCreation = 0;
    int32_t NbModification = 0;
  };
  TEntitePourRapport& Entite(const QString& nom, bool estPrincipale);
  QString TexteCompte(const QString& entite, int32_t nombre, bool creation) const;

  std::vector<TypeMessageRapportImport> FMessages;
  std::vector<TEntitePourRapport> FRapportFinal;  // in the order first counted
  TypeCodeValidationImportExport FCodeErreur = -1;
  int32_t FNbLignesErreurs = 0;
};
