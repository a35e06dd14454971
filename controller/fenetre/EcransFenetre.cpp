#include "controller/fenetre/EcransFenetre.h"

#include "controller/acces/NavigationControleur.h"
#include "controller/fenetre/FicheParametresControleur.h"
#include "controller/fenetre/FormControleur.h"

void EnregistrerEcransFenetre(TFormControleur& fenetre) {
  TNavigationControleur& navigation = fenetre.Navigation();
  navigation.EnregistrerClasseEcran(QStringLiteral("TFicheParametresControleur"), [&fenetre](QWidget* proprietaire) {
    auto* ecran = new TFicheParametresControleur(proprietaire, &fenetre);
    ecran->Actualiser();
    return ecran;
  });
}
