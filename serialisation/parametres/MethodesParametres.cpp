/*
 * Gives each parameter kind its registry entry, order, trace, writing and reading. For the simple
 * kinds TMethodesSimples holds the common steps and asks TGenreSimple for what differs: a write
 * converts the value with VersPorte and passes it to Ecrire, a read calls Lire and converts back
 * with DepuisPorte. Interfaces and objects have methods of their own, because they can be null,
 * trace their content inside the paragraph and follow rules on who frees them.
 */
#include "serialisation/parametres/MethodesParametres.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/reflexion/Comparaisons.h"
#include "serialisation/objets/ExceptionSerialisable.h"

RESOURCESTRING(Parametres_RS_ObjetNonCompte_S,
               "Objet de classe %s non compté par référence : refusé pour un paramètre interface");
RESOURCESTRING(Parametres_RS_InterfaceAbsente_S, "Objet de classe %s sans l'interface attendue");
RESOURCESTRING(Parametres_RS_InterfaceNonTracable, "Interface non traçable");
RESOURCESTRING(Parametres_RS_ObjetNonTracable, "Objet non traçable");

namespace {

// Needs only operator<, and takes two values as equal when neither is below the other. It compares
// instead of subtracting, so integers at the ends of their range cannot overflow. For 3 and 5 it
// hands -1 to AppliquerModeComparaison, which applies the mode.
template <class T>
TypeResultatComparaison Trois(const T& a, const T& b, int32_t mode) {
  return AppliquerModeComparaison(a < b ? -1 : (b < a ? 1 : 0), mode);
}

// The lock lasts until the result has been built, so the registry lookup runs wholly under it.
IPtr<IMetaInfo> Type(const char* guid, const char* nom, const QStringList& autres = {}) {
  TVerrouMetaInfo verrou;
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse(guid), QString::fromLatin1(nom), autres);
}

// Serves the error messages: an object without meta-information gives "?" instead of a second
// failure. The callers have already ruled out null.
QString NomClasseObjet(IInterface* objet) {
  IPtr<IAvecMetaInfoClasse> avec = QueryInterfacePtr<IAvecMetaInfoClasse>(objet);
  IPtr<IMetaInfoClasse> meta = avec ? avec->GetMetaInfoClasse() : IPtr<IMetaInfoClasse>();
  return meta ? meta->GetClasse()->ClassName() : QStringLiteral("?");
}

// The nested trace of a reference kind.
QString TracerReference(IInterface* objet, bool complet, TCustomTraceur* traceur, const QString& nonTracable) {
  // Null is settled before any call on the object. After that, an object that can trace itself
  // does so at the requested depth, and another one leaves the text chosen by the caller.
  if (!objet) return traceur->TracerChaine(QStringLiteral("NIL"));
  IPtr<ITracable> tracable = QueryInterfacePtr<ITracable>(objet);
  if (tracable) return tracable->Tracer(complet, traceur);
  return traceur->TracerChaine(nonTracable);
}

// Lets the trace methods accept a null traceur; they must go through here before the first use of
// the pointer.
TCustomTraceur* TraceurOuDefaut(TCustomTraceur* traceur) {
  return traceur ? traceur : &TTraceurParDefaut::TraceurParDefaut();
}

}  // namespace

// Equality within a margin is not transitive: with a tolerance t, 0 equals 0.8t and 0.8t equals
// 1.6t, yet 0 is below 1.6t. Code that sorts or groups with this order cannot count on equal
// values forming clean classes.
TypeResultatComparaison ComparerFlottantsParametre(double a, double b, double tolerance) {
  const bool nanA = std::isnan(a), nanB = std::isnan(b);
  // NaN must be settled first: each later comparison with it is false, so the last line would
  // answer 1 whichever side held it.
  if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? 1 : -1);
  if (a == b) return 0;
  // Equal infinities have left by the test above. Opposite ones must leave here, because their
  // margin and their difference would both be infinite and they would pass as equal.
  if (std::isinf(a) || std::isinf(b)) return a < b ? -1 : 1;
  // The margin follows the smaller magnitude but never falls below the tolerance. With 1E-12,
  // values near 1000000 may differ by 1E-6, while 0 and 5E-13 are equal through the floor.
  const double ecart = std::max(std::min(std::fabs(a), std::fabs(b)) * tolerance, tolerance);
  if (std::fabs(a - b) <= ecart) return 0;
  return a < b ? -1 : 1;
}

