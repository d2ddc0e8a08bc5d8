#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "ScriptedSession.h"
#include "catalog/ObjectLookup.h"
#include "platform/CodePage437.h"

namespace deskeph::testing {
namespace {

constexpr double kDeg = 0.017453292519943295;
const std::string kPause = "Pause - Please enter a blank line (to continue) or a DOS command.";
const std::string kHeadingStart = "        Celestial Navigation Data for ";
const std::string kDashes = platform::Cp437ToUtf8("    \xc4\xc4\xc4    \xc4\xc4\xc4    \xc4\xc4\xc4    \xc4\xc4\xc4");

// Dates (UT) at an observer at 40 N, 90 W: the Sun up near noon, in twilight at -8.5, and at -14.
constexpr double kJuly3Noon = 2448441.25;        // 1991 Jul 3, 18h UT
constexpr double kJan1Twilight = 2448258.4791667;  // 1991 Jan 1, 23h30m UT
constexpr double kJan1Night = 2448257.5;          // 1991 Jan 1, 0h UT

std::string Defaults(double start, double latitude = 40.0, double longitude = -90.0) {
  return DefaultsFileText({.start = start, .latitude = latitude, .longitude = longitude});
}

std::string Navigation(const std::string& name) { return F(7) + name + "\n\n"; }

// Every navigation table on the screen: the lines from the heading's title line up to the pause.
std::vector<std::vector<std::string>> Tables(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> tables;
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    if (it->rfind(kHeadingStart, 0) != 0) continue;
    const auto end = std::find(it, lines.end(), kPause);
    tables.emplace_back(it, end);
    it = end == lines.end() ? end - 1 : end;
  }
  return tables;
}

// The object rows of a table (after the units line), the Aries row last.
std::vector<std::string> Rows(const std::vector<std::string>& table) {
  if (table.size() < 8) return {};
  return std::vector<std::string>(table.begin() + 8, table.end());
}

// One row taken apart at its screen columns.
struct Row {
  std::string name;
  double gha = 0, dec = 0, hc = 0, zn = 0;
  bool dashes = false;
  double refr = 0, sd = 0, pa = 0, sum = 0;
};

// "ddd mm.m", or "sdd mm.m" with the sign n/s or +/-, as degrees.
double DegMin(std::string text) {
  const bool negative = text[0] == 's' || text[0] == '-';
  if (text[0] == 'n' || text[0] == 's' || text[0] == '+' || text[0] == '-') text[0] = ' ';
  const double value = std::stod(text.substr(0, 3)) + std::stod(text.substr(4)) / 60.0;
  return negative ? -value : value;
}

Row Parse(const std::string& line) {
  Row row;
  row.name = line.substr(0, 8);
  row.gha = DegMin(line.substr(11, 8));
  row.dec = DegMin(line.substr(22, 8));
  row.hc = DegMin(line.substr(33, 8));
  row.zn = std::stod(line.substr(44, 5));
  row.dashes = line.substr(50) == kDashes;
  if (!row.dashes) {
    row.refr = std::stod(line.substr(50, 7));
    row.sd = std::stod(line.substr(57, 7));
    row.pa = std::stod(line.substr(64, 7));
    row.sum = std::stod(line.substr(71, 7));
  }
  return row;
}

// Altitude and azimuth by the cosine rules of the navigational triangle.
void SightReduction(double lha, double dec, double latitude, double& hc, double& zn) {
  const double phi = latitude * kDeg, delta = dec * kDeg, t = lha * kDeg;
  const double sinHc = std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(t);
  hc = std::asin(sinHc) / kDeg;
  const double cosZ = (std::sin(delta) - std::sin(phi) * sinHc) / (std::cos(phi) * std::cos(hc * kDeg));
  zn = std::acos(std::clamp(cosZ, -1.0, 1.0)) / kDeg;
  if (std::sin(t) > 0.0) zn = 360.0 - zn;  // west of the meridian
}

// Each row's GHA, longitude and declination give its printed Hc and Zn again.
void ExpectTrigonometryHolds(const std::vector<std::string>& rows, double latitude, double longitude) {
  for (const std::string& line : rows) {
    if (line.rfind("ARIES", 0) == 0) continue;
    const Row row = Parse(line);
    double hc = 0, zn = 0;
    SightReduction(row.gha + longitude, row.dec, latitude, hc, zn);
    // GHA, Dec and Hc are each rounded to 0.1'.
    EXPECT_NEAR(row.hc, hc, 0.17 / 60.0) << line;
    if (row.hc < 80.0) {
      const double zDiff = std::remainder(row.zn - zn, 360.0);
      EXPECT_NEAR(zDiff, 0.0, 0.05 + 0.2 / 60.0 / std::cos(hc * kDeg)) << line;
    }
  }
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(NavigationReportSession, SunGivesOneSunRowAndTheAriesRowOnScreenAndInTheFile) {
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(kJuly3Noon));
  EXPECT_EQ(run.Run(F(2) + "nav.txt\n\n" + Navigation("SUN") + F(10)), 0);
  const auto lines = run.ScreenLines();
  EXPECT_TRUE(Has(lines, "                            * * * Navigation * * *"));
  EXPECT_TRUE(Has(lines, "Enter object name: SUN"));
  const auto tables = Tables(lines);
  ASSERT_EQ(tables.size(), 1u) << run.screen();
  const auto& table = tables[0];
  const std::vector<std::string> heading = {
      "        Celestial Navigation Data for 1991 Jul  3 at 18 00 00 UT (GMT)",
      "",
      "                For Assumed Location:  Longitude   W  90 00.0",
      "                                       Latitude    N  40 00.0",
      "",
      "                    Almanac Data                        Altitude Corrections",
      "Object       GHA        Dec         Hc       Zn      Refr    SD     PA     Sum",
      "             \xc2\xb0   '      \xc2\xb0   '      \xc2\xb0   '       \xc2\xb0       '      '      '      '",
  };
  ASSERT_EQ(table.size(), heading.size() + 2) << run.screen();
  for (std::size_t i = 0; i < heading.size(); ++i) EXPECT_EQ(table[i], heading[i]) << i;
  // The heading's first record is empty.
  const auto title = std::find(lines.begin(), lines.end(), table[0]);
  EXPECT_EQ(*(title - 1), "");

  const Row sun = Parse(table[8]);
  EXPECT_EQ(sun.name, "SUN     ");
  EXPECT_EQ(table[8].size(), 78u);
  EXPECT_FALSE(sun.dashes);
  // Near noon in July: declination near +23, altitude about 90 - 40 + 23, almost due south.
  EXPECT_NEAR(sun.dec, 22.96, 0.05);
  EXPECT_NEAR(sun.hc, 72.9, 0.2);
  EXPECT_NEAR(sun.zn, 180.0, 5.0);
  // Near aphelion: 959.64"/1.0167 + 1.55" is 15.8'; 8.65" of parallax at 73 degrees is nothing.
  EXPECT_DOUBLE_EQ(sun.sd, 15.8);
  EXPECT_DOUBLE_EQ(sun.pa, 0.0);
  EXPECT_NEAR(sun.sum, sun.refr + sun.sd + sun.pa, 0.151);
  EXPECT_EQ(table[9], "ARIES      191 15.7");
  ExpectTrigonometryHolds(Rows(table), 40.0, -90.0);

  // The file holds the same records with their carriage-control blank, in code page 437.
  const std::string file = run.ReadFile("nav.txt");
  const std::vector<std::string> records = FileRecords(file);
  ASSERT_EQ(records.size(), table.size() + 1) << file;
  EXPECT_EQ(records[0], "");
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string& record = records[i + 1];
    if (table[i].empty()) {
      EXPECT_EQ(record, "") << i;
      continue;
    }
    ASSERT_EQ(record[0], ' ') << i;
    EXPECT_EQ(platform::Cp437ToUtf8(record.substr(1)), table[i]) << i;
  }
  EXPECT_EQ(records[8], "              \xf8   '      \xf8   '      \xf8   '       \xf8       '      '      '      '");
}

