// The controller's instantiator on a real file: initial articles, local
// services, publication to interlocutor 8, separate bases left alone.

#include <gtest/gtest.h>

#include "foundation/noyau/DictionnaireExtensions.h"
#include "serialisation/ordres/Interlocuteur.h"
#include "userbase/droits/DroitsFonctionnels.h"
#include "userbase/instanciation/InstanciateursBaseUTI.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

// Opens a real file in a temporary folder through the controller's instantiator, with a manager
// that knows interlocutor 8. Each test starts with the base open and published.
class InstanciateursBaseUTI : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  void SetUp() override {
    Interlocuteurs = IPtr<IGestionnaireInterlocuteurs>(::Creer<TGestionnaireInterlocuteurs>());
    Interlocuteur8 = IPtr<IInterlocuteur>(::Creer<TInterlocuteur>(8, nullptr));
    // The manager must know interlocutor 8 and be registered as a service before Ouvrir, since
    // opening the base publishes it there.
    Interlocuteurs->Ajouter({8}, Interlocuteur8.get());
    AjouterService<IGestionnaireInterlocuteurs>(Interlocuteurs.get());
    Instanciateur = IPtr<TInstanciateurBaseUTIKVControleur>(
        ::Creer<TInstanciateurBaseUTIKVControleur>(GenresBaseUtilisateurs::Controleur));
    Gestion =
        IPtr<IGestionNetBaseUtilisateurs>(::Creer<TGestionBaseUtilisateurs>(Instanciateur.get(), QString(), nullptr));
    Gestion->SetNomFichier(Dossier.filePath(QStringLiteral("DudEruRA2012.profils")));
    Ouvrir();
  }
  void TearDown() override {
    // The base is released while the manager is still registered, because unloading withdraws it
    // from interlocutor 8. The service is removed afterwards so that the next test can register
    // its own.
    Gestion->LibererBase();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  }
  // Serves the first opening and the later ones alike: LibererBase gives the base up, so CreerBase
  // has to come first each time.
  void Ouvrir() {
    Gestion->CreerBase();
    ASSERT_TRUE(Gestion->OuvrirBase(true));
  }
  TBaseXiUtilisateurs& Base() const { return *Gestion->GetBaseXi(); }
  TListeProxiesServicesInvocables& Liste() const { return *Gestion->GetNetBase()->GetListeProxiesLocaux(); }
  QStringList Noms(bool groupes) const {
    QStringList noms;
    if (groupes) {
      for (uint32_t n = 1; n <= Base().Groupes().NumeroMaximum(); ++n)
        if (Base().Groupes().EnregistrementDe(n)) noms << Base().Groupes().Ref(n).Nom;
    } else {
      for (uint32_t n = 1; n <= Base().Utilisateurs().NumeroMaximum(); ++n)
        if (Base().Utilisateurs().EnregistrementDe(n))
          noms << Base().Utilisateurs().Ref(n).LoginUtilisateur.GetValeur();
    }
    // Sorting makes the expected lists alphabetical and independent of the order in which records
    // were created.
    noms.sort();
    return noms;
  }
  // True when interlocutor 8 serves this very list object, not an equal one, and has an associated
  // interface. An exception from the lookup counts as not published.
  bool Publiee() const {
    try {
      return Interlocuteur8->GetListeProxies(Liste().IdentifiantReseau()) == &Liste() &&
             Interlocuteur8->GetInterfaceAssociee() != nullptr;
    } catch (const Exception&) {
      return false;
    }
  }

  // Declared first and so destroyed last, the folder outlives the objects that work on the file
  // inside it.
  QTemporaryDir Dossier;
  IPtr<IGestionnaireInterlocuteurs> Interlocuteurs;
  IPtr<IInterlocuteur> Interlocuteur8;
  IPtr<TInstanciateurBaseUTIKVControleur> Instanciateur;
  IPtr<IGestionNetBaseUtilisateurs> Gestion;
};

