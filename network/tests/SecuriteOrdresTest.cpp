// Every order code of the protocol and every registered order class, sent
// by a peer in each state of its login (connected, identified,
// authenticated, logged in; in clear and encrypted frames), naming another
// connection or every connection: nothing runs before login, and nothing
// reaches or changes another connection.

#include <gtest/gtest.h>

#include <algorithm>

#include "database/EnregistrementDatabase.h"
#include "foundation/dates/Horloge.h"
#include "foundation/noyau/ObjetPossede.h"
#include "foundation/tests/OutilsEssais.h"
#include "network/tests/RouteLoginEssai.h"
#include "network/trames/ChargesOrdres.h"
#include "serialisation/invocation/EnregistrementInvocation.h"
#include "serialisation/invocation/OrdresInvocation.h"
#include "serialisation/metainfo/MetaInfo.h"
#include "serialisation/ordres/CommandesReseau.h"
#include "serialisation/ordres/EnregistrementOrdres.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/tests/BaseUtilisateursEssai.h"

namespace {

using TEtatSec = TRouteLoginEssai::TEtat;

// The connected-user context: every identity set in it.
class TContexteSecuriteEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  TContexteSecuriteEssai() : TImplemente(true) {}
  uint8_t GetGenreUtilisateur() override { return 0; }
  void GetLogin(TypeLoginCrypte& login) override { login = {}; }
  uint32_t GetIdentUtilisateur() override { return Ident; }
  uint32_t GetNumeroUtilisateur() override { return Ident; }
  uint32_t GetIdentEtendu() override { return 0; }
  uint32_t GetIdentEffectif() override { return Ident; }
  TypeStatutConnection GetStatut() override { return Statut; }
  void GetEtat(TypeStatutConnection& statut, uint8_t& genre, uint32_t& ident, uint32_t& identEtendu) override {
    statut = Statut;
    genre = 0;
    ident = Ident;
    identEtendu = 0;
  }
  // Each change of identity is added to Idents, because the current value is not enough: after an
  // order has run, Ident is back to 0, and only the history tells for whom it ran.
  void SetEtat(TypeStatutConnection statut, uint8_t, uint32_t ident, uint32_t) override {
    Statut = statut;
    Ident = ident;
    Idents.push_back(ident);
  }
  void SetSuperviseur() override {}
  void Reinitialiser() override {}
  bool EstSuperUtilisateur() override { return false; }
  bool RenvoyerVrai() override { return true; }
  bool VerifierLogin(const TypeLoginCrypte&, const TypeMotDePasseCrypte&, int32_t&, uint32_t&) override {
    return false;
  }
  TypeStatutConnection Statut = TypeStatutConnection::NonAutorise;
  uint32_t Ident = 0;
  std::vector<uint32_t> Idents;
};

// What another connection's record shows of what was done to it.
QByteArray EmpreinteSecurite(const TypeClientIP& c) {
  // The chosen fields are written one after the other into a byte string, so that two states of a
  // connection compare with a single ==. A field that another connection must not be able to
  // change is covered only once it is written here.
  TEcrivain e;
  e.U8(uint8_t(c.Statut)).U8(uint8_t(c.GenreClient)).U32(c.IdentUtilisateur).U32(c.NbEchecsConnexionConsecutifs);
  e.U8(c.TraitementLongEnCours ? 1 : 0).U8(uint8_t(c.GenreBaseDemandee)).U32(c.IdentProfilServeur);
  e.Bloc(QByteArray(reinterpret_cast<const char*>(&c.Login), sizeof c.Login));
  e.Bloc(QByteArray(reinterpret_cast<const char*>(c.Challenge.data()), qsizetype(c.Challenge.size())));
  e.Bloc(QByteArray(reinterpret_cast<const char*>(c.Masque.data()), qsizetype(c.Masque.size())));
  for (const TypeInfosFlux& f : c.InfosFluxDonnees) e.U8(uint8_t(f.Mode)).Bloc(c.Host.toUtf8());
  return e.Octets;
}

