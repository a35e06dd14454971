#pragma once
// Picture treatments: pictures built from another one instead of being
// loaded. The picture cache owns its treatments and runs each on the first
// request of its key.

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>

#include "controls/images/Graphique.h"
#include "foundation/noyau/ChainesRessource.h"

class TTraitementImage {
 public:
  virtual ~TTraitementImage() = default;
  // A new picture.
  virtual TGraphique Traitement() const = 0;
};

enum TStyleFonte : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A resource picture with a text written at its centre, in a font given by
// family, size in points (96 dots per inch), colour and style flags. A
// picture other than a bitmap is drawn on magenta first and comes back
// keyed on magenta.
class TTraitementImageEcriture : public TTraitementImage {
 public:
  TTraitementImageEcriture(TClasseGraphique classe, const QString& nomRessource, const QString& texte,
                           const QString& police, unsigned taillePolice, TColor couleurPolice, unsigned stylePolice);
  // The text of a resource string, read at each treatment: a picture built
  // again after a change of language carries the new text.
  TTraitementImageEcriture(TClasseGraphique classe, const QString& nomRessource, const TChaineRessource& texte,
                           const QString& police, unsigned taillePolice, TColor couleurPolice, unsigned stylePolice);

  TGraphique Traitement() const override;

  // Where a text of size `texte` starts on a picture of size `image`:
  // W div 2 - w div 2, H div 2 - h div 2 (negative when the text is larger).
  static QPoint PositionCentree(QSize image, QSize texte);
  QFont Police() const;
  QString Texte() const;

 private:
  TClasseGraphique FClassGraphic;
  QString FTexte;
  const TChaineRessource* FChaineTexte = nullptr;
  QString FNomRessource;
  QString FFontName;
  unsigned FFontSize;
  TColor FFontColor;
  unsigned FFontStyle;
};
