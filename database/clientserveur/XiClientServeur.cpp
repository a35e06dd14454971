/*
 * Keeps tables tied by references consistent. A reference links a field of its owner table to an
 * article of a destination table, by number or by ident; the owner holds it, and the destination
 * keeps a plain pointer to it among its incoming references. Creer and ModifierVerifie check the
 * outgoing references, SupprimerVerifie the incoming ones, and a failed check throws before
 * anything changes. The change then goes to FPersistance when there is one, otherwise straight to
 * the table. Idents are turned into numbers and back through the ident index.
 */
#include "database/clientserveur/XiClientServeur.h"

#include <algorithm>
#include <cstring>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/reflexion/ChampsRTTI.h"
#include "serialisation/options/OptionsLibrairies.h"

RESOURCESTRING(XiCS_RS_ErreurReferencement, "Erreur de référencement");
RESOURCESTRING(XiCS_RS_ModificationChampProtege, "Tentative de modification d'un champ protégé");
RESOURCESTRING(XiCS_RS_ModificationImpossible, "Erreur : modification de l'article impossible");
RESOURCESTRING(XiCS_RS_CreationImpossible, "Erreur : création de l'article impossible");
RESOURCESTRING(XiCS_RS_SuppressionReference, "Tentative de suppression d'un article référencé");
RESOURCESTRING(XiCS_RS_ChampReferenceInconnu_S, "Référence sur un champ inconnu : %1");

namespace {

// Without details the heading stands alone; otherwise it is followed by " : a, b".
QString TexteReferencesXiCS(const QString& entete, const QStringList& textes) {
  QString message = entete;
  if (!textes.isEmpty()) message += QStringLiteral(" :") + QLatin1Char(' ') + textes.join(QStringLiteral(", "));
  return message;
}

// A reference may have no destination, so null gets a name too.
QString NomTableXiCS(const TXi* table) {
  return table ? QString::fromLatin1(table->ClassName()) : QStringLiteral("NIL");
}

}  // namespace

// --- Genres ------------------------------------------------------------------------------

void TAssocParGenreValeurEtTable::Declarer(const TTypeInfo* genre, TXiClientServeur_* table) {
  // A table declared twice for a genre is kept once. Declaration order is preserved because
  // TableDuGenre gives the first one.
  QList<TXiClientServeur_*>& tables = FTables[genre];
  if (!tables.contains(table)) tables.append(table);
}

TXiClientServeur_* TAssocParGenreValeurEtTable::TableDuGenre(const TTypeInfo* genre) const {
  const auto it = FTables.constFind(genre);
  return it == FTables.constEnd() || it->isEmpty() ? nullptr : it->first();
}

QList<TXiClientServeur_*> TAssocParGenreValeurEtTable::TablesDeGenre(const TTypeInfo* genre) const {
  // An unknown genre gives an empty list and adds no entry.
  return FTables.value(genre);
}

// --- Exceptions ---------------------------------------------------------------------------

EExceptionReferencementInvalide::EExceptionReferencementInvalide(QList<TReferencement*> references)
    : FReferences(std::move(references)) {
  // The text is made at once, while the references pointed to are at hand; the exception does not
  // own them.
  QStringList textes;
  for (const TReferencement* r : FReferences) textes << r->ToString();
  SetMessage(TexteReferencesXiCS(ChargerChaine(XiCS_RS_ErreurReferencement), textes));
}

EExceptionModificationIdent::EExceptionModificationIdent() {
  SetMessage(ChargerChaine(XiCS_RS_ModificationChampProtege) + QStringLiteral(" (ident)"));
}

EExceptionModificationImpossible::EExceptionModificationImpossible() {
  SetMessage(ChargerChaine(XiCS_RS_ModificationImpossible));
}

EExceptionCreationImpossible::EExceptionCreationImpossible(const TXi* table) {
  SetMessage(ChargerChaine(XiCS_RS_CreationImpossible) + QStringLiteral("\n\r") + NomTableXiCS(table));
}

EExceptionReferencementArticleSurSuppression::EExceptionReferencementArticleSurSuppression(TXiClientServeur_* table,
                                                                                           uint32_t numero)
    : FTable(table), FNumeroArticle(numero) {
  QStringList textes;
  // Runs the searches of the deletion check again, this time to collect every blocking reference
  // and its article numbers.
  for (TReferencement* r : table->ReferencesEntrantes()) {
    const std::vector<uint32_t> numeros = r->ListeNumerosReferencant(table, numero, true);
    if (numeros.empty()) continue;
    FReferences << r;
    textes << r->ToStringAvecNumeros(numeros);
  }
  QString message = ChargerChaine(XiCS_RS_SuppressionReference);
  // The details are shown only with the debug option, but FReferences is filled in either case.
  if (OptionsLibrairies().debug && !table->ReferencesEntrantes().isEmpty()) {
    message += QStringLiteral(" :");
    if (!textes.isEmpty()) message += QLatin1Char(' ') + textes.join(QStringLiteral(", "));
  }
  SetMessage(message);
}

