/*
 * Runs a real TCP server for each test and stores what its callbacks report in vectors that the
 * tests wait on and compare. SetUp wires the blacklist, the callbacks and the test order before it
 * activates the server, so nothing arrives unrecorded. Connecter then opens a peer and returns the
 * identifier that the connection callback stored, which the other helpers take to read or change
 * that connection's record. Those changes follow one pattern: read a copy, alter it, write it
 * back.
 */
#pragma once
// The fixture of the TCP server tests: a server on 127.0.0.1 (port 0) with a
// blacklist, a manual clock and a test order that records what it receives.

#include <gtest/gtest.h>

#include "foundation/dates/Horloge.h"
#include "foundation/tests/OutilsEssais.h"
#include "network/adresses/IPAddress.h"
#include "network/ordres/CodesOrdres.h"
#include "network/securite/BlackListageClientServeur.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "network/tests/EcrivainTrames.h"
#include "network/tests/PairEssai.h"

// Connects the peer to the server and gives its connection's id, as the
// server's SurConnexion records it in `connectes`; `changer`, when given,
// then sets the connection's client record (kind, status, user).
inline int32_t ConnecterPairEssai(TCommunicationTcpServeur& serveur, const std::vector<int32_t>& connectes,
                                  TPairEssai& pair, const std::function<void(TypeClientIP&)>& changer = {}) {
  // The wait is for growth, not for a non-empty list, so it also works with peers already
  // connected: with 2 identifiers recorded it waits for a third, which back() then gives. Connect
  // peers one at a time.
  const std::size_t avant = connectes.size();
  EXPECT_TRUE(pair.Connecter(serveur.GetPortEcoute()));
  EXPECT_TRUE(AttendreQue([&] { return connectes.size() > avant; }));
  // EXPECT does not stop the helper, so back() must be guarded against an empty list; the
  // identifier is then 0.
  const int32_t id = connectes.empty() ? 0 : connectes.back();
  if (changer) {
    uint32_t numero = 0;
    TypeClientIP client;
    EXPECT_TRUE(serveur.LireConnexion(id, numero, client));
    changer(client);
    serveur.EcrireConnexion(numero, client);
  }
  return id;
}

