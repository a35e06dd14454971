// Starts like the program does: remembers the bases it opened and where its
// window was. Prints what the previous runs left:
//   base1=<path>  base2=<path>  placement=<stored text>|aucun
// then opens the base given and leaves its window at the geometry given.
//   aide_registre_session <base> <maximisee 0|1> <x> <y> <largeur> <hauteur>
// The registry lives where KV_REGISTRE_RACINE says.

#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "foundation/registre/Registre.h"
#include "platform/graphique/FenetrePlacableQt.h"
#include "platform/reglages/MagasinRegistreFichier.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() != 7) {
    std::fprintf(stderr, "usage: aide_registre_session base maximisee x y largeur hauteur\n");
    return 2;
  }
  TInstallationMagasinRegistre magasin;
  InitialiserRegistreApplication(TypeVersion({10, 0, 5, 3}, QStringLiteral("Essai")), 10);

  QWidget fenetre;
  TFenetrePlacableQt placable(&fenetre, nullptr, QStringLiteral("TFicheEssai"));
  const bool restauree = RestaurerPositionFenetre(placable, poScreenCenter, {QStringLiteral("Principal")}, QString());
  TypePlacementFenetre placement;
  placable.LirePlacement(placement);
  std::printf("base1=%s\nbase2=%s\nplacement=%s\n", qPrintable(LireBaseMemorisee(1)), qPrintable(LireBaseMemorisee(2)),
              restauree ? qPrintable(PlacementEnTexte(placement)) : "aucun");

  MemoriserBase(arguments[1]);
  fenetre.setGeometry(arguments[3].toInt(), arguments[4].toInt(), arguments[5].toInt(), arguments[6].toInt());
  if (arguments[2] == u"1") fenetre.setWindowState(Qt::WindowMaximized);
  EnregistrerPositionFenetre(placable, {QStringLiteral("Principal")}, QString());
  const bool echec = RegistreApplication()->Erreur();
  if (echec) std::fprintf(stderr, "%s\n", qPrintable(RegistreApplication()->MessageErreur()));
  LibererRegistreApplication();
  return echec ? 1 : 0;
}
