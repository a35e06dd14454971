/*
 * Turns source text into the value of a string field or, through an extra filter, of a field made
 * of digits and plus signs. A broken rule is expressed by an exception that carries a message, a
 * text and the kind of solution to propose. The same rules run in two modes: without automatic
 * correction the first broken rule raises its exception; with it the value is repaired where the
 * rule allows, and the next rule sees the repaired text. The value is stored before it is checked,
 * and InitialiserValeur puts the default back between tuples.
 */
#include "import/champsstd/ChampsStd.h"

#include "foundation/dates/ParametresRegionaux.h"
#include "foundation/noyau/ChainesRessource.h"

// The placeholders of these texts are filled by position: their number, order and kind must match
// the arguments given by the exception constructors below.
RESOURCESTRING(ImportExportChampsStd_RS_StringTrim,
               "Les espaces présents au début ou à la fin de la valeur seront supprimés.");
RESOURCESTRING(ImportExportChampsStd_RS_ChampObligatoireVide, "Le champ obligatoire \"%s\" est vide");
RESOURCESTRING(ImportExportChampsStd_RS_StringVide,
               "Le champ %s est vide et sera remplacé par la valeur par défaut");
RESOURCESTRING(ImportExportChampsStd_RS_ValeurTropLongue,
               "La valeur \"%s\" est trop longue (%d caractères maximum)");
RESOURCESTRING(ImportExportChampsStd_RS_ValeurTropCourte,
               "La valeur \"%s\" n'est pas assez longue (%d caractères minimum)");
RESOURCESTRING(ImportExportChampsStd_RS_CaractereNonNumerique,
               "Les caractères non numériques de la valeur \"%s\" seront supprimés.");
RESOURCESTRING(ImportExportChampsStd_RS_ChampEnumErreur,
               "La valeur doit appartenir à la liste de valeurs suivantes : %s %s");
// The arguments are the value, a line break, the hour character and the decimal separator. Both
// examples mean 75 minutes: 1 hour 15, and 1.25 hours.
RESOURCESTRING(ImportExportChampsStd_RS_ChampDureeErreur,
               "La valeur %s ne peut être convertie en durée.%sExemples corrects : 1%s15 pour 75 minutes ou 1%s25 "
               "pour 75 minutes.");
RESOURCESTRING(ImportExportChampsStd_RS_HorsBorne, "La valeur est hors bornes.");
RESOURCESTRING(ImportExportChampsStd_RS_HorsBorneMinMax,
               "Elle doit être supérieure ou égale à %s et inférieure ou égale à %s.");
RESOURCESTRING(ImportExportChampsStd_RS_HorsBorneMin, "Elle doit être supérieure ou égale à %s.");
RESOURCESTRING(ImportExportChampsStd_RS_HorsBorneMax, "Elle doit être inférieure ou égale à %s.");
RESOURCESTRING(ImportExportChampsStd_RS_DureeMultiplesPasHoraire, "La durée doit être un multiple du pas horaire %s");

namespace {

const QString RetourLigneStatut = QStringLiteral("\r\n");

bool EstBlancStatut(QChar c) { return c.unicode() <= 32; }

// For two blanks, ab and one blank, debut stops at 2 and fin at 4, so mid(2, 2) gives ab. On a
// text of blanks alone the first loop reaches fin, the second does not run, and the result is
// empty.
QString SansBlancsAutour(const QString& valeur) {
  qsizetype debut = 0, fin = valeur.size();
  while (debut < fin && EstBlancStatut(valeur[debut])) ++debut;
  while (fin > debut && EstBlancStatut(valeur[fin - 1])) --fin;
  return valeur.mid(debut, fin - debut);
}

// ASCII digits only; a plus sign is accepted at any position, not just the first.
bool EstChiffreOuPlus(QChar c) { return (c >= u'0' && c <= u'9') || c == u'+'; }

// An empty bound means no bound on that side. Without either there is nothing to explain and the
// message is empty; the exception's constructor treats that case in the same way.
QString MessageHorsBornes(const QString& valMin, const QString& valMax) {
  if (valMin.isEmpty() && valMax.isEmpty()) return QString();
  QString suite;
  if (!valMin.isEmpty() && !valMax.isEmpty())
    suite = Format(ChargerChaine(ImportExportChampsStd_RS_HorsBorneMinMax), {valMin, valMax});
  else if (!valMin.isEmpty()) suite = Format(ChargerChaine(ImportExportChampsStd_RS_HorsBorneMin), {valMin});
  else suite = Format(ChargerChaine(ImportExportChampsStd_RS_HorsBorneMax), {valMax});
  return ChargerChaine(ImportExportChampsStd_RS_HorsBorne) + RetourLigneStatut + suite;
}

}  // namespace

