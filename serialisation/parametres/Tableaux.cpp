/*
 * Holds the part of the arrays that does not depend on the element type: settings, capacity,
 * stream form, traces and class registration. Elements are reached through virtual methods such as
 * SerialiserElement and SetNombreElements, which the template derived from TCustomArray supplies.
 * Reading validates the whole header in local variables, then installs the settings, sizes the
 * array and fills its places one by one. The comparison object is a raw pointer with an ownership
 * flag, and every change to it goes through LibererParamComparaison. The registration classes at
 * the end build arrays from a class entry and link that entry with its element type's.
 */
#include "serialisation/parametres/Tableaux.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(Tableaux_RS_TailleIncorrecte_D, "Tableau : capacité lue incorrecte (%d)");
RESOURCESTRING(Tableaux_RS_IncrementIncorrect_D, "Tableau : incrément de taille lu incorrect (%d)");
RESOURCESTRING(Tableaux_RS_NombreIncorrect_DD, "Tableau : nombre d'éléments lu incorrect (%d pour une capacité de %d)");
RESOURCESTRING(Tableaux_RS_ParamNonComparable, "Tableau : l'objet de comparaison lu n'est pas comparable");

namespace {
// Settings of type bool pass through here too, so a trace shows them as 0 or 1.
QString Entier(int64_t v) { return QString::number(v); }
}  // namespace

// TCustomArray

TCustomArray::TCustomArray(int32_t taille, int32_t incrementTaille)
    : TSerialisableDerive(TLiberationAuto{false}), FTaille(std::max<int32_t>(0, taille)) {
  SetIncrementTaille(incrementTaille);
}

// The elements are already gone at this point: the derived destructor, which runs first, clears
// them.
TCustomArray::~TCustomArray() { LibererParamComparaison(); }

// Both fields are reset before the object is freed, so the array no longer refers to it while it
// is being destroyed. An object lent by the owner is merely forgotten.
void TCustomArray::LibererParamComparaison() {
  IInterface* ancien = FParamComparaison;
  const bool possede = FPossedeParamComparaison;
  FParamComparaison = nullptr;
  FPossedeParamComparaison = false;
  if (possede) LibererObjetParametre(ancien);
}

void TCustomArray::SetParamComparaison(IInterface* param) {
  // Setting the same object again must leave the ownership flag alone: an object read from a
  // stream would otherwise be freed and then kept as a dangling pointer.
  if (param == FParamComparaison) return;
  LibererParamComparaison();
  FParamComparaison = param;
}

void TCustomArray::SetTaille(int32_t taille) {
  // The comparison is strict: with 3 elements, 3 is ignored and 4 is accepted. Zero and negative
  // values are therefore ignored too, even on an empty array.
  if (GetNombreElements() < taille) FTaille = taille;
}

void TCustomArray::AgrandirSiPlein(int32_t nombre) {
  // With an increment of 100, a new array goes from 0 to 100 at its first insertion, and from 100
  // to 200 when the 101st element arrives.
  if (nombre >= FTaille) FTaille = nombre + FIncrementTaille;
}

void TCustomArray::Assigner(TCustomArray* source) {
  if (!source || source == this) return;
  // Elements are cleared before FLibererElements changes, so they are released under the rule they
  // were held with.
  Vider();
  FIncrementTaille = source->FIncrementTaille;
  FLibererElements = source->FLibererElements;
  FTrie = source->FTrie;
  FModeComparaison = source->FModeComparaison;
  // The object is shared, not copied, and this array does not own it: it must outlive its use
  // here, even when the source owns it.
  SetParamComparaison(source->FParamComparaison);
  FToujoursTrie = source->FToujoursTrie;
  FDoublonsAutorises = source->FDoublonsAutorises;
  FTracable = source->FTracable;
}

// Builds an instance from the runtime class, then lets the virtual Assigner copy settings and
// elements. Answers null when the class cannot build an array.
TCustomArray* TCustomArray::Cloner() {
  const auto* classe = dynamic_cast<const TMetaClasseSerialisable*>(ClassType());
  IInterface* cree = classe ? classe->Construire(false) : nullptr;
  auto* copie = cree ? dynamic_cast<TCustomArray*>(cree) : nullptr;
  if (!copie) return nullptr;
  try {
    copie->Assigner(this);
  } catch (...) {
    // The copy is not reference counted, so nothing else would free it when Assigner raises.
    copie->Liberer();
    throw;
  }
  return copie;
}

