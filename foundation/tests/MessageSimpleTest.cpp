/*
 * Messages and questions go to the handler on top of a registered stack, and a default answer is
 * returned when there is none to ask. Recording handlers write to a shared journal, which shows
 * who was called and in what order. The stack is registered in a process-wide dictionary, so each
 * fixture test has to leave that dictionary without it.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <thread>

#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/DictionnaireExtensions.h"

namespace {

// Answers with a preset result and logs its name with the message: a colon marks a direct display,
// a tilde a delayed one. The journal is borrowed and must outlive the handler.
class TGestionnaireEnregistreur : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TGestionnaireEnregistreur(QStringList* journal, QString nom, int reponse)
      : TImplemente(true), FJournal(journal), FNom(std::move(nom)), FReponse(reponse) {}
  int AfficherMessage(bool, const QString& message, const QString&, int8_t, uint8_t, QWidget*, bool, bool) override {
    FJournal->append(FNom + ":" + message);
    return FReponse;
  }
  void AfficherMessageAvecDelai(const QString& message, const QString&, int, int8_t, uint8_t, bool) override {
    FJournal->append(FNom + "~" + message);
  }
  bool GetOption() override { return true; }

 private:
  QStringList* FJournal;
  QString FNom;
  int FReponse;
};

class MessageSimple : public ::testing::Test {
 protected:
  // The dictionary outlives the test. A stack left behind would be found by a later test that
  // expects none.
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  IPtr<IPileGestionMessageSimple> Enregistrer() {
    IPtr<IPileGestionMessageSimple> pile(Creer<TPileGestionMessageSimple>());
    AjouterService<IPileGestionMessageSimple>(pile.get());
    return pile;
  }
  QStringList journal;
};

TEST_F(MessageSimple, WithoutStackNothingIsShownAndQuestionsGetTheSafeAnswer) {
  // Without anyone to ask, a question counts as refused, so a caller does not delete on a missing
  // answer.
  EXPECT_FALSE(PoserQuestion("Supprimer ?"));
  EXPECT_EQ(AfficherMessageSimple(true, "?", "", GenreMessage::Confirmation, BoutonsMessage::OuiNon),
            ResultatModal::Non);
  EXPECT_EQ(AfficherMessageSimple(true, "i", "", GenreMessage::Information, BoutonsMessage::Fermer),
            ResultatModal::Oui);
  EXPECT_NO_THROW(AfficherInformation("rien"));
}

TEST(MessageSimpleReponse, SafeAnswerFollowsTheButtons) {
  struct Cas {
    uint8_t boutons;
    int reponse;
  };
  // A refusal wins whenever the buttons offer one: Non comes before Annuler, and NonATous is used
  // when it is the negative choice on offer. With nothing to refuse, as with Fermer alone or no
  // button, the answer is Oui.
  const Cas cas[] = {
      {BoutonsMessage::OuiNon, ResultatModal::Non},
      {BoutonsMessage::OuiNon | BoutonsMessage::Annuler, ResultatModal::Non},
      {BoutonsMessage::Fermer | BoutonsMessage::Annuler, ResultatModal::Annuler},
      {BoutonsMessage::Oui | BoutonsMessage::OuiATous | BoutonsMessage::NonATous, ResultatModal::NonATous},
      {BoutonsMessage::Fermer, ResultatModal::Oui},
      {0, ResultatModal::Oui},
  };
  // The cast makes a failure print the button set as a number instead of a character.
  for (const Cas& c : cas) EXPECT_EQ(ReponseSansInterlocuteur(c.boutons), c.reponse) << int(c.boutons);
}

TEST_F(MessageSimple, TopHandlerShowsUntilPopped) {
  IPtr<IPileGestionMessageSimple> pile = Enregistrer();
  pile->Empiler(Creer<TGestionnaireEnregistreur>(&journal, "premier", ResultatModal::Oui));
  pile->Empiler(Creer<TGestionnaireEnregistreur>(&journal, "second", ResultatModal::Non));
  // The handler pushed last answers Non, hence false. Once it is popped, the first one answers
  // Oui.
  EXPECT_FALSE(PoserQuestion("q1"));
  AfficherMessageSimpleAvecDelai("d", "", 100, GenreMessage::Information, BoutonsMessage::Fermer);
  pile->Depiler();
  EXPECT_TRUE(PoserQuestion("q2"));
  EXPECT_EQ(journal, (QStringList{"second:q1", "second~d", "premier:q2"}));
  // The stack gives its own answer here: the remaining handler would have returned true.
  EXPECT_FALSE(pile->GetOption());
}

TEST_F(MessageSimple, OtherThreadsFindNoStack) {
  IPtr<IPileGestionMessageSimple> pile = Enregistrer();
  pile->Empiler(Creer<TGestionnaireEnregistreur>(&journal, "h", ResultatModal::Oui));
  // Starts as true, so the check below passes solely if the thread has really looked and found no
  // stack.
  bool pileVue = true;
  int reponse = 0;
  std::thread t([&] {
    pileVue = bool(GetPileGestionMessageSimple());
    reponse = AfficherMessageSimple(true, "depuis un thread", "", GenreMessage::Confirmation, BoutonsMessage::OuiNon);
  });
  // The thread writes to local variables by reference, so it must have ended before they are read.
  t.join();
  EXPECT_FALSE(pileVue);
  // The handler h would have answered Oui. Getting Non, with an empty journal, shows that it was
  // not consulted from the other thread.
  EXPECT_EQ(reponse, ResultatModal::Non);
  EXPECT_TRUE(journal.isEmpty());
}

TEST_F(MessageSimple, EmptyStackAnswersSafely) {
  Enregistrer();
  // A stack is registered but holds no handler, and the question is refused just as without a
  // stack.
  EXPECT_FALSE(PoserQuestion("q"));
}

}  // namespace
