/*
 * Keeps typed values in nested trees, each level a list sorted by name and searched by bisection.
 * A path is followed by cutting off its first name, finding that name with Chercher and going down
 * into the sub-tree stored there; Ajouter and Affecter both end in SetValeur, and the typed
 * readers share ChercherValeur. Values are handed out as copies, but a sub-tree inside one is the
 * very object the tree holds, so a change made through it shows in the tree. The enumerator
 * flattens a tree into its leaves, which Update uses to refresh one tree from another. MettreAJour
 * loads a store into a tree and hands that to Update.
 */
#include "serialisation/options/Proprietes.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/reflexion/Comparaisons.h"

// The expected kind comes first here and the kind found second, the reverse of the two path
// messages below; the argument lists passed to Format follow each text.
RESOURCESTRING(Proprietes_RS_TypeMismatch, "Type mismatch : %d attendu %d trouvé");
RESOURCESTRING(Proprietes_RS_ProprieteNonTrouvee, "Propriété non trouvée : %s");
RESOURCESTRING(Proprietes_RS_IndexHorsLimites, "Index propriété hors limites (%d)");
RESOURCESTRING(Proprietes_RS_SeparateurMalPlace, "Séparateur \"%s\" mal placé dans \"%s\"");
RESOURCESTRING(Proprietes_RS_PathInvalide, "Path invalide : sous-propriété de type %d et non %d (tvProprietes)");
// SetValeur raises this text; ChercherValeur and DetacherSousPropriete raise the accented one.
RESOURCESTRING(Proprietes_RS_PathInvalideSansAccent,
               "Path invalide : sous-propriete de type %d et non %d (tvProprietes)");
RESOURCESTRING(Proprietes_RS_Doublons, "La liste de chaînes n'autorise pas les doublons");

namespace {

// A name can never contain this character, since a path is cut at each occurrence of it.
const QChar Separateur(u'.');

// The first name of a path and the rest (empty when there is none).
void DecouperChemin(const QString& chemin, QString& nom, QString& reste) {
  // "a.b.c" gives "a" and "b.c"; "a" and "a." both give "a" and an empty rest, so a final
  // separator changes nothing.
  const qsizetype point = chemin.indexOf(Separateur);
  // An empty name before a separator is refused. In "a..b" the first cut leaves ".b", and it is
  // the second cut that raises, quoting ".b" and not the whole path.
  if (point == 0)
    throw EExceptionProprietePathInvalide(
        Format(ChargerChaine(Proprietes_RS_SeparateurMalPlace), {QString(Separateur), chemin}));
  if (point < 0) {
    nom = chemin;
    reste.clear();
  } else {
    nom = chemin.left(point);
    reste = chemin.mid(point + 1);
  }
}

// Raises the separator error now, before anything changes, for a path that
// would raise it half-way.
void VerifierChemin(const QString& chemin) {
  QString nom, reste = chemin;
  do {
    // The copy keeps the string being cut apart from the one that receives the rest.
    const QString courant = reste;
    DecouperChemin(courant, nom, reste);
  } while (!reste.isEmpty());
}

int Ordinal(TypeTypeProp t) { return int(t); }

// Expects the kind found on the way down a path; for an integer standing where a sub-tree is
// needed the numbers shown are 0 and 6.
[[noreturn]] void SousProprieteInvalide(TypeTypeProp trouve, const TChaineRessource& message) {
  throw EExceptionProprietePathInvalide(
      Format(ChargerChaine(message), {Ordinal(trouve), Ordinal(TypeTypeProp::tvProprietes)}));
}

// The number is not padded, so name order need not be numeric order: "_10" can sort before "_2".
// Readers of such lists therefore ask for each name instead of going by position.
QString NomIndice(int i) { return QStringLiteral("_%1").arg(i); }

// The smallest tolerance of the floating-point comparison (that of Extended).
constexpr double ToleranceExtended = 1E-19;

}  // namespace

