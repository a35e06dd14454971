/*
 * Keeps an exception's message in two forms that must change together.
 */
#include "foundation/noyau/Exceptions.h"

Exception::Exception(QString message) { SetMessage(std::move(message)); }

Exception::~Exception() = default;

void Exception::SetMessage(QString message) {
  FMessage = std::move(message);
  // UTF-8 copy: what() returns a pointer into it.
  FWhat = FMessage.toStdString();
}

void Abort() { throw EAbort(QString()); }
