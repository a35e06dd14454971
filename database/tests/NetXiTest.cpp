// Net data and net tables: the order of a datum's steps, the articles of a
// client/server table in the stream, its persistence and its commands.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "database/persistance/NetXi.h"
#include "database/session/ResultatsBase.h"
#include "database/tests/BaseFichierEssai.h"
#include "database/tests/TablesClientServeurEssai.h"
#include "foundation/noyau/CodageOctets.h"

namespace {

using namespace EssaiFichierBase;

// The net table of the test groups; a group named "refus" cannot be
// converted to its record.
class TNetXiGroupesEssai : public TNetTableDe<TypeGroupeEssai, TNetXi> {
 public:
  static constexpr const char* NomClasse = "TNetXiGroupesEssai";
  const char* ClassName() const override { return NomClasse; }
  TNetXiGroupesEssai(IInfosNetBase* base, TXiClientServeur_* table)
      : TNetTableDe(base, nullptr, table, QStringLiteral("Groupes"), nullptr, QList<uint8_t>{1, 0}) {
    Declarer();
  }

 protected:
  void EcrireArticle(const void* e, void* article, int32_t, IPtr<IResultat>&) override {
    *static_cast<TypeGroupeEssai*>(article) = *static_cast<const TypeGroupeEssai*>(e);
  }
  // Goes from article to record, the direction needed to write the stream, not to read it. That is
  // why the refusal below surfaces in OctetsNetXi, as "pas de record" among the messages of the
  // writing error.
  void LireArticle(const void* article, void* e, int32_t, uint32_t, IPtr<IResultat>&) override {
    const auto& groupe = *static_cast<const TypeGroupeEssai*>(article);
    if (groupe.Nom == QStringLiteral("refus"))
      throw EExceptionSerialisationArticle(IPtr<IResultat>(NouvelleErreur(QStringLiteral("pas de record")).get()));
    *static_cast<TypeGroupeEssai*>(e) = groupe;
  }
};

// What the datum writes; its error's messages go to `messages` (raised without).
QByteArray OctetsNetXi(TCustomNetDonnee* donnee, QStringList* messages = nullptr) {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
  try {
    donnee->Serialiser(f.get(), TFSComplet::Classe());
  } catch (EExceptionSerializationNetDonnee& e) {
    if (!messages) throw;
    for (const IPtr<IResultat>& d : e.GetResultat()->GetTousLesResultats()) *messages << d->GetMessage();
  }
  // Also reached after a caught error: the buffer still holds what was written, which lets a case
  // inspect the marker left by a refused article.
  return tampon.data();
}

// Reads `octets` into `donnee`; the messages of its error, or of its exception.
QString LireNetXi(TCustomNetDonnee* donnee, const QByteArray& octets) {
  QBuffer tampon;
  tampon.setData(octets);
  tampon.open(QIODevice::ReadOnly);
  TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
  try {
    donnee->Deserialiser(f.get(), TFSComplet::Classe());
  } catch (EExceptionNet& e) {
    // The exception's class comes first, then its message, then one line per detail. The
    // parameterised test searches the joined text, so a case may match any of these lines.
    QStringList lignes{QString::fromLatin1(e.ClassName()), e.Message()};
    if (IPtr<IResultat> r = e.GetResultat())
      for (const IPtr<IResultat>& d : r->GetTousLesResultats()) lignes << d->GetMessage();
    return lignes.join(u'\n');
  }
  return QString();
}

// Four bytes, lowest first: 7 gives 07 00 00 00. Expected streams are assembled by hand with this
// and SlotNetXi, not with the formatter under test.
QByteArray Int32NetXi(uint32_t v) {
  QByteArray o(4, '\0');
  CodageOctets::EcrireLE(reinterpret_cast<uint8_t*>(o.data()), v);
  return o;
}

// One article as the stream holds it: marker, ident, byte length of the name, then the name. A
// one-letter name makes 4 + 4 + 4 + 1 = 13 bytes, a size the corrupted marker case relies on.
QByteArray SlotNetXi(uint32_t ident, const QByteArray& nom) {
  return QByteArray("ArTi") + Int32NetXi(ident) + Int32NetXi(uint32_t(nom.size())) + nom;
}

// A table with the groups "a", "b", "c" (idents 1 to 3) and its net table.
struct TTableNetXiEssai {
  TTableNetXiEssai() : Net(Creer<TNetXiGroupesEssai>(static_cast<IInfosNetBase*>(&Base), &Groupes)) {
    for (const char* nom : {"a", "b", "c"}) {
      TypeGroupeEssai g = GroupeEssai(QString::fromLatin1(nom));
      Groupes.Creer(g);
    }
  }
  // The order of these members matters: Net receives the addresses of Base and Groupes, so it is
  // built after them and destroyed before them, while the table it detaches from still exists.
  TBaseFichierEssai Base;
  TXiGroupesEssai Groupes;
  TObjetPossede<TNetXiGroupesEssai> Net;
};

QStringList NomsNetXi(const TXiGroupesEssai& table) {
  QStringList noms;
  for (uint32_t n : table.ListeNumerosArticles())
    noms << QStringLiteral("%1:%2").arg(table.Ref(n).ident).arg(table.Ref(n).Nom);
  return noms;
}

// One case of the parameterised test. Preparer may fill the bytes to be read, or leave them empty
// and touch only the source, in which case the test body writes the source itself.
struct TCasNetXi {
  const char* Nom;
  // Changes the source table or the bytes written.
  std::function<void(TTableNetXiEssai& source, QByteArray& octets)> Preparer;
  // Errors differ in how far the read goes on: a refused article is skipped and its followers are
  // kept, a bad marker keeps only what came before it, and a count of 100000 with a single 13-byte
  // slot behind it keeps nothing.
  QStringList Articles;  // read back, "ident:name"
  // The higher of the stream's counter and the idents read: a header of 3 followed by article 9
  // gives 9, while a header of 3 with article 2 as the highest stays at 3.
  uint32_t Compteur;     // read back
  QString Texte;         // in the read's messages ("" when none)
};
// Found by googletest through argument-dependent lookup; without it a failing case would be shown
// as a dump of its bytes.
void PrintTo(const TCasNetXi& cas, std::ostream* os) { *os << cas.Nom; }

class NetXiCas : public testing::TestWithParam<TCasNetXi> {
 protected:
  void SetUp() override { EnregistrerEssaiFichierBase(); }
};

TEST_P(NetXiCas, EcritEtRelitLesArticles) {
  const TCasNetXi& cas = GetParam();
  TTableNetXiEssai source;
  QByteArray octets;
  cas.Preparer(source, octets);
  // Empty bytes mean that the case left the writing to this line; otherwise it has already
  // produced its own stream.
  if (octets.isEmpty()) octets = OctetsNetXi(source.Net.get());
  TTableNetXiEssai relue;
  // The struct starts with a, b and c. They must go, or a read that brought nothing could pass for
  // a good one.
  relue.Groupes.Vider();
  const QString texte = LireNetXi(relue.Net.get(), octets);
  EXPECT_EQ(NomsNetXi(relue.Groupes), cas.Articles);
  EXPECT_EQ(relue.Groupes.CompteurIdent(), cas.Compteur);
  if (cas.Texte.isEmpty()) EXPECT_TRUE(texte.isEmpty()) << texte.toStdString();
  else EXPECT_TRUE(texte.contains(cas.Texte)) << texte.toStdString();
}

// Counter, number of articles, then the slots in ident order: 4 + 4 + 3 * 13 = 47 bytes. It also
// serves as input for the corrupted marker case and for the test with a base of tables.
const QByteArray TroisArticlesNetXi =
    Int32NetXi(3) + Int32NetXi(3) + SlotNetXi(1, "a") + SlotNetXi(2, "b") + SlotNetXi(3, "c");

// The last argument turns Nom into the end of the test's name, as in
// Bords/NetXiCas.EcritEtRelitLesArticles/IdentZeroRefuse. A new case therefore needs a unique name
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Bords, NetXiCas,
    testing::Values(
        TCasNetXi{"TroisArticlesEtLeurCompteur",
                  [](TTableNetXiEssai& s, QByteArray&) {
                    EXPECT_EQ(OctetsNetXi(s.Net.get()).toHex(), TroisArticlesNetXi.toHex());
                  },
                  {"1:a", "2:b", "3:c"},
                  3,
                  {}},
        TCasNetXi{"ArticleNonConvertiEcritAnEc",
                  [](TTableNetXiEssai& s, QByteArray& o) {
                    // Becomes ident 4, hence a counter of 4 read back with only three articles.
                    TypeGroupeEssai g = GroupeEssai(QStringLiteral("refus"));
                    s.Groupes.Creer(g);
                    QStringList messages;
                    o = OctetsNetXi(s.Net.get(), &messages);
                    // The refused article comes last, so its marker ends the stream: "AnEc" stands
                    // where "ArTi" would, and no ident or name follows it.
                    EXPECT_EQ(o.right(4), QByteArray("AnEc"));
                    EXPECT_TRUE(messages.contains(QStringLiteral("pas de record")))
                        << messages.join(u'|').toStdString();
                  },
                  {"1:a", "2:b", "3:c"},
                  4,
                  QStringLiteral("Groupes - Article non écrit")},
        TCasNetXi{"IdentZeroRefuse",
                  [](TTableNetXiEssai&, QByteArray& o) {
                    // Ident 0 is refused, yet its slot is consumed to the end; otherwise the
                    // marker of the next one would not be found and 2:b would be lost.
                    o = Int32NetXi(3) + Int32NetXi(2) + SlotNetXi(0, "z") + SlotNetXi(2, "b");
                  },
                  {"2:b"},
                  3,
                  QStringLiteral("LireArticle Groupes : Ident = 0")},
        TCasNetXi{"DoublonRefuseALaLectureEtNumerosSuivants",
                  [](TTableNetXiEssai&, QByteArray& o) {
                    // Ident 3 repeats the name "a", which the unique name index refuses. Only that
                    // article is dropped: ident 4 behind it is still read.
                    o = Int32NetXi(4) + Int32NetXi(4) + SlotNetXi(1, "a") + SlotNetXi(2, "b") + SlotNetXi(3, "a") +
                        SlotNetXi(4, "c");
                  },
                  {"1:a", "2:b", "4:c"},
                  4,
                  QStringLiteral("LireArticle Groupes : Erreur de création - -2")},
        TCasNetXi{"IdentPlusHautReleveLeCompteur",
                  [](TTableNetXiEssai&, QByteArray& o) { o = Int32NetXi(3) + Int32NetXi(1) + SlotNetXi(9, "n"); },
                  {"9:n"},
                  9,
                  {}},
        TCasNetXi{"EnvoiPartielSeptPuisTrois",
                  [](TTableNetXiEssai& s, QByteArray& o) {
                    for (const char* nom : {"d", "e", "f", "g"}) {
                      TypeGroupeEssai g = GroupeEssai(QString::fromLatin1(nom));
                      s.Groupes.Creer(g);
                    }
                    s.Net->SetEnvoiPartiel(true);
                    // Asked for as 7, 3, 40 but expected as 3, 7: the order of the requests does
                    // not reach the stream. Ident 40 does not exist, the groups stopping at 7, so
                    // it is left out of the articles and of their count, 2.
                    s.Net->AjouterIdentAEnvoyer(7);
                    s.Net->AjouterIdentAEnvoyer(3);
                    s.Net->AjouterIdentAEnvoyer(40);
                    o = OctetsNetXi(s.Net.get());
                    EXPECT_EQ(o.toHex(),
                              (Int32NetXi(7) + Int32NetXi(2) + SlotNetXi(3, "c") + SlotNetXi(7, "g")).toHex());
                  },
                  {"3:c", "7:g"},
                  7,
                  {}},
        TCasNetXi{"MauvaisCanariArreteLaLecture",
                  [](TTableNetXiEssai&, QByteArray& o) {
                    o = TroisArticlesNetXi;
                    // Skips the 8 bytes of counter and count and the 13 of the first slot, so
                    // offset 21 is the marker of ident 2. The intact slot of ident 3 is not read
                    // either: after a bad marker the position in the stream can no longer be
                    // relied on.
                    o.replace(8 + 13, 4, "ArTx");
                  },
                  {"1:a"},
                  3,
                  QStringLiteral("Groupes - Canary article non vérifié (décalage ?)")},
        TCasNetXi{"NombreDArticlesAuDelaDesOctets",
                  [](TTableNetXiEssai&, QByteArray& o) { o = Int32NetXi(3) + Int32NetXi(100000) + SlotNetXi(1, "a"); },
                  {},
                  3,
                  QStringLiteral("Fichier invalide")}),
    [](const testing::TestParamInfo<TCasNetXi>& cas) { return std::string(cas.param.Nom); });

