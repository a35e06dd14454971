/*
 * Keeps the list that ties source column names to import fields, or holds the fields to export,
 * and passes values through it. The base class answers coverage questions by climbing to a field's
 * parents and descending into its sub-fields. On import, names are located by Chercher, whose
 * sorted order the insertions must preserve, and the value then goes to the field found. On
 * export, InitialiserArbre settles the final columns before a cursor, shared by the name and value
 * passes, walks them. Methods that alter the list renew its version, so that positions remembered
 * by a caller can be recognised as stale.
 */
#include "import/correspondances/Correspondances.h"

#include <atomic>
#include <cstring>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/reflexion/Comparaisons.h"
#include "serialisation/options/Proprietes.h"

RESOURCESTRING(ImportExportGenerique_RS_Doublons, "La liste de chaînes n'autorise pas les doublons");

namespace {

// A composite without a mandatory direct child is treated as a one-of group: mapping one member is
// enough to cover it.
bool EstGroupeUnParmi(const TChampImportExport* champ) {
  return champ && champ->EstComposite() && !champ->AUnFilsDirectObligatoire();
}

// Our own exceptions of a field's import or export become the failure of
// one field; what is no Exception passes on.
template <class Action>
void AppelerChamp(const QString& nom, Action&& action) {
  // The order of the handlers matters: an import/export exception must be caught first, or the
  // second handler would wrap it and lose its type.
  try {
    action();
  } catch (const EExceptionImportExport&) {
    throw;
  } catch (const Exception& e) {
    throw EWrappeurExceptionChampImportExport(e.Message(), nom);
  }
}

// Exact equality, asked for each value of each tuple: the same code units.
bool MemesCaracteres(const QString& a, const QString& b) {
  // Sizes are compared first, which bounds the memcmp. Strings that share one buffer, as copies of
  // a QString do, are equal without reading their characters.
  return a.size() == b.size() &&
         (a.constData() == b.constData() ||
          std::memcmp(a.constData(), b.constData(), std::size_t(a.size()) * sizeof(QChar)) == 0);
}

}  // namespace

// The counter is common to all mappings and atomic, so two mappings used in different threads
// still get different numbers. The first number given is 1.
uint64_t TCorrespondanceImportExport::NouvelleVersion() {
  static std::atomic<uint64_t> derniere{0};
  return ++derniere;
}

void TCorrespondanceImportExport::Changer() { FVersion = NouvelleVersion(); }

bool TCorrespondanceImportExport::EstAssocie(const TChampImportExport* champ) const {
  if (!champ) return false;
  for (const TEntree& entree : FListe)
    if (entree.Champ == champ) return true;
  return false;
}

bool TCorrespondanceImportExport::ConcerneChamp(const TChampImportExport* champ) const {
  if (!champ) return false;
  if (EstAssocie(champ)) return true;
  for (const TChampImportExport* sousChamp : champ->GetListeSousChamps())
    if (ConcerneChamp(sousChamp)) return true;
  return false;
}

// A mandatory field is required only if its chain of parents is required too: under an optional
// parent that nothing calls for, it is not. An optional composite becomes required once something
// in it is mapped and it has a mandatory direct child.
bool TCorrespondanceImportExport::RequiertChamp(const TChampImportExport* champ) const {
  if (!champ) return false;
  const TChampImportExport* pere = champ->PereComposite();
  if (champ->EstObligatoire()) return pere ? RequiertChamp(pere) : true;
  if (champ->EstComposite()) {
    if (ConcerneChamp(champ) && champ->AUnFilsDirectObligatoire()) return true;
    // A composite inside a one-of group stops being required as soon as something in the group is
    // mapped.
    if (EstGroupeUnParmi(pere)) return pere->EstObligatoire() && !ConcerneChamp(pere);
    return false;
  }
  // A simple member stays required even when a sibling is mapped; ChampEstManquant makes that
  // distinction.
  return EstGroupeUnParmi(pere) && RequiertChamp(pere);
}

bool TCorrespondanceImportExport::ChampEstManquant(const TChampImportExport* champ) const {
  if (!RequiertChamp(champ) || ConcerneChamp(champ)) return false;
  const TChampImportExport* pere = champ->PereComposite();
  // The field itself is known to be unmapped here, so a concerned group means that it or another
  // member is mapped, and nothing is missing.
  if (EstGroupeUnParmi(pere) && RequiertChamp(pere)) return !ConcerneChamp(pere);
  return true;
}

