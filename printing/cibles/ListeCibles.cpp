#include "printing/cibles/ListeCibles.h"

namespace {

constexpr TypeCibleRapport GenresCibles[] = {TypeCibleRapport::impCibleImprimante, TypeCibleRapport::impCibleMail,
                                             TypeCibleRapport::impCiblePDF, TypeCibleRapport::impCibleICAL,
                                             TypeCibleRapport::impCiblePublication};

}  // namespace

QString TListeCibleRapport::CleOptions(TypeCibleRapport type) {
  switch (type) {
    case TypeCibleRapport::impCibleImprimante:
      return QStringLiteral("OptionsCibleImprimante");
    case TypeCibleRapport::impCibleMail:
      return QStringLiteral("OptionsCibleMailImprimante");
    case TypeCibleRapport::impCiblePDF:
      return QStringLiteral("OptionsCiblePDF");
    case TypeCibleRapport::impCibleICAL:
      return QStringLiteral("OptionsCibleICAL");
    case TypeCibleRapport::impCiblePublication:
      return QStringLiteral("OptionsCiblePublication");
    case TypeCibleRapport::impCibleAucune:
      break;
  }
  return {};
}

void TListeCibleRapport::AjouterCible(std::unique_ptr<TCibleRapport> cible, TypeCibleRapport type) {
  if (type == TypeCibleRapport::impCibleAucune) return;
  FListe[std::size_t(Position(type))] = std::move(cible);
}

TCibleRapport* TListeCibleRapport::GetCibleRapport(TypeCibleRapport type) const {
  if (type == TypeCibleRapport::impCibleAucune) return nullptr;
  return FListe[std::size_t(Position(type))].get();
}

void TListeCibleRapport::Vider() {
  for (auto& cible : FListe) cible.reset();
}

void TListeCibleRapport::LireOptions(const TProprietes& proprietes) {
  for (TypeCibleRapport type : GenresCibles) {
    TCibleRapport* cible = GetCibleRapport(type);
    if (!cible) continue;
    const auto sous = proprietes.GetProprietes(CleOptions(type));
    if (sous) cible->LireOptions(*sous);
  }
}

void TListeCibleRapport::EcrireOptions(TProprietes& proprietes) {
  for (TypeCibleRapport type : GenresCibles) {
    TCibleRapport* cible = GetCibleRapport(type);
    if (!cible) continue;
    auto sous = std::make_shared<TProprietes>();
    cible->EcrireOptions(*sous);
    proprietes.Ajouter(CleOptions(type), sous);
  }
}
