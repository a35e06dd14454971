// The frame of messages and choices and the boxes built on it: the layout
// arithmetic, the list of named choices, the frame's sizes and scroll bar,
// and the boxes' INCheckBoxable.

#include <gtest/gtest.h>
#include <QLabel>
#include <memory>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/cases/BRRadioButton.h"
#include "controls/enveloppes/BarreDefilementSkin.h"
#include "controls/messages/MessagesNCheckBox.h"
#include "controls/tests/OutilsControles.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/noyau/DictionnaireExtensions.h"

namespace {

using D = TDispositionNCheckBox;

// Wraps the raw pointer from the factory in a unique_ptr, so each test frees its frame when it
// returns, including after a failed ASSERT.
std::unique_ptr<TFrameNCheckBox> NouveauCadre() {
  return std::unique_ptr<TFrameNCheckBox>(Fabriquer<TFrameNCheckBox>());
}

// Joins the lines with breaks and puts none after the last: 3 gives three lines and two breaks, so
// the argument is the exact number of lines in the text.
QString LignesNumerotees(int n) {
  QStringList lignes;
  for (int i = 1; i <= n; ++i) lignes << QStringLiteral("Ligne %1 d'un long message").arg(i);
  return lignes.join(QLatin1Char('\n'));
}

// ---- Layout arithmetic ----

TEST(DispositionNCheckBox, StackingOfTextsChoicesAndTheBottomCheckBox) {
  struct Cas {
    const char* nom;
    TContenuNCheckBox contenu;
    TPlanNCheckBox attendu;
  };
  // Each text takes its height plus 15: heights 20 and 30 put the second at 35 and end the content
  // at 35 + 30 + 15 = 80. Choices after a text of 30 start at 30 + 15 - 7 = 38 and end the content
  // at 38 + 40 + 5 = 83; alone they start at 0, since the 7 comes off only after a text. The
  // bottom check box takes the lower of two places: 118 - 4 - 17 = 97 when the text ends at 35,
  // but 135 when it ends there, and then the frame is 135 + 17 = 152, without the 4.
  const Cas cas[] = {
      // Two texts, 15 apart; the frame keeps its minimum height.
      {"textes", {{{{true, 20}, {true, 30}, {false, 0}, {false, 0}}}, {}, {}}, {{0, 35, 0, 0}, 0, 0, 80, 118}},
      // The choices 7 higher after a text, then 5 below them.
      {"choix", {{{{false, 0}, {true, 30}, {false, 0}, {false, 0}}}, {true, 40}, {}}, {{0, 0, 0, 0}, 38, 0, 83, 118}},
      {"choix seuls", {{}, {true, 40}, {}}, {{}, 0, 0, 45, 118}},
      // The bottom check box at the bottom of a frame of minimum height, or below the rest.
      {"case en bas",
       {{{{true, 20}, {false, 0}, {false, 0}, {false, 0}}}, {}, {true, 17}},
       {{0, 0, 0, 0}, 0, 97, 114, 118}},
      {"case sous le reste",
       {{{{true, 120}, {false, 0}, {false, 0}, {false, 0}}}, {}, {true, 17}},
       {{0, 0, 0, 0}, 0, 135, 152, 152}},
      // Beyond the maximum, the frame stops at it.
      {"trop haut", {{{{true, 500}, {false, 0}, {false, 0}, {false, 0}}}, {}, {}}, {{0, 0, 0, 0}, 0, 0, 515, 418}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The two numbers are the least and greatest frame height. Only HauteurCadre is held between
    // them; HauteurContenu keeps the full height, so 500 + 15 gives 515 of content in a frame of
    // 418.
    const TPlanNCheckBox plan = D::Disposer(c.contenu, 118, 418);
    EXPECT_EQ(plan.HautLibelles, c.attendu.HautLibelles);
    EXPECT_EQ(plan.HautChoix, c.attendu.HautChoix);
    EXPECT_EQ(plan.HautCaseBas, c.attendu.HautCaseBas);
    EXPECT_EQ(plan.HauteurContenu, c.attendu.HauteurContenu);
    EXPECT_EQ(plan.HauteurCadre, c.attendu.HauteurCadre);
  }
  int panneau = -1;
  // Each top is the previous one plus its height plus 4: 0, then 17 + 4 = 21, then 21 + 30 + 4 =
  // 55. The second argument receives the panel's height, 55 + 17 + 2 = 74, and an empty list must
  // write 0 there rather than leave the old 74.
  EXPECT_EQ(D::Empiler({17, 30, 17}, panneau), (std::vector<int>{0, 21, 55}));
  EXPECT_EQ(panneau, 74);
  EXPECT_TRUE(D::Empiler({}, panneau).empty());
  EXPECT_EQ(panneau, 0);
  // The limit itself still fits: 419 passes it and 418 does not. At exactly 418 the third argument
  // alone changes the answer, which is why the same heights are tried with both values.
  EXPECT_TRUE(D::BasculerBarre(419, 418, false));
  EXPECT_FALSE(D::BasculerBarre(418, 418, false));
  EXPECT_TRUE(D::BasculerBarre(418, 418, true));
}

TEST(ListeChoixNCheckBox, PositionsNamesAndVisibleRanks) {
  // Declared before its children because locals are destroyed in reverse order: each child leaves
  // the parent before the parent dies, so the parent never deletes a widget that lives on the
  // stack.
  QWidget parent;
  QWidget a(&parent), b(&parent), c(&parent), d(&parent);
  TListeChoixNCheckBox liste;
  // The return value is the position really taken. -1 appends, 0 inserts in front and moves B to
  // 1, and 7 is beyond the end of a list of two, so C lands at 2. The final order is A, B, C, b.
  EXPECT_EQ(liste.Ajouter(QStringLiteral("B"), &b, -1), 0);
  EXPECT_EQ(liste.Ajouter(QStringLiteral("A"), &a, 0), 0);
  EXPECT_EQ(liste.Ajouter(QStringLiteral("C"), &c, 7), 2);
  EXPECT_EQ(liste.Ajouter(QStringLiteral("b"), &d, 3), 3);
  // A name found without regard to case, the first of two.
  EXPECT_EQ(liste.IndexDe(QStringLiteral("B")), 1);
  EXPECT_EQ(liste.Controle(liste.IndexDe(QStringLiteral("b"))), &b);
  EXPECT_EQ(liste.IndexDe(QStringLiteral("X")), -1);
  EXPECT_EQ(liste.Controle(-1), nullptr);
  // The parent is never shown, so no child is on screen; three still count as visible because only
  // an explicit hide() removes one from the count.
  a.hide();
  EXPECT_EQ(liste.NombreVisibles(), 3);
  EXPECT_EQ(liste.NomIemeVisible(2), "C");
  // Visible ranks start at 1, and with A hidden they run from 1 to 3 over B, C and b. A rank just
  // outside, 0 or 4, gives an empty name.
  EXPECT_EQ(liste.NomIemeVisible(0), "");
  EXPECT_EQ(liste.NomIemeVisible(4), "");
  // Removal hands back the widget without destroying it, as it must for a widget on the stack. The
  // list is then A, C, b, so the search for B, blind to case, now stops at b in position 2.
  EXPECT_EQ(liste.Retirer(1), &b);
  EXPECT_EQ(liste.IndexDe(QStringLiteral("B")), 2);
}

// ---- The frame ----

TEST(FrameNCheckBox, ATwoLineMessageAloneIsTheMinimumFrame) {
  auto cadre = NouveauCadre();
  EXPECT_EQ(cadre->size(), QSize(418, 118));
  cadre->SetTexteMessage(QStringLiteral("Première ligne\nSeconde ligne"));
  EXPECT_EQ(cadre->size(), QSize(418, 118));
  QLabel* message = cadre->Libelle(1);
  // Label 1 carries the message and label 0 the bold title. The title has no text and stays
  // hidden, so it takes no height and the message starts at 0.
  EXPECT_FALSE(message->isHidden());
  EXPECT_TRUE(cadre->Libelle(0)->isHidden());
  EXPECT_EQ(message->geometry().topLeft(), QPoint(15, 0));
  EXPECT_EQ(message->width(), 418 - 30);
  // Measured with the label's own font metrics rather than a fixed number, so the check holds
  // whatever font the machine supplies for the family asked for.
  EXPECT_GE(message->height(), 2 * message->fontMetrics().height());
  EXPECT_EQ(message->font().family(), "Arial");
  EXPECT_EQ(cadre->Libelle(0)->font().bold(), true);
  EXPECT_TRUE(cadre->CheckBoxBas()->isHidden());
  cadre->SetTexteCheckBoxBas(QStringLiteral("Ne plus afficher ce message"));
  TBRSkinCheckBox* bas = cadre->CheckBoxBas();
  EXPECT_FALSE(bas->isHidden());
  EXPECT_EQ(bas->x(), 7);
  EXPECT_EQ(bas->font().pointSize(), 9);
  // The bottom edge stays 4 above the frame's, as in the layout table, here with the real height
  // of the control. The two lines leave room above it, so the frame does not grow.
  EXPECT_EQ(bas->y() + bas->height(), 118 - 4);
  EXPECT_EQ(cadre->size(), QSize(418, 118));
  EXPECT_TRUE(cadre->ScrollBar()->isHidden());
}

TEST(FrameNCheckBox, TallContentShowsTheBarAndWrapsAgainNarrower) {
  auto cadre = NouveauCadre();
  cadre->SetTexteMessage(LignesNumerotees(8));
  // Height of the message wrapped at the full width of 388, kept to compare with its height once
  // the bar has narrowed it and again once the bar has gone.
  const int hauteurAvant = cadre->Libelle(1)->height();
  EXPECT_TRUE(cadre->ScrollBar()->isHidden());
  EXPECT_EQ(cadre->Libelle(1)->width(), 388);
  // Thirty more lines carry the content past 418, the greatest frame height. The bar then takes
  // part of the width, so the texts must be wrapped a second time at the narrower width, which can
  // only keep or raise their height.
  cadre->SetTexteQuestion(LignesNumerotees(30));
  TBRbsSkinScrollBar* barre = cadre->ScrollBar();
  ASSERT_FALSE(barre->isHidden());
  EXPECT_EQ(barre->geometry(), QRect(400, 0, D::LargeurBarre, 418));
  EXPECT_EQ(cadre->size(), QSize(418, 418));
  EXPECT_EQ(cadre->PanelMessages()->width(), 400);
  // The bar's width and 2 more come off the frame's 418 before the usual margins of 15 on each
  // side.
  EXPECT_EQ(cadre->Libelle(1)->width(), 418 - D::LargeurBarre - 2 - 30);
  EXPECT_GE(cadre->Libelle(1)->height(), hauteurAvant);
  const int contenu = cadre->PanelMessages()->height();
  EXPECT_GT(contenu, 418);
  // The range is the part of the panel that does not fit, so at the maximum the panel's bottom
  // edge meets the frame's. A position of 50 scrolls by moving the panel up to -50.
  EXPECT_EQ(barre->maximum(), contenu - 418);
  barre->SetPosition(50);
  EXPECT_EQ(cadre->PanelMessages()->y(), -50);
  // Shorter again: the bar goes and the texts take the whole width back.
  cadre->SetTexteQuestion(QStringLiteral("Courte"));
  EXPECT_TRUE(barre->isHidden());
  // The panel was left at -50 by the scrolling above. It has to return to 0 when the bar goes, or
  // the top of the texts would stay out of reach with nothing to scroll them back.
  EXPECT_EQ(cadre->PanelMessages()->y(), 0);
  EXPECT_EQ(cadre->Libelle(1)->width(), 388);
  EXPECT_EQ(cadre->Libelle(1)->height(), hauteurAvant);
}

TEST(FrameNCheckBox, ChoicesByNameLevelAndPosition) {
  auto cadre = NouveauCadre();
  int clics = 0;
  // One counter serves every choice, so any unexpected notification from any of them shows up in
  // the total.
  const TNotifyEvent compter = [&](QObject*) { ++clics; };
  // Position 0 puts A before B, and 99 is beyond the end, so the list reads A, B, Sans nom, Btn,
  // a. A choice given an empty name is found under its caption, and a name already taken is
  // accepted.
  cadre->AjouterCheckBox(QStringLiteral("Deuxième"), QStringLiteral("B"), compter, true, 0, -1);
  cadre->AjouterCheckBox(QStringLiteral("Première"), QStringLiteral("A"), compter, false, 2, 0);
  cadre->AjouterCheckBox(QStringLiteral("Sans nom"), QString(), compter, false, 1, 99);
  cadre->AjouterBouton(QStringLiteral("Un bouton"), QStringLiteral("Btn"), compter, -1);
  cadre->AjouterCheckBox(QStringLiteral("Doublon"), QStringLiteral("a"), compter, true, 0, -1);
  // Checked before OnClick: adding told nothing.
  EXPECT_EQ(clics, 0);
  EXPECT_FALSE(cadre->PanelCheckBox()->isHidden());
  // The choices are set in by 15 more than the texts, and their width is 15 less, so both end at
  // the same right edge: 30 + 373 = 15 + 388 = 403.
  EXPECT_EQ(cadre->PanelCheckBox()->x(), 30);
  EXPECT_EQ(cadre->PanelCheckBox()->width(), 388 - 15);
  ASSERT_NE(cadre->GetChoixCBRB(QStringLiteral("A")), nullptr);
  EXPECT_EQ(cadre->GetChoixCBRB(QStringLiteral("A"))->Caption(), "Première");
  EXPECT_EQ(cadre->GetChoixCBRB(QStringLiteral("a"))->Caption(), "Première");
  // Each level indents by 8 inside the panel: level 1 starts at 8 and level 2 at 16.
  EXPECT_EQ(cadre->GetChoixCBRB(QStringLiteral("Sans nom"))->x(), 8);
  EXPECT_EQ(cadre->GetChoixCBRB(QStringLiteral("A"))->x(), 16);
  // The lookup for check boxes and radio buttons returns null for a plain button, although the
  // name exists. GetChoix finds any kind, so the next line needs a cast.
  EXPECT_EQ(cadre->GetChoixCBRB(QStringLiteral("Btn")), nullptr);
  ASSERT_NE(qobject_cast<TBRbsSkinButton*>(cadre->GetChoix(QStringLiteral("Btn"))), nullptr);
  // In list order, 4 apart.
  QList<int> hauts;
  for (const char* nom : {"A", "B", "Sans nom"}) hauts << cadre->GetChoixCBRB(QLatin1String(nom))->y();
  EXPECT_EQ(hauts[0], 0);
  EXPECT_EQ(hauts[1], cadre->GetChoixCBRB(QStringLiteral("A"))->height() + 4);
  TBRCustomCBRB* b = cadre->GetChoixCBRB(QStringLiteral("B"));
  EXPECT_EQ(b->width(), cadre->PanelCheckBox()->width());
  EXPECT_EQ(b->font().pointSize(), 9);
  b->Click();
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(cadre->GetNbChoixVisibles(), 5);
  // Hiding a choice leaves it in the list under its name. The visible ranks become B, Sans nom,
  // Btn, a, which makes Btn the third.
  cadre->GetChoix(QStringLiteral("A"))->hide();
  EXPECT_EQ(cadre->GetNomIemeChoixVisible(1), "B");
  EXPECT_EQ(cadre->GetNomIemeChoixVisible(3), "Btn");
  // Removes the first match only, the hidden A. The same name then leads to the duplicate added
  // last.
  cadre->SupprimerChoixParNom(QStringLiteral("a"));
  EXPECT_EQ(cadre->GetChoixCBRB(QStringLiteral("A"))->Caption(), "Doublon");
}

TEST(FrameNCheckBox, ARadioButtonAddedCheckedUnchecksItsGroup) {
  auto cadre = NouveauCadre();
  cadre->AjouterRadioButton(QStringLiteral("Jour"), QStringLiteral("J"), nullptr, true, 0, -1);
  // Both are added checked in the same group, so the later one wins and the earlier one is
  // unchecked. A null handler is accepted.
  cadre->AjouterRadioButton(QStringLiteral("Semaine"), QStringLiteral("S"), nullptr, true, 0, -1);
  EXPECT_FALSE(cadre->GetChoixCBRB(QStringLiteral("J"))->Checked());
  EXPECT_TRUE(cadre->GetChoixCBRB(QStringLiteral("S"))->Checked());
}

TEST(FrameNCheckBox, RemovingTheLastChoiceHidesThePanelHeightKeptUntilTheNextLayout) {
  auto cadre = NouveauCadre();
  cadre->SetTexteMessage(QStringLiteral("Message"));
  for (int i = 0; i < 8; ++i)
    cadre->AjouterCheckBox(QStringLiteral("Choix %1").arg(i), QString(), nullptr, false, 0, -1);
  const int haute = cadre->height();
  ASSERT_GT(haute, 118);
  // The choices were added without names, so their captions serve as the names to remove them by.
  for (int i = 0; i < 8; ++i) cadre->SupprimerChoixParNom(QStringLiteral("Choix %1").arg(i));
  EXPECT_TRUE(cadre->PanelCheckBox()->isHidden());
  EXPECT_EQ(cadre->GetNbChoix(), 0);
  EXPECT_EQ(cadre->height(), haute);
  // Removal alone does not lay the frame out again. Setting any text does, and the height then
  // falls back to the minimum even with the title added.
  cadre->SetTitreMessage(QStringLiteral("Titre"));
  EXPECT_EQ(cadre->height(), 118);
}

// ---- The boxes ----

TEST(MessagesNCheckBox, TheBoxFitsItsFrameAfterEachChange) {
  std::unique_ptr<TBRConfirmationNCheckBox> boite(TBRConfirmationNCheckBox::Creer(nullptr));
  INCheckBoxable* choix = NCheckBoxableDe(boite.get());
  ASSERT_NE(choix, nullptr);
  void* interface = nullptr;
  EXPECT_EQ(choix->QueryInterface(INCheckBoxable::IID, &interface), S_OK);
  EXPECT_EQ(interface, choix);
  EXPECT_EQ(boite->ClientWidth(), 418);
  EXPECT_EQ(boite->ClientHeight(), 118);
  const int hauteurBoite = boite->height();
  for (const char* nom : {"Un", "Deux", "Trois"})
    choix->AjouterUneCheckBox(QLatin1String(nom), 0, QLatin1String(nom), -1, false, nullptr);
  EXPECT_EQ(choix->GetNbCheckBox(), 3);
  EXPECT_EQ(boite->ClientWidth(), 418);
  EXPECT_GE(boite->ClientHeight(), 118);
  // The frame sets the size and the box follows it, so the two heights are compared again after
  // each change that can alter the layout.
  EXPECT_EQ(boite->ClientHeight(), boite->Cadre()->height());
  choix->SetTexteMessage(LignesNumerotees(10));
  EXPECT_GT(boite->height(), hauteurBoite);
  EXPECT_EQ(boite->ClientHeight(), boite->Cadre()->height());
  choix->SetLargeur(300);
  EXPECT_EQ(choix->GetLargeur(), 300);
  EXPECT_EQ(boite->Cadre()->width(), boite->ClientWidth());
  // Ten lines and three choices need more than 200, so the box stops exactly at the new maximum,
  // while the message keeps its whole text.
  choix->SetHauteurMax(200);
  EXPECT_EQ(boite->ClientHeight(), 200);
  EXPECT_EQ(choix->GetHauteurMax(), 200);
  EXPECT_EQ(choix->GetTexteMessage(), LignesNumerotees(10));
  EXPECT_EQ(choix->GetNomIemeCheckBoxVisible(2), "Deux");
}

TEST(MessagesNCheckBox, ByNameOperationsOnUnknownNamesButtonsAndGroups) {
  std::unique_ptr<TBRSkinBoiteDeDialogueNCheckBox> boite(
      TBRSkinBoiteDeDialogueNCheckBox::Creer(nullptr, {BRBOK, BRBCancel}, QStringLiteral("Options")));
  INCheckBoxable* choix = NCheckBoxableDe(boite.get());
  EXPECT_EQ(boite->Caption(), "Options");
  int clics = 0;
  choix->AjouterUneCheckBox(QStringLiteral("Case"), 0, QStringLiteral("C"), -1, false, [&](QObject*) { ++clics; });
  choix->AjouterUnRadioButton(QStringLiteral("Radio"), 1, QStringLiteral("R"), -1, false, nullptr);
  choix->AjouterUnBouton(QStringLiteral("Bouton"), QStringLiteral("B"), -1, nullptr);
  // Never added: false, writes ignored.
  EXPECT_FALSE(choix->GetCheckBoxChecked(QStringLiteral("X")));
  choix->SetCheckBoxChecked(QStringLiteral("X"), true);
  EXPECT_FALSE(choix->GetCheckBoxChecked(QStringLiteral("X")));
  // B exists but is a plain button, so the check box readers answer as for an unknown name: false,
  // and an empty handler.
  EXPECT_FALSE(choix->GetCheckBoxEnabled(QStringLiteral("B")));
  EXPECT_FALSE(choix->GetCheckBoxOnClick(QStringLiteral("B")));
  // Setting tells.
  choix->SetCheckBoxChecked(QStringLiteral("C"), true);
  EXPECT_TRUE(choix->GetCheckBoxChecked(QStringLiteral("C")));
  EXPECT_EQ(clics, 1);
  EXPECT_TRUE(choix->GetCheckBoxOnClick(QStringLiteral("C")));
  choix->SetCheckBoxEnabled(QStringLiteral("C"), false);
  EXPECT_FALSE(choix->GetCheckBoxEnabled(QStringLiteral("C")));
  // Groups are the radio buttons'.
  choix->SetCheckBoxGroupe(QStringLiteral("R"), 3);
  // C is a check box, so giving it a group is ignored and it still reads 0, while R passes its
  // group on to the real radio button.
  choix->SetCheckBoxGroupe(QStringLiteral("C"), 4);
  EXPECT_EQ(choix->GetCheckBoxGroupe(QStringLiteral("R")), 3u);
  EXPECT_EQ(
      qobject_cast<TBRCustomRadioButton*>(boite->NCheckBox().Cadre()->GetChoixCBRB(QStringLiteral("R")))->GroupeIndex(),
      3);
  EXPECT_EQ(choix->GetCheckBoxGroupe(QStringLiteral("C")), 0u);
  TBRCustomNCheckBox& proprietes = boite->NCheckBox();
  proprietes.SetCheckBoxAllowGrayed(QStringLiteral("C"), true);
  proprietes.SetCheckBoxState(QStringLiteral("C"), TCheckBoxState::cbGrayed);
  EXPECT_EQ(proprietes.CheckBoxState(QStringLiteral("C")), TCheckBoxState::cbGrayed);
  // The first click came from SetCheckBoxChecked and the second from the change of state. C was
  // disabled in between, so a value set by code notifies even then.
  EXPECT_EQ(clics, 2);
  proprietes.SetCheckBoxVisible(QStringLiteral("R"), false);
  // Three choices were added, the plain button among them, and R is now hidden: the count covers
  // every kind but leaves out hidden ones.
  EXPECT_EQ(choix->GetNbCheckBox(), 2);
  // Either removal takes any kind.
  choix->SupprimerUnRadioButton(QStringLiteral("B"));
  choix->SupprimerUneCkeckBox(QStringLiteral("R"));
  EXPECT_EQ(boite->NCheckBox().Cadre()->GetNbChoix(), 1);
  choix->SetTexteCheckBoxBas(QStringLiteral("En bas"));
  choix->SetCheckBoxBasChecked(true);
  EXPECT_TRUE(choix->GetCheckBoxBasChecked());
  EXPECT_EQ(choix->GetTexteCheckBoxBas(), "En bas");
}

TEST(MessagesNCheckBox, WithoutItsFrameEveryOperationIsInert) {
  std::unique_ptr<TBRConfirmationNCheckBox> boite(TBRConfirmationNCheckBox::Creer(nullptr));
  // Replaces the frame by one of another class. The interface is still obtained, but with no frame
  // of choices behind it writes are dropped and reads give an empty text, false or 0.
  boite->SetClassOfCadre(ClasseCadre<TBRFrame>());
  INCheckBoxable* choix = NCheckBoxableDe(boite.get());
  choix->AjouterUneCheckBox(QStringLiteral("Case"), 0, QStringLiteral("C"), -1, true, nullptr);
  choix->SetTexteMessage(QStringLiteral("Texte"));
  EXPECT_EQ(choix->GetTexteMessage(), "");
  EXPECT_FALSE(choix->GetCheckBoxChecked(QStringLiteral("C")));
  EXPECT_EQ(choix->GetNbCheckBox(), 0);
  EXPECT_EQ(choix->GetLargeur(), 0);
}

TEST(MessagesNCheckBox, CaptionsAndButtonsOfEachKind) {
  struct Cas {
    std::function<TBRCustomBoiteDeDialogue*()> Creer;
    QString SansService;
    QString AvecService;
    TBRBDBoutons Boutons;
    bool FermerTitre;
  };
  const QList<Cas> cas = {
      {[] { return TBRInformationNCheckBox::Creer(nullptr); },
       "Information",
       "Information - KORVANE 2012",
       {BRBFermer},
       false},
      {[] { return TBRConfirmationNCheckBox::Creer(nullptr); },
       "Confirmation",
       "Confirmation - KORVANE 2012",
       {BRBYes, BRBNo},
       false},
      {[] { return TBRMrFicheNCheckBox::Creer(nullptr, QStringLiteral("Assistant")); },
       "Assistant",
       "Assistant",
       {BRBFermer},
       true},
  };
  for (const Cas& c : cas) {
    // Created while no service is registered. The service must therefore be removed again before
    // the next turn of the loop.
    std::unique_ptr<TBRCustomBoiteDeDialogue> sans(c.Creer());
    SCOPED_TRACE(sans->ClassName());
    EXPECT_EQ(sans->Caption(), c.SansService);
    EXPECT_EQ(sans->Boutons(), c.Boutons);
    EXPECT_EQ(sans->BoutonFermerTitre(), c.FermerTitre);
    EXPECT_STREQ(sans->ClassOfCadre(), "TFrameNCheckBox");
    AjouterService<IInformationApplication>(Creer<TInformationApplication>(
        TypeVersion{10, 0, 5, 3}, QStringLiteral("KORVANE"), QStringLiteral("Titre"), QStringLiteral("Rep")));
    std::unique_ptr<TBRCustomBoiteDeDialogue> avec(c.Creer());
    // Removed before the caption is read: the caption was fixed when the box was created and does
    // not follow the service afterwards.
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    EXPECT_EQ(avec->Caption(), c.AvecService);
  }
}

}  // namespace
