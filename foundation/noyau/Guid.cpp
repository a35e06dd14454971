#include "foundation/noyau/Guid.h"

#include <QHashFunctions>

QString TGUID::ToString() const {
  return QString::asprintf("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", D1, D2, D3,
                           D4[0], D4[1], D4[2], D4[3], D4[4], D4[5], D4[6], D4[7]);
}

std::optional<TGUID> TGUID::TryParse(const QString& text) {
  QString t = text.trimmed();
  if (!t.startsWith(QLatin1Char('{'))) t = QLatin1Char('{') + t + QLatin1Char('}');
  if (t.size() != 38) return std::nullopt;
  const QByteArray latin = t.toLatin1();
  try {
    return Parse(std::string_view(latin.constData(), std::size_t(latin.size())));
  } catch (const char*) {
    return std::nullopt;
  }
}

std::array<uint8_t, 16> TGUID::VersOctets() const {
  std::array<uint8_t, 16> b{};
  for (int i = 0; i < 4; ++i) b[i] = uint8_t(D1 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[4 + i] = uint8_t(D2 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[6 + i] = uint8_t(D3 >> (8 * i));
  for (int i = 0; i < 8; ++i) b[8 + i] = D4[i];
  return b;
}

TGUID TGUID::DepuisOctets(const uint8_t* b) {
  TGUID g;
  g.D1 = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  g.D2 = uint16_t(b[4] | b[5] << 8);
  g.D3 = uint16_t(b[6] | b[7] << 8);
  for (int i = 0; i < 8; ++i) g.D4[i] = b[8 + i];
  return g;
}

size_t qHash(const TGUID& g, size_t seed) noexcept {
  const auto b = g.VersOctets();
  return qHashBits(b.data(), b.size(), seed);
}
