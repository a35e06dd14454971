// The base file: its bytes, its reading and replay, the formatter classes
// that recognise it, and what a crash, a killed process or a full disk
// leave of it.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>

#include "database/tests/BaseFichierEssai.h"
#include "database/tests/JournauxEssai.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/CodageOctets.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/tests/ProcessusEssai.h"

namespace {

using namespace EssaiFichierBase;
using M = TypeModeOuvertureFichier;

// The journal service, keeping the short texts.
class TJournauxBaseFichier : public TJournauxEssaiMuet {
 public:
  // The detail is kept beside the short text, although the tests below only count the lines.
  void Ecrire(const QString&, const QString&, const QString& texteCourt, const QString& detail, uint32_t) override {
    Lignes.append(texteCourt + QStringLiteral(" | ") + detail);
  }
  QStringList Lignes;
};

// Every message of a result tree, one per line.
QString TexteResultatBase(IResultat* r) {
  // A null result means that nothing went wrong, so it gives an empty text that can be compared
  // directly.
  if (!r) return QString();
  QStringList lignes{r->GetMessage()};
  for (const IPtr<IResultat>& d : r->GetTousLesResultats()) lignes << d->GetMessage();
  return lignes.join(u'\n');
}

// A file that cannot be opened gives the same empty array as an empty file, so a size of 0 alone
// does not prove that the file exists.
QByteArray OctetsFichierBase(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because the ASSERT macros leave the function with a plain return. They end this
// helper only; the calling test goes on.
void EcrireOctetsFichierBase(const QString& chemin, const QByteArray& octets) {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(octets), octets.size());
}

// Four bytes, lowest first: 3 gives 03 00 00 00.
QByteArray Int32Base(int32_t v) {
  QByteArray o(4, '\0');
  CodageOctets::EcrireLE(reinterpret_cast<uint8_t*>(o.data()), v);
  return o;
}

// The format's string: a four-byte length, then the bytes with no terminator. "PARAM" therefore
// takes 9 bytes.
QByteArray ChaineBase(const QByteArray& texte) { return Int32Base(int32_t(texte.size())) + texte; }

class FichierBase : public testing::Test {
 protected:
  void SetUp() override {
    EnregistrerEssaiFichierBase();
    ASSERT_TRUE(Dossier.isValid());
    Chemin = Dossier.filePath(QStringLiteral("essai.base"));
    // Any journal already registered is removed first, so that the lines counted by the tests come
    // to the fixture's own object.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    // The leading :: is needed because the fixture's own Creer method hides the global factory of
    // that name.
    Journaux = IPtr<TJournauxBaseFichier>(::Creer<TJournauxBaseFichier>());
    AjouterService<IJournauxEvenements>(Journaux.get());
  }
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); }

  // Creates the file and writes the base in full.
  void Creer(TBaseFichierEssai& base) {
    IPtr<IResultat> erreur;
    base.Fichier->SetNomFichier(Chemin, true, erreur);
    base.Fichier->Creer(M::GOF_LectureEcriture, erreur);
    ASSERT_FALSE(erreur) << TexteResultatBase(erreur.get()).toStdString();
    // With a null formatter the base goes to its own open file; a test further down passes one to
    // write elsewhere. The file is left open, so the caller can commit to it or must close it.
    base.Fichier->Ecrire(nullptr, nullptr, true, erreur);
    ASSERT_FALSE(erreur) << TexteResultatBase(erreur.get()).toStdString();
  }
  // Opens and reads the file into `base`; the read's result.
  IPtr<IResultat> Lire(TBaseFichierEssai& base) {
    IPtr<IResultat> erreur;
    base.Fichier->SetNomFichier(Chemin, true, erreur);
    // The file stays open for writing after the read, which lets a test commit to the base it has
    // just loaded.
    base.Fichier->Ouvrir(M::GOF_LectureEcriture, false, erreur);
    EXPECT_FALSE(erreur);
    base.Fichier->Lire(nullptr, nullptr, erreur);
    return erreur;
  }
  // The read's exception: its class and all its messages ("" when none).
  std::pair<QString, QString> EchecLecture(TBaseFichierEssai& base) {
    // Tells three outcomes apart: both strings empty for a clean read, an empty class with a text
    // for a read that succeeded but reported something, and a class with its text for a read that
    // was stopped.
    try {
      const IPtr<IResultat> r = Lire(base);
      return {QString(), TexteResultatBase(r.get())};
    } catch (EExceptionNet& e) {
      return {QString::fromLatin1(e.ClassName()), TexteResultatBase(e.GetResultat().get())};
    }
  }

  // Deleted with its contents when the fixture goes, so no test sees the files of another.
  QTemporaryDir Dossier;
  QString Chemin;
  IPtr<TJournauxBaseFichier> Journaux;
};

// The file header and base header of a base written by TBaseFichierEssai.
QByteArray EntetesAttendus(const QByteArray& identifiant, int32_t donnees) {
  // Byte 3 is the minor number of the layout, which a test sets to 0 to get layout 1.0. The name's
  // length follows at 4 and the name, padded to 255 bytes, fills 5 to 259.
  QByteArray o = QByteArray::fromHex("00000101");
  o += char(5);
  o += QByteArray("Essai") + QByteArray(250, '\0');
  // The four version numbers take 260 to 275 and the number of data sections follows at 276. The
  // reading cases patch that count by its offset, so it has to stay there.
  o += Int32Base(2) + Int32Base(1) + Int32Base(0) + Int32Base(4);
  o += Int32Base(donnees);
  o += char(identifiant.size());
  // The length byte at 280 is followed by a fixed field of 38, from 281 to 318. One zero byte at
  // 319 then brings the header to 320 bytes.
  o += identifiant + QByteArray(38 - identifiant.size(), '\0');
  o += '\0';
  // "PARAM" has its length at 320 and its letters from 324, followed by an empty parameter size:
  // 320 + 9 + 4 = 333 bytes for a base with no data.
  return o + ChaineBase("PARAM") + Int32Base(0);
}