bool TypeByteSet::EstVide() const {
  return std::all_of(Octets.begin(), Octets.end(), [](uint8_t o) { return o == 0; });
}

// ---------------------------------------------------------------- TypeValeurProp

TypeValeurProp::TypeValeurProp(std::shared_ptr<TProprietes> v)
    : FValeur(std::in_place_index<6>, v ? std::move(v) : std::make_shared<TProprietes>()) {}

// TypeProp is the index of the active alternative, so filling alternative 9 is what makes the
// value a tvTDateTime.
TypeValeurProp TypeValeurProp::DateTime(TDateTime v) {
  TypeValeurProp r;
  r.FValeur.emplace<9>(v);
  return r;
}

TypeValeurProp TypeValeurProp::Blob(const QByteArray& octets) {
  TypeValeurProp r;
  r.FValeur.emplace<8>(octets);
  return r;
}

TypeValeurProp TypeValeurProp::BlobDepuisFlux(QIODevice& flux) { return Blob(flux.readAll()); }

// The size is brought into 0..32 before the copy: 40 copies 32 bytes, and -1 copies none and does
// not touch the pointer. Bytes not copied stay zero, so sets stored with different sizes compare
// equal when they hold the same elements.
TypeValeurProp TypeValeurProp::Set(int taille, const void* ensemble) {
  TypeByteSet s;
  const int n = std::clamp(taille, 0, int(s.Octets.size()));
  if (n > 0) std::memcpy(s.Octets.data(), ensemble, size_t(n));
  return TypeValeurProp(s);
}

// The values 7 and 9 become "_0" = 7 and "_1" = 9. The names are distinct, so Ajouter cannot meet
// a duplicate, and an empty list gives an empty sub-tree.
TypeValeurProp TypeValeurProp::Integers(const QList<int32_t>& valeurs) {
  auto props = std::make_shared<TProprietes>();
  for (int i = 0; i < valeurs.size(); ++i) props->Ajouter(NomIndice(i), valeurs[i]);
  return TypeValeurProp(std::move(props));
}

TypeValeurProp TypeValeurProp::Strings(const QStringList& valeurs) {
  auto props = std::make_shared<TProprietes>();
  for (int i = 0; i < valeurs.size(); ++i) props->Ajouter(NomIndice(i), valeurs[i]);
  return TypeValeurProp(std::move(props));
}

// Reading an integer with AsString gives "Type mismatch : 4 attendu 0 trouvé".
void TypeValeurProp::Incompatible(TypeTypeProp attendu) const {
  throw EExceptionProprieteTypeMismatch(
      Format(ChargerChaine(Proprietes_RS_TypeMismatch), {Ordinal(attendu), Ordinal(TypeProp())}));
}

// These readers never convert between kinds, even where the number would fit: a value stored as
// int32_t raises when read with AsInt64 or AsCardinal.
int32_t TypeValeurProp::AsInteger() const { return Lire<TypeTypeProp::tvInteger>(); }
uint32_t TypeValeurProp::AsCardinal() const { return Lire<TypeTypeProp::tvCardinal>(); }
int64_t TypeValeurProp::AsInt64() const { return Lire<TypeTypeProp::tvInt64>(); }
long double TypeValeurProp::AsExtended() const { return Lire<TypeTypeProp::tvExtended>(); }
TDateTime TypeValeurProp::AsDateTime() const { return Lire<TypeTypeProp::tvTDateTime>(); }
QString TypeValeurProp::AsString() const { return Lire<TypeTypeProp::tvString>(); }
bool TypeValeurProp::AsBoolean() const { return Lire<TypeTypeProp::tvBoolean>(); }
std::shared_ptr<TProprietes> TypeValeurProp::AsProprietes() const { return Lire<TypeTypeProp::tvProprietes>(); }
TypeByteSet TypeValeurProp::AsSet() const { return Lire<TypeTypeProp::tvSet>(); }
QByteArray TypeValeurProp::AsBlob() const { return Lire<TypeTypeProp::tvBlob>(); }

