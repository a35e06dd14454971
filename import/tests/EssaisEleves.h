/*
 * Defines a small import of pupils whose outcome depends on its data and on one flag.
 * DeclarerChamps builds the field tree, initialisation records whether it runs as a simulation and
 * may fail on request, and a tuple is accepted or refused by its town; a transfer leaves one entry
 * in Transferes.
 */
#pragma once
// The pupils' import of the preview and saved-format tests.

#include <QList>
#include <QStringList>
#include <vector>

#include "import/execution/ImportExport.h"
#include "import/tests/EssaisImport.h"
#include "import/vues/VuesImportExport.h"

namespace essais_eleves {

using enum TypeSolutionErreurImportation;

// Pupils: a name of 10 characters at most and a first name, both mandatory,
// a contact that is a telephone or a mail address, an optional town.
class TImportEleves : public TImport {
 public:
  QList<bool> EnSimulationVu;
  bool EchouerInitialisation = false;
  QStringList Transferes;

 protected:
  void DeclarerChamps() override {
    AjouterChamp(std::make_unique<TChampImportString>("Nom", true, 10));
    AjouterChamp(std::make_unique<TChampImportString>("Prenom", true));
    AjouterChamp(Groupe("Contact", true, Feuille("Telephone", false), Feuille("Courriel", false)));
    AjouterChamp(std::make_unique<TChampImportString>("Ville", false));
  }
  void InitialiserImport(TCorrespondanceImport&) override {
    EnSimulationVu << EnSimulation();
    // Thrown after the flag is recorded, so a failed start still shows in EnSimulationVu.
    if (EchouerInitialisation) throw EInOutError(QStringLiteral("base fermée"));
  }
  void ValiderEtTransfererImport(TCorrespondanceImport&, const TypeHandlerImportExport&) override {
    Transferes << "transfert";
  }
  bool ValiderTuple(int32_t, TCorrespondanceImport&, const TypeHandlerImportExport&) override {
    const QString ville = GetChampParPath("Ville")->StrValeur();
    // Brest raises the import's own exception, with ignoring as its solution, while Nîmes below
    // raises a plain input/output error: one case for each kind of failure. Any other town is
    // accepted.
    if (ville == "Brest") throw EExceptionImportExportFormatEntier(SEI_AIgnorer, ville, "entier %s", {ville});
    if (ville == "Nîmes") throw EInOutError(QStringLiteral("disque plein"));
    return true;
  }
};

// The names are those of the leaves in DeclarerChamps; Telephone and Courriel stand without their
// group Contact.
inline const std::vector<TypeViewImportExportChamp> ColonnesEleves = {{"Nom", "Nom de famille", 20},
                                                               {"Prenom", "Prénom", 20},
                                                               {"Telephone", "Téléphone", 12},
                                                               {"Courriel", "Courriel", 30},
                                                               {"Ville", "Ville", 20}};

}  // namespace essais_eleves
