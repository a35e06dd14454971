// The gallery of the controller's windows: the main window, locked and out
// of service, the about box beside it and the connection-settings screen
// under it. The registry is a temporary one.
//
//   GalerieControleur [--capture <file.png>]
//
// With --capture, the screen area the windows cover is shot into the file
// and the program ends (scripts/capture-galerie.sh, page "controller").

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "controller/application/AboutBox.h"
#include "controller/application/InformationApplicationKV.h"
#include "controller/fenetre/FicheParametresControleur.h"
#include "controller/fenetre/FormControleur.h"
#include "controls/EnregistrementControles.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/fiches/Constructeurs.h"
#include "controls/gestionskin/DemarrageSkin.h"
#include "controls/gestionskin/GestionSkin.h"
#include "controls/outils/CaptureGalerie.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "platform/graphique/GestionMessageSimpleQt.h"
#include "platform/graphique/PlateformeLinux.h"

int main(int argc, char** argv) {
  QTemporaryDir registre;
  qputenv("KV_REGISTRE_RACINE", registre.path().toLocal8Bit());
  QApplication application(argc, argv);
  const QString capture = ArgumentGalerie(QStringLiteral("--capture"));
  EnregistrerPlateforme();
  EnregistrerControles();
  EnregistrerGestionMessageSimpleQt();
  DemarrerSkinControleur();
  if (const IPtr<IGestionSkin> skin = GetGestionSkin()) {
    skin->SetJeuxCouleursFenetre(0, TJeuxCouleurs{0xFFF7E5, 0xE2D4B6, 0xE3CFA3, 0xE2C17A, 0xE3B44F, 0xB18525, 0xB07902, {}});
    skin->SetJeuxCouleursFenetre(1, TJeuxCouleurs{0xF2F2F2, 0xD9D9D9, 0xCCCCCC, 0xB3B3B3, 0x999999, 0x737373, 0x4D4D4D, {}});
  }
  AjouterService<IInformationApplication>(
      Creer<TInformationApplicationKV>(QStringLiteral("CONTROLEUR"), GenreProgramme::Controleur));
  EnregistrerAboutBox();
  int code = 0;
  {
    TFormControleur fenetre;
    fenetre.MaJTitre();
    fenetre.resize(900, 640);
    fenetre.move(0, 0);
    fenetre.show();
    std::unique_ptr<TAboutBox> apropos(Fabriquer<TAboutBox>());
    if (const IPtr<IGestionSkin> skin = GetGestionSkin()) skin->AppliquerSkinData(apropos.get(), 1);
    apropos->move(fenetre.frameGeometry().right() + 10, 0);
    apropos->show();
    TFicheParametresControleur parametres(nullptr, &fenetre);
    parametres.move(0, fenetre.frameGeometry().bottom() + 10);
    parametres.show();
    if (!capture.isEmpty()) {
      CapturerGalerie(
          fenetre, capture,
          [&] {
            const QRect zone =
                fenetre.frameGeometry().united(apropos->frameGeometry()).united(parametres.frameGeometry());
            return zone;
          },
          "GalerieControleur", 800);
    }
    code = application.exec();
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  ArreterSkinControleur();
  RetirerGestionMessageSimple();
  RetirerPlateforme();
  return code;
}
