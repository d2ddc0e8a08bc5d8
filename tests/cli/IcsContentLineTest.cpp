#include <gtest/gtest.h>

#include <string>

#include "views/IcsCalendar.h"

namespace deskeph::cli {
namespace {

// Unfolding (RFC 5545 3.1: CR LF and one blank taken out) gives the line back; every physical line
// has at most 75 octets and none begins inside a UTF-8 character.
TEST(IcsContentLine, FoldsAt75OctetsAndNeverInsideACharacter) {
  const std::string degree = "\xC2\xB0";
  const std::string cases[] = {
      "", "SUMMARY:Full Moon", std::string(75, 'a'), std::string(76, 'a'), std::string(300, 'b'),
      "SUMMARY:" + std::string(66, 'x') + degree + "y", "SUMMARY:" + std::string(67, 'x') + degree + "y",
      "SUMMARY:" + [&] {
        std::string s;
        for (int i = 0; i < 80; ++i) s += degree;
        return s;
      }(),
  };
  for (const std::string& line : cases) {
    const std::string folded = IcsContentLine(line);
    ASSERT_GE(folded.size(), 2u);
    EXPECT_EQ(folded.substr(folded.size() - 2), "\r\n");
    std::string unfolded;
    std::size_t at = 0;
    bool first = true;
    while (at < folded.size()) {
      const std::size_t end = folded.find("\r\n", at);
      ASSERT_NE(end, std::string::npos);
      std::string physical = folded.substr(at, end - at);
      EXPECT_LE(physical.size(), 75u) << line;
      if (!first) {
        ASSERT_EQ(physical.substr(0, 1), " ") << line;
        physical.erase(0, 1);
        ASSERT_FALSE(physical.empty());
        EXPECT_NE(static_cast<unsigned char>(physical[0]) & 0xC0, 0x80) << line;
      }
      unfolded += physical;
      first = false;
      at = end + 2;
    }
    EXPECT_EQ(unfolded, line);
  }
}

}  // namespace
}  // namespace deskeph::cli
