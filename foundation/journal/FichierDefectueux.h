#pragma once
// Settings and option files that cannot be read are never deleted: they are
// renamed aside, beside themselves, and the journal says so, so that a bad
// file costs no setting that someone could still recover by hand.
//
// Journal lines go to the event journal's "Interne" category, with the
// priority "Avertissement"; without a journal service (early start-up,
// small tools) they go to the standard error. Main thread only.

#include <QString>

// Writes a warning line to the journal.
void JournaliserAvertissement(const QString& texteCourt, const QString& detail);

// Renames `chemin` to the first free name among "<chemin>.bad",
// "<chemin>.bad.1", "<chemin>.bad.2"... (an existing file is never
// replaced) and journals it with `raison`. The new name, or empty when the
// file could not be renamed (the journal says that too).
QString MettreFichierDefectueuxDeCote(const QString& chemin, const QString& raison);
