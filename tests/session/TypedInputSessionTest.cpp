// What the user types reaches the shell and the file system exactly as typed, or not at all,
// and is shown as typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedSession.h"

namespace deskeph::testing {
namespace {

const std::string kPause = "Pause - Please enter a blank line (to continue) or a DOS command.";
const std::string kTooLong = "Command longer than 128 characters: not run.";

long CountLines(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) { return CountLines(lines, line) > 0; }

// "echo AAA... > made.txt" of exactly `length` characters.
std::string EchoCommand(std::size_t length) {
  const std::string tail = " > made.txt";
  return "echo " + std::string(length - 5 - tail.size(), 'A') + tail;
}

TEST(PauseSession, ACommandRunsWholeOrNotAtAll) {
  struct Case {
    const char* what;
    std::string reply;         // typed at the pause, before Enter
    std::string run;           // the command the shell is given; empty: none
    bool refusedAsTooLong;     // the pause says so and is shown again (then Enter continues)
  };
  const Case cases[] = {
      {"128 characters", EchoCommand(128), EchoCommand(128), false},
      {"128 characters and trailing blanks", EchoCommand(128) + std::string(40, ' ') + "\t", EchoCommand(128), false},
      {"a tab inside", "echo\tA > made.txt", "echo\tA > made.txt", false},
      {"129 characters", EchoCommand(129), "", true},
      {"a prefix that is a command of its own", "echo " + std::string(121, 'A') + "BCDEFGHIJ > made.txt", "", true},
      {"a NUL byte", std::string("echo A\0 > made.txt", 18), "", false},
      {"F10 at the pause", F(10), "", false},
      {"an escape sequence", "echo \x1b[2J > made.txt", "", false},
      {"a DEL byte", "echo A\x7f > made.txt", "", false},
      {"a carriage return inside", "echo A\r > made.txt", "", false},
  };
  for (const Case& c : cases) {
    ScriptedSession run;
    EXPECT_EQ(run.Run(F(5) + c.reply + "\n" + (c.refusedAsTooLong ? "\n" : "") + F(10)), 0) << c.what;
    const auto lines = run.ScreenLines();
    if (c.run.empty()) {
      EXPECT_TRUE(run.commands().empty()) << c.what << ": " << run.commands().front();
      EXPECT_FALSE(std::filesystem::exists(run.directory() / "made.txt")) << c.what;
    } else {
      EXPECT_EQ(run.commands(), std::vector<std::string>{c.run}) << c.what;
      EXPECT_TRUE(std::filesystem::exists(run.directory() / "made.txt")) << c.what;
    }
    EXPECT_EQ(CountLines(lines, kTooLong), c.refusedAsTooLong ? 1 : 0) << c.what;
    EXPECT_EQ(CountLines(lines, kPause), c.refusedAsTooLong ? 2 : 1) << c.what << "\n" << run.screen();
    // After the pause the menu is back: F10 quits from it.
    EXPECT_EQ(CountLines(lines, "Stop - Program terminated."), 1) << c.what;
  }
}

TEST(FileOutputSession, TheNameIsUsedAndShownWholeAsTyped) {
  struct Case {
    const char* what;
    std::string typed;   // before Enter
    std::string name;    // the file made
    std::string shown;   // the name in the messages, as the screen shows it
  };
  const Case cases[] = {
      {"longer than 40", std::string(45, 'n') + ".txt", std::string(45, 'n') + ".txt", std::string(45, 'n') + ".txt"},
      {"blanks before and inside, trailing dropped", "  two  blanks.txt  ", "  two  blanks.txt", "  two  blanks.txt"},
      {"UTF-8", "\xc3\xbcn \xc3\xaf.txt", "\xc3\xbcn \xc3\xaf.txt", "\xc3\xbcn \xc3\xaf.txt"},
      // A control sequence in a name reaches the screen as glyphs only: the escape as its code
      // page 437 arrow, the C1 control U+009B (CSI) as the glyphs of its two bytes.
      {"an escape sequence", "a\x1b[2Jb", "a\x1b[2Jb", "a\xe2\x86\x90[2Jb"},
      {"a C1 control", "c\xc2\x9b" "2J", "c\xc2\x9b" "2J", "c\xe2\x94\xac\xc2\xa2" "2J"},
      // Bytes that are no UTF-8 (Latin-1 here, an overlong slash) show as code page 437.
      {"no UTF-8", "caf\xe9 \xc0\xaf", "caf\xe9 \xc0\xaf", "caf\xce\x98 \xe2\x94\x94\xc2\xbb"},
  };
  for (const Case& c : cases) {
    ScriptedSession run;
    EXPECT_EQ(run.Run(F(2) + c.typed + "\n\n" + F(5) + "\n" + F(2) + "\n" + F(2) + c.typed + "\n\n" + F(2) + "\n" + F(10)),
              0)
        << c.what;
    EXPECT_EQ(FileRecords(run.ReadFile(c.name)).size(), 10u) << c.what;
    const auto lines = run.ScreenLines();
    EXPECT_TRUE(HasLine(lines, "Output file " + c.shown + " created.")) << c.what << "\n" << run.screen();
    EXPECT_TRUE(HasLine(lines, "Output file " + c.shown + " re - opened.")) << c.what;
    EXPECT_EQ(CountLines(lines, "Output file " + c.shown + " closed."), 2) << c.what;
    EXPECT_EQ(run.screen().find("\x1b[2J"), std::string::npos) << c.what;
    EXPECT_EQ(run.screen().find("\xc2\x9b"), std::string::npos) << c.what;
  }
}

TEST(FileOutputSession, ALongMessageWrapsBetweenCharacters) {
  // 70 two-byte characters: the message of 92 columns wraps between words, at the blank before
  // the name, which then fits its line whole.
  std::string name;
  for (int i = 0; i < 70; ++i) name += "\xc3\xa9";
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(2) + name + "\n\n" + F(10)), 0);
  EXPECT_TRUE(std::filesystem::exists(run.directory() / name));
  const auto lines = run.ScreenLines();
  EXPECT_TRUE(HasLine(lines, "Output file")) << run.screen();
  EXPECT_TRUE(HasLine(lines, name + " created.")) << run.screen();
  // A name longer than a line is cut between two of its characters, after column 79.
  std::string longName;
  for (int i = 0; i < 90; ++i) longName += "\xc3\xa9";
  ScriptedSession longRun;
  EXPECT_EQ(longRun.Run(F(2) + longName + "\n\n" + F(10)), 0);
  const auto longLines = longRun.ScreenLines();
  EXPECT_TRUE(HasLine(longLines, "Output file")) << longRun.screen();
  EXPECT_TRUE(HasLine(longLines, longName.substr(0, 2 * 79))) << longRun.screen();
  EXPECT_TRUE(HasLine(longLines, longName.substr(0, 2 * 11) + " created.")) << longRun.screen();
}