TEST_F(FichierBase, UneBaseVideFait333OctetsEtSeRelitSansErreur) {
  TBaseFichierEssai base;
  Creer(base);
  const QByteArray octets = OctetsFichierBase(Chemin);
  EXPECT_EQ(octets.size(), 333);
  EXPECT_EQ(octets.toHex(), EntetesAttendus(base.Identifiant.toLatin1(), 0).toHex());
  base.Fichier->Fermer();

  TBaseFichierEssai relue;
  // Cleared so that the equality below can only come from the value read in the file.
  relue.Identifiant.clear();
  EXPECT_FALSE(Lire(relue));
  EXPECT_EQ(relue.Identifiant, base.Identifiant);
  EXPECT_EQ(relue.Version, base.VersionCourante);
  EXPECT_EQ(relue.VersionInitiale, base.VersionCourante);
  // -1 says that the read used the file to its end, with no incomplete tail to cut.
  EXPECT_EQ(relue.Fichier->FinLue(), -1);
}

TEST_F(FichierBase, UnIdentifiantLongEstCoupeA38EtLaDisposition10NaQueLeCompte) {
  TBaseFichierEssai base;
  // 38 characters with the braces, plus two more to be dropped.
  base.Identifiant = QStringLiteral("{0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0}XY");
  Creer(base);
  base.Fichier->Fermer();
  QByteArray octets = OctetsFichierBase(Chemin);
  // The stored length is 38 and not 40, so the reader never meets a length larger than the field.
  EXPECT_EQ(octets.mid(280, 39).toHex(), (QByteArray(1, char(38)) + base.Identifiant.left(38).toLatin1()).toHex());

  // Layout 1.0: the count at 276, "PARAM" at 280.
  octets[3] = 0;
  // Removes the length byte, the 38 bytes of the field and the zero byte, 40 in all, which brings
  // "PARAM" straight after the count.
  octets.remove(280, 40);
  EcrireOctetsFichierBase(Chemin, octets);
  {
    TBaseFichierEssai relue;
    EXPECT_FALSE(Lire(relue));
    // This layout has no place for an identifier, so the base reads as having none, while its
    // version is still found.
    EXPECT_EQ(relue.Identifiant, QString());
    EXPECT_EQ(relue.Version, base.VersionCourante);
  }

  // A length byte above 38 is no identifier.
  octets = OctetsFichierBase(Chemin);
  octets[3] = 1;
  // The file on disk is in the short layout at this point, so the identifier field is inserted
  // rather than overwritten. Its length byte is 39, one above the limit.
  octets.insert(280, QByteArray(1, char(39)) + QByteArray(43, 'x'));
  EcrireOctetsFichierBase(Chemin, octets);
  TBaseFichierEssai invalide;
  const auto [classe, texte] = EchecLecture(invalide);
  EXPECT_EQ(classe, QStringLiteral("EExceptionLectureFichier"));
  // Both the wrapping message, which names the step and the path, and the cause beneath it must
  // survive in the result tree.
  EXPECT_TRUE(texte.contains(QStringLiteral("LireEnteteFichier %1 : Erreur chargement").arg(Chemin)))
      << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("Fichier invalide")));
}

TEST_F(FichierBase, LesSectionsDataEtCmdPortentLaTailleDeLeurContenu) {
  TBaseFichierEssai base;
  TDonneeEntiers* entiers = base.Ajouter(QStringLiteral("Entiers"), {1, 2, 3});
  Creer(base);
  QByteArray octets = OctetsFichierBase(Chemin);
  // The content starts with the number of values: 4 bytes of count and 3 times 4 bytes give a
  // section size of 16.
  const QByteArray contenu = Int32Base(3) + Int32Base(1) + Int32Base(2) + Int32Base(3);
  EXPECT_EQ(octets.left(333).toHex(), EntetesAttendus(base.Identifiant.toLatin1(), 1).toHex());
  // After the headers a section is the string "DATA", the datum's name, its class, the size of the
  // content and the content. The size covers the content alone, not the strings before it.
  EXPECT_EQ(octets.mid(333).toHex(), (QByteArray::fromHex("0400000044415441") + ChaineBase("Entiers") +
                                      ChaineBase("TDonneeEntiers") + Int32Base(int32_t(contenu.size())) + contenu)
                                         .toHex());

  const qsizetype avant = octets.size();
  // A commit does not rewrite the sections; it adds a command record after the existing bytes, so
  // all that follows the old size is that record.
  base.Valider(entiers, {9});
  base.Fichier->Fermer();
  octets = OctetsFichierBase(Chemin);
  const QByteArray commande = octets.mid(avant);
  // Makes sure the fixed part of the record is there before its size is read through a raw
  // pointer.
  ASSERT_GT(commande.size(), 11);
  // "CMD" with its length takes 7 bytes and the size takes the next 4, so the object starts at 11
  // and the size must equal the total less 11.
  EXPECT_EQ(commande.left(7).toHex(), QByteArray::fromHex("03000000434D44").toHex());
  EXPECT_EQ(CodageOctets::LireLE<int32_t>(reinterpret_cast<const uint8_t*>(commande.constData()) + 7),
            commande.size() - 11);
  // Written under its alias.
  EXPECT_EQ(commande.mid(11, 6), ChaineBase("AJ"));

  TBaseFichierEssai relue;
  TDonneeEntiers* lues = relue.Ajouter(QStringLiteral("Entiers"));
  EXPECT_FALSE(Lire(relue));
  // The section gives 1, 2, 3 and the replayed command adds 9 after them.
  EXPECT_EQ(lues->Valeurs, (QList<int32_t>{1, 2, 3, 9}));
}

