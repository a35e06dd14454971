/*
 * Turns the kind of the running program into a picture name, and the name into a picture.
 * GetGraphic and GetGraphicAPropos read the kind from the application information, find the name
 * in one table and pass it to Charger, which prefers a resource and draws the controller's two
 * pictures when there is none. Both keep their result in the same FGraphique, so a reference
 * obtained from one shows the other's picture after the next call.
 */
#include "controller/application/GestionLogo.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "controls/images/RessourcesImages.h"
#include "foundation/application/ApplicationBrenmoor.h"
#include "foundation/application/InformationApplication.h"

namespace {

struct TLogosGenre {
  uint8_t Genre;
  const char* Accueil;
  const char* APropos;
};

constexpr TLogosGenre LogosGenres[] = {
    {0, "AccueilKVMonoposte", "APropos_KVMonoposte"},   {1, "AccueilVERerori", "APropos_VERerori"},
    {2, "AccueilKVServeur", "APropos_KVServeur"},       {4, "AccueilKVNet", "APropos_KVNet"},
    {5, "AccueilKVControleur", "APropos_KVControleur"}, {6, "AccueilVAZodavedOra", "APropos_VAZodavedOra"},
};

// Bit 7 of the kind is ignored: 0x85 finds the row of kind 5. A kind without a row, such as 3,
// gives null, which the callers turn into an empty name.
const TLogosGenre* LogosDuGenre(uint8_t genre) {
  for (const TLogosGenre& logos : LogosGenres)
    if (logos.Genre == (genre & 0x7F)) return &logos;
  return nullptr;
}

uint8_t GenreCourant() {
  const IPtr<IInformationApplication> information = GetInformationApplication();
  // Kind 9 has no row in the table, so without application information the picture names come out
  // empty.
  return information ? information->GetGenre() : 9;
}

// Takes the main window's screen, else the primary one, else answers 0, which NomImageAccueil
// treats as the smallest size.
int HauteurEcranFichePrincipale() {
  QScreen* ecran = nullptr;
  if (ApplicationBrenmoorEnregistree())
    if (auto* fiche = qobject_cast<QWidget*>(ApplicationBrenmoor().FichePrincipale())) ecran = fiche->screen();
  if (!ecran) ecran = QGuiApplication::primaryScreen();
  return ecran ? ecran->geometry().height() : 0;
}

// The controller's own drawing: a blue band, the product and the program's kind.
QImage DessinerLogo(const QString& nom) {
  // The prefix of the name chooses the size: 345 x 300 for the about picture, 640 x 480 for the
  // home one. All that follows is in proportion to it.
  const bool apropos = nom.startsWith(QLatin1String("APropos"));
  QImage image(apropos ? QSize(345, 300) : QSize(640, 480), QImage::Format_ARGB32_Premultiplied);
  QPainter peintre(&image);
  peintre.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fond(0, 0, 0, image.height());
  fond.setColorAt(0, QColor(0xE5, 0xF7, 0xFF));
  fond.setColorAt(1, QColor(0x7A, 0xC1, 0xE2));
  peintre.fillRect(image.rect(), fond);
  peintre.setPen(QPen(QColor(0x02, 0x79, 0xB0), 6));
  // At a height of 300 the radius is 60 and the centre is at y = 120. The first text band then
  // starts at 188 and is 42 high, and the second ends at 272, inside the picture.
  const int rayon = image.height() / 5;
  const QPoint centre(image.width() / 2, image.height() * 2 / 5);
  peintre.setBrush(Qt::NoBrush);
  peintre.drawEllipse(centre, rayon, rayon);
  peintre.drawLine(centre, centre + QPoint(0, -rayon * 3 / 4));
  peintre.drawLine(centre, centre + QPoint(rayon / 2, 0));
  QFont police(QStringLiteral("Arial"));
  police.setBold(true);
  police.setPixelSize(image.height() / 9);
  peintre.setFont(police);
  peintre.setPen(QColor(0x25, 0x45, 0x85));
  const QRect bas(0, centre.y() + rayon + 8, image.width(), image.height() / 7);
  peintre.drawText(bas, Qt::AlignCenter, QStringLiteral("KORVANE"));
  police.setBold(false);
  police.setPixelSize(image.height() / 16);
  peintre.setFont(police);
  peintre.drawText(bas.translated(0, bas.height()), Qt::AlignCenter, QStringLiteral("Contrôleur"));
  return image;
}

}  // namespace

QString TGestionLogo::NomImageAccueil(uint8_t genre, std::optional<int> hauteurEcran) {
  const TLogosGenre* logos = LogosDuGenre(genre);
  if (!logos) return QString();
  QString nom = QLatin1String(logos->Accueil);
  // Kinds 0 and 1 alone have sized pictures. A screen 1080 pixels high gives "_1200x1920", and one
  // of 1440 keeps the plain name.
  if ((genre & 0x7F) <= 1) {
    const int hauteur = hauteurEcran ? *hauteurEcran : HauteurEcranFichePrincipale();
    if (hauteur <= 768) nom += QStringLiteral("_768x1229");
    else if (hauteur <= 1024) nom += QStringLiteral("_1024x1639");
    else if (hauteur <= 1200) nom += QStringLiteral("_1200x1920");
  }
  return nom;
}

QString TGestionLogo::NomImageAPropos(uint8_t genre) {
  const TLogosGenre* logos = LogosDuGenre(genre);
  return logos ? QLatin1String(logos->APropos) : QString();
}

TGraphique TGestionLogo::Charger(const QString& nom) const {
  bool trouvee = false;
  // This read serves just to learn whether the resource exists; its result is dropped and the
  // picture is loaded below.
  if (!nom.isEmpty()) LireRessourceImage(GenreRessource(TClasseGraphique::Png), nom, &trouvee);
  if (trouvee) return ChargerGraphiqueRessource(TClasseGraphique::Png, nom);
  if (nom == QLatin1String("AccueilKVControleur") || nom == QLatin1String("APropos_KVControleur"))
    return TGraphique(TClasseGraphique::Png, DessinerLogo(nom));
  // Any other name without a resource, the empty one included, is left to the ordinary loader.
  return ChargerGraphiqueRessource(TClasseGraphique::Png, nom);
}

const TGraphique& TGestionLogo::GetGraphic() {
  FGraphique = Charger(NomImageAccueil(GenreCourant()));
  return FGraphique;
}

const TGraphique& TGestionLogo::GetGraphicAPropos() {
  FGraphique = Charger(NomImageAPropos(GenreCourant()));
  return FGraphique;
}
