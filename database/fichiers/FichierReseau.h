#pragma once
// TFichierReseau: a file (or a memory stream) with a binary formatter over
// it, made so that a base file in a shared folder can be created, replaced
// and opened safely while other processes use it.
//
// Sharing. The mode says what this holder does and what it leaves to the
// others (TVerrouPartage, on "<file>.verrou"); an opening that conflicts
// with another holder fails with EFOpenError, or with AAttendre tries again
// every PauseMs until DelaiMaxMs has passed (ReglagesAttenteFichier), then
// raises the last error.
//
// Replacing (AEcraser over an existing file). The file must have no other
// holder (EFCreateError otherwise). The new content is written into a
// temporary file of the same folder ("{GUID}" + the extension); Valider()
// flushes and syncs it and renames it over the old file, after checking
// again that nobody else holds it (EFCreateError). Until then the old file
// is untouched; an object freed without Valider() deletes the temporary
// file and leaves the old one. The copying constructor validates at its end.
//
// Interfaces. IBinaryFormatter and IFormatter are those of the formatter:
// the object hands it out. Destroying the object frees the formatter, and
// with it the stream it owns (and the stream's locks).
// Ownership: created without auto-free, freed by its creator. Main thread only.

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <functional>

#include "foundation/noyau/ObjetInterfacable.h"
#include "serialisation/formatters/BinaryFormatter.h"

enum class TypeModeOuvertureFichier : uint8_t {
  GOF_Aucun,                     // read, sharing read
  GOF_LectureSeule,              // read, sharing read and write
  GOF_LectureEcriture,           // read and write, sharing read
  GOF_LectureEcritureExclusive,  // read and write, sharing nothing
  GOF_LectureSeuleExclusive      // read, sharing read
};

// A class of binary formatter: its name and how one is made over a stream
// (UTF-8, exceptions raised).
struct TClasseFormatterBinaire {
  const char* Nom;
  TBinaryFormatter* (*Creer)(QIODevice* flux, bool possedeFlux);
};
template <class F>
const TClasseFormatterBinaire* ClasseFormatterBinaire() {
  static const TClasseFormatterBinaire classe{F::NomClasse, [](QIODevice* flux, bool possedeFlux) -> TBinaryFormatter* {
                                                return Creer<F>(TEncodage::UTF8().get(), true, flux, possedeFlux);
                                              }};
  return &classe;
}

// The waits of the openings with AAttendre, process-wide. DelaiMaxMs comes
// from the setting KVCONTROLEUR_ATTENTE_FICHIER_MS when it is set (30000 by
// default); Pause, when set, replaces the thread's sleep (tests advance
// their clock in it). Elapsed time is read from HorlogeCourante().
struct TReglagesAttenteFichier {
  int64_t PauseMs = 100;
  int64_t DelaiMaxMs = 30000;
  std::function<void(int64_t ms)> Pause;
};
TReglagesAttenteFichier& ReglagesAttenteFichier();

class TFichierReseau : public TObjetInterfacable {
 public:
  static constexpr const char* NomClasse = "TFichierReseau";

  // Over a stream already made (a memory stream), owned when asked.
  TFichierReseau(QIODevice* flux, bool possedeFlux, const TClasseFormatterBinaire* classeFormatter);
  // Over a file. A missing file without ACreer raises EFCreateError
  // "Impossible de créer le fichier %s" (the full name) and creates nothing.
  TFichierReseau(const QString& nom, TypeModeOuvertureFichier mode, const TClasseFormatterBinaire* classeFormatter,
                 bool creer, bool ecraser, bool attendre);
  // As the previous one (with the source's formatter class when none is
  // given), then the whole content of the source's stream is copied into
  // the new file, which is validated.
  TFichierReseau(TFichierReseau& source, const QString& nom, TypeModeOuvertureFichier mode, bool creer, bool ecraser,
                 bool attendre, const TClasseFormatterBinaire* classeFormatter = nullptr);
  ~TFichierReseau() override;

  const char* ClassName() const { return NomClasse; }
  bool ChercherInterface(const TGUID& iid, void** out) override;

  TBinaryFormatter* Formatter() const { return FFormatter; }
  QIODevice* Flux() const;
  const TClasseFormatterBinaire* ClasseFormatter() const { return FClasseFormatter; }
  // The full name of the file; empty over a memory stream.
  QString NomFichier() const { return FNom; }

  // Writes out and syncs the file; a replacement then takes the old file's
  // place. Raises EWriteError or EFCreateError (the temporary file is kept
  // until the object goes). Nothing over a memory stream.
  void Valider();
  // The object has a file stream whose handle the system answers for.
  bool EstValide() const;

 private:
  void Ouvrir(TypeModeOuvertureFichier mode, bool creer, bool ecraser, bool attendre);
  void TenterOuverture(TypeModeOuvertureFichier mode, bool existe, bool remplacer);
  void AbandonnerRemplacement();

  const TClasseFormatterBinaire* FClasseFormatter = nullptr;
  TBinaryFormatter* FFormatter = nullptr;
  QString FNom;
  QString FNomTemporaire;  // while a replacement is not validated
};
