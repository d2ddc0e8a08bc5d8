// CSV text to catalog files and back, the errors a user meets, and the deskeph-catalog tool.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "catalog/CatalogCsv.h"
#include "catalog/CatalogRecord.h"

namespace deskeph::catalog {
namespace {

namespace fs = std::filesystem;

// Gives each test its own empty directory under the system's temporary one and deletes it
// afterwards. Tests compare the complete list of names in it, so helpers must not leave files of
// their own behind.
class CatalogCsvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device entropy;
    // The random suffix keeps test processes running at the same time out of each other's
    // directories.
    dir_ = fs::temp_directory_path() / ("deskeph_csv_test_" + std::to_string(entropy()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // With an error_code, remove_all reports a failure there instead of throwing out of the
    // teardown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  void WriteText(const std::string& name, const std::string& text) const {
    // Binary mode keeps line ends as given, which matters for the inputs with "\r\n" and for byte
    // counts.
    std::ofstream out(PathOf(name), std::ios::binary);
    out << text;
  }

  std::string ReadText(const std::string& name) const {
    std::string text;
    std::string error;
    // EXPECT is used because ASSERT needs a function returning void. After a failed read the
    // caller still goes on with whatever text holds.
    EXPECT_EQ(ReadWholeFile(PathOf(name), text, error), 0) << error;
    return text;
  }

  std::vector<std::string> DirectoryEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted for comparison. Capitals
    // sort before small letters: "OLD.CAT" comes ahead of "in.csv".
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// Values chosen to need all 17 digits, to be tiny, negative zero, and names that need quotes.
const char* const kSampleCsv =
    "name1,name2,name3,ra,dec,pmRa,pmDec,parallax,radialVelocity,magnitude\n"
    "ALP  AND,ALPHERAT,+28    4,0.1397958333,29.0904388889,1.039,-16.33,0.024,-12,2.06\n"
    "\"A,B\",\"SAY \"\"HI\"\"\",\" LEAD\",0.30000000000000004,-0,1e-300,+2.5,0.1,-0,"
    "3.4028234e+38\n"
    "  M31 , NGC 224 ,,0.7123194444444443,41.26905555555555,0,0,0,0,4.36\n";

// EXPECT_EQ takes -0 and 0 as equal, so the sign is compared separately for ra, dec and
// radialVelocity. The second sample star has -0 in the last two of these.
void ExpectSameStar(const CatalogStar& a, const CatalogStar& b) {
  EXPECT_EQ(a.name1, b.name1);
  EXPECT_EQ(a.name2, b.name2);
  EXPECT_EQ(a.name3, b.name3);
  // Compare the bits, so that -0 and 0 differ.
  EXPECT_EQ(std::signbit(a.ra), std::signbit(b.ra));
  EXPECT_EQ(a.ra, b.ra);
  EXPECT_EQ(std::signbit(a.dec), std::signbit(b.dec));
  EXPECT_EQ(a.dec, b.dec);
  EXPECT_EQ(a.pmRa, b.pmRa);
  EXPECT_EQ(a.pmDec, b.pmDec);
  EXPECT_EQ(a.parallax, b.parallax);
  EXPECT_EQ(std::signbit(a.radialVelocity), std::signbit(b.radialVelocity));
  EXPECT_EQ(a.radialVelocity, b.radialVelocity);
  EXPECT_EQ(a.magnitude, b.magnitude);
}

TEST_F(CatalogCsvTest, ParsesNamesQuotesAndNumbers) {
  std::vector<CatalogStar> stars;
  std::string error;
  // The parser returns 0 on success. ASSERT stops the test here, since the lines below index into
  // stars.
  ASSERT_EQ(ParseCatalogCsv(kSampleCsv, "in.csv", stars, error), 0) << error;
  ASSERT_EQ(stars.size(), 3u);
  EXPECT_EQ(View(stars[0].name1), "ALP  AND");
  EXPECT_EQ(View(stars[0].name3), "+28    4");
  EXPECT_EQ(stars[0].ra, 0.1397958333);
  // parallax is a 32-bit real, so the expected value needs the f suffix; the double 0.024 would
  // not compare equal.
  EXPECT_EQ(stars[0].parallax, 0.024f);
  // Names are padded with blanks to 8 characters, so "A,B" is followed by five.
  EXPECT_EQ(View(stars[1].name1), "A,B     ");
  EXPECT_EQ(View(stars[1].name2), "SAY \"HI\"");
  // Inside quotes the leading blank belongs to the name, unlike the blanks around M31 in the third
  // line.
  EXPECT_EQ(View(stars[1].name3), " LEAD   ");
  // In doubles 0.1 + 0.2 is 0.30000000000000004, not 0.3, so the comparison fails if the parser
  // loses the 17th digit.
  EXPECT_EQ(stars[1].ra, 0.1 + 0.2);
  EXPECT_TRUE(std::signbit(stars[1].dec));
  EXPECT_EQ(stars[1].pmRa, 1e-300);
  EXPECT_EQ(stars[1].pmDec, 2.5);
  EXPECT_EQ(stars[1].magnitude, 3.4028234e+38f);
  // Unquoted fields lose their surrounding blanks; an empty name is all blanks.
  EXPECT_EQ(View(stars[2].name1), "M31     ");
  EXPECT_EQ(View(stars[2].name2), "NGC 224 ");
  EXPECT_EQ(View(stars[2].name3), "        ");
}

TEST_F(CatalogCsvTest, RoundTripThroughAFileKeepsEveryValue) {
  std::vector<CatalogStar> stars;
  std::string error;
  ASSERT_EQ(ParseCatalogCsv(kSampleCsv, "in.csv", stars, error), 0) << error;
  ASSERT_EQ(WriteCatalogFile(PathOf("OUT.CAT"), "Round trip", stars, error), 0) << error;
  // The header takes one record of the same length as a star's, so three stars make four records.
  EXPECT_EQ(ReadText("OUT.CAT").size(), 4u * kCatalogRecordBytes);

  CatalogHeader header;
  std::vector<CatalogStar> reread;
  ASSERT_EQ(ReadCatalogFile(PathOf("OUT.CAT"), header, reread, error), 0) << error;
  EXPECT_EQ(CatalogHeaderCount(header), 3);
  // The identification is compared by length, as the field is filled up to its full width and not
  // ended by a null.
  EXPECT_EQ(std::string(header.catalogId.data(), 10), "Round trip");
  ASSERT_EQ(reread.size(), stars.size());
  for (std::size_t i = 0; i < stars.size(); ++i) ExpectSameStar(reread[i], stars[i]);

  // Listing and building again gives the same values, and the same text.
  const std::string listed = FormatCatalogCsv(reread);
  std::vector<CatalogStar> again;
  ASSERT_EQ(ParseCatalogCsv(listed, "listed.csv", again, error), 0) << error;
  ASSERT_EQ(again.size(), stars.size());
  for (std::size_t i = 0; i < stars.size(); ++i) ExpectSameStar(again[i], stars[i]);
  // Text that has been through the formatter once must come out unchanged the second time,
  // although the sample itself did not: "+2.5" is listed as "2.5".
  EXPECT_EQ(FormatCatalogCsv(again), listed);
  // The magnitude was given as 3.4028234e+38 and is listed as 3.4028235e+38. Both round to the
  // largest 32-bit real, and the second is the closer of the two. Quotes return only around names
  // that need them, with inner quotes doubled.
  EXPECT_EQ(FormatCatalogCsvLine(stars[1]),
            "\"A,B\",\"SAY \"\"HI\"\"\",\" LEAD\",0.30000000000000004,-0,1e-300,2.5,0.1,-0,"
            "3.4028235e+38");
}

TEST_F(CatalogCsvTest, FirstLineIsDataUnlessItHoldsColumnNames) {
  std::vector<CatalogStar> stars;
  std::string error;
  // Numbers in the number columns make the first line data, so both lines count. The lines end in
  // "\r\n", which must not end up in the last field.
  ASSERT_EQ(ParseCatalogCsv("A,,,1,2,3,4,5,6,7\r\nB,,,1,2,3,4,5,6,7\r\n", "x.csv", stars, error),
            0)
      << error;
  EXPECT_EQ(stars.size(), 2u);
  // These column names differ from the usual ones, so the heading is not recognised by exact
  // spelling. The size of 1 also shows that the parser replaces the two stars left from the call
  // above.
  ASSERT_EQ(ParseCatalogCsv("Name,Other,Dm,RA (h),Dec,pm,pm,plx,rv,V\nB,,,1,2,3,4,5,6,7\n",
                            "x.csv", stars, error),
            0)
      << error;
  EXPECT_EQ(stars.size(), 1u);
}

TEST_F(CatalogCsvTest, ErrorsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "in.csv: empty file, no objects"},
      {"name1,name2,name3,ra,dec,pmRa,pmDec,parallax,radialVelocity,magnitude\n \n",
       "in.csv: no objects in the file"},
      {"A,,,1,2,3,4,5,6,7\nB,,,12.3x,2,3,4,5,6,7\n",
       "in.csv:2: field 4 (ra): \"12.3x\" is not a number"},
      {"A,,,1,2,3,4,5,6,7\n\nB,,,1,2,3,4,5,6,7,8\n",
       "in.csv:3: 11 fields, 10 expected (name1,name2,name3,ra,dec,pmRa,pmDec,parallax,"
       "radialVelocity,magnitude)"},
      {"A,,,1,2,3,4,5,6\n", "in.csv:1: 9 fields, 10 expected (name1,name2,name3,ra,dec,pmRa,"
                            "pmDec,parallax,radialVelocity,magnitude)"},
      {"A,ABCDEFGHI,,1,2,3,4,5,6,7\n",
       "in.csv:1: name2 \"ABCDEFGHI\" has 9 characters, at most 8 are allowed"},
      {"A,,,1,2,3,4,5,6, \n", "in.csv:1: field 10 (magnitude): no number given"},
      {"A,,,1,nan,3,4,5,6,7\n", "in.csv:1: field 5 (dec): \"nan\" is not a finite number"},
      {"A,,,1,2,-inf,4,5,6,7\n", "in.csv:1: field 6 (pmRa): \"-inf\" is not a finite number"},
      {"A,,,1,2,3,4,1e39,6,7\n",
       "in.csv:1: field 8 (parallax): \"1e39\" is out of range for a 32-bit real"},
      {"A,,,1,2,3,1e999,5,6,7\n",
       "in.csv:1: field 7 (pmDec): \"1e999\" is out of range for a 64-bit real"},
      {"A,,,1,2,3,4,5,0x10,7\n",
       "in.csv:1: field 9 (radialVelocity): \"0x10\" is not a number"},
      {"A,,,1,2,3,4,5,6,7\n\"B,,,1,2,3,4,5,6,7\n", "in.csv:2: a quoted field has no closing quote"},
      {"\"B\"x,,,1,2,3,4,5,6,7\n", "in.csv:1: text follows the closing quote of field 1"},
      {"B\"x,,,1,2,3,4,5,6,7\n", "in.csv:1: a quote inside unquoted field 1"},
      {"\"A\tB\",,,1,2,3,4,5,6,7\n", "in.csv:1: name1 contains a control character"},
  };
  for (const Case& c : cases) {
    std::vector<CatalogStar> stars;
    std::string error;
    EXPECT_EQ(ParseCatalogCsv(c.text, "in.csv", stars, error), 1) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    // Nothing may be handed back on failure, not even the good first line that several of these
    // cases begin with.
    EXPECT_TRUE(stars.empty()) << c.text;
  }
}

TEST_F(CatalogCsvTest, TooManyObjectsForAHeader) {
  std::string text;
  // The <= writes one line more than the maximum, 32768 in all. The message must name that line,
  // the first one that does not fit.
  for (int i = 0; i <= kMaxCatalogRecords; ++i) text += "A,,,1,2,3,4,5,6,7\n";
  std::vector<CatalogStar> stars;
  std::string error;
  EXPECT_EQ(ParseCatalogCsv(text, "big.csv", stars, error), 1);
  EXPECT_EQ(error, "big.csv:32768: more than 32767 objects, the most a catalog file can hold");
}

TEST_F(CatalogCsvTest, ValuesAtTheEdgesOfTheirRangesAreKept) {
  std::vector<CatalogStar> stars;
  std::string error;
  // Covers both poles, ra at 0 and just below 24, and a name with "~", the last printable ASCII
  // character. The upper end of ra is open, that of dec closed.
  ASSERT_EQ(ParseCatalogCsv("A,,,0,-90,0,0,0,0,0\n~ !}{,,,23.999999999,+90,0,0,0,0,0\n", "in.csv", stars, error), 0)
      << error;
  ASSERT_EQ(stars.size(), 2u);
  EXPECT_EQ(stars[0].dec, -90.0);
  EXPECT_EQ(stars[1].ra, 23.999999999);
  EXPECT_EQ(View(stars[1].name1), "~ !}{   ");
}

TEST_F(CatalogCsvTest, FailedWritesLeaveNoFile) {
  // One star is enough for a valid list, so the first two calls can fail only because of the
  // identification: blank, then 61 characters in a field of 60. The third call fails for its empty
  // list.
  std::vector<CatalogStar> stars(1);
  std::string error;
  EXPECT_EQ(WriteCatalogFile(PathOf("OUT.CAT"), "   ", stars, error), 1);
  EXPECT_EQ(error, "catalog identification is blank");
  EXPECT_EQ(WriteCatalogFile(PathOf("OUT.CAT"), std::string(61, 'x'), stars, error), 1);
  EXPECT_EQ(WriteCatalogFile(PathOf("OUT.CAT"), "id", {}, error), 1);
  EXPECT_EQ(WriteCatalogFile(PathOf("no/such/dir/OUT.CAT"), "id", stars, error), 1);
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  // A directory where the file should go: the rename fails and the temporary is removed.
  fs::create_directory(dir_ / "TAKEN.CAT");
  fs::create_directory(dir_ / "TAKEN.CAT" / "inside");
  EXPECT_EQ(WriteCatalogFile(PathOf("TAKEN.CAT"), "id", stars, error), 1);
  EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
  // The listing comes last and so answers for every call above: no OUT.CAT and no temporary file
  // may be left.
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"TAKEN.CAT"});
}

