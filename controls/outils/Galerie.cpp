// The gallery of the controls: the program's pictures in every colour set
// and its named cursors, to look at. Later controls add their own pages.
//
//   Galerie [--capture <file.png>]
//
// With --capture, the window is shown, the screen it is on is shot into the
// file and the program ends (scripts/capture-galerie.sh runs it under Xvfb).

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "controls/EnregistrementControles.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/curseurs/CurseursNommes.h"
#include "controls/curseurs/TableCurseurs.h"
#include "controls/images/BitmapChangeColor.h"
#include "controls/images/RessourcesImages.h"

namespace {

constexpr int Zoom = 2;

// A picture drawn in one colour set: recoloured from "Olive", keyed on magenta.
QPixmap Recoloree(const QString& nom, const TJeuxCouleurs& jeu) {
  TGraphique image = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, nom);
  TBitmapChangeColor changement;
  changement.PreparerChangementJeux(JeuCouleursOlive(), jeu, false);
  changement.ChangeImage(image.ImageModifiable());
  const QPixmap pixmap = image.PixmapTransparente();
  return pixmap.scaled(pixmap.size() * Zoom);
}

QWidget* PageJeux(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* grille = new QGridLayout(page);
  grille->setSpacing(4);
  QList<TJeuxCouleurs> jeux = JeuxCouleursPredefinis();
  std::sort(jeux.begin(), jeux.end(), TComparerJeuxCouleurs());
  const QStringList glyphes = {QStringLiteral("MonsieurFiche"), QStringLiteral("CumulSombre"),
                               QStringLiteral("crayon"), QStringLiteral("PortraitSilhouette")};
  for (int i = 0; i < jeux.size(); ++i) {
    const TJeuxCouleurs& jeu = jeux[i];
    const int ligne = i % 11;
    const int colonne = (i / 11) * (glyphes.size() + 2);
    auto* nom = new QLabel(jeu.Nom, page);
    grille->addWidget(nom, ligne, colonne);
    for (int g = 0; g < glyphes.size(); ++g) {
      auto* image = new QLabel(page);
      image->setPixmap(Recoloree(glyphes[g], jeu));
      grille->addWidget(image, ligne, colonne + 1 + g);
    }
    auto* nuances = new QLabel(page);
    QPixmap bande(7 * 8, 16);
    QPainter p(&bande);
    for (int f = fcLight; f <= fcSombre; ++f)
      p.fillRect(f * 8, 0, 8, 16, QColor::fromRgb(PixelCouleur(jeu.GetCouleur(TypeEnumFlagCouleurs(f)))));
    p.end();
    nuances->setPixmap(bande);
    grille->addWidget(nuances, ligne, colonne + 1 + glyphes.size());
  }
  return page;
}

// Each cursor's picture with its number; the hot spot is marked in red.
QWidget* PageCurseurs(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* grille = new QGridLayout(page);
  grille->setSpacing(6);
  for (int numero = PremierCurseurNomme; numero <= DernierCurseurNomme; ++numero) {
    const QCursor curseur = CurseurEcran(numero);
    QPixmap image(34, 34);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawPixmap(1, 1, curseur.pixmap());
    p.setPen(Qt::red);
    p.drawEllipse(curseur.hotSpot() + QPoint(1, 1), 2, 2);
    p.end();
    auto* case_ = new QLabel(page);
    case_->setPixmap(image);
    case_->setCursor(curseur);
    case_->setToolTip(QLatin1String(NomsCurseurs[numero]));
    auto* numeroTexte = new QLabel(QString::number(numero), page);
    const int ligne = (numero - 1) / 12;
    const int colonne = (numero - 1) % 12;
    grille->addWidget(case_, ligne * 2, colonne, Qt::AlignCenter);
    grille->addWidget(numeroTexte, ligne * 2 + 1, colonne, Qt::AlignCenter);
  }
  return page;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QString capture;
  const QStringList arguments = QCoreApplication::arguments();
  if (const int i = arguments.indexOf(QStringLiteral("--capture")); i >= 0 && i + 1 < arguments.size())
    capture = arguments[i + 1];

  EnregistrerControles();
  ExecuterCrochetInitialisation();

  QWidget fenetre;
  fenetre.setWindowTitle(QStringLiteral("Galerie des contrôles"));
  auto* colonne = new QVBoxLayout(&fenetre);
  colonne->addWidget(new QLabel(QStringLiteral("<b>Jeux de couleurs</b> (dessinés en « Olive », recolorés)"), &fenetre));
  colonne->addWidget(PageJeux(&fenetre));
  colonne->addWidget(new QLabel(QStringLiteral("<b>Curseurs nommés</b> (point chaud en rouge)"), &fenetre));
  colonne->addWidget(PageCurseurs(&fenetre));
  fenetre.move(0, 0);
  fenetre.show();

  if (!capture.isEmpty()) {
    QTimer::singleShot(500, &fenetre, [&] {
      const QPixmap ecran = fenetre.screen()->grabWindow(0, 0, 0, fenetre.frameGeometry().width(),
                                                           fenetre.frameGeometry().height());
      const bool ecrit = ecran.save(capture, "PNG");
      if (!ecrit) std::fprintf(stderr, "Galerie: cannot write %s\n", qPrintable(capture));
      OublierCurseursEcran();
      application.exit(ecrit ? 0 : 1);
    });
  }
  const int code = application.exec();
  OublierCurseursEcran();
  return code;
}