// --- Reading: one table of cases ---------------------------------------------------

struct TCasLectureBase {
  // Also the suffix of the test's name, so it must be unique and made of identifier characters.
  const char* Nom;
  // Writes the file through `base`, or changes its bytes.
  std::function<void(TBaseFichierEssai& base, QByteArray& octets)> Preparer;
  // Adjusts the reading base.
  std::function<void(TBaseFichierEssai& relue)> Relue;
  const char* Exception;   // "" when the read succeeds
  QStringList Textes;      // in the result or the exception
  // Checked after a failure too, which shows how far the read got before it stopped.
  QList<int32_t> Valeurs;  // of the datum "B" after the read
};
void PrintTo(const TCasLectureBase& cas, std::ostream* os) { *os << cas.Nom; }

class LectureBase : public FichierBase, public testing::WithParamInterface<TCasLectureBase> {};

// Writes a base with A = {1} and B = {2, 3}, lets the case damage or extend it, then reads it into
// a second base that knows the same two names. The writing base is destroyed before the bytes are
// put back, so it no longer works on the file.
TEST_P(LectureBase, LitOuArreteAvecLeTexteAttendu) {
  const TCasLectureBase& cas = GetParam();
  QByteArray octets;
  {
    TBaseFichierEssai base;
    base.Ajouter(QStringLiteral("A"), {1});
    base.Ajouter(QStringLiteral("B"), {2, 3});
    Creer(base);
    octets = OctetsFichierBase(Chemin);
    // A case has two ways to act: it edits the bytes in place, or it commits through the base and
    // empties the array.
    cas.Preparer(base, octets);
  }
  // An empty array means that the file already holds what the case wanted; writing the old bytes
  // back would erase its commits.
  if (!octets.isEmpty()) EcrireOctetsFichierBase(Chemin, octets);
  TBaseFichierEssai relue;
  relue.Ajouter(QStringLiteral("A"));
  TDonneeEntiers* b = relue.Ajouter(QStringLiteral("B"));
  if (cas.Relue) cas.Relue(relue);
  const auto [classe, texte] = EchecLecture(relue);
  EXPECT_EQ(classe, QString::fromLatin1(cas.Exception)) << texte.toStdString();
  for (const QString& t : cas.Textes) EXPECT_TRUE(texte.contains(t)) << t.toStdString() << "\n" << texte.toStdString();
  EXPECT_EQ(b->Valeurs, cas.Valeurs);
}

// The byte offset of the size of the section of datum `nom`.
qsizetype PositionTailleBase(const QByteArray& octets, const QByteArray& nom) {
  // Skips the name with its length and the class with its length, whose text has 14 letters. For
  // "A" that is 4 + 1 + 4 + 14 = 23 bytes after the start of the name, so the size lies at 333 + 8
  // + 23 = 364.
  return octets.indexOf(ChaineBase(nom) + ChaineBase("TDonneeEntiers")) + 4 + nom.size() + 4 + 14;
}

