/*
 * Builds result trees, turns them into exceptions and carries both through a formatter. The free
 * functions at the end grow an error held by the caller: the first result given creates it, and
 * each one is appended as a detail. Declencher wraps a result in an exception, and
 * AjouterResultatParent can then put a wider result around it. Writing and reading go parent class
 * first, so a Serialiser and its Deserialiser must keep the same order of fields.
 */
#include "serialisation/objets/Resultat.h"

#include "foundation/noyau/ExceptionsTranstypage.h"
#include "serialisation/formatters/TextesSerialisation.h"

namespace {

// Appends to `sortie` without clearing it, which lets the recursion share one list. With details A
// and D, where A holds B and C, the order is A, B, C, D. The recursion ends because the details
// form a tree.
void Aplatir(const IResultats& resultats, IResultats& sortie) {
  for (const IPtr<IResultat>& r : resultats) {
    sortie.append(r);
    Aplatir(r->GetResultats(), sortie);
  }
}

// The smallest serialised object ("NIL" as a string with its count).
constexpr int64_t TailleObjetMinimale = 4;

}  // namespace

// --- TResultat ---------------------------------------------------------------

TResultat::TResultat(TLiberationAuto) : TSerialisableDerive(TLiberationAuto{true}) {}

IResultats TResultat::GetTousLesResultats() {
  IResultats tous;
  Aplatir(FResultats, tous);
  return tous;
}

// The counted reference is taken before the throw, so the result outlives the caller's own
// references while the exception travels. EstAnnulation is virtual, hence the object's real class
// decides which exception is raised; a handler for EResultat catches both.
void TResultat::Declencher() {
  IPtr<IResultat> moi(CommeResultat());
  if (EstAnnulation()) throw EResultatAnnulation(moi);
  throw EResultat(moi);
}

void TResultat::AjouterResultat(IResultat* resultat) {
  if (resultat) FResultats.append(IPtr<IResultat>(resultat));
}

void TResultat::AjouterA(IResultat* resultat) {
  // CommeResultat is virtual: in an error it goes through IErreur, so the detail is recorded by
  // the same pointer that a query for IResultat gives.
  if (resultat) resultat->AjouterResultat(CommeResultat());
}

void TResultat::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  formatter->EcrireInteger(int32_t(FResultats.size()));
  for (const IPtr<IResultat>& r : FResultats) formatter->EcrireObjet(r.get(), format);
}

void TResultat::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  int32_t nombre = 0;
  // A negative return means that the count was not read. That case, like a zero or negative count,
  // leaves the details as they are.
  if (formatter->LireInteger(nombre) < 0 || nombre <= 0) return;
  const QIODevice* flux = formatter->GetFlux();
  // The count is checked against the bytes left before any object is read. With 40 bytes left at
  // most 10 details can fit, so a count of 11 raises. A sequential device cannot tell what
  // remains, so the check is skipped there.
  if (!flux->isSequential() && nombre > LimitesFlux::OctetsRestants(formatter->GetFlux()) / TailleObjetMinimale)
    throw EReadError(Format(ChargerChaine(Formatter_RS_LongueurIncorrecte_D), {nombre}));
  for (int32_t i = 0; i < nombre; ++i) {
    IPtr<IInterface> objet = formatter->LireObjet(format, TResultat::ClasseStatique());
    // An object that does not answer IResultat is dropped, so there may be fewer details than the
    // count announced.
    if (IPtr<IResultat> r = QueryInterfacePtr<IResultat>(objet)) FResultats.append(r);
  }
}

// --- Errors ------------------------------------------------------------------

void TErreur_::AjouterAErreur(IPtr<IErreur>& erreur, const QString& texte) {
  AjouterResultatAErreur(CommeResultat(), erreur, texte);
}

void TErreur::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TErreur_::Serialiser(formatter, format);
  formatter->EcrireString(FMessage);
}

void TErreur::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TErreur_::Deserialiser(formatter, format);
  QString message;
  // A failed read keeps the previous message.
  if (formatter->LireString(message) >= 0) FMessage = message;
}

// --- EResultat ---------------------------------------------------------------

EResultat::EResultat(IPtr<IResultat> resultat) : FResultat(std::move(resultat)) {
  if (FResultat) SetMessage(FResultat->GetMessage());
}

