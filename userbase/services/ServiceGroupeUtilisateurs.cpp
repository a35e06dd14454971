/*
 * Creates, changes and deletes user groups, with a caller class that forwards each method to a
 * peer and a service class that does the work. The field changes go through ModifierChamp, which
 * reads a copy of the record, lets a lambda alter it, writes it back and queues the announcement;
 * a lambda that throws therefore leaves the table as it was. Creation and change of kind ask
 * GroupeAdmin whether an administration group exists. Deletion goes through the assignment
 * service, which must be in the same list, and wraps both steps in a transaction.
 */
#include "userbase/services/ServiceGroupeUtilisateurs.h"

#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/invocation/AppelService.h"
#include "userbase/fichier/NetTablesBaseUtilisateurs.h"
#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"
#include "userbase/services/AnnoncesDifferees.h"
#include "userbase/services/ServiceAffectationUtilisateur.h"

RESOURCESTRING(ServiceGroupe_RS_AdminExiste, "un groupe utilisateurs de type \"Admin\" existe déjà !!");
RESOURCESTRING(ServiceGroupe_RS_GenreAdministration, "Le type du groupe d'administration ne peut pas changer");

// Names given here are repeated in NumerosServiceGroupeUtilisateurs and must stay equal to them.
// Supprimer calls its parameter aNumeroGroupeUtilisateurs where the modifying methods say
// aNumeroGroupe.
const TTypeInfo* IServiceGroupeUtilisateurs::InfoType() {
  using I = IServiceGroupeUtilisateurs;
  constexpr auto sc = TConventionAppel::ccStdCall;
  static const TTypeInfo info =
      TDeclarationInterface<I>(QStringLiteral("IServiceGroupeUtilisateurs"))
          .Methode<&I::Creer>("Creer", sc,
                              {{"aAutorisation", 0},
                               {"aNom", pfConst},
                               {"aDroits", pfConst},
                               {"aDroitsTessel", pfConst},
                               {"aNumeroCree", pfOut}})
          .Methode<&I::ModifierNom>("ModifierNom", sc, {{"aNumeroGroupe", 0}, {"aNom", pfConst}})
          .Methode<&I::ModifierDroits>("ModifierDroits", sc, {{"aNumeroGroupe", 0}, {"aDroits", pfConst}})
          .Methode<&I::ModifierDroitsTessel>("ModifierDroitsTessel", sc,
                                             {{"aNumeroGroupe", 0}, {"aDroitsTessel", pfConst}})
          .Methode<&I::ModifierAutorisations>("ModifierAutorisations", sc,
                                              {{"aNumeroGroupe", 0}, {"aAutorisations", 0}})
          .Methode<&I::ModifierOptionsDeconnexionAutomatique>("ModifierOptionsDeconnexionAutomatique", sc,
                                                              {{"aNumeroGroupe", 0}, {"aActive", 0}, {"aDelai", 0}})
          .Methode<&I::Supprimer>("Supprimer", sc, {{"aNumeroGroupeUtilisateurs", 0}})
          .Terminer();
  return &info;
}

