// The skinned wrappers: heights and window shapes, the combo's list width,
// the numeric edit, the edit menu, the gauge's colour, the colours taken
// from the skin data, the disabled scroll bar.

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "controls/enveloppes/BarreDefilementSkin.h"
#include "controls/enveloppes/ComboSkin.h"
#include "controls/enveloppes/EditsSkin.h"
#include "controls/enveloppes/GaugeSkin.h"
#include "controls/enveloppes/PanelSkin.h"
#include "controls/enveloppes/ScrollBoxSkin.h"
#include "controls/enveloppes/SliderSkin.h"
#include "controls/tests/OutilsSkinPack.h"

using namespace test_controles;

namespace {

// Brings the grabbed pixel into TColor form, red in the low byte, so that it compares directly
// with the colours the controls and the skin give.
TColor PixelEnveloppe(const QImage& image, int x, int y) { return CouleurPixel(image.pixel(x, y)); }

class EnveloppesSkin : public testing::Test {
 protected:
  // Runs before each test, on a fresh fixture: a test may load other content into Skin without
  // touching the next one.
  void SetUp() override {
    Skin = SkinDataEssai();
    Fenetre.resize(500, 300);
  }
  // Hands the skin data down (as a window does before its controls paint).
  void Skinner() { Fenetre.SetBRSkinData(Skin.get()); }

  // Declared before Fenetre, so destroyed after it: the window and the controls it owns go while
  // the skin data they were given still exist.
  std::unique_ptr<TBRbsSkinData> Skin;
  // Parent of the controls that the tests make with new; Qt deletes them with it.
  TFenetreSkinEssai Fenetre;
};

// ---- Heights and shapes ----

TEST_F(EnveloppesSkin, HeightsAndWindowShapesFollowTheTable) {
  // One row per control, read twice: once without skin data, once with it.
  struct Cas {
    QWidget* controle;
    int hauteur;  // 0: the control's own
    int forme;    // -1: none
  };
  auto* barre = new TBRbsSkinScrollBar(Qt::Horizontal, &Fenetre);
  auto* boite = new TBRbsSkinScrollBox(&Fenetre);
  // The order counts: the end of the test takes the gauge as cas[1].
  const QList<Cas> cas = {
      {barre, 0, 0},
      {new TBRbsSkinGauge(&Fenetre), 17, 0},
      {new TBRbsSkinPanel(&Fenetre), 17, 0},
      {new TBRbsSkinPanelEdit(&Fenetre), 17, 0},
      {new TBRbsSkinSlider(&Fenetre), 17, -1},
      {new TBRbsSkinComboBox(&Fenetre), 17, 1},
      {new TBRbsSkinEdit(&Fenetre), 17, 0},
      {new TBRbsSkinMaskEdit(&Fenetre), 17, 0},
      {new TBRbsSkinPasswordEdit(&Fenetre), 17, 0},
      {new TBRbsSkinNumericEdit(&Fenetre), 17, 0},
      {boite, 0, -1},
  };
  // These two have 0 as height in the table, so the loop skips their height; here they are only
  // seen not to take the 17 of the others.
  EXPECT_NE(barre->height(), 17);
  EXPECT_NE(boite->height(), 17);
  Fenetre.show();  // hidden widgets hear of their size when shown
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Fenetre));
  for (const Cas& c : cas) {
    const char* nom = c.controle->metaObject()->className();
    if (c.hauteur) {
      EXPECT_EQ(c.controle->height(), c.hauteur) << nom;
    }
    // 75 by 26 differs from every expected height, so a shape made from a fixed 17 could not pass
    // the second loop.
    c.controle->resize(75, 26);
    EXPECT_TRUE(c.controle->mask().isEmpty()) << nom << ": no skin, no shape";
  }
  // The controls are already children of the window, so the skin data reach them from it and not
  // from their constructors.
  Skinner();
  for (const Cas& c : cas) {
    const char* nom = c.controle->metaObject()->className();
    // The first loop left each control at 75 by 26, and Qt sends no resize event for an unchanged
    // size. Going through 80 by 30 makes the return to 75 by 26 a real change.
    c.controle->resize(80, 30);
    c.controle->resize(75, 26);
    // QWidget::mask() gives an empty region for a widget without a mask, so -1 is compared with an
    // empty QRegion.
    const QRegion attendue = c.forme < 0 ? QRegion() : TDessinSkin::RegionControleSkin(QSize(75, 26), c.forme);
    EXPECT_EQ(c.controle->mask(), attendue) << nom;
  }
  // An element missing from the skin: no shape.
  TContenuSkin contenu = ContenuSkinEssai();
  // Only the gauge's element goes; the changed content is then loaded into the same skin object
  // that the controls already hold.
  contenu.Elements.removeIf([](const TElementSkin& e) { return e.Nom == QLatin1String("gauge"); });
  Skin->ChargerContenu(contenu);
  // The gauge still has its old mask from 75 by 26. The new size makes it work out its shape
  // again, now without an element.
  cas[1].controle->resize(90, 17);
  EXPECT_TRUE(cas[1].controle->mask().isEmpty());
}