// --- References ---------------------------------------------------------------------------

TReferencement::~TReferencement() = default;

// Ordinal fields are read through their type, whatever their width. For others at most four bytes
// are copied, and the bytes a shorter field does not fill stay 0.
uint32_t TReferencement::Valeur(const void* enregistrement) const {
  const void* adresse = FChamp->Adresse(enregistrement);
  if (FChamp->TypeInfo() && FChamp->TypeInfo()->EstOrdinal())
    return static_cast<uint32_t>(FChamp->TypeInfo()->LireOrdinal(adresse));
  uint32_t valeur = 0;
  std::memcpy(&valeur, adresse, std::min<std::size_t>(sizeof valeur, FChamp->TailleNative()));
  return valeur;
}

// Compares the raw field values without looking up the destination, so it says nothing of their
// validity.
bool TReferencement::MemeValeur(const void* a, const void* b) { return Valeur(a) == Valeur(b); }

// Articles 3 and 7 are added to the reference's text as [3, 7].
QString TReferencement::ToStringAvecNumeros(const std::vector<uint32_t>& numeros) const {
  QStringList textes;
  for (const uint32_t n : numeros) textes << QString::number(n);
  return ToString() + QLatin1Char('[') + textes.join(QStringLiteral(", ")) + QLatin1Char(']');
}

TImplReferencement::TImplReferencement(TInfoChamp* champ, TXiClientServeur_* owner, bool nullAutorise, bool parIdent)
    : TReferencement(champ, owner), FNullAutorise(nullAutorise), FParIdent(parIdent) {
  // An index already suited to the field is reused; otherwise an internal one is made.
  // ListeNumerosReferencant uses it to find the referencing articles without a scan.
  FIndexRecherche_ = ChercherIndexReference(*owner, {champ});
  if (!FIndexRecherche_) FIndexRecherche_ = CreerIndexInterne(*owner, {champ->NomChamp()});
}

// For example "TA : (par_ident, null_ok) champ -> TB"; the brackets disappear when no flag is set.
QString TImplReferencement::ToString() const {
  QStringList drapeaux;
  if (FParIdent) drapeaux << QStringLiteral("par_ident");
  if (FNullAutorise) drapeaux << QStringLiteral("null_ok");
  QString texte = NomTableXiCS(FOwner) + QStringLiteral(" : ");
  if (!drapeaux.isEmpty()) texte += QLatin1Char('(') + drapeaux.join(QStringLiteral(", ")) + QStringLiteral(") ");
  return texte + FChamp->NomChamp() + QStringLiteral(" -> ") + NomTableDest();
}

TReferencementSimple::TReferencementSimple(TInfoChamp* champ, TXiClientServeur_* owner, TXiClientServeur_* destination,
                                           bool nullAutorise, bool parIdent)
    : TImplReferencement(champ, owner, nullAutorise, parIdent), FTableDest(destination) {}

TReferencementSimple::TReferencementSimple(TInfoChamp* champ, TXiClientServeur_* owner, TXiClientServeur_* destination,
                                           bool nullAutorise)
    : TReferencementSimple(champ, owner, destination, nullAutorise, false) {}

std::unique_ptr<TReferencementSimple> TReferencementSimple::CreateParIdent(TInfoChamp* champ, TXiClientServeur_* owner,
                                                                           TXiClientServeur_* destination,
                                                                           bool nullAutorise) {
  // With this flag the field holds the destination's ident, which has to be converted before any
  // use as an article number.
  return std::unique_ptr<TReferencementSimple>(new TReferencementSimple(champ, owner, destination, nullAutorise, true));
}

QString TReferencementSimple::NomTableDest() const { return NomTableXiCS(FTableDest); }

