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
  EXPECT_EQ(run.session().catalog.firstInMemory, 251);
  EXPECT_EQ(run.session().catalog.lastInMemory, 251);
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