TEST_F(CatalogCsvTest, ReadingRefusesDamagedFiles) {
  std::vector<CatalogStar> stars(2);
  std::string error;
  ASSERT_EQ(WriteCatalogFile(PathOf("GOOD.CAT"), "id", stars, error), 0) << error;
  // Each damaged file starts from these valid bytes: an 8-character count, a 60-character
  // identification, then two records of 68 bytes.
  const std::string good = ReadText("GOOD.CAT");
  struct Case {
    std::string bytes;
    std::string error;
  };
  const std::string p = PathOf("BAD.CAT");
  std::string badCount = good;
  // The last character is the letter O, not a zero, so the count field has its proper width but is
  // no number.
  badCount.replace(0, 8, "     45O");
  std::string blankId = good;
  blankId.replace(8, 60, std::string(60, ' '));
  // The first cut leaves one byte less than a header. The second keeps 146 bytes: the header, one
  // whole record and 10 bytes of the next, which count as 1 record held against the 2 announced.
  const Case cases[] = {
      {good.substr(0, 67), p + ": 67 bytes, too short for a header record of 68 bytes"},
      {good.substr(0, 68 * 2 + 10), p + ": header gives 2 records, the file holds 1"},
      {badCount, p + ": bad header record: record count \"     45O\""},
      {blankId, p + ": bad header record: blank catalog identification"},
  };
  for (const Case& c : cases) {
    WriteText("BAD.CAT", c.bytes);
    CatalogHeader header;
    std::vector<CatalogStar> read;
    EXPECT_EQ(ReadCatalogFile(p, header, read, error), 1);
    EXPECT_EQ(error, c.error);
  }
  CatalogHeader header;
  std::vector<CatalogStar> read;
  EXPECT_EQ(ReadCatalogFile(PathOf("MISSING.CAT"), header, read, error), 1);
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

#ifdef DESKEPH_CATALOG_TOOL

// Runs the tool through the shell; result the exit status, output and errors in the two texts.
int RunTool(const std::string& arguments, const fs::path& dir, std::string& out,
            std::string& err) {
  // The two capture files lie in the test's directory and are removed again below, so they never
  // show up in DirectoryEntries.
  const fs::path outFile = dir / "tool.out";
  const fs::path errFile = dir / "tool.err";
  // The arguments go to the shell as they are, so callers must put paths through Quote and quote
  // other texts themselves.
  const std::string command = std::string("'") + DESKEPH_CATALOG_TOOL + "' " + arguments +
                              " > '" + outFile.string() + "' 2> '" + errFile.string() + "'";
  const int status = std::system(command.c_str());
  std::string error;
  ReadWholeFile(outFile.string(), out, error);
  ReadWholeFile(errFile.string(), err, error);
  fs::remove(outFile);
  fs::remove(errFile);
  // system returns a wait status, not the exit code itself. Anything but a normal exit becomes -1,
  // which no test expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The path must not contain a single quote, which would end the quoting early.
std::string Quote(const std::string& path) { return "'" + path + "'"; }

TEST_F(CatalogCsvTest, ToolBuildsAndListsCatalogs) {
  WriteText("in.csv", kSampleCsv);
  std::string out;
  std::string err;
  ASSERT_EQ(RunTool("build " + Quote(PathOf("in.csv")) + " " + Quote(PathOf("USER.CAT")), dir_,
                    out, err),
            0)
      << err;
  const std::string bytes = ReadText("USER.CAT");
  ASSERT_EQ(bytes.size(), 4u * kCatalogRecordBytes);
  // Without --id the tool makes up the identification from the input's file name, without its
  // directory. The text has 49 characters, so 11 blanks fill the field of 60; the count before it
  // is right-aligned in 8.
  EXPECT_EQ(bytes.substr(0, 68), "       3User catalog built by deskeph-catalog from in.csv" +
                                     std::string(11, ' '));

  ASSERT_EQ(RunTool("list " + Quote(PathOf("USER.CAT")), dir_, out, err), 0) << err;
  std::vector<CatalogStar> expected;
  std::string error;
  ASSERT_EQ(ParseCatalogCsv(kSampleCsv, "in.csv", expected, error), 0);
  // The input parsed in this process and listed directly must match what went through the tool and
  // a catalog file.
  EXPECT_EQ(out, FormatCatalogCsv(expected));

  ASSERT_EQ(RunTool("build --id 'My stars' " + Quote(PathOf("in.csv")) + " " +
                        Quote(PathOf("MY.CAT")),
                    dir_, out, err),
            0)
      << err;
  EXPECT_EQ(ReadText("MY.CAT").substr(0, 16), "       3My stars");
}

TEST_F(CatalogCsvTest, ToolRefusesBadInputAndKeepsOldOutput) {
  WriteText("in.csv", "A,,,1,2,3,4,5,6,7\n\nB,,,1,two,3,4,5,6,7\n");
  WriteText("OLD.CAT", "previous contents");
  std::string out;
  std::string err;
  const std::string input = PathOf("in.csv");
  EXPECT_EQ(RunTool("build " + Quote(input) + " " + Quote(PathOf("NEW.CAT")), dir_, out, err), 1);
  EXPECT_EQ(err, "deskeph-catalog: " + input + ":3: field 5 (dec): \"two\" is not a number\n");
  EXPECT_EQ(RunTool("build " + Quote(input) + " " + Quote(PathOf("OLD.CAT")), dir_, out, err), 1);
  EXPECT_EQ(ReadText("OLD.CAT"), "previous contents");
  // Neither NEW.CAT nor a temporary file may be there after two refused builds.
  EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{"OLD.CAT", "in.csv"}));

  WriteText("empty.csv", "");
  EXPECT_EQ(RunTool("build " + Quote(PathOf("empty.csv")) + " " + Quote(PathOf("NEW.CAT")), dir_,
                    out, err),
            1);
  EXPECT_NE(err.find("empty file"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir_ / "NEW.CAT"));

  // OLD.CAT still holds its 17 bytes of plain text, fewer than the 68 of a header. A failed list
  // must leave standard output empty, so that no partial listing is taken for a catalog.
  EXPECT_EQ(RunTool("list " + Quote(PathOf("OLD.CAT")), dir_, out, err), 1);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("too short for a header record"), std::string::npos) << err;
}

