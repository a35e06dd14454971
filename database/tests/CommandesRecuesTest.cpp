// Article commands received from the base's server: applied only when they
// pass the checks of the table's checked operations; a refused one leaves
// the table as it was, comes back as an error and is journalled.
//
// Two copies of one base: the server side (Source) makes each command from
// its own articles, changed beforehand without checks where the case needs
// a command that the checks refuse; the receiving side (Copie) reads the
// command in its network form and applies it.

#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>

#include "database/tests/BaseTransEssai.h"
#include "database/tests/JournauxEssai.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "serialisation/ordres/Interlocuteur.h"

namespace {

using EssaiFichierBase::TBaseFichierEssai;

// Members; the one named "protege" may not be deleted.
class TXiMembresRecus : public TXiMembresEssai {
 public:
  using TXiMembresEssai::TXiMembresEssai;
  // Adds one refusal to the rule of the base table and keeps the rest: for other names the base
  // class still decides.
  bool SuppressionAutorisee(uint32_t numero) override {
    return Ref(numero).Nom != QStringLiteral("protege") && TXiMembresEssai::SuppressionAutorisee(numero);
  }
};

class TBaseXiRecus : public TBaseXi {
 public:
  static constexpr const char* NomClasse = "TBaseXiRecus";
  const char* ClassName() const override { return NomClasse; }
  TXiGroupesEssai* Groupes = nullptr;
  TXiMembresRecus* Membres = nullptr;

 protected:
  friend class TBaseXi;
  TBaseXiRecus() = default;
  void CreerTables() override {
    // The groups come first because the members table is built on a reference to them.
    // AjouterTable takes the table by unique_ptr and hands back the plain pointer kept here.
    Groupes = AjouterTable(std::make_unique<TXiGroupesEssai>());
    Membres = AjouterTable(std::make_unique<TXiMembresRecus>(*Groupes));
  }
};

class TNetXiMembresRecus : public TNetTableDe<TypeMembreEssai, TNetXiTrans> {
 public:
  static constexpr const char* NomClasse = "TNetXiMembresRecus";
  const char* ClassName() const override { return NomClasse; }
  TNetXiMembresRecus(IInfosNetBase* base, TBaseXi* tables, TXiClientServeur_* table)
      : TNetTableDe(base, tables, table, QStringLiteral("Membres"), nullptr, QList<uint8_t>{1, 0}) {
    Declarer();
  }

 protected:
  // The record has the same type on both sides, so each conversion is a whole copy and reports
  // nothing through the result. Even a bad group or ident passes unchanged and is left to the
  // checks made when the command is applied.
  void EcrireArticle(const void* e, void* article, int32_t, IPtr<IResultat>&) override {
    *static_cast<TypeMembreEssai*>(article) = *static_cast<const TypeMembreEssai*>(e);
  }
  void LireArticle(const void* article, void* e, int32_t, uint32_t, IPtr<IResultat>&) override {
    *static_cast<TypeMembreEssai*>(e) = *static_cast<const TypeMembreEssai*>(article);
  }
};

// Groups "g1", "g2"; members "m1" (g1), "protege" (g2), "m3" (g1, sponsored by m1).
struct TCopieRecus {
  // Source and copy both run this same sequence, so their idents agree: m1 has 1, protege 2 and m3
  // 3. Groups precede members and m1 precedes m3, because Groupe() and Membre() give 0 for a name
  // not yet created.
  TCopieRecus() {
    Tables = TBaseXi::Creer<TBaseXiRecus>();
    NetGroupes =
        ::Creer<EssaiBaseTrans::TNetXiGroupesTrans>(static_cast<IInfosNetBase*>(&Base), Tables.get(), Tables->Groupes);
    Base.AjouterAutre(NetGroupes);
    NetMembres = ::Creer<TNetXiMembresRecus>(static_cast<IInfosNetBase*>(&Base), Tables.get(), Tables->Membres);
    Base.AjouterAutre(NetMembres);
    for (const char* nom : {"g1", "g2"}) {
      TypeGroupeEssai g = GroupeEssai(QString::fromLatin1(nom));
      Tables->Groupes->Creer(g);
    }
    TypeMembreEssai m1 = MembreEssai(QStringLiteral("m1"), Groupe("g1"));
    Tables->Membres->Creer(m1);
    TypeMembreEssai protege = MembreEssai(QStringLiteral("protege"), Groupe("g2"));
    Tables->Membres->Creer(protege);
    TypeMembreEssai m3 = MembreEssai(QStringLiteral("m3"), Groupe("g1"), Membre("m1"));
    Tables->Membres->Creer(m3);
  }
  ~TCopieRecus() {
    NetMembres->Liberer();
    NetGroupes->Liberer();
  }
  // The destructor releases two plain pointers, which a copy would release a second time.
  TCopieRecus(const TCopieRecus&) = delete;
  TCopieRecus& operator=(const TCopieRecus&) = delete;

