/*
 * Keeps the article numbers of a table sorted by key fields, refuses duplicate unique keys, and
 * answers searches and walks from that order. A change comes as a pair of calls: the Avant method
 * decides and leaves ranks and flags in fields, then the Apres method applies them for the same
 * article. New numbers may first wait in a set of non-unique entries, a ranked buffer of unique
 * ones, or a load's unsorted numbers; reads call PlacerEnAttente, which moves them into the list.
 * The two unique buffers have no undo, so they are emptied before a transaction level opens.
 */
#include "database/xi/IndexComparaison.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "database/xi/TriFusion.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/reflexion/ChampsRTTI.h"
#include "foundation/reflexion/ServicesTypes.h"
#include "serialisation/options/OptionsLibrairies.h"

RESOURCESTRING(XiIndex_RS_ChampFiltreInvalide_S,
               "Erreur lors de la création de l'index : champ de filtre \"%s\" inexistant ou non booléen");

namespace {

// Adapter from the plain function pointer plus data to the comparator object: data must point to a
// live TComparateurChamps, since the cast checks nothing.
int ComparerAvecChamps(void* data, const void* a, const void* b, int niveau) {
  return static_cast<const TComparateurChamps*>(data)->ComparerArticles(a, b, niveau);
}

// Pending entries fewer than the list's count over this are each inserted
// at their searched place rather than merged with the whole list.
constexpr std::size_t FusionParRecherches = 64;

// Below this many entries a unique entry goes straight into the list.
constexpr int32_t SeuilTamponIndex = 1024;

// The buffer limit is the first power of two from 64 up whose square reaches the list's count, so
// it grows like the square root of the list: 4096 entries give 64, 5000 give 128, 100000 give 512.
// This balances the cost of inserting into the buffer against the number of passes over the list.
std::size_t TailleMaxTamponIndex(int32_t nombre) {
  std::size_t t = 64;
  while (t * t < std::size_t(nombre)) t *= 2;
  return t;
}

uint32_t CardinalA(const void* enregistrement, std::size_t offset) {
  uint32_t v;
  // Copied bytewise, so the field's offset needs no alignment.
  std::memcpy(&v, static_cast<const char*>(enregistrement) + offset, sizeof v);
  return v;
}

// The offsets ride in the key's data: the first in the high half.
uint64_t CleUnCardinal(void* data, const void* enregistrement) {
  return CardinalA(enregistrement, std::size_t(reinterpret_cast<uintptr_t>(data)));
}

// Packs the first field in the high half so that it dominates the comparison: values 1 and 2 give
// 0x0000000100000002, which sorts below any key whose first value is 2.
uint64_t CleDeuxCardinaux(void* data, const void* enregistrement) {
  const uint64_t offsets = reinterpret_cast<uintptr_t>(data);
  return uint64_t(CardinalA(enregistrement, std::size_t(offsets >> 32))) << 32 |
         CardinalA(enregistrement, std::size_t(offsets & 0xFFFFFFFFu));
}

// An index on one or two unsigned 32-bit fields, neither reversed: the load
// sorts by their values packed in 64 bits, the order of the fields' comparers.
void DonnerCleCardinaux(TIndexComparaison_& index, const QStringList& champs) {
  // Two 32-bit offsets have to fit in one data pointer.
  static_assert(sizeof(uintptr_t) == 8);
  const QList<TInfoChamp*>& cles = index.ChampsCles();
  if (champs.isEmpty() || champs.size() > 2 || cles.size() != champs.size()) return;
  uint64_t offsets = 0;
  for (qsizetype i = 0; i < cles.size(); ++i) {
    const TInfoChamp* c = cles[i];
    // Any field that is reversed, uses another comparer or has another size rules the key out: an
    // order differing from the comparer's would leave the list unsorted for later searches. Giving
    // up is harmless, since without a key the load sorts with the comparer alone.
    if (champs[i].startsWith(QLatin1Char('!')) || !c || c->Comparateur() != &TBaseComparer::ComparerCardinal ||
        c->TailleNative() != sizeof(uint32_t) || c->OffsetNatif() > 0xFFFFFFFFu)
      return;
    // Offsets 8 then 12 give 0x000000080000000C; a single offset stays in the low half, where
    // CleUnCardinal reads it whole.
    offsets = offsets << 32 | c->OffsetNatif();
  }
  index.SetCleTri(cles.size() == 1 ? &CleUnCardinal : &CleDeuxCardinaux,
                  reinterpret_cast<void*>(static_cast<uintptr_t>(offsets)));
}

}  // namespace

// --- Declarations --------------------------------------------------------------------

TypeModeIndexation TAuxDeclIndex::DeclIndexUnique(void*, const void*) { return TypeModeIndexation::modeUnique; }
TypeModeIndexation TAuxDeclIndex::DeclIndexNonUnique(void*, const void*) { return TypeModeIndexation::modeNonUnique; }

TDeclIndex DeclIndexParDefaut(bool unique) {
  return {unique ? &TAuxDeclIndex::DeclIndexUnique : &TAuxDeclIndex::DeclIndexNonUnique, nullptr};
}

TFiltreChampBool::TFiltreChampBool(std::size_t offsetNatif, TypeModeIndexation siFaux, TypeModeIndexation siVrai)
    : FOffset(offsetNatif), FVals{siFaux, siVrai} {}

