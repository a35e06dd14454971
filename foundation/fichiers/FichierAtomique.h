#pragma once
// Whole-file writes that a crash cannot tear: the bytes go to a temporary
// file beside the target, are flushed to disk, then renamed over it; the
// folder is flushed too. On failure the old file is untouched and the
// temporary file removed.

#include <QByteArray>
#include <QString>

// Raises EInOutError with the path and the system's reason on failure.
// A file that did not exist gets `permissionsSiNouveau`; a replaced one keeps its rights.
void EcrireFichierAtomique(const QString& chemin, const QByteArray& contenu, int permissionsSiNouveau = 0644);
