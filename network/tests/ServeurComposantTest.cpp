// The server component over real loopback sockets: which orders of a
// connection run, in which user context, and what a failure that requires
// the server to stop does.

#include <gtest/gtest.h>

#include <unistd.h>

#include "database/EnregistrementDatabase.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "database/fichiers/SynchronisationGroupee.h"
#include "foundation/dates/Horloge.h"
#include "foundation/noyau/ObjetPossede.h"
#include "foundation/tests/OutilsEssais.h"
#include "network/adresses/IPAddress.h"
#include "network/composant/BRServeur.h"
#include "network/ordres/CodesOrdres.h"
#include "network/tcp/CodageAleatoire.h"
#include "network/tests/EcrivainTrames.h"
#include "network/tests/JournalMemoire.h"
#include "network/tests/PairEssai.h"
#include "network/tests/ServeurTcpEssai.h"
#include "serialisation/ordres/CommandesReseau.h"
#include "serialisation/ordres/EnregistrementOrdres.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/gestion/MotDePasseSuperviseur.h"
#include "userbase/tests/BaseUtilisateursEssai.h"

namespace {

// The supervisor's number in the fake context. The connections of the cases carry user 7, so a 1
// in Idents can only mean that the server chose the supervisor itself for a data server.
constexpr uint32_t IdentSuperviseurEssai = 1;

// The connected-user context, with the history of what was set.
class TContexteUtilisateurEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  TContexteUtilisateurEssai() : TImplemente(true) {}
  uint8_t GetGenreUtilisateur() override { return Genre; }
  void GetLogin(TypeLoginCrypte& login) override { login = {}; }
  uint32_t GetIdentUtilisateur() override { return Ident; }
  uint32_t GetNumeroUtilisateur() override { return Ident; }
  uint32_t GetIdentEtendu() override { return IdentEtendu; }
  uint32_t GetIdentEffectif() override { return Ident; }
  TypeStatutConnection GetStatut() override { return Statut; }
  void GetEtat(TypeStatutConnection& statut, uint8_t& genre, uint32_t& ident, uint32_t& identEtendu) override {
    statut = Statut;
    genre = Genre;
    ident = Ident;
    identEtendu = IdentEtendu;
  }
  // Records the number as well as setting it. An order that runs in a user's context therefore
  // leaves two entries, the user and then the restored one: {7, 999} for a connection of user 7.
  void SetEtat(TypeStatutConnection statut, uint8_t genre, uint32_t ident, uint32_t identEtendu) override {
    Statut = statut;
    Genre = genre;
    Ident = ident;
    IdentEtendu = identEtendu;
    Idents.push_back(ident);
  }
  // Sets the supervisor without touching Idents. The data server case expects {1, 999}, which
  // holds only if the server goes through SetEtat for the supervisor too.
  void SetSuperviseur() override {
    Statut = TypeStatutConnection::AutoriseModif;
    Genre = 0;
    Ident = IdentSuperviseurEssai;
  }
  // Does nothing, so a server that called this instead of putting the former state back would
  // leave Ident at 7 and fail the checks on 999.
  void Reinitialiser() override {}
  bool EstSuperUtilisateur() override { return Ident == IdentSuperviseurEssai; }
  bool RenvoyerVrai() override { return true; }
  bool VerifierLogin(const TypeLoginCrypte&, const TypeMotDePasseCrypte&, int32_t&, uint32_t&) override {
    return false;
  }

  // These starting values differ from what the cases write on their connections (users 7 or 1,
  // kinds 0, 1 or 4). Finding 999 and NonAutorise after an order thus proves a real return to the
  // former context.
  TypeStatutConnection Statut = TypeStatutConnection::NonAutorise;
  uint8_t Genre = 9;
  uint32_t Ident = 999, IdentEtendu = 0;
  // Numbers passed to SetEtat, oldest first. An empty list after an order means that the server
  // refused it before setting a context.
  std::vector<uint32_t> Idents;
};

// A 0x70003 payload naming a class that the registry does not know.
QByteArray OrdreInconnuEssai(int32_t ident) {
  // The payload is put together by hand because there is no such class to instantiate and
  // serialise, unlike in OrdreLevantEssai.
  TypeEnvoiOrdreReseau envoi;
  envoi.Canal = {ident, TypeGenreEchange::GE_Unique};
  envoi.NomClasse = TypeChaineCourte128(QStringLiteral("TOrdreJamaisRecense"));
  envoi.IdentInterlocuteur = 5;
  QByteArray ordre;
  const QByteArray nom("TOrdreJamaisRecense");
  uint8_t n[4];
  // The order's bytes are the name's length on 4 little-endian bytes, the name, then one byte of
  // value 1. Here the length is 19, written 13 00 00 00, for 24 bytes in all.
  CodageOctets::EcrireLE(n, uint32_t(nom.size()));
  ordre.append(reinterpret_cast<const char*>(n), 4).append(nom).append(char(1));
  envoi.Ordre = ordre;
  return envoi.Ecrire();
}

