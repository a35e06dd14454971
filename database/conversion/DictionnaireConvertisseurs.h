#pragma once
// The converters of one read of an older base: tables that number things
// differently in that version register translators by name while they read
// their records, add pairs of old and new values and look values up; once
// every record is read the base runs the converters that ask to run after
// the read (IConvertisseurPostLecture), in registration order, and frees
// the dictionary.
//
// Ownership: the dictionary owns its converters (freed with Liberer() when
// it goes) and takes them even when it refuses them. Failures of the
// dictionary raise EListError; those of the post-read converters do not stop
// the others: each one is journalled and answered as a detail of the error
// TraiterPostLecture returns. Main thread only.

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "foundation/noyau/ObjetInterfacable.h"
#include "foundation/noyau/ObjetPossede.h"
#include "serialisation/objets/Resultat.h"

struct ITranslateurCardinal : IInterface {
  static constexpr TGUID IID = "{358A3FD6-F4DD-4D9A-AE31-524E338B13A7}"_guid;
  using Parent = IInterface;
  // An old value already present raises EListError.
  virtual void AjouterTranslation(uint32_t ancienneValeur, uint32_t nouvelleValeur) = 0;
  // 0 for the old value 0 and for an old value without pair.
  virtual uint32_t Translater(uint32_t ancienneValeur) = 0;

 protected:
  ~ITranslateurCardinal() = default;
};

struct IConvertisseurPostLecture : IInterface {
  static constexpr TGUID IID = "{6A3B7C8F-2DAA-4215-9293-DA0BCF316013}"_guid;
  using Parent = IInterface;
  virtual void Executer() = 0;

 protected:
  ~IConvertisseurPostLecture() = default;
};

class TTranslateurCardinal : public TImplemente<TObjetInterfacable, ITranslateurCardinal> {
 public:
  static constexpr const char* NomClasse = "TTranslateurCardinal";
  using TImplemente::TImplemente;

  void AjouterTranslation(uint32_t ancienneValeur, uint32_t nouvelleValeur) override;
  uint32_t Translater(uint32_t ancienneValeur) override;

 private:
  QHash<uint32_t, uint32_t> FTranslations;
};

class TDictionnaireConvertisseurs {
 public:
  TDictionnaireConvertisseurs() = default;
  ~TDictionnaireConvertisseurs();
  TDictionnaireConvertisseurs(const TDictionnaireConvertisseurs&) = delete;
  TDictionnaireConvertisseurs& operator=(const TDictionnaireConvertisseurs&) = delete;

  // A name already present raises (the converter is freed). A converter that
  // offers IConvertisseurPostLecture is also listed to run after the read.
  void AjouterTranslateur(const QString& nom, TObjetPossede<TObjetInterfacable> translateur);
  void AjouterTranslateurCardinal(const QString& nom);
  // The converter, or nullptr.
  TObjetInterfacable* Get(const QString& nom) const;
  // An unknown name raises; a converter that is not a cardinal translator
  // takes nothing (AjouterTranslation) and answers 0 (Translater).
  void AjouterTranslation(const QString& nom, uint32_t ancienneValeur, uint32_t nouvelleValeur);
  uint32_t Translater(const QString& nom, uint32_t ancienneValeur);
  // Runs the post-read converters still present, in registration order.
  // Null when all of them ran; otherwise an error with one detail per failure.
  [[nodiscard]] IPtr<IErreur> TraiterPostLecture();

  int Nombre() const { return int(FConvertisseurs.size()); }

 private:
  TObjetInterfacable* Exiger(const QString& nom) const;

  QHash<QString, TObjetInterfacable*> FConvertisseurs;  // owned
  QStringList FPostLecture;
};
