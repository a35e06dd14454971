/*
 * Tests a byte buffer made of a chain of blocks, both in memory and over real sockets. Put appends
 * and Get consumes; Sauver marks a read position, and then Restaurer goes back to it or
 * ReInitSauvegarde gives up the blocks already read. A local socket pair serves for frames
 * arriving in pieces and for failures, and a loopback TCP pair with a small send buffer serves for
 * partial sends. The data comes from Octets, whose pattern makes lost, repeated or shifted bytes
 * visible in a plain comparison.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/conteneurs/BufferDynamique.h"

namespace {

struct Relacheur {
  // A new buffer starts with one reference, so giving that one back is what frees it, unless
  // someone else still holds another.
  void operator()(TBufferDynamique* b) const { b->ReleaseRef(); }
};
using PtrBuffer = std::unique_ptr<TBufferDynamique, Relacheur>;

std::vector<uint8_t> Octets(std::size_t n, uint8_t graine = 0) {
  std::vector<uint8_t> v(n);
  // Values wrap modulo 256: with seed 0 they run 0, 7, 14, 21 and so on. As 7 is odd, the pattern
  // repeats only after 256 bytes, and two different seeds differ at each position.
  for (std::size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 7 + graine);
  return v;
}

// A buffer between the two ends of a local stream socket pair.
class BufferSocket : public ::testing::Test {
 protected:
  // The buffer under test works on fds[0]; the test plays the other side on fds[1].
  void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0); }
  void TearDown() override {
    // A test that closes an end itself sets it to -1, so that it is not closed twice.
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  }
  void Ecrire(const std::vector<uint8_t>& octets) {
    // The whole write must be accepted at once, so the pieces have to stay small enough for the
    // socket's own buffer.
    ASSERT_EQ(::write(fds[1], octets.data(), octets.size()), ssize_t(octets.size()));
  }
  std::vector<uint8_t> ToutLire() {
    std::vector<uint8_t> recus;
    uint8_t morceau[4096];
    for (;;) {
      const ssize_t n = ::recv(fds[1], morceau, sizeof morceau, MSG_DONTWAIT);
      if (n <= 0) break;
      recus.insert(recus.end(), morceau, morceau + n);
    }
    return recus;
  }
  // Frame reading: a 4-byte length, then the body; steps back when incomplete.
  bool LireTrame(TBufferDynamique& b, std::vector<uint8_t>& corps) {
    b.Sauver();
    uint32_t longueur = 0;
    if (b.Get(&longueur, 4)) {
      corps.resize(longueur);
      // A Get that asks for too much consumes nothing, but the four length bytes are already gone
      // by then, which is why the failing path has to step back.
      if (b.Get(corps.data(), int32_t(longueur))) {
        // The frame is complete, so the blocks it was read from can go and the mark is no longer
        // needed.
        b.ReInitSauvegarde();
        return true;
      }
    }
    b.Restaurer();
    return false;
  }

  int fds[2] = {-1, -1};
  PtrBuffer buffer{new TBufferDynamique};
};

TEST_F(BufferSocket, UneTrameEnTroisEcrituresEstLueEntiere) {
  const std::vector<uint8_t> corps = Octets(5000);
  std::vector<uint8_t> trame(4);
  const uint32_t longueur = uint32_t(corps.size());
  std::memcpy(trame.data(), &longueur, 4);
  trame.insert(trame.end(), corps.begin(), corps.end());
  // The cuts fall in the awkward places: 3 bytes are less than a length, the next 1997 complete
  // the length but give only 1996 of the 5000 body bytes, and the last 3004 finish the frame.
  const std::vector<std::vector<uint8_t>> morceaux = {{trame.begin(), trame.begin() + 3},
                                                      {trame.begin() + 3, trame.begin() + 2000},
                                                      {trame.begin() + 2000, trame.end()}};

  std::vector<uint8_t> lu;
  for (std::size_t i = 0; i < morceaux.size(); ++i) {
    Ecrire(morceaux[i]);
    ASSERT_TRUE(buffer->LireSocket(fds[0]));
    const int64_t avant = buffer->Taille();
    const bool entiere = LireTrame(*buffer, lu);
    EXPECT_EQ(entiere, i == 2) << i;
    if (!entiere) {
      EXPECT_EQ(buffer->Taille(), avant);  // stepped back
    }
    EXPECT_TRUE(buffer->Check());
  }
  EXPECT_EQ(lu, corps);
  EXPECT_TRUE(buffer->EstVide());
  EXPECT_EQ(buffer->NombreBlocs(), 0);
  // LireSocket returns false both when nothing waits and when the read fails; DerniereErreur tells
  // them apart, with 0 for the first.
  EXPECT_FALSE(buffer->LireSocket(fds[0]));  // nothing waiting
  EXPECT_EQ(buffer->DerniereErreur(), 0);
}

// A connected TCP pair on the loopback whose sending end has a small buffer,
// so that a send can take part of a chunk.
class BufferTcp : public ::testing::Test {
 protected:
  void SetUp() override {
    const int ecoute = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(ecoute, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    // The port is left at 0, so the system picks a free one and getsockname reads it back into
    // adresse for the connect below.
    ASSERT_EQ(::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    ASSERT_EQ(::getsockname(ecoute, reinterpret_cast<sockaddr*>(&adresse), &longueur), 0);
    // Listening has to come before connect: the pending connection is queued, so one thread can
    // connect first and accept afterwards.
    ASSERT_EQ(::listen(ecoute, 1), 0);
    envoi = ::socket(AF_INET, SOCK_STREAM, 0);
    const int taille = 4096;
    ::setsockopt(envoi, SOL_SOCKET, SO_SNDBUF, &taille, sizeof taille);
    ASSERT_EQ(::connect(envoi, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    reception = ::accept(ecoute, nullptr, nullptr);
    ::close(ecoute);
    ASSERT_GE(reception, 0);
    // The same thread sends and receives, so a blocking send on a full socket would never return.
    ASSERT_EQ(::fcntl(envoi, F_SETFL, O_NONBLOCK), 0);
  }
  void TearDown() override {
    ::close(envoi);
    ::close(reception);
  }
  std::vector<uint8_t> ToutLire() {
    std::vector<uint8_t> recus;
    uint8_t morceau[65536];
    for (ssize_t n; (n = ::recv(reception, morceau, sizeof morceau, MSG_DONTWAIT)) > 0;)
      recus.insert(recus.end(), morceau, morceau + n);
    return recus;
  }

  int envoi = -1;
  int reception = -1;
  PtrBuffer buffer{new TBufferDynamique};
};

TEST_F(BufferTcp, UnEnvoiPartielGardeLeRestePourLEnvoiSuivant) {
  const std::vector<uint8_t> donnees = Octets(300000, 5);
  // 300000 bytes go in as 42 pieces of 7000 and a last one of 6000, so the sends have to cross
  // block boundaries.
  for (std::size_t i = 0; i < donnees.size(); i += 7000)
    buffer->Put(donnees.data() + i, int32_t(std::min<std::size_t>(7000, donnees.size() - i)));
  std::vector<uint8_t> recus;
  bool coupeDansUnMorceau = false;
  // The limit on rounds makes a send that stops progressing fail the checks below instead of
  // looping for ever.
  for (int tours = 0; buffer->Taille() > 0 && tours < 100000; ++tours) {
    ASSERT_TRUE(buffer->EcrireSocket(envoi)) << std::strerror(buffer->DerniereErreur());
    ASSERT_TRUE(buffer->Check());
    const int64_t reste = buffer->Taille();
    coupeDansUnMorceau |= reste % TBufferDynamique::TailleMorceauEnvoi != 0 && reste > 0;
    if (reste > 0) {  // the front of the buffer is the first byte not taken
      uint8_t premier = 0;
      // Saving, reading one byte and restoring looks at the front of the buffer without consuming
      // it.
      buffer->Sauver();
      ASSERT_TRUE(buffer->Get(&premier, 1));
      buffer->Restaurer();
      // The bytes already taken number the total minus the rest: with 290000 left, the front must
      // be byte 10000.
      EXPECT_EQ(premier, donnees[donnees.size() - std::size_t(reste)]);
    }
    const std::vector<uint8_t> lus = ToutLire();
    recus.insert(recus.end(), lus.begin(), lus.end());
  }
  // An empty buffer means that the system has taken the bytes, not that they have arrived, so
  // reading goes on until the count is complete.
  for (int tours = 0; recus.size() < donnees.size() && tours < 100000; ++tours) {
    const std::vector<uint8_t> lus = ToutLire();
    recus.insert(recus.end(), lus.begin(), lus.end());
  }
  EXPECT_TRUE(coupeDansUnMorceau);  // a send took only part of a chunk
  EXPECT_EQ(recus, donnees);        // nothing lost, repeated or reordered
  EXPECT_TRUE(buffer->EstVide());
  EXPECT_EQ(buffer->NombreBlocs(), 0);
}

TEST_F(BufferSocket, UneReceptionEchoueeEstUnEchec) {
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  ASSERT_EQ(::write(tube[1], "abc", 3), 3);
  EXPECT_FALSE(buffer->LireSocket(tube[0]));  // bytes wait, but this is no socket
  EXPECT_EQ(buffer->DerniereErreur(), ENOTSOCK);
  EXPECT_TRUE(buffer->EstVide());
  ::close(tube[0]);
  ::close(tube[1]);
  // An invalid descriptor is reported in the same way, with its own error code.
  EXPECT_FALSE(buffer->LireSocket(-1));
  EXPECT_EQ(buffer->DerniereErreur(), EBADF);
}

TEST_F(BufferSocket, UnEnvoiEchoueEstUnEchecEtGardeLesOctets) {
  const std::vector<uint8_t> envoi = Octets(100);
  buffer->Put(envoi.data(), int32_t(envoi.size()));
  ::close(fds[1]);
  fds[1] = -1;
  // Sending to a closed peer gives EPIPE, and the test also needs SIGPIPE not to end the process.
  // The 100 bytes must stay in the buffer.
  EXPECT_FALSE(buffer->EcrireSocket(fds[0]));
  EXPECT_EQ(buffer->DerniereErreur(), EPIPE);
  EXPECT_EQ(buffer->Taille(), 100);
  EXPECT_TRUE(buffer->Check());
}

TEST(BufferDynamique, LectureTropLongueNeConsommeRien) {
  PtrBuffer b(new TBufferDynamique);
  const std::vector<uint8_t> six = Octets(6);
  ASSERT_TRUE(b->Put(six.data(), 6));
  uint8_t sortie[10];
  EXPECT_FALSE(b->Get(sortie, 10));
  EXPECT_EQ(b->Taille(), 6);
  EXPECT_TRUE(b->Get(sortie, 6));
  EXPECT_EQ(std::vector<uint8_t>(sortie, sortie + 6), six);
}

TEST(BufferDynamique, LecturesAChevalSurLesBlocsEtRetourArriere) {
  PtrBuffer b(new TBufferDynamique);
  const std::vector<uint8_t> tout = Octets(30);
  b->Put(tout.data(), 10);
  b->Put(tout.data() + 10, 5);
  b->Put(tout.data() + 15, 15);
  uint8_t sortie[30];
  ASSERT_TRUE(b->Get(sortie, 4));
  b->Sauver();
  // From the mark at 4, 20 bytes lead to position 24: the rest of the first block, all of the
  // second and 9 bytes of the third. That leaves 6, and stepping back makes it 26 again.
  ASSERT_TRUE(b->Get(sortie + 4, 20));
  EXPECT_EQ(b->Taille(), 6);
  b->Restaurer();
  EXPECT_EQ(b->Taille(), 26);
  b->Restaurer();  // nothing saved any more: nothing changes
  EXPECT_EQ(b->Taille(), 26);
  ASSERT_TRUE(b->Get(sortie + 4, 26));
  EXPECT_EQ(std::vector<uint8_t>(sortie, sortie + 30), tout);
  EXPECT_EQ(b->NombreBlocs(), 3);  // read blocks wait for ReInitSauvegarde
  b->ReInitSauvegarde();
  EXPECT_TRUE(b->EstVide());
  EXPECT_EQ(b->NombreBlocs(), 0);
  b->Put(tout.data(), 2);
  EXPECT_EQ(b->NombreBlocs(), 1);  // a new chain
  EXPECT_TRUE(b->Check());
}

TEST(BufferDynamique, DesOctetsAjoutesApresToutLireRestentLisibles) {
  PtrBuffer b(new TBufferDynamique);
  const std::vector<uint8_t> a = Octets(8, 1);
  const std::vector<uint8_t> c = Octets(8, 2);
  uint8_t sortie[8];
  b->Put(a.data(), 8);
  ASSERT_TRUE(b->Get(sortie, 8));
  EXPECT_TRUE(b->EstVide());
  // The first block is read to its end but still in the chain; the new bytes must count as unread
  // all the same.
  b->Put(c.data(), 8);
  EXPECT_FALSE(b->EstVide());
  EXPECT_EQ(b->Taille(), 8);
  b->ReInitSauvegarde();  // releases only the block already read
  ASSERT_TRUE(b->Get(sortie, 8));
  EXPECT_EQ(std::vector<uint8_t>(sortie, sortie + 8), c);
}

TEST(BufferDynamique, AjoutsRefusesOuVides) {
  PtrBuffer b(new TBufferDynamique);
  // A length of zero is a success that adds no block, so the null pointer does not matter.
  EXPECT_TRUE(b->Put(nullptr, 0));
  EXPECT_EQ(b->NombreBlocs(), 0);
  EXPECT_TRUE(b->EstVide());
  EXPECT_FALSE(b->Put(nullptr, -1));
  // An oversized length is refused before the data is touched, which is why a null pointer can be
  // passed here.
  EXPECT_FALSE(b->Put(nullptr, TBufferDynamique::TailleBlocMax + 1));
  EXPECT_EQ(TBufferDynamique::EspaceLibre, 134217726);
  b->Put("xyz", 3);
  b->Clear();
  EXPECT_TRUE(b->EstVide());
  EXPECT_EQ(b->Taille(), 0);
  EXPECT_TRUE(b->Check());
}

TEST(BufferDynamique, PartageParCompteDeReferences) {
  // A plain pointer is used because the test itself gives back both references, the initial one
  // and the one from AddRef.
  auto* b = new TBufferDynamique;
  b->Put("abc", 3);
  b->AddRef();
  EXPECT_EQ(b->CompteurReferences(), 2);
  b->ReleaseRef();
  EXPECT_EQ(b->Taille(), 3);  // still alive
  b->ReleaseRef();            // the last holder: freed (ASan watches)
}

}  // namespace
