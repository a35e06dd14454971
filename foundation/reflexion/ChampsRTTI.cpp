/*
 * Flattens a record's type description into a list of named fields, then uses that list to
 * compare, print and order raw records. CreerInfosChamps walks the type recursively, adding each
 * parent before its children. Each field carries the comparer, serialiser and text form found for
 * its type. TComparateurChamps picks fields by name or pointer and chains their comparers into a
 * sort order. Field objects belong to TInfosChamps, and the comparers keep plain pointers to them,
 * so the list must outlive them.
 */
#include "foundation/reflexion/ChampsRTTI.h"

#include <cstring>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/reflexion/ServicesTypes.h"

RESOURCESTRING(ChampsRTTI_RS_ChampInexistant_S,
               "Erreur lors de la création de l'index : Champ \"%s\" inexistant ou infos RTTI non renseignées ! : ");
RESOURCESTRING(ChampsRTTI_RS_PasDeComparateur_S,
               "Erreur lors de la création de l'index : par de comparateur pour le champ \"%s\"");

namespace {

const QString TexteInvalide = QStringLiteral("<Invalide, exception dans TInfoChamp.StrContenuChamp>");
const QString TexteInexistant = QStringLiteral("<>");

bool ValeursDifferentes(const TTypeInfo* type, const void* a, const void* b, std::size_t tailleNative);

// The native step serves both to move from one element to the next and as the byte size to compare
// when the element has no type.
bool ElementsDifferents(const TTypeInfo* element, const char* a, const char* b, std::size_t pas, qsizetype nombre) {
  for (qsizetype i = 0; i < nombre; ++i)
    if (ValeursDifferentes(element, a + i * qsizetype(pas), b + i * qsizetype(pas), pas)) return true;
  return false;
}

// Compares by content where bytes would mislead: strings by text, dynamic arrays by length and
// then elements, records field by field so that padding between fields does not count. The
// remaining kinds are compared as raw memory.
bool ValeursDifferentes(const TTypeInfo* type, const void* a, const void* b, std::size_t tailleNative) {
  if (!type) return std::memcmp(a, b, tailleNative) != 0;
  switch (type->Kind) {
    case TTypeKind::tkUString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString: return *static_cast<const QString*>(a) != *static_cast<const QString*>(b);
    case TTypeKind::tkRecord:
      for (const TChampEnregistrement& c : type->Champs)
        if (ValeursDifferentes(c.Type, static_cast<const char*>(a) + c.OffsetNatif,
                               static_cast<const char*>(b) + c.OffsetNatif, c.TailleNative))
          return true;
      return false;
    case TTypeKind::tkArray:
      return ElementsDifferents(type->TypeElement, static_cast<const char*>(a), static_cast<const char*>(b),
                                type->PasNatif, type->NombreElements);
    case TTypeKind::tkDynArray: {
      const TAccesTableauDynamique* acces = type->TableauDynamique;
      const qsizetype n = acces->Longueur(a);
      // Different lengths settle the answer before any element is read, so the loop below stays
      // within both arrays.
      if (n != acces->Longueur(b)) return true;
      void* ta = const_cast<void*>(a);
      void* tb = const_cast<void*>(b);
      const std::size_t taille = type->TypeElement ? type->TypeElement->TailleNative : 0;
      for (qsizetype i = 0; i < n; ++i)
        if (ValeursDifferentes(type->TypeElement, acces->Element(ta, i), acces->Element(tb, i), taille)) return true;
      return false;
    }
    default: return std::memcmp(a, b, type->TailleNative) != 0;
  }
}

void AjouterChampsEnregistrement(TInfosChamps& infos, TInfoChamp* parent, const TTypeInfo* type, int32_t base,
                                 std::size_t baseNatif, const QString& prefixe);

// Adds one field, then whatever can be named inside it. Two positions advance side by side:
// offset, from the type description, which is kept for display, and offsetNatif, which locates the
// value in memory.
void AjouterChamp(TInfosChamps& infos, TInfoChamp* parent, const TTypeInfo* type, int32_t taille, int32_t offset,
                  std::size_t offsetNatif, std::size_t tailleNative, const QString& nom) {
  TInfoChamp* champ =
      infos.Ajouter(std::make_unique<TInfoChamp>(parent, type, taille, offset, offsetNatif, tailleNative, nom));
  if (!type) return;
  if (type->Kind == TTypeKind::tkRecord) {
    // Nested fields get dotted names: a field B in a record field A is listed as "A.B", after "A"
    // itself.
    AjouterChampsEnregistrement(infos, champ, type, offset, offsetNatif, nom + QLatin1Char('.'));
    return;
  }
  const TTypeInfo* index = type->TypeIndex;
  // Only an array indexed by an enumeration is expanded, since its elements can be named after the
  // enumeration's values; other arrays stay a single field.
  if (type->Kind == TTypeKind::tkArray && index && index->Kind == TTypeKind::tkEnumeration) {
    champ->SetValeursEnum(index->NomsValeurs);
    const TTypeInfo* element = type->TypeElement;
    const int32_t tailleElement = element ? element->Taille : -1;
    for (qsizetype j = 0; j < index->NomsValeurs.size(); ++j) {
      const QString nomElement = nom + QLatin1Char('[') + index->NomsValeurs.at(j) + QLatin1Char(']');
      // With the array at offset 8 and elements of size 4, the element of index 2 is at 16. An
      // element without type has size -1, which is raised to 0 here so that the offset does not go
      // backwards.
      const int32_t offsetElement = offset + int32_t(j) * std::max(tailleElement, 0);
      const std::size_t natifElement = offsetNatif + std::size_t(j) * type->PasNatif;
      TInfoChamp* e = infos.Ajouter(std::make_unique<TInfoChamp>(
          champ, element, element ? tailleElement : -1, offsetElement, natifElement, type->PasNatif, nomElement));
      // Goes one level down for record elements and does nothing for other kinds, so an array
      // inside an array is not expanded.
      AjouterChampsEnregistrement(infos, e, element, offsetElement, natifElement, nomElement + QLatin1Char('.'));
    }
  }
}

void AjouterChampsEnregistrement(TInfosChamps& infos, TInfoChamp* parent, const TTypeInfo* type, int32_t base,
                                 std::size_t baseNatif, const QString& prefixe) {
  // This guard lets callers pass any element type, or none, without checking it first.
  if (!type || type->Kind != TTypeKind::tkRecord) return;
  for (const TChampEnregistrement& c : type->Champs)
    AjouterChamp(infos, parent, c.Type, c.Type ? c.Type->Taille : -1, base + c.Offset, baseNatif + c.OffsetNatif,
                 c.TailleNative, prefixe + c.Nom);
}

}  // namespace

