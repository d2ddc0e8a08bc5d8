#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "ScriptedSession.h"
#include "catalog/CatalogRecord.h"
#include "catalog/ChangeCatalog.h"

namespace deskeph::testing {
namespace {

using catalog::CatalogStar;

// A catalog file of `count` records named R1, R2, ... with the given header texts.
std::string CatalogFile(int count, std::string countText, std::string id, int recordsWritten = -1) {
  countText.resize(8, ' ');
  id.resize(60, ' ');
  std::string bytes = countText + id;
  if (recordsWritten < 0) recordsWritten = count;
  for (int i = 1; i <= recordsWritten; ++i) {
    CatalogStar star;
    star.name1 = catalog::MakeName8("R" + std::to_string(i));
    star.name2 = catalog::MakeName8("NAME" + std::to_string(i));
    star.name3 = catalog::MakeName8("X" + std::to_string(i));
    star.ra = 1.0 + i / 1000.0;
    star.dec = -10.0 - i / 100.0;
    unsigned char record[68];
    catalog::EncodeCatalogRecord(star, record);
    bytes.append(reinterpret_cast<const char*>(record), 68);
  }
  return bytes;
}

std::vector<std::string> Lines(const ScriptedSession& run) { return run.ScreenLines(); }
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A line of 60 asterisks shows 59 on the screen: the first is the carriage-control column.
const std::string kStars(59, '*');

TEST(ChangeCatalogSession, NumberedCatalogsAndTheListing) {
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(9) + "4\ny\n\n" + F(9) + "2\nn\n" + F(9) + "1\n\n" + F(9) + "   \n" + F(10)), 0);
  const auto lines = Lines(run);
  EXPECT_TRUE(Has(lines, "Enter catalog number or file name of catalog: 4"));
  EXPECT_TRUE(Has(lines, "Successfully opened catalog file: MESSIER.CAT     "));
  EXPECT_TRUE(Has(lines, "Number of data records to be processed is:   110"));
  EXPECT_TRUE(Has(lines, "Data for 110 objects now in memory."));
  EXPECT_TRUE(Has(lines, "                      Catalog File MESSIER.CAT     "));
  EXPECT_TRUE(Has(lines, "Number   Name 1     Name 2     Name 3      RA (J2000.0)   DEC (J2000.0)"));
  const auto m31 = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("   31   M31 ", 0) == 0; });
  ASSERT_NE(m31, lines.end());
  EXPECT_NE(m31->find("    0 42 44."), std::string::npos) << *m31;  // hh mm ss.ssss right ascension
  EXPECT_NE(m31->find("   +41 16 0"), std::string::npos) << *m31;
  EXPECT_TRUE(Has(lines, "Data for 200 objects now in memory."));  // catalog 1: always 200
  EXPECT_EQ(run.session().catalog.catalogNumber, 1);
  EXPECT_GT(run.session().catalog.lastRecord, 0);
  // Only the listing ends with a pause.
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "Pause - Please enter a blank line (to continue) or a DOS command."), 1);
}

TEST(ChangeCatalogSession, ErrorsInTheFileAndItsHeader) {
  struct Case {
    std::string bytes;
    std::vector<std::string> expected;
    std::int16_t lastInMemory;
  };
  const Case cases[] = {
      {CatalogFile(3, "45O", "Bad count"), {kStars, "     Error in header record in catalog file: CAT.DAT         ", kStars}, 200},
      {CatalogFile(3, "0", "Zero count"), {"     Error in header record in catalog file: CAT.DAT         "}, 200},
      {CatalogFile(3, "3", ""), {"     Error in header record in catalog file: CAT.DAT         "}, 200},
      {"", {"     Error in header record in catalog file: CAT.DAT         "}, 200},
      {std::string(30, 'x'), {"     Error in header record in catalog file: CAT.DAT         "}, 200},
      {CatalogFile(300, "     300", "Short file", 150),
       {kStars, "     Error at record 152 in catalog file CAT.DAT         ", kStars,
        "Data for 150 Objects now in memory."},
       150},
      {CatalogFile(120, "120     ", "Small catalog"), {"Data for 120 objects now in memory."}, 120},
      {CatalogFile(10, "32767", "Lies about its size"),
       {"     Error at record  12 in catalog file CAT.DAT         ", "Data for  10 Objects now in memory."}, 10},
  };
  for (const Case& c : cases) {
    ScriptedSession run;
    run.WriteFile("CAT.DAT", c.bytes);
    EXPECT_EQ(run.Run(F(9) + "CAT.DAT\nn\n" + F(10)), 0);
    const auto lines = Lines(run);
    for (const std::string& line : c.expected) EXPECT_TRUE(Has(lines, line)) << line << "\n" << run.screen();
    EXPECT_EQ(run.session().catalog.catalogNumber, 99);
    EXPECT_EQ(run.session().catalog.lastInMemory, c.lastInMemory);
  }
}

