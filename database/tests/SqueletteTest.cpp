// The skeleton of a base file: its elements, the copy of every element
// byte for byte, a copy without one table, and the cutter of sections.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "database/squelette/SqueletteNetFichier.h"
#include "database/tests/BaseFichierEssai.h"
#include "foundation/noyau/CodageOctets.h"

namespace {

using namespace EssaiFichierBase;
using G = TypeGenreElementSquelette;

class TDecoupeurEssai : public TImplemente<TObjetInterfacable, IDecoupeurDonneesBrutes> {
 public:
  TDecoupeurEssai() : TImplemente(true) {}
  int32_t GetTailleEmpreinte() override { return 1; }
  // Pieces of at most 8 bytes; the fingerprint is the piece's first byte.
  void Decouper(TypeGenreElementSquelette, const QByteArray& donnees, QList<TypeInfosDonneesBrute>& infos) override {
    // A section of 12 bytes gives piece 0 at offset 0 with 8 bytes and piece 1 at offset 8 with 4.
    // Empty data gives no piece.
    for (int64_t debut = 0; debut < donnees.size(); debut += 8)
      infos.append({int32_t(infos.size()), donnees.mid(debut, 1), debut, std::min<int64_t>(8, donnees.size() - debut)});
  }
};

class Squelette : public testing::Test {
 protected:
  // Writes a base with the tables A {1, 2} and B {7}, then three changes to A, and keeps the bytes
  // of the whole file for the tests.
  void SetUp() override {
    EnregistrerEssaiFichierBase();
    ASSERT_TRUE(Dossier.isValid());
    Chemin = Dossier.filePath(QStringLiteral("squelette.base"));
    TBaseFichierEssai base;
    TDonneeEntiers* a = base.Ajouter(QStringLiteral("A"), {1, 2});
    base.Ajouter(QStringLiteral("B"), {7});
    IPtr<IResultat> erreur;
    base.Fichier->SetNomFichier(Chemin, true, erreur);
    base.Fichier->Creer(TypeModeOuvertureFichier::GOF_LectureEcriture, erreur);
    base.Fichier->Ecrire(nullptr, nullptr, true, erreur);
    ASSERT_FALSE(erreur);
    // Measured between the full write and the changes, so it marks the place where the command
    // section begins.
    TailleSansCommandes = QFileInfo(Chemin).size();
    base.Valider(a, {3});
    base.Valider(a, {4});
    base.Valider(a, {55});
    // Closed before the file is read back, so that nothing is still held by the base.
    base.Fichier->Fermer();
    QFile f(Chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Octets = f.readAll();
  }

  std::unique_ptr<TSqueletteNetFichier> Construire(QBuffer& source, IDecoupeurDonneesBrutes* decoupeur = nullptr) {
    source.setData(Octets);
    source.open(QIODevice::ReadOnly);
    // Starting away from 0 shows that the skeleton is built from the beginning of the source
    // whatever its position, and that the position is put back afterwards.
    source.seek(17);
    auto squelette = ConstruireSquelette(&source, TClasseNetDatabaseFormatter::Instance(), decoupeur);
    EXPECT_EQ(source.pos(), 17);
    return squelette;
  }
  // The skeleton holds places and sizes, not contents, so the source must be the buffer it was
  // built from. Excluded elements are given by name; an empty set of kinds copies everything,
  // headers included.
  QByteArray Copier(const TSqueletteNetFichier& squelette, QBuffer& source, const QStringList& exclus,
                    const TypeGenresElementSquelette& genres = {}) {
    QBuffer cible;
    cible.open(QIODevice::ReadWrite);
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &cible, false);
    CopierElements(squelette, &source, f.get(), exclus, genres);
    return cible.data();
  }

  QTemporaryDir Dossier;
  QString Chemin;
  QByteArray Octets;
  int64_t TailleSansCommandes = 0;
};

// The three changes to A form a single element at the end of the file.
TEST_F(Squelette, QuatreElementsDontUnPourLesTroisCommandes) {
  QBuffer source;
  auto squelette = Construire(source);
  ASSERT_EQ(squelette->GetNombreElements(), 4);
  const struct {
    const char* Nom;
    G Genre;
  } attendus[] = {{"PARAMETRES", G::GES_ParametresBase},
                  {"A", G::GES_NetDonnee},
                  {"B", G::GES_NetDonnee},
                  {"COMMANDES", G::GES_Commandes}};
  // The elements begin right after the 320 bytes of headers. Each must start where the one before
  // it ended, and the last must end with the file, so there is no gap and no overlap.
  int64_t fin = 320;
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const TElementSquelette* e = squelette->GetElement(i);
    EXPECT_EQ(e->Nom(), QString::fromLatin1(attendus[i].Nom));
    EXPECT_EQ(e->Genre(), attendus[i].Genre);
    EXPECT_EQ(e->Debut(), fin);
    fin = e->Debut() + e->Taille();
  }
  EXPECT_EQ(fin, Octets.size());
  EXPECT_EQ(squelette->GetElement(3)->Taille(), Octets.size() - TailleSansCommandes);
  EXPECT_EQ(squelette->GetElement(3)->Debut(), TailleSansCommandes);
  EXPECT_EQ(squelette->GetNombreElements({G::GES_NetDonnee}), 2);
  EXPECT_EQ(squelette->GetNombreElements({G::GES_Commandes, G::GES_ParametresBase}), 2);
  // The header counts the tables only, not the parameters or the commands.
  EXPECT_EQ(squelette->EnteteNetBase.NombreNetDonnees, 2);
}

