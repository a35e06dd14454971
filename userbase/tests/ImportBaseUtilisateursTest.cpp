// The import of another user base: what is created and updated by the two
// switches, what is never touched, the simulation, the Palvex accounts and
// kinds of the copied records, the failed items in the journal.

#include <gtest/gtest.h>

#include "platform/tests/JournalEssai.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "userbase/import/ServiceImportBaseUtilisateurs.h"
#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"
#include "userbase/tests/BaseInitialeEssai.h"

namespace {

// Given to InvoquerViaProxy beside the service's IID, it selects the entry whose arguments and
// results are those of RecupererDonnees.
constexpr int32_t EntreeRecupererDonneesImport = 3;

// The fields follow the order of the four output parameters of RecupererDonnees, so {3, 2, 1, 2}
// reads as three groups created, two updated, one user created, two updated.
struct TComptesImport {
  uint32_t GroupesCrees = 0;
  uint32_t GroupesModifies = 0;
  uint32_t UtilisateursCrees = 0;
  uint32_t UtilisateursModifies = 0;
  bool operator==(const TComptesImport&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TComptesImport; without it a failed comparison would print raw bytes instead of the four
// counts.
void PrintTo(const TComptesImport& c, std::ostream* os) {
  *os << "{" << c.GroupesCrees << ", " << c.GroupesModifies << ", " << c.UtilisateursCrees << ", "
      << c.UtilisateursModifies << "}";
}

// Counts the change announcements for users and groups together while it is alive. The constructor
// registers this object's address, so the destructor must withdraw the same two pairs, or a later
// change would call an object that no longer exists.
class TEcouteImport {
 public:
  TEcouteImport() {
    AjouterNotifierChangementUtilisateurs(this, &TEcouteImport::SurUtilisateur);
    AjouterNotifierChangementGroupesUtilisateurs(this, &TEcouteImport::SurGroupe);
  }
  ~TEcouteImport() {
    RetirerNotifierChangementUtilisateurs(this, &TEcouteImport::SurUtilisateur);
    RetirerNotifierChangementGroupesUtilisateurs(this, &TEcouteImport::SurGroupe);
  }
  void SurUtilisateur(TypeGenreModif, uint32_t, TXiUtilisateur*) { ++Annonces; }
  void SurGroupe(TypeGenreModif, uint32_t, TXiGroupeUtilisateurs*) { ++Annonces; }
  int Annonces = 0;
};

// Source: the initial articles changed ("SPR" and "INV" renamed, the
// administration group's delay), "Modification" and "Consultation" with
// other delays, "Profs" assigned to "dupont" (known to the target),
// "Eleves" unassigned, "Vie scolaire" assigned to "martin" (unknown), and
// the users "dupont", "martin", "durand" (GU_SSO here) and "leroy" (whose
// name pair the target's "cas" holds).
// Target: the initial articles, "dupont", "durand" (standard), "cas" (GU_SSO).
class ImportBaseUtilisateurs : public ::testing::Test {
 protected:
  // GoogleTest runs this once before the first test of the suite, while SetUp runs again for each
  // test on new bases.
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  void SetUp() override {
    GetJournauxEvenements()->AjouterCategorie(QStringLiteral("Base"), QStringLiteral("Base"), QString(), true, 1, 1);
    TBaseInitialeEssai& s = Source;
    TXiGroupeUtilisateurs& g = s.Base->Groupes();
    s.Groupes()->ModifierOptionsDeconnexionAutomatique(g.NumeroGroupeAdministration(), true, 60);
    // The delays 120 and 180 differ from the 900 seen in a target left alone, so an update shows
    // in the value and not just in the counts.
    s.Groupes()->ModifierOptionsDeconnexionAutomatique(g.RechercherParNom("Modification"), true, 120);
    s.Groupes()->ModifierOptionsDeconnexionAutomatique(g.RechercherParNom("Consultation"), true, 180);
    // The supervisor and the guest are renamed in the source alone; if the import updated them,
    // "Chef" or "Visiteur" would turn up in the target.
    s.Utilisateurs()->ModifierNom(s.Base->Utilisateurs().NumeroSuperviseur(), "Chef");
    s.Utilisateurs()->ModifierNom(s.Base->Utilisateurs().NumeroInvite(), "Visiteur");
    const uint32_t profil = s.Profil("Lycée", "49301");
    const uint32_t dupont = s.Utilisateur("dupont", "Dupont", "Jean");
    s.Utilisateurs()->ModifierEmail(dupont, "jean.dupont@lycee.fr");
    const uint32_t martin = s.Utilisateur("martin", "Martin");
    s.Utilisateur("durand", "Durand", "Paul", TypeGenreUtilisateur::GU_SSO);
    s.Utilisateur("leroy", "Cas", "Agent");
    // The rights byte 0x06 is looked for later on the created "Profs", to show that the rights
    // come over with the name.
    s.Affectation(profil, dupont, s.Groupe("Profs", TypeGenreAutorisation::GA_Modif, {0x06}));
    s.Groupe("Eleves", TypeGenreAutorisation::GA_Consult);
    s.Affectation(profil, martin, s.Groupe("Vie scolaire"));

    // The old name and the missing e-mail make an update of "dupont" visible, as does the missing
    // first name of "durand", which is "Paul" in the source.
    Cible.Utilisateur("dupont", "Dupont-ancien");
    Cible.Utilisateur("durand", "Durand");
    Cible.Utilisateur("cas", "Cas", "Agent", TypeGenreUtilisateur::GU_SSO);
  }

  IPtr<IServiceImportBaseUtilisateurs> Service() const {
    return ServiceDeLaListe<IServiceImportBaseUtilisateurs>(*Cible.Liste);
  }
  // Calls the service directly. A null result means that the call as a whole succeeded; a refused
  // item does not change that, since "leroy" fails in several callers and the result is still
  // expected to be null.
  TComptesImport Importer(const QByteArray& flux, bool creer, bool mettreAJour) {
    TFluxSerialisable f(flux);
    TComptesImport c;
    IPtr<IResultat> r = Service()->RecupererDonnees(&f, creer, mettreAJour, c.GroupesCrees, c.GroupesModifies,
                                                    c.UtilisateursCrees, c.UtilisateursModifies);
    EXPECT_FALSE(r);
    return c;
  }
  // The call as a peer makes it, with its annex data.
  TComptesImport ImporterViaProxy(const QByteArray& flux, bool creer, bool mettreAJour, const QByteArray& annexes) {
    TOctetsAppelUTI appel;
    TFluxSerialisable f(flux);
    // The arguments are written in the order of the method's parameters: the stream first, then
    // the two switches. The proxy reads them back by position, so neither the order nor the types
    // can change on one side alone.
    appel.F->EcrireObjetClasse(f.AsInterface(), TFSComplet::Classe());
    appel.F->EcrireBool(creer);
    appel.F->EcrireBool(mettreAJour);
    const QByteArray sortie = Cible.Liste->InvoquerViaProxy(IServiceImportBaseUtilisateurs::IID,
                                                            EntreeRecupererDonneesImport, nullptr, appel.Octets(), annexes);
    // The returned values, last first.
    QBuffer b;
    b.setData(sortie);
    b.open(QIODevice::ReadOnly);
    TObjetPossede<TBinaryFormatter> lu = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &b, false);
    TComptesImport c;
    // For the counts {3, 2, 1, 2} the values arrive as 2, 1, 2, 3. Reading them in declaration
    // order would swap users with groups and creations with updates without any error.
    lu->LireCardinal(c.UtilisateursModifies);
    lu->LireCardinal(c.UtilisateursCrees);
    lu->LireCardinal(c.GroupesModifies);
    lu->LireCardinal(c.GroupesCrees);
    return c;
  }
  // A snapshot of the target to compare before and after an import. Numbers start at 1 and freed
  // ones are skipped through EnregistrementDe. Group delays, rights and e-mails are not in it, so
  // an update limited to those leaves the list equal.
  QStringList Noms() const {
    QStringList noms;
    for (uint32_t n = 1; n <= Cible.Base->Groupes().NumeroMaximum(); ++n)
      if (Cible.Base->Groupes().EnregistrementDe(n)) noms << Cible.Base->Groupes().Ref(n).Nom;
    for (uint32_t n = 1; n <= Cible.Base->Utilisateurs().NumeroMaximum(); ++n)
      if (Cible.Base->Utilisateurs().EnregistrementDe(n)) {
        const TypeUtilisateur& u = Cible.Base->Utilisateurs().Ref(n);
        noms << u.LoginUtilisateur.GetValeur() + QStringLiteral(":") + u.Nom + QStringLiteral(":") + u.Prenom;
      }
    return noms;
  }

  // Declared first, the journal is set up before the two bases and destroyed after them.
  TJournalEssai Journal;
  TBaseInitialeEssai Cible{true};
  TBaseInitialeEssai Source{false};
};

// Writes a stream through the formatter, reads it back and compares bytes and position. The cases
// cover an empty stream, a position inside the content (4 of 6) and one exactly at its end (3000
// of 3000).
TEST_F(ImportBaseUtilisateurs, UnFluxSerialisableRevientAvecSonContenuEtSaPosition) {
  struct Cas {
    QByteArray Contenu;
    qint64 Position;
  } cas[] = {{QByteArray(), 0}, {QByteArrayLiteral("abcdef"), 4}, {QByteArray(3000, 'x'), 3000}};
  for (const Cas& c : cas) {
    TFluxSerialisable f(c.Contenu);
    f.Flux().seek(c.Position);
    TOctetsAppelUTI ecrit;
    ecrit.F->EcrireObjetClasse(f.AsInterface(), TFSComplet::Classe());
    QBuffer b;
    b.setData(ecrit.Octets());
    b.open(QIODevice::ReadOnly);
    TObjetPossede<TBinaryFormatter> lu = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &b, false);
    IInterface* objet = lu->LireObjetClasse(TFSComplet::Classe(), TFluxSerialisable::ClasseStatique());
    auto* relu = dynamic_cast<TFluxSerialisable*>(objet);
    ASSERT_TRUE(relu);
    EXPECT_EQ(relu->Contenu(), c.Contenu);
    EXPECT_EQ(relu->Flux().pos(), c.Position);
    // LireObjetClasse gives back a raw pointer, so the object read has to be released by hand.
    relu->Liberer();
  }
  // A position past the content is refused.
  for (const int64_t position : {int64_t(2), int64_t(3), int64_t(-1)}) {
    TOctetsAppelUTI octets;
    // The record is composed by hand, as class name, length, bytes and position, so that the
    // position can contradict the length. With the two bytes "ab", 2 is the end of the content and
    // is accepted, while 3 and -1 must throw.
    octets.F->EcrireString(QStringLiteral("TFluxSerialisable"));
    octets.F->EcrireLongInt(2);
    octets.F->EcrireOctets("ab", 2);
    octets.F->EcrireInt64(position);
    QBuffer b;
    b.setData(octets.Octets());
    b.open(QIODevice::ReadOnly);
    TObjetPossede<TBinaryFormatter> lu = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &b, false);
    if (position == 2) {
      auto* relu = dynamic_cast<TFluxSerialisable*>(
          lu->LireObjetClasse(TFSComplet::Classe(), TFluxSerialisable::ClasseStatique()));
      ASSERT_TRUE(relu);
      EXPECT_EQ(relu->Contenu(), QByteArrayLiteral("ab"));
      relu->Liberer();
    } else {
      EXPECT_THROW(lu->LireObjetClasse(TFSComplet::Classe(), TFluxSerialisable::ClasseStatique()), Exception);
    }
  }
}

