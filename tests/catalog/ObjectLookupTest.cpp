#include "catalog/ObjectLookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/CatalogMemory.h"

namespace deskeph::catalog {
namespace {

std::string Text(const Name8& name) { return std::string(View(name)); }

// Pages a catalog held in a vector into memory, block after block with the wrap to record 1,
// the way the catalog file loader does; counts its calls.
class VectorPager : public CatalogPager {
 public:
  VectorPager(CatalogMemory& memory, std::vector<CatalogStar> records)
      : memory_(memory), records_(std::move(records)) {}

  std::int16_t LoadNextCatalogBlock() override {
    ++calls;
    if (memory_.lastRecord - memory_.firstRecord + 1 <= kCatalogBlockSize) return 0;
    int previousEnd = memory_.lastInMemory;
    int n = memory_.lastRecord - memory_.lastInMemory;
    if (n > kCatalogBlockSize) n = kCatalogBlockSize;
    if (n <= 0) {
      n = kCatalogBlockSize;
      previousEnd = 0;
    }
    for (int k = 1; k <= n; ++k) {
      memory_.Slot(k) = records_[static_cast<std::size_t>(previousEnd + k - 1)];
    }
    memory_.firstInMemory = static_cast<std::int16_t>(previousEnd + 1);
    memory_.lastInMemory = static_cast<std::int16_t>(previousEnd + n);
    return 0;
  }

  int calls = 0;

