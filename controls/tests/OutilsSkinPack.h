/*
 * Builds a whole skin in memory, so that a test can tell from a pixel's colour which state a
 * control painted. ImageEtatsEssai draws the strip and ElementEssai lays its rectangles over it,
 * so both must keep the same state order and cell size. ContenuSkinEssai pairs picture and element
 * under one name, and SkinDataEssai loads that content before setting the colour set.
 */
#pragma once
// A small skin for the skinned controls' tests: one picture per element,
// four states side by side, each of a colour of its own with a magenta
// top-left pixel; a window that hands its skin data down.

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <memory>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/skin/BRbsSkinData.h"
#include "controls/skin/Skinnable.h"
#include "controls/tests/OutilsControles.h"

namespace test_controles {

inline constexpr TColor CouleurEtatEssai[4] = {0xC04020, 0x30A030, 0x2030A0, 0x109090};
inline constexpr TColor CouleurFondFenetreEssai = 0x00FFFF;
inline constexpr TColor CouleurProgressionEssai = 0x2080F0;

class TFenetreSkinEssai : public QWidget, public TImplementeSkinnable<TBRCustomSkinnable> {
 public:
  // QWidget is the first base, so it is already built when the second one receives this pointer.
  TFenetreSkinEssai() : TImplementeSkinnable(this) {}
};

// Four states of w × h, and a progression band under them when asked.
inline QImage ImageEtatsEssai(int w, int h, bool progression) {
  // For the gauge, 40 × 16 gives a picture of 160 × 32, with the band in rows 16 to 31.
  QImage image(4 * w, progression ? 2 * h : h, QImage::Format_RGB32);
  image.fill(PixelCouleur(clFuchsia));
  for (int i = 0; i < 4; ++i) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.setPixel(i * w + x, y, PixelCouleur(CouleurEtatEssai[i]));
    // Set after the state's colour, which would otherwise cover it.
    image.setPixel(i * w, 0, PixelCouleur(clFuchsia));
  }
  if (progression)
    for (int y = h; y < 2 * h; ++y)
      for (int x = 0; x < 4 * w; ++x) image.setPixel(x, y, PixelCouleur(CouleurProgressionEssai));
  return image;
}

inline TElementSkin ElementEssai(const QString& nom, int w, int h) {
  TElementSkin e;
  e.Nom = nom;
  e.Image = nom;
  e.Normal = QRect(0, 0, w, h);
  e.Survol = QRect(w, 0, w, h);
  e.Enfonce = QRect(2 * w, 0, w, h);
  e.Inactif = QRect(3 * w, 0, w, h);
  e.Police = TPoliceSkin{QStringLiteral("Arial"), 8, 0, clBlack};
  e.CouleurSurvol = 0x0000FF;
  e.CouleurEnfonce = 0xFF0000;
  e.Marges = {4, 4, 4, 4, 3, 3, 3, 3};
  return e;
}

inline TContenuSkin ContenuSkinEssai() {
  TContenuSkin contenu;
  struct D {
    const char* nom;
    int w, h;
    bool progression;
  };
  for (const D d : {D{"button", 30, 22, false}, D{"hscrollbar", 16, 16, false}, D{"vscrollbar", 16, 16, false},
                    D{"gauge", 40, 16, true}, D{"panel", 30, 30, false}, D{"edit", 30, 20, false},
                    D{"combobox", 30, 20, false}, D{"slider", 12, 20, false}, D{"scrollbox", 30, 30, false}, D{"listbox", 30, 30, false}}) {
    const QString nom = QLatin1String(d.nom);
    contenu.Images << TImageSkin{nom, Png(ImageEtatsEssai(d.w, d.h, d.progression))};
    TElementSkin e = ElementEssai(nom, d.w, d.h);
    // Covers one state's width, although the band is painted under all four.
    if (d.progression) e.Rectangles << std::pair{QStringLiteral("progression"), QRect(0, d.h, d.w, d.h)};
    // The button's text area is fixed; the others leave 3 on each side, so 30 × 20 gives 24 × 14.
    if (nom == QLatin1String("button")) e.Texte = QRect(6, 5, 18, 11);
    else e.Texte = QRect(3, 3, d.w - 6, d.h - 6);
    contenu.Elements << e;
  }
  return contenu;
}

inline std::unique_ptr<TBRbsSkinData> SkinDataEssai() {
  auto skin = std::make_unique<TBRbsSkinData>();
  skin->ChargerContenu(ContenuSkinEssai());
  skin->SetSkinJeuxCouleurs(JeuCouleursOlive());
  return skin;
}

}  // namespace test_controles
