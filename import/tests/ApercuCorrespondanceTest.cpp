/*
 * Checks the preview in which a user matches the columns of an import source to the fields of a
 * table, first through its model and then through the frame that displays it. A bench opens a
 * semicolon-separated pupils' file, maps three of its five columns in a reference mapping and
 * shows the preview. The tests act as a user would, clicking a heading and then choosing a menu
 * item, and look for the effect in both the reference mapping and the preview's working one. In
 * LDAP mode a selection source replaces the file. The frame's static hooks stand in for its
 * pop-ups and must be set before the click and cleared after it.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>

#include "import/apercu/FrameImportSelectionChamps.h"
#include "import/ldap/ImportSimulationLDAP.h"
#include "import/tests/EssaisEleves.h"
#include "import/tests/SourceSelectionEssai.h"
#include "import/utilisateurs/ImportUtilisateurs.h"
#include "serialisation/options/Proprietes.h"

namespace {

using namespace essais_eleves;

// Two columns of the bench's table point at this one string, which puts them under a single
// category of the menu.
RESOURCESTRING(ApercuEssai_RS_Coordonnees, "Coordonnées");

// The macro has to be a plain string literal given by the build: it is joined to "/donnees/" at
// compile time.
QString FichierApercu(const QString& nom) { return QStringLiteral(KV_SOURCE_TESTS "/donnees/") + nom; }

// The pupils' file in text mode; a heading's text counts 8 pixels a
// character, a cell's 7 (8 in bold).
struct TBancApercu {
  // The members are built in the order written and destroyed in reverse. The table comes first
  // because the next member is taken from it, and the preview comes after all the objects whose
  // addresses it receives, so it goes before them.
  TViewImportExportTable Table{"Élèves", TImportExport::Classe<TImportEleves>(), ColonnesEleves,
                               {{"Telephone", &ApercuEssai_RS_Coordonnees}, {"Courriel", &ApercuEssai_RS_Coordonnees}}};
  // The downcast holds because the table above was created with the class TImportEleves. The
  // object still belongs to the table.
  TImportEleves& Import = *static_cast<TImportEleves*>(Table.Table());
  TViewImportSimulation Vue{TypeSourceImport::tsiTexteAvecSeparateur};
  QFile Fichier{FichierApercu("eleves-50.csv")};
  TCorrespondanceImport Reference{false};
  TApercuCorrespondance Apercu;
  int Changements = 0;

  // A constructor cannot use the ASSERT_ macros, which return from the function, so a file that
  // fails to open is reported and the test runs on.
  explicit TBancApercu(int largeurGrille = 1000) {
    EXPECT_TRUE(Fichier.open(QIODevice::ReadOnly));
    TProprietes general;
    // The separator travels as its character code, here 59, not as a text.
    general.Ajouter("SEPARATEUR", int32_t(';'));
    Vue.LireOptions(general);
    Vue.SetFichier(&Fichier, QString());
    // The keys are column positions counted from 1, as a text source names its columns. Columns 4
    // and 5 are left out on purpose: the tests use the fifth as their unmapped column.
    Reference.Associer("1", Import.GetChampParPath("Nom"));
    Reference.Associer("2", Import.GetChampParPath("Prenom"));
    Reference.Associer("3", Import.GetChampParPath("Contact~Telephone"));
    // A fixed width for each character makes the expected column widths exact numbers, whatever
    // fonts the machine has. It is set before the first display, as is the grid's width.
    Apercu.SetMesureTexte([](const QString& texte, bool gras) { return int(texte.size()) * (gras ? 8 : 7); });
    Apercu.SetLargeurGrille(largeurGrille);
    // Set before the display, so a notification sent by the display itself would be counted too;
    // the tests expect 1 after the first choice, hence none from the display.
    Apercu.SetSurChangement([this] { ++Changements; });
    Apercu.Afficher(&Vue, &Table, true, &Reference, &Import);
  }
  // The item of the menu whose caption is `caption`, at any depth.
  const TElementMenuApercu* Element(const QString& caption) const { return Chercher(Apercu.Menu(), caption); }
  // Searches depth first, an item before its sub-items, and gives the first match or null. The
  // result points into the vectors passed in, so it holds only while they are neither changed nor
  // destroyed.
  static const TElementMenuApercu* Chercher(const std::vector<TElementMenuApercu>& elements, const QString& caption) {
    for (const TElementMenuApercu& e : elements) {
      if (e.Caption == caption) return &e;
      if (const TElementMenuApercu* trouve = Chercher(e.SousElements, caption)) return trouve;
    }
    return nullptr;
  }
};

TEST(ApercuCorrespondanceTest, ColonnesEntetesEtLargeurs) {
  TBancApercu banc;
  // All five columns are there, the unmapped ones included.
  EXPECT_EQ(banc.Apercu.Colonnes(), QStringList({"1", "2", "3", "4", "5"}));
  EXPECT_EQ(banc.Apercu.NbLignesFixes(), 1);
  EXPECT_EQ(banc.Apercu.NbLignes(), 11);
  // The reference mapping's associations reach the working mapping.
  EXPECT_EQ(banc.Apercu.TexteEntete(0, 0), "* Nom de famille");
  EXPECT_EQ(banc.Apercu.TexteEntete(1, 0), "* Prénom");
  EXPECT_EQ(banc.Apercu.TexteEntete(4, 0), "Champ ignoré");
  // max(heading + 50, cells + 15): 16 × 8 + 50 against "Schwarzenberger" 15 × 7 + 15.
  EXPECT_EQ(banc.Apercu.LargeurColonne(0), 178);
  // "Champ ignoré": 12 × 8 + 50; the cells are shorter.
  EXPECT_EQ(banc.Apercu.LargeurColonne(4), 146);
  EXPECT_EQ(banc.Apercu.MessageErreur(), "");

  // A dragged width survives a refresh, not a reinitialisation.
  banc.Apercu.SetLargeurColonne(0, 333);
  // The argument picks the kind of refresh: false keeps the width set by hand, true computes it
  // afresh. The 333 pixels lie under this bench's cap of 1000 - 100 = 900, so the cap plays no
  // part here.
  banc.Apercu.Rafraichir(false);
  EXPECT_EQ(banc.Apercu.LargeurColonne(0), 333);
  banc.Apercu.Rafraichir(true);
  EXPECT_EQ(banc.Apercu.LargeurColonne(0), 178);

  // Capped at the grid's width less 100.
  TBancApercu etroit(200);
  // The cap is 200 - 100 = 100, less than both the 178 and the 146 found above, so two different
  // columns end up equal.
  EXPECT_EQ(etroit.Apercu.LargeurColonne(0), 100);
  EXPECT_EQ(etroit.Apercu.LargeurColonne(4), 100);
}

TEST(ApercuCorrespondanceTest, CellulesCouleursStylesEtHints) {
  TBancApercu banc;
  // Line 1: the name will be cut (italic, red).
  TCelluleApercu c = banc.Apercu.Cellule(0, 1);
  // Cells are addressed by column, then row, row 0 being the heading. The text shown is still the
  // full value from the file, not the shortened one.
  EXPECT_EQ(c.Texte, "Schwarzenberger");
  EXPECT_TRUE(c.Rouge);
  EXPECT_FALSE(c.Gras);
  EXPECT_TRUE(c.Italique);
  EXPECT_TRUE(c.Hint.startsWith("Ce champ sera modifié !\n")) << c.Hint.toStdString();
  // The hint must go on after its first line; only the presence of that further text is checked,
  // not its wording.
  EXPECT_GT(c.Hint.size(), QString("Ce champ sera modifié !\n").size());
  // Line 2: no first name, the line is refused: bold red in every cell, "<vide>" for the empty one.
  c = banc.Apercu.Cellule(1, 2);
  EXPECT_EQ(c.Texte, "<vide>");
  EXPECT_TRUE(c.Rouge);
  EXPECT_TRUE(c.Gras);
  EXPECT_FALSE(c.Italique);
  EXPECT_TRUE(c.Hint.startsWith("Cette ligne ne sera pas importée !\n"));
  // A plain cell has no hint; an unmapped column is not associated.
  c = banc.Apercu.Cellule(0, 4);
  EXPECT_EQ(c.Texte, "Eleve04");
  EXPECT_FALSE(c.Rouge);
  EXPECT_TRUE(c.Hint.isEmpty());
  EXPECT_TRUE(c.Associee);
  EXPECT_FALSE(banc.Apercu.Cellule(4, 4).Associee);
}

TEST(ApercuCorrespondanceTest, MenuDesChampsEtChoix) {
  TBancApercu banc;
  const auto& menu = banc.Apercu.Menu();
  // Stops the test here if the menu is too short, since the next lines index its first two items.
  ASSERT_GE(menu.size(), 2u);
  EXPECT_EQ(menu[0].Caption, "  Champ ignoré");
  EXPECT_EQ(menu[0].Tag, TElementMenuApercu::TagIgnore);
  EXPECT_EQ(menu[1].Caption, "-");
  EXPECT_EQ(menu[1].Tag, TElementMenuApercu::TagSeparateur);
  // The contact's fields under their category.
  const TElementMenuApercu* categorie = banc.Element("  Coordonnées");
  ASSERT_NE(categorie, nullptr);
  EXPECT_EQ(categorie->Tag, TElementMenuApercu::TagCategorie);
  ASSERT_EQ(categorie->SousElements.size(), 2u);
  EXPECT_EQ(categorie->SousElements[0].Caption, "  Téléphone");
  // Required fields get "* ", a category when one of its fields is; associated: selected style.
  const TElementMenuApercu* nom = banc.Element("  Nom de famille");
  // The stored caption keeps two leading blanks even for a required field; the "* " is put in
  // their place by Aspect(). Searches therefore use the form with blanks.
  ASSERT_NE(nom, nullptr);
  EXPECT_EQ(banc.Apercu.Aspect(*nom).Texte, "* Nom de famille");
  EXPECT_TRUE(banc.Apercu.Aspect(*nom).Selectionne);
  EXPECT_FALSE(banc.Apercu.Aspect(*nom).Rouge);
  EXPECT_EQ(banc.Apercu.Aspect(*banc.Element("  Ville")).Texte, "  Ville");
  EXPECT_FALSE(banc.Apercu.Aspect(*banc.Element("  Ville")).Selectionne);
  // Selected through the telephone, which the bench maps to column "3"; the e-mail beside it is
  // not mapped.
  EXPECT_TRUE(banc.Apercu.Aspect(*categorie).Selectionne);

  // "Champ ignoré" on the first column: unmapped in both mappings, re-simulated, told.
  ASSERT_TRUE(banc.Apercu.CliquerEntete(0));
  // The choice carries only a tag, not a column: it applies to the column whose heading was
  // clicked just before, so the click has to come first.
  banc.Apercu.ChoisirElement(TElementMenuApercu::TagIgnore);
  EXPECT_EQ(banc.Apercu.GetCorrespondance()->GetAssocie("1"), nullptr);
  EXPECT_EQ(banc.Reference.GetAssocie("1"), nullptr);
  EXPECT_EQ(banc.Apercu.TexteEntete(0, 0), "Champ ignoré");
  EXPECT_EQ(banc.Changements, 1);
  EXPECT_EQ(banc.Apercu.MessageErreur(), "1 champ(s) manquant(s).");
  // Red marks a required field that no column supplies any more. The same item was not red while
  // column "1" supplied it.
  EXPECT_TRUE(banc.Apercu.Aspect(*nom).Rouge);
  EXPECT_FALSE(banc.Apercu.Aspect(*nom).Selectionne);
  // The town on the fifth column, through its position.
  ASSERT_TRUE(banc.Apercu.CliquerEntete(4));
  banc.Apercu.ChoisirElement(banc.Element("  Ville")->Tag);
  // Columns are indexed from 0 but named from 1, so the click on index 4 shows up under the key
  // "5".
  EXPECT_EQ(banc.Reference.GetAssocie("5"), banc.Import.GetChampParPath("Ville"));
  EXPECT_EQ(banc.Apercu.TexteEntete(4, 0), "Ville");
  EXPECT_TRUE(banc.Apercu.Cellule(4, 4).Associee);
  EXPECT_EQ(banc.Apercu.Cellule(4, 4).Texte, "Brest");
  EXPECT_EQ(banc.Changements, 2);
}

TEST(ApercuCorrespondanceTest, ColonneCouranteEtSuppressionSelonLeMode) {
  TBancApercu banc(300);
  // Text mode: Delete does nothing.
  EXPECT_FALSE(banc.Apercu.SupprimerColonneCourante());
  EXPECT_EQ(banc.Apercu.NbColonnes(), 5);
  // Right arrow: 178 + 146 ends past 300 - 50, the grid scrolls one column.
  banc.Apercu.ColonneSuivante();
  // The width cap is 300 - 100 = 200 here, so the first column keeps its full 178 pixels.
  EXPECT_EQ(banc.Apercu.ColonneCourante(), 1);
  EXPECT_EQ(banc.Apercu.PremiereColonne(), 1);
  // Left arrow: the cell starts within 50 pixels of the left edge.
  banc.Apercu.ColonnePrecedente();
  EXPECT_EQ(banc.Apercu.ColonneCourante(), 0);
  EXPECT_EQ(banc.Apercu.PremiereColonne(), 0);
  // Already on the first column: a further step to the left stays at 0 and does not wrap round to
  // the last.
  banc.Apercu.ColonnePrecedente();
  EXPECT_EQ(banc.Apercu.ColonneCourante(), 0);

  // LDAP mode over a selection source: two heading rows, Delete removes the column.
  TSourceSelectionEssai source;
  for (const char* champ : {"cn", "sn", "mail"}) source.AjouterChampSelection("person", champ);
  source.SetListeChamps({"cn", "sn", "mail"});
  TViewImportSimulationLDAP vue;
  // Passed by address and empty until the display fills it: the working mapping then belongs to
  // the caller, not to the preview.
  std::unique_ptr<TCorrespondanceImport> apercu;
  TCorrespondanceImport reference(false);
  reference.Associer("sn", banc.Import.GetChampParPath("Nom"));
  TApercuCorrespondance ldap;
  int changements = 0;
  ldap.SetSurChangement([&] { ++changements; });
  ldap.ActiverModeLDAP();
  ldap.AfficherLDAP(&vue, &banc.Table, &reference, &apercu, &banc.Import, &source);
  ASSERT_NE(apercu, nullptr);
  EXPECT_EQ(ldap.NbLignesFixes(), 2);
  // In this mode the first heading row holds the source's own field name and the second the target
  // field, which text mode shows in row 0.
  EXPECT_EQ(ldap.TexteEntete(1, 0), "sn");
  EXPECT_EQ(ldap.TexteEntete(1, 1), "* Nom de famille");
  EXPECT_EQ(apercu->GetAssocie("sn"), banc.Import.GetChampParPath("Nom"));
  // Index 2 is "mail", the last column and an unmapped one, so the deletion must leave the
  // association of "sn" untouched.
  ldap.SetColonneCourante(2);
  ASSERT_TRUE(ldap.SupprimerColonneCourante());
  EXPECT_EQ(ldap.Colonnes(), QStringList({"cn", "sn"}));
  // The deletion goes through to the source's own list, which the second preview below starts
  // from.
  EXPECT_EQ(source.GetListeChamps(), QStringList({"cn", "sn"}));
  EXPECT_EQ(ldap.ColonneCourante(), 1);  // back on the last column
  EXPECT_EQ(apercu->GetAssocie("sn"), banc.Import.GetChampParPath("Nom"));
  EXPECT_EQ(changements, 1);

  // The hiding switch: unassociated columns are not shown.
  vue.ViewSource()->SetMasquerChampsIgnores(true);
  TApercuCorrespondance masque;
  masque.ActiverModeLDAP();
  std::unique_ptr<TCorrespondanceImport> apercu2;
  // The source now lists "cn" and "sn", and the reference maps only "sn", so a single column is
  // left to show.
  masque.AfficherLDAP(&vue, &banc.Table, &reference, &apercu2, &banc.Import, &source);
  EXPECT_EQ(masque.Colonnes(), QStringList({"sn"}));
  ASSERT_TRUE(masque.CliquerEntete(0));
  masque.ChoisirElement(TElementMenuApercu::TagIgnore);
  // Ignoring the last associated column leaves nothing to show once refreshed; the row count then
  // falls to 0, heading rows included.
  masque.Rafraichir(false);
  EXPECT_TRUE(masque.Colonnes().isEmpty());
  EXPECT_EQ(masque.NbLignes(), 0);
}

TEST(ApercuCorrespondanceTest, MotDePasseMasque) {
  auto vueBase = TViewImportExportBase::Creer<TViewImportBaseUtilisateurs>();
  vueBase->SetTableActive(0);
  auto* import = static_cast<TImport*>(vueBase->Table());
  TViewImportSimulation vue(TypeSourceImport::tsiTexteAvecSeparateur);
  TProprietes general;
  general.Ajouter("SEPARATEUR", int32_t(';'));
  // This text has no heading line, so its first line is already data and appears in row 1.
  general.Ajouter("AVECENTETE", false);
  vue.LireOptions(general);
  QBuffer flux;
  // The data is set before the buffer is opened, because QBuffer ignores setData() while it is
  // open.
  flux.setData("dupont;Dupont;secret\r\nlong;Long;motdepassebeaucouptroplong\r\n");
  flux.open(QIODevice::ReadOnly);
  vue.SetFichier(&flux, QString());
  TCorrespondanceImport reference(false);
  reference.Associer("1", import->GetChampParPath("CASouNOM~IDetNOM~Login"));
  reference.Associer("2", import->GetChampParPath("CASouNOM~IDetNOM~Nom"));
  reference.Associer("3", import->GetChampParPath("Pwd"));
  TApercuCorrespondance apercu;
  apercu.Afficher(&vue, vueBase->ViewTable(), true, &reference, import);
  // One star for each character: "secret" has six. The masking follows the field "Pwd", as the
  // name in the column beside it stays readable.
  EXPECT_EQ(apercu.Cellule(2, 1).Texte, "******");
  // Too long: refused, and the hint does not show it either.
  const TCelluleApercu c = apercu.Cellule(2, 2);
  EXPECT_EQ(c.Texte, QString(26, u'*'));
  EXPECT_TRUE(c.Rouge);
  EXPECT_FALSE(c.Hint.isEmpty());
  EXPECT_FALSE(c.Hint.contains("motdepasse")) << c.Hint.toStdString();
  EXPECT_EQ(apercu.Cellule(1, 1).Texte, "Dupont");
}

// The frame offscreen: the pop-up opens on the heading row and its items
// carry the model's texts and colours; choosing one changes both mappings.
TEST(FrameImportSelectionChampsTest, PopupSurLEnteteEtToucheSuppr) {
  TBancApercu banc;
  TFrameImportSelectionChamps frame;
  frame.resize(800, 300);
  // The frame has to be shown first: isVisible() is false for any child of a hidden window,
  // whatever the frame decided for it.
  frame.show();
  int changements = 0;
  frame.SetSurChangement([&] { ++changements; });
  frame.Afficher(&banc.Vue, &banc.Table, true, &banc.Reference, &banc.Import);
  ASSERT_TRUE(frame.Grille()->isVisible());
  EXPECT_TRUE(frame.PanelMessage()->isVisible());
  EXPECT_FALSE(frame.BoutonChoixColonnes()->isVisible());
  EXPECT_EQ(frame.LabelChampsObligatoires()->text(), "* Au moins un de ces champs est obligatoire");

  QStringList textes;
  TColor rouge = 0;
  // The hook is static and captures this test's locals by reference, so it must be removed before
  // they go out of scope. It runs within the mouse click below, reads the texts and the colour
  // first, and only then clicks an item, since that choice changes the mapping they depend on.
  TFrameImportSelectionChamps::DefinirCrochetPopup([&](TBRSkinPopupMenu& menu, const QPoint&) {
    for (QAction* action : menu.actions()) {
      auto* item = dynamic_cast<TBRMenuItem*>(action);
      if (!item) continue;
      textes << menu.OnCustomText(item);
      if (item->data().toInt() == 0) rouge = menu.OnCustomFontColorNonSelected(item);
    }
    // "Champ ignoré".
    dynamic_cast<TBRMenuItem*>(menu.actions().front())->Click();
  });
  const QRect entete = frame.Grille()->RectangleCellule(0, 0);
  QTest::mouseClick(frame.Grille(), Qt::LeftButton, {}, entete.center());
  TFrameImportSelectionChamps::DefinirCrochetPopup({});
  ASSERT_FALSE(textes.isEmpty());
  EXPECT_EQ(textes.front(), "  Champ ignoré");
  EXPECT_TRUE(textes.contains("* Nom de famille"));
  EXPECT_EQ(rouge, clBlack);  // still mapped when the menu opened
  EXPECT_EQ(banc.Reference.GetAssocie("1"), nullptr);
  EXPECT_EQ(frame.GetCorrespondance()->GetAssocie("1"), nullptr);
  // This counter belongs to the frame's own handler; the bench's preview has a separate model and
  // a separate count.
  EXPECT_EQ(changements, 1);
  EXPECT_EQ(frame.LabelMessageErreur()->text(), "1 champ(s) manquant(s).");

  // A click in a cell makes its column current; Delete does nothing in text mode.
  QTest::mouseClick(frame.Grille(), Qt::LeftButton, {}, frame.Grille()->RectangleCellule(2, 3).center());
  EXPECT_EQ(frame.Modele().ColonneCourante(), 2);
  QTest::keyClick(frame.Grille(), Qt::Key_Delete);
  EXPECT_EQ(frame.Modele().NbColonnes(), 5);
  // Tab moves the current column one to the right, from 2 to 3, and the left arrow brings it back.
  QTest::keyClick(frame.Grille(), Qt::Key_Tab);
  EXPECT_EQ(frame.Modele().ColonneCourante(), 3);
  QTest::keyClick(frame.Grille(), Qt::Key_Left);
  EXPECT_EQ(frame.Modele().ColonneCourante(), 2);

  frame.Vider();
  EXPECT_FALSE(frame.Grille()->isVisible());
  EXPECT_FALSE(frame.PanelMessage()->isVisible());
}

TEST(FrameImportSelectionChampsTest, BoutonDeSelectionDesChampsEnModeLDAP) {
  TBancApercu banc;
  TSourceSelectionEssai source;
  for (const char* champ : {"cn", "sn", "mail"}) source.AjouterChampSelection("person", champ);
  source.SetListeChamps({"cn", "sn", "mail"});
  TViewImportSimulationLDAP vue;
  std::unique_ptr<TCorrespondanceImport> apercu;
  TFrameImportSelectionChamps frame;
  frame.resize(600, 300);
  frame.show();
  frame.ActiverModeLDAP();
  // The bench's reference is keyed by "1", "2" and "3", which match none of these field names, so
  // no column starts out associated; they are all shown because the hiding switch is not set.
  frame.AfficherLDAP(&vue, &banc.Table, &banc.Reference, &apercu, &banc.Import, &source);
  EXPECT_TRUE(frame.BoutonChoixColonnes()->isVisible());
  bool valider = false;
  // Takes the place of the field selection and answers whether it was confirmed. The list is
  // changed only when it was, so one hook serves both the cancelled and the accepted click.
  TFrameImportSelectionChamps::DefinirCrochetSelection(
      [&](TypeSourceImport type, TSourceImportAvecSelection* s, const TCorrespondanceImport* reference, const QRect& r) {
        EXPECT_EQ(type, TypeSourceImport::tsiLDAP);
        EXPECT_EQ(reference, &banc.Reference);
        EXPECT_EQ(r.size(), QSize(10, 20));
        if (valider) s->SetListeChamps({"mail"});
        return valider;
      });
  frame.BoutonChoixColonnes()->click();  // cancelled: nothing changes
  EXPECT_EQ(frame.Modele().Colonnes(), QStringList({"cn", "sn", "mail"}));
  valider = true;
  frame.BoutonChoixColonnes()->click();
  TFrameImportSelectionChamps::DefinirCrochetSelection({});
  EXPECT_EQ(frame.Modele().Colonnes(), QStringList({"mail"}));
  // The working mapping follows the new selection: the two fields dropped from the source are gone
  // from it as well.
  EXPECT_EQ(apercu->NbChampsSources(), 1);
  // Delete removes a column in LDAP mode.
  frame.Grille()->setFocus();
  // "mail" is the only column left, so deleting it checks that the list may become empty.
  QTest::keyClick(frame.Grille(), Qt::Key_Delete);
  EXPECT_TRUE(frame.Modele().Colonnes().isEmpty());
}

}  // namespace