TEST_F(ImportBaseUtilisateurs, LaListeTientLeServiceDImportParmiSeptServices) {
  EXPECT_EQ(Cible.Liste->Nombre(), 7);
  // The number of services and the client mask are pinned here, so a service added to the list or
  // a changed mask has to be followed in this test.
  EXPECT_EQ(Cible.Liste->GetProxy(IServiceImportBaseUtilisateurs::IID)->GetMasqueTypesDeClient(), 16u);
  EXPECT_TRUE(Service());
}

TEST_F(ImportBaseUtilisateurs, LesDeuxInterrupteursDecidentDesCreationsEtDesMisesAJour) {
  // "Profs" is created whatever ACreer says: a source assignment names
  // "dupont". "leroy" is never created (its name pair is taken).
  struct Cas {
    bool Creer;
    bool MettreAJour;
    TComptesImport Attendu;
  } cas[] = {
      {false, false, {1, 0, 0, 0}},
      {false, true, {1, 2, 0, 2}},  // Modification, Consultation; dupont, durand
      {true, false, {3, 0, 1, 0}},  // Profs, Eleves, Vie scolaire; martin
      {true, true, {3, 2, 1, 2}},
  };
  const QByteArray flux = Source.Flux();
  for (const Cas& c : cas) {
    // Each case starts from a fresh target. In a shared one, "Profs" would already exist from the
    // second case on and would no longer count as created.
    TBaseInitialeEssai cible(false);
    cible.Utilisateur("dupont", "Dupont-ancien");
    cible.Utilisateur("durand", "Durand");
    cible.Utilisateur("cas", "Cas", "Agent", TypeGenreUtilisateur::GU_SSO);
    TFluxSerialisable f(flux);
    TComptesImport r;
    ServiceDeLaListe<IServiceImportBaseUtilisateurs>(*cible.Liste)
        ->RecupererDonnees(&f, c.Creer, c.MettreAJour, r.GroupesCrees, r.GroupesModifies, r.UtilisateursCrees,
                           r.UtilisateursModifies);
    EXPECT_EQ(r, c.Attendu) << c.Creer << c.MettreAJour;
    TXiGroupeUtilisateurs& g = cible.Base->Groupes();
    EXPECT_NE(g.RechercherParNom("Profs"), 0u);
    EXPECT_EQ(g.RechercherParNom("Eleves") != 0, c.Creer);
    EXPECT_EQ(cible.ParLogin("martin") != 0, c.Creer);
    EXPECT_EQ(cible.ParLogin("leroy"), 0u);
    // Three initial groups plus "Profs" make 4; "Eleves" and "Vie scolaire" bring it to 6 when
    // creation is on.
    EXPECT_EQ(g.NombreArticles(), c.Creer ? 6u : 4u);
    // The two initial users plus "dupont", "durand" and "cas" make 5; "martin" is the sixth, and
    // "leroy" is missing in both cases.
    EXPECT_EQ(cible.Base->Utilisateurs().NombreArticles(), c.Creer ? 6u : 5u);
    // Updated: the source's values; else the target's own.
    EXPECT_EQ(cible.LireParNom("Modification").DelaiDeconnexion, c.MettreAJour ? 120u : 900u);
    EXPECT_EQ(cible.LireParLogin("dupont").Nom, c.MettreAJour ? QStringLiteral("Dupont") : "Dupont-ancien");
    EXPECT_EQ(cible.LireParLogin("dupont").Email, c.MettreAJour ? QStringLiteral("jean.dupont@lycee.fr") : "");
    // A created group carries the source's record, rights included.
    EXPECT_EQ(cible.LireParNom("Profs").Droits, (std::vector<uint8_t>{0x06}));
    // No assignment is taken over: only the single profiles are matched.
    EXPECT_EQ(cible.Base->Affectations().NombreArticles(), 0u);
  }
}