TEST(ChangeCatalogSession, OpenFailuresKeepTheCatalogInMemory) {
  ScriptedSession run;
  std::filesystem::create_directory(run.directory() / "adir");
  // A NUL typed in the name must not open the file named by what stands before it.
  std::filesystem::copy_file(std::filesystem::path(DESKEPH_DATA_DIR) / "MESSIER.CAT", run.directory() / "nul");
  EXPECT_EQ(run.Run(F(9) + "NOSUCH.CAT\n" + F(9) + "adir\n" + F(9) + "-3\n" + F(9) + std::string("nul\0x\n", 6) +
                    F(3) + F(1) + "VEGA\n\n" + F(10)),
            0);
  const auto lines = Lines(run);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("Error opening catalog file: nul") != std::string::npos; }),
            1)
      << run.screen();
  EXPECT_TRUE(Has(lines, "     Error opening catalog file: NOSUCH.CAT      "));
  EXPECT_TRUE(Has(lines, "     Error opening catalog file: adir            "));
  EXPECT_TRUE(Has(lines, "     Error opening catalog file: -3              "));
  EXPECT_EQ(run.session().catalog.catalogNumber, 99);
  EXPECT_TRUE(Has(lines, "                          Apparent Places of VEGA    "));
}

TEST(ChangeCatalogSession, NumbersAboveNineChooseTheUserCatalog) {
  for (const char* typed : {"12", "10", "5"}) {
    ScriptedSession run;
    run.WriteFile("$USER.CAT", CatalogFile(2, "2", "Mine"));
    EXPECT_EQ(run.Run(F(9) + typed + "\nn\n" + F(10)), 0);
    EXPECT_TRUE(Has(Lines(run), "Successfully opened catalog file: $USER.CAT       ")) << typed;
    EXPECT_EQ(run.session().catalog.catalogNumber, std::string(typed) == "5" ? 5 : 10);
  }
}

TEST(ChangeCatalogSession, LookupsPageThroughALargeCatalog) {
  ScriptedSession run;
  run.WriteFile("BIG.CAT", CatalogFile(450, "450", "Four hundred and fifty"));
  // "300" pages in 201..400; "5" pages on to 401..450, wraps to 1..200; "X420" pages to 401..450.
  // After each refusal (and its pause) the Position Menu is shown again.
  EXPECT_EQ(run.Run(F(9) + "BIG.CAT\nn\n" + F(3) + F(4) + "300\n\n" + F(4) + "5\n\n" + F(4) + "X420\n\n" + F(5) +
                    F(10)),
            0);
  const auto lines = Lines(run);
  // Catalog objects are refused for barycentric coordinates: each refusal shows the lookup found them.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Choice is for solar system objects only."), 3);
  EXPECT_EQ(run.session().catalog.firstInMemory, 401);
  EXPECT_EQ(run.session().catalog.lastInMemory, 450);
}

TEST(ChangeCatalogSession, ReadErrorsWhilePaging) {
  ScriptedSession run;
  run.WriteFile("SHORT.CAT", CatalogFile(300, "300", "Ends early", 250));
  // Record 260 is not in the file: the number is not met, the name scan pages again, and the
  // lookup ends with "not found" (then a blank name leaves).
  EXPECT_EQ(run.Run(F(9) + "SHORT.CAT\nn\n" + F(3) + F(4) + "260\n\n\n" + F(10)), 0);
  const auto lines = Lines(run);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "    Error at record   252 in catalog file"), 2) << run.screen();
  EXPECT_TRUE(Has(lines, "Name not found.  Try again."));
  // The second read finds nothing of its block, so the block read before it, the file's last
  // records, stays in memory (no slot is taken for a record the file does not have).
  EXPECT_EQ(run.session().catalog.firstInMemory, 201);
  EXPECT_EQ(run.session().catalog.lastInMemory, 250);
}

}  // namespace
}  // namespace deskeph::testing

namespace deskeph::testing {
namespace {

// After a failed change the counters still describe the large catalog, but no file is open:
// a lookup that would page keeps the block in memory and reads nothing.
TEST(ChangeCatalogSession, NoPagingWithoutAnOpenCatalogFile) {
  ScriptedSession run;
  run.WriteFile("BIG.CAT", CatalogFile(450, "450", "Four hundred and fifty"));
  EXPECT_EQ(run.Run(F(9) + "BIG.CAT\nn\n" + F(9) + "GONE.CAT\n" + F(3) + F(4) + "300\n\n\n" + F(10)), 0);
  const auto lines = Lines(run);
  EXPECT_TRUE(Has(lines, "Name not found.  Try again."));
  EXPECT_EQ(run.session().catalog.lastRecord, 450);
  EXPECT_EQ(run.session().catalog.firstInMemory, 1);
  EXPECT_EQ(run.session().catalog.lastInMemory, 200);
}

}  // namespace
}  // namespace deskeph::testing

