/*
 * Frames each value block with a four-byte little-endian size and keeps every open element in a
 * memory buffer of its own. Writes go to the buffer of the deepest open element, and closing it
 * sends the bytes as one block to the enclosing stream. Reading goes the other way: opening an
 * element loads its whole block, and later reads draw on that buffer. Begin and end calls must
 * pair up, because they alone move FProfondeur, which selects the current stream.
 */
#include "serialisation/formatters/BinaryFormatterWithSize.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/CodageOctets.h"
#include "serialisation/formatters/TextesSerialisation.h"

TBinaryFormatterWithSize::~TBinaryFormatterWithSize() = default;

QIODevice* TBinaryFormatterWithSize::GetFlux() {
  if (FProfondeur == 0) return TBinaryFormatter::GetFlux();
  return FBuffers[std::size_t(FProfondeur - 1)].get();
}

QBuffer* TBinaryFormatterWithSize::BufferVide(int niveau) {
  while (int(FBuffers.size()) < niveau) FBuffers.push_back(std::make_unique<QBuffer>());
  QBuffer* buffer = FBuffers[std::size_t(niveau - 1)].get();
  // QBuffer ignores setData while it is open, so a reused buffer is closed before it is emptied.
  buffer->close();
  buffer->setData(QByteArray());
  buffer->open(QIODevice::ReadWrite);
  return buffer;
}

int32_t TBinaryFormatterWithSize::EcrireOctets(const void* donnees, int32_t nombre) {
  uint8_t taille[4];
  CodageOctets::EcrireLE(taille, nombre);
  if (EcrireBuffer(taille, 4) < 0) return -1;
  const int32_t ecrit = EcrireBuffer(donnees, nombre);
  return ecrit < 0 ? -1 : 4 + ecrit;
}

int32_t TBinaryFormatterWithSize::LireOctets(void* donnees, int32_t nombre) {
  uint8_t octetsTaille[4];
  if (LireBuffer(octetsTaille, 4) < 0) return -1;
  const int32_t taille = CodageOctets::LireLE<int32_t>(octetsTaille);
  // Only a matching size lets bytes reach `donnees`. If 8 are expected and 4 recorded, with
  // exceptions off, 4 are skipped and `donnees` stays untouched.
  if (taille == nombre) {
    const int32_t lu = LireBuffer(donnees, nombre);
    return lu < 0 ? -1 : 4 + lu;
  }
  // A negative size, or one past the end, cannot be skipped: the stream is corrupt.
  if (taille < 0) throw EReadError(Format(ChargerChaine(Formatter_RS_TailleIncorrecte_D), {taille}));
  if (GetLeverExceptions()) throw CreerErreurLecture();
  VerifierLongueur(taille);
  QIODevice* flux = GetFlux();
  if (flux->isSequential()) {
    if (flux->read(taille).size() != taille) throw CreerErreurLecture();
  } else if (!flux->seek(flux->pos() + taille)) {
    throw CreerErreurLecture();
  }
  return EchecLecture();
}

int32_t TBinaryFormatterWithSize::DebutEcritureElement(const QString&) {
  BufferVide(FProfondeur + 1);
  ++FProfondeur;
  return 0;
}

int32_t TBinaryFormatterWithSize::FinEcritureElement() {
  if (FProfondeur == 0) return -1;
  QBuffer* ferme = FBuffers[std::size_t(FProfondeur - 1)].get();
  // The depth drops before the write, so that GetFlux gives the enclosing stream and not the
  // buffer being closed.
  --FProfondeur;
  const QByteArray& contenu = ferme->data();
  return EcrireBloc(contenu.constData(), contenu.size());
}

int32_t TBinaryFormatterWithSize::DebutLectureElement(const QString&) {
  QBuffer* buffer = BufferVide(FProfondeur + 1);
  // Read at the old depth, since the block lies in the enclosing stream; a failed read leaves the
  // depth unchanged.
  const int32_t lu = LireFlux(buffer);
  if (lu >= 0) {
    ++FProfondeur;
    buffer->seek(0);
  }
  return lu;
}

int32_t TBinaryFormatterWithSize::FinLectureElement() {
  if (FProfondeur == 0) return -1;
  --FProfondeur;
  return 0;
}