// The request of a registered order class: its name, then "an answer is awaited".
QByteArray RequeteDeClasseSecurite(const QString& nom) {
  // For "TOrdreReseau" this gives the length 12, the 12 bytes of the name, then 1. None of the
  // class's own fields follow, so the test that uses it asks only for an answer, whether a result
  // or a failure.
  const QByteArray n = nom.toUtf8();
  return TEcrivain().U32(uint32_t(n.size())).Bloc(n).U8(1).Octets;
}

QByteArray EnvoiOrdreSecurite(const QByteArray& requete, const QString& nom) {
  TypeEnvoiOrdreReseau envoi;
  // This channel is the one inside the payload. The target that the sweep varies is in the frame
  // header, which Trame writes.
  envoi.Canal = {0, TypeGenreEchange::GE_Unique};
  envoi.NomClasse = TypeChaineCourte128(nom);
  envoi.IdentInterlocuteur = 5;
  envoi.Ordre = requete;
  return envoi.Ecrire();
}

const TIdentifiantsEssai BrunoSecurite{QStringLiteral("bruno"), QStringLiteral("Mdp-bruno1")};
const TIdentifiantsEssai CarlaSecurite{QStringLiteral("carla"), QStringLiteral("Mdp-carla2")};

class SecuriteOrdres : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt allows one application object at a time, and the classes are registered for the whole
    // process, so both are done once for the suite. TearDownTestSuite frees the application so
    // that another suite can create its own.
    Qt = CreerApplicationQtEssai<QCoreApplication>();
    EnregistrerClassesOrdres();
    EnregistrerClassesDatabase();
    EnregistrerClassesInvocation();
  }
  static void TearDownTestSuite() { Qt.reset(); }
  void SetUp() override {
    DefinirHorloge(&Horloge);
    // The order of this list fixes the indexes used by the tests: 0 is bruno, 1 is carla, in
    // Numeros as in Idents.
    for (const TIdentifiantsEssai* qui : {&BrunoSecurite, &CarlaSecurite}) {
      TypeUtilisateur u = Base.Base.Utilisateurs().NouvelEnregistrement();
      u.LoginUtilisateur = qui->LoginCrypte();
      u.MotDePasse = qui->MotDePasseCrypte();
      u.Nom = qui->Login;
      u.AdminPotentiel = true;
      // Numeros holds the record's place in the table, used to read or modify it; Idents holds the
      // identity that the context receives when an order runs.
      Numeros.push_back(Base.Base.Utilisateurs().Creer(u));
      Idents.push_back(Base.Base.Utilisateurs().Lire(Numeros.back()).Ident);
    }
    S.GetTransportTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
    S.GetTransportUdp()->AdresseLocale = QStringLiteral("127.0.0.1");
    S.SetBaseUtilisateurs(&Base.Base);
    S.SetGestionUtilisateurConnecte(Contexte.get());
    // The sweep fails on purpose many times from one address: no ban here.
    for (TypeGenreEntiteABlacklister e : {TypeGenreEntiteABlacklister::EntiteIP, TypeGenreEntiteABlacklister::EntiteMachine})
      S.BlackListage().SetLimiteBlackListage(e, 0xFFFFFFFFu);
    // Both callbacks are set before the activation, so that no connection or disconnection is
    // missed.
    S.GetTransportTcp()->SurConnexion = [this](TCommunicationTcpServeur*, int32_t id) { Connectes.push_back(id); };
    S.GetTransportTcp()->OnDeconnexionApplicatif = [this](TCommunicationTcpServeur*, int32_t id,
                                                          TypeModeDeconnexionApplicatif, TDateTime) {
      Deconnexions.push_back(id);
    };
    ASSERT_TRUE(S.ActiverServeur());
  }
  void TearDown() override {
    // The transports stop before the members are destroyed: the callbacks write to Connectes and
    // Deconnexions, which are declared after the server and so go first.
    S.DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
    DefinirHorloge(nullptr);
  }
  // Gives an empty string when the connection no longer exists, so a comparison with an earlier
  // state also fails if the connection was cut.
  QByteArray Empreinte(int32_t id) const {
    uint32_t numero = 0;
    TypeClientIP client;
    return S.GetTransportTcp()->LireConnexion(id, numero, client) ? EmpreinteSecurite(client) : QByteArray();
  }

  static inline std::unique_ptr<QCoreApplication> Qt;
  THorlogeManuelle Horloge;
  TBaseUtilisateursEssai Base;
  std::vector<uint32_t> Numeros, Idents;  // bruno's, carla's
  IPtr<TContexteSecuriteEssai> Contexte = Creer<TContexteSecuriteEssai>();
  // Declared after the base and the context whose addresses it is given, so that it is destroyed
  // before them.
  TBRServeur S;
  std::vector<int32_t> Connectes;
  std::vector<int32_t> Deconnexions;
};

