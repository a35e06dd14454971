// The gallery of the users screen and the selection window: the screen over
// a small user base (the supervisor logged in, one potential administrator,
// one locked password, a row selected), and the selection window in both
// uses beside it (the administrators of a planning with one ticked, the
// users to assign with two selected). The base lives in a temporary folder.
//
//   GalerieUtilisateurs [--capture <file.png>]
//
// With --capture, the screen area the windows cover is shot into the file
// and the program ends (scripts/capture-galerie.sh, page "utilisateurs").

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "controller/selection/EcranSelection.h"
#include "controller/tests/BaseConnecteeEssai.h"
#include "controller/traitements/TraitementsBaseUtilisateurs.h"
#include "controller/utilisateurs/FicheListeUtilisateurs.h"
#include "controls/EnregistrementControles.h"
#include "controls/gestionskin/DemarrageSkin.h"
#include "controls/outils/CaptureGalerie.h"
#include "lists/liste/ListeTessel.h"
#include "lists/skinliste/SkinListe.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QString capture = ArgumentGalerie(QStringLiteral("--capture"));
  EnregistrerControles();
  DemarrerSkinControleur();
  TServicesUTIEssai::Enregistrer();
  int code = 0;
  {
    TBaseConnecteeEssai base;
    const uint32_t dupont = base.Utilisateur("jdupont", "Dupont", "Jean");
    const uint32_t martin = base.Utilisateur("cmartin", "Martin", "Claire");
    const uint32_t durand = base.Utilisateur("pdurand", "Durand", "Paul");
    const uint32_t bernard = base.Utilisateur("lbernard", "Bernard", "Léa");
    (void)ModifierCiviliteUtilisateur(martin, QStringLiteral("Mme"));
    (void)ModifierAdminPotentielUtilisateur(dupont, true);
    (void)ModifierAdminPotentielUtilisateur(bernard, true);
    (void)ModifierAdminPotentielUtilisateur(durand, false);
    (void)ModifierAdminPotentielUtilisateur(martin, false);
    (void)ModifierMDPModifiableUtilisateur(dupont, true);
    (void)ModifierMDPModifiableUtilisateur(bernard, true);
    (void)ModifierTelephoneFixeUtilisateur(martin, QStringLiteral("0102030405"));
    TypeMotDePasseCrypte mdp;
    mdp.SetValeur(QStringLiteral("secret"));
    (void)ModifierMotDePasseUtilisateur(martin, mdp, true);
    const uint32_t lycee = base.Profil(QStringLiteral("Lycée"), QStringLiteral("49301"));
    (void)AffecterUtilisateur(dupont, base.Base->Groupes().NumeroGroupeAdministration(), lycee);

    THoteConnecteEssai hote(base.Base->Utilisateurs().IdentParNumero(base.Base->Utilisateurs().NumeroSuperviseur()));
    hote.resize(900, 330);
    hote.move(0, 0);
    auto* fiche = new TFicheListeUtilisateurs(&hote);
    fiche->Construire();
    fiche->SetParent(&hote);
    fiche->setGeometry(hote.rect());
    fiche->Actualiser();
    fiche->ListeUtilisateurs()->Liste()->AjouterLigneSelectionnee(3);
    hote.show();

    TEcranSelec admins;
    TMessageEcran message;
    admins.Selection().RemplirAdministrateurs(lycee, message);
    admins.Preparer();
    admins.ListeSelection()->Liste()->MettreAJourNombreLignes(admins.Selection().NombreLignes(), 0);
    admins.resize(admins.width(), 170);
    admins.move(0, hote.frameGeometry().bottom() + 10);
    admins.show();

    TEcranSelec utilisateurs;
    utilisateurs.Selection().RemplirUtilisateurs(base.Groupe(QStringLiteral("Professeurs")), lycee, message);
    utilisateurs.Preparer();
    utilisateurs.ListeSelection()->Liste()->MettreAJourNombreLignes(utilisateurs.Selection().NombreLignes(), 0);
    utilisateurs.ListeSelection()->Liste()->AjouterLigneSelectionnee(0);
    utilisateurs.ListeSelection()->Liste()->AjouterLigneSelectionnee(2);
    utilisateurs.resize(utilisateurs.width(), 170);
    utilisateurs.move(admins.frameGeometry().right() + 10, admins.y());
    utilisateurs.show();

    if (!capture.isEmpty()) {
      CapturerGalerie(
          hote, capture,
          [&] {
            const QRect zone = hote.frameGeometry().united(admins.frameGeometry()).united(utilisateurs.frameGeometry());
            return zone;
          },
          "GalerieUtilisateurs", 800);
    }
    code = application.exec();
  }
  ArreterSkinControleur();
  return code;
}
