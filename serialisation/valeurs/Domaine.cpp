/*
 * Edits, compares and stores a set of school weeks kept as bits, and converts it to and from texts
 * and dates. Whole-set operations go through the 64-bit image and mask it to weeks 1 to 52, while
 * the one-week methods address a byte directly and let bits 0 and 53 to 55 through. The longer
 * algorithms peel a working copy: PremiereSuite finds the first run, which is handled and removed
 * before the next search. Date conversions count weeks from premiereDate, so a domain must be read
 * with the first date it was built with.
 */
#include "serialisation/valeurs/Domaine.h"

#include <bit>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/reflexion/FormatterTypesSimples.h"
#include "serialisation/valeurs/Calendrier.h"

RESOURCESTRING(Domaine_RS_Semaine, "semaine");

namespace {
const TStringReprDomaine g_reprDomaine;
}

const TTypeInfo* TypeDomaine::InfoType() {
  static const TTypeInfo info = TDeclarationEnregistrement<TypeDomaine>(QStringLiteral("TypeDomaine"))
                                    .ChampSansInfo(QStringLiteral("FSemaines"), &TypeDomaine::FSemaines,
                                                   QStringLiteral("TypeDomaineHebdomadaire"), 7, 1)
                                    .Champ(QStringLiteral("FEmpty"), &TypeDomaine::FEmpty)
                                    .Attribut(DefaultComparer<TComparerDomaine>())
                                    .Attribut(DefaultSerializer<TSerializerDomaine>())
                                    .Attribut(DefaultStringRepr(&g_reprDomaine))
                                    .Terminer();
  return &info;
}

// Both pointers must lead to a TypeDomaine; domains that differ only outside weeks 1 to 52 compare
// as equal.
TComparateur_ TComparerDomaine::GetComparateur() {
  return [](const void* a, const void* b) {
    return ComparerDomaines(*static_cast<const TypeDomaine*>(a), *static_cast<const TypeDomaine*>(b));
  };
}

TSerialiseur_ TSerializerDomaine::GetSerialiseur() {
  return [](TypeModeSerialisation mode, void* contenu, IFormatterTypesSimples* formatter) {
    auto* domaine = static_cast<TypeDomaine*>(contenu);
    if (mode == TypeModeSerialisation::mSerialise) {
      // The raw image is written, not the masked one, so bits outside weeks 1 to 52 survive a
      // round trip.
      formatter->EcrireInt64(domaine->Image());
    } else if (mode == TypeModeSerialisation::mDeserialise) {
      int64_t image = 0;
      // A negative result leaves the domain as it was.
      if (formatter->LireInt64(image) >= 0) *domaine = TypeDomaine::DepuisImage(image);
    }
  };
}

QString TStringReprDomaine::ToStringRepr(const void* contenu) const {
  QStringList semaines;
  for (int s : static_cast<const TypeDomaine*>(contenu)->ToDynArray()) semaines << QString::number(s);
  return QLatin1Char('[') + semaines.join(QLatin1Char(',')) + QLatin1Char(']');
}

namespace {

// Last bit of the seven week bytes, 7 * 8 - 1; a greater number would index past FSemaines.
constexpr uint32_t BitMax = 55;

// The first run of consecutive weeks 1..52, or false when there is none.
bool PremiereSuite(const TypeDomaine& d, uint32_t& debut, uint32_t& fin) {
  debut = d.PremiereSemaine();
  if (debut == 0) return false;
  fin = debut;
  while (fin < uint32_t(TypeDomaine::SemaineMax) && d.Contient(fin + 1)) ++fin;
  return true;
}

// Reversed bounds give the empty domain, which CreerDepuisDate relies on for weeks 1 to 0.
TypeDomaine Intervalle(uint32_t debut, uint32_t fin) {
  TypeDomaine d;
  d.AjouterIntervalle(debut, fin);
  return d;
}

template <class Ecrire>
QString TexteDomaine(const TypeDomaine& d, Ecrire ecrire) {
  QString texte;
  int debut = 0;
  // The extra turn past week 52 counts as absent, which closes a run still open there. For weeks 1
  // to 5 and 7, turn 6 writes "1..5" and turn 8 writes "7".
  for (int s = 1; s <= TypeDomaine::SemaineMax + 1; ++s) {
    const bool present = s <= TypeDomaine::SemaineMax && d.Contient(uint32_t(s));
    if (present && debut == 0) debut = s;
    if (!present && debut != 0) {
      if (!texte.isEmpty()) texte += QLatin1Char(',');
      texte += ecrire(uint32_t(debut));
      if (s - 1 > debut) texte += QStringLiteral("..") + ecrire(uint32_t(s - 1));
      debut = 0;
    }
  }
  return QLatin1Char('[') + texte + QLatin1Char(']');
}

bool LireEntier(const QString& t, int& valeur) {
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  // Four digits at most keep toInt far from overflow.
  if (t.size() > 4) return false;
  valeur = t.toInt();
  return true;
}

}  // namespace

