#pragma once
// TBinaryFormatterWithSize: the sized binary layout
// (docs/formats/binary-formatter-with-size.md). It carries the user base
// sent between peers.
//
//   fixed      := int32 S (the value's width), then the value as TBinaryFormatter
//                 lays it out (every value that goes through EcrireOctets:
//                 fixed-width values, GUIDs, sets, enumerations, array counts,
//                 byte blocks)
//   string     := int32 N, then N bytes (no size before it)
//   stream     := int32 N, then N bytes
//   classref   := string
//   element    := int32 N, then the N bytes of its values (nested the same way)
//
// A reader that finds a size other than the one it expects raises the read
// error (exceptions on) or skips the recorded size and answers -1 (off); a
// negative size, or one past the end of the stream, is always an error.
// A reader that leaves an element early still finds the enclosing stream at
// the next value after FinLectureElement.

#include <QBuffer>
#include <memory>
#include <vector>

#include "serialisation/formatters/BinaryFormatter.h"

class TBinaryFormatterWithSize : public TBinaryFormatter {
 public:
  static constexpr const char* NomClasse = "TBinaryFormatterWithSize";
  using TBinaryFormatter::TBinaryFormatter;
  ~TBinaryFormatterWithSize() override;

  const char* ClassName() const override { return NomClasse; }
  int32_t GetTailleEnteteValeur() override { return 4; }

  // At depth 0 the formatter's stream, inside an element that element's buffer.
  QIODevice* GetFlux() override;
  int32_t EcrireOctets(const void* donnees, int32_t nombre) override;
  int32_t LireOctets(void* donnees, int32_t nombre) override;

  int32_t DebutEcritureElement(const QString& nom) override;
  int32_t DebutLectureElement(const QString& nom) override;
  int32_t FinEcritureElement() override;
  int32_t FinLectureElement() override;

  int Profondeur() const { return FProfondeur; }

 private:
  // The buffer of level `niveau` (1 and up), emptied.
  QBuffer* BufferVide(int niveau);

  std::vector<std::unique_ptr<QBuffer>> FBuffers;  // level n at index n - 1, reused
  int FProfondeur = 0;
};
