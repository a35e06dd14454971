#pragma once
// The navigation of the controller's main window: the work group "PRNCP",
// its four tabs and their displays (OngletsControleur.h), the screen of the
// current display in the window's screen area, and the access check and
// lock (TControleAcces) every activation passes.
//
// A tab asks its access (supervisor, or potential administrator for
// "PLANGS"); a display, while the window is locked, asks its tab's; an
// in-place edit under way (EditionEnCours) refuses both and is asked to end.
// The current display's screen is made when it becomes current, owned by
// `proprietaire`, placed over the whole screen area; locking frees it once
// the handler that locked has returned (deleteLater), the activation that
// unlocks makes it again. The window may connect a tab bar to Onglets().
// Main thread only; the zone and the owner outlive the object.

#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "controller/acces/ControleAcces.h"

class QWidget;
class TGroupesDeTravail;
class TGroupeDeTravailKV;
class TObjetAffichage;
class TOnglets;
class TAffichageKV;
struct TClasseFiche;

// Makes a display's screen, ready to show, owned by `proprietaire`.
using TFabriqueEcran = std::function<QWidget*(QWidget* proprietaire)>;

class TNavigationControleur {
 public:
  TNavigationControleur(QWidget* zoneEcran, QWidget* proprietaire);
  ~TNavigationControleur();
  TNavigationControleur(const TNavigationControleur&) = delete;
  TNavigationControleur& operator=(const TNavigationControleur&) = delete;

  TControleAcces Acces;
  // The window's own lock and unlock displays (button picture, lock picture).
  std::function<void()> OnVerrouillage;
  std::function<void()> OnDeverrouillage;
  // The in-place edit test and the request to end it.
  std::function<bool()> EditionEnCours;
  std::function<void()> DemanderFinEdition;

  TGroupesDeTravail& GroupesDeTravail() const { return *FGroupes; }
  TGroupeDeTravailKV* GroupeDeTravail() const { return FGroupe; }
  TOnglets* Onglets() const;
  QWidget* EcranCourant() const { return FEcran.data(); }
  TAffichageKV* AffichageMontre() const { return FAffichageMontre; }

  // Activates the display of the tab with its parents; false when refused or nothing to do.
  bool AfficherAffichage(const QString& onglet, const QString& affichage, bool forcer);
  bool ReafficherAffichageCourant(bool forcer);

  // The maker of the screens of a display class (OngletsControleur.h); a
  // class without one shows an empty frame named after it. Looked up each
  // time a screen is made; an empty function removes the maker.
  void EnregistrerClasseEcran(const QString& classe, TFabriqueEcran fabrique);

 private:
  void Construire();
  TClasseFiche ClasseEcran(const QString& classe);
  // The query of every object of the tree.
  bool Autoriser(TObjetAffichage* objet);
  bool AccesOnglet(TObjetAffichage* onglet);
  void AffichageActive(TAffichageKV* affichage);
  void LibererEcran();
  std::map<QString, TFabriqueEcran> FFabriques;

  QWidget* FZoneEcran;
  QWidget* FProprietaire;
  std::unique_ptr<TGroupesDeTravail> FGroupes;
  TGroupeDeTravailKV* FGroupe = nullptr;
  QPointer<QWidget> FEcran;
  TAffichageKV* FAffichageMontre = nullptr;
};