// The order of the writes is the format and must match Deserialiser. The capacity precedes the
// count because the reader checks one against the other.
void TCustomArray::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  ExigerEcrit(formatter->EcrireInteger(FTaille));
  ExigerEcrit(formatter->EcrireInteger(FIncrementTaille));
  ExigerEcrit(formatter->EcrireBool(FLibererElements));
  ExigerEcrit(formatter->EcrireBool(FTrie));
  ExigerEcrit(formatter->EcrireInteger(FModeComparaison));
  formatter->EcrireObjetClasse(FParamComparaison, format);
  ExigerEcrit(formatter->EcrireBool(FToujoursTrie));
  ExigerEcrit(formatter->EcrireBool(FDoublonsAutorises));
  ExigerEcrit(formatter->EcrireBool(FTracable));
  const int32_t nombre = GetNombreElements();
  ExigerEcrit(formatter->EcrireInteger(nombre));
  for (int32_t i = 0; i < nombre; ++i) SerialiserElement(i, formatter, format);
}

void TCustomArray::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  // Elements go first, so a refused header leaves an empty array that still has its former
  // settings.
  Vider();
  int32_t taille = 0, increment = 0, mode = 0, nombre = 0;
  bool liberer = false, trie = false, toujours = false, doublons = false, tracable = false;
  ExigerLu(formatter->LireInteger(taille));
  if (taille < 0 || taille > LimitesFlux::LongueurMaxFlux)
    throw EReadError(Format(ChargerChaine(Tableaux_RS_TailleIncorrecte_D), {taille}));
  ExigerLu(formatter->LireInteger(increment));
  if (increment < 1) throw EReadError(Format(ChargerChaine(Tableaux_RS_IncrementIncorrect_D), {increment}));
  ExigerLu(formatter->LireBool(liberer));
  ExigerLu(formatter->LireBool(trie));
  ExigerLu(formatter->LireInteger(mode));
  IPtr<IInterface> param(formatter->LireObjetClasse(format, nullptr));
  if (param && !QueryInterfacePtr<IComparable>(param)) {
    LibererObjetLu(param);
    throw EReadError(ChargerChaine(Tableaux_RS_ParamNonComparable));
  }
  try {
    ExigerLu(formatter->LireBool(toujours));
    ExigerLu(formatter->LireBool(doublons));
    ExigerLu(formatter->LireBool(tracable));
    ExigerLu(formatter->LireInteger(nombre));
    const int64_t restants = LimitesFlux::OctetsRestants(formatter->GetFlux());
    // Checked before any place is created, so a false count cannot cause a huge allocation. For
    // strings, at least 4 bytes each, a count of 1000 needs 4000 bytes and is refused if 300
    // remain. The product is made in 64 bits so that it cannot overflow.
    if (nombre < 0 || nombre > taille || int64_t(nombre) * OctetsMinimauxElement() > restants)
      throw EReadError(Format(ChargerChaine(Tableaux_RS_NombreIncorrect_DD), {nombre, taille}));
  } catch (...) {
    LibererObjetLu(param);
    throw;
  }
  FIncrementTaille = increment;
  FLibererElements = liberer;
  FTrie = trie;
  FModeComparaison = mode;
  // Must come before the new pointer is stored, since it frees the old object if owned and resets
  // both fields.
  LibererParamComparaison();
  FParamComparaison = param.get();
  FPossedeParamComparaison = param != nullptr;
  param.reset();
  FToujoursTrie = toujours;
  FDoublonsAutorises = doublons;
  FTracable = tracable;
  // Set before SetNombreElements, which would otherwise raise a smaller capacity to the count. The
  // count is at most this capacity, so the value read is kept.
  FTaille = taille;
  SetNombreElements(nombre);
  for (int32_t i = 0; i < nombre; ++i) DeserialiserElement(i, formatter, format);
}

QString TCustomArray::TracerEnTete(TCustomTraceur* traceur) {
  if (!FTracable) return {};
  if (!traceur) traceur = &TTraceurParDefaut::TraceurParDefaut();
  QString t = traceur->TracerAttribut(QStringLiteral("NombreElements"), Entier(GetNombreElements()));
  t += traceur->TracerAttribut(QStringLiteral("Taille"), Entier(FTaille));
  t += traceur->TracerAttribut(QStringLiteral("IncrementTaille"), Entier(FIncrementTaille));
  t += traceur->TracerAttribut(QStringLiteral("LibererElements"), Entier(FLibererElements));
  t += traceur->TracerAttribut(QStringLiteral("Trie"), Entier(FTrie));
  t += traceur->TracerAttribut(QStringLiteral("ModeComparaison"), Entier(FModeComparaison));
  t += traceur->TracerAttribut(QStringLiteral("ToujoursTrie"), Entier(FToujoursTrie));
  t += traceur->TracerAttribut(QStringLiteral("DoublonsAutorises"), Entier(FDoublonsAutorises));
  return t;
}