void TCorrespondanceImportExport::Sauvegarder(TProprietes& proprietes) const {
  for (const TEntree& entree : FListe)
    proprietes.Ajouter(entree.Nom, entree.Champ ? entree.Champ->Nom() : QString());
}

// On success index is the entry's position; on failure it is the place where the name must be
// inserted to keep the order. With A, C, E and D sought, the bounds go from 0-3 to 2-3, then 2-2,
// which gives 2.
bool TCorrespondanceImport::Chercher(const QString& nom, std::size_t& index) const {
  // The names are unique under the comparison: the one spelled exactly so is the entry.
  const std::size_t essai = FSuivante < FListe.size() ? FSuivante : 0;
  // The remembered position is only a guess and may be out of date after an insertion or removal,
  // so the name is compared again. Another spelling of the same name falls through to the search.
  if (essai < FListe.size() && MemesCaracteres(FListe[essai].Nom, nom)) {
    index = essai;
    FSuivante = essai + 1;
    return true;
  }
  std::size_t bas = 0, haut = FListe.size();
  while (bas < haut) {
    const std::size_t milieu = (bas + haut) / 2;
    const int comparaison = ComparerTexteUtilisateur(FListe[milieu].Nom, nom, true);
    if (comparaison == 0) {
      index = milieu;
      FSuivante = milieu + 1;
      return true;
    }
    if (comparaison < 0) bas = milieu + 1;
    else haut = milieu;
  }
  index = bas;
  return false;
}

// The old holder is released before the new entry is set, so a field that refuses multiple mapping
// is never held twice. An entry already present keeps its own spelling of the name.
void TCorrespondanceImport::Associer(const QString& champSource, TChampImport* champ) {
  if (champ && !champ->AutoriseAssociationMultiple())
    for (TEntree& entree : FListe)
      if (entree.Champ == champ) {
        entree.Champ = nullptr;
        break;
      }
  std::size_t index = 0;
  if (Chercher(champSource, index)) FListe[index].Champ = champ;
  else FListe.insert(FListe.begin() + std::ptrdiff_t(index), TEntree{champSource, champ});
  Changer();
}

TChampImport* TCorrespondanceImport::GetAssocie(const QString& champSource) const {
  std::size_t index = 0;
  return Chercher(champSource, index) ? static_cast<TChampImport*>(FListe[index].Champ) : nullptr;
}

TChampImport* TCorrespondanceImport::GetAssocie(int32_t position) const {
  if (position < 0 || position >= NbChampsSources()) return nullptr;
  return static_cast<TChampImport*>(FListe[std::size_t(position)].Champ);
}

QString TCorrespondanceImport::GetChampSource(int32_t position) const {
  if (position < 0 || position >= NbChampsSources()) return QString();
  return FListe[std::size_t(position)].Nom;
}

int32_t TCorrespondanceImport::NbChampsAssocies() const {
  int32_t nombre = 0;
  for (const TEntree& entree : FListe)
    if (entree.Champ) ++nombre;
  return nombre;
}

QString TCorrespondanceImport::ChampSourceOf(const TChampImportExport* champ) const {
  // The test on champ keeps a null argument from matching an entry that has no field.
  for (const TEntree& entree : FListe)
    if (champ && entree.Champ == champ) return entree.Nom;
  return QString();
}

void TCorrespondanceImport::ChangerChampSource(const QString& ancien, const QString& nouveau) {
  std::size_t index = 0;
  if (!Chercher(ancien, index)) return;
  TChampImportExport* champ = FListe[index].Champ;
  std::size_t place = 0;
  // The duplicate test comes before the removal, so a refused name leaves the list and its version
  // untouched.
  if (Chercher(nouveau, place)) throw EListError(ChargerChaine(ImportExportGenerique_RS_Doublons));
  FListe.erase(FListe.begin() + std::ptrdiff_t(index));
  // Searched again because the removal may have shifted the place: renaming A to C in A, B, D
  // gives 2 before it and 1 after.
  Chercher(nouveau, place);
  FListe.insert(FListe.begin() + std::ptrdiff_t(place), TEntree{nouveau, champ});
  Changer();
}

