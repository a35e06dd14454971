#pragma once
// TNetBaseUtilisateurs: the network base of the user base. Its version is
// 3.0.2.<release> with the product name (ProduitBaseUtilisateurs.h); it is
// the version written into the file header and the one files are compared
// with. Its data are the five net tables (NetTablesBaseUtilisateurs.h),
// handed the interventions object (TInterventionsBaseUtilisateursKV).
//
// File check: a file of a later version (first three numbers) is refused
// ("Lecture de base ultérieure impossible"); any other file a registered
// formatter class may read is accepted, so an older-format file is read.
// Its changes are recorded as commands whatever the application's commit
// mode, unless it is open read-only or on no file.
// Main thread only.

#include <QSet>

#include "database/transactions/NetBaseTrans.h"
#include "userbase/fichier/NetTablesBaseUtilisateurs.h"

class TBaseXiUtilisateurs;
struct IInterventionsBaseUtilisateurs;

class TNetBaseUtilisateurs : public TNetBaseTrans {
 public:
  static constexpr const char* NomClasse = "TNetBaseUtilisateurs";
  TNetBaseUtilisateurs(int32_t numero, TBaseXiUtilisateurs* baseXi, uint32_t options,
                       IPersonnalisationNetBase* personnalisation, TMulticastEventsManager* evenements);
  ~TNetBaseUtilisateurs() override;
  const char* ClassName() const override { return NomClasse; }

  TypeVersion GetVersionCourante() override { return FVersionUTI; }
  void SetBaseXi(TBaseXi* baseXi) override;
  bool PeutEnregistrerCommandes() override;
  TBaseXiUtilisateurs* BaseUtilisateurs() const { return FBaseUTI; }
  IInterventionsBaseUtilisateurs* Interventions() const { return FInterventions.get(); }

  // Case ignored against the product name, or one of the further names.
  bool EstApplicationCompatible(const QString& nom) const;
  void SetVersion(const QString& nom, uint8_t release, const QStringList& autresNoms);
  const TypeVersion& VersionUTI() const { return FVersionUTI; }

  // The net table of that file name, null when none.
  TNetXiBaseUtilisateurs* NetTableUTI(const QString& nom);
  TNetProfilServeur* NetProfils();

 protected:
  void CreerNetDonnees() override;
  void TraiterApresLecture(IProgression* indicateur, IPtr<IResultat>& erreur) override;
  void Assigner(TNetBase* source) override;
  int ControlerVersionFichier(IListeNetFormatterClass* liste, int32_t retourSonde, const TClasseNetFormatter* classe,
                              const TypeVersion& version, uint8_t code, QString& erreur) override;
  TNetBase* CreerCopieSansFichier() override;

 private:
  TBaseXiUtilisateurs* FBaseUTI = nullptr;
  TypeVersion FVersionUTI;
  QSet<QString> FAutresNoms;  // upper-cased
  IPtr<IInterventionsBaseUtilisateurs> FInterventions;
};
