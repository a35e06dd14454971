/*
 * Tests the reader of the old user-base format by composing files field by field and reading them
 * into an empty base. A complete file has four tables in a fixed order, profiles, users, groups
 * and assignments, each closed by an end mark: 555 for profiles and assignments, 666 for users and
 * groups. The parameterised cases give the field offsets of each table version. TLectureAncienne
 * runs the reading, and TInterventionsTemoin marks and records what goes through the interventions
 * object.
 */
#include <gtest/gtest.h>

#include <functional>

#include "foundation/noyau/Exceptions.h"
#include "userbase/ancienformat/LecteurAncienFormat.h"
#include "userbase/droits/InterventionsBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"
#include "userbase/tests/FichierAncienEssai.h"

namespace {

const TypeVersion VersionReferenceAncienne({3, 0, 2, 0}, QStringLiteral("Korvane"));

// Pairs a new base with the result of one reading, so that cases do not see each other's records.
// Without an interventions object the rights stay as stored.
struct TLectureAncienne {
  std::unique_ptr<TBaseXiUtilisateurs> Base = TBaseXiUtilisateurs::CreerBase();
  TypeResultatLectureAncienne Resultat;
  void Lire(const TFichierAncienEssai& f, IInterventionsBaseUtilisateurs* interventions = nullptr) {
    Resultat = LireBaseUtilisateursAncienne(f.Octets, *Base, interventions, VersionReferenceAncienne);
  }
};

// Records every call of the interventions object.
class TInterventionsTemoin : public TInterventionsBaseUtilisateurs {
 public:
  using TInterventionsBaseUtilisateurs::TInterventionsBaseUtilisateurs;
  void MettreAJourDroitsGroupe(const TypeVersion& v, TypeGroupeUtilisateurs& g) override {
    Groupes.push_back(v);
    // The rights are overwritten with a recognisable value, which lets a test see that the stored
    // group is the one that came out of this call.
    g.Droits.assign(32, 0xAA);
  }
  void TraiterProfilServeur(const TypeVersion& v, TypeProfilServeur& p) override {
    Profils.push_back(v);
    // The added "+" plays the same part for profiles: it must be found at the end of the stored
    // text.
    p.BaseAssociee += QStringLiteral("+");
  }
  std::vector<TypeVersion> Groupes, Profils;
};

// --- Profiles --------------------------------------------------------------------

struct TypeCasProfilAncien {
  // Taille is the length of a record, and the other numbers are byte offsets from its start. Large
  // tells whether texts are written wide, and PortNumero whether the port is a number or a text.
  uint32_t V;
  int Taille, Nom;
  bool Large;
  int Port;
  bool PortNumero;
  int Base, Poste, Adresse, Iconifier;
};

class ProfilsAnciens : public ::testing::TestWithParam<TypeCasProfilAncien> {};

TEST_P(ProfilsAnciens, ChaqueChampLuASonDecalage) {
  const TypeCasProfilAncien c = GetParam();
  TFichierAncienEssai f;
  // One record with identity 12 is announced, and 77 is the identity counter that the table must
  // end up with, although no record carries it.
  f.Table(c.V, 1, 77).Enregistrement(c.Taille, 12);
  auto texte = [&](int decalage, const QString& t) { c.Large ? f.Large(decalage, t) : f.Ansi(decalage, t); };
  texte(c.Nom, QStringLiteral("Collège Été"));
  // Versions 1 and 2 hold the port as a two-byte number, which the reader must turn into the text
  // "8080"; later ones hold the text itself.
  if (c.PortNumero) f.Mot(c.Port, 8080);
  else texte(c.Port, QStringLiteral("4242"));
  texte(c.Base, QStringLiteral("/bases/edt.kv"));
  texte(c.Poste, QStringLiteral("SERVEUR-1"));
  const uint8_t adresse[16] = {2, 0, 0x1F, 0x90, 192, 168, 1, 7, 1, 2, 3, 4, 5, 6, 7, 8};
  // Two neighbouring bytes get different values, 1 for Iconifier and 0 for DemarrerEnService, so
  // reading one in place of the other would fail.
  f.Copie(c.Adresse, adresse, 16).Octet(c.Iconifier, 1).Octet(c.Iconifier + 1, 0).Fin(555);
  f.UtilisateursVides().GroupesVides().AffectationsVides();

  TLectureAncienne l;
  TBaseXiUtilisateurs& b = *l.Base;
  auto* temoin = Creer<TInterventionsTemoin>(b);
  // Holds a reference for the whole test, so that temoin can still be questioned after the
  // reading.
  const IPtr<IInterventionsBaseUtilisateurs> garde(temoin);
  l.Lire(f, temoin);
  ASSERT_EQ(b.Profils().NombreArticles(), 1u);
  // The record is looked up by its identity, 12, since the reader gives it a number of its own.
  const TypeProfilServeur p = b.Profils().LireArticleExistant(b.Profils().NumeroParIdent(12));
  EXPECT_EQ(p.Nom, QStringLiteral("Collège Été"));
  EXPECT_EQ(p.PortTcpEcoute, c.PortNumero ? QStringLiteral("8080") : QStringLiteral("4242"));
  EXPECT_EQ(p.BaseAssociee, QStringLiteral("/bases/edt.kv+"));  // after the intervention
  EXPECT_EQ(p.PosteHote, QStringLiteral("SERVEUR-1"));
  EXPECT_EQ(std::memcmp(&p.AdresseHote, adresse, 16), 0);
  EXPECT_TRUE(p.Iconifier);
  EXPECT_FALSE(p.DemarrerEnService);
  EXPECT_EQ(b.Profils().CompteurIdent(), 77u);
  ASSERT_EQ(temoin->Profils.size(), 1u);
  // The interventions object receives the version of the table as the last part of 1.0.0.V, so a
  // version 4 table gives 1.0.0.4.
  EXPECT_EQ(temoin->Profils[0], TypeVersion({1, 0, 0, uint8_t(c.V)}));
  EXPECT_EQ(l.Resultat.VersionProfils, c.V);
}

// The offsets follow from the field sizes. A narrow name takes 33 bytes, one for the length and 32
// characters, so the next field can start at 4 + 33 = 37; the two-byte port of versions 1 and 2
// starts at 38. Version 5 doubles the name to 66 bytes, which moves the port to 70.
INSTANTIATE_TEST_SUITE_P(Versions, ProfilsAnciens,
                         ::testing::Values(TypeCasProfilAncien{1, 372, 4, false, 38, true, 40, 296, 328, 368},
                                           TypeCasProfilAncien{2, 420, 4, false, 38, true, 40, 296, 328, 418},
                                           TypeCasProfilAncien{3, 448, 4, false, 37, false, 68, 324, 356, 446},
                                           TypeCasProfilAncien{4, 456, 4, false, 37, false, 68, 324, 356, 454},
                                           TypeCasProfilAncien{5, 808, 4, true, 70, false, 132, 644, 708, 806}));

// Before version 5 a record without identity or without name is skipped, as the cases of versions
// 1 and 4 show. Version 5 keeps both, so the same data can give 0 or 1 profile depending on the
// version.
TEST(ProfilsAnciens, IdentiteNulleOuNomVideSautesSaufEnV5) {
  struct Cas {
    uint32_t V;
    int Taille;
    uint32_t Ident;
    QString Nom;
    uint32_t Attendus;
  } cas[] = {{1, 372, 0, "A", 0}, {4, 456, 5, "", 0}, {4, 456, 5, "A", 1}, {5, 808, 0, "A", 1}, {5, 808, 5, "", 1}};
  for (const Cas& c : cas) {
    TFichierAncienEssai f;
    f.Table(c.V, 1).Enregistrement(c.Taille, c.Ident);
    if (!c.Nom.isEmpty()) c.V == 5 ? f.Large(4, c.Nom) : f.Ansi(4, c.Nom);
    f.Fin(555).UtilisateursVides().GroupesVides().AffectationsVides();
    TLectureAncienne l;
    l.Lire(f);
    EXPECT_EQ(l.Base->Profils().NombreArticles(), c.Attendus) << "V=" << c.V << " ident=" << c.Ident;
  }
}

// --- Users -------------------------------------------------------------------------

struct TypeCasUtilisateurAncien {
  uint32_t V;
  uint32_t VProfils;  // 5 turns a V = 9 table into the layout of V = 10
  int Taille;
  bool Large;
  int Login, MotDePasse, MDPModifiable, AdminPotentiel;
  const char* Code;  // the login text
  TypeGenreUtilisateur Genre;
  const char* MotDePasseAttendu;
};

class UtilisateursAnciens : public ::testing::TestWithParam<TypeCasUtilisateurAncien> {};

TEST_P(UtilisateursAnciens, ChaqueChampLuASonDecalage) {
  const TypeCasUtilisateurAncien c = GetParam();
  // The layout is told by the record length and not by the version, because a version 9 table that
  // follows version 5 profiles also has records of 168 bytes.
  const bool v10 = c.Taille == 168;
  TFichierAncienEssai f;
  f.ProfilsVides(c.VProfils).Table(c.V, 2, 40);
  for (int i = 0; i < 2; ++i) {
    // The second login is "zz1", three characters long, so that it survives the cut made for the
    // versions with short logins.
    const QString code = i == 0 ? QString::fromLatin1(c.Code) : QStringLiteral("zz%1").arg(i);
    f.Enregistrement(c.Taille, uint32_t(10 + i));
    if (i == 0)
      c.Large ? f.Large(4, QStringLiteral("Müller")) : f.Ansi(4, QStringLiteral("Müller"));  // second: no name
    if (v10) {
      // This layout holds the encrypted bytes in the form of the current types, so they are copied
      // as they are. The login takes 68 bytes from 70 to 138 and the password 28 from 138 to 166,
      // where the two flags begin.
      TypeLoginCrypte login;
      login.SetValeur(code);
      TypeMotDePasseCrypte mdp;
      mdp.SetValeurAvecCase(QStringLiteral("Secret"));
      f.Copie(c.Login, login.FValeurCryptee.data(), 68).Copie(c.MotDePasse, mdp.FValeurCryptee.data(), 28);
    } else {
      // Version 9 stores the login encrypted, with up to 35 characters: 37 + 1 + 35 gives 73, the
      // offset of the password. Earlier versions store three plain characters, hence the cut.
      if (c.V == 9) f.Crypte(c.Login, code, 35);
      else f.Ansi(c.Login, code.left(3));
      f.Crypte(c.MotDePasse, QStringLiteral("Secret"), 15);
    }
    // AdminPotentiel is 0 for the first user and 1 for the second, while MDPModifiable is 1 for
    // both, so a swapped pair of offsets shows on the first user.
    f.Octet(c.MDPModifiable, 1).Octet(c.AdminPotentiel, uint8_t(i));
  }
  f.Fin(666).GroupesVides().AffectationsVides();

  TLectureAncienne l;
  l.Lire(f);
  TXiUtilisateur& t = l.Base->Utilisateurs();
  ASSERT_EQ(t.NombreArticles(), 2u);
  EXPECT_EQ(t.CompteurIdent(), 40u);
  const TypeUtilisateur u = t.LireArticleExistant(t.NumeroParIdent(10));
  EXPECT_EQ(u.Nom, QStringLiteral("Müller"));
  EXPECT_TRUE(u.Civilite.isEmpty() && u.Prenom.isEmpty());
  // The login comes back in capitals even when the file holds it in lower case, as with "ent" or
  // "jdupont".
  EXPECT_EQ(u.LoginUtilisateur.GetValeur(), QString::fromLatin1(c.Code).toUpper());
  EXPECT_EQ(u.MotDePasse.GetValeur(), QString::fromLatin1(c.MotDePasseAttendu));
  EXPECT_EQ(u.GenreUtilisateur, c.Genre);
  EXPECT_TRUE(u.MDPModifiable);
  EXPECT_FALSE(u.AdminPotentiel);
  const TypeUtilisateur sansNom = t.LireArticleExistant(t.NumeroParIdent(11));
  EXPECT_EQ(sansNom.Nom, sansNom.LoginUtilisateur.GetValeur());  // the login when the name is empty
  EXPECT_FALSE(sansNom.Nom.isEmpty());
  EXPECT_TRUE(sansNom.AdminPotentiel);
}

using G = TypeGenreUtilisateur;
// The kind is deduced from the login: SPR, INV, ENT and SSO give special kinds, other logins a
// standard user. "Secret" normally becomes "SECRET" in the narrow layouts, but keeps its case for
// ENT in version 1 and SSO in version 7, though not for ENT in version 9. The wide layout keeps
// the case for both logins tried.
INSTANTIATE_TEST_SUITE_P(
    Versions, UtilisateursAnciens,
    ::testing::Values(
        TypeCasUtilisateurAncien{1, 1, 80, false, 37, 41, 57, 79, "SPR", G::GU_SuperUtilisateur, "SECRET"},
        TypeCasUtilisateurAncien{1, 1, 80, false, 37, 41, 57, 79, "ent", G::GU_ENT, "Secret"},
        TypeCasUtilisateurAncien{2, 1, 112, false, 37, 72, 88, 110, "INV", G::GU_Invite, "SECRET"},
        TypeCasUtilisateurAncien{7, 1, 112, false, 37, 72, 88, 110, "SSO", G::GU_SSO, "Secret"},
        TypeCasUtilisateurAncien{7, 1, 112, false, 37, 72, 88, 110, "abc", G::GU_Standard, "SECRET"},
        TypeCasUtilisateurAncien{9, 1, 91, false, 37, 73, 89, 90, "jdupont", G::GU_Standard, "SECRET"},
        TypeCasUtilisateurAncien{9, 1, 91, false, 37, 73, 89, 90, "ENT", G::GU_ENT, "SECRET"},
        TypeCasUtilisateurAncien{9, 5, 168, true, 70, 138, 166, 167, "jdupont", G::GU_Standard, "Secret"},
        TypeCasUtilisateurAncien{10, 1, 168, true, 70, 138, 166, 167, "SPR", G::GU_SuperUtilisateur, "Secret"}));

// --- Groups ------------------------------------------------------------------------

struct TypeCasGroupeAncien {
  // DeconnexionAuto and Delai are -1 for the versions whose records end before these fields. The
  // group must then come out with automatic disconnection off and a delay of 900.
  uint32_t V;
  uint32_t VProfils;
  int Taille;
  bool Large;
  int Autorisations, Droits, DeconnexionAuto, Delai;
  uint8_t KindStocke;
  TypeGenreAutorisation Attendu;
};

class GroupesAnciens : public ::testing::TestWithParam<TypeCasGroupeAncien> {};

TEST_P(GroupesAnciens, ChaqueChampLuASonDecalage) {
  const TypeCasGroupeAncien c = GetParam();
  TFichierAncienEssai f;
  // Three records are announced, but one group is expected: the second has identity 0 and the
  // third has no name.
  f.ProfilsVides(c.VProfils).UtilisateursVides().Table(c.V, 3, 30);
  f.Enregistrement(c.Taille, 7);
  c.Large ? f.Large(4, QStringLiteral("Équipe")) : f.Ansi(4, QStringLiteral("Équipe"));
  f.Octet(c.Autorisations, c.KindStocke);
  // The 32 bytes run from 1 to 32, so none equals the 0xAA that the interventions object puts in
  // their place.
  for (int i = 0; i < 32; ++i) f.Octet(c.Droits + i, uint8_t(i + 1));
  if (c.DeconnexionAuto >= 0) f.Octet(c.DeconnexionAuto, 1).Long(c.Delai, 1234);
  f.Enregistrement(c.Taille, 0);  // identity 0: skipped
  c.Large ? f.Large(4, QStringLiteral("X")) : f.Ansi(4, QStringLiteral("X"));
  f.Enregistrement(c.Taille, 9);  // no name: skipped
  f.Fin(666).AffectationsVides();

  TLectureAncienne l;
  auto* temoin = Creer<TInterventionsTemoin>(*l.Base);
  const IPtr<IInterventionsBaseUtilisateurs> garde(temoin);
  l.Lire(f, temoin);
  TXiGroupeUtilisateurs& t = l.Base->Groupes();
  ASSERT_EQ(t.NombreArticles(), 1u);
  const TypeGroupeUtilisateurs g = t.LireArticleExistant(t.NumeroParIdent(7));
  EXPECT_EQ(g.Nom, QStringLiteral("Équipe"));
  EXPECT_EQ(g.Autorisations, c.Attendu);
  EXPECT_EQ(g.DeconnexionAuto, c.DeconnexionAuto >= 0);
  // 1234 is the delay written in the file, 900 the default of a group whose record has none.
  EXPECT_EQ(g.DelaiDeconnexion, c.DeconnexionAuto >= 0 ? 1234u : 900u);
  EXPECT_TRUE(g.DroitsTessel.empty());
  EXPECT_EQ(g.Droits, std::vector<uint8_t>(32, 0xAA));  // upgraded
  // A single recorded call shows that the two skipped records do not reach the interventions
  // object.
  ASSERT_EQ(temoin->Groupes.size(), 1u);
  EXPECT_EQ(temoin->Groupes[0], TypeVersion({1, 0, 0, uint8_t(c.V)}));
  EXPECT_EQ(temoin->Groupes[0].NomApplication, QStringLiteral("Lumaro"));
  EXPECT_EQ(l.Resultat.VersionInitiale, TypeVersion({1, 0, 0, uint8_t(c.V)}));
  EXPECT_EQ(t.CompteurIdent(), 30u);
}

TEST(GroupesAnciensDroits, DroitsLusSansMiseAJour) {
  TFichierAncienEssai f;
  f.ProfilsVides().UtilisateursVides().Table(8, 1).Enregistrement(75, 3).Ansi(4, QStringLiteral("G"));
  // The bytes 100 to 131 are all different, so a shift by one position would be seen. They fill
  // offsets 38 to 69, just before the disconnection flag of version 8 at 70.
  for (int i = 0; i < 32; ++i) f.Octet(38 + i, uint8_t(100 + i));
  f.Fin(666).AffectationsVides();
  TLectureAncienne l;
  l.Lire(f);
  std::vector<uint8_t> attendu;
  for (int i = 0; i < 32; ++i) attendu.push_back(uint8_t(100 + i));
  // Record number 1 is the first one stored; the identity in the file is 3.
  EXPECT_EQ(l.Base->Groupes().LireArticleExistant(1).Droits, attendu);
}

using A = TypeGenreAutorisation;
// The meaning of the stored kind depends on the version: 2 gives GA_Modif in version 8 but
// GA_ModifRestreinte in version 9, and 1 gives GA_Admin in version 1 but GA_Modif in the wide
// layout. Version 7 has its delay at 72, after an unused byte at 71, while version 8 packs it at
// 71, so records shrink from 76 to 75 bytes.
INSTANTIATE_TEST_SUITE_P(Versions, GroupesAnciens,
                         ::testing::Values(TypeCasGroupeAncien{1, 1, 72, false, 37, 38, -1, -1, 1, A::GA_Admin},
                                           TypeCasGroupeAncien{2, 1, 72, false, 37, 38, -1, -1, 2, A::GA_Modif},
                                           TypeCasGroupeAncien{2, 1, 72, false, 37, 38, -1, -1, 7, A::GA_Consult},
                                           TypeCasGroupeAncien{3, 1, 72, false, 37, 38, -1, -1, 3, A::GA_Consult},
                                           TypeCasGroupeAncien{4, 1, 72, false, 37, 38, -1, -1, 0, A::GA_Admin},
                                           TypeCasGroupeAncien{5, 1, 72, false, 37, 38, -1, -1, 2, A::GA_Modif},
                                           TypeCasGroupeAncien{6, 1, 72, false, 37, 38, -1, -1, 9, A::GA_Modif},
                                           TypeCasGroupeAncien{7, 1, 76, false, 37, 38, 70, 72, 3, A::GA_Consult},
                                           TypeCasGroupeAncien{8, 1, 75, false, 37, 38, 70, 71, 2, A::GA_Modif},
                                           TypeCasGroupeAncien{9, 1, 75, false, 37, 38, 70, 71, 2,
                                                               A::GA_ModifRestreinte},
                                           TypeCasGroupeAncien{9, 5, 108, true, 70, 71, 103, 104, 1, A::GA_Modif},
                                           TypeCasGroupeAncien{10, 1, 108, true, 70, 71, 103, 104, 3, A::GA_Consult}));

// --- Assignments and the whole file ---------------------------------------------------

TEST(AffectationsAnciennes, PrisesSeulementQuandLesTroisIdentitesExistent) {
  TFichierAncienEssai f;
  // The three tables hold one record each, with identities 21 for the profile, 31 for the user and
  // 41 for the group.
  f.Table(5, 1).Enregistrement(808, 21).Large(4, QStringLiteral("P")).Fin(555);
  f.Table(10, 1).Enregistrement(168, 31).Large(4, QStringLiteral("U"));
  TypeLoginCrypte login;
  login.SetValeur(QStringLiteral("u1"));
  f.Copie(70, login.FValeurCryptee.data(), 68).Fin(666);
  f.Table(10, 1).Enregistrement(108, 41).Large(4, QStringLiteral("G")).Fin(666);
  // identity, profile, group, user
  f.Table(99, 4, 60).U32(1).U32(21).U32(41).U32(31).U32(2).U32(22).U32(41).U32(31);
  // Assignment 1 names three known identities. Number 2 fails on profile 22, number 3 on group 42
  // and number 4 on user 32, so each lookup is tried separately. The table version 99 does not
  // prevent the reading.
  f.U32(3).U32(21).U32(42).U32(31).U32(4).U32(21).U32(41).U32(32).Fin(555);
  TLectureAncienne l;
  l.Lire(f);
  TBaseXiUtilisateurs& b = *l.Base;
  ASSERT_EQ(b.Affectations().NombreArticles(), 1u);
  const TypeAffectationUtilisateur a = b.Affectations().LireArticleExistant(b.Affectations().NumeroParIdent(1));
  // The file links identities, but the stored assignment must hold record numbers, so each one is
  // translated through its table.
  EXPECT_EQ(a.NumeroProfilServeur, b.Profils().NumeroParIdent(21));
  EXPECT_EQ(a.NumeroGroupeUtilisateurs, b.Groupes().NumeroParIdent(41));
  EXPECT_EQ(a.NumeroUtilisateur, b.Utilisateurs().NumeroParIdent(31));
  // The counter comes from the table, 60, although the highest assignment identity written is 4.
  EXPECT_EQ(b.Affectations().CompteurIdent(), 60u);
  EXPECT_EQ(b.Palvex().NombreArticles(), 0u);
}

TEST(FichierAncien, SondeEtVersion) {
  // Four leading bytes are enough for the probe to tell the two formats apart.
  const uint8_t courant[] = {0x55, 0x01, 3, 0};
  const uint8_t ancien[] = {1, 0, 0, 0};
  EXPECT_FALSE(AncienFormatUtilisateurs::EstAncienFormat(courant));
  EXPECT_TRUE(AncienFormatUtilisateurs::EstAncienFormat(ancien));
  EXPECT_EQ(AncienFormatUtilisateurs::VersionFichier(), TypeVersion({1, 0, 0, 0}));
  // The file's version carries no application name, unlike the versions that the interventions
  // object receives with each group.
  EXPECT_TRUE(AncienFormatUtilisateurs::VersionFichier().NomApplication.isEmpty());
}

// Damaged files: each gets its own message and nothing is read past the bytes.
TEST(FichierAncien, FichiersEndommages) {
  using Fabrique = std::function<void(TFichierAncienEssai&)>;
  // Each builder writes just enough to reach its fault, which is why the unknown group version
  // needs no end mark. The end-mark cases use the other mark, 666 for 555 or the reverse. A count
  // of 0x7FFFFFFF records of 808 bytes exceeds a 32-bit size and must be refused like -1.
  // "enregistrements tronqués" announces two records and supplies one, and the length byte 33 is
  // one more than the 32 characters of the field.
  struct Cas {
    const char* Nom;
    Fabrique Fabriquer;
    const char* Message;
  } cas[] = {
      {"version de profils", [](TFichierAncienEssai& f) { f.Table(6, 0).Fin(555); }, "Version ProfilServeur inconnue"},
      {"version d'utilisateurs", [](TFichierAncienEssai& f) { f.ProfilsVides().Table(3, 0).Fin(666); },
       "Version Utilisateurs inconnue"},
      {"version de groupes", [](TFichierAncienEssai& f) { f.ProfilsVides().UtilisateursVides().Table(11, 0); },
       "Version groupe utilisateurs inconnue"},
      {"fin des profils", [](TFichierAncienEssai& f) { f.Table(1, 0).Fin(666); },
       "Un problème est survenu lors de la lecture des profils serveur !"},
      {"fin des utilisateurs", [](TFichierAncienEssai& f) { f.ProfilsVides().Table(1, 0).Fin(555); },
       "Un problème est survenu lors de la lecture des utilisateurs !"},
      {"fin des groupes", [](TFichierAncienEssai& f) { f.ProfilsVides().UtilisateursVides().Table(1, 0).Fin(555); },
       "Problème de lecture des groupes utilisateurs"},
      {"fin des affectations",
       [](TFichierAncienEssai& f) { f.ProfilsVides().UtilisateursVides().GroupesVides().Table(1, 0).Fin(666); },
       "Problème de lecture de l'affectation utilisateur"},
      {"nombre négatif", [](TFichierAncienEssai& f) { f.Table(1, -1).Fin(555); }, "Fichier invalide"},
      {"nombre trop grand", [](TFichierAncienEssai& f) { f.Table(5, 0x7FFFFFFF).Fin(555); }, "Fichier invalide"},
      {"enregistrements tronqués", [](TFichierAncienEssai& f) { f.Table(1, 2).Enregistrement(372, 1).Fin(555); },
       "Fichier invalide"},
      {"fichier tronqué", [](TFichierAncienEssai& f) { f.ProfilsVides().U32(1); }, "Fichier invalide"},
      {"fichier vide", [](TFichierAncienEssai&) {}, "Fichier invalide"},
      {"chaîne trop longue", [](TFichierAncienEssai& f) { f.Table(1, 1).Enregistrement(372, 1).Octet(4, 33).Fin(555); },
       "TypeChaineCourte32Ansi"},
  };
  for (const Cas& c : cas) {
    TFichierAncienEssai f;
    c.Fabriquer(f);
    TLectureAncienne l;
    // A try block rather than EXPECT_THROW, because the message has to be compared too. The text
    // is searched for inside the message, so a row may give a part of it, and c.Nom tells which
    // row failed.
    try {
      l.Lire(f);
      ADD_FAILURE() << c.Nom << ": no exception";
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Message))) << c.Nom << ": " << e.Message().toStdString();
    }
  }
}

}  // namespace
