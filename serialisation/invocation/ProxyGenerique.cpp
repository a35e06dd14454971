/*
 * Turns calls on a service interface into bytes and back, guided by method descriptions built from
 * local type information or read from a peer. On the calling side, InvoquerDepuisArguments copies
 * the caller's arguments into containers, sends them and copies the returned values back; on the
 * serving side, Invoquer fills containers from the bytes, calls the implementation and writes the
 * results. Both sides handle sent values from first to last and returned values from last to
 * first, and must keep doing so together. ChercherInterface gives out a caller object only when a
 * factory is registered for the interface and the local and received tables agree.
 */
#include "serialisation/invocation/ProxyGenerique.h"

#include <QBuffer>

#include "foundation/dates/Format.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/invocation/TextesInvocation.h"

// --- TInfoMethodeServiceInvocable ---------------------------------------------

TInfoMethodeServiceInvocable::TInfoMethodeServiceInvocable()
    : TImplemente(false), Parametres(CreerPossede<TListeInfoParametresServiceInvocable>()) {}

// Null means either an unknown name or a description that has no serialiser yet.
ISerialisateurParametre* TInfoMethodeServiceInvocable::GetSerialisateurParametre(const QString& nom) const {
  TInfoParametreServiceInvocable* p = GetInfoParametre(nom);
  return p ? p->Serialisateur.get() : nullptr;
}

void TInfoMethodeServiceInvocable::SetSerialisateurParametre(const QString& nom,
                                                             ISerialisateurParametre* serialisateur) {
  TInfoParametreServiceInvocable* p = GetInfoParametre(nom);
  if (!p) throw EArgumentException(Format(ChargerChaine(Invocation_RS_ParametreSansSerialisateur_SS), {nom, Nom}));
  p->SetSerialisateur(serialisateur);
}

// Methode, Sources and PositionInterface are not written: they tie the description to local code
// and mean nothing to a peer.
void TInfoMethodeServiceInvocable::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  ExigerEcrit(formatter->EcrireString(Nom));
  ExigerEcrit(formatter->EcrireWord(TaillePile));
  ExigerEcrit(formatter->EcrireBool(ResultatRegistre));
  ExigerEcrit(formatter->EcrireInteger(Options));
  Parametres->Serialiser(formatter, format);
}

void TInfoMethodeServiceInvocable::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  ExigerLu(formatter->LireString(Nom));
  ExigerLu(formatter->LireWord(TaillePile));
  ExigerLu(formatter->LireBool(ResultatRegistre));
  ExigerLu(formatter->LireInteger(Options));
  // Drops the local binding, which described the previous content. Until Methode is set again,
  // both invocation paths refuse this entry.
  Methode = nullptr;
  Sources.clear();
  Parametres->Deserialiser(formatter, format);
  // Two passes: every description is registered by full name first, so that a serialiser can look
  // up any other one in ApresLectureInfos, whatever their order in the stream.
  TInfosParametresParNomComplet parNom;
  Parametres->EnregistrerParametres(parNom);
  for (TInfoParametreServiceInvocable* p : parNom.DansLOrdre())
    if (p->Serialisateur) p->Serialisateur->ApresLectureInfos(parNom);
}

void TInfoMethodeServiceInvocable::SerialiserTraceInfoInvocation(IFormatter* formatter) {
  formatter->DebutEcritureElement(QStringLiteral("Classe"));
  formatter->EcrireString(QString::fromLatin1(NomClasse));
  formatter->FinEcritureElement();
  formatter->DebutEcritureElement(QStringLiteral("Nom"));
  formatter->EcrireString(Nom);
  formatter->FinEcritureElement();
  formatter->DebutEcritureElement(QStringLiteral("Parametres"));
  Parametres->SerialiserTraceInfoInvocation(formatter);
  formatter->FinEcritureElement();
}

// --- Caller classes by interface --------------------------------------------------