TypeDomaine TypeDomaine::DepuisImage(int64_t image) {
  TypeDomaine d;
  const uint64_t u = uint64_t(image);
  // Byte i takes bits 8i to 8i + 7 whatever the machine's byte order: image 0x104 sets weeks 2 and
  // 8. Nothing is masked here.
  for (int i = 0; i < 7; ++i) d.FSemaines[size_t(i)] = uint8_t(u >> (8 * i));
  d.FEmpty = uint8_t(u >> 56);
  return d;
}

int64_t TypeDomaine::Image() const {
  uint64_t u = uint64_t(FEmpty) << 56;
  for (int i = 0; i < 7; ++i) u |= uint64_t(FSemaines[size_t(i)]) << (8 * i);
  return int64_t(u);
}

QString TypeDomaine::ToString() const {
  return TexteDomaine(*this, [](uint32_t s) { return QString::number(s); });
}

// The old content goes first, even for a malformed text. Weeks read before a bad piece remain:
// "[3,x]" returns false with week 3 set. Blanks are refused, unlike in CreerDepuisStrDomaine.
bool TypeDomaine::FromString(const QString& chaine) {
  Vider();
  if (chaine.size() < 2 || !chaine.startsWith(QLatin1Char('[')) || !chaine.endsWith(QLatin1Char(']'))) return false;
  const QString dedans = chaine.mid(1, chaine.size() - 2);
  if (dedans.isEmpty()) return true;
  QStringList pieces = dedans.split(QLatin1Char(','));
  if (pieces.size() > 1 && pieces.last().isEmpty()) pieces.removeLast();  // "," just before "]"
  for (const QString& piece : pieces) {
    const qsizetype points = piece.indexOf(QStringLiteral(".."));
    int a = 0, b = 0;
    if (points >= 0) {
      if (!LireEntier(piece.left(points), a) || !LireEntier(piece.mid(points + 2), b)) return false;
      if (a < 1 || a > SemaineMax || b < 1 || b > SemaineMax) return false;
      AjouterIntervalle(uint32_t(a), uint32_t(b));
    } else {
      if (!LireEntier(piece, a) || a < 1 || a > SemaineMax) return false;
      AjouterSemaine(uint32_t(a));
    }
  }
  return true;
}

QList<int> TypeDomaine::ToDynArray() const {
  QList<int> r;
  for (uint32_t s = 1; s <= BitMax; ++s)
    if (Contient(s)) r.append(int(s));
  return r;
}

void TypeDomaine::AjouterSemaine(uint32_t semaine) {
  if (semaine > BitMax) return;
  FSemaines[semaine / 8] |= uint8_t(1u << (semaine % 8));
}

void TypeDomaine::EnleverSemaine(uint32_t semaine) {
  if (semaine > BitMax) return;
  FSemaines[semaine / 8] &= uint8_t(~(1u << (semaine % 8)));
}

void TypeDomaine::AjouterIntervalle(uint32_t debut, uint32_t fin) {
  if (fin < debut) return;
  // The test against BitMax also ends the loop when fin is the largest uint32_t, which s could not
  // exceed.
  for (uint32_t s = debut; s <= fin && s <= BitMax; ++s) AjouterSemaine(s);
}

bool TypeDomaine::Contient(uint32_t semaine) const {
  return semaine <= BitMax && (FSemaines[semaine / 8] >> (semaine % 8)) & 1;
}

int TypeDomaine::NombreSemaines() const { return std::popcount(uint64_t(ImageMasquee())); }

uint32_t TypeDomaine::PremiereSemaine() const {
  const uint64_t m = uint64_t(ImageMasquee());
  // Bit number and week number are the same, so the trailing zeros are the answer. Bit 0 is masked
  // out, which leaves 0 free to mean no week.
  return m ? uint32_t(std::countr_zero(m)) : 0;
}

uint32_t TypeDomaine::DerniereSemaine() const {
  const uint64_t m = uint64_t(ImageMasquee());
  // With week 10 as the last, 53 leading zeros give 63 - 53 = 10.
  return m ? uint32_t(63 - std::countl_zero(m)) : 0;
}

