#pragma once
// TypeDomaine: a set of school weeks 1 to 52, in 8 bytes.
//
// Layout (stored and sent as is): bytes 0-6 hold 56 bits, bit n (counted from
// bit 0 of byte 0) is week n; bit 0 and bits 53-55 are not weeks; byte 7 is 0
// in every domain built here. The 64-bit image is the 8 bytes read as a
// little-endian signed integer. Results of the set operations are masked:
// only weeks 1 to 52 survive and byte 7 is 0.
//
// Text form: "[" runs "]", a run being "n" or "a..b", runs joined by ",":
// [1..5,7]; the empty domain is "[]".

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

#include "foundation/dates/DateTime.h"
#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/reflexion/ServicesTypes.h"

struct TypeDomaine {
  std::array<uint8_t, 7> FSemaines{};
  uint8_t FEmpty = 0;

  static constexpr int SemaineMax = 52;
  static constexpr int64_t MasqueSemaines = 0x001FFFFFFFFFFFFE;  // bits 1..52

  static TypeDomaine Vide() { return {}; }
  static TypeDomaine Plein() { return DepuisImage(MasqueSemaines); }
  static TypeDomaine DepuisImage(int64_t image);
  int64_t Image() const;
  int64_t ImageMasquee() const { return Image() & MasqueSemaines; }

  friend bool operator==(const TypeDomaine& a, const TypeDomaine& b) { return a.ImageMasquee() == b.ImageMasquee(); }
  friend bool operator!=(const TypeDomaine& a, const TypeDomaine& b) { return !(a == b); }
  friend bool operator<=(const TypeDomaine& a, const TypeDomaine& b) {
    return (a.ImageMasquee() & ~b.ImageMasquee()) == 0;
  }
  friend bool operator>=(const TypeDomaine& a, const TypeDomaine& b) { return b <= a; }
  friend TypeDomaine operator+(const TypeDomaine& a, const TypeDomaine& b) {
    return DepuisImage((a.Image() | b.Image()) & MasqueSemaines);
  }
  friend TypeDomaine operator-(const TypeDomaine& a, const TypeDomaine& b) {
    return DepuisImage(a.Image() & ~b.Image() & MasqueSemaines);
  }
  friend TypeDomaine operator*(const TypeDomaine& a, const TypeDomaine& b) {
    return DepuisImage(a.Image() & b.Image() & MasqueSemaines);
  }

  static int64_t Comparer(const TypeDomaine& a, const TypeDomaine& b) { return a.ImageMasquee() - b.ImageMasquee(); }
  void Vider() { *this = TypeDomaine(); }
  bool EstVide() const { return Image() == 0; }
  QString ToString() const;
  bool FromString(const QString& chaine);
  QList<int> ToDynArray() const;  // set bits 1 to 55
  void AjouterSemaine(uint32_t semaine);
  void EnleverSemaine(uint32_t semaine);
  void AjouterDomaine(const TypeDomaine& d) { *this = *this + d; }
  void EnleverDomaine(const TypeDomaine& d) { *this = *this - d; }
  void AjouterIntervalle(uint32_t debut, uint32_t fin);
  bool Contient(uint32_t semaine) const;
  bool EstDisjoint(const TypeDomaine& d) const { return ((*this) * d).ImageMasquee() == 0; }
  int NombreSemaines() const;
  uint32_t PremiereSemaine() const;
  uint32_t DerniereSemaine() const;

  // Record "TypeDomaine" with its comparer, serialiser (the 64-bit image) and text.
  static const TTypeInfo* InfoType();
};
static_assert(sizeof(TypeDomaine) == 8, "a week domain travels as 8 bytes");

// Month ranks 1 to 13 (bit n = rank n).
struct TypeDomaineMensuel {
  uint16_t Bits = 0;
  void Ajouter(int rang) {
    if (rang >= 1 && rang <= 13) Bits |= uint16_t(1u << rang);
  }
  bool Contient(int rang) const { return rang >= 1 && rang <= 13 && (Bits >> rang) & 1; }
  friend bool operator==(const TypeDomaineMensuel&, const TypeDomaineMensuel&) = default;
};

struct TComparerDomaine : TComparerDecl {
  static TComparateur_ GetComparateur();
};
struct TSerializerDomaine : TBaseSerialiseur {
  static TSerialiseur_ GetSerialiseur();
};
class TStringReprDomaine : public TStringReprDecl {
 public:
  // The weeks as a set: "[1,2,5]".
  QString ToStringRepr(const void* contenu) const override;
};

// -1, 0 or 1 by signed comparison of the masked images.
int ComparerDomaines(const TypeDomaine& a, const TypeDomaine& b);
// 0 when equal; otherwise decided at the first week held by only one: -1 when `a` holds it.
int ComparerDomainesCompat(const TypeDomaine& a, const TypeDomaine& b);

class TMethodesDomaine : public TClasseNonInstanciable {
 public:
  static bool EstContinu(const TypeDomaine& domaine);
  // Every week from the first to the last; a domain without weeks stays empty.
  static void RendreContinu(TypeDomaine& domaine);
  static void RemplirLesSemainesEnQuinzaine(TypeDomaine& domaine);
  static void SupprimerLesSemaines(uint32_t debut, uint32_t fin, TypeDomaine& domaine);
  static void InverserLesSemaines(TypeDomaine& domaine, const TypeDomaine& masque);
  static uint32_t RangSemaine(uint32_t semaine, const TypeDomaine& domaine);
  static bool PlusTardQue(const TypeDomaine& d1, const TypeDomaine& d2) { return d1.Image() > d2.Image(); }
  static TypeDomaine PremieresSemaines(const TypeDomaine& domaine, int nombreSemaines);
  static bool Etendre(int avant, int apres, const TypeDomaine& domaine, TypeDomaine& etendu);
  static void EstEnQuinzaine(const TypeDomaine& domaine, uint32_t& debut, uint32_t& fin, bool& estEnQuinzaine);
  static TypeDomaine CreerDepuisDate(TDateTime date, TDateTime premiereDate, bool onRemplit, bool dateComprise);
  static TypeDomaine CreerDepuisDates(TDateTime debut, TDateTime fin, TDateTime premiereDate);
  // 52 characters or more: week i present when character i is not "0".
  static TypeDomaine CreerDepuisString(const QString& valeur);
  static QString ToStringWithoutBracket(const TypeDomaine& valeur);
  // The text form with school or ISO week numbers. A malformed text, a number
  // outside 1 to 53 or a range end outside it gives the empty domain; a..a is the single week a.
  static TypeDomaine CreerDepuisStrDomaine(const QString& valeur, bool calendaire, TDateTime premiereDate);
  static QString ToStrDomaine(const TypeDomaine& domaine, bool calendaire, TDateTime premiereDate);
  static QString ToStrSemaineDomaine(const TypeDomaine& domaine, TDateTime premiereDate, bool avecSemainesCalendaires);
  static int64_t DomaineEnInt64(const TypeDomaine& d) { return d.Image(); }
  static TypeDomaine Int64EnDomaine(int64_t valeur) { return TypeDomaine::DepuisImage(valeur); }
  static uint32_t TypeDomaineMensuelToCardinal(const TypeDomaineMensuel& d) { return uint32_t(d.Bits) >> 1; }
  static TypeDomaineMensuel CardinalToTypeDomaineMensuel(uint32_t valeur) {
    return TypeDomaineMensuel{uint16_t((valeur & 0x1FFF) << 1)};
  }
  static TypeDomaine SemainesDuMois(uint8_t mois, TDateTime premiereDate);
};
