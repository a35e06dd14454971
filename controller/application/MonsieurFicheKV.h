#pragma once
// The assistant of the help buttons for this product's programs. The
// controller carries no help sheets: every sheet has an empty title and
// showing one shows nothing (answers 0), so that the windows' help buttons
// stay quiet. In process only.

#include "controls/aide/MonsieurFiche.h"
#include "foundation/noyau/ObjetInterfacable.h"

class TMonsieurFicheKV : public TImplemente<TObjetInterfacable, IMonsieurFiche> {
 public:
  TMonsieurFicheKV() : TImplemente(true) {}
  int AfficherFiche(const QString&) override { return 0; }
  QString GetTitreFiche(const QString&) override { return QString(); }
  int Afficher(const QString& nom) override { return AfficherFiche(nom); }
  QString GetTitre(const QString& nom) override { return GetTitreFiche(nom); }
};
