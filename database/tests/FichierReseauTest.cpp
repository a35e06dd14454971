// The network file stream against a second process that holds the same
// file: share modes, replacement, creation, copies and waiting openings.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "database/fichiers/ExceptionsFichier.h"
#include "database/fichiers/FichierReseau.h"
#include "database/fichiers/VerrouPartage.h"
#include "foundation/dates/Horloge.h"
#include "foundation/tests/ProcessusEssai.h"
#include "serialisation/formatters/BinaryFormatterWithSize.h"

namespace {

using M = TypeModeOuvertureFichier;

// The helper program holding a file (tests/aides/aide_fichier_reseau.cpp).
class TAideFichier {
 public:
  // Starts it and answers its first line ("ouvert", "refuse ...").
  QString Tenir(const QString& mode, const QString& chemin, const QString& texte = QString()) {
    QStringList arguments{mode, chemin};
    // An empty text adds no argument, so holding a file and writing to it while holding it differ
    // by the number of arguments the helper receives.
    if (!texte.isEmpty()) arguments << texte;
    if (!FProcessus.Demarrer(QStringLiteral("aide_fichier_reseau"), arguments)) return QStringLiteral("(non démarré)");
    // The reply is read before returning, so once a test has seen "ouvert" the other process
    // already holds the file and the next step can count on it.
    return FProcessus.LireLigne();
  }

  // Lets the file go and waits until it has.
  QString Lacher() {
    // The newline is the signal to let go. The reply is read before the wait for the process to
    // end, so the caller can compare it with "libere".
    FProcessus.Ecrire("\n");
    const QString ligne = FProcessus.LireLigne();
    FProcessus.AttendreFin(30000);
    return ligne;
  }

 private:
  TProcessusEssai FProcessus;
};

// Gives each test its own folder, the path of a base that does not exist yet, and a manual clock.
// The clock and the wait settings are global to the process, so TearDown has to put both back
// before the next test runs.
class FichierReseau : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    Chemin = Dossier.filePath(QStringLiteral("base.profils"));
    // The global clock now points at a member of this fixture, which is why TearDown clears it
    // before the fixture is destroyed.
    DefinirHorloge(&Horloge);
  }
  void TearDown() override {
    // The Pause set by PauseEssai captures this fixture. Restoring the saved settings drops that
    // closure before its target goes away.
    ReglagesAttenteFichier() = Sauves;
    DefinirHorloge(nullptr);
  }

  // The three flags are, in order, create when absent, overwrite, and wait for a busy file. A
  // refusal leaves as an exception: EFCreateError in the tests that overwrite, EFOpenError in
  // those that open the existing file.
  TObjetPossede<TFichierReseau> Ouvrir(M mode, bool creer, bool ecraser, bool attendre) {
    return CreerPossede<TFichierReseau>(Chemin, mode, ClasseFormatterBinaire<TBinaryFormatter>(), creer, ecraser,
                                        attendre);
  }
  QStringList Fichiers() const { return QDir(Dossier.path()).entryList(QDir::Files, QDir::Name); }
  // Writes with a plain QFile, outside the class under test, so it creates no lock file and the
  // content is on disk once f closes on return.
  void EcrireBase(const QByteArray& contenu) {
    QFile f(Chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size());
  }
  // An absent file gives "(absent)" and an empty one gives no bytes, so a comparison with
  // QByteArray() also proves that the file exists.
  QByteArray LireBase() const {
    QFile f(Chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
  }
  // The pause of the waiting openings: advances the clock, then `action`.
  void PauseEssai(std::function<void()> action = {}) {
    // No real time passes: the clock jumps by the requested pause, which is what lets a waiting
    // opening reach its limit. The counter goes up before the action runs, so an action that tests
    // for 3 acts during the third pause.
    ReglagesAttenteFichier().Pause = [this, action](int64_t ms) {
      Horloge.Avancer(ms);
      ++Pauses;
      if (action) action();
    };
  }
  // In the name order of Fichiers(). The lock file stays in the folder after the openings are
  // closed, so what this list rules out is a leftover temporary file.
  QStringList SeulsBaseEtVerrou() const {
    return {QStringLiteral("base.profils"), QStringLiteral("base.profils.verrou")};
  }
  QString MessageCreation() const { return QStringLiteral("Impossible de créer le fichier ") + Chemin; }

  QTemporaryDir Dossier;
  QString Chemin;
  THorlogeManuelle Horloge;
  // Copied while the fixture is constructed, before a test can change the settings.
  TReglagesAttenteFichier Sauves = ReglagesAttenteFichier();
  int Pauses = 0;
};

