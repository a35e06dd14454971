#pragma once
// The product's skin data: the skin's content, a colour set in force, the
// named glyphs and seven fonts by kind of text.
//
// Pictures are drawn in the first colour set the skin data receives; at
// that moment it takes untouched copies of the skin's pictures and of the
// named glyphs, and every later set recolours from those copies (never from
// an already recoloured picture). Recolouring towards a set that is not
// given yet (all seven colours 0) changes nothing.
//
// Font kinds: 0 radio buttons, 1 check boxes, 2 bullet titles, 3 title
// bands, 4 group boxes, 5 title bands (second font), 6 dialog title bands.
// Held by controls through QPointer. Main thread only.

#include <QFont>
#include <QList>
#include <optional>
#include <utility>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/images/Graphique.h"
#include "controls/skin/SkinDataBase.h"

struct TPolice {
  QFont Police;
  TColor Couleur = clBlack;
  bool CouleurDefinie = true;  // false: the font's default colour
};

// `police` with what differs in the skin's font `skin`: its family, its size
// (when it has one), bold, italic, underline and strike-out.
QFont PoliceSelonSkin(QFont police, const QFont& skin);

class TBRbsSkinData : public TSkinDataBase {
 public:
  static constexpr const char* NomClasse = "TBRbsSkinData";
  static constexpr int NombrePolicesInitiales = 7;

  explicit TBRbsSkinData(QObject* parent = nullptr);

  const TJeuxCouleurs& SkinJeuxCouleurs() const { return FSkinJeuxCouleurs; }
  void SetSkinJeuxCouleurs(const TJeuxCouleurs& jeu);
  const TJeuxCouleurs& PremierJeuCouleurs() const { return FPremierJeu; }

  // The font of a kind; one past the last existing kind adds a new font,
  // further raises EListError.
  TPolice& GetPolice(int genre);
  int NombrePolices() const { return int(FPolices.size()); }

  // Recolouring from `source` to `destination` (the set in force when none):
  // the skin's pictures (except those whose name holds "MASK" or "CI_", in
  // any case), the named glyphs, or one picture. A request stops at its
  // first failing picture (an empty one); the answer is whether all succeeded.
  bool ChangerCouleursImagesSkin(const TJeuxCouleurs& source, const TJeuxCouleurs* destination, bool changeSeulement);
  bool ChangerCouleursGlyphes(const TJeuxCouleurs& source, const TJeuxCouleurs* destination, bool changeSeulement);
  bool ChangerCouleursImages(TGraphique& image, const TJeuxCouleurs& source, const TJeuxCouleurs* destination,
                             bool changeSeulement);
  bool ChangerCouleursImages(QList<TGraphique>& images, const TJeuxCouleurs& source, const TJeuxCouleurs* destination,
                             bool changeSeulement);
  // Along one correspondence; greys and magenta kept.
  bool ChangerCouleurImage(TGraphique& image, TColor source, TColor destination, bool changeSeulement);
  bool ChangerCouleurImage(QList<TGraphique>& images, TColor source, TColor destination, bool changeSeulement);

  // Registers a named glyph, keyed on magenta; with `recolorer`, from
  // `jeuSource` ("Olive" when none) to the set in force. A name already
  // present is added again; look-ups find the first.
  void AjouterImage(TGraphique image, const QString& nom, bool recolorer, const TJeuxCouleurs* jeuSource = nullptr);
  // Loads every named glyph again from the resources (after the colour-blind mode changed).
  void RechargerImages();
  // The glyph of that name (case ignored), or null; the skin data keeps it.
  TGraphique* GetImageParNom(const QString& nom);
  int NombreGlyphes() const { return int(FGlyphes.size()); }

 private:
  class TRequete;
  bool Recolorer(TRequete& requete, bool skin, bool glyphes);

  TJeuxCouleurs FSkinJeuxCouleurs;
  TJeuxCouleurs FPremierJeu;
  std::optional<QList<TGraphique>> FImagesIntactes;
  QList<TPolice> FPolices;
  QList<std::pair<QString, TGraphique>> FGlyphes;
  std::optional<QList<std::pair<QString, TGraphique>>> FGlyphesIntacts;
};