 private:
  CatalogMemory& memory_;
  std::vector<CatalogStar> records_;
};

struct LookupResult {
  ObjectCode code;
  std::string displayName;
};

LookupResult Lookup(CatalogMemory& memory, CatalogPager& pager, std::string_view typed) {
  ObjectCode code = 0;
  Name8 displayName = MakeName8("garbage!");
  LookupObject(memory, pager, MakeName8(typed), code, displayName);
  return {code, Text(displayName)};
}

// ---------------------------------------------------------------------------------------------
// Character matching and number parsing.

TEST(ObjectLookupMatching, CountMatchedCharacters) {
  struct Case {
    std::string_view typed;
    std::string_view candidate;
    int expected;
  };
  const Case cases[] = {
      {"", "SUN", 0},
      {"ABCDEFGH", "ABCDEFGH", 8},
      {"ABX", "ABC", 2},             // stops at the first mismatch
      {"MA", "MOON", 1},
      {"ALP AND", "ALP  AND", 6},    // candidate blanks skipped
      {"ALPAND", "ALP  AND", 6},
      {"A B", "AB", 2},              // typed blanks ignored
      {"alp", "ALP  AND", 3},        // typed letters fold to capitals
      {"aB", "A B", 2},
      {"VEGA", "vega", 0},           // stored lower case is not folded
      {"vega", "vega", 4},
      {"a", " a", 0},                // once folded, the typed letter stays a capital
      {"_", "        ", 1},          // "_" is one candidate blank
      {"_", "A", 0},
      {"DENEB_", "DENEBOLA", 5},
      {"DENEB_", "DENEB", 6},
      {"?", "        ", 1},          // "?" matches a blank too
      {"M?RS", "MARS", 4},
      {"POLARISX", "POLARIS", 7},    // runs off the end of the candidate
      {"AL NA", "AL NA'IR", 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountMatchedCharacters(MakeName8(c.typed), MakeName8(c.candidate)), c.expected)
        << '"' << c.typed << "\" against \"" << c.candidate << '"';
  }
}

TEST(ObjectLookupMatching, CountNonBlank) {
  EXPECT_EQ(CountNonBlank(MakeName8("")), 0);
  EXPECT_EQ(CountNonBlank(MakeName8("RIGIL KE")), 7);
  EXPECT_EQ(CountNonBlank(MakeName8(" A  B  C")), 3);
  EXPECT_EQ(CountNonBlank(MakeName8("ABCDEFGH")), 8);
}

TEST(ObjectLookupMatching, UpperCaseLetterChangesOnlyAToZ) {
  for (int v = 0; v < 256; ++v) {
    const char ch = static_cast<char>(v);
    const char expected = (v >= 'a' && v <= 'z') ? static_cast<char>(v - 32) : ch;
    EXPECT_EQ(UpperCaseLetter(ch), expected) << "byte " << v;
  }
}

TEST(ObjectLookupMatching, ParseShortInteger) {
  struct Case {
    std::string_view text;
    std::int16_t expected;
  };
  const Case cases[] = {
      {"3", 3},
      {"+3", 3},
      {"1 2", 12},             // blanks anywhere are ignored
      {"     450", 450},
      {"450     ", 450},
      {"- 5", -5},             // the sign only has to be leftmost
      {"-32767", -32767},
      {"32767", 32767},
      {"32768", 0},            // out of the 16-bit range
      {"-32768", 0},
      {"99999999", 0},
      {"3-", 0},               // a sign right of a digit
      {"1+2", 0},
      {"--5", 0},
      {"45O", 0},              // letter O
      {"-", 0},
      {"", 0},
      {"        ", 0},
      {"12      X", 12},       // characters after the eighth are never looked at
      {"       12", 1},
      {"5               ", 5}, // a 16-character reply
      {"\xFF" "1", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseShortInteger(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(ObjectLookupNames, NavigationObjectName) {
  EXPECT_EQ(Text(NavigationObjectName(1)), "SUN     ");
  EXPECT_EQ(Text(NavigationObjectName(29)), "DENEB_  ");
  EXPECT_EQ(Text(NavigationObjectName(63)), "ZUBENE  ");
  EXPECT_EQ(Text(NavigationObjectName(0)), "        ");
  EXPECT_EQ(Text(NavigationObjectName(64)), "        ");
}

// ---------------------------------------------------------------------------------------------
// Paging through a catalog of 450 records: name1 "REC" and the record number, name2 blank
// except for a few named records, name3 blank.

std::vector<CatalogStar> MakeLargeCatalog() {
  std::vector<CatalogStar> records(450);
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].name1 = MakeName8("REC" + std::to_string(i + 1));
    records[i].name2 = MakeName8("");
    records[i].name3 = MakeName8("");
  }
  records[419].name2 = MakeName8("FARAWAY");  // record 420, in the last block
  records[9].name2 = MakeName8("NEARBY");     // record 10, in the first block
  records[9].name3 = MakeName8("NEARBY2");    // name2 is tried first
  return records;
}

class ObjectLookupPaging : public ::testing::Test {
 protected:
  ObjectLookupPaging() : records(MakeLargeCatalog()), pager(memory, records) {
    // As left by loading the catalog: its first block in memory.
    for (int k = 1; k <= kCatalogBlockSize; ++k) {
      memory.Slot(k) = records[static_cast<std::size_t>(k - 1)];
    }
    memory.catalogNumber = 2;
    memory.firstRecord = 1;
    memory.lastRecord = 450;
    memory.firstInMemory = 1;
    memory.lastInMemory = 200;
  }

  void ExpectBlock(int first, int last) {
    EXPECT_EQ(memory.firstInMemory, first);
    EXPECT_EQ(memory.lastInMemory, last);
  }

  CatalogMemory memory;
  std::vector<CatalogStar> records;
  VectorPager pager;
};

TEST_F(ObjectLookupPaging, RecordNumberPagesToItsBlockAndWraps) {
  const LookupResult r300 = Lookup(memory, pager, "300");
  EXPECT_EQ(r300.code, -100);
  EXPECT_EQ(r300.displayName, "REC300  ");
  ExpectBlock(201, 400);
  EXPECT_EQ(pager.calls, 1);

  // 401..450, then around to 1..200.
  const LookupResult r5 = Lookup(memory, pager, "5");
  EXPECT_EQ(r5.code, -5);
  EXPECT_EQ(r5.displayName, "REC5    ");
  ExpectBlock(1, 200);
  EXPECT_EQ(pager.calls, 3);
}

TEST_F(ObjectLookupPaging, LastRecordIsInTheShortBlock) {
  const LookupResult r = Lookup(memory, pager, "450");
  EXPECT_EQ(r.code, -50);
  EXPECT_EQ(r.displayName, "REC450  ");
  ExpectBlock(401, 450);
}

TEST_F(ObjectLookupPaging, RecordNumberInMemoryNeedsNoPaging) {
  EXPECT_EQ(Lookup(memory, pager, "200").code, -200);
  EXPECT_EQ(pager.calls, 0);
}

TEST_F(ObjectLookupPaging, NameInALaterBlockIsFoundByPaging) {
  const LookupResult r = Lookup(memory, pager, "faraway");
  EXPECT_EQ(r.code, -20);
  EXPECT_EQ(r.displayName, "FARAWAY ");
  ExpectBlock(401, 450);
  EXPECT_EQ(pager.calls, 2);
}

TEST_F(ObjectLookupPaging, NameScanStartsWithTheBlockInMemoryAndWraps) {
  ASSERT_EQ(Lookup(memory, pager, "300").code, -100);  // 201..400 now in memory
  const LookupResult r = Lookup(memory, pager, "NEARBY");
  EXPECT_EQ(r.code, -10);
  EXPECT_EQ(r.displayName, "NEARBY  ");
  ExpectBlock(1, 200);
  EXPECT_EQ(pager.calls, 3);
}

TEST_F(ObjectLookupPaging, SlotsBeyondAShortBlockAreNotScanned) {
  ASSERT_EQ(Lookup(memory, pager, "450").code, -50);
  // Slots 51..200 still hold records 251..400; record 300 sits stale in slot 100.
  ASSERT_EQ(Text(memory.Slot(100).name1), "REC300  ");
  const LookupResult r = Lookup(memory, pager, "REC300");
  EXPECT_EQ(r.code, -100);
  ExpectBlock(201, 400);
}

TEST_F(ObjectLookupPaging, UnknownNameVisitsEveryBlockOnce) {
  const LookupResult r = Lookup(memory, pager, "NOSUCH");
  EXPECT_EQ(r.code, kObjectNotFound);
  EXPECT_EQ(r.displayName, "        ");
  EXPECT_EQ(pager.calls, 2);
  ExpectBlock(401, 450);
}

TEST_F(ObjectLookupPaging, NumberBeyondTheCatalogIsNoRecordNumber) {
  // 451 is not a record; as a name it matches nothing.
  EXPECT_EQ(Lookup(memory, pager, "451").code, kObjectNotFound);
  EXPECT_EQ(pager.calls, 2);  // only the name scan paged
}

TEST_F(ObjectLookupPaging, BrokenCountersDoNotReadOutsideTheSlots) {
  memory.firstInMemory = 1;
  memory.lastInMemory = 450;  // more than a block: counters a failed load could leave
  EXPECT_EQ(Lookup(memory, pager, "300").code, kObjectNotFound);
  memory.firstInMemory = 300;
  memory.lastInMemory = 10;
  EXPECT_EQ(Lookup(memory, pager, "NOSUCH").code, kObjectNotFound);
}

// ---------------------------------------------------------------------------------------------
// The built-in list of 200 stars, as at start-up. It fits in memory, so no lookup may page.

class ObjectLookupBuiltIn : public ::testing::Test {
 protected:
  ObjectLookupBuiltIn() : memory(MakeBuiltInCatalogMemory()), pager(memory, {}) {}
  void TearDown() override { EXPECT_EQ(pager.calls, 0); }

  CatalogMemory memory;
  VectorPager pager;
};

TEST_F(ObjectLookupBuiltIn, EdgeCases) {
  struct Case {
    std::string_view typed;
    ObjectCode code;
    std::string_view displayName;
  };
  const Case cases[] = {
      {"", 99, "        "},
      {"        ", 99, "        "},
      // Bodies, in the order of the body table.
      {"M", 10, "MOON    "},
      {"MA", 4, "MARS    "},
      {"ME", 1, "MERCURY "},
      {"S", 0, "SUN     "},
      {"SA", 6, "SATURN  "},
      {"jup", 5, "JUPITER "},
      {"earth", 3, "EARTH   "},
      {"?", 0, "SUN     "},
      {"M?RS", 4, "MARS    "},
      // Record numbers come first.
      {"3", -3, "ALP  CAS"},
      {"+3", -3, "ALP  CAS"},
      {"1 2", -12, "ALP  AUR"},
      {"200", -200, "EPS  OPH"},
      {"0", 99, "        "},
      {"201", 99, "        "},
      {"3-", 99, "        "},
      {"-5", -5, "-57  334"},  // not a record number, but name3 of record 5
      // Names in slot order, name1 before name2 before name3.
      {"A", -1, "ALP  AND"},  // also fits name2 ALPHERAT of the same record
      {"ALP", -1, "ALP  AND"},
      {"ALPH", -1, "ALPHERAT"},
      {"DENEB", -28, "DENEBOLA"},
      {"DENEB_", -53, "DENEB   "},
      {"RIGEL", -11, "RIGEL   "},
      {"RIGIL", -38, "RIGIL KE"},
      {"KAUS", -48, "KAUS AUS"},
      {"ALP AND", -1, "ALP  AND"},
      {"ALPAND", -1, "ALP  AND"},
      {"alp  and", -1, "ALP  AND"},
      {"polaris", -66, "POLARIS "},
      {"_", -69, "        "},  // the first blank stored name
      // 7 or 8 typed characters that begin with a whole stored name of 6 or more.
      {"POLARISX", -66, "POLARIS "},
      {"CANOPUS1", -17, "CANOPUS "},
      {"ALTAIRXY", -51, "ALTAIR  "},
      {"RIGILKEX", -38, "RIGIL KE"},
      {"RIGELXX", 99, "        "},  // RIGEL has only 5 characters
      {"ALTAIRX", -51, "ALTAIR  "},
      {"SIRIUSX", -18, "SIRIUS  "},
      {"VEGAXYZ", 99, "        "},
      // Bytes outside ASCII match nothing.
      {"\xFF", 99, "        "},
      {"\x80" "ARS", 99, "        "},
      {"\xE1lp and", 99, "        "},
  };
  for (const Case& c : cases) {
    const LookupResult r = Lookup(memory, pager, c.typed);
    EXPECT_EQ(r.code, c.code) << '"' << c.typed << '"';
    EXPECT_EQ(r.displayName, c.displayName) << '"' << c.typed << '"';
  }
}

TEST_F(ObjectLookupBuiltIn, NavigationNamesReachTheNavigationalStars) {
  const ObjectCode expected[63] = {
      0,   10,  2,   4,   5,   6,   -7,  -5,  -30, -19, -10, -32, -34, -55, -15, -25,
      -41, -1,  -51, -2,  -42, -37, -43, -22, -13, -16, -17, -12, -53, -28, -4,  -27,
      -14, -47, -54, -56, -31, -29, -35, -6,  -48, -40, -57, -8,  -36, -24, -9,  -50,
      -52, -21, -20, -46, -26, -11, -38, -44, -3,  -45, -18, -33, -23, -49, -39};
  for (int k = 1; k <= 63; ++k) {
    ObjectCode code = 0;
    Name8 displayName{};
    LookupObject(memory, pager, NavigationObjectName(k), code, displayName);
    EXPECT_EQ(code, expected[k - 1]) << "entry " << k << " \"" << Text(NavigationObjectName(k))
                                     << "\" gave \"" << Text(displayName) << '"';
  }
}

TEST_F(ObjectLookupBuiltIn, EverySingleByteIsSafe) {
  for (int v = 0; v < 256; ++v) {
    const char typed[1] = {static_cast<char>(v)};
    const LookupResult r = Lookup(memory, pager, std::string_view(typed, 1));
    const bool valid = IsBodyCode(r.code) || IsCatalogCode(r.code) || r.code == kObjectNotFound;
    EXPECT_TRUE(valid) << "byte " << v << " gave " << r.code;
    if (r.code == kObjectNotFound) {
      EXPECT_EQ(r.displayName, "        ") << "byte " << v;
    }
  }
}

}  // namespace
}  // namespace deskeph::catalog
