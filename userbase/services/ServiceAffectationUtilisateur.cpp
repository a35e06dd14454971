/*
 * Creates, moves and deletes user assignments, on both sides of a call: the caller class forwards
 * each method to the peer, and the service class changes the table. Each service method checks the
 * caller's rights first, then the rules of the change, writes the table, and last queues an
 * announcement that carries the assignment's identity. The table of number parameters serves both
 * sides and names methods and parameters as the interface description does, so the two must change
 * together.
 */
#include "userbase/services/ServiceAffectationUtilisateur.h"

#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/invocation/AppelService.h"
#include "userbase/fichier/NetTablesBaseUtilisateurs.h"
#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"
#include "userbase/services/AnnoncesDifferees.h"

RESOURCESTRING(ServiceAffectation_RS_NonAdministrateur, "utilisateur non administrateur !!!");

// Built once, at the first call, and shared from then on; callers get a pointer to a static object
// and must not free it.
const TTypeInfo* IServiceAffectationUtilisateur::InfoType() {
  using I = IServiceAffectationUtilisateur;
  constexpr auto sc = TConventionAppel::ccStdCall;
  static const TTypeInfo info =
      TDeclarationInterface<I>(QStringLiteral("IServiceAffectationUtilisateur"))
          .Methode<&I::Creer>(
              "Creer", sc,
              {{"aNumeroProfilServeur", 0}, {"aNumeroUtilisateur", 0}, {"aNumeroGroupe", 0}, {"aNumeroCree", pfOut}})
          .Methode<&I::ModifierGroupe>("ModifierGroupe", sc, {{"aNumeroAffectation", 0}, {"aNumeroGroupe", 0}})
          .Methode<&I::Supprimer>("Supprimer", sc, {{"aNumeroAffectation", 0}})
          .Terminer();
  return &info;
}

namespace {

// Each override passes its arguments on to AppelDistant with its own method pointer; in Creer,
// cree is a reference, through which the new number comes back.
class TAppelantServiceAffectationUtilisateur : public TAppelantService<IServiceAffectationUtilisateur> {
 public:
  using I = IServiceAffectationUtilisateur;
  using TAppelantService::TAppelantService;
  void Creer(uint32_t p, uint32_t u, uint32_t g, uint32_t& cree) override { AppelDistant<&I::Creer>(p, u, g, cree); }
  void ModifierGroupe(uint32_t a, uint32_t g) override { AppelDistant<&I::ModifierGroupe>(a, g); }
  void Supprimer(uint32_t a) override { AppelDistant<&I::Supprimer>(a); }
};

// The parameters that carry article numbers (identities on the wire).
constexpr TNumeroDeclare NumerosServiceAffectationUtilisateur[] = {
    {"Creer", "aNumeroProfilServeur", NetTablesBaseUtilisateurs::ProfilServeur},
    {"Creer", "aNumeroUtilisateur", NetTablesBaseUtilisateurs::Utilisateur},
    {"Creer", "aNumeroGroupe", NetTablesBaseUtilisateurs::GroupeUtilisateurs},
    {"Creer", "aNumeroCree", NetTablesBaseUtilisateurs::AffectationUtilisateur},
    {"ModifierGroupe", "aNumeroAffectation", NetTablesBaseUtilisateurs::AffectationUtilisateur},
    {"ModifierGroupe", "aNumeroGroupe", NetTablesBaseUtilisateurs::GroupeUtilisateurs},
    {"Supprimer", "aNumeroAffectation", NetTablesBaseUtilisateurs::AffectationUtilisateur},
};

}  // namespace

void EnregistrerAppelantServiceAffectationUtilisateur() {
  EnregistrerAppelantAvecNumeros<IServiceAffectationUtilisateur, TAppelantServiceAffectationUtilisateur,
                                 NumerosServiceAffectationUtilisateur>();
}