namespace deskeph::testing {
namespace {

// Records of any content are listed and computed without harm: NaN and huge numbers print as
// asterisks, control bytes in names show as their code page 437 glyphs, never as terminal codes.
TEST(ChangeCatalogSession, StrangeRecordsAreSafeToListAndCompute) {
  std::string bytes = std::string("2       Strange values") + std::string(46, ' ');
  CatalogStar nan;
  nan.name1 = catalog::MakeName8("NAN");
  nan.name2 = catalog::Name8{'\x1b', '[', '2', 'J', '\x07', '\0', '\r', '\n'};
  nan.name3 = catalog::MakeName8("");
  nan.ra = std::numeric_limits<double>::quiet_NaN();
  nan.dec = std::numeric_limits<double>::infinity();
  nan.parallax = std::numeric_limits<float>::quiet_NaN();
  CatalogStar huge;
  huge.name1 = catalog::MakeName8("HUGE");
  huge.name2 = huge.name3 = catalog::MakeName8("");
  huge.ra = 1e300;
  huge.dec = -1e300;
  huge.pmRa = 1e308;
  huge.radialVelocity = 3e38f;
  for (const CatalogStar& star : {nan, huge}) {
    unsigned char record[68];
    catalog::EncodeCatalogRecord(star, record);
    bytes.append(reinterpret_cast<const char*>(record), 68);
  }
  ScriptedSession run;
  run.WriteFile("ODD.CAT", bytes);
  EXPECT_EQ(run.Run(F(9) + "ODD.CAT\ny\n\n" + F(3) + F(1) + "NAN\n\n" + F(3) + F(2) + "HUGE\n\n" + F(10)), 0);
  const auto lines = Lines(run);
  EXPECT_TRUE(Has(lines, "Data for   2 objects now in memory."));
  const auto listed = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("    1   NAN", 0) == 0; });
  ASSERT_NE(listed, lines.end());
  EXPECT_EQ(listed->find('\x1b'), std::string::npos);
  EXPECT_NE(listed->find("****************"), std::string::npos) << *listed;
  EXPECT_EQ(run.screen().find("\x1b[2J"), std::string::npos);
  EXPECT_TRUE(Has(lines, "                          Apparent Places of NAN     "));
  EXPECT_TRUE(Has(lines, "                        Astrometric Places of HUGE    "));
}

}  // namespace
}  // namespace deskeph::testing

namespace deskeph::testing {
namespace {

const std::string kPauseLine = "Pause - Please enter a blank line (to continue) or a DOS command.";

// A header that promises 450 records of which the file holds 300: a number beyond the file's
// end is not found, the read error names the same record every time, and paging still reaches
// every record the file has.
TEST(ChangeCatalogSession, RecordNumbersTheFileCannotSupplyAreNotFound) {
  ScriptedSession run;
  run.WriteFile("BIG.CAT", CatalogFile(450, "450", "Promises more than it holds", 300));
  // F2 astrometric; after "not found" and its pause the prompt comes again.
  EXPECT_EQ(run.Run(F(9) + "BIG.CAT\nn\n" + F(3) + F(2) + "301\n\n302\n\n301\n\n5\n\n" + F(3) + F(2) + "300\n\n" +
                    F(10)),
            0);
  const auto lines = Lines(run);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Name not found.  Try again."), 3) << run.screen();
  // Every read error is the file's end after data record 300 (file record 302).
  const auto errors = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("Error at record") != std::string::npos;
  });
  EXPECT_GT(errors, 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "    Error at record   302 in catalog file"), errors);
  for (const std::string& line : lines) EXPECT_EQ(line.find("Places of R201"), std::string::npos) << line;
  EXPECT_TRUE(Has(lines, "                        Astrometric Places of R5      "));
  EXPECT_TRUE(Has(lines, "                        Astrometric Places of R300    "));
  // R300 is placed at 1.3 hours, -13 degrees: the record itself, not an older slot.
  EXPECT_TRUE(Has(lines, "2448257.50000  1991 Jan  1  0 00 00    1 18 00.000  - 13 00 00.00"));
  const catalog::CatalogMemory& memory = run.session().catalog;
  EXPECT_LE(memory.lastInMemory, 300);
  EXPECT_LE(memory.firstInMemory, memory.lastInMemory);
}

