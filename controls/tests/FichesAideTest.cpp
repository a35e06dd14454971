// Help sheets: form text read through the properties, the translation
// editor's kinds of box, the help-sheet dialog's title in design mode, the
// sheets of the resources and the assistant service.

#include <gtest/gtest.h>
#include <QApplication>
#include <QTextDocument>

#include "controls/aide/FichesAide.h"
#include "controls/aide/TraductionEditeur.h"
#include "controls/boutons/BRbsSkinButton.h"
#include "controls/fiches/Constructeurs.h"
#include "controls/fiches/FormArrondie.h"
#include "controls/tests/MonsieurFicheEssai.h"
#include "controls/tests/OutilsControles.h"
#include "controls/tests/ReponsesModales.h"
#include "controls/textefiche/TexteFiche.h"
#include "foundation/noyau/ExceptionsFlux.h"

namespace {

using test_controles::TReponsesModales;

// Form text.

class TObjetFicheEssai : public QObject {
  Q_OBJECT
  Q_PROPERTY(int Entier MEMBER Entier)
  Q_PROPERTY(QString Texte MEMBER Texte)
  Q_PROPERTY(bool Drapeau MEMBER Drapeau)
  Q_PROPERTY(double Reel MEMBER Reel)
  Q_PROPERTY(QByteArray Octets MEMBER Octets)
  Q_PROPERTY(QStringList Noms MEMBER Noms)
  Q_PROPERTY(TEntetePage Page MEMBER Page)
  Q_PROPERTY(int Lecture READ Lecture)