// --- TInfoChamp ------------------------------------------------------------------

TInfoChamp::TInfoChamp(TInfoChamp* parent, const TTypeInfo* type, int32_t taille, int32_t offset,
                       std::size_t offsetNatif, std::size_t tailleNative, QString nom)
    : FNomChamp(std::move(nom)),
      FParent(parent),
      FOffset(offset),
      FSize(type ? taille : -1),
      FOffsetNatif(offsetNatif),
      FTailleNative(tailleNative),
      FTypeInfo(type),
      FTypeKind(type ? type->Kind : TTypeKind::tkUnknown),
      FComparateur(ComparateurDuType(type, FSize)),
      FSerialiseur(SerialiseurDuType(type, FSize)),
      FStringRepr(StringReprDuType(type, FSize)) {}

// Looks at all the ancestors, not just the nearest one, because a text form at any level already
// covers what lies below it.
bool TInfoChamp::Parent_Has_Repr() const {
  for (const TInfoChamp* p = FParent; p; p = p->FParent)
    if (p->FStringRepr) return true;
  return false;
}

// Prefers the type's own text form over the generic one. Exceptions are replaced by a fixed text,
// so one unreadable value does not interrupt a whole listing.
QString TInfoChamp::StrContenuChamp(const void* data) const {
  try {
    if (FStringRepr) return FStringRepr->ToStringRepr(Adresse(data));
    return TexteValeur(Adresse(data), FTypeInfo);
  } catch (...) {
    return TexteInvalide;
  }
}

QString TInfoChamp::ToString() const {
  return FNomChamp + QStringLiteral(" @") + QString::number(FOffset) + QStringLiteral(" : ") + NomTypeKind(FTypeKind);
}

// --- TInfosChamps ------------------------------------------------------------------

TInfoChamp* TInfosChamps::Ajouter(std::unique_ptr<TInfoChamp> champ) {
  // The plain pointer is taken before the move empties champ. Names are indexed in lower case,
  // which makes lookups insensitive to case.
  TInfoChamp* brut = champ.get();
  FChampsParNom.insert(brut->NomChamp().toLower(), brut);
  FChamps.push_back(std::move(champ));
  return brut;
}

TInfoChamp* TInfosChamps::GetInfoChamp(const QString& nom) const { return FChampsParNom.value(nom.toLower(), nullptr); }

TInfoChamp* GetInfoChamp(const TInfosChamps* infos, const QString& nom) {
  return infos ? infos->GetInfoChamp(nom) : nullptr;
}

