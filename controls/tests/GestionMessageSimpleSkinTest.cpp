// The skinned simple-message handler: the box of each kind, its buttons
// and answers, the width adjustment, the caller's control shown in a box
// and given back, the boxes freed once closed, the boxes with a delay.

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <memory>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/gestionskin/GestionSkin.h"
#include "controls/messages/GestionMessageSimpleSkin.h"
#include "controls/messages/MessagesAvecDelai.h"
#include "controls/tests/OutilsControles.h"
#include "controls/tests/ReponsesModales.h"
#include "foundation/application/ServicesApplication.h"
#include "foundation/noyau/DictionnaireExtensions.h"

namespace {

using test_controles::TReponsesModales;

void Echapper(QWidget* boite) {
  QKeyEvent touche(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(boite, &touche);
}

// deleteLater only posts an event, normally handled by a running event loop. The tests have none
// at that point, so they deliver the pending deletions themselves.
void LibererDifferesSkin() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class GestionMessageSimpleSkin : public testing::Test {
 protected:
  // The first argument passed on means "show the box", so every test that uses this helper gets a
  // real one. The case where nothing is shown calls the handler directly.
  int Afficher(const QString& message, const QString& titre, int8_t genre, uint8_t boutons, bool modal = true,
               QWidget* controle = nullptr, bool ajuster = false) {
    return Gestion->AfficherMessage(true, message, titre, genre, boutons, controle, ajuster, modal);
  }
  IPtr<IGestionMessageSimple> Gestion{Creer<TGestionMessageSimpleSkin>(true)};
};

TEST(BoutonsMessageSimple, FlagsToButtons) {
  struct Cas {
    uint8_t drapeaux;
    TBRBDBoutons boutons;
  };
  // Bit 8 depends on its neighbours. Alone it gives Fermer; with 4, as in 12, the pair becomes OK
  // and Cancel; with 1 as well, as in 13, it is Fermer again beside Yes and Cancel. Bits 16 and 32
  // together still give a single Retry.
  for (const Cas c : {Cas{3, {BRBYes, BRBNo}}, Cas{8, {BRBFermer}}, Cas{12, {BRBOK, BRBCancel}},
                      Cas{13, {BRBYes, BRBCancel, BRBFermer}}, Cas{16 | 32, {BRBRetry}},
                      Cas{64 | 128, {BRBYesToAll, BRBNoToAll}}, Cas{0, {}}})
    EXPECT_EQ(BoutonsMessageSimple(c.drapeaux), c.boutons) << int(c.drapeaux);
}

TEST(LargeurContenuMessage, LinesAndBoldTitleMeasuredApart) {
  // Ten pixels a character, twenty in bold.
  const TMesureTexteMessage mesure = [](const QFont& police, const QString& texte) {
    return int(texte.size()) * (police.bold() ? 20 : 10);
  };
  // The width is the widest line plus 30, and never under 300: 5 characters measure 50 and are
  // raised to 300, while 40 measure 400 and give 430. A title of 20 bold characters also measures
  // 400.
  EXPECT_EQ(LargeurContenuMessage(QString(5, u'a'), QString(), mesure), 300);
  EXPECT_EQ(LargeurContenuMessage(QString(40, u'a'), QString(), mesure), 430);
  EXPECT_EQ(LargeurContenuMessage(QString(5, u'a'), QString(20, u't'), mesure), 430);
  EXPECT_EQ(
      LargeurContenuMessage(QStringLiteral("aa\r\n") + QString(35, u'b') + QStringLiteral("\r\nc"), QString(), mesure),
      380);
  // A lone carriage return ends a line too: the second line measures 360, hence 390. Taken as one
  // line, the text would come out wider.
  EXPECT_EQ(LargeurContenuMessage(QStringLiteral("aa\r") + QString(36, u'b'), QString(), mesure), 390);
  // In Arial 9 by default.
  int mesures = 0;
  // Called once for the title and once for the one-line message, hence two measures.
  LargeurContenuMessage(QStringLiteral("x"), QStringLiteral("T"), [&](const QFont& police, const QString&) {
    EXPECT_EQ(police.family(), "Arial");
    EXPECT_EQ(police.pointSize(), 9);
    return ++mesures;
  });
  EXPECT_EQ(mesures, 2);
}

TEST_F(GestionMessageSimpleSkin, EachKindsBoxButtonsAndAnswers) {
  enum TAction { Clic, Echap };
  struct Cas {
    int8_t genre;
    uint8_t drapeaux;
    const char* classe;
    QStringList libelles;
    TAction action;
    TBRBDBouton bouton;
    int reponse;
  };
  // Escape gives the same answer as No in a Yes/No box, 7, and gives 2 in an OK/Cancel box. Kinds
  // 3 and 4 ignore the flags: asked for Yes and No, they still show only Fermer and answer 1.
  const Cas cas[] = {
      {1, 3, "TBRConfirmationNCheckBox", {"&Oui", "&Non"}, Clic, BRBYes, 6},
      {1, 3, "TBRConfirmationNCheckBox", {"&Oui", "&Non"}, Clic, BRBNo, 7},
      {1, 3, "TBRConfirmationNCheckBox", {"&Oui", "&Non"}, Echap, BRBAucun, 7},
      {5, 12, "TBRSkinBoiteDeDialogueNCheckBox", {"&Annuler", "&Valider"}, Echap, BRBAucun, 2},
      {5, 12, "TBRSkinBoiteDeDialogueNCheckBox", {"&Annuler", "&Valider"}, Clic, BRBOK, 1},
      {2, 16, "TBRSkinBoiteDeDialogueNCheckBox", {"&Réessayer"}, Clic, BRBRetry, 4},
      {0, 8, "TBRInformationNCheckBox", {"&Fermer"}, Clic, BRBFermer, 1},
      {3, 3, "TBRInformationNCheckBox", {"&Fermer"}, Clic, BRBFermer, 1},
      {4, 3, "TBRMrFicheNCheckBox", {"&Fermer"}, Clic, BRBFermer, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.genre) << " " << int(c.drapeaux) << " " << c.bouton);
    // A QPointer becomes null when its object is destroyed, which is how the test sees the box
    // being freed without touching it.
    QPointer<TBRCustomBoiteDeDialogue> montree;
    QStringList libelles;
    // Must exist before Afficher is called: a modal call returns only once the box has been
    // answered, and this function is what answers it.
    TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* b) {
      montree = b;
      EXPECT_STREQ(b->ClassName(), c.classe);
      // Labels are gathered in the order of the enumeration, not in their order on screen, which
      // is why "&Annuler" comes before "&Valider" in the table.
      for (int bouton = BRBYes; bouton <= BRBExporter; ++bouton)
        if (b->Boutons().Contient(TBRBDBouton(bouton))) libelles << b->Bouton(TBRBDBouton(bouton))->Caption();
      if (c.action == Echap) Echapper(b);
      else b->CliquerBouton(c.bouton);
    });
    EXPECT_EQ(Afficher(QStringLiteral("Le message"), QStringLiteral("Le titre"), c.genre, c.drapeaux), c.reponse);
    EXPECT_EQ(libelles, c.libelles);
    // Freed once answered.
    EXPECT_TRUE(montree.isNull());
  }
}

