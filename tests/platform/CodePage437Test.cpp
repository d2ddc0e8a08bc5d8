// The screen's character set from the locale, and code page 437 text in UTF-8 and in ASCII.
#include "platform/CodePage437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace deskeph::platform {
namespace {

// Sets the three locale variables for one case (nullptr: unset) and puts the old ones back.
class LocaleVariables {
 public:
  LocaleVariables(const char* all, const char* ctype, const char* lang) {
    for (int i = 0; i < 3; ++i) {
      const char* old = std::getenv(kNames[i]);
      // getenv may return a pointer into the environment that the setenv calls below overwrite, so
      // the text is copied and all three variables are saved before the first Set.
      saved_[i] = old != nullptr ? old : "";
      had_[i] = old != nullptr;
    }
    Set(0, all);
    Set(1, ctype);
    Set(2, lang);
  }
  ~LocaleVariables() {
    // A variable that was absent is removed again, not left behind as an empty string; had_ is
    // what tells the two apart.
    for (int i = 0; i < 3; ++i) Set(i, had_[i] ? saved_[i].c_str() : nullptr);
  }

 private:
  static void Set(int i, const char* value) {
    if (value != nullptr) {
      setenv(kNames[i], value, 1);
    } else {
      unsetenv(kNames[i]);
    }
  }
  // The position is the index used by Set, saved_ and had_, and the constructor passes its
  // arguments in this same order.
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::string saved_[3];
  bool had_[3] = {};
};

TEST(ScreenCharsetOfLocale, FollowsTheCharacterTypeCategoryAndLeavesTheProgramInTheCLocale) {
  struct Case {
    const char* all;
    const char* ctype;
    const char* lang;
    ScreenCharset expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, ScreenCharset::kAscii},
      {"C", nullptr, nullptr, ScreenCharset::kAscii},
      {"POSIX", nullptr, nullptr, ScreenCharset::kAscii},
      {"C.UTF-8", nullptr, nullptr, ScreenCharset::kUtf8},
      {nullptr, nullptr, "C.utf8", ScreenCharset::kUtf8},
      {"C", "C.UTF-8", "C.UTF-8", ScreenCharset::kAscii},  // LC_ALL before the others
      {"", "C.UTF-8", "C", ScreenCharset::kUtf8},          // an empty variable counts as unset
      {nullptr, "C", "C.UTF-8", ScreenCharset::kAscii},
      {nullptr, nullptr, "xx_YY.UTF-8@euro", ScreenCharset::kUtf8},  // not installed: its name
      {nullptr, nullptr, "xx_YY.ISO-8859-1", ScreenCharset::kAscii},
      {nullptr, nullptr, "xx_YY", ScreenCharset::kAscii},
  };
  for (const Case& c : cases) {
    // A named object, so the variables stay set through both checks and are restored before the
    // next row; a temporary would put them back at the end of this statement.
    const LocaleVariables variables(c.all, c.ctype, c.lang);
    EXPECT_EQ(ScreenCharsetOfLocale(), c.expected)
        << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " " << (c.lang ? c.lang : "-");
    // With nullptr setlocale only reports the current locale. A call that switched LC_CTYPE to
    // look at the character set and did not switch back would show here, for example as C.UTF-8.
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
  }
}

TEST(Cp437ForScreen, AsciiKeepsEveryByteInItsColumn) {
  // The menu's box, the degree sign, accented letters, control bytes and the top half.
  struct Case {
    std::string cp437;
    std::string ascii;
    std::string utf8;
  };
  // The control-byte row passes its length, 7, because the leading zero byte would end a plain
  // literal. Byte 0xFF is a plain space in ASCII but the two-byte no-break space C2 A0 in UTF-8.
  const Case cases[] = {
      {"\xc9\xcd\xcb\xbb", "+=++", "╔═╦╗"},
      {"\xba F1 \xb3", "| F1 |", "║ F1 │"},
      {"\xc7\xc4\xc5\xb6", "+-++", "╟─┼╢"},
      {"21\xf8 56' 19\"", "21d 56' 19\"", "21° 56' 19\""},
      {"\x82\x9a\x80 \xe1", "eUC B", "éÜÇ ß"},
      {std::string("\x00\x1b[2J\x07\x7f", 7), " <[2J*?", " ←[2J•⌂"},
      {"\xb0\xdb\xfe\xff", "### ", "░█■\xc2\xa0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ForScreen(c.cp437, ScreenCharset::kAscii), c.ascii) << c.ascii;
    EXPECT_EQ(Cp437ForScreen(c.cp437, ScreenCharset::kUtf8), c.utf8) << c.ascii;
    EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8) << c.ascii;
  }
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int b = 0; b < 256; ++b) {
    const std::string ascii = Cp437ForScreen(std::string(1, static_cast<char>(b)), ScreenCharset::kAscii);
    // ASSERT stops the test here, since the lines below read ascii[0].
    ASSERT_EQ(ascii.size(), 1u) << b;
    // No input byte may come out as a control character, which a terminal could act on; 0x1B, for
    // one, becomes '<'.
    EXPECT_TRUE(ascii[0] >= 0x20 && ascii[0] < 0x7F) << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(ascii[0], static_cast<char>(b));
    }
  }
  // Appending must keep the text already there: "x" plus two 0xC4 line bytes gives "x--".
  std::string appended = "x";
  AppendCp437ForScreen(appended, "\xc4\xc4", ScreenCharset::kAscii);
  EXPECT_EQ(appended, "x--");
}

}  // namespace
}  // namespace deskeph::platform
