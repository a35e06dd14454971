// The TCP server on loopback with real sockets: test peers are processes
// (tests/aides/network_aide_pair) that move the bytes the tests write with
// their own frame writer.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QRandomGenerator>

#include "network/adresses/ExceptionsReseau.h"
#include "network/tcp/SocketsTcp.h"
#include "network/tests/ServeurTcpEssai.h"

namespace {

using namespace EssaisTcp;
using Mode = TypeModeDeconnexionApplicatif;

// --- Accepting ---------------------------------------------------------------------------

TEST_F(ServeurTcp, UneConnexionAccepteeEstEnregistreeEtNotee) {
  TPairEssai a, b;
  const int32_t id = Connecter(a);
  uint32_t numero = 0;
  TypeClientIP client;
  ASSERT_TRUE(S.LireConnexion(id, numero, client));
  EXPECT_EQ(client.Statut, TypeStatutConnection::NonAutorise);
  // A connection accepted on a socket is its own parent. One announced by a relay has the relay's
  // id here instead.
  EXPECT_EQ(client.IdentConnexionParent, id);
  EXPECT_TRUE(client.PointsBlackListageConnexionARecuperer);
  EXPECT_EQ(Points(), 25u);
  EXPECT_EQ(Connecter(b), id + 1);
  // The first number is 0 for a connection that came in directly; for one announced by a relay it
  // is the number the relay sent.
  EXPECT_EQ(Nouvelles.back(), std::make_pair(0, id + 1));
  a.Commande("fermer");
  EXPECT_TRUE(AttendreQue([&] { return !Existe(id); }));
  // Peer b is still connected, so the list must hold the id of a and nothing else.
  EXPECT_EQ(Deconnectes, std::vector<int32_t>{id});
}

TEST_F(ServeurTcp, RefuseeAvantLEnregistrementLaConnexionEstFermee) {
  // The ban is in place before the peer arrives, so the server closes the socket without a record,
  // a frame or a connection notice.
  Bannir();
  TPairEssai a;
  ASSERT_TRUE(a.Connecter(S.GetPortEcoute()));
  bool ferme = false;
  EXPECT_EQ(a.JusquaFin(ferme), QByteArray());
  EXPECT_TRUE(ferme);
  EXPECT_EQ(S.GetConnexions()->NombreArticles(), 0u);
  EXPECT_TRUE(Connectes.empty());
}

TEST_F(ServeurTcp, RefuseeApresLEnregistrementLaConnexionLitSaDeconnexion) {
  // This callback runs once the connection has its record but before it is announced. Banning from
  // inside it reaches that short interval, which a ban set from outside could not do reliably.
  S.DemandeCreationInfosDistant = [this](const sockaddr_in&) {
    Bannir();
    return true;
  };
  TPairEssai a;
  ASSERT_TRUE(a.Connecter(S.GetPortEcoute()));
  bool ferme = false;
  // Having a record, the connection gets an identifier, 1 for the first one, and so can be sent a
  // disconnection frame with cause 6 before the close. The ban set earlier gives no frame at all.
  EXPECT_EQ(a.JusquaFin(ferme), Deconnexion(1, 2, 6));
  EXPECT_TRUE(ferme);
  EXPECT_TRUE(Connectes.empty());
}

TEST_F(ServeurTcp, UnPortPrisDonneActivationImpossible) {
  TCommunicationTcpServeur autre;
  autre.AdresseLocale = QStringLiteral("127.0.0.1");
  // The fixture's server already listens on this port, so the second one cannot bind it. It must
  // throw and stay inactive.
  autre.Port = QString::number(S.GetPortEcoute());
  EXPECT_THROW(autre.Activer(true), EActivationImpossible);
  EXPECT_FALSE(autre.Actif());
  // A port may be given as text that is not a number; a name that cannot be resolved gives its own
  // exception, distinct from a port already taken.
  autre.Port = QStringLiteral("service-inconnu-kv");
  EXPECT_THROW(autre.Activer(true), EConversionPortImpossible);
}

// --- Host records --------------------------------------------------------------------------

struct TCasHote {
  // The 0 in TailleReponse selects the other half of the test: no answer is expected, but a
  // disconnection frame and a close.
  const char* Nom;
  int Taille;  // 53, 305 or 306
  TypeGenreProcess Genre;
  bool Filtrage;
  int TailleReponse;  // 0: disconnected with cause 7
};

class HotesTcp : public ServeurTcp, public testing::WithParamInterface<TCasHote> {};

// Builds the three record sizes. The short one is 1 + 32 + 4 + 16 = 53 bytes. The longer one has a
// 256-byte text in place of the 4 zero bytes, 305 in all, and the largest adds a product byte
// after the kind, 306.
QByteArray HoteClientEssai(int taille, TypeGenreProcess genre) {
  TEcrivain e;
  e.U8(uint8_t(genre));
  if (taille == 306) e.U8(uint8_t(TypeProduitBrenmoor::PBR_KV));
  e.ChaineAnsi("poste-7", 31);
  if (taille == 53) return e.Zeros(4).U32(1).U32(2).U32(3).U32(4).Octets;
  return e.ChaineAnsi("", 255).U32(1).U32(2).U32(3).U32(4).Octets;
}

TEST_P(HotesTcp, UnEnregistrementDHoteEstReponduSelonSaTaille) {
  // Set before the record is sent, as it decides whether the kind of program is looked at. It is
  // on in the relay case alone.
  B.SetFiltrageDesApplications(GetParam().Filtrage);
  TPairEssai a;
  const int32_t id = Connecter(a);
  const QByteArray hote = HoteClientEssai(GetParam().Taille, GetParam().Genre);
  // Guards the builder: a record of another size would make the server take another branch than
  // the one named by the case.
  ASSERT_EQ(hote.size(), GetParam().Taille);
  ASSERT_TRUE(a.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_HOST, id, 2, hote)));
  if (GetParam().TailleReponse == 0) {
    bool ferme = false;
    EXPECT_EQ(a.JusquaFin(ferme), Deconnexion(id, 2, 7));
    EXPECT_TRUE(ferme);
    return;
  }
  const TTrameLueEssai reponse = LireTrameEssai(a.LireTrame());
  ASSERT_TRUE(reponse.Valide);
  EXPECT_EQ(reponse.Code, CodesOrdres::CM_ENVOYER_HOST);
  EXPECT_EQ(reponse.Parametre.size(), GetParam().TailleReponse);
  // The kind and the host name must be read from the right offsets in all three layouts, although
  // the product byte shifts the name by one.
  EXPECT_EQ(S.GetGenreClient(id), GetParam().Genre);
  uint32_t numero = 0;
  TypeClientIP client;
  ASSERT_TRUE(S.LireConnexion(id, numero, client));
  EXPECT_EQ(client.Host, QStringLiteral("poste-7"));
}

