/*
 * Keeps a tree of display objects: a collection holds objects, each object points back to its
 * collection, and the collection's owner is their parent. Update walks down the tree, lets
 * handlers change labels and states, and reports what changed. Activer asks the objects on a path
 * for consent and then makes each one current in its collection. FList and FCollection must agree,
 * so objects join through Ajouter or Inserer and leave through Supprimer or the collection's
 * destructor.
 */
#include "lists/navigation/CollectionAffichage.h"

#include <algorithm>

#include "foundation/dates/Format.h"

// Adds to `liste` without clearing it first. Empty parts are dropped.
void DecouperChaine(const QString& texte, QChar separateur, QStringList& liste) {
  liste.append(texte.split(separateur, Qt::SkipEmptyParts));
}

// ---------------------------------------------------------------------------
// TCollectionAffichage

TCollectionAffichage::TCollectionAffichage(TObjetAffichage* owner) : FOwner(owner) {}

TCollectionAffichage::~TCollectionAffichage() {
  FObjetAffichageCourant = nullptr;
  std::vector<TObjetAffichage*> objets;
  // The list is emptied and each back pointer cleared before Liberer, so an object destroyed there
  // does not call Supprimer on a collection that is itself going away.
  objets.swap(FList);
  for (TObjetAffichage* objet : objets) {
    objet->FCollection = nullptr;
    objet->Liberer();
  }
}

int TCollectionAffichage::Ajouter(TObjetAffichage* objet) {
  // IDs are unique within a collection, ignoring case: "Menu" is refused when "MENU" is there. A
  // refused object's FCollection is left as it was.
  if (!objet || GetItemFromID(objet->ID())) return -1;
  FList.push_back(objet);
  objet->FCollection = this;
  return int(FList.size()) - 1;
}

int TCollectionAffichage::Inserer(TObjetAffichage* objet, uint32_t index) {
  if (!objet || GetItemFromID(objet->ID())) return -1;
  // An index equal to the size is allowed and appends. The duplicate test comes first, so a known
  // ID gives -1 even with an index out of range.
  if (index > FList.size()) throw EListError(Format(ChargerChaine(Navigation_RS_IndexHorsLimites), {qint64(index)}));
  FList.insert(FList.begin() + index, objet);
  objet->FCollection = this;
  return int(index);
}

// Takes the object out without freeing it and returns how many remain. An unknown object changes
// nothing.
uint32_t TCollectionAffichage::Supprimer(TObjetAffichage* objet) {
  auto it = std::find(FList.begin(), FList.end(), objet);
  if (it != FList.end()) {
    FList.erase(it);
    objet->FCollection = nullptr;
    // Otherwise the collection would go on pointing at an object it no longer holds.
    if (FObjetAffichageCourant == objet) FObjetAffichageCourant = nullptr;
  }
  return uint32_t(FList.size());
}

TObjetAffichage* TCollectionAffichage::GetItemFromIndex(int index) const {
  // The cast turns a negative index into a very large number, so one test covers both ends.
  if (uint32_t(index) >= FList.size()) return nullptr;
  return FList[size_t(index)];
}

TObjetAffichage* TCollectionAffichage::GetItemFromID(const QString& id) const {
  for (TObjetAffichage* objet : FList)
    if (objet->ID().compare(id, Qt::CaseInsensitive) == 0) return objet;
  return nullptr;
}

int TCollectionAffichage::IndexOf(const TObjetAffichage* objet) const {
  auto it = std::find(FList.begin(), FList.end(), objet);
  return it == FList.end() ? -1 : int(it - FList.begin());
}

int TCollectionAffichage::NombreVisibles() const {
  return int(std::count_if(FList.begin(), FList.end(), [](const TObjetAffichage* o) { return o->Visible(); }));
}

QString TCollectionAffichage::FabriqueAdresse(const QString& adresse, const QString& id) {
  return adresse + QLatin1Char('.') + id;
}

// Undoes FabriqueAdresse. Empty parts vanish: "a..b" gives "a" and "b".
QStringList TCollectionAffichage::SplitAdresse(const QString& adresse) {
  QStringList liste;
  if (!adresse.isEmpty()) DecouperChaine(adresse, QLatin1Char('.'), liste);
  return liste;
}