// The highest differing week decides: weeks 1 and 5 (image 34) come after week 2 (image 4),
// whereas ComparerDomainesCompat puts them first because of week 1.
int ComparerDomaines(const TypeDomaine& a, const TypeDomaine& b) {
  const int64_t x = a.ImageMasquee(), y = b.ImageMasquee();
  return x < y ? -1 : (x > y ? 1 : 0);
}

int ComparerDomainesCompat(const TypeDomaine& a, const TypeDomaine& b) {
  if (a == b) return 0;
  for (uint32_t s = 1; s <= uint32_t(TypeDomaine::SemaineMax); ++s)
    if (a.Contient(s) != b.Contient(s)) return a.Contient(s) ? -1 : 1;
  return 0;
}

// The first run rebuilt alone must equal the whole set; a domain without weeks is not continuous.
bool TMethodesDomaine::EstContinu(const TypeDomaine& domaine) {
  uint32_t debut = 0, fin = 0;
  return PremiereSuite(domaine, debut, fin) && domaine == Intervalle(debut, fin);
}

void TMethodesDomaine::RendreContinu(TypeDomaine& domaine) {
  // Without this exit both ends would be 0 and Intervalle would set bit 0. Vider also clears stray
  // bits, which EstVide would count.
  if (domaine.ImageMasquee() == 0) {
    domaine.Vider();
    return;
  }
  domaine = Intervalle(domaine.PremiereSemaine(), domaine.DerniereSemaine());
}

// Tells whether the domain starts with single weeks two apart, and where that series ends; what
// follows it is ignored. Weeks 3, 5, 7 and 12 give 3, 7 and true. Otherwise debut and fin bound
// the first run: 3, 4 and 8 give 3, 4 and false. No week gives 0, 0 and false.
void TMethodesDomaine::EstEnQuinzaine(const TypeDomaine& domaine, uint32_t& debut, uint32_t& fin,
                                      bool& estEnQuinzaine) {
  debut = fin = 0;
  estEnQuinzaine = false;
  uint32_t d = 0, f = 0;
  if (!PremiereSuite(domaine, d, f)) return;
  debut = d;
  fin = f;
  if (f > d || domaine.NombreSemaines() == 1) return;
  TypeDomaine reste = domaine;
  reste.EnleverSemaine(d);
  uint32_t precedente = d;
  bool serie = false;
  uint32_t a = 0, b = 0;
  // The next run must be one week long and exactly two after the last accepted; 3, 5, 6 therefore
  // makes no series.
  while (PremiereSuite(reste, a, b) && a == b && a == precedente + 2) {
    serie = true;
    precedente = a;
    fin = a;
    reste.EnleverSemaine(a);
  }
  if (!serie) {
    debut = fin = d;
    return;
  }
  estEnQuinzaine = true;
}

void TMethodesDomaine::RemplirLesSemainesEnQuinzaine(TypeDomaine& domaine) {
  // Weeks 1, 3, 5, 10, 11 become 1 to 5, 10, 11: the series is filled in domaine and removed from
  // this copy, then the run 10 to 11 is passed over.
  TypeDomaine travail = domaine;
  while (travail.PremiereSemaine() != 0) {
    uint32_t debut = 0, fin = 0;
    bool quinzaine = false;
    EstEnQuinzaine(travail, debut, fin, quinzaine);
    if (quinzaine) domaine.AjouterIntervalle(debut, fin);
    else PremiereSuite(travail, debut, fin);
    // The removed span includes the first week of travail, so each turn shrinks it and the loop
    // ends.
    SupprimerLesSemaines(debut, fin, travail);
  }
}

void TMethodesDomaine::SupprimerLesSemaines(uint32_t debut, uint32_t fin, TypeDomaine& domaine) {
  if (fin < debut) return;
  domaine = domaine - Intervalle(debut, fin);
}

// Exclusive or flips the weeks of masque and leaves the others: 1, 2 with mask 2, 3 gives 1, 3.
void TMethodesDomaine::InverserLesSemaines(TypeDomaine& domaine, const TypeDomaine& masque) {
  domaine = TypeDomaine::DepuisImage((domaine.Image() ^ masque.Image()) & TypeDomaine::MasqueSemaines);
}

// Counts, up to semaine, the weeks that share its state. With weeks 2 and 4 held, week 4 ranks 2
// among the present and week 3 ranks 2 among the absent.
uint32_t TMethodesDomaine::RangSemaine(uint32_t semaine, const TypeDomaine& domaine) {
  const bool present = domaine.Contient(semaine);
  uint32_t rang = 0;
  for (uint32_t s = 1; s <= semaine && s <= uint32_t(TypeDomaine::SemaineMax); ++s)
    if (domaine.Contient(s) == present) ++rang;
  return rang;
}