// The answer's size follows the request's: 109 bytes for a record of 53, and 402 for both 305 and
// 306.
INSTANTIATE_TEST_SUITE_P(Tailles, HotesTcp,
                         testing::Values(TCasHote{"Ancien53", 53, TypeGenreProcess::GP_Serveur, false, 109},
                                         TCasHote{"Ancien305", 305, TypeGenreProcess::GP_Client, false, 402},
                                         TCasHote{"Actuel306", 306, TypeGenreProcess::GP_Client, false, 402},
                                         TCasHote{"GenreRefuse", 306, TypeGenreProcess::GP_Relais, true, 0}),
                         [](const testing::TestParamInfo<TCasHote>& cas) { return std::string(cas.param.Nom); });

// --- Channels ---------------------------------------------------------------------------------

TEST_F(ServeurTcp, LesCanauxChoisissentLeursConnexions) {
  TPairEssai pairs[4];
  int32_t ids[4];
  for (int i = 0; i < 4; ++i) ids[i] = Connecter(pairs[i]);
  // The four connections differ in what the channels look at: 0 is logged in with the published
  // base, 1 is logged in to consult, 2 has merely asked to modify and does not count as logged in,
  // 3 stays as accepted.
  Modifier(ids[0], [](TypeClientIP& c) {
    c.Statut = TypeStatutConnection::AutoriseModif;
    c.GenreBaseDemandee = TypeGenreBaseDemandee::GBD_BasePubliee;
  });
  Modifier(ids[1], [](TypeClientIP& c) { c.Statut = TypeStatutConnection::AutoriseConsult; });
  Modifier(ids[2], [](TypeClientIP& c) { c.Statut = TypeStatutConnection::DemandeModif; });
  struct TCas {
    TypeInfosEchange Canal;
    std::vector<int> Recoivent;  // indexes in `pairs`
  };
  using G = TypeGenreEchange;
  // The identifier matters for GE_Unique and the two "Sauf" kinds, where it names the one chosen
  // or left out. GE_Diffusion reaches nobody here, and the send still returns true.
  const TCas cas[] = {
      {{0, G::GE_TousConnectes}, {0, 1, 2, 3}},
      {{ids[2], G::GE_TousConnectesSauf}, {0, 1, 3}},
      {{0, G::GE_TousLogues}, {0, 1}},
      {{ids[1], G::GE_TousLoguesSauf}, {0}},
      {{0, G::GE_TousLoguesAvecBasePublieeDemandee}, {0}},
      {{ids[3], G::GE_Unique}, {3}},
      {{0, G::GE_Diffusion}, {}},
  };
  std::vector<QByteArray> attendus(4);
  for (std::size_t k = 0; k < std::size(cas); ++k) {
    // One letter per case, from a to g, so a wrong frame shows which channel let it through. Peer
    // 3, for instance, expects a, b and f.
    const QByteArray parametre(1, char('a' + k));
    ASSERT_TRUE(S.EnvoyerOrdre(cas[k].Canal, CodeEssaiTcp, 0, parametre));
    for (int i : cas[k].Recoivent)
      attendus[std::size_t(i)] +=
          TrameClaire(CodeEssaiTcp, cas[k].Canal.IdentConnexion, uint8_t(cas[k].Canal.Genre), parametre);
  }
  const QByteArray fin = TrameClaire(CodeEssaiTcp, 0, 0, "fin");
  // A closing frame to all: a frame that should not have reached a peer would come before it and
  // spoil the comparison, so no wait for silence is needed.
  S.EnvoyerOrdre({0, G::GE_TousConnectes}, CodeEssaiTcp, 0, "fin");
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(pairs[i].Lire(int(attendus[std::size_t(i)].size() + fin.size())), attendus[std::size_t(i)] + fin) << i;
}

TEST_F(ServeurTcp, UneDiffusionSeChiffreSousLaCleDeChaqueConnexion) {
  TPairEssai pairs[3];
  int32_t ids[3];
  const QString cles[3] = {CleEssaiTcp, QStringLiteral("une autre clé"), QString()};  // the last one in clear
  for (int i = 0; i < 3; ++i) {
    ids[i] = Connecter(pairs[i]);
    if (cles[i].isEmpty()) continue;
    // The emission direction alone is encrypted; what these peers would send is still read in
    // clear.
    Modifier(ids[i], [&](TypeClientIP& c) {
      c.InfosFluxDonnees[FluxEmission].Mode = TypeModeFlux::Chiffre;
      c.InfosFluxDonnees[FluxEmission].Cle = cles[i];
    });
  }
  const QByteArray parametre(3000, 'p');
  // Two broadcasts in a row check that a connection's second frame can be decrypted as well as its
  // first, and that they arrive in order.
  for (const char* fin : {"1", "2"})
    ASSERT_TRUE(S.EnvoyerOrdre({0, TypeGenreEchange::GE_TousConnectes}, CodeEssaiTcp, 0, parametre + fin));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    for (const char* fin : {"1", "2"}) {
      const QByteArray trame = pairs[i].LireTrame();
      ASSERT_GE(trame.size(), 2);
      // The second byte of a frame tells its form, 1 for clear and 2 for encrypted, so the same
      // broadcast leaves in two forms.
      EXPECT_EQ(uint8_t(trame[1]), cles[i].isEmpty() ? 1 : 2);
      const TTrameLueEssai lue = LireTrameEssai(trame, cles[i]);
      ASSERT_TRUE(lue.Valide);
      EXPECT_EQ(lue.Parametre, parametre + fin);
    }
  }
}