// For each object: run its handler, update its children, then store the new state. The current
// object is looked at only after the loop, when all states are settled.
void TCollectionAffichage::Update(void* contexte, TypeChangementsUpdateCollectionAffichage& changements) {
  changements = {};
  // A handler may add or remove objects: walk a copy of the list.
  const std::vector<TObjetAffichage*> objets = FList;
  for (TObjetAffichage* objet : objets) {
    const bool ancienVisible = objet->Visible();
    const bool ancienActif = objet->Actif();
    const QString ancienLibelle = objet->Libelle;
    const QString ancienLibelleCourt = objet->LibelleCourt;
    const QString ancienHint = objet->Hint;

    // Visibility starts at true on each pass, so a handler that wants its object hidden must say
    // so each time. The active state carries over from the last pass.
    TEtatObjetAffichage etat{true, objet->Actif(), false};
    if (objet->OnUpdate) objet->OnUpdate(contexte, objet, etat);
    // The labels are compared with their old values, so a handler can change them without
    // reporting it.
    if (objet->Libelle != ancienLibelle || objet->LibelleCourt != ancienLibelleCourt || objet->Hint != ancienHint)
      changements |= TypeChangementUpdateCollectionAffichage::CUCA_Libelles;

    TCollectionAffichage* enfants = objet->Enfants();
    // The children of a hidden or inactive object are not updated and keep their last state.
    if (enfants && etat.Visible && etat.Actif && enfants->Nombre() > 0) {
      // Update clears its result on entry, so passing `changements` itself would lose what was
      // gathered so far.
      TypeChangementsUpdateCollectionAffichage changementsEnfants;
      enfants->Update(contexte, changementsEnfants);
      changements |= changementsEnfants;
      // An object with children shows only while at least one of them is visible, whatever its
      // handler asked.
      etat.Visible = enfants->NombreVisibles() > 0;
    }

    // Forcer reports a structure change even when both states are as before.
    if (etat.Visible != ancienVisible || etat.Actif != ancienActif || etat.Forcer) {
      changements |= TypeChangementUpdateCollectionAffichage::CUCA_Structure;
      TSetupObjetAffichage::SetVisible(objet, etat.Visible);
      TSetupObjetAffichage::SetActif(objet, etat.Actif);
    }
  }

  TObjetAffichage* courant = FObjetAffichageCourant;
  if (changements.testFlag(TypeChangementUpdateCollectionAffichage::CUCA_Structure) && courant &&
      (!courant->Visible() || !courant->Actif())) {
    // With no other object available, the current one stays, although it is hidden or inactive. No
    // activation handler runs here.
    if (TObjetAffichage* suivant = courant->GetSuivantDisponible(true)) FObjetAffichageCourant = suivant;
  }
}

// ---------------------------------------------------------------------------
// TSetupObjetAffichage

void TSetupObjetAffichage::SetActif(TObjetAffichage* objet, bool actif) { objet->FActif = actif; }
// Writes the field directly: no handler runs and no new current object is chosen.
void TSetupObjetAffichage::SetVisible(TObjetAffichage* objet, bool visible) { objet->FVisible = visible; }

// ---------------------------------------------------------------------------
// TObjetAffichage

TObjetAffichage::TObjetAffichage(const QString& id) : TObjetInterfacable(false), FID(id) {}

TObjetAffichage::TObjetAffichage(TCollectionAffichage* collection, const QString& id) : TObjetAffichage(id) {
  // If the collection refuses the ID, the object exists without a collection.
  if (collection) collection->Ajouter(this);
}

TObjetAffichage::~TObjetAffichage() {
  // Leaving the collection here keeps its list free of pointers to destroyed objects.
  if (FCollection) FCollection->Supprimer(this);
}

int TObjetAffichage::GetPosition() const { return FCollection ? FCollection->IndexOf(this) : -1; }

