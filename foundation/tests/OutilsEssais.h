#pragma once
// Shared vocabulary of the tests.

#include <QStringList>
#include <memory>

#include "foundation/MessageSimple.h"

// A simple-message handler that writes down every message and answers OK.
class TGestionnaireMessagesEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  explicit TGestionnaireMessagesEssai(QStringList* messages) : TImplemente(true), FMessages(messages) {}
  int AfficherMessage(bool, const QString& message, const QString&, int8_t, uint8_t, QWidget*, bool, bool) override {
    FMessages->append(message);
    return ResultatModal::Ok;
  }
  void AfficherMessageAvecDelai(const QString&, const QString&, int, int8_t, uint8_t, bool) override {}
  bool GetOption() override { return false; }

 private:
  QStringList* FMessages;
};

// A Qt application object of the given class for the time of a test.
template <class Qt>
std::unique_ptr<Qt> CreerApplicationQtEssai() {
  static int argc = 1;
  static char nom[] = "essais";
  static char* argv[] = {nom, nullptr};
  return std::make_unique<Qt>(argc, argv);
}
