// Byte layout of catalog records: offsets, little-endian order, odd bit patterns, header count.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "catalog/CatalogRecord.h"

namespace deskeph::catalog {
namespace {

using Bytes = std::array<unsigned char, kCatalogRecordBytes>;

// Encodes stars and headers into byte arrays of one record's length, decodes them again and
// compares the results byte by byte or field by field. The star built here feeds the layout and
// round-trip tests and, with extreme values put into three fields, the end of the any-bytes test.
// Its three names fill all 8 characters, inner blanks included, so the 24 name bytes can be
// compared as one string. The header tests start from MakeCatalogHeader instead.
CatalogStar SampleStar() {
  CatalogStar s;
  s.name1 = MakeName8("ALP  AND");
  s.name2 = MakeName8("ALPHERAT");
  s.name3 = MakeName8("+28    4");
  s.ra = 1.0;
  s.dec = -2.0;
  s.pmRa = 0.1397958333;
  s.pmDec = -16.33;
  s.parallax = 0.024f;
  s.radialVelocity = -12.0f;
  s.magnitude = 2.06f;
  return s;
}

TEST(CatalogRecordTest, FieldsSitAtTheirOffsetsLittleEndian) {
  Bytes b{};
  EncodeCatalogRecord(SampleStar(), b.data());
  EXPECT_EQ(std::string(b.begin(), b.begin() + 24), "ALP  ANDALPHERAT+28    4");
  // 1.0 is 0x3FF0000000000000, -2.0 is 0xC000000000000000: high byte last.
  const Bytes::value_type one[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  const Bytes::value_type minusTwo[8] = {0, 0, 0, 0, 0, 0, 0, 0xC0};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(b[static_cast<std::size_t>(24 + i)], one[i]) << i;
    EXPECT_EQ(b[static_cast<std::size_t>(32 + i)], minusTwo[i]) << i;
  }
  // -12.0f is 0xC1400000.
  EXPECT_EQ(b[60], 0x00);
  EXPECT_EQ(b[61], 0x00);
  EXPECT_EQ(b[62], 0x40);
  EXPECT_EQ(b[63], 0xC1);
  // 2.06 has no exact binary form, so the expected bytes come from the float's own bits: the
  // lowest 8 at offset 64, the highest 8 at offset 67.
  const std::uint32_t magnitudeBits = std::bit_cast<std::uint32_t>(2.06f);
  EXPECT_EQ(b[64], magnitudeBits & 0xFF);
  EXPECT_EQ(b[67], magnitudeBits >> 24);
}

TEST(CatalogRecordTest, RoundTripKeepsEveryBit) {
  const CatalogStar s = SampleStar();
  Bytes b{};
  EncodeCatalogRecord(s, b.data());
  const CatalogStar d = DecodeCatalogRecord(b.data());
  EXPECT_EQ(d.name1, s.name1);
  EXPECT_EQ(d.name2, s.name2);
  EXPECT_EQ(d.name3, s.name3);
  // Exact comparison, with no tolerance: a value such as 0.1397958333 would come back changed if
  // it passed through a float.
  EXPECT_EQ(d.ra, s.ra);
  EXPECT_EQ(d.dec, s.dec);
  EXPECT_EQ(d.pmRa, s.pmRa);
  EXPECT_EQ(d.pmDec, s.pmDec);
  EXPECT_EQ(d.parallax, s.parallax);
  EXPECT_EQ(d.radialVelocity, s.radialVelocity);
  EXPECT_EQ(d.magnitude, s.magnitude);
}

TEST(CatalogRecordTest, AnyBytesDecode) {
  // All bits set: NaN in every number, byte 0xFF in every name character.
  Bytes b;
  b.fill(0xFF);
  const CatalogStar d = DecodeCatalogRecord(b.data());
  EXPECT_TRUE(std::isnan(d.ra));
  EXPECT_TRUE(std::isnan(d.pmDec));
  EXPECT_TRUE(std::isnan(d.magnitude));
  // Plain char may be signed, in which case this byte would compare as -1 without the cast.
  EXPECT_EQ(static_cast<unsigned char>(d.name3[7]), 0xFF);
  Bytes again{};
  EncodeCatalogRecord(d, again.data());
  // NaN is unequal even to itself, so the proof that its bits survive is the re-encoded record,
  // not the fields.
  EXPECT_EQ(again, b);

  CatalogStar huge = SampleStar();
  huge.ra = std::numeric_limits<double>::max();
  huge.dec = -std::numeric_limits<double>::infinity();
  // The smallest denormal has a single bit set and would be lost if anything flushed it to zero.
  huge.magnitude = std::numeric_limits<float>::denorm_min();
  EncodeCatalogRecord(huge, b.data());
  const CatalogStar h = DecodeCatalogRecord(b.data());
  EXPECT_EQ(h.ra, huge.ra);
  EXPECT_EQ(h.dec, huge.dec);
  EXPECT_EQ(h.magnitude, huge.magnitude);
}

TEST(CatalogRecordTest, HeaderRoundTrip) {
  const CatalogHeader h = MakeCatalogHeader(450, "Test catalog");
  EXPECT_EQ(std::string_view(h.recordCountText.data(), 8), "     450");
  EXPECT_EQ(std::string_view(h.catalogId.data(), 12), "Test catalog");
  // "Test catalog" takes indexes 0 to 11; the rest of the id is padded with blanks.
  EXPECT_EQ(h.catalogId[59], ' ');
  Bytes b{};
  EncodeCatalogHeader(h, b.data());
  EXPECT_EQ(std::string(b.begin(), b.begin() + 20), "     450Test catalog");
  const CatalogHeader d = DecodeCatalogHeader(b.data());
  EXPECT_EQ(d.recordCountText, h.recordCountText);
  EXPECT_EQ(d.catalogId, h.catalogId);
  EXPECT_EQ(CatalogHeaderCount(d), 450);
  EXPECT_TRUE(CatalogIdPresent(d));
  EXPECT_FALSE(CatalogIdPresent(MakeCatalogHeader(1, "")));
}

TEST(CatalogRecordTest, HeaderCountText) {
  struct Case {
    const char* text;  // 8 characters
    int count;
  };
  // Blanks are skipped wherever they stand, but a sign must precede the digits, and 32767 is the
  // largest count. Unreadable text gives 0, the same as a written zero.
  const Case cases[] = {
      {"     450", 450}, {"450     ", 450}, {" 4 5 0  ", 450}, {"   +1200", 1200},
      {"     -12", -12}, {"32767   ", 32767}, {"   32768", 0},   {"     45O", 0},
      {"       0", 0},   {"        ", 0},     {"   3-   ", 0},   {"  1+2   ", 0},
  };
  for (const Case& c : cases) {
    CatalogHeader h = MakeCatalogHeader(1, "x");
    // Copies exactly 8 characters and leaves out the terminating null, so each text must be at
    // least that long.
    for (std::size_t i = 0; i < 8; ++i) h.recordCountText[i] = c.text[i];
    EXPECT_EQ(CatalogHeaderCount(h), c.count) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace deskeph::catalog
