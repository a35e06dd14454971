#pragma once
// One target per kind of output, owned, with their options saved under a
// key per kind.

#include <array>
#include <memory>

#include "printing/etats/Rapport.h"

class TListeCibleRapport {
 public:
  static constexpr const char* NomClasse = "TListeCibleRapport";
  // Frees the target held for that kind and takes the new one; nothing for impCibleAucune.
  void AjouterCible(std::unique_ptr<TCibleRapport> cible, TypeCibleRapport type);
  // None for impCibleAucune or an empty slot.
  TCibleRapport* GetCibleRapport(TypeCibleRapport type) const;
  void Vider();
  // Each target whose key exists reads its options from that sub-tree.
  void LireOptions(const TProprietes& proprietes);
  // Each target writes its options into a sub-tree under its key.
  void EcrireOptions(TProprietes& proprietes);

  // "OptionsCibleImprimante", "OptionsCibleMailImprimante", "OptionsCiblePDF",
  // "OptionsCibleICAL", "OptionsCiblePublication"; empty for impCibleAucune.
  static QString CleOptions(TypeCibleRapport type);

 private:
  static int Position(TypeCibleRapport type) { return int(type) - int(TypeCibleRapport::impCibleImprimante); }
  std::array<std::unique_ptr<TCibleRapport>, 5> FListe;
};
