/*
 * Keeps the print options in one static object, built with its defaults on first use; the wrapper
 * binds its fields to named entries, and start-up resets it before loading the file.
 */
#include "printing/options/OptionsApplicationImpression.h"

TypeOptionsImpressionKV& OptionsImpressionKV() {
  static TypeOptionsImpressionKV options;
  return options;
}

TOptionsWrapperImpressionKV::TOptionsWrapperImpressionKV() { FNomOptions = QStringLiteral("Options KV Impression"); }

void TOptionsWrapperImpressionKV::BindOptions(TypeModeLiaison mode) {
  TypeOptionsImpressionKV& o = OptionsImpressionKV();
  Bind("TraceCadre", o.TraceCadre, mode, "trace les cadres d'impression", false);
  Bind("ReinitialisationParametres", o.ReinitialisationParametres, mode,
       "Réinitialise parametres à chaque ouverture de fiche d'impression", false);
  Bind("Copyright", o.Copyright, mode, "texte de la ligne de copyright au pied des pages", QStringLiteral("© Brenmoor"));
}

void InitialiserOptionsImpressionKV() {
  // The reset comes before the load, so a repeated call starts from the defaults instead of
  // earlier values.
  OptionsImpressionKV() = TypeOptionsImpressionKV{};
  TOptionsWrapper::ChargerDepuisFichier<TOptionsWrapperImpressionKV>();
}
