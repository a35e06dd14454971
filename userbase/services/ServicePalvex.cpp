/*
 * Keeps the account records behind IServicePalvex and describes that interface for remote calls. A
 * record starts as a creation request; a later report, made with the number Creer gave back, turns
 * it to normal with its GUID or to failed with the error text. The three operations go through
 * EnTransaction, so the steps of each commit or roll back together.
 */
#include "userbase/services/ServicePalvex.h"

#include "serialisation/invocation/AppelService.h"
#include "userbase/fichier/NetTablesBaseUtilisateurs.h"

const TTypeInfo* IServicePalvex::InfoType() {
  using I = IServicePalvex;
  constexpr auto sc = TConventionAppel::ccStdCall;
  // Built once, on the first call, so the returned pointer stays valid afterwards. Parameter order
  // follows the C++ signatures, and NumerosServicePalvex repeats the names, so a rename has to
  // touch both.
  static const TTypeInfo info =
      TDeclarationInterface<I>(QStringLiteral("IServicePalvex"))
          .Methode<&I::Creer>("Creer", sc, {{"AEmail", pfConst}, {"AMotDePasse", pfConst}, {"ANumeroCree", pfOut}})
          .Methode<&I::ModifierSurSuccesCreation>("ModifierSurSuccesCreation", sc,
                                                  {{"ANumeroPalvex", 0}, {"AGuid", pfConst}})
          .Methode<&I::ModifierSurEchecCreation>("ModifierSurEchecCreation", sc,
                                                 {{"ANumeroPalvex", 0}, {"AErreur", pfConst}})
          .Terminer();
  return &info;
}

namespace {

class TAppelantServicePalvex : public TAppelantService<IServicePalvex> {
 public:
  using I = IServicePalvex;
  using TAppelantService::TAppelantService;
  void Creer(const QString& e, const QString& m, uint32_t& cree) override { AppelDistant<&I::Creer>(e, m, cree); }
  void ModifierSurSuccesCreation(uint32_t n, const QString& g) override {
    AppelDistant<&I::ModifierSurSuccesCreation>(n, g);
  }
  void ModifierSurEchecCreation(uint32_t n, const QString& e) override {
    AppelDistant<&I::ModifierSurEchecCreation>(n, e);
  }
};

// The parameters that carry article numbers (identities on the wire).
constexpr TNumeroDeclare NumerosServicePalvex[] = {
    {"Creer", "ANumeroCree", NetTablesBaseUtilisateurs::Palvex},
    {"ModifierSurSuccesCreation", "ANumeroPalvex", NetTablesBaseUtilisateurs::Palvex},
    {"ModifierSurEchecCreation", "ANumeroPalvex", NetTablesBaseUtilisateurs::Palvex},
};

}  // namespace

void EnregistrerAppelantServicePalvex() {
  EnregistrerAppelantAvecNumeros<IServicePalvex, TAppelantServicePalvex, NumerosServicePalvex>();
}

void TServicePalvex::DeclarerProxy() {
  DeclarerProxyAvecNumeros(IServicePalvex::IID, IServicePalvex::InfoType(), NumerosServicePalvex, MasqueTousClients);
}

// Only the Palvex table is known here; another name yields null.
TXiClientServeur_* TServicePalvex::TableDesNumeros(const QString& nomTable) {
  return nomTable == QLatin1String(NetTablesBaseUtilisateurs::Palvex) ? FPalvex : nullptr;
}

template <class F>
void TServicePalvex::EnTransaction(F&& etapes) {
  // May be null, hence the tests below: the steps then run with no commit or rollback made here.
  IPtr<ITransactionBase> transaction = DebuterTransaction(false);
  try {
    etapes();
    // Inside the try, so a commit that throws also leads to Rollback, and the exception still
    // reaches the caller.
    if (transaction) transaction->Commit();
  } catch (...) {
    if (transaction) transaction->Rollback();
    throw;
  }
}

void TServicePalvex::Creer(const QString& AEmail, const QString& AMotDePasse, uint32_t& ANumeroCree) {
  // Zeroed first, so a throw before the record exists leaves 0 with the caller.
  ANumeroCree = 0;
  EnTransaction([&] {
    TypePalvex p = FPalvex->NouvelEnregistrement();
    p.Email = AEmail;
    p.MotDePasse.SetValeur(AMotDePasse);
    p.Etat = TypeEtatPalvex::EPX_DemandeCreation;
    ANumeroCree = FPalvex->Creer(p);
  });
}

void TServicePalvex::ModifierSurSuccesCreation(uint32_t ANumeroPalvex, const QString& AGuid) {
  EnTransaction([&] {
    VerifierModificationAutorisee(*FPalvex, ANumeroPalvex);
    TypePalvex p = FPalvex->Lire(ANumeroPalvex);
    p.Guid = AGuid;
    p.Etat = TypeEtatPalvex::EPX_Normal;
    FPalvex->ModifierVerifie(ANumeroPalvex, p);
  });
}

void TServicePalvex::ModifierSurEchecCreation(uint32_t ANumeroPalvex, const QString& AErreur) {
  EnTransaction([&] {
    VerifierModificationAutorisee(*FPalvex, ANumeroPalvex);
    TypePalvex p = FPalvex->Lire(ANumeroPalvex);
    // Only the details and the state change; the GUID keeps the value just read.
    p.Details = AErreur;
    p.Etat = TypeEtatPalvex::EPX_EchecCreation;
    FPalvex->ModifierVerifie(ANumeroPalvex, p);
  });
}