TEST_F(ServeurTcp, UnIntermediaireAnnonceSesConnexionsEtLesPorte) {
  TPairEssai relais, autre;
  const int32_t r = Connecter(relais), x = Connecter(autre);
  // The relay is given a key in both directions, so what the test sends for it must be encrypted
  // with chiffree and what it reads must be decrypted.
  Modifier(r, [](TypeClientIP& c) {
    c.Statut = TypeStatutConnection::AutoriseModif;
    c.GenreClient = TypeGenreProcess::GP_Relais;
    for (TypeInfosFlux& f : c.InfosFluxDonnees) {
      f.Mode = TypeModeFlux::Chiffre;
      f.Cle = CleEssaiTcp;
    }
  });
  auto chiffree = [](const QByteArray& trame) { return TrameChiffree(trame, CleEssaiTcp); };
  // A peer that is no intermediary announces nothing.
  ASSERT_TRUE(autre.Envoyer(TrameClaire(CodesOrdres::CM_DEMANDER_IDENT_CONNEXION, x, 2, TEcrivain().I32(5).Octets)));
  Synchroniser(autre, x);
  // Two notices for the two connections made above: the request from an ordinary peer added none.
  // The synchronisation before it makes sure the server has already read that request.
  EXPECT_TRUE(Nouvelles.size() == 2u);
  ASSERT_TRUE(relais.Envoyer(
      chiffree(TrameClaire(CodesOrdres::CM_DEMANDER_IDENT_CONNEXION, r, 2, TEcrivain().I32(77).Octets))));
  ASSERT_TRUE(AttendreQue([&] { return Nouvelles.size() == 3u; }));
  EXPECT_EQ(Nouvelles.back().first, 77);
  // The server gives the child an id of its own; the relay's 77 comes back beside it so that the
  // two can be matched.
  const int32_t fille = Nouvelles.back().second;
  uint32_t numero = 0;
  TypeClientIP client;
  ASSERT_TRUE(S.LireConnexion(fille, numero, client));
  EXPECT_EQ(client.IdentConnexionParent, r);
  // The child has no socket: what is sent to it must go out through its parent's.
  EXPECT_EQ(client.SocketClient, -1);
  // To the peer behind it: on the relay's socket, under the relay's key, named by its own identifier.
  S.EnvoyerOrdre(S.GetCanalUnique(fille), CodeEssaiTcp, 0, "xy");
  const QByteArray trame = relais.LireTrame();
  ASSERT_GE(trame.size(), 2);
  EXPECT_EQ(uint8_t(trame[1]), 2);
  const TTrameLueEssai lue = LireTrameEssai(trame, CleEssaiTcp);
  EXPECT_EQ(lue.Ident, fille);
  EXPECT_EQ(lue.Parametre, QByteArray("xy"));
  // The identifier a peer writes: the relay may name its child, no one else may name another.
  ASSERT_TRUE(relais.Envoyer(chiffree(TrameClaire(CodeEssaiTcp, fille, 2, "r1"))));
  ASSERT_TRUE(autre.Envoyer(TrameClaire(CodeEssaiTcp, r, 2, "x1")));
  ASSERT_TRUE(autre.Envoyer(TrameClaire(CodeEssaiTcp, fille, 2, "x2")));
  ASSERT_TRUE(AttendreQue([&] { return Recus.size() == 3u; }));
  // The three frames come from two sockets, so their order of arrival is not fixed. They are
  // looked up by their content instead.
  std::map<QByteArray, int32_t> agitAuNomDe;
  for (const TRecuTcp& recu : Recus) agitAuNomDe[recu.Parametre] = recu.Ident;
  EXPECT_EQ(agitAuNomDe["r1"], fille);
  // Peer x wrote the relay's id in one frame and the child's in the other. Both are counted as
  // coming from x, since the socket decides when the sender is not the parent of the id it names.
  EXPECT_EQ(agitAuNomDe["x1"], x);
  EXPECT_EQ(agitAuNomDe["x2"], x);
  // The relay gone, what was behind it goes too.
  relais.Commande("fermer");
  ASSERT_TRUE(AttendreQue([&] { return !Existe(r); }));
  // There is no wait here: the child must already be gone when the relay's record is.
  EXPECT_FALSE(Existe(fille));
}

TEST_F(ServeurTcp, BannieEnCoursDeRouteLaConnexionLitLaDureeDeSonBannissement) {
  B.SetDelaiSortieBlackList(Entite::EntiteIP, 0.25);
  TPairEssai a;
  const int32_t id = Connecter(a);
  // The server runs in the test's own process, so the descriptor kept in its record can be
  // questioned directly about its options.
  int fd = -1;
  {
    uint32_t numero = 0;
    TypeClientIP client;
    ASSERT_TRUE(S.LireConnexion(id, numero, client));
    fd = client.SocketClient;
  }
  int nodelay = 0;
  socklen_t taille = sizeof nodelay;
  ASSERT_EQ(::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nodelay, &taille), 0);
  EXPECT_EQ(nodelay, 1);
  // The ban falls on a connection already open. The next frame received makes the server look at
  // it again and close.
  Bannir();
  ASSERT_TRUE(a.Envoyer(TrameClaire(CodeEssaiTcp, id, 2, "apres")));
  bool ferme = false;
  const QByteArray recu = a.JusquaFin(ferme);
  EXPECT_TRUE(ferme);
  double duree = 0.25;
  // The parameter is 16 bytes: cause 8, seven zero bytes, then the length of the ban as a double
  // in the machine's byte order.
  QByteArray attendu = TEcrivain().U8(8).Zeros(7).Octets;
  attendu.append(reinterpret_cast<const char*>(&duree), 8);
  EXPECT_EQ(recu, TrameClaire(CodesOrdres::CM_DECONNEXION, id, 2, attendu));
  // The frame that led to the disconnection is not handed to the component.
  EXPECT_TRUE(Recus.empty());
}

TEST_F(ServeurTcp, LaConnexionDUnServeurDeDonneesLibereSonProfil) {
  std::vector<uint32_t> profils;
  S.SurDeconnexionServeurDonnees = [&](uint32_t profil) { profils.push_back(profil); };
  TPairEssai a;
  const int32_t id = Connecter(a);
  // The profile is released for a connection whose kind is GP_Serveur, and the callback receives
  // the number kept in its record, here 31.
  Modifier(id, [](TypeClientIP& c) {
    c.GenreClient = TypeGenreProcess::GP_Serveur;
    c.IdentProfilServeur = 31;
  });
  a.Commande("fermer");
  ASSERT_TRUE(AttendreQue([&] { return !Existe(id); }));
  EXPECT_EQ(profils, std::vector<uint32_t>{31});
}

TEST_F(ServeurTcp, EtatDesConnexionsLuEtEcrit) {
  TPairEssai a;
  const int32_t id = Connecter(a);
  Modifier(id, [](TypeClientIP& c) {
    c.GenreUtilisateur = 2;
    c.IdentUtilisateur = 40;
    c.Statut = TypeStatutConnection::AutoriseConsult;  // 2
  });
  // The third argument is a mask with one bit per status value. Status 2 is matched by 1 << 2,
  // which is 4.
  EXPECT_TRUE(S.EstUtilisateurConnecte(2, 40, 1u << 2));
  // Bits 0 and 6 leave out status 2, so the same user is not found although connected. The next
  // check has bits 0 to 15 set and fails on the user number instead.
  EXPECT_FALSE(S.EstUtilisateurConnecte(2, 40, 1u << 0 | 1u << 6));
  EXPECT_FALSE(S.EstUtilisateurConnecte(2, 41, 0xFFFF));
  S.SetBaseDemandee(id, TypeGenreBaseDemandee::GBD_BaseArchive, QStringLiteral("2025"));
  TypeInfosFluxDonnees flux;
  ASSERT_TRUE(S.GetInfosFluxDonnees(id, flux));
  EXPECT_EQ(flux[FluxEmission].Mode, TypeModeFlux::Clair);
  // The structure is a copy: changing it has no effect on the connection until SetInfosFluxDonnees
  // writes it back.
  flux[FluxEmission].Mode = TypeModeFlux::Chiffre;
  flux[FluxEmission].Cle = CleEssaiTcp;
  S.SetInfosFluxDonnees(id, flux);
  uint32_t numero = 0;
  TypeClientIP client;
  ASSERT_TRUE(S.LireConnexion(id, numero, client));
  EXPECT_EQ(client.GenreBaseDemandee, TypeGenreBaseDemandee::GBD_BaseArchive);
  EXPECT_EQ(client.StrBaseDemandee, QStringLiteral("2025"));
  // Its frames now leave encrypted under that key.
  S.EnvoyerOrdre(S.GetCanalUnique(id), CodeEssaiTcp, 0, "k");
  EXPECT_EQ(LireTrameEssai(a.LireTrame(), CleEssaiTcp).Parametre, QByteArray("k"));
  // An unknown identifier is reported by the result and does not throw.
  EXPECT_FALSE(S.GetInfosFluxDonnees(999, flux));
}

