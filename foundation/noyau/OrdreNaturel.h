#pragma once
// The natural order of the elementary values kept in containers: -1, 0 or 1.
// Numbers by value (unsigned or signed as their type), references by address
// (unsigned), strings by their UTF-16 code units, case-sensitive.

#include <QString>
#include <cstdint>
#include <string_view>

inline int32_t ComparerNaturel(uint32_t a, uint32_t b) { return a < b ? -1 : (b < a ? 1 : 0); }
inline int32_t ComparerNaturel(int32_t a, int32_t b) { return a < b ? -1 : (b < a ? 1 : 0); }

template <class P>
int32_t ComparerNaturel(P* a, P* b) {
  const auto x = reinterpret_cast<uintptr_t>(a);
  const auto y = reinterpret_cast<uintptr_t>(b);
  return x < y ? -1 : (y < x ? 1 : 0);
}

inline int32_t ComparerNaturel(const QString& a, const QString& b) {
  const std::u16string_view x(reinterpret_cast<const char16_t*>(a.utf16()), std::size_t(a.size()));
  const std::u16string_view y(reinterpret_cast<const char16_t*>(b.utf16()), std::size_t(b.size()));
  const int r = x.compare(y);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
