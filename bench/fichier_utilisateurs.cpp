// The user-base file of 100,000 users, 100 groups, 10 profiles and 100,000
// assignments, written whole, then 1,000 renames appended as commands (100
// commits of 10): time per open through its manager (read back into the five
// tables, the commands replayed) and the peak resident memory of the first
// open (VmHWM, reset before it); beside it the start-up write
// (OuvrirBase(True) on a copy of that file). Reference: reading the same
// file's bytes in one go.

#include <QFile>
#include <QTemporaryDir>

#include "bench/MesuresBench.h"
#include "database/EnregistrementDatabase.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {

// Builds a large user-base file once, then times opening it, rewriting a copy of it at start-up,
// and reading its raw bytes. Every measure goes through one shared object that makes the files on
// first use, so any benchmark can be run alone. A manager is given its file name and its empty
// base here, and the caller then opens it and frees the base when done. The writing happens in a
// child process, which keeps its memory out of the peak read during the first open.
IPtr<IGestionNetBaseUtilisateurs> GestionFichierUTI(const QString& chemin) {
  IPtr<IGestionNetBaseUtilisateurs> g(
      ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
  g->SetNomFichier(chemin);
  g->CreerBase();
  return g;
}

// Owns the temporary folder, so both files last as long as this object. The paths have to be set
// before the writing starts, since the child works on its own copy of them.
struct TFichierUtilisateursBench {
  static constexpr int Renommages = 1000;
  QTemporaryDir Dossier;
  QString Chemin;
  QString CheminDemarrage;
  TFichierUtilisateursBench() {
    // Registered before the fork: the child inherits the registrations for writing, and this
    // process needs them itself to open the files.
    EnregistrerClassesSerialisation();
    DeclarerExceptionsNetBase();
    EnregistrerClassesDatabase();
    Chemin = Dossier.filePath(QStringLiteral("DudEruRA2012.profils"));
    CheminDemarrage = Dossier.filePath(QStringLiteral("Demarrage.profils"));
    // Returns once the child has ended, so the copy below takes a finished file, appended commands
    // included. The child leaves through _exit, which runs no destructor, and the folder is
    // therefore not removed under the parent.
    EcrireDansEnfantBench([this] { Ecrire(); });
    QFile::copy(Chemin, CheminDemarrage);
  }
  void Ecrire() {
    IPtr<IGestionNetBaseUtilisateurs> g = GestionFichierUTI(Chemin);
    if (!g->OuvrirBase(true)) return;
    TBaseXiUtilisateurs& b = *g->GetBaseXi();
    // Filled without commands, then written whole.
    g->GetNetBase()->SetMarqueModification(false);
    std::vector<uint32_t> groupes, profils;
    for (int i = 0; i < 100; ++i) {
      TypeGroupeUtilisateurs gr = b.Groupes().NouvelEnregistrement();
      gr.Nom = QStringLiteral("Groupe %1").arg(i);
      gr.Droits.assign(32, uint8_t(i));
      groupes.push_back(b.Groupes().Creer(gr));
    }
    for (int i = 0; i < 10; ++i) {
      TypeProfilServeur p = b.Profils().NouvelEnregistrement();
      p.Nom = QStringLiteral("Profil %1").arg(i);
      p.PortTcpEcoute = QString::number(4000 + i);
      profils.push_back(b.Profils().Creer(p));
    }
    for (int i = 0; i < 100000; ++i) {
      TypeUtilisateur u = b.Utilisateurs().NouvelEnregistrement();
      u.Nom = QStringLiteral("UTILISATEUR %1").arg(i);
      u.Prenom = QStringLiteral("Prénom");
      u.Email = QStringLiteral("utilisateur.%1@ecole.example.org").arg(i);
      u.LoginUtilisateur.SetValeur(QStringLiteral("u%1").arg(i));
      const uint32_t nu = b.Utilisateurs().Creer(u);
      TypeAffectationUtilisateur a = b.Affectations().NouvelEnregistrement();
      a.NumeroUtilisateur = nu;
      // User 12,345 gets groupes[45] and profils[5]. As 10 divides 100, all the users of a group
      // share one profile.
      a.NumeroGroupeUtilisateurs = groupes[size_t(i) % groupes.size()];
      a.NumeroProfilServeur = profils[size_t(i) % profils.size()];
      b.Affectations().Creer(a);
    }
    g->Enregistrer();
    // Switched back on only after the whole write, so that the renames below are the part recorded
    // as commands.
    g->GetNetBase()->SetMarqueModification(true);
    IPtr<ITransactionBase> transaction;
    for (int i = 0; i < Renommages; ++i) {
      // A transaction opens at i = 0, 10, 20... and commits at i = 9, 19, 29..., which makes 100
      // commits. Renommages has to stay a multiple of 10, or the last group would never reach its
      // commit.
      if (i % 10 == 0) transaction = b.DebuterTransaction(false);
      // Steps of 97 spread the renames over the file: idents 1, 98, 195... up to 1 + 999 * 97 =
      // 96,904, all different and within the 100,000 users.
      const uint32_t numero = b.Utilisateurs().NumeroParIdent(uint32_t(1 + i * 97));
      TypeUtilisateur u = b.Utilisateurs().Lire(numero);
      u.Nom = QStringLiteral("RENOMME %1").arg(i);
      b.Utilisateurs().ModifierVerifie(numero, u);
      if (i % 10 == 9) transaction->Commit();
    }
    // Drops the last reference to the transaction before the base it belongs to is freed.
    transaction = nullptr;
    g->LibererBase();
  }
};

TFichierUtilisateursBench& FichierUtilisateursBench() {
  // Built by the first benchmark that asks for it, outside its timed loop, then shared by the
  // others.
  static TFichierUtilisateursBench fichier;
  return fichier;
}

void BM_OuvrirFichierUtilisateurs(benchmark::State& etat) {
  TFichierUtilisateursBench& fichier = FichierUtilisateursBench();
  int64_t picKo = -1, avantKo = -1, apresKo = -1;
  for (auto _ : etat) {
    IPtr<IGestionNetBaseUtilisateurs> g = GestionFichierUTI(fichier.Chemin);
    // Only the first open is measured for memory: later ones can reuse heap that the process kept,
    // which would blur the difference. The -1 start value marks that no peak has been read yet.
    const bool premier = picKo < 0;
    if (premier) {
      RemettrePicResidentBench();
      avantKo = ValeurStatutProcessusBench("VmRSS:");
    }
    const bool ouvert = g->OuvrirBase(false);
    if (premier) {
      picKo = ValeurStatutProcessusBench("VmHWM:");
      apresKo = ValeurStatutProcessusBench("VmRSS:");
    }
    TBaseXiUtilisateurs* b = g->GetBaseXi();
    // The order matters: a failed open stops the test before b is used. The last rename, "RENOMME
    // 999" on ident 96,904, shows that the commands were replayed to the end and not just the
    // whole write read back.
    if (!ouvert || b->Utilisateurs().NombreArticles() != 100000 || b->Affectations().NombreArticles() != 100000 ||
        b->Utilisateurs()
                .Lire(b->Utilisateurs().NumeroParIdent(1 + 97 * (TFichierUtilisateursBench::Renommages - 1)))
                .Nom != QStringLiteral("RENOMME %1").arg(TFichierUtilisateursBench::Renommages - 1))
      etat.SkipWithError("base incomplète");
    etat.PauseTiming();
    // Freed with the clock stopped, so the figure covers the opening and its checks but not the
    // release.
    g->LibererBase();
    etat.ResumeTiming();
  }
  etat.counters["Mo_pic_resident"] = double(picKo) / 1024.0;
  // Resident before the open, and what the open base holds once read.
  etat.counters["Mo_avant"] = double(avantKo) / 1024.0;
  // This is the resident total after the open; the share of the base is what exceeds Mo_avant.
  // With 80 before and 300 after, the open added 220.
  etat.counters["Mo_base_ouverte"] = double(apresKo) / 1024.0;
  etat.counters["octets_fichier"] = double(QFile(fichier.Chemin).size());
}
BENCHMARK(BM_OuvrirFichierUtilisateurs)->Unit(benchmark::kMillisecond)->Iterations(3);

// The start-up: open and write the whole file at once.
void BM_DemarrageEcritureUtilisateurs(benchmark::State& etat) {
  // Works on the copy because this open writes: the other file must keep its appended commands for
  // the opening benchmark. From the second iteration on, the file read is the one left by the
  // iteration before.
  TFichierUtilisateursBench& fichier = FichierUtilisateursBench();
  for (auto _ : etat) {
    IPtr<IGestionNetBaseUtilisateurs> g = GestionFichierUTI(fichier.CheminDemarrage);
    if (!g->OuvrirBase(true)) etat.SkipWithError("écriture impossible");
    etat.PauseTiming();
    g->LibererBase();
    etat.ResumeTiming();
  }
}
BENCHMARK(BM_DemarrageEcritureUtilisateurs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReferenceLectureFichierUtilisateurs(benchmark::State& etat) {
  // Reads the file with the commands, the same one the opening benchmark uses, so the two times
  // can be compared directly.
  LireFichierReferenceBench(etat, FichierUtilisateursBench().Chemin);
}
BENCHMARK(BM_ReferenceLectureFichierUtilisateurs)->Unit(benchmark::kMillisecond);

}  // namespace
