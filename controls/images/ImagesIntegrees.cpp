#include "controls/images/ImagesIntegrees.h"

#include <QtCore/qglobal.h>
#include <mutex>

// Outside any namespace: the resource's initialiser is a global function.
static void InitialiserRessourceImages() { Q_INIT_RESOURCE(images_controles); }

void InitialiserImagesIntegrees() {
  static std::once_flag fait;
  std::call_once(fait, InitialiserRessourceImages);
}