// The data argument is read as the filter object itself, so the filter must outlive any
// declaration that carries it. Any non-zero byte counts as true.
TypeModeIndexation TFiltreChampBool::Filtrer(void* filtre, const void* enregistrement) {
  const auto* f = static_cast<const TFiltreChampBool*>(filtre);
  const bool valeur = *(static_cast<const uint8_t*>(enregistrement) + f->FOffset) != 0;
  return f->FVals[valeur ? 1 : 0];
}

// Without a field name, each article is indexed in the mode asked for. With one, only the articles
// whose boolean is true are, or those whose boolean is false when the name starts with '!'; the
// others get modeNonIndexe. An unknown or non-boolean field raises EExceptionErreurCreationIndex.
TDeclIndexFiltre CreerDeclIndexFiltre(const TXi& table, const QString& nomChamp, bool unique) {
  TDeclIndexFiltre resultat;
  if (nomChamp.isEmpty()) {
    resultat.Declaration = DeclIndexParDefaut(unique);
    return resultat;
  }
  const bool inverse = nomChamp.startsWith(QLatin1Char('!'));
  const QString nom = inverse ? nomChamp.mid(1) : nomChamp;
  const TInfoChamp* champ = GetInfoChamp(table.GetInfosChamps(), nom);
  if (!champ || champ->TypeInfo() != TypesBase::Boolean())
    throw EExceptionErreurCreationIndex(Format(ChargerChaine(XiIndex_RS_ChampFiltreInvalide_S), {nomChamp}));
  const TypeModeIndexation garde = unique ? TypeModeIndexation::modeUnique : TypeModeIndexation::modeNonUnique;
  const TypeModeIndexation exclu = TypeModeIndexation::modeNonIndexe;
  // The constructor takes the mode for false first, then the mode for true, so the reversed filter
  // simply swaps the two.
  resultat.Filtre = inverse ? std::make_unique<TFiltreChampBool>(champ->OffsetNatif(), garde, exclu)
                            : std::make_unique<TFiltreChampBool>(champ->OffsetNatif(), exclu, garde);
  resultat.Declaration = resultat.Filtre->Declaration();
  return resultat;
}

// --- Index ---------------------------------------------------------------------------

TIndexComparaison_::TIndexComparaison_(TXi& table, std::unique_ptr<TFiltreChampBool> filtre, TDeclIndex declaration,
                                       std::unique_ptr<TComparateurChamps> comparateur)
    : TIndexXi(table),
      FChampsCles(comparateur->GetChamps()),
      FDecl(declaration),
      FFiltre(std::move(filtre)),
      FComparaison(&ComparerAvecChamps),
      FDataComparaison(comparateur.get()) {
  // Handed over last, because the initialisers above still read the comparator. Moving the
  // unique_ptr leaves the object at the same address, so FDataComparaison stays valid.
  PossederComparateur(std::move(comparateur));
}

// Here data is kept as a bare pointer and not owned: the caller keeps it alive as long as the
// index compares.
TIndexComparaison_::TIndexComparaison_(TXi& table, std::unique_ptr<TFiltreChampBool> filtre, TDeclIndex declaration,
                                       TFonctionComparaisonXi comparaison, void* data, QList<TInfoChamp*> champsCles)
    : TIndexXi(table),
      FChampsCles(std::move(champsCles)),
      FDecl(declaration),
      FFiltre(std::move(filtre)),
      FComparaison(comparaison),
      FDataComparaison(data) {}

TIndexComparaison_::~TIndexComparaison_() = default;

const void* TIndexComparaison_::Enregistrement(uint32_t numero) const { return Table().EnregistrementDe(numero); }

// Binary search: the 1-based rank where an entry (modele, mode, numero)
// goes, among equal keys after the smaller modes and numbers.
int32_t TIndexComparaison_::ChercherPosition(const void* modele, TypeModeIndexation mode, uint32_t numero, int niveau,
                                             bool& egal) {
  // A search that settles on a place has to compare the entries on both sides of it, so egal ends
  // true as soon as the list holds one equal key, whatever that entry's mode.
  egal = false;
  bool dernierEgal = false;
  const int32_t position = FListe.PremierNonAvant([&](uint32_t entree) {
    const void* e = Enregistrement(entree);
    const int c = Comparer(e, modele, niveau);
    dernierEgal = c == 0;
    if (c != 0) return c < 0;
    egal = true;
    const TypeModeIndexation modeEntree = Mode(e);
    // True keeps the search going to the right. Among equal keys of one mode, numbers 4 and 9 in
    // the list and numero 7 give the place between them; an entry with the same number is not
    // before, so the search stops on it.
    return !(mode < modeEntree || (mode == modeEntree && entree >= numero));
  });
  // Only a hint for GetRang, which checks the number found at that rank before using it.
  if (dernierEgal) FRangCache = position + 1;
  return position + 1;
}

