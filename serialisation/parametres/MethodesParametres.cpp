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

template <class T>
TypeResultatComparaison Trois(const T& a, const T& b, int32_t mode) {
  return AppliquerModeComparaison(a < b ? -1 : (b < a ? 1 : 0), mode);
}

IPtr<IMetaInfo> Type(const char* guid, const char* nom, const QStringList& autres = {}) {
  TVerrouMetaInfo verrou;
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse(guid), QString::fromLatin1(nom), autres);
}

QString NomClasseObjet(IInterface* objet) {
  IPtr<IAvecMetaInfoClasse> avec = QueryInterfacePtr<IAvecMetaInfoClasse>(objet);
  IPtr<IMetaInfoClasse> meta = avec ? avec->GetMetaInfoClasse() : IPtr<IMetaInfoClasse>();
  return meta ? meta->GetClasse()->ClassName() : QStringLiteral("?");
}

// The nested trace of a reference kind.
QString TracerReference(IInterface* objet, bool complet, TCustomTraceur* traceur, const QString& nonTracable) {
  if (!objet) return traceur->TracerChaine(QStringLiteral("NIL"));
  IPtr<ITracable> tracable = QueryInterfacePtr<ITracable>(objet);
  if (tracable) return tracable->Tracer(complet, traceur);
  return traceur->TracerChaine(nonTracable);
}

TCustomTraceur* TraceurOuDefaut(TCustomTraceur* traceur) {
  return traceur ? traceur : &TTraceurParDefaut::TraceurParDefaut();
}

}  // namespace

TypeResultatComparaison ComparerFlottantsParametre(double a, double b, double tolerance) {
  const bool nanA = std::isnan(a), nanB = std::isnan(b);
  if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? 1 : -1);
  if (a == b) return 0;
  if (std::isinf(a) || std::isinf(b)) return a < b ? -1 : 1;
  const double ecart = std::max(std::min(std::fabs(a), std::fabs(b)) * tolerance, tolerance);
  if (std::fabs(a - b) <= ecart) return 0;
  return a < b ? -1 : 1;
}

bool EstTypeDeSecret(const QString& nomType) {
  const QString n = nomType.toUpper();
  return n == QLatin1String("TYPELOGINCRYPTE") || n == QLatin1String("TYPEMOTDEPASSECRYPTE");
}

QString TexteAdresse(const void* adresse) {
  return QLatin1Char('$') +
         QStringLiteral("%1").arg(quint64(reinterpret_cast<quintptr>(adresse)), 16, 16, QLatin1Char('0')).toUpper();
}

void LibererObjetParametre(IInterface* objet) {
  if (!objet) return;
  IPtr<IInterface> tenu(objet);
  LibererObjetLu(tenu);
}

namespace {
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
  traceur = TraceurOuDefaut(traceur);
  return DebutDonnee(traceur, nomTrace, valeur) + FinDonnee(traceur);
}

// Boolean
IPtr<IMetaInfo> TMethodesBooleen::DeclarerMetaInfo() {
  return Type("{D5381AE6-CC50-4DE4-A078-91796D74706F}", "BOOLEAN");
}
TypeResultatComparaison TMethodesBooleen::Comparer(const bool& a, const bool& b, int32_t mode, IInterface*) {
  return Trois(a, b, mode);
}
QString TMethodesBooleen::Tracer(const bool& v, bool, TCustomTraceur* t) {
  return Donnee(t, NomTrace, v ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}
void TMethodesBooleen::Serialiser(const bool& v, IFormatter* f, TypeClasseFormatSerialisation) {
  ExigerEcrit(f->EcrireBool(v));
}
bool TMethodesBooleen::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation, const TContrainteValeur&) {
  bool v = false;
  ExigerLu(f->LireBool(v));
  return v;
}