// --- Share modes: what this process holds, what the other asks -------------------------

struct TCasPartage {
  // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
  const char* Nom;
  M Tenu;
  // The mode's name as text, because it travels to the helper on its command line; Tenu is the
  // same kind of value as an enumerator.
  const char* Demande;
  bool Accorde;
};
// GoogleTest finds this overload by itself and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const TCasPartage& cas, std::ostream* os) { *os << cas.Nom; }

class PartageFichierReseau : public FichierReseau, public testing::WithParamInterface<TCasPartage> {};

// The first opening is kept in a variable so that it is still held while the helper asks. It
// neither creates, overwrites nor waits, so the answer depends on the two modes alone.
TEST_P(PartageFichierReseau, AccordeOuRefuseAUnAutreProcessus) {
  const TCasPartage& cas = GetParam();
  EcrireBase("ancien");
  auto tenu = Ouvrir(cas.Tenu, false, false, false);
  TAideFichier autre;
  const QString reponse = autre.Tenir(QString::fromLatin1(cas.Demande), Chemin);
  if (cas.Accorde) {
    EXPECT_EQ(reponse, QStringLiteral("ouvert"));
  } else {
    // The helper's line is "refuse ", the exception's class, then its message, so both the type
    // and the text are checked across the process boundary.
    EXPECT_EQ(reponse, QStringLiteral("refuse EFOpenError: Impossible d'ouvrir le fichier ") + Chemin +
                           QStringLiteral(". Le fichier est utilisé par un autre processus."));
  }
}

// A refusal can come from either side. A held LectureEcriture accepts a reader but refuses a
// second writer, and it also refuses "Aucun", which is compatible with readers but would shut out
// the writer already there.
INSTANTIATE_TEST_SUITE_P(
    Modes, PartageFichierReseau,
    testing::Values(TCasPartage{"LectureSeuleLaisseEcrire", M::GOF_LectureSeule, "LectureEcriture", true},
                    TCasPartage{"LectureSeuleRefuseLExclusif", M::GOF_LectureSeule, "LectureEcritureExclusive", false},
                    TCasPartage{"LectureEcritureLaisseLire", M::GOF_LectureEcriture, "LectureSeule", true},
                    TCasPartage{"LectureEcritureRefuseUnEcrivain", M::GOF_LectureEcriture, "LectureEcriture", false},
                    TCasPartage{"LectureEcritureRefuseQuiRefuseLesEcrivains", M::GOF_LectureEcriture, "Aucun", false},
                    TCasPartage{"ExclusifRefuseUnLecteur", M::GOF_LectureEcritureExclusive, "LectureSeule", false},
                    TCasPartage{"LectureSeuleExclusiveLaisseLire", M::GOF_LectureSeuleExclusive, "LectureSeule", true},
                    TCasPartage{"LectureSeuleExclusiveRefuseUnEcrivain", M::GOF_LectureSeuleExclusive,
                                "LectureEcriture", false}),
    [](const testing::TestParamInfo<TCasPartage>& cas) { return std::string(cas.param.Nom); });