// Compares the whole name after upper-casing it: "TypeLoginCrypte" matches in any case, while a
// longer name that merely contains it does not.
bool EstTypeDeSecret(const QString& nomType) {
  const QString n = nomType.toUpper();
  return n == QLatin1String("TYPELOGINCRYPTE") || n == QLatin1String("TYPEMOTDEPASSECRYPTE");
}

// Padding to 16 digits keeps the width the same for every address: 0x1A2B gives $0000000000001A2B,
// and null gives "$" with sixteen zeros.
QString TexteAdresse(const void* adresse) {
  return QLatin1Char('$') +
         QStringLiteral("%1").arg(quint64(reinterpret_cast<quintptr>(adresse)), 16, 16, QLatin1Char('0')).toUpper();
}

// LibererObjetLu works on an IPtr, hence the wrapping of the raw pointer. Null is accepted and
// does nothing.
void LibererObjetParametre(IInterface* objet) {
  if (!objet) return;
  IPtr<IInterface> tenu(objet);
  LibererObjetLu(tenu);
}

namespace {
// Leaves the paragraph open so that reference kinds can put a nested trace after the value; each
// call needs a matching FinDonnee. The traceur must not be null here.
QString DebutDonnee(TCustomTraceur* traceur, const char* nomTrace, const QString& valeur) {
  QString texte = traceur->TracerDebutParagraphe(QStringLiteral("Donnee"), QString::fromLatin1(nomTrace));
  texte += traceur->TracerAttribut(QStringLiteral("Valeur"), valeur);
  return texte;
}
QString FinDonnee(TCustomTraceur* traceur) { return traceur->TracerFinParagraphe(QStringLiteral("Donnee")); }
QString Donnee(TCustomTraceur* traceur, const char* nom, const QString& valeur) {
  return TracerDonnee(traceur, nom, valeur);
}
}  // namespace

QString TracerDonnee(TCustomTraceur* traceur, const char* nomTrace, const QString& valeur) {
  // Neither helper tests the pointer, so the default has to be in place before they are called.
  traceur = TraceurOuDefaut(traceur);
  return DebutDonnee(traceur, nomTrace, valeur) + FinDonnee(traceur);
}

// --- The simple kinds ----------------------------------------------------------------
//
// TGenreSimple<M> describes kind M: its registry entry (GUID, other names),
// the type that travels (Porte) and the formatter's pair that writes and
// reads it, the conversions between the value and what travels, its order
// under a mode and its trace text.

