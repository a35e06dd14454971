#pragma once
// The content of a skin file, and its writer and reader (docs/formats/skin.md).
//
// EcrireFichierSkin and LireFichierSkin mirror each other field by field.
// The reader checks the magic and the version, then inflates the body under
// TailleMaxCorpsSkin; every count and length is checked against the bytes
// left before anything is allocated. Any fault raises ESkinInvalide, and
// nothing is kept of a file that is not whole.

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <array>
#include <utility>

#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/skin/FormatSkin.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

class ESkinInvalide : public TExceptionDerivee<ESkinInvalide, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "ESkinInvalide";
};

struct TPoliceSkin {
  QString Nom;         // the font family
  int32_t Taille = 8;  // points
  uint8_t Style = 0;   // TStyleFonte flags
  TColor Couleur = clBlack;
  bool operator==(const TPoliceSkin&) const = default;
};

// How one kind of control is drawn: parts of one of the skin's pictures.
struct TElementSkin {
  QString Nom;                             // "button", "scrollbar"...
  QString Image;                           // name of a picture of the skin
  QRect Normal, Survol, Enfonce, Inactif;  // the states' rectangles in the picture
  QRect Texte;                             // where the caption goes, inside a state's rectangle
  TPoliceSkin Police;
  TColor CouleurSurvol = clBlack;
  TColor CouleurEnfonce = clBlack;
  // Left, top, right, bottom of the fixed borders in the picture, then the same around the content.
  std::array<int32_t, 8> Marges{};
  TypeRemplissageSkin RemplissageX = TypeRemplissageSkin::Etirer;
  TypeRemplissageSkin RemplissageY = TypeRemplissageSkin::Etirer;
  QList<std::pair<QString, QRect>> Rectangles;  // named extra parts ("progression")
  bool operator==(const TElementSkin&) const = default;
};

struct TImageSkin {
  QString Nom;
  QByteArray Png;  // the picture file, kept as it is
  bool operator==(const TImageSkin&) const = default;
};

struct TContenuSkin {
  QList<TImageSkin> Images;
  QList<TElementSkin> Elements;
  QList<TPoliceSkin> Polices;
  int32_t Charset = 1;  // DEFAULT_CHARSET
  bool operator==(const TContenuSkin&) const = default;

  const TElementSkin* Element(const QString& nom) const;
};

QByteArray EcrireFichierSkin(const TContenuSkin& contenu);
TContenuSkin LireFichierSkin(const QByteArray& fichier);

// The body before compression (what the golden files compare).
QByteArray EcrireCorpsSkin(const TContenuSkin& contenu);
QByteArray CorpsFichierSkin(const QByteArray& fichier);

// A skin described by "skin.json" in `dossier`, with its pictures beside it
// (docs/formats/skin.md); `dossierImages` (the same folder when empty) holds the PNG files.
TContenuSkin LireDossierSkin(const QString& dossier, const QString& dossierImages = QString());
