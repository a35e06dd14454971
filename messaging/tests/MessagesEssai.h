#pragma once
// A simple-message handler of the messaging tests: it writes down each
// message with its title and answers OK, for as long as the object lives.

#include <QStringList>

#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/DictionnaireExtensions.h"

namespace test_messages {

struct TMessageVu {
  QString Texte;
  QString Titre;
};

class TGestionnaireMessagesVus : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  explicit TGestionnaireMessagesVus(QList<TMessageVu>* vus) : TImplemente(true), FVus(vus) {}
  int AfficherMessage(bool, const QString& message, const QString& titre, int8_t, uint8_t, QWidget*, bool,
                      bool) override {
    FVus->append({message, titre});
    return ResultatModal::Ok;
  }
  void AfficherMessageAvecDelai(const QString&, const QString&, int, int8_t, uint8_t, bool) override {}
  bool GetOption() override { return false; }

 private:
  QList<TMessageVu>* FVus;
};

// Registers a stack holding the recorder; removes it with the object.
class TMessagesVus {
 public:
  TMessagesVus() {
    AjouterService<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(Creer<TGestionnaireMessagesVus>(&Vus)));
  }
  ~TMessagesVus() { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  QList<TMessageVu> Vus;
};

}  // namespace test_messages