// Commits to B, the second datum added, and clears the array so that the test keeps the file with
// its new command.
void ValiderB(TBaseFichierEssai& base, QList<int32_t> valeurs, QByteArray& octets) {
  base.Valider(base.Donnees[1], std::move(valeurs));
  octets.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Cas, LectureBase,
    testing::Values(
        TCasLectureBase{
            "DonneeInconnueSautee",
            [](TBaseFichierEssai&, QByteArray&) {},
            [](TBaseFichierEssai& relue) { relue.Retirer(relue.Donnees[0]); },
            "",
            {QStringLiteral("La netdonnee A est écrite dans le fichier mais n'est plus connue (peut-être normal)")},
            {2, 3}},
        TCasLectureBase{"TailleDifferente",
                        [](TBaseFichierEssai&, QByteArray& o) {
                          const qsizetype p = PositionTailleBase(o, "A");
                          // The content is really 8 bytes long, a count of 1 and one value; the
                          // size now claims 4.
                          o.replace(p, 4, Int32Base(4));
                          // Four zero bytes go in between the count and the value. Reading the
                          // count and one value still uses 8 bytes against the 4 announced, so the
                          // read stops at A and B stays empty.
                          o.insert(p + 4 + 4, QByteArray(4, '\0'));
                        },
                        {},
                        "EExceptionLectureFichier",
                        {QStringLiteral("Différence de taille écrite et lue de la netdonnee A")},
                        {}},
        TCasLectureBase{
            "TailleAuDelaDeLaFin",
            [](TBaseFichierEssai&, QByteArray& o) { o.replace(PositionTailleBase(o, "B"), 4, Int32Base(1000)); },
            {},
            "EExceptionLectureFichier",
            {QStringLiteral("Fichier invalide")},
            {}},
        TCasLectureBase{"NombreDeSectionsDifferent",
                        [](TBaseFichierEssai&, QByteArray& o) { o.replace(276, 4, Int32Base(3)); },
                        {},
                        "EExceptionLectureFichier",
                        {QStringLiteral("Nombre de tables lues inférieur au nombre de tables écrites")},
                        {2, 3}},
        TCasLectureBase{"ParamAbsent",
                        [](TBaseFichierEssai&, QByteArray& o) { o[324] = 'X'; },
                        {},
                        "EExceptionLectureFichier",
                        {QStringLiteral("Erreur chargement")},
                        {}},
        TCasLectureBase{"DeuxCommitsRejouesDansLOrdre",
                        [](TBaseFichierEssai& base, QByteArray& o) {
                          // Two separate records: the order of replay shows in the result, 5
                          // before 6 and 7.
                          base.Valider(base.Donnees[1], {5});
                          ValiderB(base, {6, 7}, o);
                        },
                        {},
                        "",
                        {},
                        {2, 3, 5, 6, 7}},
        TCasLectureBase{"AncienneAvecCommandes",
                        [](TBaseFichierEssai& base, QByteArray& o) { ValiderB(base, {5}, o); },
                        [](TBaseFichierEssai& relue) {
                          // The reader expects 2.2 and the file was written as 2.1, so it needs a
                          // conversion. The sections load, but the pending command is not
                          // replayed: the read throws and B keeps {2, 3} without the 5.
                          relue.VersionCourante = TypeVersion({2, 2, 0, 0}, QStringLiteral("Essai"));
                        },
                        "EExceptionLectureCommandesSurConversion",
                        {},
                        {2, 3}},
        TCasLectureBase{"AncienneSansCommandes",
                        [](TBaseFichierEssai&, QByteArray&) {},
                        [](TBaseFichierEssai& relue) {
                          // The same gap in versions, but with no command after the sections, is
                          // read without a complaint.
                          relue.VersionCourante = TypeVersion({2, 2, 0, 0}, QStringLiteral("Essai"));
                        },
                        "",
                        {},
                        {2, 3}},
        TCasLectureBase{"QuatriemeNumeroPlusRecentSansConversion",
                        [](TBaseFichierEssai& base, QByteArray& o) { ValiderB(base, {5}, o); },
                        [](TBaseFichierEssai& relue) {
                          // Only the fourth number differs, 9 against 4. That does not count as a
                          // conversion, so the command is replayed and the 5 arrives.
                          relue.VersionCourante = TypeVersion({2, 1, 0, 9}, QStringLiteral("Essai"));
                        },
                        "",
                        {},
                        {2, 3, 5}},
        TCasLectureBase{"CommandeRefuseeRapportee",
                        [](TBaseFichierEssai& base, QByteArray& o) {
                          // Inside one command the refused -1 is reported in the result without an
                          // exception, and 8 is still added.
                          ValiderB(base, {-1, 8}, o);
                        },
                        {},
                        "",
                        {QStringLiteral("valeur refusée -1")},
                        {2, 3, 8}},
        TCasLectureBase{"EnregistrementQuiNestPasUneCommande",
                        [](TBaseFichierEssai&, QByteArray& o) {
                          // An object of another class in a record whose size is right, 4 + 9 + 4
                          // = 17 bytes. Since nothing is cut short, the read must fail on the
                          // object itself and cannot treat the record as an incomplete tail.
                          const QByteArray objet = ChaineBase("TRESULTAT") + Int32Base(0);
                          o += ChaineBase("CMD") + Int32Base(int32_t(objet.size())) + objet;
                        },
                        {},
                        "EExceptionLectureFichier",
                        {QStringLiteral("LireCommande")},
                        {2, 3}},
        TCasLectureBase{"SignatureInconnue",
                        [](TBaseFichierEssai&, QByteArray& o) { o[0] = 7; },
                        {},
                        "EExceptionFormatFichierInconnu",
                        {QStringLiteral("TNetFichier.Lire : Format de fichier inconnu")},
                        {}}),
    [](const testing::TestParamInfo<TCasLectureBase>& cas) { return std::string(cas.param.Nom); });

TEST_F(FichierBase, UneDonneeQuiEchoueEstRapporteeEtLesAutresSontEcrites) {
  TBaseFichierEssai base;
  base.Ajouter(QStringLiteral("A"), {1});
  base.Ajouter(QStringLiteral("B"), {2});
  Creer(base);
  // Makes the first datum fail while it is written, so that the second shows whether the loop goes
  // on.
  base.Donnees[0]->Echec = true;
  base.Donnees[1]->Valeurs = {5};
  IPtr<IResultat> erreur;
  // A full write reports a datum's failure in the result and does not throw, so the rest of the
  // file is still produced.
  base.Fichier->Ecrire(nullptr, nullptr, true, erreur);
  const QString texte = TexteResultatBase(erreur.get());
  EXPECT_TRUE(texte.contains(QStringLiteral("TNetFichier.Ecrire : Erreur sur écriture %1").arg(Chemin)))
      << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("Erreur de sérialisation NetDonnee A")));
  EXPECT_TRUE(texte.contains(QStringLiteral("données illisibles")));
  base.Fichier->Fermer();
  TBaseFichierEssai relue;
  relue.Ajouter(QStringLiteral("A"));
  TDonneeEntiers* b = relue.Ajouter(QStringLiteral("B"));
  EXPECT_FALSE(Lire(relue));
  // A held 1 in the file's earlier state and now reads back empty: the rewrite replaced the whole
  // content and kept nothing of the old section.
  EXPECT_EQ(relue.Donnees[0]->Valeurs, QList<int32_t>{});
  EXPECT_EQ(b->Valeurs, QList<int32_t>{5});
}

