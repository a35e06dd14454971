#pragma once
// The file of one registry hive: XML written with QXmlStreamWriter and read
// back strictly. The format is described in docs/formats/registre.md.

#include <QByteArray>
#include <QString>

#include "platform/reglages/ArbreRegistre.h"

inline constexpr int VersionFormatRegistre = 1;
// A hive file larger than this is refused (read) or not written.
inline constexpr int64_t TailleMaxFichierRuche = int64_t(64) << 20;

QByteArray EcrireRucheXml(const TCleRegistre& racine, TypeRuche ruche);
// False, with the reason, when the bytes are not a hive of this format
// within the limits of foundation/registre/MagasinRegistre.h; `racine` is then unchanged.
bool LireRucheXml(const QByteArray& octets, TCleRegistre& racine, QString& raison);
