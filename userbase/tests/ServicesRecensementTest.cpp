// The proxies list of the user base: its services with their masks, the
// parameters declared as article numbers (and the callers' declarations
// that match them), and the announcements held until the outermost commit.

#include <gtest/gtest.h>

#include "serialisation/invocation/GestionProxies.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

// SetUpTestSuite registers the services once, before the first test of the suite. E is a plain
// member, so each test gets its own instance, built with the fixture object.
class ServicesRecensement : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  TServicesUTIEssai E;
};

// Each row is looked up by GUID and its mask compared. The real list must then return the service
// through GetService, while the typed getter run on an empty list must fail with a message that
// quotes the GUID.
TEST_F(ServicesRecensement, LesServicesEtLeursMasques) {
  const TListeProxiesServicesInvocables vide;
  struct Cas {
    TGUID Guid;
    uint32_t Masque;
    // Left empty for IServiceGestionProxies, whose row stops after the mask: the loop skips the
    // two service checks when there is no getter.
    std::function<void(const TListeProxiesServicesInvocables&)> Get;
  } cas[] = {
      {IServiceGestionProxies::IID, 0x80000000u, {}},
      {IServiceAffectationUtilisateur::IID, 16u, [](auto& l) { GetServiceAffectationUtilisateur(l); }},
      {IServiceUtilisateur::IID, 16u, [](auto& l) { GetServiceUtilisateur(l); }},
      {IServiceProfilServeur::IID, 16u, [](auto& l) { GetServiceProfilServeur(l); }},
      {IServiceGroupeUtilisateurs::IID, 16u, [](auto& l) { GetServiceGroupeUtilisateurs(l); }},
      {IServicePalvex::IID, 0xFFFFFFFFu, [](auto& l) { GetServicePalvex(l); }},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(E.Liste->ProxyRecense(c.Guid)) << c.Guid.ToString().toStdString();
    EXPECT_EQ(E.Liste->GetProxy(c.Guid)->GetMasqueTypesDeClient(), c.Masque) << c.Guid.ToString().toStdString();
    if (!c.Get) continue;
    EXPECT_TRUE(E.Liste->GetService(c.Guid));
    EXPECT_EQ(MessageDe([&] { c.Get(vide); }), QStringLiteral("Service non recensé %1").arg(c.Guid.ToString()));
  }
}

// Ties parameters to the table whose article numbers they carry. The first loop inspects the
// serialisers on the declaring side; the second writes each proxy to a buffer and reads it back as
// a caller would.
TEST_F(ServicesRecensement, LesNumerosDArticlesDeclaresEtLesAppelantsQuiLesSuivent) {
  TBaseXiUtilisateurs& b = *E.Base;
  struct Cas {
    TGUID Service;
    // Method and parameter are found by their text, so a rename in a service's declaration has to
    // be repeated here. Keep the spelling as it stands: the rows hold both aNumeroCree and
    // ANumeroCree. The dotted aTableau.Elements reaches the elements of an array parameter.
    const char* Methode;
    const char* Parametre;
    TXiClientServeur_* Table;
  } cas[] = {
      {IServiceUtilisateur::IID, "Creer", "aNumeroCree", &b.Utilisateurs()},
      {IServiceUtilisateur::IID, "ModifierNom", "aNumeroUtilisateur", &b.Utilisateurs()},
      {IServiceUtilisateur::IID, "EffacerIdentifiantCASTableau", "aTableau.Elements", &b.Utilisateurs()},
      {IServiceUtilisateur::IID, "Supprimer", "aNumeroUtilisateur", &b.Utilisateurs()},
      {IServiceUtilisateur::IID, "CreerPalvexUtilisateur", "aNumeroUtilisateur", &b.Utilisateurs()},
      {IServiceGroupeUtilisateurs::IID, "ModifierAutorisations", "aNumeroGroupe", &b.Groupes()},
      {IServiceGroupeUtilisateurs::IID, "Supprimer", "aNumeroGroupeUtilisateurs", &b.Groupes()},
      {IServiceAffectationUtilisateur::IID, "Creer", "aNumeroProfilServeur", &b.Profils()},
      {IServiceAffectationUtilisateur::IID, "Creer", "aNumeroUtilisateur", &b.Utilisateurs()},
      {IServiceAffectationUtilisateur::IID, "Creer", "aNumeroGroupe", &b.Groupes()},
      {IServiceAffectationUtilisateur::IID, "Creer", "aNumeroCree", &b.Affectations()},
      {IServiceAffectationUtilisateur::IID, "ModifierGroupe", "aNumeroGroupe", &b.Groupes()},
      {IServiceProfilServeur::IID, "ModifierPlanningCharge", "aNumeroProfilServeur", &b.Profils()},
      {IServiceProfilServeur::IID, "Supprimer", "aNumeroProfilServeur", &b.Profils()},
      {IServicePalvex::IID, "Creer", "ANumeroCree", &b.Palvex()},
      {IServicePalvex::IID, "ModifierSurEchecCreation", "ANumeroPalvex", &b.Palvex()},
  };
  for (const Cas& c : cas) {
    auto* proxy = dynamic_cast<TProxyGeneriqueServiceInvocable*>(E.Liste->GetProxy(c.Service).get());
    ASSERT_NE(proxy, nullptr);
    TInfoMethodeServiceInvocable* m = proxy->GetInfoMethode(QString::fromLatin1(c.Methode));
    ASSERT_NE(m, nullptr) << c.Methode;
    // The cast yields null when the parameter has another kind of serialiser, so this is where the
    // declaration as an article number is tested.
    auto* s =
        dynamic_cast<TSerialisateurNumeroArticle*>(m->GetSerialisateurParametre(QString::fromLatin1(c.Parametre)));
    ASSERT_NE(s, nullptr) << c.Methode << "." << c.Parametre;
    // Addresses are compared: the serialiser must point to the table of this very base, not merely
    // to one of the same class.
    EXPECT_EQ(s->Table(), c.Table) << c.Methode << "." << c.Parametre;
  }
  // Each proxy read back by a peer (with its base as the context) answers
  // its interface: the caller's declaration carries the same number serialisers.
  IPtr<IContexteSerialisation> contexte = E.Gestion->GetNetBase()->GetContexteSerialisation();
  for (const TGUID& service : {IServiceUtilisateur::IID, IServiceGroupeUtilisateurs::IID,
                               IServiceAffectationUtilisateur::IID, IServiceProfilServeur::IID, IServicePalvex::IID}) {
    QBuffer ecrit;
    ecrit.open(QIODevice::WriteOnly);
    {
      // The writer lives in its own block, so it is destroyed before the bytes are taken from the
      // buffer.
      TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &ecrit, false);
      f->EcrireObjet(E.Liste->GetProxy(service).get(), TFSComplet::Classe());
    }
    QBuffer lu;
    lu.setData(ecrit.data());
    lu.open(QIODevice::ReadOnly);
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &lu, false);
    f->SetContexteSerialisation(contexte.get());
    IPtr<IInterface> relu = f->LireObjet(TFSComplet::Classe());
    ASSERT_TRUE(relu);
    void* interface = nullptr;
    EXPECT_EQ(relu->QueryInterface(service, &interface), S_OK) << service.ToString().toStdString();
    // A successful QueryInterface hands over a reference, which is given back here; after a
    // failure the pointer is still null.
    if (interface) static_cast<IInterface*>(interface)->_Release();
  }
}