TEST_F(EnveloppesSkin, ThePopupListIsRoundedWhiteAndHasASkinnedBar) {
  auto* combo = new TBRbsSkinComboBox(&Fenetre);
  Skinner();
  ASSERT_EQ(combo->view(), combo->ListeDeroulante());
  // The skin data went to the window only, so this shows them passing through the combo and its
  // list to the list's bar.
  EXPECT_EQ(combo->ListeDeroulante()->BarreDefilement()->SkinData(), Skin.get());
  TBRbsPopupListBox liste;
  liste.resize(60, 40);
  // A list without a combo gets its skin data directly, at a size chosen here, so that its mask
  // can be compared with shape 0.
  liste.SetSkinDataListe(Skin.get());
  EXPECT_EQ(liste.mask(), TDessinSkin::RegionControleSkin(QSize(60, 40), 0));
  const QImage image = liste.viewport()->grab().toImage();
  // The list is empty, so the whole viewport must be background: one pixel of another colour
  // breaks the equality.
  EXPECT_EQ(CompterPixels(image, clWhite), image.width() * image.height());
}

// ---- Combo box ----

TEST(LargeurListeCombo, OwnWidthWiderOrCapped) {
  // Arguments and result of LargeurListe for a combo 100 wide and a bar 16 wide; 0 means that the
  // list keeps the combo's width.
  struct Cas {
    int item;
    bool barre;
    int attendu;
  };
  // The item gets 20 more. 70 + 20 and 80 + 20 do not exceed 100, giving 0, and the bar does not
  // count in that test, or 80 with a bar would give 116. 90 gives 110, or 126 with the bar. 400
  // and 275 + 20 + 16 = 311 stop at 300.
  for (const Cas c : {Cas{70, false, 0}, Cas{80, true, 0}, Cas{90, false, 110}, Cas{90, true, 126},
                      Cas{400, false, 300}, Cas{275, true, 300}})
    EXPECT_EQ(TBRbsSkinComboBox::LargeurListe(100, c.item, c.barre, 16), c.attendu) << c.item << " " << c.barre;
}

TEST_F(EnveloppesSkin, TheComboSizesItsListBeforeItDrops) {
  auto* combo = new TBRbsSkinComboBox(&Fenetre);
  combo->resize(100, 17);
  int plusLarge = 0;
  // A measure of our own keeps the widths independent of the fonts installed. It holds plusLarge
  // by reference, so each case below changes the width of "long" without filling the combo again.
  combo->SetMesureTexte([&](const QString& texte) { return texte == QLatin1String("long") ? plusLarge : 10; });
  combo->addItems({QStringLiteral("a"), QStringLiteral("long"), QStringLiteral("b")});
  Fenetre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Fenetre));
  // The bar's width depends on the platform's style, so it is asked for and not written as a
  // number.
  const int barre = combo->ListeDeroulante()->BarreDefilement()->sizeHint().width();
  struct Cas {
    int item, dropDownCount, attendu;
  };
  // There are three items: 8 rows show them all without a bar, while 2 rows need one, hence 110 +
  // barre.
  for (const Cas c : {Cas{70, 8, 0}, Cas{90, 8, 110}, Cas{90, 2, 110 + barre}, Cas{400, 8, 300}}) {
    plusLarge = c.item;
    combo->SetDropDownCount(c.dropDownCount);
    // The width is worked out as the list drops, so it has to be read after this call.
    combo->showPopup();
    EXPECT_EQ(combo->ListBoxWidth(), c.attendu) << c.item;
    // A width of 0 still drops a list as wide as the combo, 100 pixels.
    EXPECT_EQ(combo->ListeDeroulante()->window()->width(), c.attendu ? c.attendu : 100) << c.item;
    combo->hidePopup();
  }
  // Without automatic sizing the width set by hand survives the drop, though the last measure,
  // 400, would have given 300.
  combo->SetAutoListSize(false);
  combo->SetListBoxWidth(150);
  combo->showPopup();
  EXPECT_EQ(combo->ListBoxWidth(), 150);
  combo->hidePopup();
  // An item is selected first, so that the -1 below comes from Vider and not from a combo that had
  // no choice.
  combo->setCurrentIndex(1);
  combo->Vider();
  EXPECT_EQ(combo->count(), 0);
  EXPECT_EQ(combo->currentIndex(), -1);
}