namespace {

// What is known of one interface: the first three fields come from EnregistrerFabriqueAppelant,
// Local from the first ChercherInterface that needs it.
struct TEntreeAppelant {
  const TTypeInfo* Info = nullptr;
  TFabriqueAppelant Fabrique = nullptr;
  TDeclarationAppelant Declaration = nullptr;
  TProxyGeneriqueServiceInvocable* Local = nullptr;  // made on first use, kept for the process
};

// Kept for the process, with the local declarations made from it.
QHash<TGUID, TEntreeAppelant>& Appelants() {
  // Built on the first call and never destroyed, so registration does not depend on the order in
  // which statics of different units are initialised or destroyed.
  static auto* appelants = new QHash<TGUID, TEntreeAppelant>;
  return *appelants;
}

[[noreturn]] void IndiceInvalide(int32_t indice) {
  throw Exception(Format(ChargerChaine(Invocation_RS_IndiceMethodeInvalide_D), {indice}));
}

// Empties the containers of one call from the last description to the first, whatever happens.
class TViderConteneursInvocation {
 public:
  // Must be declared after the manager that owns the containers: locals are destroyed in reverse
  // order, so values are emptied while their blocks still exist.
  TViderConteneursInvocation(TListeInfoParametresServiceInvocable& parametres,
                             std::vector<TConteneurParametre*>& conteneurs, bool libererObjets)
      : FParametres(parametres), FConteneurs(conteneurs), FLibererObjets(libererObjets) {}
  ~TViderConteneursInvocation() {
    // The test comes before the decrement, which suits an unsigned index: size 3 visits 2, 1, 0
    // and size 0 visits nothing.
    for (std::size_t i = FConteneurs.size(); i-- > 0;) {
      // The destructor may run while another exception is unwinding; one escaping from here would
      // end the process. Catching per container also lets the remaining ones be emptied.
      try {
        FParametres.GetIemeParametre(int32_t(i))->Serialisateur->ViderConteneur(FConteneurs[i], FLibererObjets);
      } catch (...) {
        // a value that cannot be emptied stays as it is
      }
    }
  }

 private:
  TListeInfoParametresServiceInvocable& FParametres;
  // A reference, so containers added after construction are covered too, including a partly filled
  // list when creating one of them raises.
  std::vector<TConteneurParametre*>& FConteneurs;
  bool FLibererObjets;
};

// A binary formatter over a memory stream of its own.
struct TFormatterOctetsInvocation {
  // Declared before F so that it is destroyed after it: the formatter holds a pointer to this
  // buffer.
  QBuffer Flux;
  TObjetPossede<TBinaryFormatter> F;
  TFormatterOctetsInvocation() {
    Flux.buffer().reserve(512);
    Flux.open(QIODevice::WriteOnly);
    F = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &Flux, false);
  }
};

// Attaches the context only when it offers IContexteSerialisation; otherwise the formatter works
// without one. The buffer must outlive the formatter returned.
TObjetPossede<TBinaryFormatter> FormatterInvocation(QBuffer* flux, IInterface* contexte) {
  TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, flux, false);
  if (IPtr<IContexteSerialisation> c = QueryInterfacePtr<IContexteSerialisation>(contexte))
    f->SetContexteSerialisation(c.get());
  return f;
}

}  // namespace

void EnregistrerFabriqueAppelant(const TTypeInfo* info, TFabriqueAppelant fabrique, TDeclarationAppelant declaration) {
  // The interface data is required because its GUID is the key of the table.
  if (!info || !info->Interface) throw EArgumentException(QStringLiteral("EnregistrerFabriqueAppelant"));
  // Registering the same GUID again replaces the three pointers below and leaves Local untouched.
  TEntreeAppelant& entree = Appelants()[info->Interface->Guid];
  entree.Info = info;
  entree.Fabrique = fabrique;
  entree.Declaration = declaration;
}

// --- TProxyGeneriqueServiceInvocable --------------------------------------------

TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable(TLiberationAuto)
    : TSerialisableDerive(TLiberationAuto{true}) {}