namespace {

// Holds no rule of its own: the checks on rights, kind and name are made by
// TServiceGroupeUtilisateurs, where the call is served.
class TAppelantServiceGroupeUtilisateurs : public TAppelantService<IServiceGroupeUtilisateurs> {
 public:
  using I = IServiceGroupeUtilisateurs;
  using TAppelantService::TAppelantService;
  void Creer(TypeGenreAutorisation a, const QString& n, const std::vector<uint8_t>& d, const std::vector<uint8_t>& t,
             uint32_t& cree) override {
    AppelDistant<&I::Creer>(a, n, d, t, cree);
  }
  void ModifierNom(uint32_t g, const QString& v) override { AppelDistant<&I::ModifierNom>(g, v); }
  void ModifierDroits(uint32_t g, const std::vector<uint8_t>& v) override { AppelDistant<&I::ModifierDroits>(g, v); }
  void ModifierDroitsTessel(uint32_t g, const std::vector<uint8_t>& v) override {
    AppelDistant<&I::ModifierDroitsTessel>(g, v);
  }
  void ModifierAutorisations(uint32_t g, TypeGenreAutorisation v) override {
    AppelDistant<&I::ModifierAutorisations>(g, v);
  }
  void ModifierOptionsDeconnexionAutomatique(uint32_t g, bool a, int32_t d) override {
    AppelDistant<&I::ModifierOptionsDeconnexionAutomatique>(g, a, d);
  }
  void Supprimer(uint32_t g) override { AppelDistant<&I::Supprimer>(g); }
};

// The parameters that carry article numbers (identities on the wire).
constexpr TNumeroDeclare NumerosServiceGroupeUtilisateurs[] = {
    {"Creer", "aNumeroCree", NetTablesBaseUtilisateurs::GroupeUtilisateurs},
    {"ModifierNom", "aNumeroGroupe", NetTablesBaseUtilisateurs::GroupeUtilisateurs},
    {"ModifierDroits", "aNumeroGroupe", NetTablesBaseUtilisateurs::GroupeUtilisateurs},
    {"ModifierDroitsTessel", "aNumeroGroupe", NetTablesBaseUtilisateurs::GroupeUtilisateurs},
    {"ModifierAutorisations", "aNumeroGroupe", NetTablesBaseUtilisateurs::GroupeUtilisateurs},
    {"ModifierOptionsDeconnexionAutomatique", "aNumeroGroupe", NetTablesBaseUtilisateurs::GroupeUtilisateurs},
    {"Supprimer", "aNumeroGroupeUtilisateurs", NetTablesBaseUtilisateurs::GroupeUtilisateurs},
};

}  // namespace

void EnregistrerAppelantServiceGroupeUtilisateurs() {
  EnregistrerAppelantAvecNumeros<IServiceGroupeUtilisateurs, TAppelantServiceGroupeUtilisateurs,
                                 NumerosServiceGroupeUtilisateurs>();
}

// Uses the same number table as the caller's registration, so that both ends treat the same
// parameters as article numbers.
void TServiceGroupeUtilisateurs::DeclarerProxy() {
  DeclarerProxyAvecNumeros(IServiceGroupeUtilisateurs::IID, IServiceGroupeUtilisateurs::InfoType(),
                           NumerosServiceGroupeUtilisateurs, MasqueServicesBaseUtilisateurs);
}

// Turns the number into an identity now, not at the commit, so the group must still exist when
// this is called. Supprimer cannot use it after its deletion and queues its own announcement
// instead.
void TServiceGroupeUtilisateurs::Annoncer(TypeGenreModif genre, uint32_t numero) {
  TXiGroupeUtilisateurs* table = &BaseUTI().Groupes();
  const uint32_t ident = table->IdentParNumero(numero);
  AnnoncerApresCommit(BaseUTI(), [table, genre, ident] { NotifierChangementGroupesUtilisateurs(table, genre, ident); });
}

// Searches the index on Autorisations with a model record in which that field alone is set; the
// number found doubles as a yes or no for the callers.
uint32_t TServiceGroupeUtilisateurs::GroupeAdmin() {
  TypeGroupeUtilisateurs modele;
  modele.Autorisations = TypeGenreAutorisation::GA_Admin;
  return BaseUTI().Groupes().IndexAutorisations()->ChercherNumero(&modele);
}

// Common path of the field changes. The rights check comes before the read, and `changer` works on
// the copy g, so nothing reaches the table until ModifierVerifie. The announcement comes last and
// is skipped if the write throws.
template <class F>
void TServiceGroupeUtilisateurs::ModifierChamp(uint32_t numero, F&& changer) {
  VerifierAppelant();
  TXiGroupeUtilisateurs& table = BaseUTI().Groupes();
  TypeGroupeUtilisateurs g = table.Lire(numero);
  changer(g);
  table.ModifierVerifie(numero, g);
  Annoncer(TypeGenreModif::GM_Modification, numero);
}

void TServiceGroupeUtilisateurs::Creer(TypeGenreAutorisation aAutorisation, const QString& aNom,
                                       const std::vector<uint8_t>& aDroits, const std::vector<uint8_t>& aDroitsTessel,
                                       uint32_t& aNumeroCree) {
  VerifierAppelant();
  aNumeroCree = 0;
  // If group 3 is already of kind GA_Admin, asking for a second one throws here, before any record
  // is made; for other kinds the search is not even run.
  if (aAutorisation == TypeGenreAutorisation::GA_Admin && GroupeAdmin())
    throw Exception(ChargerChaine(ServiceGroupe_RS_AdminExiste));
  TXiGroupeUtilisateurs& table = BaseUTI().Groupes();
  TypeGroupeUtilisateurs g = table.NouvelEnregistrement();
  g.Autorisations = aAutorisation;
  g.Nom = aNom;
  g.Droits = aDroits;
  g.DroitsTessel = aDroitsTessel;
  aNumeroCree = table.Creer(g);
  // As for assignments, no announcement is made unless the table has a record for the new number.
  if (table.EnregistrementDe(aNumeroCree)) Annoncer(TypeGenreModif::GM_Creation, aNumeroCree);
}