// The 0x70003 payload of an exception order that raises `e` where it runs.
QByteArray OrdreLevantEssai(const Exception& e, int32_t ident) {
  TObjetPossede<TOrdreDeclencherException> ordre = CreerPossede<TOrdreDeclencherException>(nullptr, e);
  // Must come before EcrireRequeteOrdre serialises the order below: the tests read an answer to it
  // through Reponse.
  ordre->SetReponseAttendue(true);
  TypeEnvoiOrdreReseau envoi;
  envoi.Canal = {ident, TypeGenreEchange::GE_Unique};
  envoi.NomClasse = TypeChaineCourte128(QStringLiteral("TOrdreDeclencherException"));
  envoi.IdentInterlocuteur = 5;
  envoi.Ordre = EcrireRequeteOrdre(ordre.get(), nullptr);
  return envoi.Ecrire();
}

// Each test gets its own started server on ports chosen by the system, with a manual clock and the
// fake context. The Qt application alone is shared by the suite.
class ServeurComposant : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Qt = CreerApplicationQtEssai<QCoreApplication>();
    EnregistrerClassesOrdres();
    EnregistrerClassesDatabase();
  }
  // Qt allows one application object at a time, and the ServeurComposantVie test creates its own,
  // so the suite must release this one when it ends.
  static void TearDownTestSuite() { Qt.reset(); }
  void SetUp() override {
    // The clock is a global pointer to a member of the fixture. TearDown must withdraw it, or it
    // would dangle once the test object is destroyed.
    DefinirHorloge(&Horloge);
    S.GetTransportTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
    S.GetTransportUdp()->AdresseLocale = QStringLiteral("127.0.0.1");
    // Keeps the identifiers of accepted connections in order of arrival. Connecter hands this list
    // to ConnecterPairEssai.
    S.GetTransportTcp()->SurConnexion = [this](TCommunicationTcpServeur*, int32_t id) { Connectes.push_back(id); };
    S.SetGestionUtilisateurConnecte(Contexte.get());
    // The list of runnable classes is kept per kind of process. Clients and data servers get this
    // one class; GP_Relais is left out, and UneClasseHorsDeLaListeDuGenreNeTournePas relies on
    // that.
    S.OrdresAutorises().Autoriser(uint8_t(TypeGenreProcess::GP_Client), true, {"TOrdreDeclencherException"});
    S.OrdresAutorises().Autoriser(uint8_t(TypeGenreProcess::GP_Serveur), true, {"TOrdreDeclencherException"});
    ASSERT_TRUE(S.ActiverServeur());
  }
  void TearDown() override {
    // The transports stop while the clock, the context and Connectes still exist, since the
    // server's callbacks use the fixture's members.
    S.DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
    DefinirHorloge(nullptr);
  }
  int32_t Connecter(TPairEssai& pair, TypeGenreProcess genre, TypeStatutConnection statut, uint8_t genreUtilisateur,
                    uint32_t utilisateur) {
    // Connects the peer, then writes these four fields straight into the server's record of the
    // connection. The tests can so pick any login state without going through identification,
    // authentication and login. Returns the connection's identifier, which the frames must carry.
    return ConnecterPairEssai(*S.GetTransportTcp(), Connectes, pair, [&](TypeClientIP& client) {
      client.GenreClient = genre;
      client.Statut = statut;
      client.GenreUtilisateur = genreUtilisateur;
      client.IdentUtilisateur = utilisateur;
    });
  }
  // The server stopped both transports and closed the peer's connection
  // with only the announced disconnection, cause "server function stopped".
  void VerifierArretAnnonce(bool ferme, const QByteArray& recu) {
    // The ASSERTs below only leave this helper, not the calling test, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. `recu` is all that the peer received before the close: an order
    // answer sent ahead of the disconnection would make the code check fail.
    EXPECT_TRUE(ferme);
    EXPECT_FALSE(S.EstTcpActif());
    EXPECT_FALSE(S.EstActifUdp());
    const TTrameLueEssai lue = LireTrameEssai(recu);
    ASSERT_TRUE(lue.Valide);
    EXPECT_EQ(lue.Code, CodesOrdres::CM_DECONNEXION);
    ASSERT_FALSE(lue.Parametre.isEmpty());
    EXPECT_EQ(uint8_t(lue.Parametre[0]), uint8_t(TypeModeDeconnexionApplicatif::MDA_ArretFonctionServeur));
  }
  // The next 0x70004 answer: its class name and the message it raises.
  static std::pair<QString, QString> Reponse(TPairEssai& pair) {
    for (;;) {
      // Frames with another code are skipped until the answer comes. An invalid frame ends the
      // loop with two empty strings, so a caller that only checks that a message differs from
      // "boum" must also rule out an empty one.
      const TTrameLueEssai lue = LireTrameEssai(pair.LireTrame());
      if (!lue.Valide) return {};
      if (lue.Code != CodesOrdres::CM_REPONDRE_OrdreReseau) continue;
      TypeReponseOrdreReseau reponse;
      if (!TypeReponseOrdreReseau::Lire(lue.Parametre.constData(), uint32_t(lue.Parametre.size()), reponse)) return {};
      // The answer is read into an exception order, which then carries the raised exception.
      TObjetPossede<TOrdreDeclencherException> attendu = CreerPossede<TOrdreDeclencherException>();
      LireReponseOrdre(attendu.get(), reponse.Reponse, nullptr);
      // Null when the answer carries no exception; the message is then empty, as it is for an
      // unreadable answer.
      const EExceptionSerialisable* e = attendu->ExceptionPortee();
      return {reponse.NomClasse.Texte(), e ? e->Message() : QString()};
    }
  }

  static inline std::unique_ptr<QCoreApplication> Qt;
  THorlogeManuelle Horloge;
  // Declared before S, so destroyed after it: the server was given a raw pointer to this object.
  // The same order protects the clock.
  IPtr<TContexteUtilisateurEssai> Contexte = Creer<TContexteUtilisateurEssai>();
  TBRServeur S;
  std::vector<int32_t> Connectes;
};