TEST_F(ImportBaseUtilisateurs, LAdministrationLeSuperviseurEtLInviteNeSontJamaisMisAJour) {
  // These three records are copies taken before the import, so they keep the target's own values
  // for the comparisons below.
  const TypeGroupeUtilisateurs admin = Cible.Base->Groupes().Lire(Cible.Base->Groupes().NumeroGroupeAdministration());
  const TypeUtilisateur spr = Cible.Base->Utilisateurs().Lire(Cible.Base->Utilisateurs().NumeroSuperviseur());
  const TypeUtilisateur inv = Cible.Base->Utilisateurs().Lire(Cible.Base->Utilisateurs().NumeroInvite());
  const TComptesImport c = Importer(Source.Flux(), true, true);
  // The two updated groups are "Modification" and "Consultation"; the administration group, though
  // it differs in the source, is not counted.
  EXPECT_EQ(c.GroupesModifies, 2u);
  const TypeGroupeUtilisateurs adminApres =
      Cible.Base->Groupes().Lire(Cible.Base->Groupes().NumeroGroupeAdministration());
  EXPECT_EQ(adminApres.DelaiDeconnexion, admin.DelaiDeconnexion);
  // The source has the automatic disconnection of this group switched on with a delay of 60, so a
  // false value here shows that the record was left alone.
  EXPECT_FALSE(adminApres.DeconnexionAuto);
  EXPECT_EQ(adminApres.Droits, admin.Droits);
  EXPECT_EQ(Cible.Base->Utilisateurs().Lire(Cible.Base->Utilisateurs().NumeroSuperviseur()).Nom, spr.Nom);
  EXPECT_EQ(Cible.Base->Utilisateurs().Lire(Cible.Base->Utilisateurs().NumeroInvite()).Nom, inv.Nom);
  EXPECT_EQ(Cible.Base->Groupes().NombreArticles(), 6u);
}