QList<int32_t> TypeValeurProp::AsIntegers() const {
  // Lire returns a reference to the pointer inside this value, so the sub-tree stays alive for as
  // long as this value does.
  const TProprietes& props = *Lire<TypeTypeProp::tvProprietes>();
  QList<int32_t> r;
  r.reserve(props.NbProprietes());
  // The count sets which names are asked for. A sub-tree holding "_0" and "x" raises on the
  // missing "_1", and an element of another kind raises the type mismatch.
  for (int i = 0; i < props.NbProprietes(); ++i) r.append(props.GetAvecException(NomIndice(i)).AsInteger());
  return r;
}

QStringList TypeValeurProp::AsStrings() const {
  const TProprietes& props = *Lire<TypeTypeProp::tvProprietes>();
  QStringList r;
  r.reserve(props.NbProprietes());
  for (int i = 0; i < props.NbProprietes(); ++i) r.append(props.GetAvecException(NomIndice(i)).AsString());
  return r;
}

// Sub-trees are compared by identity, so the result of CreerCopie is not equal to its source even
// when the contents match. Values of different kinds are never equal: the int32_t 1 differs from
// the int64_t 1.
bool operator==(const TypeValeurProp& a, const TypeValeurProp& b) {
  if (a.TypeProp() != b.TypeProp()) return false;
  switch (a.TypeProp()) {
    case TypeTypeProp::tvExtended:
      return ComparerReelsAvecTolerance(double(a.AsExtended()), double(b.AsExtended()), ToleranceExtended) == 0;
    case TypeTypeProp::tvString: return ComparerTexteUtilisateur(a.AsString(), b.AsString(), false) == 0;
    case TypeTypeProp::tvProprietes: return a.AsProprietes().get() == b.AsProprietes().get();
    default: return a.FValeur == b.FValeur;
  }
}

// ---------------------------------------------------------------- TEnumerateurProprietes

TEnumerateurProprietes::TEnumerateurProprietes(const TProprietes& props) { FPile.append({&props, -1, QString()}); }

// Each level remembers its position, so the walk resumes in the parent once a sub-tree is
// finished. For {a = 1, b = {c = 2}, d = {}} the first call stops on "a", the second enters b and
// stops on "b.c", and the third leaves b, enters and leaves d, and returns false.
bool TEnumerateurProprietes::MoveNext() {
  while (!FPile.isEmpty()) {
    TNiveau& niveau = FPile.last();
    // Positions start at -1, so the same step reaches the first entry of a new level and passes
    // over a sub-tree whose walk has just ended.
    ++niveau.Indice;
    if (niveau.Indice >= niveau.Props->NbProprietes()) {
      // GetCurrent reads the last level without testing for an empty stack, so the root must never
      // be popped.
      if (FPile.size() == 1) return false;  // the root stays, exhausted
      FPile.removeLast();
      continue;
    }
    const auto& entree = niveau.Props->FProps[niveau.Indice];
    if (entree.Valeur.TypeProp() != TypeTypeProp::tvProprietes) return true;
    // The prefix is built before the append, which may move the stack's storage and leave niveau
    // dangling; the next turn of the loop fetches the level again. The entry itself lies in the
    // tree and is not affected.
    const QString prefixe = niveau.Prefixe + entree.Nom + Separateur;
    FPile.append({entree.Valeur.AsProprietes().get(), -1, prefixe});
  }
  return false;
}

TypeCoupleEnumere TEnumerateurProprietes::GetCurrent() const {
  const TNiveau& niveau = FPile.last();
  // Raises before the first MoveNext, when the position is still -1, and after the last one, when
  // it is past the end.
  if (niveau.Indice < 0 || niveau.Indice >= niveau.Props->NbProprietes())
    throw EExceptionProprieteInexistante(Format(ChargerChaine(Proprietes_RS_IndexHorsLimites), {niveau.Indice}));
  const auto& entree = niveau.Props->FProps[niveau.Indice];
  return {niveau.Prefixe + entree.Nom, entree.Valeur};
}