void TServiceGroupeUtilisateurs::ModifierNom(uint32_t n, const QString& v) {
  // This check guards the name alone: the rights and the disconnection options of the same group
  // are changed without it.
  VerifierModificationAutorisee(BaseUTI().Groupes(), n);
  ModifierChamp(n, [&](TypeGroupeUtilisateurs& g) { g.Nom = v; });
}

void TServiceGroupeUtilisateurs::ModifierDroits(uint32_t n, const std::vector<uint8_t>& v) {
  ModifierChamp(n, [&](TypeGroupeUtilisateurs& g) { g.Droits = v; });
}

void TServiceGroupeUtilisateurs::ModifierDroitsTessel(uint32_t n, const std::vector<uint8_t>& v) {
  ModifierChamp(n, [&](TypeGroupeUtilisateurs& g) { g.DroitsTessel = v; });
}

void TServiceGroupeUtilisateurs::ModifierAutorisations(uint32_t n, TypeGenreAutorisation v) {
  ModifierChamp(n, [&](TypeGroupeUtilisateurs& g) {
    // Leaves the lambda only: ModifierChamp still writes the unchanged record and announces a
    // modification. It also lets the administration group be given its own kind again without
    // meeting the errors below.
    if (g.Autorisations == v) return;
    if (g.Autorisations == TypeGenreAutorisation::GA_Admin)
      throw Exception(ChargerChaine(ServiceGroupe_RS_GenreAdministration));
    // This group is not of kind GA_Admin at this point, so a group found by the search is another
    // one.
    if (v == TypeGenreAutorisation::GA_Admin && GroupeAdmin())
      throw Exception(ChargerChaine(ServiceGroupe_RS_AdminExiste));
    g.Autorisations = v;
  });
}

void TServiceGroupeUtilisateurs::ModifierOptionsDeconnexionAutomatique(uint32_t n, bool aActive, int32_t aDelai) {
  // Both options are set in one write, so listeners get one announcement for the pair.
  ModifierChamp(n, [&](TypeGroupeUtilisateurs& g) {
    g.DeconnexionAuto = aActive;
    g.DelaiDeconnexion = static_cast<uint32_t>(aDelai);
  });
}

void TServiceGroupeUtilisateurs::Supprimer(uint32_t n) {
  VerifierAppelant();
  TXiGroupeUtilisateurs& table = BaseUTI().Groupes();
  VerifierSuppressionAutorisee(table, n);
  // Groups the deletion of the assignments with that of the group, so that a failure part way does
  // not leave the group without some of its assignments. The pointer may be null, hence the tests
  // before Commit and Rollback.
  IPtr<ITransactionBase> transaction = DebuterTransaction(false);
  try {
    IPtr<IServiceAffectationUtilisateur> service = ServiceDeLaListe<IServiceAffectationUtilisateur>(*Liste());
    // Each call applies the assignment service's own checks and queues its own announcement. For a
    // group with assignments 2 and 5, those two deletions are queued before the group's, and are
    // announced in that order.
    for (uint32_t a : BaseUTI().Affectations().ListerAffectationsDuGroupe(n)) service->Supprimer(a);
    // Must be read before SupprimerVerifie, after which the number no longer leads to the group.
    const uint32_t ident = table.IdentParNumero(n);
    table.SupprimerVerifie(n);
    TXiGroupeUtilisateurs* t = &table;
    AnnoncerApresCommit(
        BaseUTI(), [t, ident] { NotifierChangementGroupesUtilisateurs(t, TypeGenreModif::GM_Suppression, ident); });
    // If this transaction is the outermost, its commit is what releases the announcements; inside
    // a wider one they go on waiting.
    if (transaction) transaction->Commit();
  } catch (...) {
    // Undoes the deletions already made, then passes the original exception on to the caller.
    if (transaction) transaction->Rollback();
    throw;
  }
}