// The orders of the protocol, with a payload of an accepted size.
struct TOrdreSweep {
  uint32_t Code;
  bool AvantLogin;       // part of the connection's set-up: may act before login
  // Barriere must skip this many host records before it takes one as the answer to its own
  // request.
  int ReponsesHote = 0;  // host records it is answered with
  // A function and not fixed bytes, because the authentication answer depends on the challenge
  // that the peer received on its current connection.
  std::function<QByteArray(TRouteLoginEssai&)> Charge;
};

TEST_F(SecuriteOrdres, AucunOrdreNAgitAvantLeLoginNiPourUneAutreConnexion) {
  namespace C = CodesOrdres;
  // This order is used because its result is the identifier of the connection it ran for, which
  // shows whether the server followed the header's target or the real sender.
  TObjetPossede<TOrdreIdentifiantConnexion> identifiant = CreerPossede<TOrdreIdentifiantConnexion>();
  identifiant->SetReponseAttendue(true);
  const QByteArray requeteIdentifiant = EcrireRequeteOrdre(identifiant.get(), nullptr);
  // The class is allowed on purpose: a refusal before login then comes from the state of the login
  // and not from a forbidden class.
  S.OrdresAutorises().Autoriser(uint8_t(TypeGenreProcess::GP_Client), true, {"TOrdreIdentifiantConnexion"});
  TypeMessageServeur message;
  // Addressed to the login of the other connection, where it would show up if it were relayed.
  message.Login = CarlaSecurite.LoginCrypte();
  message.Texte = QStringLiteral("pour carla");
  TypeReponseOrdreReseau reponse;
  reponse.NomClasse = TypeChaineCourte128(QStringLiteral("TOrdreIdentifiantConnexion"));
  reponse.Reponse = requeteIdentifiant;
  const std::vector<TOrdreSweep> ordres = {
      {C::CM_DEMANDER_HOST, true, 0, [](TRouteLoginEssai&) { return QByteArray(); }},
      {C::CM_ENVOYER_HOST, true, 1, [](TRouteLoginEssai&) { return QByteArray(53, '\0'); }},
      {C::CM_DECONNEXION, true, 0, [](TRouteLoginEssai&) { return TypeDeconnexion().Ecrire(); }},
      {C::CM_ENVOYER_OrdreReseau, false, 0,
       [&](TRouteLoginEssai&) { return EnvoiOrdreSecurite(requeteIdentifiant, "TOrdreIdentifiantConnexion"); }},
      {C::CM_REPONDRE_OrdreReseau, false, 0, [&](TRouteLoginEssai&) { return reponse.Ecrire(); }},
      {C::CM_DEMANDER_IDENT_CONNEXION, false, 0, [](TRouteLoginEssai&) { return TEcrivain().U32(77).Octets; }},
      {C::CM_ENVOYER_TRAITEMENT_LONG, false, 0, [](TRouteLoginEssai&) { return TEcrivain().U8(1).Zeros(402).Octets; }},
      {C::CM_ENVOYER_MESSAGE, false, 0, [&](TRouteLoginEssai&) { return message.Ecrire(); }},
      {C::CM_DEMANDER_IDENTIFICATION, true, 0,
       [](TRouteLoginEssai&) {
         TypeLoginCrypte vide;
         vide.SetValeur(QString());
         return QByteArray(1, '\0') +
                TChiffreurClientServeur(BrunoSecurite.LoginCrypte(), vide).Chiffrer(TRouteLoginEssai::Masque());
       }},
      {C::CM_DEMANDER_AUTHENTIFICATION, true, 0,
       [](TRouteLoginEssai& a) { return BrunoSecurite.Chiffreur().Chiffrer(a.ReponseAuChallenge()); }},
      {C::CM_DEMANDER_LOGIN, true, 0, [](TRouteLoginEssai&) { return TEcrivain().U32(0).U8(3).Zeros(3).Octets; }},
      {C::CM_ANNULER_LOGIN, true, 0, [](TRouteLoginEssai&) { return QByteArray(); }},
      // Codes the server only sends, or that belong to the UDP transport.
      {C::CM_REPONDRE_IDENTIFICATION, false, 0, [](TRouteLoginEssai&) { return QByteArray(154, 'r'); }},
      {C::CM_REPONDRE_AUTHENTIFICATION, false, 0, [](TRouteLoginEssai&) { return QByteArray(342, 'r'); }},
      {C::CM_REPONDRE_LOGIN, false, 0, [](TRouteLoginEssai&) { return QByteArray(2, '\0'); }},
      {C::CM_REPONDRE_IDENT_CONNEXION, false, 0, [](TRouteLoginEssai&) { return QByteArray(16, '\0'); }},
      {C::CM_REPONDRE_TRAITEMENT_LONG, false, 0, [](TRouteLoginEssai&) { return QByteArray(1, '\1'); }},
      {C::CM_ETAT_TRAITEMENT_LONG, false, 0, [](TRouteLoginEssai&) { return QByteArray(403, '\1'); }},
      {C::CM_DEMANDER_PRESENCE, false, 0, [](TRouteLoginEssai&) { return QByteArray(12, '\0'); }},
      {C::CM_SIGNALER_PRESENCE, false, 0, [](TRouteLoginEssai&) { return QByteArray(); }},
  };
  // Every code the server's TCP transport declares is swept.
  const TXiOrdreReseau& table = S.GetTransportTcp()->Ordres();
  for (uint32_t numero : table.ListeNumerosArticles()) {
    const uint32_t code = table.Ref(numero).OrdreID;
    // A code added to the transport makes this fail until the list above has an entry for it, with
    // its payload and its right to act before login.
    EXPECT_TRUE(std::any_of(ordres.begin(), ordres.end(), [&](const TOrdreSweep& o) { return o.Code == code; }))
        << std::hex << code;
  }

  // The other connection: logged in as another user.
  TRouteLoginEssai b(S, Connectes);
  // This connection stays open through the whole sweep, while the other peer reconnects for each
  // case.
  b.Amener(TEtatSec::Logue, CarlaSecurite);
  TRouteLoginEssai a(S, Connectes);
  // Four states, 20 orders, two forms and two targets make 320 cases. The logged-in state must
  // stay last, because the check of the global long processing below relies on it.
  for (TEtatSec etat : {TEtatSec::Connecte, TEtatSec::Identifie, TEtatSec::Authentifie, TEtatSec::Logue}) {
    for (const TOrdreSweep& o : ordres) {
      for (bool chiffree : {false, true}) {
        for (bool tous : {false, true}) {
          SCOPED_TRACE(testing::Message() << "etat " << int(etat) << " code " << std::hex << o.Code
                                          << (chiffree ? " chiffree" : " claire") << (tous ? " tous" : " autre"));
          // A new connection for each case, since the order before may have closed the last one or
          // changed its login.
          a.Amener(etat, BrunoSecurite);
          // Also stops the sweep if the login of the other connection failed above.
          if (HasFatalFailure()) return;
          // Frames are encrypted from the authentication on; this relies on the order of the
          // values of TEtat. An identified peer (1) sending in clear gives false == (1 >= 2), so
          // the form is the expected one; the same peer sending encrypted gives false.
          const bool formeAttendue = chiffree == (etat >= TEtatSec::Authentifie);
          // Example: a message sent encrypted by an authenticated peer has the right form, but
          // AvantLogin is false and the peer is not logged in, so it must have no effect.
          const bool peutAgir = formeAttendue && (o.AvantLogin || etat == TEtatSec::Logue);
          // Taken once the peer has reached its state, so that only the effect of the frame under
          // test lies between the two fingerprints.
          const QByteArray avantB = Empreinte(b.Id);
          const std::size_t connexions = S.GetTransportTcp()->GetConnexions()->NombreArticles();
          // Cleared after the login, which may itself have set identities or ended the previous
          // connection.
          Contexte->Idents.clear();
          Deconnexions.clear();
          // Built with Trame and not with Envoyer, which would name the sender and choose the
          // expected form. Here the header names the other connection, or 0 for all of them, and
          // the form may be the wrong one.
          ASSERT_TRUE(a.Pair.Envoyer(a.Trame(o.Code, tous ? 0 : b.Id,
                                             tous ? TypeGenreEchange::GE_TousConnectes : TypeGenreEchange::GE_Unique,
                                             o.Charge(a), chiffree)));
          // A successful authentication gives the key of what follows.
          if (peutAgir && o.Code == C::CM_DEMANDER_AUTHENTIFICATION) (void)a.LireAuthentification(BrunoSecurite);
          // An announced disconnection stops the reading of what follows it: its effect first.
          if (peutAgir && o.Code == C::CM_DECONNEXION) {
            // Waits for the callback because the barrier that follows may get no answer on a
            // connection being closed, and so could not tell that the order was handled.
            EXPECT_TRUE(AttendreQue([&] { return !Deconnexions.empty(); }));
          }
          // This barrier comes before the one of the other connection: once it is answered, the
          // order has been handled, and whatever it sent elsewhere is there to be read. A host
          // record that may act is answered by one of its own, so the barrier then waits for the
          // second.
          const std::vector<TTrameLueEssai> recuesA = a.Barriere(peutAgir ? o.ReponsesHote : 0);
          // The global long-processing state goes to every logged-in connection; nothing else may.
          for (const TTrameLueEssai& r : b.Barriere()) {
            EXPECT_EQ(r.Code, C::CM_ETAT_TRAITEMENT_LONG);
          }
          if (etat != TEtatSec::Logue) {
            // Can be asked for because no earlier case was allowed to start the processing: the
            // logged-in state, where the order may set it, is swept last.
            EXPECT_FALSE(S.GetTransportTcp()->TraitementLongGlobal());
          }
          // Also fails if the other connection was closed, since its fingerprint is then empty.
          EXPECT_EQ(Empreinte(b.Id), avantB);
          for (int32_t id : Deconnexions) {
            EXPECT_EQ(id, a.Id);
          }
          for (uint32_t ident : Contexte->Idents) {
            // Either bruno's identity, set for the run of the order, or the 0 that ends it.
            // Carla's identity here would mean that the order ran for the connection named in the
            // header.
            EXPECT_TRUE(ident == Idents[0] || ident == 0u);
          }
          if (!peutAgir) {
            EXPECT_TRUE(Contexte->Idents.empty());
            // A refused frame neither closes a connection nor opens one.
            EXPECT_EQ(S.GetTransportTcp()->GetConnexions()->NombreArticles(), connexions);
            // At most the forced refusal of a network order.
            for (const TTrameLueEssai& r : recuesA) {
              // Together, the two checks allow a single exchange: a network order sent too early
              // and its refusal.
              EXPECT_EQ(r.Code, C::CM_REPONDRE_OrdreReseau);
              EXPECT_EQ(o.Code, C::CM_ENVOYER_OrdreReseau);
            }
            if (!formeAttendue) {
              // In the wrong form even a network order gets no refusal.
              EXPECT_TRUE(recuesA.empty());
            }
          }
          if (peutAgir && o.Code == C::CM_ENVOYER_OrdreReseau && tous) {
            // An order addressed to every connection is not answered, even to a logged-in sender.
            EXPECT_TRUE(recuesA.empty());
          }
          if (peutAgir && o.Code == C::CM_ENVOYER_OrdreReseau && !tous) {
            // It runs for the connection it came on.
            ASSERT_EQ(recuesA.size(), 1u);
            TypeReponseOrdreReseau r;
            ASSERT_TRUE(TypeReponseOrdreReseau::Lire(recuesA[0].Parametre.constData(),
                                                     uint32_t(recuesA[0].Parametre.size()), r));
            TObjetPossede<TOrdreIdentifiantConnexion> lu = CreerPossede<TOrdreIdentifiantConnexion>();
            LireReponseOrdre(lu.get(), r.Reponse, nullptr);
            // The header named the other connection, yet the result carries the sender's
            // identifier: the server goes by the connection that the frame came on.
            EXPECT_EQ(lu->IdentifiantConnexion(), uint32_t(a.Id));
          }
        }
      }
    }
  }
}