// Cardinal
IPtr<IMetaInfo> TMethodesCardinal::DeclarerMetaInfo() {
  return Type("{D4B4E294-DF27-413D-9616-D75D69765B60}", "CARDINAL",
              {QStringLiteral("LONGWORD"), QStringLiteral("LONGCARD"), QStringLiteral("UINT32")});
}
TypeResultatComparaison TMethodesCardinal::Comparer(const uint32_t& a, const uint32_t& b, int32_t mode, IInterface*) {
  return Trois(a, b, mode);
}
QString TMethodesCardinal::Tracer(const uint32_t& v, bool, TCustomTraceur* t) {
  return Donnee(t, NomTrace, QString::number(v));
}
void TMethodesCardinal::Serialiser(const uint32_t& v, IFormatter* f, TypeClasseFormatSerialisation) {
  ExigerEcrit(f->EcrireCardinal(v));
}
uint32_t TMethodesCardinal::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation, const TContrainteValeur&) {
  uint32_t v = 0;
  ExigerLu(f->LireCardinal(v));
  return v;
}

// Date and time
IPtr<IMetaInfo> TMethodesDateTime::DeclarerMetaInfo() {
  return Type("{C975B4F3-007D-4FC7-BC86-0EF14028FD5D}", "TDateTime");
}
bool TMethodesDateTime::EstValeurNulle(const TDateTime& v) { return std::isnan(double(v)); }
TypeResultatComparaison TMethodesDateTime::Comparer(const TDateTime& a, const TDateTime& b, int32_t mode, IInterface*) {
  return AppliquerModeComparaison(ComparerFlottantsParametre(double(a), double(b), ToleranceReels), mode);
}
QString TMethodesDateTime::Tracer(const TDateTime& v, bool, TCustomTraceur* t) {
  return Donnee(t, NomTrace, std::isfinite(double(v)) ? FormatDateTime(QString(), v) : FloatToStr(double(v)));
}
void TMethodesDateTime::Serialiser(const TDateTime& v, IFormatter* f, TypeClasseFormatSerialisation) {
  ExigerEcrit(f->EcrireTDateTime(v));
}
TDateTime TMethodesDateTime::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation, const TContrainteValeur&) {
  TDateTime v = 0;
  ExigerLu(f->LireTDateTime(v));
  return v;
}

// Int64
IPtr<IMetaInfo> TMethodesInt64::DeclarerMetaInfo() { return Type("{D15B85B0-D6DE-4430-BC7C-300B6B69116C}", "INT64"); }
TypeResultatComparaison TMethodesInt64::Comparer(const int64_t& a, const int64_t& b, int32_t mode, IInterface*) {
  return Trois(a, b, mode);
}
QString TMethodesInt64::Tracer(const int64_t& v, bool, TCustomTraceur* t) {
  return Donnee(t, NomTrace, QString::number(v));
}
void TMethodesInt64::Serialiser(const int64_t& v, IFormatter* f, TypeClasseFormatSerialisation) {
  ExigerEcrit(f->EcrireInt64(v));
}
int64_t TMethodesInt64::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation, const TContrainteValeur&) {
  int64_t v = 0;
  ExigerLu(f->LireInt64(v));
  return v;
}

// Week domain: ordered by the reverse of the signed order of the 64-bit images.
IPtr<IMetaInfo> TMethodesParametreDomaine::DeclarerMetaInfo() {
  return Type("{B4FD8BFA-4CC8-44D2-94F4-409DEE7B6160}", "TypeDomaine");
}
bool TMethodesParametreDomaine::EstValeurNulle(const TypeDomaine& v) { return v.ImageMasquee() == 0; }
TypeResultatComparaison TMethodesParametreDomaine::Comparer(const TypeDomaine& a, const TypeDomaine& b, int32_t mode,
                                                            IInterface*) {
  const int64_t ia = a.Image(), ib = b.Image();
  return AppliquerModeComparaison(ia < ib ? 1 : (ia > ib ? -1 : 0), mode);
}
QString TMethodesParametreDomaine::Tracer(const TypeDomaine& v, bool, TCustomTraceur* t) {
  return Donnee(t, NomTrace, v.ToString());
}
void TMethodesParametreDomaine::Serialiser(const TypeDomaine& v, IFormatter* f, TypeClasseFormatSerialisation) {
  ExigerEcrit(f->EcrireInt64(v.Image()));
}
TypeDomaine TMethodesParametreDomaine::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation,
                                                    const TContrainteValeur&) {
  int64_t image = 0;
  ExigerLu(f->LireInt64(image));
  TypeDomaine d;
  uint8_t octets[8];
  for (int i = 0; i < 8; ++i) octets[i] = uint8_t(uint64_t(image) >> (8 * i));
  std::memcpy(&d, octets, sizeof d);
  return d;
}

