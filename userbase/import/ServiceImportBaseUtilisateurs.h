#pragma once
// IServiceImportBaseUtilisateurs: takes over the groups and users of another
// user base, handed as a stream written by EcrireDansFlux of a user-base
// manager (a TBinaryFormatterWithSize with UTF-8 strings).
//
// RecupererDonnees reads the stream into a separate pair made by the
// registered manager (IGestionNetBaseUtilisateurs) and, in one transaction
// of the base:
// - groups, by name: a missing one is created when ACreer is set or when one
//   of its source assignments names a user whose login the base holds; an
//   existing one is updated with AMettreAJour, unless it is of kind GA_Admin;
// - users, by login: a missing one is created with ACreer; an existing one
//   is updated with AMettreAJour, unless it is the supervisor or the guest;
// - assignments: only those whose profile, group and user are all
//   translated (profiles: the single-profile numbers alone, so none here).
// An update replaces the article with the source record, except that the
// Palvex account is the base's account of the same identity (none when the
// base has no such account) and that a unique kind (a non-standard user
// kind, GA_Admin) is never given to a second article: the article keeps its
// own kind then. An item that fails is skipped and written to the event
// journal (not under "SIMULATION"); only a stream that cannot be read
// raises. The counts are those of the groups and users created and updated.
// The answer is always nil. Main thread only.

#include "serialisation/objets/Resultat.h"
#include "userbase/services/FluxSerialisable.h"
#include "userbase/services/ServicesBaseUtilisateurs.h"

struct IServiceImportBaseUtilisateurs : IInterface {
  static constexpr TGUID IID = "{03638431-D4AB-4983-9913-2CD19A3CC7D0}"_guid;
  using Parent = IInterface;
  virtual IPtr<IResultat> RecupererDonnees(TFluxSerialisable* AFluxBaseUtilisateurs, bool ACreer, bool AMettreAJour,
                                           uint32_t& ANbGroupesUtilisateursCrees,
                                           uint32_t& ANbGroupesUtilisateursModifies, uint32_t& ANbUtilisateursCrees,
                                           uint32_t& ANbUtilisateursModifies) = 0;
  static const TTypeInfo* InfoType();

 protected:
  ~IServiceImportBaseUtilisateurs() = default;
};

class TServiceImportBaseUtilisateurs : public TImplemente<TServiceBaseUtilisateurs, IServiceImportBaseUtilisateurs> {
 public:
  static constexpr const char* NomClasse = "TServiceImportBaseUtilisateurs";
  using TImplemente::TImplemente;
  void DeclarerProxy() override;
  IPtr<IResultat> RecupererDonnees(TFluxSerialisable* AFluxBaseUtilisateurs, bool ACreer, bool AMettreAJour,
                                   uint32_t& ANbGroupesUtilisateursCrees, uint32_t& ANbGroupesUtilisateursModifies,
                                   uint32_t& ANbUtilisateursCrees, uint32_t& ANbUtilisateursModifies) override;
};

// Registers the calling-side class of the interface (at start-up).
void EnregistrerAppelantServiceImportBaseUtilisateurs();
