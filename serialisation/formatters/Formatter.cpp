/*
 * Carries typed values, class names and whole objects over one stream, leaving the byte layout of
 * each simple value to derived classes. Write and Read pick the typed method from run-time type
 * information. An object goes out as its class name followed by content that the given format
 * class transfers, calling back into this same formatter. On reading, the name leads to a
 * meta-information entry, the entry to an instance, and the format then fills that instance. Two
 * failure counters link the layers: a short transfer inside the content raises the counter, and
 * the object method compares it before and after.
 */
#include "serialisation/formatters/Formatter.h"

#include <QBuffer>

#include "foundation/dates/Format.h"
#include "serialisation/formatters/TextesSerialisation.h"

namespace {

// Matched without regard to case when read, so an entry bearing this name could not be told apart
// from no entry.
const QString NomNil = QStringLiteral("NIL");

}  // namespace

namespace LimitesFlux {
// A null device counts as empty. The difference is held at zero because a position may lie past
// the end: size 10 at position 12 gives 0, not -2.
int64_t OctetsRestants(QIODevice* flux) {
  if (!flux) return 0;
  if (flux->isSequential()) return flux->bytesAvailable();
  return std::max<int64_t>(0, flux->size() - flux->pos());
}
}  // namespace LimitesFlux

EReadError CreerErreurLecture() { return EReadError(ChargerChaine(Formatter_RS_ErreurLecture)); }
EWriteError CreerErreurEcriture() { return EWriteError(ChargerChaine(Formatter_RS_ErreurEcriture)); }

// With a null `flux`, `possedeFlux` is ignored: the buffer made here has no Qt parent, so the
// destructor has to delete it.
template <class I>
TCustomFormatterSur<I>::TCustomFormatterSur(const TEncodage* encodage, bool leverExceptions, QIODevice* flux,
                                            bool possedeFlux, IInterface* controleur)
    : TImplemente<TObjetInterfacable, I>(controleur, false), FEncodage(encodage), FLeverExceptions(leverExceptions) {
  if (flux) {
    FFlux = flux;
    FPossedeFlux = possedeFlux;
  } else {
    auto* memoire = new QBuffer();
    // Open both ways so that one formatter can write and then read back. A QBuffer has a single
    // position, so the caller must move it back before reading.
    memoire->open(QIODevice::ReadWrite);
    FFlux = memoire;
    FPossedeFlux = true;
  }
}

template <class I>
TCustomFormatterSur<I>::~TCustomFormatterSur() {
  if (FPossedeFlux) delete FFlux;
}

// A null encoding is accepted at construction and by SetEncoding; it becomes an error only here,
// when something needs it.
template <class I>
const TEncodage* TCustomFormatterSur<I>::EncodageExige() {
  if (!FEncodage) throw EInvalidOperation(ChargerChaine(Formatter_RS_PasDEncodage));
  return FEncodage;
}

// Accepts a null `type`, reported as tkUnknown, so Write and Read can send their null case here.
template <class I>
void TCustomFormatterSur<I>::TypeNonPrisEnCharge(bool ecriture, const TTypeInfo* type) const {
  const QString kind = NomTypeKind(type ? type->Kind : TTypeKind::tkUnknown);
  throw Exception(Format(ChargerChaine(ecriture ? Serialisation_RS_EcritureTypeNonPrisEnCharge_SS
                                                : Serialisation_RS_LectureTypeNonPrisEnCharge_SS),
                         {QString::fromLatin1(ClassName()), kind}));
}

template <class I>
int32_t TCustomFormatterSur<I>::EchecLecture() {
  if (FLeverExceptions) throw CreerErreurLecture();
  // Counting matters because a format class may ignore the -1; LireObjet still sees that the
  // counter moved and fails the object.
  ++FEchecsLecture;
  return -1;
}

template <class I>
int32_t TCustomFormatterSur<I>::EchecEcriture() {
  if (FLeverExceptions) throw CreerErreurEcriture();
  ++FEchecsEcriture;
  return -1;
}

// --- Class references --------------------------------------------------------

