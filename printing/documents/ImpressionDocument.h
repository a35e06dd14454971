#pragma once
// The pages of a print job grouped into documents. Each finished page is
// registered under the name of the document it belongs to, so that a target
// can output the job as one document or as one document per name, and
// count page numbers within each document.
//
// TypeEnsemblePages is a sorted set of pages by number, a value with the
// same rules as the other sorted sets (foundation/conteneurs/EnsemblesTries.h).

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/conteneurs/EnsemblesTries.h"
#include "printing/options/ImpressionOptions.h"

struct TPage {
  int32_t FNumeroPage = 0;
  TPrinterOrientation FOrientation = TPrinterOrientation::poPortrait;

  void Init(int32_t numero, TPrinterOrientation orientation) {
    FNumeroPage = numero;
    FOrientation = orientation;
  }
  static TPage De(int32_t numero, TPrinterOrientation orientation = TPrinterOrientation::poPortrait) {
    TPage p;
    p.Init(numero, orientation);
    return p;
  }
  // The orientation takes no part in comparisons.
  friend bool operator==(const TPage& a, const TPage& b) { return a.FNumeroPage == b.FNumeroPage; }
  friend bool operator<(const TPage& a, const TPage& b) { return a.FNumeroPage < b.FNumeroPage; }
};

// The order of the page set: by number.
inline int32_t ComparerNaturel(const TPage& a, const TPage& b) {
  return a.FNumeroPage < b.FNumeroPage ? -1 : (b.FNumeroPage < a.FNumeroPage ? 1 : 0);
}

extern template class TStockageValeurs<TPage>;
extern template class TypeEnsembleValeurs<TPage>;
using TypeEnsemblePages = TypeEnsembleValeurs<TPage>;

class TDocument {
 public:
  static constexpr const char* NomClasse = "TDocument";

  const QString& Nom() const { return FNom; }
  void SetNom(const QString& nom) { FNom = nom; }
  const TypeEnsemblePages& Pages() const { return FPages; }
  TypeEnsemblePages& Pages() { return FPages; }

  // True when the page number was absent.
  bool AjouterPage(int32_t numeroPage, TPrinterOrientation orientation);
  // False for none; otherwise takes the other's name when its own is empty and all its pages.
  bool Add(const TDocument* document);
  // The name as an ASCII file name.
  QString NomEnAscii() const;

 private:
  QString FNom;
  TypeEnsemblePages FPages;
};

// The documents of one target: the named ones in the order first met, the
// single document that holds every page, and the range of pages to output
// (0 and 0 until a page is registered).
class TListeDocuments {
 public:
  static constexpr const char* NomClasse = "TListeDocuments";
  TListeDocuments();

  // Under the trimmed name ("DocumentSansNom" when blank); false, nothing
  // changed, when a named document already holds the page number.
  bool AjouterPage(const QString& nom, int32_t numeroPage, TPrinterOrientation orientation);
  void Clear();

  int Count() const { return int(FListeDocuments.size()); }
  // None outside the list.
  TDocument* Valeur(int position) const;
  const TDocument& DocumentUnique() const { return *FDocumentUnique; }

  int32_t NumeroPremierePage() const { return FNumeroPremierePage; }
  int32_t NumeroDernierePage() const { return FNumeroDernierePage; }
  // Both clamp to 1..NombrePagesTotal; the other end follows when crossed.
  void SetPremierePage(int32_t valeur);
  void SetDernierePage(int32_t valeur);

  // The pages of the named documents.
  int32_t NombrePagesTotal() const;
  // The pages of the last named document, 0 without one.
  int32_t NombrePagesDocumentCourant() const;

  static QString NomDocumentSansNom();

 private:
  int32_t Borner(int32_t valeur) const;

  std::vector<std::unique_ptr<TDocument>> FListeDocuments;
  std::unique_ptr<TDocument> FDocumentUnique;
  int32_t FNumeroPremierePage = 0;
  int32_t FNumeroDernierePage = 0;
};
