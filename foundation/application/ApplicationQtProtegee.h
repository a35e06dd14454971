#pragma once
// A Qt application class whose notify() lets no exception through: an
// exception raised while an event is delivered goes to the application
// object's handler (TraiterExceptionCourante) and the loop goes on.
//
//   TApplicationQtProtegee<QCoreApplication> qt(argc, argv);   // tests, tools
//   TApplicationQtProtegee<QApplication> qt(argc, argv);       // the program

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include "foundation/application/ApplicationBrenmoor.h"

template <class BaseQt>
class TApplicationQtProtegee : public BaseQt {
 public:
  using BaseQt::BaseQt;

  bool notify(QObject* destinataire, QEvent* evenement) override {
    try {
      return BaseQt::notify(destinataire, evenement);
    } catch (...) {
      TraiterExceptionCourante();
      return false;
    }
  }
};
