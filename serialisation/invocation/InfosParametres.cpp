/*
 * Handles the descriptions of invocation parameters, from their reading and writing to the storage
 * of their values. A list owns its descriptions, and each one hands type-specific work such as
 * sizes, members and containers to its serialiser. Names are resolved either by a dotted path
 * through the list or from a flat table of full names. Containers are made on demand, one for each
 * description, over zeroed native memory.
 */
#include "serialisation/invocation/InfosParametres.h"

#include <cstring>

#include "foundation/dates/Format.h"
#include "serialisation/invocation/TextesInvocation.h"

// The size is rounded up to whole max_align_t units, so the block suits any ordinarily aligned
// type. With 16-byte units, 20 bytes give 2 units, and 0 still gives 1.
std::unique_ptr<std::max_align_t[]> BlocZero(std::size_t taille) {
  const std::size_t n = (std::max<std::size_t>(taille, 1) + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
  std::unique_ptr<std::max_align_t[]> bloc(new std::max_align_t[n]);
  std::memset(static_cast<void*>(bloc.get()), 0, n * sizeof(std::max_align_t));
  return bloc;
}

int32_t LireNombreBorne(IFormatter* formatter, int32_t tailleMinimale) {
  int32_t nombre = 0;
  ExigerLu(formatter->LireInteger(nombre));
  // The count is checked against the bytes left before a caller allocates for it: with 100 bytes
  // left and a minimum of 14, 7 passes (98) and 8 is refused (112). The product is taken in 64
  // bits because it could overflow an int32_t.
  if (nombre < 0 || int64_t(nombre) * tailleMinimale > LimitesFlux::OctetsRestants(formatter->GetFlux()))
    throw CreerErreurLecture();
  return nombre;
}

TConteneurParametre::TConteneurParametre(const QString& nom, std::size_t tailleNative)
    : FNom(nom), FValeur(BlocZero(tailleNative)) {
  FAdresseValeur = FValeur.get();
}

// --- TInfoParametreServiceInvocable ------------------------------------------

ISerialisateurParametre* TInfoParametreServiceInvocable::Exige() {
  // A description may exist without a serialiser, since a null one is accepted on reading;
  // operations that cannot do without it come through here and raise.
  if (!Serialisateur)
    throw Exception(Format(ChargerChaine(Invocation_RS_ParametreSansSerialisateur_SS), {Nom, NomComplet}));
  return Serialisateur.get();
}

TInfoParametreServiceInvocable* TInfoParametreServiceInvocable::GetInfoMembre(const QString& nom) {
  // Unlike Exige, a missing serialiser is no error here: the lookup simply finds nothing.
  return Serialisateur ? Serialisateur->GetInfoParametre(nom) : nullptr;
}

TConteneurParametre* TInfoParametreServiceInvocable::CreerConteneur(TGestionnaireConteneurs& conteneurs) {
  return Exige()->CreerConteneur(conteneurs, Nom);
}

void TInfoParametreServiceInvocable::EnregistrerParNomComplet(TInfosParametresParNomComplet& infos) {
  // The parameter goes in before its members, so the registration order puts a parent ahead of
  // what it contains.
  infos.EnregistrerParametre(this);
  if (Serialisateur) Serialisateur->AjouterInfosParNomComplet(infos);
}

int32_t TInfoParametreServiceInvocable::TailleValeur() { return Exige()->GetTaille(); }

// Rounds up to a multiple of 4: a size of 1 takes 4, 5 takes 8 and 8 stays 8.
int32_t TInfoParametreServiceInvocable::TailleValeurPile() { return (TailleValeur() + 3) / 4 * 4; }

// The order and types of these fields must stay those of Deserialiser; a missing serialiser is
// written as a null object.
void TInfoParametreServiceInvocable::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  ExigerEcrit(formatter->EcrireString(Nom));
  ExigerEcrit(formatter->EcrireString(NomComplet));
  ExigerEcrit(formatter->EcrireInteger(Offset));
  ExigerEcrit(formatter->EcrireByte(Mode));
  formatter->EcrireObjet(Serialisateur ? VersIInterface(Serialisateur.get()) : nullptr, format);
}

void TInfoParametreServiceInvocable::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  ExigerLu(formatter->LireString(Nom));
  ExigerLu(formatter->LireString(NomComplet));
  ExigerLu(formatter->LireInteger(Offset));
  ExigerLu(formatter->LireByte(Mode));
  IPtr<IInterface> objet = formatter->LireObjet(format, TSerialisateurParametre::ClasseStatique());
  Serialisateur = QueryInterfacePtr<ISerialisateurParametre>(objet);
  // A null object is valid and leaves no serialiser. One that was read but lacks the interface is
  // released before the error, as nothing else will keep it.
  if (objet && !Serialisateur) {
    LibererObjetLu(objet);
    throw CreerErreurLecture();
  }
}

void TInfoParametreServiceInvocable::SerialiserTraceInfoInvocation(IFormatter* formatter) {
  formatter->DebutEcritureElement(QStringLiteral("Classe"));
  formatter->EcrireString(QString::fromLatin1(NomClasse));
  formatter->FinEcritureElement();
  formatter->DebutEcritureElement(QStringLiteral("Nom"));
  formatter->EcrireString(Nom);
  formatter->FinEcritureElement();
  // Exactly sent, or exactly sent and returned, gets no Mode element. Other values give OUT
  // without the sent bit, VAR with both bits and CONST with the sent bit alone, whatever further
  // bits are set.
  if (Mode != ModeEnvoye && Mode != (ModeEnvoye | ModeRetourne)) {
    formatter->DebutEcritureElement(QStringLiteral("Mode"));
    const bool envoye = Mode & ModeEnvoye, retourne = Mode & ModeRetourne;
    formatter->EcrireString(!envoye ? QStringLiteral("OUT")
                                    : (retourne ? QStringLiteral("VAR") : QStringLiteral("CONST")));
    formatter->FinEcritureElement();
  }
  formatter->DebutEcritureElement(QStringLiteral("Serialisateur"));
  // A serialiser without the trace interface, or none at all, leaves this element empty.
  if (IPtr<IFSTraceInfoInvocation> trace = QueryInterfacePtr<IFSTraceInfoInvocation>(Serialisateur))
    trace->SerialiserTraceInfoInvocation(formatter);
  formatter->FinEcritureElement();
}

