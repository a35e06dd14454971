#pragma once
// Rounded controls: corners cut by a radius, some of them left square, and
// an optional outline in the colour of the control's state.
//
// A widget is rounded when it implements IArrondissable (found with
// dynamic_cast); it forwards every operation to a TBRCustomArrondi it owns
// (TImplementeArrondissable). A control follows its nearest rounded ancestor
// (the first parent up the chain that is rounded) while ParentRayonCourbure
// and ParentCoinsArrondis are set; a rounded control hands its new radius
// and corners down to the descendants that follow it. Assigning a radius
// outside construction detaches the control from its parent's; assigning
// corners detaches it only when they differ from the ancestor's.
//
// The window region is the control's mask, recomputed at the paint after
// MAJRegion is set; the outline is the region less its erosion by
// LargeurBordure pixels. Main thread only.

#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <memory>

#include "controls/arrondis/RegionArrondi.h"
#include "controls/couleurs/CouleurActive.h"
#include "foundation/noyau/Interface.h"

class QPainter;

using TCoinsArrondis = TCoins;

struct IArrondissable : IInterface {
  static constexpr TGUID IID = "{0DFAF31E-B697-40A4-917B-A68180A263B6}"_guid;
  using Parent = IInterface;
  virtual int GetRayonCourbure() = 0;
  virtual void SetRayonCourbure(int rayon) = 0;
  virtual bool GetParentRayonCourbure() = 0;
  virtual void SetParentRayonCourbure(bool valeur) = 0;
  virtual TCoinsArrondis GetCoinsArrondis() = 0;
  virtual void SetCoinsArrondis(TCoinsArrondis coins) = 0;
  virtual bool GetParentCoinsArrondis() = 0;
  virtual void SetParentCoinsArrondis(bool valeur) = 0;
  virtual bool GetBordure() = 0;
  virtual void SetBordure(bool valeur) = 0;
  virtual uint32_t GetLargeurBordure() = 0;
  virtual void SetLargeurBordure(uint32_t largeur) = 0;
  virtual TBRCouleurActive* GetCouleurBordure() = 0;
  virtual void SetCouleurBordure(TBRCouleurActive* couleur) = 0;
  virtual bool GetMAJRegion() = 0;
  virtual void SetMAJRegion(bool valeur) = 0;
  virtual void AppliquerArrondis(bool pourContour, QPainter* peintre, QRegion& region, const QRect& rectangle,
                                 bool peindre) = 0;
  virtual void InvalidateNC() = 0;

 protected:
  ~IArrondissable() = default;
};

// While one lives, the widget is being built: its radius and corners are set
// without detaching it from its parent's (the values read from its form).
class TEnConstruction {
 public:
  explicit TEnConstruction(QWidget* controle);
  ~TEnConstruction();
  TEnConstruction(const TEnConstruction&) = delete;
  TEnConstruction& operator=(const TEnConstruction&) = delete;
  static bool EstEnConstruction(const QWidget* controle);

 private:
  QPointer<QWidget> FControle;
};

class TBRCustomArrondi {
 public:
  explicit TBRCustomArrondi(QWidget* controle);
  TBRCustomArrondi(const TBRCustomArrondi&) = delete;
  TBRCustomArrondi& operator=(const TBRCustomArrondi&) = delete;

  // The region of a rounded control (TRegionArrondi::CalculerRegion).
  static QRegion CalculerRegion(const QRect& rectangle, TCoinsArrondis coins, int rayon);
  // The outline of `region`: its pixels less those `largeur` pixels inside.
  static QRegion Contour(const QRegion& region, int largeur);
  // The first rounded widget up the parent chain of `controle`; null when none.
  static IArrondissable* AncetreArrondi(const QWidget* controle);

  int RayonCourbure() const { return FRayonCourbure; }
  void SetRayonCourbure(int rayon);
  bool ParentRayonCourbure() const { return FParentRayonCourbure; }
  void SetParentRayonCourbure(bool valeur);
  TCoinsArrondis CoinsArrondis() const { return FCoinsArrondis; }
  void SetCoinsArrondis(TCoinsArrondis coins);
  bool ParentCoinsArrondis() const { return FParentCoinsArrondis; }
  void SetParentCoinsArrondis(bool valeur);
  bool Bordure() const { return FBordure; }
  void SetBordure(bool valeur);
  uint32_t LargeurBordure() const { return FLargeurBordure; }
  void SetLargeurBordure(uint32_t largeur);
  // The colours are changed through the object itself; a given one is not taken.
  TBRCouleurActive* CouleurBordure() { return &FCouleurBordure; }
  void SetCouleurBordure(TBRCouleurActive*) { Invalider(); }
  bool MAJRegion() const { return FMAJRegion; }
  void SetMAJRegion(bool valeur) { FMAJRegion = valeur; }

