/*
 * Turns ranks into article numbers and back for the ascending order by counting the table's free
 * numbers. GetNumero skips the free numbers that precede the wanted article, GetRang subtracts
 * them again, and Suivant asks GetNumero for each next rank. The base class holds an optional
 * comparer and adds its text to the index's name.
 */
#include "database/xi/IndexXi.h"

#include <algorithm>

#include "foundation/reflexion/ChampsRTTI.h"

TIndexXi::TIndexXi(TXi& table) : THookXi(table) {}
TIndexXi::~TIndexXi() = default;

void TIndexXi::PossederComparateur(std::unique_ptr<TComparateurChamps> comparateur) {
  FComparateur = std::move(comparateur);
}

QString TIndexXi::ToString() const {
  QString texte = QString::fromLatin1(ClassName());
  if (FComparateur) texte += QLatin1Char(' ') + FComparateur->ToString();
  return texte;
}

// --- Creation index ------------------------------------------------------------------

uint32_t TIndexCreation_::GetNumero(int32_t rang) {
  const TXi& table = Table();
  if (rang <= 0 || uint32_t(rang) > table.NombreArticles()) return 0;
  const TEnsemble_Transactionnel& libres = table.NumerosLibres();
  const int32_t nbLibres = libres.Count();
  if (nbLibres == 0) return uint32_t(rang);
  // Each free number then lies before the article: with 2 and 5 free, rank 5 gives 7.
  if (uint32_t(rang) >= libres.Dernier()) return uint32_t(rang) + uint32_t(nbLibres);
  if (nbLibres <= 7) {
    uint32_t candidat = uint32_t(rang);
    // The free numbers must come in ascending order, as one skip can bring the next into reach:
    // with 2 and 5 free, rank 4 becomes 5, then 6.
    for (uint32_t libre : libres)
      if (libre <= candidat) ++candidat;
    return candidat;
  }
  // Below the i-th free number (0-based) lie libre[i] - 1 - i articles: the
  // first free number with at least `rang` articles below tells how many to skip.
  const uint32_t* debut = libres.begin();
  int32_t bas = 0, haut = nbLibres;
  while (bas < haut) {
    const int32_t milieu = (bas + haut) / 2;
    if (int64_t(debut[milieu]) - 1 - milieu >= rang) haut = milieu;
    else bas = milieu + 1;
  }
  return uint32_t(rang) + uint32_t(bas);
}

int32_t TIndexCreation_::GetRang(uint32_t numero) {
  const TXi& table = Table();
  if (!table.ArticleExiste(numero)) return 0;
  // The reverse of GetNumero: with 2 and 5 free, article 4 has one free number below it and so
  // rank 3.
  return int32_t(numero) - table.NumerosLibres().BorneInferieure(numero);
}

void TIndexCreation_::Suivant(int32_t& rang, uint32_t& numero) {
  ++rang;
  numero = GetNumero(rang);
}

std::vector<uint32_t> TIndexCreation_::GetNumeros() { return Table().ListeNumerosArticles(); }

int32_t TIndexCreation_::GetNbArticles() { return int32_t(Table().NombreArticles()); }

void TLibererIndexCreation::operator()(TIndexCreation_* index) const { delete index; }

std::unique_ptr<TIndexCreation_, TLibererIndexCreation> CreerIndexCreation(TXi& table) {
  return std::unique_ptr<TIndexCreation_, TLibererIndexCreation>(new TIndexCreation_(table));
}
