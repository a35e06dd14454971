// Base transactions over a real base file: when commands reach the file,
// simulations, ends forgotten, the commit mode, the annex data of served
// calls, and the closing of a base with transactions still open.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <random>

#include "database/tests/BaseTransEssai.h"
#include "database/tests/JournauxEssai.h"
#include "database/transactions/DonneesAnnexesBase.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/tests/ProcessusEssai.h"
#include "serialisation/servicesapplication/ModeCommit.h"

namespace {

using namespace EssaiBaseTrans;

// Keeps each journal entry in memory as one line of four parts, so that a test can count what the
// base reported.
class TJournauxTransactions : public TJournauxEssaiMuet {
 public:
  void Ecrire(const QString& categorie, const QString& priorite, const QString& texteCourt, const QString& detail,
              uint32_t) override {
    Lignes.append(QStringList{categorie, priorite, texteCourt, detail}.join(QStringLiteral(" | ")));
  }
  QStringList Lignes;
};

// A commit mode that answers no; the one scenario that needs it registers it itself.
class TModeCommitEssai : public TImplemente<TObjetInterfacable, IModeCommit> {
 public:
  TModeCommitEssai() : TImplemente(true) {}
  bool GetModeCommit() override { return false; }
};

class TransactionsBase : public testing::Test {
 protected:
  void SetUp() override {
    EnregistrerEssaiBaseTrans();
    ASSERT_TRUE(Dossier.isValid());
    // Services live in a dictionary shared by the whole process. What an earlier test registered
    // is removed first, so that each test starts with its own journal and with no commit mode
    // service.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IModeCommit::IID);
    // The fixture keeps its own reference, which lets a test read the lines after the base has
    // written them.
    Journaux = IPtr<TJournauxTransactions>(::Creer<TJournauxTransactions>());
    AjouterService<IJournauxEvenements>(Journaux.get());
  }
  void TearDown() override {
    // The dictionary outlives the fixture, so both services are taken out again, including the
    // commit mode a scenario may have added.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IModeCommit::IID);
  }
  QString Chemin() const { return Dossier.filePath(QStringLiteral("groupes.base")); }
  // A new QFileInfo at each call asks the file system again; a kept one could return a cached
  // size.
  int64_t Taille() const { return QFileInfo(Chemin()).size(); }
  QStringList Relire() const {
    // Opens the file with no names to create, so what comes back was read from disk. Callers first
    // let the base that wrote the file go out of scope.
    TBaseTransEssai relue(Chemin(), {}, false);
    return relue.Noms();
  }

