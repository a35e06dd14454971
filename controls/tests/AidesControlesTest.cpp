// The screens' helpers: values set without events, the ticked state, placement.

#include <gtest/gtest.h>
#include <stdexcept>

#include "controls/aidescontroles/AidesControles.h"
#include "controls/cases/BRCheckBox.h"
#include "controls/cases/BRRadioButton.h"
#include "controls/memo/SkinMemo.h"
#include "controls/tests/OutilsControles.h"

namespace {

// The silence must last only for the call itself. Ticking the box silently leaves the count at 0,
// the click then unticks it and tells once, and a second silent call leaves the count at 1.
TEST(AidesControles, StateWithoutEventThenAClickStillTells) {
  TBRSkinCheckBox caseACocher;
  int messages = 0;
  caseACocher.SetOnClick([&](QObject*) { ++messages; });
  SetStateSansEvenement(caseACocher, true);
  EXPECT_TRUE(EstCoche(caseACocher));
  EXPECT_EQ(messages, 0);
  caseACocher.Click();
  EXPECT_EQ(messages, 1);
  EXPECT_FALSE(EstCoche(caseACocher));
  SetStateSansEvenement(caseACocher, false);
  EXPECT_EQ(caseACocher.State(), TCheckBoxState::cbUnchecked);
  EXPECT_EQ(messages, 1);
}

TEST(AidesControles, AGrayedBoxIsNotTicked) {
  TBRSkinCheckBox caseACocher;
  caseACocher.SetAllowGrayed(true);
  caseACocher.SetState(TCheckBoxState::cbGrayed);
  // EstCoche reduces three states to two, and the grayed one falls on the unticked side.
  EXPECT_FALSE(EstCoche(caseACocher));
}

TEST(AidesControles, RadioCheckedWithoutEvent) {
  QWidget parent;
  auto* a = new TBRSkinRadioButton(&parent);
  auto* b = new TBRSkinRadioButton(&parent);
  int clics = 0;
  a->SetOnClick([&](QObject*) { ++clics; });
  a->SetChecked(false);
  b->SetChecked(true);
  // Checking one radio button silently still unchecks its sibling under the same parent; only the
  // event is held back.
  SetCheckedSansEvenement(*a, true);
  EXPECT_TRUE(a->Checked());
  EXPECT_FALSE(b->Checked());
  EXPECT_EQ(clics, 0);
  // Checking b unchecks a, which must not count as a click on a. The next line checks a the
  // ordinary way, and that is the single event expected.
  b->SetChecked(true);
  a->SetChecked(true);
  EXPECT_EQ(clics, 1);
}

TEST(AidesControles, MemoTextAndLinesWithoutOnChange) {
  TBRSkinMemo memo;
  int changes = 0;
  memo.OnChange = [&](QObject*) { ++changes; };
  memo.SetText(QStringLiteral("ancien\ntexte"));
  EXPECT_EQ(changes, 1);
  SetLignesSansEvenement(memo, {QStringLiteral("un"), QStringLiteral("deux")});
  EXPECT_EQ(memo.Lines(), (QStringList{QStringLiteral("un"), QStringLiteral("deux")}));
  SetTexteSansEvenement(memo, QString());
  // An empty text reads back as one empty line, not as an empty list.
  EXPECT_EQ(memo.Lines(), QStringList{QString()});
  SetTexteSansEvenement(memo, QStringLiteral("seul"));
  EXPECT_EQ(memo.Lines(), QStringList{QStringLiteral("seul")});
  EXPECT_EQ(changes, 1);
  memo.SetText(QStringLiteral("après"));
  EXPECT_EQ(changes, 2);
}

TEST(AidesControles, OnChangeComesBackWhenSettingRaises) {
  TBRSkinMemo memo;
  int changes = 0;
  memo.OnChange = [&](QObject*) { ++changes; };
  // The handler has to be put back on the way out of an exception as well, or the memo would stay
  // silent for good. The count of 0 shows that the text set before the throw was muted.
  EXPECT_THROW(SansEvenementChange(memo,
                                   [&] {
                                     memo.SetText(QStringLiteral("x"));
                                     throw std::runtime_error("lignes illisibles");
                                   }),
               std::runtime_error);
  EXPECT_EQ(changes, 0);
  ASSERT_TRUE(bool(memo.OnChange));
  memo.SetText(QStringLiteral("y"));
  EXPECT_EQ(changes, 1);
}

TEST(AidesControles, PlacedRightOfAnotherOrAtTheGapAlone) {
  QWidget parent;
  auto* a = new QWidget(&parent);
  auto* b = new QWidget(&parent);
  a->setGeometry(10, 3, 80, 20);
  b->setGeometry(0, 7, 30, 20);
  PlacerADroiteDe(*b, a, 5);
  // 10 + 80 + 5 = 95. Only the horizontal position follows the neighbour: b keeps its own 7 and
  // does not take the 3. With a null neighbour the gap alone becomes the position.
  EXPECT_EQ(b->pos(), QPoint(95, 7));
  PlacerADroiteDe(*b, nullptr, 5);
  EXPECT_EQ(b->pos(), QPoint(5, 7));
}

}  // namespace
