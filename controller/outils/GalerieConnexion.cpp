// The gallery of the controller's dialogs: the login for the supervisor,
// the password dialog (no user base: the login field is free) and the
// message window with a picture, side by side.
//
//   GalerieConnexion [--capture <file.png>]
//
// With --capture, the screen area the windows cover is shot into the file
// and the program ends (scripts/capture-galerie.sh, page "connexion").

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "controller/connexion/FicheConnexion.h"
#include "controller/messagefenetre/FicheAffichageMessageAvecPhoto.h"
#include "controller/motdepasse/EcranMotDePasse.h"
#include "controls/EnregistrementControles.h"
#include "controls/curseurs/CurseursNommes.h"
#include "controls/gestionskin/DemarrageSkin.h"
#include "controls/outils/CaptureGalerie.h"

namespace {

QPixmap PhotoGalerie() {
  QPixmap photo(96, 96);
  photo.fill(QColor(0xDD, 0xE8, 0xF0));
  QPainter p(&photo);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x4A, 0x7A, 0xA8));
  p.drawEllipse(QRectF(30, 14, 36, 36));
  p.drawRoundedRect(QRectF(16, 54, 64, 42), 18, 18);
  return photo;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QString capture = ArgumentGalerie(QStringLiteral("--capture"));
  EnregistrerControles();
  ExecuterCrochetInitialisation();
  DemarrerSkinControleur();
  int code = 0;
  {
    TPasswordDlgSkinee connexion;
    connexion.FormShow();
    connexion.SetLogin(QStringLiteral("SPR"));
    connexion.SetLoginImpose(true);
    connexion.SetMotDePasse(QStringLiteral("SECRET"));
    connexion.move(0, 0);
    connexion.show();

    TEcranMotDePasse motDePasse;
    motDePasse.move(connexion.frameGeometry().right() + 10, 0);
    motDePasse.show();

    TFicheAffichageMessageAvecPhoto message;
    message.SetTextes(QStringLiteral("Bienvenue dans le contrôleur"),
                      QStringLiteral("Les plannings de l'établissement sont publiés. Les utilisateurs peuvent se "
                                     "connecter dès maintenant."));
    message.SetImage(PhotoGalerie());
    message.move(0, std::max(connexion.frameGeometry().bottom(), motDePasse.frameGeometry().bottom()) + 10);
    message.show();

    if (!capture.isEmpty()) {
      CapturerGalerie(
          connexion, capture,
          [&] {
            const QRect zone =
                connexion.frameGeometry().united(motDePasse.frameGeometry()).united(message.frameGeometry());
            return zone;
          },
          "GalerieConnexion", 800);
    }
    code = application.exec();
  }
  ArreterSkinControleur();
  return code;
}