// Each line is the second of its file; the tool names file and line, and writes nothing.
TEST_F(CatalogCsvTest, ToolRefusesValuesOutOfRange) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Both sides of the limits are tried: 24 itself is refused for ra, and so is a dec just past
  // -90. A name with bytes outside ASCII is repeated in the message, one with a control character
  // is not.
  const Case cases[] = {
      {"B,,,25,2,3,4,5,6,7", "field 4 (ra): \"25\" is outside 0 <= ra < 24 (hours)"},
      {"B,,,24,2,3,4,5,6,7", "field 4 (ra): \"24\" is outside 0 <= ra < 24 (hours)"},
      {"B,,,-0.5,2,3,4,5,6,7", "field 4 (ra): \"-0.5\" is outside 0 <= ra < 24 (hours)"},
      {"B,,,1,100,3,4,5,6,7", "field 5 (dec): \"100\" is outside -90 <= dec <= +90 (degrees)"},
      {"B,,,1,-90.0001,3,4,5,6,7", "field 5 (dec): \"-90.0001\" is outside -90 <= dec <= +90 (degrees)"},
      {"B,,,1,2,3,4,-0.01,6,7", "field 8 (parallax): \"-0.01\" is outside parallax >= 0 (arcseconds; 0 if unknown)"},
      {"B,,,1,2,3,4,5,6,inf", "field 10 (magnitude): \"inf\" is not a finite number"},
      {"B,,,nan,2,3,4,5,6,7", "field 4 (ra): \"nan\" is not a finite number"},
      {"Caf\xc3\xa9,,,1,2,3,4,5,6,7", "name1 \"Caf\xc3\xa9\" contains a character other than printable ASCII"},
      {",\xe9,,1,2,3,4,5,6,7", "name2 \"\xe9\" contains a character other than printable ASCII"},
      {",,\"A\x7f\",1,2,3,4,5,6,7", "name3 contains a control character"},
      {"ABCDEFGHI,,,1,2,3,4,5,6,7", "name1 \"ABCDEFGHI\" has 9 characters, at most 8 are allowed"},
  };
  const std::string input = PathOf("in.csv");
  for (const Case& c : cases) {
    // A good first line comes before each bad one, so a tool that wrote stars as it read them
    // would leave a NEW.CAT behind.
    WriteText("in.csv", std::string("A,,,1,2,3,4,5,6,7\n") + c.line + "\n");
    std::string out;
    std::string err;
    EXPECT_EQ(RunTool("build " + Quote(input) + " " + Quote(PathOf("NEW.CAT")), dir_, out, err), 1) << c.line;
    EXPECT_EQ(err, "deskeph-catalog: " + input + ":2: " + c.error + "\n") << c.line;
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"in.csv"}) << c.line;
  }
}