bool TReferencementSimple::Verifier(const void* enregistrement) {
  // Without a destination table there is nothing to check against, so any value is accepted.
  if (!FTableDest) return true;
  const uint32_t valeur = Valeur(enregistrement);
  // A null reference depends on its own flag or on the owner table's general permission, and never
  // reaches the destination.
  if (valeur == 0) return FNullAutorise || FOwner->NullAutorisePourTous();
  const uint32_t numero = FParIdent ? FTableDest->NumeroParIdent(valeur) : valeur;
  if (numero == 0 || !FTableDest->ArticleExiste(numero)) return false;
  // The forbidden values are article numbers, even for a reference by ident, hence the test after
  // the conversion.
  return std::find(FValsInterdites.begin(), FValsInterdites.end(), numero) == FValsInterdites.end();
}

// The article number referred to, or 0 for a null reference or an unknown ident. By number, the
// value is given as it stands, without checking that the article exists.
uint32_t TReferencementSimple::NumeroReference(const void* enregistrement) {
  const uint32_t valeur = Valeur(enregistrement);
  // By ident, through the destination (the ident is the destination's).
  if (!FParIdent || valeur == 0) return valeur;
  return FTableDest ? FTableDest->NumeroParIdent(valeur) : 0;
}

void TReferencementSimple::Remplacer(void* enregistrement, TFonctionRemplacement fonction, void* data) {
  uint32_t valeur = Valeur(enregistrement);
  // The function receives an article number in both modes, and 0 when the ident is unknown.
  if (FParIdent && valeur != 0) valeur = FTableDest ? FTableDest->NumeroParIdent(valeur) : 0;
  // The result is written as it comes: for a reference by ident, told by the last argument, it has
  // to be an ident.
  const uint32_t nouvelle = fonction(data, FTableDest, valeur, FParIdent);
  void* adresse = static_cast<char*>(enregistrement) + FChamp->OffsetNatif();
  if (FChamp->TypeInfo() && FChamp->TypeInfo()->EstOrdinal()) FChamp->TypeInfo()->EcrireOrdinal(adresse, nouvelle);
  else std::memcpy(adresse, &nouvelle, std::min<std::size_t>(sizeof nouvelle, FChamp->TailleNative()));
}

bool TReferencementSimple::EstAutoReference() { return FTableDest == FOwner; }

void TReferencementSimple::Enregistrer() {
  // Makes the reference known to the destination, whose deletion check goes through its incoming
  // references.
  if (FTableDest) FTableDest->AjouterReferenceEntrante(this);
}

std::vector<uint32_t> TReferencementSimple::ListeNumerosReferencant(TXiClientServeur_* table, uint32_t numero,
                                                                    bool ignorerAutoReferences) {
  // Another table or the number 0 cannot be the target of this reference.
  if (table != FTableDest || !FTableDest || numero == 0) return {};
  uint32_t valeur = numero;
  if (FParIdent) {
    valeur = FTableDest->IdentParNumero(numero);
    // An article without an ident cannot be referred to by ident; searching for 0 would find the
    // null references instead.
    if (valeur == 0) return {};
  }
  // The index searches from a record, so a temporary one is made with just the reference field
  // filled, and given back after the search.
  void* modele = FOwner->AllouerArticleTemporaire();
  void* adresse = static_cast<char*>(modele) + FChamp->OffsetNatif();
  if (FChamp->TypeInfo() && FChamp->TypeInfo()->EstOrdinal()) FChamp->TypeInfo()->EcrireOrdinal(adresse, valeur);
  else std::memcpy(adresse, &valeur, std::min<std::size_t>(sizeof valeur, FChamp->TailleNative()));
  std::vector<uint32_t> numeros = FIndexRecherche_->NumerosCorrespondants(modele, FNbChamps);
  FOwner->LibererArticleTemporaire(modele);
  // An article that refers to itself must not prevent its own deletion: for article 5, the numbers
  // 3, 5, 8 become 3, 8.
  if (ignorerAutoReferences && EstAutoReference()) std::erase(numeros, numero);
  std::sort(numeros.begin(), numeros.end());
  return numeros;
}

// --- Table -------------------------------------------------------------------------------

TXiClientServeur_::TXiClientServeur_(const TypeDescriptionArticle& description, TypeModeIndexation modeIdent)
    : TXiCourant(description), FModeIndexIdent(modeIdent) {
  // The ident is recognised by the field's name and by an unsigned 32-bit type; a field of that
  // name with another type is ignored. The ident functions copy exactly four bytes and rely on
  // this.
  TInfoChamp* champ = GetInfoChamp(GetInfosChamps(), QStringLiteral("ident"));
  const TTypeInfo* type = champ ? champ->TypeInfo() : nullptr;
  const bool cardinal = type && (type == TypesBase::Cardinal() ||
                                 (type->Kind == TTypeKind::tkInteger && type->OrdType == TOrdType::otULong));
  if (cardinal) FChampIdent = champ;
  // The index, not the field, tells whether idents are in use: with modeNonIndexe the ident
  // functions behave as if the table had none.
  if (FChampIdent && modeIdent != TypeModeIndexation::modeNonIndexe)
    FIndexIdent = CreerIndex(*this, {FChampIdent->NomChamp()}, modeIdent == TypeModeIndexation::modeUnique);
}

