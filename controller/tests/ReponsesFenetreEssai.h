#pragma once
// The simple messages of the controller's window answered as a test says,
// each kept.

#include <QStringList>

#include "foundation/application/MessageSimple.h"

class TReponsesFenetreEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TReponsesFenetreEssai() : TImplemente(true) {}
  int AfficherMessage(bool, const QString& message, const QString&, int8_t, uint8_t, QWidget*, bool, bool) override {
    Messages.append(message);
    return Reponse;
  }
  void AfficherMessageAvecDelai(const QString& message, const QString&, int, int8_t, uint8_t, bool) override {
    Messages.append(message);
  }
  bool GetOption() override { return true; }
  QStringList Messages;
  int Reponse = ResultatModal::Oui;
};
