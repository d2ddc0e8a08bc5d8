/*
 * Converts catalog records between raw file bytes and structs, copying each field at a fixed
 * offset without judging its value. Decoders and encoders share one set of offsets, so a layout
 * change reaches both directions. The header's count travels as decimal text, written by
 * MakeCatalogHeader and parsed back by CatalogHeaderCount.
 */
#include "catalog/CatalogRecord.h"

#include "catalog/ObjectLookup.h"
#include "ephemeris/LittleEndian.h"

#include <cstddef>

namespace deskeph::catalog {

namespace {

// Each offset is the sum of the sizes before it: three 8-byte names reach 24, four doubles reach
// 56, and three floats end at 68.
constexpr std::size_t kName1 = 0;
constexpr std::size_t kName2 = 8;
constexpr std::size_t kName3 = 16;
constexpr std::size_t kRa = 24;
constexpr std::size_t kDec = 32;
constexpr std::size_t kPmRa = 40;
constexpr std::size_t kPmDec = 48;
constexpr std::size_t kParallax = 56;
constexpr std::size_t kRadialVelocity = 60;
constexpr std::size_t kMagnitude = 64;
// The header has its own layout, 8 + 60 bytes, which again fills one 68-byte record.
constexpr std::size_t kCountText = 0;
constexpr std::size_t kId = 8;

using ephemeris::LoadDouble;
using ephemeris::LoadFloat;
using ephemeris::StoreDouble;
using ephemeris::StoreFloat;

template <std::size_t N>
void LoadText(const unsigned char* p, std::array<char, N>& text) {
  for (std::size_t i = 0; i < N; ++i) text[i] = static_cast<char>(p[i]);
}

template <std::size_t N>
void StoreText(const std::array<char, N>& text, unsigned char* p) {
  for (std::size_t i = 0; i < N; ++i) p[i] = static_cast<unsigned char>(text[i]);
}

}  // namespace

static_assert(sizeof(double) == 8 && sizeof(float) == 4, "catalog records need IEEE reals");

CatalogStar DecodeCatalogRecord(const unsigned char* bytes) {
  CatalogStar star;
  LoadText(bytes + kName1, star.name1);
  LoadText(bytes + kName2, star.name2);
  LoadText(bytes + kName3, star.name3);
  star.ra = LoadDouble(bytes + kRa);
  star.dec = LoadDouble(bytes + kDec);
  star.pmRa = LoadDouble(bytes + kPmRa);
  star.pmDec = LoadDouble(bytes + kPmDec);
  star.parallax = LoadFloat(bytes + kParallax);
  star.radialVelocity = LoadFloat(bytes + kRadialVelocity);
  star.magnitude = LoadFloat(bytes + kMagnitude);
  return star;
}

void EncodeCatalogRecord(const CatalogStar& star, unsigned char* bytes) {
  StoreText(star.name1, bytes + kName1);
  StoreText(star.name2, bytes + kName2);
  StoreText(star.name3, bytes + kName3);
  StoreDouble(star.ra, bytes + kRa);
  StoreDouble(star.dec, bytes + kDec);
  StoreDouble(star.pmRa, bytes + kPmRa);
  StoreDouble(star.pmDec, bytes + kPmDec);
  StoreFloat(star.parallax, bytes + kParallax);
  StoreFloat(star.radialVelocity, bytes + kRadialVelocity);
  StoreFloat(star.magnitude, bytes + kMagnitude);
}

CatalogHeader DecodeCatalogHeader(const unsigned char* bytes) {
  CatalogHeader header;
  LoadText(bytes + kCountText, header.recordCountText);
  LoadText(bytes + kId, header.catalogId);
  return header;
}

void EncodeCatalogHeader(const CatalogHeader& header, unsigned char* bytes) {
  StoreText(header.recordCountText, bytes + kCountText);
  StoreText(header.catalogId, bytes + kId);
}

CatalogHeader MakeCatalogHeader(int count, std::string_view catalogId) {
  CatalogHeader header;
  // Blanks go in first because the steps below overwrite only the places they need; the struct's
  // defaults are NUL characters.
  header.recordCountText.fill(' ');
  header.catalogId.fill(' ');
  // Right-aligned decimal digits; a count outside 0 to 99999999 cannot be written in 8 places.
  unsigned value = count < 0 ? 0u : static_cast<unsigned>(count);
  // Digits are written from the last place leftwards, so 200 becomes five blanks and "200". The
  // loop body runs once even for zero, which gives "0", and the test on pos ends it after 8
  // digits.
  std::size_t pos = header.recordCountText.size();
  do {
    header.recordCountText[--pos] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && pos > 0);
  for (std::size_t i = 0; i < header.catalogId.size() && i < catalogId.size(); ++i) {
    header.catalogId[i] = catalogId[i];
  }
  return header;
}

int CatalogHeaderCount(const CatalogHeader& header) {
  // The array has no terminating NUL, so its length is passed explicitly. A count of 40000 fits
  // the 8 places but reads back as 0, being above 32767.
  return ParseShortInteger(std::string_view(header.recordCountText.data(), header.recordCountText.size()));
}

bool CatalogIdPresent(const CatalogHeader& header) {
  for (char c : header.catalogId) {
    // Only the blank character counts as empty; a NUL byte makes the identification present.
    if (c != ' ') return true;
  }
  return false;
}

}  // namespace deskeph::catalog
