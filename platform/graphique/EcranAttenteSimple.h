#pragma once
// The plain wait screen, on a Qt progress dialog, until the skinned one
// replaces it. It counts values whether or not it is shown; with the
// offscreen platform it is never visible. Auto-free; it owns its dialog.
// Main thread only.

#include <memory>

#include "foundation/noyau/ObjetInterfacable.h"
#include "foundation/noyau/Progression.h"

class QProgressDialog;

class TEcranAttenteSimple : public TImplemente<TObjetInterfacable, IProgression> {
 public:
  explicit TEcranAttenteSimple(const QString& titre = QString());
  ~TEcranAttenteSimple() override;

  bool EstInterrompu() override { return false; }
  QString GetTexte() const { return FTexte; }
  void SetTexte(const QString& texte) override;
  void SetTexteInfoProgression(const QString&) override {}
  int GetValeur() const { return FValeur; }
  void SetValeur(uint32_t valeur) override;
  // The dialog counts from 0.
  void SetValeurMin(uint32_t) override {}
  int GetValeurMax() const { return FValeurMax; }
  void SetValeurMax(uint32_t valeur) override;
  void Avancer(uint32_t pas) override;
  uint8_t GetOptions() override { return FOptions; }
  void SetOptions(uint8_t options) override { FOptions = options; }
  void Afficher() override;
  void Masquer() override;

  QProgressDialog* Dialogue() const { return FDialogue.get(); }

 private:
  void Actualiser();

  std::unique_ptr<QProgressDialog> FDialogue;
  QString FTexte;
  int FValeur = 0;
  int FValeurMax = 0;
  uint8_t FOptions = 0;
};