TEST_F(SecuriteOrdres, AucuneClasseRecenseeNeTourneAvantLeLogin) {
  const QStringList classes = {"TOrdreReseau",         "TRequeteReseau",
                               "TCommandeReseau",      "TNotificationReseau",
                               "TCommandeReseauComposee", "TNotificationsReseau",
                               "TOrdreDeclencherException", "TOrdreInvocationService",
                               "TOrdreIdentifiantConnexion", "TCommandeModificationArticle",
                               "TCommandeModificationParametreBase", "TProxyServiceInvocable"};
  for (const QString& nom : classes) {
    // Held for one look-up only and released at the end of each turn.
    TVerrouMetaInfo verrou;
    // An unregistered name would be answered with a failure as well, and the checks below would
    // pass without testing the class.
    EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(nom)) << nom.toStdString();
  }
  // Allowed with both values of the flag, so that before login the state of the connection is the
  // only reason left to refuse.
  S.OrdresAutorises().Autoriser(uint8_t(TypeGenreProcess::GP_Client), true, classes);
  S.OrdresAutorises().Autoriser(uint8_t(TypeGenreProcess::GP_Client), false, classes);
  TRouteLoginEssai b(S, Connectes);
  b.Amener(TEtatSec::Logue, CarlaSecurite);
  TRouteLoginEssai a(S, Connectes);
  for (TEtatSec etat : {TEtatSec::Connecte, TEtatSec::Identifie, TEtatSec::Authentifie, TEtatSec::Logue}) {
    // One connection serves all twelve classes of a state, unlike the first test, because these
    // orders are not expected to close it. The barrier after each order empties it, so the next
    // answer stands alone.
    a.Amener(etat, BrunoSecurite);
    if (HasFatalFailure()) return;
    for (const QString& nom : classes) {
      SCOPED_TRACE(testing::Message() << "etat " << int(etat) << " " << nom.toStdString());
      Contexte->Idents.clear();
      // Sent in the expected form and naming the sender itself, so that only the state and the
      // class vary.
      a.Envoyer(CodesOrdres::CM_ENVOYER_OrdreReseau, EnvoiOrdreSecurite(RequeteDeClasseSecurite(nom), nom));
      // Read before the other connection, so that the order has been handled when that one is
      // checked.
      const std::vector<TTrameLueEssai> recues = a.Barriere();
      EXPECT_TRUE(b.Barriere().empty());
      // Answered (the forced refusal, the failure, or the result), to the sender alone.
      ASSERT_EQ(recues.size(), 1u);
      EXPECT_EQ(recues[0].Code, CodesOrdres::CM_REPONDRE_OrdreReseau);
      if (etat == TEtatSec::Logue) {
        // The sender's identity is set once, then put back to 0, even when the order ends in a
        // failure; otherwise the next order would start under bruno's identity.
        EXPECT_EQ(Contexte->Idents, (std::vector<uint32_t>{Idents[0], 0u}));
      } else {
        EXPECT_TRUE(Contexte->Idents.empty());
      }
    }
  }
}