// Gives the article's rank, or 0 when it is not in the list. The record passed must carry the key
// under which the article was sorted, so it has to be called before that record is overwritten.
int32_t TIndexComparaison_::RechercheExacte(const void* enregistrement, TypeModeIndexation mode, uint32_t numero) {
  if (mode == TypeModeIndexation::modeNonIndexe) return 0;
  // A number stands once in the list: where it was last seen, when it is
  // still there, is its place.
  if (numero < FRangsConnus.size()) {
    const int32_t connu = FRangsConnus[numero];
    // Ranks noted earlier go stale when other entries are inserted or deleted. They are not
    // corrected then, hence this check against the list; a miss just costs a search.
    if (connu > 0 && connu <= FListe.Count() && FListe.GetVal(connu - 1) == numero) return connu;
  }
  bool egal;
  const int32_t rang = ChercherPosition(enregistrement, mode, numero, 0, egal);
  // The search gives a place even for an absent number, possibly one past the end, so both the
  // bound and the number are tested.
  if (rang > FListe.Count() || FListe.GetVal(rang - 1) != numero) return 0;
  NoterRang(numero, rang);
  return rang;
}

// Remembers a rank for numbers below MaxRangsConnus; larger ones are searched each time. The table
// at least doubles when it grows: with 100 slots, number 150 takes it to 200, unless the maximum
// is lower. New slots hold 0, which means unknown because ranks start at 1.
void TIndexComparaison_::NoterRang(uint32_t numero, int32_t rang) {
  if (numero >= MaxRangsConnus) return;
  if (numero >= FRangsConnus.size())
    FRangsConnus.resize(std::min<std::size_t>(std::max<std::size_t>(numero + 1, FRangsConnus.size() * 2), MaxRangsConnus));
  FRangsConnus[numero] = rang;
}

// Walks neighbouring pairs and raises on the first broken rule: keys rise; within equal keys modes
// rise; two unique entries may not share a key; non-unique entries of one key have strictly rising
// numbers.
void TIndexComparaison_::VerifierOrdre() const {
  if (FListe.Count() < 2) return;
  auto p = FListe.Depuis(0);
  for (uint32_t nb = *p; ++p;) {
    // The previous number moves to na while nb takes the current one, so each entry is read from
    // the list once.
    const uint32_t na = std::exchange(nb, *p);
    const void* a = Enregistrement(na);
    const void* b = Enregistrement(nb);
    const int c = Comparer(a, b, 0);
    if (c > 0) throw Exception(QStringLiteral("Erreur de tri !"));
    if (c < 0) continue;
    const TypeModeIndexation ma = Mode(a), mb = Mode(b);
    if (ma > mb) throw Exception(QStringLiteral("Erreur de tri (mode indexation) !"));
    if (ma == TypeModeIndexation::modeUnique && mb == TypeModeIndexation::modeUnique)
      throw Exception(QStringLiteral("Erreur de tri (doublon) !"));
    if (ma == TypeModeIndexation::modeNonUnique && mb == TypeModeIndexation::modeNonUnique && na >= nb)
      throw Exception(QStringLiteral("Erreur de tri (numéros articles sur tri non unique)"));
  }
}

// A full pass over the list at each call, hence the option.
void TIndexComparaison_::VerifierSiDemande() const {
  if (OptionsLibrairies().xi.verifindexes) VerifierOrdre();
}

// Two unique entries with equal keys would have received the same rank, since neither key was in
// the list, so comparing within one rank is enough to find a duplicate. This holds only while the
// list stays as it was when the ranks were computed.
std::size_t TIndexComparaison_::PositionDansTampon(int32_t rang, const void* enregistrement, uint32_t numero,
                                                   bool& egal) const {
  egal = false;
  // Ranks rise along the buffer: only the entries of the same rank are compared.
  const auto debut = std::lower_bound(FUniquesEnAttente.begin(), FUniquesEnAttente.end(), rang,
                                      [](const TUniqueEnAttente& e, int32_t r) { return e.Rang < r; });
  auto bas = debut;
  auto haut = std::upper_bound(debut, FUniquesEnAttente.end(), rang,
                               [](int32_t r, const TUniqueEnAttente& e) { return r < e.Rang; });
  while (bas < haut) {
    const auto milieu = bas + (haut - bas) / 2;
    const int c = Comparer(Enregistrement(milieu->Numero), enregistrement, 0);
    if (c == 0) egal = true;
    if (c > 0 || (c == 0 && milieu->Numero >= numero)) haut = milieu;
    else bas = milieu + 1;
  }
  return std::size_t(bas - FUniquesEnAttente.begin());
}

// Empties the ranked buffer into the list, then the load's numbers. It must run before anything
// else changes the list, because the buffered ranks count the list without the waiting entries.
void TIndexComparaison_::PlacerUniques() {
  if (FUniquesEnAttente.empty()) {
    PlacerCharges();
    return;
  }
  std::vector<int32_t> positions;
  std::vector<uint32_t> numeros;
  positions.reserve(FUniquesEnAttente.size());
  numeros.reserve(FUniquesEnAttente.size());
  for (const TUniqueEnAttente& e : FUniquesEnAttente) {
    // Ranks are 1-based and positions 0-based: buffered ranks 3, 3 and 7 become positions 2, 2 and
    // 6, and the two entries of rank 3 keep their buffer order.
    positions.push_back(e.Rang - 1);
    numeros.push_back(e.Numero);
  }
  FUniquesEnAttente.clear();
  // One pass from the end: each run of the list moves once.
  FListe.InsertMany(positions.data(), numeros.data(), int32_t(numeros.size()));
  // Insertions shifted the ranks, so the hint starts over.
  FRangCache = 0;
  VerifierSiDemande();
  PlacerCharges();
}

