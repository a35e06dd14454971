// The server-profile service with a fake server component: loading,
// unloading, the host check through the local addresses, the controller's
// own identifier, the service state and the associated base.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <QHash>

#include "foundation/dates/Horloge.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

// Builds an IPv4 address from dotted text. Port and address are stored in network byte order, so
// two sin_addr values can be compared directly; the rest of the structure is zero.
sockaddr_in AdresseProfilUTI(const char* ip, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, ip, &a.sin_addr);
  return a;
}

// Stands in for the server component: tests fill Connexions and Locales, the service reads them,
// and ProfilsServis keeps what the service reports back.
class TServeurProfilsEssai : public TImplemente<TObjetInterfacable, IServeurProfilsUTI> {
 public:
  TServeurProfilsEssai() : TImplemente(true) {}
  // An identifier absent from Connexions gives false and leaves adresse untouched. The service
  // then answers "Emetteur inconnu", as connection 9 shows.
  bool LireAdresseClient(int32_t ident, sockaddr_in& adresse) override {
    auto it = Connexions.find(ident);
    if (it == Connexions.end()) return false;
    adresse = *it;
    return true;
  }
  void SetIdentProfilServeurConnexion(int32_t ident, uint32_t profil) override { ProfilsServis[ident] = profil; }
  QList<uint32_t> AdressesLocalesIPv4() override { return Locales; }
  QHash<int32_t, sockaddr_in> Connexions;
  QHash<int32_t, uint32_t> ProfilsServis;
  QList<uint32_t> Locales;
};

class ServiceProfilServeur : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  ServiceProfilServeur() {
    Serveur = IPtr<TServeurProfilsEssai>(::Creer<TServeurProfilsEssai>());
    // Only the address matters here, hence port 0. It is in network byte order, like the sin_addr
    // values it is compared with.
    Serveur->Locales = {AdresseProfilUTI("10.0.0.5", 0).sin_addr.s_addr};
    Serveur->Connexions[1] = AdresseProfilUTI("10.0.0.7", 5000);   // machine A
    Serveur->Connexions[2] = AdresseProfilUTI("10.0.0.8", 5000);   // machine B
    Serveur->Connexions[3] = AdresseProfilUTI("127.0.0.1", 5001);  // the controller's machine
    Service = GetServiceProfilServeur(*E.Liste);
    // SetServeur is called on the concrete class, hence the casts down from the interface. The
    // fixture's Serveur pointer keeps the fake component alive.
    static_cast<TServiceProfilServeur*>(static_cast<IServiceProfilServeur*>(Service.get()))->SetServeur(Serveur.get());
    // Creer writes the new number into Profil, so each test starts with one profile that has never
    // been loaded.
    Service->Creer("Lycée", "4000", Profil);
  }
  // Reads the record again at each call, so a check sees what is stored now and not an earlier
  // copy.
  TypeProfilServeur Lire() const { return E.Base->Profils().Lire(Profil); }
  // Must stay above Connecte, which is built from it.
  TServicesUTIEssai E;
  TConnecteEssaiUTI Connecte{E};  // a data server's orders run as the supervisor
  IPtr<TServeurProfilsEssai> Serveur;
  IPtr<IServiceProfilServeur> Service;
  uint32_t Profil = 0;
};

TEST_F(ServiceProfilServeur, ChargerDechargerSelonLePosteHote) {
  // The steps build on each other, so their order counts. Connection 1 loads and binds the profile
  // to A; B may not unload it; A unloads it, yet B still may not load it, because unloading keeps
  // the association. An empty message means the order was accepted.
  struct Etape {
    int32_t Connexion;
    bool Charge;
    const char* Message;
  } etapes[] = {
      {1, true, ""},  // never loaded: any machine
      {2, false, "Impossible de décharger ce planning depuis ce poste !"},
      {1, false, ""},
      {2, true, "Impossible de charger ce planning depuis ce poste !"},  // still associated with A
      {9, true, "Emetteur inconnu !?!?!?"},
  };
  for (const Etape& e : etapes)
    EXPECT_EQ(MessageDe([&] { Service->ModifierPlanningCharge(Profil, e.Connexion, e.Charge, "POSTE"); }),
              QString::fromUtf8(e.Message))
        << e.Connexion << " " << e.Charge;
  // The server is told the profile's Ident, not the Profil number that the service calls take. The
  // entry is still there although connection 1 has unloaded the profile.
  EXPECT_EQ(Serveur->ProfilsServis.value(1), Lire().Ident);
  // Allowed because the profile is unloaded at this point. With the association gone, B can load
  // it and become the new host.
  Service->SupprimerAssociationPosteHote(Profil);
  Service->ModifierPlanningCharge(Profil, 2, true, "B");
  EXPECT_TRUE(Lire().Charge);
  EXPECT_EQ(Lire().PosteHote, QStringLiteral("B"));
  EXPECT_EQ(MessageDe([&] { Service->SupprimerAssociationPosteHote(Profil); }),
            QStringLiteral("Impossible de vider l'association d'un planning chargé !"));
}

