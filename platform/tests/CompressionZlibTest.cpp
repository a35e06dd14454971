#include <gtest/gtest.h>

#include <zlib.h>

#include <QRandomGenerator>

#include "platform/compression/CompressionZlib.h"

namespace {

QByteArray Compress2(const QByteArray& donnees) {
  uLongf taille = compressBound(uLong(donnees.size()));
  QByteArray sortie(qsizetype(taille), Qt::Uninitialized);
  EXPECT_EQ(
      compress2(reinterpret_cast<Bytef*>(sortie.data()), &taille, reinterpret_cast<const Bytef*>(donnees.constData()),
                uLong(donnees.size()), Z_DEFAULT_COMPRESSION),
      Z_OK);
  sortie.truncate(qsizetype(taille));
  return sortie;
}

QByteArray Aleatoire(int taille, quint32 graine) {
  QRandomGenerator generateur(graine);
  QByteArray octets(taille, Qt::Uninitialized);
  for (char& c : octets) c = char(generateur.bounded(8));  // compressible, not trivial
  return octets;
}

TEST(CompressionZlib, MemesOctetsQueCompress2EtAllerRetour) {
  TCompresseurZlib compresseur;
  for (const QByteArray& donnees :
       {QByteArray(), QByteArray("a"), QByteArray(100000, 'x'), Aleatoire(70000, 1), Aleatoire(12, 2)}) {
    const QByteArray attendu = Compress2(donnees);
    EXPECT_EQ(CompresserZlib(donnees), attendu);
    EXPECT_EQ(compresseur.Compresser(donnees), attendu);  // the same stream, reset each time
    EXPECT_EQ(DecompresserZlib(attendu, donnees.size()), donnees);
  }
}

TEST(CompressionZlib, FluxRefuses) {
  const QByteArray donnees = Aleatoire(5000, 3);
  const QByteArray flux = CompresserZlib(donnees);
  struct {
    const char* Cas;
    QByteArray Flux;
    int64_t TailleMax;
  } refus[] = {
      {"tronque", flux.left(flux.size() - 3), 5000},
      {"vide", QByteArray(), 5000},
      {"suivi d'octets", flux + "xy", 5000},
      {"en-tete faux", QByteArray("\x78\x9a") + flux.mid(2), 5000},
      {"trop grand", flux, 4999},
      {"corrompu",
       [&] {
         QByteArray f = flux;
         f[f.size() / 2] = char(f[f.size() / 2] ^ 0x55);
         return f;
       }(),
       5000},
  };
  for (const auto& r : refus) EXPECT_THROW(DecompresserZlib(r.Flux, r.TailleMax), EExceptionCompression) << r.Cas;
  EXPECT_EQ(DecompresserZlib(flux, 5000), donnees);
}

TEST(CompressionZlib, UneBombeEstArreteeAuPlafond) {
  const QByteArray bombe = CompresserZlib(QByteArray(50 << 20, '\0'));
  EXPECT_LT(bombe.size(), 100 << 10);
  EXPECT_THROW(DecompresserZlib(bombe, 1 << 20), EExceptionCompression);
}

}  // namespace
