#pragma once
// IUtilisateurConnecte: the administrator logged in to the main window, by
// its article number in the user table (0 means nobody: the window is
// locked), and its encrypted login. A screen finds it by walking up its
// parent widgets. Widgets that implement it count no references. Main
// thread only.

#include <cstdint>

#include "foundation/noyau/Interface.h"
#include "platform/crypto/Cryptage.h"

struct IUtilisateurConnecte : IInterface {
  static constexpr TGUID IID = "{B0827ACD-6473-46D7-BD00-B65AE3759E1F}"_guid;
  using Parent = IInterface;
  virtual uint32_t GetNumeroUtilisateurConnecte() = 0;
  // 0 locks the window.
  virtual void SetUtilisateurConnecte(uint32_t numero) = 0;
  // An encrypted empty login when locked.
  virtual TypeLoginCrypte GetLoginUtilisateurConnecte() = 0;

 protected:
  ~IUtilisateurConnecte() = default;
};