// OUT is never the input, never anything but a regular file; through a link the file it names
// is replaced and the link stays; an existing file keeps its permissions.
TEST_F(CatalogCsvTest, ToolReplacesOnlyARegularFileThatIsNotTheInput) {
  const std::string csv = "A,,,1,2,3,4,5,6,7\n";
  struct Case {
    const char* out;      // the OUT named, made by the setup below
    int status;
    const char* error;    // part of the message, or "" on success
  };
  // The refused targets come in pairs, named directly and through a link, except for dir. The last
  // three must succeed: a link to an existing file, a link whose target does not exist yet, and
  // the file itself.
  const Case cases[] = {
      {"in.csv", 1, "it is the input file"},
      {"link-to-in", 1, "it is the input file"},
      {"fifo", 1, "is not a regular file"},
      {"dir", 1, "is not a regular file"},
      {"link-to-fifo", 1, "is not a regular file"},
      {"link-to-old", 0, ""},
      {"link-to-missing", 0, ""},
      {"old.cat", 0, ""},
  };
  for (const Case& c : cases) {
    std::error_code ignored;
    // The directory is rebuilt for each case, since a successful one replaces old.cat or creates
    // new.cat.
    fs::remove_all(dir_, ignored);
    fs::create_directories(dir_);
    WriteText("in.csv", csv);
    WriteText("old.cat", "previous contents");
    // 0640 differs from the 0644 a new file commonly gets, so a replacement that does not carry
    // the permissions over is noticed.
    fs::permissions(PathOf("old.cat"), fs::perms(0640));
    // Relative link targets are resolved from the link's directory, not from the tool's working
    // directory. link-to-old is absolute, so both forms are covered.
    fs::create_symlink("in.csv", dir_ / "link-to-in");
    fs::create_symlink(PathOf("old.cat"), dir_ / "link-to-old");
    fs::create_symlink("new.cat", dir_ / "link-to-missing");
    // Opening a fifo for writing normally waits for a reader, so a tool that opened it before
    // checking its type would hang this test.
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0644), 0);
    fs::create_symlink("fifo", dir_ / "link-to-fifo");
    fs::create_directories(dir_ / "dir");
    std::string out;
    std::string err;
    EXPECT_EQ(RunTool("build " + Quote(PathOf("in.csv")) + " " + Quote(PathOf(c.out)), dir_, out, err),
              c.status)
        << c.out << ": " << err;
    EXPECT_EQ(ReadText("in.csv"), csv) << c.out;
    EXPECT_TRUE(fs::is_fifo(dir_ / "fifo")) << c.out;
    EXPECT_TRUE(fs::is_directory(dir_ / "dir")) << c.out;
    for (const char* link : {"link-to-in", "link-to-old", "link-to-missing", "link-to-fifo"}) {
      // is_symlink looks at the link itself; a tool that renamed its output over the link would
      // have turned it into a regular file.
      EXPECT_TRUE(fs::is_symlink(dir_ / link)) << c.out << " " << link;
    }
    if (c.status != 0) {
      EXPECT_NE(err.find(c.error), std::string::npos) << c.out << ": " << err;
      EXPECT_EQ(ReadText("old.cat"), "previous contents") << c.out;
      EXPECT_FALSE(fs::exists(dir_ / "new.cat")) << c.out;
      continue;
    }
    // Writing through link-to-missing must create the file the link names. The other two
    // successful cases both end in old.cat.
    const std::string written = std::string(c.out) == "link-to-missing" ? "new.cat" : "old.cat";
    EXPECT_EQ(ReadText(written).size(), 2u * kCatalogRecordBytes) << c.out;
    if (written == "old.cat") {
      EXPECT_EQ(fs::status(dir_ / "old.cat").permissions() & fs::perms::all, fs::perms(0640)) << c.out;
    }
  }
}

