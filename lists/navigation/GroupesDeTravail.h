#pragma once
// The three levels of the navigation tree: work groups (each with its
// colour set) holding tabs holding displays, and the product's classes over
// them. Each level creates the collection of the next one, owned by itself.
//
// Colours: a work group answers from its colour set; a tab from its work
// group's set; a display's outline from its root work group. While the
// work-groups collection shows in grey, a product work group answers the
// "Souris" set and ignores the set it is given.
//
// The product's tabs and displays ask the activation query of the
// work-groups collection that holds their work group (or, with none, the
// work group's own query). Main thread only.

#include <QString>
#include <array>
#include <map>
#include <memory>
#include <optional>

#include "controls/couleurs/JeuxCouleurs.h"
#include "foundation/noyau/Interface.h"
#include "lists/navigation/CollectionAffichage.h"

class QWidget;
class TGroupeDeTravail;
class TOnglet;
class TAffichage;

// A collection whose lookups answer its item class (EInvalidCast for another one).
template <class T>
class TCollectionAffichageDe : public TCollectionAffichage {
 public:
  using TCollectionAffichage::TCollectionAffichage;
  T* GetItemFromIndex(int index) const { return Typer<T>(TCollectionAffichage::GetItemFromIndex(index)); }
  T* GetItemFromID(const QString& id) const { return Typer<T>(TCollectionAffichage::GetItemFromID(id)); }

 protected:
  T* Courant() const { return Typer<T>(ObjetAffichageCourant()); }
};

class TGroupesDeTravail : public TCollectionAffichageDe<TGroupeDeTravail> {
 public:
  TGroupesDeTravail() = default;

  TGroupeDeTravail* GroupeDeTravailCourant() const { return Courant(); }
  void SetGroupeDeTravailCourant(TGroupeDeTravail* groupe);

  bool AffichageEnGris() const { return FAffichageEnGris; }
  void SetAffichageEnGris(bool valeur) { FAffichageEnGris = valeur; }

  // The tab of that group; nullptr when the group is absent.
  TOnglet* Onglet(const QString& idGroupe, const QString& idOnglet) const;
  // An empty tab ID means the group's current tab, an empty display ID the tab's current display.
  TAffichage* Affichage(const QString& idGroupe, const QString& idOnglet, const QString& idAffichage) const;
  // "G.T[...]": the tab T of group G; nullptr with fewer than two identifiers.
  TOnglet* OngletFromAdresse(const QString& adresse) const;
  // The display the address names; nullptr when it names no display.
  TAffichage* AffichageFromAdresse(const QString& adresse) const;
  // "G", "G.T" or "G.T.D" (G alone when the tab is empty).
  static QString Adresse(const QString& idGroupe, const QString& idOnglet, const QString& idAffichage);

  // The activation query of the product's tabs and displays.
  virtual void OnQueryActivation(TObjetAffichage* objet, bool depuisInterface, bool& activer) = 0;

 private:
  bool FAffichageEnGris = false;
};

class TOnglets : public TCollectionAffichageDe<TOnglet> {
 public:
  using TCollectionAffichageDe::TCollectionAffichageDe;
  TOnglet* OngletCourant() const { return Courant(); }
  void SetOngletCourant(TOnglet* onglet);
};

class TAffichages : public TCollectionAffichageDe<TAffichage> {
 public:
  using TCollectionAffichageDe::TCollectionAffichageDe;
  TAffichage* AffichageCourant() const { return Courant(); }
  void SetAffichageCourant(TAffichage* affichage);
};

class TGroupeDeTravail : public TObjetAffichage {
 public:
  explicit TGroupeDeTravail(const QString& id);
  TGroupeDeTravail(TCollectionAffichage* collection, const QString& id);

  TOnglets* GetOnglets() const;

  virtual void GetJeuxCouleurs(TJeuxCouleurs& jeu) const { jeu = FJeuxCouleurs; }
  virtual void SetJeuCouleurs(const TJeuxCouleurs& jeu) { FJeuxCouleurs = jeu; }

  TColor GetCouleurContour() const override;
  TColor GetCouleurMoyenne() const override;
  TColor GetCouleurFoncee() const override;
  TColor GetCouleurClaire() const override;

 private:
  TJeuxCouleurs FJeuxCouleurs;
};