TEST(NetXi, LaTablePasseParSaPersistanceEtLaBidonNeDonneQueDesIdents) {
  EnregistrerEssaiFichierBase();
  TTableNetXiEssai t;
  // Nothing in TTableNetXiEssai calls SetPersistance: building the net table over Groupes is
  // enough to attach it.
  EXPECT_EQ(t.Groupes.GetPersistance(), static_cast<IPersistanceXi*>(t.Net.get()));
  EXPECT_EQ(t.Net->GetNom(), QStringLiteral("Groupes"));
  EXPECT_EQ(t.Net->GetNomListe(), QStringLiteral("TXiGroupesEssai"));
  TypeGroupeEssai g = GroupeEssai(QStringLiteral("d"));
  const uint32_t numero = t.Groupes.Creer(g);
  EXPECT_EQ(g.ident, 4u);
  EXPECT_EQ(t.Groupes.Ref(numero).ident, 4u);
  // A refusal is the base result naming the table, with the refusing index.
  TypeGroupeEssai doublonNet = GroupeEssai(QStringLiteral("d"));
  try {
    t.Groupes.Creer(doublonNet);
    ADD_FAILURE();
  } catch (EResultat& e) {
    auto* refus = dynamic_cast<TResultatBaseCreationImpossible*>(e.GetResultat().get());
    ASSERT_NE(refus, nullptr);
    EXPECT_EQ(refus->NomTable(), QStringLiteral("Groupes"));
    EXPECT_FALSE(refus->InfosIndex().isEmpty());
  }
  // Still 4: the refused creation did not use up an ident.
  EXPECT_EQ(t.Groupes.CompteurIdent(), 4u);

  TXiGroupesEssai seule;
  // Unlike the net table, this persistence is attached by hand, and detached by hand further down
  // while both objects are alive.
  TObjetPossede<TPersistanceBidonPourIdentsAuto> bidon = CreerPossede<TPersistanceBidonPourIdentsAuto>(&seule);
  seule.SetPersistance(bidon.get());
  TypeGroupeEssai a = GroupeEssai(QStringLiteral("a"));
  seule.Creer(a);
  TypeGroupeEssai doublon = GroupeEssai(QStringLiteral("a"));  // the unique name index refuses it
  EXPECT_THROW(seule.Creer(doublon), Exception);
  EXPECT_EQ(seule.CompteurIdent(), 1u);
  EXPECT_EQ(bidon->GetNom(), QStringLiteral("TXiGroupesEssai_tmp"));
  seule.SetPersistance(nullptr);
  // Destroying the net table clears the pointer Groupes held to it, with no call to
  // SetPersistance(nullptr) beforehand.
  t.Net.reset();
  EXPECT_EQ(t.Groupes.GetPersistance(), nullptr);
}