TEST_F(ServiceProfilServeur, LeBouclageEstLePosteDuControleur) {
  Service->ModifierPlanningCharge(Profil, 3, true, "LOCAL");
  EXPECT_EQ(Lire().AdresseHote.sin_addr.s_addr, Serveur->Locales.first());
  Service->ModifierPlanningEnService(Profil, 3, true);  // the loopback peer is the host
  EXPECT_TRUE(Lire().EnService);
  EXPECT_EQ(MessageDe([&] { Service->ModifierPlanningEnService(Profil, 1, false); }),
            QStringLiteral("Impossible de modifier la mise en service de ce profil serveur depuis ce poste !"));
  // Unloading also ends the service state: no separate call to ModifierPlanningEnService is made
  // before the check below.
  Service->ModifierPlanningCharge(Profil, 3, false, "");
  EXPECT_FALSE(Lire().EnService);
}

TEST_F(ServiceProfilServeur, LeControleurDechargeToutEtNeChargeQueSansHote) {
  Service->ModifierPlanningCharge(Profil, 1, true, "A");
  // The controller may unload a profile held by A without being its host.
  Service->ModifierPlanningCharge(Profil, IdentConnexionControleur, false, "");
  EXPECT_FALSE(Lire().Charge);
  // A is still the associated machine after the unload, and the controller gets no exception for
  // loading. Once the association is removed, the same order passes.
  EXPECT_EQ(MessageDe([&] { Service->ModifierPlanningCharge(Profil, IdentConnexionControleur, true, ""); }),
            QStringLiteral("Impossible de charger ce planning depuis ce poste !"));
  Service->SupprimerAssociationPosteHote(Profil);
  Service->ModifierPlanningCharge(Profil, IdentConnexionControleur, true, "");
  EXPECT_TRUE(Lire().Charge);
  // The service state needs a real connection.
  EXPECT_EQ(MessageDe([&] { Service->ModifierPlanningEnService(Profil, IdentConnexionControleur, true); }),
            QStringLiteral("Emetteur inconnu !?!?!?"));
}

TEST_F(ServiceProfilServeur, MiseEnServiceEtBaseAssociee) {
  // The profile has no host yet, so connection 1 may put it into service without having loaded it.
  Service->ModifierPlanningEnService(Profil, 1, true);
  const TDateTime heure = Lire().HeureActivation;
  EXPECT_NE(heure, 0.0);
  Service->ModifierPlanningEnService(Profil, 1, false);
  EXPECT_EQ(Lire().HeureActivation, heure);  // kept when taken out of service
  // The last argument is false, so the checks apply, and a profile that is not loaded is refused
  // even for a known connection.
  EXPECT_EQ(MessageDe([&] { Service->ModifierBaseAssociee(Profil, 1, "Base", false); }),
            QStringLiteral("Impossible de modifier la base associée sans avoir chargé le planning !"));
  // Connection 0 is not in the fake server's table, and the profile is still unloaded: either
  // would fail without the final true.
  Service->ModifierBaseAssociee(Profil, 0, "Base", true);  // for a copy: no check
  Service->ModifierPlanningCharge(Profil, 1, true, "A");
  // The profile is now held by A, and "Autre" is a real change from "Base", so B is refused.
  EXPECT_EQ(MessageDe([&] { Service->ModifierBaseAssociee(Profil, 2, "Autre", false); }),
            QStringLiteral("Impossible de modifier la base associée depuis ce poste!"));
  // "BASE" differs from "Base" by case alone: it counts as no change, raises no error even from B,
  // and the stored text keeps its first spelling.
  EXPECT_EQ(MessageDe([&] { Service->ModifierBaseAssociee(Profil, 2, "BASE", false); }), QString());  // case only
  EXPECT_EQ(Lire().BaseAssociee, QStringLiteral("Base"));
  Service->ModifierBaseAssociee(Profil, 1, "Autre", false);
  EXPECT_EQ(Lire().BaseAssociee, QStringLiteral("Autre"));
}