// Expands the first "[*]" of a name over the values of the enumeration that indexes the array:
// with values X and Y, "T[*].C" gives the fields "T[X].C" and "T[Y].C". An unknown array, or one
// without such values, gives an empty list.
QList<TInfoChamp*> TInfosChamps::GetChamps(const QString& nom) const {
  const QString joker = QStringLiteral("[*]");
  const qsizetype position = nom.indexOf(joker);
  // Without a wildcard the list has exactly one entry, which is null when the name is unknown;
  // callers must test it.
  if (position < 0) return {GetInfoChamp(nom)};
  const TInfoChamp* tableau = GetInfoChamp(nom.left(position));
  if (!tableau || tableau->ValeursEnum().isEmpty()) return {};
  QList<TInfoChamp*> champs;
  for (const QString& valeur : tableau->ValeursEnum()) {
    QString nomElement = nom;
    nomElement.replace(position, joker.size(), QLatin1Char('[') + valeur + QLatin1Char(']'));
    champs << GetInfoChamp(nomElement);
  }
  return champs;
}

QList<TInfoChamp*> TInfosChamps::GetListeChamps() const {
  QList<TInfoChamp*> liste;
  for (const auto& c : FChamps) liste << c.get();
  return liste;
}

// Parents and children are separate entries, so a change in "A.B" reports "A" as well as "A.B".
QList<TInfoChamp*> TInfosChamps::CompareContenus(const void* contenu1, const void* contenu2) const {
  QList<TInfoChamp*> differents;
  for (const auto& c : FChamps) {
    // A negative size marks a field without a type description, which is left out of the
    // comparison.
    if (c->Size() < 0) continue;
    if (ValeursDifferentes(c->TypeInfo(), c->Adresse(contenu1), c->Adresse(contenu2), c->TailleNative()))
      differents << c.get();
  }
  return differents;
}

QStringList TInfosChamps::StrContenu(const void* data, bool avecNomChamp) const {
  QStringList textes;
  for (const auto& c : FChamps)
    textes << (avecNomChamp ? c->NomChamp() + QLatin1Char(':') + c->StrContenuChamp(data) : c->StrContenuChamp(data));
  return textes;
}

// Outside raw mode, a record without a text form gives way to its fields, while fields below a
// parent that has one are dropped, since the parent's text stands for them.
bool TInfosChamps::Selectionne(const TInfoChamp* champ, TypeModeFiltreChamps filtre) {
  if (filtre == TypeModeFiltreChamps::mfRaw) return true;
  return !champ->Parent_Has_Repr() && (champ->StringRepr() || champ->TypeKind() != TTypeKind::tkRecord);
}

void TInfosChamps::AjouterNomsChamps(TDebugStream& liste, TypeModeFiltreChamps filtre) const {
  for (const auto& c : FChamps)
    if (Selectionne(c.get(), filtre)) liste.AjouterChaine(c->ToString());
}

void TInfosChamps::AjouterStrContenu(TDebugStream& liste, TypeModeFiltreChamps filtre, const void* data) const {
  for (const auto& c : FChamps)
    if (Selectionne(c.get(), filtre)) liste.AjouterChaine(c->StrContenuChamp(data));
}

// Applies the same selection as the names and contents, so the placeholders match them entry for
// entry when there is no record to show.
void TInfosChamps::AjouterContenuInexistant(TDebugStream& liste, TypeModeFiltreChamps filtre) const {
  for (const auto& c : FChamps)
    if (Selectionne(c.get(), filtre)) liste.AjouterChaine(TexteInexistant);
}

QString TInfosChamps::ToString() const {
  QString texte;
  for (const auto& c : FChamps) texte += c->ToString() + QStringLiteral("; ");
  return texte;
}

// A null type, or one that is not a record, gives an empty list rather than an error.
std::unique_ptr<TInfosChamps> CreerInfosChamps(const TTypeInfo* typeEnregistrement) {
  auto infos = std::make_unique<TInfosChamps>();
  AjouterChampsEnregistrement(*infos, nullptr, typeEnregistrement, 0, 0, QString());
  return infos;
}

// --- Comparers on fields ------------------------------------------------------------

int TypeComparateur::AppliquerComparateur(const void* a, const void* b) const {
  if (!FComparateur)
    throw EExceptionErreurCreationIndex(Format(ChargerChaine(ChampsRTTI_RS_PasDeComparateur_S),
                                               {FField ? FField->NomChamp() : QStringLiteral("(nil)")}));
  // Both arguments are the starts of whole records; the native offset leads to the field inside
  // each.
  const int r = FComparateur(static_cast<const char*>(a) + FOffsetNatif, static_cast<const char*>(b) + FOffsetNatif);
  return FInverse ? -r : r;
}

