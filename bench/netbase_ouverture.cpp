// Opening a network base of 100,000 users with 1,000 appended commands:
// time per open and the peak resident memory of the open (VmHWM, reset
// before it). Reference: reading the same file's bytes in one go.

#include <QFile>
#include <QTemporaryDir>

#include "bench/MesuresBench.h"
#include "database/tests/NetBaseEssai.h"

using namespace EssaiNetBase;

namespace {

// Writes one base file of 100,000 user records plus 1,000 add commands, then measures opening it
// against reading its raw bytes. The records live in a stock that the caller owns: the data class
// serialises from it, loads into it and appends to it when an add command is applied. The base
// class ties that data class to the file, and a shared fixture writes the file once for both
// benchmarks. A complete open leaves 101,000 users in the stock.
struct TUtilisateurBench {
  int32_t Numero = 0;
  int32_t Droits = 0;
  QString Nom;
  QString Courriel;
};

struct TStockUtilisateursBench {
  QList<TUtilisateurBench> Utilisateurs;
};

// Derives the whole record from its number, so the initial fill and the add commands build users
// the same way: number 100000 gets Droits 100000 % 7 = 5.
TUtilisateurBench UtilisateurBench(int32_t i) {
  return {i, i % 7, QStringLiteral("Utilisateur numéro %1 de l'école").arg(i),
          QStringLiteral("utilisateur.%1@ecole.example.org").arg(i)};
}

class TDonneeUtilisateursBench : public TSerialisableDerive<TDonneeUtilisateursBench, TCustomNetDonnee> {
 public:
  static constexpr const char* NomClasse = "TDonneeUtilisateursBench";
  using TSerialisableDerive::TSerialisableDerive;
  TDonneeUtilisateursBench(IInfosNetBase* base, TStockUtilisateursBench* stock)
      : TSerialisableDerive(base, QStringLiteral("UTILISATEURS"), QList<uint8_t>{2, 1}), FStock(stock) {}
  // An add command carries just a number, from which the record is rebuilt; a command of another
  // type leaves the stock unchanged.
  void AppliquerCommande(TCommandeModification* commande, IPtr<IResultat>& resultat) override {
    resultat = nullptr;
    if (auto* ajout = dynamic_cast<TCommandeAjout*>(commande))
      FStock->Utilisateurs.append(UtilisateurBench(ajout->Valeur));
  }

 protected:
  void SerialiserEntete(IFormatter* f, IPtr<IResultat>&) override {
    f->EcrireInteger(int32_t(FStock->Utilisateurs.size()));
  }
  // The field order here must stay the same as in DeserialiserDonnees, which reads the values back
  // one by one.
  void SerialiserDonnees(IFormatter* f, IPtr<IResultat>&) override {
    for (const TUtilisateurBench& u : FStock->Utilisateurs) {
      f->EcrireInteger(u.Numero);
      f->EcrireInteger(u.Droits);
      f->EcrireString(u.Nom);
      f->EcrireString(u.Courriel);
    }
  }
  void DeserialiserEntete(IFormatter* f, IPtr<IResultat>&) override {
    ExigerLu(f->LireInteger(FNombre));
    // Checks the count before DeserialiserDonnees reserves memory for it, counting at least 16
    // bytes per user: 100,000 users need 1,600,000 bytes left in the stream. The 64-bit product
    // cannot overflow for an int32_t count.
    if (FNombre < 0 || int64_t(FNombre) * 16 > LimitesFlux::OctetsRestants(f->GetFlux()))
      throw EReadError(QStringLiteral("Fichier invalide"));
  }
  void DeserialiserDonnees(IFormatter* f, IPtr<IResultat>&) override {
    // Loading replaces the stock's content, and relies on FNombre having been set by
    // DeserialiserEntete.
    FStock->Utilisateurs.clear();
    FStock->Utilisateurs.reserve(FNombre);
    for (int32_t i = 0; i < FNombre; ++i) {
      TUtilisateurBench u;
      ExigerLu(f->LireInteger(u.Numero));
      ExigerLu(f->LireInteger(u.Droits));
      ExigerLu(f->LireString(u.Nom));
      ExigerLu(f->LireString(u.Courriel));
      FStock->Utilisateurs.append(std::move(u));
    }
  }

 private:
  TStockUtilisateursBench* FStock = nullptr;
  int32_t FNombre = 0;
};

class TNetBaseUtilisateursBench : public TNetBase {
 public:
  TNetBaseUtilisateursBench(TStockUtilisateursBench* stock, IPersonnalisationNetBase* personnalisation)
      : TNetBase(1, nullptr, 0, personnalisation, nullptr), Stock(stock) {}
  TypeVersion GetVersionCourante() override { return TypeVersion({2, 1, 0, 4}, QStringLiteral("Bench")); }
  // Not owned: the stock must outlive the base, so callers declare it first.
  TStockUtilisateursBench* Stock;

