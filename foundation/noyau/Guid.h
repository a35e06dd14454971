#pragma once
// TGUID: the 16-byte identifier of interfaces, classes and services.
// Layout: D1 (32 bits), D2 and D3 (16 bits), D4 (8 bytes); D1 to D3 are
// little-endian when written out. Text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}",
// upper case; parsing at compile time turns a malformed literal into a build error.

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  std::array<uint8_t, 8> D4{};

  // Parses the braced text form; throws (a build error in a constant expression)
  // when the text is malformed.
  static constexpr TGUID Parse(std::string_view text);
  // Runtime parse of outside text: nothing when malformed. Braces are optional.
  [[nodiscard]] static std::optional<TGUID> TryParse(const QString& text);

  QString ToString() const;
  bool EstVide() const { return *this == TGUID{}; }

  // The 16 bytes as they travel: D1, D2, D3 little-endian, then D4.
  std::array<uint8_t, 16> VersOctets() const;
  static TGUID DepuisOctets(const uint8_t* bytes16);

  friend constexpr bool operator==(const TGUID&, const TGUID&) = default;
  friend constexpr auto operator<=>(const TGUID&, const TGUID&) = default;

 private:
  static constexpr uint32_t Hex(std::string_view text, std::size_t pos, std::size_t count);
};

static_assert(sizeof(TGUID) == 16, "TGUID keeps the 16-byte layout");

constexpr uint32_t TGUID::Hex(std::string_view text, std::size_t pos, std::size_t count) {
  uint32_t value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') digit = uint32_t(c - '0');
    else if (c >= 'a' && c <= 'f') digit = uint32_t(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = uint32_t(c - 'A' + 10);
    else throw "TGUID: hexadecimal digit expected";
    value = value * 16 + digit;
  }
  return value;
}

constexpr TGUID TGUID::Parse(std::string_view text) {
  if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' || text[19] != '-' ||
      text[24] != '-')
    throw "TGUID: expected {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  TGUID g;
  g.D1 = Hex(text, 1, 8);
  g.D2 = uint16_t(Hex(text, 10, 4));
  g.D3 = uint16_t(Hex(text, 15, 4));
  g.D4[0] = uint8_t(Hex(text, 20, 2));
  g.D4[1] = uint8_t(Hex(text, 22, 2));
  for (std::size_t i = 0; i < 6; ++i) g.D4[2 + i] = uint8_t(Hex(text, 25 + 2 * i, 2));
  return g;
}

namespace kv_literals {
// "{...}"_guid: a GUID checked by the compiler.
consteval TGUID operator""_guid(const char* text, std::size_t size) {
  return TGUID::Parse(std::string_view(text, size));
}
}  // namespace kv_literals
using namespace kv_literals;

size_t qHash(const TGUID& g, size_t seed = 0) noexcept;

template <>
struct std::hash<TGUID> {
  std::size_t operator()(const TGUID& g) const noexcept { return qHash(g); }
};