TEST(NetXi, UneCommandePourUnIdentDisparuNeFaitRienMaisLeDit) {
  EnregistrerEssaiFichierBase();
  TTableNetXiEssai t;
  IPtr<IResultat> resultat;
  // Deletion works from the ident alone, so the article pointer may be null. Ident 42 does not
  // exist here: the outcome is a result that is present but is no error, with one message naming
  // the ident.
  t.Net->TraiterCommande(nullptr, GenreCommandeNet::Suppression, 42, resultat);
  ASSERT_TRUE(resultat);
  EXPECT_FALSE(resultat->EstErreur());
  ASSERT_EQ(resultat->NombreResultats(), 1);
  EXPECT_TRUE(resultat->GetResultats()[0]->GetMessage().contains(QStringLiteral("42")));
  EXPECT_EQ(t.Groupes.NombreArticles(), 3u);
  // A creation replayed raises the counter to its ident.
  const TypeGroupeEssai nouveau{12, QStringLiteral("x")};
  // The article keeps the ident it comes with instead of taking the next one, 4. The counter jumps
  // from 3 to 12, so that later creations do not collide with it.
  t.Net->TraiterCommande(&nouveau, GenreCommandeNet::Creation, 12, resultat);
  // The variable still held the message of the previous command, so a null here shows that this
  // one cleared it.
  EXPECT_FALSE(resultat);
  EXPECT_EQ(t.Groupes.CompteurIdent(), 12u);
  t.Net->TraiterCommande(nullptr, GenreCommandeNet::Suppression, 2, resultat);
  EXPECT_FALSE(resultat);
  EXPECT_EQ(NomsNetXi(t.Groupes), (QStringList{"1:a", "3:c", "12:x"}));
}