namespace {

// Declared without a body: a kind that lacks its specialisation stops the build instead of getting
// a default behaviour.
template <class M>
struct TGenreSimple;

template <>
struct TGenreSimple<TMethodesBooleen> {
  static constexpr const char* Guid = "{D5381AE6-CC50-4DE4-A078-91796D74706F}";
  static QStringList Autres() { return {}; }
  using Porte = bool;
  // Ecrire and Lire are pointers to IFormatter members, which the shared methods call on the
  // formatter they receive. The two must name matching calls and agree with Porte, or a written
  // value could not be read back.
  static constexpr auto Ecrire = &IFormatter::EcrireBool;
  static constexpr auto Lire = &IFormatter::LireBool;
  static Porte VersPorte(const bool& v) { return v; }
  static bool DepuisPorte(Porte p) { return p; }
  static TypeResultatComparaison Ordre(const bool& a, const bool& b, int32_t mode) { return Trois(a, b, mode); }
  static QString Texte(const bool& v) { return v ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
};

template <>
struct TGenreSimple<TMethodesCardinal> {
  static constexpr const char* Guid = "{D4B4E294-DF27-413D-9616-D75D69765B60}";
  // These names are handed to the registry along with the main one when the kind is declared.
  static QStringList Autres() {
    return {QStringLiteral("LONGWORD"), QStringLiteral("LONGCARD"), QStringLiteral("UINT32")};
  }
  using Porte = uint32_t;
  static constexpr auto Ecrire = &IFormatter::EcrireCardinal;
  static constexpr auto Lire = &IFormatter::LireCardinal;
  static Porte VersPorte(const uint32_t& v) { return v; }
  static uint32_t DepuisPorte(Porte p) { return p; }
  static TypeResultatComparaison Ordre(const uint32_t& a, const uint32_t& b, int32_t mode) { return Trois(a, b, mode); }
  static QString Texte(const uint32_t& v) { return QString::number(v); }
};

template <>
struct TGenreSimple<TMethodesDateTime> {
  static constexpr const char* Guid = "{C975B4F3-007D-4FC7-BC86-0EF14028FD5D}";
  static QStringList Autres() { return {}; }
  using Porte = TDateTime;
  static constexpr auto Ecrire = &IFormatter::EcrireTDateTime;
  static constexpr auto Lire = &IFormatter::LireTDateTime;
  static Porte VersPorte(const TDateTime& v) { return v; }
  static TDateTime DepuisPorte(Porte p) { return p; }
  static TypeResultatComparaison Ordre(const TDateTime& a, const TDateTime& b, int32_t mode) {
    // The margin grows with the value: around 45000 it is 4.5E-8, so two dates 4E-8 apart are
    // equal.
    return AppliquerModeComparaison(ComparerFlottantsParametre(double(a), double(b), ToleranceReels), mode);
  }
  static QString Texte(const TDateTime& v) {
    // NaN and the infinities correspond to no date, so they are traced as plain numbers.
    return std::isfinite(double(v)) ? FormatDateTime(QString(), v) : FloatToStr(double(v));
  }
};

template <>
struct TGenreSimple<TMethodesInt64> {
  static constexpr const char* Guid = "{D15B85B0-D6DE-4430-BC7C-300B6B69116C}";
  static QStringList Autres() { return {}; }
  using Porte = int64_t;
  static constexpr auto Ecrire = &IFormatter::EcrireInt64;
  static constexpr auto Lire = &IFormatter::LireInt64;
  static Porte VersPorte(const int64_t& v) { return v; }
  static int64_t DepuisPorte(Porte p) { return p; }
  static TypeResultatComparaison Ordre(const int64_t& a, const int64_t& b, int32_t mode) { return Trois(a, b, mode); }
  static QString Texte(const int64_t& v) { return QString::number(v); }
};

// Week domain: its 64-bit image travels; ordered by the reverse of the
// signed order of the images.
template <>
struct TGenreSimple<TMethodesParametreDomaine> {
  static constexpr const char* Guid = "{B4FD8BFA-4CC8-44D2-94F4-409DEE7B6160}";
  static QStringList Autres() { return {}; }
  using Porte = int64_t;
  static constexpr auto Ecrire = &IFormatter::EcrireInt64;
  static constexpr auto Lire = &IFormatter::LireInt64;
  static Porte VersPorte(const TypeDomaine& v) { return v.Image(); }
  static TypeDomaine DepuisPorte(Porte image) {
    TypeDomaine d;
    uint8_t octets[8];
    // Lays the image out lowest byte first, whatever the byte order of the machine: 0x0102 gives
    // octets[0] = 2 and octets[1] = 1. The shift is done on an unsigned value, so a negative image
    // brings in no sign bits.
    for (int i = 0; i < 8; ++i) octets[i] = uint8_t(uint64_t(image) >> (8 * i));
    // TypeDomaine must stay trivially copyable and no larger than these eight bytes, with a layout
    // that matches Image(), for a domain to survive writing and reading.
    std::memcpy(&d, octets, sizeof d);
    return d;
  }
  static TypeResultatComparaison Ordre(const TypeDomaine& a, const TypeDomaine& b, int32_t mode) {
    // Images 1 and 2 give 1, so the larger image comes first. The comparison is signed: an image
    // with its top bit set is negative and thus comes after those without it, before the mode is
    // applied.
    const int64_t ia = a.Image(), ib = b.Image();
    return AppliquerModeComparaison(ia < ib ? 1 : (ia > ib ? -1 : 0), mode);
  }
  static QString Texte(const TypeDomaine& v) { return v.ToString(); }
};

template <>
struct TGenreSimple<TMethodesInteger> {
  static constexpr const char* Guid = "{E1964C5D-A1DE-4C43-B074-B4E5071FCDA2}";
  static QStringList Autres() { return {QStringLiteral("LONGINT")}; }
  using Porte = int32_t;
  static constexpr auto Ecrire = &IFormatter::EcrireInteger;
  static constexpr auto Lire = &IFormatter::LireInteger;
  static Porte VersPorte(const int32_t& v) { return v; }
  static int32_t DepuisPorte(Porte p) { return p; }
  static TypeResultatComparaison Ordre(const int32_t& a, const int32_t& b, int32_t mode) { return Trois(a, b, mode); }
  static QString Texte(const int32_t& v) { return QString::number(v); }
};

template <>
struct TGenreSimple<TMethodesReal> {
  static constexpr const char* Guid = "{D7216D02-09B3-4B38-9C83-F7435A77B025}";
  static QStringList Autres() { return {QStringLiteral("DOUBLE")}; }
  using Porte = double;
  static constexpr auto Ecrire = &IFormatter::EcrireDouble;
  static constexpr auto Lire = &IFormatter::LireDouble;
  static Porte VersPorte(const double& v) { return v; }
  static double DepuisPorte(Porte p) { return p; }
  static TypeResultatComparaison Ordre(const double& a, const double& b, int32_t mode) {
    return AppliquerModeComparaison(ComparerFlottantsParametre(a, b, ToleranceReels), mode);
  }
  static QString Texte(const double& v) { return FloatToStr(v); }
};

template <>
struct TGenreSimple<TMethodesString> {
  static constexpr const char* Guid = "{D1A6AC12-502B-45F7-ACB9-66CBE41680B7}";
  static QStringList Autres() { return {}; }
  using Porte = QString;
  static constexpr auto Ecrire = &IFormatter::EcrireString;
  static constexpr auto Lire = &IFormatter::LireString;
  // Returns the caller's string by reference, so the conversion itself makes no copy.
  static const Porte& VersPorte(const QString& v) { return v; }
  static QString DepuisPorte(Porte p) { return p; }
  static TypeResultatComparaison Ordre(const QString& a, const QString& b, int32_t mode) {
    return AppliquerModeComparaison(ComparerTexteUtilisateur(a, b, true), mode);
  }
  static QString Texte(const QString& v) { return v; }
};

// Duration: its value travels as a Double; the natural order whatever the mode.
template <>
struct TGenreSimple<TMethodesDuree> {
  static constexpr const char* Guid = "{A826BDB1-A2DC-4F9F-8691-1B72E32AE392}";
  static QStringList Autres() { return {}; }
  using Porte = double;
  static constexpr auto Ecrire = &IFormatter::EcrireDouble;
  static constexpr auto Lire = &IFormatter::LireDouble;
  static Porte VersPorte(const TypeDuree& v) { return v.Valeur(); }
  static TypeDuree DepuisPorte(Porte p) { return TypeDuree(p); }
  static TypeResultatComparaison Ordre(const TypeDuree& a, const TypeDuree& b, int32_t) {
    // A NaN never reaches ComparerAvec: two of them give 0 and a single one comes last. The other
    // durations are compared with 0 passed in place of the caller's mode, which is left unnamed
    // because it is not used.
    if (a.EstNAN() || b.EstNAN()) return ComparerFlottantsParametre(a.Valeur(), b.Valeur(), ToleranceReels);
    return AppliquerModeComparaison(a.ComparerAvec(b), 0);
  }
  static QString Texte(const TypeDuree& v) { return TFormateurDureePourDebogage().DureeEnChaine(v); }
};

// Single: travels widened to a Double.
template <>
struct TGenreSimple<TMethodesSingle> {
  static constexpr const char* Guid = "{0201C41D-0A02-4722-A7D9-EC276EA5E949}";
  static QStringList Autres() { return {}; }
  using Porte = double;
  static constexpr auto Ecrire = &IFormatter::EcrireDouble;
  static constexpr auto Lire = &IFormatter::LireDouble;
  // Widening a float is exact, so a value written from here narrows back to the same float. A
  // double with more precision than a float is rounded on reading.
  static Porte VersPorte(const float& v) { return double(v); }
  static float DepuisPorte(Porte p) { return float(p); }
  static TypeResultatComparaison Ordre(const float& a, const float& b, int32_t mode) {
    // The wider tolerance gives 1000 a margin of 0.1, so 1000 and 1000.05 are equal; for
    // magnitudes below 1 the margin stays at 1E-4.
    return AppliquerModeComparaison(ComparerFlottantsParametre(a, b, ToleranceReelsSimples), mode);
  }
  static QString Texte(const float& v) { return FloatToStr(double(v)); }
};

}  // namespace

template <class T, class M>
IPtr<IMetaInfo> TMethodesSimples<T, M>::DeclarerMetaInfo() {
  // The trace name is also the registered name, so changing NomTrace changes the registry entry as
  // well as the traces.
  return Type(TGenreSimple<M>::Guid, M::NomTrace, TGenreSimple<M>::Autres());
}
template <class T, class M>
TypeResultatComparaison TMethodesSimples<T, M>::Comparer(const T& a, const T& b, int32_t mode, IInterface*) {
  return TGenreSimple<M>::Ordre(a, b, mode);
}
template <class T, class M>
QString TMethodesSimples<T, M>::Tracer(const T& v, bool, TCustomTraceur* t) {
  return Donnee(t, M::NomTrace, TGenreSimple<M>::Texte(v));
}
template <class T, class M>
void TMethodesSimples<T, M>::Serialiser(const T& v, IFormatter* f, TypeClasseFormatSerialisation) {
  // The serialisation format is ignored: a simple kind makes the same formatter call in all
  // formats. ExigerEcrit checks the result of that call, so it must stay wrapped around it.
  ExigerEcrit((f->*TGenreSimple<M>::Ecrire)(TGenreSimple<M>::VersPorte(v)));
}
template <class T, class M>
T TMethodesSimples<T, M>::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation, const TContrainteValeur&) {
  typename TGenreSimple<M>::Porte lu{};
  // The check comes before the conversion; otherwise a failed read would hand back the initial
  // empty value as if it had been in the stream.
  ExigerLu((f->*TGenreSimple<M>::Lire)(lu));
  return TGenreSimple<M>::DepuisPorte(lu);
}

