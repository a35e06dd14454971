#pragma once
// Our skin engine's drawing: one state of a skin element painted over a
// rectangle, the window shapes of skinned controls and the dotted focus
// frame, shared by the skinned button and the skinned wrappers.
//
// A state is a rectangle of the element's picture. Its fixed borders (the
// element's first four margins) keep their size; the sides and the middle
// stretch or tile per axis as the element says. A state rectangle that is
// empty or not wholly inside its picture is never read: the drawing answers
// false and the caller draws its unskinned face. Magenta is transparent.
//
// TControleSkinPack is the engine's part of a skinned control: its skin
// data (held through QPointer), the name of the element it draws from
// ("button", "vscrollbar"...) and the element found under that name.
// Main thread only.

#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>

#include "controls/skin/BRbsSkinData.h"
#include "controls/skin/Skinnable.h"

// The element a control draws from and its picture; both null when the skin has none.
struct TFaceSkin {
  const TElementSkin* Element = nullptr;
  const TGraphique* Image = nullptr;
  explicit operator bool() const { return Element && Image && !Image->EstVide(); }
};

class TDessinSkin {
 public:
  TDessinSkin() = delete;

  // The element of that name (case ignored) in the skin data, with its picture.
  static TFaceSkin Face(const TSkinDataBase* skinData, const QString& nomElement);
  // A named extra part of an element ("progression", "moins"...); empty when it has none.
  static QRect PartieNommee(const TElementSkin& element, const QString& nom);
  // The font a skin describes (family, points, style flags).
  static QFont Police(const TPoliceSkin& police);
  // Whether `source` is non-empty and lies wholly inside the picture.
  static bool RectangleValide(const TGraphique* image, const QRect& source);
  // Paints the state `source` of the face's picture over `cible`, borders
  // kept (`etirerTout`: the whole state stretched, borders included).
  // False, nothing painted, when the face or the rectangle is not valid.
  static bool DessinerEtat(QPainter& peintre, const TFaceSkin& face, const QRect& source, const QRect& cible,
                           bool etirerTout = false);
  // The same with explicit borders (left, top, right, bottom) and fillings;
  // `carrelerX`/`carrelerY` tile the middle instead of stretching it.
  static bool DessinerEtat(QPainter& peintre, const TGraphique& image, const QRect& source, const QRect& cible,
                           const int bordures[4], bool carrelerX, bool carrelerY);
  // The part `source` of a picture with its magenta made transparent.
  static QImage PartieTransparente(const TGraphique& image, const QRect& source);

  // The points of the dotted frame on `rectangle` (left, top, right, bottom
  // with the right side at x = right and the bottom side at y = bottom):
  // the perimeter walked clockwise from the top-left corner, every second
  // pixel, the first one included when `commencerParPoint`.
  static QList<QPoint> PointsCadrePointille(const QRect& rectangle, bool commencerParPoint);
  static void DessinerCadrePointille(QPainter& peintre, const QRect& rectangle, TColor couleur,
                                     bool commencerParPoint);

  // The window shape of a skinned control of that size: shape 0 rounds the
  // rectangle (0, 0, W + 1, H + 1) with a 5 × 5 ellipse per corner, shape 1
  // cuts three or four pixels off each corner.
  static QRegion RegionControleSkin(const QSize& taille, int forme);
  // Sets it as the widget's mask with an element, clears the mask without.
  static void AppliquerRegion(QWidget& controle, bool avecElement, int forme);
};

// The engine's part of a skinned control (see the header comment); the
// edits keep theirs in a TBaseEditSkinPack, which has no element index.
template <class Base>
class TPartieSkinPack : public Base {
 public:
  explicit TPartieSkinPack(QString nomElement) : FSkinDataName(std::move(nomElement)) {}
  const QString& SkinDataName() const { return FSkinDataName; }
  void SetSkinDataName(const QString& nom) { FSkinDataName = nom; }
  // Looks the element up again (a control's IndexElement: its rank, -1 when none).
  TFaceSkin LireFace() {
    const TBRbsSkinData* skinData = this->SkinData();
    const TFaceSkin face = TDessinSkin::Face(skinData, FSkinDataName);
    if constexpr (requires(Base b) { b.SetIndexElement(0); })
      this->SetIndexElement(face.Element ? int(face.Element - skinData->Elements().constData()) : -1);
    return face;
  }

 private:
  QString FSkinDataName;
};
using TControleSkinPack = TPartieSkinPack<TBaseControleSkinPack>;
using TEditSkinPack = TPartieSkinPack<TBaseEditSkinPack>;
