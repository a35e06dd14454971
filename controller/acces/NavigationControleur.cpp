/*
 * Builds the tree of group, tabs and displays from the constant tables and links it to the
 * window's screen area. Activation queries go to Autoriser, which consults Acces, and completed
 * activations go to AffichageActive, which makes the screen. FEcran and FAffichageMontre describe
 * the single screen shown; locking clears both, and the activation that unlocks fills them again.
 */
#include "controller/acces/NavigationControleur.h"

#include <QFrame>

#include "controller/acces/OngletsControleur.h"
#include "lists/navigation/GroupesDeTravail.h"

namespace {

// Every activation query of the window's tree comes here.
class TGroupesDeTravailControleur : public TGroupesDeTravail {
 public:
  std::function<void(TObjetAffichage* objet, bool& activer)> Requete;
  void OnQueryActivation(TObjetAffichage* objet, bool, bool& activer) override {
    if (Requete) Requete(objet, activer);
  }
};

// An identifier missing from the table gets the stricter answer: "PLANGS" gives false, "UTLS"
// gives true, and an unknown one also gives true.
bool AccesSuperviseurOnglet(const QString& id) {
  for (const TDescriptionOnglet& o : OngletsControleur)
    if (id == QString::fromLatin1(o.Identifiant)) return o.AccesSuperviseur;
  return true;
}

}  // namespace

TNavigationControleur::TNavigationControleur(QWidget* zoneEcran, QWidget* proprietaire)
    : FZoneEcran(zoneEcran), FProprietaire(proprietaire), FGroupes(std::make_unique<TGroupesDeTravailControleur>()) {
  // The query and the hooks are set before Construire makes objects and chooses the current ones.
  // They capture this, so a copied object would keep acting on the first one.
  static_cast<TGroupesDeTravailControleur&>(*FGroupes).Requete = [this](TObjetAffichage* objet, bool& activer) {
    activer = Autoriser(objet);
  };
  Acces.ReafficherAffichageCourant = [this](bool forcer) { return ReafficherAffichageCourant(forcer); };
  Acces.AfficherVerrouillage = [this] {
    // The screen is released first, so OnVerrouillage already finds EcranCourant() null.
    LibererEcran();
    if (OnVerrouillage) OnVerrouillage();
  };
  Acces.AfficherDeverrouillage = [this] {
    if (OnDeverrouillage) OnDeverrouillage();
  };
  Construire();
}

TNavigationControleur::~TNavigationControleur() {
  // If a Qt parent has already destroyed the screen, the QPointer is null and nothing is deleted
  // twice.
  if (FEcran) delete FEcran.data();
}

TOnglets* TNavigationControleur::Onglets() const { return FGroupe ? FGroupe->GetOnglets() : nullptr; }

void TNavigationControleur::Construire() {
  FGroupe = new TGroupeDeTravailKV(FGroupes.get(), QString::fromLatin1(IdGroupeControleur));
  for (const TDescriptionOnglet& o : OngletsControleur) {
    auto* onglet = new TBROnglet(FGroupe->GetOnglets(), QString::fromLatin1(o.Identifiant));
    onglet->Libelle = ChargerChaine(*o.Caption);
    // For "UTLS", which starts at 1 and has 3 displays, i runs over 1, 2 and 3: "LST_UTIL",
    // "LST_PRF_UTIL" and "AFF_UTL". The first of them becomes the tab's current display.
    for (int i = o.PremierAffichage; i < o.PremierAffichage + o.NombreAffichages; ++i) {
      const TDescriptionAffichage& d = AffichagesControleur[size_t(i)];
      auto* affichage = new TAffichageKV(onglet->GetAffichages(), QString::fromLatin1(d.Identifiant));
      affichage->Libelle = ChargerChaine(*d.Caption);
      affichage->Hint = ChargerChaine(*d.Hint);
      if (const TGraphique* image = onglet->GetImage(QString::fromLatin1(d.Image))) affichage->SetImage(*image);
      affichage->SetClasseFiche(ClasseEcran(QString::fromLatin1(d.ClasseFiche)));
      if (i == o.PremierAffichage) onglet->GetAffichages()->SetObjetAffichageCourant(affichage);
      affichage->OnActivation = [this, affichage](TObjetAffichage*, bool, bool) { AffichageActive(affichage); };
    }
  }
  if (TObjetAffichage* liste = Onglets()->GetItemFromID(QString::fromLatin1(IdOngletPlannings))) {
    FGroupe->GetOnglets()->SetObjetAffichageCourant(liste);
    // Searched among this tab's own children, because other tabs also have a display called
    // "LISTE".
    if (TObjetAffichage* affichage = liste->Enfants()->GetItemFromID(QStringLiteral("LISTE")))
      liste->Enfants()->SetObjetAffichageCourant(affichage);
  }
  // The group becomes current last, once its starting tab and display are chosen.
  FGroupes->SetObjetAffichageCourant(FGroupe);
}

