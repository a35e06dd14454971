// The skin manager: its skin data per window kind, colour sets, forms and menus.

#include <QFile>

#include "controls/cache/GestionCacheImages.h"
#include "controls/curseurs/CurseursNommes.h"
#include "controls/gestionskin/DemarrageSkin.h"
#include "controls/gestionskin/GestionSkin.h"
#include "controls/hints/GestionnaireHints.h"
#include "controls/images/RessourcesImages.h"
#include "controls/skin/Skinnable.h"
#include "controls/tests/OutilsControles.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/ExceptionsTranstypage.h"

using namespace test_controles;

namespace {

// Finds a predefined colour set by its exact name. An unknown name does not fail: the loop ends
// and the JeuCouleursSouris() set is returned, so a mistyped name silently changes what a test
// compares.
const TJeuxCouleurs& JeuGestion(const char* nom) {
  for (const TJeuxCouleurs& jeu : JeuxCouleursPredefinis())
    if (jeu.Nom == QLatin1String(nom)) return jeu;
  return JeuCouleursSouris();
}

// The smallest form the manager can skin: a widget that passes itself to the skinnable mixin, so a
// QWidget pointer to it can be cast to ISkinnable.
class TFiche : public QWidget, public TImplementeSkinnable<TBRCustomSkinnable> {
 public:
  explicit TFiche(QWidget* parent = nullptr) : QWidget(parent), TImplementeSkinnable(this) {}
};

// A registered message recorder and the skin file in the program folder (or not).
class GestionSkin : public testing::Test {
 protected:
  // The message service goes in before any manager is created, so load errors land in Messages.
  // The skin file is removed because one left by an interrupted run would make the missing-file
  // case pass or fail by chance.
  void SetUp() override {
    AjouterService<IPileGestionMessageSimple>(
        Creer<TPileGestionMessageSimple>(Creer<TGestionnaireMessagesEssai>(&Messages)));
    QFile::remove(test_traduction::CheminProgramme(QString::fromLatin1(NomFichierSkinKV)));
  }
  // The manager is released while the message service is still registered. Some tests have already
  // dropped it and its extension, so both steps must also work when nothing is left to remove.
  void TearDown() override {
    Gestion = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    QFile::remove(test_traduction::CheminProgramme(QString::fromLatin1(NomFichierSkinKV)));
  }
  // QFile::copy refuses to overwrite, so this relies on SetUp having removed the file. Call it
  // before CreerGestion, which reads the file at once. A failed ASSERT only leaves this helper;
  // the test itself goes on.
  void InstallerSkin() {
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV_TEST_HELPERS_DIR "/KVSkin2012.skn"),
                            test_traduction::CheminProgramme(QString::fromLatin1(NomFichierSkinKV))));
  }
  // Without an event manager the skin manager has no colour changes to listen to. Creation
  // succeeds even when the skin file is missing or unreadable.
  void CreerGestion(TMulticastEventsManager* evenements = nullptr) {
    Gestion = CreerGestionSkinKV(QString::fromLatin1(NomFichierSkinKV), evenements);
  }

  // The registered recorder writes here through a pointer, so the service must be removed before
  // the fixture is destroyed; TearDown does that.
  QStringList Messages;
  // One of two holds on the manager, the other being its entry in the extension dictionary. A test
  // that wants it destroyed must drop both.
  IPtr<TGestionSkinKV> Gestion;
};

}  // namespace

