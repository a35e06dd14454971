/*
 * Gives TypeDuree its comparisons, integer conversions and reflection data, and turns durations
 * into text and back. Both readers of the base formatter go through the virtual TryChaineEnDuree,
 * where a null result means success, and differ in how they answer an error: a default value or an
 * exception. The debugging formatter writes the number of days first and then a breakdown for the
 * eye; its reader uses the number and ignores the breakdown.
 */
#include "serialisation/valeurs/Duree.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/conteneurs/MethodesMathematique.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/reflexion/Comparaisons.h"

TypeDuree TypeDuree::NaN() { return std::numeric_limits<double>::quiet_NaN(); }

bool TypeDuree::EstInfinie() const { return std::isinf(FValeur); }

bool TypeDuree::EstNAN() const { return std::isnan(FValeur); }

int TypeDuree::ComparerAvec(const TypeDuree& d) const { return ComparerReelsAvecTolerance(FValeur, d.FValeur); }

int TypeDuree::ComparerAvec(double x) const { return ComparerReelsAvecTolerance(FValeur, x); }

// The factor sets the unit: 1.5 days with unitesParJour = 24 gives 36 hours.
int32_t TypeDuree::EnEntier(int unitesParJour) const {
  return TMethodesMathematique::ReelEnEntier(FValeur * unitesParJour, TypeArrondi::ArrondiAuPlusProche);
}

int32_t Div(TypeDuree a, TypeDuree b) {
  if (b.FValeur == 0 || std::isnan(b.FValeur) || std::isnan(a.FValeur)) return TMethodesMathematique::PlusInfini;
  // Truncates towards zero, so -7.5 / 2 = -3.75 gives -3.
  const double q = std::trunc(a.FValeur / b.FValeur);
  // The bounds are tested while q is still a double, because casting an out-of-range double to
  // int32_t is undefined behaviour.
  if (q >= TMethodesMathematique::PlusInfini) return TMethodesMathematique::PlusInfini;
  if (q <= TMethodesMathematique::MoinsInfini) return TMethodesMathematique::MoinsInfini;
  return int32_t(q);
}

int ComparerDurees(const TypeDuree& a, const TypeDuree& b) {
  // The byte test comes first because a NaN is not equal to itself under floating comparison.
  // Values with different bytes, such as 0.0 and -0.0, still go through the tolerant comparison.
  if (std::memcmp(&a.FValeur, &b.FValeur, sizeof(double)) == 0) return 0;
  return a.ComparerAvec(b);
}

RESOURCESTRING(Duree_RS_ChaineInvalide, "Impossible de convertir en durée la chaîne \"%s\".");

const TTypeInfo* TypeDuree::InfoType() {
  // Built once, on the first call; the static keeps the returned pointer valid afterwards.
  static const TTypeInfo info = TDeclarationEnregistrement<TypeDuree>(QStringLiteral("TypeDuree"))
                                    .Champ(QStringLiteral("FValeur"), &TypeDuree::FValeur)
                                    .Attribut(DefaultComparer<TComparerDuree>())
                                    .Terminer();
  return &info;
}

TComparateur_ TComparerDuree::GetComparateur() {
  return [](const void* a, const void* b) {
    return ComparerDurees(*static_cast<const TypeDuree*>(a), *static_cast<const TypeDuree*>(b));
  };
}

TErreurChaineEnDuree::TErreurChaineEnDuree(const QString& chaine, const QString& complement)
    : TSerialisableDerive(Format(ChargerChaine(Duree_RS_ChaineInvalide), {chaine}) +
                          (complement.isEmpty() ? QString() : QLatin1Char(' ') + complement)) {}

TypeDuree TCustomFormateurDuree::ChaineEnDureeDef(const QString& chaine, TypeDuree defaut) const {
  TypeDuree d;
  // A non-null result is the error, hence the default on the true branch.
  return TryChaineEnDuree(chaine, d) ? defaut : d;
}

TypeDuree TCustomFormateurDuree::ChaineEnDuree(const QString& chaine) const {
  TypeDuree d;
  if (const IPtr<TErreurChaineEnDuree> erreur = TryChaineEnDuree(chaine, d)) throw Exception(erreur->GetMessage());
  return d;
}

namespace {

// General number format, 15 significant digits, "." as separator, no grouping.
QString EnGeneral(double v) {
  // The result must hold no blank, since TryChaineEnDuree cuts the number at the first one. An
  // exponent loses its plus sign: "1e+20" becomes "1E20".
  QString s = QString::number(v, 'g', 15);
  return s.replace(QStringLiteral("e+"), QStringLiteral("E")).replace(QStringLiteral("e-"), QStringLiteral("E-"));
}

struct TUnite {
  // Factor from the unit of the row above to this one, so the order of the rows matters; the first
  // row starts from days.
  double Multiplicateur;
  const char* Singulier;
  const char* Pluriel;
};
const TUnite Unites[] = {{1, "jour", "jours"},
                         {24, "heure", "heures"},
                         {60, "minute", "minutes"},
                         {60, "seconde", "secondes"},
                         {1000, "milli-seconde", "milli-secondes"}};

}  // namespace

QString TFormateurDureePourDebogage::DureeEnChaine(TypeDuree duree) const {
  const double v = duree.FValeur;
  if (std::isnan(v)) return QStringLiteral("NAN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("+ infini") : QStringLiteral("- infini");
  // The comparison is tolerant, so a tiny non-zero value is also written as "0".
  if (duree.ComparerAvec(0.0) == 0) return QStringLiteral("0");
  QString r = EnGeneral(v) + QStringLiteral(" soit");
  double reste = v;
  // The sign is written once and the breakdown works on the absolute value: -1.5 gives "-1.5 soit
  // - 1 jour 12 heures".
  if (v < 0) {
    r += QStringLiteral(" -");
    reste = -v;
  }
  for (const TUnite& u : Unites) {
    // Carries the fraction left by the larger unit into this one. For 0.25, days give 0 and are
    // not written, then 0.25 x 24 = 6 gives " 6 heures" and leaves 0.
    reste *= u.Multiplicateur;
    const double n = std::trunc(reste);
    if (n == 1) r += QStringLiteral(" 1 ") + QLatin1String(u.Singulier);
    else if (n >= 2) r += QLatin1Char(' ') + QString::number(n, 'f', 0) + QLatin1Char(' ') + QLatin1String(u.Pluriel);
    reste -= n;
  }
  return r;
}

IPtr<TErreurChaineEnDuree> TFormateurDureePourDebogage::TryChaineEnDuree(const QString& chaine,
                                                                         TypeDuree& duree) const {
  if (chaine == QLatin1String("NAN")) {
    duree = TypeDuree::NaN();
    return nullptr;
  }
  if (chaine == QLatin1String("+ infini")) {
    duree = std::numeric_limits<double>::infinity();
    return nullptr;
  }
  if (chaine == QLatin1String("- infini")) {
    duree = -std::numeric_limits<double>::infinity();
    return nullptr;
  }
  const qsizetype blanc = chaine.indexOf(QLatin1Char(' '));
  const QString nombre = blanc < 0 ? chaine : chaine.left(blanc);
  bool ok = false;
  // A number longer than 64 characters is not parsed: ok stays false and the text is refused. An
  // empty text or one that starts with a blank fails too, as its number part is empty.
  const double v = nombre.size() <= 64 ? nombre.toDouble(&ok) : 0;
  if (!ok || !std::isfinite(v)) {
    duree = TypeDuree::NaN();
    return Creer<TErreurChaineEnDuree>(chaine, QString());
  }
  duree = v;
  return nullptr;
}