template <class I>
int32_t TCustomFormatterSur<I>::EcrireMetaInfo(IMetaInfo* metaInfo) {
  return this->EcrireString(metaInfo ? metaInfo->GetNom() : NomNil);
}

// On -1 `metaInfo` keeps its former value. An unknown name raises whatever LeverExceptions says,
// as it is not a short read.
template <class I>
int32_t TCustomFormatterSur<I>::LireMetaInfo(IPtr<IMetaInfo>& metaInfo) {
  QString nom;
  const int32_t lu = this->LireString(nom);
  if (lu < 0) return lu;
  if (nom.compare(NomNil, Qt::CaseInsensitive) == 0) {
    metaInfo = nullptr;
    return lu;
  }
  IPtr<IMetaInfo> trouvee = TSingletonMetaInfo::GetMetaInfoParNom(nom);
  if (!trouvee) throw Exception(Format(ChargerChaine(MetaInfo_RS_MetaInfoIncomplete_S), {nom}));
  metaInfo = trouvee;
  return lu;
}

// The lock spans both the lookup and the use of the entry's name. A null lookup result is written
// as "NIL".
template <class I>
int32_t TCustomFormatterSur<I>::EcrireTClass(TClass classe) {
  TVerrouMetaInfo verrou;
  IPtr<IMetaInfoClasse> entree = TSingletonMetaInfo::GetMetaInfoClasse(classe);
  return EcrireMetaInfo(entree.get());
}

template <class I>
int32_t TCustomFormatterSur<I>::LireTClass(TClass& classe) {
  TVerrouMetaInfo verrou;
  IPtr<IMetaInfo> entree;
  const int32_t lu = LireMetaInfo(entree);
  if (lu < 0) return lu;
  IPtr<IMetaInfoClasse> c = QueryInterfacePtr<IMetaInfoClasse>(entree);
  // An entry that is not a class entry gives a null class, yet the byte count is still returned as
  // a success.
  classe = c ? c->GetClasse() : nullptr;
  return lu;
}

// --- Byte blocks and values by type information --------------------------------

template <class I>
int32_t TCustomFormatterSur<I>::EcrireOctets(const void* donnees, int32_t nombre) {
  const auto* octets = static_cast<const uint8_t*>(donnees);
  int32_t total = 0;
  // Cumuler keeps a failure but the loop goes on: parts of 1, -1 and 1 give totals of 1, -1 and
  // -1. A count of zero or less transfers nothing and returns 0.
  for (int32_t i = 0; i < nombre; ++i) total = Cumuler(total, this->EcrireByte(octets[i]));
  return total;
}

template <class I>
int32_t TCustomFormatterSur<I>::LireOctets(void* donnees, int32_t nombre) {
  auto* octets = static_cast<uint8_t*>(donnees);
  int32_t total = 0;
  for (int32_t i = 0; i < nombre; ++i) total = Cumuler(total, this->LireByte(octets[i]));
  return total;
}

namespace {

// Whether type information describes a value of the C++ type T, as the rows
// of KV_TYPES_SIMPLES marked ParInfo take it.
template <class T>
bool DecritLeType(const TTypeInfo* type) {
  const auto entier = [type](TOrdType ord) { return type->Kind == TTypeKind::tkInteger && type->OrdType == ord; };
  const auto reel = [type](TFloatType flottant) {
    return type->Kind == TTypeKind::tkFloat && type->FloatType == flottant;
  };
  // Resolved at compile time, leaving one test per T. The final static_assert depends on T, so it
  // stops the build only when a row marked ParInfo uses a type with no branch here.
  if constexpr (std::is_same_v<T, int8_t>) return entier(TOrdType::otSByte);
  else if constexpr (std::is_same_v<T, uint8_t>) return entier(TOrdType::otUByte);
  else if constexpr (std::is_same_v<T, int16_t>) return entier(TOrdType::otSWord);
  else if constexpr (std::is_same_v<T, uint16_t>) return entier(TOrdType::otUWord);
  else if constexpr (std::is_same_v<T, int32_t>) return entier(TOrdType::otSLong);
  else if constexpr (std::is_same_v<T, uint32_t>) return entier(TOrdType::otULong);
  else if constexpr (std::is_same_v<T, float>) return reel(TFloatType::ftSingle);
  else if constexpr (std::is_same_v<T, double>) return reel(TFloatType::ftDouble);
  else if constexpr (std::is_same_v<T, long double>) return reel(TFloatType::ftExtended);
  else if constexpr (std::is_same_v<T, int64_t>) return type->Kind == TTypeKind::tkInt64;
  else if constexpr (std::is_same_v<T, QString>) return type->Kind == TTypeKind::tkUString;
  else if constexpr (std::is_same_v<T, TClass>) return type->Kind == TTypeKind::tkClassRef;
  else static_assert(!sizeof(T), "a row marked ParInfo needs its type information here");
}

// Comp and Currency: nothing is written or read.
bool SansDonnees(const TTypeInfo* type) {
  return type->Kind == TTypeKind::tkFloat &&
         (type->FloatType == TFloatType::ftComp || type->FloatType == TFloatType::ftCurr);
}

}  // namespace