// --- TListeInfoParametresServiceInvocable ------------------------------------

void TListeInfoParametresServiceInvocable::SetNombreParametres(int32_t nombre) {
  // A negative count is taken as 0. Shrinking drops the last descriptions and keeps the others;
  // growing adds a created description each time, so the loops below can dereference every entry.
  const std::size_t n = std::size_t(std::max(nombre, 0));
  if (FParametres.size() > n) FParametres.resize(n);
  while (FParametres.size() < n) FParametres.push_back(CreerPossede<TInfoParametreServiceInvocable>());
}

// Only the first dot is split here: for "A.B.C", A is sought in this list and "B.C" is passed to
// its serialiser. Case is ignored, and the first parameter matching the head decides, even if its
// member is not found.
TInfoParametreServiceInvocable* TListeInfoParametresServiceInvocable::GetParametre(const QString& nom) const {
  const qsizetype point = nom.indexOf(QLatin1Char('.'));
  const QString tete = point < 0 ? nom : nom.left(point);
  for (const auto& p : FParametres)
    if (p->Nom.compare(tete, Qt::CaseInsensitive) == 0)
      return point < 0 ? p.get() : p->GetInfoMembre(nom.mid(point + 1));
  return nullptr;
}

void TListeInfoParametresServiceInvocable::EnregistrerParametres(TInfosParametresParNomComplet& infos) {
  for (const auto& p : FParametres) p->EnregistrerParNomComplet(infos);
}

void TListeInfoParametresServiceInvocable::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  ExigerEcrit(formatter->EcrireInteger(NombreParametres()));
  for (const auto& p : FParametres) p->Serialiser(formatter, format);
}

void TListeInfoParametresServiceInvocable::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  // A description takes at least 14 bytes (two strings, an Integer, a Byte, "NIL").
  SetNombreParametres(LireNombreBorne(formatter, 14));
  // The list already has its final size here, so an exception midway leaves the remaining
  // descriptions unread.
  for (const auto& p : FParametres) p->Deserialiser(formatter, format);
}

void TListeInfoParametresServiceInvocable::SerialiserTraceInfoInvocation(IFormatter* formatter) {
  for (const auto& p : FParametres) {
    formatter->DebutEcritureElement(QStringLiteral("Parametre"));
    p->SerialiserTraceInfoInvocation(formatter);
    formatter->FinEcritureElement();
  }
}

// --- By full name, containers -----------------------------------------------------

void TInfosParametresParNomComplet::EnregistrerParametre(TInfoParametreServiceInvocable* info) {
  // The duplicate must be refused before inserting: insert would replace the earlier entry under
  // that name while FOrdre kept both.
  if (FInfos.contains(info->NomComplet))
    throw EListError(Format(ChargerChaine(Invocation_RS_NomCompletEnDouble_S), {info->NomComplet}));
  FInfos.insert(info->NomComplet, info);
  FOrdre.append(info);
}

// The description's address is the key, so repeated requests for one parameter share a container
// and its value. The serialiser receives this manager and may ask it for other containers, but
// must not ask for the same description: it is recorded only after creation, and the request would
// recurse.
TConteneurParametre* TGestionnaireConteneurs::GetOrCreate(TInfoParametreServiceInvocable* info) {
  if (TConteneurParametre* existant = FParInfo.value(info)) return existant;
  TConteneurParametre* cree = info->CreerConteneur(*this);
  FConteneurs.emplace_back(cree);
  FParInfo.insert(info, cree);
  return cree;
}

// --- TSerialisateurParametre ----------------------------------------------------

void TSerialisateurParametre::ViderConteneur(TConteneurParametre* conteneur, bool libererObjets) {
  // Only the value is emptied; the container itself remains. The address is used rather than the
  // block, as it is what designates the value.
  ViderValeur(conteneur->FAdresseValeur, libererObjets);
}

void TSerialisateurParametre::SerialiserTraceInfoInvocation(IFormatter* formatter) {
  formatter->DebutEcritureElement(QStringLiteral("Classe"));
  formatter->EcrireString(QString::fromLatin1(ClassName()));
  formatter->FinEcritureElement();
}

void TSerialisateurParametre::ExigerNatif() {
  // A native size of 0 marks a serialiser that has no native layout to work on.
  if (FTailleNative == 0)
    throw Exception(Format(ChargerChaine(Invocation_RS_SansDispositionNative_S), {QString::fromLatin1(ClassName())}));
}

TConteneurParametre* TSerialisateurParametre::NouveauConteneur(const QString& nom) {
  // This check must come first, because BlocZero would turn a size of 0 into a usable-looking
  // block. The new container is handed to the caller as a raw pointer.
  ExigerNatif();
  return new TConteneurParametre(nom, FTailleNative);
}

void TSerialisateurParametre::ElementEntier(IFormatter* formatter, const QString& nom, int32_t valeur) {
  formatter->DebutEcritureElement(nom);
  formatter->EcrireInteger(valeur);
  formatter->FinEcritureElement();
}
