// Encoding and decoding of network frames on a 1-KB user-like payload:
// clear (deflate with the transport's reused stream) and encrypted (the
// same, then MD5 and AES-128-CBC into the block). Reference in the same
// run: one compress2 call per frame.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include "foundation/conteneurs/BufferDynamique.h"
#include "network/ordres/CodesOrdres.h"
#include "network/trames/CommunicationIp.h"

namespace {

// Each call returns the same bytes, so the encoder, decoder and reference share one payload.
// Records take 82 bytes with a one-digit counter and 84 with two digits, so the loop stops at 1072
// bytes after 13 records and the last one is cut short.
QByteArray ChargeUtilisateur() {
  QByteArray p;
  int i = 0;
  while (p.size() < 1024) {
    p += QStringLiteral("DUPONT%1;Jean-Marc;jean-marc.dupont%1@college-exemple.fr;PROFESSEUR;Mathématiques;")
             .arg(i++)
             .toUtf8();
    p.append(char(i & 0xFF));
  }
  p.truncate(1024);
  return p;
}

QByteArray Compress2(const QByteArray& d) {
  // The worst-case size leaves room for the output. n goes in as the capacity and comes out as the
  // length written, which the truncation then uses.
  uLongf n = compressBound(uLong(d.size()));
  QByteArray s(qsizetype(n), '\0');
  compress2(reinterpret_cast<Bytef*>(s.data()), &n, reinterpret_cast<const Bytef*>(d.constData()), uLong(d.size()),
            Z_DEFAULT_COMPRESSION);
  s.truncate(qsizetype(n));
  return s;
}

// Replaces a real connection: the frame built by EnvoyerOrdre ends up in Derniere instead of being
// sent, so the timing covers the encoding alone.
class TTransportBanc : public TCommunicationIp {
 public:
  TTransportBanc() {
    Activer(true);
    // Decoder copies this same Flux for reception, which gives both directions one key.
    Flux.Mode = TypeModeFlux::Chiffre;
    Flux.Cle = QStringLiteral("clé de session du banc");
  }
  TypeInfosFlux Flux;
  bool Chiffrer = false;
  QByteArray Derniere;

 protected:
  QString GetPortService() override { return Port; }
  void EmettreTrame(const TypeInfosEchange&, const QByteArray& trame) override {
    Derniere = Chiffrer ? PreparerEmission(trame, Flux) : trame;
  }
};

void Encoder(benchmark::State& state, bool chiffrer) {
  TTransportBanc t;
  t.Chiffrer = chiffrer;
  const QByteArray charge = ChargeUtilisateur();
  const TypeInfosEchange canal{0, TypeGenreEchange::GE_TousConnectes};
  // The check needs the clear frame, since compress2's bytes can only be compared before
  // encryption.
  t.Chiffrer = false;
  t.EnvoyerOrdre(canal, CodesOrdres::CM_ENVOYER_OrdreReseau, 0, charge);
  // Drops the six bytes in front of the deflate data. The right side has to repeat the command,
  // channel and payload just sent, or the benchmark stops here.
  if (t.Derniere.mid(6) != Compress2(ConstruireTrameInterne(1, CodesOrdres::CM_ENVOYER_OrdreReseau, canal,
                                                            charge.constData(), int32_t(charge.size())))) {
    state.SkipWithError("the reused deflate stream does not give compress2's bytes");
    return;
  }
  // The check has already used this transport once, so even the first timed frame goes through a
  // reused stream.
  t.Chiffrer = chiffrer;
  for (auto _ : state) {
    t.EnvoyerOrdre(canal, CodesOrdres::CM_ENVOYER_OrdreReseau, 0, charge);
    benchmark::DoNotOptimize(t.Derniere.data());
  }
  state.counters["trames_par_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["octets_trame"] = double(t.Derniere.size());
}

void BM_EncoderTrameChiffree(benchmark::State& state) { Encoder(state, true); }
void BM_EncoderTrameClaire(benchmark::State& state) { Encoder(state, false); }

void Decoder(benchmark::State& state, bool chiffree) {
  TTransportBanc t;
  t.Chiffrer = chiffree;
  t.EnvoyerOrdre({0, TypeGenreEchange::GE_TousConnectes}, CodesOrdres::CM_ENVOYER_OrdreReseau, 0, ChargeUtilisateur());
  // One frame is encoded before the timing and put back into the buffer on each pass.
  const QByteArray trame = t.Derniere;
  TypeInfosFlux reception = t.Flux;
  // The mode has to match how the frame was made: a clear one never went through PreparerEmission.
  if (!chiffree) reception.Mode = TypeModeFlux::Clair;
  TBufferDynamique* buffer = new TBufferDynamique;
  for (auto _ : state) {
    buffer->Put(trame.constData(), int32_t(trame.size()));
    TypeDecodageTrame d = DecoderTrame(*buffer, reception, 15 + CodesOrdres::TailleMaxOrdre);
    if (d.Resultat != TypeResultatDecodage::Trame) state.SkipWithError("frame not decoded");
    benchmark::DoNotOptimize(d.Trame.Parametre.data());
  }
  buffer->ReleaseRef();
  state.counters["trames_par_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DecoderTrameChiffree(benchmark::State& state) { Decoder(state, true); }
void BM_DecoderTrameClaire(benchmark::State& state) { Decoder(state, false); }

// Reference: a compress2 call per frame on the same inner frame.
void BM_ReferenceCompress2(benchmark::State& state) {
  const QByteArray charge = ChargeUtilisateur();
  // Built once outside the loop, so the timing covers compress2, with its stream setup and
  // teardown, and the output buffer's allocation.
  const QByteArray interne =
      ConstruireTrameInterne(1, CodesOrdres::CM_ENVOYER_OrdreReseau, {}, charge.constData(), int32_t(charge.size()));
  for (auto _ : state) {
    QByteArray c = Compress2(interne);
    benchmark::DoNotOptimize(c.data());
  }
  state.counters["trames_par_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_EncoderTrameChiffree);
BENCHMARK(BM_EncoderTrameClaire);
BENCHMARK(BM_DecoderTrameChiffree);
BENCHMARK(BM_DecoderTrameClaire);
BENCHMARK(BM_ReferenceCompress2);