// Values no star can have are refused with the line they are on, as the ranges of ra and dec are;
// the largest values a star has are kept.
TEST_F(CatalogCsvTest, ToolRefusesMotionsAndDistancesNoStarHas) {
  struct Case {
    const char* line;
    const char* error;  // empty: the line is good
  };
  // The pmRa limit depends on dec: at dec 2, 15 * 134 * cos 2 is about 2009 and too much, while at
  // dec 89.99 a pmRa of 50000 gives only about 131 and is kept. There 200000 gives about 524,
  // below 2000, so another bound must refuse it; its expected text therefore stops at "is
  // outside".
  const Case cases[] = {
      {"B,,,1,2,1e30,4,0.5,6,7", "field 6 (pmRa): \"1e30\" is outside |15 pmRa cos dec| <= 2000"},
      {"B,,,1,2,134,4,0.5,6,7", "field 6 (pmRa): \"134\" is outside |15 pmRa cos dec| <= 2000"},
      {"B,,,1,89.99,200000,4,0.5,6,7", "field 6 (pmRa): \"200000\" is outside"},
      {"B,,,1,2,3,1e30,0.5,6,7", "field 7 (pmDec): \"1e30\" is outside -2000 <= pmDec <= +2000"},
      {"B,,,1,2,3,-2000.5,0.5,6,7", "field 7 (pmDec): \"-2000.5\" is outside -2000 <= pmDec <= +2000"},
      {"B,,,1,2,3,4,10.5,6,7", "field 8 (parallax): \"10.5\" is outside parallax <= 10"},
      {"B,,,1,2,3,4,1e30,6,7", "field 8 (parallax): \"1e30\" is outside parallax <= 10"},
      {"B,,,1,2,3,4,0.5,3001,7", "field 9 (radialVelocity): \"3001\" is outside -3000 <= radialVelocity <= +3000"},
      {"B,,,1,2,3,4,0.5,-1e30,7", "field 9 (radialVelocity): \"-1e30\" is outside"},
      // Barnard's star, Proxima Centauri's parallax, a pmRa near the pole.
      {"BARNARD,,,17.963472,4.693391,-5.48,1032.8,0.549,-110.5,9.5", ""},
      {"PROXIMA,,,14.495,-62.68,-249,77,0.76813,-22.4,11.1", ""},
      {"B,,,1,89.99,50000,4,0.5,6,7", ""},
  };
  const std::string input = PathOf("in.csv");
  for (const Case& c : cases) {
    std::error_code ignored;
    // A good row leaves a NEW.CAT, which would fail the check for its absence in a bad row after
    // it. Removing it first lets the rows stand in any order.
    fs::remove(dir_ / "NEW.CAT", ignored);
    WriteText("in.csv", std::string("name1,name2,name3,ra,dec,pmRa,pmDec,parallax,radialVelocity,magnitude\n") +
                            "A,,,1,2,3,4,0.5,6,7\n" + c.line + "\n");
    std::string out;
    std::string err;
    const int status = RunTool("build " + Quote(input) + " " + Quote(PathOf("NEW.CAT")), dir_, out, err);
    if (*c.error == '\0') {
      EXPECT_EQ(status, 0) << c.line << ": " << err;
      continue;
    }
    EXPECT_EQ(status, 1) << c.line;
    // rfind from position 0 tests only whether the message begins this way, so the expected texts
    // may be cut short.
    EXPECT_EQ(err.rfind("deskeph-catalog: " + input + ":3: " + c.error, 0), 0u) << c.line << ": " << err;
    EXPECT_FALSE(fs::exists(dir_ / "NEW.CAT")) << c.line;
  }
}

