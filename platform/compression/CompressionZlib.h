#pragma once
// zlib streams: what compress2 writes at the default level (a zlib header,
// raw deflate data, an Adler-32 trailer; no length prefix, unlike
// qCompress), and their bounded inflation.
//
// TCompresseurZlib keeps one deflate stream and resets it for each call:
// the same bytes as a compress2 call, without its set-up cost (for many
// small network frames). DecompresserZlib reads exactly one whole stream and
// never produces more than `tailleMax` bytes, on an inflate stream kept by
// each thread.
// Thread-compatible: one compressor per thread.

#include <QByteArray>
#include <cstdint>
#include <memory>

#include "foundation/noyau/Exceptions.h"

// A stream that is corrupt, truncated, followed by other bytes, or larger than allowed once inflated.
class EExceptionCompression : public TExceptionDerivee<EExceptionCompression, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionCompression";
};

class TCompresseurZlib {
 public:
  TCompresseurZlib();
  ~TCompresseurZlib();
  TCompresseurZlib(const TCompresseurZlib&) = delete;
  TCompresseurZlib& operator=(const TCompresseurZlib&) = delete;

  QByteArray Compresser(const QByteArray& donnees);

 private:
  struct TEtat;
  std::unique_ptr<TEtat> FEtat;
};

// The compress2 stream of `donnees` at the default level.
QByteArray CompresserZlib(const QByteArray& donnees);
QByteArray DecompresserZlib(const QByteArray& flux, int64_t tailleMax);
