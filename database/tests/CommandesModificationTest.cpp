// The "MA" and "MP" modification commands: their bytes in the file and
// network forms, the older file forms, the lazy decoding of a read article,
// the commands a net table records, and what a read refuses.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "database/tests/BaseTransEssai.h"
#include "foundation/noyau/CodageOctets.h"
#include "serialisation/parametres/TypesParametres.h"

namespace {

using namespace EssaiBaseTrans;
using EssaiFichierBase::TBaseFichierEssai;

// Low byte first: 2 gives 02 00 00 00 and -1 gives FF FF FF FF. The expected strings are built
// here by hand, so they do not depend on the formatter under test.
QByteArray I32Cmd(int32_t v) {
  QByteArray o(4, '\0');
  CodageOctets::EcrireLE(reinterpret_cast<uint8_t*>(o.data()), v);
  return o;
}
// The length counts bytes and no end mark follows: "b" gives 01 00 00 00 62.
QByteArray ChaineCmd(const QByteArray& s) { return I32Cmd(int32_t(s.size())) + s; }

// A net table of groups over a file-less base: "a", "b", "c" (idents 1 to 3).
struct TTableCommandesEssai {
  // The tables must exist before the net table, which is built on pointers to them. Creer numbers
  // the groups in loop order, and the expected bytes rely on "b" staying second.
  TTableCommandesEssai() {
    Tables = TBaseXi::Creer<TBaseXiGroupesTrans>();
    Net = ::Creer<TNetXiGroupesTrans>(static_cast<IInfosNetBase*>(&Base), Tables.get(), Tables->Groupes);
    Base.AjouterAutre(Net);
    for (const char* nom : {"a", "b", "c"}) {
      TypeGroupeEssai g = GroupeEssai(QString::fromLatin1(nom));
      Tables->Groupes->Creer(g);
    }
    Parametres = ::Creer<EssaiFichierBase::TDonneeEntiers>(static_cast<IInfosNetBase*>(&Base), NomDonneeParametresBase);
    Base.AjouterAutre(Parametres);
  }
  // Both data were built with a pointer to Base, and Net also with one to Tables, so they are
  // released here, before the destruction of the members takes Tables and Base away.
  ~TTableCommandesEssai() {
    Parametres->Liberer();
    Net->Liberer();
  }
  // Finds a group by its present name, so a renamed group no longer answers to the old one. 0
  // means that no group has the name.
  uint32_t NumeroDe(const QString& nom) const {
    for (uint32_t n : Tables->Groupes->ListeNumerosArticles())
      if (Tables->Groupes->Ref(n).Nom == nom) return n;
    return 0;
  }