 protected:
  void CreerNetDonnees() override {
    AjouterNetDonnee(::Creer<TDonneeUtilisateursBench>(static_cast<IInfosNetBase*>(this), Stock));
  }
  int ControlerVersionFichier(IListeNetFormatterClass* liste, int32_t retourSonde, const TClasseNetFormatter* classe,
                              const TypeVersion& version, uint8_t code, QString& erreur) override {
    // Keeps the inherited answer, except that 0 becomes 1 when retourSonde is 1.
    const int reponse = TNetBase::ControlerVersionFichier(liste, retourSonde, classe, version, code, erreur);
    return reponse == 0 && retourSonde == 1 ? 1 : reponse;
  }
};

struct TFichierBench {
  QTemporaryDir Dossier;
  QString Chemin;
  TFichierBench() {
    EnregistrerEssaiNetBase();
    {
      // The lock covers the declaration alone and is released before the file is written.
      TVerrouMetaInfo verrou;
      TDonneeUtilisateursBench::DeclarerMetaInfoClasse();
    }
    Chemin = Dossier.filePath(QStringLiteral("Utilisateurs.base"));
    EcrireDansEnfantBench([this] { Ecrire(); });
  }
  void Ecrire() {
    TStockUtilisateursBench stock;
    IPtr<IPersonnalisationNetBase> personnalisation(::Creer<TPersonnalisationEssai>());
    TObjetPossede<TNetBaseUtilisateursBench> base =
        CreerPossede<TNetBaseUtilisateursBench>(&stock, personnalisation.get());
    IPtr<IResultat> erreur;
    base->CreerNouvelleBase(
        Chemin, {},
        [&](TNetBase*) {
          for (int32_t i = 0; i < 100000; ++i) stock.Utilisateurs.append(UtilisateurBench(i));
        },
        nullptr, 0, 0, nullptr, erreur);
    auto* donnee = dynamic_cast<INetDonneeCommandes*>(base->GetNetTableParNum(0));
    for (int32_t lot = 0; lot < 10; ++lot) {
      QList<TCommandeModification*> commandes;
      // Numbers continue after the initial 0 to 99999: the first batch starts at 100000 and the
      // last ends at 100000 + 9 * 100 + 99 = 100999.
      for (int32_t i = 0; i < 100; ++i) commandes.append(::Creer<TCommandeAjout>(donnee, 100000 + lot * 100 + i));
      base->GetFichier()->EcrireCommandes(commandes, erreur);
      // The caller still holds its references after the write and gives them up here.
      for (auto* c : commandes) c->Liberer();
    }
    base->FermerAvecParametres(false, 0, 0, nullptr);
  }
};

TFichierBench& FichierBench() {
  // Built on the first call, so whichever benchmark runs first writes the file; the temporary
  // folder lasts until the program exits.
  static TFichierBench fichier;
  return fichier;
}

void BM_OuvrirBaseUtilisateurs(benchmark::State& etat) {
  TFichierBench& fichier = FichierBench();
  IPtr<IPersonnalisationNetBase> personnalisation(::Creer<TPersonnalisationEssai>());
  int64_t picKo = -1;
  int64_t avantKo = -1;
  for (auto _ : etat) {
    TStockUtilisateursBench stock;
    TObjetPossede<TNetBaseUtilisateursBench> base =
        CreerPossede<TNetBaseUtilisateursBench>(&stock, personnalisation.get());
    // The first open's figures: the later ones reuse the memory the first gave back.
    if (avantKo < 0) avantKo = ValeurStatutProcessusBench("VmRSS:");
    // Reset after the base object is built and just before the open, so that the peak read
    // afterwards covers the open.
    RemettrePicResidentBench();
    IPtr<IResultat> erreur;
    base->Ouvrir(fichier.Chemin, {}, nullptr, 0, 0, nullptr, erreur);
    if (picKo < 0) picKo = ValeurStatutProcessusBench("VmHWM:");
    // 100,000 users from the data plus 10 batches of 100 commands; any other size means that the
    // open did not restore everything.
    if (stock.Utilisateurs.size() != 101000) etat.SkipWithError("base incomplète");
    // Closing and destroying the base stay out of the measured time.
    etat.PauseTiming();
    base->FermerAvecParametres(false, 0, 0, nullptr);
    base.reset();
    etat.ResumeTiming();
  }
  // The kernel gives these figures in kB, hence the division by 1024.
  etat.counters["Mo_pic_resident"] = double(picKo) / 1024.0;
  etat.counters["Mo_avant_ouverture"] = double(avantKo) / 1024.0;
  etat.counters["octets_fichier"] = double(QFile(fichier.Chemin).size());
}
BENCHMARK(BM_OuvrirBaseUtilisateurs)->Unit(benchmark::kMillisecond)->Iterations(5);

// The argument is evaluated before the call, so a first write of the file happens outside the
// measured loop.
void BM_ReferenceLectureOctets(benchmark::State& etat) { LireFichierReferenceBench(etat, FichierBench().Chemin); }
BENCHMARK(BM_ReferenceLectureOctets)->Unit(benchmark::kMillisecond);

}  // namespace