TEST_F(ServeurComposant, UnOrdreTourneDansLeContexteDeSaConnexionPuisLeContexteRevient) {
  using GenreEssai = TypeGenreProcess;
  using StatutEssai = TypeStatutConnection;
  const struct {
    const char* Cas;
    GenreEssai Genre;
    StatutEssai Statut;
    uint8_t GenreUtilisateur;
    std::vector<uint32_t> Idents;  // the users set as context (the last one: the previous context)
    // Null when the order must not run: the answer then has to carry some other message than
    // "boum".
    const char* Message;
  } cas[] = {
      {"client logged in", GenreEssai::GP_Client, StatutEssai::AutoriseModif, 4, {7, 999}, "boum"},
      {"guest client stays the guest", GenreEssai::GP_Client, StatutEssai::AutoriseConsult, 1, {7, 999}, "boum"},
      {"data server as supervisor",
       GenreEssai::GP_Serveur,
       StatutEssai::AutoriseModif,
       0,
       {IdentSuperviseurEssai, 999},
       "boum"},
      {"not logged in: nothing runs", GenreEssai::GP_Client, StatutEssai::NonAutorise, 4, {}, nullptr},
      {"refused login: nothing runs", GenreEssai::GP_Client, StatutEssai::DemandeModif, 4, {}, nullptr},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    TPairEssai pair;
    // The five cases share one server and one context, so the history of the previous case must go
    // before the next order.
    Contexte->Idents.clear();
    const int32_t id = Connecter(pair, c.Genre, c.Statut, c.GenreUtilisateur, 7);
    ASSERT_TRUE(pair.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_OrdreReseau, id, 2,
                                         OrdreLevantEssai(Exception(QStringLiteral("boum")), id))));
    const auto [classe, message] = Reponse(pair);
    // This holds for the refused cases too: a refusal also comes back as an exception order. The
    // comparison ignores case.
    EXPECT_EQ(classe.toUpper(), "TORDREDECLENCHEREXCEPTION");
    if (c.Message) EXPECT_EQ(message, c.Message);
    else EXPECT_NE(message, "boum");
    // For a client of user 7 the server calls SetEtat with 7, runs the order, then calls it with
    // 999. For the two connections without a granted login the list stays empty: the refusal comes
    // before any change of context.
    EXPECT_EQ(Contexte->Idents, c.Idents);
    EXPECT_EQ(Contexte->Ident, 999u);
    EXPECT_EQ(Contexte->Statut, StatutEssai::NonAutorise);
  }
}

TEST_F(ServeurComposant, UneClasseNonRecenseeRecoitLImpossibiliteDeRetransmettre) {
  TPairEssai pair;
  // The connection is fully logged in and its kind has a list, so the refusal below is due to the
  // class alone.
  const int32_t id = Connecter(pair, TypeGenreProcess::GP_Client, TypeStatutConnection::AutoriseModif, 4, 7);
  ASSERT_TRUE(pair.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_OrdreReseau, id, 2, OrdreInconnuEssai(id))));
  EXPECT_EQ(Reponse(pair).second, "Impossible de retransmettre l'ordre réseau au destinataire approprié (non actif) !");
  // No context was set, unlike for a known class missing from the list of its kind, where the
  // server sets the context and restores it.
  EXPECT_TRUE(Contexte->Idents.empty());
}

// Adds nothing but the interface: carrying IInterlocuteurARetransmettre is enough for the server
// not to run the order here.
class TInterlocuteurARetransmettreEssai : public TImplemente<TInterlocuteur, IInterlocuteurARetransmettre> {
 public:
  TInterlocuteurARetransmettreEssai() : TImplemente(2, nullptr) {}
};

TEST_F(ServeurComposant, UnInterlocuteurARetransmettreNeFaitRienTournerIci) {
  TPairEssai pair;
  const int32_t id = Connecter(pair, TypeGenreProcess::GP_Client, TypeStatutConnection::AutoriseModif, 4, 7);
  // Replaces the search for the receiving interlocutor, whatever the connection and the number
  // asked. The order is the one that runs for a client in the first test, so only the interlocutor
  // can explain the refusal.
  S.InterlocuteurRecepteur = [](int32_t, uint32_t) -> IPtr<IInterlocuteur> {
    return IPtr<IInterlocuteur>(Creer<TInterlocuteurARetransmettreEssai>());
  };
  ASSERT_TRUE(pair.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_OrdreReseau, id, 2,
                                       OrdreLevantEssai(Exception(QStringLiteral("boum")), id))));
  EXPECT_EQ(Reponse(pair).second, "Impossible de retransmettre l'ordre réseau au destinataire approprié (non actif) !");
  EXPECT_TRUE(Contexte->Idents.empty());
}