TEST(NavigationReportSession, AllListsTheNavigationObjectsInOrderWithTheAltitudeRules) {
  // The ALL listing, then every entry of the list asked for one by one: a single object always
  // gets its row, so the listing must be exactly those rows whose altitude passes the rules.
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(kJan1Twilight));
  std::string input = Navigation("ALL");
  for (int k = 1; k <= 63; ++k) input += Navigation(std::string(catalog::View(catalog::NavigationObjectName(k))));
  EXPECT_EQ(run.Run(input + F(10)), 0);
  const auto tables = Tables(run.ScreenLines());
  ASSERT_EQ(tables.size(), 64u);

  std::vector<std::string> expected;
  int leftOut = 0, sunWithDashes = 0;
  for (int k = 1; k <= 63; ++k) {
    const auto single = Rows(tables[static_cast<std::size_t>(k)]);
    ASSERT_GE(single.size(), 2u) << k;
    const Row row = Parse(single[0]);
    const bool isSun = row.name == "SUN     ";
    if (row.hc > -0.5) {
      EXPECT_FALSE(row.dashes) << single[0];
      expected.push_back(single[0]);
    } else if (isSun && row.hc >= -12.0) {
      EXPECT_TRUE(row.dashes) << single[0];
      expected.push_back(single[0]);
      ++sunWithDashes;
    } else {
      EXPECT_TRUE(row.dashes) << single[0];
      ++leftOut;
    }
    // A star above the horizon: no semi-diameter, no parallax, the sum is the refraction, and the
    // refraction follows Saemundsson's formula for a true altitude.
    if (k > 6 && !row.dashes) {
      EXPECT_EQ(single[0].substr(57, 14), "     .0     .0") << single[0];
      EXPECT_EQ(single[0].substr(71), single[0].substr(50, 7)) << single[0];
      if (row.hc > 2.0) {
        const double saemundsson = 1.02 / std::tan((row.hc + 10.3 / (row.hc + 5.11)) * kDeg);
        EXPECT_NEAR(-row.refr, saemundsson, 0.15) << single[0];
      }
    }
  }
  // The case exercises every rule: the Sun in twilight with dashes, objects left out, stars shown.
  EXPECT_EQ(sunWithDashes, 1);
  EXPECT_GT(leftOut, 10);
  EXPECT_GT(expected.size(), 15u);

  const auto listing = Rows(tables[0]);
  ASSERT_EQ(listing.size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(listing[i], expected[i]) << i;
  EXPECT_EQ(listing.back().rfind("ARIES       93 36.7", 0), 0u) << listing.back();
  EXPECT_EQ(listing.back().size(), 19u);
  ExpectTrigonometryHolds(listing, 40.0, -90.0);

  // The display names are those the lookup gives for the patterns of the list.
  const auto firstOf = [&](int k) { return Parse(Rows(tables[static_cast<std::size_t>(k)])[0]).name; };
  EXPECT_EQ(firstOf(14), "AL NA'IR");
  EXPECT_EQ(firstOf(29), "DENEB   ");
  EXPECT_EQ(firstOf(30), "DENEBOLA");
  EXPECT_EQ(firstOf(54), "RIGEL   ");
  // Each single table has its Sun row after the object (the Sun itself has only one).
  EXPECT_EQ(Rows(tables[1]).size(), 2u);
  EXPECT_EQ(Parse(Rows(tables[2])[1]).name, "SUN     ");
}