void TServiceAffectationUtilisateur::DeclarerProxy() {
  DeclarerProxyAvecNumeros(IServiceAffectationUtilisateur::IID, IServiceAffectationUtilisateur::InfoType(),
                           NumerosServiceAffectationUtilisateur, MasqueServicesBaseUtilisateurs);
}

// Takes the identity, not the number, so that Supprimer can announce an article that is already
// gone. The lambda copies the table pointer, the kind and the identity because it may run at a
// commit after this method has returned.
void TServiceAffectationUtilisateur::Annoncer(TypeGenreModif genre, uint32_t ident) {
  TXiAffectationUtilisateur* table = &BaseUTI().Affectations();
  AnnoncerApresCommit(BaseUTI(),
                      [table, genre, ident] { NotifierChangementAffectationsUtilisateurs(table, genre, ident); });
}

// With administration group 3, a move to group 4 returns without reading the user, while group 3
// throws unless the user has AdminPotentiel. When there is no administration group (0), nothing is
// checked.
void TServiceAffectationUtilisateur::VerifierAdministrateur(uint32_t utilisateur, uint32_t groupe) {
  const uint32_t admin = BaseUTI().Groupes().NumeroGroupeAdministration();
  if (!admin || groupe != admin) return;
  if (!BaseUTI().Utilisateurs().Ref(utilisateur).AdminPotentiel)
    throw Exception(ChargerChaine(ServiceAffectation_RS_NonAdministrateur));
}

void TServiceAffectationUtilisateur::Creer(uint32_t aNumeroProfilServeur, uint32_t aNumeroUtilisateur,
                                           uint32_t aNumeroGroupe, uint32_t& aNumeroCree) {
  VerifierAppelant();
  // Cleared before the administrator check, so a refusal there leaves the caller with 0.
  aNumeroCree = 0;
  VerifierAdministrateur(aNumeroUtilisateur, aNumeroGroupe);
  TXiAffectationUtilisateur& table = BaseUTI().Affectations();
  TypeAffectationUtilisateur a = table.NouvelEnregistrement();
  a.NumeroProfilServeur = aNumeroProfilServeur;
  a.NumeroUtilisateur = aNumeroUtilisateur;
  a.NumeroGroupeUtilisateurs = aNumeroGroupe;
  aNumeroCree = table.Creer(a);
  // The creation is announced only if the table has a record for the new number.
  if (table.EnregistrementDe(aNumeroCree)) Annoncer(TypeGenreModif::GM_Creation, table.IdentParNumero(aNumeroCree));
}

void TServiceAffectationUtilisateur::ModifierGroupe(uint32_t aNumeroAffectation, uint32_t aNumeroGroupe) {
  VerifierAppelant();
  TXiAffectationUtilisateur& table = BaseUTI().Affectations();
  TypeAffectationUtilisateur a = table.Lire(aNumeroAffectation);
  // The result is unused: the group number is looked up before the administrator check and the
  // write, so an exception here leaves the assignment in its old group.
  BaseUTI().Groupes().Ref(aNumeroGroupe);
  VerifierAdministrateur(a.NumeroUtilisateur, aNumeroGroupe);
  a.NumeroGroupeUtilisateurs = aNumeroGroupe;
  table.ModifierVerifie(aNumeroAffectation, a);
  Annoncer(TypeGenreModif::GM_Modification, table.IdentParNumero(aNumeroAffectation));
}

void TServiceAffectationUtilisateur::Supprimer(uint32_t aNumeroAffectation) {
  VerifierAppelant();
  TXiAffectationUtilisateur& table = BaseUTI().Affectations();
  VerifierSuppressionAutorisee(table, aNumeroAffectation);
  // Read before the deletion, while the number still leads to the article.
  const uint32_t ident = table.IdentParNumero(aNumeroAffectation);
  table.SupprimerVerifie(aNumeroAffectation);
  Annoncer(TypeGenreModif::GM_Suppression, ident);
}
