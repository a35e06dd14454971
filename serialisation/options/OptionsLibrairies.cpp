/*
 * Supplies the process-wide record of library options and ties its members to dotted option names.
 * The record and its declaration are function-local statics, each built on first use and then
 * shared by reference. The wrapper's constructor hands both to its base class, together with a
 * freshly built record. Loading goes through a short-lived wrapper that writes into the shared
 * record, so code reading that record before the load sees the built-in values.
 */
#include "serialisation/options/OptionsLibrairies.h"

// The pointer argument is unnamed and not read: its type alone selects this overload. The names
// must stay in the order of the enumerators, since a value is matched to its name by position, 0
// being cAssertStd and 2 cAssertDialogue.
const TTypeInfo* InfoType(TypeOptionAssert*) {
  static const TTypeInfo info =
      DeclarerEnumeration<TypeOptionAssert>("TypeOptionAssert", {"cAssertStd", "cAssertAsmInt3", "cAssertDialogue"});
  return &info;
}

TypeOptionsLibrairies& OptionsLibrairies() {
  static TypeOptionsLibrairies options;
  return options;
}

// A path leads to one member pointer, or to two for a field of a nested struct: "trace.actif" goes
// through &O::trace, then &O::TypeTrace::actif. The path is a string of its own, so renaming a
// member does not change it, while changing the path leaves values stored under the old one
// unmatched.
const TDeclarationOptions<TypeOptionsLibrairies>& DeclarationOptionsLibrairies() {
  using O = TypeOptionsLibrairies;
  static const auto declaration =
      TDeclarationOptions<O>(QStringLiteral("Options Librairies"))
          .Option("debug", "active le mode de debug (accès aux menus + infos détaillées)", &O::debug)
          .Option("trace.actif", "activation des traces", &O::trace, &O::TypeTrace::actif)
          .Option("xi.debugxi", "debug des xi", &O::xi, &O::TypeXi::debugxi)
          .Option("xi.decalagenumeros", "décalage numéros articles des xi (désactivez pour cacher les bugs)", &O::xi,
                  &O::TypeXi::decalagenumeros)
          .Option("xi.verifximodifie", "vérification de non validation", &O::xi, &O::TypeXi::verifximodifie)
          .Option("xi.verifindexes", "vérification des indexes", &O::xi, &O::TypeXi::verifindexes)
          .Option("xi.IgnoreCheckCurrent", "ignore interdiction usage article \"courant\"", &O::xi,
                  &O::TypeXi::IgnoreCheckCurrent)
          .Option("assertions.asm_int_3", "Point d'arrêt automatique sur assertion fausse", &O::assertions,
                  &O::TypeAssertions::asm_int_3)
          .Option("netbase.affichageTrace", "Affichage du compte rendu de la lecture et écriture", &O::netbase,
                  &O::TypeNetBase::affichageTrace)
          .Option("netbase.verificationpostlecture", "Déclenche une vérification postlecture", &O::netbase,
                  &O::TypeNetBase::verificationpostlecture)
          .Option("database.coutVerificateurs",
                  "Trace dans le journal de l'environnement de développement la durée des vérificateurs les plus "
                  "coûteux",
                  &O::database, &O::TypeDatabase::coutVerificateurs)
          .Option("resultatbase.tracer",
                  "Trace dans le journal de l'environnement de développement le déclenchement d'un résultat base",
                  &O::resultatbase, &O::TypeResultatBase::tracer)
          .Option("resultatbase.tracerpileappel",
                  "Trace dans le journal de l'environnement de développement la pile d'appels après le "
                  "déclenchement d'un résultat base",
                  &O::resultatbase, &O::TypeResultatBase::tracerpileappel)
          .Option("resultatbase.profondeurpileappels", "Profondeur pile d'appels (-1 pour tracer la pile complète)",
                  &O::resultatbase, &O::TypeResultatBase::profondeurpileappels)
          .Option("serveurhttp.TracesThreadEcoute", "Active les traces du thread d'écoute du TServeurHttp",
                  &O::serveurhttp, &O::TypeServeurHttp::TracesThreadEcoute)
          .Option("reseau.TaillePaquetsFlux", "Taille des \"paquets\" lors de l'envoi de flux (en Ko)", &O::reseau,
                  &O::TypeReseau::TaillePaquetsFlux)
          .Option("reseau.TraceChargementBase", "Trace des temps de transfert de flux", &O::reseau,
                  &O::TypeReseau::TraceChargementBase)
          .Option("GestionTransfertFlux.CalculEmpreinteFluxComplet",
                  "Calcule une empreinte du flux complet côté serveur", &O::GestionTransfertFlux,
                  &O::TypeGestionTransfertFlux::CalculEmpreinteFluxComplet);
  return declaration;
}

TOptionsWrapperLibrairies::TOptionsWrapperLibrairies() {
  // The second argument is a new record holding the member initialisers, not a copy of the shared
  // one, so earlier changes to the shared record do not leak into it.
  InitialiserOptions(&OptionsLibrairies(), TypeOptionsLibrairies(), DeclarationOptionsLibrairies());
}

void ChargerOptionsLibrairies() { TOptionsWrapper::ChargerDepuisFichier<TOptionsWrapperLibrairies>(); }
