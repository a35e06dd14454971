#pragma once
// What the security settings screen holds, without widgets: the level, the
// management of controlled addresses by authorisation or interdiction, the
// filtering of applications, the address ranges and filters by kind, and the
// parameter text written after each change and read at creation. A range
// is added only when both ends are IPv4 addresses, the first not above the
// last, and it is not listed already for that kind. Main thread only.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "network/securite/TypesBlackListage.h"

struct TypeEnregistrementParametreSecuriteClientServeur {
  QString IP1;
  QString IP2;
  uint32_t TypeAdresse = 0;
  uint32_t Interdiction = 0;
  friend bool operator==(const TypeEnregistrementParametreSecuriteClientServeur&,
                         const TypeEnregistrementParametreSecuriteClientServeur&) = default;
};

// The application filters of the screen's check boxes, in the order the text writes them.
enum class TFiltreApplication : uint8_t {
  KVNet,           // (5, 6) "KV.net"
  Client,          // (5, 9) "VERerori"
  ServiceWeb,      // (5, 8) "VAZodavedOra"
  HttpClient,      // (6, 9)
  ServiceWebClient  // (8, 9)
};
inline constexpr int NombreFiltresApplication = 5;
// The two kinds of a filter.
std::pair<uint32_t, uint32_t> GenresFiltre(TFiltreApplication filtre);

// The title and the three lines ("- " first) of a level's description, 1 to 4.
struct TDescriptionNiveauSecurite {
  QString Titre;
  QStringList Lignes;
};
TDescriptionNiveauSecurite DescriptionNiveauSecurite(int niveau);

class TReglesSecuriteClientServeur {
 public:
  static constexpr int NiveauMin = 1;
  static constexpr int NiveauMax = 4;
  static constexpr int LongueurAdresseMax = 15;

  int Niveau = 3;
  bool GererParInterdiction = true;
  // The caption boxes of the two filter groups; the KV.net group stays hidden, its box never checked.
  bool FiltrageServeur = false;
  bool FiltrageKVNet = false;
  bool GroupeKVNetVisible = false;
  std::array<bool, NombreFiltresApplication> Filtres{};

  bool Filtrage() const { return FiltrageServeur || FiltrageKVNet; }
  // The controlled list's kind: 4 by interdiction, else 2.
  uint32_t GenreControle() const;
  // The rules in the order of their kind (added order within one kind).
  const QList<TypeEnregistrementParametreSecuriteClientServeur>& Regles() const { return FRegles; }
  // The ranges of a kind (second kind 1), as the list's rows show them.
  QList<TypeEnregistrementParametreSecuriteClientServeur> Plages(uint32_t genre) const;

  // The text of the screen's state.
  QString Ecrire() const;
  // Reads a text as the screen does at creation: the filters cleared first;
  // a first item other than "version 1.0" reads nothing more; reading stops at the first empty item.
  void Lire(const QString& texte);

  // The message refusing the range, or none once added (kind `genre`, second kind 1).
  std::optional<QString> AjouterPlage(uint32_t genre, const QString& ip1, const QString& ip2);
  // Checks one typed address ("Adresse invalide").
  static std::optional<QString> VerifierAdresse(const QString& adresse);
  // The n-th range of that kind (from 0); false when there is none.
  bool SupprimerPlage(uint32_t genre, int rang);

 private:
  void Ajouter(const TypeEnregistrementParametreSecuriteClientServeur& regle);
  QList<TypeEnregistrementParametreSecuriteClientServeur> FRegles;
};
