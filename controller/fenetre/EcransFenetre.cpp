/*
 * Teaches the main window's navigation how to build the screens it can display, by pairing a class
 * name with a factory that takes the parent widget and returns a new screen. No screen is built at
 * registration; that happens when a factory is called. Several factories refer to the window, so
 * they must not be called once it is gone.
 */
#include "controller/fenetre/EcransFenetre.h"

#include "controller/acces/NavigationControleur.h"
#include "controller/affectations/FicheListesAffectationUtilisateurs.h"
#include "controller/fenetre/FicheParametresControleur.h"
#include "controller/fenetre/FormControleur.h"
#include "controller/parametressecurite/FicheParametreSecuriteClientServeur.h"
#include "controller/plannings/FrameListeProfilsServeur.h"
#include "controller/profils/FicheProfilsUtilisateurs.h"
#include "controller/surveillance/FichePanneauControleSecuriteClientServeur.h"
#include "controller/utilisateurs/FicheListeUtilisateurs.h"
#include "network/composant/BRServeur.h"

// The strings are lookup keys: renaming a screen class means changing its key wherever the
// navigation is asked for it.
void EnregistrerEcransFenetre(TFormControleur& fenetre) {
  TNavigationControleur& navigation = fenetre.Navigation();
  // The screens ask the logged-in user at every check.
  const auto connecte = [&fenetre] { return fenetre.GetNumeroUtilisateurConnecte(); };
  navigation.EnregistrerClasseEcran(QStringLiteral("TFicheParametresControleur"), [&fenetre](QWidget* proprietaire) {
    auto* ecran = new TFicheParametresControleur(proprietaire, &fenetre);
    ecran->Actualiser();
    return ecran;
  });
  // The server is fetched inside the factory, so the screen gets the one the window has when it is
  // built.
  navigation.EnregistrerClasseEcran(QString::fromLatin1(TFicheListeUtilisateurs::NomClasse),
                                    [&fenetre](QWidget* proprietaire) {
                                      return TFicheListeUtilisateurs::CreerPourFenetre(proprietaire, fenetre.Serveur());
                                    });
  // `connecte` is captured by copy because the local variable ends with this function; the window
  // inside it is still held by reference.
  navigation.EnregistrerClasseEcran(QStringLiteral("TFrameListeProfilsServeur"), [connecte](QWidget* proprietaire) {
    return new TFrameListeProfilsServeur(proprietaire, connecte);
  });
  navigation.EnregistrerClasseEcran(QStringLiteral("TFicheProfilsUtilisateurs"), [connecte](QWidget* proprietaire) {
    return new TFicheProfilsUtilisateurs(proprietaire, connecte);
  });
  navigation.EnregistrerClasseEcran(QStringLiteral("TFicheListesAffectationUtilisateurs"),
                                    [connecte](QWidget* proprietaire) {
                                      return new TFicheListesAffectationUtilisateurs(proprietaire, connecte);
                                    });
  navigation.EnregistrerClasseEcran(QStringLiteral("TFicheParametreSecuriteClientServeur"),
                                    [&fenetre](QWidget* proprietaire) {
                                      return new TFicheParametreSecuriteClientServeur(proprietaire, fenetre.Serveur());
                                    });
  // This screen is given neither window nor user, so its factory captures nothing.
  navigation.EnregistrerClasseEcran(
      QStringLiteral("TFichePanneauControleSecuriteClientServeur"),
      [](QWidget* proprietaire) { return new TFichePanneauControleSecuriteClientServeur(proprietaire); });
}
