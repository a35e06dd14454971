#pragma once
// IUtilisateurConnecte: the administrator logged in to the main window
// (its Ident; 0 means nobody: the window is locked). A screen finds it by
// walking up its parent widgets (TrouverUtilisateurConnecte). Widgets that
// implement it count no references. Main thread only.

#include <QWidget>
#include <cstdint>

#include "foundation/noyau/Interface.h"

struct IUtilisateurConnecte : IInterface {
  static constexpr TGUID IID = "{B0827ACD-6473-46D7-BD00-B65AE3759E1F}"_guid;
  using Parent = IInterface;
  virtual uint32_t GetIdentUtilisateurConnecte() = 0;
  // 0 locks the window.
  virtual void SetUtilisateurConnecte(uint32_t ident) = 0;

 protected:
  ~IUtilisateurConnecte() = default;
};

// The first widget from `depart` up that implements it, or null.
IUtilisateurConnecte* TrouverUtilisateurConnecte(QWidget* depart);