TEST_F(GestionSkin, RegisteredWithBothKindsAndTheirGlyphs) {
  EXPECT_FALSE(GetGestionSkin());
  InstallerSkin();
  CreerGestion();
  ASSERT_TRUE(GetGestionSkin());
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_FALSE(Gestion->CheminSkin().isEmpty());
  ASSERT_EQ(Gestion->NombreSkinDatas(), 2);
  for (int genre : {0, 1}) {
    TBRbsSkinData* skin = Gestion->GetSkinData(genre);
    EXPECT_TRUE(skin->EstCharge());
    // The kind's own table is counted at run time, so a glyph added there needs no change here.
    // One added outside that table changes the fixed 8.
    EXPECT_EQ(skin->NombreGlyphes(), int(TGestionSkinKV::GlyphesGenre(genre).size()) + 8);
    EXPECT_EQ(skin->SkinJeuxCouleurs().Nom, QStringLiteral("Olive"));
    for (const QString& commun : TGestionSkinKV::GlyphesCommuns()) EXPECT_TRUE(Gestion->GetImageParNom(commun, genre));
  }
  // Glyph names are looked up within one kind. A name the kind lacks, or a kind that does not
  // exist, gives a null result, whereas GetSkinData throws EListError for a kind other than 0 and
  // 1.
  EXPECT_TRUE(Gestion->GetImageParNom(QStringLiteral("DeployerPourLigne"), 0));
  EXPECT_FALSE(Gestion->GetImageParNom(QStringLiteral("DeployerPourListe"), 0));
  EXPECT_FALSE(Gestion->GetImageParNom(QStringLiteral("crayon"), 5));
  EXPECT_EQ(Gestion->GetSkinDataDefaut(), Gestion->GetSkinData(1));
  EXPECT_THROW(Gestion->GetSkinData(2), EListError);
  EXPECT_THROW(Gestion->GetSkinData(-1), EListError);
}

TEST_F(GestionSkin, MissingOrCorruptFileIsReportedOnceAndTheProgramGoesOn) {
  CreerGestion();
  // The whole list is compared: two kinds are set up from the same missing file, yet the user must
  // get one message, not two.
  ASSERT_EQ(Messages, QStringList{QStringLiteral("Le fichier de skin n'est pas installé !")});
  EXPECT_TRUE(Gestion->CheminSkin().isEmpty());
  EXPECT_FALSE(Gestion->GetSkinData(1)->EstCharge());
  // Pictures are still found and not empty without the file, so only EstCharge and CheminSkin tell
  // that the skin was not loaded.
  EXPECT_TRUE(Gestion->GetImageParNom(QStringLiteral("crayon"), 1));
  EXPECT_FALSE(Gestion->GetImageParNom(QStringLiteral("crayon"), 1)->EstVide());
  // Both holds are dropped so that the next CreerGestion starts from nothing and reads the file
  // again.
  Gestion = nullptr;
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);

  Messages.clear();
  test_traduction::EcrireFichierProgramme(QString::fromLatin1(NomFichierSkinKV), "pas un skin");
  CreerGestion();
  ASSERT_EQ(Messages.size(), 1);
  // An unreadable file gives the same sentence followed by a detail in brackets. Only the start is
  // compared, so the wording of the detail may change freely.
  EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Le fichier de skin n'est pas installé ! (")));
  EXPECT_FALSE(Gestion->GetSkinData(0)->EstCharge());
}

TEST_F(GestionSkin, WindowColourSets) {
  CreerGestion();
  TJeuxCouleurs jeu;
  // The getter throws until a set has been given for that kind, even though the kind's skin data
  // already carries Olive. Giving one to kind 0 does not help kind 1, as the last check of this
  // block shows.
  EXPECT_THROW(Gestion->GetJeuxCouleursFenetre(0, jeu), EListError);
  Gestion->SetJeuxCouleursFenetre(0, JeuGestion("Banquise"));
  Gestion->GetJeuxCouleursFenetre(0, jeu);
  EXPECT_EQ(jeu.Nom, QStringLiteral("Banquise"));
  EXPECT_EQ(Gestion->GetSkinData(0)->SkinJeuxCouleurs().Nom, QStringLiteral("Banquise"));
  EXPECT_EQ(Gestion->GetSkinData(1)->SkinJeuxCouleurs().Nom, QStringLiteral("Olive"));
  EXPECT_THROW(Gestion->GetJeuxCouleursFenetre(1, jeu), EListError);

  // Two sets in a row give the second's pixels as if given alone.
  const QImage seul = [&] {
    IPtr<TGestionSkinKV> autre(::Creer<TGestionSkinKV>(QString::fromLatin1(NomFichierSkinKV), nullptr));
    autre->Initialiser();
    autre->SetJeuxCouleursFenetre(0, JeuGestion("Fraise"));
    return autre->GetImageParNom(QStringLiteral("AfficherCoursTD+TD"), 0)->Image();
  }();
  Gestion->SetJeuxCouleursFenetre(0, JeuGestion("Fraise"));
  EXPECT_EQ(Gestion->GetImageParNom(QStringLiteral("AfficherCoursTD+TD"), 0)->Image(), seul);
  EXPECT_THROW(Gestion->SetJeuxCouleursFenetre(3, JeuGestion("Fraise")), EListError);
}

