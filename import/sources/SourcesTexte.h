#pragma once
// The delimited-text sources of the import: a text (a stream, or the
// clipboard's text) read whole into lines, a number of header lines
// skipped, and each following line split at a separator into the values of
// one tuple, handed to the mapping by column position ("1", "2"...).
//
// Lines: the byte-order mark of UTF-8, UTF-16 LE or UTF-16 BE decides the
// encoding and is skipped; without one the default encoding applies (ANSI,
// Windows-1252, when none is given). Lines break at CR LF, a lone CR or a
// lone LF; a break at the very end adds no line.
//
// Values: only the separator separates, blanks belong to the values; a value
// that starts with a double quote runs to the closing quote, two quotes
// inside standing for one; a separator at the end adds a last empty value;
// an empty line gives no value.
//
// Streams are borrowed (the clipboard source owns its memory stream).
// One thread at a time; the clipboard is read on the main thread.

#include <QChar>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/texte/Encodages.h"
#include "import/execution/ImportExport.h"
#include "import/vues/VuesImportExport.h"

class QTextStream;

// The values of one line.
QStringList DecouperLigneDelimitee(const QString& ligne, QChar separateur);
// The same into `valeurs`, whose former values are replaced (their room
// reused from line to line where nothing else shares them); `ligne` must
// not lie in those values' own texts.
void DecouperLigneDelimitee(QStringView ligne, QChar separateur, QStringList& valeurs);
// The values joined again, each quoted when it holds the separator, a
// double quote or a NUL; one empty value alone is written "".
QString JoindreLigneDelimitee(const QStringList& valeurs, QChar separateur);

class TTextStreamReader {
 public:
  // A null encoding is ANSI.
  TTextStreamReader(QIODevice& flux, PEncodage encodageSiPasBOM = nullptr);

  QIODevice& Stream() const { return FStream; }
  // Back to the start: the lines loaded are dropped, the cursor is 0.
  void Rembobiner();
  // The line at the cursor, which advances; past the last line "" and the
  // cursor stays.
  QString ReadLine();
  // The same, seen in the loaded text: valid until the next load or rewind.
  QStringView LireLigneVue();
  // Line `n` (0 first) of what is loaded; within 0 and GetNbLignes().
  QStringView Ligne(int32_t n) const {
    const auto& [debut, fin] = FLignes[std::size_t(n)];
    return QStringView(FTexte).sliced(debut, fin - debut);
  }
  // True once the lines are loaded and the cursor is at or past their
  // count; false while nothing was loaded since the last rewind.
  bool Eof() const { return FCharge && std::size_t(FCurseur) >= FLignes.size(); }
  int32_t GetNbLignes();
  const QStringList& AllLines();
  // The lines read so far, which is the position of the next one.
  int32_t NumeroLigne() const { return FCurseur; }

 private:
  void Charger();

  QIODevice& FStream;
  PEncodage FDefaultEncoding;
  // The text loaded and where its lines are; AllLines() made from them on demand.
  QString FTexte;
  std::vector<std::pair<qsizetype, qsizetype>> FLignes;
  QStringList FStrs;
  bool FStrsFaites = false;
  // The bytes the text was decoded from.
  QByteArray FOctets;
  bool FOctetsLus = false;
  bool FCharge = false;
  int32_t FCurseur = 0;
};

class TSourceImportTxt : public TSourceImport {
 public:
  // The header lines are the smaller of `nbLignesIgnorees` and the number
  // of lines less one: the last line always stays a data line.
  TSourceImportTxt(QIODevice& flux, QChar separateurChamps, int32_t nbLignesIgnorees,
                   TOptionsFormatImportExport* optionsFormat, PEncodage encodageSiPasBOM = nullptr);
  ~TSourceImportTxt() override;