// The member bodies are visible in this file only, so each simple kind needs its line here or its
// users fail to link. Both arguments must be the ones of the base class in the header.
template struct TMethodesSimples<bool, TMethodesBooleen>;
template struct TMethodesSimples<uint32_t, TMethodesCardinal>;
template struct TMethodesSimples<TDateTime, TMethodesDateTime>;
template struct TMethodesSimples<int64_t, TMethodesInt64>;
template struct TMethodesSimples<TypeDomaine, TMethodesParametreDomaine>;
template struct TMethodesSimples<int32_t, TMethodesInteger>;
template struct TMethodesSimples<double, TMethodesReal>;
template struct TMethodesSimples<QString, TMethodesString>;
template struct TMethodesSimples<TypeDuree, TMethodesDuree>;
template struct TMethodesSimples<float, TMethodesSingle>;

// Hides the default of TMethodes, which finds no value null. Here NaN plays the part of null; zero
// and the infinities are ordinary values. Real and Single follow the same rule.
bool TMethodesDateTime::EstValeurNulle(const TDateTime& v) { return std::isnan(double(v)); }
// Tests the masked image and not Image(): bits outside the mask do not make a domain non-null.
bool TMethodesParametreDomaine::EstValeurNulle(const TypeDomaine& v) { return v.ImageMasquee() == 0; }
bool TMethodesReal::EstValeurNulle(const double& v) { return std::isnan(v); }
bool TMethodesSingle::EstValeurNulle(const float& v) { return std::isnan(v); }