// --- Formatter classes -------------------------------------------------------------

// The helper programs (tests/aides/).
using TAideBaseFichier = TProcessusEssai;

TEST_F(FichierBase, LaListeReconnaitLaClasseParLePremierMotEtSondeLeFichier) {
  // The list receives the default class; the class with its own signature must be recognised from
  // the file alone.
  IPtr<IListeNetFormatterClass> liste(::Creer<TListeFormattersEssai>(&TClasseNetDatabaseFormatter::Instance()));
  {
    TBaseFichierEssai base(&TClasseFormatterA::Instance());
    Creer(base);
  }
  const QByteArray fichierA = OctetsFichierBase(Chemin);
  ASSERT_EQ(fichierA.left(2).toHex(), QByteArray("5501"));
  // Sonde is the expected answer of the probe: 1 when class, version and code could be read, -1
  // when the content is not enough or not known. Classe is what the recognition gives from the
  // first bytes alone, so the two can disagree: the file cut to 275 bytes ends inside the fourth
  // version number, yet its class is found.
  const struct {
    const char* Nom;
    QByteArray Octets;
    const TClasseNetFormatter* Classe;
    int32_t Sonde;
  } cas[] = {
      {"A", fichierA, &TClasseFormatterA::Instance(), 1},
      {"B", QByteArray(2, '\0') + fichierA.mid(2), &TClasseNetDatabaseFormatter::Instance(), 1},
      {"UnOctetLuCommeZero", QByteArray(1, char(0x55)), &TClasseNetDatabaseFormatter::Instance(), -1},
      {"AccepteMaisCourt", fichierA.left(275), &TClasseFormatterA::Instance(), -1},
      {"Inconnu", QByteArray::fromHex("0700") + fichierA.mid(2), nullptr, -1},
  };
  for (const auto& c : cas) {
    EcrireOctetsFichierBase(Chemin, c.Octets);
    const TClasseNetFormatter* classe = nullptr;
    TypeVersion version;
    // A value preset so that a probe which forgets to set the code is not mistaken for one that
    // returned 0.
    uint8_t code = 0xFF;
    EXPECT_EQ(liste->SonderFichier(Chemin, classe, version, code), c.Sonde) << c.Nom;
    // The outputs are compared only on success; after another answer the tests expect nothing of
    // them.
    if (c.Sonde == 1) {
      EXPECT_EQ(classe, c.Classe) << c.Nom;
      EXPECT_EQ(version, TypeVersion({2, 1, 0, 4}, QStringLiteral("Essai"))) << c.Nom;
      EXPECT_EQ(code, c.Classe->GetCodeFormat()) << c.Nom;
    }
    QBuffer tampon;
    tampon.setData(c.Octets);
    tampon.open(QIODevice::ReadOnly);
    // The stream is placed off its start on purpose: recognition has to look at the first bytes
    // wherever the stream stands, then put the position back to 1.
    tampon.seek(1);
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
    EXPECT_EQ(liste->GetClasse(f.get(), QStringLiteral(".base")), c.Classe) << c.Nom;
    EXPECT_EQ(tampon.pos(), 1) << c.Nom;
  }
  const TClasseNetFormatter* classe = nullptr;
  TypeVersion version;
  uint8_t code = 0;
  // A missing file has its own answer, -3, distinct from unreadable content.
  EXPECT_EQ(liste->SonderFichier(Dossier.filePath(QStringLiteral("absent.base")), classe, version, code), -3);

  EcrireOctetsFichierBase(Chemin, fichierA);
  TAideBaseFichier autre;
  ASSERT_TRUE(
      autre.Demarrer(QStringLiteral("aide_fichier_reseau"), {QStringLiteral("LectureEcritureExclusive"), Chemin}));
  // Waiting for this line guarantees that the other process already holds the file exclusively;
  // without it the probe could run first and succeed.
  ASSERT_EQ(autre.LireLigne(), QStringLiteral("ouvert"));
  // A file that exists but is held by another process gives -2.
  EXPECT_EQ(liste->SonderFichier(Chemin, classe, version, code), -2);
}

TEST_F(FichierBase, SansClasseDEcritureRienNEstEcrit) {
  // A null class leaves the base with no way to write.
  TBaseFichierEssai base(nullptr);
  base.Ajouter(QStringLiteral("A"), {1});
  IPtr<IResultat> erreur;
  base.Fichier->SetNomFichier(Chemin, true, erreur);
  base.Fichier->Creer(M::GOF_LectureEcriture, erreur);
  base.Fichier->Ecrire(nullptr, nullptr, true, erreur);
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetMessage(), QStringLiteral("TNetFichier.Ecrire : Aucune classe d'écriture trouvée"));
  // The file was created by the call above, so it exists, but the refusal comes before the first
  // byte is written.
  EXPECT_EQ(OctetsFichierBase(Chemin).size(), 0);
}

// --- Crash safety ------------------------------------------------------------------