// ---------------------------------------------------------------- TProprietes

TProprietes::TProprietes() = default;
TProprietes::~TProprietes() = default;

// Drops only this tree's hold on its sub-trees; one that a caller still holds lives on with its
// contents.
void TProprietes::Vider() { FProps.clear(); }

// Entries are appended in the order they already have, so the copy is sorted without any search.
// Sub-trees need a copy of their own because copying the value alone would share the object.
std::shared_ptr<TProprietes> TProprietes::CreerCopie() const {
  auto copie = std::make_shared<TProprietes>();
  copie->FProps.reserve(FProps.size());
  for (const TEntree& e : FProps) {
    if (e.Valeur.TypeProp() == TypeTypeProp::tvProprietes)
      copie->FProps.append(TEntree{e.Nom, TypeValeurProp(e.Valeur.AsProprietes()->CreerCopie())});
    else copie->FProps.append(e);  // blocks are copied on write
  }
  return copie;
}

// Sets index in both cases: to the entry when found, otherwise to the place where the name must be
// inserted to keep the order. With "a" and "C" stored, "B" gives false and 1. The search must
// compare exactly as the list is sorted, case ignored, or bisection would miss names.
bool TProprietes::Chercher(const QString& nom, int& index) const {
  const auto place = std::lower_bound(FProps.cbegin(), FProps.cend(), nom, [](const TEntree& e, const QString& n) {
    return ComparerTexteUtilisateur(e.Nom, n, true) < 0;
  });
  index = int(place - FProps.cbegin());
  return place != FProps.cend() && ComparerTexteUtilisateur(place->Nom, nom, true) == 0;
}

// A failure leaves the tree unchanged. The path is checked first, and once a sub-tree has been
// created every later name is missing as well, so neither the duplicate error nor the wrong-kind
// error can follow a creation.
void TProprietes::SetValeur(const QString& chemin, TypeValeurProp valeur, bool modifiable) {
  VerifierChemin(chemin);
  TProprietes* props = this;
  QString nom, reste = chemin;
  for (;;) {
    const QString courant = reste;
    DecouperChemin(courant, nom, reste);
    int index = 0;
    const bool existe = props->Chercher(nom, index);
    if (reste.isEmpty()) {
      if (existe && !modifiable) throw EListError(ChargerChaine(Proprietes_RS_Doublons));
      // Only the value is replaced: the entry keeps its place and the spelling under which the
      // name was first stored.
      if (existe) props->FProps[index].Valeur = std::move(valeur);
      else props->FProps.insert(index, TEntree{nom, std::move(valeur)});
      return;
    }
    if (existe) {
      const TypeValeurProp& v = props->FProps[index].Valeur;
      if (v.TypeProp() != TypeTypeProp::tvProprietes)
        SousProprieteInvalide(v.TypeProp(), Proprietes_RS_PathInvalideSansAccent);
      // The temporary shared pointer ends here; the entry in the parent keeps the sub-tree alive.
      props = v.AsProprietes().get();
    } else {
      auto sousArbre = std::make_shared<TProprietes>();
      // The insertion shares ownership with the new entry, so the raw pointer taken next stays
      // valid after the local pointer is gone.
      props->FProps.insert(index, TEntree{nom, TypeValeurProp(sousArbre)});
      props = sousArbre.get();
    }
  }
}