TProxyGeneriqueServiceInvocable::~TProxyGeneriqueServiceInvocable() {
  if (FAppelant) FAppelant->Liberer();
}

// Keeps the descriptions that remain in range, drops the last ones when shrinking and adds blank
// ones when growing. A negative count acts as zero.
void TProxyGeneriqueServiceInvocable::SetNombreMethodes(int32_t nombre) {
  const std::size_t n = std::size_t(std::max(nombre, 0));
  // resize serves only to shrink; growing with it would add empty owners instead of the
  // descriptions made below.
  if (FMethodes.size() > n) FMethodes.resize(n);
  while (FMethodes.size() < n) FMethodes.push_back(CreerPossede<TInfoMethodeServiceInvocable>());
}

// Case is ignored and the first match wins, so among overloads sharing a name only the earliest
// entry is found.
TInfoMethodeServiceInvocable* TProxyGeneriqueServiceInvocable::GetInfoMethode(const QString& nom) const {
  for (const auto& m : FMethodes)
    if (m->Nom.compare(nom, Qt::CaseInsensitive) == 0) return m.get();
  return nullptr;
}

// Finds the entry by comparing call function pointers, from 3 on because the first three entries
// belong to IInterface. Descriptions without a local method are skipped; -1 means none matched.
int32_t TProxyGeneriqueServiceInvocable::IndiceMethode(TAppelMethode appel) const {
  for (std::size_t i = 3; i < FMethodes.size(); ++i)
    if (FMethodes[i]->Methode && FMethodes[i]->Methode->Appeler == appel) return int32_t(i);
  return -1;
}

// Two tables are equal when each method from entry 3 on serialises to the same bytes, so names,
// sizes, options and parameter descriptions all count. The service name and the first three
// entries are not compared.
bool TProxyGeneriqueServiceInvocable::MemeTable(TProxyGeneriqueServiceInvocable& autre) {
  if (autre.NombreMethodes() != NombreMethodes()) return false;
  for (int32_t i = 3; i < NombreMethodes(); ++i) {
    TFormatterOctetsInvocation a, b;
    GetIemeMethode(i)->Serialiser(a.F.get(), TFSComplet::Classe());
    autre.GetIemeMethode(i)->Serialiser(b.F.get(), TFSComplet::Classe());
    if (a.Flux.data() != b.Flux.data()) return false;
  }
  return true;
}