// Sorts the numbers gathered during a load and merges them with the list in one pass. Duplicates
// do not stop it: they are merged too and flagged in FDoublonCharge, which FinChargement reports.
void TIndexComparaison_::PlacerCharges() {
  if (FCharges.empty()) return;
  struct TEntreeChargee {
    uint64_t Cle;
    const void* Enregistrement;
    uint32_t Numero;
  };
  std::vector<TEntreeChargee> entrees;
  entrees.reserve(FCharges.size());
  for (uint32_t numero : FCharges)
    if (const void* e = Enregistrement(numero)) entrees.push_back({FCle ? FCle(FDataCle, e) : 0, e, numero});
  // Swapping with an empty vector also gives the memory back, which clear() would not do.
  std::vector<uint32_t>().swap(FCharges);
  bool doublon = false;
  // Key, then number: no two entries tie, so that two entries next to each
  // other once sorted were compared with each other.
  auto ordre = [this, &doublon](const TEntreeChargee& a, const TEntreeChargee& b) {
    // The packed key settles most comparisons without calling the comparer. With no key function
    // each Cle is 0 and the comparer decides alone.
    int c = a.Cle < b.Cle ? -1 : (a.Cle > b.Cle ? 1 : 0);
    if (c == 0) c = Comparer(a.Enregistrement, b.Enregistrement, 0);
    if (c != 0) return c;
    if (a.Numero != b.Numero) doublon = true;
    return a.Numero < b.Numero ? -1 : (a.Numero > b.Numero ? 1 : 0);
  };
  const int32_t nombre = int32_t(entrees.size());
  TMergeSort<TEntreeChargee>::SortRangeAvec(entrees.data(), nombre, 0, nombre, ordre);
  std::vector<uint32_t> fusion;
  fusion.reserve(std::size_t(FListe.Count()) + entrees.size());
  auto liste = FListe.Depuis(0);
  for (const TEntreeChargee& entree : entrees) {
    // An equal entry of the list would be next to the new one.
    for (; liste; ++liste) {
      const uint32_t numero = *liste;
      const void* e = Enregistrement(numero);
      const int c = Comparer(e, entree.Enregistrement, 0);
      const bool unique = Mode(e) == TypeModeIndexation::modeUnique;
      if (c == 0) doublon = true;
      // On equal keys the new unique entry goes after unique entries with smaller numbers and
      // before non-unique ones, the order ChercherPosition uses.
      if (c > 0 || (c == 0 && (!unique || numero > entree.Numero))) break;
      fusion.push_back(numero);
    }
    fusion.push_back(entree.Numero);
  }
  for (; liste; ++liste) fusion.push_back(*liste);
  FListe.Assign(fusion);
  FRangCache = 0;
  // The order check raises on two equal unique keys, so it is skipped when the load is already
  // known to hold some.
  if (doublon) FDoublonCharge = true;
  else VerifierSiDemande();
}

// Brings the list up to date before a read. The mode and key of a non-unique entry are taken from
// its record now, not when it was added, so several changes to a waiting article cost one
// placement. Entries without a record, or no longer indexed, are dropped.
void TIndexComparaison_::PlacerEnAttente() {
  PlacerUniques();
  const int32_t n = FEnAttente.Count();
  if (n == 0) return;
  VerifierSiDemande();
  if (n == 1) {
    const uint32_t numero = FEnAttente.GetVal(0);
    FEnAttente.Delete(0);
    const void* e = Enregistrement(numero);
    const TypeModeIndexation mode = e ? Mode(e) : TypeModeIndexation::modeNonIndexe;
    if (mode != TypeModeIndexation::modeNonIndexe) {
      bool egal;
      // ChercherPosition gives a 1-based rank, Insert takes a 0-based position.
      FListe.Insert(ChercherPosition(e, mode, numero, 0, egal) - 1, numero);
    }
  } else {
    struct Entree {
      uint32_t Numero;
      TypeModeIndexation Mode;
      const void* Enregistrement;
    };
    std::vector<Entree> entrees;
    entrees.reserve(std::size_t(n));
    for (uint32_t numero : FEnAttente) {
      const void* e = Enregistrement(numero);
      if (!e) continue;
      const TypeModeIndexation mode = Mode(e);
      if (mode != TypeModeIndexation::modeNonIndexe) entrees.push_back({numero, mode, e});
    }
    auto ordre = [this](const Entree& a, const Entree& b) {
      const int c = Comparer(a.Enregistrement, b.Enregistrement, 0);
      if (c != 0) return c;
      if (a.Mode != b.Mode) return int(a.Mode) - int(b.Mode);
      return a.Numero < b.Numero ? -1 : a.Numero > b.Numero ? 1 : 0;
    };
    TMergeSort<Entree>::SortRangeAvec(entrees.data(), int32_t(entrees.size()), 0, int32_t(entrees.size()), ordre);
    FEnAttente.Clear();
    // With a list of 10000, 156 waiting entries are searched one by one (156 * 64 = 9984), while
    // 157 cause a merge (10048).
    if (entrees.size() * FusionParRecherches < std::size_t(FListe.Count())) {
      // A few entries into a long list: each inserted at its searched place,
      // the list's blocks left as they are.
      for (const Entree& entree : entrees) {
        bool egal;
        FListe.Insert(ChercherPosition(entree.Enregistrement, entree.Mode, entree.Numero, 0, egal) - 1, entree.Numero);
      }
    } else {
      // One left-to-right merge with the sorted list.
      std::vector<uint32_t> fusion;
      fusion.reserve(std::size_t(FListe.Count()) + entrees.size());
      auto liste = FListe.Depuis(0);
      for (const Entree& entree : entrees) {
        for (; liste; ++liste) {
          const uint32_t numero = *liste;
          const void* e = Enregistrement(numero);
          // The list entry is wrapped with its own mode and record so that the merge uses the same
          // order as the sort.
          if (ordre(Entree{numero, Mode(e), e}, entree) > 0) break;
          fusion.push_back(numero);
        }
        fusion.push_back(entree.Numero);
      }
      for (; liste; ++liste) fusion.push_back(*liste);
      FListe.Assign(fusion);
    }
    FRangCache = 0;
  }
  VerifierSiDemande();
}