void TProprietes::AjouterIntegers(const QString& chemin, const QList<int32_t>& valeurs) {
  Ajouter(chemin, TypeValeurProp::Integers(valeurs));
}
void TProprietes::AjouterStrings(const QString& chemin, const QStringList& valeurs) {
  Ajouter(chemin, TypeValeurProp::Strings(valeurs));
}
void TProprietes::AjouterSet(const QString& chemin, const void* ensemble, int taille) {
  // The size and the pointer change places between the two calls.
  Ajouter(chemin, TypeValeurProp::Set(taille, ensemble));
}
void TProprietes::AjouterBlob(const QString& chemin, const void* octets, int taille) {
  // QByteArray takes a negative size to mean text ending in a zero byte and would measure it, so
  // the size is raised to 0 first. The bytes are copied, and the caller's buffer may go
  // afterwards.
  Ajouter(chemin, TypeValeurProp::Blob(QByteArray(static_cast<const char*>(octets), std::max(taille, 0))));
}
void TProprietes::AjouterBlob(const QString& chemin, QIODevice& flux) {
  // The device is read before the path is examined, so its position has moved even when Ajouter
  // then raises.
  Ajouter(chemin, TypeValeurProp::BlobDepuisFlux(flux));
}
void TProprietes::AffecterIntegers(const QString& chemin, const QList<int32_t>& valeurs) {
  Affecter(chemin, TypeValeurProp::Integers(valeurs));
}
void TProprietes::AffecterStrings(const QString& chemin, const QStringList& valeurs) {
  Affecter(chemin, TypeValeurProp::Strings(valeurs));
}
void TProprietes::AffecterSet(const QString& chemin, const void* ensemble, int taille) {
  Affecter(chemin, TypeValeurProp::Set(taille, ensemble));
}
void TProprietes::AffecterBlob(const QString& chemin, const void* octets, int taille) {
  Affecter(chemin, TypeValeurProp::Blob(QByteArray(static_cast<const char*>(octets), std::max(taille, 0))));
}
void TProprietes::AffecterBlob(const QString& chemin, QIODevice& flux) {
  Affecter(chemin, TypeValeurProp::BlobDepuisFlux(flux));
}

// When it returns false, valeur is untouched. The separator is checked only as far as the descent
// goes: "a..b" gives false when "a" is missing and raises when "a" is a sub-tree. A path that goes
// through a value which is not a sub-tree raises instead of counting as absent.
bool TProprietes::ChercherValeur(const QString& chemin, TypeValeurProp& valeur) const {
  const TProprietes* props = this;
  QString nom, reste = chemin;
  for (;;) {
    const QString courant = reste;
    DecouperChemin(courant, nom, reste);
    int index = 0;
    if (!props->Chercher(nom, index)) return false;
    const TypeValeurProp& v = props->FProps[index].Valeur;
    if (reste.isEmpty()) {
      valeur = v;
      return true;
    }
    if (v.TypeProp() != TypeTypeProp::tvProprietes) SousProprieteInvalide(v.TypeProp(), Proprietes_RS_PathInvalide);
    props = v.AsProprietes().get();
  }
}

// The default stands in only for a missing path; a stored value of another kind raises, here and
// in the readers that follow.
int32_t TProprietes::Get(const QString& chemin, int32_t defaut) const {
  TypeValeurProp v;
  return ChercherValeur(chemin, v) ? v.AsInteger() : defaut;
}
uint32_t TProprietes::Get(const QString& chemin, uint32_t defaut) const {
  TypeValeurProp v;
  return ChercherValeur(chemin, v) ? v.AsCardinal() : defaut;
}
int64_t TProprietes::Get(const QString& chemin, int64_t defaut) const {
  TypeValeurProp v;
  return ChercherValeur(chemin, v) ? v.AsInt64() : defaut;
}
long double TProprietes::Get(const QString& chemin, long double defaut) const {
  TypeValeurProp v;
  return ChercherValeur(chemin, v) ? v.AsExtended() : defaut;
}
QString TProprietes::Get(const QString& chemin, const QString& defaut) const {
  TypeValeurProp v;
  return ChercherValeur(chemin, v) ? v.AsString() : defaut;
}
bool TProprietes::Get(const QString& chemin, bool defaut) const {
  TypeValeurProp v;
  return ChercherValeur(chemin, v) ? v.AsBoolean() : defaut;
}
TDateTime TProprietes::GetDateTime(const QString& chemin, TDateTime defaut) const {
  TypeValeurProp v;
  return ChercherValeur(chemin, v) ? v.AsDateTime() : defaut;
}
std::shared_ptr<TProprietes> TProprietes::GetProprietes(const QString& chemin,
                                                        std::shared_ptr<TProprietes> defaut) const {
  TypeValeurProp v;
  // The result is the stored object and not a copy; CreerCopie gives an independent one.
  return ChercherValeur(chemin, v) ? v.AsProprietes() : defaut;
}
QList<int32_t> TProprietes::GetIntegers(const QString& chemin, const QList<int32_t>& defauts) const {
  TypeValeurProp v;
  return ChercherValeur(chemin, v) ? v.AsIntegers() : defauts;
}
QStringList TProprietes::GetStrings(const QString& chemin, const QStringList& defauts) const {
  TypeValeurProp v;
  return ChercherValeur(chemin, v) ? v.AsStrings() : defauts;
}

