#pragma once
// The standard fields and their status exceptions. A field takes a value in
// one of two modes: correcting (autoCorrection true, the real import) repairs
// the value silently; checking (the simulation) raises a status exception
// that says what is wrong and what the correcting mode would do (the
// solution). Messages are resource strings of this module.

#include <QString>
#include <QStringList>
#include <initializer_list>

#include "foundation/dates/Format.h"
#include "import/champs/ChampsImportExport.h"

// What the correcting mode does with a value or a line.
enum class TypeSolutionErreurImportation : uint8_t {
  SEI_OK,                // nothing to do
  SEI_Modification,      // the value will be changed
  SEI_AIgnorer,          // the value will not be imported
  SEI_ValeurDefaut,      // the default value will be used
  SEI_PasDeSolution,     // the line will not be imported
  SEI_ImportImpossible,  // nothing can be imported (the mapping is incomplete)
};

// The time units of the messages about durations.
inline constexpr char16_t TimesCaractereHeure = u'h';
inline constexpr const char* TimesAbreviationMinute = "mn";
inline constexpr char16_t TimesCaractereSeconde = u's';
// The decimal separator of the program's fixed regional settings.
QChar TimesSeparateurDecimal();

class EExceptionImportStatut : public TExceptionDerivee<EExceptionImportStatut, EExceptionImportExport> {
 public:
  static constexpr const char* NomClasse = "EExceptionImportStatut";
  // The message is `format` applied to `arguments`.
  EExceptionImportStatut(TypeSolutionErreurImportation solution, QString valeur, const QString& format,
                         std::initializer_list<TArgFormat> arguments);

  TypeSolutionErreurImportation Solution() const { return FSolution; }
  const QString& Valeur() const { return FValeur; }

 protected:
  void SetSolution(TypeSolutionErreurImportation solution) { FSolution = solution; }

 private:
  TypeSolutionErreurImportation FSolution;
  QString FValeur;
};

// Blanks at either end of the value will be removed.
class EExceptionImportExportTrim : public TExceptionDerivee<EExceptionImportExportTrim, EExceptionImportStatut> {
 public:
  static constexpr const char* NomClasse = "EExceptionImportExportTrim";
  EExceptionImportExportTrim(TypeSolutionErreurImportation solution, QString valeur);
};

// A mandatory field is empty; Valeur is the field's name.
class EExceptionImportExportChaineObligatoireVide : public TExceptionDerivee<EExceptionImportExportChaineObligatoireVide, EExceptionImportStatut> {
 public:
  static constexpr const char* NomClasse = "EExceptionImportExportChaineObligatoireVide";
  EExceptionImportExportChaineObligatoireVide(TypeSolutionErreurImportation solution, QString nom);
};

// An empty value will be replaced by the default; Valeur is the field's name.
class EExceptionImportExportChaineVide : public TExceptionDerivee<EExceptionImportExportChaineVide, EExceptionImportStatut> {
 public:
  static constexpr const char* NomClasse = "EExceptionImportExportChaineVide";
  EExceptionImportExportChaineVide(TypeSolutionErreurImportation solution, QString nom);
};

class EExceptionImportExportChaineTropLongue : public TExceptionDerivee<EExceptionImportExportChaineTropLongue, EExceptionImportStatut> {
 public:
  static constexpr const char* NomClasse = "EExceptionImportExportChaineTropLongue";
  EExceptionImportExportChaineTropLongue(TypeSolutionErreurImportation solution, int32_t longueurMax, QString valeur);
  int32_t LongueurMax() const { return FLongueurMax; }

 private:
  int32_t FLongueurMax;
};

class EExceptionImportExportChaineTropCourte : public TExceptionDerivee<EExceptionImportExportChaineTropCourte, EExceptionImportStatut> {
 public:
  static constexpr const char* NomClasse = "EExceptionImportExportChaineTropCourte";
  EExceptionImportExportChaineTropCourte(TypeSolutionErreurImportation solution, int32_t longueurMin, QString valeur);
  int32_t LongueurMin() const { return FLongueurMin; }

 private:
  int32_t FLongueurMin;
};

// Characters other than digits will be removed.
class EExceptionImportExportCaractereIncorrect : public TExceptionDerivee<EExceptionImportExportCaractereIncorrect, EExceptionImportStatut> {
 public:
  static constexpr const char* NomClasse = "EExceptionImportExportCaractereIncorrect";
  EExceptionImportExportCaractereIncorrect(TypeSolutionErreurImportation solution, QString valeur);
};

