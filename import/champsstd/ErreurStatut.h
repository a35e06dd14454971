#pragma once
// TErreurStatut: an error result with a status of eight flags in one byte
// (flag n is the bit of value 2 to the power n). The XML utility gives
// hex 84 to a file that is missing or that its schema refuses, hex 44 to
// every other failure. Auto-free, like every result; made with Creer.

#include <cstdint>

#include "serialisation/objets/Resultat.h"

struct IErreurStatut : IErreur {
  static constexpr TGUID IID = "{EDED4606-67B7-4C97-AA7C-A96194223A5A}"_guid;
  using Parent = IErreur;
  virtual bool EstStatut04() = 0;  // flag 2
  virtual bool EstStatut08() = 0;  // flag 3
  virtual bool EstStatutC0() = 0;  // flag 6 or flag 7
  virtual bool EstStatut80() = 0;  // flag 7
  virtual bool EstStatut20() = 0;  // flag 5

 protected:
  ~IErreurStatut() = default;
};

class TErreurStatut : public TSerialisableDerive<TErreurStatut, TErreur, IErreurStatut> {
 public:
  static constexpr const char* NomClasse = "TErreurStatut";
  explicit TErreurStatut(TLiberationAuto liberation = {}) : TSerialisableDerive(liberation) {}
  TErreurStatut(QString message, uint8_t statut) : TSerialisableDerive(std::move(message)), FStatut(statut) {}

  uint8_t Statut() const { return FStatut; }

  bool EstStatut04() override { return FStatut & 0x04; }
  bool EstStatut08() override { return FStatut & 0x08; }
  bool EstStatutC0() override { return FStatut & 0xC0; }
  bool EstStatut80() override { return FStatut & 0x80; }
  bool EstStatut20() override { return FStatut & 0x20; }
  // The cancellation test is flag 4.
  bool EstAnnulation() override { return FStatut & 0x10; }

  // IErreurStatut brings IErreur and IResultat once more: the same operations.
  QString GetMessage() override { return TErreur::GetMessage(); }
  bool EstErreur() override { return TErreur::EstErreur(); }
  int32_t NombreResultats() override { return TErreur::NombreResultats(); }
  IResultats GetResultats() override { return TErreur::GetResultats(); }
  IResultats GetTousLesResultats() override { return TErreur::GetTousLesResultats(); }
  [[noreturn]] void Declencher() override { TErreur::Declencher(); }
  void AjouterResultat(IResultat* resultat) override { TErreur::AjouterResultat(resultat); }
  void AjouterA(IResultat* resultat) override { TErreur::AjouterA(resultat); }
  void AjouterAErreur(IPtr<IErreur>& erreur, const QString& texte) override {
    TErreur::AjouterAErreur(erreur, texte);
  }
  IResultat* CommeResultat() override { return static_cast<IErreurStatut*>(this); }

 private:
  uint8_t FStatut = 0;
};