namespace EssaisTcp {

using Mode = TypeModeDeconnexionApplicatif;
using Entite = TypeGenreEntiteABlacklister;
inline constexpr uint32_t CodeEssaiTcp = 0x00990002;
inline const QString CleEssaiTcp = QStringLiteral("clé du relais");

// One received test order: the connection and kind come from the channel, the bytes from the
// order's parameter.
struct TRecuTcp {
  int32_t Ident;
  uint8_t Genre;
  QByteArray Parametre;
};

class ServeurTcp : public testing::Test {
 protected:
  // The application is shared by the whole suite and released after its last test, while the
  // server and its vectors are new for each test.
  static void SetUpTestSuite() { Qt = CreerApplicationQtEssai<QCoreApplication>(); }
  static void TearDownTestSuite() { Qt.reset(); }
  void SetUp() override {
    DefinirHorloge(&Horloge);
    B.SetLimiteBlackListage(Entite::EntiteIP, 300);
    B.SetLimiteBlackListage(Entite::EntiteMachine, 300);
    B.DeclarerEvenement("Connexion", false, true, 25, 0);
    B.DeclarerEvenement("EchangeDonnées", true, true, 100, 0);
    B.DeclarerEvenement("IdentificationMachine", true, false, 20, 0);
    B.DeclarerEvenement("Essai", false, true, 1000, 0);
    // The server keeps only the address of B. B is declared before S, so it is destroyed after it.
    S.BlackListage = &B;
    S.AdresseLocale = QStringLiteral("127.0.0.1");
    S.SurConnexion = [this](TCommunicationTcpServeur*, int32_t id) { Connectes.push_back(id); };
    S.SurDeconnexion = [this](TCommunicationTcpServeur*, int32_t id, int32_t) { Deconnectes.push_back(id); };
    S.SurNouvelleConnexion = [this](int32_t donne, int32_t id) { Nouvelles.emplace_back(donne, id); };
    S.SurEchangeErrone = [this](const sockaddr_in&, const QString&, const QString& raison) { Rapports << raison; };
    // The bounds accept a parameter from 0 to 1,048,576 bytes, so tests can send an empty order as
    // well as a large one.
    S.DeclarerOrdre(CodeEssaiTcp, "ESSAI_TCP", 0, 1 << 20,
                    [this](const sockaddr_in&, const TypeInfosEchange& canal, uint32_t, const void* p, uint32_t n) {
                      // QByteArray copies the bytes, so the record stays valid after the handler
                      // returns, whatever becomes of the buffer behind p.
                      Recus.push_back({canal.IdentConnexion, uint8_t(canal.Genre),
                                       QByteArray(static_cast<const char*>(p), qsizetype(n))});
                      return true;
                    });
    ASSERT_TRUE(S.Activer(true));
  }
  void TearDown() override {
    // Stops the server while the vectors still exist: they are declared after S and are destroyed
    // first.
    S.Desactiver(Mode::MDA_Aucun, true);
    DefinirHorloge(nullptr);
  }
  int32_t Connecter(TPairEssai& pair) { return ConnecterPairEssai(S, Connectes, pair); }
  // A failed ASSERT returns from this helper only; the calling test goes on with the failure
  // recorded.
  void Modifier(int32_t id, const std::function<void(TypeClientIP&)>& changer) {
    uint32_t numero = 0;
    TypeClientIP client;
    ASSERT_TRUE(S.LireConnexion(id, numero, client));
    changer(client);
    S.EcrireConnexion(numero, client);
  }
  // The connection's frames leave encrypted under that key.
  void ChiffrerEmission(int32_t id, const QString& cle) {
    // The setter takes both directions at once, so the current pair is read first; changing only
    // the emission entry leaves reception as it was.
    TypeInfosFluxDonnees flux;
    ASSERT_TRUE(S.GetInfosFluxDonnees(id, flux));
    flux[FluxEmission].Mode = TypeModeFlux::Chiffre;
    flux[FluxEmission].Cle = cle;
    S.SetInfosFluxDonnees(id, flux);
  }
  bool Existe(int32_t id) const {
    uint32_t numero = 0;
    TypeClientIP client;
    return S.LireConnexion(id, numero, client);
  }
  // "Essai" is declared with 1000 in SetUp, against a limit of 300 for an address.
  void Bannir() { B.EnregistrerResultatEvenement("Essai", "127.0.0.1", "", true, "essai"); }
  uint32_t Points() const {
    TypeBlackListageCSIP f;
    // 9999 stands for a missing record, so that an unknown address is not mistaken for one with 0
    // points.
    return B.TableIP().Lire(B.TableIP().Chercher(DecomposerAdresseIP("127.0.0.1"), ""), f) ? f.PointBlackList : 9999;
  }
  // Waits until the server has read everything the peer sent before (an order it handles).
  void Synchroniser(TPairEssai& pair, int32_t id) {
    const std::size_t avant = Recus.size();
    ASSERT_TRUE(pair.Envoyer(TrameClaire(CodeEssaiTcp, id, 2, "sync")));
    ASSERT_TRUE(AttendreQue([&] { return Recus.size() > avant; }));
    // Removes the "sync" order itself, so that tests comparing Recus find only the orders they
    // sent.
    Recus.pop_back();
  }
  static QByteArray Deconnexion(int32_t ident, uint8_t genre, uint8_t cause) {
    // The parameter is 16 bytes: the cause, then 15 zeros.
    return TrameClaire(CodesOrdres::CM_DECONNEXION, ident, genre, TEcrivain().U8(cause).Zeros(15).Octets);
  }

  static inline std::unique_ptr<QCoreApplication> Qt;
  THorlogeManuelle Horloge;
  TClassBlackListageClientServeur B;
  TCommunicationTcpServeur S;
  std::vector<int32_t> Connectes, Deconnectes;
  std::vector<std::pair<int32_t, int32_t>> Nouvelles;
  std::vector<TRecuTcp> Recus;
  QStringList Rapports;
};

}  // namespace EssaisTcp