// Records whose numbers are not finite or cannot give a place are treated alike by every report
// that takes a catalog object: asterisks for both kinds of place, and a message instead of the
// rise-set and navigation tables.
TEST(ChangeCatalogSession, RecordsThatGiveNoPlaceAreSaidSoByEveryReport) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Bad {
    const char* name;
    double ra, dec, pmRa, pmDec;
    float parallax, radialVelocity;
  };
  const Bad bad[] = {
      {"NANRA", nan, 20.0, 0.0, 0.0, 0.01f, 0.0f},
      {"INFDEC", 5.0, inf, 0.0, 0.0, 0.01f, 0.0f},
      {"BIGPMRA", 5.0, 20.0, 1e300, 0.0, 0.01f, 0.0f},
      {"BIGPMDEC", 5.0, 20.0, 0.0, 1e300, 0.01f, 0.0f},
      {"INFPAR", 5.0, 20.0, 0.0, 0.0, std::numeric_limits<float>::infinity(), 0.0f},
      {"NANRV", 5.0, 20.0, 0.0, 0.0, 0.01f, std::numeric_limits<float>::quiet_NaN()},
  };
  std::string bytes = std::string("7       Values that give no place") + std::string(35, ' ');
  std::vector<CatalogStar> stars;
  for (const Bad& b : bad) {
    CatalogStar star;
    star.name1 = catalog::MakeName8(b.name);
    star.name2 = star.name3 = catalog::MakeName8("");
    star.ra = b.ra;
    star.dec = b.dec;
    star.pmRa = b.pmRa;
    star.pmDec = b.pmDec;
    star.parallax = b.parallax;
    star.radialVelocity = b.radialVelocity;
    stars.push_back(star);
  }
  CatalogStar good;
  good.name1 = catalog::MakeName8("GOOD");
  good.name2 = good.name3 = catalog::MakeName8("");
  good.ra = 5.0;
  good.dec = 20.0;
  good.pmRa = 0.1;
  good.pmDec = 1.0;
  good.parallax = 0.01f;
  stars.push_back(good);
  for (const CatalogStar& star : stars) {
    unsigned char record[68];
    catalog::EncodeCatalogRecord(star, record);
    bytes.append(reinterpret_cast<const char*>(record), 68);
  }
  const std::string noPlace = " ************** **************";  // RA and Dec, each after its blank
  for (const CatalogStar& star : stars) {
    const std::string name(catalog::View(star.name1));
    const bool isGood = name.rfind("GOOD", 0) == 0;
    ScriptedSession run;
    run.WriteFile("ODD.CAT", bytes);
    EXPECT_EQ(run.Run(F(9) + "ODD.CAT\nn\n" + F(3) + F(1) + name + "\n\n" + F(3) + F(2) + name + "\n\n" + F(6) + name +
                      "\n\n" + F(7) + name + "\n\n\n" + F(10)),
              0);
    const auto lines = Lines(run);
    // Five rows of each kind of place, with asterisks for RA and Dec exactly when the record is bad.
    const auto starred = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.rfind("24482", 0) == 0 && l.size() > noPlace.size() && l.substr(l.size() - noPlace.size()) == noPlace;
    });
    const auto rows = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("24482", 0) == 0; });
    EXPECT_EQ(starred, isGood ? 0 : 10) << name << "\n" << run.screen();
    const bool message = Has(lines, "Catalog data of this object cannot be computed.");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Catalog data of this object cannot be computed."), isGood ? 0 : 2)
        << name;
    EXPECT_EQ(message, !isGood) << name;
    const bool riseSetTable = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("Topocentric Ephemeris of") != std::string::npos;
    });
    const bool navigationTable = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("Celestial Navigation Data for") != std::string::npos;
    });
    EXPECT_EQ(riseSetTable, isGood) << name;
    EXPECT_EQ(navigationTable, isGood) << name;
    // Each report still ends with its pause: F3 twice, F6 and F7 once each.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kPauseLine), 4) << name << "\n" << run.screen();
    EXPECT_GE(rows, 10) << name;
  }
}

// A listed right ascension and declination that cannot be written stay two columns.
TEST(ChangeCatalogSession, TheListingKeepsTheBlankBetweenUnwritableColumns) {
  std::string bytes = std::string("1       NaN place") + std::string(51, ' ');
  CatalogStar star;
  star.name1 = catalog::MakeName8("NANPLACE");
  star.name2 = catalog::MakeName8("NAME2");
  star.name3 = catalog::MakeName8("-3019370");
  star.ra = std::numeric_limits<double>::quiet_NaN();
  star.dec = std::numeric_limits<double>::quiet_NaN();
  unsigned char record[68];
  catalog::EncodeCatalogRecord(star, record);
  bytes.append(reinterpret_cast<const char*>(record), 68);
  ScriptedSession run;
  run.WriteFile("NAN.CAT", bytes);
  EXPECT_EQ(run.Run(F(9) + "NAN.CAT\ny\n\n" + F(10)), 0);
  EXPECT_TRUE(Has(Lines(run), "    1   NANPLACE   NAME2      -3019370****************" " ***************")) << run.screen();
}

}  // namespace
}  // namespace deskeph::testing
