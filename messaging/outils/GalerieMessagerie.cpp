// The gallery of the messaging screens: the internet-parameters dialog
// with a messaging profile offered and the SMS box shown, the support
// question's form, the update dialog offering a version, and the
// messaging-profiles form with three profiles, the second one selected.
//
//   GalerieMessagerie [--capture <file.png>]
//
// With --capture, the screen area the windows cover is shot into the file
// and the program ends (scripts/capture-galerie.sh, page "messaging").

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "controls/EnregistrementControles.h"
#include "controls/curseurs/CurseursNommes.h"
#include "controls/gestionskin/DemarrageSkin.h"
#include "controls/outils/CaptureGalerie.h"
#include "messaging/ecrans/FicheParametresInternet.h"
#include "messaging/gestionprofils/FicheGestionProfilsMessagerie.h"
#include "messaging/miseajour/FicheSkinMAJAuto.h"
#include "messaging/sms/GestionnaireSMS.h"
#include "messaging/support/CourrierAssistance.h"
#include "messaging/support/FicheEnvoiCourrierAssistance.h"

namespace {

class TServiceProfilsGalerie : public TImplemente<TObjetInterfacable, IServiceProfilsMessagerie> {
 public:
  TServiceProfilsGalerie() : TImplemente(true) {}
  TArrayProfilMessagerie RecupererListe() override {
    TypeProfilMessagerie profil;
    profil.Nom = QStringLiteral("Académie");
    profil.Parametres.NomServeur = QStringLiteral("smtp.academie.fr");
    return {profil};
  }
  void AjouterProfil(const TypeProfilMessagerie&) override {}
  void ModifierProfil(const QString&, const TypeProfilMessagerie&) override {}
  void SupprimerProfil(const QString&) override {}
};

}  // namespace

// The skin is started before the first window is built and stopped only after the last one is
// destroyed. The inner block sets that order, so new windows belong inside it.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QString capture = ArgumentGalerie(QStringLiteral("--capture"));
  EnregistrerControles();
  ExecuterCrochetInitialisation();
  DemarrerSkinControleur();
  DefinirModuleSMSPresent(true);
  // Declared outside the block so that the result of exec() survives the destruction of the
  // windows.
  int code = 0;
  {
    TFicheParametresInternet parametres;
    TypeParametresSmtp p;
    p.NomServeur = QStringLiteral("smtp.ecole.fr");
    p.PortIpServeur = 587;
    p.NomExpediteur = QStringLiteral("Secrétariat du lycée");
    p.AdresseExpediteur = QStringLiteral("secretariat@ecole.fr");
    p.AvecAuthentification = true;
    p.Identifiant = QStringLiteral("secretariat");
    p.MotDePasse = QStringLiteral("motdepasse");
    p.TimeOut = 30000;
    parametres.AfficherParametres(p);
    parametres.SetServiceProfils(IPtr<IServiceProfilsMessagerie>(Creer<TServiceProfilsGalerie>()));
    parametres.move(0, 0);
    parametres.show();

    TCourrierAssistanceKV question;
    question.Init();
    question.InformationClient.NumeroClient = QStringLiteral("4242");
    question.NomEtablissement = QStringLiteral("Lycée Jean Moulin");
    question.NomExpediteur = QStringLiteral("Marie Durand");
    question.SetTelephone(QStringLiteral("0123456789"));
    question.Description = {QStringLiteral("Le serveur de données ne se connecte plus depuis ce matin.")};
    TFicheEnvoiCourrierAssistance assistance;
    // The form receives a pointer to the question. The question is declared first, hence destroyed
    // last, and must stay so while the form exists.
    assistance.Initialiser(&question, 0);
    // Each window is placed from the frame of one already shown. QRect::right() is the last pixel
    // inside the frame: a frame 500 wide at x = 0 gives 499, so this form starts at 509 and 9
    // pixels stay free.
    assistance.move(parametres.frameGeometry().right() + 10, 0);
    assistance.show();

    TFicheSkinMAJAuto majAuto;
    majAuto.LabelVersionDisponible->setText(QStringLiteral("Nouvelle mise à jour disponible : 2013  0.0.1"));
    majAuto.LabelDateMaj->setText(QStringLiteral("Une nouvelle mise à jour est disponible depuis le 01/07/2013 sur le site www.brenmoor.fr."));
    majAuto.SetUrlDetail(QStringLiteral("http://www.brenmoor.fr/nouveautes"));
    majAuto.Preparer();
    majAuto.move(assistance.x(), assistance.frameGeometry().bottom() + 10);
    majAuto.show();

    TFicheGestionProfilsMessagerie profils;
    TArrayProfilMessagerie liste;
    // Plain narrow literals with accents, which is why the loop converts them with fromUtf8: the
    // source file must stay in UTF-8.
    const char* const noms[][2] = {
        {"Rectorat", "smtp.rectorat.fr"}, {"Académie", "smtp.academie.fr"}, {"Lycée Jean Moulin", "smtp.lycee.fr"}};
    for (const auto& [nom, serveur] : noms) {
      TypeProfilMessagerie profil;
      profil.Identifiant = QString::fromUtf8(nom);
      profil.Nom = QString::fromUtf8(nom);
      profil.Parametres.NomServeur = QString::fromUtf8(serveur);
      // 465 is the usual port for SMTP with TLS from the connection on, hence TLSImplicite below.
      profil.Parametres.PortIpServeur = 465;
      profil.Parametres.TLSImplicite = true;
      profil.Parametres.AvecAuthentification = true;
      profil.Parametres.Identifiant = QStringLiteral("secretariat");
      profil.Parametres.MotDePasse = QStringLiteral("motdepasse");
      profil.Parametres.TimeOut = 30000;
      liste.append(profil);
    }
    profils.Remplir(liste);
    // Ranks count from 0, so 1 selects "Académie".
    profils.SelectionnerRang(1);
    // The support form and the update dialog share a column, so the wider of the two decides where
    // this window starts.
    profils.move(std::max(assistance.frameGeometry().right(), majAuto.frameGeometry().right()) + 11, 0);
    profils.show();

    // Without a capture file the windows simply stay open until the user closes them, as Qt then
    // ends exec() by default.
    if (!capture.isEmpty()) {
      CapturerGalerie(
          parametres, capture,
          [&] {
            // The area is computed when the function is called, not here, so it follows the frames
            // as they are then. The windows are captured by reference and must outlive the call;
            // they do, as they live until exec() has returned.
            const QRect zone = parametres.frameGeometry()
                                   .united(assistance.frameGeometry())
                                   .united(majAuto.frameGeometry())
                                   .united(profils.frameGeometry());
            return zone;
          },
          "GalerieMessagerie", 800);
    }
    code = application.exec();
  }
  // Must stay after the block: by now the four windows are gone and nothing drawn with the skin
  // remains.
  ArreterSkinControleur();
  return code;
}
