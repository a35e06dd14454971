/*
 * Compresses and inflates whole buffers in memory with zlib, reporting failures as
 * EExceptionCompression. Both directions reset a stream that is already set up, so a call that
 * threw midway leaves nothing behind for the next one.
 */
#include "platform/compression/CompressionZlib.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(CompressionZlib_RS_FluxInvalide, "Données compressées invalides");
RESOURCESTRING(CompressionZlib_RS_FluxTropGrand, "Données compressées trop volumineuses");
RESOURCESTRING(CompressionZlib_RS_EchecCompression, "Échec de la compression");

// Held on the heap at a fixed address: zlib's internal state points back to its z_stream, which
// must not be moved. Pret guards the matching deflateEnd.
struct TCompresseurZlib::TEtat {
  z_stream Flux{};
  bool Pret = false;
};

TCompresseurZlib::TCompresseurZlib() : FEtat(std::make_unique<TEtat>()) {
  FEtat->Pret = deflateInit(&FEtat->Flux, Z_DEFAULT_COMPRESSION) == Z_OK;
}

TCompresseurZlib::~TCompresseurZlib() {
  if (FEtat->Pret) deflateEnd(&FEtat->Flux);
}

QByteArray TCompresseurZlib::Compresser(const QByteArray& donnees) {
  z_stream& z = FEtat->Flux;
  if (!FEtat->Pret || deflateReset(&z) != Z_OK || uint64_t(donnees.size()) > std::numeric_limits<uInt>::max())
    throw EExceptionCompression(ChargerChaine(CompressionZlib_RS_EchecCompression));
  // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can end the
  // stream; any other code is a failure.
  QByteArray sortie(qsizetype(deflateBound(&z, uLong(donnees.size()))), Qt::Uninitialized);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(donnees.constData()));
  z.avail_in = uInt(donnees.size());
  z.next_out = reinterpret_cast<Bytef*>(sortie.data());
  z.avail_out = uInt(sortie.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END)
    throw EExceptionCompression(ChargerChaine(CompressionZlib_RS_EchecCompression));
  sortie.truncate(qsizetype(z.total_out));
  return sortie;
}

QByteArray CompresserZlib(const QByteArray& donnees) {
  TCompresseurZlib compresseur;
  return compresseur.Compresser(donnees);
}

namespace {
// One inflate stream per thread, reset for each call (its set-up allocates
// and clears some 40 KB).
struct TInflateur {
  z_stream Flux{};
  bool Pret = false;
  TInflateur() { Pret = inflateInit(&Flux) == Z_OK; }
  ~TInflateur() {
    if (Pret) inflateEnd(&Flux);
  }
};
}  // namespace

QByteArray DecompresserZlib(const QByteArray& flux, int64_t tailleMax) {
  if (uint64_t(flux.size()) > std::numeric_limits<uInt>::max())
    throw EExceptionCompression(ChargerChaine(CompressionZlib_RS_FluxTropGrand));
  thread_local TInflateur inflateur;
  z_stream& z = inflateur.Flux;
  if (!inflateur.Pret || inflateReset(&z) != Z_OK)
    throw EExceptionCompression(ChargerChaine(CompressionZlib_RS_FluxInvalide));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(flux.constData()));
  z.avail_in = uInt(flux.size());
  QByteArray sortie;
  constexpr int64_t Morceau = 64 * 1024;
  // A first guess of a few times the input, then doubling up to a chunk.
  int64_t pas = std::clamp<int64_t>(4 * int64_t(flux.size()) + 64, 64, Morceau);
  int code = Z_OK;
  while (code != Z_STREAM_END) {
    // One byte beyond the limit is offered, to tell a stream that fits from one that is too large.
    // With tailleMax 100 and 10 bytes in, the step is 104 and the room 101: a 101st byte raises,
    // while exactly 100 passes. The room is thus at least 1 for a limit of 0 or more.
    const int64_t place = std::min<int64_t>(pas, tailleMax - sortie.size() + 1);
    pas = std::min<int64_t>(pas * 2, Morceau);
    const qsizetype avant = sortie.size();
    sortie.resize(avant + qsizetype(place));
    z.next_out = reinterpret_cast<Bytef*>(sortie.data() + avant);
    z.avail_out = uInt(place);
    code = inflate(&z, Z_NO_FLUSH);
    // Cuts the unused room, so that size() counts real bytes. If the room was filled, inflate may
    // still hold output although the input is used up, and the loop goes on.
    sortie.resize(avant + qsizetype(place - z.avail_out));
    if (sortie.size() > tailleMax) throw EExceptionCompression(ChargerChaine(CompressionZlib_RS_FluxTropGrand));
    if (code == Z_STREAM_END) break;
    // No progress possible: the input ended before the stream did, or it is corrupt.
    if (code != Z_OK || (z.avail_in == 0 && z.avail_out != 0))
      throw EExceptionCompression(ChargerChaine(CompressionZlib_RS_FluxInvalide));
  }
  // Bytes after the end of the stream make the whole input invalid.
  if (z.avail_in != 0) throw EExceptionCompression(ChargerChaine(CompressionZlib_RS_FluxInvalide));
  return sortie;
}
