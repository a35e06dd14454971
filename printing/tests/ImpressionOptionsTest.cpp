/*
 * Checks the print option classes from their defaults through to what they save and read back.
 * Most tests follow one path: fill an options object, let EcrireProps put it in a property tree,
 * flatten the tree with Feuilles, then read the tree into a second object, directly or after a
 * trip through XML, and compare. The others check clamping, rejected values, unit conversion and
 * copying between targets. The fixture installs a global unit converter that sizes in pixels
 * depend on, and the last test also changes global options and files, so each puts its shared
 * state back when it ends.
 */
#include <QPrinter>
#include <functional>

#include "foundation/fichiers/RepertoireExecutable.h"
#include "printing/options/ImpressionOptions.h"
#include "printing/options/OptionsApplicationImpression.h"
#include "printing/tests/OutilsImpression.h"
#include "serialisation/options/SauvegardeurXML.h"

using namespace test_impression;

namespace {

// Options laid out for a 600-dpi device.
class ImpressionOptions : public testing::Test {
 protected:
  // The converter is global, so it is installed before each test body. The first size is the
  // printer resolution and the second the screen's: 1 inch is 600 printer pixels but 96 screen
  // pixels, and the tests below use both.
  void SetUp() override {
    DefinirConvertisseurUnitesImp(std::make_unique<TConvertisseurUnitesImp>(QSize(600, 600), QSize(96, 96)));
  }
  // Removes the converter so that a test outside this fixture does not inherit a 600-dpi device.
  void TearDown() override { DefinirConvertisseurUnitesImp(nullptr); }
};

// The leaves of a tree as "path=value" in enumeration order (sub-trees read recursively).
QStringList Feuilles(const TProprietes& p) {
  // Reads each leaf by its index and marks its type in the text, so that a value which keeps its
  // digits but changes type still makes a comparison fail: the integer 0 gives "0", the cardinal 0
  // gives "0u", the extended 1 gives "1e" and a string is put in quotes.
  QStringList f;
  for (int i = 0; i < int(p.CheminsFeuilles().size()); ++i) {
    const TypeCoupleEnumere c = p.GetFeuilleNumero(i);
    QString v;
    switch (c.ValeurProp.TypeProp()) {
      case TypeTypeProp::tvBoolean: v = c.ValeurProp.AsBoolean() ? "true" : "false"; break;
      case TypeTypeProp::tvInteger: v = QString::number(c.ValeurProp.AsInteger()); break;
      case TypeTypeProp::tvCardinal: v = QString::number(c.ValeurProp.AsCardinal()) + "u"; break;
      case TypeTypeProp::tvExtended: v = QString::number(double(c.ValeurProp.AsExtended())) + "e"; break;
      case TypeTypeProp::tvString: v = '"' + c.ValeurProp.AsString() + '"'; break;
      // A type not listed above still gives a line, so the leaf counts in the size and its path is
      // compared, but its value is not.
      default: v = "?"; break;
    }
    f << c.PathProp + '=' + v;
  }
  // Sorting makes the result independent of the order in which keys were added, so the expected
  // lists in the tests must be written in sorted order too.
  f.sort();
  return f;
}

// Sends the tree through real XML bytes, not just through nodes in memory, so text encoding, line
// ends and value types must all survive. The root is attached to the document before it is filled,
// and the result is a new tree owned by the caller.
std::unique_ptr<TProprietes> ParXML(const TProprietes& p) {
  const TDocumentXML doc = TDocumentXML::Nouveau();
  TNoeudXML racine = doc.CreerElement("Options");
  doc.Noeud().AjouterFils(racine);
  TSauvegardeurXML::EcrireXML(p, racine);
  auto relu = std::make_unique<TProprietes>();
  TSauvegardeurXML::LireXML(*relu, TDocumentXML::DepuisOctets(doc.VersOctets()).ElementDocument());
  return relu;
}

TEST_F(ImpressionOptions, ValeursParDefaut) {
  const TOptionsRapport r;
  // A new TOptionsRapport takes this flag from the global TraceCadre option, as the last test
  // shows, so the check relies on that option being off.
  EXPECT_FALSE(r.FDebugTrace);
  EXPECT_EQ(r.FOrientation, TPrinterOrientation::poLandscape);
  EXPECT_TRUE(r.FAvecDate && r.FAvecPage && r.FAvecEtablissement && r.FAvecPied && r.FAvecCopyright);
  EXPECT_FALSE(r.FAvecBase || r.FAvecLogo);
  EXPECT_EQ(r.FLogoIdent, 0u);
  EXPECT_TRUE(r.FPied.isEmpty() && r.FNomDuJob.isEmpty() && r.FEnteteGauche.isEmpty());
  // The four page margins share one unit, checked on the next line, so each is 1 cm.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(double(r.FMargesPage.FVals[size_t(i)]), 1.0);
  EXPECT_EQ(r.FMargesPage.FUnite, TypeUniteImp::impCentimetre);
  EXPECT_EQ(double(r.FTaillesEnteteEtPied.FVals[1]), 0.5);
  EXPECT_EQ(double(r.FTaillesEnteteEtPied.FVals[3]), 0.5);
  for (const TPoliceImpression* p : {&r.FPoliceEntete, &r.FPolicePied}) {
    EXPECT_EQ(p->FNom, "Arial");
    EXPECT_EQ(p->FTailleSouhaitee, 8);
    EXPECT_EQ(p->FTailleMin, 5);
  }
  EXPECT_EQ(double(r.FMargePiedPage.Valeur()), 0.3);
  EXPECT_EQ(r.FNbRepetitionsPourMassicotage, 1);
  EXPECT_EQ(double(r.FGouttieresMassicotage.FVals[0]), 1.0);
  EXPECT_EQ(double(r.FGouttieresMassicotage.FVals[1]), 1.0);

  const TOptionsImprimable o;
  EXPECT_FALSE(o.FRenvoisSontDelegues || o.FEstRenvoisParBloc);
  EXPECT_EQ(o.FTitre, "Titre non précisé");
  EXPECT_EQ(o.FRenduTitre.FAlignement, TAlignment::taCenter);
  EXPECT_TRUE(o.FRenduTitre.FStylePolice.Contient(TFontStyles::fsBold));
  EXPECT_EQ(o.FRenduTitre.FPolice.FTailleSouhaitee, 12);
  EXPECT_EQ(o.FRenduTitre.FPolice.FTailleMin, 5);
  EXPECT_EQ(double(o.FRenduTitre.FMargeTitre.Valeur()), 0.1);
  EXPECT_EQ(double(o.FRenduTitre.FMargeSousTitre.Valeur()), 0.1);
  EXPECT_EQ(double(o.FMargesTexte.Gauche()), 0.04);
  EXPECT_EQ(double(o.FMargesTexte.Haut()), 0.05);
  EXPECT_EQ(o.FPolice.FTailleMin, 3);
  EXPECT_EQ(o.FPoliceCommentaire.FTailleMin, 3);
  EXPECT_EQ(o.FGestionRenvois, TypeGestionRenvoisImp::impRenvoisAucun);
  EXPECT_EQ(double(o.FMargeCommentaire.Valeur()), 0.05);

  // The three kinds of target start from different page settings: the image target uses a custom
  // size of 1024 by 768 pixels, while the PDF target uses A4 with millimetres as its custom unit.
  const TOptionsCibleImprimante imp;
  EXPECT_EQ(imp.FNbCopies, 1);
  EXPECT_EQ(imp.FFormatPapier, 0);
  EXPECT_FALSE(imp.FCopiesTriees || imp.FNoirEtBlanc || imp.FUnDocumentParRessource || imp.FDeclencherAlerteCible);
  const TOptionsCibleImage image;
  EXPECT_EQ(image.FRenduImage.FormatDocument(), TypeFormatDocument::impPersonnalise);
  EXPECT_EQ(image.FRenduImage.TailleDocumentPixel(), QSize(1024, 768));
  EXPECT_EQ(image.FRenduImage.UniteDocumentPersonnalise(), TypeUniteImageImp::imgPixel);
  const TOptionsCiblePDF pdf;
  EXPECT_EQ(pdf.FRenduImage.FormatDocument(), TypeFormatDocument::impA4);
  EXPECT_EQ(pdf.FRenduImage.UniteDocumentPersonnalise(), TypeUniteImageImp::imgMillimetre);
  EXPECT_TRUE(pdf.FConfirmationRepertoire && pdf.FPDFImprimable);
  EXPECT_FALSE(pdf.FOuvertureDossier || pdf.FPDFModifiable);
  // Despite the MM in the name, the result is in tenths of a millimetre: A4 is 210 by 297 mm,
  // hence 2100 by 2970. In pixels, 210 / 25.4 × 96 = 793.7 gives 794, and 297 / 25.4 × 96 = 1122.5
  // gives 1123.
  EXPECT_EQ(pdf.FRenduImage.TailleDocumentMM(), QSize(2100, 2970));
  EXPECT_EQ(pdf.FRenduImage.TailleDocumentPixel(), QSize(794, 1123));  // at 96 dpi
}

// Pins the exact keys and value types of the saved form. A renamed key would no longer match trees
// that were already saved, so a change in these lists is a change of format.
TEST_F(ImpressionOptions, ClesEcritesEtArbreVide) {
  TOptionsRapport r;
  r.FPied = QStringList({"ligne 1", "ligne 2"});
  TProprietes p;
  r.EcrireProps(p);
  EXPECT_EQ(Feuilles(p), QStringList({"Orientation=1", "Page.AvecPied=true", "Page.Entete.Date=true",
                                      "Page.Entete.Logo=false", "Page.Entete.LogoIdent=0u",
                                      "Page.Entete.NomBase=false", "Page.Entete.NomEtablissement=true",
                                      "Page.Entete.NumPage=true", "Page.Marges.Bas=1e", "Page.Marges.Droite=1e",
                                      "Page.Marges.Gauche=1e", "Page.Marges.Haut=1e", "Page.Pied=\"ligne 1\r\nligne 2\"",
                                      "PolicePied.Nom=\"Arial\"", "PolicePied.TailleMin=5",
                                      "PolicePied.TailleSouhaitee=8"}));

  TOptionsImprimable o;
  TProprietes po;
  o.EcrireProps(po);
  // Only the number of leaves is pinned here, plus one nested path, so a renamed key elsewhere in
  // this tree would pass.
  EXPECT_EQ(Feuilles(po).size(), 11);
  EXPECT_TRUE(po.ProprieteExiste("RenduTitre.Police.TailleSouhaitee"));

  TOptionsCiblePDF pdf;
  TProprietes pp;
  pdf.EcrireProps(pp);
  // The output folder and its confirmation flag are not saved. The custom size is written even
  // though the format is A4, so it is still there if the user goes back to a custom format.
  EXPECT_EQ(Feuilles(pp), QStringList({"FormatDocument=1", "OuvertureDossier=false", "PDFImprimable=true",
                                       "PDFModifiable=false", "TailleDocumentPersonnaliseX=1024",
                                       "TailleDocumentPersonnaliseY=768", "UnDocumentParRessource=false",
                                       "UniteDocumentPersonnalise=0"}));
  TOptionsCibleImprimante imp;
  TProprietes pi;
  imp.EcrireProps(pi);
  // The number of copies is not saved, so a reloaded printer target keeps the count it already
  // had.
  EXPECT_EQ(Feuilles(pi), QStringList({"CopiesTriees=false", "FormatPapier=0", "NoirEtBlanc=false",
                                       "UnDocumentParRessource=false"}));

  // An empty tree keeps every default.
  const TProprietes vide;
  TOptionsRapport r2;
  // The footer is copied by hand because p was written with two footer lines. Reading the empty
  // tree must leave them in place, otherwise the two lists would differ.
  r2.FPied = r.FPied;
  r2.LireProps(vide);
  TProprietes p2;
  r2.EcrireProps(p2);
  EXPECT_EQ(Feuilles(p2), Feuilles(p));
  TOptionsImprimable o2;
  o2.LireProps(vide);
  TProprietes po2;
  o2.EcrireProps(po2);
  EXPECT_EQ(Feuilles(po2), Feuilles(po));
  TOptionsCiblePDF pdf2;
  pdf2.LireProps(vide);
  TProprietes pp2;
  pdf2.EcrireProps(pp2);
  EXPECT_EQ(Feuilles(pp2), Feuilles(pp));
}

TEST_F(ImpressionOptions, AllerRetourParLeXML) {
  // Every field set here differs from its default. A key that was not written, or not read back,
  // would leave the default in r2 and show in the comparison.
  TOptionsRapport r;
  r.FOrientation = TPrinterOrientation::poPortrait;
  r.FAvecPied = false;
  // The empty middle line checks that joining and splitting the footer drops no blank line.
  r.FPied = QStringList({"Pied 1", "", "Pied 3"});
  r.FAvecBase = true;
  r.FAvecLogo = true;
  // This exceeds the largest signed 32-bit integer, 2147483647, so it comes back intact only if it
  // is handled as unsigned all the way.
  r.FLogoIdent = 4000000000u;
  r.FAvecEtablissement = false;
  r.FAvecPage = false;
  r.FAvecDate = false;
  // The arguments are left, top, right and bottom, so the right margin checked below is the third
  // one, 2.
  r.FMargesPage = TMarges(0.5L, 1.25L, 2, 3.75L);
  r.FPolicePied.FNom = "Liberation Serif";
  r.FPolicePied.FTailleSouhaitee = 11;
  r.FPolicePied.FTailleMin = 6;
  TProprietes p;
  r.EcrireProps(p);
  const auto relu = ParXML(p);
  TOptionsRapport r2;
  r2.LireProps(*relu);
  TProprietes p2;
  r2.EcrireProps(p2);
  EXPECT_EQ(Feuilles(p2), Feuilles(p));
  // Comparing the trees alone would miss a mistake made the same way in reading and writing, so
  // some fields are also checked directly.
  EXPECT_EQ(r2.FPied, r.FPied);
  EXPECT_EQ(r2.FLogoIdent, 4000000000u);
  EXPECT_EQ(double(r2.FMargesPage.Droite()), 2.0);

  TOptionsImprimable o;
  o.FGestionRenvois = TypeGestionRenvoisImp::impRenvoisApresPage;
  o.FEstRenvoisParBloc = true;
  o.FPolice.FTailleSouhaitee = 9;
  o.FRenduTitre.FPolice.FNom = "Liberation Mono";
  o.FPoliceCommentaire.FTailleMin = 4;
  TProprietes po;
  o.EcrireProps(po);
  TOptionsImprimable o2;
  // The tree returned by ParXML is a temporary that lives until the end of this statement, long
  // enough for LireProps to read it.
  o2.LireProps(*ParXML(po));
  EXPECT_EQ(o2.FGestionRenvois, TypeGestionRenvoisImp::impRenvoisApresPage);
  EXPECT_TRUE(o2.FEstRenvoisParBloc);
  EXPECT_EQ(o2.FPolice.FTailleSouhaitee, 9);
  EXPECT_EQ(o2.FRenduTitre.FPolice.FNom, "Liberation Mono");
  EXPECT_EQ(o2.FPoliceCommentaire.FTailleMin, 4);

  TOptionsCiblePDF pdf;
  pdf.FRenduImage.SetFormatDocument(TypeFormatDocument::impPersonnalise);
  pdf.FRenduImage.SetTailleDocumentPersonnaliseX(2000);
  pdf.FRenduImage.SetTailleDocumentPersonnaliseY(1000);
  pdf.FOuvertureDossier = true;
  pdf.FPDFModifiable = true;
  pdf.FPDFImprimable = false;
  pdf.FUnDocumentParRessource = true;
  TProprietes pp;
  pdf.EcrireProps(pp);
  TOptionsCiblePDF pdf2;
  pdf2.LireProps(*ParXML(pp));
  TProprietes pp2;
  pdf2.EcrireProps(pp2);
  EXPECT_EQ(Feuilles(pp2), Feuilles(pp));
}

TEST_F(ImpressionOptions, ImageHTMLLueJamaisEcrite) {
  TProprietes p;
  // The tree holds the format twice, with 0 at the top level and 2 under ImageHTML. The nested
  // value wins on reading, so the result is A3.
  p.Ajouter("FormatDocument", 0);
  p.Ajouter("ImageHTML.FormatDocument", 2);
  p.Ajouter("ImageHTML.TailleDocumentPersonnaliseX", 800);
  p.Ajouter("UnDocumentParRessource", true);
  TOptionsCibleImage image;
  image.LireProps(p);
  EXPECT_EQ(image.FRenduImage.FormatDocument(), TypeFormatDocument::impA3);
  EXPECT_EQ(image.FRenduImage.TailleDocumentPersonnaliseX(), 800);
  EXPECT_TRUE(image.FUnDocumentParRessource);
  TProprietes ecrit;
  image.EcrireProps(ecrit);
  EXPECT_FALSE(ecrit.ProprieteExiste("ImageHTML"));
  // What was read from the nested form is written back under the plain key. The fallback of -1
  // cannot be confused with the expected 2 if the key is missing.
  EXPECT_EQ(ecrit.Get("FormatDocument", -1), 2);
}

TEST_F(ImpressionOptions, TaillesPersonnalisees) {
  struct TCas {
    int Largeur, Hauteur, LargeurGardee, HauteurGardee;
  };
  // Width and height are limited separately. In 5000 by 100 the width comes down to 3000 and the
  // height goes up to 300, while 100 by 5000 is kept as it is. The last case sits on both limits
  // and must not move.
  for (const TCas c : {TCas{5000, 100, 3000, 300}, TCas{100, 5000, 100, 5000}, TCas{3000, 300, 3000, 300}}) {
    TRenduImage r(TypeFormatDocument::impPersonnalise);
    r.SetTailleDocumentPersonnaliseX(c.Largeur);
    r.SetTailleDocumentPersonnaliseY(c.Hauteur);
    EXPECT_EQ(r.TailleDocumentPixel(), QSize(c.LargeurGardee, c.HauteurGardee)) << c.Largeur << "x" << c.Hauteur;
  }
  // 0 or less: an error naming the key, the size kept.
  for (int v : {0, -5}) {
    TOptionsCibleImage image;
    TProprietes p;
    p.Ajouter("TailleDocumentPersonnaliseY", v);
    try {
      image.LireProps(p);
      // Reached only if LireProps accepts the value. The size is then checked outside the try
      // block, so it is verified whether or not an exception came.
      ADD_FAILURE() << v;
    } catch (const EExceptionPropriete& e) {
      EXPECT_TRUE(e.Message().contains("TailleDocumentPersonnaliseY")) << e.Message().toStdString();
    }
    EXPECT_EQ(image.FRenduImage.TailleDocumentPersonnaliseY(), 768);
  }
  TRenduImage a5(TypeFormatDocument::impA5);
  EXPECT_EQ(a5.TailleDocumentMM(), QSize(1480, 2100));
  TRenduImage perso(TypeFormatDocument::impPersonnalise);
  // 96 pixels at 96 dpi are 1 inch, or 25.4 mm, which gives 254 in tenths of a millimetre. The
  // height is ten times that.
  perso.SetTailleDocumentPersonnaliseX(96);
  perso.SetTailleDocumentPersonnaliseY(960);
  EXPECT_EQ(perso.TailleDocumentMM(), QSize(254, 2540));
}

// Reading is strict. No value is converted to the type the key needs, and the error must quote the
// full path of the key so that the faulty entry can be found.
TEST_F(ImpressionOptions, ValeurDeMauvaisTypeNommeLaCle) {
  struct TCas {
    const char* Cle;
    TypeValeurProp Valeur;
  };
  // The second case has the right type but lies outside the enumeration. The others have the wrong
  // type, even where a conversion would look natural, such as 1 for a boolean or "2" for a margin.
  const TCas cas[] = {{"Orientation", TypeValeurProp("paysage")},
                      {"Orientation", TypeValeurProp(7)},
                      {"Page.AvecPied", TypeValeurProp(1)},
                      {"Page.Marges.Haut", TypeValeurProp("2")},
                      {"PolicePied.TailleMin", TypeValeurProp(true)},
                      {"Page.Pied", TypeValeurProp(3)}};
  for (const auto& c : cas) {
    TOptionsRapport r;
    TProprietes p;
    p.Ajouter(c.Cle, c.Valeur);
    try {
      r.LireProps(p);
      ADD_FAILURE() << c.Cle;
    } catch (const EExceptionPropriete& e) {
      EXPECT_TRUE(e.Message().contains(QString("\"%1\"").arg(c.Cle))) << e.Message().toStdString();
    }
    // After the failure the object must still write the same tree as a new one, so a refused value
    // leaves no trace. Each tree holds a single key, so this says nothing about other keys read
    // before the bad one.
    TProprietes apres;
    r.EcrireProps(apres);
    TOptionsRapport neuf;
    TProprietes attendu;
    neuf.EcrireProps(attendu);
    EXPECT_EQ(Feuilles(apres), Feuilles(attendu)) << c.Cle;
  }
}

TEST_F(ImpressionOptions, MargesEnPixels) {
  TMarges m(1, 2.54L, 0.5L, 0);
  // 1 cm is 600 / 2.54 = 236.2 printer pixels, rounded to 236. The top margin of 2.54 cm is
  // exactly 1 inch, hence 600.
  EXPECT_EQ(m.GaucheEnPixels(), 236);
  EXPECT_EQ(m.HautEnPixels(), 600);
  EXPECT_EQ(double(m.HautEnMillimetres()), 25.4);
  // The unit belongs to the whole set of margins. Setting one side in pixels switches all four to
  // pixels without converting the other three, so their numbers stay and their meaning changes.
  m.SetHautEnPixels(100);
  EXPECT_EQ(m.FUnite, TypeUniteImp::impPixel);
  EXPECT_EQ(m.HautEnPixels(), 100);
  EXPECT_EQ(m.GaucheEnPixels(), 1);   // 1 read as a pixel
  EXPECT_EQ(m.DroiteEnPixels(), 1);   // 0.5 rounds half up
  EXPECT_EQ(m.BasEnPixels(), 0);
  // 600 pixels at 600 dpi, 96 screen pixels, 25.4 mm.
  m.SetBasEnPixels(600);
  EXPECT_NEAR(double(m.BasEnMillimetres()), 25.4, 1e-9);
  TMarges pouces(1, 0, 0, 0);
  pouces.FUnite = TypeUniteImp::impInch;
  EXPECT_EQ(pouces.GaucheEnPixels(), 600);
  EXPECT_NEAR(double(pouces.GaucheEnMillimetres()), 25.4, 1e-9);

  TOptionsImprimable o;
  // 0.04 cm = 9.45 → 9 px; three quarters, rounded down: 6.
  EXPECT_EQ(o.MiniMargeTexteEnPixels(), 6);
  // The top and bottom text margins are 0.05 cm each: 0.05 / 2.54 × 600 = 11.8, so 12 pixels are
  // added on both sides of a 67-pixel line.
  EXPECT_EQ(o.HauteurLigneStd(0), 67 + 12 + 12);
  o.FMargesTexte = TMarges(0, 0, 0, 0);
  // With no margins at all the result stays at 1 pixel and does not fall to 0.
  EXPECT_EQ(o.MiniMargeTexteEnPixels(), 1);
}

TEST_F(ImpressionOptions, CiblesAssignEtMargesImprimante) {
  // Each value is the opposite of its default or differs from it, so what Assign copies can be
  // told from what it leaves alone.
  TOptionsCiblePDF source;
  source.FRepertoire = "/tmp/sortie";
  source.FOuvertureDossier = true;
  source.FConfirmationRepertoire = false;
  source.FUnDocumentParRessource = true;
  source.FPDFModifiable = true;
  source.FPDFImprimable = false;
  source.FRenduImage.SetFormatDocument(TypeFormatDocument::impA5);
  TOptionsCiblePDF cible;
  cible.Assign(source);
  EXPECT_EQ(cible.FRepertoire, "/tmp/sortie");
  EXPECT_TRUE(cible.FOuvertureDossier && cible.FUnDocumentParRessource);
  EXPECT_FALSE(cible.FConfirmationRepertoire);
  EXPECT_EQ(cible.FRenduImage.FormatDocument(), TypeFormatDocument::impA5);
  // The two PDF permissions are not copied: the target keeps its own defaults, although the source
  // has both reversed.
  EXPECT_FALSE(cible.FPDFModifiable);
  EXPECT_TRUE(cible.FPDFImprimable);

  TOptionsCibleImprimante a;
  a.FFormatPapierDisponible = {{"A4", 9}, {"Letter", 1}};
  a.FFormatPapier = 9;
  a.FNbCopies = 3;
  EXPECT_EQ(a.GetTexteFormatPapier(), "A4");
  TOptionsCibleImprimante b;
  b.FFormatPapierDisponible = {{"A3", 8}};
  b.Assign(a);
  // Assign adds the source's paper formats to those already in the target: one plus two makes
  // three.
  EXPECT_EQ(b.FFormatPapierDisponible.size(), 3);
  EXPECT_EQ(b.FNbCopies, 3);
  // A format number that is not in the available list gives an empty text, not an error.
  b.FFormatPapier = 70;
  EXPECT_EQ(b.GetTexteFormatPapier(), "");

  // 236 pixels at 1200 dpi = 49.95 tenths of a millimetre → 50 → 0.5 cm.
  TOptionsCibleImprimante m;
  m.CalculerMargesNonImprimable(QPoint(236, 118), QSize(1200, 1200));
  EXPECT_NEAR(double(m.FMargesNonImprimable.Gauche()), 0.50, 1e-12);
  EXPECT_NEAR(double(m.FMargesNonImprimable.Haut()), 0.25, 1e-12);
  // Only the left and top offsets are passed in, so the right and bottom margins repeat them.
  EXPECT_EQ(m.FMargesNonImprimable.Droite(), m.FMargesNonImprimable.Gauche());
  EXPECT_EQ(m.FMargesNonImprimable.Bas(), m.FMargesNonImprimable.Haut());
  EXPECT_EQ(QPageSize(QPageSize::A4).windowsId(), 9);
}

TEST_F(ImpressionOptions, EnTetePagePresente) {
  TOptionsRapport r;
  // The establishment flag stays on by default, yet no header is present while its text is empty
  // or blank. A flag alone is not enough.
  r.FAvecDate = r.FAvecPage = r.FAvecLogo = false;
  EXPECT_FALSE(r.EnTetePagePresente());
  r.FEnteteGauche = "  ";
  EXPECT_FALSE(r.EnTetePagePresente());
  r.FEnteteGauche = "Lycée";
  EXPECT_TRUE(r.EnTetePagePresente());
  r.FAvecEtablissement = false;
  r.FAvecBase = true;
  r.FNomBase = "Base";
  EXPECT_TRUE(r.EnTetePagePresente());
}

TEST(OptionsKVImpression, DescriptionsEtFichier) {
  // The options file lives in the program folder, so the folder is emptied first. A file left
  // there would spoil the check below that starts without one.
  DefinirContexteOptions(TypeContexteOptions{true, false});
  ViderDossierProgrammeEssai();
  {
    TOptionsWrapperImpressionKV w;
    w.Initialiser();
    EXPECT_EQ(w.NomOptions(), "Options KV Impression");
    ASSERT_EQ(w.NbOptions(), 3);
    QStringList ids;
    for (int i = 0; i < 3; ++i) ids << w.GetStrIdentifiant(i) + " : " + w.GetStrDescription(i);
    // Sorted so that the order in which the options are declared does not matter.
    ids.sort();
    EXPECT_EQ(ids, QStringList({"Copyright : texte de la ligne de copyright au pied des pages",
                                "ReinitialisationParametres : Réinitialise parametres à chaque ouverture de fiche "
                                "d'impression",
                                "TraceCadre : trace les cadres d'impression"}));
    EXPECT_TRUE(w.FichierSauvegarde().endsWith("/Options KV Impression.xml"));
  }
  // Turned on beforehand so that the next call has something to undo. Without this, a call that
  // did nothing would pass as well.
  OptionsImpressionKV().TraceCadre = true;
  InitialiserOptionsImpressionKV();  // no file: both false
  EXPECT_FALSE(OptionsImpressionKV().TraceCadre);
  EXPECT_FALSE(OptionsImpressionKV().ReinitialisationParametres);
  {
    TOptionsWrapperImpressionKV w;
    w.Initialiser();
    // Only this option is changed before the file is written. After reloading, the other two must
    // still have their defaults.
    w.ValeurOptions().Affecter("TraceCadre", true);
    ASSERT_TRUE(w.ToFile());
  }
  InitialiserOptionsImpressionKV();
  EXPECT_TRUE(OptionsImpressionKV().TraceCadre);
  EXPECT_FALSE(OptionsImpressionKV().ReinitialisationParametres);
  EXPECT_EQ(OptionsImpressionKV().Copyright, "© Brenmoor");
  EXPECT_TRUE(TOptionsRapport().FDebugTrace);
  // The options object is global and new report options copy TraceCadre from it, so leaving it on
  // would break the test of default values if that ran later.
  OptionsImpressionKV() = TypeOptionsImpressionKV{};
  ViderDossierProgrammeEssai();
  DefinirContexteOptions(std::nullopt);
}

}  // namespace
