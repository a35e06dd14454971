// The decision of a login request over a real user base, as one table.

#include <gtest/gtest.h>

#include "network/login/DecisionLogin.h"
#include "userbase/tests/BaseUtilisateursEssai.h"

namespace {

using St = TypeStatutConnection;
using G = TypeGenreProcess;
using A = TypeGenreAutorisation;

// The fixture builds a new user base for each test, with one user per situation to tell apart: the
// supervisor, the guest, a plain user with a modification group, an administrator without a group
// and an administrator with a consultation group. A test puts one of these logins in a connection
// record made by Client and hands it to DeciderLogin.
class DecisionLogin : public testing::Test {
 protected:
  void SetUp() override {
    Superviseur = Utilisateur("superviseur", TypeGenreUtilisateur::GU_SuperUtilisateur, false);
    Invite = Utilisateur("invite", TypeGenreUtilisateur::GU_Invite, false);
    Standard = Utilisateur("alice", TypeGenreUtilisateur::GU_Standard, false);
    Admin = Utilisateur("bruno", TypeGenreUtilisateur::GU_Standard, true);
    Consultant = Utilisateur("chloe", TypeGenreUtilisateur::GU_Standard, true);
    // The base designates the supervisor and the guest by number, besides their kind, so both
    // users must exist before these calls.
    B.Base.Utilisateurs().SetNumeroSuperviseur(Superviseur);
    B.Base.Utilisateurs().SetNumeroInvite(Invite);
    const uint32_t profil = B.Profil("EDT", "49301");
    // Assignments take the profile's number while DeciderLogin is given its ident, so the member
    // Profil keeps the ident and the local keeps the number.
    Profil = B.Base.Profils().IdentParNumero(profil);
    const uint32_t modif = B.Groupe("modif", A::GA_Modif);
    B.Affectation(Standard, profil, modif);
    B.Affectation(Invite, profil, modif);
    // No assignment is made for bruno, which is why his request on the profile ends in code 5
    // although he is an administrator.
    B.Affectation(Consultant, profil, B.Groupe("consult", A::GA_Consult));
  }
  uint32_t Utilisateur(const QString& login, TypeGenreUtilisateur genre, bool admin) {
    return B.UtilisateurDeGenre(login, genre, admin);
  }
  // Encrypted mode in both directions is what marks the connection as authenticated; without it
  // the table expects a refusal with code 3, even for alice and her modification group.
  static TypeClientIP Client(G genre, const QString& login, bool authentifie) {
    TypeClientIP c;
    c.GenreClient = genre;
    c.Login.SetValeur(login);
    if (authentifie)
      c.InfosFluxDonnees[FluxEmission].Mode = c.InfosFluxDonnees[FluxReception].Mode = TypeModeFlux::Chiffre;
    return c;
  }