  uint32_t Groupe(const char* nom) const {
    for (uint32_t n : Tables->Groupes->ListeNumerosArticles())
      if (Tables->Groupes->Ref(n).Nom == QLatin1String(nom)) return n;
    return 0;
  }
  uint32_t Membre(const char* nom) const {
    for (uint32_t n : Tables->Membres->ListeNumerosArticles())
      if (Tables->Membres->Ref(n).Nom == QLatin1String(nom)) return n;
    return 0;
  }
  // "ident:name/group's name/sponsor's name" per member.
  QStringList Membres() const {
    QStringList lignes;
    for (uint32_t n : Tables->Membres->ListeNumerosArticles()) {
      const TypeMembreEssai& m = Tables->Membres->Ref(n);
      // A group reference that leads nowhere shows as "?", so a bad creation applied by mistake
      // would be visible in the list. A sponsor of 0 means none and leaves the last field empty,
      // as in "1:m1/g1/".
      const QString groupe = Tables->Groupes->EnregistrementDe(m.Groupe) ? Tables->Groupes->Ref(m.Groupe).Nom : "?";
      const QString parrain = m.Parrain ? Tables->Membres->Ref(m.Parrain).Nom : QString();
      lignes << QStringLiteral("%1:%2/%3/%4").arg(m.ident).arg(m.Nom, groupe, parrain);
    }
    return lignes;
  }
  // The command of article `numero`, in its network form.
  QByteArray Commande(uint32_t numero, int32_t operation) {
    // The article is taken from this side's table as it stands and nothing is applied: a deletion
    // command leaves the member in the source and does not meet the source's own deletion checks.
    TObjetPossede<TCommandeModificationArticle> commande(
        ::Creer<TCommandeModificationArticle>(NetMembres, numero, operation));
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
    commande->SerialiserRequete(f.get(), TFSComplet::Classe());
    return tampon.data();
  }
  // Reads the command and applies it as received from `expediteur`.
  IPtr<IResultat> Recevoir(const QByteArray& octets, IInterlocuteur* expediteur) {
    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
    f->SetContexteSerialisation(Base.Contexte.get());
    TObjetPossede<TCommandeModificationArticle> recue(::Creer<TCommandeModificationArticle>());
    recue->DeserialiserRequete(f.get(), TFSComplet::Classe());
    // The sender must be set before AppliquerCommande, which judges it; null stands for a replayed
    // command. After a success the result may be null, so callers test it before asking for an
    // error.
    recue->SetInterlocuteur(expediteur);
    IPtr<IResultat> resultat;
    NetMembres->AppliquerCommande(recue.get(), resultat);
    return resultat;
  }

