/*
 * Changes server profiles and decides which connection may do so. Edits work on a copy of the
 * record and end in Enregistrer, which checks the caller, writes and queues the announcement. The
 * timetable calls first settle which connection is speaking, read its address and compare it with
 * the host stored in the profile. A load from a peer stores that host, and later calls are tested
 * against it. Supprimer removes the profile's user assignments and the profile in one transaction.
 */
#include "userbase/services/ServiceProfilServeur.h"

#include "foundation/dates/Horloge.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/invocation/AppelService.h"
#include "userbase/fichier/NetTablesBaseUtilisateurs.h"
#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"
#include "userbase/services/AnnoncesDifferees.h"
#include "userbase/services/ServiceAffectationUtilisateur.h"

RESOURCESTRING(ServiceProfil_RS_MonoProfil,
               "Impossible de créer plusieurs profils serveur impossible en mono profil !");
RESOURCESTRING(ServiceProfil_RS_ViderCharge, "Impossible de vider l'association d'un planning chargé !");
// Raised when the timetable is not loaded at all; the next message is for a loaded one whose host
// is not the caller.
RESOURCESTRING(ServiceProfil_RS_BaseSansCharge,
               "Impossible de modifier la base associée sans avoir chargé le planning !");
RESOURCESTRING(ServiceProfil_RS_BaseAutrePoste, "Impossible de modifier la base associée depuis ce poste!");
// Raised when no address can be read for the calling connection.
RESOURCESTRING(ServiceProfil_RS_EmetteurInconnu, "Emetteur inconnu !?!?!?");
RESOURCESTRING(ServiceProfil_RS_Decharger, "Impossible de décharger ce planning depuis ce poste !");
RESOURCESTRING(ServiceProfil_RS_Charger, "Impossible de charger ce planning depuis ce poste !");
RESOURCESTRING(ServiceProfil_RS_EnService,
               "Impossible de modifier la mise en service de ce profil serveur depuis ce poste !");

const TTypeInfo* IServiceProfilServeur::InfoType() {
  using I = IServiceProfilServeur;
  constexpr auto sc = TConventionAppel::ccStdCall;
  // Built once, on the first call. The method and parameter names are repeated as strings in
  // NumerosServiceProfilServeur and have to stay the same in both places.
  static const TTypeInfo info =
      TDeclarationInterface<I>(QStringLiteral("IServiceProfilServeur"))
          .Methode<&I::Creer>("Creer", sc, {{"aNom", pfConst}, {"aPortTcp", pfConst}, {"aNumeroCree", pfOut}})
          .Methode<&I::ModifierNom>("ModifierNom", sc, {{"aNumeroProfilServeur", 0}, {"aNom", pfConst}})
          .Methode<&I::ModifierPortTcp>("ModifierPortTcp", sc, {{"aNumeroProfilServeur", 0}, {"aPortTcp", pfConst}})
          .Methode<&I::SupprimerAssociationPosteHote>("SupprimerAssociationPosteHote", sc,
                                                      {{"aNumeroProfilServeur", 0}})
          .Methode<&I::ModifierBaseAssociee>(
              "ModifierBaseAssociee", sc,
              {{"aNumeroProfilServeur", 0}, {"aIdentConnexion", 0}, {"aNomBase", pfConst}, {"aPourCopiePlanning", 0}})
          .Methode<&I::ModifierPlanningCharge>(
              "ModifierPlanningCharge", sc,
              {{"aNumeroProfilServeur", 0}, {"aIdentConnexion", 0}, {"aCharge", 0}, {"aNomPosteHote", pfConst}})
          .Methode<&I::ModifierPlanningEnService>(
              "ModifierPlanningEnService", sc, {{"aNumeroProfilServeur", 0}, {"aIdentConnexion", 0}, {"aEnService", 0}})
          .Methode<&I::Supprimer>("Supprimer", sc, {{"aNumeroProfilServeur", 0}})
          .Terminer();
  return &info;
}

