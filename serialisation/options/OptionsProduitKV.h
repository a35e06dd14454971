#pragma once
// The product's debug options (the option set "Options KV Debug", a
// developer set), the product feature flags and the distribution country.
// All are process-wide and set during start-up, before any screen opens.
// Main thread only.

#include <QString>

#include "serialisation/options/OptionsWrapper.h"

struct TypeOptionsDebugKV {
  bool NumeroCoursDansColonne = false;
  bool NumeroCoursDansBloc = false;
  bool NumeroCoursDansFicheCours = false;
  bool SauvegardeEnMinutes = false;
  int32_t LimiteNbMessagesNouveauCalculateur = 0;
  bool NumeroMemoCours = false;
  bool AvecDemandeReservation = false;
  bool AncienneGrilleVisible = false;
  // The web service's "/debug" page.
  bool PageDebogageServiceWeb = false;
  bool EspaceMobileAppariteur = false;
};

TypeOptionsDebugKV& OptionsDebugKV();

class TOptionsWrapperDebug : public TOptionsWrapper {
 public:
  static constexpr const char* NomClasse = "TOptionsWrapperDebug";
  TOptionsWrapperDebug();
  const char* ClassName() const override { return NomClasse; }

 protected:
  void BindOptions(TypeModeLiaison mode) override;
};

// Start-up: the debug options follow the libraries' "debug" switch, then
// the file "Options KV Debug.xml" when it exists and may be honoured.
void InitialiserOptionsDebugKV();

enum class TypePaysDistribution : uint8_t { FRANCE, ITALIE, BELGIQUE, SUISSE, PAYSBAS, ALLEMAGNE, ANGLETERRE, MAROC };

// FRANCE in this system.
TypePaysDistribution GetPaysDistribution();
// The two-letter code of the country, from the low 7 bits of its value; empty for an unknown value.
QString CodePaysDistribution();
QString CodePaysDistribution(TypePaysDistribution pays);

class TFonctionnaliteKV {
 public:
  TFonctionnaliteKV();
  TypePaysDistribution VersionPays() const { return FVersionPays; }
  bool ObligationSuiviPublicationHTML() const { return FObligationSuiviPublicationHTML; }
  // True when the debug option "AvecDemandeReservation" is set.
  bool GestionDemandeReservation() const;

 private:
  TypePaysDistribution FVersionPays;
  bool FGestionDemandeReservation = false;
  bool FObligationSuiviPublicationHTML = true;
};