  TBaseFichierEssai Base;
  std::unique_ptr<TBaseXiGroupesTrans> Tables;
  TNetXiGroupesTrans* Net = nullptr;
  EssaiFichierBase::TDonneeEntiers* Parametres = nullptr;
};

enum class FormeCmd { Fichier, Reseau };

QByteArray EcrireCmd(TCommandeModification* commande, FormeCmd forme) {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
  if (forme == FormeCmd::Fichier) commande->SerialiserFichierCommandes(f.get(), TFSComplet::Classe());
  else commande->SerialiserRequete(f.get(), TFSComplet::Classe());
  return tampon.data();
}

// Reads `octets` into `commande` in `forme` (0 current file form, 1 and 2 the older ones, 3 network).
void LireCmd(TTableCommandesEssai& t, TCommandeModification* commande, const QByteArray& octets, int forme) {
  QBuffer tampon;
  tampon.setData(octets);
  tampon.open(QIODevice::ReadOnly);
  TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
  // The bytes name the datum, as in "Groupes", but hold no pointer to it. The context of this base
  // lets the read find the net table that Table() then gives.
  f->SetContexteSerialisation(t.Base.Contexte.get());
  switch (forme) {
    case 0: commande->DeserialiserFichierCommandes(f.get(), TFSComplet::Classe()); break;
    case 1: commande->DeserialiserFichierCommandesPlusFormat(f.get(), TFSComplet::Classe()); break;
    case 2: commande->DeserialiserFichierCommandesAvantArticleNetXiSerialise(f.get(), TFSComplet::Classe()); break;
    default: commande->DeserialiserRequete(f.get(), TFSComplet::Classe()); break;
  }
  // A wrong layout can still give plausible fields, so the read must also stop exactly at the last
  // byte.
  EXPECT_EQ(tampon.pos(), tampon.size());
}

class CommandesModification : public testing::Test {
 protected:
  void SetUp() override { EnregistrerEssaiBaseTrans(); }
};

// The article "b" (ident 2): header, ident, the record size the table's
// serialiser gives (8), then the record (ident, name).
const QByteArray ArticleBCmd = QByteArray(1, '\0') + I32Cmd(2) + I32Cmd(8) + I32Cmd(2) + ChaineCmd("b");

TEST_F(CommandesModification, ArticleEnOctetsEtFormesAnciennes) {
  TTableCommandesEssai t;
  TObjetPossede<TCommandeModificationArticle> commande(
      ::Creer<TCommandeModificationArticle>(t.Net, t.NumeroDe(QStringLiteral("b")), GenreCommandeNet::Modification));
  // ArticleBCmd is 1 + 4 + 4 + 4 + 5 = 18 bytes, so its length is written 12 00 00 00. With the
  // name (11 bytes) and the operation (4), the whole comes to 37 bytes.
  const QByteArray attendu = ChaineCmd("Groupes") + I32Cmd(1) + I32Cmd(int32_t(ArticleBCmd.size())) + ArticleBCmd;
  EXPECT_EQ(EcrireCmd(commande.get(), FormeCmd::Fichier).toHex().toStdString(), attendu.toHex().toStdString());
  // Just the end is compared: whatever the network form writes before these bytes is not checked
  // here.
  EXPECT_TRUE(EcrireCmd(commande.get(), FormeCmd::Reseau).endsWith(attendu));

  struct Cas {
    const char* Nom;
    int Forme;
    QByteArray Octets;
  };
  // The older forms put the article straight after the operation, without the four-byte length
  // that the current form writes before it.
  const QByteArray inline_ = ChaineCmd("Groupes") + I32Cmd(1) + ArticleBCmd;
  const Cas cas[] = {
      {"courante", 0, attendu},
      {"PlusFormat", 1, ChaineCmd("ancien") + QByteArray(1, '\1') + inline_},
      {"AvantArticleNetXiSerialise", 2, QByteArray(1, '\0') + inline_},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TObjetPossede<TCommandeModificationArticle> lue(::Creer<TCommandeModificationArticle>());
    LireCmd(t, lue.get(), c.Octets, c.Forme);
    EXPECT_EQ(lue->Operation(), 1);
    EXPECT_EQ(lue->Table(), t.Net);
    // The length lets the current form keep the article as raw bytes, while the older forms decode
    // it during the read. This check must come before Article(), which needs the decoded article
    // to give its ident.
    EXPECT_EQ(lue->ArticleDecode(), c.Forme != 0);
    EXPECT_EQ(lue->Article().Ident(), 2u);
    // Written again, it gives the current form.
    EXPECT_EQ(EcrireCmd(lue.get(), FormeCmd::Fichier).toHex().toStdString(), attendu.toHex().toStdString());
  }
}

// The group is renamed just while the command is made, then renamed back, so the command carries
// "bis" while the table holds "b". A later "bis" in the table can then come only from applying the
// command.
TEST_F(CommandesModification, ArticleLuDecodeSeulementSurDemandeEtSAppliquePlusTard) {
  TTableCommandesEssai t;
  TypeGroupeEssai renomme = t.Tables->Groupes->Lire(t.NumeroDe(QStringLiteral("b")));
  renomme.Nom = QStringLiteral("bis");
  t.Tables->Groupes->Modifier(t.NumeroDe(QStringLiteral("b")), renomme);
  TObjetPossede<TCommandeModificationArticle> source(
      ::Creer<TCommandeModificationArticle>(t.Net, t.NumeroDe(QStringLiteral("bis")), GenreCommandeNet::Modification));
  const QByteArray octets = EcrireCmd(source.get(), FormeCmd::Reseau);
  renomme.Nom = QStringLiteral("b");
  t.Tables->Groupes->Modifier(t.NumeroDe(QStringLiteral("bis")), renomme);

  TObjetPossede<TCommandeModificationArticle> lue(::Creer<TCommandeModificationArticle>());
  LireCmd(t, lue.get(), octets, 3);
  EXPECT_FALSE(lue->ArticleDecode());
  EXPECT_EQ(t.NumeroDe(QStringLiteral("bis")), 0u);
  IPtr<IResultat> resultat;
  t.Net->AppliquerCommande(lue.get(), resultat);
  // The message is streamed only when the check fails, and it fails only with a non-null result,
  // so a null one is not dereferenced.
  EXPECT_FALSE(resultat && resultat->EstErreur()) << resultat->GetMessage().toStdString();
  EXPECT_TRUE(lue->ArticleDecode());
  EXPECT_NE(t.NumeroDe(QStringLiteral("bis")), 0u);
}

// A command received from a peer other than this side's server is refused.
TEST_F(CommandesModification, ArticleRecuDUnAutrePairRefuse) {
  TTableCommandesEssai t;
  TypeGroupeEssai renomme = t.Tables->Groupes->Lire(t.NumeroDe(QStringLiteral("b")));
  renomme.Nom = QStringLiteral("pirate");
  t.Tables->Groupes->Modifier(t.NumeroDe(QStringLiteral("b")), renomme);
  const QByteArray octets =
      EcrireCmd(TObjetPossede<TCommandeModificationArticle>(
                    ::Creer<TCommandeModificationArticle>(t.Net, t.NumeroDe(QStringLiteral("pirate")),
                                                          GenreCommandeNet::Modification))
                    .get(),
                FormeCmd::Reseau);
  renomme.Nom = QStringLiteral("b");
  t.Tables->Groupes->Modifier(t.NumeroDe(QStringLiteral("pirate")), renomme);

  TObjetPossede<TCommandeModificationArticle> recue(::Creer<TCommandeModificationArticle>());
  LireCmd(t, recue.get(), octets, 3);
  IPtr<IInterlocuteur> autre(::Creer<TInterlocuteur>(7, nullptr));
  recue->SetInterlocuteur(autre.get());
  IPtr<IResultat> resultat;
  t.Net->AppliquerCommande(recue.get(), resultat);
  ASSERT_TRUE(resultat && resultat->EstErreur());
  EXPECT_EQ(t.NumeroDe(QStringLiteral("pirate")), 0u);
  // Without an interlocutor (a replayed command) it applies.
  recue->SetInterlocuteur(nullptr);
  // The same command object is applied again, so the refusal must have left it usable. As resultat
  // still holds the error on entry, the next check also needs this call to clear or replace it.
  t.Net->AppliquerCommande(recue.get(), resultat);
  EXPECT_FALSE(resultat && resultat->EstErreur());
  EXPECT_NE(t.NumeroDe(QStringLiteral("pirate")), 0u);
}

TEST_F(CommandesModification, ParametresEnOctetsEtRelus) {
  TTableCommandesEssai t;
  IPtr<ICustomParametre> entier(::Creer<TParametreInteger>(QStringLiteral("a"), true));
  ParametreDe<TParametreInteger>(entier.get()).SetValeur(7);
  IPtr<ICustomParametre> chaine(::Creer<TParametreString>(QStringLiteral("s"), true));
  ParametreDe<TParametreString>(chaine.get()).SetValeur(QStringLiteral("x"));
  struct Cas {
    const char* Nom;
    ICustomParametres Parametres;
    QByteArray Corps;
  };
  // A body is the count, then for each parameter its name, its class name in capitals and its
  // value: "a" carries 7 in four bytes, "s" carries "x" with its length.
  const Cas cas[] = {
      {"aucun", {}, I32Cmd(0)},
      {"deux",
       {entier, chaine},
       I32Cmd(2) + ChaineCmd("a") + ChaineCmd("TPARAMETREINTEGER") + I32Cmd(7) + ChaineCmd("s") +
           ChaineCmd("TPARAMETRESTRING") + ChaineCmd("x")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TObjetPossede<TCommandeModificationParametreBase> commande(::Creer<TCommandeModificationParametreBase>(
        static_cast<INetDonneeCommandes*>(t.Parametres), c.Parametres, 12, QStringLiteral("Reglages")));
    const QByteArray attendu = ChaineCmd("PARAMBASE") + ChaineCmd("Reglages") + I32Cmd(12) + c.Corps;
    EXPECT_EQ(EcrireCmd(commande.get(), FormeCmd::Fichier).toHex().toStdString(), attendu.toHex().toStdString());
    // This number is not the one LireCmd takes: 0 reads the current layout, while 1 puts a zero
    // byte in front and asks for form 2. Both must be written back in the current layout.
    for (int forme : {0, 1}) {
      TObjetPossede<TCommandeModificationParametreBase> lue(::Creer<TCommandeModificationParametreBase>());
      LireCmd(t, lue.get(), forme == 0 ? attendu : QByteArray(1, '\0') + attendu, forme == 0 ? 0 : 2);
      EXPECT_EQ(lue->NomParametres(), QStringLiteral("Reglages"));
      EXPECT_EQ(lue->Numero(), 12);
      EXPECT_EQ(lue->Dictionnaire().size(), c.Parametres.size());
      EXPECT_EQ(EcrireCmd(lue.get(), FormeCmd::Fichier).toHex().toStdString(), attendu.toHex().toStdString());
    }
  }
}

TEST_F(CommandesModification, ParametresLusRefusentCompteEtClassesEtrangeres) {
  TTableCommandesEssai t;
  const QByteArray debut = ChaineCmd("PARAMBASE") + ChaineCmd("Reglages") + I32Cmd(0);
  struct Cas {
    const char* Nom;
    QByteArray Corps;
  };
  // The second body announces 100000000 parameters with only five bytes after the count. The third
  // names a command class and goes on with a string and an integer, so its bytes do not stop at
  // the class name as in the fourth.
  const Cas cas[] = {
      {"compteNegatif", I32Cmd(-1)},
      {"compteTropGrand", I32Cmd(100000000) + ChaineCmd("a")},
      {"classeNonParametre",
       I32Cmd(1) + ChaineCmd("a") + ChaineCmd("TCOMMANDEAJOUT") + ChaineCmd("Groupes") + I32Cmd(1)},
      {"classeInconnue", I32Cmd(1) + ChaineCmd("a") + ChaineCmd("TRIENDUTOUT")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TObjetPossede<TCommandeModificationParametreBase> lue(::Creer<TCommandeModificationParametreBase>());
    // LireCmd does not fit here: it expects the read to reach the end of the buffer, whereas a
    // refused read throws wherever it stops.
    QBuffer tampon;
    tampon.setData(debut + c.Corps);
    tampon.open(QIODevice::ReadOnly);
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
    f->SetContexteSerialisation(t.Base.Contexte.get());
    EXPECT_THROW(lue->DeserialiserFichierCommandes(f.get(), TFSComplet::Classe()), Exception);
    EXPECT_TRUE(lue->Parametres().isEmpty());
  }
}

// --- Recorded by the net table of a client/server base ------------------------------

class CommandesNetXi : public testing::Test {
 protected:
  // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without a valid
  // folder.
  void SetUp() override {
    EnregistrerEssaiBaseTrans();
    ASSERT_TRUE(Dossier.isValid());
  }
  QString Chemin() const { return Dossier.filePath(QStringLiteral("groupes.base")); }
  QTemporaryDir Dossier;
};

TEST_F(CommandesNetXi, SuppressionPorteLeDernierEnregistrementEtSeulementReussie) {
  TBaseTransEssai b(Chemin(), {QStringLiteral("a"), QStringLiteral("b")});
  ASSERT_TRUE(b.Base->EstChargee());
  QList<std::pair<int32_t, QString>> vues;
  // Values are kept and not the command pointers, so the checks below do not depend on how long
  // the commands live.
  b.Base->SetNotificateur([&](QList<TCommandeModification*>& commandes) {
    for (TCommandeModification* c : commandes) {
      auto* article = dynamic_cast<TCommandeModificationArticle*>(c);
      ASSERT_TRUE(article);
      vues.append({article->Operation(), QString::number(article->Article().Ident())});
    }
  });
  // No group has number 9999: the deletion throws and no command may be reported for it.
  EXPECT_THROW(b.Tables->Groupes->SupprimerVerifie(9999), Exception);
  EXPECT_TRUE(vues.isEmpty());
  b.Tables->Groupes->SupprimerVerifie(b.NumeroDe(QStringLiteral("b")));
  ASSERT_EQ(vues.size(), 1);
  EXPECT_EQ(vues[0].first, GenreCommandeNet::Suppression);
  // "b" was created second, so its ident is 2, and the command must give it although the group has
  // been deleted.
  EXPECT_EQ(vues[0].second, QStringLiteral("2"));
}

TEST_F(CommandesNetXi, CommandesRelues) {
  {
    // The inner block destroys this base before the same path is opened again.
    TBaseTransEssai b(Chemin(), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    b.Renommer(QStringLiteral("a"), QStringLiteral("alpha"));
    TypeGroupeEssai g = GroupeEssai(QStringLiteral("d"));
    b.Tables->Groupes->Creer(g);
    b.Tables->Groupes->SupprimerVerifie(b.NumeroDe(QStringLiteral("b")));
  }
  TBaseTransEssai relue(Chemin(), {}, false);
  // "a" keeps ident 1 under its new name. "d" was created before "b" was deleted, so it took 4,
  // the next after 3, and the deletion leaves a gap at 2.
  EXPECT_EQ(relue.Noms(), (QStringList{"1:alpha", "3:c", "4:d"}));
}

}  // namespace