TEST_F(ServeurComposant, UneClasseHorsDeLaListeDuGenreNeTournePas) {
  TPairEssai pair;
  // SetUp gave no list to GP_Relais, though the connection itself is logged in.
  const int32_t id = Connecter(pair, TypeGenreProcess::GP_Relais, TypeStatutConnection::AutoriseModif, 0, 7);
  ASSERT_TRUE(pair.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_OrdreReseau, id, 2,
                                       OrdreLevantEssai(Exception(QStringLiteral("boum")), id))));
  const QString message = Reponse(pair).second;
  EXPECT_NE(message, "boum");
  // Reponse returns an empty message when no valid answer arrives, and that would satisfy the
  // check above. This one proves that the server did answer with a refusal.
  EXPECT_FALSE(message.isEmpty());
  // The context was set and set back, but nothing ran in it.
  EXPECT_EQ(Contexte->Ident, 999u);
}

TEST_F(ServeurComposant, UnEchecQuiExigeLArretArreteLesDeuxTransportsSansRepondre) {
  // Created before the order is sent, so that it captures the entry written when the server stops.
  TJournalEnregistre journal;
  TPairEssai pair;
  const int32_t id = Connecter(pair, TypeGenreProcess::GP_Client, TypeStatutConnection::AutoriseModif, 4, 7);
  const EExceptionArretServeurNecessaire arret(IPtr<IResultat>(NouvelleErreur(QStringLiteral("ajout refusé")).get()));
  // Same order class and same connection state as in the "boum" cases that get an answer. Only the
  // type of the raised exception differs, and it decides between answering and stopping.
  ASSERT_TRUE(pair.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_OrdreReseau, id, 2, OrdreLevantEssai(arret, id))));
  bool ferme = false;
  // Reads until the server closes the connection; `ferme` tells whether it did.
  const QByteArray recu = pair.JusquaFin(ferme);
  ASSERT_NO_FATAL_FAILURE(VerifierArretAnnonce(ferme, recu));
  EXPECT_EQ(Contexte->Ident, 999u);
  // Exactly one entry: the failure is journalled once, although it stops two transports.
  ASSERT_EQ(journal->Entrees.size(), 1u);
  EXPECT_EQ(journal->Entrees[0].Categorie, "Base");
  EXPECT_EQ(journal->Entrees[0].Priorite, "Anomalie");
  EXPECT_EQ(journal->Entrees[0].TexteCourt, "DeserialiserEtGererOrdreReseauTcp");
}

// The answers of one turn wait for the group's sync; a failed sync stops
// the server before any of them leaves.
TEST_F(ServeurComposant, UneSynchronisationEchoueeArreteLeServeurAvantToutesReponses) {
  TJournalEnregistre journal;
  TPairEssai pair;
  const int32_t id = Connecter(pair, TypeGenreProcess::GP_Client, TypeStatutConnection::AutoriseModif, 4, 7);
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  // An append of this turn that cannot be synced (a pipe).
  SynchronisationGroupee::Ouvrir();
  // A pipe cannot be synced: fsync on it fails. Since the group is already open with this
  // descriptor in it, the failure falls on the sync that the answer to the order below has to wait
  // for.
  SynchronisationGroupee::AttendreSynchronisation(tube[0]);
  ASSERT_TRUE(pair.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_OrdreReseau, id, 2,
                                       OrdreLevantEssai(Exception(QStringLiteral("boum")), id))));
  bool ferme = false;
  // The pipe must stay open until this returns. Closed earlier, its number could be given to
  // another descriptor, and the group would sync that one. It is then closed before the next
  // ASSERT, which may leave the test.
  const QByteArray recu = pair.JusquaFin(ferme);
  ::close(tube[0]);
  ::close(tube[1]);
  ASSERT_NO_FATAL_FAILURE(VerifierArretAnnonce(ferme, recu));
  // The failed group must not stay open: its state is static and would carry over to the following
  // tests.
  EXPECT_FALSE(SynchronisationGroupee::EstOuverte());
  ASSERT_EQ(journal->Entrees.size(), 1u);
  EXPECT_EQ(journal->Entrees[0].Categorie, "Base");
  EXPECT_EQ(journal->Entrees[0].TexteCourt, "DeserialiserEtGererOrdreReseauTcp");
}

TEST(ServeurComposantVie, UnServeurActifAvecUneConnexionSeDetruitProprement) {
  auto qt = CreerApplicationQtEssai<QCoreApplication>();
  // Held by pointer so that the test can destroy the server at a chosen moment, with its
  // transports active and a connection open. The application, declared first, outlives it.
  auto s = std::make_unique<TBRServeur>();
  s->GetTransportTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
  s->GetTransportUdp()->AdresseLocale = QStringLiteral("127.0.0.1");
  int connectes = 0;
  s->GetTransportTcp()->SurConnexion = [&](TCommunicationTcpServeur*, int32_t) { ++connectes; };
  ASSERT_TRUE(s->ActiverServeur());
  TPairEssai pair;
  ASSERT_TRUE(pair.Connecter(s->GetTransportTcp()->GetPortEcoute()));
  // The peer's connect can succeed before the server has accepted it. Without this wait the server
  // might be destroyed with no connection to close.
  ASSERT_TRUE(AttendreQue([&] { return connectes == 1; }));
  // The transports go before the blacklist they use (ASan watches).
  s.reset();
  bool ferme = false;
  pair.JusquaFin(ferme);
  EXPECT_TRUE(ferme);
}