TEST_F(GestionSkin, RecolouredGlyphsOfKindZeroShowInTheSetNotInRed) {
  CreerGestion();
  Gestion->SetJeuxCouleursFenetre(0, JeuGestion("Banquise"));
  const TJeuxCouleurs& olive = JeuCouleursOlive();
  for (const TGestionSkinKV::TGlyphe& g : TGestionSkinKV::GlyphesGenre(0)) {
    // Glyphs not flagged for recolouring keep their own colours, which may well include red or
    // olive shades.
    if (!g.Recolorer) continue;
    const QImage image = Gestion->GetImageParNom(QString::fromLatin1(g.Nom), 0)->Image();
    ASSERT_FALSE(image.isNull()) << g.Nom;
    int rouges = 0, olives = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const TypeCouleurRGB p = TUtilitairesCouleur::GetRGB(CouleurPixel(image.pixel(x, y)));
        // A pixel counts as red when red is above 180 and both others are below 80: (200, 40, 40)
        // counts, (200, 100, 40) does not. The margins also catch shades close to pure red.
        rouges += p.Rouge > 180 && p.Vert < 80 && p.Bleu < 80;
        const TColor c = CouleurPixel(image.pixel(x, y));
        // Three shades of the Olive set are searched for. Finding none shows that the glyph moved
        // on from the starting set and did not merely lose its red.
        olives += c == olive.CouleurMoyen1 || c == olive.CouleurFoncee || c == olive.CouleurSombre;
      }
    EXPECT_EQ(rouges, 0) << g.Nom;
    EXPECT_EQ(olives, 0) << g.Nom;
  }
}

TEST_F(GestionSkin, PredefinedSetsInNameOrder) {
  CreerGestion();
  QString nom;
  EXPECT_EQ(Gestion->GetNbJeuxCouleurs(), 21);
  Gestion->GetNomJeuxCouleurs(0, nom);
  EXPECT_EQ(nom, QStringLiteral("Amande"));
  // Valid indexes are 0 to 20. An index equal to the count does not throw: the name comes back
  // empty, and GetJeuxCouleurs below falls back to Souris. Negative indexes throw ERangeError.
  Gestion->GetNomJeuxCouleurs(21, nom);
  EXPECT_EQ(nom, QString());
  TJeuxCouleurs jeu;
  // The lookup ignores case, and the set returned keeps its own spelling.
  EXPECT_TRUE(Gestion->GetJeuxCouleursParNom(QStringLiteral("souris"), jeu));
  EXPECT_EQ(jeu.Nom, QStringLiteral("Souris"));
  // Emptied first, otherwise the name found just above would hide what a failed lookup leaves in
  // the variable.
  jeu = TJeuxCouleurs{};
  EXPECT_FALSE(Gestion->GetJeuxCouleursParNom(QStringLiteral("Inconnu"), jeu));
  EXPECT_TRUE(jeu.Nom.isEmpty());
  Gestion->GetJeuxCouleurs(21, jeu);
  EXPECT_EQ(jeu.Nom, QStringLiteral("Souris"));
  Gestion->GetJeuxCouleurs(1, jeu);
  EXPECT_EQ(jeu.Nom, QStringLiteral("Ardoise"));
  EXPECT_THROW(Gestion->GetJeuxCouleurs(-1, jeu), ERangeError);
  EXPECT_THROW(Gestion->GetNomJeuxCouleurs(-1, nom), ERangeError);
}

