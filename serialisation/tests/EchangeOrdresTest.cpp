// Two peers exchanging orders over a real socket pair, with a small frame of
// the tests' own (code, connection, length, bytes): synchronous answers,
// asynchronous commands, far-side exceptions, the allow-list, the bounded wait.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstring>

#include "OrdresEssai.h"
#include "foundation/dates/Horloge.h"
#include "foundation/tests/OutilsEssais.h"
#include "serialisation/ordres/InterlocuteurReseau.h"

namespace {

// One end of the pair. Muet: requests are dropped unread.
class TTransportEssai : public TCommuniquantOrdres {
 public:
  // Reading is driven by the notifier, so nothing is received unless an event loop runs in this
  // thread.
  explicit TTransportEssai(int fd) : FFd(fd), FNotificateur(fd, QSocketNotifier::Read) {
    QObject::connect(&FNotificateur, &QSocketNotifier::activated, [this] { Lire(); });
  }
  ~TTransportEssai() override { Fermer(); }

  bool EstConnecte() override { return FFd >= 0; }
  // May be called more than once: by a test, by Lire when the peer goes away, and by the
  // destructor. The notifier is disabled first so that it does not watch a closed descriptor, and
  // -1 then marks the end as closed.
  void Fermer() {
    if (FFd < 0) return;
    FNotificateur.setEnabled(false);
    ::close(FFd);
    FFd = -1;
  }
  bool Muet = false;
  int ReponsesEnvoyees = 0;

 protected:
  void EnvoyerTrame(uint32_t code, uint32_t connexion, const QByteArray& contenu) override {
    if (code == CM_REPONDRE_OrdreReseau) ++ReponsesEnvoyees;
    // The three words go out in the machine's own byte order, which suffices because both ends
    // live in this process.
    const uint32_t entete[3] = {code, connexion, uint32_t(contenu.size())};
    QByteArray trame(reinterpret_cast<const char*>(entete), sizeof entete);
    trame += contenu;
    qsizetype ecrit = 0;
    // A stream socket may take only part of the frame, so writing resumes where it stopped.
    while (ecrit < trame.size()) {
      const ssize_t n = ::write(FFd, trame.constData() + ecrit, size_t(trame.size() - ecrit));
      if (n <= 0) throw Exception(QStringLiteral("écriture refusée"));
      ecrit += n;
    }
  }

 private:
  // A read may bring part of a frame or several at once, so the bytes gather in FRecu and complete
  // frames are cut from its front.
  void Lire() {
    char tampon[4096];
    const ssize_t n = ::read(FFd, tampon, sizeof tampon);
    // Zero means that the peer has closed, a negative value that the read failed; both are
    // reported as a lost connection.
    if (n <= 0) {
      Fermer();
      SignalerPerteConnexion();
      return;
    }
    FRecu.append(tampon, n);
    while (FRecu.size() >= 12) {
      uint32_t entete[3];
      std::memcpy(entete, FRecu.constData(), sizeof entete);
      // The rest has not come yet. With a length of 20, for instance, 32 bytes are needed, and the
      // header stays in the buffer for the next call.
      if (FRecu.size() < 12 + qsizetype(entete[2])) return;
      const QByteArray contenu = FRecu.mid(12, entete[2]);
      // The frame is removed before it is handled, so a nested read during the handling starts at
      // the next frame.
      FRecu.remove(0, 12 + qsizetype(entete[2]));
      // Only requests are dropped; answers still get through to a mute end.
      if (Muet && entete[0] == CM_ENVOYER_OrdreReseau) continue;
      RecevoirTrame(entete[0], entete[1], contenu);
    }
  }

