// The screen columns of typed text: one a glyph that AppendTypedText shows.
#include "platform/TextConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace deskeph::platform {
namespace {

TEST(TypedText, ColumnsOnBothScreens) {
  struct Case {
    const char* label;
    std::string bytes;
    std::size_t utf8Columns;
    std::size_t asciiColumns;
  };
  const Case cases[] = {
      {"empty", "", 0, 0},
      {"ascii", "SAO 12345", 9, 9},
      {"two-byte character", "caf\xC3\xA9", 4, 5},
      {"three-byte character", "\xE2\x82\xAC", 1, 3},
      {"stray continuation byte", "a\x80z", 3, 3},
      {"character cut short", "\xE2\x82", 2, 2},
      {"control byte", "a\x01z\x7F", 4, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedTextColumns(c.bytes, ScreenCharset::kUtf8), c.utf8Columns) << c.label;
    EXPECT_EQ(TypedTextColumns(c.bytes, ScreenCharset::kAscii), c.asciiColumns) << c.label;
    // An ASCII screen shows every glyph as one byte.
    std::string shown;
    AppendTypedText(shown, c.bytes, ScreenCharset::kAscii);
    EXPECT_EQ(shown.size(), c.asciiColumns) << c.label;
  }
}

}  // namespace
}  // namespace deskeph::platform