QChar TimesSeparateurDecimal() { return QChar(ParametresRegionaux::SeparateurDecimal); }

// The message is formatted in the base, before valeur is moved into the member.
EExceptionImportStatut::EExceptionImportStatut(TypeSolutionErreurImportation solution, QString valeur,
                                               const QString& format, std::initializer_list<TArgFormat> arguments)
    : TExceptionDerivee(Format(format, arguments)), FSolution(solution), FValeur(std::move(valeur)) {}

EExceptionImportExportTrim::EExceptionImportExportTrim(TypeSolutionErreurImportation solution, QString valeur)
    : TExceptionDerivee(solution, std::move(valeur), ChargerChaine(ImportExportChampsStd_RS_StringTrim), {}) {}

// There is no value to show, so the field's name is kept in its place. It is copied rather than
// moved because the argument list reads it too, and the order in which arguments are evaluated is
// not fixed.
EExceptionImportExportChaineObligatoireVide::EExceptionImportExportChaineObligatoireVide(
    TypeSolutionErreurImportation solution, QString nom)
    : TExceptionDerivee(solution, nom, ChargerChaine(ImportExportChampsStd_RS_ChampObligatoireVide), {nom}) {}

// Here too the stored text is the field's name, not the empty value.
EExceptionImportExportChaineVide::EExceptionImportExportChaineVide(TypeSolutionErreurImportation solution,
                                                                   QString nom)
    : TExceptionDerivee(solution, nom, ChargerChaine(ImportExportChampsStd_RS_StringVide), {nom}) {}

EExceptionImportExportChaineTropLongue::EExceptionImportExportChaineTropLongue(TypeSolutionErreurImportation solution,
                                                                               int32_t longueurMax, QString valeur)
    : TExceptionDerivee(solution, valeur, ChargerChaine(ImportExportChampsStd_RS_ValeurTropLongue),
                        {valeur, longueurMax}),
      FLongueurMax(longueurMax) {}

EExceptionImportExportChaineTropCourte::EExceptionImportExportChaineTropCourte(TypeSolutionErreurImportation solution,
                                                                               int32_t longueurMin, QString valeur)
    : TExceptionDerivee(solution, valeur, ChargerChaine(ImportExportChampsStd_RS_ValeurTropCourte),
                        {valeur, longueurMin}),
      FLongueurMin(longueurMin) {}

EExceptionImportExportCaractereIncorrect::EExceptionImportExportCaractereIncorrect(
    TypeSolutionErreurImportation solution, QString valeur)
    : TExceptionDerivee(solution, valeur, ChargerChaine(ImportExportChampsStd_RS_CaractereNonNumerique), {valeur}) {}

// Joins the values with commas and ends with a full stop; an empty list gives an empty text.
QString EExceptionImportExportEnumere::TexteListe(const QStringList& valeurs) {
  QString texte;
  for (qsizetype i = 0; i < valeurs.size(); ++i) {
    const bool dernier = i == valeurs.size() - 1;
    texte += valeurs[i];
    texte += dernier ? QStringLiteral(".") : QStringLiteral(", ");
    // Breaks the line after indexes 10, 20 and so on, but not after the last value: the first line
    // holds 11 values and the following ones 10. With 12 values the break comes after the
    // eleventh.
    if (!dernier && i > 0 && i % 10 == 0) texte += RetourLigneStatut;
  }
  return texte;
}