// Serving side of a call: containers are filled from the bytes, their addresses are passed to the
// implementation, and what it leaves in them is written back. Exceptions of the implementation
// pass through to the caller once the containers are emptied.
QByteArray TProxyGeneriqueServiceInvocable::Invoquer(int32_t methode, IInterface* contexte,
                                                     const QByteArray& donneesEntree) {
  // The range tests come first so that GetIemeMethode is asked only for an existing entry. A
  // description read from a peer has no Methode and is refused here.
  if (methode < 3 || methode >= NombreMethodes() || !GetIemeMethode(methode)->Methode) IndiceInvalide(methode);
  TInfoMethodeServiceInvocable* m = GetIemeMethode(methode);
  IPtr<IInterface> implementation = GetImplementation();
  void* cible = nullptr;
  if (!implementation || implementation->QueryInterface(GetGUIDService(), &cible) != S_OK || !cible)
    throw Exception(Format(ChargerChaine(Invocation_RS_ServiceNonImplemente_S), {GetGUIDService().ToString()}));
  // Takes over the reference QueryInterface has already counted, so cible stays valid during the
  // call and is released on every way out.
  IPtr<IInterface> garde = IPtr<IInterface>::Adopter(static_cast<IInterface*>(cible));

  TListeInfoParametresServiceInvocable& parametres = *m->Parametres;
  const int32_t n = parametres.NombreParametres();
  TGestionnaireConteneurs gestionnaire;
  std::vector<TConteneurParametre*> conteneurs;
  // The flag is true here, where the values come from the request, and false in
  // InvoquerDepuisArguments, where they are exchanged with the caller's own variables.
  TViderConteneursInvocation vider(parametres, conteneurs, true);
  for (int32_t i = 0; i < n; ++i) conteneurs.push_back(gestionnaire.GetOrCreate(parametres.GetIemeParametre(i)));

  QBuffer entree;
  // The data is set before opening because QBuffer ignores setData while it is open.
  entree.setData(donneesEntree);
  entree.open(QIODevice::ReadOnly);
  {
    TObjetPossede<TBinaryFormatter> f = FormatterInvocation(&entree, contexte);
    for (int32_t i = 0; i < n; ++i) {
      TInfoParametreServiceInvocable* p = parametres.GetIemeParametre(i);
      // A parameter that is only returned (mode 6) takes no bytes here and keeps its zero-filled
      // value until the call.
      if (p->Mode & ModeEnvoye) p->Serialisateur->DeserialiserValeur(conteneurs[std::size_t(i)], f.get(), false);
    }
  }

  // One extra slot keeps the array non-empty, so data() is a real address even for a method
  // without parameters.
  std::vector<void*> arguments(std::size_t(m->Methode->Parametres.size()) + 1, nullptr);
  void* resultat = nullptr;
  for (int32_t i = 0; i < n; ++i) {
    // Sources maps a description to its origin. For a safecall function with two parameters it is
    // HResult, 0, 1, Result: containers 1 and 2 become the arguments and container 3 the result.
    // The HResult container is passed to nobody and stays zero, which is S_OK.
    const int32_t source = m->Sources.value(i, TInfoMethodeServiceInvocable::SourceHResult);
    if (source >= 0) arguments[std::size_t(source)] = conteneurs[std::size_t(i)]->FAdresseValeur;
    else if (source == TInfoMethodeServiceInvocable::SourceResultat)
      resultat = conteneurs[std::size_t(i)]->FAdresseValeur;
  }
  m->Methode->Appeler(cible, arguments.data(), resultat);

  QBuffer sortie;
  sortie.open(QIODevice::WriteOnly);
  {
    TObjetPossede<TBinaryFormatter> f = FormatterInvocation(&sortie, contexte);
    // Last to first, the order in which InvoquerDepuisArguments reads the answer; changing one
    // loop alone would mix up the values.
    for (int32_t i = n; i-- > 0;) {
      TInfoParametreServiceInvocable* p = parametres.GetIemeParametre(i);
      if (p->Mode & ModeRetourne)
        p->Serialisateur->SerialiserValeur(conteneurs[std::size_t(i)], f.get(), p->EstEntreeSortie());
    }
  }
  return sortie.data();
}