// A spreadsheet's UTF-8 byte-order mark before the column names is skipped; the lines keep their
// numbers.
TEST_F(CatalogCsvTest, ToolSkipsAByteOrderMark) {
  const std::string bom = "\xEF\xBB\xBF";
  std::string out;
  std::string err;
  WriteText("in.csv", bom + "name1,name2,name3,ra,dec,pmRa,pmDec,parallax,radialVelocity,magnitude\r\n"
                              "A,,,1,2,3,4,0.5,6,7\r\n");
  ASSERT_EQ(RunTool("build " + Quote(PathOf("in.csv")) + " " + Quote(PathOf("NEW.CAT")), dir_, out, err), 0) << err;
  ASSERT_EQ(RunTool("list " + Quote(PathOf("NEW.CAT")), dir_, out, err), 0) << err;
  // The mark must be gone from the listing, and the lines end in "\n" although the input had
  // "\r\n".
  EXPECT_EQ(out, std::string(kCatalogCsvColumns) + "\nA,,,1,2,3,4,0.5,6,7\n");
  // Without column names, the first object's name starts after the mark.
  WriteText("in.csv", bom + "A,,,1,2,3,4,0.5,6,7\nB,,,1,two,3,4,5,6,7\n");
  EXPECT_EQ(RunTool("build " + Quote(PathOf("in.csv")) + " " + Quote(PathOf("NEW.CAT")), dir_, out, err), 1);
  EXPECT_EQ(err, "deskeph-catalog: " + PathOf("in.csv") + ":2: field 5 (dec): \"two\" is not a number\n");
  std::vector<CatalogStar> stars;
  std::string error;
  // Calling the parser directly shows that it skips the mark itself, without the tool's help.
  ASSERT_EQ(ParseCatalogCsv(bom + "A,,,1,2,3,4,0.5,6,7\n", "in.csv", stars, error), 0) << error;
  EXPECT_EQ(View(stars.at(0).name1), "A       ");
}

