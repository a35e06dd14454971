#pragma once
// The navigation tree of the main window: ordered collections of display
// objects (work groups, tabs, displays), each object with an identifier
// unique in its collection, captions, Visible/Actif flags and an optional
// collection of children.
//
// Ownership: a collection owns its objects (Ajouter/Inserer take it, the
// destructor frees them through Liberer); Supprimer hands the object back to
// the caller. An object owns its children collection. A refused Ajouter
// (-1) leaves the object with the caller.
//
// Addresses name a node by its identifiers joined by "." ("G.T.D").
// Nothing here raises except Inserer past the count; lookups answer nullptr.
// Main thread only; no Qt event loop needed.

#include <QFlags>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/images/Graphique.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/ExceptionsTranstypage.h"
#include "foundation/noyau/ObjetInterfacable.h"

RESOURCESTRING(Navigation_RS_IndexHorsLimites, "Index de liste hors limites (%d)");
RESOURCESTRING(Navigation_RS_TranstypageInvalide, "Transtypage incorrect");

// A typed lookup that meets an object of another class raises EInvalidCast.

inline constexpr TColor clBtnFaceNavigation = 0xF0F0F0;
inline constexpr TColor clHighlightNavigation = 0xD77800;

enum class TypeChangementUpdateCollectionAffichage : uint8_t {
  CUCA_Structure = 0x1,  // the visibility or activity of an object changed
  CUCA_Libelles = 0x2,   // a caption changed
};
Q_DECLARE_FLAGS(TypeChangementsUpdateCollectionAffichage, TypeChangementUpdateCollectionAffichage)
Q_DECLARE_OPERATORS_FOR_FLAGS(TypeChangementsUpdateCollectionAffichage)

// What an OnUpdate handler may change: the flags to give the object, and
// Forcer to report a structure change even when they stay.
struct TEtatObjetAffichage {
  bool Visible = true;
  bool Actif = true;
  bool Forcer = false;
};

class TCollectionAffichage;
class TObjetAffichage;

using TEvenementUpdateAffichage = std::function<void(void* contexte, TObjetAffichage* objet, TEtatObjetAffichage& etat)>;
using TEvenementActivationAffichage = std::function<void(TObjetAffichage* objet, bool depuisInterface, bool estCible)>;
using TEvenementQueryActivationAffichage =
    std::function<void(TObjetAffichage* objet, bool depuisInterface, bool& activer)>;
using TEvenementDesactivationAffichage = std::function<void(TObjetAffichage* objet, bool depuisInterface)>;

// Appends to `liste` the pieces of `texte` between separators: runs of the
// separator count as one, leading and trailing ones give no piece.
void DecouperChaine(const QString& texte, QChar separateur, QStringList& liste);

class TCollectionAffichage {
 public:
  // `owner`: the object whose children the collection holds, nullptr for a top collection.
  explicit TCollectionAffichage(TObjetAffichage* owner = nullptr);
  virtual ~TCollectionAffichage();
  TCollectionAffichage(const TCollectionAffichage&) = delete;
  TCollectionAffichage& operator=(const TCollectionAffichage&) = delete;

  TObjetAffichage* Owner() const { return FOwner; }

  // -1 (and nothing changes) when an object of the same ID (any case) is there; else its index.
  int Ajouter(TObjetAffichage* objet);
  // The same refusal; else inserts at `index` and answers it. EListError past the count.
  int Inserer(TObjetAffichage* objet, uint32_t index);
  // Takes the object out (not freed; the current object is cleared if it was
  // that one) and answers the new count.
  uint32_t Supprimer(TObjetAffichage* objet);

  TObjetAffichage* GetItemFromIndex(int index) const;
  TObjetAffichage* GetItemFromID(const QString& id) const;
  int IndexOf(const TObjetAffichage* objet) const;
  int Nombre() const { return int(FList.size()); }
  int NombreVisibles() const;

  TObjetAffichage* ObjetAffichageCourant() const { return FObjetAffichageCourant; }
  // Stores the value, no event.
  void SetObjetAffichageCourant(TObjetAffichage* objet) { FObjetAffichageCourant = objet; }