// Interface
IPtr<IMetaInfo> TMethodesInterface::DeclarerMetaInfo() {
  return Type("{00000000-0000-0000-C000-000000000046}", "IINTERFACE");
}
TypeResultatComparaison TMethodesInterface::Comparer(const IPtr<IInterface>& a, const IPtr<IInterface>& b, int32_t mode,
                                                     IInterface*) {
  // Compares identities, not contents: two equal objects at different addresses differ. The
  // conversion to integers gives unrelated pointers a defined order, but one that can change from
  // one run to the next.
  const quintptr pa = reinterpret_cast<quintptr>(a.get()), pb = reinterpret_cast<quintptr>(b.get());
  return Trois(pa, pb, mode);
}
QString TMethodesInterface::Tracer(const IPtr<IInterface>& v, bool complet, TCustomTraceur* t) {
  // TracerReference uses the traceur without testing it, so the default is needed before the
  // paragraph opens.
  t = TraceurOuDefaut(t);
  return DebutDonnee(t, NomTrace, TexteAdresse(v.get())) +
         TracerReference(v.get(), complet, t, ChargerChaine(Parametres_RS_InterfaceNonTracable)) + FinDonnee(t);
}
void TMethodesInterface::Serialiser(const IPtr<IInterface>& v, IFormatter* f, TypeClasseFormatSerialisation format) {
  f->EcrireObjet(v.get(), format);
}
IPtr<IInterface> TMethodesInterface::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format,
                                                  const TContrainteValeur& contrainte) {
  IPtr<IInterface> objet = f->LireObjet(format, contrainte.Classe);
  // A null read from the stream is a valid value and skips the checks below, even when the
  // constraint asks for an interface.
  if (!objet) return objet;
  auto* compte = dynamic_cast<TObjetInterfacable*>(objet.get());
  // Being a TObjetInterfacable is not enough: the object must also free itself when its count
  // drops, since the IPtr returned is all that will hold it.
  if (!compte || !compte->AutoLiberation()) {
    // The name is taken before the object is freed, because the message is built after it is gone.
    // The interface check below keeps the same order.
    const QString nom = NomClasseObjet(objet.get());
    LibererObjetLu(objet);
    throw EReadError(Format(ChargerChaine(Parametres_RS_ObjetNonCompte_S), {nom}));
  }
  if (contrainte.AvecInterface) {
    void* obtenue = nullptr;
    if (objet->QueryInterface(contrainte.Interface, &obtenue) != S_OK || !obtenue) {
      const QString nom = NomClasseObjet(objet.get());
      LibererObjetLu(objet);
      throw EReadError(Format(ChargerChaine(Parametres_RS_InterfaceAbsente_S), {nom}));
    }
    // A successful QueryInterface adds a reference. The pointer served only to prove that the
    // interface exists, so that reference is given back; objet still holds its own.
    static_cast<IInterface*>(obtenue)->_Release();
  }
  return objet;
}

