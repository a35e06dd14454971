/*
 * Keeps the table of numbered cursors and the initialisation hook in one shared state. Once the
 * loader is installed, running the hook reads the named pictures, finds each hot spot, applies the
 * magenta mask and fills the table that lookups and widgets draw on. The first cursor put in
 * registers the finaliser, which empties the table and lets a later insertion register again.
 */
#include "controls/curseurs/CurseursNommes.h"

#include <QBitmap>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "controls/curseurs/TableCurseurs.h"
#include "controls/images/RessourcesImages.h"

namespace {

struct TEtatCurseurs {
  QHash<int, QCursor> Ecran;
  TCrochetInitialisation Crochet;
  bool Enregistre = false;
};

// Never destroyed: cursors must go before the Qt application, through the finaliser.
TEtatCurseurs& Etat() {
  static TEtatCurseurs* const etat = new TEtatCurseurs;
  return *etat;
}

// Both parts must be whole numbers inside the picture, or the hot spot is the top left: in a 32 x
// 32 picture "5,7" gives (5, 7), but "32,7" gives (0, 0).
QPoint PointChaud(const QImage& image) {
  const QStringList xy = image.text(QLatin1String(CleTextePointChaud)).split(QLatin1Char(','));
  bool okX = false, okY = false;
  const int x = xy.size() == 2 ? xy[0].toInt(&okX) : 0;
  const int y = xy.size() == 2 ? xy[1].toInt(&okY) : 0;
  if (!okX || !okY || x < 0 || y < 0 || x >= image.width() || y >= image.height()) return {0, 0};
  return {x, y};
}

}  // namespace

TCrochetInitialisation DefinirCrochetInitialisation(TCrochetInitialisation crochet) {
  return std::exchange(Etat().Crochet, std::move(crochet));
}

void ExecuterCrochetInitialisation() {
  // Called through a copy, so a hook that installs another one does not destroy the function being
  // run.
  if (const TCrochetInitialisation crochet = Etat().Crochet) crochet();
}

void InstallerChargementCurseurs() {
  TCrochetInitialisation precedent = DefinirCrochetInitialisation({});
  DefinirCrochetInitialisation([precedent] {
    if (precedent) precedent();
    ChargerCurseursNommes();
  });
}

QCursor ChargerCurseurRessource(const QString& nom, bool* trouve) {
  if (trouve) *trouve = false;
  bool lu = false;
  const QByteArray octets = LireRessourceImage(QStringLiteral("CUR"), nom, &lu);
  QImage image;
  if (!lu || !image.loadFromData(octets)) return QCursor(Qt::ArrowCursor);
  const QPoint point = PointChaud(image);
  QPixmap pixmap = QPixmap::fromImage(image);
  // The key is opaque magenta; RGB32 sets the fourth byte to 0xFF, so a pixel's own alpha cannot
  // spoil the match.
  const QImage masque =
      image.convertToFormat(QImage::Format_RGB32).createMaskFromColor(qRgb(255, 0, 255), Qt::MaskInColor);
  pixmap.setMask(QBitmap::fromImage(masque));
  if (trouve) *trouve = true;
  return QCursor(pixmap, point.x(), point.y());
}

void ChargerCurseursNommes() {
  // A missing resource still fills its number, with the arrow, so PossedeCurseurEcran then answers
  // true.
  for (int numero = PremierCurseurNomme; numero <= DernierCurseurNomme; ++numero)
    DefinirCurseurEcran(numero, ChargerCurseurRessource(QLatin1String(NomsCurseurs[numero])));
}

QCursor CurseurEcran(int numero) { return Etat().Ecran.value(numero, QCursor(Qt::ArrowCursor)); }

void DefinirCurseurEcran(int numero, const QCursor& curseur) {
  TEtatCurseurs& e = Etat();
  if (!e.Enregistre) {
    e.Enregistre = true;
    TSingletonCurseursEcran::Enregistrer();
  }
  e.Ecran.insert(numero, curseur);
}

bool PossedeCurseurEcran(int numero) { return Etat().Ecran.contains(numero); }

void OublierCurseursEcran() { Etat().Ecran.clear(); }

void TSingletonCurseursEcran::Finaliser() {
  OublierCurseursEcran();
  Etat().Enregistre = false;
}

void AppliquerCurseur(QWidget* controle, int numero) {
  if (controle) controle->setCursor(CurseurEcran(numero));
}
