// The memo with line limits and skinned bars: the rules of keys and pastes,
// the bars' states and the layout as plain classes, then the widget driven
// by keys and the clipboard.

#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/skin/BRbsSkinData.h"
#include "lists/memo/SkinMemoScrollBars.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/DictionnaireExtensions.h"

namespace {

// The lists' test application runs the program (offscreen); this file
// cannot include its header. Messages are recorded here.
struct TMessageMemo {
  QString Texte;
  QString Titre;
  int8_t Genre = 0;
  uint8_t Boutons = 0;
};

// Answers the program's message calls without opening a dialog: each call is appended to a list
// owned by the caller, which has to outlive this object.
class TEnregistreurMemo : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  explicit TEnregistreurMemo(QList<TMessageMemo>* messages) : TImplemente(true), FMessages(messages) {}
  int AfficherMessage(bool, const QString& message, const QString& titre, int8_t genre, uint8_t boutons, QWidget*,
                      bool, bool) override {
    // The braces fill TMessageMemo by position, so the order text, title, kind, buttons must
    // follow the order of its fields. Texte and Titre have the same type, and swapping them would
    // still compile. Returning Ok lets the calling code go on as if the user had confirmed.
    FMessages->append({message, titre, genre, boutons});
    return ResultatModal::Ok;
  }
  // Delayed messages are dropped, so a test that counts Messages doesn't see them.
  void AfficherMessageAvecDelai(const QString&, const QString&, int, int8_t, uint8_t, bool) override {}
  bool GetOption() override { return false; }

 private:
  QList<TMessageMemo>* FMessages;
};

// Puts the recorder in place for one scope: the constructor registers a message service that
// writes into Messages, the destructor unregisters it by its IID. The destructor body runs before
// the members are destroyed, so the service is removed while the list it points to still exists.
// Tests that need a fresh list close one scope before they open the next.
class TMessagesEnregistres {
 public:
  TMessagesEnregistres() {
    AjouterService<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(Creer<TEnregistreurMemo>(&Messages)));
  }
  ~TMessagesEnregistres() { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  QList<TMessageMemo> Messages;
};

const QString MessageCollage = QStringLiteral(
    "Collage impossible : le nombre de caractères du presse-papier excède celui autorisé sur une ligne.");

