#pragma once
// The Qt application object of a fuzz target, made at its first input.

#include <QCoreApplication>

inline void ApplicationFuzz() {
  static int argc = 1;
  static char nom[] = "fuzz";
  static char* argv[] = {nom, nullptr};
  static QCoreApplication application(argc, argv);
}
