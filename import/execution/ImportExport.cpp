/*
 * Drives imports and exports through abstract sources, targets and fields, and finds fields by
 * name or by path. An import resets the fields for each tuple, lets the source fill them through
 * the mapping, checks the required values, then asks ValiderTuple to accept or refuse. An export
 * advances to a tuple and has the target write it. Both survive an EExceptionImportExport on a
 * single tuple and report it to the handler, while other exceptions end the run. The closing steps
 * run either way, source or target first, then the import or export itself.
 */
#include "import/execution/ImportExport.h"

#include "serialisation/options/Proprietes.h"

namespace {

// Runs `corps`, then `fin` whatever happened; an exception of `fin` while
// another one leaves takes its place.
template <class Corps, class Fin>
void AvecFin(Corps&& corps, Fin&& fin) {
  try {
    corps();
  } catch (...) {
    fin();
    throw;
  }
  // Outside the try block on purpose: an exception thrown by this call is not caught above, so
  // `fin` never runs a second time.
  fin();
}

// Depth first, the field before its sub-fields: when two fields share a name, the first one in
// that order is found.
TChampImportExport* ChercherParNomRef(TChampImportExport& champ, const QString& nom) {
  if (MemeNomImportExport(champ.Nom(), nom)) return &champ;
  for (TChampImportExport* sousChamp : champ.GetListeSousChamps())
    if (TChampImportExport* trouve = ChercherParNomRef(*sousChamp, nom)) return trouve;
  return nullptr;
}

}  // namespace

// A position out of range gives an empty string rather than an error, so callers may probe without
// checking the count.
QString TSourceImport::GetChampSource(int32_t position) const {
  if (position < 0 || position >= FChampSource.size()) return QString();
  return FChampSource[position];
}

TImportExport::~TImportExport() = default;

// Takes ownership and returns the field's position. A duplicate is recognised by its address, not
// its name, and gets the position it already had. Its second unique_ptr must be released, or both
// would delete the same field.
int32_t TImportExport::AjouterChamp(std::unique_ptr<TChampImportExport> champ) {
  for (std::size_t i = 0; i < FChamps.size(); ++i)
    if (FChamps[i].get() == champ.get()) {
      // Held already: the list keeps its own.
      (void)champ.release();
      return int32_t(i);
    }
  FChamps.push_back(std::move(champ));
  return int32_t(FChamps.size() - 1);
}

void TImportExport::InitialiserChamps() {
  for (auto& champ : FChamps) champ->InitialiserValeur();
}

int32_t TImportExport::GetNbChampsEtSousChamps() const {
  int32_t nombre = 0;
  for (const auto& champ : FChamps) nombre += champ->GetNbChamps();
  return nombre;
}

TChampImportExport* TImportExport::GetChampParNomRef(const QString& nom) const {
  for (const auto& champ : FChamps)
    if (TChampImportExport* trouve = ChercherParNomRef(*champ, nom)) return trouve;
  return nullptr;
}

QString TImportExport::GetPathChampParNomRef(const QString& nom) const {
  // An empty name and an unknown one both give an empty path, so the result does not tell them
  // apart.
  if (nom.isEmpty()) return QString();
  const TChampImportExport* champ = GetChampParNomRef(nom);
  return champ ? champ->GetPath() : QString();
}

// Each level handles one segment: "A~B~C" looks for A among the top-level fields and passes "B~C"
// to its GetSousChamp. A path without '~' passes an empty rest. The search stops at the first
// top-level name that matches, even if the rest is not found beneath it.
TChampImportExport* TImportExport::GetChampParPath(const QString& chemin) const {
  const qsizetype separateur = chemin.indexOf(u'~');
  const QString tete = separateur < 0 ? chemin : chemin.left(separateur);
  const QString reste = separateur < 0 ? QString() : chemin.mid(separateur + 1);
  for (const auto& champ : FChamps)
    if (MemeNomImportExport(champ->Nom(), tete)) return champ->GetSousChamp(reste);
  return nullptr;
}

// With a handler the check goes through all the fields, so each one can report what it lacks, and
// one CorrespondanceIncomplete closes the list. Without a handler nobody hears the details, and
// the first failure is enough.
bool TImportExport::ValiderCorrespondance(TCorrespondanceImportExport& correspondance,
                                          const TypeHandlerImportExport& handler) {
  const auto estAssocie = [&](const TChampImportExport& champ) { return correspondance.EstAssocie(&champ); };
  bool valide = true;
  for (const auto& champ : FChamps)
    if (!champ->ObligationsSatisfaites(estAssocie, handler)) {
      valide = false;
      if (!handler) break;
    }
  if (!valide && handler)
    handler(CodeValidationImportExport::CorrespondanceIncomplete, &correspondance, nullptr, 0, {});
  return valide;
}

