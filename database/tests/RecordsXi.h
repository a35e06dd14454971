/*
 * Provides a small record with its run-time type description, a table class over it, a hook that
 * logs every call, and a guard for the global library options. A test fills the table with
 * records, attaches the hook to see or refuse each operation, and reads the hook's log afterwards.
 * The guard has to be created before the options are changed, because it restores what it found at
 * its construction.
 */
#pragma once
// Records, tables and hooks of the Xi tests.

#include <QString>
#include <QStringList>
#include <stdexcept>

#include "database/xi/Xi.h"
#include "foundation/reflexion/InfosTypes.h"
#include "serialisation/options/OptionsLibrairies.h"

struct TypeEssaiXi {
  QString Nom;
  int32_t Valeur = 0;
  bool Actif = false;
  uint32_t Groupe = 0;
  // Compares all the fields, so a field added to the record counts at once, while InfoType knows
  // it only after a matching Champ line.
  friend bool operator==(const TypeEssaiXi&, const TypeEssaiXi&) = default;
  static const TTypeInfo* InfoType() {
    // Built at the first call and kept until the program ends, so each caller gets the same
    // pointer and may keep it.
    static const TTypeInfo info = TDeclarationEnregistrement<TypeEssaiXi>("TypeEssaiXi")
                                      .Champ("Nom", &TypeEssaiXi::Nom)
                                      .Champ("Valeur", &TypeEssaiXi::Valeur)
                                      .Champ("Actif", &TypeEssaiXi::Actif)
                                      .Champ("Groupe", &TypeEssaiXi::Groupe)
                                      .Terminer();
    return &info;
  }
};

// Here actif is true by default, whereas a record built without this helper starts with Actif
// false.
inline TypeEssaiXi Essai(const QString& nom, int32_t valeur = 0, bool actif = true, uint32_t groupe = 0) {
  return TypeEssaiXi{nom, valeur, actif, groupe};
}

class TXiEssai : public TXiTypee<TypeEssaiXi> {
 public:
  static constexpr const char* NomClasse = "TXiEssai";
  const char* ClassName() const override { return NomClasse; }
};

// A hook that writes down what it is told and refuses or raises on demand.
class THookEssai : public THookXi {
 public:
  using THookXi::THookXi;
  QStringList Appels;
  bool RefuserAjout = false, RefuserModification = false, RefuserSuppression = false;
  bool LeverApres = false;

  // Noter stands on the left of the && so that a refused call is logged too. The other two checks
  // before an operation follow the same order.
  bool AvantAjout(uint32_t n, const void*) override { return Noter("AvantAjout", n) && !RefuserAjout; }
  void ApresAjout(uint32_t n) override { Apres("ApresAjout", n); }
  bool AvantModification(uint32_t n, const void*, const void*) override {
    return Noter("AvantModification", n) && !RefuserModification;
  }
  void ApresModification(uint32_t n) override { Apres("ApresModification", n); }
  bool AvantSuppression(uint32_t n, const void*) override {
    return Noter("AvantSuppression", n) && !RefuserSuppression;
  }
  void ApresSuppression(uint32_t n) override { Apres("ApresSuppression", n); }
  void ApresVidage() override { Apres("ApresVidage", 0); }
  // There is no state to save: null is returned, and Rollback and Commit ignore the pointer they
  // receive and just log the call.
  std::unique_ptr<TSauvegardeHook> InitTrans() override {
    Appels << QStringLiteral("InitTrans");
    return nullptr;
  }
  void Rollback(TSauvegardeHook*) override { Appels << QStringLiteral("Rollback"); }
  void Commit(TSauvegardeHook*) override { Appels << QStringLiteral("Commit"); }

 private:
  // Returns true in every case, so the refusal flag alone decides the answer. A line looks like
  // "AvantAjout 3".
  bool Noter(const char* quoi, uint32_t n) {
    Appels << QStringLiteral("%1 %2").arg(QLatin1String(quoi)).arg(n);
    return true;
  }
  // Logs before it throws, so the log shows the call even when LeverApres makes it fail.
  void Apres(const char* quoi, uint32_t n) {
    Noter(quoi, n);
    if (LeverApres) throw Exception(QStringLiteral("hook en échec"));
  }
};

// Sets the library options of a test and puts the defaults back after it.
class TOptionsEssai {
 public:
  TOptionsEssai() : FAvant(OptionsLibrairies()) {}
  // Runs on every way out of the scope, including a failed assertion or an exception, so changed
  // options do not reach the next test.
  ~TOptionsEssai() { OptionsLibrairies() = FAvant; }
  // A copy would write its saved options back a second time, at its own end.
  TOptionsEssai(const TOptionsEssai&) = delete;
  TOptionsEssai& operator=(const TOptionsEssai&) = delete;

 private:
  TypeOptionsLibrairies FAvant;
};
