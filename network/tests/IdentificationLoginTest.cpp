// Who a peer may prove itself as, by kind of peer and server profile named,
// over a real user base.

#include <gtest/gtest.h>

#include "network/chiffrement/ChiffreurClientServeur.h"
#include "network/login/IdentificationLogin.h"
#include "userbase/tests/BaseUtilisateursEssai.h"

namespace {

using G = TypeGenreProcess;

// Keys of the Numeros map: SetUp creates one user for each value, and they differ by user kind,
// potential-admin flag and profile assignment.
enum class TQui : uint8_t { Superviseur, AdminDuProfil, AdminDUnAutre, PotentielDAucun };

// One row of the parameter table. Nom is a bare pointer, so the string it points to must outlive
// the test run; ProfilNomme false makes the test pass 0 as the profile; Accepte is the expected
// return value.
struct TCasIdentification {
  const char* Nom;
  G Genre;
  bool ProfilNomme;
  TQui Qui;
  bool Accepte;
};

class IdentificationParGenre : public testing::TestWithParam<TCasIdentification> {
 protected:
  void SetUp() override {
    Invite = Utilisateur("invite", TypeGenreUtilisateur::GU_Invite, false);
    B.Base.Utilisateurs().SetNumeroInvite(Invite);
    Numeros[TQui::Superviseur] = Utilisateur("spr", TypeGenreUtilisateur::GU_SuperUtilisateur, false);
    B.Base.Utilisateurs().SetNumeroSuperviseur(Numeros[TQui::Superviseur]);
    // The next three users share the same kind and the same true flag, so only the assignments
    // made below can make their results differ.
    Numeros[TQui::AdminDuProfil] = Utilisateur("adm-edt", TypeGenreUtilisateur::GU_Standard, true);
    Numeros[TQui::AdminDUnAutre] = Utilisateur("adm-autre", TypeGenreUtilisateur::GU_Standard, true);
    Numeros[TQui::PotentielDAucun] = Utilisateur("potentiel", TypeGenreUtilisateur::GU_Standard, true);
    const uint32_t edt = B.Profil("EDT", "49301");
    const uint32_t autre = B.Profil("AUTRE", "49302");
    // Profil keeps the profile's identity, which the test hands to IdentifierClient, whereas the
    // assignments below take the table number.
    Profil = B.Base.Profils().IdentParNumero(edt);
    const uint32_t admin = B.Groupe("admin", TypeGenreAutorisation::GA_Admin);
    const uint32_t modif = B.Groupe("modif", TypeGenreAutorisation::GA_Modif);
    B.Affectation(Numeros[TQui::AdminDuProfil], edt, admin);
    B.Affectation(Numeros[TQui::AdminDUnAutre], autre, admin);
    // This user has the potential-admin flag but holds just a GA_Modif group on EDT, so no profile
    // has it as administrator.
    B.Affectation(Numeros[TQui::PotentielDAucun], edt, modif);
  }
  uint32_t Utilisateur(const QString& login, TypeGenreUtilisateur genre, bool adminPotentiel) {
    return B.UtilisateurDeGenre(login, genre, adminPotentiel);
  }
  // The identification payload a peer of that kind sends as that user (mode 0).
  QByteArray Charge(G genre, uint32_t numero) const {
    const TypeLoginCrypte login = B.Base.Utilisateurs().Lire(numero).LoginUtilisateur;
    TypeLoginCrypte vide;
    vide.SetValeur(QString());
    // The kind decides where the login goes: a client puts the user's login in the first cipher
    // argument and leaves the second empty, while a server kind puts the guest's login first and
    // the user's second.
    const bool client = genre == G::GP_Client || genre == G::GP_ServiceWeb;
    TChiffreurClientServeur chiffreur(client ? login : B.Base.Utilisateurs().Lire(Invite).LoginUtilisateur,
                                      client ? vide : login);
    // The leading zero byte is the mode and stays outside the encrypted part, which covers sixteen
    // fixed bytes.
    return QByteArray(1, '\0') + chiffreur.Chiffrer(QByteArray(16, 'm'));
  }

  TBaseUtilisateursEssai B;
  uint32_t Invite = 0, Profil = 0;
  std::map<TQui, uint32_t> Numeros;
};

TEST_P(IdentificationParGenre, SeulUnAdministrateurParlePourUnServeur) {
  const TCasIdentification& cas = GetParam();
  const uint32_t numero = Numeros.at(cas.Qui);
  TResultatIdentification r;
  EXPECT_EQ(IdentifierClient(B.Base, cas.Genre, cas.ProfilNomme ? Profil : 0, Charge(cas.Genre, numero), r),
            cas.Accepte);
  // The identity is compared on acceptance alone; a refused case says nothing about the content of
  // r.
  if (cas.Accepte) {
    EXPECT_EQ(r.IdentUtilisateur, B.Base.Utilisateurs().Lire(numero).Ident);
  }
}

std::vector<TCasIdentification> CasIdentification() {
  const std::pair<G, const char*> serveurs[] = {
      {G::GP_Serveur, "Serveur"}, {G::GP_ServeurHttp, "ServeurHttp"}, {G::GP_Relais, "Relais"}};
  // Static because the cases keep c_str() pointers into these strings after the function has
  // returned.
  static std::vector<std::string> noms;
  std::vector<TCasIdentification> cas;
  struct TLigne {
    const char* Qui;
    TQui Valeur;
    bool SiNomme, SiAucun;
  };
  // The two booleans are the expected results with EDT named and with no profile named.
  // AdminDUnAutre, for example, is refused when EDT is named but accepted when none is.
  const TLigne lignes[] = {{"Superviseur", TQui::Superviseur, true, true},
                           {"AdminDuProfil", TQui::AdminDuProfil, true, true},
                           {"AdminDUnAutre", TQui::AdminDUnAutre, false, true},
                           {"PotentielDAucun", TQui::PotentielDAucun, false, false}};
  // Three kinds, four users and two profile choices make 24 names, below 64, so the vector does
  // not reallocate. A reallocation would move the strings and could leave earlier Nom pointers
  // dangling.
  noms.reserve(64);
  for (const auto& [genre, nomGenre] : serveurs)
    for (const TLigne& l : lignes)
      for (bool nomme : {true, false}) {
        noms.push_back(std::string(nomGenre) + (nomme ? "ProfilNomme" : "SansProfil") + l.Qui);
        cas.push_back({noms.back().c_str(), genre, nomme, l.Valeur, nomme ? l.SiNomme : l.SiAucun});
      }
  // A client program proves any user.
  cas.push_back({"ClientPotentielDAucun", G::GP_Client, false, TQui::PotentielDAucun, true});
  return cas;
}

INSTANTIATE_TEST_SUITE_P(Genres, IdentificationParGenre, testing::ValuesIn(CasIdentification()),
                         [](const testing::TestParamInfo<TCasIdentification>& cas) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold only letters, digits or underscores.
                           return std::string(cas.param.Nom);
                         });

}  // namespace
