/*
 * Checks which connections an order reaches, and what happens when it cannot be delivered or
 * answered, by running orders against an in-memory transport. The fixture fills the transport with
 * three connections and activates it; an order then goes from its interlocutor through a
 * communicating object to the transport, whose kept frames the tests count or decode. Separate
 * tests outside the fixture cover the exception an order carries, the publisher's event names and
 * subscriptions, and the lookup of a server.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "foundation/dates/Horloge.h"
#include "foundation/tests/OutilsEssais.h"

#include "foundation/noyau/ObjetPossede.h"
#include "network/interlocuteurs/CommuniquantTransport.h"
#include "network/interlocuteurs/InterlocuteursReseau.h"
#include "network/interlocuteurs/PublisherClientServeur.h"
#include "network/interlocuteurs/Serveur.h"
#include "network/ordres/CodesOrdres.h"
#include "network/tests/TransportMemoire.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/ordres/CommandesReseau.h"
#include "serialisation/ordres/EnregistrementOrdres.h"
#include "serialisation/ordres/ProxiesServices.h"

namespace {

class Interlocuteurs : public testing::Test {
 protected:
  void SetUp() override {
    // The order classes are registered before any order is built; the test that does without this
    // fixture makes the same call itself.
    EnregistrerClassesOrdres();
    // The two flags set the connections apart: the cases below expect 0x40 to reach 1 and 2, whose
    // first flag is true, and 0x80 to reach 1 alone, which has both.
    T.Ajouter(1, true, true);
    T.Ajouter(2, true, false);
    T.Ajouter(3, false, false);
    T.Activer(true);
  }
  // Sends a carried-exception order with `drapeaux`; the connections that got a 0x70003 frame.
  std::vector<int32_t> Diffuser(uint32_t drapeaux, IPtr<IResultat>& resultat) {
    IPtr<ICommuniquantReseau> communiquant(Creer<TCommuniquantTransport>(T, TypeDestinataires::Genre, 8));
    IPtr<IInterlocuteur> diffusion = CreerInterlocuteurDiffusionTcp(8, communiquant.get(), nullptr);
    TObjetPossede<TOrdreDeclencherException> ordre =
        CreerPossede<TOrdreDeclencherException>(nullptr, Exception(QStringLiteral("boum")));
    ordre->SetInterlocuteur(diffusion.get());
    ordre->Executer(TComportementAsynchrone::Classe(), drapeaux, resultat);
    std::vector<int32_t> atteintes;
    for (auto& [id, c] : T.Connexions()) {
      for (const QByteArray& trame : c.Envoyes) {
        // The first six bytes belong to the outer frame, so decoding starts after them.
        const TypeTrameInterne interne = DecoderTrameClaire(trame.mid(6), 1 << 20);
        EXPECT_EQ(interne.Code, CodesOrdres::CM_ENVOYER_OrdreReseau);
        TypeEnvoiOrdreReseau envoi;
        EXPECT_TRUE(
            TypeEnvoiOrdreReseau::Lire(interne.Parametre.constData(), uint32_t(interne.Parametre.size()), envoi));
        // Upper-casing makes the check independent of the letter case in which the class name
        // travels.
        EXPECT_EQ(envoi.NomClasse.Texte().toUpper(), "TORDREDECLENCHEREXCEPTION");
        EXPECT_EQ(envoi.IdentInterlocuteur, 8u);
        // The identifier is added once per frame, so a connection served twice would appear twice
        // and fail the comparison.
        atteintes.push_back(id);
      }
      // Emptied so that the next call on the same fixture counts its own frames and not those of
      // earlier flags.
      c.Envoyes.clear();
    }
    return atteintes;
  }
  TTransportMemoire T;
};

// Combined flags do not simply narrow the choice: 0x80 alone reaches connection 1, but 0xC0, which
// adds 0x40, reaches 1 and 2 just as 0x40 does. With 0x20 present or no flag at all, the three
// connections are reached.
TEST_F(Interlocuteurs, LesDrapeauxChoisissentLesConnexions) {
  const struct {
    uint32_t Drapeaux;
    std::vector<int32_t> Atteintes;
  } cas[] = {
      {0x60, {1, 2, 3}}, {0x20, {1, 2, 3}}, {0xC0, {1, 2}}, {0x40, {1, 2}}, {0x80, {1}}, {0x00, {1, 2, 3}},
  };
  for (const auto& c : cas) {
    IPtr<IResultat> r;
    EXPECT_EQ(Diffuser(c.Drapeaux, r), c.Atteintes) << std::hex << c.Drapeaux;
    EXPECT_EQ(GetCanalDiffusionTcp(c.Drapeaux).IdentConnexion, 0);
  }
  EXPECT_EQ(GetCanalDiffusionTcp(0x60).Genre, TypeGenreEchange::GE_TousConnectes);
  EXPECT_EQ(GetCanalDiffusionTcp(0xC0).Genre, TypeGenreEchange::GE_TousLogues);
  EXPECT_EQ(GetCanalDiffusionTcp(0x80).Genre, TypeGenreEchange::GE_TousLoguesAvecBasePublieeDemandee);
}

TEST_F(Interlocuteurs, UnTransportArreteDonneConnexionClose) {
  // SetUp has already activated the transport, so it is stopped here before the order runs. The
  // failure is expected in the result object, not as an exception.
  T.Desactiver(TypeModeDeconnexionApplicatif::MDA_Aucun, true);
  IPtr<IResultat> r;
  EXPECT_TRUE(Diffuser(0x20, r).empty());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), "Tentative d'envoi sur connexion close");
}

TEST_F(Interlocuteurs, LInterlocuteurUniqueEnvoieASaConnexion) {
  IPtr<ICommuniquantReseau> communiquant(Creer<TCommuniquantTransport>(T, TypeDestinataires::Connexion, 9));
  IPtr<IInterlocuteur> unique = CreerInterlocuteurClientUnique(9, communiquant.get(), TypeDefinitionProtocole::TCP, 2);
  auto* u = dynamic_cast<TInterlocuteurClientUnique*>(unique.get());
  ASSERT_TRUE(u);
  // The flag 0x20 means a broadcast in Diffuser, yet here the channel stays on connection 2,
  // because this interlocutor is bound to one connection.
  EXPECT_EQ(u->GetCanal(0x20), (TypeInfosEchange{2, TypeGenreEchange::GE_Unique}));
  TObjetPossede<TOrdreDeclencherException> ordre =
      CreerPossede<TOrdreDeclencherException>(nullptr, Exception(QStringLiteral("boum")));
  ordre->SetInterlocuteur(unique.get());
  IPtr<IResultat> r;
  ordre->Executer(TComportementAsynchrone::Classe(), 0x20, r);
  EXPECT_TRUE(T.Connexion(1).Envoyes.empty());
  EXPECT_EQ(T.Connexion(2).Envoyes.size(), 1u);
  EXPECT_TRUE(T.Connexion(3).Envoyes.empty());
}

// Answers carry no request identifier: a connection that let a synchronous wait run out is abandoned.
TEST_F(Interlocuteurs, UneAttenteSynchroneEpuiseeAbandonneLaConnexion) {
  // Qt timers need an application object, so it is created before singleShot is called.
  std::unique_ptr<QCoreApplication> qt = CreerApplicationQtEssai<QCoreApplication>();
  THorlogeManuelle horloge;
  DefinirHorloge(&horloge);
  IPtr<ICommuniquantReseau> communiquant(Creer<TCommuniquantTransport>(T, TypeDestinataires::Connexion, 9));
  IPtr<IInterlocuteur> unique = CreerInterlocuteurClientUnique(9, communiquant.get(), TypeDefinitionProtocole::TCP, 2);
  TObjetPossede<TOrdreDeclencherException> ordre =
      CreerPossede<TOrdreDeclencherException>(nullptr, Exception(QStringLiteral("boum")));
  ordre->SetInterlocuteur(unique.get());
  // Posted before Executer because that call blocks. The timer fires once the wait processes
  // events and moves the manual clock by the whole default delay, so the timeout comes without
  // real waiting.
  QTimer::singleShot(0, [&] { horloge.Avancer(TCommuniquantOrdres::DelaiMaxReponseParDefautMs); });
  IPtr<IResultat> r;
  EXPECT_ANY_THROW(ordre->Executer(TComportementSynchrone::Classe(), 0x20, r));
  // The order did leave, so the exception comes from the missing answer and not from a failed
  // send.
  EXPECT_EQ(T.Connexion(2).Envoyes.size(), 1u);
  EXPECT_EQ(T.Abandonnees, std::vector<int32_t>{2});
  // The clock is a local variable, so the global pointer must be cleared before it goes out of
  // scope. The checks above are EXPECT, which lets a failing test still get here.
  DefinirHorloge(nullptr);
}

// The order is given a plain Exception but reports a serialisable class, with the message text
// kept.
TEST(OrdreDeclencherException, UneExceptionOrdinaireVoyageCommeSerialisable) {
  EnregistrerClassesOrdres();
  TObjetPossede<TOrdreDeclencherException> ordre =
      CreerPossede<TOrdreDeclencherException>(nullptr, Exception(QStringLiteral("message d'origine")));
  ASSERT_TRUE(ordre->ExceptionPortee());
  EXPECT_STREQ(ordre->ExceptionPortee()->ClassName(), "EExceptionSerialisable");
  EXPECT_EQ(ordre->ExceptionPortee()->Message(), "message d'origine");
}

TEST(PublisherClientServeur, NomsEtNotifications) {
  EXPECT_EQ(TPublisherClientServeur::QuelEvenementClientServeur("ECS_OnChangementStatut"),
            int(TypeEvenementClientServeur::ECS_OnChangementStatut));
  EXPECT_EQ(TPublisherClientServeur::QuelEvenementClientServeur("ECS_OnChangementClientsAContacter"), 10);
  // An unknown name and an empty one both give -1, which no valid event may therefore use.
  EXPECT_EQ(TPublisherClientServeur::QuelEvenementClientServeur("ECS_Inconnu"), -1);
  EXPECT_EQ(TPublisherClientServeur::QuelEvenementClientServeur(""), -1);
  TPublisherClientServeur p;
  QStringList vus;
  p.Abonner({"ECS_OnChangementStatut"},
            [&](const QStringList& c, const QVariant& a) { vus << "statut:" + c.join('.') + a.toString(); });
  // An empty path subscribes at the root, which also hears events that have their own subscriber.
  p.Abonner({}, [&](const QStringList& c, const QVariant&) { vus << "racine:" + c.join('.'); });
  p.NotifierEvenementClientServeur(TypeEvenementClientServeur::ECS_OnChangementStatut, 5);
  p.NotifierEvenementClientServeur(TypeEvenementClientServeur::ECS_OnErreurSocketTCP);
  // The order matters: for the first event the specific subscriber is called before the root, and
  // the second event reaches the root alone. The trailing 5 is the notification's argument turned
  // into text.
  EXPECT_EQ(vus, (QStringList{"statut:ECS_OnChangementStatut5", "racine:ECS_OnChangementStatut",
                              "racine:ECS_OnErreurSocketTCP"}));
}

TEST(Serveur, AbsentDuRegistre) { EXPECT_FALSE(GetServeur()); }

}  // namespace