TEST_F(FichierBase, UnDernierEnregistrementCoupeSeLitJournaliseEtEstCoupeAuProchainAjout) {
  // Holds the file with both commits, from which the loop below makes its shortened versions.
  QByteArray complet;
  qsizetype debutDernier = 0;
  {
    TBaseFichierEssai base;
    TDonneeEntiers* entiers = base.Ajouter(QStringLiteral("Entiers"), {1});
    Creer(base);
    base.Valider(entiers, {7});
    // The size after the first commit is also the offset where the record of the second one
    // starts.
    debutDernier = OctetsFichierBase(Chemin).size();
    base.Valider(entiers, {8});
    complet = OctetsFichierBase(Chemin);
  }
  // Cuts the last record at each possible length. The first turn has no trace of it, the turns
  // between have a part of it, and the last has it whole, followed by 5 stray bytes.
  for (qsizetype coupe = debutDernier; coupe <= complet.size(); ++coupe) {
    SCOPED_TRACE(coupe);
    QByteArray octets = complet.left(coupe);
    if (coupe == complet.size()) octets += "queue";  // a tail that is no record
    EcrireOctetsFichierBase(Chemin, octets);
    Journaux->Lignes.clear();
    // True only in the last turn, where the 8 is complete and must be kept.
    const bool entier = coupe == complet.size();
    {
      TBaseFichierEssai relue;
      TDonneeEntiers* lues = relue.Ajouter(QStringLiteral("Entiers"));
      EXPECT_FALSE(Lire(relue));
      EXPECT_EQ(lues->Valeurs, entier ? (QList<int32_t>{1, 7, 8}) : (QList<int32_t>{1, 7}));
      // Only a cut exactly on the boundary between records leaves no tail, hence no journal line.
      const bool queue = coupe != debutDernier;
      EXPECT_EQ(Journaux->Lignes.size(), queue ? 1 : 0);
      // The offset where the valid records end: before the broken record when it is cut, after it
      // when it is whole and stray bytes follow.
      EXPECT_EQ(relue.Fichier->FinLue(), queue ? (entier ? complet.size() : debutDernier) : -1);
      // The append must first cut the file back to that offset. Written after the tail, the new
      // record would be out of reach of the next read.
      relue.Valider(lues, {9});
    }
    // Emptied so that the final check concerns the second read alone, which must find a file with
    // no tail left.
    Journaux->Lignes.clear();
    TBaseFichierEssai apres;
    TDonneeEntiers* lues = apres.Ajouter(QStringLiteral("Entiers"));
    EXPECT_FALSE(Lire(apres));
    EXPECT_EQ(lues->Valeurs, entier ? (QList<int32_t>{1, 7, 8, 9}) : (QList<int32_t>{1, 7, 9}));
    EXPECT_TRUE(Journaux->Lignes.isEmpty());
  }
}

TEST_F(FichierBase, ToutAjoutAcquitteSurvitAUnProcessusTue) {
  {
    TBaseFichierEssai base;
    base.Ajouter(QStringLiteral("Entiers"));
    Creer(base);
  }
  TAideBaseFichier aide;
  ASSERT_TRUE(aide.Demarrer(QStringLiteral("aide_base_fichier"),
                            {QStringLiteral("ajouter"), Chemin, QStringLiteral("100000")}));
  int acquitte = 0;
  for (int i = 1; i <= 40; ++i) {
    const QString ligne = aide.LireLigne();
    // The helper prints an acknowledgement for each append, numbered from 1, so a gap or a changed
    // order fails here.
    ASSERT_EQ(ligne, QStringLiteral("ack %1").arg(i));
    acquitte = i;
  }
  aide.Tuer();
  // Lines printed before the kill but not yet read count too: the helper had already promised
  // those appends.
  for (const QString& ligne : aide.Reste())
    if (ligne.startsWith(QStringLiteral("ack "))) acquitte = ligne.mid(4).toInt();
  TBaseFichierEssai relue;
  TDonneeEntiers* lues = relue.Ajouter(QStringLiteral("Entiers"));
  EXPECT_FALSE(Lire(relue));
  // At least, not exactly: the kill can fall after a record reached the file and before its
  // acknowledgement was printed.
  ASSERT_GE(lues->Valeurs.size(), acquitte);
  // The values must be 1, 2, 3 and so on, which rules out a lost append in the middle as well as a
  // damaged one.
  for (int i = 0; i < lues->Valeurs.size(); ++i) ASSERT_EQ(lues->Valeurs[i], i + 1);
}

TEST_F(FichierBase, UneReecritureTueeLaisseLAncienOuLeNouveauFichier) {
  {
    TBaseFichierEssai base;
    // Ten times 2 is one of the two contents accepted at the end; the other is 2000 times 1, which
    // differs in both length and value.
    base.Ajouter(QStringLiteral("Entiers"), QList<int32_t>(10, 2));
    Creer(base);
  }
  TAideBaseFichier aide;
  ASSERT_TRUE(aide.Demarrer(QStringLiteral("aide_base_fichier"),
                            {QStringLiteral("reecrire"), Chemin, QStringLiteral("100000")}));
  // Waits for 15 rewrites so that the kill comes in the middle of steady work and not during the
  // start of the helper.
  for (int i = 1; i <= 15; ++i) ASSERT_EQ(aide.LireLigne(), QStringLiteral("ack %1").arg(i));
  aide.Tuer();
  TBaseFichierEssai relue;
  TDonneeEntiers* lues = relue.Ajouter(QStringLiteral("Entiers"));
  EXPECT_FALSE(Lire(relue));
  // The file must be one whole state or the other; a mixture or a partial list matches neither.
  EXPECT_TRUE(lues->Valeurs == QList<int32_t>(2000, 1) || lues->Valeurs == QList<int32_t>(10, 2));
  // No temporary file is left readable as a base beside it.
  for (const QString& nom : QDir(Dossier.path()).entryList(QDir::Files))
    EXPECT_TRUE(nom == QStringLiteral("essai.base") || nom.startsWith(QStringLiteral("essai.base.")))
        << nom.toStdString();
}

