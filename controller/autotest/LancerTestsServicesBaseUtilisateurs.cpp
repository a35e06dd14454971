/*
 * Runs the self-test suite on a private copy of the user base, in a modal window. The constructor
 * builds in dependency order: the base pair, the proxies, the initial articles, the data read back
 * through a memory buffer, the connected user, then the reference the tests use. Liberer takes
 * this down starting from the reference, and serves both the destructor and a failed construction.
 */
#include "controller/autotest/LancerTestsServicesBaseUtilisateurs.h"

#include <QBuffer>

#include "controller/autotest/FenetreTestsBrenmoor.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"
#include "userbase/fichier/NetTablesBaseUtilisateurs.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/instanciation/ArticlesInitiauxUTI.h"
#include "userbase/proxies/ProxiesServicesLocauxUTI.h"

namespace {

// The copy as the connected-user manager reaches its user table.
class TGestionCopieAutoTest : public TImplemente<TObjetInterfacable, IGestionBaseUtilisateurs> {
 public:
  explicit TGestionCopieAutoTest(TBaseXiUtilisateurs* base) : TImplemente(true), FBase(base) {}
  TBaseXiUtilisateurs* GetBaseXi() override { return FBase; }

 private:
  TBaseXiUtilisateurs* FBase;
};

}  // namespace

TCopieAutoTestServicesUTI::TCopieAutoTestServicesUTI(IGestionNetBaseUtilisateurs& base) {
  base.InstancierBase(FBase, FNetBase);
  try {
    // The copy's own proxies, and its initial articles found again (and
    // protected) when it is read.
    FProxies = std::make_unique<TProxiesServicesLocauxUTI>(FBase);
    TSetupBaseXi::SetListeProxies(*FBase, FProxies.get());
    DeclarerArticlesInitiauxBaseUtilisateurs(*FBase);
    QBuffer flux;
    flux.open(QIODevice::ReadWrite);
    base.EcrireDansFlux(&flux, false);
    TObjetPossede<TBinaryFormatterWithSize> formatter = LireBaseSepareeDepuisFlux(*FNetBase, flux);
    try {
      // An Exception from this step alone is absorbed; one from the steps around it reaches the
      // outer catch and ends the construction.
      FNetBase->NetProfils()->LireEtatProfils(formatter.get());
    } catch (const Exception&) {
      // The file is older than the live profiles (changed since it was
      // written): the copy keeps the file's profiles, without their run-time state.
    }
    IPtr<IGestionBaseUtilisateurs> gestion(::Creer<TGestionCopieAutoTest>(FBase));
    FConnecte = IPtr<IGestionUtilisateurConnecte>(::Creer<TGestionUtilisateurConnecte>(gestion.get()));
    FConnecte->SetSuperviseur();
    IPtr<IServiceUtilisateur> service = GetServiceUtilisateur(*FProxies);
    // The downcast is unchecked: it relies on the user service of these proxies being a
    // TServiceUtilisateur.
    static_cast<TServiceUtilisateur*>(service.get())->SetUtilisateurConnecte(FConnecte.get());
    FReference = std::make_unique<TBaseSousTestUTI>(FBase, FProxies.get());
  } catch (...) {
    // The destructor does not run when a constructor throws, so the owned raw pointers are freed
    // here before the exception goes on.
    Liberer();
    throw;
  }
}

TCopieAutoTestServicesUTI::~TCopieAutoTestServicesUTI() { Liberer(); }

void TCopieAutoTestServicesUTI::Liberer() {
  FReference.reset();
  FConnecte = nullptr;
  // Detaches the list from the base before the proxies it points to are destroyed. The null tests
  // let Liberer run on a half-built copy.
  if (FBase) TSetupBaseXi::SetListeProxies(*FBase, nullptr);
  FProxies.reset();
  if (FNetBase) {
    FNetBase->Decharger();
    FNetBase->Liberer();
    FNetBase = nullptr;
  }
  delete FBase;
  FBase = nullptr;
}

QString LancerTestsServicesBaseUtilisateurs(IGestionNetBaseUtilisateurs* base, QWidget* parent) {
  if (!base || !base->GetNetBase()) return QStringLiteral("Pas de base utilisateurs");
  std::unique_ptr<TCopieAutoTestServicesUTI> copie;
  try {
    copie = std::make_unique<TCopieAutoTestServicesUTI>(*base);
  } catch (const Exception& e) {
    return e.Message();
  }
  // Locals are destroyed in reverse order: the window, the suite, then the copy, so the base under
  // test outlives both of its users.
  TTestServicesBaseUtilisateurs suite;
  TGUITestRunnerBrenmoor fenetre(suite, parent);
  fenetre.exec();
  return {};
}
