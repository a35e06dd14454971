/*
 * Groups the numbered pages of a print job by document name while a second, unnamed document
 * collects every page registered through the list. Registration feeds both groupings and widens
 * the output range; the range setters then narrow it within the page count. Clearing returns the
 * list to its starting state.
 */
#include "printing/documents/ImpressionDocument.h"

#include "foundation/conteneurs/EnsemblesTriesModele.h"
#include "foundation/conteneurs/StockageValeursModele.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/texte/OutilsChaines.h"

// Matches the extern template declarations in the header: the code of these page containers is
// generated here, and other units link to it.
template class TStockageValeurs<TPage>;
template class TypeEnsembleValeurs<TPage>;

RESOURCESTRING(ChainesImpression_RS_DocumentSansNom, "DocumentSansNom");

bool TDocument::AjouterPage(int32_t numeroPage, TPrinterOrientation orientation) {
  return FPages.Add(TPage::De(numeroPage, orientation));
}

// True means a document was given, even if it brought no new page.
bool TDocument::Add(const TDocument* document) {
  if (!document) return false;
  if (FNom.isEmpty()) FNom = document->FNom;
  FPages.Add(document->FPages);
  return true;
}

QString TDocument::NomEnAscii() const { return ChaineEnNomDeFichierAscii(FNom); }

TListeDocuments::TListeDocuments() : FDocumentUnique(std::make_unique<TDocument>()) {}

QString TListeDocuments::NomDocumentSansNom() { return ChargerChaine(ChainesImpression_RS_DocumentSansNom); }

bool TListeDocuments::AjouterPage(const QString& nom, int32_t numeroPage, TPrinterOrientation orientation) {
  if (FNumeroPremierePage == 0) FNumeroPremierePage = 1;
  QString nomDocument = nom.trimmed();
  if (nomDocument.isEmpty()) nomDocument = NomDocumentSansNom();
  const TPage page = TPage::De(numeroPage, orientation);
  // The loop runs through all documents even after a name match, because a page number held under
  // any other name must also refuse the page.
  TDocument* document = nullptr;
  for (const auto& d : FListeDocuments) {
    if (d->Pages().Contains(page)) return false;
    if (!document && d->Nom() == nomDocument) document = d.get();
  }
  if (!document) {
    FListeDocuments.push_back(std::make_unique<TDocument>());
    document = FListeDocuments.back().get();
    document->SetNom(nomDocument);
  }
  document->AjouterPage(numeroPage, orientation);
  FDocumentUnique->AjouterPage(numeroPage, orientation);
  if (numeroPage > FNumeroDernierePage) FNumeroDernierePage = numeroPage;
  return true;
}

void TListeDocuments::Clear() {
  FListeDocuments.clear();
  // Replaced rather than left null, since DocumentUnique() dereferences it without a test.
  FDocumentUnique = std::make_unique<TDocument>();
  FNumeroPremierePage = 0;
  FNumeroDernierePage = 0;
}

// The list keeps ownership; the pointer dies with Clear().
TDocument* TListeDocuments::Valeur(int position) const {
  if (position < 0 || position >= Count()) return nullptr;
  return FListeDocuments[std::size_t(position)].get();
}

// With 5 pages, 0 gives 1 and 9 gives 5. With no pages the upper bound wins and the result is 0.
int32_t TListeDocuments::Borner(int32_t valeur) const {
  if (valeur <= 0) valeur = 1;
  return std::min(valeur, NombrePagesTotal());
}

void TListeDocuments::SetPremierePage(int32_t valeur) {
  FNumeroPremierePage = Borner(valeur);
  if (FNumeroDernierePage < FNumeroPremierePage) FNumeroDernierePage = FNumeroPremierePage;
}

void TListeDocuments::SetDernierePage(int32_t valeur) {
  FNumeroDernierePage = Borner(valeur);
  // For example, with 6 pages and a range of 4 to 6, a last page of 2 gives 2 to 2.
  if (FNumeroPremierePage > FNumeroDernierePage) FNumeroPremierePage = FNumeroDernierePage;
}

int32_t TListeDocuments::NombrePagesTotal() const {
  int32_t total = 0;
  for (const auto& d : FListeDocuments) total += d->Pages().Count();
  return total;
}

int32_t TListeDocuments::NombrePagesDocumentCourant() const {
  return FListeDocuments.empty() ? 0 : FListeDocuments.back()->Pages().Count();
}