// Each row gives the limits as {lines, characters per line}, where 0 means no limit, then the
// text, the caret counted from 0, the key and the whole decision expected. An empty expected
// decision stands for the defaults of TDecisionMemo, which is the answer for a key that goes
// through.
TEST(ReglesLignesMemo, KeysAgainstTheLimits) {
  struct Cas {
    const char* nom;
    TLimitesMemo limites;
    QStringList lignes;
    int ligne, colonne;
    QChar caractere;  // 0: Delete
    TDecisionMemo attendu;
  };
  const QStringList trois = {"un", "deux", "trois"};
  const QStringList pleine = {"abcdefghij", "abc"};
  const Cas cas[] = {
      {"Enter on the last allowed line", {3, 0}, trois, 2, 5, QChar(13), {true, "3 lignes maximum.", 2, true}},
      {"Enter before it goes down", {3, 0}, trois, 1, 2, QChar(10), {true, "", 2, false}},
      {"Enter below the limit", {4, 0}, trois, 2, 5, QChar(13), {}},
      {"Enter without line limit", {0, 10}, trois, 2, 5, QChar(13), {}},
      {"an eleventh character", {0, 10}, pleine, 0, 3, QChar('x'), {true, "", -1, false}},
      {"a tenth one", {0, 10}, pleine, 1, 3, QChar('x'), {}},
      {"Backspace joining 13", {0, 10}, pleine, 1, 0, QChar(8), {true, "", -1, false}},
      {"Backspace inside a line", {0, 10}, pleine, 1, 1, QChar(8), {}},
      {"Backspace joining 10", {0, 10}, QStringList{"abcdefg", "abc"}, 1, 0, QChar(8), {}},
      {"Delete joining 13", {0, 10}, pleine, 0, 10, QChar(0), {true, "10 caractères maximum par ligne.", -1, false}},
      {"Delete inside a line", {0, 10}, pleine, 0, 4, QChar(0), {}},
      {"Delete on the last allowed line", {1, 10}, pleine, 0, 10, QChar(0), {}},
      {"Delete joining 10", {0, 10}, QStringList{"abcdefg", "abc"}, 0, 7, QChar(0), {}},
      {"no limits", {0, 0}, pleine, 0, 3, QChar('x'), {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Delete produces no character, so the null QChar selects Suppression; the other keys go
    // through Caractere.
    const TDecisionMemo d = c.caractere.isNull()
                                ? TReglesLignesMemo::Suppression(c.limites, c.lignes, c.ligne, c.colonne)
                                : TReglesLignesMemo::Caractere(c.limites, c.lignes, c.ligne, c.colonne, c.caractere);
    EXPECT_EQ(d.Refuse, c.attendu.Refuse);
    EXPECT_EQ(d.Message, c.attendu.Message);
    EXPECT_EQ(d.LigneCurseur, c.attendu.LigneCurseur);
    EXPECT_EQ(d.FinDeLigne, c.attendu.FinDeLigne);
  }
}

// The pasted text replaces the range from debut up to, but not including, fin, and the limits
// apply to the lines that result. Over a selection of 3, 8 characters make 5 - 3 + 8 = 10 and
// pass. At caret 2 of "abcde", 7 characters make 2 + 7 + 3 = 12 and are refused, because the tail
// moves along with the paste.
TEST(ReglesLignesMemo, PastesCheckTheLinesTheyMake) {
  struct Cas {
    const char* nom;
    TLimitesMemo limites;
    QString texte;
    int debut, fin;
    QString colle;
    QString message;  // empty: accepted
  };
  // In the CR LF row the first line becomes exactly 10 characters, so counting the CR as a
  // character would refuse it. The line of 12 letters is already over the limit but isn't touched
  // by the paste, so it doesn't block it. Two lines plus two pasted breaks make 4, over the limit
  // of 3, whereas a break that replaces the selected break leaves the count at 2.
  const Cas cas[] = {
      {"8 on a line of 5", {0, 10}, "abcde", 5, 5, "12345678", MessageCollage},
      {"5 on a line of 5", {0, 10}, "abcde", 5, 5, "12345", ""},
      {"8 over a selection of 3", {0, 10}, "abcde", 1, 4, "12345678", ""},
      {"line breaks split the pasted text", {0, 10}, "abcde", 5, 5, "12345\n1234567890", ""},
      {"a pasted line too long", {0, 10}, "abcde", 5, 5, "1\n12345678901", MessageCollage},
      {"CR LF are one break", {0, 10}, "abcde", 5, 5, "12345\r\n12345", ""},
      {"the text after the caret counts", {0, 10}, "abcde\nxyz", 2, 2, "1234567", MessageCollage},
      {"other lines are not checked", {0, 10}, "abcdefghijkl\nxy", 15, 15, "z", ""},
      {"more lines than allowed", {3, 0}, "un\ndeux", 2, 2, "\na\nb", "3 lignes maximum."},
      {"as many as allowed", {3, 0}, "un\ndeux", 2, 2, "\na", ""},
      {"replacing a line break keeps the count", {2, 0}, "un\ndeux", 2, 3, "\n", ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const TDecisionMemo d = TReglesLignesMemo::Collage(c.limites, c.texte, c.debut, c.fin, c.colle);
    // An empty message in the table means accepted, so a row that refuses must also name its
    // message.
    EXPECT_EQ(d.Refuse, !c.message.isEmpty());
    EXPECT_EQ(d.Message, c.message);
  }
}

// A final line break counts as the start of another, empty line: with 2 lines allowed, "a\nb\n"
// loses its last break. A limit of 0 leaves the text whole.
TEST(ReglesLignesMemo, TextBeyondTheLineLimitIsCut) {
  EXPECT_EQ(TReglesLignesMemo::TexteLimite({2, 0}, "a\nb\nc\nd"), "a\nb");
  EXPECT_EQ(TReglesLignesMemo::TexteLimite({2, 0}, "a\nb\n"), "a\nb");
  EXPECT_EQ(TReglesLignesMemo::TexteLimite({2, 0}, "a\nb"), "a\nb");
  EXPECT_EQ(TReglesLignesMemo::TexteLimite({0, 0}, "a\nb\nc"), "a\nb\nc");
}

// The second argument asks for bars that stay visible even with nothing to scroll. A bar that
// isn't in the chosen style stays hidden regardless of it.
TEST(ReglesBarresMemo, ShownHiddenOrDisabled) {
  using S = TScrollStyle;
  TMesuresMemo longue;
  longue.HauteurClient = 60;
  // 60 / 16 gives 3 whole lines in view. The page expected below is one more than that, 4.
  longue.HauteurWq = 16;  // V = 3
  longue.Lignes = 10;
  longue.PremiereVisible = 4;
  longue.MaximumHorizontal = 300;
  longue.PageHorizontale = 100;
  longue.PositionHorizontale = 20;
  TMesuresMemo courte = longue;
  // Three lines just fit the 3 in view, and below a horizontal maximum of 100 equals the page, so
  // neither direction has anything to scroll.
  courte.Lignes = 3;
  courte.MaximumHorizontal = 100;
  const TEtatBarre masquee{};
  // Shown but disabled, with an empty range: the state of a permanent bar when everything fits.
  const TEtatBarre inactive{0, 0, 0, 0, true, false};
  // The values are minimum, maximum, page, position, visible, enabled. The two 4s are different
  // things: the first is the page, 3 + 1, the second is the first visible line.
  EXPECT_EQ(TReglesBarresMemo::Verticale(S::ssVertical, false, longue), (TEtatBarre{0, 10, 4, 4, true, true}));
  EXPECT_EQ(TReglesBarresMemo::Verticale(S::ssBoth, true, longue), (TEtatBarre{0, 10, 4, 4, true, true}));
  EXPECT_EQ(TReglesBarresMemo::Verticale(S::ssVertical, false, courte), masquee);
  EXPECT_EQ(TReglesBarresMemo::Verticale(S::ssVertical, true, courte), inactive);
  EXPECT_EQ(TReglesBarresMemo::Verticale(S::ssHorizontal, true, longue), masquee);
  EXPECT_EQ(TReglesBarresMemo::Verticale(S::ssNone, false, longue), masquee);
  TMesuresMemo cachee = longue;
  // A hidden memo hides its bar even when permanent bars are asked for.
  cachee.MemoVisible = false;
  EXPECT_EQ(TReglesBarresMemo::Verticale(S::ssVertical, true, cachee), masquee);
  EXPECT_EQ(TReglesBarresMemo::Horizontale(S::ssHorizontal, false, longue), (TEtatBarre{0, 300, 100, 20, true, true}));
  EXPECT_EQ(TReglesBarresMemo::Horizontale(S::ssBoth, false, courte), masquee);
  EXPECT_EQ(TReglesBarresMemo::Horizontale(S::ssBoth, true, courte), inactive);
  EXPECT_EQ(TReglesBarresMemo::Horizontale(S::ssVertical, true, longue), masquee);
}

// The frame leaves 198 × 98 inside a panel of 200 × 100. The horizontal bar starts at y = 100 - 1
// - 17 = 82 and the vertical one at x = 200 - 1 - 15 = 184, so the memo keeps 183 × 81. Neither
// bar runs into the corner where they would cross. A bar that isn't shown gives its thickness back
// to the memo.
TEST(DispositionMemoBarres, BarsAlongTheEdgesInsideAOnePixelFrame) {
  const QSize panneau(200, 100);
  EXPECT_EQ(TDispositionMemoBarres::Calculer(panneau, 17, true, 15, true),
            (TDispositionMemoBarres{QRect(1, 82, 183, 17), QRect(184, 1, 15, 81), QRect(1, 1, 183, 81)}));
  EXPECT_EQ(TDispositionMemoBarres::Calculer(panneau, 17, false, 15, true).Memo, QRect(1, 1, 183, 98));
  EXPECT_EQ(TDispositionMemoBarres::Calculer(panneau, 17, true, 15, false).Memo, QRect(1, 1, 198, 81));
  EXPECT_EQ(TDispositionMemoBarres::Calculer(panneau, 17, false, 15, false).Memo, QRect(1, 1, 198, 98));
}

// Shows a real window with the panel in it, so that key clicks and pastes go through the memo's
// own event handling. Fenetre is the only owning pointer here; the panel and the memo are plain
// pointers that the fixture never deletes.
class MemoLimite : public testing::Test {
 protected:
  void SetUp() override {
    Fenetre = std::make_unique<QWidget>();
    Fenetre->resize(320, 200);
    Panneau = new TBRSkinMemoScrollBars(Fenetre.get());
    Panneau->setGeometry(10, 10, 240, 120);
    Memo = Panneau->Memo();
    Fenetre->show();
    Fenetre->activateWindow();
    // The window has to be active before setFocus can give the memo the keyboard focus. A failed
    // ASSERT in SetUp also keeps the test body from running against a window that isn't ready.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Fenetre.get()));
    Memo->setFocus();
  }
  void PlacerCurseur(int ligne, int colonne) {
    QTextCursor curseur = Memo->textCursor();
    // Positions count from the start of the document, so the column is added to the start of the
    // line's block. Nothing bounds it: a column past the end of the line would land in a following
    // one. Setting the position without KeepAnchor also drops the selection.
    curseur.setPosition(Memo->document()->findBlockByNumber(ligne).position() + colonne);
    Memo->setTextCursor(curseur);
  }
  std::pair<int, int> Curseur() const {
    const QTextCursor curseur = Memo->textCursor();
    return {curseur.blockNumber(), curseur.positionInBlock()};
  }
  std::unique_ptr<QWidget> Fenetre;
  TBRSkinMemoScrollBars* Panneau = nullptr;
  TMemoArrondi* Memo = nullptr;
};

// Checks in the widget what the rules decide: the text stays the same in both cases, but the caret
// goes to the end of the last line with a message, or to the start of the next line without one.
TEST_F(MemoLimite, EnterAtTheLineLimit) {
  Panneau->SetNombreMaxLignes(3);
  Panneau->SetTexte("un\ndeux\ntrois");
  {
    TMessagesEnregistres messages;
    PlacerCurseur(2, 2);
    QTest::keyClick(Memo, Qt::Key_Return);
    EXPECT_EQ(Panneau->GetTexte(), "un\ndeux\ntrois");
    // The caret was at column 2 and is now behind the 5 letters of "trois".
    EXPECT_EQ(Curseur(), std::make_pair(2, 5));
    ASSERT_EQ(messages.Messages.size(), 1);
    EXPECT_EQ(messages.Messages[0].Texte, "3 lignes maximum.");
    EXPECT_EQ(messages.Messages[0].Titre, "");
    EXPECT_EQ(messages.Messages[0].Genre, 0);
    EXPECT_EQ(messages.Messages[0].Boutons, 8);
  }
  // A new recorder, registered after the first one has gone with its block, so the empty list at
  // the end concerns the second key alone.
  TMessagesEnregistres messages;
  PlacerCurseur(1, 2);
  QTest::keyClick(Memo, Qt::Key_Enter);
  EXPECT_EQ(Panneau->GetTexte(), "un\ndeux\ntrois");
  EXPECT_EQ(Curseur(), std::make_pair(2, 0));
  EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST_F(MemoLimite, CharactersPerLine) {
  Panneau->SetNombreMaxCaracteresParLigne(10);
  Panneau->SetTexte("abcdefghij\nabc\nabcdefg");
  TMessagesEnregistres messages;
  PlacerCurseur(0, 10);
  QTest::keyClick(Memo, Qt::Key_X);
  EXPECT_EQ(Panneau->GetTexte(), "abcdefghij\nabc\nabcdefg");
  EXPECT_TRUE(messages.Messages.isEmpty());
  PlacerCurseur(1, 0);
  QTest::keyClick(Memo, Qt::Key_Backspace);
  EXPECT_EQ(Panneau->GetTexte(), "abcdefghij\nabc\nabcdefg");
  EXPECT_TRUE(messages.Messages.isEmpty());
  PlacerCurseur(0, 10);
  QTest::keyClick(Memo, Qt::Key_Delete);
  EXPECT_EQ(Panneau->GetTexte(), "abcdefghij\nabc\nabcdefg");
  ASSERT_EQ(messages.Messages.size(), 1);
  EXPECT_EQ(messages.Messages[0].Texte, "10 caractères maximum par ligne.");
  // Joins within the limit go through.
  PlacerCurseur(2, 0);
  // 3 + 7 makes exactly 10, which is still allowed. The joined line is then full, and the X typed
  // in its middle is refused.
  QTest::keyClick(Memo, Qt::Key_Backspace);
  EXPECT_EQ(Panneau->GetTexte(), "abcdefghij\nabcabcdefg");
  PlacerCurseur(1, 3);
  QTest::keyClick(Memo, Qt::Key_X);
  EXPECT_EQ(Panneau->GetTexte(), "abcdefghij\nabcabcdefg");
}

TEST_F(MemoLimite, PastesWithinTheLineLimit) {
  Panneau->SetNombreMaxCaracteresParLigne(10);
  Panneau->SetTexte("abcde");
  TMessagesEnregistres messages;
  QApplication::clipboard()->setText("12345678");
  QTextCursor curseur = Memo->textCursor();
  curseur.setPosition(1);
  // KeepAnchor leaves the anchor at 1 and so selects "b". The paste would make 5 - 1 + 8 = 12
  // characters.
  curseur.setPosition(2, QTextCursor::KeepAnchor);
  Memo->setTextCursor(curseur);
  QTest::keyClick(Memo, Qt::Key_V, Qt::ControlModifier);
  // Refused: nothing changes, the selection stays.
  EXPECT_EQ(Panneau->GetTexte(), "abcde");
  EXPECT_EQ(Memo->textCursor().selectedText(), "b");
  ASSERT_EQ(messages.Messages.size(), 1);
  EXPECT_EQ(messages.Messages[0].Texte, MessageCollage);
  QApplication::clipboard()->setText("12345");
  PlacerCurseur(0, 4);
  QTest::keyClick(Memo, Qt::Key_V, Qt::ControlModifier);
  // 5 + 5 reaches the limit of 10 exactly. The caret ends behind the pasted text, at 4 + 5 = 9.
  EXPECT_EQ(Panneau->GetTexte(), "abcd12345e");
  EXPECT_EQ(Memo->textCursor().position(), 9);
  EXPECT_EQ(messages.Messages.size(), 1);
}

TEST_F(MemoLimite, PastesForbiddenOrOverTheLineCount) {
  Panneau->SetTexte("un\ndeux");
  QApplication::clipboard()->setText("A\nB\nC");
  Panneau->SetInterdireEvenementColler(true);
  PlacerCurseur(1, 4);
  QTest::keyClick(Memo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Panneau->GetTexte(), "un\ndeux");
  // The ban has to be lifted before the line limit can be tested, since a forbidden paste leaves
  // the text as it is whatever the limits. Pasting 3 lines at the end of the second would then
  // make 4.
  Panneau->SetInterdireEvenementColler(false);
  Panneau->SetNombreMaxLignes(3);
  TMessagesEnregistres messages;
  QTest::keyClick(Memo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Panneau->GetTexte(), "un\ndeux");
  ASSERT_EQ(messages.Messages.size(), 1);
  EXPECT_EQ(messages.Messages[0].Texte, "3 lignes maximum.");
  // A text given by the program keeps its first lines.
  Panneau->SetTexte("1\n2\n3\n4\n5");
  EXPECT_EQ(Panneau->GetTexte(), "1\n2\n3");
}

TEST_F(MemoLimite, BarsFollowTheText) {
  Panneau->SetScrollBars(TScrollStyle::ssVertical);
  Panneau->SetScrollBarsTjsVisible(true);
  TBRbsSkinScrollBar* barre = Panneau->BarreVerticale();
  Panneau->SetTexte("court");
  EXPECT_FALSE(barre->isHidden());
  EXPECT_FALSE(barre->isEnabled());
  EXPECT_EQ(barre->maximum(), 0);
  EXPECT_TRUE(Panneau->BarreHorizontale()->isHidden());
  QStringList lignes;
  for (int i = 1; i <= 30; ++i) lignes << QStringLiteral("Ligne %1").arg(i);
  Panneau->SetLines(lignes);
  // The whole lines in view depend on the font of the machine, so the expected page is computed
  // from the height of "Wq" instead of being written as a constant.
  const int V = Memo->viewport()->height() / QFontMetrics(Memo->font()).size(0, QStringLiteral("Wq")).height();
  EXPECT_TRUE(barre->isEnabled());
  EXPECT_EQ(barre->minimum(), 0);
  EXPECT_EQ(barre->maximum(), 30);
  EXPECT_EQ(barre->PageSize(), V + 1);
  // The memo gives the bar its room, and the bar scrolls the memo.
  EXPECT_EQ(Memo->geometry().right() + 1, barre->geometry().left());
  barre->SetPosition(5);
  // The bar counts in the same units as the memo's own scroll bar, so position 5 arrives there
  // unchanged.
  EXPECT_EQ(Memo->verticalScrollBar()->value(), 5);
  // Without ScrollBarsTjsVisible a short text hides the bar.
  Panneau->SetScrollBarsTjsVisible(false);
  Panneau->SetTexte("court");
  EXPECT_TRUE(barre->isHidden());
  // With both bars hidden the memo takes all of the 240 × 120 panel but the one pixel frame.
  EXPECT_EQ(Memo->geometry(), QRect(1, 1, 238, 118));
}

TEST_F(MemoLimite, OutlineNamesAndEvents) {
  EXPECT_EQ(Panneau->GetRayonCourbure(), 2);
  EXPECT_EQ(Panneau->GetCoinsArrondis(), TousLesCoins);
  EXPECT_TRUE(Panneau->GetBordure());
  EXPECT_EQ(Panneau->GetLargeurBordure(), 1u);
  EXPECT_EQ(Panneau->GetCouleurBordure()->GetCouleur(true), TColor(0xB3B3B3));
  EXPECT_EQ(Panneau->GetCouleurBordure()->GetCouleur(false), TColor(0xB3B3B3));
  // The outline belongs to the panel; the memo inside has none of its own.
  EXPECT_FALSE(Memo->GetBordure());
  EXPECT_EQ(Panneau->BarreHorizontale()->objectName(), "FHScroll");
  EXPECT_EQ(Panneau->BarreVerticale()->objectName(), "FVScroll");
  Panneau->SetName("Question");
  EXPECT_EQ(Panneau->Name(), "Question");
  EXPECT_EQ(Panneau->objectName(), "Question");
  QList<QObject*> changes;
  Panneau->OnChange = [&](QObject* source) { changes << source; };
  QObject* menu = nullptr;
  Panneau->OnPopup = [&](QObject* source) { menu = source; };
  QTest::keyClick(Memo, Qt::Key_A);
  // One key gives exactly one change, and its source is the panel, not the inner memo that
  // received the key.
  EXPECT_EQ(changes, QList<QObject*>{Panneau});
  EXPECT_EQ(Panneau->GetTexte(), "a");
  TBRSkinPopupMenu* construit = Memo->CreerMenuContextuel();
  // OnPopup receives the menu just built as its source, unlike OnChange, which receives the panel.
  EXPECT_EQ(menu, construit);
  TBRbsSkinData skin;
  skin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  Panneau->SetBRSkinData(&skin);
  Panneau->Skinnable()->InitSiNecessaire();
  // Color() may hold no value, so this is asserted before it is dereferenced.
  ASSERT_TRUE(Panneau->Color().has_value());
  EXPECT_EQ(*Panneau->Color(), JeuCouleursOlive().CouleurMoyen1);
}

}  // namespace