  TBaseFichierEssai Base;
  std::unique_ptr<TBaseXiRecus> Tables;
  EssaiBaseTrans::TNetXiGroupesTrans* NetGroupes = nullptr;
  TNetXiMembresRecus* NetMembres = nullptr;
};

class TJournauxCommandesRecues : public TJournauxEssaiMuet {
 public:
  void Ecrire(const QString& categorie, const QString& priorite, const QString& texteCourt, const QString& detail,
              uint32_t) override {
    Lignes.append(QStringList{categorie, priorite, texteCourt, detail}.join(QStringLiteral(" | ")));
  }
  QStringList Lignes;
};

// One received command: how the server side makes it (the article's
// number and the operation; it may first change its own articles without
// checks), what the receiving side does before, who sends it, and, for a
// refusal, the text the error and the journal give.
struct TCasCommandeRecue {
  const char* Nom;
  // The number must not be 0, or the test stops. The article must still be in the source when this
  // returns, since the command is built from it afterwards.
  std::function<std::pair<uint32_t, int32_t>(TCopieRecus& source)> Preparer;
  // Runs once the bytes are made and before the copy's state is noted. An empty function leaves
  // the copy with its initial members.
  std::function<void(TCopieRecus& copie)> PreparerCopie;
  bool DuServeur;
  const char* Refus;            // empty: applied
  QStringList MembresApplique;  // the receiving side's members once applied
};
// gtest calls this to print a parameter; without it the raw bytes of the structure would be shown.
void PrintTo(const TCasCommandeRecue& cas, std::ostream* os) { *os << cas.Nom; }

const QStringList MembresInitiauxRecus{"1:m1/g1/", "2:protege/g2/", "3:m3/g1/m1"};

const TCasCommandeRecue CasCommandesRecues[] = {
    {"CreationVersGroupeAbsent",
     [](TCopieRecus& s) {
       // Inserer keeps the ident given in the record, where Creer assigns the next one, and it
       // does not check references. The groups are g1 and g2, so 99 leads nowhere on either side.
       TypeMembreEssai m{4, QStringLiteral("m4"), 99, 0};
       return std::pair{s.Tables->Membres->Inserer(m), GenreCommandeNet::Creation};
     },
     {},
     true,
     "Erreur de référencement",
     {}},
    {"ModificationVersParrainAbsent",
     [](TCopieRecus& s) {
       TypeMembreEssai m = s.Tables->Membres->Lire(s.Membre("m1"));
       m.Parrain = 77;
       s.Tables->Membres->Modifier(s.Membre("m1"), m);
       return std::pair{s.Membre("m1"), GenreCommandeNet::Modification};
     },
     {},
     true,
     "Erreur de référencement",
     {}},
    {"CreationIdentEnDouble",
     [](TCopieRecus& s) {
       TypeMembreEssai m = MembreEssai(QStringLiteral("m4"), s.Groupe("g1"));
       return std::pair{s.Tables->Membres->Creer(m), GenreCommandeNet::Creation};
     },
     [](TCopieRecus& c) {
       // The copy gave ident 4 already.
       TypeMembreEssai m = MembreEssai(QStringLiteral("local"), c.Groupe("g2"));
       // Both sides have used idents 1 to 3, so the source gives 4 to "m4" and the copy gives 4 to
       // "local": the received creation then collides.
       c.Tables->Membres->Creer(m);
     },
     true,
     "l'ident 4 existe déjà",
     {}},
    {"CreationIdentZero",
     [](TCopieRecus& s) {
       TypeMembreEssai m{0, QStringLiteral("m0"), s.Groupe("g1"), 0};
       return std::pair{s.Tables->Membres->Inserer(m), GenreCommandeNet::Creation};
     },
     {},
     true,
     "ident invalide (0)",
     {}},
    {"CreationIdentMaximal",
     [](TCopieRecus& s) {
       TypeMembreEssai m{UINT32_MAX, QStringLiteral("mx"), s.Groupe("g1"), 0};
       return std::pair{s.Tables->Membres->Inserer(m), GenreCommandeNet::Creation};
     },
     {},
     true,
     "ident invalide (4294967295)",
     {}},
    {"SuppressionDUnParrain",
     [](TCopieRecus& s) {
       // m3 has m1 as its sponsor, so this deletion would leave a reference to a missing member.
       return std::pair{s.Membre("m1"), GenreCommandeNet::Suppression};
     },
     {},
     true,
     "Tentative de suppression d'un article référencé",
     {}},
    {"SuppressionNonAutorisee",
     [](TCopieRecus& s) {
       // No member has "protege" as sponsor, so no reference stands in the way: the refusal comes
       // from SuppressionAutorisee.
       return std::pair{s.Membre("protege"), GenreCommandeNet::Suppression};
     },
     {},
     true,
     "Le traitement n'est pas autorisé sur un article par défaut",
     {}},
    {"AutreExpediteur",
     [](TCopieRecus& s) {
       // The last case makes the same command, and there it is applied because the server sends
       // it. Here the sender alone differs.
       return std::pair{s.Membre("m3"), GenreCommandeNet::Suppression};
     },
     {},
     false,
     "l'expéditeur n'est pas le serveur de la base",
     {}},
    {"Creation",
     [](TCopieRecus& s) {
       TypeMembreEssai m = MembreEssai(QStringLiteral("m4"), s.Groupe("g2"), s.Membre("m3"));
       return std::pair{s.Tables->Membres->Creer(m), GenreCommandeNet::Creation};
     },
     {},
     true,
     "",
     {"1:m1/g1/", "2:protege/g2/", "3:m3/g1/m1", "4:m4/g2/m3"}},
    {"Modification",
     [](TCopieRecus& s) {
       TypeMembreEssai m = s.Tables->Membres->Lire(s.Membre("m1"));
       m.Nom = QStringLiteral("un");
       m.Groupe = s.Groupe("g2");
       s.Tables->Membres->ModifierVerifie(s.Membre("m1"), m);
       // The member is looked up as "un" because the source no longer has an "m1". In the copy the
       // line of m3 ends in "un" too, since the sponsor is stored by number and not by name.
       return std::pair{s.Membre("un"), GenreCommandeNet::Modification};
     },
     {},
     true,
     "",
     {"1:un/g2/", "2:protege/g2/", "3:m3/g1/un"}},
    {"Suppression",
     [](TCopieRecus& s) {
       return std::pair{s.Membre("m3"), GenreCommandeNet::Suppression};
     },
     {},
     true,
     "",
     {"1:m1/g1/", "2:protege/g2/"}},
};

class CommandesRecuesBase : public testing::Test {
 protected:
  void SetUp() override {
    EssaiBaseTrans::EnregistrerEssaiBaseTrans();
    // The extension dictionary is shared by the whole process, so services left by another test
    // are removed before this fixture adds its own.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    Journaux = IPtr<TJournauxCommandesRecues>(::Creer<TJournauxCommandesRecues>());
    AjouterService<IJournauxEvenements>(Journaux.get());
    Registre = IPtr<IGestionnaireInterlocuteurs>(::Creer<TGestionnaireInterlocuteurs>());
    // Serveur is entered under 1, while Autre, made with 7, is not entered: commands from the
    // first count as the server's and those from the second are refused.
    Registre->Ajouter({1}, Serveur.get());
    AjouterService<IGestionnaireInterlocuteurs>(Registre.get());
  }
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  }

