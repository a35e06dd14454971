#pragma once
// The "CHAINES" resource of a language module: the reading of its entries
// (grammar in DictionnaireTraductions.h) and the key of the module's locale.
// Any thread.

#include <QByteArray>
#include <QStringList>
#include <functional>

#include "foundation/texte/TableTraductions.h"

// The key under which a language module gives its locale: the name of
// ChangementDeLangue_RS_LocaleModuleDeRessources (ChangementDeLangue.h).
inline constexpr char CleLocaleModuleLangue[] = "ChangementDeLangue_RS_LocaleModuleDeRessources";

// The entries of a "CHAINES" text added to `table` (no identifier, no
// module); `cles` receives the keys read. An entry that `accepter` refuses
// (key, text) is passed over.
using TFiltreTraduction = std::function<bool(const QString& cle, const QString& valeur)>;
void ChargerChainesTraduction(const QByteArray& chaines, TTableTraductions& table, QStringList* cles = nullptr,
                              const TFiltreTraduction& accepter = {});
