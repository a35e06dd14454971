/*
 * Builds and searches a tree of fields and judges whether the values in it meet the obligations of
 * leaves and groups. Attaching a field sets its parent link; paths and dependency checks climb
 * these links while searches and obligation checks descend, so the tree has to be assembled before
 * they are asked. Whether a group demands its mandatory members or just one member is worked out
 * afresh from the flags of its direct sub-fields at each question. Failures go to a handler as
 * codes, while the answer itself comes back as a boolean.
 */
#include "import/champs/ChampsImportExport.h"

#include <atomic>

#include "foundation/dates/Format.h"
#include "foundation/reflexion/Comparaisons.h"

namespace {

// The handler's signature takes a mutable sender, hence the const_cast: the checks themselves are
// const and change nothing in the field.
void SignalerChamp(const TypeHandlerImportExport& handler, TypeCodeValidationImportExport code,
                   const TChampImportExport* champ, int32_t numeroTuple, const TStringDynArray& liste = {}) {
  if (handler) handler(code, const_cast<TChampImportExport*>(champ), nullptr, numeroTuple, liste);
}

// Tabs, line ends and the other control characters count as blanks too; a no-break space (160)
// does not.
bool EstBlanc(QChar c) { return c.unicode() <= 32; }

// The one-of group's member test: a leaf by the predicate, whatever its own
// flag; a group by its obligations.
bool MembreSatisfait(const TChampImportExport& membre, const TChampImportExport::TPredicatChamp& predicat) {
  // The optional-group shortcut in ObligationsSatisfaites does not fire here: this is called for
  // members of a one-of group, whose parent has no mandatory direct sub-field, so the nested group
  // is really tested.
  if (membre.EstComposite()) return membre.ObligationsSatisfaites(predicat, {});
  return predicat(membre);
}

}  // namespace

// The base is built before the member, so the message reads champSource before it is moved out.
EChampExportVide::EChampExportVide(QString champSource)
    : TExceptionDerivee(Format(QStringLiteral("*DEBUG* Champ d'export vide : \"%s\""), {champSource})),
      FChampSource(std::move(champSource)) {}