QString TCustomArray::TracerContenu(bool complet, TCustomTraceur* traceur) {
  if (!FTracable) return {};
  if (!traceur) traceur = &TTraceurParDefaut::TraceurParDefaut();
  const QString param = QStringLiteral("ParamComparaison");
  QString t = traceur->TracerDebutParagraphe(param, param);
  t += TMethodesObject::Tracer(FParamComparaison, complet, traceur);
  t += traceur->TracerFinParagraphe(param);
  const QString elements = QStringLiteral("Elements");
  t += traceur->TracerDebutParagraphe(elements, elements);
  for (int32_t i = 0; i < GetNombreElements(); ++i) {
    t += traceur->TracerDebutParagraphe(QStringLiteral("Element"), Entier(i));
    t += TracerElement(i, complet, traceur);
    t += traceur->TracerFinParagraphe(QStringLiteral("Element"));
  }
  t += traceur->TracerFinParagraphe(elements);
  return t;
}

QString TCustomArray::Tracer(bool complet, TCustomTraceur* traceur) {
  // Tested here as well as in the two parts, otherwise an untraced array would still give an empty
  // paragraph.
  if (!FTracable) return {};
  if (!traceur) traceur = &TTraceurParDefaut::TraceurParDefaut();
  QString t = traceur->TracerDebutParagraphe(QStringLiteral("Tableau"), QString::fromLatin1(ClassName()));
  t += TracerEnTete(traceur);
  t += TracerContenu(complet, traceur);
  t += traceur->TracerFinParagraphe(QStringLiteral("Tableau"));
  return t;
}

QString TCustomArray::TracerSiActif() { return Tracer(false, nullptr); }

void TCustomArray::DeclarerTableau(IMetaInfoClasse* metaInfo, IPtr<IMetaInfo> typeElements) {
  if (!metaInfo) return;
  TVerrouMetaInfo verrou;
  const TClass classe = metaInfo->GetClasse();
  // The links are made once per class entry. The array's entry holds a counted reference to the
  // element type, while the way back is a raw pointer, which avoids a reference cycle.
  if (typeElements && !QueryInterfacePtr<IAvecMetaInfoTypeElements>(metaInfo)) {
    AttacherExtension(metaInfo, IAvecMetaInfoTypeElements::IID,
                      Creer<TAvecMetaInfoTypeElements>(typeElements, metaInfo));
    if (IPtr<IAvecClasseArray> lien = QueryInterfacePtr<IAvecClasseArray>(typeElements))
      lien->AjouterClasseArray(classe);
    else AttacherExtension(typeElements.get(), IAvecClasseArray::IID, Creer<TAvecClasseArray>(metaInfo));
  }
  // The same kind of builder is attached under both identifiers, so the class can be instantiated
  // as an array with a given capacity or as a plain object.
  AttacherExtension(metaInfo, IInstanciateurArray::IID, Creer<TInstanciateurArray>(classe));
  AttacherExtension(metaInfo, IInstanciateur::IID, Creer<TInstanciateurArray>(classe));
}

// Registration classes

IInterface* TInstanciateurArray::CreerInstance() {
  TCustomArray* a = InstancierArray(0, 100);
  return a ? a->AsInterface() : nullptr;
}

TCustomArray* TInstanciateurArray::InstancierArray(int32_t taille, int32_t incrementTaille) {
  const auto* classe = dynamic_cast<const TMetaClasseSerialisable*>(Classe());
  // The ancestry is checked before construction, so no object of an unrelated class is built and
  // then abandoned.
  if (!classe || !classe->HeriteDe(TCustomArray::ClasseStatique())) return nullptr;
  IInterface* cree = classe->Construire(false);
  auto* tableau = cree ? dynamic_cast<TCustomArray*>(cree) : nullptr;
  if (!tableau) return nullptr;
  tableau->SetIncrementTaille(incrementTaille);
  tableau->SetTaille(taille);
  return tableau;
}

TAvecMetaInfoTypeElements::TAvecMetaInfoTypeElements(IPtr<IMetaInfo> typeElements, IMetaInfoClasse* proprietaire)
    : TImplemente(true), FTypeElements(std::move(typeElements)), FProprietaire(proprietaire) {}

TAvecMetaInfoTypeElements::~TAvecMetaInfoTypeElements() {
  if (!FTypeElements) return;
  IPtr<IAvecClasseArray> lien = QueryInterfacePtr<IAvecClasseArray>(FTypeElements);
  auto* avec = dynamic_cast<TAvecClasseArray*>(lien.get());
  // Several array classes may share an element type, whose link names the first. If A is linked
  // and B's entry goes away, the link must stay; it is cleared only when it names this owner,
  // whose raw pointer would otherwise dangle.
  if (avec && avec->ClasseArrayBrute() == FProprietaire) avec->SetMetaInfoClasseArray(nullptr);
}

void DeclarerClassesTableaux() {
  TVerrouMetaInfo verrou;
  TArrayOfString::DeclarerMetaInfoClasse();
}