  int FFd;
  QSocketNotifier FNotificateur;
  QByteArray FRecu;
};

constexpr uint8_t GenreServeur = 3;

class EchangeOrdres : public ::testing::Test {
 protected:
  // The application must exist before the transports, whose notifiers need Qt's event handling. A
  // and B are the two ends of the socket pair. VersB sends through A and is synchronous by
  // default, VersA sends through B and is asynchronous.
  void SetUp() override {
    Application = CreerApplicationQtEssai<QCoreApplication>();
    EnregistrerOrdresEssai();
    // The counter is global, so it must be reset or the counts would carry over from the previous
    // test.
    essai_ordres::Executions = 0;
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    A = IPtr<TTransportEssai>(Creer<TTransportEssai>(fds[0]));
    B = IPtr<TTransportEssai>(Creer<TTransportEssai>(fds[1]));
    VersB = IPtr<TInterlocuteurReseau>(Creer<TInterlocuteurReseau>(2, GenreServeur, TComportementSynchrone::Classe()));
    VersB->SetCommuniquant(A.get());
    A->SetRecepteur(VersB.get());
    VersA = IPtr<TInterlocuteurReseau>(Creer<TInterlocuteurReseau>(3, GenreServeur, TComportementAsynchrone::Classe()));
    VersA->SetCommuniquant(B.get());
    B->SetRecepteur(VersA.get());
    // The state of the peer selects which of the two lists below applies; the tests start with the
    // wider one.
    B->SetEtatPair(GenreServeur, true);
    B->OrdresAutorises().Autoriser(GenreServeur, true,
                                   {"TOrdreEssaiNumero", "TCommandeEssai", "TOrdreEssaiArret",
                                    "TCommandeReseauComposee", "TOrdreEssaiResultatTraiter"});
    B->OrdresAutorises().Autoriser(GenreServeur, false, {"TOrdreEssaiNumero"});
    A->OrdresAutorises().Autoriser(GenreServeur, false, {"TCommandeEssai"});
  }
  // The transports and interlocutors know each other by raw pointers, so these links are cut
  // before anything is released. The clock is reset because a test may have installed one from its
  // own stack. The application goes last, after the notifiers.
  void TearDown() override {
    A->SetRecepteur(nullptr);
    B->SetRecepteur(nullptr);
    VersA->SetCommuniquant(nullptr);
    VersB->SetCommuniquant(nullptr);
    DefinirHorloge(nullptr);
    VersA = nullptr;
    VersB = nullptr;
    A = nullptr;
    B = nullptr;
    Application.reset();
  }
  // Runs the loop until the peer has handled what is pending.
  void Pomper() {
    // Several passes are made because handling one frame can make another one readable.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  std::unique_ptr<QCoreApplication> Application;
  IPtr<TTransportEssai> A, B;
  IPtr<TInterlocuteurReseau> VersB, VersA;
};

TEST_F(EchangeOrdres, UnOrdreSynchroneEstReponduEtUneCommandeAsynchroneNon) {
  TObjetPossede<TOrdreEssaiNumero> ordre = CreerOrdre<TOrdreEssaiNumero>(VersB.get());
  ordre->SetNumero(12);
  IPtr<IResultat> r;
  // With no behaviour class given, the synchronous one that VersB was built with applies, so the
  // call returns only once the answer is there.
  ordre->Executer(nullptr, 0, r);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), QStringLiteral("numéro 12"));
  EXPECT_EQ(B->ReponsesEnvoyees, 1);

  for (auto mode : {TCommandeEssai::Refus, TCommandeEssai::Echec}) {
    TObjetPossede<TCommandeEssai> commande(TCommandeEssai::Nouvelle(mode, VersB.get()));
    // The class passed here overrides the default of VersB. Neither the refusal nor the failure
    // comes back to the sender, and r loses the result it held from the first order.
    commande->Executer(TComportementAsynchrone::Classe(), 0, r);
    EXPECT_FALSE(r);
  }
  // B handles the commands only when the loop runs. The total is then one order plus two commands,
  // still with a single answer sent.
  Pomper();
  EXPECT_EQ(essai_ordres::Executions, 3);
  EXPECT_EQ(B->ReponsesEnvoyees, 1);
}

TEST_F(EchangeOrdres, UneCompositeDeResultatsNulsRepondNil) {
  // The composite travels as one order: both commands run on the far side, but a single answer
  // comes back, and it is null when their results are.
  TObjetPossede<TCommandeReseauComposee> composee = CreerPossede<TCommandeReseauComposee>(VersB.get());
  composee->Ajouter(TCommandeEssai::Nouvelle(TCommandeEssai::Nil));
  composee->Ajouter(TCommandeEssai::Nouvelle(TCommandeEssai::Nil));
  IPtr<IResultat> r;
  composee->Executer(TComportementSynchrone::Classe(), 0, r);
  EXPECT_FALSE(r);
  EXPECT_EQ(essai_ordres::Executions, 2);
  EXPECT_EQ(B->ReponsesEnvoyees, 1);
}

TEST_F(EchangeOrdres, UneExceptionLointaineEstLeveeChezLEmetteurAvecSaClasse) {
  int arrets = 0;
  // Counts the stop requests seen by B. An ordinary exception must not trigger one, while
  // EEssaiArret does so and still reaches the sender.
  B->SetSurArretServeur([&] { ++arrets; });
  TObjetPossede<TCommandeEssai> commande(TCommandeEssai::Nouvelle(TCommandeEssai::Echec, VersB.get()));
  IPtr<IResultat> r;
  try {
    commande->Executer(TComportementSynchrone::Classe(), 0, r);
    ADD_FAILURE() << "rien levé";
  } catch (const EEssaiSerialisable& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("échec de la commande"));
  }
  EXPECT_EQ(arrets, 0);
  TObjetPossede<TOrdreEssaiArret> arret = CreerOrdre<TOrdreEssaiArret>(VersB.get());
  EXPECT_THROW(arret->Executer(nullptr, 0, r), EEssaiArret);
  EXPECT_EQ(arrets, 1);
}

