/*
 * Tests a small interpreter of Fortran-style formats, from single fields up to whole records. The
 * field editors for reals and integers are checked alone first, then layouts that place several
 * values, end records and start over when values are left, then the reading of fixed columns into
 * variables. A closing test compares the editing of reals with the C library over many generated
 * values, leaving out exact ties, where the two may differ.
 */
#include "shell/RecordLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace deskeph::shell {
namespace {

struct FieldCase {
  double value;
  int width;
  int decimals;
  // Asks for a plus sign on values that are not negative, zero included.
  bool plus;
  const char* expected;
};

// Rounding works on the exact decimal value of the stored double: 0.125 is a true half and goes to
// .13, while 2.675 is stored slightly low and gives 2.67. The zero before the point is dropped if
// decimals follow, and a minus stays even when the digits round to zero. Text that does not fit
// becomes asterisks.
TEST(RecordLayoutEditReal, RoundsHalfAwayOnTheDecimalExpansion) {
  const FieldCase cases[] = {
      {0.98327, 7, 4, false, "  .9833"},
      {-0.04, 5, 1, false, "  -.0"},
      {0.5, 6, 3, false, "  .500"},
      {-0.25, 6, 2, false, "  -.25"},
      {0.2, 3, 0, false, " 0."},
      {-0.001, 5, 2, false, " -.00"},
      {2448257.5, 14, 6, false, "2448257.500000"},
      {12448257.5, 14, 6, false, "**************"},
      {40.0, 6, 2, true, "+40.00"},
      {-90.0, 6, 2, true, "-90.00"},
      {0.125, 5, 2, false, "  .13"},    // exact binary half: away from zero, not to even
      {-0.125, 5, 2, false, " -.13"},
      {2.5, 3, 0, false, " 3."},
      {3.5, 3, 0, false, " 4."},
      {2.675, 5, 2, false, " 2.67"},    // 2.67499999... in binary: rounds down
      {1.0005, 6, 3, false, " 1.000"},  // 1.000499999...
      {0.9999, 5, 3, false, "1.000"},
      {99.995, 6, 2, false, "100.00"},  // 99.99500000000000454...
      {1000.0, 6, 2, true, "******"},
      {0.0, 4, 1, true, " +.0"},
      {1e25, 30, 2, false, " 10000000000000000905969664.00"},  // wide fields take large values
      {-1e25, 29, 2, false, "*****************************"},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(EditReal(c.value, c.width, c.decimals, c.plus), c.expected)
        << c.value << " F" << c.width << "." << c.decimals;
  }
}

// The digits member is a minimum, filled with zeros: 7 with two digits is "07". With a minimum of
// 0 the value zero prints as blanks, even when a plus is asked for.
TEST(RecordLayoutEditInteger, DigitsSignsAndOverflow) {
  struct Case {
    std::int64_t value;
    int width;
    int digits;
    bool plus;
    const char* expected;
  };
  const Case cases[] = {
      {7, 2, 2, false, "07"},  {0, 2, 2, false, "00"}, {0, 3, 1, false, "  0"},  {-5, 3, 1, false, " -5"},
      {1234, 3, 1, false, "***"}, {-6, 3, 1, true, " -6"}, {5, 3, 1, true, " +5"}, {0, 3, 0, true, "   "},
      {12, 5, 1, false, "   12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditInteger(c.value, c.width, c.digits, c.plus), c.expected) << c.value;
  }
}

std::vector<std::string> Records(const char* layout, std::initializer_list<LayoutValue> values) {
  return RecordLayout(layout).Write(values).records;
}

// A3 keeps the first three characters of a longer text, and A10 sets a shorter one to the right.
TEST(RecordLayoutWrite, TextFieldsAndPositions) {
  EXPECT_EQ(Records("(A3)", {"January"}), std::vector<std::string>{"Jan"});
  EXPECT_EQ(Records("(A10)", {"SUN"}), std::vector<std::string>{"       SUN"});
  EXPECT_EQ(Records("(T13,'Date',T31,'Time',T43,'RA',T59,'Dec')", {}),
            std::vector<std::string>{"            Date              Time        RA              Dec"});
  // Tabs move back and later writes overwrite earlier ones.
  EXPECT_EQ(Records("(T20,A,SP,T49,F6.2)", {"|0123456789012345678901234567890|", 40.0}),
            std::vector<std::string>{std::string(19, ' ') + "|0123456789012345678901234567+40.00"});
  // The text "abcd" fills columns 6 to 9; TL3 steps back from column 10 to 7, so "XY" replaces
  // "bc".
  EXPECT_EQ(Records("(5X,A,TL3,A)", {"abcd", "XY"}), std::vector<std::string>{"     aXYd"});
  EXPECT_EQ(Records("('it''s',TR2,'x')", {}), std::vector<std::string>{"it's  x"});
}

TEST(RecordLayoutWrite, SlashesColonAndBackslash) {
  // A slash ends the current record and opens the next, so six slashes leave seven records, the
  // last one empty too.
  EXPECT_EQ(Records("(/,/,/,/,/,/)", {}).size(), 7u);
  EXPECT_EQ(Records("(/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/)", {}).size(), 25u);
  // A layout stops at the first data item without a value, and at ':' when none is left.
  const char* row = "(1X,A8,2(3X,A8),3X,F7.4,:,3X,A8,3X,A1,I4,4X,F4.1,3X,I2,3X,I3,T63,A11)";
  // The four values are used up at F7.4, and the colon after it stops the layout before the next
  // blanks.
  EXPECT_EQ(Records(row, {"SUN", "06 46 05", "+23 01.1", 1.0166704}),
            std::vector<std::string>{"      SUN   06 46 05   +23 01.1    1.0167"});
  EXPECT_EQ(Records("(A,:,' tail')", {"x"}), std::vector<std::string>{"x"});
  EXPECT_EQ(Records("(A,' tail')", {"x"}), std::vector<std::string>{"x tail"});
  // The backslash holds the cursor on the line after the prompt, which the caller learns from the
  // advance flag.
  const LayoutOutput prompt = RecordLayout("(/,/,A,\\)").Write({" Enter name: "});
  EXPECT_FALSE(prompt.advance);
  EXPECT_EQ(prompt.records, (std::vector<std::string>{"", "", " Enter name: "}));
  // SP holds to the end of the statement, SS turns it off.
  EXPECT_EQ(Records("(SP,I3,SS,I3)", {std::int64_t{5}, std::int64_t{5}}), std::vector<std::string>{" +5  5"});
}

TEST(RecordLayoutWrite, RevertsToTheLastTopLevelGroup) {
  // Each day of the twilight table is one line: the layout reverts to its start (no group).
  EXPECT_EQ(Records("(1X,I4,1X,A3)", {std::int64_t{1991}, "Jan", std::int64_t{1992}, "Feb"}),
            (std::vector<std::string>{" 1991 Jan", " 1992 Feb"}));
  // With a group, reversion starts at that group, repeat count included.
  EXPECT_EQ(Records("('head',2(1X,I1))", {std::int64_t{1}, std::int64_t{2}, std::int64_t{3}, std::int64_t{4},
                                          std::int64_t{5}}),
            (std::vector<std::string>{"head 1 2", " 3 4", " 5"}));
  // A repeat count also works on a group of literals: 15 times four asterisks is 60.
  EXPECT_EQ(Records("(15('****'))", {}), std::vector<std::string>{std::string(60, '*')});
  // A layout without data items writes its literals once even when values are left over.
  EXPECT_EQ(Records("('x')", {std::int64_t{1}}), std::vector<std::string>{"x"});
}

TEST(RecordLayoutWrite, RunTimeLayoutsIgnoreBlanksAndEmptyItems) {
  // F5.4 has no room for a zero before the point, so the fraction .2500 joins straight onto the
  // 07.
  EXPECT_EQ(Records("(T 3, A1,  I 2,1X,I2.2,        F 5.   4)", {"+", std::int64_t{5}, std::int64_t{7}, 0.25}),
            std::vector<std::string>{"  + 5 07.2500"});
  EXPECT_EQ(Records("(T 1,    ,  I 2,1X,I2.2,        )", {std::int64_t{23}, std::int64_t{0}}),
            std::vector<std::string>{"23 00"});
  EXPECT_EQ(RecordLayout("(A)").WriteWorkRecord(std::vector<LayoutValue>{"ab"}, 5), "ab   ");
}

TEST(RecordLayoutRead, DefaultsFileFields) {
  // Four lines give a real from columns 20 to 32, then two give an integer from columns 24 to 26.
  // The colon ends the reading after the sixth value, before the last slash could ask for a
  // seventh line.
  const RecordLayout layout("(4(T20,F13.5,/),2(T24,I3,:,/))");
  const std::vector<std::string> lines = {
      "Start date         910301.12",        "Latitude              40.0",
      "Longitude          -90",              "Interval              1.0",
      "Lines                   12",          "Time zone              -5",
  };
  double start = 0, latitude = 0, longitude = 0, interval = 0;
  std::int16_t count = 0, zone = 0;
  // Targets are filled in the order of the data items, so their order must follow the lines.
  const LayoutTarget targets[] = {&start, &latitude, &longitude, &interval, &count, &zone};
  ASSERT_TRUE(layout.Read(lines, targets));
  EXPECT_DOUBLE_EQ(start, 910301.12);
  EXPECT_DOUBLE_EQ(latitude, 40.0);
  EXPECT_DOUBLE_EQ(longitude, -0.0009);  // no point: the last five digits are the fraction
  EXPECT_EQ(count, 12);
  EXPECT_EQ(zone, -5);
  // Five lines are not enough.
  EXPECT_FALSE(layout.Read(std::span(lines.data(), 5), targets));
}

// A written point overrides the implied decimals; without one, 910101 with five decimals is
// 9.10101. Blanks inside a number are skipped, and a blank field or a lone sign reads as zero.
TEST(RecordLayoutRead, FieldEditing) {
  struct Case {
    const char* field;
    int decimals;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"   910101.   ", 5, true, 910101.0}, {"       910101", 5, true, 9.10101}, {"             ", 5, true, 0.0},
      {" 9 1 0 1 0 1.", 5, true, 910101.0}, {"  -1.5E+2    ", 5, true, -150.0},  {"   1.5D2     ", 5, true, 150.0},
      {"   12a       ", 5, false, 0.0},     {"   1..2      ", 5, false, 0.0},    {"  +          ", 5, true, 0.0},
  };
  for (const Case& c : cases) {
    // No row expects -1, so a field that reads as zero passes only if zero was really stored.
    double value = -1.0;
    EXPECT_EQ(ReadRealField(c.field, c.decimals, value), c.ok) << c.field;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.field;
    }
  }
  std::int64_t number = 0;
  EXPECT_TRUE(ReadIntegerField(" -5", number));
  EXPECT_EQ(number, -5);
  // The trailing blank must not count as a zero digit, which would give -50.
  EXPECT_TRUE(ReadIntegerField("-5 ", number));
  EXPECT_EQ(number, -5);
  EXPECT_FALSE(ReadIntegerField("1.0", number));
}

}  // namespace
}  // namespace deskeph::shell