TEST(NavigationReportSession, OnlyTheWholeWordInOneCaseAsksForTheListing) {
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(kJan1Night));
  // "All" and " ALL" are names for the lookup, which knows neither; a blank reply then leaves.
  EXPECT_EQ(run.Run(F(7) + "All\n\n ALL\n\n\n" + Navigation("all") + F(10)), 0);
  const auto lines = run.ScreenLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Name not found. Try again."), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "                            * * * Navigation * * *"), 2);
  EXPECT_TRUE(Has(lines, "Enter object name: All"));
  EXPECT_TRUE(Has(lines, "Enter object name:  ALL"));
  const auto tables = Tables(lines);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_GT(Rows(tables[0]).size(), 10u);  // the lower-case word gives the listing
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kPause), 3);
}

TEST(NavigationReportSession, TheListingNeedsCatalogOne) {
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(9) + "2\nn\n" + Navigation("ALL") + Navigation("all") + F(10)), 0);
  const auto lines = run.ScreenLines();
  EXPECT_NE(run.session().catalog.catalogNumber, 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "'ALL' option requires Catalog 1."), 2);
  EXPECT_TRUE(Tables(lines).empty());
  const auto message = std::find(lines.begin(), lines.end(), "'ALL' option requires Catalog 1.");
  ASSERT_NE(message, lines.end());
  EXPECT_EQ(*(message + 1), kPause);
}