TEST_F(GestionSkin, MenuColours) {
  CreerGestion();
  // The two kinds get different sets so that colours taken from the wrong kind cannot pass.
  Gestion->SetJeuxCouleursFenetre(1, JeuGestion("Souris"));
  Gestion->SetJeuxCouleursFenetre(0, JeuGestion("Banquise"));
  TBRPopupMenu menu;
  Gestion->AppliquerCouleursMenu(&menu, 1);
  EXPECT_FALSE(menu.Degrade());
  EXPECT_EQ(menu.Color, JeuGestion("Souris").CouleurMoyen1);
  EXPECT_EQ(menu.BarColor, JeuGestion("Souris").CouleurMoyen1);
  EXPECT_EQ(menu.SelectedColor, JeuGestion("Souris").CouleurFoncee);
  EXPECT_EQ(menu.SelectedBorderColor, JeuGestion("Souris").CouleurMoyen1);
  EXPECT_EQ(menu.SeparatorColor, JeuGestion("Souris").CouleurFoncee);
  const struct {
    int genre;
    TColor debut, fin, barre;
  } cas[] = {{1, 0xF2F2F2, 0xB2B2B3, 0xB3B3B3}, {0, 0xFFF7E5, 0xE2C179, 0xE2C17A}};
  for (const auto& c : cas) {
    TBRPopupMenu degrade;
    Gestion->AppliquerCouleursMenuDegrade(&degrade, c.genre);
    EXPECT_TRUE(degrade.Degrade());
    EXPECT_EQ(degrade.Color, c.debut) << c.genre;
    EXPECT_EQ(degrade.EndGradientColor, c.fin) << c.genre;
    EXPECT_EQ(degrade.BarColor, c.barre) << c.genre;
    EXPECT_EQ(degrade.BarWidth(), 10);
  }
  TBRPopupMenu intact;
  // An unknown kind leaves the menu untouched, still in its initial green, and throws nothing,
  // unlike GetSkinData.
  Gestion->AppliquerCouleursMenu(&intact, 7);
  EXPECT_EQ(intact.Color, TBRPopupMenu::clGreen);
}

TEST_F(GestionSkin, ColourChangeEventRecoloursKindOneOnly) {
  TMulticastEventsManager evenements;
  CreerGestion(&evenements);
  AnnoncerJeuCouleursFenetre(evenements, JeuGestion("Azur"));
  EXPECT_EQ(Gestion->GetSkinData(1)->SkinJeuxCouleurs().Nom, QStringLiteral("Azur"));
  EXPECT_EQ(Gestion->GetSkinData(0)->SkinJeuxCouleurs().Nom, QStringLiteral("Olive"));
  // One handler serves the manager as a whole, not one per kind.
  EXPECT_EQ(EvenementJeuCouleursFenetre(evenements).Count(), 1);
  // The event manager is a local variable and dies before TearDown runs, so the skin manager has
  // to be released here. Its handler must go with it; otherwise the last announcement would call
  // into a destroyed object.
  Gestion = nullptr;
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  EXPECT_EQ(EvenementJeuCouleursFenetre(evenements).Count(), 0);
  AnnoncerJeuCouleursFenetre(evenements, JeuGestion("Fraise"));
}