// --- Emission buffer ----------------------------------------------------------------------------

// Each peer reads the frames it expects, decrypted under its key and in
// their order; then nothing waits to leave for them.
void LireTramesAttendues(TCommunicationTcpServeur& serveur, std::vector<std::unique_ptr<TPairEssai>>& pairs,
                         const std::vector<int32_t>& ids, const std::vector<QString>& cles,
                         const std::vector<std::vector<QByteArray>>& attendus) {
  // A failed ASSERT leaves this helper and not the calling test, so keep the call at the end of a
  // test or check for failure after it.
  for (std::size_t i = 0; i < pairs.size(); ++i)
    for (const QByteArray& attendu : attendus[i]) {
      const TTrameLueEssai lue = LireTrameEssai(pairs[i]->LireTrame(), cles[i]);
      ASSERT_TRUE(lue.Valide) << "pair " << i;
      ASSERT_EQ(lue.Parametre, attendu) << "pair " << i;
    }
  // The count of waiting bytes can reach zero a little after the peer has read the last frame, so
  // it is waited for instead of being compared at once.
  EXPECT_TRUE(AttendreQue([&] {
    for (int32_t id : ids)
      if (serveur.TailleEnAttenteEmission(id) != 0) return false;
    return true;
  }));
}

// A write of many frames to several encrypted connections goes to the
// threads (or stays on the loop when two connections share a key): each
// peer reads its frames whole, decrypted and in their order.
class EcrituresTcp : public ServeurTcp, public testing::WithParamInterface<bool> {};

TEST_P(EcrituresTcp, UneGrandeEcritureArriveEntiereEtDansLOrdreAChaquePair) {
  const bool clesDistinctes = GetParam();
  constexpr int NombrePairs = 4, NombreTrames = 40;
  std::vector<std::unique_ptr<TPairEssai>> pairs;
  std::vector<int32_t> ids;
  std::vector<QString> cles;
  for (int i = 0; i < NombrePairs; ++i) {
    pairs.push_back(std::make_unique<TPairEssai>());
    ids.push_back(Connecter(*pairs.back()));
    // Keys of their own, or one key for all four: the two ways a write is carried out must give
    // the peers the same frames.
    cles.push_back(clesDistinctes ? CleEssaiTcp + QString::number(i) : CleEssaiTcp);
    ChiffrerEmission(ids.back(), cles.back());
  }
  // A peer outside the large write, written while it goes on.
  TPairEssai dehors;
  const int32_t idDehors = Connecter(dehors);
  // Keeps the outside peer from the broadcasts, so that the first frame it reads is the one
  // addressed to it after the large write.
  S.FiltreDiffusion = [idDehors](const TypeClientIP& c) { return c.IdentConnexion != idDehors; };
  std::vector<std::vector<QByteArray>> attendus(NombrePairs);
  for (int k = 0; k < NombreTrames; ++k) {
    const QByteArray commun = "tous " + QByteArray::number(k);
    S.EnvoyerOrdre(S.GetCanalTousConnectes(), CodeEssaiTcp, 0, commun);
    for (auto& a : attendus) a.push_back(commun);
    const int i = k % NombrePairs;
    // Broadcasts and single sends alternate, and the single ones grow by 50 bytes a turn, up to
    // 1,957. Each of the four peers gets 40 common frames and 10 of its own, of unequal sizes.
    const QByteArray propre = "seul " + QByteArray::number(k) + QByteArray(k * 50, char('a' + i));
    S.EnvoyerOrdre(S.GetCanalUnique(ids[i]), CodeEssaiTcp, 0, propre);
    attendus[i].push_back(propre);
  }
  // Starts the large write now, without waiting for the event loop. The filter is taken away after
  // it, once the broadcasts are queued.
  S.EcrireEnAttente();
  S.FiltreDiffusion = nullptr;
  S.EnvoyerOrdre(S.GetCanalUnique(idDehors), CodeEssaiTcp, 0, "dehors");
  // Sent to a connection that may still be busy with the large write: the frame must come after
  // all the earlier ones and must not overtake them.
  S.EnvoyerOrdre(S.GetCanalUnique(ids[0]), CodeEssaiTcp, 0, "ensuite");
  attendus[0].push_back("ensuite");
  S.EcrireEnAttente();
  // Read without a key, as this peer's connection stayed in clear.
  EXPECT_EQ(LireTrameEssai(dehors.LireTrame()).Parametre, QByteArray("dehors"));
  LireTramesAttendues(S, pairs, ids, cles, attendus);
}

