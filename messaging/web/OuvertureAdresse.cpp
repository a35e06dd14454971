/*
 * Hands an address to the replacement opener when one is set, otherwise to the desktop; the
 * replacement lives in one function-local static that starts empty.
 */
#include "messaging/web/OuvertureAdresse.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

TOuvreurAdresses& OuvreurAdressesCourant() {
  static TOuvreurAdresses ouvreur;
  return ouvreur;
}

}  // namespace

bool OuvrirAdresseWeb(const QString& adresse) {
  if (OuvreurAdressesCourant()) return OuvreurAdressesCourant()(adresse);
  const QUrl url = adresse.contains(QStringLiteral("://")) ? QUrl(adresse) : QUrl::fromLocalFile(adresse);
  return QDesktopServices::openUrl(url);
}

void DefinirOuvreurAdresses(TOuvreurAdresses ouvreur) { OuvreurAdressesCourant() = std::move(ouvreur); }
