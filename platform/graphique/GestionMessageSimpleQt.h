#pragma once
// The plain handler of simple messages, on Qt's message boxes, until the
// skinned one replaces it.
//
// Kinds 0 and 3 show an information box (3 with the error icon), 1 a
// question, 4 a box titled with the given title, the others a plain box.
// Buttons: bit 0 yes, 1 no, 2 cancel, 3 close (OK when cancel is also set),
// 4 retry, 6 yes to all, 7 no to all; the answer is the pressed button's
// modal result. A message not to be shown answers 1 for the kinds 3 and 4
// and 6 for the others. An embedded control is not shown by this plain
// handler. Where nobody can answer (the offscreen platform of
// service mode, another thread than the main one) nothing is shown: the text
// goes to the standard error and the answer is the safe one
// (ReponseSansInterlocuteur). Main thread only.

#include <QMessageBox>

#include "foundation/application/MessageSimple.h"

class TGestionMessageSimpleQt : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  explicit TGestionMessageSimpleQt(bool option = true);

  int AfficherMessage(bool afficher, const QString& message, const QString& titre, int8_t genre, uint8_t boutons,
                      QWidget* controle, bool ajusterLargeur, bool libererApres) override;
  void AfficherMessageAvecDelai(const QString& message, const QString& titre, int delaiMs, int8_t genre,
                                uint8_t boutons, bool libererApres) override;
  bool GetOption() override { return FOption; }

  // Builds the box that AfficherMessage shows (not shown); the caller owns it.
  static QMessageBox* ConstruireBoite(const QString& message, const QString& titre, int8_t genre, uint8_t boutons);
  static QMessageBox::StandardButtons BoutonsQt(uint8_t boutons);
  static int ResultatModalDe(QMessageBox::StandardButton bouton);
  // Whether a person can answer a box here.
  static bool PeutAfficher();

 private:
  bool FOption;
};

// Registers a stack of simple-message handlers with this handler on top, when
// none is registered (the graphic level's start); RetirerGestionMessageSimple
// removes it.
void EnregistrerGestionMessageSimpleQt();
void RetirerGestionMessageSimple();