TEST_F(InstanciateursBaseUTI, UneNouvelleBaseEstCelleDuControleurEtPubliee) {
  EXPECT_EQ(Noms(false), (QStringList{"INV", "SPR"}));
  EXPECT_EQ(Noms(true), (QStringList{"Administration", "Consultation", "Modification"}));
  const TypeGroupeUtilisateurs admin = Base().Groupes().Lire(Base().Groupes().NumeroGroupeAdministration());
  EXPECT_EQ(BitsDe(TableauVersEnsembleDroits(admin.Droits)).size(), 255u);
  EXPECT_EQ(Gestion->GetNetBase()->VersionUTI().NomApplication, QStringLiteral("Korvane"));
  // The base's own services are its local proxies, and they are what interlocutor 8 serves.
  ASSERT_NE(dynamic_cast<TProxiesServicesLocauxUTI*>(&Liste()), nullptr);
  // The supervisor cannot be deleted through the service, which throws instead.
  EXPECT_THROW(GetServiceUtilisateur(Liste())->Supprimer(Base().Utilisateurs().NumeroSuperviseur()), Exception);
  EXPECT_TRUE(Publiee());
  EXPECT_EQ(Instanciateur->GetBasePubliee().get(), static_cast<IBasePubliable*>(Gestion->GetNetBase()));
  // Unloaded, the base is withdrawn; reopened, published again.
  Gestion->LibererBase();
  EXPECT_EQ(Interlocuteur8->GetInterfaceAssociee(), nullptr);
  EXPECT_THROW(Instanciateur->GetBasePubliee(), Exception);
  Ouvrir();
  EXPECT_TRUE(Publiee());
}

TEST_F(InstanciateursBaseUTI, RelireLeFichierRecreeLeGroupeRenommeSansDoublerLesAutres) {
  // After the rename and reload, opening finds no "Modification" and creates it again, while
  // "Profs" stays as an ordinary group. The other two are found, so the total is 4 and not 6.
  GetServiceGroupeUtilisateurs(Liste())->ModifierNom(Base().Groupes().RechercherParNom("Modification"), "Profs");
  ASSERT_TRUE(Gestion->Enregistrer());
  Gestion->LibererBase();
  Ouvrir();
  EXPECT_EQ(Noms(false), (QStringList{"INV", "SPR"}));
  EXPECT_EQ(Noms(true), (QStringList{"Administration", "Consultation", "Modification", "Profs"}));
  EXPECT_NE(Base().Utilisateurs().NumeroSuperviseur(), 0u);
  EXPECT_NE(Base().Groupes().NumeroGroupeAdministration(), 0u);
}

TEST_F(InstanciateursBaseUTI, UneBaseSepareeNEstNiPublieeNiGarnie) {
  TBaseXiUtilisateurs* base = nullptr;
  TNetBaseUtilisateurs* net = nullptr;
  // InstancierBase hands over two raw pointers that belong to the test from here on.
  Gestion->InstancierBase(base, net);
  IPtr<IResultat> erreur;
  net->CreerNouvelleBase(Dossier.filePath(QStringLiteral("Autre.profils")), {}, {}, nullptr, 0, 0, nullptr, erreur);
  EXPECT_TRUE(net->EstChargee());
  EXPECT_EQ(base->Utilisateurs().NombreArticles(), 0u);
  EXPECT_EQ(base->Groupes().NombreArticles(), 0u);
  // The published base is still the one of Gestion, although another base is now loaded.
  EXPECT_EQ(Instanciateur->GetBasePubliee().get(), static_cast<IBasePubliable*>(Gestion->GetNetBase()));
  EXPECT_TRUE(Publiee());
  // The separate base is unloaded and its network side released before the tables under it are
  // deleted. The last check makes sure that this does not withdraw the published base.
  net->Decharger();
  net->Liberer();
  delete base;
  EXPECT_TRUE(Publiee());
}

}  // namespace
