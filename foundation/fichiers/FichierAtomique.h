#pragma once
// Whole-file writes that a crash cannot tear: the bytes go to a temporary
// file beside the target, are flushed to disk, then renamed over it; the
// folder is flushed too. On failure the old file is untouched and the
// temporary file removed.
//
// The temporary file is "<name>.tmp-XXXXXX" (six random letters or digits)
// in the target's folder, locked (flock) by its writer for as long as it
// exists. One that a killed writer left behind holds no lock: each write of
// the file first removes those of its own name (RetirerTemporairesAbandonnes,
// which readers may call at start too); a file still locked by a live writer
// is left alone.

#include <QByteArray>
#include <QString>

// Raises EInOutError with the path and the system's reason on failure.
// A file that did not exist gets `permissionsSiNouveau`; a replaced one keeps its rights.
void EcrireFichierAtomique(const QString& chemin, const QByteArray& contenu, int permissionsSiNouveau = 0644);

// Removes the temporary files of `chemin` that no writer holds any more; how many.
int RetirerTemporairesAbandonnes(const QString& chemin);
