/*
 * Runs an order through a behaviour and carries its parameters over a formatter in both
 * directions. Executer picks a behaviour, then either processes the order in place or lets the
 * behaviour hand it to the interlocutor's sending interface. ExecuterLocalement stores the outcome
 * in parameter 0, and the four serialisation methods choose by index what goes in the request and
 * what in the answer. The instanciator at the end builds orders from class metadata, after
 * consulting the innermost filter of a per-thread chain.
 */
#include "serialisation/ordres/OrdreReseau.h"

#include "foundation/dates/Format.h"
#include "foundation/reflexion/InfosInterfaces.h"
#include "serialisation/metainfo/ClasseSerialisable.h"
#include "serialisation/ordres/TextesOrdres.h"

// --- Behaviours ----------------------------------------------------------------

TypeClasseComportement TComportementLocal::Classe() {
  // A function-local static gives one address per behaviour class. Executer compares these
  // addresses, so another instance of the class would not be recognised.
  static const TComportementLocal comportement;
  return &comportement;
}

TypeClasseComportement TComportementSynchrone::Classe() {
  static const TComportementSynchrone comportement;
  return &comportement;
}

TypeClasseComportement TComportementAsynchrone::Classe() {
  static const TComportementAsynchrone comportement;
  return &comportement;
}

void TComportementLocal::TraiterOrdre(TObjetSerialisable* ordre, IInterface*, uint32_t,
                                      IPtr<IResultat>& resultat) const {
  if (auto* o = dynamic_cast<TOrdreReseau*>(ordre)) {
    o->ExecuterLocalement(resultat);
    return;
  }
  const QString classe = ordre ? QString::fromLatin1(ordre->ClassName()) : QStringLiteral("nil");
  resultat = NouvelleErreur(Format(ChargerChaine(OrdreReseau_RS_PasUnOrdreReseau_S), {classe}));
}

namespace {

// The sending behaviours: hand the order to the interlocutor's interface I.
template <class I>
void Envoyer(const TComportementCS& comportement, TObjetSerialisable* ordre, IInterface* interlocuteur, uint32_t canal,
             IPtr<IResultat>& resultat, void (I::*envoyer)(TOrdreReseau*, uint32_t, IPtr<IResultat>&)) {
  // Clearing first means a missing interlocutor leaves a null result, not an error.
  resultat = nullptr;
  if (!interlocuteur) return;
  if (IPtr<I> envoi = QueryInterfacePtr<I>(interlocuteur)) {
    auto* o = dynamic_cast<TOrdreReseau*>(ordre);
    if (!o) {
      resultat = NouvelleErreur(Format(ChargerChaine(OrdreReseau_RS_PasUnOrdreReseau_S),
                                       {ordre ? QString::fromLatin1(ordre->ClassName()) : QStringLiteral("nil")}));
      return;
    }
    (envoi.get()->*envoyer)(o, canal, resultat);
    return;
  }
  if (ordre && Supports<I>(ordre->AsInterface())) {
    resultat = NouvelleErreur(ChargerChaine(OrdreReseau_RS_MecanismeObsolete));
    return;
  }
  resultat = NouvelleErreur(
      Format(ChargerChaine(OrdreReseau_RS_ComportementNonImplemente_S), {QString::fromLatin1(comportement.Nom())}));
}

}  // namespace

void TComportementSynchrone::TraiterOrdre(TObjetSerialisable* ordre, IInterface* interlocuteur, uint32_t canal,
                                          IPtr<IResultat>& resultat) const {
  Envoyer<IComportementSynchrone>(*this, ordre, interlocuteur, canal, resultat,
                                  &IComportementSynchrone::EnvoyerOrdreSynchrone);
}

void TComportementAsynchrone::TraiterOrdre(TObjetSerialisable* ordre, IInterface* interlocuteur, uint32_t canal,
                                           IPtr<IResultat>& resultat) const {
  Envoyer<IComportementAsynchrone>(*this, ordre, interlocuteur, canal, resultat,
                                   &IComportementAsynchrone::EnvoyerOrdreAsynchrone);
}

// --- TOrdreReseau --------------------------------------------------------------

const TTypeInfo* InfoTypeIResultat() {
  static const TTypeInfo info = TDeclarationInterface<IResultat>(QStringLiteral("IResultat")).Terminer();
  return &info;
}

QList<TInfoProprietePubliee> TOrdreReseau::ProprietesPubliees() {
  return {{QStringLiteral("ResultatTraiter"), InfoTypeIResultat(), 0}};
}

TOrdreReseau::TOrdreReseau(TLiberationAuto liberation) : TSerializableDerive(liberation) {}

TOrdreReseau::TOrdreReseau(IInterlocuteur* interlocuteur) : TOrdreReseau(TLiberationAuto{}) {
  FInterlocuteur = interlocuteur;
}

void TOrdreReseau::Executer(TypeClasseComportement comportement, uint32_t canal, IPtr<IResultat>& resultat) {
  resultat = nullptr;
  if (!comportement && FInterlocuteur) comportement = FInterlocuteur->GetDonnees();
  if (!comportement) return;
  const bool sauvegarde = FReponseAttendue;
  // With FReponseToujours false, the synchronous behaviour gives true and the asynchronous one
  // false; with the default true, both give true. It must be set before the dispatch because
  // SerialiserRequete writes it at the head of the request.
  FReponseAttendue = FReponseToujours || comportement == TComportementSynchrone::Classe();
  try {
    if (comportement == TComportementLocal::Classe()) ExecuterLocalement(resultat);
    else
      comportement->TraiterOrdre(this, FInterlocuteur ? VersIInterface(FInterlocuteur.get()) : nullptr, canal,
                                 resultat);
  } catch (...) {
    FReponseAttendue = sauvegarde;
    throw;
  }
  FReponseAttendue = sauvegarde;
}