  TBaseUtilisateursEssai B;
  uint32_t Superviseur = 0, Invite = 0, Standard = 0, Admin = 0, Consultant = 0, Profil = 0;
};

TEST_F(DecisionLogin, ChaqueDemandeAUnStatutEtUnCode) {
  // Each row holds the request, then the expected status and code. A modification request by
  // chloe, who only has a consultation group, is refused with code 3 from a client program but
  // lowered to consultation from a web service. Without a profile her kind of group plays no part:
  // alice then gets consultation, though her group on the profile allows modification.
  const struct {
    const char* Cas;
    G Genre;
    const char* Login;
    bool Authentifie;
    bool AvecProfil;
    St Demande;
    St Statut;
    uint8_t Code;
  } cas[] = {
      {"a granted status asked directly", G::GP_Client, "alice", true, true, St::AutoriseModif, St::NonAutorise, 1},
      {"login before authentication", G::GP_Client, "alice", false, true, St::DemandeModif, St::NonAutorise, 3},
      {"the guest login asking modification", G::GP_Client, "invite", true, false, St::DemandeModif, St::NonAutorise,
       3},
      {"unknown login", G::GP_Client, "zoe", true, false, St::DemandeModif, St::NonAutorise, 4},
      {"no profile: a plain user consults", G::GP_Client, "alice", true, false, St::DemandeModif, St::AutoriseConsult,
       0},
      {"no profile: an administrator modifies", G::GP_Client, "bruno", true, false, St::DemandeModif, St::AutoriseModif,
       0},
      {"no profile: the supervisor modifies", G::GP_Client, "superviseur", true, false, St::DemandeAdmin,
       St::AutoriseModif, 0},
      {"no group on the profile", G::GP_Client, "bruno", true, true, St::DemandeModif, St::NonAutorise, 5},
      {"modification group", G::GP_Client, "alice", true, true, St::DemandeModif, St::AutoriseModif, 0},
      {"consultation group asking modification", G::GP_Client, "chloe", true, true, St::DemandeModif, St::NonAutorise,
       3},
      {"web service with a consultation group", G::GP_ServiceWeb, "chloe", true, true, St::DemandeModif,
       St::AutoriseConsult, 0},
      {"automatic with a consultation group", G::GP_Client, "chloe", true, true, St::DemandeAutomatique,
       St::AutoriseConsult, 0},
      {"consultation asked", G::GP_Client, "alice", true, true, St::DemandeConsult, St::AutoriseConsult, 0},
      {"restricted without its event", G::GP_Client, "alice", true, true, St::DemandeModifRestreinte, St::NonAutorise,
       8},
      {"administration on a profile is not granted", G::GP_Client, "alice", true, true, St::DemandeAdmin,
       St::DemandeAdmin, 0},
      {"guest access of a client program", G::GP_Client, "invite", true, false, St::DemandeInvite, St::AutoriseModif,
       0},
      {"a relay", G::GP_Relais, "bruno", true, false, St::DemandeModif, St::AutoriseModif, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // DeciderLogin writes its outcome into the record, so each row starts from a new one.
    TypeClientIP client = Client(c.Genre, QString::fromUtf8(c.Login), c.Authentifie);
    // Ident 0 asks for a login without a profile. The empty TVerificationsLogin sets no event,
    // hence code 8 for the restricted request.
    const TDecisionLogin d =
        DeciderLogin(client, c.AvecProfil ? Profil : 0, uint8_t(c.Demande), B.Base, TVerificationsLogin{});
    EXPECT_EQ(d.Statut, c.Statut);
    EXPECT_EQ(int(d.Code), int(c.Code));
    EXPECT_EQ(client.Statut, c.Statut);
    // Granted statuses are the values below 3. The code alone does not tell: administration asked
    // on a profile gives code 0 and hands back the requested status, yet is no grant.
    const bool accorde = uint8_t(c.Statut) < 3;
    // A refusal also empties the login in the record, so no identity stays on a connection that
    // was not accepted.
    EXPECT_EQ(client.Login.GetValeur().isEmpty(), !accorde);
    EXPECT_EQ(client.GenreBaseDemandee, accorde && c.Genre == G::GP_Relais ? TypeGenreBaseDemandee::GBD_BasePubliee
                                                                           : TypeGenreBaseDemandee::GBD_Nul);
    // The one row expected to raise this flag is found by its label, so the label and this string
    // must change together.
    EXPECT_EQ(d.LoginInviteRefuse, std::string(c.Cas) == "the guest login asking modification");
  }
}

TEST_F(DecisionLogin, LesEvenementsDeVerificationDecident) {
  TVerificationsLogin v;
  // This event agrees for whoever asks, so the refusal of alice below can only come from her user
  // kind.
  v.AccesRestreint = [](TypeProduitBrenmoor, uint32_t, const TypeLoginCrypte&, uint8_t& code) {
    code = 0;
    return true;
  };
  v.AccesEtendu = [](TypeProduitBrenmoor, uint32_t, const TypeLoginCrypte&, uint8_t& code) {
    code = 7;
    return false;
  };
  // Restricted modification only for a user of the guest kind.
  TypeClientIP invite = Client(G::GP_Client, "invite", true);
  EXPECT_EQ(DeciderLogin(invite, Profil, uint8_t(St::DemandeModifRestreinte), B.Base, v).Statut,
            St::AutoriseModifRestreinte);
  TypeClientIP alicer = Client(G::GP_Client, "alice", true);
  EXPECT_EQ(DeciderLogin(alicer, Profil, uint8_t(St::DemandeModifRestreinte), B.Base, v).Statut, St::NonAutorise);
  TypeClientIP refuse = Client(G::GP_Client, "invite", true);
  // The table grants this same guest request when no event is set. Here the false from AccesEtendu
  // turns it into a refusal, and the 7 it wrote becomes the code.
  const TDecisionLogin d = DeciderLogin(refuse, 0, uint8_t(St::DemandeInvite), B.Base, v);
  EXPECT_EQ(d.Statut, St::NonAutorise);
  EXPECT_EQ(int(d.Code), 7);
  // The intervention has the last word on a grant.
  v.InterventionAutoriseLogin = [](G, uint8_t, uint8_t& code, St& statut) {
    // Status and code are references, so what is written here replaces the decision: alice would
    // otherwise get AutoriseModif with code 0.
    statut = St::AutoriseConsult;
    code = 2;
  };
  TypeClientIP alice = Client(G::GP_Client, "alice", true);
  const TDecisionLogin e = DeciderLogin(alice, Profil, uint8_t(St::DemandeModif), B.Base, v);
  EXPECT_EQ(e.Statut, St::AutoriseConsult);
  EXPECT_EQ(int(e.Code), 2);
}

TEST_F(DecisionLogin, LAnnulationRameneLaConnexionEnClairSansIdentite) {
  TypeClientIP c = Client(G::GP_Client, "alice", true);
  // The record starts granted, in service, encrypted and with a login, so that each check below
  // sees a value AnnulerLogin had to change.
  c.Statut = St::AutoriseModif;
  c.EnService = true;
  AnnulerLogin(c);
  EXPECT_EQ(c.Statut, St::NonAutorise);
  EXPECT_TRUE(c.Login.GetValeur().isEmpty());
  EXPECT_FALSE(c.EnService);
  EXPECT_EQ(c.InfosFluxDonnees[FluxReception].Mode, TypeModeFlux::Clair);
}

}  // namespace
