#pragma once
// The text formatters: every value becomes a text, named elements an
// indented outline. They write the HTML journal and reports, and whatever
// objects trace about themselves.
//
//   stream   := [header] line*            (header: only when written at position 0)
//   line     := indentation text CR LF    (TFormateurTexte)
//   element  := line(name), then its values one unit deeper
//   text of a value:
//     Boolean "true" | "false"; Char the character; integers in decimal;
//     floating values in the general format, at most 15 significant digits,
//     "." as separator; TDateTime yyyy-mm-ddThh:nn:ss; String itself;
//     GUID {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}; class reference its
//     upper-cased name or NIL; enumeration (by type information) its name;
//     byte block one line per byte, in decimal.
//
// TCustomFormateurTexte writes texts one after the other with nothing
// between them; TFormateurTexte writes one line per value and reads them back
// (the reads check what they find: conversions raise EConvertError; a
// decimal that has no exact binary form is rounded to the nearest value, and
// only an overflow or an invalid text raises; a line without its end, cut by
// the end of the stream or by LongueurMaxFlux, is a short read).

#include "serialisation/formatters/Formatter.h"

// The next line of `flux` with its end, at most `borne` bytes (the rest of a
// longer line stays in the stream); its cost follows the line's length.
QByteArray LireLigneBornee(QIODevice* flux, int64_t borne);

class TCustomFormateurTexte : public TCustomFormatter {
 public:
  static constexpr const char* NomClasse = "TCustomFormateurTexte";

  TCustomFormateurTexte(const TEncodage* encodage, bool leverExceptions, QIODevice* flux, bool possedeFlux,
                        QString entete = QString(), IInterface* controleur = nullptr);

  const char* ClassName() const override { return NomClasse; }

  // Writes a text in one piece (the header first at position 0); nothing for
  // an empty text. The bytes written, or -1.
  [[nodiscard]] virtual int32_t EcrireTexte(const QString& texte);
  // The next text; the base has no source and gives nothing (0).
  [[nodiscard]] virtual int32_t LireTexte(QString& texte);

  // The kinds of KV_TYPES_SIMPLES, each as one text.
  KV_TYPES_SIMPLES(KV_DECLARER_TYPE_SIMPLE_LAYOUT)

  int32_t Write(const void* valeur, const TTypeInfo* type) override;
  int32_t Read(void* valeur, const TTypeInfo* type) override;

  int32_t DebutEcritureElement(const QString&) override { return 0; }
  int32_t DebutLectureElement(const QString&) override { return 0; }
  int32_t FinEcritureElement() override { return 0; }
  int32_t FinLectureElement() override { return 0; }

  const QString& Entete() const { return FEntete; }

  // The text of a floating value as these formatters write it.
  static QString TexteReel(long double valeur);

 private:
  template <TTypeSimple K>
  int32_t EcrireSimple(TEntreeSimple<TValeurSimple<K>> valeur);
  template <TTypeSimple K>
  int32_t LireSimple(TValeurSimple<K>& valeur);
  template <class T>
  static void DepuisEntier(const QString& texte, T& valeur);
  template <class T>
  static void DepuisReel(const QString& texte, T& valeur);
  static void DepuisDateHeure(const QString& texte, TDateTime& valeur);

  QString FEntete;
};

class TFormateurTexte : public TCustomFormateurTexte {
 public:
  static constexpr const char* NomClasse = "TFormateurTexte";

  // The system uses two blanks as indentation unit.
  TFormateurTexte(const TEncodage* encodage, bool leverExceptions, QIODevice* flux, bool possedeFlux, QString entete,
                  QString indentation = QStringLiteral("  "));

  const char* ClassName() const override { return NomClasse; }

  // The current indentation, the text, CR LF: every value is one line.
  [[nodiscard]] int32_t EcrireTexte(const QString& texte) override;
  // The next line, without its indentation and line end (and without the
  // header when it starts the stream).
  [[nodiscard]] int32_t LireTexte(QString& texte) override;

  // The name as a line, then one unit deeper.
  int32_t DebutEcritureElement(const QString& nom) override;
  int32_t FinEcritureElement() override;
  // Skips the name's line, then one unit deeper.
  int32_t DebutLectureElement(const QString& nom) override;
  int32_t FinLectureElement() override;

  const QString& Indentation() const { return FIndentationCourante; }

 private:
  QString FUnite;
  QString FIndentationCourante;
};