// The list serves twice, as the exception's stored value and in the message, where the line break
// passed first makes it start on its own line.
EExceptionImportExportEnumere::EExceptionImportExportEnumere(TypeSolutionErreurImportation solution,
                                                             const QStringList& listeValeurs)
    : TExceptionDerivee(solution, TexteListe(listeValeurs), ChargerChaine(ImportExportChampsStd_RS_ChampEnumErreur),
                        {RetourLigneStatut, TexteListe(listeValeurs)}) {}

EExceptionImportExportDureeIncorrecte::EExceptionImportExportDureeIncorrecte(TypeSolutionErreurImportation solution,
                                                                             QString valeur)
    : TExceptionDerivee(solution, valeur, ChargerChaine(ImportExportChampsStd_RS_ChampDureeErreur),
                        {valeur, RetourLigneStatut, QChar(TimesCaractereHeure), TimesSeparateurDecimal()}) {}

// The bounds are read for the message while the base is built, and only then moved into the
// members. The finished message goes through a bare %s, so a percent sign in a bound is not taken
// for a placeholder.
EExceptionImportExportHorsBornes::EExceptionImportExportHorsBornes(TypeSolutionErreurImportation solution,
                                                                   QString valMin, QString valMax, QString valReelle)
    : TExceptionDerivee(solution, std::move(valReelle), QStringLiteral("%s"), {MessageHorsBornes(valMin, valMax)}),
      FValMin(std::move(valMin)),
      FValMax(std::move(valMax)) {
  // Tests the members because the parameters have been moved from by now. Without any bound the
  // solution given by the caller is replaced.
  if (FValMin.isEmpty() && FValMax.isEmpty()) SetSolution(TypeSolutionErreurImportation::SEI_OK);
}

EExceptionImportExportDureeMultiplePasHoraire::EExceptionImportExportDureeMultiplePasHoraire(
    TypeSolutionErreurImportation solution, QString valeur, QString pasHoraire)
    : TExceptionDerivee(solution, std::move(valeur), ChargerChaine(ImportExportChampsStd_RS_DureeMultiplesPasHoraire),
                        {pasHoraire}),
      FPasHoraire(pasHoraire) {}

// A length of zero or less switches off the corresponding check in SetFrom.
TChampImportString::TChampImportString(QString nom, bool obligatoire, int32_t longueurMax, int32_t longueurMin)
    : TChampImport(std::move(nom), obligatoire), FLongueurMax(longueurMax), FLongueurMin(longueurMin) {}

void TChampImportString::InitialiserValeur() {
  // Asked of every field at each tuple: a leaf has no sub-field to reset,
  // a value that is the default already stays.
  if (EstComposite()) TChampImport::InitialiserValeur();
  // Looks at whether both strings share the same buffer instead of comparing characters. An equal
  // text held in another buffer is simply assigned again, which does no harm. A null default
  // requires a null value: an empty one that is not null is replaced.
  const bool dejaDefaut = FValDefaut.isNull() ? FVal.isNull()
                                             : FVal.isSharedWith(FValDefaut) && FVal.size() == FValDefaut.size() &&
                                                   FVal.constData() == FValDefaut.constData();
  if (!dejaDefaut) FVal = FValDefaut;
}

