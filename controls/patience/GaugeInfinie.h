#pragma once
// The indeterminate gauge (TBRGaugeInfinie): a small rounded bar across
// which a group of red squares, or a strip of its picture repeated
// NbImage times, slides from left to right again and again.
//
// One 10-ms timer on the main thread moves the group by a pixel and
// repaints (TEtapesJauge holds the steps); no other thread touches the
// widget, so the setters need no lock. The picture "ImageJaugeInfinie" is
// read at construction; a picture makes the gauge its height + 4 high.
// StartAuto starts the animation when the gauge is shown. Main thread only.

#include <QImage>
#include <QTimer>
#include <QWidget>

#include "controls/arrondis/Arrondissable.h"
#include "controls/patience/EtapesJauge.h"

inline constexpr int PeriodeJaugeInfinieMs = 10;
inline constexpr TColor CouleurCadreJaugeInfinie = 0x999999;  // "Souris"'s CouleurMoyen2

class TBRGaugeInfinie : public QWidget, public TImplementeArrondissable {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRGaugeInfinie";
  explicit TBRGaugeInfinie(QWidget* parent = nullptr);
  ~TBRGaugeInfinie() override;

  bool StartAuto() const { return FStartAuto; }
  void SetStartAuto(bool valeur);
  TColor Couleur() const { return FCouleur; }
  void SetCouleur(TColor couleur);
  TColor CouleurFond() const { return FCouleurFond; }
  void SetCouleurFond(TColor couleur);
  int NbImage() const { return FNbImage; }
  void SetNbImage(int nombre);
  TColor CouleurTransparente() const { return FCouleurTransparente; }
  void SetCouleurTransparente(TColor couleur);
  bool ChangeCouleurPicture() const { return FChangeCouleurPicture; }
  void SetChangeCouleurPicture(bool valeur);
  // The picture of one element; an empty one draws the squares.
  const QImage& Image() const { return FImage; }
  void SetImage(const QImage& image);
  const QImage& BandeImages() const { return FBande; }

  void Demarrer();
  void Arreter();
  bool EnMarche() const { return FMinuterie.isActive(); }
  // One step of the animation, as the timer runs it.
  void Pas();
  const TEtapesJauge& Etapes() const { return FEtapes; }
  // The drawing area of the last step (null while still).
  const QImage& ImageEtape() const { return FImageEtape; }

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;

 private:
  void Recolorer();
  void Reconstruire();
  void Configurer();

  QTimer FMinuterie;
  bool FDemarree = false;  // started once: a resumed animation goes on from where it stands
  bool FStartAuto = true;
  TColor FCouleur = 0x0000FF;
  TColor FCouleurFond = 0xFFFFFF;
  int FNbImage = 3;
  TColor FCouleurTransparente = 0xFF00FF;
  bool FChangeCouleurPicture = false;
  QImage FImage;
  QImage FBande;
  QImage FImageEtape;
  QRegion FRegionFenetre;
  TEtapesJauge FEtapes;
};