TypeDomaine TMethodesDomaine::PremieresSemaines(const TypeDomaine& domaine, int nombreSemaines) {
  TypeDomaine r;
  int n = 0;
  for (uint32_t s = 1; s <= uint32_t(TypeDomaine::SemaineMax) && n < nombreSemaines; ++s)
    if (domaine.Contient(s)) {
      r.AjouterSemaine(s);
      ++n;
    }
  return r;
}

// Widens run by run, within weeks 1 to 52, and tells whether the set changed: 5, 6, 10 with avant
// 1 and apres 1 gives 4 to 7 and 9 to 11. etendu must not be the same object as domaine, which the
// final comparison still needs.
bool TMethodesDomaine::Etendre(int avant, int apres, const TypeDomaine& domaine, TypeDomaine& etendu) {
  TypeDomaine travail = domaine - TypeDomaine();  // masked
  etendu.Vider();
  uint32_t d = 0, f = 0;
  while (PremiereSuite(travail, d, f)) {
    const bool dernier = travail == Intervalle(d, f);
    int debut = avant < int(d) ? int(d) - avant : 1;
    int fin = std::min(int(f) + apres, TypeDomaine::SemaineMax);
    if (debut >= fin) etendu.AjouterSemaine(uint32_t(debut));
    else etendu.AjouterIntervalle(uint32_t(debut), uint32_t(fin));
    travail = travail - etendu;
    if (dernier) break;
  }
  return etendu != domaine;
}

// Gives the week of the date alone, or with onRemplit the weeks from 1 up to it, dateComprise
// deciding whether it is included. Past week 52, filling gives the full year and not filling gives
// nothing.
TypeDomaine TMethodesDomaine::CreerDepuisDate(TDateTime date, TDateTime premiereDate, bool onRemplit,
                                              bool dateComprise) {
  const int w = TMethodesCalendrier::NumeroSemaine(date, premiereDate, false);
  if (w <= 0) return {};
  if (w > TypeDomaine::SemaineMax) return onRemplit ? TypeDomaine::Plein() : TypeDomaine();
  if (!onRemplit) return Intervalle(uint32_t(w), uint32_t(w));
  return dateComprise ? Intervalle(1, uint32_t(w)) : Intervalle(1, uint32_t(w - 1));
}

TypeDomaine TMethodesDomaine::CreerDepuisDates(TDateTime debut, TDateTime fin, TDateTime premiereDate) {
  int a = TMethodesCalendrier::NumeroSemaine(debut, premiereDate, false);
  int b = TMethodesCalendrier::NumeroSemaine(fin, premiereDate, false);
  // One date outside weeks 1 to 52 empties the result; the range is not clipped.
  if (a < 1 || a > TypeDomaine::SemaineMax || b < 1 || b > TypeDomaine::SemaineMax) return {};
  if (b < a) std::swap(a, b);
  return Intervalle(uint32_t(a), uint32_t(b));
}

TypeDomaine TMethodesDomaine::CreerDepuisString(const QString& valeur) {
  TypeDomaine d;
  if (valeur.size() < TypeDomaine::SemaineMax) return d;
  for (int i = 1; i <= TypeDomaine::SemaineMax; ++i)
    if (valeur[i - 1] != QLatin1Char('0')) d.AjouterSemaine(uint32_t(i));
  return d;
}

QString TMethodesDomaine::ToStringWithoutBracket(const TypeDomaine& valeur) {
  QString r;
  r.reserve(TypeDomaine::SemaineMax);
  for (int i = 1; i <= TypeDomaine::SemaineMax; ++i)
    r += valeur.Contient(uint32_t(i)) ? QLatin1Char('1') : QLatin1Char('0');
  return r;
}