// Fails its before-step and its data step.
class TDonneeDoubleEchec : public TSerialisableDerive<TDonneeDoubleEchec, TDonneeEntiers> {
 public:
  static constexpr const char* NomClasse = "TDonneeDoubleEchec";
  using TSerialisableDerive::TSerialisableDerive;

 protected:
  // Reports through the parameter instead of throwing, which leaves the caller free to run the
  // data step and gather both errors.
  void AvantSerialisation(IPtr<IResultat>& erreur) override {
    erreur = IPtr<IResultat>(NouvelleErreur(QStringLiteral("avant")).get());
  }
};

TEST(NetDonnee, DeuxEtapesEnEchecDonnentUneSeuleExceptionAvecLesDeux) {
  EnregistrerEssaiFichierBase();
  TBaseFichierEssai base;
  TObjetPossede<TDonneeDoubleEchec> d =
      CreerPossede<TDonneeDoubleEchec>(static_cast<IInfosNetBase*>(&base), QStringLiteral("D"));
  d->Echec = true;
  try {
    OctetsNetXi(d.get());
    ADD_FAILURE();
  } catch (EExceptionSerializationNetDonnee& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Erreur de sérialisation NetDonnee D"));
    // A failure before serialisation does not cancel the data step, and the details follow the
    // order of the steps.
    const IResultats details = e.GetResultat()->GetResultats();
    ASSERT_EQ(details.size(), 2);
    EXPECT_EQ(details[0]->GetMessage(), QStringLiteral("avant"));
    EXPECT_EQ(details[1]->GetMessage(), QStringLiteral("données illisibles"));
  }
}

