// The 68-byte records of a catalog file, decoded from and encoded to raw bytes.
//
// A catalog file is a sequence of 68-byte records with no separators. Record 1 is the header,
// every further record one object. Numbers are IEEE 754 little-endian, texts 8-bit characters
// filled with blanks. The routines here assemble the bytes one by one, so they give the same
// result on any host, and any bit pattern (NaN, infinities, huge values) decodes without harm.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "catalog/CatalogStar.h"

namespace deskeph::catalog {

inline constexpr int kCatalogCountChars = 8;
inline constexpr int kCatalogIdChars = 60;

// Header record: bytes 0-7 the number of data records as text, bytes 8-67 the identification.
struct CatalogHeader {
  std::array<char, kCatalogCountChars> recordCountText{};
  std::array<char, kCatalogIdChars> catalogId{};
};

// Data record byte offsets: name1 0, name2 8, name3 16 (8 characters each); ra 24, dec 32,
// pmRa 40, pmDec 48 (64-bit reals); parallax 56, radialVelocity 60, magnitude 64 (32-bit reals).

// Decodes one data record. bytes: 68 bytes. Result: the object, fields as stored.
CatalogStar DecodeCatalogRecord(const unsigned char* bytes);

// Encodes one data record. star: the object. bytes: receives 68 bytes.
void EncodeCatalogRecord(const CatalogStar& star, unsigned char* bytes);

// Decodes the header record. bytes: 68 bytes.
CatalogHeader DecodeCatalogHeader(const unsigned char* bytes);

// Encodes the header record. header: the two texts. bytes: receives 68 bytes.
void EncodeCatalogHeader(const CatalogHeader& header, unsigned char* bytes);

// A header for count data records: the count right-aligned in 8 characters, the identification
// cut to 60 characters and filled with blanks.
CatalogHeader MakeCatalogHeader(int count, std::string_view catalogId);

// The record count of a header as read from recordCountText: digits with an optional leading
// sign, blanks anywhere ignored. Result 0 when the text is no number or its value lies outside
// -32767 to 32767; a usable count is 1 or more.
int CatalogHeaderCount(const CatalogHeader& header);

// True when the identification holds something other than blanks.
bool CatalogIdPresent(const CatalogHeader& header);

}  // namespace deskeph::catalog