TEST_F(ImportBaseUtilisateurs, UnGroupeSansAffectationDUnLoginConnuNEstCreeQuAvecACreer) {
  // A source whose groups name no user of the target: nothing is created.
  TBaseInitialeEssai source(false);
  const uint32_t profil = source.Profil("Collège", "49302");
  source.Affectation(profil, source.Utilisateur("inconnu", "Inconnu"), source.Groupe("Surveillants"));
  source.Groupe("Vide");
  const QStringList avant = Noms();
  // The two updates are the delays of "Modification" and "Consultation". They do not show in Noms,
  // which is why the list can still equal the one taken before.
  EXPECT_EQ(Importer(source.Flux(), false, true), (TComptesImport{0, 2, 0, 0}));
  EXPECT_EQ(Cible.Base->Groupes().RechercherParNom("Surveillants"), 0u);
  EXPECT_EQ(Cible.Base->Groupes().RechercherParNom("Vide"), 0u);
  EXPECT_EQ(Cible.ParLogin("inconnu"), 0u);
  EXPECT_EQ(Noms(), avant);
  // The same source with creation on gives "Surveillants" and "Vide" as groups and "inconnu" as a
  // user, with no update.
  EXPECT_EQ(Importer(source.Flux(), true, false), (TComptesImport{2, 0, 1, 0}));
  EXPECT_NE(Cible.Base->Groupes().RechercherParNom("Surveillants"), 0u);
}

