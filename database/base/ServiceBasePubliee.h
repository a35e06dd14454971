#pragma once
// The published-base service: a remote peer asks for the network identifier
// of the base that this program publishes. Open to every client kind (mask -1).
// TServiceBasePublieeBaseUtilisateurs answers it from the published network
// base that its source gives; without one it raises "Base publiée introuvable".

#include <functional>

#include "database/base/ListeNetBases.h"
#include "foundation/reflexion/InfosInterfaces.h"
#include "serialisation/invocation/AppelService.h"
#include "serialisation/invocation/ServiceInvocable.h"

struct IServiceBasePubliee : IInterface {
  static constexpr TGUID IID = "{988F0D37-21DE-4D17-BADE-3E2A30EE991B}"_guid;
  using Parent = IInterface;
  virtual TGUID IdentifiantReseauBasePubliee() = 0;
  static const TTypeInfo* InfoType();

 protected:
  ~IServiceBasePubliee() = default;
};

class TServiceBasePubliee : public TImplemente<TServiceInvocable, IServiceBasePubliee> {
 public:
  static constexpr const char* NomClasse = "TServiceBasePubliee";
  using TImplemente::TImplemente;
  // A proxy built from the interface's information, mask -1.
  void DeclarerProxy() override;
};

class TServiceBasePublieeBaseUtilisateurs : public TServiceBasePubliee {
 public:
  static constexpr const char* NomClasse = "TServiceBasePublieeBaseUtilisateurs";
  // `basePubliee` gives the published network base, or null.
  TServiceBasePublieeBaseUtilisateurs(TListeProxiesServicesInvocables* liste,
                                      std::function<TNetBaseListee*()> basePubliee);
  TGUID IdentifiantReseauBasePubliee() override;

 private:
  std::function<TNetBaseListee*()> FBasePubliee;
};

// The calling side, registered at start-up.
class TAppelantServiceBasePubliee : public TAppelantService<IServiceBasePubliee> {
 public:
  using TAppelantService::TAppelantService;
  TGUID IdentifiantReseauBasePubliee() override {
    return AppelDistant<&IServiceBasePubliee::IdentifiantReseauBasePubliee>();
  }
};

void EnregistrerServiceBasePubliee();