TEST_F(FichierBase, UnFichierTropGrandPourLaLimiteResteCommeIlEtait) {
  // The same limit is tried on the two ways of writing, the append of a command and the full
  // rewrite.
  for (const char* action : {"ajouter", "ecrire"}) {
    SCOPED_TRACE(action);
    {
      TBaseFichierEssai base;
      base.Ajouter(QStringLiteral("Entiers"), {1, 2});
      Creer(base);
      base.Valider(base.Donnees[0], {3});
    }
    const QByteArray avant = OctetsFichierBase(Chemin);
    TAideBaseFichier aide;
    // The size limit is applied in the helper process, 100 bytes above the present size, so the
    // test itself can still write freely.
    ASSERT_TRUE(aide.Demarrer(
        QStringLiteral("aide_base_fichier"),
        {QStringLiteral("limite"), Chemin, QString::number(avant.size() + 100), QString::fromLatin1(action)}));
    const QString ligne = aide.LireLigne();
    // Only the start of the class name is compared, so the file and the command variants of the
    // write exception both fit.
    EXPECT_TRUE(ligne.startsWith(QStringLiteral("echec EExceptionEcriture"))) << ligne.toStdString();
    // The helper is ended before the file is examined, so that nothing it holds can still change
    // the bytes.
    aide.Arreter();
    EXPECT_EQ(OctetsFichierBase(Chemin).toHex(), avant.toHex());
    TBaseFichierEssai relue;
    TDonneeEntiers* lues = relue.Ajouter(QStringLiteral("Entiers"));
    EXPECT_FALSE(Lire(relue));
    EXPECT_EQ(lues->Valeurs, (QList<int32_t>{1, 2, 3}));
  }
}

}  // namespace

namespace {

TEST_F(FichierBase, UnFichierAltereOuCoupeNeDonneQuUneErreurClaire) {
  {
    TBaseFichierEssai base;
    base.Ajouter(QStringLiteral("A"), {1, 2});
    base.Ajouter(QStringLiteral("B"), {3});
    Creer(base);
    base.Valider(base.Donnees[1], {4, 5});
  }
  const QByteArray complet = OctetsFichierBase(Chemin);
  Journaux->Lignes.clear();
  // Takes each offset of the file in turn, headers, sections and command record alike.
  for (qsizetype i = 0; i < complet.size(); ++i) {
    QByteArray altere = complet;
    // Inverts all eight bits, so the byte is certain to change whatever its value.
    altere[i] = char(altere[i] ^ 0xFF);
    // Two inputs for each offset: the file with that one byte inverted, and the file cut just
    // before it. At 0 the second is an empty file.
    for (const QByteArray& octets : {altere, complet.left(i)}) {
      const QString message = LireOctetsBaseEssai(octets);
      // A changed byte may go unnoticed, for example inside a value, so an empty message is
      // allowed; otherwise the error must be the one worded by the read.
      EXPECT_TRUE(message.isEmpty() || message.startsWith(QStringLiteral("TNetFichier.Lire : ")))
          << i << " " << message.toStdString();
    }
  }
}

}  // namespace

namespace {

TEST_F(FichierBase, CopiesFluxEtOuverturesDuFichierObjet) {
  TBaseFichierEssai base;
  base.Ajouter(QStringLiteral("A"), {1});
  IPtr<IResultat> erreur;
  base.Fichier->SetNomFichier(Dossier.filePath(QStringLiteral("autre.txt")), false, erreur);
  // With false the given extension is replaced by the base's own; the other tests pass true and
  // their path already ends in it.
  EXPECT_EQ(base.Fichier->GetNomFichier(), Dossier.filePath(QStringLiteral("autre.base")));
  base.Fichier->Ouvrir(M::GOF_LectureSeule, false, erreur);
  // A missing file is reported through the result, whereas the check for an open file just below
  // throws.
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetMessage(), QStringLiteral("Le fichier %1 n'existe pas").arg(base.Fichier->GetNomFichier()));
  try {
    base.Fichier->VerifierFichierOuvert(false);
    // Reached only when nothing was thrown, which would otherwise let the test pass silently.
    ADD_FAILURE();
  } catch (EExceptionEcritureFichier& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Fichier ouvert invalide"));
  }
  Creer(base);
  const QByteArray contenu = OctetsFichierBase(Chemin);

