#pragma once
// The application's assertion handler, installed while the application is
// initialised. By the library option assertions.asm_int_3:
// - cAssertStd: the previous handler (by default an EAssertionFailed);
// - cAssertAsmInt3: a break into the debugger when one is attached, else nothing;
// - cAssertDialogue: a dialog to break, continue or ignore that assertion
//   (its code address) until the handler is installed anew.
// The dialog suspends no other thread. Main thread only.

#include <QString>
#include <cstdint>

// The debugger seen by the handler; tests install their own.
class IDebogueur {
 public:
  virtual ~IDebogueur() = default;
  virtual bool EstAttache() = 0;
  virtual void Arreter() = 0;  // breaks into the attached debugger
  virtual void EnvoyerTexte(const QString& texte) = 0;
};
// The caller keeps ownership; nullptr restores the process's own (its tracer, SIGTRAP).
void DefinirDebogueur(IDebogueur* debogueur);
IDebogueur& Debogueur();

void InstallerGestionnaireAssertions();
void RetirerGestionnaireAssertions();
bool GestionnaireAssertionsInstalle();

// 0 continue, 1 break, 2 ignore always.
int DialogueAssertion(const QString& titre, const QString& texte, const QString& confirmation);