// Each property name is a source column and its text value the name of the field to fill. Earlier
// associations are dropped first and properties that are not strings are skipped. An unknown name,
// or a field that is not a TChampImport, passes null to Associer.
void TImportExport::ChargerCorrespondance(TCorrespondanceImport& correspondance, const TProprietes& proprietes) const {
  correspondance.Vider();
  for (int i = 0; i < proprietes.NbProprietes(); ++i) {
    QString nom;
    TypeValeurProp valeur;
    proprietes.GetPropNumero(i, nom, valeur);
    if (valeur.TypeProp() != TypeTypeProp::tvString) continue;
    correspondance.Associer(nom, dynamic_cast<TChampImport*>(GetChampParNomRef(valeur.AsString())));
  }
}

int32_t TImport::LancerImport(TSourceImport& source, TCorrespondanceImport& correspondance,
                              const TypeHandlerImportExport& handler) {
  using namespace CodeValidationImportExport;
  int32_t acceptes = 0;
  // Two nested levels. If InitialiserImport throws, only TerminerImport runs. If InitialiserSource
  // or the loop throws, TerminerSource runs and then TerminerImport.
  AvecFin(
      [&] {
        InitialiserImport(correspondance);
        AvecFin(
            [&] {
              source.InitialiserSource();
              int32_t numero = 0;
              while (source.ProchainTupleImport()) {
                // Counts the tuples read, refused ones included, so the numbers given to the
                // handler match positions in the source.
                ++numero;
                DebuterTuple(numero, source, correspondance);
                // Without this reset, a field that the current tuple does not fill would keep the
                // previous tuple's value and could pass the required-value check.
                InitialiserChamps();
                try {
                  source.ImporterTuple(correspondance);
                } catch (EExceptionImportExport& e) {
                  if (handler) handler(LectureTupleImpossible, this, &e, numero, {});
                  // Only this tuple is lost. With 5 tuples, one unreadable, one lacking a required
                  // value and one refused, the handler hears of three and the result is 2.
                  continue;
                }
                if (!ValiderChampsObligatoires(handler, numero)) {
                  if (handler) handler(ValeursObligatoiresManquantes, &source, nullptr, numero, {});
                  continue;
                }
                if (ValiderTuple(numero, correspondance, handler)) ++acceptes;
                else if (handler) handler(TupleRefuse, &source, nullptr, numero, {});
              }
              // Runs once after the last tuple, while the source is still open, and even if none
              // was accepted. An exception leaving the loop skips it, and the caller then gets the
              // exception instead of a count.
              ValiderEtTransfererImport(correspondance, handler);
            },
            [&] { source.TerminerSource(); });
      },
      [&] { TerminerImport(); });
  return acceptes;
}

// Follows the same rule as ValiderCorrespondance: all the fields are checked when a handler
// listens, otherwise the check stops at the first failure.
bool TImport::ValiderChampsObligatoires(const TypeHandlerImportExport& handler, int32_t numeroTuple) const {
  bool valide = true;
  for (int32_t i = 0; i < GetNbChamps(); ++i)
    if (!GetChamp(i)->ObligationsValeursValidees(handler)) {
      valide = false;
      if (!handler) break;
    }
  return valide;
}

// Null when the path leads nowhere, and also when the field found is not a TChampImport.
TChampImport* TImport::GetChampParPath(const QString& chemin) const {
  return dynamic_cast<TChampImport*>(TImportExport::GetChampParPath(chemin));
}

int32_t TExport::LancerExport(TCibleExport& cible, TCorrespondanceExport& correspondance,
                              const TypeHandlerImportExport& handler, IPtr<IProgression> progression) {
  // Stored in the member before any step runs, so PreparerExport and the later steps can already
  // use it; null means no progress display.
  FProgression = std::move(progression);
  int32_t ecrits = 0;
  AvecFin(
      [&] {
        PreparerExport(cible);
        AvecFin(
            [&] {
              cible.InitialiserCible(correspondance);
              int32_t numero = 0;
              // FNombreTuple at -1 means no limit. The limit applies to tuples attempted, not
              // written: with 3 and a failure on the second, the result is 2.
              while (ProchainTupleExport(cible, correspondance) && (numero < FNombreTuple || FNombreTuple == -1)) {
                if (FProgression) FProgression->SetValeur(FCptData);
                ++numero;
                try {
                  cible.ExporterTuple(correspondance);
                  ++ecrits;
                } catch (EExceptionImportExport& e) {
                  // The failed tuple is reported and the loop goes on; without a handler it only
                  // shows as a lower count.
                  if (handler)
                    handler(CodeValidationImportExport::EcritureEnregistrementImpossible, this, &e, numero, {});
                }
              }
            },
            [&] { cible.TerminerCible(); });
      },
      [&] { TerminerExport(); });
  return ecrits;
}

// The three lookups below narrow the base class result: null means either no such field or one
// that is not a TChampExport, so callers must test it.
TChampExport* TExport::GetChamp(int32_t n) const { return dynamic_cast<TChampExport*>(TImportExport::GetChamp(n)); }

TChampExport* TExport::GetChampParPath(const QString& chemin) const {
  return dynamic_cast<TChampExport*>(TImportExport::GetChampParPath(chemin));
}

TChampExport* TExport::GetChampParNomRef(const QString& nom) const {
  return dynamic_cast<TChampExport*>(TImportExport::GetChampParNomRef(nom));
}
