// Saves the whole screen of the display it runs on as a PNG (the shots of
// scripts/capture-programme.sh, taken beside the running program).
//
//   CaptureEcran <file.png>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  if (argc < 2) {
    std::fputs("usage: CaptureEcran <file.png>\n", stderr);
    return 2;
  }
  QScreen* ecran = QGuiApplication::primaryScreen();
  if (!ecran || !ecran->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "CaptureEcran: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
