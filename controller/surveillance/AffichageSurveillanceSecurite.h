#pragma once
// What the security monitoring panel shows, without widgets: the addresses
// the blacklist keeps (state, suspensions, machine identifiers) and the
// moments the presence limiter saturated, as two display tables, the row
// order of each sort key, the texts of the address column and the level
// reminder.
//
// The tables come either whole from the blacklist and the limiter (Charger:
// a machine identifier is a value, whatever characters it holds), or from a
// status string "IPPosteConnecte?<addresses>?PosteConnecteIdentifie?<machines>?
// DateHeureSaturation?<saturations>?" (ChargerChaineEtat). Addresses: groups
// of six pieces, each followed by ";": state ("En Black-Liste" blacklisted),
// a.b.c.d, machine identifier, time "hh:nn:ss", suspensions, points.
// Saturations: "dd/mm/yyyy[ hh:nn:ss];" each. Times are read in these fixed
// formats only; a group whose address, time or count does not read is left
// out and reading goes on at the next piece that starts a readable group.
// Main thread only.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/dates/DateTime.h"

class TParametreSecuriteClientServeur;

struct TypePointeurAffichageDateHeureSaturation {
  TDateTime DateHeureSaturation = 0;
};

struct TypePointeurAffichageIPPosteConnecte {
  TDateTime Heure = 0;
  QString IdentifiantMachine;
  uint32_t IP_1 = 0;
  uint32_t IP_2 = 0;
  uint32_t IP_3 = 0;
  uint32_t IP_4 = 0;
  bool EnBlackListe = false;
  uint32_t NombreSuspension = 0;
};

// How the address column draws a row's text.
enum class TStyleTexteAdresse : uint8_t { Normal, Gras, Italique };
struct TTexteAdresse {
  QString Texte;
  TStyleTexteAdresse Style = TStyleTexteAdresse::Normal;
};

// The reminder of a level and the title of the addresses list.
struct TRappelNiveauSecurite {
  QString Rappel;
  QString Titre;
};

class TAffichageSurveillanceSecurite {
 public:
  // Sort keys.
  static constexpr int CleHeure = 1;
  static constexpr int CleAdresse = 2;
  static constexpr int CleEtat = 3;
  static constexpr int CleSuspensions = 4;
  static inline const QString ColonneHeure = QStringLiteral("ColPosteconnecteHeure");
  static inline const QString ColonneIP = QStringLiteral("ColPosteconnecteIP");
  static inline const QString ColonneEtat = QStringLiteral("ColPosteconnecteEtat");
  static inline const QString ColonneNbSusp = QStringLiteral("ColPosteconnecteNbSusp");
  static inline const QString ColonneSaturationDate = QStringLiteral("ColSaturationDate");
  static inline const QString ColonneSaturationHeure = QStringLiteral("ColSaturationHeure");

  // Empties both tables, then reads the string's parts (a missing part leaves its table empty).
  void ChargerChaineEtat(const QString& etat);
  // Both tables from whole records.
  void Charger(std::vector<TypePointeurAffichageIPPosteConnecte> postes, std::vector<TDateTime> saturations);
  // Both tables from the blacklist and the limiter the parameters are attached to (empty when none).
  void Charger(TParametreSecuriteClientServeur& parametres);
  void Vider();

  // The three parts of the last status string (the machines' is kept, never shown).
  const QString& TexteAdresses() const { return FTexteAdresses; }
  const QString& TexteMachines() const { return FTexteMachines; }
  const QString& TexteSaturations() const { return FTexteSaturations; }

  // The key of a sort column, 0 for any other name.
  static int CleTriColonne(const QString& nomColonne);
  int CleTri() const { return FCleTri; }
  // Outside 1..4: the time order.
  void SetCleTri(int cle);

  int NombrePostes() const { return int(FPostes.size()); }
  int NombreSaturations() const { return int(FSaturations.size()); }
  // The n-th row (from 0) in the order of the current key.
  const TypePointeurAffichageIPPosteConnecte& Poste(int rang) const { return FPostes[FOrdre[size_t(rang)]]; }
  // The n-th saturation, oldest first.
  TDateTime Saturation(int rang) const { return FSaturations[size_t(rang)].DateHeureSaturation; }
  // The address column of the n-th row under the current key.
  TTexteAdresse TexteAdresse(int rang) const;

  static QString Adresse(const TypePointeurAffichageIPPosteConnecte& poste);
  static QString TexteHeure(TDateTime heure);
  static QString TexteDate(TDateTime date);
  // The fixed formats of the status string.
  static std::optional<TDateTime> LireHeure(const QString& texte);
  static std::optional<TDateTime> LireDateHeure(const QString& texte);
  // The reminder of levels 1 to 4; none for another level (the texts stay as they are).
  static std::optional<TRappelNiveauSecurite> RappelNiveau(int niveau);

 private:
  void LireAdresses(const QString& texte);
  void LireSaturations(const QString& texte);
  void Trier();
  int NombreDeLAdresse(const TypePointeurAffichageIPPosteConnecte& poste) const;

  std::vector<TypePointeurAffichageIPPosteConnecte> FPostes;
  std::vector<TypePointeurAffichageDateHeureSaturation> FSaturations;
  std::vector<size_t> FOrdre;
  int FCleTri = CleHeure;
  QString FTexteAdresses;
  QString FTexteMachines;
  QString FTexteSaturations;
};