// Integer
IPtr<IMetaInfo> TMethodesInteger::DeclarerMetaInfo() {
  return Type("{E1964C5D-A1DE-4C43-B074-B4E5071FCDA2}", "INTEGER", {QStringLiteral("LONGINT")});
}
TypeResultatComparaison TMethodesInteger::Comparer(const int32_t& a, const int32_t& b, int32_t mode, IInterface*) {
  return Trois(a, b, mode);
}
QString TMethodesInteger::Tracer(const int32_t& v, bool, TCustomTraceur* t) {
  return Donnee(t, NomTrace, QString::number(v));
}
void TMethodesInteger::Serialiser(const int32_t& v, IFormatter* f, TypeClasseFormatSerialisation) {
  ExigerEcrit(f->EcrireInteger(v));
}
int32_t TMethodesInteger::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation, const TContrainteValeur&) {
  int32_t v = 0;
  ExigerLu(f->LireInteger(v));
  return v;
}

// Real
IPtr<IMetaInfo> TMethodesReal::DeclarerMetaInfo() {
  return Type("{D7216D02-09B3-4B38-9C83-F7435A77B025}", "REAL", {QStringLiteral("DOUBLE")});
}
bool TMethodesReal::EstValeurNulle(const double& v) { return std::isnan(v); }
TypeResultatComparaison TMethodesReal::Comparer(const double& a, const double& b, int32_t mode, IInterface*) {
  return AppliquerModeComparaison(ComparerFlottantsParametre(a, b, ToleranceReels), mode);
}
QString TMethodesReal::Tracer(const double& v, bool, TCustomTraceur* t) { return Donnee(t, NomTrace, FloatToStr(v)); }
void TMethodesReal::Serialiser(const double& v, IFormatter* f, TypeClasseFormatSerialisation) {
  ExigerEcrit(f->EcrireDouble(v));
}
double TMethodesReal::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation, const TContrainteValeur&) {
  double v = 0;
  ExigerLu(f->LireDouble(v));
  return v;
}

// String
IPtr<IMetaInfo> TMethodesString::DeclarerMetaInfo() { return Type("{D1A6AC12-502B-45F7-ACB9-66CBE41680B7}", "STRING"); }
TypeResultatComparaison TMethodesString::Comparer(const QString& a, const QString& b, int32_t mode, IInterface*) {
  return AppliquerModeComparaison(ComparerTexteUtilisateur(a, b, true), mode);
}
QString TMethodesString::Tracer(const QString& v, bool, TCustomTraceur* t) { return Donnee(t, NomTrace, v); }
void TMethodesString::Serialiser(const QString& v, IFormatter* f, TypeClasseFormatSerialisation) {
  ExigerEcrit(f->EcrireString(v));
}
QString TMethodesString::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation, const TContrainteValeur&) {
  QString v;
  ExigerLu(f->LireString(v));
  return v;
}

