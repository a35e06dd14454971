// The gallery of the plannings, usage-profiles and assignments screens over
// a small user base (the supervisor logged in): three plannings in their
// three states, the open one selected with its connected data server in the
// details panel; the profiles with a modification profile selected on its
// rooms' rights; the assignments of a planning with its profiles' headers
// and users. The base lives in a temporary folder.
//
//   GaleriePlannings [--capture <file.png>]
//
// With --capture, the screen area the windows cover is shot into the file
// and the program ends (scripts/capture-galerie.sh, page "plannings").

#include <arpa/inet.h>

#include <QApplication>
#include <QDateTime>

#include "controller/affectations/FicheListesAffectationUtilisateurs.h"
#include "controller/application/InformationApplicationKV.h"
#include "controller/plannings/FrameListeProfilsServeur.h"
#include "controller/profils/FicheProfilsUtilisateurs.h"
#include "controller/tests/BaseConnecteeEssai.h"
#include "controller/traitements/TraitementsBaseUtilisateurs.h"
#include "controls/EnregistrementControles.h"
#include "controls/gestionskin/DemarrageSkin.h"
#include "controls/outils/CaptureGalerie.h"
#include "foundation/dates/DateTime.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "lists/liste/ListeTessel.h"
#include "lists/skinliste/SkinListe.h"
#include "network/connexions/ClientIP.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"