// At position 3 with one hidden object before it, the result is 2. The object's own visibility is
// not looked at.
int TObjetAffichage::GetPositionVisible() const {
  if (!FCollection) return -1;
  const int position = GetPosition();
  int invisibles = 0;
  for (int i = 0; i < position; ++i)
    if (!FCollection->GetItemFromIndex(i)->Visible()) ++invisibles;
  return position - invisibles;
}

bool TObjetAffichage::EstCourant() const { return FCollection && FCollection->ObjetAffichageCourant() == this; }

TObjetAffichage* TObjetAffichage::GetParent() const { return FCollection ? FCollection->Owner() : nullptr; }

TObjetAffichage* TObjetAffichage::GetRacine() {
  TObjetAffichage* objet = this;
  while (TObjetAffichage* parent = objet->GetParent()) objet = parent;
  return objet;
}

// On a path root, A, B, both A and B give A, and the root gives nullptr.
TObjetAffichage* TObjetAffichage::GetAncetreSousRacine() {
  TObjetAffichage* objet = this;
  TObjetAffichage* parent = objet->GetParent();
  if (!parent) return nullptr;
  while (TObjetAffichage* grandParent = parent->GetParent()) {
    objet = parent;
    parent = grandParent;
  }
  return objet;
}

// Works in two passes over the chain, both from the topmost object down. All consents are gathered
// before anything changes, so a refusal leaves the current objects as they were.
bool TObjetAffichage::Activer(bool avecParents, bool depuisInterface) {
  // The chain, deepest current descendant first, then this object, then its ancestors nearest first.
  std::vector<TObjetAffichage*> chaine;
  for (TObjetAffichage* o = this; o->Enfants() && o->Enfants()->ObjetAffichageCourant();)
    chaine.insert(chaine.begin(), o = o->Enfants()->ObjetAffichageCourant());
  chaine.push_back(this);
  if (avecParents)
    for (TObjetAffichage* p = GetParent(); p; p = p->GetParent()) chaine.push_back(p);

  for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
    if (!(*it)->OnQueryActivation) continue;
    bool activer = true;
    (*it)->OnQueryActivation(*it, depuisInterface, activer);
    if (!activer) return false;
  }

  for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
    TObjetAffichage* element = *it;
    TCollectionAffichage* collection = element->Collection();
    // An object outside any collection, such as a root, can refuse but cannot be made current.
    if (!collection) continue;
    if (TObjetAffichage* ancien = collection->ObjetAffichageCourant()) ancien->Desactiver(depuisInterface);
    collection->SetObjetAffichageCourant(element);
    // The last argument tells the handler whether this object was the one asked for, or was only
    // taken along as an ancestor or descendant.
    if (element->OnActivation) element->OnActivation(element, depuisInterface, element == this);
  }
  return true;
}

// Goes from this object down its current descendants. The current marks stay, so a later Activer
// finds its way back to the same descendant.
void TObjetAffichage::Desactiver(bool depuisInterface) {
  if (OnDesactivation) OnDesactivation(this, depuisInterface);
  if (FEnfants)
    if (TObjetAffichage* courant = FEnfants->ObjetAffichageCourant()) courant->Desactiver(depuisInterface);
}

// Takes the first available object from the start of the collection, not the one after this: from
// B in A, B, C it gives A if A is visible and active.
TObjetAffichage* TObjetAffichage::GetSuivantDisponible(bool dansCollection) {
  auto premierDisponible = [this]() -> TObjetAffichage* {
    if (!FCollection) return nullptr;
    for (int i = 0; i < FCollection->Nombre(); ++i) {
      TObjetAffichage* o = FCollection->GetItemFromIndex(i);
      if (o != this && o->Actif() && o->Visible()) return o;
    }
    return nullptr;
  };
  TObjetAffichage* parent = GetParent();
  if (!parent || dansCollection) return premierDisponible();
  // Siblings count only under an available parent; otherwise the search climbs a level and looks
  // beside the parent. At the top the result may be nullptr.
  if (parent->Visible() && parent->Actif())
    if (TObjetAffichage* frere = premierDisponible()) return frere;
  return parent->GetSuivantDisponible(false);
}