namespace {

// Caller side of the interface: each override hands its arguments to AppelDistant in the order of
// the signature and adds no rule of its own. The checks are made by TServiceProfilServeur.
class TAppelantServiceProfilServeur : public TAppelantService<IServiceProfilServeur> {
 public:
  using I = IServiceProfilServeur;
  using TAppelantService::TAppelantService;
  void Creer(const QString& n, const QString& p, uint32_t& cree) override { AppelDistant<&I::Creer>(n, p, cree); }
  void ModifierNom(uint32_t p, const QString& v) override { AppelDistant<&I::ModifierNom>(p, v); }
  void ModifierPortTcp(uint32_t p, const QString& v) override { AppelDistant<&I::ModifierPortTcp>(p, v); }
  void SupprimerAssociationPosteHote(uint32_t p) override { AppelDistant<&I::SupprimerAssociationPosteHote>(p); }
  void ModifierBaseAssociee(uint32_t p, int32_t c, const QString& b, bool copie) override {
    AppelDistant<&I::ModifierBaseAssociee>(p, c, b, copie);
  }
  void ModifierPlanningCharge(uint32_t p, int32_t c, bool charge, const QString& poste) override {
    AppelDistant<&I::ModifierPlanningCharge>(p, c, charge, poste);
  }
  void ModifierPlanningEnService(uint32_t p, int32_t c, bool e) override {
    AppelDistant<&I::ModifierPlanningEnService>(p, c, e);
  }
  void Supprimer(uint32_t p) override { AppelDistant<&I::Supprimer>(p); }
};

// The address is in network byte order; ntohl brings its first octet to the top, so 0x7F000001 >>
// 24 gives 127. The whole 127 block counts as loopback, not just one address.
bool EstLoopbackProfilUTI(const sockaddr_in& a) { return (ntohl(a.sin_addr.s_addr) >> 24) == 127; }

// The state of a fresh sockaddr_in{}, which stands for "no host recorded". One non-zero field out
// of the three is enough to count as a host.
bool EstZeroProfilUTI(const sockaddr_in& a) { return a.sin_family == 0 && a.sin_port == 0 && a.sin_addr.s_addr == 0; }

// The parameters that carry article numbers (identities on the wire).
constexpr TNumeroDeclare NumerosServiceProfilServeur[] = {
    {"Creer", "aNumeroCree", NetTablesBaseUtilisateurs::ProfilServeur},
    {"ModifierNom", "aNumeroProfilServeur", NetTablesBaseUtilisateurs::ProfilServeur},
    {"ModifierPortTcp", "aNumeroProfilServeur", NetTablesBaseUtilisateurs::ProfilServeur},
    {"SupprimerAssociationPosteHote", "aNumeroProfilServeur", NetTablesBaseUtilisateurs::ProfilServeur},
    {"ModifierBaseAssociee", "aNumeroProfilServeur", NetTablesBaseUtilisateurs::ProfilServeur},
    {"ModifierPlanningCharge", "aNumeroProfilServeur", NetTablesBaseUtilisateurs::ProfilServeur},
    {"ModifierPlanningEnService", "aNumeroProfilServeur", NetTablesBaseUtilisateurs::ProfilServeur},
    {"Supprimer", "aNumeroProfilServeur", NetTablesBaseUtilisateurs::ProfilServeur},
};

}  // namespace

// Uses the same number table as DeclarerProxy, so both ends agree on which parameters are article
// numbers.
void EnregistrerAppelantServiceProfilServeur() {
  EnregistrerAppelantAvecNumeros<IServiceProfilServeur, TAppelantServiceProfilServeur, NumerosServiceProfilServeur>();
}

void TServiceProfilServeur::DeclarerProxy() {
  DeclarerProxyAvecNumeros(IServiceProfilServeur::IID, IServiceProfilServeur::InfoType(), NumerosServiceProfilServeur,
                           MasqueServicesBaseUtilisateurs);
}

// The lambda runs later, so it captures values and the table pointer but not the service itself.
// The table has to outlive the commit.
void TServiceProfilServeur::Annoncer(TypeGenreModif genre, uint32_t ident) {
  TXiProfilServeur* table = &BaseUTI().Profils();
  AnnoncerApresCommit(BaseUTI(), [table, genre, ident] { NotifierChangementProfilsServeurs(table, genre, ident); });
}

// Common end of the changes to an existing profile. The caller passes a modified copy, so a
// refusal before ModifierVerifie leaves the stored record as it was.
void TServiceProfilServeur::Enregistrer(uint32_t numero, const TypeProfilServeur& profil) {
  VerifierAppelant();
  BaseUTI().Profils().ModifierVerifie(numero, profil);
  Annoncer(TypeGenreModif::GM_Modification, BaseUTI().Profils().IdentParNumero(numero));
}

// For example, with 3 as argument, a call made in process yields 3, while a call served on
// connection 7 yields 7.
int32_t TServiceProfilServeur::ConnexionAppelante(int32_t aIdentConnexion) {
  // Served for a peer, the call stands for the connection it came on,
  // whatever identifier the peer gave.
  return TInvocationEnCours::EnCours() ? int32_t(TInvocationEnCours::Connexion()) : aIdentConnexion;
}

