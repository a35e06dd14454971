/*
 * Exercises the five tables of the user base directly, without going through the services:
 * creation order and references, default values, refusals, queries, protected articles and
 * transactions. Two helper classes fill a base in their constructors, one for the refusals and one
 * for the queries, and keep the numbers of the records they add, which the tests then use as keys.
 * Many checks are rows holding a lambda and its expected result. The refusal rows change data, so
 * each of them runs on a base of its own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BaseUtilisateursEssai.h"

namespace {

using GA = TypeGenreAutorisation;

// Gives the references of a table as text, in the order of References(), so that a test can
// compare target, field and nullability in one go. A text reads "table : field -> target", with
// (null_ok) before the field when the number may be 0.
QStringList ReferencesDeclarees(const TXiClientServeur_& table) {
  QStringList textes;
  for (const auto& r : table.References()) textes << r->ToString();
  return textes;
}

// The lists are compared as a whole, so the order of the tables and of the references counts as
// much as their presence. In the expected order a table comes after those it refers to: the
// accounts first, the assignments last.
TEST(TablesBaseUtilisateurs, LaBaseCreeSesCinqTablesDansLOrdreAvecLeursReferences) {
  auto posseder = TBaseXiUtilisateurs::CreerBase(GenresBaseUtilisateurs::CopieServeurDonnees);
  // posseder owns the base; this reference and the table addresses compared below are valid as
  // long as it lives.
  TBaseXiUtilisateurs& base = *posseder;
  QStringList classes;
  for (int32_t i = 0; i < base.NombreTables(); ++i)
    classes << QString::fromLatin1(base.GetTableFromIndex(i)->ClassName());
  EXPECT_EQ(classes, QStringList({"TXiPalvex", "TXiUtilisateur", "TXiGroupeUtilisateurs", "TXiProfilServeur",
                                  "TXiAffectationUtilisateur"}));
  // The lookup by type must give the same object as the named accessor, not another table of the
  // same class.
  EXPECT_EQ(base.GetTable<TXiUtilisateur>(), &base.Utilisateurs());
  EXPECT_EQ(base.GetTable<TXiAffectationUtilisateur>(), &base.Affectations());
  // The tables reach one another through pointers, which must lead to the sister tables of this
  // same base.
  EXPECT_EQ(base.Utilisateurs().Palvex(), &base.Palvex());
  EXPECT_EQ(base.Groupes().Palvex(), &base.Palvex());
  EXPECT_EQ(base.Affectations().Groupes(), &base.Groupes());
  EXPECT_EQ(base.Affectations().Utilisateurs(), &base.Utilisateurs());
  EXPECT_EQ(base.Affectations().Profils(), &base.Profils());
  for (int32_t genre : {base.Utilisateurs().GenreBase(), base.Groupes().GenreBase(), base.Profils().GenreBase(),
                        base.Affectations().GenreBase()})
    EXPECT_EQ(genre, GenresBaseUtilisateurs::CopieServeurDonnees);

  EXPECT_TRUE(ReferencesDeclarees(base.Palvex()).isEmpty());
  EXPECT_TRUE(ReferencesDeclarees(base.Profils()).isEmpty());
  // The (null_ok) mark matches the refusal rows further down: account 0 is accepted for a group,
  // whereas profile, user or group 0 in an assignment is refused.
  EXPECT_EQ(ReferencesDeclarees(base.Utilisateurs()),
            QStringList({"TXiUtilisateur : (null_ok) NumeroPalvex -> TXiPalvex"}));
  EXPECT_EQ(ReferencesDeclarees(base.Groupes()),
            QStringList({"TXiGroupeUtilisateurs : (null_ok) NumeroPalvex -> TXiPalvex"}));
  EXPECT_EQ(ReferencesDeclarees(base.Affectations()),
            QStringList({"TXiAffectationUtilisateur : NumeroProfilServeur -> TXiProfilServeur",
                         "TXiAffectationUtilisateur : NumeroUtilisateur -> TXiUtilisateur",
                         "TXiAffectationUtilisateur : NumeroGroupeUtilisateurs -> TXiGroupeUtilisateurs"}));
}

TEST(TablesBaseUtilisateurs, UnNouvelArticleDUneTablePorteSesValeursParDefaut) {
  auto posseder = TBaseXiUtilisateurs::CreerBase();
  TBaseXiUtilisateurs& base = *posseder;
  TypeUtilisateur u;
  // InitialiserArticle fills a record the caller already has; NouvelEnregistrement, used for the
  // other tables, returns a new one.
  base.Utilisateurs().InitialiserArticle(&u);
  EXPECT_EQ(u.GenreUtilisateur, TypeGenreUtilisateur::GU_Standard);
  EXPECT_TRUE(u.AdminPotentiel && u.Synchronise);
  EXPECT_EQ(u.MotDePasse.GetValeur(), QString());
  TypeGroupeUtilisateurs g = base.Groupes().NouvelEnregistrement();
  EXPECT_EQ(g.Autorisations, GA::GA_Modif);
  EXPECT_EQ(g.DelaiDeconnexion, 900u);
  EXPECT_TRUE(base.Profils().NouvelEnregistrement().Synchronise);
  EXPECT_TRUE(base.Affectations().NouvelEnregistrement().Synchronise);
  EXPECT_TRUE(base.Palvex().NouvelEnregistrement().Synchronise);

  TypeUtilisateur lu;
  // The name is set beforehand to show that a failed read does not leave the caller's record as it
  // was: LireArticle returns false and "x" is gone.
  lu.Nom = QStringLiteral("x");
  EXPECT_FALSE(base.Utilisateurs().LireArticle(1, lu));
  EXPECT_TRUE(lu.Nom.isEmpty());
  // The two ways of reading an absent article differ: LireArticle reports it by its result,
  // LireArticleExistant by an exception.
  EXPECT_THROW(base.Utilisateurs().LireArticleExistant(1), EExceptionArticleInexistant);
}

// One base for the cases of refusal: an account, two users, a group, two
// profiles and an assignment.
class TEssaiRefus : public TBaseUtilisateursEssai {
 public:
  // Records are added after those they refer to: the account before Dupont and the group, then the
  // assignment last. Martin, without account or assignment, and Collège, without assignment, stay
  // free so that the rows can delete them.
  TEssaiRefus() {
    Compte = Palvex(QStringLiteral("compte@ecole.fr"));
    Dupont = Utilisateur(QStringLiteral("jdupont"), QStringLiteral("DUPONT"), QStringLiteral("Jean"), Compte);
    Martin = Utilisateur(QStringLiteral("pmartin"), QStringLiteral("MARTIN"), QStringLiteral("Paul"));
    Profs = Groupe(QStringLiteral("Professeurs"), GA::GA_Modif, Compte);
    Lycee = Profil(QStringLiteral("Lycée"), QStringLiteral("49301"));
    College = Profil(QStringLiteral("Collège"), QStringLiteral("49302"));
    AffDupont = Affectation(Dupont, Lycee, Profs);
  }
  uint32_t Compte, Dupont, Martin, Profs, Lycee, College, AffDupont;
};

// One operation tried on a fresh TEssaiRefus. Refuse tells whether it must throw and leave the
// base as it was, or go through and change the number of articles.
struct TypeCasRefus {
  const char* Nom;
  std::function<void(TEssaiRefus&)> Action;
  bool Refuse;
};

// The rows come in pairs around each rule. "JDupont " is refused because the login jdupont is
// taken, whatever the case and the trailing space; DUPONT Jean is refused as a pair, while DUPONT
// Marie and DURAND Jean pass. Number 9 stands for an article that does not exist.
TEST(TablesBaseUtilisateurs, LesIndexEtLesReferencesRefusentCeQuIlsDoivent) {
  const TypeCasRefus cas[] = {
      {"login en double", [](TEssaiRefus& e) { e.Utilisateur("JDupont ", "DURAND", "Luc"); }, true},
      {"nom et prénom en double", [](TEssaiRefus& e) { e.Utilisateur("autre", "DUPONT", "Jean"); }, true},
      {"même nom", [](TEssaiRefus& e) { e.Utilisateur("autre", "DUPONT", "Marie"); }, false},
      {"même prénom", [](TEssaiRefus& e) { e.Utilisateur("autre", "DURAND", "Jean"); }, false},
      {"nom de groupe en double", [](TEssaiRefus& e) { e.Groupe("Professeurs"); }, true},
      {"nom de profil en double", [](TEssaiRefus& e) { e.Profil("Lycée", "49303"); }, true},
      {"port en double", [](TEssaiRefus& e) { e.Profil("Annexe", "49301"); }, true},
      {"affectation en double", [](TEssaiRefus& e) { e.Affectation(e.Dupont, e.Lycee, e.Profs); }, true},
      {"même utilisateur, autre profil", [](TEssaiRefus& e) { e.Affectation(e.Dupont, e.College, e.Profs); }, false},
      {"compte Palvex absent (utilisateur)", [](TEssaiRefus& e) { e.Utilisateur("autre", "DURAND", "", 9); }, true},
      {"compte Palvex absent (groupe)", [](TEssaiRefus& e) { e.Groupe("Vie scolaire", GA::GA_Consult, 9); }, true},
      {"compte Palvex 0", [](TEssaiRefus& e) { e.Groupe("Vie scolaire", GA::GA_Consult, 0); }, false},
      {"profil 0", [](TEssaiRefus& e) { e.Affectation(e.Martin, 0, e.Profs); }, true},
      {"utilisateur 0", [](TEssaiRefus& e) { e.Affectation(0, e.College, e.Profs); }, true},
      {"groupe 0", [](TEssaiRefus& e) { e.Affectation(e.Martin, e.College, 0); }, true},
      {"utilisateur absent", [](TEssaiRefus& e) { e.Affectation(9, e.College, e.Profs); }, true},
      {"modification vers un groupe absent",
       [](TEssaiRefus& e) {
         // The record is read, changed in memory and written back by ModifierVerifie, so it is the
         // write that must find the group missing. The number of articles cannot reveal a partial
         // change here, hence the check of the stored group in the loop.
         TypeAffectationUtilisateur a = e.Base.Affectations().Lire(e.AffDupont);
         a.NumeroGroupeUtilisateurs = 9;
         e.Base.Affectations().ModifierVerifie(e.AffDupont, a);
       },
       true},
      {"modification vers un login pris",
       [](TEssaiRefus& e) {
         TypeUtilisateur u = e.Base.Utilisateurs().Lire(e.Martin);
         u.LoginUtilisateur.SetValeur("JDUPONT");
         e.Base.Utilisateurs().ModifierVerifie(e.Martin, u);
       },
       true},
      {"suppression d'un utilisateur affecté", [](TEssaiRefus& e) { e.Base.Utilisateurs().SupprimerVerifie(e.Dupont); },
       true},
      {"suppression d'un profil affecté", [](TEssaiRefus& e) { e.Base.Profils().SupprimerVerifie(e.Lycee); }, true},
      {"suppression d'un groupe affecté", [](TEssaiRefus& e) { e.Base.Groupes().SupprimerVerifie(e.Profs); }, true},
      {"suppression d'un compte référencé", [](TEssaiRefus& e) { e.Base.Palvex().SupprimerVerifie(e.Compte); }, true},
      {"suppression d'un utilisateur non affecté",
       [](TEssaiRefus& e) { e.Base.Utilisateurs().SupprimerVerifie(e.Martin); }, false},
      {"suppression d'un profil non affecté", [](TEssaiRefus& e) { e.Base.Profils().SupprimerVerifie(e.College); },
       false},
  };
  for (const TypeCasRefus& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new base for each row: an accepted row adds or deletes a record, which would otherwise
    // upset the rows after it.
    TEssaiRefus essai;
    const uint32_t avant = essai.NombreArticles();
    // Taken before the action, as the number of articles alone would miss an assignment modified
    // and then refused.
    const TypeAffectationUtilisateur affectation = essai.Base.Affectations().Lire(essai.AffDupont);
    if (c.Refuse) {
      EXPECT_THROW(c.Action(essai), Exception);
      EXPECT_EQ(essai.NombreArticles(), avant);
      EXPECT_EQ(essai.Base.Affectations().Lire(essai.AffDupont).NumeroGroupeUtilisateurs,
                affectation.NumeroGroupeUtilisateurs);
    } else {
      EXPECT_NO_THROW(c.Action(essai));
      // Holds because the accepted rows are additions or deletions. An accepted modification
      // leaves the count unchanged and would need another check.
      EXPECT_NE(essai.NombreArticles(), avant);
    }
  }
}

// The base of the queries: the supervisor, the guest, three users, the
// administration group and two others, two profiles.
class TEssaiRequetes : public TBaseUtilisateursEssai {
 public:
  // Each record serves a query. The supervisor has no assignment, so his rights cannot come from
  // one; Durand has none either and shows the ordinary case; the group Consultation is used by
  // nobody.
  TEssaiRequetes() {
    Superviseur = Utilisateur("SPR", "Superviseur", "", 0, TypeGenreUtilisateur::GU_SuperUtilisateur);
    Invite = Utilisateur("INV", "Invité", "", 0, TypeGenreUtilisateur::GU_Invite);
    Dupont = Utilisateur("jdupont", "DUPONT", "Jean");
    Martin = Utilisateur("pmartin", "MARTIN", "Paul");
    Durand = Utilisateur("ldurand", "DURAND", "Luc");
    Admin = Groupe("Administration", GA::GA_Admin);
    Profs = Groupe("Professeurs", GA::GA_Modif);
    Consult = Groupe("Consultation", GA::GA_Consult);
    // The table has to be told which group is the administration one: the queries expect this
    // number as the supervisor's group although no assignment gives it to him.
    Base.Groupes().SetNumeroGroupeAdministration(Admin);
    Lycee = Profil("Lycée", "49301");
    College = Profil("Collège", "49302");
    AffDupont = Affectation(Dupont, Lycee, Admin);
    AffMartin = Affectation(Martin, College, Profs);
    // The guest is put in the administration group on purpose, to show that he is still not an
    // administrator of the profile.
    AffInvite = Affectation(Invite, Lycee, Admin);
    // The title is set by a second write, since the calls above do not give it. Dupont alone has
    // one, which the test of the label relies on.
    TypeUtilisateur u = Base.Utilisateurs().Lire(Dupont);
    u.Civilite = "M.";
    Base.Utilisateurs().ModifierVerifie(Dupont, u);
  }
  uint32_t Superviseur, Invite, Dupont, Martin, Durand, Admin, Profs, Consult, Lycee, College;
  uint32_t AffDupont, AffMartin, AffInvite;
};

TEST(TablesBaseUtilisateurs, LesRequetesDesAffectations) {
  TEssaiRequetes e;
  TXiAffectationUtilisateur& aff = e.Base.Affectations();
  const uint32_t absent = 99;
  // Reading rights does not fail for an unknown user or a missing assignment: both give
  // GA_Consult. The supervisor gets GA_Admin on a profile he is not assigned to.
  struct TypeCasAutorisations {
    const char* Nom;
    uint32_t Utilisateur, Profil;
    GA Attendu;
  } autorisations[] = {
      {"utilisateur absent", absent, e.Lycee, GA::GA_Consult},
      {"superviseur sans affectation", e.Superviseur, e.College, GA::GA_Admin},
      {"affecté", e.Martin, e.College, GA::GA_Modif},
      {"pas affecté sur ce profil", e.Martin, e.Lycee, GA::GA_Consult},
      {"jamais affecté", e.Durand, e.Lycee, GA::GA_Consult},
  };
  for (const TypeCasAutorisations& c : autorisations)
    EXPECT_EQ(aff.GetAutorisationsSurProfil(c.Utilisateur, c.Profil), c.Attendu) << c.Nom;

  // The supervisor counts as assigned and as administrator everywhere without any assignment. For
  // the others the profile matters: Dupont administers Lycée, where his group is Administration,
  // but not Collège.
  struct TypeCasBooleen {
    const char* Nom;
    std::function<bool()> Requete;
    bool Attendu;
  } booleens[] = {
      {"superviseur affecté", [&] { return aff.EstUtilisateurAffecte(e.Superviseur); }, true},
      {"utilisateur affecté", [&] { return aff.EstUtilisateurAffecte(e.Martin); }, true},
      {"utilisateur non affecté", [&] { return aff.EstUtilisateurAffecte(e.Durand); }, false},
      {"absent non affecté", [&] { return aff.EstUtilisateurAffecte(absent); }, false},
      {"administrateur du profil", [&] { return aff.EstAdministrateurDuProfil(e.Dupont, e.Lycee); }, true},
      {"pas administrateur ailleurs", [&] { return aff.EstAdministrateurDuProfil(e.Dupont, e.College); }, false},
      {"invité jamais administrateur", [&] { return aff.EstAdministrateurDuProfil(e.Invite, e.Lycee); }, false},
      {"superviseur administrateur partout", [&] { return aff.EstAdministrateurDuProfil(e.Superviseur, e.College); },
       true},
      {"groupe sans GA_Admin", [&] { return aff.EstAdministrateurDuProfil(e.Martin, e.College); }, false},
      {"administrateur d'un profil", [&] { return aff.EstAdministrateurDUnProfil(e.Dupont); }, true},
      {"administrateur d'aucun profil", [&] { return aff.EstAdministrateurDUnProfil(e.Martin); }, false},
      {"superviseur administrateur d'un profil", [&] { return aff.EstAdministrateurDUnProfil(e.Superviseur); }, true},
      {"groupe inutilisé", [&] { return aff.EstGroupeInutilise(e.Consult); }, true},
      {"groupe utilisé", [&] { return aff.EstGroupeInutilise(e.Profs); }, false},
      {"groupe d'administration", [&] { return e.Base.Groupes().EstGroupeAdministration(e.Admin); }, true},
      {"autre groupe", [&] { return e.Base.Groupes().EstGroupeAdministration(e.Profs); }, false},
      {"administrateur potentiel", [&] { return e.Base.Utilisateurs().EstAdminPotentiel(e.Martin); }, true},
      {"absent pas administrateur potentiel", [&] { return e.Base.Utilisateurs().EstAdminPotentiel(absent); }, false},
  };
  for (const TypeCasBooleen& c : booleens) EXPECT_EQ(c.Requete(), c.Attendu) << c.Nom;

  // Here 0 means that nothing was found, whether for a group on a profile or a search by name.
  struct TypeCasNumero {
    const char* Nom;
    std::function<uint32_t()> Requete;
    uint32_t Attendu;
  } numeros[] = {
      {"groupe du superviseur", [&] { return aff.NumeroGroupeSurProfil(e.Superviseur, e.College); }, e.Admin},
      {"groupe d'un affecté", [&] { return aff.NumeroGroupeSurProfil(e.Martin, e.College); }, e.Profs},
      {"groupe d'un non affecté", [&] { return aff.NumeroGroupeSurProfil(e.Martin, e.Lycee); }, 0},
      {"groupe par nom", [&] { return e.Base.Groupes().RechercherParNom("Professeurs"); }, e.Profs},
      {"groupe par nom absent", [&] { return e.Base.Groupes().RechercherParNom("Inconnu"); }, 0},
      {"lecture du groupe",
       [&] {
         TypeGroupeUtilisateurs g;
         // The function returns the number and fills g. The row gives 0 when the name is not the
         // expected one, so a single comparison checks both results.
         const uint32_t n = aff.LireGroupeUtilisateurs(e.Martin, e.College, g);
         return g.Nom == "Professeurs" ? n : 0;
       },
       e.Profs},
      {"utilisateur par login chiffré à nouveau",
       [&] {
         // A separate login object, written in another case, must still find pmartin: the search
         // goes by the login's value, not by the object stored in the table.
         TypeLoginCrypte login;
         login.SetValeur("pMartin");
         return e.Base.Utilisateurs().RechercherParLogin(login);
       },
       e.Martin},
  };
  for (const TypeCasNumero& c : numeros) EXPECT_EQ(c.Requete(), c.Attendu) << c.Nom;

  // Unlike EstAdminPotentiel, which answers false for an absent user, this query throws for an
  // absent group.
  EXPECT_THROW(e.Base.Groupes().EstGroupeAdministration(absent), EExceptionArticleInexistant);
  // In the order of the users within the profile.
  EXPECT_EQ(aff.ListerAffectationsDuProfil(e.Lycee), std::vector<uint32_t>({e.AffInvite, e.AffDupont}));
  EXPECT_EQ(aff.ListerAffectationsDeLUtilisateur(e.Martin), std::vector<uint32_t>({e.AffMartin}));
  // The same two assignments as in the profile's list, the other way round: Dupont's, created
  // first, comes before the guest's.
  EXPECT_EQ(aff.ListerAffectationsDuGroupe(e.Admin), std::vector<uint32_t>({e.AffDupont, e.AffInvite}));
  TypeAffectationUtilisateur trouvee;
  EXPECT_TRUE(aff.RechercherAffectation(e.Martin, e.College, trouvee));
  EXPECT_EQ(trouvee.NumeroGroupeUtilisateurs, e.Profs);
  EXPECT_FALSE(aff.RechercherAffectation(e.Martin, e.Lycee, trouvee));
}

// The label joins title, name and first name with spaces. An empty title still leaves its space,
// hence " MARTIN Paul", and an absent user gives an empty text instead of an exception.
TEST(TablesBaseUtilisateurs, LeLibelleEtLeLoginDUnUtilisateur) {
  TEssaiRequetes e;
  TXiUtilisateur& utilisateurs = e.Base.Utilisateurs();
  EXPECT_EQ(utilisateurs.GetLibelleUtilisateur(e.Dupont), QStringLiteral("M. DUPONT Jean"));
  EXPECT_EQ(utilisateurs.GetLibelleUtilisateur(e.Martin), QStringLiteral(" MARTIN Paul"));
  EXPECT_EQ(utilisateurs.GetLibelleUtilisateur(99), QString());
  TypeUtilisateur sansNom = utilisateurs.Lire(e.Durand);
  sansNom.Nom.clear();
  // The table itself accepts an empty name. The label then falls back on the login, shown in
  // capitals, and ignores the first name Luc.
  utilisateurs.ModifierVerifie(e.Durand, sansNom);
  EXPECT_EQ(utilisateurs.GetLibelleUtilisateur(e.Durand), QStringLiteral("LDURAND"));

  // This lookup takes an identity, not a number, so the number is converted first. An unknown
  // identity gives an empty login and does not throw.
  EXPECT_EQ(utilisateurs.GetLoginParIdent(utilisateurs.IdentParNumero(e.Martin)).GetValeur(),
            QStringLiteral("PMARTIN"));
  const TypeLoginCrypte aucun = utilisateurs.GetLoginParIdent(999);
  EXPECT_EQ(aucun.GetValeur(), QString());
}

// Follows the state a table keeps beside its articles, namely the special numbers and the set of
// protected articles, which must go back with a rollback and disappear when the table is emptied.
TEST(TablesBaseUtilisateurs, LesArticlesProtegesSuiventLesTransactionsEtLeVidage) {
  TEssaiRequetes e;
  TXiUtilisateur& utilisateurs = e.Base.Utilisateurs();
  TXiGroupeUtilisateurs& groupes = e.Base.Groupes();
  // Naming the supervisor and protecting his article are two separate calls.
  utilisateurs.SetNumeroSuperviseur(e.Superviseur);
  utilisateurs.ProtegerArticle(e.Superviseur);
  groupes.ProtegerArticle(e.Admin);
  EXPECT_FALSE(utilisateurs.ModificationAutorisee(e.Superviseur));
  EXPECT_FALSE(utilisateurs.SuppressionAutorisee(e.Superviseur));
  EXPECT_TRUE(utilisateurs.ModificationAutorisee(e.Martin));
  EXPECT_FALSE(groupes.SuppressionAutorisee(e.Admin));
  EXPECT_TRUE(groupes.SuppressionAutorisee(e.Profs));
  // The table itself does not ask: the services do.
  TypeUtilisateur superviseur = utilisateurs.Lire(e.Superviseur);
  superviseur.Email = QStringLiteral("spr@ecole.fr");
  EXPECT_NO_THROW(utilisateurs.ModifierVerifie(e.Superviseur, superviseur));

  // A level that changed the table gives back the state it started from.
  {
    // The guard is never told to commit, so the end of the block rolls everything back.
    TGardeTransactionXi transaction(utilisateurs);
    // Adding a user makes this a level that really changed the table, as the restoration below
    // requires.
    const uint32_t invite = e.Utilisateur("INV2", "Autre invité");
    utilisateurs.SetNumeroInvite(invite);
    utilisateurs.SetNumeroSuperviseur(0);
    utilisateurs.ProtegerArticle(invite);
  }
  EXPECT_EQ(utilisateurs.NumeroSuperviseur(), e.Superviseur);
  // Back to 0 because this test had not named a guest before the block; the helper class creates
  // him without calling SetNumeroInvite.
  EXPECT_EQ(utilisateurs.NumeroInvite(), 0u);
  EXPECT_TRUE(utilisateurs.ArticlesProteges().IsEqual({e.Superviseur}));

  // Emptied, and back with the rollback of the emptying.
  {
    TGardeTransactionXi transaction(groupes);
    groupes.SetNumeroGroupeAdministration(e.Admin);
    groupes.Vider();
    EXPECT_EQ(groupes.NumeroGroupeAdministration(), 0u);
    EXPECT_EQ(groupes.ArticlesProteges().Count(), 0);
  }
  EXPECT_EQ(groupes.NumeroGroupeAdministration(), e.Admin);
  EXPECT_TRUE(groupes.ArticlesProteges().IsEqual({e.Admin}));

  // The assignments refer to the users, so they go first and none is left pointing to a user that
  // has gone. No guard surrounds these two calls, so the emptying stays.
  e.Base.Affectations().Vider();
  utilisateurs.Vider();
  EXPECT_EQ(utilisateurs.NumeroSuperviseur(), 0u);
  EXPECT_EQ(utilisateurs.ArticlesProteges().Count(), 0);
  // Protection goes with the set, not with the number: once the set is empty, the supervisor's old
  // number is no longer refused.
  EXPECT_TRUE(utilisateurs.ModificationAutorisee(e.Superviseur));
}

// In single profile mode the number set inside the rolled back block returns to 0; outside that
// mode it keeps the value given there.
TEST(TablesBaseUtilisateurs, LeProfilUniqueNeSuitLesTransactionsQuEnModeProfilUnique) {
  TBaseUtilisateursEssai e;
  TXiProfilServeur& profils = e.Base.Profils();
  for (bool mode : {false, true}) {
    profils.SetModeProfilUnique(mode);
    // Reset before the guard, so that both passes start from 0; the first pass leaves its number
    // behind.
    profils.SetNumeroProfilUnique(0);
    {
      TGardeTransactionXi transaction(profils);
      // Creating the profile inside the block makes the transaction change the table.
      profils.SetNumeroProfilUnique(e.Profil(mode ? "Unique" : "Premier", mode ? "1" : "2"));
    }
    EXPECT_EQ(profils.NumeroProfilUnique() == 0, mode) << mode;
  }
  // The mode is still on after the loop. Emptying clears the number even though no profile 3 was
  // created here.
  profils.SetNumeroProfilUnique(3);
  profils.Vider();
  EXPECT_EQ(profils.NumeroProfilUnique(), 0u);
}

}  // namespace