// A host record sets the peer's kind only before its identification: a
// client cannot become a data server (whose orders run as the supervisor).
TEST_F(SecuriteOrdres, LeGenreDuPairNeChangePlusApresLIdentification) {
  TypeEnvoiHostClient host;
  host.GenreProcess = TypeGenreProcess::GP_Serveur;
  host.GenreProduit = TypeProduitBrenmoor::PBR_KV;
  host.Host = TypeChaineCourte31Ansi(QStringLiteral("poste"));
  TRouteLoginEssai a(S, Connectes);
  for (TEtatSec etat : {TEtatSec::Connecte, TEtatSec::Identifie, TEtatSec::Authentifie, TEtatSec::Logue}) {
    SCOPED_TRACE(int(etat));
    // Connecter gives each new connection the kind GP_Client, which is the value expected below
    // wherever the record must not change it.
    a.Amener(etat, BrunoSecurite);
    a.Envoyer(CodesOrdres::CM_ENVOYER_HOST, host.Ecrire());
    // The record is itself answered with a host record, so the barrier reads up to the second one;
    // after that the connection's state can be read.
    a.Barriere(1);
    uint32_t numero = 0;
    TypeClientIP client;
    ASSERT_TRUE(S.GetTransportTcp()->LireConnexion(a.Id, numero, client));
    // Only the connected state, before the identification, takes the kind sent.
    EXPECT_EQ(client.GenreClient,
              etat == TEtatSec::Connecte ? TypeGenreProcess::GP_Serveur : TypeGenreProcess::GP_Client);
    // The host name is taken in every state, which shows that the record was handled: the kind
    // stayed the same because it was refused, not because the frame was lost.
    EXPECT_EQ(client.Host, "poste");
  }
}