bool TCorrespondanceImport::NotifierDonneeImport(const QString& champSource, const TOptionsFormatImportExport& format,
                                                 const QVariant& donnee) {
  return NotifierDonneeEntree(EntreeDe(champSource), champSource, format, donnee);
}

int32_t TCorrespondanceImport::EntreeDe(const QString& champSource) const {
  std::size_t index = 0;
  return Chercher(champSource, index) ? int32_t(index) : -1;
}

bool TCorrespondanceImport::NotifierDonneeEntree(int32_t entree, const QString& champSource,
                                                 const TOptionsFormatImportExport& format, const QVariant& donnee) {
  // An entry of -1, as EntreeDe returns for an unknown name, yields null here and so false. The
  // correction mode is read at each call, so changing it does not invalidate remembered entries.
  TChampImport* champ = GetAssocie(entree);
  if (!champ) return false;
  AppelerChamp(champSource, [&] { champ->SetFrom(donnee, format, FAutoCorrection); });
  return true;
}

void TCorrespondanceExport::AjouterChampAExporter(TChampExport* champ) {
  if (!champ) return;
  // Removing first keeps the field unique in the list and gives it the last place.
  SupprimerChampAExporter(champ);
  FListe.push_back(TEntree{champ->Nom(), champ});
  Changer();
}

void TCorrespondanceExport::SupprimerChampAExporter(const TChampExport* champ) {
  for (auto it = FListe.begin(); it != FListe.end(); ++it)
    if (it->Champ == champ) {
      FListe.erase(it);
      Changer();
      return;
    }
}

void TCorrespondanceExport::InitialiserArbre(TOptionsFormatImportExport& format) {
  std::ptrdiff_t remplacable = -1;
  for (std::size_t i = 0; i < FListe.size(); ++i) {
    TChampImportExport* champ = FListe[i].Champ;
    if (!champ) continue;
    champ->Initialiser(format);
    if (champ->EstCompositeRemplacable()) remplacable = std::ptrdiff_t(i);
  }
  if (format.OptionListe() != TypeFormatExportListe::tfelUneParColonne || remplacable < 0) return;
  // The sub-fields are collected before the erase, while the entry still leads to the group. With
  // A, G, B and G made of g1 and g2, the list becomes A, g1, g2, B.
  const TListeChampsImportExport sousChamps = FListe[std::size_t(remplacable)].Champ->GetListeSousChamps();
  FListe.erase(FListe.begin() + remplacable);
  std::vector<TEntree> remplacants;
  for (TChampImportExport* sousChamp : sousChamps) {
    remplacants.push_back(TEntree{sousChamp->GetPath(), sousChamp});
    sousChamp->Initialiser(format);
  }
  FListe.insert(FListe.begin() + remplacable, remplacants.begin(), remplacants.end());
  Changer();
}

bool TCorrespondanceExport::GetNextNomColonne(TChampExport*& champ, QString& nomColonne) {
  champ = nullptr;
  nomColonne.clear();
  // The cursor is shared with GetNextDonneeExport, so InitialiserParcoursArbre must be called
  // between reading the names and reading the values, and again for each further row. An entry
  // without field still returns true here, with a null field and an empty name.
  if (FIdxSousChamp < 0 || FIdxSousChamp >= NbChampsExport()) return false;
  champ = dynamic_cast<TChampExport*>(FListe[std::size_t(FIdxSousChamp)].Champ);
  if (champ) nomColonne = champ->GetNomColonne();
  ++FIdxSousChamp;
  return true;
}

bool TCorrespondanceExport::GetNextDonneeExport(const TOptionsFormatImportExport& format, TChampExport*& champ,
                                                QVariant& donnee) {
  champ = nullptr;
  if (FIdxSousChamp < 0 || FIdxSousChamp >= NbChampsExport()) return false;
  champ = dynamic_cast<TChampExport*>(FListe[std::size_t(FIdxSousChamp)].Champ);
  if (!champ) throw EChampExportVide(QString());
  AppelerChamp(champ->Nom(), [&] { champ->GetAs(donnee, format); });
  // Reached only when the value was obtained: after an exception the next call returns to the same
  // entry.
  ++FIdxSousChamp;
  return true;
}
