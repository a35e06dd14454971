#pragma once
// The start-up checks of the common application level.
//
// The operating-system rule works on a version record; on Linux the version
// of the original's system cannot be read, so the check passes. The XML check
// builds a small document with a namespace through our XML layer, writes it
// to memory, reads it back and selects its text; any failure raises the
// XML-library message.

#include <QString>
#include <optional>

struct TypeVersionSysteme {
  int Majeure = 0;
  int Mineure = 0;
  QString ServicePack;
  int TypeProduit = 1;  // 1: workstation
};

// The requirement message for that version; empty when it is recent enough.
QString MessageExigenceSysteme(const TypeVersionSysteme& version);

// The version of the system, when readable (never on Linux).
std::optional<TypeVersionSysteme> LireVersionSysteme();

// Raises the message (after the help page was offered) when the version is too old.
void VerifierVersionSysteme(const std::optional<TypeVersionSysteme>& version);

// Raises "Microsoft XML Core Services (MSXML) est introuvable ou trop ancien." ...
void VerifierBibliothequeXML();
// The check itself: raises "Erreur IDOMNodeSelect" when the selections fail.
void ControlerBibliothequeXML();
