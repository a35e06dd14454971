// Base transactions over a real base file: when commands reach the file,
// simulations, ends forgotten, the commit mode, the annex data of served
// calls, and the closing of a base with transactions still open.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "database/tests/BaseTransEssai.h"
#include "database/transactions/DonneesAnnexesBase.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "serialisation/application/ModeCommit.h"

namespace {

using namespace EssaiBaseTrans;

class TJournauxTransactions : public TImplemente<TObjetInterfacable, IJournauxEvenements> {
 public:
  TJournauxTransactions() : TImplemente(true) {}
  void Initialiser() override {}
  void Ecrire(const QString& categorie, const QString& priorite, const QString& texteCourt, const QString& detail,
              uint32_t) override {
    Lignes.append(QStringList{categorie, priorite, texteCourt, detail}.join(QStringLiteral(" | ")));
  }
  void AjouterCategorie(const QString&, const QString&, const QString&, bool, uint32_t, uint32_t) override {}
  void SetNiveauActivation(const QString&, uint32_t) override {}
  void SetActif(TypeGenreJournalEvenement, bool) override {}
  IPtr<IJournalEvenements> GetJournal(TypeGenreJournalEvenement) override { return {}; }
  QString GetNomFichier(TypeGenreJournalEvenement) override { return {}; }
  QFile* GetFlux(TypeGenreJournalEvenement) override { return nullptr; }
  void Afficher(TypeGenreJournalEvenement) override {}
  QStringList Lignes;
};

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
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IModeCommit::IID);
    Journaux = IPtr<TJournauxTransactions>(::Creer<TJournauxTransactions>());
    AjouterService<IJournauxEvenements>(Journaux.get());
  }
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IModeCommit::IID);
  }
  QString Chemin() const { return Dossier.filePath(QStringLiteral("groupes.base")); }
  int64_t Taille() const { return QFileInfo(Chemin()).size(); }
  QStringList Relire() const {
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
  const char* Nom;
  // Runs the scenario; `marque` records whether the file has grown so far.
  std::function<void(TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& marques)> Scenario;
  QList<bool> Marques;
  QStringList Memoire;
  QStringList Fichier;
  QString Exception;
};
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
    const int64_t depart = Taille();
    try {
      cas.Scenario(b, [&] { return Taille() > depart; }, marques);
    } catch (const Exception& e) {
      texte = e.Message();
    }
    EXPECT_FALSE(b.Base->GetTransactionCourante());
    memoire = b.Noms();
  }
  EXPECT_EQ(marques, cas.Marques);
  EXPECT_EQ(memoire, cas.Memoire);
  EXPECT_EQ(Relire(), cas.Fichier);
  EXPECT_EQ(texte, cas.Exception);
}

const QStringList DepartTrans{"1:a", "2:b", "3:c"};
const QStringList RenommeTrans{"1:x", "2:b", "3:c"};