// Splits in one pass; on entry to the main loop the current character is either a separator or the
// start of a part. For example a~b c gives a, b, c; "a~b"~c gives a~b and c; a~~b gives a, an
// empty part and b. A quote that is not closed takes the rest of the text, and a quote inside an
// unquoted part is an ordinary character.
QStringList DecouperCheminImportExport(const QString& chemin, QChar separateur) {
  QStringList parties;
  const qsizetype n = chemin.size();
  qsizetype i = 0;
  while (i < n && EstBlanc(chemin[i]) && chemin[i] != separateur) ++i;
  while (i < n) {
    QString partie;
    if (chemin[i] == u'"') {
      // A quoted part: a doubled quote stands for one.
      ++i;
      while (i < n) {
        if (chemin[i] == u'"') {
          if (i + 1 < n && chemin[i + 1] == u'"') {
            partie += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        partie += chemin[i++];
      }
    } else {
      const qsizetype debut = i;
      while (i < n && !EstBlanc(chemin[i]) && chemin[i] != separateur) ++i;
      partie = chemin.mid(debut, i - debut);
    }
    parties.append(partie);
    while (i < n && EstBlanc(chemin[i]) && chemin[i] != separateur) ++i;
    if (i < n && chemin[i] == separateur) {
      // A separator as the very last character announces one more part, which the loop would not
      // reach: a~ gives a and an empty part.
      if (i + 1 == n) parties.append(QString());
      ++i;
      while (i < n && EstBlanc(chemin[i]) && chemin[i] != separateur) ++i;
    }
  }
  return parties;
}

namespace {
// Shared by the whole process, unlike a field tree, so it is atomic: a run may set it while
// another thread reads it.
std::atomic<int32_t> LocaleChampsImportExport{0};
}  // namespace

void TChampImportExport::SetLocaleMode(int32_t lcid) { LocaleChampsImportExport = lcid; }
int32_t TChampImportExport::LocaleMode() { return LocaleChampsImportExport; }

bool MemeNomImportExport(const QString& a, const QString& b) { return ComparerTexteUtilisateur(a, b, true) == 0; }

TChampImportExport::TChampImportExport(QString nom, bool obligatoire)
    : FNom(std::move(nom)), FEstObligatoire(obligatoire) {}

TChampImportExport::TChampImportExport(QString nom, std::vector<std::unique_ptr<TChampImportExport>> sousChamps,
                                       bool obligatoire)
    : FNom(std::move(nom)), FEstObligatoire(obligatoire) {
  // Null entries are skipped. If nothing remains, the field has no sub-field and behaves as a
  // leaf.
  for (auto& sousChamp : sousChamps)
    if (sousChamp) AddSousChamp(std::move(sousChamp));
}

TChampImportExport::~TChampImportExport() = default;

// The descent lives in this base version: an override on a group that does not call it leaves the
// sub-fields uninitialised.
void TChampImportExport::Initialiser(TOptionsFormatImportExport& format) {
  for (auto& sousChamp : FSousChamps) sousChamp->Initialiser(format);
}

void TChampImportExport::InitialiserValeur() {
  for (auto& sousChamp : FSousChamps) sousChamp->InitialiserValeur();
}

// Built from the leaf upwards by putting each parent in front: c, then b~c, then a~b~c.
QString TChampImportExport::GetPath() const {
  QString chemin = FNom;
  for (const TChampImportExport* pere = FPereComposite; pere; pere = pere->FPereComposite)
    chemin = pere->FNom + u'~' + chemin;
  return chemin;
}

// A group that is still empty counts as a leaf and gives 1. A group holding one leaf and a
// sub-group of two leaves gives 1 + 2 = 3.
int32_t TChampImportExport::GetNbChamps() const {
  if (!EstComposite()) return 1;
  int32_t nombre = 0;
  for (const auto& sousChamp : FSousChamps) nombre += sousChamp->GetNbChamps();
  return nombre;
}

// Only direct sub-fields count: a mandatory leaf inside an optional sub-group does not turn the
// outer group into an all-of group.
bool TChampImportExport::AUnFilsDirectObligatoire() const {
  for (const auto& sousChamp : FSousChamps)
    if (sousChamp->FEstObligatoire) return true;
  return false;
}

namespace {

TChampImportExport* ChercherNiveaux(const TChampImportExport& champ, const QStringList& parties, qsizetype niveau) {
  if (niveau == parties.size()) return const_cast<TChampImportExport*>(&champ);
  // Every match of the level is followed; the last one gives the answer.
  TChampImportExport* resultat = nullptr;
  bool trouve = false;
  for (TChampImportExport* sousChamp : champ.GetListeSousChamps())
    if (MemeNomImportExport(sousChamp->Nom(), parties[niveau])) {
      trouve = true;
      // A later match replaces the earlier result even with null: with two groups named b, of
      // which only the first holds c, the path b~c finds nothing.
      resultat = ChercherNiveaux(*sousChamp, parties, niveau + 1);
    }
  return trouve ? resultat : nullptr;
}

}  // namespace

TChampImportExport* TChampImportExport::GetSousChamp(const QString& sousNoms) const {
  if (sousNoms.isEmpty()) return const_cast<TChampImportExport*>(this);
  return ChercherNiveaux(*this, DecouperCheminImportExport(sousNoms), 0);
}

// The parent link and the ownership change together here; the climbing methods rely on both
// agreeing. The first field added also turns a leaf into a group, since EstComposite looks at the
// list alone. Names are not compared, so duplicates are accepted.
void TChampImportExport::AddSousChamp(std::unique_ptr<TChampImportExport> sousChamp) {
  if (!sousChamp) return;
  sousChamp->FPereComposite = this;
  FSousChamps.push_back(std::move(sousChamp));
}

bool TChampImportExport::AddSousChamp(TChampImportExport& sousChamp, std::unique_ptr<TChampImportExport>& racine) {
  if (!racine) return false;
  const TChampImportExport* sommet = this;
  while (sommet->FPereComposite) sommet = sommet->FPereComposite;
  // This field inside the tree to attach would make a cycle.
  if (sommet == racine.get()) return false;
  TChampImportExport* champ = &sousChamp;
  // The names compared are those of the groups above sousChamp, not its own. If it has no parent
  // the loop does not run, and sousChamp itself must be what racine holds.
  while (champ->FPereComposite) {
    TChampImportExport* groupe = champ->FPereComposite;
    for (const auto& direct : FSousChamps)
      if (direct->FNom == groupe->FNom) return false;
    champ = groupe;
  }
  // On this refusal, as on those before it, racine has not been touched and the caller still owns
  // its tree.
  if (champ != racine.get()) return false;
  AddSousChamp(std::move(racine));
  return true;
}

void TChampImportExport::DeleteTousLesSousChamps() {
  // Emptied before the sub-fields go, so that none of them sees a half-freed parent.
  auto sousChamps = std::move(FSousChamps);
  // A moved-from vector is only guaranteed to be in some valid state; clearing it makes the field
  // a leaf for certain.
  FSousChamps.clear();
  sousChamps.clear();
}

std::vector<std::unique_ptr<TChampImportExport>> TChampImportExport::DetacherSousChamp() {
  auto sousChamps = std::move(FSousChamps);
  FSousChamps.clear();
  // The fields may now outlive this group, so a parent link left in place would dangle.
  for (auto& sousChamp : sousChamps) sousChamp->FPereComposite = nullptr;
  return sousChamps;
}

// A snapshot of plain pointers: fields added later are not in it, and deleted ones leave it
// dangling.
TListeChampsImportExport TChampImportExport::GetListeSousChamps() const {
  TListeChampsImportExport liste;
  liste.reserve(FSousChamps.size());
  for (const auto& sousChamp : FSousChamps) liste.push_back(sousChamp.get());
  return liste;
}

// Asked of a leaf, the iterator is empty: it does not yield the leaf itself.
std::unique_ptr<TIterateurSousChamps> TChampImportExport::GetIterateur() const {
  return std::make_unique<TIterateurSousChamps>(GetListeSousChamps());
}

bool TChampImportExport::ObligationsSatisfaites(const TPredicatChamp& predicat,
                                                const TypeHandlerImportExport& handler) const {
  using namespace CodeValidationImportExport;
  if (!EstComposite()) {
    if (!FEstObligatoire || predicat(*this)) return true;
    SignalerChamp(handler, ObligationNonSatisfaite, this, 0);
    return false;
  }
  // An optional group only counts inside a one-of group.
  if (!FEstObligatoire && (!FPereComposite || FPereComposite->AUnFilsDirectObligatoire())) return true;
  if (AUnFilsDirectObligatoire()) {
    bool satisfait = true;
    // The loop goes on after a failure so that each failing member is reported. The nested call
    // gets an empty handler, so a failing sub-group is reported once here, not again for its own
    // members.
    for (const auto& sousChamp : FSousChamps)
      if (!sousChamp->ObligationsSatisfaites(predicat, {})) {
        satisfait = false;
        SignalerChamp(handler, ObligationNonSatisfaite, sousChamp.get(), 0);
      }
    return satisfait;
  }
  // The members of a one-of group are all optional, so ObligationsSatisfaites would accept any
  // leaf among them; MembreSatisfait applies the predicate instead. A failure is reported once,
  // for the group.
  for (const auto& sousChamp : FSousChamps)
    if (MembreSatisfait(*sousChamp, predicat)) return true;
  SignalerChamp(handler, ObligationNonSatisfaite, this, 0);
  return false;
}

bool TChampImportExport::ObligationsValeursValidees(const TypeHandlerImportExport& handler) const {
  // Asked of every top field at each tuple: an optional leaf needs no test.
  if (!EstComposite() && !FEstObligatoire) return true;
  // Static so that the std::function is built once rather than at each call.
  static const TPredicatChamp renseigne = [](const TChampImportExport& champ) { return champ.ValeurEstRenseignee(); };
  return ObligationsSatisfaites(renseigne, handler);
}

bool TChampImportExport::ObligationsRenseignees(TypeListeString& liste) const {
  if (!EstComposite()) {
    // A leaf of a one-of group is tested although it is optional, because its value is what may
    // satisfy the group.
    if (FEstObligatoire || (FPereComposite && !FPereComposite->AUnFilsDirectObligatoire())) {
      const bool renseigne = ValeurEstRenseignee();
      if (!renseigne) liste.Append(GetPath());
      return renseigne;
    }
    return true;
  }
  if (AUnFilsDirectObligatoire()) {
    bool renseigne = true;
    // No early exit, so that the list gathers the missing paths of all the mandatory members.
    for (const auto& sousChamp : FSousChamps)
      if (sousChamp->FEstObligatoire && !sousChamp->ObligationsRenseignees(liste)) renseigne = false;
    return renseigne;
  }
  if (!FEstObligatoire) return true;
  // The paths of empty members visited before the one that succeeds stay in the list: a true
  // answer does not mean an empty list.
  for (const auto& sousChamp : FSousChamps)
    if (sousChamp->ObligationsRenseignees(liste)) return true;
  return false;
}

bool TChampImportExport::VerificationDependances(const TypeHandlerImportExport& handler, int32_t numeroTuple) const {
  using namespace CodeValidationImportExport;
  if (EstComposite() || !FPereComposite) return true;
  TypeListeString manquants;
  const auto signalerManquants = [&] {
    SignalerChamp(handler, DependancesManquantes, this, numeroTuple, manquants.Items());
  };
  const TChampImportExport* pere = FPereComposite;
  bool resultat = true;
  if (pere->AUnFilsDirectObligatoire()) {
    // An empty mandatory leaf is a failure only if its group is required. With the leaf filled,
    // even an optional group needs its other mandatory members: giving one value commits to the
    // rest, and code 2 lists what is missing.
    if (FEstObligatoire && !ValeurEstRenseignee()) {
      resultat = !pere->FEstObligatoire;
      if (!resultat) SignalerChamp(handler, MembreObligatoireVide, this, numeroTuple);
    } else if (!pere->ObligationsRenseignees(manquants)) {
      resultat = false;
      signalerManquants();
    }
  } else if (pere->FEstObligatoire && !ValeurEstRenseignee()) {
    resultat = pere->ObligationsRenseignees(manquants);
    if (!resultat) SignalerChamp(handler, MembreObligatoireVide, this, numeroTuple);
  }
  const TChampImportExport* sommet = pere;
  for (const TChampImportExport* ancetre = pere->FPereComposite; ancetre; ancetre = ancetre->FPereComposite) {
    sommet = ancetre;
    resultat = ancetre->ObligationsRenseignees(manquants);
    if (!resultat) signalerManquants();
  }
  // Comes in addition to the codes above: an empty mandatory leaf in a required all-of group
  // without ancestors reports 3, then 1.
  if (!resultat && sommet->FEstObligatoire) SignalerChamp(handler, ObligationNonSatisfaite, this, numeroTuple);
  return resultat;
}

// For a, a group holding b and c, then d, successive calls stop on a, b, c, d. A nested iterator
// is drained before the index moves on.
bool TIterateurSousChamps::MoveNext() {
  if (FIterComposite) {
    if (FIterComposite->MoveNext()) return true;
    FIterComposite.reset();
  }
  // Signed on purpose: compared with an unsigned size, the starting index of -1 would become huge
  // and the loop would not start.
  const auto nombre = int32_t(FSousChamps.size());
  while (FIdxCourant < nombre) {
    ++FIdxCourant;
    if (FIdxCourant >= nombre) return false;
    const TChampImportExport* champ = FSousChamps[std::size_t(FIdxCourant)];
    if (!champ->EstComposite()) return true;
    FIterComposite = champ->GetIterateur();
    if (FIterComposite->MoveNext()) return true;
    FIterComposite.reset();
  }
  return false;
}

// The index stays at the list's size once the walk is over, which gives null here.
TChampImportExport* TIterateurSousChamps::Current() const {
  if (FIterComposite) return FIterComposite->Current();
  if (FIdxCourant < 0 || FIdxCourant >= int32_t(FSousChamps.size())) return nullptr;
  return FSousChamps[std::size_t(FIdxCourant)];
}
