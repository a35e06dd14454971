// The reference user-base file of docs/formats/base-utilisateurs.md ("Worked
// example"), made from that page alone by donnees/ecrire-base-exemple.py:
// read article by article through the manager, and the same articles written
// by the manager give the same bytes but for the base identifier.

#include <gtest/gtest.h>

#include <QFile>

#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

// The encrypted values of the page (seeds 01020304, 090A0B0C, 05060708).
const char* const LoginExempleUTI =
    "04030201D0738F754FDB1AF94AC35FE4F8684A109852E7C1AB6E38F94F1904E05C1B1DF0B68DB6795C2B07DABE72F3CBE3A6AF6FBFA37D5"
    "BE4AD63461BD42705E6AA552E";
// This value and the next one both read back as ABC in the first test, yet differ because each was
// encrypted with its own seed. Each field must be compared with its own constant.
const char* const MotDePasseUtilisateurExempleUTI = "0C0B0A09FF62E0BC7CDE31BFE9860FA3C74B9AD1C4F3021BC9ED6900";
const char* const MotDePassePalvexExempleUTI = "08070605A18D58144E0A596482252BDC4DE882676C688E4C2721CD7C";
// The base identifier: bytes 280 (its length) to 318; a new base draws its own.
constexpr int DebutIdentifiantUTI = 280;
// Exclusive end: 319 - 280 = 39 bytes, one for the length, which holds 38, and 38 for the
// characters.
constexpr int FinIdentifiantUTI = 319;

// A file that cannot be opened gives an empty array, the same as an empty file, so the tests check
// the size before using the content.
QByteArray OctetsFichierUTI(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// KV_DONNEES_UTI must expand to a string literal, since the compiler joins it to the file name.
QByteArray FichierExempleUTI() { return OctetsFichierUTI(QStringLiteral(KV_DONNEES_UTI "/base-exemple.profils")); }

class FichierReferenceUTI : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The first test creates its manager directly, so
  // nothing else there would do this registration.
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
};