 public:
  // Has READ but neither WRITE nor MEMBER, so it cannot be set: the case "Lecture = 2" below gets
  // a property refusal from it rather than a syntax error.
  int Lecture() const { return 0; }
  int Entier = 0;
  QString Texte;
  bool Drapeau = false;
  double Reel = 0;
  QByteArray Octets;
  QStringList Noms;
  TEntetePage Page;
};

TEST(TexteFiche, ValuesReachTheirPropertiesInTheTextsOrder) {
  TObjetFicheEssai objet;
  // Entier comes twice: -42, then $1F, which is 31 in hexadecimal. Values are assigned in the
  // order of the text, so 31 must remain; a reader keeping the first one would leave -42.
  TTexteFiche::Lire(QStringLiteral("object Essai1: TObjetFicheEssai\r\n"
                                   "  Entier = -42\r\n"
                                   "  Entier = $1F\r\n"
                                   "  Texte = 'Elev'#233'e l'''#39'aide' +\r\n"
                                   "    ' suite'#55357#56832\r\n"
                                   "  Drapeau = True\r\n"
                                   "  Reel = 2.5\r\n"
                                   "  Octets = {0A0b\r\n    FF}\r\n"
                                   "  Noms = [Un, Deux]\r\n"
                                   "  Page.Largeur = 6330\r\n"
                                   "  Page.MargeBas = 12\r\n"
                                   "end\r\n"),
                    objet);
  EXPECT_EQ(objet.objectName(), QStringLiteral("Essai1"));
  EXPECT_EQ(objet.Entier, 31);
  // In 'e l''' the two inner quotes stand for one, and #39 adds a second. The + joins the piece on
  // the next line, and #55357#56832, the UTF-16 pair D83D DE00, makes the single character
  // U+1F600.
  EXPECT_EQ(objet.Texte, QString::fromUtf8("Elevée l''aide suite\U0001F600"));
  EXPECT_TRUE(objet.Drapeau);
  EXPECT_DOUBLE_EQ(objet.Reel, 2.5);
  EXPECT_EQ(objet.Octets, QByteArray::fromHex("0A0BFF"));
  EXPECT_EQ(objet.Noms, (QStringList{"Un", "Deux"}));
  EXPECT_EQ(objet.Page.Largeur, 6330);
  EXPECT_EQ(objet.Page.MargeBas, 12);
  EXPECT_EQ(objet.Page.Hauteur, 0);
}

TEST(TexteFiche, WrongTextsAndPropertiesRaiseWithTheLineAndKeepWhatCameBefore) {
  struct Cas {
    const char* texte;
    const char* ligne;
  };
  for (const Cas c : {Cas{"object A: T\n  Entier = 1\n", "ligne 3"}, Cas{"objet A: T\nend\n", "ligne 1"},
                      Cas{"object A: T\n  Texte = 'ouvert\nend\n", "ligne 2"},
                      Cas{"object A: T\n  Texte = 'a'#1114112\nend\n", "ligne 2"},
                      Cas{"object A: T\n  Texte = 'a'#\nend\n", "ligne 2"},
                      Cas{"object A: T\n  Texte = 'a' +\nend\n", "ligne 3"},
                      Cas{"object A: T\n  Entier = 1\n  object B: T\n  end\nend\n", "ligne 3"},
                      Cas{"object A: T\n  Octets = {0A0}\nend\n", "ligne 2"},
                      Cas{"object A: T\n  Entier 3\nend\n", "ligne 2"},
                      Cas{"object A: T\nend\nend\n", "ligne 3"},
                      Cas{"object A: T\n  Entier = 1\n  Inconnue = 2\nend\n", "Ligne 3"},
                      Cas{"object A: T\n  Entier = 1\n  Lecture = 2\nend\n", "Ligne 3"},
                      Cas{"object A: T\n  Entier = 1\n  Page.Inconnue = 2\nend\n", "Ligne 3"},
                      Cas{"object A: T\n  Entier = 1\n  Entier = 'douze'\nend\n", "Ligne 3"}}) {
    TObjetFicheEssai objet;
    try {
      TTexteFiche::Lire(QString::fromUtf8(c.texte), objet);
      ADD_FAILURE() << c.texte;
    } catch (const EReadError& erreur) {
      // The search is case-sensitive and the table relies on it: syntax errors say "ligne",
      // refused properties "Ligne", so the check also tells which of the two stages raised.
      EXPECT_TRUE(erreur.Message().contains(QLatin1String(c.ligne))) << c.texte << " -> " << qPrintable(erreur.Message());
    }
    // Analysed first: a syntax error writes nothing; a refused property keeps those before it.
    const bool proprieteRefusee = QByteArray(c.texte).count('\n') > 3 && !QByteArray(c.texte).contains("object B");
    EXPECT_EQ(objet.Entier, proprieteRefusee ? 1 : 0) << c.texte;
  }
}

// The translation editor.

class TraductionEditeur : public testing::Test {
 protected:
  void SetUp() override {
    FSkin = test_controles::SkinEssai(&FParent);
    Editeur.reset(Fabriquer<TBRTraductionEditeur>(nullptr, FSkin, false));
  }
  // Members are destroyed in reverse order, so Editeur goes first, while FParent, which was handed
  // to SkinEssai, still exists. Keep this order, since the editor is built on FSkin.
  QObject FParent;
  TBRbsSkinData* FSkin = nullptr;
  std::unique_ptr<TBRTraductionEditeur> Editeur;
};

TEST_F(TraductionEditeur, ANewOneShowsTheHelpSheetDialogInsideItself) {
  const struct {
    TBRTypeEditeur type;
    bool possible;
    TBRBDBoutons boutons;
  } attendus[] = {{TBRTypeEditeur::BRAucun, false, {}},
                  {TBRTypeEditeur::BRBoite, false, {BRBFermer}},
                  {TBRTypeEditeur::BRInformation, false, {BRBFermer}},
                  {TBRTypeEditeur::BRConfirmation, false, {BRBCancel, BRBOK}},
                  {TBRTypeEditeur::BRAide, true, {BRBFermer}}};
  for (const auto& a : attendus) {
    EXPECT_EQ(Editeur->Possible(a.type).Possible, a.possible) << NomTypeEditeur(a.type).toStdString();
    EXPECT_TRUE(Editeur->Possible(a.type).Boutons == a.boutons) << NomTypeEditeur(a.type).toStdString();
  }
  EXPECT_FALSE(Editeur->ChargerRessource());
  EXPECT_EQ(Editeur->TypeCourant(), TBRTypeEditeur::BRAide);
  EXPECT_EQ(Editeur->Mode(), TBRModeEditeur::BRMVisualisation);
  TBRMrFicheEditeur* fiche = Editeur->FicheAide();
  ASSERT_TRUE(fiche);
  EXPECT_EQ(fiche->objectName(), QStringLiteral("BoiteDialogue"));
  // The dialog is embedded rather than opened: a child widget that is no window and fills the
  // editor's area. Its frame is the very one the editor exposes through CadreEditeur().
  EXPECT_EQ(fiche->parentWidget(), Editeur.get());
  EXPECT_FALSE(fiche->isWindow());
  EXPECT_EQ(fiche->geometry(), Editeur->rect());
  ASSERT_TRUE(Editeur->CadreEditeur());
  EXPECT_EQ(Editeur->CadreEditeur(), fiche->Cadre());
  EXPECT_EQ(Editeur->CadreEditeur()->TypeEditeur(), TBRTypeEditeur::BRAide);
  EXPECT_TRUE(Editeur->CadreEditeur()->Editeur()->isReadOnly());
  EXPECT_TRUE(fiche->Boutons() == TBRBDBoutons{BRBFermer});
  EXPECT_EQ(Editeur->LargeurEditeur(), fiche->ClientWidth());
}

TEST_F(TraductionEditeur, ABoxMadePossibleAndChosenIsAGeneralDialogKeepingTheText) {
  Editeur->SetTitre(QStringLiteral("Les salles"));
  Editeur->SetTexteRiche(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard{\\f0\\fs20 Salle 12}\\par}"));
  EXPECT_EQ(Editeur->CadreEditeur()->Editeur()->document()->toPlainText().trimmed(), QStringLiteral("Salle 12"));
  // Making a kind possible and choosing it are two steps: SetBoite leaves the help sheet current,
  // and SetTypeCourant then puts a dialog of another class in its place. Without the first step
  // the second changes nothing, as the next test checks.
  Editeur->SetBoite({true, {BRBFermer}});
  EXPECT_EQ(Editeur->TypeCourant(), TBRTypeEditeur::BRAide);
  Editeur->SetTypeCourant(TBRTypeEditeur::BRBoite);
  EXPECT_EQ(Editeur->TypeCourant(), TBRTypeEditeur::BRBoite);
  auto* boite = qobject_cast<TBRSkinBoiteDeDialogue*>(Editeur->BoiteDialogue());
  ASSERT_TRUE(boite);
  EXPECT_FALSE(Editeur->FicheAide());
  EXPECT_EQ(boite->objectName(), QStringLiteral("BoiteDialogue"));
  EXPECT_EQ(boite->Caption(), QStringLiteral("Les salles"));
  ASSERT_TRUE(boite->Bouton(BRBFermer));
  EXPECT_EQ(boite->Bouton(BRBFermer)->Caption(), QStringLiteral("&Fermer"));
  ASSERT_TRUE(Editeur->CadreEditeur());
  EXPECT_EQ(Editeur->CadreEditeur()->Editeur()->document()->toPlainText().trimmed(), QStringLiteral("Salle 12"));
  // The title edited in the dialog comes back with the next change of kind.
  boite->SetCaption(QStringLiteral("Les salles du lycée"));
  // From here the dialog has to be fetched again from the editor, as the checks below do, because
  // boite refers to the one shown before the change of kind.
  Editeur->SetTypeCourant(TBRTypeEditeur::BRAide);
  EXPECT_EQ(Editeur->Titre(), QStringLiteral("Les salles du lycée"));
  EXPECT_EQ(Editeur->FicheAide()->Caption(), QStringLiteral("Les salles du lycée"));
}

TEST_F(TraductionEditeur, AnImpossibleKindChangesNothingAndTheCurrentOneMadeImpossibleGivesWay) {
  TBRCustomBoiteDeDialogue* avant = Editeur->BoiteDialogue();
  for (TBRTypeEditeur type : {TBRTypeEditeur::BRBoite, TBRTypeEditeur::BRInformation, TBRTypeEditeur::BRConfirmation}) {
    Editeur->SetTypeCourant(type);
    EXPECT_EQ(Editeur->TypeCourant(), TBRTypeEditeur::BRAide);
    EXPECT_EQ(Editeur->BoiteDialogue(), avant);
  }
  // Two other kinds are made possible first, so that withdrawing help leaves something to fall
  // back on. The editor goes to Information, then to Confirmation, then to BRAucun; BRBoite is
  // still impossible and is passed over.
  Editeur->SetInformation({true, {BRBFermer}});
  Editeur->SetConfirmation({true, {BRBYes, BRBNo}});
  Editeur->SetAide({false, {BRBFermer}});
  EXPECT_EQ(Editeur->TypeCourant(), TBRTypeEditeur::BRInformation);
  EXPECT_TRUE(qobject_cast<TBRInformation*>(Editeur->BoiteDialogue()));
  Editeur->SetInformation({false, {BRBFermer}});
  EXPECT_EQ(Editeur->TypeCourant(), TBRTypeEditeur::BRConfirmation);
  EXPECT_TRUE(qobject_cast<TBRConfirmation*>(Editeur->BoiteDialogue()));
  Editeur->SetConfirmation({false, {BRBYes, BRBNo}});
  EXPECT_EQ(Editeur->TypeCourant(), TBRTypeEditeur::BRAucun);
  EXPECT_FALSE(Editeur->BoiteDialogue());
  // With no kind possible there is no dialog, yet there is still a frame, now a direct child of
  // the editor, so CadreEditeur() stays usable when BoiteDialogue() is null.
  ASSERT_TRUE(Editeur->CadreEditeur());
  EXPECT_EQ(Editeur->CadreEditeur()->parentWidget(), Editeur.get());
  EXPECT_EQ(Editeur->CadreEditeur()->TypeEditeur(), TBRTypeEditeur::BRAucun);
  // The bare frame sizes itself to the page; the component follows.
  Editeur->SetHeader({4500, 1500, 0, 0, 0, 0});
  // The header counts 15 units to a pixel here: 4500 / 15 = 300 and 1500 / 15 = 100.
  EXPECT_EQ(Editeur->CadreEditeur()->size(), QSize(300, 100));
  EXPECT_EQ(Editeur->size(), QSize(300, 100));
  EXPECT_EQ(Editeur->LargeurEditeur(), 300);
}

TEST_F(TraductionEditeur, NewConfirmationButtonsWhileShownReplaceTheBoxs) {
  Editeur->SetConfirmation({true, {BRBCancel, BRBOK}});
  Editeur->SetTypeCourant(TBRTypeEditeur::BRConfirmation);
  TBRCustomBoiteDeDialogue* boite = Editeur->BoiteDialogue();
  ASSERT_TRUE(qobject_cast<TBRConfirmation*>(boite));
  EXPECT_TRUE(boite->Bouton(BRBOK));
  Editeur->SetConfirmation({true, {BRBYes, BRBNo}});
  // The buttons of the kind on show are changed in place: the dialog is the same object, so the
  // pointer taken above still holds, but the former buttons are gone and Bouton(BRBOK) is null.
  EXPECT_EQ(Editeur->BoiteDialogue(), boite);
  EXPECT_TRUE(boite->Boutons() == (TBRBDBoutons{BRBYes, BRBNo}));
  EXPECT_TRUE(boite->Bouton(BRBYes));
  EXPECT_FALSE(boite->Bouton(BRBOK));
}

TEST_F(TraductionEditeur, TheHeaderSizesTheBoxAndTheSizesGoThroughTheHost) {
  // At 15 units to a pixel, 5400 gives 360 and 2700 gives 180. These measure the dialog's client
  // area, while the editor widget takes the dialog's whole size; the two setters below follow the
  // same rule.
  Editeur->SetHeader({5400, 2700, 0, 0, 0, 0});
  TBRCustomBoiteDeDialogue* boite = Editeur->BoiteDialogue();
  EXPECT_EQ(boite->ClientWidth(), 360);
  EXPECT_EQ(boite->ClientHeight(), 180);
  EXPECT_EQ(Editeur->size(), boite->size());
  Editeur->SetLargeurEditeur(400);
  Editeur->SetHauteurEditeur(200);
  EXPECT_EQ(Editeur->LargeurEditeur(), 400);
  EXPECT_EQ(Editeur->HauteurEditeur(), 200);
  EXPECT_EQ(Editeur->size(), boite->size());
  EXPECT_EQ(boite->geometry(), Editeur->rect());
}

TEST_F(TraductionEditeur, RichTextOutsideTheCodePageIsKeptAsEscapes) {
  Editeur->SetTexteRiche(QString::fromUtf8("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard{\\f0 Ω élève}\\par}"));
  EXPECT_TRUE(Editeur->ContenuRTF().contains("\\u937?"));
  EXPECT_TRUE(Editeur->ContenuRTF().contains("\xE9l\xE8ve"));
  EXPECT_EQ(Editeur->CadreEditeur()->Editeur()->document()->toPlainText().trimmed(), QString::fromUtf8("Ω élève"));
  const QByteArray avant = Editeur->ContenuRTF();
  // A refused text must leave the former content whole, so the conversion has to fail before
  // anything is replaced.
  EXPECT_THROW(Editeur->SetTexteRiche(QStringLiteral("pas du RTF")), EConvertError);
  EXPECT_EQ(Editeur->ContenuRTF(), avant);
}

TEST_F(TraductionEditeur, InDesignTheTitleIsEditedOverTheBand) {
  Editeur->SetTitre(QStringLiteral("Titre d'origine"));
  // Design mode makes the text writable and lays a line edit over the title band. EditionTitre()
  // returns that edit, and null once the mode is back to display.
  Editeur->SetMode(TBRModeEditeur::BRMConception);
  TBRMrFicheEditeur* fiche = Editeur->FicheAide();
  ASSERT_TRUE(fiche);
  EXPECT_FALSE(Editeur->CadreEditeur()->Editeur()->isReadOnly());
  QLineEdit* edition = fiche->EditionTitre();
  ASSERT_TRUE(edition);
  EXPECT_EQ(edition->text(), QStringLiteral("Titre d'origine"));
  EXPECT_FALSE(edition->hasFrame());
  const QRect bande = fiche->PanelTitre()->geometry();
  // The edit keeps 24 pixels free on the left and 32 in total, so 8 on the right, and starts 2
  // pixels down. In a band 300 pixels wide it would be 268 wide.
  EXPECT_EQ(edition->geometry(), QRect(bande.left() + 24, bande.top() + 2, bande.width() - 32, bande.height() - 2));
  EXPECT_EQ(edition->maximumWidth(), bande.width() - 32);
  // The layout keeps it there.
  fiche->resize(fiche->width() + 60, fiche->height());
  const QRect bandeLarge = fiche->PanelTitre()->geometry();
  EXPECT_EQ(edition->geometry().width(), bandeLarge.width() - 32);
  edition->setText(QStringLiteral("Titre modifié"));
  EXPECT_EQ(fiche->Caption(), QStringLiteral("Titre modifié"));
  Editeur->SetMode(TBRModeEditeur::BRMVisualisation);
  EXPECT_FALSE(fiche->EditionTitre());
  EXPECT_EQ(fiche->PanelTitre()->Caption(), QStringLiteral("Titre modifié"));
  EXPECT_TRUE(Editeur->CadreEditeur()->Editeur()->isReadOnly());
}

TEST_F(TraductionEditeur, SheetsAreReadFromTheResourcesSettersInTheTextsOrder) {
  Editeur->ChargerFiche(QStringLiteral("FicheEssai"));
  EXPECT_EQ(Editeur->objectName(), QStringLiteral("BRTraductionEditeur1"));
  EXPECT_EQ(Editeur->Titre(), QString::fromUtf8("Elevé"));
  EXPECT_EQ(Editeur->Header().Largeur, 5400);
  EXPECT_EQ(Editeur->TypeCourant(), TBRTypeEditeur::BRAide);
  ASSERT_TRUE(Editeur->FicheAide());
  EXPECT_EQ(Editeur->FicheAide()->Caption(), QString::fromUtf8("Elevé"));
  EXPECT_EQ(Editeur->LargeurEditeur(), 360);
  EXPECT_EQ(Editeur->HauteurEditeur(), 180);
  EXPECT_TRUE(Editeur->CadreEditeur()->Editeur()->document()->toPlainText().startsWith(QString::fromUtf8("La fiche des élèves")));

  // The kind comes before the slot that makes it possible: settled at the end.
  Editeur->ChargerFiche(QStringLiteral("FicheEssaiConfirmation"));
  EXPECT_EQ(Editeur->TypeCourant(), TBRTypeEditeur::BRConfirmation);
  auto* confirmation = qobject_cast<TBRConfirmation*>(Editeur->BoiteDialogue());
  ASSERT_TRUE(confirmation);
  EXPECT_TRUE(confirmation->Boutons() == (TBRBDBoutons{BRBYes, BRBNo}));
  EXPECT_FALSE(Editeur->Aide().Possible);

  // A name designates a sheet and is no path: a directory part makes it unknown even when
  // FicheEssai itself exists. Callers can tell the two failures apart, EResNotFound for an unknown
  // sheet and EReadError for one whose text is wrong.
  for (const char* nom : {"Absente", "", "../FicheEssai", "donnees/FicheEssai"})
    EXPECT_THROW(Editeur->ChargerFiche(QString::fromLatin1(nom)), EResNotFound) << nom;
  EXPECT_THROW(Editeur->ChargerFiche(QStringLiteral("FicheEssaiIncorrecte")), EReadError);
}

// The assistant service.

TEST(MonsieurFiche, TitlesAreReadFromTheFormTextsQuotedValue) {
  struct Cas {
    const char* texte;
    const char* titre;
  };
  // TitreDepuisTexte is stricter than TTexteFiche::Lire: the line must be indented by two spaces
  // and its value start with a quoted piece, which #codes and more quoted pieces may follow.
  // Doubled quotes and + continuations, which Lire accepts, give an empty title, as do wrong
  // codes. 1114111 (0x10FFFF) is the last code allowed, and the very long number must not wrap
  // round into a valid one. The result loses its leading space: ' Espace' gives "Espace".
  for (const Cas c : {Cas{"object A: T\r\n  Titre = 'Elev'#233\r\n  Largeur = 3\r\nend", "Elevé"},
                      Cas{"object A: T\n  Titre = 'Les salles'\nend", "Les salles"},
                      Cas{"object A: T\n  Titre = 'Cl'#233#233's'#10'x'\nend", "Cléés\nx"},
                      Cas{"object A: T\n  Titre = ' Espace'\nend", "Espace"},
                      Cas{"object A: T\n  Titre = 'Sourire '#55357#56832\nend", "Sourire \U0001F600"},
                      Cas{"object A: T\n  Titre = #1114111\nend", ""},
                      Cas{"object A: T\n  Titre = 'Grand '#1114111\nend", "Grand \U0010FFFF"},
                      Cas{"object A: T\n  Titre = 'Trop '#1114112\nend", ""},
                      Cas{"object A: T\n  Titre = 'Trop '#99999999999999999999999\nend", ""},
                      Cas{"object A: T\n  Titre = 'l''aide'\nend", ""},
                      Cas{"object A: T\n  Titre = 'une' +\n    ' suite'\nend", ""},
                      Cas{"object A: T\n  Titre = 'a'#12x\nend", ""},
                      Cas{"object A: T\n  Titre = 'a'#\nend", ""},
                      Cas{"object A: T\n  Titre = 'ouvert\nend", ""},
                      Cas{"object A: T\n    Titre = 'Indenté'\nend", ""},
                      Cas{"object A: T\n  Libelle = 'x'\nend", ""}, Cas{"", ""}})
    EXPECT_EQ(TMonsieurFiche::TitreDepuisTexte(QString::fromUtf8(c.texte)), QString::fromUtf8(c.titre)) << c.texte;
}

TEST(MonsieurFiche, TheServiceTitlesAndShowsTheSheetsOfTheResources) {
  EXPECT_EQ(IMonsieurFiche::IID, "{DA2A1438-2E27-402D-9781-EA0A61FE00FE}"_guid);
  IPtr<IMonsieurFiche> service(Creer<TMonsieurFiche>());
  EXPECT_EQ(service->GetTitre(QStringLiteral("FicheEssai")), QString::fromUtf8("Elevé"));
  EXPECT_EQ(service->GetTitreFiche(QStringLiteral("FicheEssaiConfirmation")), QStringLiteral("Suppression"));
  QStringList montrees;
  // The handler below captures this by reference, so assigning BRBYes later changes the button
  // pressed in the boxes that follow, without installing another handler.
  TBRBDBouton reponse = BRBFermer;
  TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* boite) {
    montrees << QString::fromLatin1(boite->ClassName()) + u':' + boite->Caption();
    boite->CliquerBouton(reponse);
  });
  // Names for which ChargerFiche raises do not raise here: the service answers with an empty title
  // and a result of 0, and opens no box, which the empty montrees confirms. A sheet with a wrong
  // text is treated alike.
  for (const char* nom : {"Absente", "", "../FicheEssai"}) {
    EXPECT_EQ(service->GetTitre(QString::fromLatin1(nom)), QString()) << nom;
    EXPECT_EQ(service->Afficher(QString::fromLatin1(nom)), 0) << nom;
  }
  EXPECT_EQ(service->Afficher(QStringLiteral("FicheEssaiIncorrecte")), 0);
  EXPECT_TRUE(montrees.isEmpty());
  EXPECT_EQ(service->Afficher(QStringLiteral("FicheEssai")), 1);
  EXPECT_EQ(service->AfficherFiche(QStringLiteral("FicheEssai")), 1);
  reponse = BRBYes;
  EXPECT_EQ(service->Afficher(QStringLiteral("FicheEssaiConfirmation")), ResultatModalBouton(BRBYes));
  // A help sheet is shown under its own title, but the confirmation under CaptionConfirmation(),
  // not under the "Suppression" that GetTitreFiche read from its sheet.
  EXPECT_EQ(montrees, (QStringList{QString::fromUtf8("TBRMrFicheEditeur:Elevé"),
                                   QString::fromUtf8("TBRMrFicheEditeur:Elevé"),
                                   QStringLiteral("TBRConfirmation:") + CaptionConfirmation()}));
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
              std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                           [](QWidget* w) { return qobject_cast<TBRCustomBoiteDeDialogue*>(w) != nullptr; }));
}