// ---- Edits ----

class EditionsSkin : public EnveloppesSkin {
 protected:
  // Autre takes the focus when a test leaves an edit. It stands at row 100, clear of the edits
  // left at the top of the window.
  void SetUp() override {
    EnveloppesSkin::SetUp();
    Autre = new QLineEdit(&Fenetre);
    Autre->move(0, 100);
  }
  // A widget has the focus only in the active window, so tests that rely on focus call this first.
  // A failed ASSERT here ends this method, not the test that called it.
  void Montrer() {
    Fenetre.show();
    Fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Fenetre));
  }
  // Gives the focus and takes it away again, since the edits check and correct their value on
  // losing it. Text set from code beforehand stays as it is until then.
  void Quitter(QWidget* edition) {
    edition->setFocus();
    ASSERT_TRUE(edition->hasFocus());
    Autre->setFocus();
    ASSERT_TRUE(Autre->hasFocus());
  }
  QLineEdit* Autre = nullptr;
};

TEST_F(EditionsSkin, TypingAFullStopGivesTheDecimalComma) {
  auto* nombre = new TBRbsSkinNumericEdit(&Fenetre);
  nombre->SetValueType(TValueType::vtFloat);
  Montrer();
  nombre->setFocus();
  nombre->clear();
  // The full stop becomes a comma and the x is refused, so four keys leave three characters.
  QTest::keyClicks(nombre, QStringLiteral("1.5x"));
  EXPECT_EQ(nombre->text(), QStringLiteral("1,5"));
  // The value is read after leaving, once the typed text has been taken over.
  Quitter(nombre);
  EXPECT_DOUBLE_EQ(nombre->Value(), 1.5);
  auto* entier = new TBRbsSkinNumericEdit(&Fenetre);
  // A child added to a window already on screen stays hidden until shown, and a hidden widget
  // cannot take the focus.
  entier->show();
  entier->setFocus();
  entier->clear();
  // No value type is set on this one: the sign is kept and the point dropped, so the digits close
  // up to -123.
  QTest::keyClicks(entier, QStringLiteral("-12.3"));
  EXPECT_EQ(entier->text(), QStringLiteral("-123"));
}

TEST_F(EditionsSkin, LeavingOutOfRangeTellsOnceBeforeTheCorrection) {
  auto* nombre = new TBRbsSkinNumericEdit(&Fenetre);
  nombre->SetMaxValue(100);
  QStringList vus;
  // The handler stores the text it finds: "150" in the list proves that it ran before the
  // correction to 100.
  nombre->OnAutoCorrectionMinMax = [&](QObject* emetteur) {
    EXPECT_EQ(emetteur, nombre);
    vus << nombre->text();
  };
  Montrer();
  nombre->setText(QStringLiteral("150"));
  Quitter(nombre);
  EXPECT_EQ(vus, QStringList({QStringLiteral("150")}));
  EXPECT_EQ(nombre->Value(), 100);
  EXPECT_EQ(nombre->text(), QStringLiteral("100"));
  // 50 is within the range: leaving again must not add a second entry.
  nombre->setText(QStringLiteral("50"));
  Quitter(nombre);
  EXPECT_EQ(vus.size(), 1);
  EXPECT_EQ(nombre->Value(), 50);
}

