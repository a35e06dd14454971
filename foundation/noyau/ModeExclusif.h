#pragma once
// The exclusive-mode query service. Nothing in this program registers it, so
// the raising getter raises and the Try form answers false; callers then
// treat the program as not in exclusive mode.

#include "foundation/noyau/Interface.h"

struct IConsultationEtatModeExclusif : IInterface {
  static constexpr TGUID IID = "{19A0488E-871A-4A51-95C1-8135CB9E4BCD}"_guid;
  using Parent = IInterface;
  virtual bool EstEnModeExclusifGeneral() = 0;
  virtual bool EstEnModeExclusifBase() = 0;

 protected:
  ~IConsultationEtatModeExclusif() = default;
};

// Raises Exception "Erreur interne : Extension "IConsultationEtatModeExclusif" non trouvée" when absent.
IPtr<IConsultationEtatModeExclusif> GetConsultationEtatModeExclusif();
[[nodiscard]] bool TryGetConsultationEtatModeExclusif(IPtr<IConsultationEtatModeExclusif>& service);
