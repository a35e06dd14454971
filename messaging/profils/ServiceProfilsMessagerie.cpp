/*
 * Exposes the profile manager to remote peers and decides what each may see or change. Calls reach
 * the manager through FGestion; on the way, TInvocationEnCours tells whether a peer's call is
 * being served, and the two functions in FDroits then answer for that peer. Calls made in process
 * skip both questions. DroitsProfilsMessagerieServeur supplies the functions for a real server,
 * and PublierServiceProfilsMessagerie joins list, manager and rights.
 */
#include "messaging/profils/ServiceProfilsMessagerie.h"

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "network/composant/BRServeur.h"
#include "network/replication/CommandesBaseUtilisateurs.h"
#include "serialisation/invocation/ProxyGenerique.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/gestion/InterfacesGestionBaseUtilisateurs.h"
#include "userbase/services/DroitsAppelantUTI.h"

RESOURCESTRING(ServiceProfilsMessagerie_RS_Refus, "Modification refusée pour cette connexion");

const TTypeInfo* IServiceProfilsMessagerie::InfoType() {
  using I = IServiceProfilsMessagerie;
  constexpr TConventionAppel sc = TConventionAppel::ccStdCall;
  // Built once, at the first call, and kept for the life of the program, so the returned pointer
  // stays valid. The parameter names stand in the order of each method's signature, and a change
  // of signature must be followed here.
  static const TTypeInfo info =
      TDeclarationInterface<I>(QStringLiteral("IServiceProfilsMessagerie"))
          .Methode<&I::RecupererListe>("RecupererListe", sc, {})
          .Methode<&I::AjouterProfil>("AjouterProfil", sc, {{"AProfil", pfConst}})
          .Methode<&I::ModifierProfil>("ModifierProfil", sc, {{"AIdentifiant", pfConst}, {"AProfil", pfConst}})
          .Methode<&I::SupprimerProfil>("SupprimerProfil", sc, {{"AIdentifiant", pfConst}})
          .Terminer();
  return &info;
}

TServiceProfilsMessagerie::TServiceProfilsMessagerie(TListeProxiesServicesInvocables* liste,
                                                     IGestionProfilsMessagerie* gestion,
                                                     TDroitsProfilsMessagerie droits)
    : TImplemente(liste), FGestion(gestion), FDroits(std::move(droits)) {}

void TServiceProfilsMessagerie::DeclarerProxy() {
  RecenserService(IServiceProfilsMessagerie::IID,
                  TProxyAutoServiceInvocable::CreerDepuisInterface(IServiceProfilsMessagerie::InfoType()).get(),
                  MasqueServicesBaseUtilisateurs);
}

TArrayProfilMessagerie TServiceProfilsMessagerie::RecupererListe() {
  // The manager returns its list by value, so blanking passwords below touches this copy and not
  // the stored profiles.
  TArrayProfilMessagerie liste = FGestion->RecupererListe();
  if (!TInvocationEnCours::EnCours()) return liste;
  // The function is tested before it is called, because calling an empty std::function throws;
  // without one the peer falls through to the blanked list.
  if (FDroits.RecoitMotsDePasse && FDroits.RecoitMotsDePasse(TInvocationEnCours::Connexion())) return liste;
  for (TypeProfilMessagerie& p : liste) p.Parametres.MotDePasse.clear();
  return liste;
}

void TServiceProfilsMessagerie::VerifierModification() {
  if (!TInvocationEnCours::EnCours()) return;
  // A missing rule refuses, so a service built with the default rights is read-only for peers.
  if (!FDroits.VerifierModification) throw Exception(ChargerChaine(ServiceProfilsMessagerie_RS_Refus));
  FDroits.VerifierModification();
}

void TServiceProfilsMessagerie::AjouterProfil(const TypeProfilMessagerie& AProfil) {
  // Must come before the call to the manager: a refusal is an exception, and it leaves both memory
  // and file as they were.
  VerifierModification();
  FGestion->AjouterProfil(AProfil);
}

void TServiceProfilsMessagerie::ModifierProfil(const QString& AIdentifiant, const TypeProfilMessagerie& AProfil) {
  VerifierModification();
  FGestion->ModifierProfil(AIdentifiant, AProfil);
}

void TServiceProfilsMessagerie::SupprimerProfil(const QString& AIdentifiant) {
  VerifierModification();
  FGestion->SupprimerProfil(AIdentifiant);
}

TDroitsProfilsMessagerie DroitsProfilsMessagerieServeur(TBRServeur& serveur) {
  TDroitsProfilsMessagerie droits;
  // The server is captured by reference and must outlive the service that holds these rights.
  droits.RecoitMotsDePasse = [&serveur](uint32_t connexion) {
    uint32_t numero = 0;
    TypeClientIP client;
    // LireConnexion fills `client` for the test that follows. A connection it cannot read gives
    // false, hence no password; `numero` is needed only for the call.
    return serveur.GetTransportTcp()->LireConnexion(int32_t(connexion), numero, client) &&
           EstPairPrivilegieUTI(client);
  };
  droits.VerifierModification = [] {
    // The services are looked up at each call, not when the rights are built, so the check follows
    // the user base in place at that moment.
    const IPtr<IGestionBaseUtilisateurs> gestion = GetService<IGestionBaseUtilisateurs>();
    TBaseXiUtilisateurs* base = gestion ? gestion->GetBaseXi() : nullptr;
    // Without a user base nobody's rights can be established, and the change is refused with the
    // same text as a missing rule.
    if (!base) throw Exception(ChargerChaine(ServiceProfilsMessagerie_RS_Refus));
    VerifierDroitsAppelant(*base, GetService<IGestionUtilisateurConnecte>().get());
  };
  return droits;
}

void PublierServiceProfilsMessagerie(TListeProxiesServicesInvocables& liste, IGestionProfilsMessagerie* gestion,
                                     TBRServeur& serveur) {
  CreerService<TServiceProfilsMessagerie>(&liste, gestion, DroitsProfilsMessagerieServeur(serveur));
}
