/*
 * Holds the process-wide options of the libraries and describes them for the option wrappers.
 * OptionsLibrairies() owns the single record, DeclarationOptionsLibrairies() gives each option's
 * path, description and place in it, and the wrapper's constructor joins the two with a set of
 * defaults. ChargerOptionsLibrairies() then starts the loading through that wrapper type.
 */
#include "serialisation/OptionsLibrairies.h"

namespace {
const char* const NomsOptionAssert[] = {"cAssertStd", "cAssertAsmInt3", "cAssertDialogue"};
const TypeInfoEnumeration InfoOptionAssert{"TypeOptionAssert", NomsOptionAssert};
}  // namespace

// The argument's value is ignored; its type alone selects this overload. DecrireChamp finds it by
// argument-dependent lookup and keeps the address of the result, which is why a reference to a
// static object is returned and not a copy.
const TypeInfoEnumeration& InfoEnumeration(TypeOptionAssert) { return InfoOptionAssert; }

// The same record is returned at each call, so a change made through the reference is seen by all
// callers. The wrapper binds to the addresses of its fields.
TypeOptionsLibrairies& OptionsLibrairies() {
  static TypeOptionsLibrairies options;
  return options;
}

// Each Option call runs its lambda on a model record and measures how far the returned field lies
// from the start, so the lambda must return a reference to a field inside the record, not a copy.
// The path is plain text, independent of the member names: renaming a field leaves the path
// unchanged, while editing the path changes the name under which the option is bound.
const TDeclarationOptions<TypeOptionsLibrairies>& DeclarationOptionsLibrairies() {
  // Option returns a reference to the temporary that starts the chain. Plain auto makes the static
  // a copy of the finished declaration, taken before that temporary is destroyed; auto& would
  // leave it dangling.
  static const auto declaration =
      TDeclarationOptions<TypeOptionsLibrairies>(QStringLiteral("Options Librairies"))
          .Option(
              "debug", [](auto& o) -> auto& { return o.debug; },
              "active le mode de debug (accès aux menus + infos détaillées)")
          .Option(
              "trace.actif", [](auto& o) -> auto& { return o.trace.actif; }, "activation des traces")
          .Option(
              "xi.debugxi", [](auto& o) -> auto& { return o.xi.debugxi; }, "debug des xi")
          .Option(
              "xi.decalagenumeros", [](auto& o) -> auto& { return o.xi.decalagenumeros; },
              "décalage numéros articles des xi (désactivez pour cacher les bugs)")
          .Option(
              "xi.verifximodifie", [](auto& o) -> auto& { return o.xi.verifximodifie; },
              "vérification de non validation")
          .Option(
              "xi.verifindexes", [](auto& o) -> auto& { return o.xi.verifindexes; }, "vérification des indexes")
          .Option(
              "xi.IgnoreCheckCurrent", [](auto& o) -> auto& { return o.xi.IgnoreCheckCurrent; },
              "ignore interdiction usage article \"courant\"")
          .Option(
              "assertions.asm_int_3", [](auto& o) -> auto& { return o.assertions.asm_int_3; },
              "Point d'arrêt automatique sur assertion fausse")
          .Option(
              "netbase.affichageTrace", [](auto& o) -> auto& { return o.netbase.affichageTrace; },
              "Affichage du compte rendu de la lecture et écriture")
          .Option(
              "netbase.verificationpostlecture", [](auto& o) -> auto& { return o.netbase.verificationpostlecture; },
              "Déclenche une vérification postlecture")
          .Option(
              "database.coutVerificateurs", [](auto& o) -> auto& { return o.database.coutVerificateurs; },
              "Trace dans le journal de l'environnement de développement la durée des vérificateurs les plus "
              "coûteux")
          .Option(
              "resultatbase.tracer", [](auto& o) -> auto& { return o.resultatbase.tracer; },
              "Trace dans le journal de l'environnement de développement le déclenchement d'un résultat base")
          .Option(
              "resultatbase.tracerpileappel", [](auto& o) -> auto& { return o.resultatbase.tracerpileappel; },
              "Trace dans le journal de l'environnement de développement la pile d'appels après le "
              "déclenchement d'un résultat base")
          .Option(
              "resultatbase.profondeurpileappels", [](auto& o) -> auto& { return o.resultatbase.profondeurpileappels; },
              "Profondeur pile d'appels (-1 pour tracer la pile complète)")
          .Option(
              "serveurhttp.TracesThreadEcoute", [](auto& o) -> auto& { return o.serveurhttp.TracesThreadEcoute; },
              "Active les traces du thread d'écoute du TServeurHttp")
          .Option(
              "reseau.TaillePaquetsFlux", [](auto& o) -> auto& { return o.reseau.TaillePaquetsFlux; },
              "Taille des \"paquets\" lors de l'envoi de flux (en Ko)")
          .Option(
              "reseau.TraceChargementBase", [](auto& o) -> auto& { return o.reseau.TraceChargementBase; },
              "Trace des temps de transfert de flux")
          .Option(
              "GestionTransfertFlux.CalculEmpreinteFluxComplet",
              [](auto& o) -> auto& { return o.GestionTransfertFlux.CalculEmpreinteFluxComplet; },
              "Calcule une empreinte du flux complet côté serveur");
  return declaration;
}

TOptionsWrapperLibrairies::TOptionsWrapperLibrairies() {
  // The second argument is a temporary, but InitialiserOptions copies it into FOptionsDef before
  // passing on an address. The defaults are thus those of a freshly built record, whatever the
  // live one holds by then.
  InitialiserOptions(&OptionsLibrairies(), TypeOptionsLibrairies(), DeclarationOptionsLibrairies());
}

// The loader receives only the wrapper type; the record concerned is the one whose address the
// wrapper's constructor supplies.
void ChargerOptionsLibrairies() { TOptionsWrapper::ChargerDepuisFichier<TOptionsWrapperLibrairies>(); }
