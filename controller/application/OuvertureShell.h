#pragma once
// Opening a web address or a mail address with the desktop's program
// (xdg-open), behind an interface that tests replace. Only "http", "https"
// and "mailto" addresses are opened; anything else is refused and nothing
// is started. Main thread only.

#include <QString>
#include <QUrl>
#include <functional>

// The web address of a text ("https://" put before a bare host), invalid when it is not one.
QUrl AdresseWeb(const QString& texte);
// "mailto:" + the text when it is one plain address, else invalid.
QUrl AdresseCourriel(const QString& texte);

using TOuvrirAdresse = std::function<bool(const QUrl& adresse)>;
// Replaces the opener (an empty one: xdg-open back); answers the one it replaces.
TOuvrirAdresse DefinirOuvertureShell(TOuvrirAdresse ouvrir);
// False, with nothing started, for an invalid address or another scheme.
bool OuvrirAdresse(const QUrl& adresse);
