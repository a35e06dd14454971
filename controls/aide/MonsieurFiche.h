#pragma once
// The help-sheet service the help buttons of the windows ask for: a help
// identifier gives a title (the button's hint) and a sheet shown in a box.
// The application registers it in the extension registry; without it the
// windows do without help.

#include <QString>

#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/Interface.h"

struct IMonsieurFiche : IInterface {
  static constexpr TGUID IID = "{DA2A1438-2E27-402D-9781-EA0A61FE00FE}"_guid;
  using Parent = IInterface;
  virtual int AfficherFiche(const QString& nom) = 0;
  virtual QString GetTitreFiche(const QString& nom) = 0;
  // The windows call these two.
  virtual int Afficher(const QString& nom) = 0;
  virtual QString GetTitre(const QString& nom) = 0;

 protected:
  ~IMonsieurFiche() = default;
};

inline IPtr<IMonsieurFiche> ServiceMonsieurFiche() { return GetService<IMonsieurFiche>(); }