  QTemporaryDir Dossier;
  IPtr<TJournauxTransactions> Journaux;
};

// One case: a scenario over the base of "a", "b", "c"; whether the file
// grew at the marked step and at the end; the names in memory and in the
// file read back; the exception's text.
struct TCasTransaction {
  // Shown by PrintTo when a case fails; the suite gives no name generator, so the test names
  // themselves end in an index.
  const char* Nom;
  // Runs the scenario; `marque` records whether the file has grown so far.
  std::function<void(TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& marques)> Scenario;
  // Compared whole with what the scenario recorded, so a step that was skipped fails the case just
  // as a wrong value does.
  QList<bool> Marques;
  QStringList Memoire;
  QStringList Fichier;
  QString Exception;
};
// GoogleTest finds this overload through the type's namespace and uses it instead of dumping the
// bytes of the structure.
void PrintTo(const TCasTransaction& cas, std::ostream* os) { *os << cas.Nom; }

class TransactionsBaseCas : public TransactionsBase, public testing::WithParamInterface<TCasTransaction> {};

TEST_P(TransactionsBaseCas, AtteignentLeFichierAuBonMoment) {
  const TCasTransaction& cas = GetParam();
  QString texte;
  QList<bool> marques;
  QStringList memoire;
  {
    TBaseTransEssai b(Chemin(), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    ASSERT_TRUE(b.Base->EstChargee());
    // Measured once the three names are created, so that only what the scenario writes counts as
    // growth.
    const int64_t depart = Taille();
    try {
      cas.Scenario(
          b, [&] { return Taille() > depart; }, marques);
    } catch (const Exception& e) {
      texte = e.Message();
    }
    // The scenario's own handles are gone by now, so whatever way it ended, no transaction may
    // remain current.
    EXPECT_FALSE(b.Base->GetTransactionCourante());
    // Memory is read while the base is open, the file only after the block has closed it; the two
    // can differ, as in the last case.
    memoire = b.Noms();
  }
  EXPECT_EQ(marques, cas.Marques);
  EXPECT_EQ(memoire, cas.Memoire);
  EXPECT_EQ(Relire(), cas.Fichier);
  EXPECT_EQ(texte, cas.Exception);
}

// Each entry is the ident, a colon, then the name; idents count from 1 in the order of creation.
const QStringList DepartTrans{"1:a", "2:b", "3:c"};
const QStringList RenommeTrans{"1:x", "2:b", "3:c"};

INSTANTIATE_TEST_SUITE_P(
    Bords, TransactionsBaseCas,
    testing::Values(TCasTransaction{"ImbriqueesAuCommitExterieurSeulement",
                                    [](TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& m) {
                                      // The argument tells a simulation (true) from an ordinary
                                      // transaction (false).
                                      IPtr<ITransactionBase> externe = b.Base->DebuterTransaction(false);
                                      IPtr<ITransactionBase> interne = externe->DebuterSousTransaction();
                                      // Levels count nesting: a transaction opened directly under
                                      // the outermost one is at level 1.
                                      EXPECT_EQ(interne->Niveau(), 1);
                                      b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
                                      interne->Commit();
                                      // The inner commit only hands its commands to the outer
                                      // transaction, so the file has not grown yet; the mark after
                                      // the outer commit is the one that is true.
                                      m << agrandi();
                                      externe->Commit();
                                      m << agrandi();
                                    },
                                    {false, true},
                                    RenommeTrans,
                                    RenommeTrans,
                                    {}},
                    TCasTransaction{"RollbackExterieurJetteLesCommandesInternes",
                                    [](TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& m) {
                                      IPtr<ITransactionBase> externe = b.Base->DebuterTransaction(false);
                                      IPtr<ITransactionBase> interne = externe->DebuterSousTransaction();
                                      b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
                                      interne->Commit();
                                      // The inner commit gives no protection: its rename is undone
                                      // with the outer transaction, in memory as well as on disk.
                                      externe->Rollback();
                                      m << agrandi();
                                    },
                                    {false},
                                    DepartTrans,
                                    DepartTrans,
                                    {}},
                    TCasTransaction{"HorsTransactionEcriteAussitot",
                                    [](TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& m) {
                                      b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
                                      // With no transaction opened by the caller, the rename is
                                      // already in the file when the call returns.
                                      m << agrandi();
                                    },
                                    {true},
                                    RenommeTrans,
                                    RenommeTrans,
                                    {}},
                    TCasTransaction{"SimulationEtSesInternesNEcriventRien",
                                    [](TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& m) {
                                      IPtr<ITransactionBase> simulation = b.Base->DebuterTransaction(true);
                                      // Opening the simulation is enough to put the base in
                                      // modification, before anything is changed.
                                      EXPECT_TRUE(b.Base->EnModification());
                                      IPtr<ITransactionBase> interne = simulation->DebuterSousTransaction();
                                      // A transaction opened inside a simulation is one too,
                                      // although nothing asks for it here.
                                      EXPECT_TRUE(interne->EstSimulation());
                                      b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
                                      interne->Commit();
                                      simulation->Rollback();
                                      m << agrandi();
                                      // The count of simulations must come back to zero, or the
                                      // base would still take itself to be simulating.
                                      EXPECT_EQ(b.Base->NombreSimulations(), 0);
                                    },
                                    {false},
                                    DepartTrans,
                                    DepartTrans,
                                    {}},
                    TCasTransaction{"CommitExterieurAvecInterneOuvert",
                                    [](TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& m) {
                                      IPtr<ITransactionBase> externe = b.Base->DebuterTransaction(false);
                                      b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
                                      IPtr<ITransactionBase> interne = externe->DebuterSousTransaction();
                                      b.Renommer(QStringLiteral("b"), QStringLiteral("y"));
                                      try {
                                        // Refused because the inner transaction is still open.
                                        // Both renames are lost, including the one made before the
                                        // inner transaction began.
                                        externe->Commit();
                                      } catch (...) {
                                        // Marked here because the commit is expected to throw; if
                                        // it returned normally the list would stay empty and
                                        // differ from the expected single false.
                                        m << agrandi();
                                        // Thrown on so that the test body can compare the text.
                                        throw;
                                      }
                                    },
                                    {false},
                                    DepartTrans,
                                    DepartTrans,
                                    "GestionOubliFinTransaction"},
                    TCasTransaction{"OublieeAnnuleeEnSortieDePortee",
                                    [](TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& m) {
                                      IPtr<ITransactionBase> externe = b.Base->DebuterTransaction(false);
                                      {
                                        // The only handle goes at the closing brace without a
                                        // commit, which cancels the rename of "b" to "y".
                                        IPtr<ITransactionBase> oubliee = externe->DebuterSousTransaction();
                                        b.Renommer(QStringLiteral("b"), QStringLiteral("y"));
                                      }
                                      // This mark is not about growth: it checks that the outer
                                      // transaction is current again, so the next rename belongs
                                      // to it.
                                      m << (b.Base->GetTransactionCourante().get() == externe.get());
                                      b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
                                      externe->Commit();
                                      m << agrandi();
                                    },
                                    {true, true},
                                    RenommeTrans,
                                    RenommeTrans,
                                    {}},
                    TCasTransaction{"ModeCommitFauxNEnregistreRien",
                                    [](TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& m) {
                                      // The only case where memory and file end up different: the
                                      // rename is kept in memory while the file keeps "a" and does
                                      // not grow.
                                      AjouterService<IModeCommit>(::Creer<TModeCommitEssai>());
                                      b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
                                      m << agrandi();
                                    },
                                    {false},
                                    RenommeTrans,
                                    DepartTrans,
                                    {}}));

// The annex data of a served call choose the transaction it runs in.
TEST_F(TransactionsBase, DonneesAnnexesDesAppelsServis) {
  struct Cas {
    const char* Nom;
    QByteArray Annexe;
    bool Succes;
    QStringList Fichier;
    QString Exception;
  };
  // Empty data mean an ordinary transaction, kept or undone according to the call's success. The
  // word SIMULATION means that nothing is written even on success. The last case adds one letter
  // to that word, so a comparison of the beginning alone would wrongly accept it.
  const Cas cas[] = {
      {"sansOctetsReussi", {}, true, {"1:x", "2:b", "3:c"}, {}},
      {"sansOctetsEchoue", {}, false, {"1:a", "2:b", "3:c"}, {}},
      {"simulationReussie", "SIMULATION", true, {"1:a", "2:b", "3:c"}, {}},
      {"simulationEchouee", "SIMULATION", false, {"1:a", "2:b", "3:c"}, {}},
      {"autresOctets",
       "SIMULATIONS",
       true,
       {"1:a", "2:b", "3:c"},
       "Le serveur a reçu des données dans un format inconnu"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Each case starts again from a new file with three names; otherwise the rename of the first
    // case would still be there for the second.
    QFile::remove(Chemin());
    QString texte;
    {
      TBaseTransEssai b(Chemin(), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
      IPtr<IGestionDonneesAnnexes> annexes(::Creer<TGestionDonneesAnnexesBase>(static_cast<INetBaseTrans*>(b.Base)));
      // Outside a served call there is nothing to pass on.
      EXPECT_TRUE(annexes->LireDonneesAnnexes().isEmpty());
      try {
        IPtr<IInterface> contexte = annexes->DebuterInvocation(c.Annexe);
        if (c.Annexe == "SIMULATION") {
          // While the simulation runs, the data read back are the very bytes that started it.
          EXPECT_EQ(annexes->LireDonneesAnnexes(), QByteArray("SIMULATION"));
        }
        b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
        // The success flag settles the fate of the transaction: in sansOctetsEchoue the rename is
        // made, then undone here, and the file still reads "1:a".
        annexes->TerminerInvocation(contexte.get(), c.Succes);
      } catch (const Exception& e) {
        texte = e.Message();
      }
      // Holds for the refused format as well: the exception must not leave a transaction behind.
      EXPECT_FALSE(b.Base->GetTransactionCourante());
    }
    EXPECT_EQ(Relire(), c.Fichier);
    EXPECT_EQ(texte, c.Exception);
  }
}

// Closing a base rolls back, and journals, what is still open.
TEST_F(TransactionsBase, FermetureAnnuleEtJournaliseLesTransactionsOuvertes) {
  TBaseTransEssai b(Chemin(), {QStringLiteral("a")});
  IPtr<ITransactionBase> externe = b.Base->DebuterTransaction(false);
  IPtr<ITransactionBase> interne = externe->DebuterSousTransaction();
  b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
  // Both handles are still held, so neither transaction can have ended by going out of scope; the
  // closing itself has to end them.
  b.Base->Fermer();
  EXPECT_FALSE(b.Base->GetTransactionCourante());
  // The names can still be read after the closing, and the rename is gone from memory too.
  EXPECT_EQ(b.Noms(), QStringList{"1:a"});
  // One entry for each of the two transactions left open.
  EXPECT_EQ(Journaux->Lignes.size(), 2);
  // A handle may outlive the closing of its base; committing through it then throws.
  EXPECT_THROW(externe->Commit(), Exception);
}

}  // namespace

// --- A second process, under a file-size limit or killed -----------------------------

namespace {

// The helper aide_base_trans.
class TAideBaseTrans : public TProcessusEssai {
 public:
  // Fixes the program to run and fails the test at once if it can't start, rather than later on a
  // missing line.
  void Demarrer(const QStringList& arguments) {
    EXPECT_TRUE(TProcessusEssai::Demarrer(QStringLiteral("aide_base_trans"), arguments));
  }
};

// One run of the helper, to its first line.
QString LigneAideTrans(const QStringList& arguments) {
  TAideBaseTrans aide;
  aide.Demarrer(arguments);
  return aide.LireLigne();
}

}  // namespace

TEST_F(TransactionsBase, EcritureEnEchecJournaliseeReessayeeUneFoisPuisArretDuServeur) {
  ASSERT_EQ(LigneAideTrans({QStringLiteral("creer"), Chemin()}), QStringLiteral("pret"));
  TAideBaseTrans aide;
  // The limit leaves 2000 bytes beyond the present size, so some writes succeed before one fails.
  aide.Demarrer({QStringLiteral("limite"), Chemin(), QString::number(Taille() + 2000)});
  QStringList lignes;
  // "(rien)" is what LireLigne gives when no line comes. It ends the loop if the helper dies
  // without a result; otherwise the result line, echec or reussi, ends it and is kept as the last
  // element.
  for (QString ligne = aide.LireLigne(); ligne != QStringLiteral("(rien)"); ligne = aide.LireLigne()) {
    lignes << ligne;
    if (ligne.startsWith(QStringLiteral("echec")) || ligne.startsWith(QStringLiteral("reussi"))) break;
  }
  // One entry for the write, one for the single retry after the reopening.
  ASSERT_EQ(lignes.size(), 3) << lignes.join(u'\n').toStdString();
  // Both failures must give the same category, priority and text, which shows that the retry met
  // the same error as the first write.
  for (int i : {0, 1}) {
    EXPECT_TRUE(
        lignes[i].startsWith(QStringLiteral("journal Base | ") + PrioriteJournal::Anomalie() + QStringLiteral(" | ")))
        << lignes[i].toStdString();
    EXPECT_TRUE(lignes[i].endsWith(QStringLiteral(" | Erreur écriture article mode client/serveur")));
  }
  // After the second failure the error changes nature: the caller is told that the server must
  // stop.
  EXPECT_EQ(lignes.last(), QStringLiteral("echec EExceptionArretServeurNecessaire | TentativeReconnexion en échec"));
  // The helper is stopped before another one opens the same file.
  aide.Arreter();
  // The file still opens, with the last name that was written whole.
  const QString verifie = LigneAideTrans({QStringLiteral("verifier"), Chemin()});
  // Only the prefix is checked, since the number of renames that fit under the limit is not fixed
  // here.
  EXPECT_TRUE(verifie.startsWith(QStringLiteral("nom "))) << verifie.toStdString();
}

// Killed at random moments while it renames in committed transactions: no
// acknowledged change is lost and the file always opens.
TEST_F(TransactionsBase, TueeEnPleinCommitNePerdRienDAcquitte) {
  // Created once for all the runs: each new helper has to open the file as the previous kill left
  // it.
  ASSERT_EQ(LigneAideTrans({QStringLiteral("creer"), Chemin()}), QStringLiteral("pret"));
  // The seed is fixed, so the number of acknowledgements awaited is the same at each execution;
  // the exact instant of the kill still varies with the timing of the processes.
  std::mt19937 alea(24);
  int64_t dernier = 0;
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    TAideBaseTrans aide;
    // Far more renames than the test will wait for, so the helper is still at work when it is
    // killed.
    aide.Demarrer({QStringLiteral("renommer"), Chemin(), QStringLiteral("100000")});
    // Between 1 and 40 acknowledgements.
    const int attendus = 1 + int(alea() % 40);
    QString ligne;
    // Only the last line matters. The helper goes on while these are read, so the file may already
    // be ahead of it.
    for (int i = 0; i < attendus; ++i) ligne = aide.LireLigne();
    aide.Tuer();
    // Without this check a missing line would convert to 0 and the comparison below would pass for
    // nothing.
    ASSERT_TRUE(ligne.startsWith(QStringLiteral("ack "))) << ligne.toStdString();
    const QString verifie = LigneAideTrans({QStringLiteral("verifier"), Chemin()});
    ASSERT_TRUE(verifie.startsWith(QStringLiteral("nom n"))) << verifie.toStdString();
    // The helper starts again at n1: what is on disk is at least the last acknowledged.
    EXPECT_GE(verifie.mid(5).toLongLong(), ligne.mid(4).toLongLong());
    dernier = verifie.mid(5).toLongLong();
  }
  // A text that is not a number converts to 0, so this shows that the last run really read one.
  EXPECT_GT(dernier, 0);
}

// A commit of many records dies at every stage of its append: the file
// opens again with none of them, or, once its first byte is written, all.
TEST_F(TransactionsBase, CommitDePlusieursEnregistrementsTueDansSonAjoutToutOuRien) {
  struct TCasCoupure {
    const char* Nom;
    qlonglong Coupure;
  };
  // Coupure is the point in the append where the helper dies. The case of -1 is the strictest: all
  // the data are there except the first byte, and the commit must still count as absent.
  const TCasCoupure cas[] = {{"avant tout octet", 0},
                             {"dans le premier enregistrement", 10},
                             {"au milieu", 2000},
                             {"tout sauf le premier octet", -1}};
  for (const TCasCoupure& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new file for each stage, holding the single group that the count below starts from.
    QFile::remove(Chemin());
    ASSERT_EQ(LigneAideTrans({QStringLiteral("creer"), Chemin()}), QStringLiteral("pret"));
    {
      TAideBaseTrans aide;
      // One lot of 200 creations, then the cut. The same command without the last argument,
      // further down, runs to its end.
      aide.Demarrer({QStringLiteral("lots"), Chemin(), QStringLiteral("1"), QStringLiteral("200"),
                     QString::number(c.Coupure)});
      // The helper dies before it can acknowledge the lot, so no line arrives.
      EXPECT_EQ(aide.LireLigne(), QStringLiteral("(rien)"));
    }
    // The group made by creer, and none of the 200.
    EXPECT_EQ(LigneAideTrans({QStringLiteral("compter"), Chemin()}), QStringLiteral("groupes 1"));
    // The torn tail is cut off: the next commit is read back behind the base.
    ASSERT_EQ(LigneAideTrans({QStringLiteral("lots"), Chemin(), QStringLiteral("1"), QStringLiteral("3")}),
              QStringLiteral("ack 1"));
    // 1 group at the start plus the 3 of the new lot; any part of the cut lot that survived would
    // make the count larger.
    EXPECT_EQ(LigneAideTrans({QStringLiteral("compter"), Chemin()}), QStringLiteral("groupes 4"));
  }
}

// Killed at random moments while it commits lots of 200 creations: every
// lot is on disk whole or not at all, and every acknowledged one is there.
TEST_F(TransactionsBase, LotsTuesEnPleinCommitEntiersOuAbsents) {
  ASSERT_EQ(LigneAideTrans({QStringLiteral("creer"), Chemin()}), QStringLiteral("pret"));
  constexpr int ParLot = 200;
  std::mt19937 alea(70);
  // The file made by creer already holds one group.
  int64_t groupes = 1;
  for (int run = 0; run < 8; ++run) {
    SCOPED_TRACE(run);
    TAideBaseTrans aide;
    aide.Demarrer({QStringLiteral("lots"), Chemin(), QStringLiteral("100000"), QString::number(ParLot)});
    // Between 1 and 4 lots, fewer than in the rename test since each lot is 200 creations.
    const int attendus = 1 + int(alea() % 4);
    QString ligne;
    for (int i = 0; i < attendus; ++i) ligne = aide.LireLigne();
    aide.Tuer();
    // As above, a missing line must fail here rather than count as zero lots.
    ASSERT_TRUE(ligne.startsWith(QStringLiteral("ack "))) << ligne.toStdString();
    const QString compte = LigneAideTrans({QStringLiteral("compter"), Chemin()});
    ASSERT_TRUE(compte.startsWith(QStringLiteral("groupes "))) << compte.toStdString();
    const int64_t maintenant = compte.mid(8).toLongLong();
    // Any remainder would be part of a lot. With 1 group before and 601 now, the difference of 600
    // is 3 whole lots.
    EXPECT_EQ((maintenant - groupes) % ParLot, 0) << maintenant;
    // If the last line read was "ack 2", at least 400 groups must have been added; the 600 of that
    // example pass, the third lot having been written without its line being read.
    EXPECT_GE(maintenant - groupes, int64_t(ParLot) * ligne.mid(4).toLongLong());
    // The next helper numbers its lots from 1 again, so its acknowledgements are compared with the
    // growth since this total.
    groupes = maintenant;
  }
}