TEST(ServeurComposantVie, LeServeurDuControleurEcouteSurSesPortsParDefaut) {
  // The server is not activated: only its settings are read, so the fixed port 49300 need not be
  // free on the machine.
  TBRServeurControleur s;
  EXPECT_EQ(s.GetPortTcpServeur(), "49300");
  EXPECT_EQ(s.GetPortUdpServeur(), "49300");
  s.SetPortTcpServeur(QStringLiteral("50000"));
  // Puts the default ports back over a value set before: 50000 becomes 49300 again. A caller who
  // wants another port must set it after this call.
  s.InitialiserPorts();
  EXPECT_EQ(s.GetPortTcpServeur(), "49300");
  EXPECT_EQ(s.GetTransportTcp()->GenreProcess, TypeGenreProcess::GP_Serveur);
  EXPECT_EQ(s.GetTransportTcp()->CodeProduit, "KV");
}

// A server on a user base in memory and one peer connected as a client program.
class ServeurComposantLogin : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Qt = CreerApplicationQtEssai<QCoreApplication>();
    EnregistrerClassesOrdres();
  }
  static void TearDownTestSuite() { Qt.reset(); }
  void SetUp() override {
    DefinirHorloge(&Horloge);
    S.GetTransportTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
    S.GetTransportUdp()->AdresseLocale = QStringLiteral("127.0.0.1");
    // The server gets a plain pointer to the base. Base is declared before S and so outlives it.
    S.SetBaseUtilisateurs(&Base.Base);
    S.GetTransportTcp()->SurConnexion = [this](TCommunicationTcpServeur*, int32_t id) { Connectes.push_back(id); };
    ASSERT_TRUE(S.ActiverServeur());
    ASSERT_TRUE(Pair.Connecter(S.GetTransportTcp()->GetPortEcoute()));
    // Id can only be read once the server has accepted the connection, which may come after the
    // peer's connect returns.
    ASSERT_TRUE(AttendreQue([&] { return !Connectes.empty(); }));
    Id = Connectes.back();
    Modifier([](TypeClientIP& c) { c.GenreClient = TypeGenreProcess::GP_Client; });
  }
  void TearDown() override {
    S.DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
    DefinirHorloge(nullptr);
  }
  void Utilisateur(const QString& login, const QString& motDePasse, bool admin) {
    TypeUtilisateur u = Base.Base.Utilisateurs().NouvelEnregistrement();
    u.LoginUtilisateur.SetValeur(login);
    // Without a password the field stays as NouvelEnregistrement made it, which is how the tests
    // get a user with no password.
    if (!motDePasse.isEmpty()) u.MotDePasse.SetValeur(motDePasse);
    u.Nom = login;
    u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
    u.AdminPotentiel = admin;
    Base.Base.Utilisateurs().Creer(u);
  }
  void Modifier(const std::function<void(TypeClientIP&)>& changer) {
    uint32_t numero = 0;
    TypeClientIP client;
    // The record is found by connection identifier but written back by `numero`, which this call
    // fills in. `client` is a copy: a change counts only after EcrireConnexion.
    ASSERT_TRUE(S.GetTransportTcp()->LireConnexion(Id, numero, client));
    changer(client);
    S.GetTransportTcp()->EcrireConnexion(numero, client);
  }

  static inline std::unique_ptr<QCoreApplication> Qt;
  THorlogeManuelle Horloge;
  TBaseUtilisateursEssai Base;
  TBRServeur S;
  TPairEssai Pair;
  std::vector<int32_t> Connectes;
  int32_t Id = 0;
};

TEST_F(ServeurComposantLogin, LeLoginSeDecideSurLaBaseEtRevientChiffre) {
  Utilisateur(QStringLiteral("bruno"), QString(), true);
  TBRServeur& s = S;
  TPairEssai& pair = Pair;
  const int32_t id = Id;
  // Eight bytes: a 32-bit zero, the status asked for, then three zeros.
  const QByteArray demande = TEcrivain().U32(0).U8(uint8_t(TypeStatutConnection::DemandeModif)).Zeros(3).Octets;
  uint32_t numero = 0;
  TypeClientIP client;
  ASSERT_TRUE(s.GetTransportTcp()->LireConnexion(id, numero, client));
  client.GenreClient = TypeGenreProcess::GP_Client;
  client.Login.SetValeur(QStringLiteral("bruno"));
  s.GetTransportTcp()->EcrireConnexion(numero, client);

  // Before authentication: refused, in clear.
  ASSERT_TRUE(pair.Envoyer(TrameClaire(CodesOrdres::CM_DEMANDER_LOGIN, id, 2, demande)));
  TTrameLueEssai lue = LireTrameEssai(pair.LireTrame());
  ASSERT_TRUE(lue.Valide);
  EXPECT_EQ(lue.Code, CodesOrdres::CM_REPONDRE_LOGIN);
  // The first two bytes carry the outcome: 06 03 for this refusal, 00 00 for the granted login
  // further down.
  EXPECT_EQ(lue.Parametre.left(2), QByteArray::fromHex("0603"));

  // Authenticated (encrypted flows): granted, the answer encrypted with the session key.
  const QString cle = QStringLiteral("clé de session essai");
  // Read again rather than reusing the first copy: the server has handled a request since, and
  // writing the old copy back would undo what it changed in the record.
  ASSERT_TRUE(s.GetTransportTcp()->LireConnexion(id, numero, client));
  client.Login.SetValeur(QStringLiteral("bruno"));
  // The flows all get the same key, so the test can encrypt its request and decode the answer with
  // one `cle`.
  for (TypeInfosFlux& f : client.InfosFluxDonnees) {
    f.Mode = TypeModeFlux::Chiffre;
    f.Cle = TypeChaineCourte60(cle);
  }
  s.GetTransportTcp()->EcrireConnexion(numero, client);
  ASSERT_TRUE(pair.Envoyer(TrameChiffree(TrameClaire(CodesOrdres::CM_DEMANDER_LOGIN, id, 2, demande), cle)));
  lue = LireTrameEssai(pair.LireTrame(), cle);
  ASSERT_TRUE(lue.Valide);
  EXPECT_EQ(lue.Code, CodesOrdres::CM_REPONDRE_LOGIN);
  EXPECT_EQ(lue.Parametre.left(2), QByteArray::fromHex("0000"));
  ASSERT_TRUE(s.GetTransportTcp()->LireConnexion(id, numero, client));
  // The server's own record must agree with its answer: DemandeModif was asked, AutoriseModif is
  // granted.
  EXPECT_EQ(client.Statut, TypeStatutConnection::AutoriseModif);
}

