// The net tables of the user base: a whole base written and read back table
// by table, the older records, the version routing, the conversion errors,
// the check marks and the profiles' run-time state.

#include <gtest/gtest.h>

#include <QBuffer>

#include "database/exceptions/ExceptionsNetBase.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/formatters/FormatsSerialisation.h"
#include "serialisation/objets/Resultat.h"
#include "userbase/droits/InterventionsBaseUtilisateurs.h"
#include "userbase/fichier/NetTablesBaseUtilisateurs.h"
#include "userbase/tests/BaseUtilisateursEssai.h"

namespace {

// The versions a network base gives its tables.
class TInfosNetBaseEssaiUTI : public TImplemente<TObjetInterfacable, IInfosNetBase> {
 public:
  TInfosNetBaseEssaiUTI() : TImplemente(false) {}
  // The initial version and the version are the same field, so a test plays an older file by
  // changing `Version` alone, `Courante` remaining that of the base.
  TypeVersion GetVersionInitiale() override { return Version; }
  TypeVersion GetVersion() override { return Version; }
  TypeVersion GetVersionCourante() override { return Courante; }
  uint32_t GetOptions() override { return 1; }  // reading: nothing recorded
  int32_t GetNumero() override { return 0; }
  bool EstLectureIndirecte() override { return false; }
  // Both start equal, which gives the current tables. `Version` must be changed before
  // `CreerNetTablesBaseUtilisateurs` is called, since the classes are chosen from it there.
  TypeVersion Version{{3, 0, 2, 0}, QStringLiteral("Korvane")};
  TypeVersion Courante{{3, 0, 2, 0}, QStringLiteral("Korvane")};
};

// Records the interventions on groups.
class TInterventionsGroupesEssai : public TInterventionsBaseUtilisateurs {
 public:
  using TInterventionsBaseUtilisateurs::TInterventionsBaseUtilisateurs;
  // The three overrides leave the record as it is and add an entry whose prefix names the
  // operation, so `Appels` shows both which operation ran and in what order.
  void TraiterGroupeAdministration(const TypeVersion&, TypeGroupeUtilisateurs& g) override {
    Appels << "admin:" + g.Nom;
  }
  void MettreAJourDroitsGroupe(const TypeVersion&, TypeGroupeUtilisateurs& g) override { Appels << "maj:" + g.Nom; }
  void TraiterProfilServeur(const TypeVersion&, TypeProfilServeur& p) override { Appels << "profil:" + p.Nom; }
  QStringList Appels;
};

// A base with its net tables, at these indexes: 0 Palvex, 1 ProfilServeur, 2 Utilisateur, 3
// GroupeUtilisateurs, 4 AffectationUtilisateur. The tests cast `Tables[i]` to a concrete class
// without a check, so a change of order in the factory must be carried over to each cast.
struct TNetBaseEssaiUTI {
  explicit TNetBaseEssaiUTI(IInterventionsBaseUtilisateurs* interventions = nullptr) {
    EnregistrerClassesSerialisation();
    DeclarerExceptionsNetBase();
    Tables = CreerNetTablesBaseUtilisateurs(&Infos, &B.Base, interventions);
  }
  ~TNetBaseEssaiUTI() {
    // The vector holds plain pointers, so the tables are released by hand. This is done in the
    // destructor's body, while `Infos` and `B`, whose addresses they were given, still exist.
    for (TNetXiBaseUtilisateurs* t : Tables) t->Liberer();
  }
  QByteArray Ecrire() {
    QBuffer tampon;
    tampon.open(QIODevice::ReadWrite);
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
    // The tables follow one another in a single stream through one formatter; `Lire` must
    // therefore take them in the same order.
    for (TNetXiBaseUtilisateurs* t : Tables) t->Serialiser(f.get(), TFSComplet::Classe());
    return tampon.data();
  }
  // The messages of the errors gathered while reading.
  QStringList Lire(const QByteArray& octets) {
    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
    QStringList messages;
    for (TNetXiBaseUtilisateurs* t : Tables) {
      // The try is inside the loop, so an error raised by one table does not keep the following
      // ones from being read from the same stream. An exception other than `EExceptionNet` leaves
      // the method.
      try {
        t->Deserialiser(f.get(), TFSComplet::Classe());
      } catch (EExceptionNet& e) {
        if (IPtr<IResultat> r = e.GetResultat())
          for (const IPtr<IResultat>& d : r->GetTousLesResultats()) messages << d->GetMessage();
      }
    }
    return messages;
  }
  TNetProfilServeur& Profils() { return *static_cast<TNetProfilServeur*>(Tables[1]); }