TEST_F(FichierReseau, UnFichierEnLectureSeuleEstEcritParLAutre) {
  EcrireBase("ancien");
  auto lecteur = Ouvrir(M::GOF_LectureSeule, false, false, false);
  TAideFichier autre;
  ASSERT_EQ(autre.Tenir(QStringLiteral("LectureEcriture"), Chemin, QStringLiteral("+ajout")), QStringLiteral("ouvert"));
  EXPECT_EQ(autre.Lacher(), QStringLiteral("libere"));
  // Reading restarts at the first byte, so the result shows the old content followed by what the
  // other process appended through its own handle.
  lecteur->Flux()->seek(0);
  EXPECT_EQ(lecteur->Flux()->readAll(), QByteArray("ancien+ajout"));
}

// --- Replacing ---------------------------------------------------------------------------

TEST_F(FichierReseau, RemplacerUnFichierQueLAutreEcritEchoueEtGardeLAncien) {
  EcrireBase("ancien");
  TAideFichier autre;
  ASSERT_EQ(autre.Tenir(QStringLiteral("LectureEcriture"), Chemin), QStringLiteral("ouvert"));
  try {
    // The refusal comes from the opening itself, before anything is validated. It is reported as a
    // failed creation, not as a failed opening, because the file was to be replaced.
    Ouvrir(M::GOF_LectureEcriture, true, true, false);
    ADD_FAILURE() << "le remplacement devait échouer";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), MessageCreation());
  }
  EXPECT_EQ(LireBase(), QByteArray("ancien"));
  EXPECT_EQ(Fichiers(), SeulsBaseEtVerrou());
}

TEST_F(FichierReseau, RemplacerUnFichierLibreLaisseUnFichierVideSansTemporaire) {
  EcrireBase("ancien");
  // Narrowed to the owner so that the check at the end can tell copied permissions from the
  // defaults of a newly created file.
  QFile::setPermissions(Chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  {
    auto fichier = Ouvrir(M::GOF_LectureEcriture, false, true, false);
    // Until it is validated the old file stays whole under its name.
    EXPECT_EQ(LireBase(), QByteArray("ancien"));
    // The base, its lock file and the temporary file that receives the new content.
    EXPECT_EQ(Fichiers().size(), 3);
    fichier->Valider();
    EXPECT_EQ(Fichiers(), SeulsBaseEtVerrou());
  }
  // Nothing was written before validating, so the replacement is an existing file of zero bytes.
  EXPECT_EQ(LireBase(), QByteArray());
  // The new file keeps the old one's permissions.
  const QFileDevice::Permissions droits = QFileInfo(Chemin).permissions();
  EXPECT_TRUE(droits.testFlag(QFileDevice::ReadOwner));
  EXPECT_FALSE(droits.testFlag(QFileDevice::ReadGroup) || droits.testFlag(QFileDevice::ReadOther));
}

TEST_F(FichierReseau, UnRemplacementNonValideGardeLAncienContenu) {
  EcrireBase("ancien");
  {
    auto fichier = Ouvrir(M::GOF_LectureEcritureExclusive, false, true, false);
    // This goes to the temporary file. Leaving the block without Valider drops it, and the old
    // content was not touched at any moment.
    fichier->Formatter()->EcrireString(QStringLiteral("moitié"));
  }
  EXPECT_EQ(LireBase(), QByteArray("ancien"));
  EXPECT_EQ(Fichiers(), SeulsBaseEtVerrou());
  {
    auto fichier = Ouvrir(M::GOF_LectureEcritureExclusive, false, true, false);
    fichier->Formatter()->EcrireInteger(7);
    fichier->Valider();
  }
  // The integer 7 is stored as four bytes, lowest first. The explicit length is needed because the
  // literal would otherwise stop at its first zero byte.
  EXPECT_EQ(LireBase(), QByteArray("\x07\x00\x00\x00", 4));
}

TEST_F(FichierReseau, LeRenommageRefuseUnFichierQueLAutreAOuvertEntreTemps) {
  EcrireBase("ancien");
  auto fichier = Ouvrir(M::GOF_LectureEcriture, false, true, false);
  fichier->Formatter()->EcrireInteger(1);
  TAideFichier autre;
  // A pending replacement does not keep a reader off the old file, so this opening succeeds and
  // the conflict appears only when Valider tries to rename.
  ASSERT_EQ(autre.Tenir(QStringLiteral("LectureSeule"), Chemin), QStringLiteral("ouvert"));
  try {
    fichier->Valider();
    ADD_FAILURE() << "le renommage devait être refusé";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), MessageCreation());
  }
  EXPECT_EQ(LireBase(), QByteArray("ancien"));
  // The folder is checked after the object is gone, since its destruction is the last chance to
  // remove the temporary file.
  fichier.reset();
  EXPECT_EQ(Fichiers(), SeulsBaseEtVerrou());
}