TEST_F(GestionMessageSimpleSkin, TitleAndMessageOfEachKind) {
  struct Cas {
    int8_t genre;
    QString caption;
    QString titreMessage;
  };
  // Kinds 0, 1 and 3 have a fixed caption and show the title above the message. Kind 5 puts the
  // title in the caption instead, and kind 4 shows it in neither place.
  for (const Cas& c : {Cas{0, "Information", "Titre"}, Cas{1, "Confirmation", "Titre"}, Cas{3, "Information", "Titre"},
                       Cas{4, "Message", ""}, Cas{5, "Titre", ""}}) {
    SCOPED_TRACE(int(c.genre));
    int vues = 0;
    TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* b) {
      ++vues;
      INCheckBoxable* choix = NCheckBoxableDe(b);
      ASSERT_NE(choix, nullptr);
      EXPECT_EQ(b->Caption(), c.caption);
      EXPECT_EQ(choix->GetTitreMessage(), c.titreMessage);
      EXPECT_EQ(choix->GetTexteMessage(), "Message");
      b->close();
    });
    // Closing the window without choosing a button answers 0, unlike Escape, which counts as a
    // refusal.
    EXPECT_EQ(Afficher(QStringLiteral("Message"), QStringLiteral("Titre"), c.genre, 3), 0);
    // The checks above live in the callback and would be skipped in silence if no box appeared, so
    // the count proves that they ran.
    EXPECT_EQ(vues, 1);
  }
}

