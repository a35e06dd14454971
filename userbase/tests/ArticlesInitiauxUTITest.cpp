// The initial articles of a new user base, made through its services.

#include <gtest/gtest.h>

#include "userbase/droits/DroitsFonctionnels.h"
#include "userbase/tests/BaseInitialeEssai.h"

namespace {

// Each test gets its own base in its own temporary folder, with the initial articles already made.
// The false given to E keeps that base from being registered as the process's base, so the tests
// reach it through Base and Liste only.
class ArticlesInitiauxUTI : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  // Walks the article numbers from 1 to the highest and skips those with no record. The sort makes
  // the result independent of the order in which the groups were created.
  QStringList NomsGroupes() const {
    QStringList noms;
    for (uint32_t n = 1; n <= Base->Groupes().NumeroMaximum(); ++n)
      if (Base->Groupes().EnregistrementDe(n)) noms << Base->Groupes().Ref(n).Nom;
    noms.sort();
    return noms;
  }

  // Must stay declared before Base and Liste, which are initialised from its members and own
  // nothing.
  TBaseInitialeEssai E{false};
  TBaseXiUtilisateurs* const Base = E.Base;
  TProxiesServicesLocauxUTI* const Liste = E.Liste.get();
};

TEST_F(ArticlesInitiauxUTI, UneNouvelleBaseTientSesArticlesInitiauxProteges) {
  TXiUtilisateur& u = Base->Utilisateurs();
  // The supervisor and the guest are the only users of a new base; the checks below read both by
  // their numbers.
  ASSERT_EQ(u.NombreArticles(), 2u);
  const TypeUtilisateur spr = u.Lire(u.NumeroSuperviseur());
  const TypeUtilisateur inv = u.Lire(u.NumeroInvite());
  EXPECT_EQ(spr.LoginUtilisateur.GetValeur(), QStringLiteral("SPR"));
  EXPECT_EQ(spr.Nom, QStringLiteral("Superviseur"));
  EXPECT_EQ(spr.GenreUtilisateur, TypeGenreUtilisateur::GU_SuperUtilisateur);
  EXPECT_TRUE(spr.MDPModifiable);
  EXPECT_EQ(inv.LoginUtilisateur.GetValeur(), QStringLiteral("INV"));
  EXPECT_EQ(inv.Nom, QStringLiteral("Invité"));
  EXPECT_EQ(inv.GenreUtilisateur, TypeGenreUtilisateur::GU_Invite);
  EXPECT_EQ(NomsGroupes(), (QStringList{"Administration", "Consultation", "Modification"}));
  TXiGroupeUtilisateurs& g = Base->Groupes();
  const TypeGroupeUtilisateurs admin = g.Lire(g.NumeroGroupeAdministration());
  EXPECT_EQ(admin.Autorisations, TypeGenreAutorisation::GA_Admin);
  // The stored array is unpacked into a set before counting, so the figure is a number of rights
  // and not of bytes.
  EXPECT_EQ(BitsDe(TableauVersEnsembleDroits(admin.Droits)).size(), 255u);
  // The three are protected from the services.
  EXPECT_THROW(GetServiceUtilisateur(*Liste)->Supprimer(u.NumeroSuperviseur()), Exception);
  EXPECT_THROW(GetServiceUtilisateur(*Liste)->Supprimer(u.NumeroInvite()), Exception);
  EXPECT_THROW(GetServiceGroupeUtilisateurs(*Liste)->Supprimer(g.NumeroGroupeAdministration()), Exception);
  EXPECT_THROW(GetServiceGroupeUtilisateurs(*Liste)->ModifierNom(g.NumeroGroupeAdministration(), "Autre"), Exception);
  // The refused deletions left both users in place.
  EXPECT_EQ(u.NombreArticles(), 2u);
}

// The two renamings have opposite effects when the initial articles are applied again. No group is
// called "Modification" any more, so one is created beside "Profs", making four groups. The
// supervisor is recognised by its kind under the name "Chef", so there are still two users and the
// new name is kept.
TEST_F(ArticlesInitiauxUTI, UnGroupeRenommeEstRecreeEtLeSuperviseurRetrouveParSonGenre) {
  TXiGroupeUtilisateurs& g = Base->Groupes();
  GetServiceGroupeUtilisateurs(*Liste)->ModifierNom(g.RechercherParNom("Modification"), "Profs");
  GetServiceUtilisateur(*Liste)->ModifierNom(Base->Utilisateurs().NumeroSuperviseur(), "Chef");
  EXPECT_FALSE(Base->AppliquerGestionnairesArticlesInitiaux(std::nullopt, 0));
  EXPECT_EQ(NomsGroupes(), (QStringList{"Administration", "Consultation", "Modification", "Profs"}));
  EXPECT_EQ(Base->Utilisateurs().NombreArticles(), 2u);
  EXPECT_EQ(Base->Utilisateurs().Lire(Base->Utilisateurs().NumeroSuperviseur()).Nom, QStringLiteral("Chef"));
}

TEST_F(ArticlesInitiauxUTI, ReglesDuServiceDesGroupes) {
  IPtr<IServiceGroupeUtilisateurs> s = GetServiceGroupeUtilisateurs(*Liste);
  TXiGroupeUtilisateurs& g = Base->Groupes();
  const uint32_t admin = g.NumeroGroupeAdministration();
  const uint32_t modif = g.RechercherParNom("Modification");
  uint32_t n = 0;
  // Each case holds a label for the failure output, the call to make and the exact message
  // expected from the exception.
  struct Cas {
    const char* Nom;
    std::function<void()> Appel;
    const char* Message;
  } cas[] = {
      {"second admin", [&] { s->Creer(TypeGenreAutorisation::GA_Admin, "Admin2", {}, {}, n); },
       "un groupe utilisateurs de type \"Admin\" existe déjà !!"},
      {"second admin par modification", [&] { s->ModifierAutorisations(modif, TypeGenreAutorisation::GA_Admin); },
       "un groupe utilisateurs de type \"Admin\" existe déjà !!"},
      {"genre du groupe d'administration", [&] { s->ModifierAutorisations(admin, TypeGenreAutorisation::GA_Consult); },
       "Le type du groupe d'administration ne peut pas changer"},
  };
  for (const Cas& c : cas) {
    // Fresh for each case: a call that throws nothing leaves it empty, and the comparison below
    // then fails.
    QString m;
    try {
      c.Appel();
    } catch (const Exception& e) {
      m = e.Message();
    }
    EXPECT_EQ(m, QString::fromUtf8(c.Message)) << c.Nom;
  }
  // The refused changes must also have left both groups with the kind they had.
  EXPECT_EQ(g.Lire(modif).Autorisations, TypeGenreAutorisation::GA_Modif);
  EXPECT_EQ(g.Lire(admin).Autorisations, TypeGenreAutorisation::GA_Admin);
  // A second group of kind GA_Modif is accepted; only GA_Admin is limited to one. It starts with
  // the administration group's rights, so that emptying them afterwards is a visible change.
  s->Creer(TypeGenreAutorisation::GA_Modif, "Profs", g.Lire(admin).Droits, {}, n);
  EXPECT_NE(n, 0u);
  s->ModifierDroits(n, {});
  EXPECT_TRUE(g.Lire(n).Droits.empty());
  s->ModifierDroits(admin, {});  // the rights of the administration group may change
}

}  // namespace