TEST_F(GestionSkin, FormsTakeTheirKindsSkinDataAndLoseItWithTheManager) {
  CreerGestion();
  TFiche* enfant = nullptr;
  // The skin data reaches the form's children as well as the form. Here the kind is passed
  // explicitly; CreateForm below takes none and gives kind 1.
  QWidget* fiche = Gestion->CreerFiche(
      [&](QObject*) {
        auto* f = new TFiche;
        enfant = new TFiche(f);
        return f;
      },
      nullptr, 0);
  // The form was created without an owner, so the test frees it, and its child with it. It stays
  // alive after the manager is gone, which the last two checks depend on.
  std::unique_ptr<QWidget> garde(fiche);
  EXPECT_EQ(dynamic_cast<ISkinnable*>(fiche)->GetBRSkinData(), Gestion->GetSkinData(0));
  EXPECT_EQ(enfant->GetBRSkinData(), Gestion->GetSkinData(0));
  std::unique_ptr<QWidget> autre(Gestion->CreateForm([] { return new TFiche; }));
  EXPECT_EQ(dynamic_cast<ISkinnable*>(autre.get())->GetBRSkinData(), Gestion->GetSkinData(1));
  // A widget that does not implement ISkinnable is refused with an exception, not skipped.
  QWidget simple;
  EXPECT_THROW(Gestion->AppliquerSkinData(&simple, 1), EIntfCastError);

  // Freed with the manager: the forms read none.
  Gestion = nullptr;
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  EXPECT_EQ(dynamic_cast<ISkinnable*>(fiche)->GetBRSkinData(), nullptr);
  EXPECT_EQ(enfant->GetBRSkinData(), nullptr);
}

TEST_F(GestionSkin, RecolouredPictureFromOliveToTheKindsSet) {
  CreerGestion();
  Gestion->SetJeuxCouleursFenetre(1, JeuGestion("Fraise"));
  const TGraphique image = Gestion->ChargerImageRecoloree(QStringLiteral("MonsieurFiche"), 1, false);
  const TGraphique brute = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QStringLiteral("MonsieurFiche"));
  // A difference from the raw resource alone would accept any change. The count below adds that
  // the dark olive shade has been replaced everywhere.
  EXPECT_NE(image.Image(), brute.Image());
  EXPECT_EQ(CompterPixels(image.Image(), JeuCouleursOlive().CouleurFoncee), 0);
}

TEST_F(GestionSkin, ControllerStartUpRegistersAndRemovesTheServices) {
  InstallerSkin();
  // Start-up builds its own manager, so Gestion stays null here and everything is reached through
  // the global accessors.
  DemarrerSkinControleur();
  ASSERT_TRUE(GetGestionSkin());
  ASSERT_TRUE(GetGestionCacheImages());
  EXPECT_TRUE(PossedeCurseurEcran(1));
  EXPECT_TRUE(Messages.isEmpty());
  ASSERT_TRUE(GestionnaireHintsControleur());
  EXPECT_EQ(GestionnaireHintsControleur()->DefautTypeHint(), &TBRHintBulle::staticMetaObject);
  // Start-up replaces the initial Olive: kind 0 gets Banquise and kind 1 gets Souris.
  EXPECT_EQ(GetGestionSkin()->GetSkinData(0)->SkinJeuxCouleurs().Nom, QStringLiteral("Banquise"));
  EXPECT_EQ(GetGestionSkin()->GetSkinData(1)->SkinJeuxCouleurs().Nom, QStringLiteral("Souris"));
  // A QPointer turns null when its object is destroyed, so it can show after the stop that the
  // skin data was freed, not just unregistered.
  QPointer<TBRbsSkinData> skin = GetGestionSkin()->GetSkinData(1);
  const TGraphique cours = ChargerImageCache(QStringLiteral("CoursCumulable"));
  EXPECT_FALSE(cours.EstVide());
  EXPECT_GT(CompterPixels(cours.Image().convertToFormat(QImage::Format_RGB32), clBlack), 0);
  ArreterSkinControleur();
  EXPECT_FALSE(GetGestionSkin());
  EXPECT_FALSE(GetGestionCacheImages());
  EXPECT_FALSE(PossedeCurseurEcran(1));
  EXPECT_TRUE(skin.isNull());
  EXPECT_FALSE(GestionnaireHintsControleur());
}