// GoogleTest runs the suite with false and with true; true gives the keys that differ.
INSTANTIATE_TEST_SUITE_P(Cles, EcrituresTcp, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Distinctes" : "Partagee"; });


// Frames that cannot be deflated much, so that their encryption and send take a while.
QByteArray ParametreAleatoire(int taille, quint32 graine) {
  // A fixed seed gives the same bytes at each run, so a failure can be reproduced.
  QRandomGenerator g(graine);
  QByteArray p(taille, Qt::Uninitialized);
  for (char& c : p) c = char(g.bounded(256));
  return p;
}

// Writes handed to the threads turn after turn, each while the last ones
// are still being encrypted and sent (two of the connections sharing a
// key, so also a cipher): each peer reads its frames whole and in the
// order they were sent, whatever the number of threads.
class EcrivainsTcp : public ServeurTcp, public testing::WithParamInterface<int> {};

TEST_P(EcrivainsTcp, DesEcrituresQuiSeChevauchentGardentLOrdreDeChaquePair) {
  // Set before the first send, so that all the writes of the test use this number of threads.
  S.FilsEcriture = GetParam();
  constexpr int NombrePairs = 5, NombreTours = 24;
  std::vector<std::unique_ptr<TPairEssai>> pairs;
  std::vector<int32_t> ids;
  std::vector<QString> cles;
  for (int i = 0; i < NombrePairs; ++i) {
    pairs.push_back(std::make_unique<TPairEssai>());
    ids.push_back(Connecter(*pairs.back()));
    // With five peers the index stops at 3, so the keys end in 0, 1, 2, 3 and 3: the last two
    // connections share theirs.
    cles.push_back(CleEssaiTcp + QString::number(std::min(i, NombrePairs - 2)));
    ChiffrerEmission(ids.back(), cles.back());
  }
  std::vector<std::vector<QByteArray>> attendus(NombrePairs);
  for (int tour = 0; tour < NombreTours; ++tour) {
    const QByteArray commun = ParametreAleatoire(6000, quint32(tour)) + QByteArray::number(tour);
    ASSERT_TRUE(S.EnvoyerOrdre(S.GetCanalTousConnectes(), CodeEssaiTcp, 0, commun));
    for (auto& a : attendus) a.push_back(commun);
    // The single frames go round the peers. Over 24 turns, peers 0 to 3 get five each and peer 4
    // gets four.
    const int i = tour % NombrePairs;
    const QByteArray propre = "seul " + QByteArray::number(tour);
    ASSERT_TRUE(S.EnvoyerOrdre(S.GetCanalUnique(ids[std::size_t(i)]), CodeEssaiTcp, 0, propre));
    attendus[std::size_t(i)].push_back(propre);
    // Handed over now, while the last turn's writes may still go on.
    S.EcrireEnAttente();
    // The event loop runs on 8 turns of the 24. In the other turns, new writes are handed over
    // without the loop having had a chance to handle the end of the last ones.
    if (tour % 3 == 0) QCoreApplication::processEvents();
  }
  LireTramesAttendues(S, pairs, ids, cles, attendus);
}

// The value 0 covers writing without threads, 1 a single thread and 4 several at once; the
// expected frames are the same for the three.
INSTANTIATE_TEST_SUITE_P(Fils, EcrivainsTcp, testing::Values(0, 1, 4),
                         [](const testing::TestParamInfo<int>& i) { return "Fils" + std::to_string(i.param); });

// Connections that go while the threads encrypt and send their frames: one
// closed by the server (its write is waited for before its descriptor
// goes), one closed by its peer (its send fails on a thread, or its end is
// read first). The others read theirs whole, and a connection accepted
// after, which may get one of their descriptors, reads only its own.
TEST_F(ServeurTcp, UneConnexionQuiPartPendantSonEcritureNeDerangeNiLesAutresNiLaSuivante) {
  S.FilsEcriture = 3;
  TPairEssai fermeeParLeServeur, reste, fermeeParLePair;
  const int32_t idServeur = Connecter(fermeeParLeServeur), idReste = Connecter(reste),
                idPair = Connecter(fermeeParLePair);
  ChiffrerEmission(idServeur, CleEssaiTcp + "1");
  ChiffrerEmission(idReste, CleEssaiTcp + "2");
  ChiffrerEmission(idPair, CleEssaiTcp + "3");
  // The peer closes before anything is sent, so its connection is still in the server's list while
  // the frames are queued and can fail during the write.
  ASSERT_EQ(fermeeParLePair.Commande("fermer"), "ok");
  std::vector<QByteArray> envoyes;
  // Sixteen frames of 32,000 bytes make 512,000 bytes for each connection, enough for the writes
  // to last while the connections go.
  for (int k = 0; k < 16; ++k) {
    envoyes.push_back(ParametreAleatoire(32000, quint32(100 + k)));
    ASSERT_TRUE(S.EnvoyerOrdre(S.GetCanalTousConnectes(), CodeEssaiTcp, 0, envoyes.back()));
  }
  S.EcrireEnAttente();
  // Called right after the write is handed over, so a thread may still be using this connection's
  // descriptor. The record must be gone when the call returns.
  S.DeconnecterConnexion(idServeur, Mode::MDA_Aucun, 0);
  EXPECT_FALSE(Existe(idServeur));
  for (const QByteArray& attendu : envoyes) {
    const TTrameLueEssai lue = LireTrameEssai(reste.LireTrame(), CleEssaiTcp + "2");
    ASSERT_TRUE(lue.Valide);
    ASSERT_EQ(lue.Parametre, attendu);
  }
  ASSERT_TRUE(AttendreQue([&] { return !Existe(idPair); }));
  // The id is searched for, not compared with the whole list, because the connection closed by the
  // server may be in it too.
  EXPECT_TRUE(std::find(Deconnectes.begin(), Deconnectes.end(), idPair) != Deconnectes.end());
  bool ferme = false;
  // What this peer had time to receive varies from run to run, so its bytes are read and dropped;
  // the close is what counts.
  fermeeParLeServeur.JusquaFin(ferme);
  EXPECT_TRUE(ferme);

  // The system can give this connection a descriptor number that has just been freed. Reading "la
  // sienne" first, under its own key, shows that nothing left over from an earlier write reached
  // it.
  TPairEssai suivante;
  const int32_t idSuivante = Connecter(suivante);
  ChiffrerEmission(idSuivante, CleEssaiTcp + "4");
  ASSERT_TRUE(S.EnvoyerOrdre(S.GetCanalUnique(idSuivante), CodeEssaiTcp, 0, "la sienne"));
  ASSERT_TRUE(S.EnvoyerOrdre(S.GetCanalUnique(idReste), CodeEssaiTcp, 0, "la suite"));
  S.EcrireEnAttente();
  EXPECT_EQ(LireTrameEssai(suivante.LireTrame(), CleEssaiTcp + "4").Parametre, QByteArray("la sienne"));
  EXPECT_EQ(LireTrameEssai(reste.LireTrame(), CleEssaiTcp + "2").Parametre, QByteArray("la suite"));
  EXPECT_TRUE(AttendreQue([&] { return S.TailleEnAttenteEmission(idSuivante) == 0; }));
}

TEST_F(ServeurTcp, UnPairQuiNeLitPlusGardeSesOctetsDansLOrdreJusquaSonPlafond) {
  TPairEssai a;
  // The small buffer is asked for before the connection is made, so that the server's output backs
  // up sooner.
  ASSERT_EQ(a.Commande("tampon 4096"), "ok");
  const int32_t id = Connecter(a);
  QByteArray envoye;
  auto envoyer = [&] {
    QByteArray parametre(16384, Qt::Uninitialized);
    for (char& c : parametre) c = char(QRandomGenerator::global()->bounded(256));
    S.EnvoyerOrdre(S.GetCanalUnique(id), CodeEssaiTcp, 0, parametre);
    // The test builds the same frame with its own writer, so the bytes read at the end can be
    // compared as one whole, in order and without a gap.
    const QByteArray trame = TrameClaire(CodeEssaiTcp, id, 2, parametre);
    envoye += trame;
    return trame;
  };
  // Sends until bytes remain on the server's side, which means the system's buffers are full. The
  // bound of 400 frames, about 6.25 MiB, keeps the loop from running without end if that does not
  // happen.
  for (int i = 0; i < 400 && S.TailleEnAttenteEmission(id) == 0; ++i) {
    envoyer();
    for (int j = 0; j < 5; ++j) QCoreApplication::processEvents();
  }
  const int64_t enAttente = S.TailleEnAttenteEmission(id);
  ASSERT_GT(enAttente, 0);
  const QByteArray suivante = envoyer();
  // The peer is still not reading, so the whole new frame is added to the queue and nothing leaves
  // it.
  EXPECT_EQ(S.TailleEnAttenteEmission(id), enAttente + suivante.size());
  // Once the peer reads again it gets all that was sent, first from the system's buffers and then
  // from the server's queue.
  EXPECT_EQ(a.Lire(int(envoye.size())), envoye);
  ASSERT_TRUE(AttendreQue([&] { return S.TailleEnAttenteEmission(id) == 0; }));
  // Beyond the cap the connection goes.
  S.TailleMaxEmission = 100000;
  // The system's buffers are empty again and must fill before the queue grows. After that, seven
  // frames of 16,384 bytes pass the cap of 100,000, and the connection is dropped.
  for (int i = 0; i < 400 && Existe(id); ++i) {
    envoyer();
    QCoreApplication::processEvents();
  }
  EXPECT_FALSE(Existe(id));
  bool ferme = false;
  a.JusquaFin(ferme);
  EXPECT_TRUE(ferme);
  EXPECT_EQ(Deconnectes, std::vector<int32_t>{id});
}

// --- Bounds before login --------------------------------------------------------------------------

TEST_F(ServeurTcp, AvantLeLoginLesTramesSontPetites) {
  TPairEssai a;
  const int32_t id = Connecter(a);
  // The same frame is sent twice, before and after login, so that the status alone explains the
  // different result.
  const QByteArray grand(12000, 'g');
  ASSERT_TRUE(a.Envoyer(TrameClaire(CodeEssaiTcp, id, 2, grand)));
  Synchroniser(a, id);
  EXPECT_TRUE(Recus.empty());
  // The oversized frame is dropped with one report and the connection stays open, as the second
  // half of the test goes on using it.
  EXPECT_EQ(Rapports.size(), 1);
  Modifier(id, [](TypeClientIP& c) { c.Statut = TypeStatutConnection::AutoriseModif; });
  ASSERT_TRUE(a.Envoyer(TrameClaire(CodeEssaiTcp, id, 2, grand)));
  Synchroniser(a, id);
  ASSERT_EQ(Recus.size(), 1u);
  EXPECT_EQ(Recus[0].Parametre, grand);
}

TEST_F(ServeurTcp, AvantLeLoginLaReceptionEnAttenteEstBornee) {
  TPairEssai a;
  const int32_t id = Connecter(a);
  // A frame announcing 4 MiB, of which more than 1 MiB arrives.
  const QByteArray debut = TEcrivain().U8(1).U8(1).I32(4 << 20).Octets + QByteArray((1 << 20) + 4096, 'z');
  // The result is not checked: the server may close while the peer is still writing.
  a.Envoyer(debut);
  ASSERT_TRUE(AttendreQue([&] { return !Existe(id); }));
  bool ferme = false;
  a.JusquaFin(ferme);
  EXPECT_TRUE(ferme);
}

// --- Caps and deadline before login ------------------------------------------------------------------

// Raw connections to the server from addresses of the loopback range, each
// having sent one byte (the first of a frame), closed with the set.
class TConnexionsBrutes {
 public:
  explicit TConnexionsBrutes(uint16_t port) : FPort(port) {}
  ~TConnexionsBrutes() {
    for (int fd : FSockets) ::close(fd);
  }
  // The object owns its descriptors. A copy would close the same numbers a second time, perhaps
  // after they had been given to another socket.
  TConnexionsBrutes(const TConnexionsBrutes&) = delete;
  TConnexionsBrutes& operator=(const TConnexionsBrutes&) = delete;

  // The connection's index, -1 when it could not be made.
  int Ouvrir(const char* source) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in locale{};
    locale.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &locale.sin_addr);
    sockaddr_in serveur{};
    serveur.sin_family = AF_INET;
    serveur.sin_port = htons(FPort);
    ::inet_pton(AF_INET, "127.0.0.1", &serveur.sin_addr);
    // The bind comes first because it chooses the address the server will see; port 0 lets the
    // system pick a free one. If any of the three calls fails, the descriptor is closed here and
    // does not enter the list.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&locale), sizeof locale) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&serveur), sizeof serveur) != 0 || ::send(fd, "\x01", 1, 0) != 1) {
      ::close(fd);
      return -1;
    }
    FSockets.push_back(fd);
    return int(FSockets.size()) - 1;
  }
  // Whether the server closed that connection.
  bool Fermee(int index) const {
    char octet = 0;
    // The byte is peeked at without waiting, so the call can be repeated and takes nothing. A
    // result of 0 is an orderly close, EAGAIN means still open, and another error such as a reset
    // counts as closed. A byte waiting to be read counts as open.
    const ssize_t n = ::recv(FSockets[std::size_t(index)], &octet, 1, MSG_DONTWAIT | MSG_PEEK);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
  }

 private:
  uint16_t FPort;
  std::vector<int> FSockets;
};

