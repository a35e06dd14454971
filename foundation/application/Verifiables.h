#pragma once
// Verifiables: objects that check their own consistency.
//
// An object implementing IVerifiable registers with the process-wide
// verifiables service (TSingletonVerifiables::Ajouter), in the list of its
// thread. Each invocation of the service (an idle service of kind S_Defaut,
// priority PS_1, inactive until activated) checks the calling thread's
// verifiables in order; when some give an error, they are gathered under one
// error "TServiceVerifiables.Verifier", published as TErreurVerificationEvent
// and returned. Main thread, apart from each thread's own registrations.

#include <cstdint>

#include "foundation/application/ServicesApplication.h"

struct IOptionsVerification : IInterface {
  static constexpr TGUID IID = "{54D36AA6-CA43-401D-A86B-3360684C3DB6}"_guid;
  using Parent = IInterface;
  virtual uint8_t GetOptions() = 0;
  // A flag for the verifiers' own use, false at first.
  virtual bool GetDrapeau() = 0;
  virtual void SetDrapeau(bool valeur) = 0;

 protected:
  ~IOptionsVerification() = default;
};

struct IVerifiable : IInterface {
  static constexpr TGUID IID = "{8DA79C1D-901D-4D7B-A53C-B7C615F57A0A}"_guid;
  using Parent = IInterface;
  // An error result, or null when consistent.
  virtual TErreurService Verifier(IOptionsVerification* options) = 0;

 protected:
  ~IVerifiable() = default;
};

class TImplOptionsVerification : public TImplemente<TObjetInterfacable, IOptionsVerification> {
 public:
  explicit TImplOptionsVerification(uint8_t options) : TImplemente(true), FOptions(options) {}
  uint8_t GetOptions() override { return FOptions; }
  bool GetDrapeau() override { return FDrapeau; }
  void SetDrapeau(bool valeur) override { FDrapeau = valeur; }

 private:
  uint8_t FOptions;
  bool FDrapeau = false;
};

// The options callers pass: 12 to verify, 13 to verify and correct.
inline constexpr uint8_t OptionsVerification = 12;
inline constexpr uint8_t OptionsVerificationAvecCorrection = 13;

IPtr<IOptionsVerification> CreerOptionsVerification(uint8_t options);

inline constexpr const char* MessageErreurVerifiables = "TServiceVerifiables.Verifier";

class TServiceVerifiables : public TServiceInterfaces {
 public:
  using TServiceInterfaces::TServiceInterfaces;
  // Only interfaces that support IVerifiable are accepted.
  bool Ajouter(IInterface* element) override;
  bool Enlever(IInterface* element) override;
  virtual void SignalerErreur(IInterface* erreur);

 protected:
  void Executer(TErreurService& erreur) override;
};

// The calling thread's list, kept in a thread-local cache after the first look-up.
class TStockageVerifiablesParThread : public TStockageInterfacesParThread {
 public:
  explicit TStockageVerifiablesParThread(void* proprietaire = nullptr);
  ~TStockageVerifiablesParThread() override;
  TDonneesStockees* GetDonnees() override;

 private:
  uint64_t FIdentite;
  bool FDestructionEnCours = false;
};

class TSingletonVerifiables : public TSingletonServiceInterfaces<TSingletonVerifiables, TServiceVerifiables> {
 public:
  static constexpr const char* NomService = "TSingletonVerifiables";
  static TServiceVerifiables* CreerService();
};