// --- Creating and copying --------------------------------------------------------------

TEST_F(FichierReseau, UnFichierAbsentSansCreerNeCreeRien) {
  for (const M mode : {M::GOF_LectureSeule, M::GOF_LectureEcriture}) {
    try {
      // Overwriting does not imply creating: with the first flag false, an absent file is an error
      // in both modes.
      Ouvrir(mode, false, true, true);
      ADD_FAILURE() << "l'ouverture devait échouer";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), MessageCreation());
    }
  }
  // Not even a lock file may remain for a base that was not created.
  EXPECT_TRUE(Fichiers().isEmpty());
  EXPECT_EQ(Pauses, 0);
}

TEST_F(FichierReseau, CreeUnFichierAbsentAvecCreer) {
  // A read-only mode does not prevent the creation; the file comes out empty.
  auto fichier = Ouvrir(M::GOF_LectureSeule, true, false, false);
  EXPECT_TRUE(fichier->EstValide());
  EXPECT_EQ(fichier->NomFichier(), Chemin);
  EXPECT_EQ(LireBase(), QByteArray());
}

TEST_F(FichierReseau, CopierUneSourceVideDonneUnFichierVide) {
  EcrireBase("ancien");
  auto source = CreerPossede<TFichierReseau>(new QBuffer(), true, nullptr);
  source->Flux()->open(QIODevice::ReadWrite);
  EXPECT_FALSE(source->EstValide());
  // The copy is destroyed at the end of this statement and the test does not call Valider, so the
  // copying constructor has to complete the replacement itself.
  CreerPossede<TFichierReseau>(*source, Chemin, M::GOF_LectureEcriture, true, true, false);
  EXPECT_EQ(LireBase(), QByteArray());
  EXPECT_EQ(Fichiers(), SeulsBaseEtVerrou());
}

TEST_F(FichierReseau, CopieToutLeContenuDeLaSource) {
  auto source = CreerPossede<TFichierReseau>(nullptr, false, ClasseFormatterBinaire<TBinaryFormatterWithSize>());
  const QByteArray contenu(200000, 'c');
  source->Flux()->write(contenu);
  auto copie = CreerPossede<TFichierReseau>(*source, Chemin, M::GOF_LectureEcriture, true, false, false);
  EXPECT_EQ(copie->ClasseFormatter(), source->ClasseFormatter());
  // Read through a second handle while the copy is still open, so the bytes must already have left
  // its buffers.
  EXPECT_EQ(LireBase(), contenu);
  EXPECT_EQ(source->Flux()->pos(), contenu.size());
}

TEST_F(FichierReseau, DonneLesInterfacesDeSonFormatter) {
  auto fichier = Ouvrir(M::GOF_LectureEcriture, true, false, false);
  IPtr<IBinaryFormatter> binaire = QueryInterfacePtr<IBinaryFormatter>(fichier->AsInterface());
  IPtr<IFormatter> formatter = QueryInterfacePtr<IFormatter>(fichier->AsInterface());
  ASSERT_TRUE(binaire && formatter);
  // The interface obtained by query must be the very formatter of the file: a second formatter
  // could hold its own state over the same stream.
  EXPECT_EQ(binaire.get(), static_cast<IBinaryFormatter*>(fichier->Formatter()));
  binaire->EcrireInteger(5);
  fichier->Valider();
  EXPECT_EQ(LireBase(), QByteArray("\x05\x00\x00\x00", 4));
}