// Also returns false when no server component is set, so callers must test the result before
// relying on the address.
bool TServiceProfilServeur::LireAdresseClient(int32_t identConnexion, sockaddr_in& adresse) {
  // The controller's own identifier never names a peer's connection.
  if (identConnexion == IdentConnexionControleur) return false;
  return FServeur && FServeur->LireAdresseClient(identConnexion, adresse);
}

// Binds the profile copy to a host, or returns false when another address already holds it. The
// port is not compared: a host recorded on port 50000 that comes back from 50001 is accepted, and
// 50001 is stored for the next EstPosteHote. Nothing is saved until the caller reaches
// Enregistrer.
bool TServiceProfilServeur::AssocierPosteHote(TypeProfilServeur& profil, const sockaddr_in& adresse,
                                              const QString& poste) {
  uint32_t a = adresse.sin_addr.s_addr;
  // A loopback address says only that the peer runs on this machine. It is replaced by the first
  // local IPv4 address, which EstPosteHote can later find among the local addresses.
  if (EstLoopbackProfilUTI(adresse) && FServeur) {
    const QList<uint32_t> locales = FServeur->AdressesLocalesIPv4();
    if (!locales.isEmpty()) a = locales.first();
  }
  if (a != profil.AdresseHote.sin_addr.s_addr && !EstZeroProfilUTI(profil.AdresseHote)) return false;
  profil.AdresseHote.sin_family = adresse.sin_family;
  profil.AdresseHote.sin_port = adresse.sin_port;
  profil.AdresseHote.sin_addr.s_addr = a;
  // An empty name keeps the host name already recorded.
  if (!poste.isEmpty()) profil.PosteHote = poste;
  return true;
}

// Address and port must both match, so another connection from the same machine is not taken for
// the host. A loopback peer is matched by port, and the stored address must be one of the local
// ones. With 50000 stored, a loopback peer on 50001 falls through to the last test, which refuses
// loopback.
bool TServiceProfilServeur::EstPosteHote(const TypeProfilServeur& profil, const sockaddr_in& adresse) {
  if (EstLoopbackProfilUTI(adresse) && adresse.sin_port == profil.AdresseHote.sin_port)
    return FServeur && FServeur->AdressesLocalesIPv4().contains(profil.AdresseHote.sin_addr.s_addr);
  return !EstLoopbackProfilUTI(adresse) && adresse.sin_addr.s_addr == profil.AdresseHote.sin_addr.s_addr &&
         adresse.sin_port == profil.AdresseHote.sin_port;
}

void TServiceProfilServeur::Creer(const QString& aNom, const QString& aPortTcp, uint32_t& aNumeroCree) {
  VerifierAppelant();
  aNumeroCree = 0;
  TXiProfilServeur& table = BaseUTI().Profils();
  // In single profile mode an empty table accepts a creation; with one record already there, the
  // next is refused.
  if (table.ModeProfilUnique() && table.NombreArticles() > 0)
    throw Exception(ChargerChaine(ServiceProfil_RS_MonoProfil));
  TypeProfilServeur p = table.NouvelEnregistrement();
  p.Nom = aNom;
  p.PortTcpEcoute = aPortTcp;
  aNumeroCree = table.Creer(p);
  if (table.EnregistrementDe(aNumeroCree)) Annoncer(TypeGenreModif::GM_Creation, table.IdentParNumero(aNumeroCree));
}

void TServiceProfilServeur::ModifierNom(uint32_t n, const QString& aNom) {
  TypeProfilServeur p = BaseUTI().Profils().Lire(n);
  p.Nom = aNom;
  Enregistrer(n, p);
}

void TServiceProfilServeur::ModifierPortTcp(uint32_t n, const QString& aPortTcp) {
  TypeProfilServeur p = BaseUTI().Profils().Lire(n);
  p.PortTcpEcoute = aPortTcp;
  Enregistrer(n, p);
}

void TServiceProfilServeur::SupprimerAssociationPosteHote(uint32_t n) {
  TypeProfilServeur p = BaseUTI().Profils().Lire(n);
  // The stored address is what EstPosteHote needs to recognise the host when it unloads, so it
  // cannot be cleared while the timetable is loaded.
  if (p.Charge) throw Exception(ChargerChaine(ServiceProfil_RS_ViderCharge));
  p.PosteHote.clear();
  p.AdresseHote = sockaddr_in{};
  Enregistrer(n, p);
}