QString TypeComparateur::ToString() const {
  if (!FField) return QStringLiteral("(nil)");
  return (FInverse ? QStringLiteral("!") : QString()) + FField->NomChamp();
}

// Resolves the names once, so that comparing records needs no lookup. A leading "!" reverses the
// order of that field: "N", "!D" sorts by N ascending, then by D descending. An unknown field or
// one without a comparer raises here, before any sorting starts.
TComparateurChamps::TComparateurChamps(const QStringList& noms, const TInfosChamps* infos) {
  FNbChamps = int(noms.size());
  FComparateurs.resize(std::size_t(FNbChamps));
  for (int i = 0; i < FNbChamps; ++i) {
    TypeComparateur& entree = FComparateurs[std::size_t(i)];
    QString nom = noms.at(i);
    if (nom.startsWith(QLatin1Char('!'))) {
      entree.FInverse = true;
      nom.remove(0, 1);
    }
    entree.FField = GetInfoChamp(infos, nom);
    if (!entree.FField) {
      FNbChamps = 0;
      throw EExceptionErreurCreationIndex(Format(ChargerChaine(ChampsRTTI_RS_ChampInexistant_S), {nom}));
    }
    entree.FComparateur = entree.FField->Comparateur();
    entree.FOffset = entree.FField->Offset();
    entree.FOffsetNatif = entree.FField->OffsetNatif();
    if (!entree.FComparateur) {
      FNbChamps = 0;
      throw EExceptionErreurCreationIndex(Format(ChargerChaine(ChampsRTTI_RS_PasDeComparateur_S), {nom}));
    }
  }
}

// Unlike the constructor by names, this one accepts null fields and fields without a comparer.
// They keep their position, and the error comes later, when AppliquerComparateur reaches them.
TComparateurChamps::TComparateurChamps(const QList<TInfoChamp*>& champs) {
  FNbChamps = int(champs.size());
  for (TInfoChamp* c : champs) {
    TypeComparateur entree;
    if (c) {
      entree.FField = c;
      entree.FComparateur = c->Comparateur();
      entree.FOffset = c->Offset();
      entree.FOffsetNatif = c->OffsetNatif();
    }
    FComparateurs.push_back(entree);
  }
}

// The first field that differs decides. A niveau of 0 or less uses all the fields; otherwise it
// limits the comparison to the leading ones: with 3 fields, 2 compares two and 5 still compares
// three.
int TComparateurChamps::ComparerArticles(const void* article1, const void* article2, int niveau) const {
  const int nombre = niveau <= 0 ? FNbChamps : std::min(niveau, FNbChamps);
  for (int i = 0; i < nombre; ++i)
    if (const int r = FComparateurs[std::size_t(i)].AppliquerComparateur(article1, article2)) return r;
  return 0;
}

// Differs from TInfosChamps::CompareContenus in that equality is what the comparers say, not what
// the content shows; it raises on an entry without a comparer.
QList<TInfoChamp*> TComparateurChamps::CompareContenus_(const void* contenu1, const void* contenu2) const {
  QList<TInfoChamp*> differents;
  for (int i = 0; i < FNbChamps; ++i) {
    const TypeComparateur& e = FComparateurs[std::size_t(i)];
    if (e.AppliquerComparateur(contenu1, contenu2) != 0) differents << e.FField;
  }
  return differents;
}

QList<TInfoChamp*> TComparateurChamps::CompareContenusGaranti_(const void* contenu1, const void* contenu2) const {
  QList<TInfoChamp*> differents;
  for (int i = 0; i < FNbChamps; ++i) {
    const TypeComparateur& e = FComparateurs[std::size_t(i)];
    // Entries without a comparer are skipped, so they neither raise nor appear among the
    // differences.
    if (e.FComparateur && e.AppliquerComparateur(contenu1, contenu2) != 0) differents << e.FField;
  }
  return differents;
}

QList<TInfoChamp*> TComparateurChamps::GetChamps() const {
  QList<TInfoChamp*> champs;
  // Keeps the sort order and may contain null entries when the list was built from pointers.
  for (int i = 0; i < FNbChamps; ++i) champs << FComparateurs[std::size_t(i)].FField;
  return champs;
}

QString TComparateurChamps::ToString() const {
  QStringList textes;
  for (int i = 0; i < FNbChamps; ++i) textes << FComparateurs[std::size_t(i)].ToString();
  return QStringLiteral("[") + textes.join(QStringLiteral(", ")) + QStringLiteral("]");
}