  TInfosNetBaseEssaiUTI Infos;
  TBaseUtilisateursEssai B;
  std::vector<TNetXiBaseUtilisateurs*> Tables;
};

TEST(NetTablesUtilisateurs, UneBaseSeRelitChampPourChamp) {
  TNetBaseEssaiUTI a;
  TBaseXiUtilisateurs& b = a.B.Base;
  const uint32_t palvex = a.B.Palvex("a@b.fr");
  const uint32_t u = a.B.Utilisateur("jdupont", "DUPONT", "Jean", palvex);
  TypeUtilisateur ru = b.Utilisateurs().LireArticleExistant(u);
  ru.Civilite = "M.";
  ru.Email = "j@d.fr";
  ru.NumTelephoneFixe = "01";
  ru.NumTelephonePortable = "06";
  ru.IdentifiantLDAP = "ldap";
  ru.IdentifiantCAS = "cas";
  // Set with its case, the password must come back as "Pass", not in capitals.
  ru.MotDePasse.SetValeurAvecCase("Pass");
  ru.MDPModifiable = true;
  b.Utilisateurs().ModifierArticle(u, ru);
  const uint32_t g = a.B.Groupe("Profs", TypeGenreAutorisation::GA_Consult, palvex);
  TypeGroupeUtilisateurs rg = b.Groupes().LireArticleExistant(g);
  rg.Droits.assign(32, 0x5A);
  // The two lists of rights have different lengths, 32 bytes and 3, so neither can be read in the
  // other's place without the comparison failing.
  rg.DroitsTessel = {1, 2, 3};
  rg.DeconnexionAuto = true;
  rg.DelaiDeconnexion = 1200;
  b.Groupes().ModifierArticle(g, rg);
  const uint32_t p = a.B.Profil("Lycée", "4000");
  TypeProfilServeur rp = b.Profils().LireArticleExistant(p);
  rp.BaseAssociee = "/b.kv";
  rp.PosteHote = "HOTE";
  // The family, the port and the values of the next lines are set to something other than their
  // default, so that the zeros and false values found after reading show what the file leaves out.
  // Of the three flags set together, only `Iconifier` survives.
  rp.AdresseHote.sin_family = AF_INET;
  rp.AdresseHote.sin_port = htons(4000);
  rp.AdresseHote.sin_addr.s_addr = htonl(0x0A000001);
  rp.Charge = rp.EnService = rp.Iconifier = true;
  rp.HeureActivation = 45000.5;
  b.Profils().ModifierArticle(p, rp);
  a.B.Affectation(u, p, g);

  TypeNetUtilisateur net;
  // In these tests a conversion that succeeds returns false, and one that fails throws.
  ASSERT_FALSE(static_cast<TNetUtilisateur*>(a.Tables[2])->ConvertirXiVersNet(ru, net));
  // Two digits are written per byte: 136 digits make 68 bytes for the login, and 56 make 28 for
  // the password.
  EXPECT_EQ(net.LoginUtilisateurHexa.size(), 136);
  EXPECT_EQ(net.MotDePasseHexa.size(), 56);

  TNetBaseEssaiUTI r;
  r.B.Base.Palvex().SetCompteurIdent(0);
  // An empty list means that no table reported a message.
  EXPECT_EQ(r.Lire(a.Ecrire()), QStringList());
  TBaseXiUtilisateurs& c = r.B.Base;
  ASSERT_EQ(c.Utilisateurs().NombreArticles(), 1u);
  // Each table of the new base receives a single article, which takes number 1; the reads below
  // rely on it.
  const TypeUtilisateur lu = c.Utilisateurs().LireArticleExistant(1);
  EXPECT_EQ(lu.Ident, ru.Ident);
  EXPECT_EQ(lu.Civilite, "M.");
  EXPECT_EQ(lu.Prenom, "Jean");
  EXPECT_EQ(lu.IdentifiantCAS, "cas");
  EXPECT_TRUE(lu.LoginUtilisateur.MemeValeurQue(ru.LoginUtilisateur));
  EXPECT_EQ(lu.MotDePasse.GetValeur(), "Pass");
  // The link is followed through the number held by the record just read, so this checks both that
  // the Palvex article was read and that the user points to it in the new base.
  EXPECT_EQ(c.Palvex().LireArticleExistant(lu.NumeroPalvex).Email, "a@b.fr");
  EXPECT_TRUE(lu.Synchronise);
  const TypeGroupeUtilisateurs lg = c.Groupes().LireArticleExistant(1);
  EXPECT_EQ(lg.Droits, rg.Droits);
  EXPECT_EQ(lg.DroitsTessel, rg.DroitsTessel);
  EXPECT_EQ(lg.Autorisations, TypeGenreAutorisation::GA_Consult);
  EXPECT_EQ(lg.DelaiDeconnexion, 1200u);
  EXPECT_NE(lg.NumeroPalvex, 0u);
  const TypeProfilServeur lp = c.Profils().LireArticleExistant(1);
  EXPECT_EQ(lp.Nom, "Lycée");
  EXPECT_EQ(lp.PosteHote, "HOTE");
  EXPECT_EQ(lp.AdresseHote.sin_addr.s_addr, htonl(0x0A000001));
  EXPECT_EQ(lp.AdresseHote.sin_port, 0);    // not stored
  EXPECT_EQ(lp.AdresseHote.sin_family, 0);  // not stored
  EXPECT_FALSE(lp.Charge || lp.EnService);
  EXPECT_EQ(lp.HeureActivation, 0.0);
  EXPECT_TRUE(lp.Iconifier);
  const TypeAffectationUtilisateur la = c.Affectations().LireArticleExistant(1);
  // The file holds the idents of the user, group and profile, not their numbers; reading turns
  // them into the numbers of the target base, 1 for each here. The three other tables must
  // therefore be read before the assignments.
  EXPECT_EQ(la.NumeroUtilisateur, 1u);
  EXPECT_EQ(la.NumeroGroupeUtilisateurs, 1u);
  EXPECT_EQ(la.NumeroProfilServeur, 1u);
}

// Credentials in hexadecimal: upper-case digits of the exact length only.
TEST(NetTablesUtilisateurs, CredentialsHexadecimaux) {
  TNetBaseEssaiUTI a;
  auto* table = static_cast<TNetUtilisateur*>(a.Tables[2]);
  TypeLoginCrypte login;
  login.SetValeur(QStringLiteral("jdupont"));
  TypeNetUtilisateur net;
  net.Ident = 1;
  net.LoginUtilisateurHexa = login.GetValeurCrypteeHexa();
  net.MotDePasseHexa = TypeMotDePasseCrypte().GetValeurCrypteeHexa();
  TypeUtilisateur xi;
  // The unchanged record is accepted first, so the refusals below can only come from the altered
  // login.
  EXPECT_FALSE(table->ConvertirNetVersXi(net, xi));
  EXPECT_EQ(xi.LoginUtilisateur.FValeurCryptee, login.FValeurCryptee);
  // Three ways to be wrong: lower-case digits, 134 digits (one byte short of 136), and the right
  // length with a "G", which is not a hexadecimal digit.
  for (const QString& faux : {net.LoginUtilisateurHexa.toLower(), net.LoginUtilisateurHexa.left(134),
                              net.LoginUtilisateurHexa.left(134) + QStringLiteral("G0")}) {
    // A value whose digits hold no letter is the same in lower case, hence still valid: there is
    // then nothing to refuse.
    if (faux == net.LoginUtilisateurHexa) continue;
    TypeNetUtilisateur mauvais = net;
    mauvais.LoginUtilisateurHexa = faux;
    EXPECT_THROW(table->ConvertirNetVersXi(mauvais, xi), EConvertError) << faux.toStdString();
  }
}

TEST(NetTablesUtilisateurs, ClasseSelonLaVersionDuFichier) {
  struct Cas {
    TypeVersion Version;
    const char* Utilisateurs;
    const char* Groupes;
  } cas[] = {{TypeVersion({3, 0}), "TNetUtilisateurAvant_3_0_1", "TNetGroupeUtilisateursAvant_3_0_1"},
             {TypeVersion({3, 0, 0, 9}), "TNetUtilisateurAvant_3_0_1", "TNetGroupeUtilisateursAvant_3_0_1"},
             {TypeVersion({3, 0, 1}), "TNetUtilisateurAvant_3_0_2", "TNetGroupeUtilisateursAvant_3_0_2"},
             {TypeVersion({3, 0, 1, 7}), "TNetUtilisateurAvant_3_0_2", "TNetGroupeUtilisateursAvant_3_0_2"},
             {TypeVersion({3, 0, 2}), "TNetUtilisateur", "TNetGroupeUtilisateurs"},
             {TypeVersion({3, 0, 2, 4}), "TNetUtilisateur", "TNetGroupeUtilisateurs"}};
  for (const Cas& c : cas) {
    TInfosNetBaseEssaiUTI infos;
    infos.Version = c.Version;
    auto base = TBaseXiUtilisateurs::CreerBase();
    std::vector<TNetXiBaseUtilisateurs*> t = CreerNetTablesBaseUtilisateurs(&infos, base.get(), nullptr);
    // Fatal on failure, because `t[2]` and `t[3]` are read without another check.
    ASSERT_EQ(t.size(), 5u);
    QStringList noms;
    for (TNetXiBaseUtilisateurs* n : t) noms << n->Nom();
    // `Nom` is the same for the older classes as for the current one; only `ClassName` tells them
    // apart.
    EXPECT_EQ(noms,
              (QStringList{"Palvex", "ProfilServeur", "Utilisateur", "GroupeUtilisateurs", "AffectationUtilisateur"}));
    EXPECT_STREQ(t[2]->ClassName(), c.Utilisateurs) << c.Version.EnChaine().toStdString();
    EXPECT_STREQ(t[3]->ClassName(), c.Groupes);
    for (TNetXiBaseUtilisateurs* n : t) n->Liberer();
  }
}

TEST(NetTablesUtilisateurs, EnregistrementsAnciens) {
  TInfosNetBaseEssaiUTI infos;
  infos.Version = TypeVersion({3, 0, 1, 2}, QStringLiteral("Tessel"));
  auto base = TBaseXiUtilisateurs::CreerBase();
  auto* interventions = Creer<TInterventionsGroupesEssai>(*base);
  // This pointer keeps the object alive to the end of the test; the raw one serves to reach
  // `Appels`, which the interface does not give.
  const IPtr<IInterventionsBaseUtilisateurs> garde(interventions);
  TNetUtilisateurAvant_3_0_2 utilisateurs(&infos, base.get(), interventions);
  TypeNetUtilisateurAvant_3_0_2 ancien;
  ancien.NomUtilisateur = "DURAND Paul";
  TypeLoginCrypte login;
  login.SetValeur("pdurand");
  ancien.LoginUtilisateurHexa = login.GetValeurCrypteeHexa();
  ancien.MotDePasseHexa = TypeMotDePasseCrypte().GetValeurCrypteeHexa();
  ancien.Email = "p@d.fr";
  TypeUtilisateur u = base->Utilisateurs().NouvelEnregistrement();
  // The old record has no first name. Putting one in beforehand shows that the conversion clears
  // the field instead of leaving what was there.
  u.Prenom = "reste";
  EXPECT_FALSE(utilisateurs.ConvertirNetVersXi(ancien, u));
  // The old name is taken whole and is not split into a name and a first name.
  EXPECT_EQ(u.Nom, "DURAND Paul");
  EXPECT_TRUE(u.Prenom.isEmpty() && u.Civilite.isEmpty());
  EXPECT_EQ(u.LoginUtilisateur.GetValeur(), "PDURAND");
  EXPECT_EQ(u.Email, "p@d.fr");
  EXPECT_EQ(u.NumeroPalvex, 0u);

  TNetGroupeUtilisateursAvant_3_0_2 groupes(&infos, base.get(), interventions);
  TypeNetGroupeUtilisateursAvant_3_0_2 g;
  g.Nom = "Vie scolaire";
  g.Autorisations = uint32_t(TypeGenreAutorisation::GA_Modif);
  g.Droits.assign(32, 7);
  TypeGroupeUtilisateurs lu;
  EXPECT_FALSE(groupes.ConvertirNetVersXi(g, lu));
  // The old record has one list of rights, and its 32 bytes go to `DroitsTessel`; `Droits` stays
  // empty, for the intervention on the group to fill if it wishes.
  EXPECT_TRUE(lu.Droits.empty());
  EXPECT_EQ(lu.DroitsTessel, std::vector<uint8_t>(32, 7));
  g.Nom = "Direction";
  g.Autorisations = uint32_t(TypeGenreAutorisation::GA_Admin);
  EXPECT_FALSE(groupes.ConvertirNetVersXi(g, lu));
  // Each group gets a single operation: the ordinary one is updated, while the administration one
  // goes to its own operation and is not updated as well.
  EXPECT_EQ(interventions->Appels, (QStringList{"maj:Vie scolaire", "admin:Direction"}));

  // The current record of a file as recent as the base: only the administration groups' operation.
  infos.Version = infos.Courante;
  interventions->Appels.clear();
  TNetGroupeUtilisateurs courants(&infos, base.get(), interventions);
  TypeNetGroupeUtilisateurs gc;
  gc.Nom = "Profs";
  gc.Autorisations = uint32_t(TypeGenreAutorisation::GA_Modif);
  EXPECT_FALSE(courants.ConvertirNetVersXi(gc, lu));
  gc.Nom = "Admin";
  gc.Autorisations = 0;
  EXPECT_FALSE(courants.ConvertirNetVersXi(gc, lu));
  EXPECT_EQ(interventions->Appels, QStringList{"admin:Admin"});
}

TEST(NetTablesUtilisateurs, AffectationSansProfilNonLueAvecSonErreur) {
  TNetBaseEssaiUTI a;
  const uint32_t u = a.B.Utilisateur("x", "X");
  const uint32_t g = a.B.Groupe("G");
  const uint32_t p = a.B.Profil("P", "1");
  a.B.Affectation(u, p, g);
  const uint32_t identProfil = a.B.Base.Profils().IdentParNumero(p);
  auto* affectations = static_cast<TNetAffectationUtilisateur*>(a.Tables[4]);
  TypeNetAffectationUtilisateur net;
  EXPECT_FALSE(affectations->ConvertirXiVersNet(a.B.Base.Affectations().LireArticleExistant(1), net));
  // The net record names the profile by its ident, not by the number `p` that the base uses for
  // its links.
  EXPECT_EQ(net.IdentProfilServeur, identProfil);
  EXPECT_EQ(net.IdentUtilisateur, a.B.Base.Utilisateurs().IdentParNumero(u));

  // No profile has this ident, and the rest of the record stays correct, so the cause must name
  // the profile table and the ident 99.
  net.IdentProfilServeur = 99;
  TypeAffectationUtilisateur xi;
  try {
    affectations->ConvertirNetVersXi(net, xi);
    ADD_FAILURE() << "no error";
  } catch (EExceptionDeserialisationArticle& e) {
    IPtr<IResultat> r = e.GetResultat();
    // Fatal on failure, since `r` is dereferenced just after.
    ASSERT_TRUE(r);
    // The main message says which conversion failed; the reason is looked for among all the
    // results gathered under it.
    EXPECT_EQ(r->GetMessage(), "Erreur conversion déserialisation TXiAffectationUtilisateur");
    QStringList causes;
    for (const IPtr<IResultat>& d : r->GetTousLesResultats()) causes << d->GetMessage();
    EXPECT_TRUE(causes.contains("Article inexistant TXiProfilServeur - IDENT = 99")) << causes.join('|').toStdString();
  }

  // Read back without its profile: the assignment is left out, the error told.
  const QByteArray octets = a.Ecrire();
  TNetBaseEssaiUTI r;
  QBuffer tampon;
  tampon.setData(octets);
  tampon.open(QIODevice::ReadOnly);
  TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
  QStringList messages;
  // The loop is written out instead of calling `Lire`, because the profiles have to be emptied
  // between two tables.
  for (int i = 0; i < 5; ++i) {
    IPtr<IResultat> erreur;
    try {
      r.Tables[size_t(i)]->Deserialiser(f.get(), TFSComplet::Classe());
    } catch (EExceptionNet& e) {
      for (const IPtr<IResultat>& d : e.GetResultat()->GetTousLesResultats()) messages << d->GetMessage();
    }
    // Table 1 has just filled the profiles. Emptied here, they are missing when table 4 looks for
    // the assignment's profile, while its user and group are found.
    if (i == 1) r.B.Base.Profils().Vider();
  }
  EXPECT_EQ(r.B.Base.Affectations().NombreArticles(), 0u);
  EXPECT_TRUE(messages.join('|').contains("Erreur conversion déserialisation TXiAffectationUtilisateur"))
      << messages.join('|').toStdString();
}

TEST(NetTablesUtilisateurs, EtatDesProfilsEtMarquesDeControle) {
  TNetBaseEssaiUTI a;
  const uint32_t p1 = a.B.Profil("A", "1");
  a.B.Profil("B", "2");
  TypeProfilServeur p = a.B.Base.Profils().LireArticleExistant(p1);
  p.Charge = true;
  // A quarter is exact in binary, so the value can be compared by equality after reading.
  p.HeureActivation = 46000.25;
  a.B.Base.Profils().ModifierArticle(p1, p);
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  {
    // The braces end the formatter's life before the buffer's content is taken.
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
    // This is a stream of its own, for the values that the table's ordinary record does not keep,
    // such as `Charge` and `HeureActivation`.
    a.Profils().EcrireEtatProfils(f.get());
  }
  const QByteArray octets = tampon.data();
  // Gives the error's message, or an empty string when the state was read, so one comparison
  // covers both outcomes.
  auto lire = [](TNetBaseEssaiUTI& base, const QByteArray& o) -> QString {
    QBuffer t;
    t.setData(o);
    t.open(QIODevice::ReadOnly);
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &t, false);
    try {
      base.Profils().LireEtatProfils(f.get());
    } catch (const Exception& e) {
      return e.Message();
    }
    return {};
  };
  TNetBaseEssaiUTI r;
  // The same two profiles, created in the same order but without state: what is found below can
  // only come from the bytes read.
  r.B.Profil("A", "1");
  r.B.Profil("B", "2");
  EXPECT_EQ(lire(r, octets), QString());
  const TypeProfilServeur lu = r.B.Base.Profils().LireArticleExistant(1);
  EXPECT_TRUE(lu.Charge);
  EXPECT_EQ(lu.HeureActivation, 46000.25);
  // The second profile stays uncharged, so the state of the first has not spread to it.
  EXPECT_FALSE(r.B.Base.Profils().LireArticleExistant(2).Charge);

  QByteArray decale = octets;
  // Changing the first byte is enough for the state to be refused from its start.
  decale[0] = 0;
  EXPECT_EQ(lire(r, decale), "décalage");
  TNetBaseEssaiUTI un;
  // One profile faces a state written for two: the difference in the number of articles is refused
  // with a message of its own.
  un.B.Profil("A", "1");
  EXPECT_EQ(lire(un, octets), "décalage entre nombre d'articles");
}

}  // namespace