TEST_F(Squelette, CopieEntiereIdentiqueEtCopieSansUneTableRelue) {
  QBuffer source;
  auto squelette = Construire(source);
  // Compared as hexadecimal text so that a difference can be read in the test output.
  EXPECT_EQ(Copier(*squelette, source, {}).toHex().toStdString(), Octets.toHex().toStdString());

  const QByteArray sansB = Copier(*squelette, source, {QStringLiteral("B")});
  // The number of tables, a 32-bit value at offset 276, has to drop from 2 to 1 along with the
  // section; otherwise the header would announce a table that is not there.
  EXPECT_EQ(CodageOctets::LireLE<int32_t>(reinterpret_cast<const uint8_t*>(sansB.constData()) + 276), 1);
  EXPECT_EQ(sansB.size(), Octets.size() - squelette->GetElement(2)->Taille());
  TBaseFichierEssai relue;
  TDonneeEntiers* a = relue.Ajouter(QStringLiteral("A"));
  auto* tampon = new QBuffer;
  tampon->setData(sansB);
  tampon->open(QIODevice::ReadOnly);
  relue.Fichier->SetFichierReseau(::Creer<TFichierReseau>(tampon, true, nullptr));
  IPtr<IResultat> erreur;
  relue.Fichier->Lire(nullptr, nullptr, erreur);
  EXPECT_FALSE(erreur && erreur->EstErreur());
  // 1 and 2 come from the section of A, and 3, 4 and 55 from the commands, so leaving B out did
  // not disturb them.
  EXPECT_EQ(a->Valeurs, (QList<int32_t>{1, 2, 3, 4, 55}));

  // Only the data sections, without headers.
  const QByteArray donnees = Copier(*squelette, source, {}, {G::GES_NetDonnee});
  // A and B follow each other in the file, so their two sections are one run of bytes from the
  // start of A.
  EXPECT_EQ(donnees, Octets.mid(squelette->GetElement(1)->Debut(),
                                squelette->GetElement(1)->Taille() + squelette->GetElement(2)->Taille()));
}

TEST_F(Squelette, DecoupeurCoupeParametresEtDonneesPasLesCommandes) {
  QBuffer source;
  IPtr<IDecoupeurDonneesBrutes> decoupeur(::Creer<TDecoupeurEssai>());
  auto squelette = Construire(source, decoupeur.get());
  EXPECT_EQ(squelette->TailleEmpreinte, 1);
  for (int32_t i = 0; i < 3; ++i) {
    const TElementSquelette* e = squelette->GetElement(i);
    // The division rounds up, so that a last piece shorter than 8 bytes is counted: 12 bytes give
    // (12 + 7) / 8 = 2.
    EXPECT_EQ(e->GetNombreEmpreintes(), int32_t((e->Taille() + 7) / 8)) << i;
    EXPECT_EQ(e->InfosDonneesBrute().first().Empreinte, Octets.mid(e->Debut(), 1));
  }
  // Commands are not given to the cutter and so have no fingerprint.
  EXPECT_EQ(squelette->GetElement(3)->GetNombreEmpreintes(), 0);
}

TEST_F(Squelette, FichierTronqueOuCompteFauxRefuse) {
  QBuffer original;
  const auto squelette = Construire(original);
  const TElementSquelette* a = squelette->GetElement(1);
  // A's content is its count and two values (12 bytes), after its size field.
  const int64_t tailleA = a->Debut() + a->Taille() - 16;
  struct Cas {
    const char* Nom;
    std::function<void(QByteArray&)> Abimer;
  };
  // The first case announces 3 tables where the file has 2. The second cuts the file at 300,
  // inside the 320 bytes of headers. The third sets the high byte of A's size to 0x7F, which makes
  // it more than two thousand million bytes, far past the end.
  const Cas cas[] = {
      {"compteDeDonneesFaux", [](QByteArray& o) { o[276] = 3; }},
      {"entêteCoupé", [](QByteArray& o) { o.truncate(300); }},
      {"tailleDeSectionTropGrande", [&](QByteArray& o) { o[qsizetype(tailleA + 3)] = 0x7F; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Each case damages a fresh copy, so that one fault cannot hide another.
    QByteArray abime = Octets;
    c.Abimer(abime);
    QBuffer source;
    source.setData(abime);
    source.open(QIODevice::ReadOnly);
    EXPECT_THROW(ConstruireSquelette(&source, TClasseNetDatabaseFormatter::Instance()), Exception);
  }
}

}  // namespace