TEST_F(EditionsSkin, ATextThatIsNoNumberTestsTheCurrentValue) {
  auto* nombre = new TBRbsSkinNumericEdit(&Fenetre);
  nombre->SetValue(150);  // no range yet: kept
  // Setting the maximum does not touch the value: 150 stays until the edit is left, which is what
  // the first departure relies on.
  nombre->SetMaxValue(100);
  int appels = 0;
  nombre->OnAutoCorrectionMinMax = [&](QObject*) { ++appels; };
  Montrer();
  nombre->setText(QStringLiteral("abc"));
  Quitter(nombre);
  // "abc" gives no number, so the current 150 is tested against 100: one call, then the
  // correction.
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(nombre->text(), QStringLiteral("100"));
  // The current value is now 100, within the range, so the same text brings no call and the value
  // stays.
  nombre->setText(QStringLiteral("abc"));
  Quitter(nombre);
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(nombre->Value(), 100);
}

TEST_F(EditionsSkin, LeavingAnEditShowsItsStart) {
  auto* edition = new TBRbsSkinEdit(&Fenetre);
  // 60 pixels are too few for the text typed below, so the edit scrolls to follow its cursor.
  edition->resize(60, 17);
  Montrer();
  edition->setFocus();
  QTest::keyClicks(edition, QStringLiteral("un texte bien plus long que le champ"));
  EXPECT_GT(edition->cursorPosition(), 0);
  Autre->setFocus();
  // The cursor goes back to 0 on leaving, which brings the start of the text into view again.
  EXPECT_EQ(edition->cursorPosition(), 0);
}

TEST(MenuEdition, ItemsAndWhenTheyAreEnabled) {
  const QStringList captions = {QStringLiteral("Annuler"), QStringLiteral("-"), QStringLiteral("Couper"),
                                QStringLiteral("Copier"),  QStringLiteral("Coller"), QStringLiteral("Supprimer"),
                                QStringLiteral("-"),       QStringLiteral("Sélectionner tout")};
  struct Cas {
    TEtatEdition etat;
    // Annuler, Couper, Copier, Coller, Supprimer, Sélectionner tout
    std::array<bool, 6> actifs;
  };
  // Row by row: nothing to act on; undo and paste possible without a selection; three of five
  // characters selected; the same selection where only copying is allowed; all five selected,
  // which leaves nothing more to select.
  const QList<Cas> cas = {
      {{false, false, false, 0, 0, 0}, {false, false, false, false, false, false}},
      {{true, false, true, 2, 0, 5}, {true, false, false, true, false, true}},
      {{false, false, false, 1, 3, 5}, {false, true, true, false, true, true}},
      {{false, true, true, 1, 3, 5}, {false, false, true, false, false, true}},
      {{false, false, false, 0, 5, 5}, {false, true, true, false, true, false}},
  };
  for (const Cas& c : cas) {
    const QList<TElementMenuEdition> elements = TMenuEdition::Elements(c.etat);
    ASSERT_EQ(elements.size(), captions.size());
    QList<bool> actifs;
    for (qsizetype i = 0; i < elements.size(); ++i) {
      EXPECT_EQ(elements[i].Caption, captions[i]);
      // Separators are left out, so the remaining flags line up with the six of the table.
      if (elements[i].Caption != QLatin1String("-")) actifs << elements[i].Actif;
    }
    EXPECT_EQ(actifs, QList<bool>(c.actifs.begin(), c.actifs.end()))
        << c.etat.DebutSelection << " " << c.etat.LongueurSelection;
  }
}

TEST(MenuEdition, TheEditsMenuRunsItsOperations) {
  TBRbsSkinEdit edition;
  edition.setText(QStringLiteral("bonjour"));
  edition.setSelection(0, 3);
  TBRSkinPopupMenu* menu = edition.CreerMenuEdition();
  // A QPointer becomes null when its object is destroyed, which lets the test see the first menu
  // go.
  QPointer<TBRSkinPopupMenu> premier = menu;
  // These actions belong to the first menu and must not be used once CreerMenuEdition has been
  // called again.
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 8);
  EXPECT_TRUE(actions[2]->isEnabled());
  // The selection covers "bon", so deleting it leaves "jour".
  static_cast<TBRMenuItem*>(actions[5])->Click();  // Supprimer
  EXPECT_EQ(edition.text(), QStringLiteral("jour"));
  menu = edition.CreerMenuEdition();
  EXPECT_TRUE(premier.isNull());  // the previous menu is freed
  static_cast<TBRMenuItem*>(menu->actions()[7])->Click();
  EXPECT_EQ(edition.selectedText(), QStringLiteral("jour"));
  // Everything is selected by now, so a menu made at this point has its last item disabled.
  EXPECT_FALSE(edition.CreerMenuEdition()->actions()[7]->isEnabled());
}

