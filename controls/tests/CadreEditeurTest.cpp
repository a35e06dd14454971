// The rich-text editor frame: twips, the bars' rule and the bars it shows,
// the modes, the RTF sheets of the RTF folder and the links it opens.

#include <gtest/gtest.h>
#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>

#include "controls/dialogues/BoiteDeDialogue.h"
#include "controls/editeur/CadreEditeur.h"
#include "controls/fiches/Constructeurs.h"
#include "controls/rtf/TexteRiche.h"
#include "controls/tests/OutilsControles.h"

namespace {

using D = TDispositionCadreEditeur;

// An inch holds 1440 twips, so at 96 pixels per inch a pixel is 15 twips: 422 × 15 = 6330. At 120
// it is 12.
TEST(DispositionCadreEditeur, TwipsAndPixelsRoundAsMulDiv) {
  EXPECT_EQ(D::TwipsDepuisPixels(422, 96), 6330);
  EXPECT_EQ(D::TwipsDepuisPixels(288, 96), 4320);
  EXPECT_EQ(D::PixelsDepuisTwips(6330, 96), 422);
  EXPECT_EQ(D::TwipsDepuisPixels(1, 120), 12);
  struct Cas {
    int a, b, c, attendu;
  };
  // Halves round away from zero: 5 / 2 gives 3 and -5 / 2 gives -3, while 7 / 3 gives 2 and 8 / 3
  // gives 3. A zero divisor gives 0 instead of failing.
  for (const Cas c : {Cas{5, 1, 2, 3}, Cas{-5, 1, 2, -3}, Cas{7, 1, 3, 2}, Cas{8, 1, 3, 3}, Cas{1, 1, 0, 0},
                      Cas{1000000, 1440, 96, 15000000}})
    EXPECT_EQ(D::MulDiv(c.a, c.b, c.c), c.attendu) << c.a << "*" << c.b << "/" << c.c;
}

TEST(DispositionCadreEditeur, APageThatFitsShowsNoBarALongerOneBoth) {
  const TPlanBarresEditeur court = D::Plan({422, 288}, 200, 4320);
  EXPECT_FALSE(court.Barres);
  EXPECT_EQ(court.Editeur, QSize(422, 288));
  // A document exactly as tall as the page still fits, so the bars start one pixel above 288.
  EXPECT_FALSE(D::Plan({422, 288}, 288, 4320).Barres);
  const TPlanBarresEditeur long_ = D::Plan({422, 288}, 1000, 4320);
  EXPECT_TRUE(long_.Barres);
  // Both bars take 18 pixels, which leaves 422 - 18 = 404 by 288 - 18 = 270 for the editor.
  EXPECT_EQ(long_.Editeur, QSize(404, 270));
  EXPECT_EQ(long_.BarreVerticale, QRect(404, 0, 18, 270));
  EXPECT_EQ(long_.BarreHorizontale, QRect(0, 270, 404, 18));
  // The exact value is 77.76, rounded to 78.
  EXPECT_EQ(long_.PageVerticale, 78);  // 270 × 288 / 1000
  // The maximum is 808. Less the page of 78, that leaves 730, which is the 1000 - 270 pixels
  // hidden below the view.
  EXPECT_EQ(long_.MaximumVertical, 1000 + 78 - 270);
  EXPECT_EQ(long_.GrandPasVertical, 4320);
  EXPECT_EQ(long_.MaximumHorizontal, 422);
  EXPECT_EQ(long_.PageHorizontale, 422);  // 404 × 422 / 404
}

// A link needs the http or https scheme, in any case, and something after it: "http:" alone is
// refused. A sheet name must be a bare name, so separators of both kinds and ".." are refused, as
// is the empty name.
TEST(CadreEditeur, LinksOpenOnlyForHttpAndHttps) {
  struct Cas {
    const char* lien;
    bool ouvrir;
  };
  for (const Cas c : {Cas{"http://korvane.example/aide", true}, Cas{"https://korvane.example/aide?x=1", true},
                      Cas{"HTTPS://korvane.example", true}, Cas{"file:///etc/passwd", false},
                      Cas{"cmd /c calc http://x", false}, Cas{"javascript:alert(1)", false},
                      Cas{"mailto:aide@korvane.example", false}, Cas{"http:", false}, Cas{"", false}})
    EXPECT_EQ(TBRSkinCadreEditeur::LienAOuvrir(QString::fromUtf8(c.lien)), c.ouvrir) << c.lien;
  for (const Cas c : {Cas{"aide", true}, Cas{"../aide", false}, Cas{"sous/aide", false}, Cas{"sous\\aide", false},
                      Cas{"..", false}, Cas{"", false}})
    EXPECT_EQ(TBRSkinCadreEditeur::NomFichierValide(QString::fromUtf8(c.lien)), c.ouvrir) << c.lien;
}

struct TCadre : testing::Test {
  std::unique_ptr<TBRSkinCadreEditeur> cadre;
  void SetUp() override {
    // The frame is shown and the pending events are run, so its first layout is done before a test
    // measures it.
    cadre.reset(Fabriquer<TBRSkinCadreEditeur>());
    cadre->show();
    QApplication::processEvents();
  }
  // The folder is a static setting shared by all frames, so it is cleared for the next test.
  void TearDown() override { TBRSkinCadreEditeur::SetRepertoireRTF(QString()); }
  // Fills the editor with numbered lines. The events are run afterwards so that the bars have been
  // updated when the caller looks at them.
  void Remplir(int lignes) {
    QStringList texte;
    for (int i = 1; i <= lignes; ++i) texte << QStringLiteral("Ligne %1 de la fiche").arg(i);
    cadre->Editeur()->setPlainText(texte.join(u'\n'));
    QApplication::processEvents();
  }
};

TEST_F(TCadre, CreatedAtItsSizeInDisplayMode) {
  EXPECT_EQ(cadre->size(), QSize(422, 288));
  // The twip values below hold only at 96 pixels per inch, so the test stops here on another
  // resolution.
  ASSERT_EQ(cadre->PointsParPouce(), 96);
  EXPECT_EQ(cadre->LargeurPage(), 6330);
  EXPECT_EQ(cadre->HauteurPage(), 4320);
  EXPECT_EQ(cadre->GetEntete().Largeur, 6330);
  EXPECT_EQ(cadre->Mode(), TBRModeEditeur::BRMVisualisation);
  EXPECT_TRUE(cadre->Editeur()->isReadOnly());
  EXPECT_EQ(cadre->TypeEditeur(), TBRTypeEditeur::BRAucun);
  EXPECT_TRUE(cadre->ScrollBarVert()->isHidden());
  EXPECT_TRUE(cadre->ScrollBarHor()->isHidden());
  // The design mode lifts the read-only state that the display mode sets.
  cadre->SetMode(TBRModeEditeur::BRMConception);
  EXPECT_FALSE(cadre->Editeur()->isReadOnly());
  EXPECT_TRUE(cadre->Editeur()->textInteractionFlags() & Qt::TextEditable);
}

TEST_F(TCadre, ALongerDocumentShowsBothBarsThatFollowTheEditor) {
  Remplir(3);
  EXPECT_TRUE(cadre->ScrollBarVert()->isHidden());
  Remplir(80);
  ASSERT_FALSE(cadre->ScrollBarVert()->isHidden());
  EXPECT_FALSE(cadre->ScrollBarHor()->isHidden());
  EXPECT_EQ(cadre->Editeur()->size(), QSize(404, 270));
  EXPECT_EQ(cadre->ScrollBarVert()->geometry(), QRect(404, 0, 18, 270));
  EXPECT_EQ(cadre->ScrollBarHor()->geometry(), QRect(0, 270, 404, 18));
  // The height of 80 lines depends on the font, so the expected values are worked out from the
  // real document.
  const int document = qRound(cadre->Editeur()->document()->size().height());
  const int page = 270 * 288 / document;
  // The division above truncates while the plan rounds, so the two may differ by one.
  EXPECT_NEAR(cadre->ScrollBarVert()->PageSize(), page, 1);
  EXPECT_EQ(cadre->ScrollBarVert()->maximum(), document + cadre->ScrollBarVert()->PageSize() - 270);
  // The link works both ways: moving the bar scrolls the editor, and scrolling the editor moves
  // the bar.
  cadre->ScrollBarVert()->SetPosition(100);
  EXPECT_EQ(cadre->Editeur()->verticalScrollBar()->value(), 100);
  cadre->Editeur()->verticalScrollBar()->setValue(40);
  EXPECT_EQ(cadre->ScrollBarVert()->Position(), 40);
  Remplir(2);
  EXPECT_TRUE(cadre->ScrollBarVert()->isHidden());
  // When the text fits again the editor takes back the 18 pixels of both bars.
  EXPECT_EQ(cadre->Editeur()->size(), QSize(422, 288));
}

TEST_F(TCadre, APageOfItsOwnSizesTheFrame) {
  cadre->SetEntete({3000, 1500, 0, 0, 0, 0});
  // At 96 pixels per inch, 3000 / 15 = 200 and 1500 / 15 = 100.
  EXPECT_EQ(cadre->size(), QSize(200, 100));
  EXPECT_EQ(cadre->HauteurPage(), 1500);
}

TEST_F(TCadre, SheetsOfTheRtfFolder) {
  QTemporaryDir dossier;
  QTextDocument fiche(QStringLiteral("Aide de l'emploi du temps"));
  QFile fichier(dossier.filePath(QStringLiteral("aide.rtf")));
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.write(TTexteRiche::Ecrire(fiche));
  // Closing writes the buffered bytes to disk before the frame reads the file.
  fichier.close();
  // Without the folder setting every name is missing.
  cadre->SetFichierRTF(QStringLiteral("aide"));
  EXPECT_TRUE(cadre->FichierRTF().isEmpty());
  TBRSkinCadreEditeur::SetRepertoireRTF(dossier.path());
  cadre->SetFichierRTF(QStringLiteral("aide"));
  EXPECT_EQ(cadre->FichierRTF(), QStringLiteral("aide"));
  EXPECT_EQ(cadre->Editeur()->toPlainText(), QStringLiteral("Aide de l'emploi du temps"));
  // A missing sheet and a refused name end alike: the file name becomes empty, but the text
  // already shown stays.
  for (const char* refuse : {"absente", "../aide", "sous/aide"}) {
    cadre->SetFichierRTF(QString::fromUtf8(refuse));
    EXPECT_TRUE(cadre->FichierRTF().isEmpty()) << refuse;
    EXPECT_EQ(cadre->Editeur()->toPlainText(), QStringLiteral("Aide de l'emploi du temps")) << refuse;
  }
  cadre->SetFichierRTF(QString());
  EXPECT_EQ(cadre->Editeur()->toPlainText(), QStringLiteral("Aide de l'emploi du temps"));
}

TEST_F(TCadre, RtfContentsInAndOut) {
  QTextDocument source(QStringLiteral("Première ligne"));
  ASSERT_TRUE(cadre->SetContenuRTF(TTexteRiche::Ecrire(source)));
  EXPECT_EQ(cadre->Editeur()->toPlainText(), QStringLiteral("Première ligne"));
  // Contents that are not RTF are refused with false, and the editor keeps its previous text.
  EXPECT_FALSE(cadre->SetContenuRTF("pas du RTF"));
  EXPECT_EQ(cadre->Editeur()->toPlainText(), QStringLiteral("Première ligne"));
  QTextDocument relu;
  // The output is read back into a new document and compared as plain text, because the RTF itself
  // need not be the same byte for byte.
  ASSERT_TRUE(TTexteRiche::Lire(cadre->GetContenuRTF(), relu));
  EXPECT_EQ(relu.toPlainText(), QStringLiteral("Première ligne"));
}

TEST_F(TCadre, AClickedLinkGoesToTheUrlHandlerOnlyWhenHttp) {
  QList<QUrl> ouverts;
  // The opener is shared by all frames, so the current one is kept and put back.
  auto ancien = TBRSkinCadreEditeur::OuvreurLiens();
  TBRSkinCadreEditeur::OuvreurLiens() = [&](const QUrl& url) {
    ouverts << url;
    return true;
  };
  emit cadre->Editeur()->anchorClicked(QUrl(QStringLiteral("https://korvane.example/aide")));
  emit cadre->Editeur()->anchorClicked(QUrl(QStringLiteral("file:///bin/sh")));
  // Restored before the assertion, which may leave the test early. The replacement refers to the
  // local list and must not outlive it.
  TBRSkinCadreEditeur::OuvreurLiens() = ancien;
  ASSERT_EQ(ouverts.size(), 1);
  EXPECT_EQ(ouverts[0], QUrl(QStringLiteral("https://korvane.example/aide")));
}

TEST(CadreEditeurBoite, AnotherKindSizesTheEnclosingBox) {
  TBRSkinBoiteDeDialogue boite;
  boite.Initialiser({BRBFermer}, QStringLiteral("Essai"), ClasseCadre<TBRSkinCadreEditeur>(), nullptr, nullptr);
  auto* cadre = dynamic_cast<TBRSkinCadreEditeur*>(boite.Cadre());
  ASSERT_NE(cadre, nullptr);
  // The kind is changed from BRAucun before the page is given, and the page of 200 by 100 then
  // sizes the box's content as well as the frame.
  cadre->SetTypeEditeur(TBRTypeEditeur::BRAide);
  cadre->SetEntete({3000, 1500, 0, 0, 0, 0});
  EXPECT_EQ(boite.ClientWidth(), 200);
  EXPECT_EQ(boite.ClientHeight(), 100);
}

}  // namespace
