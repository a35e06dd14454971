/*
 * Checks how long reference-counted objects live and how they answer interface queries, alone,
 * inside a container and as extensions of a host. Each test owns a Compteurs that TValeur updates
 * on construction and destruction, so a destruction shows up as a number after the object is gone.
 * IPtr takes and drops the references, while Creer hands back a raw pointer for the cases where
 * the count must start at zero.
 */
#include <gtest/gtest.h>

#include "foundation/noyau/ObjetInterfacable.h"

namespace {

struct IValeur : IInterface {
  static constexpr TGUID IID = "{11111111-0000-0000-0000-000000000001}"_guid;
  using Parent = IInterface;
  virtual int Valeur() = 0;

 protected:
  // Protected and non-virtual: code holding only the interface cannot delete through it, so
  // lifetime stays with the reference count or Liberer.
  ~IValeur() = default;
};

// Parent names IValeur, so a class that lists only IValeurDouble must answer for both GUIDs.
struct IValeurDouble : IValeur {
  static constexpr TGUID IID = "{11111111-0000-0000-0000-000000000002}"_guid;
  using Parent = IValeur;
  virtual int Double() = 0;

 protected:
  ~IValeurDouble() = default;
};

// Not implemented by TValeur, so a successful query for it on a TValeur must have been answered
// elsewhere.
struct IAutre : IInterface {
  static constexpr TGUID IID = "{11111111-0000-0000-0000-000000000003}"_guid;
  using Parent = IInterface;
  virtual int Autre() = 0;

 protected:
  ~IAutre() = default;
};

// Counts the live instances so that tests see destructions.
struct Compteurs {
  int vivants = 0;
  int detruits = 0;
};

class TValeur : public TImplemente<TObjetInterfacable, IValeurDouble> {
 public:
  TValeur(Compteurs& c, bool autoLiberation, int valeur = 7)
      : TImplemente(autoLiberation), FCompteurs(c), FValeur(valeur) {
    ++FCompteurs.vivants;
  }
  ~TValeur() override {
    --FCompteurs.vivants;
    ++FCompteurs.detruits;
  }
  int Valeur() override { return FValeur; }
  int Double() override { return 2 * FValeur; }