TEST_F(ImportBaseUtilisateurs, EnSimulationLesComptesSontLesMemesEtRienNeReste) {
  const QByteArray flux = Source.Flux();
  const QStringList avant = Noms();
  // The target is saved first so that there are file bytes to compare with; the simulation must
  // leave them identical.
  ASSERT_TRUE(Cible.Gestion->Enregistrer());
  const QByteArray fichier = Cible.OctetsFichier();
  ASSERT_FALSE(fichier.isEmpty());
  {
    // The inner block ends this listener before the real import, so the announcements of the two
    // calls are counted apart.
    TEcouteImport ecoute;
    EXPECT_EQ(ImporterViaProxy(flux, true, true, QByteArrayLiteral("SIMULATION")), (TComptesImport{3, 2, 1, 2}));
    EXPECT_EQ(ecoute.Annonces, 0);
  }
  EXPECT_EQ(Noms(), avant);
  EXPECT_EQ(Cible.OctetsFichier(), fichier);
  EXPECT_FALSE(Cible.Base->EnTransaction());
  // This has to come before the second call: the real import does write the refusal of "leroy" to
  // the same journal.
  EXPECT_FALSE(Journal.Contenu().contains(QStringLiteral("non importé")));
  // The same call for good: the same counts, announced.
  TEcouteImport ecoute;
  // Equal counts also prove that the simulation kept nothing, because groups left behind by it
  // would no longer count as created.
  EXPECT_EQ(ImporterViaProxy(flux, true, true, QByteArray()), (TComptesImport{3, 2, 1, 2}));
  EXPECT_GT(ecoute.Annonces, 0);
  EXPECT_NE(Noms(), avant);
  EXPECT_TRUE(Journal.Contenu().contains(QStringLiteral("non importé")));
}