// On false the buffer is left as it was; when taille is above 32, the bytes past the 32nd are not
// written.
bool TProprietes::GetSet(const QString& chemin, void* ensemble, int taille) const {
  TypeValeurProp v;
  if (!ChercherValeur(chemin, v)) return false;
  const TypeByteSet s = v.AsSet();
  const int n = std::clamp(taille, 0, int(s.Octets.size()));
  if (n > 0) std::memcpy(ensemble, s.Octets.data(), size_t(n));
  return true;
}

QByteArray TProprietes::GetBlob(const QString& chemin) const {
  TypeValeurProp v;
  // An absent path and an empty block give the same result; ProprieteExiste tells them apart.
  return ChercherValeur(chemin, v) ? v.AsBlob() : QByteArray();
}

void TProprietes::BlobToStream(const QString& chemin, QIODevice& cible) const {
  TypeValeurProp v;
  // Without a value the device is neither written nor rewound.
  if (!ChercherValeur(chemin, v)) return;
  cible.write(v.AsBlob());
  cible.seek(0);
}

TypeValeurProp TProprietes::GetAvecException(const QString& chemin) const {
  TypeValeurProp v;
  if (!ChercherValeur(chemin, v))
    throw EExceptionProprieteInexistante(Format(ChargerChaine(Proprietes_RS_ProprieteNonTrouvee), {chemin}));
  return v;
}

bool TProprietes::ProprieteExiste(const QString& chemin) const {
  TypeValeurProp v;
  return ChercherValeur(chemin, v);
}

// Works by recursion, so that each level can look at its own sub-tree after the removal below it.
// With supprimerVides, removing "a.b.c" when c is alone in b and b alone in a takes away c, then
// b, then a; without it, the empty "a.b" remains.
bool TProprietes::Supprimer(const QString& chemin, bool supprimerVides) {
  QString nom, reste;
  DecouperChemin(chemin, nom, reste);
  int index = 0;
  if (!Chercher(nom, index)) return false;
  if (reste.isEmpty()) {
    FProps.removeAt(index);
    return true;
  }
  const TypeValeurProp& v = FProps[index].Valeur;
  // Here a value in the middle of the path that is not a sub-tree counts as absent, where
  // ChercherValeur raises.
  if (v.TypeProp() != TypeTypeProp::tvProprietes) return false;
  TProprietes& sousArbre = *v.AsProprietes();
  if (!sousArbre.Supprimer(reste, supprimerVides)) return false;
  // This may destroy the sub-tree that sousArbre refers to, so nothing may use it afterwards.
  if (supprimerVides && sousArbre.NbProprietes() == 0) FProps.removeAt(index);
  return true;
}