// A message longer than a line wraps between words: read back with a blank at each break it is
// the message, and no word is cut ("direct" / "ory").
TEST(FileOutputSession, LongMessagesWrapBetweenWords) {
  for (std::size_t length = 20; length <= 44; ++length) {
    const std::string name = "missing/" + std::string(length, 'x');
    ScriptedSession run;
    EXPECT_EQ(run.Run(F(2) + name + "\n\n" + F(10)), 0);
    const auto lines = run.ScreenLines();
    const std::string message = "Output file " + name + " could not be opened: No such file or directory";
    std::size_t first = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind("Output file", 0) == 0) first = i;
    }
    ASSERT_LT(first + 1, lines.size()) << run.screen();
    const std::string joined = lines[first] + " " + lines[first + 1];
    EXPECT_EQ(joined, message) << length << "\n" << run.screen();
    EXPECT_LE(lines[first].size(), 79u) << lines[first];
    EXPECT_NE(lines[first].back(), ' ') << lines[first];
  }
}

TEST(ChangeCatalogSession, TheNameIsUsedAndShownWholeAsTyped) {
  const std::filesystem::path messier = std::filesystem::path(DESKEPH_DATA_DIR) / "MESSIER.CAT";
  ScriptedSession run;
  std::filesystem::copy_file(messier, run.directory() / "name with spaces.cat");
  std::filesystem::copy_file(messier, run.directory() / "cat\xc3\xa1logo.cat");
  // The first 16 characters of the next name are a catalog file: it must not be opened.
  std::filesystem::copy_file(messier, run.directory() / "abcdefghijklmnop");
  EXPECT_EQ(run.Run(F(9) + "name with spaces.cat\ny\n\n" + F(9) + "cat\xc3\xa1logo.cat\nn\n" + F(9) +
                    "abcdefghijklmnopq.cat\n" + F(9) + "  lead.cat\n" + F(10)),
            0);
  const auto lines = run.ScreenLines();
  EXPECT_TRUE(HasLine(lines, "Successfully opened catalog file: name with spaces.cat")) << run.screen();
  EXPECT_TRUE(HasLine(lines, "                      Catalog File name with spaces.cat"));
  EXPECT_TRUE(HasLine(lines, "Number   Name 1     Name 2     Name 3      RA (J2000.0)   DEC (J2000.0)"));
  // Twelve characters in a field of sixteen.
  EXPECT_TRUE(HasLine(lines, "Successfully opened catalog file: cat\xc3\xa1logo.cat    "));
  EXPECT_EQ(CountLines(lines, "Data for 110 objects now in memory."), 2);
  EXPECT_TRUE(HasLine(lines, "     Error opening catalog file: abcdefghijklmnopq.cat"));
  EXPECT_TRUE(HasLine(lines, "     Error opening catalog file:   lead.cat      "));
}

}  // namespace
}  // namespace deskeph::testing