void TServiceProfilServeur::ModifierBaseAssociee(uint32_t n, int32_t aIdentConnexion, const QString& aNomBase,
                                                 bool aPourCopiePlanning) {
  TypeProfilServeur p = BaseUTI().Profils().Lire(n);
  // The comparison ignores case: going from "Base1" to "BASE1" counts as no change, so nothing is
  // written or announced.
  if (aNomBase.compare(p.BaseAssociee, Qt::CaseInsensitive) == 0) return;
  // A call made for a copy needs neither a loaded timetable nor a match with the host.
  if (!aPourCopiePlanning) {
    if (!p.Charge) throw Exception(ChargerChaine(ServiceProfil_RS_BaseSansCharge));
    sockaddr_in adresse{};
    if (!LireAdresseClient(ConnexionAppelante(aIdentConnexion), adresse) || !EstPosteHote(p, adresse))
      throw Exception(ChargerChaine(ServiceProfil_RS_BaseAutrePoste));
  }
  p.BaseAssociee = aNomBase;
  Enregistrer(n, p);
}

void TServiceProfilServeur::ModifierPlanningCharge(uint32_t n, int32_t aIdentConnexion, bool aCharge,
                                                   const QString& aNomPosteHote) {
  TypeProfilServeur p = BaseUTI().Profils().Lire(n);
  // Repeating the current state ends here, before the caller's address is looked up.
  if (aCharge == p.Charge) return;
  // A call served for a peer never stands for the controller.
  aIdentConnexion = ConnexionAppelante(aIdentConnexion);
  const bool controleur = aIdentConnexion == IdentConnexionControleur && !TInvocationEnCours::EnCours();
  sockaddr_in adresse{};
  const bool connue = LireAdresseClient(aIdentConnexion, adresse);
  // The controller has no connection address to read, so only other callers must have one.
  if (!controleur && !connue) throw Exception(ChargerChaine(ServiceProfil_RS_EmetteurInconnu));
  if (p.Charge) {
    if (!controleur && !EstPosteHote(p, adresse)) throw Exception(ChargerChaine(ServiceProfil_RS_Decharger));
    // Unloading also ends the service. The host address stays, so a load from another address is
    // refused until SupprimerAssociationPosteHote clears it.
    p.EnService = false;
  } else {
    // The controller can load only a profile with no recorded host, and the address then stays
    // zero. A peer goes through AssocierPosteHote, which fills in p.
    const bool accepte = controleur ? EstZeroProfilUTI(p.AdresseHote) : AssocierPosteHote(p, adresse, aNomPosteHote);
    if (!accepte) throw Exception(ChargerChaine(ServiceProfil_RS_Charger));
    if (controleur && !aNomPosteHote.isEmpty()) p.PosteHote = aNomPosteHote;
    if (FServeur && !controleur) FServeur->SetIdentProfilServeurConnexion(aIdentConnexion, p.Ident);
  }
  p.Charge = aCharge;
  Enregistrer(n, p);
}

void TServiceProfilServeur::ModifierPlanningEnService(uint32_t n, int32_t aIdentConnexion, bool aEnService) {
  TypeProfilServeur p = BaseUTI().Profils().Lire(n);
  if (aEnService == p.EnService) return;
  sockaddr_in adresse{};
  // The controller's identifier gives no address, so unlike loading, this change needs the
  // identifier of a real connection.
  if (!LireAdresseClient(ConnexionAppelante(aIdentConnexion), adresse))
    throw Exception(ChargerChaine(ServiceProfil_RS_EmetteurInconnu));
  if (p.Charge && !EstPosteHote(p, adresse)) throw Exception(ChargerChaine(ServiceProfil_RS_EnService));
  p.EnService = aEnService;
  // Stamped only on entry into service; leaving it keeps the time of the last activation.
  if (aEnService) p.HeureActivation = HorlogeCourante().Maintenant();
  Enregistrer(n, p);
}

void TServiceProfilServeur::Supprimer(uint32_t n) {
  VerifierAppelant();
  TXiProfilServeur& table = BaseUTI().Profils();
  table.Ref(n);
  IPtr<ITransactionBase> transaction = DebuterTransaction(false);
  try {
    IPtr<IServiceAffectationUtilisateur> service = ServiceDeLaListe<IServiceAffectationUtilisateur>(*Liste());
    // The assignments go before the profile they refer to, inside the transaction opened above.
    for (uint32_t a : BaseUTI().Affectations().ListerAffectationsDuProfil(n)) service->Supprimer(a);
    // Read while the record still exists, because the announcement needs the identity after the
    // deletion.
    const uint32_t ident = table.IdentParNumero(n);
    table.SupprimerVerifie(n);
    Annoncer(TypeGenreModif::GM_Suppression, ident);
    if (transaction) transaction->Commit();
  } catch (...) {
    // A failure in one assignment, in the profile or in the commit ends here, so the deletion is
    // not left half done when a transaction is held.
    if (transaction) transaction->Rollback();
    throw;
  }
}
