#pragma once
// The data side of our skin engine: the pictures, element descriptions,
// fonts and charset of a skin file, under the product's skin data.
//
// A skin data is a QObject: controls hold it through QPointer, so one that
// the skin manager frees reads as none. Without a loaded file it is empty
// and usable: controls then draw their unskinned look. Main thread only.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "controls/images/Graphique.h"
#include "controls/skin/FichierSkin.h"

class TSkinDataBase : public QObject {
 public:
  explicit TSkinDataBase(QObject* parent = nullptr) : QObject(parent) {}

  // Replaces the content by the file's; on any fault the content is emptied
  // and the reason given in `erreur`.
  bool ChargerFichier(const QString& chemin, QString* erreur = nullptr);
  void ChargerContenu(const TContenuSkin& contenu);
  void Vider();
  bool EstCharge() const { return !FNomsImages.isEmpty() || !FElements.isEmpty(); }

  // The skin's pictures (bitmaps keyed on magenta) and their names, same index.
  QList<TGraphique>& Images() { return FImages; }
  const QList<TGraphique>& Images() const { return FImages; }
  const QStringList& NomsImages() const { return FNomsImages; }
  const TGraphique* Image(const QString& nom) const;
  const QList<TElementSkin>& Elements() const { return FElements; }
  // Names compare without regard to case; null when the skin has none.
  const TElementSkin* Element(const QString& nom) const;
  const QList<TPoliceSkin>& PolicesSkin() const { return FPolicesSkin; }
  int32_t Charset() const { return FCharset; }

 private:
  QList<TGraphique> FImages;
  QStringList FNomsImages;
  QList<TElementSkin> FElements;
  QList<TPoliceSkin> FPolicesSkin;
  int32_t FCharset = 1;
};