TEST_F(EchangeOrdres, UnOrdreNonAutoriseNEstNiCreeNiExecute) {
  B->SetEtatPair(GenreServeur, false);  // not logged in: TOrdreEssaiNumero only
  TObjetPossede<TCommandeEssai> commande(TCommandeEssai::Nouvelle(TCommandeEssai::Nil, VersB.get()));
  IPtr<IResultat> r;
  try {
    commande->Executer(TComportementSynchrone::Classe(), 0, r);
    ADD_FAILURE() << "accepté";
  } catch (const Exception& e) {
    // The refusal is raised at the sender and names the class in capitals, so a test on this text
    // must use that form.
    EXPECT_EQ(e.Message(), QStringLiteral("Ordre réseau non autorisé : TCOMMANDEESSAI"));
  }
  // A composite nesting a command that is not allowed is refused too.
  B->SetEtatPair(GenreServeur, true);
  // The empty list does not withdraw the composite allowed in SetUp: the last error names the
  // nested command, so the check went down into the content.
  B->OrdresAutorises().Autoriser(GenreServeur, true, {});
  TObjetPossede<TCommandeReseauComposee> composee = CreerPossede<TCommandeReseauComposee>(VersB.get());
  composee->Ajouter(Creer<TOrdreDeclencherException>(nullptr, Exception(QStringLiteral("x"))));
  EXPECT_THROW(composee->Executer(TComportementSynchrone::Classe(), 0, r), Exception);
  // The refusal comes before execution, so nothing has run in either case.
  EXPECT_EQ(essai_ordres::Executions, 0);
  EXPECT_TRUE(B->DerniereErreur().contains(QStringLiteral("TORDREDECLENCHEREXCEPTION")));
}

TEST_F(EchangeOrdres, UnEnvoiPendantLAttenteEstRefuse) {
  // Without an answer the first order stays in its wait, which is what the second one has to run
  // into.
  B->Muet = true;
  QString refus;
  // Nothing runs the loop before the first order waits, so this fires inside that wait.
  QTimer::singleShot(0, [&] {
    TObjetPossede<TOrdreEssaiNumero> second = CreerOrdre<TOrdreEssaiNumero>(VersB.get());
    IPtr<IResultat> r;
    // The exception is caught here because it must not travel through Qt's event loop.
    try {
      second->Executer(nullptr, 0, r);
    } catch (const Exception& e) {
      refus = e.Message();
    }
    // Ends the first order's wait, which would otherwise go on until the time limit.
    A->SignalerPerteConnexion();
  });
  TObjetPossede<TOrdreEssaiNumero> premier = CreerOrdre<TOrdreEssaiNumero>(VersB.get());
  IPtr<IResultat> r;
  EXPECT_THROW(premier->Executer(nullptr, 0, r), Exception);
  EXPECT_EQ(refus, QStringLiteral("EnvoyerOrdreReseauSynchrone : réentrance"));
}

TEST_F(EchangeOrdres, UnPairFermeOuMuetAuDelaDuDelaiDonneLErreurReseau) {
  // Time moves only when the test says so, which lets the full limit pass without a real delay.
  THorlogeManuelle horloge;
  DefinirHorloge(&horloge);
  B->Muet = true;
  int indicateurs = 0;
  A->SetSurAttenteLongue([&] { ++indicateurs; });
  const struct {
    const char* Cas;
    std::function<void()> Action;
  } cas[] = {
      {"pair muet", [&] { horloge.Avancer(TCommuniquantOrdres::DelaiMaxReponseParDefautMs); }},
      {"pair fermé", [&] { B->Fermer(); }},
  };
  // The order of the cases matters: the second closes B, which could not play the silent peer
  // afterwards.
  for (const auto& c : cas) {
    // Has to be armed before Executer, which blocks; the action then happens during the wait.
    QTimer::singleShot(0, c.Action);
    TObjetPossede<TOrdreEssaiNumero> ordre = CreerOrdre<TOrdreEssaiNumero>(VersB.get());
    IPtr<IResultat> r;
    try {
      ordre->Executer(nullptr, 0, r);
      ADD_FAILURE() << c.Cas;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Erreur réseau : probablement dûe à une perte de connexion")) << c.Cas;
    }
  }
  EXPECT_EQ(indicateurs, 1);  // the silent peer's wait went past 1500 ms
  // Closed on this side: the send is refused with an error result.
  A->Fermer();
  TObjetPossede<TOrdreEssaiNumero> ordre = CreerOrdre<TOrdreEssaiNumero>(VersB.get());
  IPtr<IResultat> r;
  // A send on a closed end does not throw, unlike a connection lost during the wait: the error
  // comes back as a result.
  ordre->Executer(nullptr, 0, r);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), QStringLiteral("Tentative d'envoi sur connexion close"));
}

TEST_F(EchangeOrdres, LAttenteSeTermineQuandLApplicationQuitte) {
  B->Muet = true;
  // The exit request arrives while the answer is still due. The sender must get an exception
  // rather than remain blocked on a mute peer.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  TObjetPossede<TOrdreEssaiNumero> ordre = CreerOrdre<TOrdreEssaiNumero>(VersB.get());
  IPtr<IResultat> r;
  EXPECT_THROW(ordre->Executer(nullptr, 0, r), Exception);
}

}  // namespace