  // "%s%s%s" of adresse, "." and id (the dot also after an empty address).
  static QString FabriqueAdresse(const QString& adresse, const QString& id);
  // The identifiers of the address; empty (no list) for an empty address.
  static QStringList SplitAdresse(const QString& adresse);
  static bool IDValide(const QString& id) { return !id.contains(QLatin1Char('.')); }

  void Update(void* contexte, TypeChangementsUpdateCollectionAffichage& changements);

 protected:
  // The item as `T`; EInvalidCast for an object of another class.
  template <class T>
  static T* Typer(TObjetAffichage* objet);

 private:
  TObjetAffichage* FObjetAffichageCourant = nullptr;
  std::vector<TObjetAffichage*> FList;  // owned
  TObjetAffichage* FOwner;
};

// Writes a flag and nothing else.
class TSetupObjetAffichage {
 public:
  TSetupObjetAffichage() = delete;
  static void SetActif(TObjetAffichage* objet, bool actif);
  static void SetVisible(TObjetAffichage* objet, bool visible);
};

class TObjetAffichage : public TObjetInterfacable {
 public:
  explicit TObjetAffichage(const QString& id);
  // Added to `collection` with Ajouter when given; a refused duplicate stays outside any collection.
  TObjetAffichage(TCollectionAffichage* collection, const QString& id);
  ~TObjetAffichage() override;

  TCollectionAffichage* Collection() const { return FCollection; }
  const QString& ID() const { return FID; }
  QString Libelle;
  // Shown when the captions do not fit; empty means Libelle.
  QString LibelleCourt;
  QString Hint;
  bool Visible() const { return FVisible; }
  bool Actif() const { return FActif; }
  // nullptr for a leaf.
  TCollectionAffichage* Enfants() const { return FEnfants.get(); }

  TEvenementUpdateAffichage OnUpdate;
  TEvenementActivationAffichage OnActivation;
  TEvenementQueryActivationAffichage OnQueryActivation;
  TEvenementDesactivationAffichage OnDesactivation;

  virtual TColor GetCouleurContour() const = 0;
  virtual TColor GetCouleurMoyenne() const { return clBtnFaceNavigation; }
  virtual TColor GetCouleurFoncee() const { return clHighlightNavigation; }
  virtual TColor GetCouleurClaire() const { return 0; }
  // The display's picture; nullptr by default.
  virtual const TGraphique* GetImage() { return nullptr; }

  // Index in the collection, -1 without one.
  int GetPosition() const;
  // The index among the visible objects (the invisible ones before it not counted), -1 without collection.
  int GetPositionVisible() const;
  bool EstCourant() const;
  TObjetAffichage* GetParent() const;
  TObjetAffichage* GetRacine();
  // The ancestor whose parent is the root; nullptr without parent.
  TObjetAffichage* GetAncetreSousRacine();

  // Asks every OnQueryActivation of the chain (the current descendants, the
  // object, its ancestors with `avecParents`), outermost first; a refusal
  // changes nothing and answers false. Then makes each one current in its
  // collection, outermost first, deactivating the former current object.
  bool Activer(bool avecParents, bool depuisInterface);
  // OnDesactivation, then down the chain of current objects.
  void Desactiver(bool depuisInterface);
  // The next object to make current when this one becomes unavailable.
  TObjetAffichage* GetSuivantDisponible(bool dansCollection);

 protected:
  // Each level creates its children collection in its constructor.
  void SetEnfants(std::unique_ptr<TCollectionAffichage> enfants) { FEnfants = std::move(enfants); }

 private:
  friend class TCollectionAffichage;
  friend class TSetupObjetAffichage;

  TCollectionAffichage* FCollection = nullptr;
  QString FID;
  bool FVisible = true;
  bool FActif = true;
  std::unique_ptr<TCollectionAffichage> FEnfants;
};

template <class T>
T* TCollectionAffichage::Typer(TObjetAffichage* objet) {
  if (!objet) return nullptr;
  T* type = dynamic_cast<T*>(objet);
  if (!type) throw EInvalidCast(ChargerChaine(Navigation_RS_TranstypageInvalide));
  return type;
}