// Calling side of a call: arguments holds the addresses of the caller's variables in declaration
// order and resultat the address of its result. Returned values are written straight into those
// places, so they must stay valid until this returns.
void TProxyGeneriqueServiceInvocable::InvoquerDepuisArguments(int32_t indice, void* const* arguments, void* resultat,
                                                              TProxyServiceInvocable& emetteur) {
  if (indice < 3 || indice >= NombreMethodes() || !GetIemeMethode(indice)->Methode) IndiceInvalide(indice);
  TInfoMethodeServiceInvocable* m = GetIemeMethode(indice);
  TListeInfoParametresServiceInvocable& parametres = *m->Parametres;
  const int32_t n = parametres.NombreParametres();
  // The caller's address for description i, or null for the HResult, which the caller never sees.
  auto placeAppelant = [&](int32_t i) -> void* {
    const int32_t source = m->Sources.value(i, TInfoMethodeServiceInvocable::SourceHResult);
    return source >= 0 ? arguments[source]
                       : (source == TInfoMethodeServiceInvocable::SourceResultat ? resultat : nullptr);
  };
  TGestionnaireConteneurs gestionnaire;
  std::vector<TConteneurParametre*> conteneurs;
  TViderConteneursInvocation vider(parametres, conteneurs, false);
  for (int32_t i = 0; i < n; ++i) conteneurs.push_back(gestionnaire.GetOrCreate(parametres.GetIemeParametre(i)));
  // Tested before anything is serialised, so a proxy without an invoker fails without sending.
  IPtr<IInvocateurService> invocateur = emetteur.GetInvocateur();
  if (!invocateur)
    throw Exception(Format(ChargerChaine(Invocation_RS_SansInvocateur_S), {emetteur.GetGUIDService().ToString()}));
  IPtr<IInterface> contexte;
  if (IPtr<IContexteInvocation> c = QueryInterfacePtr<IContexteInvocation>(invocateur.get()))
    contexte = c->GetContexteInvocation();

  QBuffer envoi;
  envoi.open(QIODevice::WriteOnly);
  {
    TObjetPossede<TBinaryFormatter> f = FormatterInvocation(&envoi, contexte.get());
    for (int32_t i = 0; i < n; ++i) {
      TInfoParametreServiceInvocable* p = parametres.GetIemeParametre(i);
      if (!(p->Mode & ModeEnvoye)) continue;
      p->Serialisateur->PreparerEnvoi(conteneurs[std::size_t(i)]);
      // Without a place in the caller, the container's zero value is sent, so the number of values
      // in the stream does not change.
      if (void* place = placeAppelant(i))
        p->Serialisateur->CopierValeur(place, conteneurs[std::size_t(i)]->FAdresseValeur, false);
      p->Serialisateur->SerialiserValeur(conteneurs[std::size_t(i)], f.get(), false);
    }
  }
  QBuffer reponse;
  reponse.setData(emetteur.InvoquerDistant(indice, envoi.data(), uint32_t(m->Options)));
  reponse.open(QIODevice::ReadOnly);
  TObjetPossede<TBinaryFormatter> f = FormatterInvocation(&reponse, contexte.get());
  // The HResult of a safecall method is description 0 and is therefore read last: the other
  // returned values have already reached the caller when a failure is raised.
  for (int32_t i = n; i-- > 0;) {
    TInfoParametreServiceInvocable* p = parametres.GetIemeParametre(i);
    if (!(p->Mode & ModeRetourne)) continue;
    TConteneurParametre* c = conteneurs[std::size_t(i)];
    p->Serialisateur->DeserialiserValeur(c, f.get(), p->EstEntreeSortie());
    if (void* place = placeAppelant(i)) {
      p->Serialisateur->CopierValeur(c->FAdresseValeur, place, false);
    } else if (const int32_t hresult = *static_cast<int32_t*>(c->FAdresseValeur); hresult != S_OK) {
      throw Exception(Format(ChargerChaine(Invocation_RS_EchecHResult_D), {hresult}));
    }
    p->Serialisateur->TerminerReception(c);
  }
}

bool TProxyGeneriqueServiceInvocable::ChercherInterface(const TGUID& iid, void** out) {
  // The proxy's own interfaces take precedence; only the service interface goes through a caller
  // object.
  if (TSerialisableDerive::ChercherInterface(iid, out)) return true;
  if (iid != GetGUIDService() || iid == IInterface::IID) return false;
  // The caller object is made once per proxy and then reused, so the table comparison is not
  // repeated after it has succeeded.
  if (!FAppelant) {
    auto it = Appelants().find(iid);
    if (it == Appelants().end()) return false;
    if (!it->Local) {
      // Builds the local table from type information once per interface. It is stored only after
      // the declaration has run, so an exception leaves no half-declared table behind; detacher
      // gives up the pointer without releasing it.
      IPtr<TProxyAutoServiceInvocable> local = TProxyAutoServiceInvocable::CreerDepuisInterface(it->Info);
      if (it->Declaration) it->Declaration(*local);
      it->Local = local.detacher();
    }
    // A table that differs from the local one makes the interface unavailable, since arguments
    // would be written in a form the other side does not describe. The comparison is skipped when
    // this proxy is the local declaration itself.
    if (it->Local != this && !MemeTable(*it->Local)) return false;
    FAppelant = it->Fabrique(this, it->Local);
  }
  return FAppelant->ChercherInterface(iid, out);
}