TEST(NetXi, UneTableSeRelitDepuisLeFichierDeBase) {
  EnregistrerEssaiFichierBase();
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("groupes.base"));
  {
    TTableNetXiEssai t;
    // The net table has to be known to the base before Ecrire, and on the other side before Lire:
    // both go through the base's file and are not handed the table.
    t.Base.AjouterAutre(t.Net.get());
    IPtr<IResultat> erreur;
    t.Base.Fichier->SetNomFichier(chemin, true, erreur);
    t.Base.Fichier->Creer(TypeModeOuvertureFichier::GOF_LectureEcriture, erreur);
    t.Base.Fichier->Ecrire(nullptr, nullptr, true, erreur);
    ASSERT_FALSE(erreur);
  }
  TTableNetXiEssai relue;
  relue.Groupes.Vider();
  // Creating a, b and c brought the counter to 3, the very value expected at the end. Starting
  // from 0 makes sure that it comes from the file.
  relue.Groupes.SetCompteurIdent(0);
  relue.Base.AjouterAutre(relue.Net.get());
  IPtr<IResultat> erreur;
  QStringList noms;
  relue.Base.Fichier->SetNomFichier(chemin, true, erreur);
  relue.Base.Fichier->Ouvrir(TypeModeOuvertureFichier::GOF_LectureSeule, false, erreur);
  relue.Base.Fichier->Lire(&noms, nullptr, erreur);
  EXPECT_FALSE(erreur);
  EXPECT_EQ(noms, QStringList{QStringLiteral("TXiGroupesEssai")});
  EXPECT_EQ(NomsNetXi(relue.Groupes), (QStringList{"1:a", "2:b", "3:c"}));
  EXPECT_EQ(relue.Groupes.CompteurIdent(), 3u);
}

}  // namespace