TEST_F(FichierReferenceUTI, LeFichierDeLaPageSeLitChampParChamp) {
  const QByteArray exemple = FichierExempleUTI();
  // Stops the test here if the reference file is missing, as it would then read as 0 bytes.
  ASSERT_EQ(exemple.size(), 1453);
  // The manager works on a copy, so the reference file keeps its bytes whatever the opening does.
  // The folder is declared before the manager and is therefore destroyed after it.
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("exemple.profils"));
  {
    // The inner block closes the file, and so flushes it, before the manager opens it.
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(exemple);
  }
  IPtr<IGestionNetBaseUtilisateurs> g(
      ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
  // OuvrirBase takes no path, so the name must be set before it is called.
  g->SetNomFichier(chemin);
  g->CreerBase();
  ASSERT_TRUE(g->OuvrirBase(false)) << static_cast<TGestionBaseUtilisateurs*>(g.get())->DernierMessage().toStdString();
  TBaseXiUtilisateurs& b = *g->GetBaseXi();
  // The counts are asserted first because the reads below rely on there being an article to find.
  ASSERT_EQ(b.Palvex().NombreArticles(), 1u);
  ASSERT_EQ(b.Profils().NombreArticles(), 1u);
  ASSERT_EQ(b.Utilisateurs().NombreArticles(), 1u);
  ASSERT_EQ(b.Groupes().NombreArticles(), 1u);
  ASSERT_EQ(b.Affectations().NombreArticles(), 1u);

  // Articles refer to each other by number, not by Ident, so each number is looked up and kept for
  // the link checks further down.
  const uint32_t palvex = b.Palvex().NumeroParIdent(1);
  const TypePalvex p = b.Palvex().Lire(palvex);
  EXPECT_EQ(p.Ident, 1u);
  EXPECT_EQ(p.Email, QStringLiteral("p@x.fr"));
  // The encrypted form shows that the stored bytes were kept as they are, the clear form that they
  // can be decrypted.
  EXPECT_EQ(p.MotDePasse.GetValeurCrypteeHexa(), QString::fromLatin1(MotDePassePalvexExempleUTI));
  EXPECT_EQ(p.MotDePasse.GetValeur(), QStringLiteral("ABC"));
  EXPECT_EQ(p.Guid, QString());
  EXPECT_EQ(p.Etat, TypeEtatPalvex::EPX_DemandeCreation);
  EXPECT_EQ(p.Details, QString());

  const uint32_t profil = b.Profils().NumeroParIdent(1);
  const TypeProfilServeur s = b.Profils().Lire(profil);
  EXPECT_EQ(s.Ident, 1u);
  EXPECT_EQ(s.Nom, QStringLiteral("Salle 1"));
  EXPECT_EQ(s.PortTcpEcoute, QStringLiteral("4001"));
  EXPECT_EQ(s.BaseAssociee, QString());
  EXPECT_EQ(s.PosteHote, QString());
  // Zero is the same in either byte order, so no conversion is needed to compare the address.
  EXPECT_EQ(s.AdresseHote.sin_addr.s_addr, 0u);
  EXPECT_FALSE(s.Iconifier);
  EXPECT_FALSE(s.DemarrerEnService);

  // The first command changed the first name, the second the group's name.
  const uint32_t utilisateur = b.Utilisateurs().NumeroParIdent(1);
  const TypeUtilisateur u = b.Utilisateurs().Lire(utilisateur);
  EXPECT_EQ(u.Ident, 1u);
  EXPECT_EQ(u.GenreUtilisateur, TypeGenreUtilisateur::GU_Standard);
  EXPECT_EQ(u.Civilite, QString());
  EXPECT_EQ(u.Nom, QStringLiteral("DUPONT"));
  EXPECT_EQ(u.Prenom, QStringLiteral("Jeanne"));
  EXPECT_EQ(u.LoginUtilisateur.GetValeurCrypteeHexa(), QString::fromLatin1(LoginExempleUTI));
  EXPECT_EQ(u.LoginUtilisateur.GetValeur(), QStringLiteral("JDUPONT"));
  EXPECT_EQ(u.MotDePasse.GetValeurCrypteeHexa(), QString::fromLatin1(MotDePasseUtilisateurExempleUTI));
  EXPECT_EQ(u.MotDePasse.GetValeur(), QStringLiteral("ABC"));
  EXPECT_TRUE(u.MDPModifiable);
  EXPECT_FALSE(u.AdminPotentiel);
  EXPECT_EQ(u.Email, QString());
  EXPECT_EQ(u.NumTelephoneFixe, QString());
  EXPECT_EQ(u.NumTelephonePortable, QString());
  EXPECT_EQ(u.IdentifiantLDAP, QString());
  EXPECT_EQ(u.IdentifiantCAS, QString());
  EXPECT_EQ(u.NumeroPalvex, palvex);

  const uint32_t groupe = b.Groupes().NumeroParIdent(1);
  const TypeGroupeUtilisateurs gr = b.Groupes().Lire(groupe);
  EXPECT_EQ(gr.Ident, 1u);
  EXPECT_EQ(gr.Nom, QStringLiteral("Enseignants"));
  EXPECT_EQ(gr.Autorisations, TypeGenreAutorisation::GA_Modif);
  EXPECT_TRUE(gr.Droits.empty());
  EXPECT_FALSE(gr.DeconnexionAuto);
  EXPECT_EQ(gr.DelaiDeconnexion, 900u);
  // NumeroParIdent also returns 0 for an identity it does not find: 0 designates no article.
  EXPECT_EQ(gr.NumeroPalvex, 0u);
  EXPECT_TRUE(gr.DroitsTessel.empty());

  const TypeAffectationUtilisateur a = b.Affectations().Lire(b.Affectations().NumeroParIdent(1));
  EXPECT_EQ(a.Ident, 1u);
  // The three links are compared with the numbers found above, which ties the assignment to those
  // very articles.
  EXPECT_EQ(a.NumeroProfilServeur, profil);
  EXPECT_EQ(a.NumeroUtilisateur, utilisateur);
  EXPECT_EQ(a.NumeroGroupeUtilisateurs, groupe);
}

