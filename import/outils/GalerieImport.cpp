// The gallery of the import screens: the field-selection dialog over a
// directory of three classes, one field unticked (its class row with it),
// two fields not mapped (shaded), and a short SQL list beside it.
//
//   GalerieImport [--capture <file.png>]
//
// With --capture, the screen area the windows cover is shot into the file
// and the program ends (scripts/capture-galerie.sh, page "import").

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "controls/EnregistrementControles.h"
#include "controls/curseurs/CurseursNommes.h"
#include "controls/gestionskin/DemarrageSkin.h"
#include "import/champsstd/ChampsStd.h"
#include "import/correspondances/Correspondances.h"
#include "import/selection/FicheSelectionChamps.h"
#include "import/tests/SourceSelectionEssai.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QString capture;
  const QStringList arguments = QCoreApplication::arguments();
  if (const qsizetype i = arguments.indexOf(QStringLiteral("--capture")); i >= 0 && i + 1 < arguments.size())
    capture = arguments[i + 1];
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

    if (!capture.isEmpty()) {
      QTimer::singleShot(800, &ldap, [&] {
        QRect zone = ldap.frameGeometry().united(courte.frameGeometry());
        const QPixmap ecran = ldap.screen()->grabWindow(0, 0, 0, zone.right() + 1, zone.bottom() + 1);
        const bool ecrit = ecran.save(capture, "PNG");
        if (!ecrit) std::fprintf(stderr, "GalerieImport: cannot write %s\n", qPrintable(capture));
        application.exit(ecrit ? 0 : 1);
      });
    }
    code = application.exec();
  }
  ArreterSkinControleur();
  return code;
}
