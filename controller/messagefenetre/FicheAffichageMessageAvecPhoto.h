#pragma once
// A small modal window without title band: a picture beside a title and a
// message, a "Fermer" button and a small close cross. A press on the cross
// closes it with Cancel; a press anywhere else in the window drags it (the
// window follows the pointer's travel). Main thread only.

#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include "controls/dialogues/BoiteDeDialogue.h"
#include "foundation/noyau/ChainesRessource.h"

class TBRbsSkinButton;

RESOURCESTRING(FicheMessagePhoto_RS_Fermer, "Fermer");


// The close cross: a press closes its window with Cancel.
class TPetiteCroix : public QWidget {
 public:
  explicit TPetiteCroix(QWidget* parent = nullptr);
  std::function<void()> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
};

class TFicheAffichageMessageAvecPhoto : public TBRSkinBoiteDeDialogue {
 public:
  static constexpr const char* NomClasse = "TFicheAffichageMessageAvecPhoto";
  enum TResultat { Aucun, Ferme, Annule };
  explicit TFicheAffichageMessageAvecPhoto(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }

  void SetTextes(const QString& titre, const QString& message);
  void SetImage(const QPixmap& image);
  // The modal loop; how the window closed.
  TResultat Executer();
  TResultat Resultat() const { return FResultat; }

  QLabel* Image;
  TPetiteCroix* ImagePetiteCroix;
  QLabel* Label1;
  QLabel* Label2;
  QWidget* PanelContainer;
  TBRbsSkinButton* BtnFermer;

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void Fermer(TResultat resultat);
  void Disposer();
  TResultat FResultat = Aucun;
};

// Makes the window, shows it modally and frees it.
void AfficherMessageAvecPhoto(const QString& titre, const QString& message, const QPixmap& image,
                              QWidget* parent = nullptr);