// --- Reads ---------------------------------------------------------------------------

uint32_t TIndexComparaison_::GetNumero(int32_t rang) {
  PlacerEnAttente();
  return rang >= 1 && rang <= FListe.Count() ? FListe.GetVal(rang - 1) : 0;
}

// Tries the last rank found, then the one after it, so asking for articles in index order needs no
// search. With FRangCache at 4, GetVal(4) is the entry of rank 5. Gives 0 for an article without a
// record or not in the index.
int32_t TIndexComparaison_::GetRang(uint32_t numero) {
  PlacerEnAttente();
  const int32_t n = FListe.Count();
  if (FRangCache >= 1 && FRangCache <= n && FListe.GetVal(FRangCache - 1) == numero) return FRangCache;
  if (FRangCache >= 0 && FRangCache < n && FListe.GetVal(FRangCache) == numero) return ++FRangCache;
  const void* e = Enregistrement(numero);
  if (!e) return 0;
  const int32_t rang = RechercheExacte(e, Mode(e), numero);
  if (rang > 0) FRangCache = rang;
  return rang;
}

// Steps from the pair (rang, numero) to the next entry, tolerating changes made between two calls.
// A numero of 0 marks the end.
void TIndexComparaison_::Suivant(int32_t& rang, uint32_t& numero) {
  PlacerEnAttente();
  const int32_t ancien = rang;
  const int32_t n = FListe.Count();
  ++rang;
  if (rang > n || rang < 1) {
    numero = 0;
    return;
  }
  if (ancien >= 1 && ancien <= n && FListe.GetVal(ancien - 1) == numero) {
    numero = FListe.GetVal(rang - 1);
    return;
  }
  // The previous article moved: go on after its current place, never back.
  const int32_t r = numero ? GetRang(numero) : 0;
  // Article read at rank 3, now at 7: rang is already 4, and GetVal(7) gives the entry of rank 8.
  // Moved to rank 2 instead, 3 > 4 fails and the walk ends rather than repeat entries. As rang
  // stays 4, the next call finds the article again through GetRang.
  numero = r > 0 && r + 1 > rang && r + 1 <= n ? FListe.GetVal(r) : 0;
}

std::vector<uint32_t> TIndexComparaison_::GetNumeros() {
  PlacerEnAttente();
  return FListe.Items();
}

int32_t TIndexComparaison_::GetNbArticles() {
  PlacerEnAttente();
  return FListe.Count();
}

// The search counts on modeNonIndexe ranking below the modes of listed entries, so it lands before
// the first equal key. When trouve is false, the rank is where the key would go, up to the count
// plus one.
int32_t TIndexComparaison_::ChercherPremierRang(const void* modele, bool& trouve, int niveau) {
  PlacerEnAttente();
  return ChercherPosition(modele, TypeModeIndexation::modeNonIndexe, 0, niveau, trouve);
}

// Equal keys stand side by side, so counting runs from the first match to the first difference;
// its cost follows the number of matches.
int32_t TIndexComparaison_::CompterCorrespondants(const void* modele, int niveau, int32_t& premierRang) {
  bool trouve;
  premierRang = ChercherPremierRang(modele, trouve, niveau);
  if (!trouve) return 0;
  int32_t n = 0;
  for (auto p = FListe.Depuis(premierRang - 1); p; ++p, ++n)
    if (Comparer(Enregistrement(*p), modele, niveau) != 0) break;
  return n;
}

std::vector<uint32_t> TIndexComparaison_::NumerosCorrespondants(const void* modele, int niveau) {
  int32_t premier;
  const int32_t n = CompterCorrespondants(modele, niveau, premier);
  std::vector<uint32_t> numeros;
  numeros.reserve(std::size_t(n));
  // The count call has already placed the waiting entries, so premier is still right here. With no
  // match n is 0 and nothing is read.
  for (auto p = FListe.Depuis(premier - 1); p && int32_t(numeros.size()) < n; ++p) numeros.push_back(*p);
  return numeros;
}

std::vector<TArticleXi_*> TIndexComparaison_::ArticlesCorrespondants(const void* modele, int niveau) {
  std::vector<TArticleXi_*> articles;
  for (uint32_t numero : NumerosCorrespondants(modele, niveau))
    articles.push_back(Table().GetArticle(numero, TypeModeGetArticle::gaNil));
  return articles;
}

uint32_t TIndexComparaison_::ChercherNumero(const void* modele, int niveau) {
  bool trouve;
  const int32_t rang = ChercherPremierRang(modele, trouve, niveau);
  return trouve ? FListe.GetVal(rang - 1) : 0;
}