TEST(NavigationReportSession, AStarBelowTheHorizonKeepsItsRowAndTheSunOnlyDownToTwilight) {
  // Achernar never rises at 40 N. The Sun row follows only when the Sun is at -12 or higher.
  struct Case {
    double start;
    int sunRows;
    bool sunDashes;
  } cases[] = {{kJuly3Noon, 1, false}, {kJan1Twilight, 1, true}, {kJan1Night, 0, false}};
  for (const Case& c : cases) {
    ScriptedSession run;
    run.WriteFile("DE.DFT", Defaults(c.start));
    EXPECT_EQ(run.Run(Navigation("ACHERNAR") + F(10)), 0);
    const auto tables = Tables(run.ScreenLines());
    ASSERT_EQ(tables.size(), 1u);
    const auto rows = Rows(tables[0]);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(2 + c.sunRows)) << run.screen();
    const Row star = Parse(rows[0]);
    EXPECT_EQ(star.name, "ACHERNAR");
    EXPECT_TRUE(star.dashes) << rows[0];
    EXPECT_LE(star.hc, 90.0 - 40.0 - 57.2 + 0.1);
    if (c.sunRows == 1) {
      const Row sun = Parse(rows[1]);
      EXPECT_EQ(sun.name, "SUN     ");
      EXPECT_EQ(sun.dashes, c.sunDashes) << rows[1];
    }
    EXPECT_EQ(rows.back().substr(0, 8), "ARIES   ");
    ExpectTrigonometryHolds(rows, 40.0, -90.0);
  }
}

TEST(NavigationReportSession, ALongitudeOf270IsUsedAsMinus90) {
  std::vector<std::vector<std::string>> results;
  for (double longitude : {270.0, -90.0}) {
    ScriptedSession run;
    run.WriteFile("DE.DFT", Defaults(kJan1Twilight, 40.0, longitude));
    EXPECT_EQ(run.Run(Navigation("ALL") + F(10)), 0);
    const auto tables = Tables(run.ScreenLines());
    ASSERT_EQ(tables.size(), 1u);
    results.push_back(tables[0]);
    EXPECT_EQ(tables[0][2], "                For Assumed Location:  Longitude   W  90 00.0");
  }
  EXPECT_EQ(results[0], results[1]);
}

TEST(NavigationReportSession, AriesIsFifteenTimesTheApparentSiderealTime) {
  for (double start : {kJan1Night, kJan1Twilight, kJuly3Noon}) {
    ScriptedSession run;
    run.WriteFile("DE.DFT", Defaults(start));
    EXPECT_EQ(run.Run(F(5) + "\n" + Navigation("SUN") + F(10)), 0);
    const auto lines = run.ScreenLines();
    // The first row of the sidereal time table: apparent time as hh mm ss.ssss at column 38.
    const auto row =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("2448", 0) == 0; });
    ASSERT_NE(row, lines.end()) << run.screen();
    const double gast = std::stod(row->substr(37, 2)) + std::stod(row->substr(40, 2)) / 60.0 +
                        std::stod(row->substr(43, 7)) / 3600.0;
    const auto tables = Tables(lines);
    ASSERT_EQ(tables.size(), 1u);
    const std::string aries = Rows(tables[0]).back();
    ASSERT_EQ(aries.substr(0, 8), "ARIES   ");
    const double gha = DegMin(aries.substr(11, 8));
    // Rounding to 0.1', and the shorter nutation series at reduced accuracy (far below that).
    EXPECT_NEAR(gha * 60.0, 15.0 * gast * 60.0, 0.06) << aries << " / " << *row;
  }
}

TEST(NavigationReportSession, PolarisStandsNearTheLatitude) {
  for (double latitude : {10.0, 40.0, 65.0}) {
    ScriptedSession run;
    run.WriteFile("DE.DFT", Defaults(kJan1Night, latitude));
    EXPECT_EQ(run.Run(Navigation("POLARIS") + F(10)), 0);
    const auto tables = Tables(run.ScreenLines());
    ASSERT_EQ(tables.size(), 1u);
    const auto rows = Rows(tables[0]);
    ASSERT_GE(rows.size(), 2u);
    const Row polaris = Parse(rows[0]);
    EXPECT_EQ(polaris.name, "POLARIS ");
    EXPECT_NEAR(polaris.hc, latitude, 1.0) << rows[0];
    EXPECT_TRUE(polaris.zn < 2.0 || polaris.zn > 358.0) << rows[0];
    ExpectTrigonometryHolds(rows, latitude, -90.0);
  }
}

