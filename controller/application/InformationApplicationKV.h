#pragma once
// The application information of this product's programs: version 10.0.5.3,
// product "KORVANE", year "2012", product kind 4, the program's kind and
// component given. The version texts lead with the kind text or the product
// name; a major number above 3 is written as its commercial year
// (major + 2002) followed by " - " and the other numbers.
// Created with the auto-free flag; in process only.

#include "foundation/application/InformationApplication.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(ImplInformationApplicationKV_RS_VersionMonoposte, "%s Monoposte");
RESOURCESTRING(ImplInformationApplicationKV_RS_VersionClient, "Client %s");
RESOURCESTRING(ImplInformationApplicationKV_RS_VersionServeur, "Serveur %s");
RESOURCESTRING(ImplInformationApplicationKV_RS_VersionNet, "%s.net");
RESOURCESTRING(ImplInformationApplicationKV_RS_VersionControleur, "Contrôleur %s");
RESOURCESTRING(ImplInformationApplicationKV_RS_VersionServiceWeb, "Service web %s");

// The program kinds.
namespace GenreProgramme {
inline constexpr uint8_t Monoposte = 0;
inline constexpr uint8_t Client = 1;
inline constexpr uint8_t Serveur = 2;
inline constexpr uint8_t Net = 4;
inline constexpr uint8_t Controleur = 5;
inline constexpr uint8_t ServiceWeb = 6;
}  // namespace GenreProgramme

// The kind's text for the product `produit`; empty for the kinds not named.
QString LibelleGenreKV(uint8_t genre, const QString& produit);

class TInformationApplicationKV : public TInformationApplication {
 public:
  static inline const QString NomProduitKV = QStringLiteral("KORVANE");
  static inline const QString AnneeKV = QStringLiteral("2012");
  static constexpr uint8_t ProduitKV = 4;  // PBR_KV
  // The version's own name: the one the user-base files carry.
  static inline const QString NomVersionKV = QStringLiteral("Korvane");
  static TypeVersion VersionKV() { return TypeVersion({10, 0, 5, 3}, NomVersionKV); }

  TInformationApplicationKV(QString composant, uint8_t genre);

  QString FormaterVersion(const TypeVersion& version, int nombre, uint8_t options) override;
  QString FormaterVersionGenre(const TypeVersion& version, int nombre, uint8_t genre, uint8_t options) override;

 private:
  QString Formater(const QString& libelleGenre, const TypeVersion& version, int nombre, uint8_t options) const;
};