TEST_F(GestionMessageSimpleSkin, NotShownAnswersByKind) {
  int vues = 0;
  TReponsesModales reponses([&](TBRCustomBoiteDeDialogue*) { ++vues; });
  // Without a box the answer depends on the kind alone: 1 for kinds 3 and 4, 6 for the others,
  // even the unknown kind 9. Kind 0 therefore answers 6 here, but 1 when its box is shown and
  // closed by its button.
  const std::pair<int8_t, int> cas[] = {{0, 6}, {1, 6}, {2, 6}, {3, 1}, {4, 1}, {5, 6}, {9, 6}};
  for (const auto& [genre, reponse] : cas)
    EXPECT_EQ(Gestion->AfficherMessage(false, QStringLiteral("m"), QString(), genre, 3, nullptr, false, true), reponse)
        << int(genre);
  EXPECT_EQ(vues, 0);
  EXPECT_TRUE(Gestion->GetOption());
  EXPECT_FALSE(IPtr<IGestionMessageSimple>(Creer<TGestionMessageSimpleSkin>(false))->GetOption());
}

TEST_F(GestionMessageSimpleSkin, NotModalInformationIsQueuedAnswersZeroAndFreesItself) {
  InstallerMessagesEnAttente();
  QPointer<TBRCustomBoiteDeDialogue> montree;
  TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* b) {
    montree = b;
    b->CliquerBouton(BRBFermer);
  });
  // The call returns 0 at once, before anyone has seen the box, so this value is no answer from
  // the user.
  EXPECT_EQ(Afficher(QStringLiteral("Plus tard"), QString(), 0, 8, false), 0);
  ASSERT_EQ(TBRCustomMessage::FileMessages().EnAttente().size(), 1);
  EXPECT_TRUE(montree.isNull());
  // Queued boxes are shown when the application is idle. Raising the idle event by hand shows the
  // box, and the callback closes it before this line returns.
  TServicesApplication::Invoquer(TServicesApplication::S_OnIdle);
  RetirerMessagesEnAttente();
  // The box closes itself with a deferred deletion, so it still exists here and goes only when the
  // pending deletions are delivered.
  ASSERT_FALSE(montree.isNull());
  LibererDifferesSkin();
  EXPECT_TRUE(montree.isNull());
}

TEST_F(GestionMessageSimpleSkin, NotModalBoxesShownAtOnceAreFreedOnceClosed) {
  // These kinds don't go through the queue even when not modal: the box is shown, closed and freed
  // before Afficher returns, with no deferred deletion to deliver. The casts make the list hold
  // int8_t, the type of the kind, instead of int.
  for (const int8_t genre : {int8_t(1), int8_t(4), int8_t(5)}) {
    QPointer<TBRCustomBoiteDeDialogue> montree;
    TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* b) {
      montree = b;
      Echapper(b);
    });
    Afficher(QStringLiteral("Tout de suite"), QString(), genre, 3, false);
    EXPECT_TRUE(montree.isNull()) << int(genre);
  }
}