class AvantLoginTcp : public ServeurTcp {
 protected:
  // Opens a connection and waits until the server has either recorded it (its id) or closed it (0).
  int32_t Ouvrir(TConnexionsBrutes& brutes, const char* source, int& index) {
    // Taken before connecting, so that a notice which arrives during the wait is known to be new.
    const std::size_t avant = Connectes.size();
    index = brutes.Ouvrir(source);
    EXPECT_GE(index, 0) << source;
    if (index < 0) return 0;
    // Both outcomes end the wait, so a refusal is seen as soon as the socket closes and not after
    // a timeout.
    EXPECT_TRUE(AttendreQue([&] { return Connectes.size() > avant || brutes.Fermee(index); })) << source;
    return Connectes.size() > avant ? Connectes.back() : 0;
  }
  int32_t Ouvrir(TConnexionsBrutes& brutes, const char* source) {
    int index = 0;
    return Ouvrir(brutes, source, index);
  }
  // Connection id (brutes index) outlives a tick delaiMs - 1 ms from now and is closed by the tick at delaiMs.
  void FermeeAuBoutDe(int64_t delaiMs, const TConnexionsBrutes& brutes, int index, int32_t id) {
    // Time is the test's own clock and the tick is called by hand, so the limit is exact: for
    // 2,000 ms the connection exists at 1,999 and is gone at 2,000. The clock must not have moved
    // since the delay began.
    Horloge.Avancer(delaiMs - 1);
    S.TraiterEcheances();
    EXPECT_TRUE(Existe(id));
    Horloge.Avancer(1);
    S.TraiterEcheances();
    EXPECT_FALSE(Existe(id));
    EXPECT_TRUE(AttendreQue([&] { return brutes.Fermee(index); }));
  }
};

