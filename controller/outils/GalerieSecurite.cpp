// The gallery of the security screens: the settings screen over parameters
// with privileged and forbidden ranges and the data server's filtering,
// editable (no server in service), and the monitoring panel beside it with
// a suspended address, two machines behind one address (sorted by address)
// and two saturations.
//
//   GalerieSecurite [--capture <file.png>]
//
// With --capture, the screen area the windows cover is shot into the file
// and the program ends (scripts/capture-galerie.sh, page "securite").

#include <QApplication>

#include "controller/parametressecurite/FicheParametreSecuriteClientServeur.h"
#include "controller/surveillance/FichePanneauControleSecuriteClientServeur.h"
#include "controls/EnregistrementControles.h"
#include "controls/gestionskin/DemarrageSkin.h"
#include "controls/outils/CaptureGalerie.h"
#include "lists/skinliste/SkinListe.h"
#include "network/securite/ParametreSecuriteClientServeur.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QString capture = ArgumentGalerie(QStringLiteral("--capture"));
  EnregistrerControles();
  DemarrerSkinControleur();
  int code = 0;
  {
    IPtr<TParametreSecuriteClientServeur> parametres(Creer<TParametreSecuriteClientServeur>(nullptr, true));
    parametres->DecoderParametres(QStringLiteral(
        "version 1.0;NiveauSecurite:3;BOOLEAN:GererParInterdiction:1;BOOLEAN:FiltrageDesApplications:1;"
        "IP:192.168.1.1:192.168.1.20:ParametreSecuriteClientServeur_AdressePrivilegiee:"
        "ParametreSecuriteClientServeur_Aucune;"
        "IP:10.0.0.1:10.0.0.9:ParametreSecuriteClientServeur_AdresseInderdite:ParametreSecuriteClientServeur_Aucune;"
        "IP:172.16.0.1:172.16.0.40:ParametreSecuriteClientServeur_AdresseInderdite:"
        "ParametreSecuriteClientServeur_Aucune;"
        "IP:192.168.1.10:192.168.1.12:ParametreSecuriteClientServeur_AdresseServeur:"
        "ParametreSecuriteClientServeur_Aucune;"
        "IP:::ParametreSecuriteClientServeur_AdresseServeur:ParametreSecuriteClientServeur_AdresseServeurHttp;;"));

    TFicheParametreSecuriteClientServeur fiche(nullptr, nullptr, parametres.get());
    fiche.setWindowTitle(QStringLiteral("TFicheParametreSecuriteClientServeur"));
    fiche.resize(780, 540);
    fiche.move(0, 0);
    fiche.show();

    TFichePanneauControleSecuriteClientServeur panneau(nullptr, parametres.get());
    panneau.setWindowTitle(QStringLiteral("TFichePanneauControleSecuriteClientServeur"));
    panneau.ChargerChaineEtat(QStringLiteral(
        "IPPosteConnecte?En Black-Liste;10.0.0.5;;10:15:00;2;40;No Black-Liste;10.0.0.5;PC1;10:16:12;0;5;"
        "No Black-Liste;10.0.0.5;PC2;10:17:30;0;10;No Black-Liste;192.168.1.14;SALLE-B12;10:18:02;1;25;"
        "?PosteConnecteIdentifie??DateHeureSaturation?18/12/2026 09:58:41;18/12/2026 10:12:05;?"));
    panneau.ListeIPPosteConnecte()->SetNomColParNumTri(1, TAffichageSurveillanceSecurite::ColonneIP);
    panneau.resize(560, 540);
    panneau.move(fiche.frameGeometry().right() + 10, 0);
    panneau.show();

    if (!capture.isEmpty())
      CapturerGalerie(
          fiche, capture, [&] { return fiche.frameGeometry().united(panneau.frameGeometry()); }, "GalerieSecurite",
          800);
    code = application.exec();
  }
  ArreterSkinControleur();
  return code;
}
