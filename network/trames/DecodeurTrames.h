#pragma once
// Reading one frame from the front of a connection's reception buffer.
// Nothing of a frame is used before its header, its size, its decryption
// and its inner header are checked; inflation never goes past
// `tailleMaxDecompressee`.
//
//   Incomplet: the frame is not all there; the buffer is as it was.
//   Trame:     one inner frame, consumed.
//   Rejetee:   one frame consumed and dropped; `Raison` (when not empty) is to be reported.
//   Erreur:    the buffer was emptied; `Raison` is to be reported.
// Only an out-of-memory error passes (after the buffer is emptied).

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>

#include "network/trames/InfosFluxDonnees.h"
#include "network/trames/Trames.h"

class TBufferDynamique;
class TChiffreurClientServeur;

// The ciphers of the frame keys in use, each derived once (a server speaks
// to its connections in turn); at most TailleMax, the oldest set dropped
// whole beyond. One thread.
class TCacheChiffreursTrames {
 public:
  static constexpr qsizetype TailleMax = 256;
  TCacheChiffreursTrames();
  ~TCacheChiffreursTrames();
  TCacheChiffreursTrames(const TCacheChiffreursTrames&) = delete;
  TCacheChiffreursTrames& operator=(const TCacheChiffreursTrames&) = delete;
  TChiffreurClientServeur& Chiffreur(const QString& cle) { return *Partage(cle); }
  std::shared_ptr<TChiffreurClientServeur> Partage(const QString& cle);
  void Vider() { FChiffreurs.clear(); }

 private:
  QHash<QString, std::shared_ptr<TChiffreurClientServeur>> FChiffreurs;
};

enum class TypeResultatDecodage : uint8_t { Incomplet, Trame, Rejetee, Erreur };

struct TypeDecodageTrame {
  TypeResultatDecodage Resultat = TypeResultatDecodage::Incomplet;
  TypeTrameInterne Trame;
  QString Raison;
};

// `chiffreurs`: where the reception key's cipher is taken (else derived for the frame).
TypeDecodageTrame DecoderTrame(TBufferDynamique& buffer, const TypeInfosFlux& reception, int64_t tailleMaxDecompressee,
                               TCacheChiffreursTrames* chiffreurs = nullptr);

// The clear frame's data (after its header) inflated and read.
TypeTrameInterne DecoderTrameClaire(const QByteArray& donneesCompressees, int64_t tailleMaxDecompressee);
