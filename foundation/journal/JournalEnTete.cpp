// The head of the HTML journal page (EnTeteJournal.html, compiled in as a
// resource): a style sheet, the script that collects and shows the events,
// and the body, left open for the event lines.

#include <QFile>

#include "foundation/journal/JournalEvenements.h"

// Outside any namespace: the resource's initialiser is a global function.
static QString LireEnTeteJournal() {
  Q_INIT_RESOURCE(journal_page);
  QFile fichier(QStringLiteral(":/journal/EnTeteJournal.html"));
  if (!fichier.open(QIODevice::ReadOnly)) qFatal("resource EnTeteJournal.html missing");
  return QString::fromUtf8(fichier.readAll());
}

QString TJournalEvenementsHTML::EnTete() {
  static const QString texte = LireEnTeteJournal();
  return texte;
}
