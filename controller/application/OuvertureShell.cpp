/*
 * Builds web and mail addresses from texts and hands accepted ones to a replaceable opener.
 * OuvrirAdresse checks the scheme itself, since its caller may pass a QUrl that neither builder
 * made.
 */
#include "controller/application/OuvertureShell.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

bool OuvrirParXdgOpen(const QUrl& adresse) {
  // The address travels as a separate argument, with no shell to interpret it. True means that
  // xdg-open started, not that a page was shown.
  return QProcess::startDetached(QStringLiteral("xdg-open"), {adresse.toString(QUrl::FullyEncoded)});
}

TOuvrirAdresse& OuvertureCourante() {
  static TOuvrirAdresse ouvrir = &OuvrirParXdgOpen;
  return ouvrir;
}

}  // namespace

QUrl AdresseWeb(const QString& texte) {
  const QString t = texte.trimmed();
  if (t.isEmpty() || t.contains(QRegularExpression(QStringLiteral("\\s")))) return QUrl();
  const bool avecSchema = t.contains(QLatin1String("://"));
  QUrl adresse(avecSchema ? t : QStringLiteral("https://") + t, QUrl::StrictMode);
  const QString schema = adresse.scheme().toLower();
  if (!adresse.isValid() || adresse.host().isEmpty() || (schema != QLatin1String("http") && schema != QLatin1String("https")))
    return QUrl();
  return adresse;
}

QUrl AdresseCourriel(const QString& texte) {
  static const QRegularExpression adresse(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}$"));
  const QString t = texte.trimmed();
  if (!adresse.match(t).hasMatch()) return QUrl();
  return QUrl(QStringLiteral("mailto:") + t, QUrl::StrictMode);
}

TOuvrirAdresse DefinirOuvertureShell(TOuvrirAdresse ouvrir) {
  // The old opener is moved out before its place is filled, so the caller can put it back later.
  TOuvrirAdresse ancienne = std::move(OuvertureCourante());
  OuvertureCourante() = ouvrir ? std::move(ouvrir) : TOuvrirAdresse(&OuvrirParXdgOpen);
  return ancienne;
}

bool OuvrirAdresse(const QUrl& adresse) {
  const QString schema = adresse.scheme().toLower();
  if (!adresse.isValid() ||
      (schema != QLatin1String("http") && schema != QLatin1String("https") && schema != QLatin1String("mailto")))
    return false;
  return OuvertureCourante()(adresse);
}
