// The gallery of the import screens: the field-selection dialog over a
// directory of three classes, one field unticked (its class row with it),
// two fields not mapped (shaded), and a short SQL list beside it; the text
// import window over a small file with refused and corrected cells, its
// pop-up of target fields open; the LDAP import window with its grid in
// LDAP mode over a directory's fields.
//
//   GalerieImport [--capture <file.png>]
//
// With --capture, the screen area the windows cover is shot into the file
// and the program ends (scripts/capture-galerie.sh, page "import").

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "controls/EnregistrementControles.h"
#include "controls/curseurs/CurseursNommes.h"
#include "controls/gestionskin/DemarrageSkin.h"
#include "controls/outils/CaptureGalerie.h"
#include "import/champsstd/ChampsStd.h"
#include "import/correspondances/Correspondances.h"
#include "import/ecrans/EcrImportAsciiUtilisateur.h"
#include "import/ecrans/FicheImportLDAP.h"
#include "import/selection/FicheSelectionChamps.h"
#include "import/tests/SourceSelectionEssai.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QString capture = ArgumentGalerie(QStringLiteral("--capture"));
  EnregistrerControles();
  ExecuterCrochetInitialisation();
  DemarrerSkinControleur();
  int code = 0;
  {
    TSourceSelectionEssai annuaire;
    for (const char* champ : {"cn", "sn", "givenName", "telephoneNumber"}) annuaire.AjouterChampSelection("person", champ);
    for (const char* champ : {"mail", "uid", "employeeNumber"}) annuaire.AjouterChampSelection("inetOrgPerson", champ);
    for (const char* champ : {"sAMAccountName", "userPrincipalName"}) annuaire.AjouterChampSelection("user", champ);
    annuaire.SetListeChamps({"cn", "sn", "givenName", "mail", "uid", "employeeNumber", "sAMAccountName"});
    TChampImportString nom("Nom", true);
    TChampImportString prenom("Prenom", false);
    TChampImportString login("Login", false);
    TCorrespondanceImport correspondance(true);
    for (const QString& champ : annuaire.GetListeChamps()) correspondance.Associer(champ, nullptr);
    correspondance.Associer("sn", &nom);
    correspondance.Associer("givenName", &prenom);
    correspondance.Associer("uid", &login);
    correspondance.Associer("mail", &login);
    correspondance.Associer("cn", &nom);

    TFicheImportSelectionChamps ldap;
    ldap.Initialiser(TypeSourceImport::tsiLDAP, &annuaire, &correspondance);
    ldap.move(0, 0);
    ldap.show();

    TSourceSelectionEssai sql;
    sql.AjouterChampSelection("", "NOM");
    sql.AjouterChampSelection("", "PRENOM");
    sql.AjouterChampSelection("", "CLASSE");
    sql.SetListeChamps({"NOM", "PRENOM"});
    TFicheImportSelectionChamps courte;
    courte.Initialiser(TypeSourceImport::tsiSQL, &sql, nullptr);
    courte.move(ldap.width() + 10, 0);
    courte.show();

    // The text import window over a file of five users.
    QTemporaryDir dossier;
    const QString csv = dossier.filePath(QStringLiteral("utilisateurs.csv"));
    {
      QFile fichier(csv);
      if (fichier.open(QIODevice::WriteOnly))
        fichier.write("\xEF\xBB\xBFLogin;Nom;Prenom;Pwd\r\n"
                      "dupont;Dupont;Jean;secret\r\n"
                      "martin; Martin ;Claire;motdepasse\r\n"
                      "identifiantbeaucoupbeaucouptroplongpourlabase;Long;Luc;x\r\n"
                      "durand;Durand;;azerty\r\n"
                      ";;Anne;\r\n");
    }
    DefinirCrochetDialogueImport([&](TDialogueImport, QString& chemin) {
      chemin = csv;
      return true;
    });
    TFicheImportAsciiUtilisateurKV texte;
    texte.Preparer();
    texte.ChoisirFichier();
    texte.FormShow();
    texte.Separateur(TBoutonSeparateur::PointVirgule)->SetChecked(true);
    TApercuCorrespondance& apercu = texte.Frame()->Modele();
    const QStringList champs = {"  Identifiant de connexion", "  Nom d'utilisateur", "  Prénom", "  Mot de passe"};
    for (int colonne = 0; colonne < 4; ++colonne) {
      apercu.CliquerEntete(colonne);
      for (const TElementMenuApercu& e : apercu.Menu())
        if (e.Caption == champs[colonne]) apercu.ChoisirElement(e.Tag);
    }
    texte.Frame()->MettreAJour();
    texte.move(ldap.width() + courte.width() + 20, 0);
    texte.show();

    // The LDAP window, its grid in LDAP mode over a directory's fields.
    TFicheImportUtilisateurKV annuaireLDAP;
    annuaireLDAP.Preparer();
    annuaireLDAP.FormShow();
    annuaireLDAP.EditURL()->setText(QStringLiteral("LDAP://annuaire.ecole.test/"));
    annuaireLDAP.EditRacine()->setText(QStringLiteral("ou=eleves,dc=ecole,dc=test"));
    annuaireLDAP.EditLogin()->setText(QStringLiteral("cn=lecteur,dc=ecole,dc=test"));
    annuaireLDAP.PanelVisualisation()->setEnabled(true);
    TViewImportSimulationLDAP vueLDAP;
    std::unique_ptr<TCorrespondanceImport> apercuLDAP;
    TCorrespondanceImport referenceLDAP(false);
    auto* importLDAP = static_cast<TImport*>(annuaireLDAP.Etat().VueBase().Table());
    referenceLDAP.Associer("sn", importLDAP->GetChampParPath("CASouNOM~IDetNOM~Nom"));
    referenceLDAP.Associer("uid", importLDAP->GetChampParPath("CASouNOM~IDetNOM~Login"));
    annuaireLDAP.Frame()->AfficherLDAP(&vueLDAP, annuaireLDAP.Etat().VueBase().ViewTable(), &referenceLDAP,
                                      &apercuLDAP, importLDAP, &annuaire);
    annuaireLDAP.move(0, texte.frameGeometry().bottom() + 10);
    annuaireLDAP.show();

    if (!capture.isEmpty()) {
      QTimer::singleShot(600, &texte, [&] {
        // The pop-up of the password column, open.
        apercu.CliquerEntete(3);
        TGrilleApercu* grille = texte.Frame()->Grille();
        texte.Frame()->PopupChoixColonne()->popup(grille->mapToGlobal(grille->RectangleCellule(3, 0).topLeft()));
      });
      CapturerGalerie(
          ldap, capture,
          [&] {
            QRect zone = ldap.frameGeometry().united(courte.frameGeometry()).united(texte.frameGeometry());
            zone = zone.united(annuaireLDAP.frameGeometry());
            return zone;
          },
          "GalerieImport", 1200);
    }
    code = application.exec();
    DefinirCrochetDialogueImport({});
  }
  ArreterSkinControleur();
  return code;
}