 private:
  // Held by reference and written by the destructor, so the counters must outlive the object; the
  // tests declare them first for that reason.
  Compteurs& FCompteurs;
  int FValeur;
};

// Takes and drops a reference on itself while it is being constructed.
class TReferenceDansConstructeur : public TValeur {
 public:
  // The count goes 0, 1, 0 inside this body. Were the object freed at that point, the flag below
  // would be written into a destroyed object.
  TReferenceDansConstructeur(Compteurs& c) : TValeur(c, true) {
    IPtr<IValeur> soi(static_cast<IValeurDouble*>(this));
    soi.reset();
    survecuAuConstructeur = true;
  }
  bool survecuAuConstructeur = false;
};

TEST(ObjetInterfacable, WithoutAutoFreeSurvivesCountFallingToZero) {
  Compteurs c;
  auto* o = Creer<TValeur>(c, false);
  { IPtr<IValeur> v(o); }
  EXPECT_EQ(c.vivants, 1);
  EXPECT_EQ(o->CompteurReferences(), 0);
  // No reference is left, so Liberer destroys at once; without this call the object would leak.
  o->Liberer();
  EXPECT_EQ(c.detruits, 1);
}

TEST(ObjetInterfacable, AutoFreeIsDestroyedWhenCountFallsToZero) {
  Compteurs c;
  {
    IPtr<IValeur> v(Creer<TValeur>(c, true));
    EXPECT_EQ(v->Valeur(), 7);
    IPtr<IValeur> copie = v;
    // The count falls from 2 to 1 here; the end of the block drops the copy and destroys the
    // object.
    v.reset();
    EXPECT_EQ(c.vivants, 1);
  }
  EXPECT_EQ(c.vivants, 0);
  EXPECT_EQ(c.detruits, 1);
}

TEST(ObjetInterfacable, AutoFreeIsNotDestroyedWhileItsConstructorRuns) {
  Compteurs c;
  auto* o = Creer<TReferenceDansConstructeur>(c);
  EXPECT_TRUE(o->survecuAuConstructeur);
  EXPECT_EQ(c.vivants, 1);
  { IPtr<IValeur> v(static_cast<IValeurDouble*>(o)); }
  // The same take and drop that was harmless during construction now destroys the object.
  EXPECT_EQ(c.detruits, 1);
}

TEST(ObjetInterfacable, ReleasesAfterExplicitDestructionAreSafe) {
  Compteurs c;
  auto* o = Creer<TValeur>(c, false);
  IPtr<IValeur> a(static_cast<IValeurDouble*>(o));
  IPtr<IValeur> b = a;
  // Two references are out, so this only marks the object; the destructor runs at the second reset
  // below.
  o->Liberer();
  // Still readable: destruction waits for the last release.
  EXPECT_TRUE(o->DestructionEnCours());
  EXPECT_FALSE(o->AutoLiberation());
  EXPECT_EQ(a->Valeur(), 7);
  a.reset();
  EXPECT_EQ(c.detruits, 0);
  b.reset();
  EXPECT_EQ(c.detruits, 1);
}

TEST(ObjetInterfacable, QueryAnswersListedInterfacesAndTheirParents) {
  Compteurs c;
  IPtr<IValeurDouble> d(Creer<TValeur>(c, true, 5));
  IPtr<IValeur> v;
  ASSERT_TRUE(Supports(d, v));
  EXPECT_EQ(v->Valeur(), 5);
  EXPECT_TRUE(Supports<IInterface>(VersIInterface(d.get())));
  EXPECT_TRUE(Supports<IAvecConteneur>(VersIInterface(d.get())));
  IPtr<IAutre> autre;
  // TValeur has no IAutre: the query fails and leaves the output pointer empty.
  EXPECT_FALSE(Supports(d, autre));
  EXPECT_FALSE(autre);
}

// A container that records the calls it receives.
class TConteneurEspion : public TImplemente<TObjetInterfacable, IAutre> {
 public:
  // No auto-free, so the container outlives a count of zero and its counters stay readable until
  // the test frees it.
  TConteneurEspion() : TImplemente(false) {}
  // Counts the call, then forwards it, so the real reference count stays right.
  int32_t _AddRef() override {
    ++ajouts;
    return TImplemente::_AddRef();
  }
  int32_t _Release() override {
    ++retraits;
    return TImplemente::_Release();
  }
  int Autre() override { return 42; }
  int ajouts = 0;
  int retraits = 0;
};

TEST(ObjetInterfacable, AffecterConteneurMovesHeldReferencesToTheContainer) {
  Compteurs c;
  auto* conteneur = Creer<TConteneurEspion>();
  auto* o = Creer<TValeur>(c, true);
  IPtr<IValeur> r1(static_cast<IValeurDouble*>(o)), r2 = r1, r3 = r1;
  // The three references held by r1, r2 and r3 become three _AddRef calls on the container, and
  // the object's own count drops from 3 to 0.
  EXPECT_TRUE(o->AffecterConteneur(conteneur->AsInterface()));
  EXPECT_EQ(conteneur->ajouts, 3);
  EXPECT_EQ(o->CompteurReferences(), 0);
  EXPECT_EQ(conteneur->CompteurReferences(), 3);
  // A second assignment is refused, even with the same container, and moves no reference twice.
  EXPECT_FALSE(o->AffecterConteneur(conteneur->AsInterface()));
  EXPECT_EQ(conteneur->ajouts, 3);

  // Queries now go to the container.
  IPtr<IAutre> autre;
  EXPECT_TRUE(Supports(r1, autre));
  EXPECT_EQ(autre->Autre(), 42);
  // This reference also counts on the container; kept, it would stop the count from reaching zero
  // at the last reset.
  autre.reset();

  r1.reset();
  r2.reset();
  EXPECT_EQ(c.vivants, 1);
  // The last release through the aggregated object brings the container to 0:
  // the auto-free object destroys itself.
  r3.reset();
  EXPECT_EQ(c.detruits, 1);
  conteneur->Liberer();
}

// --- extensions

class TExtensible : public TObjetInterfacableExtensible {
 public:
  using TObjetInterfacableExtensible::TObjetInterfacableExtensible;
};

// Implements IValeur itself and also accepts extensions, which sets up a conflict when an
// extension is added for the same GUID.
class TValeurPropre : public TImplemente<TExtensible, IValeur> {
 public:
  TValeurPropre() : TImplemente(true) {}
  int Valeur() override { return 1; }
};

TEST(ObjetInterfacableExtensible, AddsAnExtensionAndAnswersForIt) {
  Compteurs c;
  IPtr<IInterfaceExtensible> hote(Creer<TExtensible>(true));
  IPtr<IValeur> extension(Creer<TValeur>(c, true, 9));
  ASSERT_TRUE(hote->AjouterExtension(IValeur::IID, QueryInterfacePtr<IAvecConteneur>(extension).get()));
  // The host now keeps the extension alive, so dropping the test's own pointer destroys nothing.
  extension.reset();
  EXPECT_EQ(c.vivants, 1);  // lives with its host
  IPtr<IValeur> trouvee;
  ASSERT_TRUE(Supports(hote, trouvee));
  EXPECT_EQ(trouvee->Valeur(), 9);
  // A pointer to the extension keeps the host alive too, so it must go before the host's release
  // can free both.
  trouvee.reset();
  hote.reset();
  EXPECT_EQ(c.detruits, 1);  // freed with its host
}

TEST(ObjetInterfacableExtensible, RefusesWhatItMustRefuse) {
  Compteurs c;
  IPtr<IInterfaceExtensible> hote(Creer<TExtensible>(true));
  IPtr<IInterfaceExtensible> autreHote(Creer<TExtensible>(true));
  // Raw views: once aggregated, a query on an extension answers for its host.
  auto* premiere = Creer<TValeur>(c, true, 1);
  auto* seconde = Creer<TValeur>(c, true, 2);
  // These references keep both auto-free objects alive across the refused calls, whatever those
  // calls take and drop.
  IPtr<IValeur> tientPremiere(static_cast<IValeurDouble*>(premiere));
  IPtr<IValeur> tientSeconde(static_cast<IValeurDouble*>(seconde));

  // Does not support the GUID.
  EXPECT_FALSE(hote->AjouterExtension(IAutre::IID, premiere));
  ASSERT_TRUE(hote->AjouterExtension(IValeur::IID, premiere));
  // GUID already extended.
  EXPECT_FALSE(hote->AjouterExtension(IValeur::IID, seconde));
  // Already has a container: under another GUID, or on another host.
  EXPECT_FALSE(hote->AjouterExtension(IValeurDouble::IID, premiere));
  EXPECT_FALSE(autreHote->AjouterExtension(IValeurDouble::IID, premiere));

  IPtr<IValeurDouble> d;
  // The first object implements IValeurDouble, but the host answers only for the GUID it was
  // registered under, IValeur.
  EXPECT_FALSE(Supports(hote, d));
  EXPECT_FALSE(Supports(autreHote, d));
  // The first object lives on through its host; the second never got one, so its last release
  // destroys it.
  tientPremiere.reset();
  tientSeconde.reset();
  EXPECT_EQ(c.detruits, 1);  // the refused one
  hote.reset();
  EXPECT_EQ(c.detruits, 2);
}

TEST(ObjetInterfacableExtensible, OwnInterfacesComeBeforeExtensions) {
  Compteurs c;
  IPtr<IValeur> hote(Creer<TValeurPropre>());
  IPtr<IValeur> extension(Creer<TValeur>(c, true, 9));
  IPtr<IInterfaceExtensible> ext = QueryInterfacePtr<IInterfaceExtensible>(hote);
  ASSERT_TRUE(ext);
  ASSERT_TRUE(ext->AjouterExtension(IValeur::IID, QueryInterfacePtr<IAvecConteneur>(extension).get()));
  IPtr<IValeur> trouvee;
  ASSERT_TRUE(Supports(hote, trouvee));
  // The host's own 1 wins over the extension's 9, although adding the extension succeeded.
  EXPECT_EQ(trouvee->Valeur(), 1);
  ext.reset();
  trouvee.reset();
  extension.reset();
  hote.reset();
  EXPECT_EQ(c.vivants, 0);
}

TEST(ObjetInterfacableExtensible, LastReferenceHeldOnTheExtensionFreesBoth) {
  Compteurs c;
  IPtr<IValeur> extension(Creer<TValeur>(c, true, 3));
  {
    // Adding the extension moves its outstanding reference to the host, so the host survives the
    // end of this block.
    IPtr<IInterfaceExtensible> hote(Creer<TExtensible>(true));
    ASSERT_TRUE(hote->AjouterExtension(IValeur::IID, QueryInterfacePtr<IAvecConteneur>(extension).get()));
  }
  // The extension's reference keeps its host alive...
  EXPECT_EQ(extension->Valeur(), 3);
  // ...and dropping it frees the host, which frees the extension, once.
  extension.reset();
  EXPECT_EQ(c.vivants, 0);
  EXPECT_EQ(c.detruits, 1);
}

}  // namespace
