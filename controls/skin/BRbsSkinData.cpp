/*
 * Keeps a skin's fonts and named glyphs and recolours its images from one colour set to another.
 * The first set is only recorded, with a copy of the images and glyphs; a later set restores those
 * copies and recolours from the first set, so successive changes do not pile up. Recolouring goes
 * through a TRequete, whose success flag is shared by the images of one call. FGlyphes and
 * FGlyphesIntacts must keep the same order, because restoring matches them by index.
 */
#include "controls/skin/BRbsSkinData.h"

#include "controls/images/BitmapChangeColor.h"
#include "controls/images/RessourcesImages.h"
#include "controls/images/TraitementImage.h"
#include "foundation/dates/Format.h"

RESOURCESTRING(BRbsSkinData_RS_GenrePoliceHorsLimite, "Genre de police hors limites (%d).");

// One recolouring request: one set of correspondences, stopped at the first failure.
class TBRbsSkinData::TRequete {
 public:
  explicit TRequete(std::function<void(TBitmapChangeColor&)> preparer) : FPreparer(std::move(preparer)) {}
  bool Appliquer(TGraphique& image) {
    // After a failure the remaining images are left alone, while those already done keep their new
    // colours. Each image tried gets a fresh TBitmapChangeColor filled by FPreparer.
    if (!FReussi) return false;
    TBitmapChangeColor changement;
    FPreparer(changement);
    FReussi = changement.ChangeImage(image.ImageModifiable());
    return FReussi;
  }
  bool Reussi() const { return FReussi; }

 private:
  std::function<void(TBitmapChangeColor&)> FPreparer;
  bool FReussi = true;
};

namespace {

TPolice PoliceInitiale(bool gras, TColor couleur, bool couleurDefinie = true) {
  TPolice p;
  p.Police = QFont(QStringLiteral("Arial"));
  p.Police.setPointSize(8);
  p.Police.setBold(gras);
  p.Couleur = couleur;
  p.CouleurDefinie = couleurDefinie;
  return p;
}

bool ExclueDuRecoloriage(const QString& nom) {
  // The upper-case copy makes the match ignore case, and the text may stand anywhere in the name.
  // Recolorer applies this to skin images, not to glyphs.
  const QString majuscules = nom.toUpper();
  return majuscules.contains(QLatin1String("MASK")) || majuscules.contains(QLatin1String("CI_"));
}

}  // namespace

TBRbsSkinData::TBRbsSkinData(QObject* parent) : TSkinDataBase(parent) {
  FPolices = {PoliceInitiale(false, clBlack),      PoliceInitiale(false, clBlack), PoliceInitiale(false, clBlack),
              PoliceInitiale(true, clWhite),       PoliceInitiale(false, clBlack), PoliceInitiale(true, clBlack),
              PoliceInitiale(true, clBlack, false)};
}

QFont PoliceSelonSkin(QFont police, const QFont& skin) {
  // Properties are set only when they differ: QFont notes which ones were set explicitly, and
  // those no longer follow the parent widget's font. pointSize() is -1 for a font sized in pixels,
  // and the size of `police` then stays.
  if (police.family() != skin.family()) police.setFamily(skin.family());
  if (skin.pointSize() > 0 && police.pointSize() != skin.pointSize()) police.setPointSize(skin.pointSize());
  if (police.bold() != skin.bold()) police.setBold(skin.bold());
  if (police.italic() != skin.italic()) police.setItalic(skin.italic());
  if (police.underline() != skin.underline()) police.setUnderline(skin.underline());
  if (police.strikeOut() != skin.strikeOut()) police.setStrikeOut(skin.strikeOut());
  return police;
}

TPolice& TBRbsSkinData::GetPolice(int genre) {
  // The index just past the end adds a default font and anything beyond throws: with the seven
  // initial fonts, 7 adds an entry and 8 throws. The append may move the list, so a reference got
  // earlier should not be kept across calls.
  if (genre < 0 || genre > FPolices.size())
    throw EListError(Format(ChargerChaine(BRbsSkinData_RS_GenrePoliceHorsLimite), {genre}));
  if (genre == FPolices.size()) FPolices.append(TPolice{});
  return FPolices[genre];
}

void TBRbsSkinData::SetSkinJeuxCouleurs(const TJeuxCouleurs& jeu) {
  // This set stands for the images as they are, so nothing is recoloured; the copies made now are
  // the starting point of later changes.
  if (FSkinJeuxCouleurs.EstVide()) {
    FSkinJeuxCouleurs = jeu;
    FPremierJeu = jeu;
    FImagesIntactes = QList<TGraphique>();
    for (const TGraphique& image : Images()) FImagesIntactes->append(image.Copie());
    FGlyphesIntacts = QList<std::pair<QString, TGraphique>>();
    for (const auto& [nom, glyphe] : FGlyphes) FGlyphesIntacts->append({nom, glyphe.Copie()});
    return;
  }
  FSkinJeuxCouleurs = FPremierJeu;
  for (qsizetype i = 0; i < Images().size() && FImagesIntactes && i < FImagesIntactes->size(); ++i)
    Images()[i] = (*FImagesIntactes)[i].Copie();
  for (qsizetype i = 0; i < FGlyphes.size() && FGlyphesIntacts && i < FGlyphesIntacts->size(); ++i)
    FGlyphes[i] = {(*FGlyphesIntacts)[i].first, (*FGlyphesIntacts)[i].second.Copie()};
  const TJeuxCouleurs premier = FPremierJeu;
  // The correspondences run from the first set, not from the one just replaced, because the images
  // are back in their intact colours.
  TRequete requete([&](TBitmapChangeColor& c) { c.PreparerChangementJeux(premier, jeu, false); });
  if (!jeu.EstVide()) Recolorer(requete, true, true);
  FSkinJeuxCouleurs = jeu;
}

