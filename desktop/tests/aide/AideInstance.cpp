// A second instance for the instance-slot tests:
//   desktop_aide_instance <name> <count> <window class> <show message: 0|1>
// Prints "LIBRE" and exits 0 when it took a slot; prints the message and
// exits 3 when every slot was taken.

#include <QApplication>
#include <cstdio>

#include "desktop/InstanceUnique.h"
#include "foundation/noyau/Exceptions.h"

int main(int argc, char* argv[]) {
  if (argc != 5) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  try {
    VerifierNombreDeLancements(QByteArray(argv[4]) == "1", QString::fromUtf8(argv[1]), QByteArray(argv[2]).toInt(),
                               QString::fromUtf8(argv[3]));
    std::printf("LIBRE");
    return 0;
  } catch (const Exception& e) {
    std::printf("%s", e.Message().toUtf8().constData());
    return 3;
  }
}