TEST_F(GestionMessageSimpleSkin, WidthAdjustedToTheTextOrTheFramesOwn) {
  QList<int> largeurs;
  TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* b) {
    // Two values for each box, the width of its frame's content and that of the window, which must
    // agree. Three boxes therefore give six entries.
    largeurs << NCheckBoxableDe(b)->GetLargeur() << b->ClientWidth();
    b->close();
  });
  Afficher(QStringLiteral("Court"), QString(), 1, 3, true, nullptr, true);
  Afficher(QStringLiteral("Court"), QString(), 1, 3, true, nullptr, false);
  const QString longue(60, u'M');
  Afficher(longue, QString(), 1, 3, true, nullptr, true);
  ASSERT_EQ(largeurs.size(), 6);
  EXPECT_EQ(largeurs[0], 300);
  EXPECT_EQ(largeurs[1], 300);
  // Without adjustment the frame keeps its own width, 418, however short the text; with it, the
  // same text shrinks to the minimum of 300.
  EXPECT_EQ(largeurs[2], 418);
  EXPECT_EQ(largeurs[3], 418);
  // The real width depends on the fonts installed, so it is computed with the same function rather
  // than written as a number. The next check makes sure the text was long enough to go beyond both
  // 300 and 418.
  EXPECT_EQ(largeurs[4], LargeurContenuMessage(longue, QString()));
  EXPECT_GT(largeurs[4], 430);
}

TEST_F(GestionMessageSimpleSkin, SkinDataOfKindOneWhenTheManagerIsRegistered) {
  IPtr<TGestionSkinKV> gestion = CreerGestionSkinKV();
  TBRbsSkinData* attendu = gestion->GetSkinData(1);
  ASSERT_NE(attendu, nullptr);
  QList<TBRbsSkinData*> vues;
  TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* b) {
    vues << b->GetBRSkinData();
    b->close();
  });
  Afficher(QStringLiteral("Skin"), QString(), 1, 3);
  // Here the delay comes before the kind: no delay, kind 5. This path must find the same skin data
  // as the ordinary one.
  Gestion->AfficherMessageAvecDelai(QStringLiteral("Skin"), QString(), 0, 5, 8, true);
  gestion = nullptr;
  // Dropping the local pointer isn't enough, since the dictionary of extensions still knows the
  // manager. Once it is removed there, the third box must work with no skin data at all.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  Afficher(QStringLiteral("Sans skin"), QString(), 1, 3);
  EXPECT_EQ(vues, (QList<TBRbsSkinData*>{attendu, attendu, nullptr}));
}

// The caller's control in a parent's layout, second of three.
struct TControleAppelant {
  TControleAppelant() {
    auto* disposition = new QVBoxLayout(&Parent);
    disposition->addWidget(new QWidget(&Parent));
    Controle = new QWidget(&Parent);
    Controle->resize(200, 80);
    Controle->setObjectName(QStringLiteral("ControleAppelant"));
    disposition->addWidget(Controle);
    disposition->addWidget(new QWidget(&Parent));
  }
  void VerifierRendu() const {
    EXPECT_EQ(Controle->parentWidget(), &Parent);
    EXPECT_EQ(Parent.layout()->indexOf(Controle), 1);
    // isHidden looks only at whether the control itself was hidden. isVisible would be false here
    // in any case, because the parent window is never shown.
    EXPECT_FALSE(Controle->isHidden());
  }
  QWidget Parent;
  QWidget* Controle = nullptr;
};

TEST_F(GestionMessageSimpleSkin, AControlIsShownAtItsSizeAndGivenBack) {
  struct Cas {
    int8_t genre;
    const char* classe;
  };
  // With a control given, the box classes are those without the check box, and the message text
  // isn't shown.
  for (const Cas c :
       {Cas{1, "TBRConfirmation"}, Cas{4, "TBRMrFiche"}, Cas{5, "TBRSkinBoiteDeDialogue"}, Cas{0, "TBRInformation"}}) {
    SCOPED_TRACE(c.classe);
    TControleAppelant appelant;
    int vues = 0;
    TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* b) {
      ++vues;
      EXPECT_STREQ(b->ClassName(), c.classe);
      EXPECT_STREQ(b->ClassOfCadre(), "TBRFrame");
      EXPECT_EQ(appelant.Controle->parentWidget(), b->Cadre());
      // The window takes the size of the control, 200 by 80, and the control fills the frame
      // exactly, with no margin.
      EXPECT_EQ(b->ClientWidth(), 200);
      EXPECT_EQ(b->ClientHeight(), 80);
      EXPECT_EQ(appelant.Controle->geometry(), b->Cadre()->rect());
      // Asks whether the control would be visible once the box is, so a control left hidden by the
      // move would be caught.
      EXPECT_TRUE(appelant.Controle->isVisibleTo(b));
      Echapper(b);
    });
    Afficher(QStringLiteral("Non montré"), QStringLiteral("Titre"), c.genre, 3, true, appelant.Controle);
    EXPECT_EQ(vues, 1);
    appelant.VerifierRendu();
  }
}