namespace {

// The numbers of a week text, ranges wrapping past 53 to 1; empty when malformed.
QList<uint32_t> NumerosDuTexte(const QString& valeur) {
  const QString t = valeur.trimmed();
  if (!t.startsWith(QLatin1Char('[')) || t.indexOf(QLatin1Char(']')) != t.size() - 1) return {};
  const QString dedans = t.mid(1, t.size() - 2);
  QList<uint32_t> numeros;
  if (dedans.trimmed().isEmpty()) return numeros;
  for (const QString& piece : dedans.split(QLatin1Char(','))) {
    const qsizetype points = piece.indexOf(QStringLiteral(".."));
    int a = 0, b = 0;
    const QString gauche = (points >= 0 ? piece.left(points) : piece).trimmed();
    if (!LireEntier(gauche, a) || a < 1 || a > 53) return {};
    if (points < 0) {
      numeros.append(uint32_t(a));
      continue;
    }
    if (!LireEntier(piece.mid(points + 2).trimmed(), b) || b < 1 || b > 53) return {};
    // "51..2" gives 51, 52, 53, 1, 2. Both ends are known to lie in 1 to 53, so the loop meets b.
    for (int n = a;; n = n == 53 ? 1 : n + 1) {
      numeros.append(uint32_t(n));
      if (n == b) break;
    }
  }
  return numeros;
}

// The Monday of ISO week `semaine` of `annee`, or false when that week does not exist.
bool LundiSemaineIso(int annee, int semaine, TDateTime& lundi) {
  // January 4 lies in ISO week 1 by definition, so the Monday on or before it opens that week: in
  // 2024 it is a Thursday, which leads back to January 1.
  const QDate quatreJanvier(annee, 1, 4);
  const QDate premierLundi = quatreJanvier.addDays(1 - quatreJanvier.dayOfWeek());
  const QDate date = premierLundi.addDays(7 * (semaine - 1));
  int anneeIso = 0;
  // Week 53 of a year that has 52 lands in week 1 of the next one and is refused here.
  if (date.weekNumber(&anneeIso) != semaine || anneeIso != annee) return false;
  lundi = EncodeDate(date.year(), date.month(), date.day());
  return true;
}

}  // namespace

TypeDomaine TMethodesDomaine::CreerDepuisStrDomaine(const QString& valeur, bool calendaire, TDateTime premiereDate) {
  TypeDomaine d;
  const QList<uint32_t> numeros = NumerosDuTexte(valeur);
  if (!calendaire) {
    for (uint32_t n : numeros)
      if (n >= 1 && n <= uint32_t(TypeDomaine::SemaineMax)) d.AjouterSemaine(n);
    return d;
  }
  const int anneeOrigine = DecodeDateTime(premiereDate).Annee;
  const int semaineOrigine = TMethodesCalendrier::NumeroSemaine(premiereDate, premiereDate, true);
  for (uint32_t n : numeros) {
    TDateTime lundi = 0;
    // Numbers below the week of the first date belong to the next calendar year: from week 36, 40
    // stays in the first year and 5 moves on.
    const int annee = int(n) < semaineOrigine ? anneeOrigine + 1 : anneeOrigine;
    if (!LundiSemaineIso(annee, int(n), lundi)) continue;
    // Going through the Monday's date turns the ISO number into a school week; a Monday outside
    // weeks 1 to 52 adds nothing.
    d.AjouterDomaine(CreerDepuisDates(lundi, lundi, premiereDate));
  }
  return d;
}

QString TMethodesDomaine::ToStrDomaine(const TypeDomaine& domaine, bool calendaire, TDateTime premiereDate) {
  // Runs are found on school weeks and only their ends are renumbered, so ISO texts can hold a run
  // such as "51..2".
  return TexteDomaine(
      domaine, [&](uint32_t s) { return TMethodesCalendrier::NumeroSemaineEnChaine(s, premiereDate, calendaire); });
}

QString TMethodesDomaine::ToStrSemaineDomaine(const TypeDomaine& domaine, TDateTime premiereDate,
                                              bool avecSemainesCalendaires) {
  // Only the two ends are named; gaps between them don't show.
  const uint32_t premiere = domaine.PremiereSemaine();
  const uint32_t derniere = domaine.DerniereSemaine();
  QString r = ChargerChaine(Domaine_RS_Semaine) + QLatin1Char(' ') +
              TMethodesCalendrier::NumeroSemaineEnChaine(premiere, premiereDate, avecSemainesCalendaires);
  if (derniere != premiere)
    r += QStringLiteral(" - ") +
         TMethodesCalendrier::NumeroSemaineEnChaine(derniere, premiereDate, avecSemainesCalendaires);
  return r;
}

TypeDomaine TMethodesDomaine::SemainesDuMois(uint8_t mois, TDateTime premiereDate) {
  if (mois < 1 || mois > 13) return {};
  int debut = 0, fin = 0;
  TMethodesCalendrier::CalculerSemainesDuMoisNumero(mois, premiereDate, debut, fin, true);
  // A start below 1 must stop here, as the conversion to uint32_t would turn a negative one into a
  // huge number.
  if (fin < debut || debut < 1) return {};
  return Intervalle(uint32_t(debut), uint32_t(fin));
}