std::shared_ptr<TProprietes> TProprietes::DetacherSousPropriete(const QString& chemin) {
  QString nom, reste;
  DecouperChemin(chemin, nom, reste);
  int index = 0;
  if (!Chercher(nom, index)) return nullptr;
  // A copy, not a reference: it holds the sub-tree independently of the entry.
  const TypeValeurProp v = FProps[index].Valeur;
  if (!reste.isEmpty()) {
    if (v.TypeProp() != TypeTypeProp::tvProprietes) SousProprieteInvalide(v.TypeProp(), Proprietes_RS_PathInvalide);
    return v.AsProprietes()->DetacherSousPropriete(reste);
  }
  // Only a sub-tree is detached: anything else raises and stays.
  std::shared_ptr<TProprietes> sousArbre = v.AsProprietes();
  // Removed only once AsProprietes has succeeded, so a value of another kind stays in place.
  // Parents left empty are not removed.
  FProps.removeAt(index);
  return sousArbre;
}

// Counts direct entries, sub-trees included, unlike GetFeuilleNumero. Both outputs are written
// only after the range check.
void TProprietes::GetPropNumero(int numero, QString& nom, TypeValeurProp& valeur) const {
  if (numero < 0 || numero >= FProps.size())
    throw EExceptionProprieteInexistante(Format(ChargerChaine(Proprietes_RS_IndexHorsLimites), {numero}));
  nom = FProps[numero].Nom;
  valeur = FProps[numero].Valeur;
}

QStringList TProprietes::CheminsFeuilles() const {
  QStringList chemins;
  TEnumerateurProprietes e(*this);
  while (e.MoveNext()) chemins.append(e.GetCurrent().PathProp);
  return chemins;
}

// Walks from the first leaf at every call, so visiting all leaves this way takes quadratic time;
// an enumerator does it in one pass. A negative number never enters the loop and raises.
TypeCoupleEnumere TProprietes::GetFeuilleNumero(int numero) const {
  TEnumerateurProprietes e(*this);
  for (int i = 0; numero >= 0 && e.MoveNext(); ++i)
    if (i == numero) return e.GetCurrent();
  throw EExceptionProprieteInexistante(Format(ChargerChaine(Proprietes_RS_IndexHorsLimites), {numero}));
}

// With {a.x = 1} here and {a.x = 5, b = 2} in the source, a.x becomes 5 and b is not added; with
// purging, the source keeps only {b = 2}.
void TProprietes::Update(TProprietes& source, bool purgerSource) {
  // The paths are taken first: a value that replaces a leaf may be a sub-tree.
  for (const QString& chemin : CheminsFeuilles()) {
    TypeValeurProp v;
    if (!source.ChercherValeur(chemin, v)) continue;
    // A sub-tree is copied, so that the two trees never share one.
    if (v.TypeProp() == TypeTypeProp::tvProprietes) v = TypeValeurProp(v.AsProprietes()->CreerCopie());
    // The path is known to exist, so this replaces the value, and the kind becomes that of the
    // source.
    Affecter(chemin, std::move(v));
    // Emptied sub-trees go too, otherwise they would remain among the values this tree does not
    // know.
    if (purgerSource) source.Supprimer(chemin, true);
  }
}

