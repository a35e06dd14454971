#pragma once
// TBinaryFormatter: the plain binary layout (docs/formats/binary-formatter.md).
// It carries the network orders, the remote-invocation payloads, the base
// files and the in-memory copies of values.
//
//   value      := fixed | string | stream | classref | element
//   fixed      := the value's bytes, little-endian, through EcrireOctets:
//                 Boolean 1 (0/1), Char 2 (UTF-16), ShortInt/Byte 1,
//                 SmallInt/Word 2, LongInt/Integer/LongWord/Cardinal 4,
//                 Int64 8, Single 4, Double/Real/TDateTime 8 (IEEE 754),
//                 Extended 10 (x87: 64-bit significand, 16-bit sign+exponent),
//                 GUID 16 (D1, D2, D3 little-endian, then D4)
//   string     := int32 N, then N bytes in the formatter's encoding (N <= 0: empty)
//   stream     := int32 N, then N bytes
//   classref   := string: the upper-cased class name, or "NIL"
//   element    := its values inline (no name, no marker)
// By type information: enumeration = Cardinal (4 bytes), set = its bytes
// from Min div 8 to Max div 8, dynamic array = Integer count then the elements.
//
// Reading bounds every length and count by the bytes left in the stream and
// by LongueurMaxFlux; a string or stream whose bytes are missing raises the
// read error whatever LeverExceptions says.
//
// Over a memory stream (QBuffer) the bytes are read in place: no copy through
// the device, no intermediate array for a string.

#include "serialisation/formatters/Formatter.h"

class QBuffer;

class TBinaryFormatter : public TCustomFormatterSur<IBinaryFormatter> {
 public:
  static constexpr const char* NomClasse = "TBinaryFormatter";

  explicit TBinaryFormatter(const TEncodage* encodage = TEncodage::UTF8().get(), bool leverExceptions = true,
                            QIODevice* flux = nullptr, bool possedeFlux = false, IInterface* controleur = nullptr);

  const char* ClassName() const override { return NomClasse; }

  // Raw transfer to and from GetFlux().
  [[nodiscard]] virtual int32_t EcrireBuffer(const void* donnees, int32_t nombre);
  [[nodiscard]] virtual int32_t LireBuffer(void* donnees, int32_t nombre);
  int32_t EcrireFlux(QIODevice* flux) override;
  int32_t LireFlux(QIODevice* flux) override;

  int32_t EcrireOctets(const void* donnees, int32_t nombre) override;
  int32_t LireOctets(void* donnees, int32_t nombre) override;

  // The kinds of KV_TYPES_SIMPLES coded here: fixed-width values and strings.
  KV_TYPES_SIMPLES(KV_DECLARER_TYPE_SIMPLE_LAYOUT)

  int32_t Write(const void* valeur, const TTypeInfo* type) override;
  int32_t Read(void* valeur, const TTypeInfo* type) override;

  int32_t DebutEcritureElement(const QString&) override { return 0; }
  int32_t DebutLectureElement(const QString&) override { return 0; }
  int32_t FinEcritureElement() override { return 0; }
  int32_t FinLectureElement() override { return 0; }

 protected:
  // An int32 count then the bytes; the bytes are always written whole.
  [[nodiscard]] int32_t EcrireBloc(const char* donnees, int64_t nombre);
  // Reads an int32 count, checks it against the bytes left, and answers it
  // (0 for a count of 0 or less) in `nombre`; -1 when the count was short.
  [[nodiscard]] int32_t LireCompte(int64_t& nombre);
  // The count of a length or size read from the stream, refused when it
  // cannot fit in what is left.
  void VerifierLongueur(int64_t nombre);

 private:
  template <TTypeSimple K>
  int32_t EcrireSimple(TEntreeSimple<TValeurSimple<K>> valeur);
  template <TTypeSimple K>
  int32_t LireSimple(TValeurSimple<K>& valeur);
  int32_t EcrireEnumeration(const void* valeur, const TTypeInfo* type);
  int32_t LireEnumeration(void* valeur, const TTypeInfo* type);
  int32_t EcrireEnsemble(const void* valeur, const TTypeInfo* type);
  int32_t LireEnsemble(void* valeur, const TTypeInfo* type);
  int32_t EcrireTableauDynamique(const void* valeur, const TTypeInfo* type);
  int32_t LireTableauDynamique(void* valeur, const TTypeInfo* type);
  // The fewest bytes one value of `type` takes in the stream (at least 1).
  int64_t TailleEncodeeMinimale(const TTypeInfo* type);
  // The next `nombre` bytes of a memory stream, the position moved past them;
  // null when the stream is not one or holds fewer bytes (read it then).
  const char* PrendreEnPlace(int64_t nombre);
  // A count and its bytes in a memory stream, moved past with one seek: the
  // bytes, their count in `nombre`; null, the position left, when the stream
  // is not one or the count is short or refused (LireCompte then reads it).
  const char* PrendreBlocEnPlace(int64_t& nombre);
  // The stream of the moment when it is a readable QBuffer itself, else null.
  QBuffer* MemoireLisible();
};
