/*
 * Holds the product's debug switches and answers questions about the distribution country and
 * product features. Start-up first derives the switches from the libraries' debug option, then
 * lets the option file override them through a temporary wrapper bound to the same static record.
 * Feature queries read that record at the time of the call.
 */
#include "serialisation/options/OptionsProduitKV.h"

#include "serialisation/options/OptionsLibrairies.h"

TypeOptionsDebugKV& OptionsDebugKV() {
  static TypeOptionsDebugKV options;
  return options;
}

TOptionsWrapperDebug::TOptionsWrapperDebug() { FNomOptions = QStringLiteral("Options KV Debug"); }

// The defaults are false or 0 whatever the libraries' debug switch says. A switch that start-up
// preset to true because of it is therefore listed as differing from its default.
void TOptionsWrapperDebug::BindOptions(TypeModeLiaison mode) {
  TypeOptionsDebugKV& o = OptionsDebugKV();
  Bind("NumeroCoursDansColonne", o.NumeroCoursDansColonne, mode,
       "Active une colonne dans la liste avec le numéro du cours", false);
  Bind("NumeroCoursDansBloc", o.NumeroCoursDansBloc, mode, "Ajoute dans chaque bloc le numéro du cours", false);
  Bind("NumeroCoursDansFicheCours", o.NumeroCoursDansFicheCours, mode,
       "Ajoute le numéro du cours et la place du gabarit dans le titre de la fiche cours", false);
  Bind("SauvegardeEnMinutes", o.SauvegardeEnMinutes, mode,
       "Remplace les heures par des minutes dans les fréquences des sauvegardes (monoposte et serveur)", false);
  Bind("LimiteNbMessagesNouveauCalculateur", o.LimiteNbMessagesNouveauCalculateur, mode,
       "Limite le nb de messages (place, semaine) si l'évaluation diffère entre ancien et nouveau", 0);
  Bind("NumeroMemoCours", o.NumeroMemoCours, mode,
       "Affiche le numéro article du mémo cours dans la cellule mémo avant le mémo", false);
  Bind("AvecDemandeReservation", o.AvecDemandeReservation, mode, "Affiche l'onglet demande de réservation en monoposte",
       false);
  Bind("AncienneGrilleVisible", o.AncienneGrilleVisible, mode, "Affiche les anciennes grilles", false);
  Bind("PageDebogageServiceWeb", o.PageDebogageServiceWeb, mode,
       "Active ou désactive la page de débogage du service web sous /debug", false);
  // This path contains spaces and differs from the member's name; the option file must use exactly
  // this path.
  Bind("Espace mobile appariteur", o.EspaceMobileAppariteur, mode, "Activer l'espace mobile appariteur", false);
}

void InitialiserOptionsDebugKV() {
  // The libraries' options must already be loaded here, otherwise this reads the built-in false
  // and the presets below stay off.
  const bool debug = OptionsLibrairies().debug;
  TypeOptionsDebugKV o;
  o.NumeroCoursDansColonne = debug;
  o.NumeroCoursDansBloc = debug;
  o.NumeroCoursDansFicheCours = debug;
  o.AncienneGrilleVisible = debug;
  o.PageDebogageServiceWeb = debug;
  o.EspaceMobileAppariteur = debug;
  o.LimiteNbMessagesNouveauCalculateur = debug ? 2 : 0;
  // The whole record is replaced, so a switch not assigned above, such as SauvegardeEnMinutes,
  // goes back to false. This has to come before the load, or it would wipe out what the file set.
  OptionsDebugKV() = o;
  TOptionsWrapper::ChargerDepuisFichier<TOptionsWrapperDebug>();
}

TypePaysDistribution GetPaysDistribution() { return TypePaysDistribution::FRANCE; }

QString CodePaysDistribution(TypePaysDistribution pays) {
  static const char* const Codes[] = {"fr", "it", "be", "ch", "ne", "al", "en", "ar"};
  // The top bit is dropped before the lookup: 0x82 becomes 2 and gives "be", while 8 is past the
  // last code and gives an empty string. Codes must keep the order of the enumerators.
  const unsigned valeur = unsigned(pays) & 0x7F;
  return valeur < std::size(Codes) ? QString::fromLatin1(Codes[valeur]) : QString();
}

QString CodePaysDistribution() { return CodePaysDistribution(GetPaysDistribution()); }

TFonctionnaliteKV::TFonctionnaliteKV() : FVersionPays(GetPaysDistribution()) {}

bool TFonctionnaliteKV::GestionDemandeReservation() const {
  return OptionsDebugKV().AvecDemandeReservation || FGestionDemandeReservation;
}
