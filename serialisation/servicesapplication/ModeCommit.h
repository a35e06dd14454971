#pragma once
// The commit mode that the base transactions consult, and its default form.

#include "foundation/noyau/ObjetInterfacable.h"

struct IModeCommit : IInterface {
  static constexpr TGUID IID = "{1AA6C10B-46CB-48C3-9999-09DF1B9ED3DB}"_guid;
  using Parent = IInterface;
  virtual bool GetModeCommit() = 0;

 protected:
  ~IModeCommit() = default;
};

// The default mode: answers false. Auto-free.
class TModeCommitApplication : public TImplemente<TObjetInterfacable, IModeCommit> {
 public:
  static constexpr const char* NomClasse = "TModeCommitApplication";
  TModeCommitApplication() : TImplemente(true) {}
  bool GetModeCommit() override { return false; }
};