// A row whose ParInfo is 0 expands to nothing, so it adds no test. A row with 1 adds a test that
// returns on a match.
#define KV_ECRIRE_PAR_INFO_0(Nom, T)
#define KV_ECRIRE_PAR_INFO_1(Nom, T) \
  if (DecritLeType<T>(type)) return this->Ecrire##Nom(*static_cast<const T*>(valeur));
#define KV_ECRIRE_PAR_INFO(Nom, T, Couche, ParInfo) KV_ECRIRE_PAR_INFO_##ParInfo(Nom, T)
#define KV_LIRE_PAR_INFO_0(Nom, T)
// The cast needs `valeur` to point to a live T that matches `type`; nothing checks this at run
// time. ViderAvantLecture is applied before the read, while the old value is still in place.
#define KV_LIRE_PAR_INFO_1(Nom, T)     \
  if (DecritLeType<T>(type)) {         \
    T& lue = *static_cast<T*>(valeur); \
    ViderAvantLecture(lue);            \
    return this->Lire##Nom(lue);       \
  }
#define KV_LIRE_PAR_INFO(Nom, T, Couche, ParInfo) KV_LIRE_PAR_INFO_##ParInfo(Nom, T)

template <class I>
int32_t TCustomFormatterSur<I>::Write(const void* valeur, const TTypeInfo* type) {
  // Must come first, since the tests below dereference `type`.
  if (!type) TypeNonPrisEnCharge(true, type);
  if (SansDonnees(type)) return 0;
  // Expands to a chain of tests, one per marked row. Falling through means no row matched, and the
  // call after it never returns, which is why no return statement follows.
  KV_TYPES_SIMPLES(KV_ECRIRE_PAR_INFO)
  TypeNonPrisEnCharge(true, type);
}

template <class I>
int32_t TCustomFormatterSur<I>::Read(void* valeur, const TTypeInfo* type) {
  if (!type) TypeNonPrisEnCharge(false, type);
  // Returns 0 as a success and leaves the destination untouched.
  if (SansDonnees(type)) return 0;
  KV_TYPES_SIMPLES(KV_LIRE_PAR_INFO)
  TypeNonPrisEnCharge(false, type);
}

#undef KV_ECRIRE_PAR_INFO_0
#undef KV_ECRIRE_PAR_INFO_1
#undef KV_ECRIRE_PAR_INFO
#undef KV_LIRE_PAR_INFO_0
#undef KV_LIRE_PAR_INFO_1
#undef KV_LIRE_PAR_INFO

// --- Objects -----------------------------------------------------------------