// ---- Gauge ----

TEST_F(EnveloppesSkin, TheGaugeRecoloursItsOwnCopyOnly) {
  auto* gauge = new TBRbsSkinGauge(&Fenetre);
  // The default colour, there before any skin data.
  EXPECT_EQ(gauge->BRCouleur(), TColor(0x33FF33));
  Skinner();
  const QPoint barre(5, 20);  // in the progression band of the test picture
  ASSERT_FALSE(gauge->ImageGauge().EstVide());
  EXPECT_EQ(gauge->CouleurDominanteSkin(), CouleurProgressionEssai);
  EXPECT_EQ(CouleurPixel(gauge->ImageGauge().Image().pixel(barre)), TColor(0x33FF33));
  gauge->SetBRCouleur(0xFF0000);
  EXPECT_EQ(CouleurPixel(gauge->ImageGauge().Image().pixel(barre)), TColor(0xFF0000));
  // The skin's picture keeps its colour after two recolourings of the gauge's copy, so other users
  // of the same skin are not affected.
  EXPECT_EQ(CouleurPixel(Skin->Image(QStringLiteral("gauge"))->Image().pixel(barre)), CouleurProgressionEssai);

  // Already in the skin's colour: the copy stays the skin's picture.
  auto* pareille = new TBRbsSkinGauge;
  // The colour is set before the skin data arrive, so the first copy is already made with the
  // skin's own colour.
  pareille->SetBRCouleur(CouleurProgressionEssai);
  pareille->setParent(&Fenetre);
  pareille->SetBRSkinData(Skin.get());
  EXPECT_TRUE(pareille->ImageGauge().EgalA(*Skin->Image(QStringLiteral("gauge"))));
}

TEST_F(EnveloppesSkin, TheGaugeAt40PercentFillsTheDonePart) {
  auto* gauge = new TBRbsSkinGauge(&Fenetre);
  // 106 less 3 on each side leaves 100 columns, one per cent each.
  gauge->resize(106, 17);
  // The text would otherwise be drawn over the columns read below.
  gauge->SetShowPercent(false);
  Skinner();
  gauge->SetValue(40);
  EXPECT_EQ(gauge->Pourcentage(), 40);
  const QImage image = gauge->grab().toImage();
  // Content (3, 3)..(103, 14): 40 of its 100 columns done.
  EXPECT_EQ(PixelEnveloppe(image, 20, 8), TColor(0x33FF33));
  // The done part covers columns 3 to 42, so 42 is its last and 43 the first beyond it.
  EXPECT_EQ(PixelEnveloppe(image, 42, 8), TColor(0x33FF33));
  EXPECT_NE(PixelEnveloppe(image, 43, 8), TColor(0x33FF33));
  gauge->SetShowPercent(true);
  EXPECT_EQ(gauge->Texte(), QStringLiteral("40%"));
}

// ---- Colours from the skin data, facade, scroll bar ----

TEST_F(EnveloppesSkin, SliderAndScrollBoxTakeCouleurLight) {
  auto* slider = new TBRbsSkinSlider(&Fenetre);
  auto* boite = new TBRbsSkinScrollBox(&Fenetre);
  Skinner();
  const TColor light = Skin->SkinJeuxCouleurs().CouleurLight;
  EXPECT_EQ(slider->CouleurFond(), light);
  EXPECT_EQ(boite->Color(), light);
  // The box scrolls its content in a viewport with a palette of its own, so the colour must reach
  // that one too.
  EXPECT_EQ(CouleurPixel(boite->viewport()->palette().color(QPalette::Window).rgb()), light);
  EXPECT_EQ(boite->FBRSkinnable(), boite->Skinnable());
  slider->resize(100, 17);
  EXPECT_EQ(PixelEnveloppe(slider->grab().toImage(), 0, 0), light);
}

