#pragma once
// Pictures from the program's resources, by graphic class and name.
//
// A picture resource is named "<kind>/<name>": "BMP/" for TBitmap, "ICO/" for
// TIcon, "PNG/" for TBRPngImage, "JPEG/" for TJPEGImage (and "CUR/" for
// cursors). It is asked of the resource module in force first (a language
// module holds the picture file's bytes in base64), then of the program
// (Qt resources, ":/PNG/CarreBlanc16"). Any format Qt reads is accepted.
//
// Colour-blind variants: a registered key (CleImage) means the resources
// also hold "Daltonien" + name; it is used only while the colour-blind mode
// is on (off by default).
// Main thread only.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "controls/images/Graphique.h"

// "<class name>-#<resource name>", the key of the picture cache too.
QString CleImage(TClasseGraphique classe, const QString& nomRessource);

void EnregistrerVarianteDaltonien(TClasseGraphique classe, const QString& nomRessource);
bool PossedeVarianteDaltonien(TClasseGraphique classe, const QString& nomRessource);
// The registered keys, in registration order (a key registered twice is there twice).
const QStringList& VariantesDaltonien();
void OublierVariantesDaltonien();
bool ModeDaltonien();
void DefinirModeDaltonien(bool actif);

// The bytes of the resource "<kind>/<name>"; empty and `trouvee` false when no module has it.
QByteArray LireRessourceImage(const QString& genre, const QString& nom, bool* trouvee = nullptr);
QString GenreRessource(TClasseGraphique classe);

// A new picture of the class from the resources; a missing or unreadable
// resource gives an empty 2 × 2 picture of the class, never an error.
TGraphique ChargerGraphiqueRessource(TClasseGraphique classe, const QString& nomRessource);
