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

  QString GetTexte() override { return FTexte; }
  void SetTexte(const QString& texte) override;
  int GetValeur() override { return FValeur; }
  void SetValeur(int valeur) override;
  int GetValeurMax() override { return FValeurMax; }
  void SetValeurMax(int valeur) override;
  void Avancer(int pas) override;
  uint32_t GetOptions() override { return FOptions; }
  void SetOptions(uint32_t options) override { FOptions = options; }
  void Afficher() override;
  void Masquer() override;

  QProgressDialog* Dialogue() const { return FDialogue.get(); }

 private:
  void Actualiser();

  std::unique_ptr<QProgressDialog> FDialogue;
  QString FTexte;
  int FValeur = 0;
  int FValeurMax = 0;
  uint32_t FOptions = 0;
};