// The keys of the identification are kept between attempts: a changed
// password or login is taken at the next identification.
TEST_F(SecuriteOrdres, UnIdentifiantChangeEstPrisALIdentificationSuivante) {
  TRouteLoginEssai a(S, Connectes);
  // This first login makes the server build its keys from the old password; without it, the next
  // one would not show that kept keys are replaced.
  a.Amener(TEtatSec::Logue, BrunoSecurite);
  TXiUtilisateur& table = Base.Base.Utilisateurs();
  TypeUtilisateur u = table.Lire(Numeros[0]);
  const TIdentifiantsEssai nouveau{BrunoSecurite.Login, QStringLiteral("Nouveau-mdp")};
  u.MotDePasse = nouveau.MotDePasseCrypte();
  table.ModifierVerifie(Numeros[0], u);
  // Passes only if the server enciphers the challenge with the new password, since Identifier
  // asserts that it can be opened with it.
  a.Amener(TEtatSec::Logue, nouveau);
  // A new login: the old one is unknown at once.
  const TIdentifiantsEssai renomme{QStringLiteral("bruno2"), nouveau.MotDePasse};
  // The record already carries the new password, so this second change is of the login alone.
  u.LoginUtilisateur = renomme.LoginCrypte();
  table.ModifierVerifie(Numeros[0], u);
  // The identification is sent by hand because Identifier asserts a 0 in byte 80, where a refusal
  // is expected this time.
  a.Connecter();
  TypeLoginCrypte vide;
  vide.SetValeur(QString());
  a.Envoyer(CodesOrdres::CM_DEMANDER_IDENTIFICATION,
            QByteArray(1, '\0') + TChiffreurClientServeur(BrunoSecurite.LoginCrypte(), vide).Chiffrer(a.Masque()));
  const TTrameLueEssai lue = LireTrameEssai(a.Pair.LireTrame());
  ASSERT_EQ(lue.Code, CodesOrdres::CM_REPONDRE_IDENTIFICATION);
  EXPECT_EQ(uint8_t(lue.Parametre.at(80)), CodesLogin::LoginInconnu);
  // The renamed user logs in with the same password, so the refusal above was due to the old login
  // and not to a damaged record.
  a.Amener(TEtatSec::Logue, renomme);
}

