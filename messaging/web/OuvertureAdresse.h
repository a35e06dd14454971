#pragma once
// Opening a web address or a file with the desktop's default program. Tests
// put a recorder in place of the desktop (DefinirOuvreurAdresses), so that
// nothing is opened. Main thread only.

#include <QString>
#include <functional>

using TOuvreurAdresses = std::function<bool(const QString& adresse)>;

// An address ("http://...") or a local file path; answers whether it was handed on.
bool OuvrirAdresseWeb(const QString& adresse);
// Empty restores the desktop's.
void DefinirOuvreurAdresses(TOuvreurAdresses ouvreur);