// When nothing matches it returns 0 and leaves the caller's buffer untouched.
uint32_t TIndexComparaison_::ChercherEtLire(const void* modele, void* trouve, int niveau) {
  const uint32_t numero = ChercherNumero(modele, niveau);
  if (numero) Table().LireArticle(numero, trouve);
  return numero;
}

// --- Hook ----------------------------------------------------------------------------

bool TIndexComparaison_::AvantAjout(uint32_t numero, const void* enregistrement) {
  // Returning false refuses the article as a duplicate. The mode, rank and destination found here
  // are left in fields for ApresAjout, so no other change may come between the two calls, apart
  // from a level being opened, which ApresAjout handles.
  FNouveauMode = Mode(enregistrement);
  FVersTampon = false;
  FVersCharges = false;
  // Unique and non-unique entries of one load: the load is done again without it.
  if (FChargement && FNouveauMode != TypeModeIndexation::modeNonIndexe &&
      (FNouveauMode == TypeModeIndexation::modeUnique ? FEnAttente.Count() > 0 : !FCharges.empty()))
    FDoublonCharge = true;
  if (FNouveauMode != TypeModeIndexation::modeUnique) return true;
  // During a load outside any level the key is not compared at all: the number is accepted, and
  // duplicates come to light when the whole load is sorted.
  if (FChargement && FListe.NiveauxOuverts() == 0) {
    FVersCharges = true;
    return true;
  }
  // A search sees only the list, so numbers left from a load must be in it before a duplicate can
  // be detected.
  if (!FCharges.empty()) PlacerUniques();
  FVersTampon = FListe.NiveauxOuverts() == 0 && FListe.Count() >= SeuilTamponIndex;
  // Non-unique entries must be in the list too, since an equal one also refuses a unique key.
  // Placing them moves ranks, so PlacerEnAttente empties the ranked buffer first.
  if (!FVersTampon || FEnAttente.Count() > 0) PlacerEnAttente();
  // After every entry (a table filled in key order): no search.
  const int32_t n = FListe.Count();
  // Strictly above the last key means no duplicate is possible; the buffer's last entry must be
  // below as well, because buffered keys may go past the end of the list.
  bool apres = n > 0 && Comparer(Enregistrement(FListe.GetVal(n - 1)), enregistrement, 0) < 0;
  if (apres && FVersTampon && !FUniquesEnAttente.empty())
    apres = Comparer(Enregistrement(FUniquesEnAttente.back().Numero), enregistrement, 0) < 0;
  if (apres) {
    FRangInsertion = n + 1;
    FPositionTampon = FUniquesEnAttente.size();
    return true;
  }
  bool egal;
  FRangInsertion = ChercherPosition(enregistrement, FNouveauMode, numero, 0, egal);
  // A key absent from the list may still wait in the buffer, so both are searched before the
  // article is accepted.
  if (egal || !FVersTampon) return !egal;
  FPositionTampon = PositionDansTampon(FRangInsertion, enregistrement, numero, egal);
  return !egal;
}

void TIndexComparaison_::ApresAjout(uint32_t numero) {
  switch (FNouveauMode) {
    case TypeModeIndexation::modeUnique:
      if (FVersCharges) {
        FVersCharges = false;
        if (FListe.NiveauxOuverts() == 0) {
          FCharges.push_back(numero);
          break;
        }
        // A level opened since (its first change) placed the load's entries:
        // this one goes in the list, unchecked, and the load says so.
        bool egal;
        FRangInsertion = ChercherPosition(Enregistrement(numero), FNouveauMode, numero, 0, egal);
        if (egal) FDoublonCharge = true;
        FListe.Insert(FRangInsertion - 1, numero);
        break;
      }
      if (FVersTampon) {
        FVersTampon = false;
        if (FListe.NiveauxOuverts() == 0 && FPositionTampon <= FUniquesEnAttente.size()) {
          FUniquesEnAttente.insert(FUniquesEnAttente.begin() + std::ptrdiff_t(FPositionTampon),
                                   TUniqueEnAttente{FRangInsertion, numero});
          // With a list of 4096 entries the 65th waiting entry triggers the placement.
          if (FUniquesEnAttente.size() > TailleMaxTamponIndex(FListe.Count())) PlacerUniques();
          break;
        }
        // A level opened since (its first change): the buffer is placed, the entry goes in the list.
        PlacerUniques();
        bool egal;
        FRangInsertion = ChercherPosition(Enregistrement(numero), FNouveauMode, numero, 0, egal);
      }
      FListe.Insert(FRangInsertion - 1, numero);
      VerifierSiDemande();
      break;
    // No search now: the number waits in the set until the next read needs its place.
    case TypeModeIndexation::modeNonUnique: FEnAttente.Add(numero); break;
    case TypeModeIndexation::modeNonIndexe: break;
  }
}

// Notes where the article stands for the Apres call: in the waiting set, or at a rank of the list,
// 0 meaning nowhere. Callers run PlacerUniques first, because the unique buffers are not looked
// at.
void TIndexComparaison_::Localiser(uint32_t numero, const void* enregistrement, TypeModeIndexation mode) {
  FEtaitEnAttente = false;
  FRangLocalise = 0;
  if (mode == TypeModeIndexation::modeNonUnique && FEnAttente.Contains(numero)) FEtaitEnAttente = true;
  else FRangLocalise = RechercheExacte(enregistrement, mode, numero);
}