TXiClientServeur_::~TXiClientServeur_() {
  // Destinations must drop their pointers to the references before these are destroyed with the
  // table.
  for (const auto& r : FReferences)
    for (TXiClientServeur_* destination : r->TablesDest())
      if (destination && destination != this) destination->RetirerReferenceEntrante(r.get());
  // References held by other tables live on, so they are told to forget this destination. Those of
  // the table itself need neither step, since both lists are cleared below.
  for (TReferencement* r : FReferencesEntrantes)
    if (r->Owner() != this) r->OublierDestination(this);
  FReferences.clear();
  FReferencesEntrantes.clear();
}

bool TXiClientServeur_::ChercherInterface(const TGUID& iid, void** out) {
  if (iid == IXiClientServeur::IID) {
    *out = static_cast<IXiClientServeur*>(this);
    return true;
  }
  return TXiCourant::ChercherInterface(iid, out);
}

// Gives 0, the "no ident" value, when idents are not indexed. The bytes are copied, so the field
// needs no particular alignment.
uint32_t TXiClientServeur_::IdentDe(const void* enregistrement) const {
  if (!FIndexIdent) return 0;
  uint32_t ident = 0;
  std::memcpy(&ident, FChampIdent->Adresse(enregistrement), sizeof ident);
  return ident;
}

void TXiClientServeur_::SetIdentDe(void* enregistrement, uint32_t ident) const {
  if (!FIndexIdent) return;
  std::memcpy(static_cast<char*>(enregistrement) + FChampIdent->OffsetNatif(), &ident, sizeof ident);
}

uint32_t TXiClientServeur_::NumeroParIdent(uint32_t ident) {
  if (!FIndexIdent || ident == 0) return 0;
  // Idents given in order are often the numbers: the article of that number
  // first (with a unique ident index, no other article has its ident).
  if (FModeIndexIdent == TypeModeIndexation::modeUnique) {
    const void* e = EnregistrementDe(ident);
    if (e && IdentDe(e) == ident) return ident;
  }
  // The article bearing that number has another ident or does not exist, or idents may repeat, so
  // the index decides, searched from a temporary record holding only the ident.
  void* modele = AllouerArticleTemporaire();
  SetIdentDe(modele, ident);
  const uint32_t numero = FIndexIdent->ChercherNumero(modele, 1);
  LibererArticleTemporaire(modele);
  return numero;
}

// Gives 0 both for a missing article and for a table without idents.
uint32_t TXiClientServeur_::IdentParNumero(uint32_t numero) const {
  const void* e = numero ? EnregistrementDe(numero) : nullptr;
  return e ? IdentDe(e) : 0;
}

uint32_t TXiClientServeur_::NumeroParIdentAvecException(uint32_t ident) {
  if (ident == 0) return 0;
  const uint32_t numero = NumeroParIdent(ident);
  // An ident of 0 means none and has already returned 0; one that is not found is an error. The
  // exception carries the number 0, as no article number is known.
  if (numero == 0) throw EExceptionArticleInexistant(this, 0);
  return numero;
}

uint32_t TXiClientServeur_::IdentParNumeroAvecException(uint32_t numero) const {
  // The null number is passed on without a check, which lets an empty reference be converted.
  if (numero == 0) return 0;
  VerifierExistence(numero, false);
  return IdentParNumero(numero);
}

uint32_t TXiClientServeur_::NouvelIdent() {
  // The counter never wraps to 0, the "no ident" value.
  if (FCompteurIdent == UINT32_MAX) throw EExceptionCreationImpossible(this);
  return ++FCompteurIdent;
}

// The pointers stay owned by FReferences; the caller must not delete them.
QList<TReferencement*> TXiClientServeur_::ReferencesInvalides(const void* enregistrement) {
  QList<TReferencement*> invalides;
  for (const auto& r : FReferences)
    if (!r->Verifier(enregistrement)) invalides << r.get();
  return invalides;
}

// Stops at the first reference that finds a user; an article's reference to itself does not count.
bool TXiClientServeur_::EstReference(uint32_t numero) {
  for (TReferencement* r : FReferencesEntrantes)
    if (!r->ListeNumerosReferencant(this, numero, true).empty()) return true;
  return false;
}