TEST_F(CatalogCsvTest, ToolCountsWhatItWrote) {
  std::string out;
  std::string err;
  WriteText("one.csv", "A,,,1,2,3,4,5,6,7\n");
  ASSERT_EQ(RunTool("build " + Quote(PathOf("one.csv")) + " " + Quote(PathOf("ONE.CAT")), dir_, out, err), 0) << err;
  // The report goes to standard error even on success, and the noun follows the count: "1 object",
  // "2 objects".
  EXPECT_EQ(err, "deskeph-catalog: wrote " + PathOf("ONE.CAT") + ": 1 object\n");
  WriteText("two.csv", "A,,,1,2,3,4,5,6,7\nB,,,1,2,3,4,5,6,7\n");
  ASSERT_EQ(RunTool("build " + Quote(PathOf("two.csv")) + " " + Quote(PathOf("TWO.CAT")), dir_, out, err), 0) << err;
  EXPECT_EQ(err, "deskeph-catalog: wrote " + PathOf("TWO.CAT") + ": 2 objects\n");
}

TEST_F(CatalogCsvTest, ToolCommandLine) {
  std::string out;
  std::string err;
  // The exit status tells three outcomes apart: 0 for success, 1 for a file that cannot be read,
  // used or written, 2 for a wrong command line.
  EXPECT_EQ(RunTool("--help", dir_, out, err), 0);
  EXPECT_NE(out.find("deskeph-catalog build [--id TEXT] IN.csv OUT.CAT"), std::string::npos);
  EXPECT_EQ(RunTool("", dir_, out, err), 2);
  EXPECT_EQ(RunTool("frobnicate", dir_, out, err), 2);
  EXPECT_EQ(RunTool("build onlyone.csv", dir_, out, err), 2);
  EXPECT_EQ(RunTool("build --bogus a.csv b.cat", dir_, out, err), 2);
  // The length of --id is checked as part of the command line, so it gives 2 even though a.csv is
  // not a file made here.
  EXPECT_EQ(RunTool("build --id '" + std::string(61, 'x') + "' a.csv b.cat", dir_, out, err), 2);
  EXPECT_NE(err.find("at most 60"), std::string::npos) << err;
  EXPECT_EQ(RunTool("list", dir_, out, err), 2);
  // This command is well formed and fails only when the input is opened, hence 1 and not 2.
  EXPECT_EQ(RunTool("build " + Quote(PathOf("missing.csv")) + " " + Quote(PathOf("X.CAT")), dir_,
                    out, err),
            1);
  EXPECT_NE(err.find("cannot open"), std::string::npos) << err;
}

