/*
 * Turns a skin's content, read from a file or handed over by the caller, into keyed bitmaps and
 * lists that can be queried by name. ChargerFichier parses the file, then passes the result to
 * ChargerContenu, which empties the old content before filling the new. Pictures and names are
 * appended together, so one index serves both lists.
 */
#include "controls/skin/SkinDataBase.h"

#include <QFile>

#include "foundation/dates/Format.h"

RESOURCESTRING(SkinDataBase_RS_FichierIllisible, "Impossible de lire le fichier de skin « %s ».");

bool TSkinDataBase::ChargerFichier(const QString& chemin, QString* erreur) {
  try {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly) || f.size() > TailleMaxCorpsSkin)
      throw ESkinInvalide(Format(ChargerChaine(SkinDataBase_RS_FichierIllisible), {chemin}));
    ChargerContenu(LireFichierSkin(f.read(TailleMaxCorpsSkin)));
    return true;
  } catch (const Exception& e) {
    // Parsing can fail before ChargerContenu has cleared anything, so the previous skin has to be
    // dropped here.
    Vider();
    if (erreur) *erreur = e.Message();
    return false;
  }
}

void TSkinDataBase::ChargerContenu(const TContenuSkin& contenu) {
  Vider();
  for (const TImageSkin& image : contenu.Images) {
    QImage pixels;
    pixels.loadFromData(image.Png, "PNG");
    TGraphique bitmap(TClasseGraphique::Bitmap, pixels);
    bitmap.SetTransparent(true);
    bitmap.SetTransparentColor(clFuchsia);
    FImages.append(bitmap);
    FNomsImages.append(image.Nom);
  }
  FElements = contenu.Elements;
  FPolicesSkin = contenu.Polices;
  FCharset = contenu.Charset;
}

void TSkinDataBase::Vider() {
  FImages.clear();
  FNomsImages.clear();
  FElements.clear();
  FPolicesSkin.clear();
  FCharset = 1;
}

const TGraphique* TSkinDataBase::Image(const QString& nom) const {
  const qsizetype i = FNomsImages.indexOf(nom, 0);
  return i < 0 ? nullptr : &FImages[i];
}

const TElementSkin* TSkinDataBase::Element(const QString& nom) const {
  for (const TElementSkin& e : FElements)
    if (e.Nom.compare(nom, Qt::CaseInsensitive) == 0) return &e;
  return nullptr;
}