TEST(NavigationReportSession, ADateBeyondTheEphemerisEndsWithoutRows) {
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(2448700.5));
  EXPECT_EQ(run.Run(Navigation("ALL") + F(10)), 0);
  const auto lines = run.ScreenLines();
  const auto tables = Tables(lines);
  ASSERT_EQ(tables.size(), 1u);
  const auto rows = Rows(tables[0]);
  ASSERT_EQ(rows.size(), 2u) << run.screen();
  EXPECT_EQ(rows[0], "Julian Date after last allowed date.");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kPause), 1);
}

TEST(NavigationReportSession, ABlankNameLeavesAndAnUnknownNameIsAskedAgain) {
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(kJuly3Noon));
  EXPECT_EQ(run.Run(F(7) + "   \n" + F(7) + "xyz\n\nVEGA\n\n" + F(10)), 0);
  const auto lines = run.ScreenLines();
  // The blank reply returns without a pause; the unknown name has its message and pause, and
  // the title is not written again.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kPause), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Name not found. Try again."), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "                            * * * Navigation * * *"), 2);
  const auto tables = Tables(lines);
  ASSERT_EQ(tables.size(), 1u);
  const auto rows = Rows(tables[0]);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Parse(rows[0]).name, "VEGA    ");
  EXPECT_EQ(Parse(rows[1]).name, "SUN     ");
}

}  // namespace
}  // namespace deskeph::testing

namespace deskeph::testing {
namespace {

// A STAR1.CAT of the current directory with one navigational star whose right ascension is not
// a number: the listing says so in place of that star's row and goes on with the others.
TEST(NavigationReportSession, TheListingNamesARecordThatGivesNoPlaceAndGoesOn) {
  std::ifstream in(std::filesystem::path(DESKEPH_DATA_DIR) / "STAR1.CAT", std::ios::binary);
  std::string catalogBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(catalogBytes.size(), 201u * 68u);

  ScriptedSession intact;
  intact.WriteFile("DE.DFT", Defaults(kJan1Night));
  intact.WriteFile("STAR1.CAT", catalogBytes);
  EXPECT_EQ(intact.Run(F(9) + "1\nn\n" + Navigation("ALL") + F(10)), 0);
  const auto intactTables = Tables(intact.ScreenLines());
  ASSERT_EQ(intactTables.size(), 1u);
  const auto intactRows = Rows(intactTables[0]);
  // The first star of the listing (after the Sun, the Moon and the planets), found by its name2.
  const auto starRow = std::find_if(intactRows.begin(), intactRows.end(), [](const std::string& row) {
    for (const char* body : {"SUN     ", "MOON    ", "VENUS   ", "MARS    ", "JUPITER ", "SATURN  "}) {
      if (row.rfind(body, 0) == 0) return false;
    }
    return true;
  });
  ASSERT_NE(starRow, intactRows.end());
  const std::string starName = starRow->substr(0, 8);
  std::size_t record = 0;
  for (std::size_t r = 1; r <= 200 && record == 0; ++r) {
    if (catalogBytes.compare(r * 68 + 8, 8, starName) == 0) record = r;
  }
  ASSERT_NE(record, 0u) << starName;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  catalogBytes.replace(record * 68 + 24, 8, reinterpret_cast<const char*>(&nan), 8);

  ScriptedSession broken;
  broken.WriteFile("DE.DFT", Defaults(kJan1Night));
  broken.WriteFile("STAR1.CAT", catalogBytes);
  EXPECT_EQ(broken.Run(F(9) + "1\nn\n" + Navigation("ALL") + F(10)), 0);
  const auto brokenTables = Tables(broken.ScreenLines());
  ASSERT_EQ(brokenTables.size(), 1u);
  std::vector<std::string> expected = intactRows;
  *(expected.begin() + (starRow - intactRows.begin())) = "Catalog data of this object cannot be computed.";
  EXPECT_EQ(Rows(brokenTables[0]), expected);
}

}  // namespace
}  // namespace deskeph::testing
