// The catalog files shipped in data/, read as the program reads them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/BuiltInStars.h"
#include "catalog/CatalogCsv.h"
#include "catalog/CatalogRecord.h"

namespace deskeph::catalog {
namespace {

// Reads catalog files from the source tree and checks their sizes, value ranges, names and
// positions. Load reads a file twice, once as raw bytes and once through the catalog reader, so
// that tests can hold the decoded header and stars against the stored bytes. A failed read is
// reported but does not end the test, which is why tests that index fixed records assert the star
// count first.
struct ShippedFile {
  std::string bytes;
  CatalogHeader header;
  std::vector<CatalogStar> stars;
};

ShippedFile Load(const std::string& name) {
  ShippedFile f;
  const std::string path = std::string(DESKEPH_SOURCE_DIR) + "/data/" + name;
  std::string error;
  // The fatal ASSERT macros need a function returning void; this one returns a value, so it uses
  // EXPECT and hands back whatever was read.
  EXPECT_EQ(ReadWholeFile(path, f.bytes, error), 0) << error;
  EXPECT_EQ(ReadCatalogFile(path, f.header, f.stars, error), 0) << error;
  return f;
}

// Removes only the padding at the end: "NGC 224 " becomes "NGC 224" with its inner blank kept.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

TEST(ShippedCatalogsTest, HeadersAgreeWithFileSizes) {
  for (const char* name : {"STAR1.CAT", "RADIO1.CAT", "MESSIER.CAT"}) {
    SCOPED_TRACE(name);
    const ShippedFile f = Load(name);
    const int count = CatalogHeaderCount(f.header);
    ASSERT_GE(count, 1);
    EXPECT_TRUE(CatalogIdPresent(f.header));
    // The header fills one whole record ahead of the stars, so 110 stars make a file of 111
    // records.
    EXPECT_EQ(f.bytes.size(), static_cast<std::size_t>(count + 1) * kCatalogRecordBytes);
    ASSERT_EQ(f.stars.size(), static_cast<std::size_t>(count));
    for (const CatalogStar& s : f.stars) {
      EXPECT_GE(s.ra, 0.0) << View(s.name1);
      // Right ascension is in hours and 24 itself is excluded, since it is the same direction as
      // 0. A NaN fails these comparisons too, so only the fields without a range need isfinite.
      EXPECT_LT(s.ra, 24.0) << View(s.name1);
      EXPECT_LE(std::fabs(s.dec), 90.0) << View(s.name1);
      EXPECT_TRUE(std::isfinite(s.pmRa) && std::isfinite(s.pmDec) && std::isfinite(s.magnitude));
    }
  }
}

TEST(ShippedCatalogsTest, Star1BeginsWithTheBuiltInList) {
  const ShippedFile f = Load("STAR1.CAT");
  // More than one block, so that catalog 2 pages.
  ASSERT_GT(f.stars.size(), 200u);
  const auto& builtIn = BuiltInStars();
  for (std::size_t i = 0; i < builtIn.size(); ++i) {
    std::array<unsigned char, kCatalogRecordBytes> expected{};
    EncodeCatalogRecord(builtIn[i], expected.data());
    // Star i is stored at record slot i + 1, behind the header. Comparing encoded bytes also
    // catches differences in blanks or in the last bit of a number.
    const std::string_view stored(f.bytes.data() + (i + 1) * kCatalogRecordBytes,
                                  kCatalogRecordBytes);
    EXPECT_EQ(stored, std::string_view(reinterpret_cast<const char*>(expected.data()),
                                       expected.size()))
        << "record " << i + 1;
  }
  // The further stars do not repeat the built-in ones.
  std::set<std::string> builtInName3;
  for (const CatalogStar& s : builtIn) builtInName3.insert(std::string(View(s.name3)));
  for (std::size_t i = 200; i < f.stars.size(); ++i) {
    const std::string name3(View(f.stars[i].name3));
    // A blank name3 identifies no star, so it cannot count as a repeat.
    if (name3 != "        ") {
      EXPECT_EQ(builtInName3.count(name3), 0u) << "record " << i + 1;
    }
  }
}

// No star stands twice under two names: no two records within 1 arcsecond of each other.
TEST(ShippedCatalogsTest, Star1HoldsEveryStarOnce) {
  const ShippedFile f = Load("STAR1.CAT");
  struct Unit {
    double x, y, z;
  };
  std::vector<Unit> units;
  for (const CatalogStar& s : f.stars) {
    // 24 hours make a full circle, so 6 hours becomes pi / 2. As unit vectors, stars on either
    // side of 0 hours or close to a pole need no special treatment.
    const double ra = s.ra * std::numbers::pi / 12.0;
    const double dec = s.dec * std::numbers::pi / 180.0;
    units.push_back({std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)});
  }
  // One arcsecond in radians, about 4.85e-6. The straight-line distance between two unit vectors
  // is practically equal to their angle when it is this small.
  const double oneArcsecond = std::numbers::pi / (180.0 * 3600.0);
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Starting at i + 1 takes each pair once and never compares a star with itself.
    for (std::size_t j = i + 1; j < units.size(); ++j) {
      const double dx = units[i].x - units[j].x, dy = units[i].y - units[j].y, dz = units[i].z - units[j].z;
      EXPECT_GT(std::sqrt(dx * dx + dy * dy + dz * dz), oneArcsecond)
          << "records " << i + 1 << " " << View(f.stars[i].name1) << " and " << j + 1 << " "
          << View(f.stars[j].name1);
    }
  }
}