// Identification, authentication, encrypted login, then an order that runs.
TEST_F(ServeurComposantLogin, LaRoutePrincipaleJusquAUnOrdreChiffre) {
  const QString motDePasse = QStringLiteral("Mdp-essai9");
  Utilisateur(QStringLiteral("bruno"), motDePasse, true);
  // This fixture's SetUp allows no class, so the order at the end of the route needs its own
  // permission.
  S.OrdresAutorises().Autoriser(uint8_t(TypeGenreProcess::GP_Client), true, {"TOrdreDeclencherException"});
  TPairEssai& pair = Pair;
  const int32_t id = Id;

  // Identification: the mask under the user's login alone.
  TypeLoginCrypte login, vide;
  login.SetValeur(QStringLiteral("bruno"));
  vide.SetValeur(QString());
  TypeMotDePasseCrypte mdp, mdpVide;
  mdp.SetValeur(motDePasse);
  mdpVide.SetValeur(QString());
  const QByteArray masque = QByteArray::fromHex("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
  // One zero byte in clear, then the encrypted mask. The password plays no part yet; it first
  // serves to decode the answer.
  const QByteArray identification = QByteArray(1, '\0') + TChiffreurClientServeur(login, vide).Chiffrer(masque);
  ASSERT_TRUE(pair.Envoyer(TrameClaire(CodesOrdres::CM_DEMANDER_IDENTIFICATION, id, 2, identification)));
  TTrameLueEssai lue = LireTrameEssai(pair.LireTrame());
  ASSERT_EQ(lue.Code, CodesOrdres::CM_REPONDRE_IDENTIFICATION);
  // Of the 154 bytes, number 80 holds the outcome and those from 82 on the encrypted challenge,
  // that is 72 bytes for 16 in clear.
  ASSERT_EQ(lue.Parametre.size(), 154);
  EXPECT_EQ(uint8_t(lue.Parametre[80]), 0);
  TChiffreurClientServeur identifiants(login, mdp, vide, mdpVide);
  QByteArray challenge;
  ASSERT_TRUE(identifiants.TryDechiffrer(lue.Parametre.mid(82), challenge));
  ASSERT_EQ(challenge.size(), 16);

  // Authentication: the challenge placed by the mask, then 16 bytes of our own.
  TypeOctets16 c{}, m{}, propre{};
  std::memcpy(c.data(), challenge.constData(), 16);
  std::memcpy(m.data(), masque.constData(), 16);
  propre.fill(0x5A);
  TypeOctets32 place{};
  // Spreads the 16 challenge bytes over 32 places according to the mask, which the server knows
  // from the identification. With our own 16 bytes added, the clear answer is 48 bytes long.
  DisperserOctets(c, m, place);
  QByteArray reponse(reinterpret_cast<const char*>(place.data()), 32);
  reponse.append(reinterpret_cast<const char*>(propre.data()), 16);
  ASSERT_TRUE(
      pair.Envoyer(TrameClaire(CodesOrdres::CM_DEMANDER_AUTHENTIFICATION, id, 2, identifiants.Chiffrer(reponse))));
  lue = LireTrameEssai(pair.LireTrame());
  ASSERT_EQ(lue.Code, CodesOrdres::CM_REPONDRE_AUTHENTIFICATION);
  ASSERT_EQ(uint8_t(lue.Parametre[0]), 0);
  TypeOctets32 preuve{};
  std::memcpy(preuve.data(), lue.Parametre.constData() + 12, 32);
  // The server proves itself in turn: it must have decoded our answer to place our own 16 bytes by
  // the same mask. The proof takes bytes 12 to 43.
  EXPECT_TRUE(VerifierOctets(propre, m, preuve));
  // The clear key field starts at 44, right after the proof. Two more bytes follow it, then the
  // encrypted block's size on 4 little-endian bytes, then the block itself, hence the `+ 4` below.
  const int apresAutre = 44 + int(sizeof(TypeChaineCourte60)) + 2;
  const int32_t tailleBloc =
      CodageOctets::LireLE<int32_t>(reinterpret_cast<const uint8_t*>(lue.Parametre.constData()) + apresAutre);
  QByteArray cleBrute;
  ASSERT_TRUE(identifiants.TryDechiffrer(lue.Parametre.mid(apresAutre + 4, tailleBloc), cleBrute));
  // The block decodes to the whole key object, not just its text. The memcpy below copies that
  // many bytes, so the size must be checked first.
  ASSERT_EQ(cleBrute.size(), qsizetype(sizeof(TypeChaineCourte60)));
  TypeChaineCourte60 cle;
  std::memcpy(&cle, cleBrute.constData(), sizeof cle);
  // The key in clear is not given to a direct connection.
  EXPECT_NE(QByteArray(lue.Parametre.constData() + 44, qsizetype(sizeof cle)), cleBrute);

  // Login over encrypted frames: granted.
  const QByteArray demande = TEcrivain().U32(0).U8(uint8_t(TypeStatutConnection::DemandeModif)).Zeros(3).Octets;
  ASSERT_TRUE(pair.Envoyer(TrameChiffree(TrameClaire(CodesOrdres::CM_DEMANDER_LOGIN, id, 2, demande), cle.Texte())));
  lue = LireTrameEssai(pair.LireTrame(), cle.Texte());
  ASSERT_EQ(lue.Code, CodesOrdres::CM_REPONDRE_LOGIN);
  EXPECT_EQ(lue.Parametre.left(2), QByteArray::fromHex("0000"));

  // A network order now runs and is answered, encrypted.
  ASSERT_TRUE(pair.Envoyer(TrameChiffree(
      TrameClaire(CodesOrdres::CM_ENVOYER_OrdreReseau, id, 2, OrdreLevantEssai(Exception(QStringLiteral("boum")), id)),
      cle.Texte())));
  lue = LireTrameEssai(pair.LireTrame(), cle.Texte());
  EXPECT_EQ(lue.Code, CodesOrdres::CM_REPONDRE_OrdreReseau);

  // A second authentication on the same challenge is refused.
  ASSERT_TRUE(pair.Envoyer(TrameChiffree(
      TrameClaire(CodesOrdres::CM_DEMANDER_AUTHENTIFICATION, id, 2, identifiants.Chiffrer(reponse)), cle.Texte())));
  // The answer still decodes with the session key: a refused authentication leaves the encrypted
  // flows in place.
  lue = LireTrameEssai(pair.LireTrame(), cle.Texte());
  ASSERT_EQ(lue.Code, CodesOrdres::CM_REPONDRE_AUTHENTIFICATION);
  EXPECT_EQ(uint8_t(lue.Parametre[0]), 3);
}

// The supervisor without password: identified, then refused at the
// authentication as a wrong password would be, and journalled; the option
// autoriser_mdpSPR_vide lets it in.
TEST_F(ServeurComposantLogin, LeSuperviseurSansMotDePasseEstRefuseSaufOption) {
  TypeUtilisateur spr = Base.Base.Utilisateurs().NouvelEnregistrement();
  spr.LoginUtilisateur.SetValeur(QStringLiteral("SPR"));
  spr.Nom = QStringLiteral("Superviseur");
  spr.GenreUtilisateur = TypeGenreUtilisateur::GU_SuperUtilisateur;
  // Being of the supervisor's kind is not all: the base also keeps the supervisor's number, which
  // Creer returns.
  Base.Base.Utilisateurs().SetNumeroSuperviseur(Base.Base.Utilisateurs().Creer(spr));
  TJournalEnregistre journal;
  TypeLoginCrypte login, vide;
  login.SetValeur(QStringLiteral("SPR"));
  vide.SetValeur(QString());
  TypeMotDePasseCrypte mdpVide;
  mdpVide.SetValeur(QString());
  TChiffreurClientServeur identifiants(login, mdpVide, vide, mdpVide);
  const QByteArray masque = QByteArray::fromHex("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
  // Identification then authentication with the empty password; the authentication's code.
  auto authentifier = [&](TPairEssai& pair, int32_t id) -> int {
    const QByteArray identification = QByteArray(1, '\0') + TChiffreurClientServeur(login, vide).Chiffrer(masque);
    // Negative results name the step that failed, from -1 to -5. They cannot be confused with an
    // answer's code, which is one byte from 0 to 255.
    if (!pair.Envoyer(TrameClaire(CodesOrdres::CM_DEMANDER_IDENTIFICATION, id, 2, identification))) return -1;
    TTrameLueEssai lue = LireTrameEssai(pair.LireTrame());
    // Byte 80 must be 0 in both runs: the missing password does not show at identification, only
    // at the authentication that follows.
    if (lue.Code != CodesOrdres::CM_REPONDRE_IDENTIFICATION || lue.Parametre.size() != 154 ||
        uint8_t(lue.Parametre[80]) != 0)
      return -2;
    QByteArray challenge;
    if (!identifiants.TryDechiffrer(lue.Parametre.mid(82), challenge) || challenge.size() != 16) return -3;
    TypeOctets16 c{}, m{}, propre{};
    std::memcpy(c.data(), challenge.constData(), 16);
    std::memcpy(m.data(), masque.constData(), 16);
    TypeOctets32 place{};
    DisperserOctets(c, m, place);
    QByteArray reponse(reinterpret_cast<const char*>(place.data()), 32);
    reponse.append(reinterpret_cast<const char*>(propre.data()), 16);
    if (!pair.Envoyer(TrameClaire(CodesOrdres::CM_DEMANDER_AUTHENTIFICATION, id, 2, identifiants.Chiffrer(reponse))))
      return -4;
    lue = LireTrameEssai(pair.LireTrame());
    return lue.Code == CodesOrdres::CM_REPONDRE_AUTHENTIFICATION ? uint8_t(lue.Parametre[0]) : -5;
  };
  // Filters the journal afresh at each call, so it can be used before and after the refusal. Other
  // entries are ignored.
  auto refus = [&] {
    std::vector<TEntreeJournal> r;
    for (const TEntreeJournal& e : journal->Entrees)
      if (e.Detail.contains(QStringLiteral("pas encore de mot de passe"))) r.push_back(e);
    return r;
  };

  DefinirSourceMotDePasseSPRVide([] { return true; });
  const int avecOption = authentifier(Pair, Id);
  // The source is global. It is withdrawn before any check, so that the second attempt and the
  // following tests run without the option.
  DefinirSourceMotDePasseSPRVide({});
  EXPECT_EQ(avecOption, CodesLogin::LoginOk);
  EXPECT_TRUE(refus().empty());

  // The first connection is now authenticated and its exchanges are encrypted, while authentifier
  // sends clear frames. The refusal therefore needs a new connection.
  TPairEssai autre;
  ASSERT_TRUE(autre.Connecter(S.GetTransportTcp()->GetPortEcoute()));
  ASSERT_TRUE(AttendreQue([&] { return Connectes.size() == 2u; }));
  const int32_t idAutre = Connectes.back();
  uint32_t numero = 0;
  TypeClientIP client;
  ASSERT_TRUE(S.GetTransportTcp()->LireConnexion(idAutre, numero, client));
  // Modifier works on Id, the connection opened by SetUp, so this one is declared as a client by
  // hand.
  client.GenreClient = TypeGenreProcess::GP_Client;
  S.GetTransportTcp()->EcrireConnexion(numero, client);
  EXPECT_EQ(authentifier(autre, idAutre), CodesLogin::MotDePasseIncorrect);
  ASSERT_EQ(refus().size(), 1u);
  EXPECT_EQ(refus()[0].Categorie, QStringLiteral("Sécurité"));
  ASSERT_TRUE(S.GetTransportTcp()->LireConnexion(idAutre, numero, client));
  // Read back after the refusal: no session key was put in service on reception, and the failure
  // was counted on this connection.
  EXPECT_EQ(client.InfosFluxDonnees[FluxReception].Mode, TypeModeFlux::Clair);
  EXPECT_EQ(client.NbEchecsConnexionConsecutifs, 1u);
}

// From the tenth failure identification fails without decoding; a wrong
// authentication block size gets no answer and costs "EchangeDonnées".
TEST_F(ServeurComposantLogin, LesEchecsDIdentificationEtLaTailleDAuthentification) {
  Utilisateur(QStringLiteral("bruno"), QString(), false);
  // Written straight into the record instead of failing ten times. The login exists and the block
  // below is well formed, so the "unknown login" answer can only come from this count.
  Modifier([](TypeClientIP& c) { c.NbEchecsConnexionConsecutifs = 10; });
  TBRServeur& s = S;
  TPairEssai& pair = Pair;
  const int32_t id = Id;
  TypeLoginCrypte login, vide;
  login.SetValeur(QStringLiteral("bruno"));
  vide.SetValeur(QString());
  const QByteArray bon = QByteArray(1, '\0') + TChiffreurClientServeur(login, vide).Chiffrer(QByteArray(16, 'm'));
  ASSERT_TRUE(pair.Envoyer(TrameClaire(CodesOrdres::CM_DEMANDER_IDENTIFICATION, id, 2, bon)));
  TTrameLueEssai lue = LireTrameEssai(pair.LireTrame());
  ASSERT_EQ(lue.Code, CodesOrdres::CM_REPONDRE_IDENTIFICATION);
  EXPECT_EQ(uint8_t(lue.Parametre[80]), CodesLogin::LoginInconnu);

  // A block of 32 clear bytes instead of 48: no authentication answer (the penalty may close the connection).
  const QByteArray court = TChiffreurClientServeur(login, vide).Chiffrer(QByteArray(32, 'x'));
  ASSERT_TRUE(pair.Envoyer(TrameClaire(CodesOrdres::CM_DEMANDER_AUTHENTIFICATION, id, 2, court)));
  // A missing answer cannot be read, so a login request follows. The next frame must not be an
  // authentication answer, which also holds if the connection was closed and nothing comes.
  ASSERT_TRUE(pair.Envoyer(TrameClaire(CodesOrdres::CM_DEMANDER_LOGIN, id, 2, QByteArray(8, '\3'))));
  lue = LireTrameEssai(pair.LireTrame());
  EXPECT_NE(lue.Code, CodesOrdres::CM_REPONDRE_AUTHENTIFICATION);
  TypeBlackListageCSIP f;
  const TTableBlackListageCSIP& table = s.BlackListage().TableIP();
  ASSERT_TRUE(table.Lire(table.Chercher(DecomposerAdresseIP("127.0.0.1"), ""), f));
  // A lower bound, because the other requests of this test may cost points to the same address.
  EXPECT_GE(f.PointBlackList, 500u);
}

}  // namespace