TEST_F(AvantLoginTcp, PasseLePlafondLaNouvelleEstRefuseeJamaisUneLoguee) {
  // Two caps at once, 3 for an address and 5 in all, chosen so that each can be reached while the
  // other still has room.
  S.MaxAvantLoginParAdresse = 3;
  S.MaxAvantLogin = 5;
  TConnexionsBrutes brutes(S.GetPortEcoute());
  std::vector<int32_t> deux;
  for (int i = 0; i < 3; ++i) deux.push_back(Ouvrir(brutes, "127.0.0.2"));
  EXPECT_EQ(std::count(deux.begin(), deux.end(), 0), 0);
  EXPECT_EQ(Ouvrir(brutes, "127.0.0.2"), 0) << "the fourth of one address";
  EXPECT_NE(Ouvrir(brutes, "127.0.0.3"), 0);
  const int32_t cinquieme = Ouvrir(brutes, "127.0.0.3");
  EXPECT_NE(cinquieme, 0);
  EXPECT_EQ(Ouvrir(brutes, "127.0.0.4"), 0) << "the sixth in all";
  EXPECT_EQ(S.GetConnexions()->NombreArticles(), 5u);
  // A logged-in connection counts no more: its place goes to the next one.
  Modifier(deux[0], [](TypeClientIP& c) { c.Statut = TypeStatutConnection::AutoriseModif; });
  EXPECT_NE(Ouvrir(brutes, "127.0.0.2"), 0);
  EXPECT_EQ(Ouvrir(brutes, "127.0.0.4"), 0);
  EXPECT_TRUE(Existe(deux[0]));
  EXPECT_TRUE(Existe(deux[1]));
  EXPECT_TRUE(Existe(cinquieme));
  // Five that wait for their login and one logged in: the records may exceed the cap, which counts
  // the first kind alone.
  EXPECT_EQ(S.GetConnexions()->NombreArticles(), 6u);
}

struct TCasDelaiLogin {
  const char* Nom;
  int64_t DelaiMs;  // -1: the default
  int64_t Attendu;
};

class DelaiLoginTcp : public AvantLoginTcp, public testing::WithParamInterface<TCasDelaiLogin> {};

TEST_P(DelaiLoginTcp, SansLoginAvantLeDelaiLaConnexionEstFermee) {
  // With -1 the server's own value is left alone, so the case checks the default of 10,000 ms.
  if (GetParam().DelaiMs >= 0) S.DelaiLoginMs = GetParam().DelaiMs;
  TConnexionsBrutes brutes(S.GetPortEcoute());
  int index = 0;
  const int32_t attente = Ouvrir(brutes, "127.0.0.2", index);
  // Opened at the same clock time as the other, so the login alone explains why it outlives the
  // deadline.
  const int32_t loguee = Ouvrir(brutes, "127.0.0.2");
  ASSERT_NE(attente, 0);
  ASSERT_NE(loguee, 0);
  Modifier(loguee, [](TypeClientIP& c) { c.Statut = TypeStatutConnection::AutoriseConsult; });
  FermeeAuBoutDe(GetParam().Attendu, brutes, index, attente);
  EXPECT_TRUE(Existe(loguee));
}

// A connection whose login is lost later gets the whole deadline again from
// the last tick that saw it logged in, not from its acceptance.
TEST_F(AvantLoginTcp, UnLoginPerduRedonneToutLeDelai) {
  S.DelaiLoginMs = 2000;
  TConnexionsBrutes brutes(S.GetPortEcoute());
  int index = 0;
  const int32_t id = Ouvrir(brutes, "127.0.0.2", index);
  ASSERT_NE(id, 0);
  Modifier(id, [](TypeClientIP& c) { c.Statut = TypeStatutConnection::AutoriseModif; });
  Horloge.Avancer(30000);
  // This tick sees the connection logged in and moves the start of its delay to now. Without it
  // the delay would still count from the acceptance, 30,000 ms ago, and the first tick after the
  // login is lost would close it.
  S.TraiterEcheances();
  ASSERT_TRUE(Existe(id));
  Modifier(id, [](TypeClientIP& c) { c.Statut = TypeStatutConnection::NonAutorise; });
  FermeeAuBoutDe(2000, brutes, index, id);
}

INSTANTIATE_TEST_SUITE_P(Cas, DelaiLoginTcp,
                         testing::Values(TCasDelaiLogin{"ParDefautDixSecondes", -1, 10000},
                                         TCasDelaiLogin{"Regle", 2500, 2500}),
                         [](const testing::TestParamInfo<TCasDelaiLogin>& cas) { return std::string(cas.param.Nom); });