// Counts uses, not articles: one that refers to this article through two fields counts twice.
uint32_t TXiClientServeur_::NombreReferencants(uint32_t numero) {
  std::size_t total = 0;
  for (TReferencement* r : FReferencesEntrantes) total += r->ListeNumerosReferencant(this, numero, true).size();
  return static_cast<uint32_t>(total);
}

void TXiClientServeur_::AjouterReference(std::unique_ptr<TReferencement> reference) {
  // Taken before the move, which leaves the parameter empty. The destination is told only once the
  // table owns the reference.
  TReferencement* r = reference.get();
  FReferences.push_back(std::move(reference));
  r->Enregistrer();
}

void TXiClientServeur_::DeclarerReference(const QString& nomChamp, TXiClientServeur_* destination, bool nullAutorise) {
  const QList<TInfoChamp*> champs = GetInfosChamps()->GetChamps(nomChamp);
  // Checked for the whole list before the first reference is added, so an unknown field leaves the
  // table unchanged.
  if (champs.isEmpty() || champs.contains(nullptr))
    throw Exception(ChargerChaine(XiCS_RS_ChampReferenceInconnu_S).arg(nomChamp));
  // One name can give several fields; each gets its own reference with the same destination and
  // null rule.
  for (TInfoChamp* champ : champs)
    AjouterReference(std::make_unique<TReferencementSimple>(champ, this, destination, nullAutorise));
}

void TXiClientServeur_::VerifierCreation(const void* enregistrement) {
  // All the invalid references are gathered, so the exception names them together and not just the
  // first.
  QList<TReferencement*> invalides = ReferencesInvalides(enregistrement);
  if (!invalides.isEmpty()) throw EExceptionReferencementInvalide(std::move(invalides));
}

void TXiClientServeur_::VerifierModification(uint32_t numero, const void* enregistrement) {
  const void* actuel = numero ? EnregistrementDe(numero) : nullptr;
  if (!actuel) throw EExceptionArticleInexistant(this, numero);
  QList<TReferencement*> invalides;
  for (const auto& r : FReferences)
    if (!r->MemeValeur(actuel, enregistrement) && !r->Verifier(enregistrement)) invalides << r.get();
  if (!invalides.isEmpty()) throw EExceptionReferencementInvalide(std::move(invalides));
  // Comes last, so invalid references are reported first. Without an ident index both sides are 0
  // and the test passes.
  if (IdentDe(actuel) != IdentDe(enregistrement)) throw EExceptionModificationIdent();
}

void TXiClientServeur_::VerifierSuppression(uint32_t numero) {
  if (numero != 0 && EstReference(numero)) throw EExceptionReferencementArticleSurSuppression(this, numero);
}

uint32_t TXiClientServeur_::Creer(void* enregistrement) {
  VerifierCreation(enregistrement);
  // The persistence takes over after the check; no ident is assigned here in that case.
  if (FPersistance) return FPersistance->Creer(enregistrement);
  const bool avecIdent = FIndexIdent != nullptr;
  // Written into the caller's record, replacing any ident it held, so the caller sees the one
  // assigned.
  if (avecIdent) SetIdentDe(enregistrement, NouvelIdent());
  const uint32_t numero = Inserer(static_cast<const void*>(enregistrement));
  if (numero == 0) {
    // A refused insertion gives its ident back: the counter goes from 41 to 42 and returns to 41,
    // leaving no gap.
    if (avecIdent) --FCompteurIdent;
    throw EExceptionCreationImpossible(this);
  }
  return numero;
}

void TXiClientServeur_::ModifierVerifie(uint32_t numero, const void* enregistrement) {
  VerifierModification(numero, enregistrement);
  // The table is not modified here when a persistence is present; it receives the checked request
  // instead.
  if (FPersistance) {
    FPersistance->Modifier(numero, enregistrement);
    return;
  }
  if (!Modifier(numero, enregistrement)) throw EExceptionModificationImpossible();
}

// References are checked first in both modes, so a persistence never receives the deletion of an
// article that others refer to.
void TXiClientServeur_::SupprimerVerifie(uint32_t numero) {
  VerifierSuppression(numero);
  if (FPersistance) {
    FPersistance->Supprimer(numero);
    return;
  }
  // A missing article has no stored record to remove, and the table's refusal becomes an
  // exception.
  if (!Supprimer(numero)) throw EExceptionArticleInexistant(this, numero);
}