namespace {

struct TypeNommeCourtEssai {
  uint32_t ident = 0;
  TypeChaineCourte30 Nom;
  int16_t Rang = 0;
  static const TTypeInfo* InfoType() {
    static const TTypeInfo info = TDeclarationEnregistrement<TypeNommeCourtEssai>("TypeNommeCourtEssai")
                                      .Champ("ident", &TypeNommeCourtEssai::ident)
                                      .Champ("Nom", &TypeNommeCourtEssai::Nom)
                                      .Champ("Rang", &TypeNommeCourtEssai::Rang)
                                      .Terminer();
    return &info;
  }
};

// A field whose type has no serialiser of any kind (an address).
const TTypeInfo* InfoAdresseEssai() {
  // The lambda completes the description before the static is initialised, so callers share one
  // finished object. Its name, "Pointer", ends up in the error message the test checks.
  static const TTypeInfo info = [] {
    TTypeInfo i;
    i.Nom = QStringLiteral("Pointer");
    i.Kind = TTypeKind::tkPointer;
    i.Taille = 4;
    i.TailleNative = sizeof(uint64_t);
    return i;
  }();
  return &info;
}

struct TypeAdresseEssai {
  uint32_t ident = 0;
  // An ordinary integer for the compiler; InfoType describes it with InfoAdresseEssai instead,
  // which is what leaves the field without a serialiser.
  uint64_t Adresse = 0;
  static const TTypeInfo* InfoType() {
    static const TTypeInfo info = TDeclarationEnregistrement<TypeAdresseEssai>("TypeAdresseEssai")
                                      .Champ("ident", &TypeAdresseEssai::ident)
                                      .Champ("Adresse", &TypeAdresseEssai::Adresse, InfoAdresseEssai())
                                      .Terminer();
    return &info;
  }
};

template <class T>
class TXiCopieEssai : public TXiClientServeur<T> {
 public:
  static constexpr const char* NomClasse = "TXiCopieEssai";
  const char* ClassName() const override { return NomClasse; }
};

// A net table whose articles are their records.
template <class T>
class TNetXiCopieEssai : public TNetTableDe<T, TNetXi> {
 public:
  static constexpr const char* NomClasse = "TNetXiCopieEssai";
  const char* ClassName() const override { return NomClasse; }
  TNetXiCopieEssai(IInfosNetBase* base, TXiClientServeur_* table, TBaseXi* tables = nullptr)
      : TNetTableDe<T, TNetXi>(base, tables, table, QStringLiteral("Copies"), nullptr, QList<uint8_t>{1, 0}) {
    this->Declarer();
  }