  // A full write into a target: one size-prefixed stream, the file untouched.
  base.Donnees[0]->Valeurs = {2};
  QBuffer cible;
  cible.open(QIODevice::ReadWrite);
  {
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &cible, false);
    base.Fichier->Ecrire(f.get(), nullptr, true, erreur);
  }
  // The variable still held the message about the missing file, so this also shows that a write
  // resets it.
  EXPECT_FALSE(erreur);
  // The value changed from 1 to 2 but its length did not, so the new stream announces the same
  // size as the file while its bytes differ.
  EXPECT_EQ(cible.data().left(4), Int32Base(int32_t(contenu.size())));
  EXPECT_NE(cible.data().mid(4), contenu);
  EXPECT_EQ(OctetsFichierBase(Chemin), contenu);

  const QString copieOuverte = Dossier.filePath(QStringLiteral("copie1.base"));
  const QString copieDisque = Dossier.filePath(QStringLiteral("copie2.base"));
  // The base in memory holds 2 and the file still holds 1. Both forms of copy must give the file's
  // bytes, not a fresh serialisation of the data.
  base.Fichier->CopierVers(copieOuverte, false, erreur);
  EXPECT_FALSE(erreur);
  base.Fichier->CopierVers(copieDisque, true, erreur);
  EXPECT_FALSE(erreur);
  EXPECT_EQ(OctetsFichierBase(copieOuverte), contenu);
  EXPECT_EQ(OctetsFichierBase(copieDisque), contenu);
  base.Fichier->ViderFichier(copieOuverte, erreur);
  EXPECT_FALSE(erreur);
  EXPECT_EQ(QFileInfo(copieOuverte).size(), 0);

  QBuffer flux;
  flux.open(QIODevice::ReadWrite);
  {
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &flux, false);
    // Unlike the write into a target above, this sends the file's bytes as they stand, after their
    // size.
    base.Fichier->EcrireDansFlux(f.get());
  }
  EXPECT_EQ(flux.data(), Int32Base(int32_t(contenu.size())) + contenu);
  EXPECT_EQ(base.Fichier->GetTaille(), contenu.size());

  // Partial send reaches every listed datum.
  base.Fichier->SetEnvoiPartiel(true);
  EXPECT_TRUE(base.Donnees[0]->GetEnvoiPartiel());
  base.Fichier->SetEnvoiPartiel(false);
  EXPECT_FALSE(base.Donnees[0]->GetEnvoiPartiel());
  // A datum that goes leaves the file's list.
  base.Retirer(base.Donnees[0]);
  EXPECT_EQ(base.Fichier->GetNombreNetDonnees(), 0);
}

}  // namespace

namespace {

TEST_F(FichierBase, UneCommandeQuiNeSEcritPasLaisseLeFichierIntact) {
  TBaseFichierEssai base;
  TDonneeEntiers* entiers = base.Ajouter(QStringLiteral("Entiers"), {1});
  Creer(base);
  base.Valider(entiers, {2});
  const QByteArray avant = OctetsFichierBase(Chemin);
  // The command fails while it is being serialised, after a first value that is valid. The
  // comparison below shows that no part of the record reached the file.
  EXPECT_THROW(base.Valider(entiers, {3, TCommandeAjout::ValeurIllisible}), EExceptionEcritureCommande);
  EXPECT_EQ(OctetsFichierBase(Chemin), avant);
  // The earlier writes are still waiting to be flushed; the failed commit has not cleared that
  // mark, and the explicit flush does.
  EXPECT_TRUE(base.Fichier->GetAFlusher());
  base.Fichier->Flush();
  EXPECT_FALSE(base.Fichier->GetAFlusher());
  base.Fichier->Fermer();
  try {
    // After closing, a commit is refused with the file exception and the path, not with the
    // command exception seen above.
    base.Valider(entiers, {4});
    ADD_FAILURE();
  } catch (EExceptionEcritureFichier& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("TNetFichier.EcrireCommandes : Erreur sur écriture commandes %1").arg(Chemin));
  }
}

}  // namespace

namespace {

TEST_F(FichierBase, LuDepuisUneCopieEnMemoireLaFinCoupeeEstRetireeDuFichier) {
  {
    TBaseFichierEssai base;
    TDonneeEntiers* entiers = base.Ajouter(QStringLiteral("Entiers"), {1});
    Creer(base);
    base.Valider(entiers, {7});
  }
  QByteArray octets = OctetsFichierBase(Chemin);
  // The size before the tail is added, hence the end that the read must find.
  const qsizetype complet = octets.size();
  // The tail is the start of a record: the string "CMD" and one byte of its four-byte size, 8
  // bytes in all.
  EcrireOctetsFichierBase(Chemin, octets + QByteArray::fromHex("03000000434D44FF"));
  {
    TBaseFichierEssai base;
    TDonneeEntiers* entiers = base.Ajouter(QStringLiteral("Entiers"));
    IPtr<IResultat> erreur;
    base.Fichier->SetNomFichier(Chemin, true, erreur);
    base.Fichier->Ouvrir(M::GOF_LectureEcriture, false, erreur);
    auto* copie = new QBuffer;
    // The copy is taken with the tail, so its offsets match those of the real file.
    copie->setData(OctetsFichierBase(Chemin));
    copie->open(QIODevice::ReadOnly);
    // The exchange hands back the real file, held here while the base reads from memory in its
    // place.
    TObjetPossede<TFichierReseau> reel(
        base.Fichier->EchangerFichierReseau(::Creer<TFichierReseau>(copie, true, nullptr)));
    base.Fichier->Lire(nullptr, nullptr, erreur);
    EXPECT_FALSE(erreur);
    // The end is an offset, so the value found in the copy remains right for the real file.
    EXPECT_EQ(base.Fichier->FinLue(), complet);
    // The real file must return before the commit: the buffer is read-only, and the tail has to be
    // cut on disk. The release passes ownership back to the base.
    base.Fichier->SetFichierReseau(reel.release());
    base.Valider(entiers, {8});
  }
  TBaseFichierEssai relue;
  TDonneeEntiers* lues = relue.Ajouter(QStringLiteral("Entiers"));
  EXPECT_FALSE(Lire(relue));
  EXPECT_EQ(lues->Valeurs, (QList<int32_t>{1, 7, 8}));
  // No tail is left, so the 8 was written at the recorded end and not after the stray bytes.
  EXPECT_EQ(relue.Fichier->FinLue(), -1);
}

}  // namespace
