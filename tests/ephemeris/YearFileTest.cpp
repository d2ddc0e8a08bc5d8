// Tests of the year files: the 1991 file against the compiled tables, the tables of years across
// the range against DE200 vectors written by the fit tool, the spans and their edges, and every
// kind of damaged or wrong file.
#include "ephemeris/YearFile.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "De200Fixture.h"
#include "ephemeris/StoredEphemeris.h"

namespace deskeph::ephemeris {
namespace {

using testing::De200Vector;
using testing::ReadDe200Fixture;

const std::string kDataDirectory = std::string(DESKEPH_SOURCE_DIR) + "/data";

// A fresh directory of its own for a test, so that runs side by side do not meet.
std::filesystem::path FreshDirectory() {
  char pattern[] = "/tmp/deskeph-year-file-XXXXXX";
  return std::filesystem::path(mkdtemp(pattern));
}

class RecordingSink final : public MessageSink {
 public:
  void ScreenMessage(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

std::unique_ptr<const LoadedYearEphemeris> Load(int year) {
  YearLoadResult result = LoadYearEphemeris(year, kDataDirectory);
  EXPECT_EQ(result.error, "") << year;
  return std::move(result.loaded);
}

std::string FileBytes(int year) {
  std::ifstream in(YearFilePath(kDataDirectory, year), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(YearFileChecksum, IsTheCrc32OfZlib) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
}

// The 1991 file is written from the compiled tables: reading it back gives them bit for bit.
TEST(YearFile, The1991FileHoldsTheBuiltInTables) {
  const auto loaded = Load(1991);
  ASSERT_NE(loaded, nullptr);
  const YearEphemeris& year = loaded->Value();
  EXPECT_EQ(year.year, 1991);
  EXPECT_EQ(year.deltaT, kBuiltInEphemeris.deltaT);
  EXPECT_EQ(year.span.firstDate, kEphemerisSpan.firstDate);
  EXPECT_EQ(year.span.lastDate, kEphemerisSpan.lastDate);
  EXPECT_EQ(year.span.midDate, kEphemerisSpan.midDate);
  EXPECT_EQ(year.span.halfSpan, kEphemerisSpan.halfSpan);
  for (int t = 0; t < kEphemerisTableCount; ++t) {
    const EphemerisTable& built = kEphemerisTables[t];
    const EphemerisTable& read = year.tables[t];
    ASSERT_EQ(read.subintervalCount, built.subintervalCount) << t;
    ASSERT_EQ(read.coefficientCount, built.coefficientCount) << t;
    ASSERT_EQ(read.reducedCount, built.reducedCount) << t;
    const int count = 3 * built.subintervalCount * built.coefficientCount;
    EXPECT_EQ(std::memcmp(read.coefficients, built.coefficients, sizeof(double) * count), 0) << t;
  }
}

TEST(YearFile, SpanIsTheFourHundredDaysFromDecember15) {
  struct Case {
    int year;
    double firstDate;  // 0h of December 15 of the year before
  };
  const Case cases[] = {{1960, 2436917.5}, {1991, 2448240.5}, {2000, 2451527.5}, {2024, 2460293.5},
                        {2049, 2469425.5}, {2050, 2469790.5}, {2059, 2473077.5}};
  for (const Case& c : cases) {
    const EphemerisSpan span = SpanOfYear(c.year);
    EXPECT_EQ(span.firstDate, c.firstDate) << c.year;
    EXPECT_EQ(span.midDate, c.firstDate + 200.0) << c.year;
    EXPECT_EQ(span.lastDate, c.firstDate + 400.0) << c.year;
    EXPECT_EQ(span.halfSpan, 200.0) << c.year;
  }
  // 2024 is a leap year: the span keeps its 400 days and ends on 2025 January 18 (2460693.5),
  // still seventeen days after the year.
  EXPECT_EQ(SpanOfYear(2024).lastDate, 2460693.5);
}

TEST(YearFile, EdgesOfTheSpanOfEachYear) {
  // 2059's span ends on 2060 January 19, eleven days before the last DE200 record.
  for (int y : {1960, 2000, 2024, 2049, 2059}) {
    const auto loaded = Load(y);
    ASSERT_NE(loaded, nullptr);
    const EphemerisSpan& span = loaded->Value().span;
    RecordingSink sink;
    Ephemeris ephemeris(sink, loaded->Value());
    Vector3 position{};
    Vector3 velocity{};
    for (double tdb : {span.firstDate, span.lastDate}) {
      EXPECT_EQ(ephemeris.EvaluateEphemeris(tdb, kMoon, kBarycentre, position, velocity, Accuracy::kFull), 0) << y;
      EXPECT_EQ(ephemeris.EvaluateEphemeris(tdb, kEarth, kBarycentre, position, velocity, Accuracy::kFull), 0) << y;
    }
    EXPECT_TRUE(sink.messages.empty()) << y;
    EXPECT_EQ(
        ephemeris.EvaluateEphemeris(span.firstDate - 0.1, kMars, kSunCentre, position, velocity, Accuracy::kFull), 1);
    EXPECT_EQ(
        ephemeris.EvaluateEphemeris(span.lastDate + 0.1, kMars, kSunCentre, position, velocity, Accuracy::kFull), 2);
    // 1991's own span is outside every other year's.
    EXPECT_NE(ephemeris.EvaluateEphemeris(2448440.5, kSun, kBarycentre, position, velocity, Accuracy::kFull), 0);
    ASSERT_EQ(sink.messages.size(), 3u) << y;
    EXPECT_EQ(sink.messages[0], " Julian Date before first allowed date.");
    EXPECT_EQ(sink.messages[1], " Julian Date after last allowed date.");
  }
}

double Distance(const Vector3& a, const Vector3& b) {
  return Length(Vector3{a[0] - b[0], a[1] - b[1], a[2] - b[2]});
}

// Every table of the year files against DE200 at 51 dates of their spans (both ends and the
// Earth and Moon sub-interval boundaries among them), with the largest error that the fit tool
// finds over the 90 years 1960 to 2049, rounded up (docs/ephemeris-fit.md); the test years hold
// them, 2059 too (Mars of 2050, at 2.8e-9 AU, is past its figure, but not a test year). Mars,
// Jupiter and the Moon are also checked as geocentric directions, the places a user sees.
TEST(YearFile, TablesAgreeWithDe200AcrossTheYears) {
  const double tolerance[kEphemerisTableCount] = {2.5e-9, 7e-10, 1.8e-9, 3.2e-10, 2.4e-9, 1e-9,
                                                  1.7e-8, 1.7e-10, 2e-11, 1.6e-11, 2.1e-11, 1.6e-7};
  for (int year : {1960, 2000, 2024, 2027, 2049, 2059}) {
    SCOPED_TRACE(year);
    const std::vector<De200Vector> vectors = ReadDe200Fixture("de200_vectors_" + std::to_string(year) + ".txt");
    ASSERT_EQ(vectors.size(), 51u * kEphemerisTableCount) << "fixture missing or short";
    const auto loaded = Load(year);
    ASSERT_NE(loaded, nullptr);
    const EphemerisSpan& span = loaded->Value().span;
    EXPECT_EQ(vectors.front().tdb, span.firstDate);
    EXPECT_EQ(vectors.back().tdb, span.lastDate);
    double largest[kEphemerisTableCount] = {};
    double largestAngle = 0.0;  // arcseconds, geocentric direction
    Vector3 earthOfDate{};
    for (const De200Vector& v : vectors) {
      ASSERT_GE(v.table, 0);
      ASSERT_LT(v.table, kEphemerisTableCount);
      SilentMessageSink sink;
      Ephemeris ephemeris(sink, loaded->Value());
      Vector3 position{};
      Vector3 velocity{};
      Vector3 earth{};
      ASSERT_EQ(ephemeris.EvaluateEphemeris(v.tdb, kEarth, kBarycentre, earth, velocity, Accuracy::kFull), 0);
      double error = 0.0;
      Vector3 geocentric{};
      if (v.table == kEarthVelocityTable) {
        error = Distance(velocity, v.value);
      } else {
        const auto body = static_cast<std::int16_t>(v.table);
        ASSERT_EQ(ephemeris.EvaluateEphemeris(v.tdb, body, kBarycentre, position, velocity, Accuracy::kFull), 0);
        if (v.table == kMoon) position = {position[0] - earth[0], position[1] - earth[1], position[2] - earth[2]};
        error = Distance(position, v.value);
        geocentric = v.table == kMoon ? position
                                      : Vector3{position[0] - earth[0], position[1] - earth[1], position[2] - earth[2]};
      }
      largest[v.table] = std::fmax(largest[v.table], error);
      // The fixture lists the Earth (table 3) before Mars and Jupiter of the same date, the Sun
      // (0) first: its DE200 Earth is taken from the line before it is needed.
      if (v.table == kEarth) earthOfDate = v.value;
      if (v.table == kMars || v.table == kJupiter || v.table == kMoon) {
        const Vector3 reference = v.table == kMoon ? v.value
                                                   : Vector3{v.value[0] - earthOfDate[0], v.value[1] - earthOfDate[1],
                                                             v.value[2] - earthOfDate[2]};
        // The sine from the cross product: an arc cosine near 1 would lose the small angles.
        const Vector3 cross{geocentric[1] * reference[2] - geocentric[2] * reference[1],
                            geocentric[2] * reference[0] - geocentric[0] * reference[2],
                            geocentric[0] * reference[1] - geocentric[1] * reference[0]};
        const double angle = std::asin(Length(cross) / (Length(geocentric) * Length(reference))) *
                             206264.8062470964;
        largestAngle = std::fmax(largestAngle, angle);
      }
    }
    for (int table = 0; table < kEphemerisTableCount; ++table) {
      EXPECT_GT(largest[table], 0.0) << "table " << table << " not in the fixture";
      EXPECT_LT(largest[table], tolerance[table]) << "table " << table;
    }
    EXPECT_LT(largestAngle, 0.002);
  }
}

// A double as the eight little-endian bytes of a year file.
std::string DoubleBytes(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::string bytes(8, '\0');
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

// Each kind of wrong file, made from the good 2027 file, gives its own message.
TEST(YearFile, DamagedFilesAreRefusedWithTheirReason) {
  const std::string good = FileBytes(2027);
  ASSERT_EQ(good.size(), 26788u);
  {
    LoadedYearEphemeris loaded;
    ASSERT_EQ(ParseYearFile(good, 2027, "2027.eph", loaded), "");
    EXPECT_EQ(loaded.Value().year, 2027);
  }
  auto flipped = [&](std::size_t at) {
    std::string bytes = good;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    return bytes;
  };
  // A change under a fresh checksum: what only a wrong writer could produce.
  auto rewritten = [&](std::size_t at, std::string_view value) {
    std::string bytes = good;
    bytes.replace(at, value.size(), value);
    const std::uint32_t crc = Crc32(std::string_view(bytes).substr(0, bytes.size() - 4));
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    int year;
    std::string message;
  };
  const Case cases[] = {
      {"empty", "", 2027, "2027.eph is truncated: 0 bytes of 26788"},
      {"cut in the magic", good.substr(0, 5), 2027, "2027.eph is truncated: 5 bytes of 26788"},
      {"cut in the coefficients", good.substr(0, 20000), 2027, "2027.eph is truncated: 20000 bytes of 26788"},
      {"checksum missing", good.substr(0, good.size() - 4), 2027, "2027.eph is truncated: 26784 bytes of 26788"},
      {"too long", good + "x", 2027, "2027.eph is too long: 26789 bytes, a year file has 26788"},
      {"flipped coefficient byte", flipped(10000), 2027, "2027.eph is damaged: its checksum does not match its content"},
      {"flipped checksum byte", flipped(good.size() - 1), 2027, "2027.eph is damaged: its checksum does not match its content"},
      {"flipped year byte", flipped(12), 2027, "2027.eph is damaged: its checksum does not match its content"},
      {"another year's file", good, 2026, "2027.eph holds the tables of 2027, not of 2026"},
      {"version 2", flipped(8) /* 1 ^ 0x10 = 17 */, 2027, "2027.eph has format version 17; this program reads version 1"},
      {"not a year file", "GIF89a" + good.substr(6), 2027, "2027.eph is not a deskeph year file"},
      {"short and not a year file", "hello", 2027, "2027.eph is not a deskeph year file"},
      {"span moved", rewritten(24, DoubleBytes(2461390.5)), 2027,
       "2027.eph: the span is not the 400 days from December 15, 2026"},
      {"shape changed", rewritten(62, std::string_view("\x29", 1)), 2027,
       "2027.eph: table 0 is not of 1 x 40 coefficients, 16 reduced"},
      {"TDT - UT negative", rewritten(48, DoubleBytes(-1.0)), 2027,
       "2027.eph: TDT - UT is not a value from 0 to 200 seconds"},
      {"coefficient not a number", rewritten(192 + 8 * 100, DoubleBytes(std::nan(""))), 2027,
       "2027.eph: a coefficient is not a finite number"},
  };
  for (const Case& c : cases) {
    LoadedYearEphemeris loaded;
    EXPECT_EQ(ParseYearFile(c.bytes, c.year, "2027.eph", loaded), c.message) << c.what;
  }
}

TEST(YearFile, MissingFilesAndYearsOutsideTheRange) {
  const std::filesystem::path empty = FreshDirectory();
  std::filesystem::create_directories(empty / "ephemeris" / "2030.eph");  // a directory, not a file
  struct Case {
    int year;
    std::string message;
  };
  const Case cases[] = {
      {1959, "no tables for the year 1959: the years are 1960 to 2059"},
      {2060, "no tables for the year 2060: the years are 1960 to 2059"},
      {2029, "cannot read the tables of 2029, " + (empty / "ephemeris/2029.eph").string() +
                 ": No such file or directory"},
      {2030, (empty / "ephemeris/2030.eph").string() + " is not a regular file"},
  };
  for (const Case& c : cases) {
    const YearLoadResult result = LoadYearEphemeris(c.year, empty.string());
    EXPECT_EQ(result.loaded, nullptr) << c.year;
    EXPECT_EQ(result.error, c.message) << c.year;
  }
  std::filesystem::remove_all(empty);
}

// A file much longer than a year file is named with its own length, not the bytes read of it.
TEST(YearFile, ALongFileIsNamedWithItsLength) {
  const std::filesystem::path directory = FreshDirectory();
  std::filesystem::create_directories(directory / "ephemeris");
  const std::string path = YearFilePath(directory.string(), 2027);
  std::ofstream(path, std::ios::binary) << FileBytes(2027) << std::string(1000, 'x');
  const YearLoadResult result = LoadYearEphemeris(2027, directory.string());
  EXPECT_EQ(result.loaded, nullptr);
  EXPECT_EQ(result.error, path + " is too long: 27788 bytes, a year file has 26788");
  // A longer file of another format version is named by its version, not its length.
  std::string newer = FileBytes(2027) + std::string(1000, 'x');
  newer[8] = 2;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << newer;
  EXPECT_EQ(LoadYearEphemeris(2027, directory.string()).error,
            path + " has format version 2; this program reads version 1");
  std::filesystem::remove_all(directory);
}

TEST(YearFile, EveryYearFileLoads) {
  std::uintmax_t total = 0;
  for (int year = kFirstYear; year <= kLastYear; ++year) {
    const YearLoadResult result = LoadYearEphemeris(year, kDataDirectory);
    EXPECT_EQ(result.error, "") << year;
    if (result.loaded) {
      EXPECT_EQ(result.loaded->Value().year, year);
    }
    total += std::filesystem::file_size(YearFilePath(kDataDirectory, year));
  }
  EXPECT_LE(total, 4u * 1024 * 1024);
}

// Each year file carries the TDT - UT of data/ephemeris/delta-t.txt for its year, and that table
// names which of its values are swetest's prediction rather than observed: all from 2023 on.
TEST(YearFile, EachYearCarriesItsTdtMinusUt) {
  std::ifstream table(kDataDirectory + "/ephemeris/delta-t.txt");
  ASSERT_TRUE(table) << "delta-t.txt missing";
  std::string line;
  int years = 0;
  int predictedFrom = 0;
  while (std::getline(table, line)) {
    if (line.rfind("# ", 0) == 0 && line.find("swetest's prediction, not observed values") != std::string::npos) {
      predictedFrom = std::stoi(line.substr(2, 4));
      EXPECT_EQ(years, predictedFrom - kFirstYear) << "the note stands before its first year";
    }
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int year = 0;
    double seconds = 0.0;
    ASSERT_TRUE(fields >> year >> seconds) << line;
    EXPECT_EQ(year, kFirstYear + years) << line;
    ++years;
    const auto loaded = Load(year);
    ASSERT_NE(loaded, nullptr);
    // The file holds the double nearest the two-decimal value of the table.
    EXPECT_EQ(loaded->Value().deltaT, seconds) << year;
  }
  EXPECT_EQ(years, kLastYear - kFirstYear + 1);
  EXPECT_EQ(predictedFrom, 2023);
}

}  // namespace
}  // namespace deskeph::ephemeris