void TProxyGeneriqueServiceInvocable::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TProxyServiceInvocable::Serialiser(formatter, format);
  ExigerEcrit(formatter->EcrireString(FNomService));
  ExigerEcrit(formatter->EcrireInteger(NombreMethodes()));
  for (const auto& m : FMethodes) m->Serialiser(formatter, format);
}

// The count is checked against the bytes left before descriptions are made: with 45 bytes left, at
// most 3 methods are accepted.
void TProxyGeneriqueServiceInvocable::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TProxyServiceInvocable::Deserialiser(formatter, format);
  ExigerLu(formatter->LireString(FNomService));
  // A method takes at least 15 bytes (a string, a Word, a Boolean, two Integers).
  SetNombreMethodes(LireNombreBorne(formatter, 15));
  for (const auto& m : FMethodes) m->Deserialiser(formatter, format);
}

void TProxyGeneriqueServiceInvocable::SerialiserTraceInfoInvocation(IFormatter* formatter) {
  TProxyServiceInvocable::SerialiserTraceInfoInvocation(formatter);
  formatter->DebutEcritureElement(QStringLiteral("NomService"));
  formatter->EcrireString(FNomService);
  formatter->FinEcritureElement();
  formatter->DebutEcritureElement(QStringLiteral("Methodes"));
  // The three IInterface entries are left out of the trace.
  for (std::size_t i = 3; i < FMethodes.size(); ++i) {
    formatter->DebutEcritureElement(QStringLiteral("Methode"));
    FMethodes[i]->SerialiserTraceInfoInvocation(formatter);
    formatter->FinEcritureElement();
  }
  formatter->FinEcritureElement();
}

// --- TProxyAutoServiceInvocable ------------------------------------------------

uint8_t ModeParametre(uint8_t drapeaux, const TTypeInfo* type, int32_t tailleValeur) {
  // Other flags do not affect the mode. The results combine the mode bits: 1 sent, 3 sent and
  // returned, 5 sent by reference, 6 returned by reference, 7 all three.
  const uint8_t f = drapeaux & (pfVar | pfConst | pfArray | pfAddress | pfOut);
  if (f == 0) return 1;
  // Only this case satisfies EstEntreeSortie, which tests for exactly 3; a var parameter gets 7
  // and is exchanged as a full value in both directions.
  if (f == pfAddress) return 3;
  if (f & pfVar) return 7;
  if (!(f & pfConst)) {
    if (f & pfOut) return 6;
    return (f & pfArray) ? 1 : 0;  // an open array by value is sent as a constant one
  }
  // A constant goes by reference when it exceeds 4 bytes and is neither a float nor an open array:
  // a 12-byte record gives 5, while an 8-byte double and a 4-byte integer give 1.
  const bool flottant = type && type->Kind == TTypeKind::tkFloat;
  return (!(f & pfArray) && !flottant && tailleValeur > 4) ? 5 : 1;
}