TEST_F(ImportBaseUtilisateurs, UnFluxIllisibleLeveEtNeChangeRien) {
  const QByteArray flux = Source.Flux();
  const QStringList avant = Noms();
  for (const QByteArray& mauvais : {QByteArray(), flux.left(40), flux.left(flux.size() / 2)}) {
    TFluxSerialisable f(mauvais);
    // The outputs start at 9, a sum of 36, so a sum of 0 shows that they are cleared even when the
    // call throws.
    uint32_t a = 9, b = 9, c = 9, d = 9;
    EXPECT_THROW(Service()->RecupererDonnees(&f, true, true, a, b, c, d), Exception) << mauvais.size();
    EXPECT_EQ(a + b + c + d, 0u);
  }
  EXPECT_EQ(Noms(), avant);
  EXPECT_FALSE(Cible.Base->EnTransaction());
}

// The source's Palvex numbers are its own: a copied record takes the
// target's account of the same identity, or none.
TEST_F(ImportBaseUtilisateurs, LesComptesPalvexSontTraduitsParLeurIdentite) {
  TXiPalvex& pc = Cible.Base->Palvex();
  const uint32_t a = Cible.Palvex("a@x.fr");
  Cible.Palvex("b@x.fr");
  // Deleting frees the number but not the identity. With both counted from 1, a leaves number 1, b
  // keeps 2, and c gets number 1 with identity 3; in the source, z has number 3 and identity 3.
  pc.SupprimerVerifie(a);
  const uint32_t c = Cible.Palvex("c@x.fr");  // takes the freed number
  TXiPalvex& ps = Source.Base->Palvex();
  const uint32_t x = Source.Palvex("x@x.fr");
  Source.Palvex("y@x.fr");
  const uint32_t z = Source.Palvex("z@x.fr");
  // These checks hold the test's own conditions: z and c share an identity under different
  // numbers, and the identity of x has no account in the target although its number is in use.
  // Without them a plain copy of the number could pass unnoticed.
  ASSERT_EQ(ps.IdentParNumero(z), pc.IdentParNumero(c));
  ASSERT_NE(z, c);
  ASSERT_EQ(pc.NumeroParIdent(ps.IdentParNumero(x)), 0u);
  ASSERT_TRUE(pc.EnregistrementDe(x));  // the raw number names another account here
  // Links a source user to an account by rewriting its record; this must happen before
  // Source.Flux() is taken, or the import would not see it.
  auto lier = [&](const QString& login, uint32_t compte) {
    TypeUtilisateur u = Source.LireParLogin(login);
    u.NumeroPalvex = compte;
    Source.Base->Utilisateurs().ModifierVerifie(Source.ParLogin(login), u);
  };
  lier("dupont", z);
  lier("durand", x);
  lier("martin", z);
  const TComptesImport r = Importer(Source.Flux(), true, true);
  EXPECT_EQ(r.UtilisateursModifies, 2u);
  EXPECT_EQ(r.UtilisateursCrees, 1u);
  // The number z of the source has become c, the target's number for the same identity.
  EXPECT_EQ(Cible.LireParLogin("dupont").NumeroPalvex, c);
  EXPECT_EQ(Cible.LireParLogin("dupont").Nom, QStringLiteral("Dupont"));
  // No account answers to the identity of x, so the link is dropped, yet the rest of the record is
  // still taken, as the first name shows.
  EXPECT_EQ(Cible.LireParLogin("durand").NumeroPalvex, 0u);
  EXPECT_EQ(Cible.LireParLogin("durand").Prenom, QStringLiteral("Paul"));
  EXPECT_EQ(Cible.LireParLogin("martin").NumeroPalvex, c);
}