class TOnglet : public TObjetAffichage {
 public:
  explicit TOnglet(const QString& id);
  TOnglet(TCollectionAffichage* collection, const QString& id);

  TAffichages* GetAffichages() const;
  // The owner of its collection; nullptr outside a work group.
  TGroupeDeTravail* GetGroupeDeTravail() const;

  TColor GetCouleurContour() const override;
  TColor GetCouleurMoyenne() const override;
  TColor GetCouleurFoncee() const override;
  TColor GetCouleurClaire() const override;
};

class TAffichage : public TObjetAffichage {
 public:
  explicit TAffichage(const QString& id);
  TAffichage(TCollectionAffichage* collection, const QString& id);

  // The picture strip; none for a display that takes its picture from elsewhere.
  std::optional<TGraphique> Image;
  // The display made its picture itself.
  bool PossedeImage = true;
  bool Transparent = true;
  TColor CouleurTransparente = clFuchsia;
  int Valeur1 = 0;
  int Valeur2 = 0;

  TColor GetCouleurContour() const override;
  // The fourth h × h frame of the strip (h its height), built on the first call and kept.
  const TGraphique* GetImage() override;
  // Keeps the picture (shared, not copied) in place of the former one.
  void SetImage(const TGraphique& image);

 protected:
  // `possedeImage`: the display starts with an empty picture strip of its own.
  TAffichage(TCollectionAffichage* collection, const QString& id, bool possedeImage);

 private:
  std::optional<TGraphique> FIcone;
};

// Product level.

// A tab with a cache of the pictures of its displays.
class TBROnglet : public TOnglet {
 public:
  explicit TBROnglet(const QString& id);
  TBROnglet(TCollectionAffichage* collection, const QString& id);

  using TObjetAffichage::GetImage;
  // The PNG picture of that resource name, loaded on the first call and cached.
  const TGraphique* GetImage(const QString& nomRessource);
  int NombreImagesEnCache() const { return int(FCacheImages.size()); }

 private:
  std::map<QString, std::unique_ptr<TGraphique>> FCacheImages;
};

class TBRGroupeDeTravail : public TGroupeDeTravail {
 public:
  explicit TBRGroupeDeTravail(const QString& id);
  TBRGroupeDeTravail(TCollectionAffichage* collection, const QString& id);

  void GetJeuxCouleurs(TJeuxCouleurs& jeu) const override;
  void SetJeuCouleurs(const TJeuxCouleurs& jeu) override;

 private:
  bool EnGris() const;
};

class TGroupeDeTravailKV : public TBRGroupeDeTravail {
 public:
  using TBRGroupeDeTravail::TBRGroupeDeTravail;
};

class TAffichageCommun : public TAffichage {
 public:
  using TAffichage::TAffichage;
};

// A screen's state as the main window keeps it; the model only resets it.
struct TEtatEcranAffichage {
  int Valeur = 0;
  std::array<uint8_t, 17> Bloc{};
  bool Drapeau1 = true;
  bool Drapeau2 = true;
  bool Drapeau3 = false;
};

// The class of the screen a display shows, and how to make one.
struct TClasseFiche {
  QString NomClasse;
  std::function<QWidget*(QWidget* owner)> Creer;
};

// A display that shows a screen; its picture comes from its tab's cache.
class TBRAffichage : public TAffichageCommun {
 public:
  explicit TBRAffichage(const QString& id);
  TBRAffichage(TCollectionAffichage* collection, const QString& id);

  TEtatEcranAffichage EtatEcran;

  // A new screen of that class owned by `owner`; nullptr without a class.
  virtual QWidget* CreerFiche(QWidget* owner, const TClasseFiche* classe);
};

class TAffichageKV : public TBRAffichage {
 public:
  using TBRAffichage::TBRAffichage;

  void SetClasseFiche(const TClasseFiche& classe) { FClasseFiche = classe; }
  const std::optional<TClasseFiche>& ClasseFiche() const { return FClasseFiche; }

 private:
  std::optional<TClasseFiche> FClasseFiche;
};

// A screen that redraws itself from the data.
struct IActualisable : IInterface {
  static constexpr TGUID IID = "{F3076B9D-4678-4094-BD29-BD8D54B30AF7}"_guid;
  using Parent = IInterface;
  virtual void Actualiser() = 0;

 protected:
  ~IActualisable() = default;
};