TEST(FacadeEdition, ThePanelEditGivesItsClientRectangleLessTwoAndOne) {
  TBRbsSkinPanelEdit panneau;
  panneau.resize(100, 17);
  IControleFacadeEdition* facade = nullptr;
  ASSERT_EQ(panneau.QueryInterface(IControleFacadeEdition::IID, reinterpret_cast<void**>(&facade)), S_OK);
  // QRect takes a width and a height: 100 - 2 × 2 = 96 and 17 - 2 × 1 = 15. The remark at the end
  // of the line gives the opposite corner instead.
  EXPECT_EQ(facade->RectangleEdition(0), QRect(2, 1, 96, 15));  // (2, 1, 98, 16)
  EXPECT_TRUE(panneau.font().bold());
  EXPECT_EQ(panneau.font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(panneau.font().pointSize(), 8);
  ISkinnable* skinnable = nullptr;
  EXPECT_EQ(panneau.QueryInterface(ISkinnable::IID, reinterpret_cast<void**>(&skinnable)), S_OK);
}

TEST_F(EnveloppesSkin, ADisabledScrollBarTilesItsDisabledStateOrTheNormalOne) {
  auto* barre = new TBRbsSkinScrollBar(Qt::Horizontal, &Fenetre);
  barre->resize(100, 16);
  Skinner();
  barre->setEnabled(false);
  QImage image = barre->grab().toImage();
  // Columns 2, 50 and 97 fall in the left end, the middle and the right end of the bar.
  EXPECT_EQ(PixelEnveloppe(image, 2, 8), CouleurEtatEssai[3]);
  EXPECT_EQ(PixelEnveloppe(image, 50, 8), CouleurEtatEssai[3]);
  EXPECT_EQ(PixelEnveloppe(image, 97, 8), CouleurEtatEssai[3]);
  // No disabled state: the normal one, whose middle (columns 4 to 11) has a black column at 5.
  TContenuSkin contenu = ContenuSkinEssai();
  QImage etats = ImageEtatsEssai(16, 16, false);
  // The black column marks the normal state's middle, so that the number of copies painted can be
  // counted.
  for (int y = 0; y < 16; ++y) etats.setPixel(5, y, PixelCouleur(clBlack));
  for (TImageSkin& i : contenu.Images)
    if (i.Nom == QLatin1String("hscrollbar")) i.Png = Png(etats);
  // Points into contenu's list, so that the element can be changed again between the two loads
  // below.
  TElementSkin* element = nullptr;
  for (TElementSkin& e : contenu.Elements)
    if (e.Nom == QLatin1String("hscrollbar")) element = &e;
  ASSERT_TRUE(element);
  // An empty rectangle means that the skin has no disabled state, and the normal rectangle is used
  // in its place.
  element->Inactif = QRect();
  EXPECT_EQ(TBRbsSkinScrollBar::RectangleInactif(*element), element->Normal);
  // Black columns in the middle (4 to 95): one stretched band, or one every 8 columns tiled.
  auto bandesNoires = [&] {
    const QImage face = barre->grab().toImage();
    int bandes = 0;
    // Counts beginnings, a black pixel after one that is not black, so a band several columns wide
    // counts once.
    for (int x = 4; x < 96; ++x)
      bandes += PixelEnveloppe(face, x, 8) == clBlack && PixelEnveloppe(face, x - 1, 8) != clBlack;
    return bandes;
  };
  Skin->ChargerContenu(contenu);
  EXPECT_EQ(bandesNoires(), 1);
  element->RemplissageX = TypeRemplissageSkin::Repeter;
  Skin->ChargerContenu(contenu);
  // The middle has 92 columns: black at 5, 13 and so on up to 93, which makes 12, the last in a
  // tile cut short after 4 columns.
  EXPECT_EQ(bandesNoires(), 12);
  int valeurs = 0;
  // Adds up the positions told: a second call for the same change would give 8 and not 4.
  barre->OnChange = [&](TBRbsSkinScrollBar* b) { valeurs += b->Position(); };
  barre->setRange(0, 10);
  barre->SetPosition(4);
  EXPECT_EQ(valeurs, 4);
}

}  // namespace