#endif  // DESKEPH_CATALOG_TOOL

// Every shipped catalog lists as text that builds it again, byte for byte: a user can take one
// as the start of their own.
TEST_F(CatalogCsvTest, ShippedCatalogsComeBackThroughListAndBuild) {
  for (const char* name : {"STAR1.CAT", "RADIO1.CAT", "MESSIER.CAT"}) {
    SCOPED_TRACE(name);
    const std::string shipped = std::string(DESKEPH_SOURCE_DIR) + "/data/" + name;
    std::string bytes;
    std::string error;
    ASSERT_EQ(ReadWholeFile(shipped, bytes, error), 0) << error;
    CatalogHeader header;
    std::vector<CatalogStar> stars;
    ASSERT_EQ(ReadCatalogFile(shipped, header, stars, error), 0) << error;
    std::string id(header.catalogId.data(), header.catalogId.size());
    // The padding is cut off for the command line and must come back when the tool fills the field
    // again, or the bytes below would differ.
    id.erase(id.find_last_not_of(' ') + 1);
    // The identification is placed between single quotes in the shell command, so a quote inside
    // it would break the command.
    ASSERT_EQ(id.find('\''), std::string::npos);

    std::string listed;
    std::string err;
    ASSERT_EQ(RunTool("list " + Quote(shipped), dir_, listed, err), 0) << err;
    WriteText("listed.csv", listed);
    // listed was saved to a file above and is reused here only to receive the build's output.
    ASSERT_EQ(RunTool("build --id '" + id + "' " + Quote(PathOf("listed.csv")) + " " + Quote(PathOf("AGAIN.CAT")),
                      dir_, listed, err),
              0)
        << err;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole catalogs; SCOPED_TRACE
    // already names the one concerned.
    EXPECT_TRUE(ReadText("AGAIN.CAT") == bytes);
  }
}

}  // namespace
}  // namespace deskeph::catalog