  // -1: no limit. With a limit N, N + 1 tuples are delivered.
  int32_t NombreTuplesAImporter() const { return FNombreTuple; }
  void SetNombreTuplesAImporter(int32_t v) { FNombreTuple = v; }
  int32_t NbLignesIgnorees() const { return FNbLignesIgnorees; }
  void SetNbLignesIgnorees(int32_t v) { FNbLignesIgnorees = v; }
  QChar SeparateurChamps() const { return FSeparateurChamps; }
  // The last line split, joined again (when asked).
  const QString& StrLigne() const;
  TTextStreamReader& Reader() { return FReader; }

  void InitialiserSource() override;
  bool ProchainTupleImport() override;
  // Past the end raises EExceptionImportExport "Import demandé après fin des données".
  void ImporterTuple(TCorrespondanceImport& correspondance) override;
  // Names the columns of the first data line "1", "2"... (the header gives
  // no names); the field list is not emptied first.
  void InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& correspondance) override;
  // The values of the next line to read; empty when there is none.
  QStringList GetEntreeCourante() override;
  int32_t GetNumeroEntreeCourante() override { return FReader.NumeroLigne(); }

  // Header lines included.
  int32_t GetNbLignes() { return FReader.GetNbLignes(); }
  // Rewinds and writes the header lines, each followed by CR LF.
  void CopierLignesIgnorees(QTextStream& destination);

 protected:
  // Over a stream of its own.
  TSourceImportTxt(std::unique_ptr<QIODevice> flux, QChar separateurChamps, int32_t nbLignesIgnorees,
                   TOptionsFormatImportExport* optionsFormat, PEncodage encodageSiPasBOM);

 private:
  void IgnorerEntete();
  const TOptionsFormatImportExport& Options() const;
  // For each of the mapping's positions, its entry for the source's name
  // there (-1: none), kept while the mapping's version and the source's
  // names stay.
  const std::vector<int32_t>& EntreesColonnes(const TCorrespondanceImport& correspondance);

  std::unique_ptr<QIODevice> FFluxPossede;
  TTextStreamReader FReader;
  QChar FSeparateurChamps;
  int32_t FNombreTuple = -1;
  int32_t FCompteur = 0;
  QStringList FValeursLigne;
  // The variant that hands each value to the mapping (a string, empty between values).
  QVariant FDonnee{QString()};
  // The entries found for the columns, of which mapping and version.
  std::vector<int32_t> FEntrees;
  const TCorrespondanceImport* FEntreesDe = nullptr;
  uint64_t FVersionEntrees = 0;
  mutable QString FStrLigne;
  mutable bool FStrLigneAJour = true;
  int32_t FNbLignesIgnorees = 0;
};

// The clipboard's text, taken at creation as UTF-16 LE code units (no mark).
class TSourceImportClipboard : public TSourceImportTxt {
 public:
  TSourceImportClipboard(QChar separateurChamps, int32_t nbLignesIgnorees, TOptionsFormatImportExport* optionsFormat);
};

// The settings of a text source as the screens edit them.
class TViewSourceImportTxt : public TViewImportSource {
 public:
  QChar Separateur() const { return FSeparateurChamps; }
  void SetSeparateur(QChar v) { FSeparateurChamps = v; }
  bool AvecEntete() const { return FAvecEntete; }
  void SetAvecEntete(bool v) { FAvecEntete = v; }
  int32_t NePasImporterXPremieresLignes() const { return FNePasImporterXPremieresLignes; }
  void SetNePasImporterXPremieresLignes(int32_t v) { FNePasImporterXPremieresLignes = v; }
  // The header lines given to a new source: 0 without header.
  int32_t NombreLignesEntete() const { return FAvecEntete ? FNePasImporterXPremieresLignes : 0; }
  TSourceImportTxt* SourceTxt() const { return dynamic_cast<TSourceImportTxt*>(Source()); }

 private:
  QChar FSeparateurChamps{u','};
  bool FAvecEntete = true;
  int32_t FNePasImporterXPremieresLignes = 1;
};