void TOrdreReseau::ExecuterLocalement(IPtr<IResultat>& resultat) {
  // The result is stored before ApresTraiter, which can therefore read it through
  // LireResultatTraiter. An exception from Traiter skips both the storing and ApresTraiter.
  AvantTraiter();
  Traiter(resultat);
  SetResultatTraiter(resultat.get());
  ApresTraiter();
}

void TOrdreReseau::TraiterReponse(IPtr<IResultat>& resultat) { resultat = nullptr; }

bool TOrdreReseau::ParametreDansRequete(int32_t indice, TypeClasseFormatSerialisation&) { return indice != 0; }
bool TOrdreReseau::ParametreDansReponse(int32_t indice, TypeClasseFormatSerialisation&) { return indice == 0; }

void TOrdreReseau::SerialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  formatter->EcrireBool(FReponseAttendue);
  const ICustomParametres& parametres = Parametres();
  for (int32_t i = 0; i < int32_t(parametres.size()); ++i) {
    // A fresh copy for each parameter: ParametreDansRequete takes it by reference, so a replaced
    // format holds for that index only. With three parameters and the default choice, the flag is
    // followed by parameters 1 and 2.
    TypeClasseFormatSerialisation f = format;
    if (ParametreDansRequete(i, f)) f->Serialiser(parametres[i].get(), formatter);
  }
}

void TOrdreReseau::DeserialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  formatter->LireBool(FReponseAttendue);
  const ICustomParametres& parametres = Parametres();
  for (int32_t i = 0; i < int32_t(parametres.size()); ++i) {
    // The writing loop puts down neither index nor count, so this side must select the same
    // indices and formats, or the later reads fall out of step.
    TypeClasseFormatSerialisation f = format;
    if (ParametreDansRequete(i, f)) f->Deserialiser(parametres[i].get(), formatter);
  }
}

void TOrdreReseau::SerialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  const ICustomParametres& parametres = Parametres();
  for (int32_t i = 0; i < int32_t(parametres.size()); ++i) {
    // With the same three parameters, the default choice writes index 0 alone.
    TypeClasseFormatSerialisation f = format;
    if (ParametreDansReponse(i, f)) f->Serialiser(parametres[i].get(), formatter);
  }
}

void TOrdreReseau::DeserialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  const ICustomParametres& parametres = Parametres();
  for (int32_t i = 0; i < int32_t(parametres.size()); ++i) {
    TypeClasseFormatSerialisation f = format;
    if (ParametreDansReponse(i, f)) f->Deserialiser(parametres[i].get(), formatter);
  }
}

void TOrdreReseau::DeclarerMetaInfo(IMetaInfoClasse* metaInfo) {
  if (!metaInfo) return;
  TVerrouMetaInfo verrou;
  AttacherExtension(metaInfo, IInstanciateur::IID, Creer<TInstanciateurOrdreReseau>(metaInfo->GetClasse()));
  TSerializable::DeclarerMetaInfo(metaInfo);
}

IPtr<IResultat> TOrdreReseau::LireResultatTraiter() { return QueryInterfacePtr<IResultat>(GetParametreInterface(0)); }

void TOrdreReseau::SetResultatTraiter(IResultat* resultat) {
  SetParametreInterface(0, IPtr<IInterface>(resultat ? VersIInterface(resultat) : nullptr));
}

// --- Rebuilding by name --------------------------------------------------------

namespace {
// Head of a chain linked through FPrecedent. Each thread has its own, so a filter has no effect on
// orders built by another thread.
thread_local TFiltreOrdresLus* FiltreActif = nullptr;
}

IInterface* TInstanciateurOrdreReseau::CreerInstance() {
  const auto* classe = dynamic_cast<const TMetaClasseSerialisable*>(Classe());
  if (!classe || !classe->HeriteDe(TOrdreReseau::ClasseStatique())) return nullptr;
  // Must come before Construire: a refusal leaves by exception with nothing constructed, whereas
  // an unsuitable class above gives null.
  TFiltreOrdresLus::Verifier(NomMetaInfo(classe->ClassName()));
  return classe->Construire(false);
}

// FPrecedent reads FiltreActif before the body replaces it. The set is kept as given, so its names
// must already be in the form NomMetaInfo returns.
TFiltreOrdresLus::TFiltreOrdresLus(QSet<QString> autorises)
    : FAutorises(std::move(autorises)), FPrecedent(FiltreActif) {
  FiltreActif = this;
}

// Filters must end in reverse order of creation, on the thread that made them. If B is made while
// A is active, ending B makes A active again.
TFiltreOrdresLus::~TFiltreOrdresLus() { FiltreActif = FPrecedent; }

// A class allowed by an outer filter but not by the innermost one is refused. Without an active
// filter every name passes; with an empty set none does.
void TFiltreOrdresLus::Verifier(const QString& nom) {
  if (FiltreActif && !FiltreActif->FAutorises.contains(NomMetaInfo(nom)))
    throw EReadError(Format(ChargerChaine(OrdreReseau_RS_OrdreNonAutorise_S), {nom}));
}