// Object
IPtr<IMetaInfo> TMethodesObject::DeclarerMetaInfo() {
  TVerrouMetaInfo verrou;
  // Uses the registry entry of the class itself, so this kind has no GUID or name list of its own
  // here.
  return TSingletonMetaInfo::GetMetaInfoClasse(ClasseTObject());
}
void TMethodesObject::Vider(IInterface*& valeur, bool liberer) {
  IInterface* ancien = valeur;
  // The variable is cleared before the object is freed, so code run by its destruction cannot find
  // the dying object through it. With liberer false the pointer is only forgotten, which suits an
  // object that belongs to someone else.
  valeur = nullptr;
  if (liberer) LibererObjetParametre(ancien);
}
TypeResultatComparaison TMethodesObject::Comparer(IInterface* const& a, IInterface* const& b, int32_t mode,
                                                  IInterface*) {
  // Unlike the interface kind, the order comes from the objects' own comparison, which also
  // receives the mode.
  return TCustomComparable::ComparerObjets(a, b, mode);
}
QString TMethodesObject::Tracer(IInterface* const& v, bool complet, TCustomTraceur* t) {
  t = TraceurOuDefaut(t);
  return DebutDonnee(t, NomTrace, TexteAdresse(v)) +
         TracerReference(v, complet, t, ChargerChaine(Parametres_RS_ObjetNonTracable)) + FinDonnee(t);
}
void TMethodesObject::Serialiser(IInterface* const& v, IFormatter* f, TypeClasseFormatSerialisation format) {
  // Pairs with LireObjetClasse below, whereas the interface kind uses EcrireObjet and LireObjet;
  // the two pairs must not be mixed.
  f->EcrireObjetClasse(v, format);
}
IInterface* TMethodesObject::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format,
                                          const TContrainteValeur& contrainte) {
  // Only the class of the constraint is passed on. The interface part is not examined and an
  // uncounted object is accepted, unlike in the interface kind, because the reader frees it
  // explicitly through Vider.
  return f->LireObjetClasse(format, contrainte.Classe);
}
