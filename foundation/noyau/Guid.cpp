/*
 * Carries a GUID between its fields, its 16 bytes and its text. VersOctets and DepuisOctets are
 * inverses, and hashing goes through the same bytes, so equal GUIDs hash alike for a given seed.
 */
#include "foundation/noyau/Guid.h"

#include <QHashFunctions>

#include "foundation/noyau/CodageOctets.h"

QString TGUID::ToString() const {
  return QString::asprintf("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", D1, D2, D3, D4[0], D4[1], D4[2], D4[3],
                           D4[4], D4[5], D4[6], D4[7]);
}

std::optional<TGUID> TGUID::TryParse(const QString& text) {
  QString t = text.trimmed();
  // Only the opening brace is tested; the length check catches a lone one: 37 characters if the
  // closing brace is missing, 39 if the opening one is.
  if (!t.startsWith(QLatin1Char('{'))) t = QLatin1Char('{') + t + QLatin1Char('}');
  if (t.size() != 38) return std::nullopt;
  // Characters outside Latin-1 do not survive as hexadecimal digits, so Parse refuses them.
  const QByteArray latin = t.toLatin1();
  try {
    return Parse(std::string_view(latin.constData(), std::size_t(latin.size())));
  } catch (const char*) {
    return std::nullopt;
  }
}

std::array<uint8_t, 16> TGUID::VersOctets() const {
  std::array<uint8_t, 16> b{};
  CodageOctets::EcrireLE(b.data(), D1);
  CodageOctets::EcrireLE(b.data() + 4, D2);
  CodageOctets::EcrireLE(b.data() + 6, D3);
  for (int i = 0; i < 8; ++i) b[8 + i] = D4[i];
  return b;
}

TGUID TGUID::DepuisOctets(const uint8_t* b) {
  TGUID g;
  g.D1 = CodageOctets::LireLE<uint32_t>(b);
  g.D2 = CodageOctets::LireLE<uint16_t>(b + 4);
  g.D3 = CodageOctets::LireLE<uint16_t>(b + 6);
  for (int i = 0; i < 8; ++i) g.D4[i] = b[8 + i];
  return g;
}

size_t qHash(const TGUID& g, size_t seed) noexcept {
  const auto b = g.VersOctets();
  return qHashBits(b.data(), b.size(), seed);
}
