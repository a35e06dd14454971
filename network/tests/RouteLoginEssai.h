#pragma once
// A peer taken along the login road over a real connection: identification
// (the mask under the user's login), authentication (the challenge placed by
// the mask, the frame key read from the answer), login; then frames in the
// form its connection expects, and a barrier that tells what it received
// until the server has handled everything sent before.

#include <gtest/gtest.h>

#include <cstring>

#include "network/composant/BRServeur.h"
#include "network/ordres/CodesOrdres.h"
#include "network/tcp/CodageAleatoire.h"
#include "network/tests/EcrivainTrames.h"
#include "network/tests/PairEssai.h"

struct TIdentifiantsEssai {
  QString Login, MotDePasse;
  TypeLoginCrypte LoginCrypte() const {
    TypeLoginCrypte l;
    l.SetValeur(Login);
    return l;
  }
  TypeMotDePasseCrypte MotDePasseCrypte() const {
    TypeMotDePasseCrypte m;
    m.SetValeur(MotDePasse);
    return m;
  }
  // The cipher keyed by the four credentials of a client program.
  TChiffreurClientServeur Chiffreur() const {
    TypeLoginCrypte vide;
    vide.SetValeur(QString());
    TypeMotDePasseCrypte mdpVide;
    mdpVide.SetValeur(QString());
    return TChiffreurClientServeur(LoginCrypte(), MotDePasseCrypte(), vide, mdpVide);
  }
};

class TRouteLoginEssai {
 public:
  enum class TEtat { Connecte, Identifie, Authentifie, Logue };

  TRouteLoginEssai(TBRServeur& serveur, std::vector<int32_t>& connectes) : S(serveur), FConnectes(connectes) {}

  // A new connection of a client program (the pair's previous one closed).
  void Connecter() {
    if (Id) Pair.Commande(QStringLiteral("fermer"));
    const std::size_t avant = FConnectes.size();
    ASSERT_TRUE(Pair.Connecter(S.GetTransportTcp()->GetPortEcoute()));
    ASSERT_TRUE(AttendreQue([&] { return FConnectes.size() > avant; }));
    Id = FConnectes.back();
    Cle.clear();
    Challenge.clear();
    uint32_t numero = 0;
    TypeClientIP client;
    ASSERT_TRUE(S.GetTransportTcp()->LireConnexion(Id, numero, client));
    client.GenreClient = TypeGenreProcess::GP_Client;
    S.GetTransportTcp()->EcrireConnexion(numero, client);
  }
  void Identifier(const TIdentifiantsEssai& qui) {
    TypeLoginCrypte vide;
    vide.SetValeur(QString());
    const QByteArray demande =
        QByteArray(1, '\0') + TChiffreurClientServeur(qui.LoginCrypte(), vide).Chiffrer(Masque());
    Envoyer(CodesOrdres::CM_DEMANDER_IDENTIFICATION, demande);
    const TTrameLueEssai lue = LireTrameEssai(Pair.LireTrame(), Cle);
    ASSERT_EQ(lue.Code, CodesOrdres::CM_REPONDRE_IDENTIFICATION);
    ASSERT_EQ(uint8_t(lue.Parametre.at(80)), 0);
    ASSERT_TRUE(qui.Chiffreur().TryDechiffrer(lue.Parametre.mid(82), Challenge));
  }
  // The 48 bytes that answer the challenge.
  QByteArray ReponseAuChallenge() const {
    TypeOctets16 c{}, m{}, propre{};
    if (Challenge.size() >= 16) std::memcpy(c.data(), Challenge.constData(), 16);
    std::memcpy(m.data(), Masque().constData(), 16);
    propre.fill(0x5A);
    TypeOctets32 place{};
    DisperserOctets(c, m, place);
    return QByteArray(reinterpret_cast<const char*>(place.data()), 32) +
           QByteArray(reinterpret_cast<const char*>(propre.data()), 16);
  }
  void Authentifier(const TIdentifiantsEssai& qui) {
    Envoyer(CodesOrdres::CM_DEMANDER_AUTHENTIFICATION, qui.Chiffreur().Chiffrer(ReponseAuChallenge()));
    ASSERT_TRUE(LireAuthentification(qui));
  }
  // Reads the authentication answer; on success the frame key is taken.
  bool LireAuthentification(const TIdentifiantsEssai& qui) {
    const TTrameLueEssai lue = LireTrameEssai(Pair.LireTrame(), Cle);
    const int apresAutre = 44 + int(sizeof(TypeChaineCourte60)) + 2;
    if (lue.Code != CodesOrdres::CM_REPONDRE_AUTHENTIFICATION || lue.Parametre.size() < apresAutre + 4 ||
        lue.Parametre.at(0) != 0)
      return false;
    const int32_t tailleBloc =
        CodageOctets::LireLE<int32_t>(reinterpret_cast<const uint8_t*>(lue.Parametre.constData()) + apresAutre);
    QByteArray brute;
    if (!qui.Chiffreur().TryDechiffrer(lue.Parametre.mid(apresAutre + 4, tailleBloc), brute) ||
        brute.size() != qsizetype(sizeof(TypeChaineCourte60)))
      return false;
    TypeChaineCourte60 cle;
    std::memcpy(&cle, brute.constData(), sizeof cle);
    Cle = cle.Texte();
    CleBrute = brute;
    return true;
  }
  void Loguer() {
    Envoyer(CodesOrdres::CM_DEMANDER_LOGIN,
            TEcrivain().U32(0).U8(uint8_t(TypeStatutConnection::DemandeModif)).Zeros(3).Octets);
    const TTrameLueEssai lue = LireTrameEssai(Pair.LireTrame(), Cle);
    ASSERT_EQ(lue.Code, CodesOrdres::CM_REPONDRE_LOGIN);
    ASSERT_EQ(lue.Parametre.left(2), QByteArray::fromHex("0000"));
  }
  // A new connection taken up to `etat`.
  void Amener(TEtat etat, const TIdentifiantsEssai& qui) {
    Connecter();
    if (etat >= TEtat::Identifie) Identifier(qui);
    if (etat >= TEtat::Authentifie) Authentifier(qui);
    if (etat >= TEtat::Logue) Loguer();
  }

