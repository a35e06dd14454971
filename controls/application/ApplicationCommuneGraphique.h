#pragma once
// The level of the application chain that makes a program graphical,
// between the maker's common level and the product's. Initialiser registers,
// before the inherited steps, the stack of simple-message handlers with the
// skinned handler (TGestionMessageSimpleSkin, graphical) at its bottom, so
// that the messages of every later step come out skinned; a stack already
// registered makes it raise EListError. Finaliser removes the stack before
// the inherited steps. The reports (AfficherMessage) show on the skinned
// wait screen with trace and wait for its "&Fermer"
// (AfficherCompteRenduPatience).
//
// The application levels and the widgets each name a TNotifyEvent of their
// own: this header includes no widget header, and its source is compiled on
// its own. Main thread only.

#include "desktop/ApplicationCommuneBrenmoor.h"

class TApplicationCommuneGraphique : public TApplicationCommuneBrenmoor {
 public:
  static constexpr const char* NomClasse = "TApplicationCommuneGraphique";
  const char* ClassName() const override { return NomClasse; }

  void Initialiser() override;
  void Finaliser() override;
  // The report: `titre` on the wait screen, `texte` in its trace.
  void AfficherMessage(const QString& titre, const QString& texte) override;
};