// Duration: the natural order whatever the mode.
IPtr<IMetaInfo> TMethodesDuree::DeclarerMetaInfo() {
  return Type("{A826BDB1-A2DC-4F9F-8691-1B72E32AE392}", "TypeDuree");
}
TypeResultatComparaison TMethodesDuree::Comparer(const TypeDuree& a, const TypeDuree& b, int32_t, IInterface*) {
  if (a.EstNAN() || b.EstNAN()) return ComparerFlottantsParametre(a.Valeur(), b.Valeur(), ToleranceReels);
  return AppliquerModeComparaison(a.ComparerAvec(b), 0);
}
QString TMethodesDuree::Tracer(const TypeDuree& v, bool, TCustomTraceur* t) {
  return Donnee(t, NomTrace, TFormateurDureePourDebogage().DureeEnChaine(v));
}
void TMethodesDuree::Serialiser(const TypeDuree& v, IFormatter* f, TypeClasseFormatSerialisation) {
  ExigerEcrit(f->EcrireDouble(v.Valeur()));
}
TypeDuree TMethodesDuree::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation, const TContrainteValeur&) {
  double v = 0;
  ExigerLu(f->LireDouble(v));
  return TypeDuree(v);
}

// Interface
IPtr<IMetaInfo> TMethodesInterface::DeclarerMetaInfo() {
  return Type("{00000000-0000-0000-C000-000000000046}", "IINTERFACE");
}
TypeResultatComparaison TMethodesInterface::Comparer(const IPtr<IInterface>& a, const IPtr<IInterface>& b, int32_t mode,
                                                     IInterface*) {
  const quintptr pa = reinterpret_cast<quintptr>(a.get()), pb = reinterpret_cast<quintptr>(b.get());
  return Trois(pa, pb, mode);
}
QString TMethodesInterface::Tracer(const IPtr<IInterface>& v, bool complet, TCustomTraceur* t) {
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
  if (!objet) return objet;
  auto* compte = dynamic_cast<TObjetInterfacable*>(objet.get());
  if (!compte || !compte->AutoLiberation()) {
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
    static_cast<IInterface*>(obtenue)->_Release();
  }
  return objet;
}

// Object
IPtr<IMetaInfo> TMethodesObject::DeclarerMetaInfo() {
  TVerrouMetaInfo verrou;
  return TSingletonMetaInfo::GetMetaInfoClasse(ClasseTObject());
}
void TMethodesObject::Vider(IInterface*& valeur, bool liberer) {
  IInterface* ancien = valeur;
  valeur = nullptr;
  if (liberer) LibererObjetParametre(ancien);
}
TypeResultatComparaison TMethodesObject::Comparer(IInterface* const& a, IInterface* const& b, int32_t mode,
                                                  IInterface*) {
  return TCustomComparable::ComparerObjets(a, b, mode);
}
QString TMethodesObject::Tracer(IInterface* const& v, bool complet, TCustomTraceur* t) {
  t = TraceurOuDefaut(t);
  return DebutDonnee(t, NomTrace, TexteAdresse(v)) +
         TracerReference(v, complet, t, ChargerChaine(Parametres_RS_ObjetNonTracable)) + FinDonnee(t);
}
void TMethodesObject::Serialiser(IInterface* const& v, IFormatter* f, TypeClasseFormatSerialisation format) {
  f->EcrireObjetClasse(v, format);
}
IInterface* TMethodesObject::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format,
                                          const TContrainteValeur& contrainte) {
  return f->LireObjetClasse(format, contrainte.Classe);
}

// Single: travels widened to a Double.
IPtr<IMetaInfo> TMethodesSingle::DeclarerMetaInfo() { return Type("{0201C41D-0A02-4722-A7D9-EC276EA5E949}", "SINGLE"); }
bool TMethodesSingle::EstValeurNulle(const float& v) { return std::isnan(v); }
TypeResultatComparaison TMethodesSingle::Comparer(const float& a, const float& b, int32_t mode, IInterface*) {
  return AppliquerModeComparaison(ComparerFlottantsParametre(a, b, ToleranceReelsSimples), mode);
}
QString TMethodesSingle::Tracer(const float& v, bool, TCustomTraceur* t) {
  return Donnee(t, NomTrace, FloatToStr(double(v)));
}
void TMethodesSingle::Serialiser(const float& v, IFormatter* f, TypeClasseFormatSerialisation) {
  ExigerEcrit(f->EcrireDouble(double(v)));
}
float TMethodesSingle::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation, const TContrainteValeur&) {
  double v = 0;
  ExigerLu(f->LireDouble(v));
  return float(v);
}
