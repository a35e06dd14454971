#pragma once
// What the gallery programs share: the value of an option such as
// "--capture <file.png>", and the shot that scripts/capture-galerie.sh asks
// for: a moment after start, the screen area the windows cover is saved as
// a PNG and the program ends (0 when written, 1 otherwise).

#include <QCoreApplication>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>

// The argument after `option`, empty when there is none.
inline QString ArgumentGalerie(const QString& option) {
  const QStringList arguments = QCoreApplication::arguments();
  const qsizetype i = arguments.indexOf(option);
  return i >= 0 && i + 1 < arguments.size() ? arguments[i + 1] : QString();
}

// After `delaiMs`, shoots the screen of `reference`: from its top-left corner
// to the bottom-right of `zone()` when `depuisOrigine`, else `zone()` alone.
inline void CapturerGalerie(QWidget& reference, const QString& fichier, std::function<QRect()> zone,
                            const char* programme, int delaiMs = 800, bool depuisOrigine = true) {
  QTimer::singleShot(delaiMs, &reference, [&reference, fichier, zone = std::move(zone), programme, depuisOrigine] {
    const QRect z = zone();
    const QRect prise = depuisOrigine ? QRect(0, 0, z.right() + 1, z.bottom() + 1) : z;
    const QPixmap ecran = reference.screen()->grabWindow(0, prise.x(), prise.y(), prise.width(), prise.height());
    const bool ecrit = ecran.save(fichier, "PNG");
    if (!ecrit) std::fprintf(stderr, "%s: cannot write %s\n", programme, qPrintable(fichier));
    QCoreApplication::exit(ecrit ? 0 : 1);
  });
}