class TFicheAvecAide : public TBRSkinFormArrondie {
 public:
  static constexpr const char* NomClasseEssai = "TFicheAvecAide";
  using TBRSkinFormArrondie::TBRSkinFormArrondie;
  const char* ClassName() const override { return NomClasseEssai; }
};

TEST(MonsieurFiche, ARoundedFormsHelpButtonShowsItsSheetAndHintsItsTitle) {
  EnregistrerConstructeur(QLatin1String(TFicheAvecAide::NomClasseEssai), [](QWidget* cible) { cible->resize(300, 200); });
  IPtr<IMonsieurFiche> service(Creer<TMonsieurFiche>());
  // The form is handed no service and relies on the one registered here, both for the hint of its
  // help button and for the sheet shown on a click, so this has to come first.
  AjouterService<IMonsieurFiche>(service.get());
  std::unique_ptr<TFicheAvecAide> fiche(Fabriquer<TFicheAvecAide>());
  fiche->SetAide(true);
  fiche->SetIdentifiantAide(QStringLiteral("FicheEssai"));
  EXPECT_EQ(fiche->PanelTitre()->HintBoutonAide(), QString::fromUtf8("Elevé"));
  QStringList montrees;
  {
    TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* boite) {
      montrees << boite->Caption();
      boite->CliquerBouton(BRBFermer);
    });
    // The sheet is shown and answered within Click(), so the handler must already be in place; the
    // enclosing block removes it before the checks.
    fiche->PanelTitre()->BoutonStandard(btAide)->Click();
  }
  EXPECT_EQ(montrees, QStringList{QString::fromUtf8("Elevé")});
  // Both registrations are global and would outlast the test, so they are undone here; a later
  // test would otherwise find this service and this builder.
  TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID);
  RetirerConstructeur(QLatin1String(TFicheAvecAide::NomClasseEssai));
}

}  // namespace

#include "FichesAideTest.moc"