// --- Waiting -------------------------------------------------------------------------------

TEST_F(FichierReseau, UneOuvertureQuiAttendReussitQuandLAutreLache) {
  EcrireBase("ancien");
  TAideFichier autre;
  ASSERT_EQ(autre.Tenir(QStringLiteral("LectureEcritureExclusive"), Chemin), QStringLiteral("ouvert"));
  // The helper lets go from inside the third pause. Attempts one to three fail, and the fourth,
  // just after that pause, succeeds.
  PauseEssai([&] {
    if (Pauses == 3) {
      EXPECT_EQ(autre.Lacher(), QStringLiteral("libere"));
    }
  });
  auto fichier = Ouvrir(M::GOF_LectureEcriture, false, false, true);
  EXPECT_TRUE(fichier->EstValide());
  EXPECT_EQ(Pauses, 3);
  // Three pauses of 100 ms on the manual clock.
  EXPECT_EQ(Horloge.TicksMs(), 300);
}

TEST_F(FichierReseau, UneAttenteAbandonneApresLeDelaiAvecLaDerniereErreur) {
  EcrireBase("ancien");
  TAideFichier autre;
  ASSERT_EQ(autre.Tenir(QStringLiteral("LectureSeule"), Chemin), QStringLiteral("ouvert"));
  ReglagesAttenteFichier().DelaiMaxMs = 1000;
  PauseEssai();
  EXPECT_THROW(Ouvrir(M::GOF_LectureEcritureExclusive, false, false, true), EFOpenError);
  // A limit of 1000 ms divided into pauses of 100 ms gives ten.
  EXPECT_EQ(Pauses, 10);
  // The clock is not set back, only the counter. Ten pauses again show that the limit runs from
  // the start of each opening.
  Pauses = 0;
  EXPECT_THROW(Ouvrir(M::GOF_LectureEcriture, false, true, true), EFCreateError);
  EXPECT_EQ(Pauses, 10);
  EXPECT_EQ(LireBase(), QByteArray("ancien"));
  EXPECT_EQ(Fichiers(), SeulsBaseEtVerrou());
}

TEST_F(FichierReseau, UnDossierEnLectureSeuleSeLitSansVerrou) {
  if (geteuid() == 0) GTEST_SKIP() << "the folder's rights do not bind root";
  EcrireBase("ancien");
  // Without the write right no lock file can be created in the folder; the execute right is still
  // needed to reach the base inside it.
  QFile::setPermissions(Dossier.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  {
    auto lecteur = Ouvrir(M::GOF_LectureSeule, false, false, false);
    EXPECT_EQ(lecteur->Flux()->readAll(), QByteArray("ancien"));
    // The base itself is writable, so this refusal comes from the folder: a reader does without
    // the lock, a writer does not.
    EXPECT_THROW(Ouvrir(M::GOF_LectureEcriture, false, false, false), EFOpenError);
  }
  // The write right must come back before QTemporaryDir can delete the content of the folder.
  QFile::setPermissions(Dossier.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(Fichiers(), QStringList({QStringLiteral("base.profils")}));
}

TEST(VerrouPartage, LeFichierDeVerrouSeReconnait) {
  // The suffix follows the whole name, extension included, which is also how a lock file is
  // recognised.
  EXPECT_EQ(FichierVerrou(QStringLiteral("/d/base.profils")), QStringLiteral("/d/base.profils.verrou"));
  EXPECT_TRUE(EstFichierVerrou(QStringLiteral("/d/base.profils.verrou")));
  EXPECT_FALSE(EstFichierVerrou(QStringLiteral("/d/base.profils")));
}

}  // namespace