// Every change is announced with its identity once the outermost
// transaction commits, and not at all when it is rolled back.
TEST_F(ServicesRecensement, LesAnnoncesAttendentLeCommitLePlusExterieur) {
  const uint32_t u = E.Utilisateur("jdupont", "Dupont");
  const uint32_t g = E.Groupe(QStringLiteral("Profs"));
  const uint32_t g2 = E.Groupe(QStringLiteral("Surveillants"));
  const uint32_t a = E.Affecter(u, 1, g).at(0);
  const uint32_t p = E.Base->Affectations().Lire(a).NumeroProfilServeur;
  struct Cas {
    const char* Nom;
    std::function<void(int)> Changer;
    char Table;
    // Identity the announcement must carry, taken before the changes. It is distinct from the
    // article number, which IdentParNumero converts.
    uint32_t Ident;
  } cas[] = {
      {"utilisateur", [&](int i) { E.Service->ModifierNom(u, QStringLiteral("Dupont %1").arg(i)); }, 'U', E.Ident(u)},
      {"groupe",
       [&](int i) { GetServiceGroupeUtilisateurs(*E.Liste)->ModifierNom(g, QStringLiteral("Profs %1").arg(i)); }, 'G',
       E.Base->Groupes().IdentParNumero(g)},
      {"affectation", [&](int i) { GetServiceAffectationUtilisateur(*E.Liste)->ModifierGroupe(a, i % 2 ? g2 : g); },
       'A', E.Base->Affectations().IdentParNumero(a)},
      {"profil", [&](int i) { GetServiceProfilServeur(*E.Liste)->ModifierNom(p, QStringLiteral("Profil %1").arg(i)); },
       'P', E.Base->Profils().IdentParNumero(p)},
  };
  int tour = 0;
  for (const Cas& c : cas) {
    for (bool valider : {true, false}) {
      // Numbers the passes so that each one asks for a value different from the current one. The
      // assignment row gets 5 and 6: pass 5 moves it from g to g2 and commits, pass 6 asks for g,
      // again a real change, and is rolled back.
      ++tour;
      // A new listener for each pass, in place before the change, so that it holds nothing from
      // the passes before.
      TEcouteAnnoncesUTI ecoute;
      // The service's change runs inside this transaction, so the Commit or Rollback below is what
      // settles it.
      IPtr<ITransactionBase> externe = E.Base->DebuterTransaction(false);
      ASSERT_TRUE(externe);
      c.Changer(tour);
      EXPECT_TRUE(ecoute.Vide()) << c.Nom;  // not before the change is for good
      if (valider) externe->Commit();
      else externe->Rollback();
      // Comparing the whole string also rules out announcements from other tables: the group row
      // expects exactly G after the commit and an empty string after the rollback.
      EXPECT_EQ(ecoute.Ordre, valider ? std::string(1, c.Table) : std::string()) << c.Nom << " " << valider;
      const std::vector<TAnnonceUTI>& annonces = c.Table == 'U'   ? ecoute.Utilisateurs
                                                 : c.Table == 'G' ? ecoute.Groupes
                                                 : c.Table == 'A' ? ecoute.Affectations
                                                                  : ecoute.Profils;
      if (valider) {
        ASSERT_EQ(annonces.size(), 1u) << c.Nom;
        EXPECT_EQ(annonces[0], (TAnnonceUTI{TypeGenreModif::GM_Modification, c.Ident})) << c.Nom;
      }
    }
  }
  // Palvex accounts are not announced.
  TEcouteAnnoncesUTI ecoute;
  uint32_t compte = 0;
  // The test opens no transaction around these two calls, so none of its own could be holding an
  // announcement back. Creer fills compte, which the second call needs.
  GetServicePalvex(*E.Liste)->Creer("jd@ecole.fr", "secret", compte);
  GetServicePalvex(*E.Liste)->ModifierSurSuccesCreation(compte, "{guid}");
  EXPECT_TRUE(ecoute.Vide()) << ecoute.Ordre;
}

}  // namespace
