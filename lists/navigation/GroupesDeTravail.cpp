/*
 * Implements the tree of work groups, tabs and displays: finding nodes by identifier or address,
 * and deriving colours, pictures and activation queries from a node's place in the tree. Each
 * constructor first lets the base class join the given collection, then creates its children
 * collection with itself as owner; that owner link is how a tab finds its work group. Colours are
 * read from the work group at each call, so a change of set or of grey mode shows at the next
 * query. Pictures, by contrast, are built once and cached.
 */
#include "lists/navigation/GroupesDeTravail.h"

#include "controls/images/RessourcesImages.h"

namespace {

// Answers nullptr for an object that is its own root, so a detached tab or display counts as
// having no work group, as does one whose root is of another class.
TGroupeDeTravail* GroupeRacineNavigation(TObjetAffichage* objet) {
  TObjetAffichage* racine = objet->GetRacine();
  return racine == objet ? nullptr : dynamic_cast<TGroupeDeTravail*>(racine);
}

// The product's query: that of the work-groups collection holding the
// object's root work group, looked up when asked (the tree may have moved);
// the work group's own query when it is in no collection.
void BrancherQueryActivation(TObjetAffichage* objet) {
  // This runs once, from the constructors: an object with no root work group at that moment gets
  // no query here.
  TGroupeDeTravail* groupe = GroupeRacineNavigation(objet);
  if (!groupe) return;
  if (dynamic_cast<TGroupesDeTravail*>(groupe->Collection())) {
    // The handler holds a bare pointer to the object that stores it, so a copy must not outlive
    // that object. It searches for the root again at each call; when no work group or collection
    // is found, `activer` keeps the value it came with.
    objet->OnQueryActivation = [objet](TObjetAffichage* o, bool depuisInterface, bool& activer) {
      if (TGroupeDeTravail* g = GroupeRacineNavigation(objet))
        if (auto* groupes = dynamic_cast<TGroupesDeTravail*>(g->Collection()))
          groupes->OnQueryActivation(o, depuisInterface, activer);
    };
  } else {
    // Copies the group's handler as it is now; assigning another one to the group later does not
    // reach this object.
    objet->OnQueryActivation = groupe->OnQueryActivation;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Collections

void TGroupesDeTravail::SetGroupeDeTravailCourant(TGroupeDeTravail* groupe) { SetObjetAffichageCourant(groupe); }
void TOnglets::SetOngletCourant(TOnglet* onglet) { SetObjetAffichageCourant(onglet); }
void TAffichages::SetAffichageCourant(TAffichage* affichage) { SetObjetAffichageCourant(affichage); }

TOnglet* TGroupesDeTravail::Onglet(const QString& idGroupe, const QString& idOnglet) const {
  TGroupeDeTravail* groupe = GetItemFromID(idGroupe);
  return groupe ? groupe->GetOnglets()->GetItemFromID(idOnglet) : nullptr;
}

TAffichage* TGroupesDeTravail::Affichage(const QString& idGroupe, const QString& idOnglet,
                                         const QString& idAffichage) const {
  // Only the tab and display fall back to the current object; the group must be named. The current
  // tab or display may itself be nullptr, which is then the answer.
  TOnglet* onglet = nullptr;
  if (!idOnglet.isEmpty()) {
    onglet = Onglet(idGroupe, idOnglet);
  } else if (TGroupeDeTravail* groupe = GetItemFromID(idGroupe)) {
    onglet = groupe->GetOnglets()->OngletCourant();
  }
  if (!onglet) return nullptr;
  return idAffichage.isEmpty() ? onglet->GetAffichages()->AffichageCourant()
                               : onglet->GetAffichages()->GetItemFromID(idAffichage);
}

TOnglet* TGroupesDeTravail::OngletFromAdresse(const QString& adresse) const {
  const QStringList ids = SplitAdresse(adresse);
  // Identifiers after the second are ignored, so "G.T.D" answers the tab T.
  return ids.size() >= 2 ? Onglet(ids[0], ids[1]) : nullptr;
}

TAffichage* TGroupesDeTravail::AffichageFromAdresse(const QString& adresse) const {
  const QStringList ids = SplitAdresse(adresse);
  if (ids.isEmpty()) return nullptr;
  // The untyped lookup is called on purpose, since the walk goes through nodes of different
  // classes. The class is checked at the end: "G.T" stops on a tab and gives nullptr, and so does
  // "G.T.D.X", as a display without children ends the walk.
  TObjetAffichage* noeud = TCollectionAffichage::GetItemFromID(ids[0]);
  for (qsizetype i = 1; noeud && i < ids.size(); ++i)
    noeud = noeud->Enfants() ? noeud->Enfants()->GetItemFromID(ids[i]) : nullptr;
  return dynamic_cast<TAffichage*>(noeud);
}

QString TGroupesDeTravail::Adresse(const QString& idGroupe, const QString& idOnglet, const QString& idAffichage) {
  // A display identifier without a tab is dropped, because "G.D" would read back as the tab D of
  // group G.
  if (idOnglet.isEmpty()) return idGroupe;
  QString adresse = FabriqueAdresse(idGroupe, idOnglet);
  if (!idAffichage.isEmpty()) adresse = FabriqueAdresse(adresse, idAffichage);
  return adresse;
}

// ---------------------------------------------------------------------------
// TGroupeDeTravail

TGroupeDeTravail::TGroupeDeTravail(const QString& id) : TGroupeDeTravail(nullptr, id) {}

TGroupeDeTravail::TGroupeDeTravail(TCollectionAffichage* collection, const QString& id)
    : TObjetAffichage(collection, id) {
  SetEnfants(std::make_unique<TOnglets>(this));
}

// The unchecked cast relies on the constructor having set a TOnglets; a derived class that passes
// another kind of collection to SetEnfants would break it.
TOnglets* TGroupeDeTravail::GetOnglets() const { return static_cast<TOnglets*>(Enfants()); }

TColor TGroupeDeTravail::GetCouleurContour() const {
  TJeuxCouleurs jeu;
  // Goes through the virtual getter rather than the stored set, so that a derived group can
  // substitute its own colours, as the grey mode does.
  GetJeuxCouleurs(jeu);
  return jeu.CouleurMoyen1;
}
TColor TGroupeDeTravail::GetCouleurMoyenne() const { return GetCouleurContour(); }
TColor TGroupeDeTravail::GetCouleurFoncee() const {
  TJeuxCouleurs jeu;
  GetJeuxCouleurs(jeu);
  return jeu.CouleurFoncee;
}
TColor TGroupeDeTravail::GetCouleurClaire() const {
  TJeuxCouleurs jeu;
  GetJeuxCouleurs(jeu);
  return jeu.CouleurLight;
}

// ---------------------------------------------------------------------------
// TOnglet

TOnglet::TOnglet(const QString& id) : TOnglet(nullptr, id) {}

TOnglet::TOnglet(TCollectionAffichage* collection, const QString& id) : TObjetAffichage(collection, id) {
  SetEnfants(std::make_unique<TAffichages>(this));
}

TAffichages* TOnglet::GetAffichages() const { return static_cast<TAffichages*>(Enfants()); }

TGroupeDeTravail* TOnglet::GetGroupeDeTravail() const {
  // The owner is nullptr for a top collection, and the cast then gives nullptr too.
  return Collection() ? dynamic_cast<TGroupeDeTravail*>(Collection()->Owner()) : nullptr;
}

namespace {
// The empty result lets each colour getter choose its own fallback: 0 for the outline, the base
// class colour for the others.
std::optional<TJeuxCouleurs> JeuDuGroupeOnglet(const TOnglet& onglet) {
  TGroupeDeTravail* groupe = onglet.GetGroupeDeTravail();
  if (!groupe) return std::nullopt;
  TJeuxCouleurs jeu;
  groupe->GetJeuxCouleurs(jeu);
  return jeu;
}
}  // namespace

TColor TOnglet::GetCouleurContour() const {
  const auto jeu = JeuDuGroupeOnglet(*this);
  return jeu ? jeu->CouleurSombre : 0;
}
TColor TOnglet::GetCouleurMoyenne() const {
  const auto jeu = JeuDuGroupeOnglet(*this);
  return jeu ? jeu->CouleurMoyen1 : TObjetAffichage::GetCouleurMoyenne();
}
TColor TOnglet::GetCouleurFoncee() const {
  const auto jeu = JeuDuGroupeOnglet(*this);
  return jeu ? jeu->CouleurFoncee : TObjetAffichage::GetCouleurFoncee();
}
TColor TOnglet::GetCouleurClaire() const {
  const auto jeu = JeuDuGroupeOnglet(*this);
  return jeu ? jeu->CouleurLight : TObjetAffichage::GetCouleurClaire();
}

// ---------------------------------------------------------------------------
// TAffichage

TAffichage::TAffichage(const QString& id) : TAffichage(nullptr, id, true) {}
TAffichage::TAffichage(TCollectionAffichage* collection, const QString& id) : TAffichage(collection, id, true) {}

TAffichage::TAffichage(TCollectionAffichage* collection, const QString& id, bool possedeImage)
    : TObjetAffichage(collection, id), PossedeImage(possedeImage) {
  if (PossedeImage) Image.emplace(TClasseGraphique::Png);
}

TColor TAffichage::GetCouleurContour() const {
  // GetRacine is not const, hence the cast; nothing is modified through it here.
  auto* moi = const_cast<TAffichage*>(this);
  TGroupeDeTravail* groupe = GroupeRacineNavigation(moi);
  return groupe ? groupe->GetCouleurContour() : 0;
}

const TGraphique* TAffichage::GetImage() {
  // The returned pointer refers to the icon stored in this display, so it must not be used after
  // the display is destroyed.
  if (FIcone) return &*FIcone;
  if (!Image) return nullptr;
  TGraphique bande(TClasseGraphique::Bitmap);
  Image->InitTransparentBitmap(bande, CouleurTransparente);
  const int h = bande.Height();
  TGraphique icone(TClasseGraphique::Bitmap);
  icone.SetTransparentColor(CouleurTransparente);
  icone.SetSize(h, h);
  if (h > 0) {
    const QImage& source = bande.Image();
    QImage& cible = icone.ImageModifiable();
    // A strip 16 high gives the columns 48 to 63. The width test keeps the reads inside a shorter
    // strip: with a width of 56, only the first 8 columns of the icon are written.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < h && 3 * h + x < source.width(); ++x) cible.setPixel(x, y, source.pixel(3 * h + x, y));
  }
  icone.SetTransparent(Transparent);
  icone.SetTransparentColor(CouleurTransparente);
  FIcone = std::move(icone);
  return &*FIcone;
}

void TAffichage::SetImage(const TGraphique& image) {
  Image = image;
  PossedeImage = false;
}

// ---------------------------------------------------------------------------
// Product level

TBROnglet::TBROnglet(const QString& id) : TBROnglet(nullptr, id) {}

TBROnglet::TBROnglet(TCollectionAffichage* collection, const QString& id) : TOnglet(collection, id) {
  // Must follow the base constructor, which joins the collection: before that the root work group
  // could not be reached.
  BrancherQueryActivation(this);
}

const TGraphique* TBROnglet::GetImage(const QString& nomRessource) {
  // The pictures are held by pointer and no entry is removed here, so an answered picture stays
  // valid while later ones are loaded, as long as the tab lives.
  auto it = FCacheImages.find(nomRessource);
  if (it == FCacheImages.end())
    it = FCacheImages
             .emplace(nomRessource,
                      std::make_unique<TGraphique>(ChargerGraphiqueRessource(TClasseGraphique::Png, nomRessource)))
             .first;
  return it->second.get();
}

TBRGroupeDeTravail::TBRGroupeDeTravail(const QString& id) : TGroupeDeTravail(id) {}
TBRGroupeDeTravail::TBRGroupeDeTravail(TCollectionAffichage* collection, const QString& id)
    : TGroupeDeTravail(collection, id) {}

bool TBRGroupeDeTravail::EnGris() const {
  auto* groupes = dynamic_cast<TGroupesDeTravail*>(Collection());
  // A group outside any work-groups collection is never grey, since the cast of a null collection
  // gives nullptr.
  return groupes && groupes->AffichageEnGris();
}

void TBRGroupeDeTravail::GetJeuxCouleurs(TJeuxCouleurs& jeu) const {
  if (EnGris())
    jeu = JeuCouleursSouris();
  else
    TGroupeDeTravail::GetJeuxCouleurs(jeu);
}

void TBRGroupeDeTravail::SetJeuCouleurs(const TJeuxCouleurs& jeu) {
  // A set given during grey mode is lost, not deferred: leaving grey mode brings back the set
  // stored before it.
  if (!EnGris()) TGroupeDeTravail::SetJeuCouleurs(jeu);
}

TBRAffichage::TBRAffichage(const QString& id) : TBRAffichage(nullptr, id) {}

TBRAffichage::TBRAffichage(TCollectionAffichage* collection, const QString& id)
    : TAffichageCommun(collection, id, false) {
  BrancherQueryActivation(this);
}

QWidget* TBRAffichage::CreerFiche(QWidget* owner, const TClasseFiche* classe) {
  // Creer is tested as well because calling an empty std::function throws.
  return classe && classe->Creer ? classe->Creer(owner) : nullptr;
}