  // Called by the served control when it paints, with its own region and
  // rectangle: with `pourContour`, the mask is (re)set when MAJRegion and the
  // outline drawn; otherwise `region` alone is (re)computed and outlined.
  // `peintre` is the control's painter; without one a painter is opened
  // on the control when `peindre` (the control is painting).
  void AppliquerArrondis(bool pourContour, QPainter* peintre, QRegion& region, const QRect& rectangle, bool peindre);
  void InvalidateNC() { Invalider(); }

 private:
  void Invalider();
  void Encadrer(QPainter* peintre, const QRegion& region, bool peindre);
  template <class Action>
  void TransmettreAuxSuivants(QWidget* controle, Action action);

  QPointer<QWidget> FParent;
  int FRayonCourbure = 8;
  TCoinsArrondis FCoinsArrondis = CoinsArrondisParDefaut;
  bool FBordure = false;
  uint32_t FLargeurBordure = 2;
  TBRCouleurActive FCouleurBordure;
  bool FParentRayonCourbure = true;
  bool FParentCoinsArrondis = true;
  bool FMAJRegion = true;
  bool FWindowRgn = false;
};

// IArrondissable for a widget, forwarded to the helper it owns.
class TImplementeArrondissable : public TSansComptageReferences<IArrondissable> {
 public:
  explicit TImplementeArrondissable(QWidget* controle) : FArrondi(std::make_unique<TBRCustomArrondi>(controle)) {}
  TImplementeArrondissable(const TImplementeArrondissable&) = delete;
  TImplementeArrondissable& operator=(const TImplementeArrondissable&) = delete;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  int GetRayonCourbure() override { return FArrondi ? FArrondi->RayonCourbure() : 0; }
  void SetRayonCourbure(int rayon) override {
    if (FArrondi) FArrondi->SetRayonCourbure(rayon);
  }
  bool GetParentRayonCourbure() override { return FArrondi && FArrondi->ParentRayonCourbure(); }
  void SetParentRayonCourbure(bool valeur) override {
    if (FArrondi) FArrondi->SetParentRayonCourbure(valeur);
  }
  TCoinsArrondis GetCoinsArrondis() override { return FArrondi ? FArrondi->CoinsArrondis() : TCoinsArrondis(); }
  void SetCoinsArrondis(TCoinsArrondis coins) override {
    if (FArrondi) FArrondi->SetCoinsArrondis(coins);
  }
  bool GetParentCoinsArrondis() override { return FArrondi && FArrondi->ParentCoinsArrondis(); }
  void SetParentCoinsArrondis(bool valeur) override {
    if (FArrondi) FArrondi->SetParentCoinsArrondis(valeur);
  }
  bool GetBordure() override { return FArrondi && FArrondi->Bordure(); }
  void SetBordure(bool valeur) override {
    if (FArrondi) FArrondi->SetBordure(valeur);
  }
  uint32_t GetLargeurBordure() override { return FArrondi ? FArrondi->LargeurBordure() : 0; }
  void SetLargeurBordure(uint32_t largeur) override {
    if (FArrondi) FArrondi->SetLargeurBordure(largeur);
  }
  TBRCouleurActive* GetCouleurBordure() override { return FArrondi ? FArrondi->CouleurBordure() : nullptr; }
  void SetCouleurBordure(TBRCouleurActive* couleur) override {
    if (FArrondi) FArrondi->SetCouleurBordure(couleur);
  }
  bool GetMAJRegion() override { return FArrondi && FArrondi->MAJRegion(); }
  void SetMAJRegion(bool valeur) override {
    if (FArrondi) FArrondi->SetMAJRegion(valeur);
  }
  void AppliquerArrondis(bool pourContour, QPainter* peintre, QRegion& region, const QRect& rectangle,
                         bool peindre) override {
    if (FArrondi) FArrondi->AppliquerArrondis(pourContour, peintre, region, rectangle, peindre);
  }
  // A window of its own: its radius and corners its own, its region kept up
  // to date, an outline of 2 pixels in `couleur`.
  void ReglerContourFenetre(TColor couleur) {
    SetParentRayonCourbure(false);
    SetParentCoinsArrondis(false);
    SetMAJRegion(true);
    SetBordure(true);
    SetLargeurBordure(2);
    if (TBRCouleurActive* contour = GetCouleurBordure()) contour->SetCouleurActive(couleur);
  }
  // A container of the screens (`controle` is the widget itself): Arial 8
  // in black, radius 8, the top-left corner square, radius and corners
  // following the nearest rounded ancestor, an outline of 1 pixel in
  // 0xB3B3B3 when `bordure`.
  void ReglerConteneur(QWidget& controle, bool bordure);
  void InvalidateNC() override {
    if (FArrondi) FArrondi->InvalidateNC();
  }

  TBRCustomArrondi* Arrondi() const { return FArrondi.get(); }

 protected:
  // Runs before the widget's own destruction: the helper goes first.
  ~TImplementeArrondissable() = default;

 private:
  std::unique_ptr<TBRCustomArrondi> FArrondi;
};