// The variable serves as its own default, so reading a missing path leaves it unchanged. Writing
// uses Ajouter, so writing the same path twice raises EListError. The overloads below follow the
// same pattern.
void TProprietes::Lier(const QString& chemin, int32_t& valeur, TypeSensLiaison sens) {
  if (sens == TypeSensLiaison::sLire) valeur = Get(chemin, valeur);
  else Ajouter(chemin, valeur);
}
void TProprietes::Lier(const QString& chemin, uint32_t& valeur, TypeSensLiaison sens) {
  if (sens == TypeSensLiaison::sLire) valeur = Get(chemin, valeur);
  else Ajouter(chemin, valeur);
}
void TProprietes::Lier(const QString& chemin, int64_t& valeur, TypeSensLiaison sens) {
  if (sens == TypeSensLiaison::sLire) valeur = Get(chemin, valeur);
  else Ajouter(chemin, valeur);
}
void TProprietes::Lier(const QString& chemin, long double& valeur, TypeSensLiaison sens) {
  if (sens == TypeSensLiaison::sLire) valeur = Get(chemin, valeur);
  else Ajouter(chemin, valeur);
}
void TProprietes::Lier(const QString& chemin, QString& valeur, TypeSensLiaison sens) {
  if (sens == TypeSensLiaison::sLire) valeur = Get(chemin, valeur);
  else Ajouter(chemin, valeur);
}
void TProprietes::Lier(const QString& chemin, bool& valeur, TypeSensLiaison sens) {
  if (sens == TypeSensLiaison::sLire) valeur = Get(chemin, valeur);
  else Ajouter(chemin, valeur);
}
// In both directions the variable and the tree end up sharing one sub-tree. Writing a null pointer
// stores an empty sub-tree while the variable stays null.
void TProprietes::Lier(const QString& chemin, std::shared_ptr<TProprietes>& valeur, TypeSensLiaison sens) {
  if (sens == TypeSensLiaison::sLire) valeur = GetProprietes(chemin, valeur);
  else Ajouter(chemin, TypeValeurProp(valeur));
}
void TProprietes::Lier(const QString& chemin, QList<int32_t>& valeurs, TypeSensLiaison sens) {
  if (sens == TypeSensLiaison::sLire) valeurs = GetIntegers(chemin, valeurs);
  else AjouterIntegers(chemin, valeurs);
}
void TProprietes::Lier(const QString& chemin, QStringList& valeurs, TypeSensLiaison sens) {
  if (sens == TypeSensLiaison::sLire) valeurs = GetStrings(chemin, valeurs);
  else AjouterStrings(chemin, valeurs);
}
// The date needs its named constructor: a plain double converts equally well to several of the
// value's constructors, and the call would be ambiguous.
void TProprietes::LierDateTime(const QString& chemin, TDateTime& valeur, TypeSensLiaison sens) {
  if (sens == TypeSensLiaison::sLire) valeur = GetDateTime(chemin, valeur);
  else Ajouter(chemin, TypeValeurProp::DateTime(valeur));
}

// A stored 300 reads back as 44 and -1 as 255. With no stored value the byte is unchanged, which
// lets LierEnum copy it back in every case.
void TProprietes::LierOctet(const QString& chemin, uint8_t& valeur, TypeSensLiaison sens) {
  if (sens == TypeSensLiaison::sEcrire) {
    Ajouter(chemin, int32_t(valeur));
    return;
  }
  TypeValeurProp v;
  if (!ChercherValeur(chemin, v)) return;
  valeur = v.AsByte();
}

void TProprietes::LierSet(const QString& chemin, void* ensemble, TypeSensLiaison sens, int taille) {
  if (sens == TypeSensLiaison::sLire) GetSet(chemin, ensemble, taille);
  else AjouterSet(chemin, ensemble, taille);
}

// Writing goes through Affecter, so an existing block is replaced where the other bindings raise.
// It takes the bytes from the device's current position, and reading leaves the device at its
// start.
void TProprietes::LierBlob(const QString& chemin, QIODevice& flux, TypeSensLiaison sens) {
  if (sens == TypeSensLiaison::sLire) BlobToStream(chemin, flux);
  else AffecterBlob(chemin, flux);
}

// ---------------------------------------------------------------- TSauvegardeur

int TSauvegardeur::MettreAJour(TProprietes& reference, TProprietes* inconnues) {
  TProprietes temporaire;
  TProprietes& lues = inconnues ? *inconnues : temporaire;
  // Done before reading, so if Lire raises, the caller's tree of unknown values has already been
  // emptied, while the reference tree has not been touched.
  lues.Vider();
  const int resultat = Lire(lues);
  // Purging matters only when the caller keeps the tree; the temporary one is dropped on return.
  reference.Update(lues, inconnues != nullptr);
  return resultat;
}