namespace {

// Describes one parameter and answers the new size of the argument block.
int32_t DeclarerParametreInvocation(TInfoParametreServiceInvocable* info, const QString& nom, const QString& methode,
                                    TInfosADeclarer& declarer, bool resultatRegistre, int32_t taille,
                                    const TTypeInfo* type, uint8_t drapeaux) {
  info->Nom = info->NomComplet = nom;
  IPtr<ISerialisateurParametre> s;
  // With the array flag, only an array type with a negative element count is accepted as an open
  // array; anything else leaves s null and raises below.
  if (drapeaux & pfArray)
    s = type && type->Kind == TTypeKind::tkArray && type->NombreElements < 0
            ? CreerSerialisateurTableauOuvert(nom, type->TypeElement, &declarer)
            : nullptr;
  else s = CreerSerialisateurParametre(nom, type, &declarer);
  if (!s) throw EArgumentException(Format(ChargerChaine(Invocation_RS_ParametreSansSerialisateur_SS), {nom, methode}));
  info->SetSerialisateur(s.get());
  info->Mode = resultatRegistre ? ModeRetourne : ModeParametre(drapeaux, type, s->GetTaille());
  // A result in a register takes no room in the argument block, so the size is returned unchanged.
  if (resultatRegistre) {
    info->Offset = 0;
    return taille;
  }
  // With 4 bytes already taken, the parameter is placed at 12. An 8-byte value then brings the
  // size to 12, while a parameter by reference adds 4 whatever its value's size.
  info->Offset = taille + 8;
  return taille + ((info->Mode & ModeParReference) ? 4 : info->TailleValeurPile());
}

// Tells whether a stdcall result avoids the argument block. Strings, interfaces and dynamic arrays
// do not; sets and records do up to 4 bytes, so a record of 8 goes through an address.
bool ResultatDansRegistre(const TTypeInfo* r) {
  switch (r->Kind) {
    case TTypeKind::tkInterface:
    case TTypeKind::tkWString:
    case TTypeKind::tkUString:
    case TTypeKind::tkDynArray: return false;
    case TTypeKind::tkSet: return TailleEnsemble(r) <= 4;
    case TTypeKind::tkRecord: return r->Taille <= 4;
    default: return true;
  }
}

// Fills one description from local type information, computing each place from the running size.
// Order matters: a stdcall result comes before the interface pointer, whereas safecall puts the
// HResult first and the real result after the parameters.
void DeclarerMethodeInvocation(TInfoMethodeServiceInvocable* d, const TInfoMethode& m, TInfosADeclarer& declarer) {
  d->Nom = m.Nom;
  // Keeps a pointer, not a copy: the type information must outlive the description.
  d->Methode = &m;
  const bool safecall = m.Convention == TConventionAppel::ccSafeCall;
  const bool avecResultat = m.TypeResultat != nullptr;
  if (avecResultat && !safecall && m.Convention != TConventionAppel::ccStdCall)
    throw EArgumentException(
        Format(ChargerChaine(Invocation_RS_ParametreSansSerialisateur_SS), {QStringLiteral("Result"), m.Nom}));
  // A safecall function with two parameters has four descriptions: HResult, the two parameters and
  // Result.
  const int32_t nombre = int32_t(m.Parametres.size()) + (avecResultat ? 1 : 0) + (safecall ? 1 : 0);
  d->Parametres->SetNombreParametres(nombre);
  d->Sources.clear();
  int32_t taille = 0;
  int32_t indice = 0;
  if (avecResultat && !safecall) {
    // When the result is not in a register, its address takes 4 bytes ahead of the interface
    // pointer, so PositionInterface becomes 12 instead of 8.
    d->ResultatRegistre = ResultatDansRegistre(m.TypeResultat);
    taille = DeclarerParametreInvocation(d->Parametres->GetIemeParametre(indice++), QStringLiteral("Result"), m.Nom,
                                         declarer, d->ResultatRegistre, taille, m.TypeResultat, pfOut);
    d->Sources.append(TInfoMethodeServiceInvocable::SourceResultat);
  } else if (safecall) {
    d->ResultatRegistre = true;
    TInfoParametreServiceInvocable* h = d->Parametres->GetIemeParametre(indice++);
    h->Nom = h->NomComplet = QStringLiteral("HResult");
    h->Mode = ModeRetourne;
    h->Offset = 0;
    // Four bytes in the layout and in memory, which is why InvoquerDepuisArguments can read this
    // container as an int32_t.
    h->SetSerialisateur(Creer<TSerialisateurParametreRaw>(4, std::size_t(4), nullptr));
    d->Sources.append(TInfoMethodeServiceInvocable::SourceHResult);
  }
  d->PositionInterface = taille + 8;
  taille += 4;
  for (qsizetype i = 0; i < m.Parametres.size(); ++i) {
    const TInfoParametreMethode& p = m.Parametres.at(i);
    taille = DeclarerParametreInvocation(d->Parametres->GetIemeParametre(indice++), p.Nom, m.Nom, declarer, false,
                                         taille, p.Type, p.Drapeaux);
    d->Sources.append(int32_t(i));
  }
  if (safecall && avecResultat) {
    taille = DeclarerParametreInvocation(d->Parametres->GetIemeParametre(indice++), QStringLiteral("Result"), m.Nom,
                                         declarer, false, taille, m.TypeResultat, pfOut);
    d->Sources.append(TInfoMethodeServiceInvocable::SourceResultat);
  }
  // TaillePile has 16 bits, so a larger block is refused rather than cut: 65536 would become 0.
  if (taille > 0xFFFF) throw EArgumentException(m.Nom);
  d->TaillePile = uint16_t(taille);
  // Built only for its check: registering two descriptions under the same full name raises.
  TInfosParametresParNomComplet parNom;
  d->Parametres->EnregistrerParametres(parNom);  // full names are unique
}

void AjouterMethodesInterface(const TTypeInfo* info, QList<const TInfoMethode*>& methodes) {
  if (!info || !info->Interface) return;
  // Ancestors come first, so inherited methods keep their entries: after a parent with two methods
  // (3 and 4), the first method of info is entry 5.
  AjouterMethodesInterface(info->Interface->Parent, methodes);
  for (const TInfoMethode& m : info->Interface->Methodes) methodes.append(&m);
}

}  // namespace

