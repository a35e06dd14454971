#pragma once
// The import of users into the process's user base (IGestionBaseUtilisateurs
// registered as an extension), whatever the source: each line names a user
// by its CAS identifier, or by its name and login; the user is found or
// created, then its other data are brought up to date through the user
// service, line by line. While the import is simulated (EnSimulation) it
// accepts every line and reads or changes nothing in the base.
//
// A line is refused (false: code 32 from the run) when it names no user,
// when no user can be found or created for it, when its login has more than
// 32 characters or its password more than 12 (in a simulation that cause is
// raised as a status exception, shown on the preview's line), or when its
// name alone matches several users. The supervisor and the guest are never
// taken for a line's user. Passwords change under the user service's own
// rule (the supervisor logged in); a refused password leaves it as it was. A failure of the user service on one line counts
// the line in error (NbLignesErreurs) and the run goes on.
//
// A real run writes its lines in lots: the service calls of LignesParLot()
// lines run inside one transaction of the base, whose commit makes them
// durable together (one append, one sync) before anything announces them;
// the last lot is committed at the end of the run, also when the run
// leaves on an exception. A failed commit rolls its lot back and ends the
// run with its exception. Main thread only.

#include <QString>

#include "database/base/TransactionBase.h"

#include "import/rapport/ImportAvecRapport.h"
#include "import/vues/VuesImportExport.h"

class TChampImportString;
class TXiUtilisateur;
struct IServiceUtilisateur;
struct TypeUtilisateur;

class TImportUtilisateurs : public TImportAvecRapport {
 public:
  // Wraps a handler so that codes 31 and 32 count the line as ignored and
  // code 21 as in error, before `suivant` (may be empty) is told.
  TypeHandlerImportExport HandlerComptage(TypeHandlerImportExport suivant);

  // The lines of a lot (500 unless set; at least 1).
  int32_t LignesParLot() const { return FLignesParLot; }
  void SetLignesParLot(int32_t v) { FLignesParLot = v < 1 ? 1 : v; }

 protected:
  void DeclarerChamps() override;
  // The lines are written as they are validated: the last lot is committed.
  void ValiderEtTransfererImport(TCorrespondanceImport& correspondance,
                                 const TypeHandlerImportExport& handler) override;
  void TerminerImport() override;
  void InitialiserImport(TCorrespondanceImport& correspondance) override;
  bool ValiderTuple(int32_t numeroLigne, TCorrespondanceImport& correspondance,
                    const TypeHandlerImportExport& handler) override;

 private:
  struct TAccesBase;
  // The user the line designates, 0 when none (`cree` when made here).
  uint32_t RechercherOuCreerUtilisateur(TAccesBase& acces, const QString& nom, const QString& login, bool& cree);
  // Brings the user's data up to date; `modifie` and `erreurCAS` say what happened.
  void MettreAJourUtilisateur(TAccesBase& acces, uint32_t numero, bool& modifie, bool& erreurCAS);
  // The value when given, else "".
  static QString Valeur(const TChampImportString* champ);
  // Commits the open lot, if any.
  void ValiderLot();

  IPtr<ITransactionBase> FLot;
  int32_t FLignesLot = 0;
  int32_t FLignesParLot = 500;

  TChampImportString* FIdentLDAP = nullptr;
  TChampImportString* FLogin = nullptr;
  TChampImportString* FCiv = nullptr;
  TChampImportString* FNom = nullptr;
  TChampImportString* FPreNom = nullptr;
  TChampImportString* FPwd = nullptr;
  TChampImportString* FEmail = nullptr;
  TChampImportString* FFixe = nullptr;
  TChampImportString* FPort = nullptr;
  TChampImportString* FIdCAS = nullptr;
  TChampImportString* FNewCAS = nullptr;
};

// The one importable table, "Users", and its eleven columns.
class TViewImportBaseUtilisateurs : public TViewImportBase {
 public:
  // The mapping only: the user import keeps no "DernierFichier".
  void LireOptions(const TProprietes& proprietes, TCorrespondanceImport* correspondance) override;
  void EcrireOptions(TProprietes& proprietes, const TCorrespondanceImport* correspondance) const override;

 protected:
  void DeclarerTables() override;
};