bool TBRbsSkinData::Recolorer(TRequete& requete, bool skin, bool glyphes) {
  if (skin)
    for (qsizetype i = 0; i < Images().size(); ++i)
      if (!ExclueDuRecoloriage(NomsImages().value(i))) requete.Appliquer(Images()[i]);
  if (glyphes)
    for (auto& glyphe : FGlyphes) requete.Appliquer(glyphe.second);
  return requete.Reussi();
}

bool TBRbsSkinData::ChangerCouleursImagesSkin(const TJeuxCouleurs& source, const TJeuxCouleurs* destination,
                                              bool changeSeulement) {
  // A null `destination` means the skin's current set. With an empty target there is nothing to
  // change to: the images are left as they are and the result is true.
  const TJeuxCouleurs d = destination ? *destination : FSkinJeuxCouleurs;
  if (d.EstVide()) return true;
  TRequete requete([&](TBitmapChangeColor& c) { c.PreparerChangementJeux(source, d, changeSeulement); });
  return Recolorer(requete, true, false);
}

bool TBRbsSkinData::ChangerCouleursGlyphes(const TJeuxCouleurs& source, const TJeuxCouleurs* destination,
                                           bool changeSeulement) {
  const TJeuxCouleurs d = destination ? *destination : FSkinJeuxCouleurs;
  if (d.EstVide()) return true;
  TRequete requete([&](TBitmapChangeColor& c) { c.PreparerChangementJeux(source, d, changeSeulement); });
  return Recolorer(requete, false, true);
}

bool TBRbsSkinData::ChangerCouleursImages(TGraphique& image, const TJeuxCouleurs& source,
                                          const TJeuxCouleurs* destination, bool changeSeulement) {
  const TJeuxCouleurs d = destination ? *destination : FSkinJeuxCouleurs;
  if (d.EstVide()) return true;
  TRequete requete([&](TBitmapChangeColor& c) { c.PreparerChangementJeux(source, d, changeSeulement); });
  return requete.Appliquer(image);
}

bool TBRbsSkinData::ChangerCouleursImages(QList<TGraphique>& images, const TJeuxCouleurs& source,
                                          const TJeuxCouleurs* destination, bool changeSeulement) {
  const TJeuxCouleurs d = destination ? *destination : FSkinJeuxCouleurs;
  if (d.EstVide()) return true;
  TRequete requete([&](TBitmapChangeColor& c) { c.PreparerChangementJeux(source, d, changeSeulement); });
  for (TGraphique& image : images) requete.Appliquer(image);
  return requete.Reussi();
}

bool TBRbsSkinData::ChangerCouleurImage(TGraphique& image, TColor source, TColor destination, bool changeSeulement) {
  QList<TGraphique> une{image};
  const bool reussi = ChangerCouleurImage(une, source, destination, changeSeulement);
  image = une.first();
  return reussi;
}

bool TBRbsSkinData::ChangerCouleurImage(QList<TGraphique>& images, TColor source, TColor destination,
                                        bool changeSeulement) {
  TRequete requete([&](TBitmapChangeColor& c) {
    c.SetChangeSeulementCouleursDuJeuDeCouleur(changeSeulement);
    c.AjouterCouleursEnCorrespondance(source, destination);
  });
  for (TGraphique& image : images) requete.Appliquer(image);
  return requete.Reussi();
}

void TBRbsSkinData::AjouterImage(TGraphique image, const QString& nom, bool recolorer, const TJeuxCouleurs* jeuSource) {
  image.SetTransparent(true);
  image.SetTransparentColor(clFuchsia);
  // Copied before recolouring, so that a later set can start from the original colours. Before the
  // first set there is no intact list: the glyph goes in unchanged, since ChangerCouleursImages
  // finds an empty target, and the first SetSkinJeuxCouleurs copies it from FGlyphes.
  if (FGlyphesIntacts) FGlyphesIntacts->append({nom, image.Copie()});
  if (recolorer) ChangerCouleursImages(image, jeuSource ? *jeuSource : JeuCouleursOlive(), nullptr, false);
  FGlyphes.append({nom, image});
}

void TBRbsSkinData::RechargerImages() {
  // Goes through a copy of the list, since the loop writes to FGlyphes.
  const QList<std::pair<QString, TGraphique>> avant = FGlyphes;
  for (const auto& [nom, ancien] : avant) {
    TGraphique charge = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, nom);
    charge.SetTransparent(true);
    charge.SetTransparentColor(clFuchsia);
    // The intact copy is replaced as well, or the next change of set would bring the old picture
    // back.
    if (FGlyphesIntacts)
      for (auto& [n, g] : *FGlyphesIntacts)
        if (n.compare(nom, Qt::CaseInsensitive) == 0) {
          g = charge.Copie();
          break;
        }
    if (TGraphique* glyphe = GetImageParNom(nom)) {
      *glyphe = charge.Copie();
      ChangerCouleursImages(*glyphe, JeuCouleursOlive(), nullptr, false);
    }
  }
}

TGraphique* TBRbsSkinData::GetImageParNom(const QString& nom) {
  // Case is ignored and the first match wins. The pointer leads into FGlyphes, so it holds only
  // until the list next changes, for instance in AjouterImage.
  for (auto& [n, g] : FGlyphes)
    if (n.compare(nom, Qt::CaseInsensitive) == 0) return &g;
  return nullptr;
}