// The order of the checks matters: emptiness, outer blanks, maximum length, minimum length. FVal
// is assigned first, so after an exception the field still holds the refused text. In a format
// other than strings valeur is not read, and the checks apply to the value already held.
void TChampImportString::SetFrom(const QVariant& valeur, const TOptionsFormatImportExport& format,
                                 bool autoCorrection) {
  using enum TypeSolutionErreurImportation;
  if (format.TypeFormat() == TypeFormatImportExport::ieFormatString) {
    // A string (what the sources hand) taken as it is, without a conversion.
    if (valeur.metaType() == QMetaType::fromType<QString>()) FVal = *static_cast<const QString*>(valeur.constData());
    else FVal = valeur.toString();
  }
  const TChampImportExport* groupe = PereComposite();
  // Raised even with automatic correction. A mandatory leaf of an optional group is let through,
  // because whether it is needed depends on the other members of the group.
  if (!EstComposite() && EstObligatoire() && (!groupe || groupe->EstObligatoire()) && FVal.isEmpty())
    throw EExceptionImportExportChaineObligatoireVide(SEI_PasDeSolution, Nom());
  if (FVal.isEmpty() && !FAccepterChaineVide) {
    // Correction needs a default that is not empty; without one the exception is raised in both
    // modes.
    if (autoCorrection && !FValDefaut.isEmpty()) FVal = FValDefaut;
    else throw EExceptionImportExportChaineVide(SEI_ValeurDefaut, Nom());
  }
  // Read without a copy: FVal shares the source's text.
  const QString& val = FVal;
  if (FTrim && !val.isEmpty() && (EstBlancStatut(val.front()) || EstBlancStatut(val.back()))) {
    if (!autoCorrection) throw EExceptionImportExportTrim(SEI_Modification, FVal);
    // Trimming before measuring keeps outer blanks from counting: with a maximum of 5, abcde
    // followed by two blanks shrinks from 7 to 5 characters and is not cut.
    FVal = SansBlancsAutour(FVal);
  }
  if (FLongueurMax > 0 && FVal.size() > FLongueurMax) {
    if (!autoCorrection) throw EExceptionImportExportChaineTropLongue(SEI_Modification, FLongueurMax, FVal);
    // Keeps the beginning: with a maximum of 3, abcdef becomes abc.
    FVal = FVal.left(FLongueurMax);
  }
  // An accepted empty value is exempt, otherwise a minimum length would forbid leaving the field
  // empty.
  if (FLongueurMin > 0 && FVal.size() < FLongueurMin && !(FVal.isEmpty() && FAccepterChaineVide)) {
    if (!autoCorrection) throw EExceptionImportExportChaineTropCourte(SEI_AIgnorer, FLongueurMin, FVal);
    // Missing characters cannot be invented, so correction gives up the text and takes the
    // default.
    FVal = FValDefaut;
  }
}

// Updates ancienne only when it answers true, so the caller can store it directly. With
// siAncienneVide an old value is overwritten only if it equals the default: with an empty default,
// A stays although the field holds B; without the flag, ancienne becomes B.
bool TChampImportString::LaValeurEstChangee(QString& ancienne, bool siAncienneVide) {
  if (!ValeurEstRenseignee()) return false;
  if (siAncienneVide && ancienne != FValDefaut) return false;
  if (FVal == ancienne) return false;
  ancienne = FVal;
  return true;
}

void TChampImportTelephone::SetFrom(const QVariant& valeur, const TOptionsFormatImportExport& format,
                                    bool autoCorrection) {
  // The character filter applies to text only; other formats go straight to the string rules.
  if (format.TypeFormat() != TypeFormatImportExport::ieFormatString) {
    TChampImportString::SetFrom(valeur, format, autoCorrection);
    return;
  }
  const QString texte = valeur.toString();
  // Set ahead of the character test, so that it is also done when the exception below is raised.
  SetVal(texte);
  // An empty text passes this test, which leaves the treatment of empty values to the string
  // rules.
  if (std::all_of(texte.begin(), texte.end(), EstChiffreOuPlus)) {
    TChampImportString::SetFrom(valeur, format, autoCorrection);
    return;
  }
  if (!autoCorrection)
    throw EExceptionImportExportCaractereIncorrect(TypeSolutionErreurImportation::SEI_Modification, texte);
  QString chiffres;
  for (QChar c : texte)
    if (EstChiffreOuPlus(c)) chiffres += c;
  // The filtered text goes through the string rules, so lengths are measured without punctuation:
  // 01.23-45 is checked as 012345. A text without any digit or plus sign arrives there empty and
  // is treated as an empty value.
  TChampImportString::SetFrom(QVariant(chiffres), format, autoCorrection);
}