TEST(ShippedCatalogsTest, MessierHoldsM1ToM110) {
  const ShippedFile f = Load("MESSIER.CAT");
  ASSERT_EQ(f.stars.size(), 110u);
  for (std::size_t i = 0; i < f.stars.size(); ++i) {
    // Index i must hold M(i + 1); the lookups below rely on this order, with M31 at index 30 and
    // M102 at index 101.
    EXPECT_EQ(Trimmed(View(f.stars[i].name1)), "M" + std::to_string(i + 1));
  }
  const CatalogStar& m31 = f.stars[30];
  EXPECT_EQ(Trimmed(View(m31.name2)), "NGC 224");
  EXPECT_NEAR(m31.ra, 0.712, 0.001);
  EXPECT_NEAR(m31.dec, 41.27, 0.01);
  // M102 is taken as NGC 5866.
  EXPECT_EQ(Trimmed(View(f.stars[101].name2)), "NGC 5866");
  EXPECT_NEAR(f.stars[101].ra, 15.108, 0.001);
}

TEST(ShippedCatalogsTest, RadioSourcesCarryTheirJ2000Names) {
  const ShippedFile f = Load("RADIO1.CAT");
  ASSERT_EQ(f.stars.size(), 3414u);
  // J000020.3-322101: RA 0h00m20.3s, Dec -32 21' 01", both truncated in the name.
  const CatalogStar& first = f.stars[0];
  EXPECT_EQ(View(first.name1), "0000-323");
  EXPECT_EQ(View(first.name2), "000020.3");
  EXPECT_EQ(View(first.name3), "-322101 ");
  // A truncated 20.3 stands for 20.3 up to 20.4 seconds, hence the middle 20.35 with a tolerance
  // of 0.05. The declination is negated first because truncation drops digits from its size: 01
  // stands for 1 to 2 arcseconds.
  EXPECT_NEAR(first.ra * 3600.0, 20.35, 0.05);
  EXPECT_NEAR(-first.dec * 3600.0, 32 * 3600 + 21 * 60 + 1.5, 0.5);
  // Every name agrees with its place to the precision of the name (the name truncates).
  for (const CatalogStar& s : f.stars) {
    const std::string_view ra = View(s.name2);
    // name2 reads as two digits of hours, two of minutes and four characters of seconds:
    // "000020.3" gives 0 + 0 / 60 + 20.3 / 3600 hours.
    const double raFromName = std::stoi(std::string(ra.substr(0, 2))) +
                              std::stoi(std::string(ra.substr(2, 2))) / 60.0 +
                              std::stod(std::string(ra.substr(4, 4))) / 3600.0;
    double gap = std::fabs(s.ra - raFromName);
    // Takes the shorter way round the circle, so that 23.9999 and 0.0 hours are 0.0001 apart.
    gap = std::fmin(gap, 24.0 - gap);
    // Truncation can hide just under 0.1 second of time, here in hours; 1e-9 leaves room for
    // rounding.
    EXPECT_LT(gap, 0.1 / 3600.0 + 1e-9) << View(s.name2);
  }
}

}  // namespace
}  // namespace deskeph::catalog