INSTANTIATE_TEST_SUITE_P(
    Bords, TransactionsBaseCas,
    testing::Values(
        TCasTransaction{"ImbriqueesAuCommitExterieurSeulement",
                        [](TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& m) {
                          IPtr<ITransactionBase> externe = b.Base->DebuterTransaction(false);
                          IPtr<ITransactionBase> interne = externe->DebuterSousTransaction();
                          EXPECT_EQ(interne->Niveau(), 1);
                          b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
                          interne->Commit();
                          m << agrandi();
                          externe->Commit();
                          m << agrandi();
                        },
                        {false, true}, RenommeTrans, RenommeTrans, {}},
        TCasTransaction{"RollbackExterieurJetteLesCommandesInternes",
                        [](TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& m) {
                          IPtr<ITransactionBase> externe = b.Base->DebuterTransaction(false);
                          IPtr<ITransactionBase> interne = externe->DebuterSousTransaction();
                          b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
                          interne->Commit();
                          externe->Rollback();
                          m << agrandi();
                        },
                        {false}, DepartTrans, DepartTrans, {}},
        TCasTransaction{"HorsTransactionEcriteAussitot",
                        [](TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& m) {
                          b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
                          m << agrandi();
                        },
                        {true}, RenommeTrans, RenommeTrans, {}},
        TCasTransaction{"SimulationEtSesInternesNEcriventRien",
                        [](TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& m) {
                          IPtr<ITransactionBase> simulation = b.Base->DebuterTransaction(true);
                          EXPECT_TRUE(b.Base->EnModification());
                          IPtr<ITransactionBase> interne = simulation->DebuterSousTransaction();
                          EXPECT_TRUE(interne->EstSimulation());
                          b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
                          interne->Commit();
                          simulation->Rollback();
                          m << agrandi();
                          EXPECT_EQ(b.Base->NombreSimulations(), 0);
                        },
                        {false}, DepartTrans, DepartTrans, {}},
        TCasTransaction{"CommitExterieurAvecInterneOuvert",
                        [](TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& m) {
                          IPtr<ITransactionBase> externe = b.Base->DebuterTransaction(false);
                          b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
                          IPtr<ITransactionBase> interne = externe->DebuterSousTransaction();
                          b.Renommer(QStringLiteral("b"), QStringLiteral("y"));
                          try {
                            externe->Commit();
                          } catch (...) {
                            m << agrandi();
                            throw;
                          }
                        },
                        {false}, DepartTrans, DepartTrans, "GestionOubliFinTransaction"},
        TCasTransaction{"OublieeAnnuleeEnSortieDePortee",
                        [](TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& m) {
                          IPtr<ITransactionBase> externe = b.Base->DebuterTransaction(false);
                          {
                            IPtr<ITransactionBase> oubliee = externe->DebuterSousTransaction();
                            b.Renommer(QStringLiteral("b"), QStringLiteral("y"));
                          }
                          m << (b.Base->GetTransactionCourante().get() == externe.get());
                          b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
                          externe->Commit();
                          m << agrandi();
                        },
                        {true, true}, RenommeTrans, RenommeTrans, {}},
        TCasTransaction{"ModeCommitFauxNEnregistreRien",
                        [](TBaseTransEssai& b, const std::function<bool()>& agrandi, QList<bool>& m) {
                          AjouterService<IModeCommit>(::Creer<TModeCommitEssai>());
                          b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
                          m << agrandi();
                        },
                        {false}, RenommeTrans, DepartTrans, {}}));

// The annex data of a served call choose the transaction it runs in.
TEST_F(TransactionsBase, DonneesAnnexesDesAppelsServis) {
  struct Cas {
    const char* Nom;
    QByteArray Annexe;
    bool Succes;
    QStringList Fichier;
    QString Exception;
  };
  const Cas cas[] = {
      {"sansOctetsReussi", {}, true, {"1:x", "2:b", "3:c"}, {}},
      {"sansOctetsEchoue", {}, false, {"1:a", "2:b", "3:c"}, {}},
      {"simulationReussie", "SIMULATION", true, {"1:a", "2:b", "3:c"}, {}},
      {"simulationEchouee", "SIMULATION", false, {"1:a", "2:b", "3:c"}, {}},
      {"autresOctets", "SIMULATIONS", true, {"1:a", "2:b", "3:c"}, "Le serveur a reçu des données dans un format inconnu"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QFile::remove(Chemin());
    QString texte;
    {
      TBaseTransEssai b(Chemin(), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
      IPtr<IGestionDonneesAnnexes> annexes(::Creer<TGestionDonneesAnnexesBase>(static_cast<INetBaseTrans*>(b.Base)));
      EXPECT_TRUE(annexes->LireDonneesAnnexes().isEmpty());
      try {
        IPtr<IInterface> contexte = annexes->DebuterInvocation(c.Annexe);
        if (c.Annexe == "SIMULATION") {
          EXPECT_EQ(annexes->LireDonneesAnnexes(), QByteArray("SIMULATION"));
        }
        b.Renommer(QStringLiteral("a"), QStringLiteral("x"));
        annexes->TerminerInvocation(contexte.get(), c.Succes);
      } catch (const Exception& e) {
        texte = e.Message();
      }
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
  b.Base->Fermer();
  EXPECT_FALSE(b.Base->GetTransactionCourante());
  EXPECT_EQ(b.Noms(), QStringList{"1:a"});
  EXPECT_EQ(Journaux->Lignes.size(), 2);
  EXPECT_THROW(externe->Commit(), Exception);
}

}  // namespace
