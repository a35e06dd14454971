#pragma once
// The gallery's pages, one per family of skinned controls and one per
// dialog (Galerie --page <name>): each page is a window titled with what it
// shows, and the windows shown beside it.

#include <QList>
#include <QStringList>
#include <functional>

class QWidget;
class TBRbsSkinData;

// The names of those pages, in the order they are shot.
QStringList PagesFamillesGalerie();
// The windows of the page `nom` (the first is the page itself; the caller
// deletes them in reverse order); `apresAffichage` runs once they are shown.
// Empty for a name that is not one of them.
QList<QWidget*> CreerPageFamilleGalerie(const QString& nom, TBRbsSkinData* skinData,
                                        std::function<void()>& apresAffichage);