IPtr<TProxyAutoServiceInvocable> TProxyAutoServiceInvocable::CreerDepuisInterface(const TTypeInfo* info) {
  IPtr<TProxyAutoServiceInvocable> proxy(Creer<TProxyAutoServiceInvocable>());
  proxy->DeclarerInterface(info);
  return proxy;
}

void TProxyAutoServiceInvocable::DeclarerInterface(const TTypeInfo* info) {
  if (!info || info->Kind != TTypeKind::tkInterface || !info->Interface)
    throw EArgumentException(QStringLiteral("DeclarerInterface"));
  SetNomService(info->Nom);
  SetGUIDService(info->Interface->Guid);
  QList<const TInfoMethode*> methodes;
  AjouterMethodesInterface(info, methodes);
  // Three places are reserved for the IInterface methods, so methodes[i] is described at entry i +
  // 3. Those three get a name and size but no Methode.
  SetNombreMethodes(int32_t(methodes.size()) + 3);
  const char* const noms[] = {"QueryInterface", "_AddRef", "_Release"};
  const uint16_t tailles[] = {12, 4, 4};
  for (int32_t i = 0; i < 3; ++i) {
    GetIemeMethode(i)->Nom = QString::fromLatin1(noms[i]);
    GetIemeMethode(i)->TaillePile = tailles[i];
  }
  // Shared by all the methods, it gathers the classes their serialisers need, so these can be
  // declared together afterwards.
  TInfosADeclarer declarer;
  for (qsizetype i = 0; i < methodes.size(); ++i)
    DeclarerMethodeInvocation(GetIemeMethode(int32_t(i) + 3), *methodes.at(i), declarer);
  // Held for the whole loop, since the classes' meta-information is declared under this lock.
  // Classes that do not derive from TObjetSerialisable are passed over.
  TVerrouMetaInfo verrou;
  for (TClass classe : declarer.Classes())
    if (classe->HeriteDe(TObjetSerialisable::ClasseStatique())) ::DeclarerMetaInfoClasse(classe);
}

void ProxyNonConforme(const TGUID& service) {
  throw Exception(Format(ChargerChaine(Invocation_RS_ProxyDifferent_S), {service.ToString()}));
}

void DeclarerClassesProxies() {
  TProxyGeneriqueServiceInvocable::DeclarerMetaInfoClasse();
  TProxyAutoServiceInvocable::DeclarerMetaInfoClasse();
}