// A message is relayed only from a logged-in sender, for its own login, to
// the other logged-in connections of that login.
TEST_F(SecuriteOrdres, UnMessageVaAuxAutresConnexionsDuMemeLoginSeulement) {
  // Two connections logged in as bruno, one that stops before the login, and one of carla: each
  // possible receiver differs from the right one by a single condition.
  TRouteLoginEssai a(S, Connectes), a2(S, Connectes), c(S, Connectes), a3(S, Connectes);
  a.Amener(TEtatSec::Logue, BrunoSecurite);
  a2.Amener(TEtatSec::Logue, BrunoSecurite);
  a3.Amener(TEtatSec::Authentifie, BrunoSecurite);  // knows the login, not logged in
  c.Amener(TEtatSec::Logue, CarlaSecurite);
  TypeMessageServeur m;
  m.Login = BrunoSecurite.LoginCrypte();
  m.Texte = QStringLiteral("bonjour");
  a.Envoyer(CodesOrdres::CM_ENVOYER_MESSAGE, m.Ecrire());
  // Reading the sender first ensures that the message has been relayed before the others are read.
  // It also shows that the sender gets no copy.
  EXPECT_TRUE(a.Barriere().empty());
  const std::vector<TTrameLueEssai> recues = a2.Barriere();
  // Exactly one frame: the message is not sent twice.
  ASSERT_EQ(recues.size(), 1u);
  EXPECT_EQ(recues[0].Code, CodesOrdres::CM_ENVOYER_MESSAGE);
  TypeMessageServeur lu;
  ASSERT_TRUE(TypeMessageServeur::Lire(recues[0].Parametre.constData(), uint32_t(recues[0].Parametre.size()), lu));
  EXPECT_EQ(lu.Texte, "bonjour");
  EXPECT_TRUE(a3.Barriere().empty());
  EXPECT_TRUE(c.Barriere().empty());
  // Another login named by the sender: nothing goes anywhere.
  m.Login = CarlaSecurite.LoginCrypte();
  a.Envoyer(CodesOrdres::CM_ENVOYER_MESSAGE, m.Ecrire());
  // Not returned to the sender either. The second connection of bruno is not read here; its empty
  // barrier at the end of the next step covers both messages.
  EXPECT_TRUE(a.Barriere().empty());
  EXPECT_TRUE(c.Barriere().empty());
  // From a sender that is not logged in: nothing.
  m.Login = BrunoSecurite.LoginCrypte();
  // The login named is the sender's own and the frame has the expected form, so the missing login
  // is the only reason not to relay it.
  a3.Envoyer(CodesOrdres::CM_ENVOYER_MESSAGE, m.Ecrire());
  EXPECT_TRUE(a3.Barriere().empty());
  EXPECT_TRUE(a.Barriere().empty());
  EXPECT_TRUE(a2.Barriere().empty());
  // The server's own message to the login.
  S.EnvoyerMessageAuLogin(BrunoSecurite.LoginCrypte(), QStringLiteral("du serveur"));
  // No sender is left out this time, so both logged-in connections of bruno receive it, while the
  // one that is only authenticated still gets nothing.
  EXPECT_EQ(a.Barriere().size(), 1u);
  EXPECT_EQ(a2.Barriere().size(), 1u);
  EXPECT_TRUE(a3.Barriere().empty());
  EXPECT_TRUE(c.Barriere().empty());
}

}  // namespace