  IPtr<TJournauxCommandesRecues> Journaux;
  IPtr<IGestionnaireInterlocuteurs> Registre;
  IPtr<IInterlocuteur> Serveur{::Creer<TInterlocuteur>(1, nullptr)};
  IPtr<IInterlocuteur> Autre{::Creer<TInterlocuteur>(7, nullptr)};
};

class CommandesRecues : public CommandesRecuesBase, public testing::WithParamInterface<TCasCommandeRecue> {};
class CommandesRecuesOperation : public CommandesRecuesBase {};

TEST_P(CommandesRecues, AppliqueeSeulementSiLesVerificationsPassent) {
  const TCasCommandeRecue& cas = GetParam();
  TCopieRecus source;
  TCopieRecus copie;
  const auto [numero, operation] = cas.Preparer(source);
  ASSERT_NE(numero, 0u);
  const QByteArray octets = source.Commande(numero, operation);
  if (cas.PreparerCopie) cas.PreparerCopie(copie);
  // Taken after PreparerCopie, so that a member made there, such as "local", belongs to the state
  // that a refusal must keep.
  const QStringList avant = copie.Membres();
  const uint32_t compteurAvant = copie.Tables->Membres->CompteurIdent();

  IPtr<IResultat> resultat = copie.Recevoir(octets, cas.DuServeur ? Serveur.get() : Autre.get());

  const QString refus = QString::fromUtf8(cas.Refus);
  if (refus.isEmpty()) {
    EXPECT_FALSE(resultat && resultat->EstErreur()) << resultat->GetMessage().toStdString();
    EXPECT_EQ(copie.Membres(), cas.MembresApplique);
    EXPECT_TRUE(Journaux->Lignes.isEmpty()) << Journaux->Lignes.join('\n').toStdString();
    return;
  }
  ASSERT_TRUE(resultat && resultat->EstErreur());
  EXPECT_TRUE(resultat->GetMessage().contains(refus)) << resultat->GetMessage().toStdString();
  EXPECT_EQ(copie.Membres(), avant);
  // The member list alone would not show a counter moved by a refused creation, so the counter is
  // compared too.
  EXPECT_EQ(copie.Tables->Membres->CompteurIdent(), compteurAvant);
  ASSERT_EQ(Journaux->Lignes.size(), 1);
  // The line joins category, priority, short text and detail with " | ". The detail starts with
  // the table's name and must hold the same refusal text as the returned error.
  const QString ligne = Journaux->Lignes[0];
  EXPECT_TRUE(ligne.startsWith(QStringLiteral("Base | Anomalie | Commande d'article reçue refusée | Membres, ")))
      << ligne.toStdString();
  EXPECT_TRUE(ligne.contains(refus)) << ligne.toStdString();
}