// A unique kind is not given to a second article: the article keeps its own.
TEST_F(ImportBaseUtilisateurs, UnGenreUniqueNEstPasDonneAUnSecondArticle) {
  // The source's "Modification" becomes its GA_Admin group under another
  // name: the target's keeps GA_Modif.
  TBaseInitialeEssai source(false);
  TXiGroupeUtilisateurs& g = source.Base->Groupes();
  TypeGroupeUtilisateurs admin = g.Lire(g.NumeroGroupeAdministration());
  // The source's administration group gives up GA_Admin before "Modification" takes it. In the
  // other order two groups would hold the unique kind at once, which the checked update is there
  // to refuse.
  admin.Autorisations = TypeGenreAutorisation::GA_Modif;
  g.ModifierVerifie(g.NumeroGroupeAdministration(), admin);
  TypeGroupeUtilisateurs modif = g.Lire(g.RechercherParNom("Modification"));
  modif.Autorisations = TypeGenreAutorisation::GA_Admin;
  // The delay of 30 proves that the group was updated even though its new kind was not accepted.
  modif.DelaiDeconnexion = 30;
  g.ModifierVerifie(g.RechercherParNom("Modification"), modif);
  // The two users swap kinds between source and target: here "durand" is GU_SSO and "cas"
  // standard, in the target it is the reverse.
  source.Utilisateur("durand", "Durand", "Paul", TypeGenreUtilisateur::GU_SSO);
  source.Utilisateur("cas", "Cas", "Agent");
  const TComptesImport r = Importer(source.Flux(), false, true);
  EXPECT_EQ(r.GroupesModifies, 2u);
  EXPECT_EQ(r.UtilisateursModifies, 2u);
  EXPECT_EQ(Cible.LireParNom("Modification").Autorisations, TypeGenreAutorisation::GA_Modif);
  EXPECT_EQ(Cible.LireParNom("Modification").DelaiDeconnexion, 30u);
  EXPECT_EQ(Cible.LireParNom("Administration").Autorisations, TypeGenreAutorisation::GA_Admin);
  // Users go in the source's order: durand meets "cas" still holding GU_SSO.
  EXPECT_EQ(Cible.LireParLogin("durand").GenreUtilisateur, TypeGenreUtilisateur::GU_Standard);
  EXPECT_EQ(Cible.LireParLogin("durand").Prenom, QStringLiteral("Paul"));
  EXPECT_EQ(Cible.LireParLogin("cas").GenreUtilisateur, TypeGenreUtilisateur::GU_Standard);
  // Only the kind is filled in, because this record serves as the search key of the index by kind.
  // A result of 0 means that no user holds GU_SSO: "durand" was refused it while "cas" had it,
  // then "cas" became standard.
  TypeUtilisateur modele;
  modele.GenreUtilisateur = TypeGenreUtilisateur::GU_SSO;
  EXPECT_EQ(Cible.Base->Utilisateurs().IndexGenre()->ChercherNumero(&modele), 0u);
}

TEST_F(ImportBaseUtilisateurs, LesArticlesEnEchecSontJournalises) {
  // "leroy" cannot be created: the target's "cas" holds its name pair.
  const TComptesImport r = Importer(Source.Flux(), true, true);
  EXPECT_EQ(r.UtilisateursCrees, 1u);
  const QString journal = Journal.Contenu();
  // The journal keeps the quotes escaped, so the text searched for contains a backslash before
  // each one, and the login appears in capitals.
  EXPECT_TRUE(journal.contains(QStringLiteral("utilisateur \\\"LEROY\\\" non importé"))) << journal.toStdString();
  EXPECT_TRUE(journal.contains(QStringLiteral("Cet article existe déjà")));
  // "martin" was created without trouble, so the journal must not name it.
  EXPECT_FALSE(journal.contains(QStringLiteral("MARTIN")));
}

}  // namespace