  // Whether the server reads this connection's frames encrypted.
  bool Chiffree() const {
    uint32_t numero = 0;
    TypeClientIP client;
    return S.GetTransportTcp()->LireConnexion(Id, numero, client) &&
           client.InfosFluxDonnees[FluxReception].Mode == TypeModeFlux::Chiffre;
  }
  QByteArray Trame(uint32_t code, int32_t ident, TypeGenreEchange genre, const QByteArray& parametre,
                   bool chiffree) const {
    const QByteArray claire = TrameClaire(code, ident, uint8_t(genre), parametre);
    return chiffree ? TrameChiffree(claire, Cle.isEmpty() ? QStringLiteral("sans clé") : Cle) : claire;
  }
  // In the form the connection expects, naming itself.
  void Envoyer(uint32_t code, const QByteArray& parametre) {
    ASSERT_TRUE(Pair.Envoyer(Trame(code, Id, TypeGenreEchange::GE_Unique, parametre, Chiffree())));
  }
  // Asks the server's host record and reads until it came (after
  // `reponsesHoteAttendues` host records answering what was sent before):
  // the other frames received meanwhile, decoded.
  std::vector<TTrameLueEssai> Barriere(int reponsesHoteAttendues = 0) {
    std::vector<TTrameLueEssai> recues;
    if (!Pair.Envoyer(Trame(CodesOrdres::CM_DEMANDER_HOST, Id, TypeGenreEchange::GE_Unique, {}, Chiffree())))
      return recues;
    int hotes = 0;
    while (hotes <= reponsesHoteAttendues) {
      const QByteArray trame = Pair.LireTrame();
      if (trame.isEmpty()) break;
      const TTrameLueEssai lue = LireTrameEssai(trame, Cle);
      if (lue.Code == CodesOrdres::CM_ENVOYER_HOST && ++hotes > reponsesHoteAttendues) break;
      if (lue.Code != CodesOrdres::CM_ENVOYER_HOST) recues.push_back(lue);
    }
    return recues;
  }
  static QByteArray Masque() { return QByteArray::fromHex("0f1e2d3c4b5a69788796a5b4c3d2e1f0"); }

  TBRServeur& S;
  TPairEssai Pair;
  int32_t Id = 0;
  QString Cle;
  QByteArray CleBrute;
  QByteArray Challenge;

 private:
  std::vector<int32_t>& FConnectes;
};