// The value must be one of a list; Valeur is the list's text.
class EExceptionImportExportEnumere : public TExceptionDerivee<EExceptionImportExportEnumere, EExceptionImportStatut> {
 public:
  static constexpr const char* NomClasse = "EExceptionImportExportEnumere";
  EExceptionImportExportEnumere(TypeSolutionErreurImportation solution, const QStringList& listeValeurs);
  // The values, each followed by ", ", the last by "."; a line break after
  // the values at positions 10, 20, 30... that are not the last.
  static QString TexteListe(const QStringList& valeurs);
};

class EExceptionImportExportDureeIncorrecte : public TExceptionDerivee<EExceptionImportExportDureeIncorrecte, EExceptionImportStatut> {
 public:
  static constexpr const char* NomClasse = "EExceptionImportExportDureeIncorrecte";
  EExceptionImportExportDureeIncorrecte(TypeSolutionErreurImportation solution, QString valeur);
};

// A value out of its bounds; a bound is absent when its text is empty.
// Without either bound the message is empty and the solution SEI_OK.
class EExceptionImportExportHorsBornes : public TExceptionDerivee<EExceptionImportExportHorsBornes, EExceptionImportStatut> {
 public:
  static constexpr const char* NomClasse = "EExceptionImportExportHorsBornes";
  EExceptionImportExportHorsBornes(TypeSolutionErreurImportation solution, QString valMin, QString valMax,
                                   QString valReelle);
  const QString& ValMin() const { return FValMin; }
  const QString& ValMax() const { return FValMax; }

 private:
  QString FValMin;
  QString FValMax;
};

class EExceptionImportExportDureeMultiplePasHoraire : public TExceptionDerivee<EExceptionImportExportDureeMultiplePasHoraire, EExceptionImportStatut> {
 public:
  static constexpr const char* NomClasse = "EExceptionImportExportDureeMultiplePasHoraire";
  EExceptionImportExportDureeMultiplePasHoraire(TypeSolutionErreurImportation solution, QString valeur,
                                                QString pasHoraire);
  const QString& PasHoraire() const { return FPasHoraire; }

 private:
  QString FPasHoraire;
};

class EExceptionImportExportFormatDate : public TExceptionDerivee<EExceptionImportExportFormatDate, EExceptionImportStatut> {
 public:
  static constexpr const char* NomClasse = "EExceptionImportExportFormatDate";
  using TExceptionDerivee::TExceptionDerivee;
};

class EExceptionImportExportFormatEntier : public TExceptionDerivee<EExceptionImportExportFormatEntier, EExceptionImportStatut> {
 public:
  static constexpr const char* NomClasse = "EExceptionImportExportFormatEntier";
  using TExceptionDerivee::TExceptionDerivee;
};

class EExceptionImportExportFormatDouble : public TExceptionDerivee<EExceptionImportExportFormatDouble, EExceptionImportStatut> {
 public:
  static constexpr const char* NomClasse = "EExceptionImportExportFormatDouble";
  using TExceptionDerivee::TExceptionDerivee;
};

// A string field. A value equal to the default value counts as not given.
class TChampImportString : public TChampImport {
 public:
  // A bound of 0 or less is no bound.
  TChampImportString(QString nom, bool obligatoire, int32_t longueurMax = -1, int32_t longueurMin = -1);

  const QString& Val() const { return FVal; }
  void SetVal(QString v) { FVal = std::move(v); }
  void SetAccepterChaineVide(bool v) { FAccepterChaineVide = v; }
  void SetLongueurMax(int32_t v) { FLongueurMax = v; }
  void SetValDefaut(QString v) { FValDefaut = std::move(v); }

  bool ValeurEstRenseignee() const override { return FVal != FValDefaut; }
  void InitialiserValeur() override;
  // Emptiness, then blanks around, then the maximum and the minimum length;
  // the first fault raises in checking mode (emptiness of a mandatory field
  // in both modes) and is repaired in correcting mode.
  void SetFrom(const QVariant& valeur, const TOptionsFormatImportExport& format, bool autoCorrection) override;
  QString StrValeur() const override { return FVal; }
  // Whether the value should replace `ancienne` (when `siAncienneVide`, only
  // an old value equal to the default), and if so replaces it.
  virtual bool LaValeurEstChangee(QString& ancienne, bool siAncienneVide);

 private:
  QString FVal;
  QString FValDefaut;
  bool FAccepterChaineVide = true;
  int32_t FLongueurMax;
  int32_t FLongueurMin;
  bool FTrim = true;
};

// A telephone number: digits and "+" only.
class TChampImportTelephone : public TChampImportString {
 public:
  using TChampImportString::TChampImportString;
  void SetFrom(const QVariant& valeur, const TOptionsFormatImportExport& format, bool autoCorrection) override;
};
