// libFuzzer target of the frame decoder and the dispatch: whatever arrives
// on a connection, clear or encrypted, the transport reports and drops bad
// frames, never crashes, leaks or allocates beyond the bounds. The first
// byte chooses the reception mode; the rest arrives in two pieces.

#include <cstddef>
#include <cstdint>

#include "foundation/conteneurs/BufferDynamique.h"
#include "foundation/fuzz/GrainesFuzz.h"
#include "network/chiffrement/ChiffreurClientServeur.h"
#include "network/fuzz/ApplicationFuzz.h"
#include "network/ordres/CodesOrdres.h"
#include "network/trames/CommunicationIp.h"
#include "network/trames/DecodeurTrames.h"
#include "platform/compression/CompressionZlib.h"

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

// Frames as an emission writes them, clear (first byte even) and encrypted
// under the key above (odd): an order, a host record, two in a row.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  TCacheChiffreursTrames chiffreurs;
  const auto trame = [&](bool chiffre, uint32_t code, const QByteArray& parametre) {
    const QByteArray interne = ConstruireTrameInterne(Trames::Version, code, {2, TypeGenreEchange::GE_Unique},
                                                      parametre.constData(), int32_t(parametre.size()));
    const QByteArray claire = ConstruireTrameExterne(Trames::FormatClair, CompresserZlib(interne));
    if (!chiffre) return claire;
    uint8_t md5[16];
    TChiffreurClientServeur::EmpreinteMD5(claire.constData(), claire.size(), md5);
    QByteArray chiffree;
    ChiffrerTrame(claire, md5, chiffreurs.Chiffreur(QStringLiteral("clé")), chiffree);
    return chiffree;
  };
  for (const bool chiffre : {false, true}) {
    const QString mode = chiffre ? QStringLiteral("chiffree") : QStringLiteral("claire");
    const QByteArray tete(1, char(chiffre ? 1 : 0));
    const QByteArray ordre = trame(chiffre, CodesOrdres::CM_ENVOYER_OrdreReseau, QByteArray(277, 'o'));
    ecrire(mode + QStringLiteral("-ordre"), tete + ordre);
    ecrire(mode + QStringLiteral("-message"), tete + trame(chiffre, CodesOrdres::CM_ENVOYER_MESSAGE, QByteArray(200, 'm')));
    ecrire(mode + QStringLiteral("-deux"), tete + ordre + trame(chiffre, CodesOrdres::CM_REPONDRE_OrdreReseau, QByteArray(262, 'r')));
  }
}