 protected:
  void EcrireArticle(const void* e, void* article, int32_t, IPtr<IResultat>&) override {
    *static_cast<T*>(article) = *static_cast<const T*>(e);
  }
  void LireArticle(const void* article, void* e, int32_t, uint32_t, IPtr<IResultat>&) override {
    *static_cast<T*>(e) = *static_cast<const T*>(article);
  }
};

TEST(NetTable, ChaqueChampASonSerialiseurEtAucunNEstCopieEnMemoireBrute) {
  EnregistrerEssaiFichierBase();
  TBaseFichierEssai base;
  TXiCopieEssai<TypeNommeCourtEssai> table;
  TObjetPossede<TNetXiCopieEssai<TypeNommeCourtEssai>> net =
      CreerPossede<TNetXiCopieEssai<TypeNommeCourtEssai>>(static_cast<IInfosNetBase*>(&base), &table);
  TypeNommeCourtEssai e;
  e.Nom = QStringLiteral("Élise");
  e.Rang = -2;
  table.Creer(e);
  const QByteArray octets = OctetsNetXi(net.get());
  // ident (4), the short string as its plain record of the original layout
  // (16-bit length, 30 UTF-16 code units), Rang (2).
  QByteArray nom = QByteArray::fromHex("0500");
  // Each UTF-16 unit goes low byte first: É is U+00C9 and gives c9 00. The QByteArray around the
  // high byte makes the + a concatenation, not a sum of two chars.
  for (QChar c : QStringLiteral("Élise")) nom += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
  // The whole string record takes 2 + 30 * 2 = 62 bytes; the length and five letters use 12, so 50
  // zero bytes follow.
  nom += QByteArray(62 - nom.size(), '\0');
  // mid(8) drops the counter and the count. The final feff is -2 as a 16-bit integer, low byte
  // first.
  EXPECT_EQ(octets.mid(8).toHex(), (QByteArray("ArTi") + Int32NetXi(1) + nom + QByteArray::fromHex("feff")).toHex());
  TXiCopieEssai<TypeNommeCourtEssai> relue;
  TObjetPossede<TNetXiCopieEssai<TypeNommeCourtEssai>> netRelue =
      CreerPossede<TNetXiCopieEssai<TypeNommeCourtEssai>>(static_cast<IInfosNetBase*>(&base), &relue);
  EXPECT_EQ(LireNetXi(netRelue.get(), octets), QString());
  ASSERT_EQ(relue.NombreArticles(), 1u);
  EXPECT_EQ(relue.Ref(relue.ListeNumerosArticles()[0]).Nom.Texte(), QStringLiteral("Élise"));
  EXPECT_EQ(relue.Ref(relue.ListeNumerosArticles()[0]).Rang, -2);

  TXiCopieEssai<TypeAdresseEssai> adresses;
  try {
    // The refusal comes at construction, before a byte is written, so an unsupported field is
    // found as soon as its net table is built.
    CreerPossede<TNetXiCopieEssai<TypeAdresseEssai>>(static_cast<IInfosNetBase*>(&base), &adresses);
    ADD_FAILURE();
  } catch (const EInvalidOperation& ex) {
    EXPECT_EQ(ex.Message(), QStringLiteral("Copies : aucun sérialiseur pour le champ Adresse (Pointer)"));
  }
  // The table must not keep a pointer to a net table whose constructor failed.
  EXPECT_EQ(adresses.GetPersistance(), nullptr);
}

}  // namespace

namespace {

// The protected constructor and the friend declaration leave the building to TBaseXi::Creer.
// Groupes is filled by CreerTables, an override that a virtual call made in the base constructor
// could not reach.
class TBaseTablesNetXiEssai : public TBaseXi {
 public:
  TXiGroupesEssai* Groupes = nullptr;

 protected:
  friend class TBaseXi;
  TBaseTablesNetXiEssai() = default;
  void CreerTables() override { Groupes = AjouterTable(std::make_unique<TXiGroupesEssai>()); }
};

class TGestionnaireNetXiEssai : public TImplemente<TObjetInterfacable, IGestionnaireArticlesInitiaux> {
 public:
  explicit TGestionnaireNetXiEssai(QStringList& appels) : TImplemente(true), FAppels(appels) {}
  void PreparerAvant(int32_t mode) override { FAppels << QStringLiteral("avant %1").arg(mode); }
  void PreparerApres(int32_t mode) override { FAppels << QStringLiteral("apres %1").arg(mode); }
  void CreerArticlesInitiaux(uint32_t nombre) override { FAppels << QStringLiteral("creer %1").arg(nombre); }

 private:
  QStringList& FAppels;
};

TEST(NetXi, ApresLectureLaBaseDeTablesCreeLesArticlesInitiaux) {
  EnregistrerEssaiFichierBase();
  TBaseFichierEssai base;
  std::unique_ptr<TBaseTablesNetXiEssai> tables = TBaseXi::Creer<TBaseTablesNetXiEssai>();
  QStringList appels;
  tables->DeclarerGestionnaireArticlesInitiaux(typeid(TXiGroupesEssai), ::Creer<TGestionnaireNetXiEssai>(appels));
  // Passing tables.get() links the read to the registered manager; the other net tables of these
  // tests are given no base of tables.
  TObjetPossede<TNetXiCopieEssai<TypeGroupeEssai>> net = CreerPossede<TNetXiCopieEssai<TypeGroupeEssai>>(
      static_cast<IInfosNetBase*>(&base), tables->Groupes, tables.get());
  EXPECT_EQ(LireNetXi(net.get(), TroisArticlesNetXi), QString());
  EXPECT_EQ(tables->Groupes->NombreArticles(), 3u);
  // The creation call receives 3, the number of articles in the table after the read, and comes
  // after both preparation calls.
  EXPECT_EQ(appels, (QStringList{"avant 0", "apres 0", "creer 3"}));
}

}  // namespace
