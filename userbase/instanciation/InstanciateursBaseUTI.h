#pragma once
// The instantiators of the user base: the customisation that every network
// base of the user base receives (its formatter classes, its file object
// with the extension ".profils") and the step it runs each time the base
// prepares its tables, which makes it a base of the kind:
// - TInstanciateurBaseUTI: the kind of the bases (1: the controller's) and
//   whether their services are published;
// - TInstanciateurBaseUTIServeur: always publishes; the process's base
//   (number 0) gets a TProxiesServicesLocauxUTI on its base of tables as its
//   local service proxies and is published to interlocutor 8 of the
//   interlocutor registry (none registered: published without registry);
// - TInstanciateurBaseUTIKVControleur: the controller's: the product
//   "Korvane", release 0, no further names; then the server's step; then the
//   initial-article managers (supervisor and guest, the three groups).
// The manager (TGestionBaseUtilisateurs) makes the pair and hands it this
// customisation. A separate base (number other than 0: another file or a
// peer's base read aside) gets the version only: no services of its own, no
// initial articles, never published, so what is read into it is what was
// sent. Created auto-free. Main thread only.

#include "database/basereseau/PersonnalisationNetBase.h"

class TNetBaseUtilisateurs;

class TInstanciateurBaseUTI : public TPersonnalisationNetBase {
 public:
  TInstanciateurBaseUTI(int32_t genre, bool publie);

  int32_t Genre() const { return FGenre; }
  // The manager makes the pair: nothing is made here.
  IPtr<IBasePubliable> Instancier() override { return {}; }
  IPtr<IInterlocuteur> GetGestionProxies() override { return {}; }

  using TPersonnalisationNetBase::ApresInstanciation;
  void ApresInstanciation(TNetBase* base) override;

 protected:
  // `separee`: not the process's base.
  virtual void PersonnaliserBase(TNetBaseUtilisateurs& base, bool separee);

 private:
  int32_t FGenre;
};

class TInstanciateurBaseUTIServeur : public TInstanciateurBaseUTI {
 public:
  static constexpr int32_t InterlocuteurPublication = 8;
  explicit TInstanciateurBaseUTIServeur(int32_t genre) : TInstanciateurBaseUTI(genre, true) {}

  IPtr<IInterlocuteur> GetGestionProxies() override;

 protected:
  void PersonnaliserBase(TNetBaseUtilisateurs& base, bool separee) override;
};

class TInstanciateurBaseUTIKVControleur : public TInstanciateurBaseUTIServeur {
 public:
  explicit TInstanciateurBaseUTIKVControleur(int32_t genre) : TInstanciateurBaseUTIServeur(genre) {}

 protected:
  void PersonnaliserBase(TNetBaseUtilisateurs& base, bool separee) override;
};
