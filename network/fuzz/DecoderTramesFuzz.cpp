// libFuzzer target of the frame decoder and the dispatch: whatever arrives
// on a connection, clear or encrypted, the transport reports and drops bad
// frames, never crashes, leaks or allocates beyond the bounds. The first
// byte chooses the reception mode; the rest arrives in two pieces.

#include <cstddef>
#include <cstdint>

#include "foundation/conteneurs/BufferDynamique.h"
#include "network/fuzz/ApplicationFuzz.h"
#include "network/ordres/CodesOrdres.h"
#include "network/trames/CommunicationIp.h"

namespace {
class TTransportFuzz : public TCommunicationIp {
 public:
  TTransportFuzz() {
    auto traiter = [](const sockaddr_in&, const TypeInfosEchange&, uint32_t code, const void* p, uint32_t n) {
      TypeEnvoiOrdreReseau envoi;
      TypeReponseOrdreReseau reponse;
      TypeEnvoiHostClient host;
      if (code == CodesOrdres::CM_ENVOYER_OrdreReseau) (void)TypeEnvoiOrdreReseau::Lire(p, n, envoi);
      if (code == CodesOrdres::CM_REPONDRE_OrdreReseau) (void)TypeReponseOrdreReseau::Lire(p, n, reponse);
      if (code == CodesOrdres::CM_ENVOYER_MESSAGE) (void)::ConvertirHostClient(p, n, TypeProduitBrenmoor::PBR_KV, host);
      return n % 7 != 0;
    };
    DeclarerOrdre(CodesOrdres::CM_ENVOYER_OrdreReseau, "CM_ENVOYER_OrdreReseau", 277, uint32_t(-1), traiter);
    DeclarerOrdre(CodesOrdres::CM_REPONDRE_OrdreReseau, "CM_REPONDRE_OrdreReseau", 262, uint32_t(-1), traiter);
    DeclarerOrdre(CodesOrdres::CM_ENVOYER_MESSAGE, "CM_ENVOYER_MESSAGE", 0, 424, traiter);
    Activer(true);
  }
  // Bounded well below the declared maximum, so that a run stays small.
  int64_t TailleMaxDecompressee() const override { return 1 << 20; }

 protected:
  QString GetPortService() override { return Port; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  ApplicationFuzz();
  static TTransportFuzz transport;
  if (taille == 0) return 0;
  TypeInfosFlux flux;
  if (donnees[0] & 1) {
    flux.Mode = TypeModeFlux::Chiffre;
    flux.Cle = QStringLiteral("clé");
  }
  const sockaddr_in adresse{};
  TBufferDynamique* buffer = new TBufferDynamique;
  const size_t moitie = (taille - 1) / 2;
  buffer->Put(donnees + 1, int32_t(moitie));
  transport.TraiterReception(*buffer, adresse, flux, QString());
  buffer->Put(donnees + 1 + moitie, int32_t(taille - 1 - moitie));
  transport.TraiterReception(*buffer, adresse, flux, QString());
  buffer->ReleaseRef();
  return 0;
}