void TNavigationControleur::EnregistrerClasseEcran(const QString& classe, TFabriqueEcran fabrique) {
  if (fabrique)
    FFabriques[classe] = std::move(fabrique);
  else
    FFabriques.erase(classe);
}

TClasseFiche TNavigationControleur::ClasseEcran(const QString& classe) {
  // The maker is looked up inside the lambda because the constructor runs Construire before the
  // window can register any maker.
  return {classe, [this, classe](QWidget* proprietaire) -> QWidget* {
            const auto trouve = FFabriques.find(classe);
            if (trouve != FFabriques.end()) return trouve->second(proprietaire);
            auto* cadre = new QFrame(proprietaire);
            cadre->setObjectName(classe);
            return cadre;
          }};
}

bool TNavigationControleur::Autoriser(TObjetAffichage* objet) {
  const bool onglet = dynamic_cast<TOnglet*>(objet) != nullptr;
  const bool affichage = dynamic_cast<TAffichage*>(objet) != nullptr;
  if (!onglet && !affichage) return true;
  // Tested before the access check, so an edit under way cannot lead to a login dialog. The
  // request is refused even if the edit ends at once; the activation has to be asked for again.
  if (EditionEnCours && EditionEnCours()) {
    if (DemanderFinEdition) DemanderFinEdition();
    return false;
  }
  if (onglet) return AccesOnglet(objet);
  // A display: while locked, what its tab answers.
  return !Acces.EstVerrouille() || AccesOnglet(objet->GetParent());
}

bool TNavigationControleur::AccesOnglet(TObjetAffichage* onglet) {
  if (!onglet) return false;
  return Acces.AccesOnglet(onglet->Actif(), AccesSuperviseurOnglet(onglet->ID()));
}

void TNavigationControleur::AffichageActive(TAffichageKV* affichage) {
  // Only the current display of the current tab shows its screen.
  if (!affichage->EstCourant() || !affichage->GetParent() || !affichage->GetParent()->EstCourant()) return;
  if (Acces.EstVerrouille()) return;
  // The same display keeps its live screen. If that screen has been destroyed, FEcran is null and
  // a new one is made.
  if (affichage == FAffichageMontre && FEcran) return;
  LibererEcran();
  FAffichageMontre = affichage;
  if (!affichage->ClasseFiche() || !FZoneEcran) return;
  QWidget* ecran = affichage->ClasseFiche()->Creer(FProprietaire);
  if (!ecran) return;
  ecran->setObjectName(affichage->ClasseFiche()->NomClasse);
  // Hidden before it changes parent so that it does not flash in the wrong place. setParent makes
  // the zone its Qt owner and leaves the widget hidden, so show() has to come after it.
  ecran->hide();
  ecran->setParent(FZoneEcran);
  ecran->setGeometry(0, 0, FZoneEcran->width(), FZoneEcran->height());
  ecran->show();
  FEcran = ecran;
}

void TNavigationControleur::LibererEcran() {
  FAffichageMontre = nullptr;
  if (QWidget* ecran = FEcran.data()) {
    // Cleared before hide(), so code that runs in reaction to the hiding no longer finds this
    // screen.
    FEcran = nullptr;
    ecran->hide();
    ecran->deleteLater();
  }
}

bool TNavigationControleur::AfficherAffichage(const QString& onglet, const QString& affichage, bool forcer) {
  TOnglets* onglets = Onglets();
  if (!onglets) return false;
  TObjetAffichage* courant = onglets->ObjetAffichageCourant();
  TObjetAffichage* affichageCourant = courant ? courant->Enfants()->ObjetAffichageCourant() : nullptr;
  // After a lock FEcran is null, so the current display is not taken as already shown and goes
  // through its activation and access query again.
  if (!forcer && courant && courant->ID() == onglet && affichageCourant && affichageCourant->ID() == affichage && FEcran)
    return false;
  TObjetAffichage* o = onglets->GetItemFromID(onglet);
  TObjetAffichage* a = o ? o->Enfants()->GetItemFromID(affichage) : nullptr;
  if (!a || !a->Activer(true, true)) return false;
  // The screen, also when the display was current already (after a lock).
  AffichageActive(static_cast<TAffichageKV*>(a));
  return true;
}

bool TNavigationControleur::ReafficherAffichageCourant(bool forcer) {
  TOnglets* onglets = Onglets();
  TObjetAffichage* courant = onglets ? onglets->ObjetAffichageCourant() : nullptr;
  TObjetAffichage* affichage = courant ? courant->Enfants()->ObjetAffichageCourant() : nullptr;
  return affichage && AfficherAffichage(courant->ID(), affichage->ID(), forcer);
}