// Fills a small user base, places three screens in one host window and runs the event loop.
// Services are registered before the base and the windows that may use them, and are removed only
// after the inner block has destroyed both.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QString capture = ArgumentGalerie(QStringLiteral("--capture"));
  EnregistrerControles();
  DemarrerSkinControleur();
  TServicesUTIEssai::Enregistrer();
  AjouterService<IInformationApplication>(
      Creer<TInformationApplicationKV>(QStringLiteral("CONTROLEUR"), GenreProgramme::Controleur));
  // Declared outside the block so that the exit code outlives the windows.
  int code = 0;
  {
    // Declared before the host window, so it is destroyed after it: the screens never outlive the
    // base they show.
    TBaseConnecteeEssai base;
    const uint32_t dupont = base.Utilisateur("jdupont", "Dupont", "Jean");
    const uint32_t martin = base.Utilisateur("cmartin", "Martin", "Claire");
    const uint32_t durand = base.Utilisateur("pdurand", "Durand", "Paul");
    const uint32_t bernard = base.Utilisateur("lbernard", "Bernard", "Léa");
    (void)ModifierAdminPotentielUtilisateur(dupont, true);
    // The returned numbers identify the plannings in the state and assignment calls below; the
    // last argument is a port as text, and the first one comes back as the server's port.
    const uint32_t lycee = base.Profil(QStringLiteral("Lycée Voltaire"), QStringLiteral("49301"));
    const uint32_t college = base.Profil(QStringLiteral("Collège Camus"), QStringLiteral("49302"));
    const uint32_t ecole = base.Profil(QStringLiteral("École Prévert"), QStringLiteral("49303"));
    (void)base.EtatPlanning(lycee, true, true, QStringLiteral("SERVEUR1"), 0x7F000001,
                            QStringLiteral("D:\\Bases\\Lycee.kvb"));
    (void)base.EtatPlanning(college, true, false, QStringLiteral("POSTE2"), 0xC0A8010B,
                            QStringLiteral("serveur:College.kvb"));
    (void)base.EtatPlanning(ecole, false, false, QString(), 0, QStringLiteral("Ecole.kvb"));
    // The administration group is looked up, not created; the two other groups are made here. One
    // user is then assigned to two plannings under different groups, so an assignment depends on
    // the planning as well as on the user.
    const uint32_t admin = base.Base->Groupes().NumeroGroupeAdministration();
    const uint32_t profs = base.Groupe(QStringLiteral("Professeurs"));
    const uint32_t vie = base.Groupe(QStringLiteral("Vie scolaire"), TypeGenreAutorisation::GA_Consult);
    (void)AffecterUtilisateur(dupont, admin, lycee);
    (void)AffecterUtilisateur(martin, profs, lycee);
    (void)AffecterUtilisateur(durand, profs, lycee);
    (void)AffecterUtilisateur(bernard, vie, lycee);
    (void)AffecterUtilisateur(bernard, admin, college);

    THoteConnecteEssai hote(base.Base->Utilisateurs().NumeroSuperviseur());
    // The three screens are stacked in this 820 by 860 area: 0 to 300, 305 to 645 and 650 to 860,
    // with 5 pixels between them.
    hote.resize(820, 860);
    hote.move(0, 0);

    // The function reads hote.Numero each time it is called and holds hote by reference, so the
    // host must outlive the screen.
    auto* plannings = new TFrameListeProfilsServeur(&hote, [&hote] { return hote.Numero; });
    TypeClientIP serveur;
    serveur.GenreClient = TypeGenreProcess::GP_Serveur;
    serveur.Adresse.sin_family = AF_INET;
    // Socket address fields are in network byte order, hence htonl here and htons for the port.
    // Port 49301 is 0xC095, stored as the bytes C0 95 on any machine.
    serveur.Adresse.sin_addr.s_addr = htonl(0x7F000001);
    serveur.Adresse.sin_port = htons(49301);
    serveur.Version = TypeNetVersion(TypeVersion({10, 0, 5, 3}, QStringLiteral("KORVANE")));
    serveur.HeureConnexion = QDateTimeToDateTime(QDateTime(QDate(2026, 12, 18), QTime(7, 45, 12)));
    // The search below receives the planning's identifier, not its number in the table, so the
    // number is converted once here.
    const uint32_t identLycee = base.Base->Profils().IdentParNumero(lycee);
    // Both values are captured by copy, so the function does not depend on these local variables.
    // For any other planning it returns false and leaves c untouched.
    plannings->SetRechercheServeurDonnees([serveur, identLycee](uint32_t ident, TypeClientIP& c) {
      if (ident != identLycee) return false;
      c = serveur;
      return true;
    });
    // The search function is already in place when the list is refreshed and the details are asked
    // for.
    plannings->setGeometry(0, 0, 820, 300);
    plannings->Actualiser();
    // The plannings are by name: the high school is the third.
    plannings->ListeProfils()->Liste()->AjouterLigneSelectionnee(3);
    plannings->AfficherDetails();

    auto* profils = new TFicheProfilsUtilisateurs(&hote, [&hote] { return hote.Numero; });
    profils->setGeometry(0, 305, 820, 340);
    profils->Actualiser();
    // Data rows start after the fixed ones and the upper bound is excluded. The row is found by
    // profile number, so the order of the profiles does not matter.
    for (int row = TProfilsUtilisation::FixedRows;
         row < TProfilsUtilisation::FixedRows + profils->Logique().NombreLignesDonnees(); ++row)
      if (profils->Logique().ProfilDeLigne(row) == profs) profils->SelectionnerLigne(row);
    profils->SelectionnerCategorie(5);

    auto* affectations = new TFicheListesAffectationUtilisateurs(&hote, [&hote] { return hote.Numero; });
    affectations->setGeometry(0, 650, 820, 210);
    affectations->Actualiser();
    // Rows count from 1 and the size is included: three plannings give rows 1 to 3. The match is
    // on the displayed name, so it must stay the same as the one given to Profil above.
    for (int row = 1; row <= int(affectations->Logique().Plannings().size()); ++row)
      if (affectations->Logique().TextePlanning(row) == QStringLiteral("Lycée Voltaire")) {
        affectations->ListePlannings()->Liste()->AjouterLigneSelectionnee(row);
        // Called explicitly once the row is in the selection, so the handler finds the new row
        // there.
        affectations->ListePlannings()->SurSelection(affectations->ListePlannings());
      }
    hote.show();

    // Must come before exec(), which blocks until the program ends. The area is passed as a
    // function holding hote by reference, which remains valid because the loop runs inside this
    // block.
    if (!capture.isEmpty())
      CapturerGalerie(
          hote, capture, [&] { return hote.frameGeometry(); }, "GaleriePlannings", 800);
    code = application.exec();
  }
  // The windows and the base are gone by now, so nothing built in the block can still ask for this
  // service or for the skin stopped next.
  TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  ArreterSkinControleur();
  return code;
}