namespace deskeph::shell {
namespace {

// Away from exact ties, correct rounding of the binary value (the C library's) is what Fw.d must
// give; this compares the two over many values, many of them just beside a half.
TEST(RecordLayoutEditReal, AgreesWithCorrectRoundingAwayFromExactTies) {
  std::uint64_t state = 12345;
  const auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits divided by 2 to the power 53 fit a double exactly, so the result stays below
    // 1.
    return static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
  };
  int compared = 0;
  for (int i = 0; i < 200000; ++i) {
    const int decimals = static_cast<int>(next() * 9);
    // Scales run from 0.001 to 1e8, and the decimals above from 0 to 8.
    const double scale = std::pow(10.0, static_cast<int>(next() * 12) - 3);
    double value = next() * scale;
    // Half of the values are moved next to a rounding edge: with two decimals, 1.2345 becomes
    // 1.235, which as a double lies slightly off the half.
    if (i % 2 == 0) value = (std::floor(value * std::pow(10.0, decimals)) + 0.5) / std::pow(10.0, decimals);
    if (i % 3 == 0) value = -value;
    char exact[200];
    std::snprintf(exact, sizeof exact, "%.90f", std::fabs(value));
    const char* point = std::strchr(exact, '.');
    const std::string after(point + 1 + decimals);
    // Ties are skipped because C libraries commonly round them to even, giving 0.12 for 0.125,
    // where EditReal gives .13.
    if (after[0] == '5' && after.find_first_not_of('0', 1) == std::string::npos) continue;  // an exact tie
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.*f", decimals, std::fabs(value));
    std::string text = expected;
    // Brings the C text into the layout's form: 0.25 loses its zero, and a number without decimals
    // gains a final point.
    if (text.rfind("0.", 0) == 0 && decimals > 0) text.erase(0, 1);
    if (text == "0" && decimals == 0) text = "0";
    if (decimals == 0) text += '.';
    if (value < 0) text = "-" + text;
    // One column more than needed, so the leading blank also proves that the text is set to the
    // right.
    const int width = static_cast<int>(text.size()) + 1;
    ASSERT_EQ(EditReal(value, width, decimals, false), " " + text) << value << " F" << width << "." << decimals;
    ++compared;
  }
  // Guards against the test passing because too many values were skipped as ties.
  EXPECT_GT(compared, 150000);
}

}  // namespace
}  // namespace deskeph::shell