TEST_F(FichierReferenceUTI, LeGestionnaireEcritLesMemesOctets) {
  TServicesUTIEssai e(QStringLiteral("Ecrit.profils"));
  TBaseXiUtilisateurs& b = *e.Base;
  // The order of creation follows the links: the account before the user that refers to it, and
  // the assignment last because it needs the numbers of the user, the profile and the group.
  TypePalvex p = b.Palvex().NouvelEnregistrement();
  p.Email = QStringLiteral("p@x.fr");
  // The encrypted value is set as it stands so that its exact bytes reach the file. Setting the
  // clear text would leave the choice of seed to the encryption.
  p.MotDePasse.SetValeurCrypteeHexa(QString::fromLatin1(MotDePassePalvexExempleUTI));
  p.Etat = TypeEtatPalvex::EPX_DemandeCreation;
  const uint32_t palvex = b.Palvex().Creer(p);
  TypeProfilServeur s = b.Profils().NouvelEnregistrement();
  s.Nom = QStringLiteral("Salle 1");
  s.PortTcpEcoute = QStringLiteral("4001");
  const uint32_t profil = b.Profils().Creer(s);
  TypeUtilisateur u = b.Utilisateurs().NouvelEnregistrement();
  u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
  u.Nom = QStringLiteral("DUPONT");
  // The first name before the change: the file must hold Jean in its whole write and Jeanne in the
  // command that follows.
  u.Prenom = QStringLiteral("Jean");
  u.LoginUtilisateur.SetValeurCrypteeHexa(QString::fromLatin1(LoginExempleUTI));
  u.MotDePasse.SetValeurCrypteeHexa(QString::fromLatin1(MotDePasseUtilisateurExempleUTI));
  u.MDPModifiable = true;
  u.AdminPotentiel = false;
  u.NumeroPalvex = palvex;
  const uint32_t utilisateur = b.Utilisateurs().Creer(u);
  TypeGroupeUtilisateurs g = b.Groupes().NouvelEnregistrement();
  g.Nom = QStringLiteral("Profs");
  g.Autorisations = TypeGenreAutorisation::GA_Modif;
  g.DeconnexionAuto = false;
  g.DelaiDeconnexion = 900;
  const uint32_t groupe = b.Groupes().Creer(g);
  TypeAffectationUtilisateur a = b.Affectations().NouvelEnregistrement();
  a.NumeroUtilisateur = utilisateur;
  a.NumeroProfilServeur = profil;
  a.NumeroGroupeUtilisateurs = groupe;
  b.Affectations().Creer(a);
  // The whole write, then two changes appended as commands.
  ASSERT_TRUE(e.Gestion->Enregistrer());
  // The article is read again so that the change starts from what the table holds and touches the
  // first name alone. The user is changed before the group, as in the reference file; the other
  // order would give other bytes.
  u = b.Utilisateurs().Lire(utilisateur);
  u.Prenom = QStringLiteral("Jeanne");
  b.Utilisateurs().ModifierVerifie(utilisateur, u);
  g = b.Groupes().Lire(groupe);
  g.Nom = QStringLiteral("Enseignants");
  // No second Enregistrer follows: the file is compared with its two commands still at the end.
  b.Groupes().ModifierVerifie(groupe, g);

  const QByteArray exemple = FichierExempleUTI();
  QByteArray ecrit = OctetsFichierUTI(e.Gestion->GetNomFichier());
  // Equal sizes come first, since the offsets below are applied to both arrays.
  ASSERT_EQ(ecrit.size(), exemple.size());
  // Only the base identifier differs: a new base draws its GUID.
  EXPECT_EQ(ecrit[DebutIdentifiantUTI], char(38));
  EXPECT_NE(ecrit.mid(DebutIdentifiantUTI, FinIdentifiantUTI - DebutIdentifiantUTI),
            exemple.mid(DebutIdentifiantUTI, FinIdentifiantUTI - DebutIdentifiantUTI));
  // Replaces 39 bytes by 39 bytes, so the bytes after them keep their offsets and all the rest is
  // compared as written.
  ecrit.replace(DebutIdentifiantUTI, FinIdentifiantUTI - DebutIdentifiantUTI,
                exemple.mid(DebutIdentifiantUTI, FinIdentifiantUTI - DebutIdentifiantUTI));
  // Compared as spaced hexadecimal text so that a failure shows which bytes differ.
  EXPECT_EQ(ecrit.toHex(' ').toStdString(), exemple.toHex(' ').toStdString());
}

}  // namespace