// The exception is not reference counted (_AddRef and _Release just return 1), so the pointer
// handed out is valid only as long as the exception object itself.
bool EResultat::ChercherInterface(const TGUID& iid, void** out) {
  if (iid == IExceptionAvecResultat::IID) {
    *out = static_cast<IExceptionAvecResultat*>(this);
    return true;
  }
  return EExceptionSerialisable::ChercherInterface(iid, out);
}

void EResultat::AjouterResultatParent(IPtr<IResultat> resultat) {
  if (!resultat) throw EArgumentException(QStringLiteral("EResultat.AjouterResultatParent : résultat attendu"));
  // The old result must be appended before the next line replaces it; afterwards it would be lost
  // and `resultat` would be empty.
  resultat->AjouterResultat(FResultat.get());
  FResultat = std::move(resultat);
  SetMessage(FResultat->GetMessage());
}

void EResultat::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Serialiser(formatter, format);
  formatter->EcrireObjet(FResultat.get(), format);
}

void EResultat::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Deserialiser(formatter, format);
  IPtr<IInterface> objet = formatter->LireObjet(format, TResultat::ClasseStatique());
  FResultat = QueryInterfacePtr<IResultat>(objet);
  // The result's message takes precedence over the one read by the parent class, which stays only
  // when no result came back.
  if (FResultat) SetMessage(FResultat->GetMessage());
}

void EResultat::DeclarerMetaInfo(IMetaInfoClasse* metaInfo) {
  if (!metaInfo) return;
  // The class comes from the entry, not from EResultat, so the function can serve a descendant's
  // entry too.
  AttacherExtension(metaInfo, IInstanciateur::IID, Creer<TInstanciateurEResultat>(metaInfo->GetClasse()));
}

// --- Growing errors ------------------------------------------------------------

void AjouterResultatAErreur(IResultat* resultat, IPtr<IErreur>& erreur, const QString& texte) {
  // Tested before the creation, so that an error variable stays empty as long as no result has
  // been given to it.
  if (!resultat) return;
  if (!erreur) erreur = NouvelleErreur(texte);
  erreur->AjouterResultat(resultat);
}

void AjouterObjetAErreur(IInterface* objet, IPtr<IErreur>& erreur, const QString& texte) {
  if (!objet) return;
  IPtr<IResultat> resultat = QueryInterfacePtr<IResultat>(objet);
  // Raised before `erreur` is touched: a refused object neither creates nor changes the error.
  if (!resultat) throw EIntfCastError(TexteInterfaceNonSupportee());
  AjouterResultatAErreur(resultat.get(), erreur, texte);
}

void AjouterResultatAErreurFmt(IResultat* resultat, IPtr<IErreur>& erreur, const QString& motif,
                               std::initializer_list<TArgFormat> arguments) {
  if (!resultat) return;
  if (!erreur) erreur = NouvelleErreur(Format(motif, arguments));
  erreur->AjouterResultat(resultat);
}

void AjouterObjetAErreurFmt(IInterface* objet, IPtr<IErreur>& erreur, const QString& motif,
                            std::initializer_list<TArgFormat> arguments) {
  if (!objet) return;
  IPtr<IResultat> resultat = QueryInterfacePtr<IResultat>(objet);
  if (!resultat) throw EIntfCastError(TexteInterfaceNonSupportee());
  // The pattern is passed on unformatted, which leaves the choice of running Format to the
  // function that knows whether the error must be created.
  AjouterResultatAErreurFmt(resultat.get(), erreur, motif, arguments);
}

// TResultat's constructor forces auto-free for itself and its descendants, so the IPtr built here
// holds the reference that keeps the new object alive.
IPtr<IResultat> NouveauResultat() { return IPtr<IResultat>(Creer<TResultat>()->CommeResultat()); }

IPtr<IErreur> NouvelleErreur(const QString& texte) { return IPtr<IErreur>(Creer<TErreur>(texte)->CommeErreur()); }

IPtr<IErreur> NouvelleAnnulation(const QString& texte) {
  return IPtr<IErreur>(Creer<TErreurAnnulation>(texte)->CommeErreur());
}