TEST_F(GestionMessageSimpleSkin, AControlInAQueuedBoxStaysThereUntilTheBoxCloses) {
  InstallerMessagesEnAttente();
  TControleAppelant appelant;
  QPointer<TBRCustomBoiteDeDialogue> montree;
  TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* b) {
    montree = b;
    EXPECT_EQ(appelant.Controle->parentWidget(), b->Cadre());
    b->CliquerBouton(BRBFermer);
  });
  EXPECT_EQ(Afficher(QString(), QString(), 0, 8, false, appelant.Controle), 0);
  ASSERT_EQ(TBRCustomMessage::FileMessages().EnAttente().size(), 1);
  QWidget* boite = TBRCustomMessage::FileMessages().EnAttente().first();
  // The control moves into the box as soon as the box is queued, not when it is shown, so the
  // caller's window is without it in the meantime.
  EXPECT_TRUE(boite->isAncestorOf(appelant.Controle));
  TServicesApplication::Invoquer(TServicesApplication::S_OnIdle);
  RetirerMessagesEnAttente();
  ASSERT_TRUE(montree);
  // Checked twice. The control is back as soon as the box closes, while the box still exists; the
  // second check, after the deletion, proves that the box didn't take the control with it.
  appelant.VerifierRendu();
  LibererDifferesSkin();
  EXPECT_TRUE(montree.isNull());
  appelant.VerifierRendu();
}

TEST_F(GestionMessageSimpleSkin, AControlInAQueuedBoxFreedUnshownComesBackToo) {
  TControleAppelant appelant;
  Afficher(QString(), QString(), 3, 8, false, appelant.Controle);
  ASSERT_EQ(TBRCustomMessage::FileMessages().EnAttente().size(), 1);
  // Qt destroys the children of a widget along with it, so the box must hand the control back
  // during its own destruction, even though it was never shown or closed.
  delete TBRCustomMessage::FileMessages().EnAttente().first();
  appelant.VerifierRendu();
}

TEST_F(GestionMessageSimpleSkin, BoxesWithADelay) {
  struct Cas {
    int8_t genre;
    int delai;
    const char* classe;
    QString caption;
  };
  // The caption of kind 4 is the title here, whereas its box without a delay shows "Message".
  for (const Cas& c : {Cas{1, 5000, "TBRConfirmationNCheckBoxAvecDelai", "Confirmation"},
                       Cas{0, 5000, "TBRInformationNCheckBoxAvecDelai", "Information"},
                       Cas{4, 5000, "TBRMrFicheNCheckBoxAvecDelai", "Titre"},
                       Cas{5, 0, "TBRSkinBoiteDeDialogueNCheckBoxAvecDelai", "Titre"}}) {
    SCOPED_TRACE(c.classe);
    QPointer<TBRCustomBoiteDeDialogue> montree;
    TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* b) {
      montree = b;
      EXPECT_STREQ(b->ClassName(), c.classe);
      EXPECT_EQ(b->Caption(), c.caption);
      EXPECT_EQ(NCheckBoxableDe(b)->GetTexteMessage(), "Bientôt fermé");
      IDelai* delai = DelaiDe(b);
      EXPECT_EQ(delai->GetDelai(), c.delai);
      // Without a delay the box waits for the user.
      if (c.delai > 0) delai->Expirer();
      else b->CliquerBouton(BRBOK);
    });
    Gestion->AfficherMessageAvecDelai(QStringLiteral("Bientôt fermé"), QStringLiteral("Titre"), c.delai, c.genre, 12,
                                      true);
    // Both ways out, the delay running out and the button, must free the box before the modal call
    // returns.
    EXPECT_TRUE(montree.isNull());
  }
}

}  // namespace
