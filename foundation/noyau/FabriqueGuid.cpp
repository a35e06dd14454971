/*
 * Draws 16 random bytes from the kernel, stamps the version and variant bits over them, and
 * formats the result as braced text or bare hexadecimal.
 */
#include "foundation/noyau/FabriqueGuid.h"

#include <sys/random.h>
#include <cerrno>
#include <cstring>

#include "foundation/noyau/Exceptions.h"

TGUID TBRFactoryGUID::CreateTGUID() {
  uint8_t octets[16];
  std::size_t lus = 0;
  // getrandom may be interrupted by a signal or return fewer bytes than asked, so the loop resumes
  // after those already received.
  while (lus < sizeof octets) {
    const ssize_t n = ::getrandom(octets + lus, sizeof octets - lus, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(QString::fromLocal8Bit(std::strerror(errno)));
    }
    lus += std::size_t(n);
  }
  TGUID guid = TGUID::DepuisOctets(octets);
  // Only the top four bits change: 0xABCD becomes 0x4BCD.
  guid.D3 = uint16_t((guid.D3 & 0x0FFF) | 0x4000);   // version 4
  guid.D4[0] = uint8_t((guid.D4[0] & 0x3F) | 0x80);  // RFC 4122 variant
  return guid;
}

QString TBRFactoryGUID::CreateGUID() { return CreateTGUID().ToString(); }

QString TBRFactoryGUID::EnHexa(const TGUID& guid) {
  const auto octets = guid.VersOctets();
  return QByteArray(reinterpret_cast<const char*>(octets.data()), int(octets.size())).toHex().toUpper();
}

QString TBRFactoryGUID::CreateGUIDHexa() { return EnHexa(CreateTGUID()); }