bool TIndexComparaison_::AvantModification(uint32_t numero, const void* actuel, const void* nouveau) {
  // Stays at aRien when the change is refused or leaves the index alone, so ApresModification then
  // does nothing.
  FAction = TypeAction::aRien;
  PlacerUniques();
  const TypeModeIndexation modeNouveau = Mode(nouveau);
  const TypeModeIndexation modeActuel = Mode(actuel);
  const bool memeMode = modeNouveau == modeActuel;
  const int ordre = memeMode && modeNouveau != TypeModeIndexation::modeNonIndexe ? Comparer(actuel, nouveau, 0) : 0;
  // Neither the mode nor the key changes, or the article stays outside the index: its place is
  // still right.
  if (memeMode && (modeNouveau == TypeModeIndexation::modeNonIndexe || ordre == 0)) return true;
  // Placed first, so that the ranks found below stay true until the change.
  if (modeNouveau == TypeModeIndexation::modeUnique) PlacerEnAttente();
  // Must use the current record: the list is still sorted by the old key.
  Localiser(numero, actuel, modeActuel);
  FNouveauMode = modeNouveau;
  if (modeNouveau == TypeModeIndexation::modeUnique) {
    // A rename mostly keeps the article between the same neighbours: two
    // comparisons instead of a search.
    FRangInsertion = memeMode ? RangEntreVoisins(ordre, nouveau) : 0;
    if (FRangInsertion == 0) {
      bool egal;
      FRangInsertion = ChercherPosition(nouveau, modeNouveau, numero, 0, egal);
      // With an unchanged mode the article's own entry carries a different key, so an equal one
      // belongs to another article.
      if (egal) return false;
    }
  }
  FAction = TypeAction::aChanger;
  return true;
}

// Returns the insertion rank when the new key lies strictly between the two neighbours, or 0 to
// ask for a full search; a key equal to a neighbour's also gives 0, and that search then reports
// the duplicate.
int32_t TIndexComparaison_::RangEntreVoisins(int ordreActuel, const void* nouveau) const {
  // The article stands at FRangLocalise with its old key, on the side of
  // the new one that `ordreActuel` gives (never equal); the list holds
  // every entry (the pending ones placed).
  const int32_t rang = FRangLocalise, n = FListe.Count();
  if (FEtaitEnAttente || rang <= 0 || rang > n) return 0;
  if (rang > 1 && Comparer(Enregistrement(FListe.GetVal(rang - 2)), nouveau, 0) >= 0) return 0;
  if (rang < n && Comparer(Enregistrement(FListe.GetVal(rang)), nouveau, 0) <= 0) return 0;
  // The first entry not below the new key: the article itself, or the one after it.
  return ordreActuel > 0 ? rang : rang + 1;
}

void TIndexComparaison_::ApresModification(uint32_t numero) {
  if (FAction == TypeAction::aRien) return;
  FAction = TypeAction::aRien;
  if (FEtaitEnAttente) {
    // Still waiting and still non-unique: the next placement reads the new record.
    if (FNouveauMode == TypeModeIndexation::modeNonUnique) return;
    FEnAttente.Remove(numero);
  } else if (FRangLocalise > 0) {
    if (FNouveauMode == TypeModeIndexation::modeUnique) {
      // The insertion rank counts the article at its old place, which the move frees: from rank 3
      // to insertion rank 8 it ends at 7. Between the same neighbours, rank 5 with insertion rank
      // 5 or 6 stays at 5.
      const int32_t vers = FRangInsertion > FRangLocalise ? FRangInsertion - 1 : FRangInsertion;
      FListe.MovePos(FRangLocalise - 1, vers - 1);
      FRangCache = vers;
      NoterRang(numero, vers);
      VerifierSiDemande();
      return;
    }
    FListe.Delete(FRangLocalise - 1);
  }
  if (FNouveauMode == TypeModeIndexation::modeUnique) {
    // Reached only when nothing was deleted from the list above, so the rank found beforehand
    // still fits.
    FListe.Insert(FRangInsertion - 1, numero);
    NoterRang(numero, FRangInsertion);
    VerifierSiDemande();
  } else if (FNouveauMode == TypeModeIndexation::modeNonUnique) {
    FEnAttente.Add(numero);
  }
}

// The place is found while the record can still be compared; ApresSuppression only removes what
// was located. Buffered unique entries are placed first so that the search can find them.
bool TIndexComparaison_::AvantSuppression(uint32_t numero, const void* enregistrement) {
  PlacerUniques();
  Localiser(numero, enregistrement, Mode(enregistrement));
  return true;
}

void TIndexComparaison_::RetirerLocalise(uint32_t numero) {
  if (FEtaitEnAttente) FEnAttente.Remove(numero);
  else if (FRangLocalise > 0) FListe.Delete(FRangLocalise - 1);
  FEtaitEnAttente = false;
  FRangLocalise = 0;
}

void TIndexComparaison_::ApresSuppression(uint32_t numero) { RetirerLocalise(numero); }

void TIndexComparaison_::DebutChargement() {
  FChargement = true;
  FDoublonCharge = false;
}