TEST_F(ServiceProfilServeur, MonoProfilEtSuppression) {
  E.Base->Profils().SetModeProfilUnique(true);
  uint32_t n = 0;
  // The fixture has already created one profile, so this second one is refused in single-profile
  // mode.
  EXPECT_EQ(MessageDe([&] { Service->Creer("Autre", "4001", n); }),
            QStringLiteral("Impossible de créer plusieurs profils serveur impossible en mono profil !"));
  const uint32_t u = E.Utilisateur("jdupont", "Dupont");
  TypeGroupeUtilisateurs g = E.Base->Groupes().NouvelEnregistrement();
  g.Nom = "Profs";
  g.Autorisations = TypeGenreAutorisation::GA_Modif;
  uint32_t a = 0;
  // Ties the profile to a user and a group, so that the final count of zero assignments shows a
  // real removal.
  GetServiceAffectationUtilisateur(*E.Liste)->Creer(Profil, u, E.Base->Groupes().Creer(g), a);
  Service->Supprimer(Profil);
  EXPECT_EQ(E.Base->Profils().NombreArticles(), 0u);
  EXPECT_EQ(E.Base->Affectations().NombreArticles(), 0u);
}

}  // namespace

namespace {

// Served for a peer, a call stands for the connection it came on: the
// identifier the peer names (another's, the controller's) is not taken.
TEST_F(ServiceProfilServeur, UnPairAgitPourSaPropreConnexion) {
  // The cases run in order on the same profile: load, unload, reload, put into service, name the
  // base. Nomme is the identifier passed in the call, while the connection really used is 1.
  // Connection 9 would be unknown if taken at its word, yet its message is empty too.
  struct Cas {
    const char* Nom;
    int32_t Nomme;
    std::function<void(int32_t)> Appel;
    const char* Message;
  } cas[] = {
      {"charger au nom d'une autre", 2, [&](int32_t c) { Service->ModifierPlanningCharge(Profil, c, true, "A"); }, ""},
      {"decharger au nom du controleur", IdentConnexionControleur,
       [&](int32_t c) { Service->ModifierPlanningCharge(Profil, c, false, ""); }, ""},
      {"recharger au nom d'une connexion inconnue", 9,
       [&](int32_t c) { Service->ModifierPlanningCharge(Profil, c, true, "A"); }, ""},
      {"mettre en service au nom d'une autre", 2,
       [&](int32_t c) { Service->ModifierPlanningEnService(Profil, c, true); }, ""},
      {"base associee au nom d'une autre", 2,
       [&](int32_t c) { Service->ModifierBaseAssociee(Profil, c, "Base A", false); }, ""},
  };
  for (const Cas& c : cas) {
    // While this object lives, calls count as coming from connection 1. It is local to the loop
    // body, so its effect ends with each pass.
    TInvocationEnCours invocation(MasqueServicesBaseUtilisateurs, 1);  // the order came on connection 1 (machine A)
    EXPECT_EQ(MessageDe([&] { c.Appel(c.Nomme); }), QString::fromUtf8(c.Message)) << c.Nom;
  }
  EXPECT_TRUE(Lire().Charge);
  EXPECT_TRUE(Lire().EnService);
  EXPECT_EQ(Lire().AdresseHote.sin_addr.s_addr, Serveur->Connexions[1].sin_addr.s_addr);
  EXPECT_EQ(Lire().BaseAssociee, QStringLiteral("Base A"));
  EXPECT_EQ(Serveur->ProfilsServis.value(1), Lire().Ident);
  // The first case named connection 2; an entry under that key would mean the named identifier had
  // been used.
  EXPECT_FALSE(Serveur->ProfilsServis.contains(2));
  // Machine B, through its own connection, is refused what A holds, whoever it names.
  TInvocationEnCours invocation(MasqueServicesBaseUtilisateurs, 2);
  // Naming the host's connection or the controller would each permit the unload in a direct call.
  // Here the invocation on connection 2 decides, and B is not the host.
  for (int32_t nomme : {1, IdentConnexionControleur})
    EXPECT_EQ(MessageDe([&] { Service->ModifierPlanningCharge(Profil, nomme, false, ""); }),
              QStringLiteral("Impossible de décharger ce planning depuis ce poste !"))
        << nomme;
  EXPECT_TRUE(Lire().Charge);
}

}  // namespace
