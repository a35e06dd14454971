#pragma once
// The small vocabulary of the import tests: trees of string fields built in
// one expression, and a handler that records what it is told.

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "foundation/noyau/ObjetInterfacable.h"
#include "foundation/noyau/Progression.h"
#include "import/champs/ChampsImportExport.h"
#include "import/champsstd/ChampsStd.h"

// Texts in the messages of failed checks.
inline std::ostream& operator<<(std::ostream& os, const QString& texte) { return os << texte.toStdString(); }

using PChamp = std::unique_ptr<TChampImportExport>;

// A string leaf holding `valeur` (given when not empty).
inline PChamp Feuille(const QString& nom, bool obligatoire, const QString& valeur = QString()) {
  auto champ = std::make_unique<TChampImportString>(nom, obligatoire);
  champ->SetVal(valeur);
  return champ;
}

template <class... C>
PChamp Groupe(const QString& nom, bool obligatoire, C&&... sousChamps) {
  std::vector<PChamp> liste;
  (liste.push_back(std::forward<C>(sousChamps)), ...);
  return std::make_unique<TChampImportExport>(nom, std::move(liste), obligatoire);
}

// Records the progress values, and the maximum when each value was set.
class TProgressionEssai : public TImplemente<TObjetInterfacable, IProgression> {
 public:
  TProgressionEssai() : TImplemente(true) {}
  QList<uint32_t> Valeurs;
  QList<uint32_t> MaxAvantValeurs;
  uint32_t Max = 0;
  bool EstInterrompu() override { return false; }
  void SetTexte(const QString&) override {}
  void SetTexteInfoProgression(const QString&) override {}
  void SetValeur(uint32_t v) override {
    Valeurs << v;
    MaxAvantValeurs << Max;
  }
  void SetValeurMin(uint32_t) override {}
  void SetValeurMax(uint32_t v) override { Max = v; }
  void Avancer(uint32_t) override {}
  void SetOptions(uint8_t) override {}
  uint8_t GetOptions() override { return 0; }
  void Afficher() override {}
  void Masquer() override {}
};

// The name of the field, group or other object that reported.
inline QString NomEmetteur(TObjetImportExport* emetteur) {
  if (auto* champ = dynamic_cast<TChampImportExport*>(emetteur)) return champ->Nom();
  return emetteur ? QStringLiteral("<objet>") : QStringLiteral("<aucun>");
}

struct TSignalement {
  int32_t Code;
  TObjetImportExport* Emetteur;
  QString Exception;  // the class name, empty without exception
  int32_t Tuple;
  QStringList Champs;
};

class TEnregistreurSignalements {
 public:
  TypeHandlerImportExport Handler() {
    return [this](TypeCodeValidationImportExport code, TObjetImportExport* emetteur, EExceptionImportExport* e,
                  int32_t tuple, const TStringDynArray& champs) {
      FSignalements.push_back(TSignalement{code, emetteur, e ? QString::fromUtf8(e->ClassName()) : QString(), tuple,
                                           QStringList(champs.begin(), champs.end())});
    };
  }
  const std::vector<TSignalement>& Signalements() const { return FSignalements; }
  // "code:sender" for each report, the sender named when it is a field.
  QStringList Resume() const {
    QStringList resume;
    for (const auto& s : FSignalements) resume << QStringLiteral("%1:%2").arg(s.Code).arg(NomEmetteur(s.Emetteur));
    return resume;
  }

 private:
  std::vector<TSignalement> FSignalements;
};
