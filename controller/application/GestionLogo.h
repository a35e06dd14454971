#pragma once
// The home and about pictures of the running program, by its kind (the
// application information's, low 7 bits). The home pictures of the
// single-user and client programs come in sizes chosen by the height of the
// main window's monitor ("_768x1229" up to 768 pixels, "_1024x1639" up to
// 1024, "_1200x1920" up to 1200, none above); the others have one size.
// Loaded as PNG from the resources; where no resource holds the controller's
// two pictures, the program draws them. The object keeps the last picture
// it made; the caller copies it before freeing the object. Main thread only.

#include <QString>
#include <optional>

#include "controls/images/Graphique.h"

class TGestionLogo {
 public:
  // The names, empty for the kinds not named.
  static QString NomImageAccueil(uint8_t genre, std::optional<int> hauteurEcran = std::nullopt);
  static QString NomImageAPropos(uint8_t genre);

  const TGraphique& GetGraphic();
  const TGraphique& GetGraphicAPropos();

 private:
  TGraphique Charger(const QString& nom) const;
  TGraphique FGraphique{TClasseGraphique::Png};
};