template <class I>
void TCustomFormatterSur<I>::EcrireObjet(IInterface* objet, TypeClasseFormatSerialisation format) {
  if (!objet) {
    if (EcrireMetaInfo(nullptr) < 0) throw CreerErreurEcriture();
    return;
  }
  // Both checks for meta-information come before the first byte is written, so an object refused
  // for lacking it leaves no stray name in the stream.
  IPtr<IAvecMetaInfoClasse> avecMetaInfo = QueryInterfacePtr<IAvecMetaInfoClasse>(objet);
  if (!avecMetaInfo) throw Exception(ChargerChaine(Formatter_RS_ObjetSansMetaInfo));
  {
    TVerrouMetaInfo verrou;
    IPtr<IMetaInfoClasse> entree = avecMetaInfo->GetMetaInfoClasse();
    if (!entree) throw Exception(ChargerChaine(Formatter_RS_ObjetSansMetaInfo));
    if (EcrireMetaInfo(entree.get()) < 0) throw CreerErreurEcriture();
  }
  // A counter comparison rather than a return value, because Serialiser's result is not used here.
  // With exceptions on, the failure has already been thrown from inside.
  const int64_t echecsAvant = FEchecsEcriture;
  format->Serialiser(objet, CommeFormatter());
  if (FEchecsEcriture != echecsAvant) throw CreerErreurEcriture();
}

template <class I>
IPtr<IInterface> TCustomFormatterSur<I>::LireObjet(TypeClasseFormatSerialisation format, TClass classeAttendue) {
  IPtr<IInterface> instance;
  {
    TVerrouMetaInfo verrou;
    IPtr<IMetaInfo> entree;
    if (LireMetaInfo(entree) < 0) throw CreerErreurLecture();
    // Tested before the depth, so a null reference is still accepted at the deepest level.
    if (!entree) return nullptr;
    // The outermost object sees 0 and the 64th sees 63, so both pass; a 65th nested object sees 64
    // and is refused before it is created.
    if (FProfondeurObjets >= LimitesFlux::ProfondeurObjetsMax)
      throw EReadError(
          Format(ChargerChaine(Formatter_RS_ImbricationTropProfonde_D), {LimitesFlux::ProfondeurObjetsMax}));
    IPtr<IMetaInfoClasse> entreeClasse = QueryInterfacePtr<IMetaInfoClasse>(entree);
    // An entry that is not a class entry is also refused when a class is expected. With a null
    // `classeAttendue`, any entry having an instanciator passes.
    if (classeAttendue && (!entreeClasse || !entreeClasse->GetClasse()->HeriteDe(classeAttendue)))
      throw EReadError(
          Format(ChargerChaine(Formatter_RS_ClasseInattendue_SS), {entree->GetNom(), classeAttendue->ClassName()}));
    IPtr<IInstanciateur> instanciateur = QueryInterfacePtr<IInstanciateur>(entree);
    IInterface* cree = instanciateur ? instanciateur->CreerInstance() : nullptr;
    if (!cree) throw Exception(Format(ChargerChaine(Formatter_RS_PasDInstanciateur_S), {entree->GetNom()}));
    instance = cree;
  }
  ++FProfondeurObjets;
  // The counter check sits inside the try so that it also frees the half-read instance. Both exits
  // must lower the depth, or later reads on this formatter would reach the cap too early.
  try {
    const int64_t echecsAvant = FEchecsLecture;
    format->Deserialiser(instance.get(), CommeFormatter());
    if (FEchecsLecture != echecsAvant) throw CreerErreurLecture();
  } catch (...) {
    --FProfondeurObjets;
    LibererObjetLu(instance);
    throw;
  }
  --FProfondeurObjets;
  return instance;
}

template <class I>
void TCustomFormatterSur<I>::EcrireObjetClasse(IInterface* objet, TypeClasseFormatSerialisation format) {
  EcrireObjet(objet, format);
}

template <class I>
IInterface* TCustomFormatterSur<I>::LireObjetClasse(TypeClasseFormatSerialisation format, TClass classeAttendue) {
  IPtr<IInterface> objet = LireObjet(format, classeAttendue);
  if (!objet) return nullptr;
  IInterface* brut = objet.get();
  // Returning a counted object raw would leave the caller a dangling pointer once `objet` drops
  // its reference, so it is refused.
  if (auto* o = dynamic_cast<TObjetInterfacable*>(brut); o && o->AutoLiberation())
    throw EInvalidOperation(ChargerChaine(Formatter_RS_ObjetCompte));  // freed with `objet`
  objet.reset();
  return brut;
}

// The member bodies exist only in this source file and the header declares these instantiations
// extern, so a formatter over another interface needs its own line here.
template class TCustomFormatterSur<IFormatter>;
template class TCustomFormatterSur<IBinaryFormatter>;
