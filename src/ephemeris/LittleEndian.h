// Little-endian numbers in raw bytes, assembled one byte at a time so that the year files and the
// catalog files read and write the same on any host.
#pragma once

#include <bit>
#include <cstdint>

namespace deskeph::ephemeris {

inline std::uint64_t LoadLittle64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

inline std::uint32_t LoadLittle32(const unsigned char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

inline std::uint16_t LoadLittle16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline void StoreLittle64(std::uint64_t v, unsigned char* p) {
  for (int i = 0; i < 8; ++i) {
    p[i] = static_cast<unsigned char>(v & 0xFFu);
    v >>= 8;
  }
}

inline void StoreLittle32(std::uint32_t v, unsigned char* p) {
  for (int i = 0; i < 4; ++i) {
    p[i] = static_cast<unsigned char>(v & 0xFFu);
    v >>= 8;
  }
}

inline double LoadDouble(const unsigned char* p) { return std::bit_cast<double>(LoadLittle64(p)); }
inline float LoadFloat(const unsigned char* p) { return std::bit_cast<float>(LoadLittle32(p)); }
inline void StoreDouble(double v, unsigned char* p) { StoreLittle64(std::bit_cast<std::uint64_t>(v), p); }
inline void StoreFloat(float v, unsigned char* p) { StoreLittle32(std::bit_cast<std::uint32_t>(v), p); }

}  // namespace deskeph::ephemeris