// Nom becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cas, CommandesRecues, testing::ValuesIn(CasCommandesRecues),
                         [](const testing::TestParamInfo<TCasCommandeRecue>& p) { return std::string(p.param.Nom); });

// An operation other than creation, modification or deletion is refused, also in a replayed command.
TEST_F(CommandesRecuesOperation, InconnueRefuseeAussiRejouee) {
  TCopieRecus source;
  TCopieRecus copie;
  QByteArray octets = source.Commande(source.Membre("m3"), GenreCommandeNet::Suppression);
  // The operation follows the datum's name: a 4-byte length and "Membres".
  const qsizetype position = octets.indexOf("Membres") + 7;
  // indexOf gives -1 when the name is absent, which makes position 6. A real match has the length
  // bytes in front of it, so its position is above 7.
  ASSERT_GT(position, 7);
  // Changes the low byte alone. The higher bytes of the little-endian operation are zero, so the
  // value read is 5, as the message below shows.
  octets[position] = '\x05';
  // Each turn reads the bytes into a new command but uses the same copie, so the second turn also
  // shows that the first left nothing behind.
  for (IInterlocuteur* expediteur : {Serveur.get(), static_cast<IInterlocuteur*>(nullptr)}) {
    IPtr<IResultat> resultat = copie.Recevoir(octets, expediteur);
    ASSERT_TRUE(resultat && resultat->EstErreur());
    EXPECT_TRUE(resultat->GetMessage().contains(QStringLiteral("opération inconnue (5)")))
        << resultat->GetMessage().toStdString();
    EXPECT_EQ(copie.Membres(), MembresInitiauxRecus);
  }
}

// A creation of ident 0 (an article the next writing of the base would lose)
// or of the greatest ident (after which the table could make no other) is
// refused also when replayed, as at the opening of a base: nothing changes.
TEST_F(CommandesRecuesOperation, CreationDUnIdentInvalideRefuseeAussiRejouee) {
  for (const uint32_t ident : {0u, UINT32_MAX}) {
    TCopieRecus source;
    TCopieRecus copie;
    TypeMembreEssai m{ident, QStringLiteral("hors"), source.Groupe("g1"), 0};
    const QByteArray octets = source.Commande(source.Tables->Membres->Inserer(m), GenreCommandeNet::Creation);
    IPtr<IResultat> resultat = copie.Recevoir(octets, nullptr);
    ASSERT_TRUE(resultat && resultat->EstErreur()) << ident;
    // Without a sender the refusal has its own wording, different from the "ident invalide (0)" of
    // the server cases, so the whole message is compared.
    EXPECT_EQ(resultat->GetMessage(), QStringLiteral("Membres : commande d'article refusée, ident %1 invalide").arg(ident));
    EXPECT_EQ(copie.Membres(), MembresInitiauxRecus);
    // Three members were created, so the counter stands at 3, and a refused 4294967295 must not
    // move it.
    EXPECT_EQ(copie.Tables->Membres->CompteurIdent(), 3u);
  }
}

}  // namespace
