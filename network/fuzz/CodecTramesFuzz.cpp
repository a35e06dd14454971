// libFuzzer target of the frame codec behind zlib and the cipher, at the
// bound a logged-in peer has (the order maximum): whatever bytes arrive,
// clear or encrypted, each frame is read, dropped or the buffer emptied with
// a reason, never a crash, a leak or an inflation past the bound; and a
// frame the writers make of any order reads back as it was written. The
// first byte chooses the flow's mode and the written frame's code and
// channel; the rest is the bytes received and the written frame's payload.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "foundation/conteneurs/BufferDynamique.h"
#include "foundation/fuzz/GrainesFuzz.h"
#include "network/chiffrement/ChiffreurClientServeur.h"
#include "network/trames/CommunicationIp.h"
#include "network/trames/DecodeurTrames.h"
#include "platform/compression/CompressionZlib.h"

namespace {

const QString CleCodecFuzz = QStringLiteral("clé de session");
constexpr int64_t BorneApresLogin = Trames::TailleEnteteInterne + int64_t(Trames::TailleMaxDonnees);

TCacheChiffreursTrames& ChiffreursCodecFuzz() {
  static TCacheChiffreursTrames chiffreurs;
  return chiffreurs;
}

TypeInfosFlux FluxCodecFuzz(bool chiffre) {
  TypeInfosFlux flux;
  if (chiffre) {
    flux.Mode = TypeModeFlux::Chiffre;
    flux.Cle = CleCodecFuzz;
  }
  return flux;
}

// A frame as an emission makes it: inner frame, zlib, outer header, then the cipher.
QByteArray TrameEcrite(bool chiffre, uint32_t code, const TypeInfosEchange& canal, const QByteArray& parametre) {
  const QByteArray interne =
      ConstruireTrameInterne(Trames::Version, code, canal, parametre.constData(), int32_t(parametre.size()));
  const QByteArray claire = ConstruireTrameExterne(Trames::FormatClair, CompresserZlib(interne));
  if (!chiffre) return claire;
  uint8_t md5[16];
  TChiffreurClientServeur::EmpreinteMD5(claire.constData(), claire.size(), md5);
  QByteArray trame;
  ChiffrerTrame(claire, md5, ChiffreursCodecFuzz().Chiffreur(CleCodecFuzz), trame);
  return trame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool chiffre = data[0] & 1;
  const TypeInfosFlux flux = FluxCodecFuzz(chiffre);
  const QByteArray recu(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

  // What a peer sends: every frame in the buffer read, dropped or refused.
  TBufferDynamique* buffer = new TBufferDynamique;
  buffer->Put(recu.constData(), int32_t(recu.size()));
  for (int i = 0; i < 64; ++i) {
    const TypeDecodageTrame d = DecoderTrame(*buffer, flux, BorneApresLogin, &ChiffreursCodecFuzz());
    if (d.Resultat == TypeResultatDecodage::Incomplet || d.Resultat == TypeResultatDecodage::Erreur) break;
  }
  buffer->ReleaseRef();

  // What the writers make of these bytes reads back whole.
  const uint32_t code = 0x00070000u + (data[0] >> 1);
  const TypeInfosEchange canal{int32_t(size), TypeGenreEchange((data[0] >> 1) % 7)};
  const QByteArray trame = TrameEcrite(chiffre, code, canal, recu);
  buffer = new TBufferDynamique;
  buffer->Put(trame.constData(), int32_t(trame.size()));
  const TypeDecodageTrame d = DecoderTrame(*buffer, flux, BorneApresLogin, &ChiffreursCodecFuzz());
  const bool relue = d.Resultat == TypeResultatDecodage::Trame && d.Trame.Code == code && d.Trame.Canal == canal &&
                     d.Trame.Parametre == recu && buffer->Taille() == 0;
  buffer->ReleaseRef();
  if (!relue) {
    std::fprintf(stderr, "frame not read back: %s\n", qPrintable(d.Raison));
    std::abort();
  }
  return 0;
}

// Frames as the writers make them, clear and encrypted, one and several in a row.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  const TypeInfosEchange canal{3, TypeGenreEchange::GE_Unique};
  const QByteArray ordre("\x0bTORDRERESEAU\x00\x00\x00\x00", 17);
  for (const bool chiffre : {false, true}) {
    const QString mode = chiffre ? QStringLiteral("chiffree") : QStringLiteral("claire");
    const QByteArray une = TrameEcrite(chiffre, 0x00070003u, canal, ordre);
    ecrire(mode, QByteArray(1, char(chiffre ? 1 : 0)) + une);
    ecrire(mode + QStringLiteral("-trois"),
           QByteArray(1, char(chiffre ? 1 : 0)) + une + TrameEcrite(chiffre, 0x00070004u, canal, QByteArray()) +
               TrameEcrite(chiffre, 6, {0, TypeGenreEchange::GE_TousConnectes}, QByteArray(300, 'h')));
  }
}
