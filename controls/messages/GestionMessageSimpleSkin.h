#pragma once
// The graphical program's handler of simple messages: each message becomes
// a skinned box (controls/dialogues/Messages.h, MessagesNCheckBox.h,
// MessagesAvecDelai.h) in the skin data of window kind 1 when the skin
// manager is registered; the button that closed the box is the answer.
//
// Kinds: 0 and 3 information, 1 confirmation, 4 assistant, 2 and 5 and above
// a general box; only the confirmation and general boxes take the buttons
// asked, the others have "&Fermer". A message not shown answers 1 for the
// kinds 3 and 4, 6 for the others. A control of the caller is shown in place
// of the message, at its own size, and goes back to its parent, place and
// visibility when the box closes (a deferred box shown later keeps it until
// then). A box shown without waiting (libererApres false) that is deferred
// waits in the queue, answers 0 and frees itself once closed; every other
// box is freed once closed. Main thread only.

#include <QFont>
#include <functional>

#include "controls/dialogues/RangeeBoutons.h"
#include "foundation/application/MessageSimple.h"

// The buttons of the flags of a simple message (bit 3 is OK with cancel, close otherwise).
TBRBDBoutons BoutonsMessageSimple(uint8_t drapeaux);
// The answer to a message that is not shown.
int ReponseMessageNonAffiche(int8_t genre);

using TMesureTexteMessage = std::function<int(const QFont& police, const QString& texte)>;
// The content's width for a message and its title: at least 300, every line
// (line breaks of any kind) + 30 in Arial 9, the title + 30 in bold. The
// measure is the text's width in the font (LargeurTexteSelonPolice when none).
int LargeurContenuMessage(const QString& message, const QString& titre, const TMesureTexteMessage& mesure = {});

class TGestionMessageSimpleSkin : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  explicit TGestionMessageSimpleSkin(bool graphique);

  int AfficherMessage(bool afficher, const QString& message, const QString& titre, int8_t genre, uint8_t boutons,
                      QWidget* controle, bool ajusterLargeur, bool libererApres) override;
  void AfficherMessageAvecDelai(const QString& message, const QString& titre, int delaiMs, int8_t genre,
                                uint8_t boutons, bool libererApres) override;
  // Whether the handler serves a graphical program.
  bool GetOption() override { return FGraphique; }

 private:
  bool FGraphique;
};
