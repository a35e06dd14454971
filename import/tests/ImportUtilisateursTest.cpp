/*
 * Runs user imports from in-memory text or a file into a database made for the test, then checks
 * the stored users, the reported lines, the final report and the number of syncs. Up to the last
 * two, the tests go through the fixture's Importer, which builds a text source and a column
 * mapping, launches the run and fills Signalements. The same import object serves the successive
 * calls of a test, so a setting such as the lot size stays until changed. The last two tests go
 * round Importer: one drives the preview, the other looks at the field tree and the saved mapping
 * without a database.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include "database/tests/AppelsFichierDefaillants.h"
#include "database/transactions/TransactionsBase.h"
#include "import/simulation/ImportSimulation.h"
#include "import/sources/SourcesTexte.h"
#include "import/tests/EssaisImport.h"
#include "import/utilisateurs/ImportUtilisateurs.h"
#include "serialisation/options/Proprietes.h"
#include "userbase/tests/BaseInitialeEssai.h"

namespace {

// The columns of the test files, in order.
const QStringList ColonnesUtilisateurs = {"Login", "Nom", "Prenom", "CAS", "NewCAS", "Civ", "Pwd", "Mail"};

class ImportUtilisateursTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }

  // Members are built in this order and destroyed in reverse, so the base exists before the view
  // is created and outlives it.
  TBaseInitialeEssai Base{true};
  std::unique_ptr<TViewImportBaseUtilisateurs> Vue = TViewImportExportBase::Creer<TViewImportBaseUtilisateurs>();
  // The cast is unchecked: it holds because the constructor makes table 0, the users, the active
  // one.
  TImportUtilisateurs& Import() { return *static_cast<TImportUtilisateurs*>(Vue->Table()); }
  // The reports of the last run as "code:line", lines counted from 1: "32:2" is code 32 on the
  // second line. Importer clears the list before a run.
  QStringList Signalements;

  ImportUtilisateursTest() { Vue->SetTableActive(0); }

  // Imports the lines (";" between the columns above, no header); the number accepted.
  int32_t Importer(const QStringList& lignes, bool simulation = false) {
    QBuffer flux;
    // QBuffer refuses setData once it is open, so the bytes go in first.
    flux.setData(Octets(lignes));
    flux.open(QIODevice::ReadOnly);
    return Importer(flux, simulation);
  }
  // The UTF-8 byte order mark comes first, and the last line has no line break after it.
  static QByteArray Octets(const QStringList& lignes) { return lignes.join("\r\n").toUtf8().prepend("\xEF\xBB\xBF"); }
  int32_t Importer(QIODevice& flux, bool simulation) {
    TSourceImportTxt source(flux, u';', 0, nullptr);
    std::unique_ptr<TCorrespondanceImport> colonnes;
    source.InitialiserCorrespondance(colonnes);  // names the columns "1", "2"...
    TCorrespondanceImport correspondance(true);
    // The mapping made by the source is dropped and this one is used. Its keys must match the
    // names the source gives its columns, which start at 1: Login goes under "1", Mail under "8".
    for (qsizetype i = 0; i < ColonnesUtilisateurs.size(); ++i)
      correspondance.Associer(QString::number(i + 1), static_cast<TImport&>(Import()).GetChampParPath(
                                                          Import().GetPathChampParNomRef(ColonnesUtilisateurs[i])));
    Signalements.clear();
    // The flag stays on the import object, so it is put back after the run. A run that throws
    // skips that reset, but the next call sets the flag again before launching.
    Import().SetEnSimulation(simulation);
    // The lambda holds the fixture's address, so the handler must not be used after the test ends.
    const auto handler = Import().HandlerComptage(
        [this](TypeCodeValidationImportExport code, TObjetImportExport*, EExceptionImportExport*, int32_t tuple,
               const TStringDynArray&) { Signalements << QStringLiteral("%1:%2").arg(code).arg(tuple); });
    const int32_t acceptes = Import().LancerImport(source, correspondance, handler);
    Import().SetEnSimulation(false);
    return acceptes;
  }
  TypeUtilisateur Lire(const QString& login) { return Base.LireParLogin(login); }
  // Counts the entries of the login index, which include the users the base starts with. Tests
  // therefore compare with a count taken beforehand, not with an absolute number.
  int32_t NombreUtilisateurs() { return Base.Base->Utilisateurs().IndexLogin()->GetNbArticles(); }
};

TEST_F(ImportUtilisateursTest, CreationPuisReimportSansModification) {
  const QStringList fichier = {"dupont;Dupont;Jean;;;;secret;jean.dupont@ecole.fr",
                               "martin;Martin;;;;Mme;;", "durand;Durand;Luc;;;;;"};
  const int32_t avant = NombreUtilisateurs();
  EXPECT_EQ(Importer(fichier), 3);
  EXPECT_EQ(NombreUtilisateurs(), avant + 3);
  const TypeUtilisateur jean = Lire("dupont");
  EXPECT_EQ(jean.Nom, "Dupont");
  EXPECT_EQ(jean.Prenom, "Jean");
  EXPECT_EQ(jean.Civilite, "");
  EXPECT_EQ(jean.GenreUtilisateur, TypeGenreUtilisateur::GU_Standard);
  EXPECT_FALSE(jean.AdminPotentiel);
  EXPECT_EQ(jean.MotDePasse.GetValeur(), "");  // nobody logged in: the service keeps it
  EXPECT_EQ(jean.Email, "jean.dupont@ecole.fr");
  EXPECT_EQ(Lire("martin").Civilite, "Mme");
  EXPECT_EQ(Import().RecupererRapportFinal(), "\r\n- 3 utilisateurs ont été ajoutés");
  // The same file again: nobody modified (the password compared upper-cased).
  EXPECT_EQ(Importer(fichier), 3);
  // The number accepted counts lines taken, not users created: the second run also returns 3 while
  // the base stays at avant + 3.
  EXPECT_EQ(NombreUtilisateurs(), avant + 3);
  EXPECT_EQ(Import().RecupererRapportFinal(), "Aucune nouvelle donnée n'a été importée");
}

TEST_F(ImportUtilisateursTest, IdentifiantsCAS) {
  Importer({"roux;Roux;Anne;CAS-1;;;;", "blanc;Blanc;Paul;;;;;"});
  // A CAS of a user of another name: the name and login decide, a new user,
  // whose CAS is refused because Roux holds it.
  Importer({"noir;Noir;Eva;CAS-1;;;;"});
  EXPECT_EQ(Lire("noir").Nom, "Noir");
  EXPECT_EQ(Lire("noir").IdentifiantCAS, "");
  // The refused CAS does not cancel the creation: the report counts the added user and gives the
  // error in a section of its own.
  EXPECT_EQ(Import().RecupererRapportFinal(),
            "\r\n- Un utilisateur a été ajouté\r\n\r\nAutre donnée créée ou modifiée\r\n\r\n- Une erreur pendant la "
            "création : Id CAS existe déjà");
  // A CAS alone matching nobody: not processed.
  EXPECT_EQ(Importer({";;;CAS-9;;;;"}), 0);
  EXPECT_EQ(Signalements, QStringList({"32:1"}));
  EXPECT_EQ(Import().NbLigneIgnoree(), 1);
  // "CAS" never replaces a stored one; "NewCAS" does. A found user keeps its name and login.
  Importer({";ROUX;;CAS-1;;;;", "blanc;Blanc;Paul;CAS-2;;;;"});
  // Blanc had no CAS yet, so the "CAS" column could fill it with CAS-2. The next run brings CAS-3
  // in the same column and leaves CAS-2 in place.
  EXPECT_EQ(Lire("blanc").IdentifiantCAS, "CAS-2");
  Importer({"blanc;Blanc;Paul;CAS-3;;;;"});
  EXPECT_EQ(Lire("blanc").IdentifiantCAS, "CAS-2");
  Importer({"autre;Blanc;Paul;;CAS-4;;;"});
  // The login "autre" belongs to nobody, so the name and first name lead to Blanc, who takes CAS-4
  // from the "NewCAS" column. No second user is created, and the stored login is not replaced.
  EXPECT_EQ(Lire("blanc").IdentifiantCAS, "CAS-4");
  EXPECT_EQ(Lire("blanc").Nom, "Blanc");
  EXPECT_EQ(Base.ParLogin("autre"), 0u);
  EXPECT_EQ(Import().RecupererRapportFinal(), "\r\n- Un utilisateur a été modifié");
}

TEST_F(ImportUtilisateursTest, NomsLoginsEtUtilisateursProteges) {
  Importer({"leroy1;Leroy;Marc;;;;;", "petit;Petit;Zoé;;;;;"});
  // A name without first name: the one user of that name.
  Importer({"x;Petit;;;;Mlle;;"});
  // Login "x" is unknown and Petit is unique, so the line updates the existing user instead of
  // creating one.
  EXPECT_EQ(Lire("petit").Civilite, "Mlle");
  EXPECT_EQ(Base.ParLogin("x"), 0u);
  // Two users of that name: the line is refused.
  Importer({"leroy2;Leroy;Julie;;;;;"});
  EXPECT_EQ(Importer({"y;Leroy;;;;M.;;"}), 0);
  // Neither Leroy may be touched by the refused line; "M." would show here had the first match
  // been taken.
  EXPECT_EQ(Lire("leroy1").Civilite, "");
  // The supervisor and the guest are never the line's user: refused, the run goes on.
  const TypeUtilisateur superviseur = Lire("SPR");
  EXPECT_EQ(Importer({"SPR;Intrus;;;;Dr;;", "INV;Intrus;;;;Dr;;", "suivant;Suivant;;;;;;"}), 1);
  // Only the two protected lines are reported. The third is the one accepted, which shows that a
  // refusal does not stop the run.
  EXPECT_EQ(Signalements, QStringList({"32:1", "32:2"}));
  EXPECT_EQ(Lire("SPR").Civilite, superviseur.Civilite);
  EXPECT_EQ(Lire("SPR").Nom, superviseur.Nom);
  EXPECT_NE(Base.ParLogin("suivant"), 0u);
  EXPECT_EQ(Import().RecupererRapportFinal(), "\r\n- Un utilisateur a été ajouté\r\n\r\n2 lignes ont été ignorées");
}

TEST_F(ImportUtilisateursTest, LoginOuMotDePasseTropLongRefuse) {
  // One character over the 32 allowed for a login. The second line has a valid login and a
  // 13-character password, and is refused whole: no user is created without the password.
  const QString long33(33, u'a');
  EXPECT_EQ(Importer({long33 + ";Long;;;;;;", "court;Court;;;;;1234567890123;"}), 0);
  EXPECT_EQ(Signalements, QStringList({"32:1", "32:2"}));
  EXPECT_EQ(Base.ParLogin("court"), 0u);
}

// Counts the lasting commits of a base (a simulation's own commit aside).
class TCompteurCommits {
 public:
  // The event manager keeps the address of this object, so the destructor must take the
  // subscription back. The base must outlive the counter, which reaches the manager through a
  // plain pointer.
  explicit TCompteurCommits(TBaseXi& base) : FEvenements(base.Controleur()->GetGestionnaireEvenements()) {
    FEvenements->Event<TEvenementTransaction>().Add(this, &TCompteurCommits::Sur);
  }
  ~TCompteurCommits() { FEvenements->Event<TEvenementTransaction>().Remove(this, &TCompteurCommits::Sur); }
  int Nombre = 0;

 private:
  // The handler is told of other transaction events too; only a commit outside a simulation is
  // counted.
  void Sur(ITransactionBase* transaction, TypeEvenementTransaction evenement) {
    if (evenement == TypeEvenementTransaction::evtTransactionCommit && !transaction->EstSimulation()) ++Nombre;
  }
  TMulticastEventsManager* FEvenements;
};

TEST_F(ImportUtilisateursTest, UneSimulationNeChangeRien) {
  QStringList lignes;
  for (int i = 0; i < 10000; ++i) lignes << QStringLiteral("login%1;Nom%1;Prénom;CAS%1;;M.;pwd;a@b.fr").arg(i);
  // A real file rather than a buffer, so that the test can also check that the import leaves its
  // source unchanged.
  QFile csv(Base.Dossier.filePath(QStringLiteral("utilisateurs.csv")));
  ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
  csv.write(Octets(lignes));
  csv.close();
  // The bytes of the base's file are compared after the simulation, which catches a write that
  // leaves the number of users the same.
  const QByteArray avant = Base.OctetsFichier();
  const int32_t nombre = NombreUtilisateurs();
  TCompteurCommits commits(*Base.Base);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  EXPECT_EQ(Importer(csv, true), 10000);
  csv.close();
  EXPECT_EQ(commits.Nombre, 0);
  EXPECT_EQ(NombreUtilisateurs(), nombre);
  EXPECT_EQ(Base.OctetsFichier(), avant);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  EXPECT_EQ(csv.readAll(), Octets(lignes));
  EXPECT_EQ(Import().RecupererRapportFinal(), "Aucune nouvelle donnée n'a été importée");
  // The real run commits and creates them.
  EXPECT_EQ(Importer(lignes.mid(0, 3)), 3);
  // Shows that the counter does hear commits; without this, the zero after the simulation could
  // come from a subscription that never fires.
  EXPECT_GT(commits.Nombre, 0);
  EXPECT_EQ(NombreUtilisateurs(), nombre + 3);
}

// A real run syncs once per lot of lines; a lot whose commit fails is rolled
// back whole and ends the run, the lots before it staying.
TEST_F(ImportUtilisateursTest, UneSynchronisationParLot) {
  const auto lignes = [](const QString& prefixe) {
    QStringList l;
    for (int i = 0; i < 10; ++i) l << QStringLiteral("%1%2;%1-%2;;;;M.;pwd%2;l%2@ecole.fr").arg(prefixe).arg(i);
    return l;
  };
  Import().SetLignesParLot(4);
  const int32_t avant = NombreUtilisateurs();
  {
    TAppelsFichierDefaillants appels;
    EXPECT_EQ(Importer(lignes("lot")), 10);
    // Ten lines in lots of 4 make lots of 4, 4 and 2, hence 3 syncs: the short last lot has its
    // own.
    EXPECT_EQ(appels.Appels(TAppelsFichierDefaillants::TypeAppel::Synchronisation), 3);
  }
  EXPECT_EQ(NombreUtilisateurs(), avant + 10);
  EXPECT_EQ(Lire("lot9").Email, "l9@ecole.fr");

  {
    TAppelsFichierDefaillants appels;
    // Every sync from the second lot's on, the retries included.
    appels.Echouer(TAppelsFichierDefaillants::TypeAppel::Synchronisation, 2);
    EXPECT_THROW(Importer(lignes("bis")), Exception);
  }
  // The 10 users of the first run plus the 4 of the first "bis" lot, bis0 to bis3, whose sync
  // succeeded.
  EXPECT_EQ(NombreUtilisateurs(), avant + 14);
  EXPECT_EQ(Lire("bis3").Email, "l3@ecole.fr");
  // bis4 and bis7 are the ends of the second lot, whose sync failed: the rollback must remove the
  // whole lot, not just its last line.
  EXPECT_EQ(Base.ParLogin("bis4"), 0u);
  EXPECT_EQ(Base.ParLogin("bis7"), 0u);
}

TEST_F(ImportUtilisateursTest, ApercuDUnLoginTropLong) {
  TViewImportSimulation vue(TypeSourceImport::tsiTexteAvecSeparateur);
  TProprietes general;
  // The separator is stored as the integer code of its character.
  general.Ajouter("SEPARATEUR", int32_t(';'));
  general.Ajouter("AVECENTETE", false);
  vue.LireOptions(general);
  vue.SetViewTable(Vue->ViewTable());
  QBuffer flux;
  flux.setData(QString(40, u'b').toUtf8() + ";Long\r\nok;Bon\r\n");
  flux.open(QIODevice::ReadOnly);
  vue.SetFichier(&flux, "u.csv");
  auto source = vue.InitSourceImport(true);
  std::unique_ptr<TCorrespondanceImport> correspondance;
  source->InitialiserCorrespondance(correspondance);
  // Full paths here: the login and the name sit under IDetNOM, itself under CASouNOM.
  correspondance->Associer("1", Import().GetChampParPath("CASouNOM~IDetNOM~Login"));
  correspondance->Associer("2", Import().GetChampParPath("CASouNOM~IDetNOM~Nom"));
  const int32_t nombre = NombreUtilisateurs();
  vue.LancerSimulation(Import(), *correspondance, *source);
  QString valeur, message;
  TypeSolutionErreurImportation solution;
  // The question is about column "2", the name, although the fault is in the login of column "1":
  // the message concerns the whole line, so it is found there too.
  vue.GetInfosChamp("2", 1, valeur, solution, &message);
  EXPECT_EQ(solution, TypeSolutionErreurImportation::SEI_PasDeSolution);
  EXPECT_EQ(message, "L'identifiant de connexion \"" + QString(40, u'b') +
                         "\" a plus de 32 caractères : la ligne ne sera pas importée");
  vue.GetInfosChamp("2", 2, valeur, solution, &message);
  EXPECT_EQ(solution, TypeSolutionErreurImportation::SEI_OK);
  EXPECT_EQ(NombreUtilisateurs(), nombre);
}

TEST(VueUtilisateursTest, ColonnesEtArbreDesChamps) {
  auto vue = TViewImportExportBase::Creer<TViewImportBaseUtilisateurs>();
  vue->SetTableActive(0);
  EXPECT_EQ(vue->GetNomRefTableCourante(), "Users");
  // Nine top-level fields give eleven columns, because CASouNOM counts through its leaves CAS,
  // Login and Nom: 8 + 3 = 11.
  EXPECT_EQ(vue->ViewTable()->GetNombreChamps(), 11);
  EXPECT_EQ(vue->ViewTable()->GetNomChampParPosition(2), "CASouNOM~IDetNOM~Nom");
  EXPECT_EQ(vue->ViewTable()->GetLibelleChampParNom("CASouNOM~IDetNOM~Login", false), "Identifiant de connexion");
  const TImportExport* table = vue->Table();
  QStringList noms;
  for (int32_t i = 0; i < table->GetNbChamps(); ++i) noms << table->GetChamp(i)->Nom();
  EXPECT_EQ(noms, QStringList({"CASouNOM", "IDLDAP", "Civ", "Prenom", "NewCAS", "Pwd", "Mail", "Fixe", "Port"}));
  // The group is required but no direct child is, since either CAS or IDetNOM can identify the
  // user. Within IDetNOM, at least one direct child is required.
  EXPECT_TRUE(table->GetChamp(0)->EstObligatoire());
  EXPECT_FALSE(table->GetChamp(0)->AUnFilsDirectObligatoire());
  EXPECT_TRUE(table->GetChampParPath("CASouNOM~IDetNOM")->AUnFilsDirectObligatoire());
  // The mapping alone, without "DernierFichier".
  TCorrespondanceImport correspondance(true);
  correspondance.Associer("1", static_cast<const TImport*>(table)->GetChampParPath("CASouNOM~CAS"));
  TProprietes format;
  vue->EcrireOptions(format, &correspondance);
  EXPECT_EQ(format.GetProprietes("Users")->NbProprietes(), 1);
  // The saved value is the field's own name, "CAS", not its path "CASouNOM~CAS". Reading must find
  // the field in the tree again from that name alone.
  EXPECT_EQ(format.Get("Users.1", ""), "CAS");
  TCorrespondanceImport relue(true);
  vue->LireOptions(format, &relue);
  EXPECT_EQ(relue.GetAssocie("1"), correspondance.GetAssocie("1"));
}

}  // namespace