// 1,120 connections from four addresses that each send one byte and hold:
// a new client still gets in, a logged-in peer keeps its connection.
TEST_F(AvantLoginTcp, MilleCentVingtConnexionsMuettesNeFermentPasLaPorte) {
  // Both ends of the raw connections are in this process, so 1,120 of them take 2,240 descriptors,
  // more than the usual limit of 1,024.
  SocketsTcp::ReleverLimiteDescripteurs();
  B.SetLimiteBlackListage(Entite::EntiteIP, 1000000);  // the caps alone, not a ban
  TPairEssai logue;
  const int32_t idLogue = Connecter(logue);
  Modifier(idLogue, [](TypeClientIP& c) { c.Statut = TypeStatutConnection::AutoriseModif; });
  TConnexionsBrutes brutes(S.GetPortEcoute());
  const char* sources[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
  int ouvertes = 0;
  for (int i = 0; i < 1120; ++i) {
    // Taken in turn, each address makes 280 connections.
    ouvertes += brutes.Ouvrir(sources[i % 4]) >= 0;
    // Lets the server accept now and then; otherwise the connections would pile up in the
    // listening queue while this loop holds the thread.
    if (i % 64 == 63) QCoreApplication::processEvents();
  }
  // All the connects succeed, even those refused later: the system completes them before the
  // server accepts and decides.
  EXPECT_EQ(ouvertes, 1120);
  // Each of the four addresses keeps its full share, and the one more is the logged-in peer.
  const uint32_t plafond = 4 * TCommunicationTcpServeur::MaxAvantLoginParAdresseParDefaut + 1;
  ASSERT_TRUE(AttendreQue([&] { return S.GetConnexions()->NombreArticles() == plafond; }));
  TPairEssai nouveau;
  const int32_t idNouveau = Connecter(nouveau);
  EXPECT_TRUE(Existe(idNouveau));
  // A full exchange on the logged-in connection shows that it is still served, not merely still
  // recorded.
  Synchroniser(logue, idLogue);
  EXPECT_TRUE(Existe(idLogue));
}

// --- Inactivity -------------------------------------------------------------------------------------

struct TCasInactivite {
  // Deconnecte is the expected result; the switch matters for logged-in connections and not for
  // the others.
  const char* Nom;
  bool Logue;
  bool Interrupteur;
  bool Deconnecte;
};

class InactiviteTcp : public ServeurTcp, public testing::WithParamInterface<TCasInactivite> {};

TEST_P(InactiviteTcp, ApresCentVingtSecondesDeSilence) {
  TPairEssai a;
  const int32_t id = Connecter(a);
  if (GetParam().Logue) Modifier(id, [](TypeClientIP& c) { c.Statut = TypeStatutConnection::AutoriseModif; });
  S.DeconnecterClientsInactifs = GetParam().Interrupteur;
  S.DelaiLoginMs = 0;  // the inactivity alone
  Horloge.Avancer(60000);
  Synchroniser(a, id);  // a reception restarts the delay
  // By now 179,999 ms have passed since the connection but 119,999 since the last reception. The
  // connection is alive only because the exchange above restarted the delay.
  Horloge.Avancer(119999);
  S.TraiterEcheances();
  EXPECT_TRUE(Existe(id));
  Horloge.Avancer(1);
  S.TraiterEcheances();
  EXPECT_EQ(Existe(id), !GetParam().Deconnecte);
  if (GetParam().Deconnecte) {
    bool ferme = false;
    a.JusquaFin(ferme);
    EXPECT_TRUE(ferme);
  }
}

// A connection that is not logged in goes even with the switch off. The two logged-in cases differ
// by the switch alone.
INSTANTIATE_TEST_SUITE_P(Cas, InactiviteTcp,
                         testing::Values(TCasInactivite{"NonLogue", false, false, true},
                                         TCasInactivite{"LogueInterrupteurEteint", true, false, false},
                                         TCasInactivite{"LogueInterrupteurAllume", true, true, true}),
                         [](const testing::TestParamInfo<TCasInactivite>& cas) { return std::string(cas.param.Nom); });

// --- Servers to contact --------------------------------------------------------------------------------

TEST_F(ServeurTcp, UnServeurAContacterEstRetenteToutesLesDixSecondes) {
  int changements = 0;
  S.SurChangementClientsAContacter = [&] { ++changements; };
  TPairEssai serveur;
  // Listening on port 0 makes the system choose a free port. It is closed at once, so the port is
  // known and nothing answers there for the first attempt.
  const QString port = serveur.Commande("ecouter 0");
  ASSERT_EQ(serveur.Commande("fermer"), "ok");
  TypeClientAContacter contact;
  // The spaces around the address are deliberate: the contact must still succeed later.
  contact.Adresse = QStringLiteral(" 127.0.0.1 ");
  contact.Port = port;
  contact.Nom = QStringLiteral("essai");
  S.AjouterClientAContacter(contact);
  EXPECT_EQ(changements, 1);
  Horloge.Avancer(9999);
  S.TraiterEcheances();
  // Adding the server does not contact it at once: the first attempt waits for the full 10,000 ms.
  EXPECT_EQ(changements, 1);
  Horloge.Avancer(1);
  S.TraiterEcheances();  // refused: nothing listens
  // The failed attempt gives two more notices, from 1 to 3. The refusal comes back through the
  // event loop, hence the wait.
  ASSERT_TRUE(AttendreQue([&] { return changements == 3; }));
  const TypeClientAContacter echec = S.GetClientsAContacter().Lire(S.GetClientsAContacter().ListeNumerosArticles()[0]);
  // After the failure the entry is neither in progress nor linked to a connection, which leaves it
  // ready for the next attempt.
  EXPECT_FALSE(echec.CnxEnCours);
  EXPECT_EQ(echec.IdentConnexion, 0u);
  ASSERT_EQ(serveur.Commande("ecouter " + port), port);
  // The delay starts again after the failed attempt: nothing happens at 9,999 ms although the peer
  // now listens.
  Horloge.Avancer(9999);
  S.TraiterEcheances();
  EXPECT_EQ(changements, 3);
  Horloge.Avancer(1);
  S.TraiterEcheances();
  // The accept is asked for without waiting for its reply, because the server needs the event
  // loop, run by the wait below, to finish connecting. The reply is read afterwards.
  serveur.Demander("accepter");
  ASSERT_TRUE(AttendreQue([&] { return Connectes.size() == 1u; }));
  EXPECT_EQ(serveur.Reponse(), "ok");
  const TypeClientAContacter reussi = S.GetClientsAContacter().Lire(S.GetClientsAContacter().ListeNumerosArticles()[0]);
  // The entry now holds the connection's id, which ties it to the record in the server's list.
  EXPECT_EQ(reussi.IdentConnexion, uint32_t(Connectes[0]));
  EXPECT_FALSE(reussi.CnxEnCours);
  // Connected, it is not contacted again.
  Horloge.Avancer(10000);
  // Another full delay has passed. A second attempt would have added a connection, and the count
  // stays at 1.
  S.TraiterEcheances();
  EXPECT_EQ(S.GetConnexions()->NombreArticles(), 1u);
}

// --- Deactivation --------------------------------------------------------------------------------------------

TEST_F(ServeurTcp, DesactiverAvecUneCauseFaitLireLaDeconnexionAChacun) {
  TPairEssai pairs[3];
  for (TPairEssai& p : pairs) Connecter(p);
  ASSERT_TRUE(S.Desactiver(Mode::MDA_ArretFonctionServeur, false));
  for (TPairEssai& p : pairs) {
    bool ferme = false;
    // The frame carries identifier 0 and kind 0, the same for the three peers, where a single
    // disconnection carries the connection's own id. It must be read before the close.
    EXPECT_EQ(p.JusquaFin(ferme), Deconnexion(0, 0, 4));
    EXPECT_TRUE(ferme);
  }
  // The list itself is gone after deactivation, so code that runs later must test this pointer
  // before using it.
  EXPECT_EQ(S.GetConnexions(), nullptr);
}

TEST_F(ServeurTcp, DeconnecterSansCauseNEnvoieRien) {
  TPairEssai a;
  const int32_t id = Connecter(a);
  // MDA_Aucun means no announcement: the record goes during the call, and the peer sees its socket
  // close with no byte before it.
  S.DeconnecterConnexion(id, Mode::MDA_Aucun, 0);
  EXPECT_FALSE(Existe(id));
  bool ferme = false;
  EXPECT_EQ(a.JusquaFin(ferme), QByteArray());
  EXPECT_TRUE(ferme);
}

}  // namespace