// False means the load held equal keys or mixed unique and non-unique entries. The placement comes
// before the flag is read, because it is what finds the duplicates.
bool TIndexComparaison_::FinChargement() {
  FChargement = false;
  PlacerUniques();
  const bool accepte = !FDoublonCharge;
  FDoublonCharge = false;
  return accepte;
}

// The noted ranks may stay, since each is checked against the list before use.
void TIndexComparaison_::ApresVidage() {
  std::vector<uint32_t>().swap(FCharges);
  FUniquesEnAttente.clear();
  FEnAttente.Clear();
  FListe.Clear();
  FRangCache = 0;
}

// The buffered entries belong to the state before the level, so they go into the list before its
// log starts; otherwise a rollback would undo them too. While a level is open additions bypass
// both buffers. No saved state is returned, as the list and the set each keep their own log.
std::unique_ptr<TSauvegardeHook> TIndexComparaison_::InitTrans() {
  PlacerUniques();
  FListe.InitTrans();
  FEnAttente.InitTrans();
  return nullptr;
}

void TIndexComparaison_::Rollback(TSauvegardeHook*) {
  FListe.Rollback();
  FEnAttente.Rollback();
  // The hint may point at an entry that the rollback moved.
  FRangCache = 0;
}

void TIndexComparaison_::Commit(TSauvegardeHook*) {
  FListe.Commit();
  FEnAttente.Commit();
}

QString TIndexComparaisonInterne_::ToString() const {
  return QStringLiteral("IndexReferencement : ") + TIndexComparaison_::ToString();
}

// --- Creation and look-up ------------------------------------------------------------

TIndexComparaison_* CreerIndex(TXi& table, const QStringList& champs, bool unique, const QString& champFiltre) {
  auto comparateur = std::make_unique<TComparateurChamps>(champs, table.GetInfosChamps());
  TDeclIndexFiltre decl = CreerDeclIndexFiltre(table, champFiltre, unique);
  TIndexComparaison_* index =
      table.CreerHook<TIndexComparaison_>(std::move(decl.Filtre), decl.Declaration, std::move(comparateur));
  DonnerCleCardinaux(*index, champs);
  return index;
}

TIndexComparaison_* CreerIndexInterne(TXi& table, const QStringList& champs) {
  auto comparateur = std::make_unique<TComparateurChamps>(champs, table.GetInfosChamps());
  return table.CreerHook<TIndexComparaisonInterne_>(std::unique_ptr<TFiltreChampBool>(), DeclIndexParDefaut(false),
                                                    std::move(comparateur));
}

// Finds an index whose first keys are exactly the given fields in whatever order: B, A matches an
// index on A, B, C but not one on A, C, B. The first unique index wins, otherwise the first
// non-unique one, or null.
TIndexComparaison_* ChercherIndexReference(const TXi& table, const QList<TInfoChamp*>& champs) {
  TIndexComparaison_* nonUnique = nullptr;
  for (const auto& hook : table.Hooks()) {
    auto* index = dynamic_cast<TIndexComparaison_*>(hook.get());
    // A filtered index leaves articles out, so it cannot stand for the whole table.
    if (!index || index->EstFiltre()) continue;
    const TFonctionDeclIndex f = index->Declaration().Fonction;
    const bool unique = f == &TAuxDeclIndex::DeclIndexUnique;
    if (!unique && f != &TAuxDeclIndex::DeclIndexNonUnique) continue;
    const QList<TInfoChamp*>& cles = index->ChampsCles();
    if (cles.size() < champs.size()) continue;
    const QList<TInfoChamp*> premiers = cles.mid(0, champs.size());
    if (!std::all_of(champs.begin(), champs.end(), [&](TInfoChamp* c) { return premiers.contains(c); })) continue;
    if (unique) return index;
    if (!nonUnique) nonUnique = index;
  }
  return nonUnique;
}

// --- Walks ---------------------------------------------------------------------------

void TParcoursIndex::Debuter(TIndexXi& index) {
  FIndex = &index;
  FTable = &index.Table();
  // State 0 holds a first article read but not yet given, 1 is a walk under way, 2 is finished
  // until the next start.
  FEtat = 0;
  FRang = 1;
  FNumero = index.GetNumero(1);
}

// Starts at the first entry not below the model even when none equals it, and the result says
// whether one does. The walk then runs to the end of the index: stopping after the matching keys
// is up to the caller.
bool TParcoursIndex::DebuterSur(TIndexComparaison_& index, const void* modele, int niveau) {
  FIndex = &index;
  FTable = &index.Table();
  FEtat = 0;
  bool trouve;
  FRang = index.ChercherPremierRang(modele, trouve, niveau);
  FNumero = FRang >= 1 ? index.GetNumero(FRang) : 0;
  return trouve;
}

bool TParcoursIndex::Suivant(uint32_t& numero) {
  switch (FEtat) {
    case 0:
      // The first article was read at the start and may have been deleted since; in that case the
      // walk ends at once.
      if (FNumero != 0 && FTable->ArticleExiste(FNumero)) {
        FEtat = 1;
        numero = FNumero;
        return true;
      }
      break;
    case 1:
      FIndex->Suivant(FRang, FNumero);
      if (FNumero != 0) {
        numero = FNumero;
        return true;
      }
      break;
    default: break;
  }
  FEtat = 2;
  FNumero = 0;
  numero = 0;
  return false;
}
