#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "ScriptedSession.h"

namespace deskeph::testing {
namespace {

bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
  return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

int CountLines(const std::vector<std::string>& lines, const std::string& wanted) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), wanted));
}

const std::string kPause = "Pause - Please enter a blank line (to continue) or a DOS command.";

TEST(InitialValuesDialogSession, ShowsTheBuiltInValuesAndStoresTypedOnes) {
  ScriptedSession run;
  // F1; F2 "abc" refused, Enter at the pause, 51.5; F5 12; F1 2448300.5; F8 and Esc ignored; F7.
  EXPECT_EQ(run.Run(F(1) + F(2) + "abc\n\n51.5\n" + F(5) + "\n12\n" + F(1) + "2448300.5\n" + F(8) + "\x1b|" + F(7) +
                    F(10)),
            0);
  const auto lines = run.ScreenLines();
  EXPECT_TRUE(HasLine(lines, "                            * * Initial Values * *"));
  EXPECT_TRUE(HasLine(lines, "                    Press F key to modify:"));
  EXPECT_TRUE(HasLine(lines, "                  ║ F1 Date               │  910101.000000 ║"));
  EXPECT_TRUE(HasLine(lines, "                  ║ F2 Latitude           │    +40.00      ║"));
  EXPECT_TRUE(HasLine(lines, "                  ║ F3 Longitude          │    -90.00      ║"));
  EXPECT_TRUE(HasLine(lines, "                  ║ F4 Tabulation Interval│     +1.000000  ║"));
  EXPECT_TRUE(HasLine(lines, "                  ║ F5 Number of lines    │      5         ║"));
  EXPECT_TRUE(HasLine(lines, "                  ║ F6 Time Zone          │     -6         ║"));
  EXPECT_TRUE(HasLine(lines, "                  ║ F7 Accept values      │                ║"));
  // The refusal, the pause and the prompt again; then the stored values redrawn.
  EXPECT_TRUE(HasLine(lines, "Enter latitude [±dd.ddd]: abc"));
  EXPECT_TRUE(HasLine(lines, "Invalid character in input!  Try again."));
  EXPECT_TRUE(HasLine(lines, "Enter latitude [±dd.ddd]: 51.5"));
  EXPECT_TRUE(HasLine(lines, "                  ║ F2 Latitude           │    +51.50      ║"));
  EXPECT_TRUE(HasLine(lines, "Enter number of lines [nnn]: "));  // an empty reply waits for the next line
  EXPECT_TRUE(HasLine(lines, "                  ║ F5 Number of lines    │     12         ║"));
  EXPECT_TRUE(HasLine(lines, "                  ║ F1 Date               │ 2448300.500000 ║"));
  EXPECT_EQ(run.session().initialValues.latitude, 51.5);
  EXPECT_EQ(run.session().initialValues.lineCount, 12);
  EXPECT_EQ(run.session().initialValues.startDate, 2448300.5);
  EXPECT_EQ(CountLines(lines, "                            * * Initial Values * *"), 4);
}

TEST(InitialValuesDialogSession, TooWideValuesShowAsAsterisksAndCommaKeepsTheValue) {
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(1) + F(2) + "1000\n" + F(3) + ",5\n" + F(7) + F(10)), 0);
  const auto lines = run.ScreenLines();
  EXPECT_TRUE(HasLine(lines, "                  ║ F2 Latitude           │    ******      ║"));
  EXPECT_EQ(run.session().initialValues.longitude, -90.0);
}

TEST(FileOutputSession, CreatesAppendsAndClosesWithExactBytes) {
  ScriptedSession run;
  run.WriteFile("old.txt", "kept line without break");
  EXPECT_EQ(run.Run(F(2) + "results.txt\n\n" + F(5) + "\n" + F(2) + "\n" + F(2) + "old.txt\n\n" + F(5) + "\n" + F(10)),
            0);
  const auto lines = run.ScreenLines();
  EXPECT_TRUE(HasLine(lines, "Enter name of output file: results.txt"));
  EXPECT_TRUE(HasLine(lines, "Output file results.txt created."));
  EXPECT_TRUE(HasLine(lines, "Output file results.txt closed."));
  EXPECT_TRUE(HasLine(lines, "No more data will be added until file is re - opened."));
  EXPECT_TRUE(HasLine(lines, "Output file old.txt re - opened."));
  EXPECT_TRUE(HasLine(lines, "Data will be appended to bottom of file."));

  // The report in the file: the records in full with CR LF, no leading empty records.
  const std::string report =
      "                 * * Sidereal Times for Longitude W  90 00.0 * *\r\n"
      "\r\n"
      "                                        Greenwich Sidereal Times  Local Apparent\r\n"
      "            Date              Time       Apparent      Mean        Sidereal Time\r\n"
      "  Julian Date   Year Mon Da  h  m  s   h  m  s       h  m  s        h  m  s\r\n";
  const std::string created = run.ReadFile("results.txt");
  EXPECT_EQ(created.substr(0, report.size()), report);
  EXPECT_EQ(std::count(created.begin(), created.end(), '\n'), 10);
  EXPECT_EQ(created.substr(report.size(), 82),
            " 2448257.50000  1991 Jan  1  0 00 00   6 40 35.7239  6 40 34.7772   0 40 35.7239\r\n");
  // Appending keeps the old bytes and starts the first record on a new line; F10 closed it.
  const std::string appended = run.ReadFile("old.txt");
  EXPECT_EQ(appended.substr(0, 25), "kept line without break\r\n");
  EXPECT_EQ(appended.substr(25), created);
}

TEST(FileOutputSession, BlankNameReturnsAtOnceAndBadNamesLeaveTheFileClosed) {
  ScriptedSession blank;
  EXPECT_EQ(blank.Run(F(2) + "   \n" + F(10)), 0);
  EXPECT_EQ(CountLines(blank.ScreenLines(), kPause), 0);

  ScriptedSession bad;
  std::filesystem::create_directory(bad.directory() / "folder");
  EXPECT_EQ(bad.Run(F(2) + "folder\n\n" + F(2) + "missing/dir/x.txt\n\n" + F(5) + "\n" + F(10)), 0);
  const auto lines = bad.ScreenLines();
  EXPECT_TRUE(HasLine(lines, "Output file folder could not be opened: Is a directory")) << bad.screen();
  EXPECT_TRUE(HasLine(lines, "Output file missing/dir/x.txt could not be opened: No such file or directory"));
  EXPECT_FALSE(bad.session().sink.fileOpen);
  EXPECT_FALSE(std::filesystem::exists(bad.directory() / "missing"));

  // A NUL byte would cut the name short for the system and make another file.
  ScriptedSession nul;
  EXPECT_EQ(nul.Run(F(2) + std::string("nul\0x.txt\n\n", 11) + F(10)), 0);
  EXPECT_FALSE(nul.session().sink.fileOpen);
  EXPECT_FALSE(std::filesystem::exists(nul.directory() / "nul"));
}

// A file that takes no data (a full disk, here /dev/full) is reported at the first record and
// closed, instead of the report seeming saved.
TEST(FileOutputSession, AWriteFailureIsReportedAndClosesTheFile) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(2) + "/dev/full\n\n" + F(5) + "\n" + F(10)), 0);
  const auto lines = run.ScreenLines();
  EXPECT_EQ(CountLines(lines, "Output file /dev/full could not be written: No space left on device"), 1)
      << run.screen();
  EXPECT_EQ(CountLines(lines, "No more data will be added until file is re - opened."), 1);
  EXPECT_FALSE(run.session().sink.fileOpen);
  // The table still reaches the screen in full: five rows after the headings.
  const auto title = std::find(lines.begin(), lines.end(), "                * * Sidereal Times for Longitude W  90 00.0 * *");
  ASSERT_NE(title, lines.end());
  EXPECT_EQ(std::count_if(title, lines.end(), [](const std::string& l) { return l.rfind("24482", 0) == 0; }), 5);
}

TEST(PauseSession, ShortRepliesReturnAndLongerOnesRunAsCommands) {
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(5) + "\n" + F(5) + "   \t\n" + F(5) + "q\n" + F(5) + "echo hello > made.txt  \n" + F(10)), 0);
  EXPECT_EQ(run.commands(), std::vector<std::string>{"echo hello > made.txt"});
  EXPECT_EQ(run.ReadFile("made.txt"), "hello\n");
  EXPECT_EQ(CountLines(run.ScreenLines(), kPause), 4);
}

}  // namespace
}  // namespace deskeph::testing

namespace deskeph::testing {
namespace {

// A character device as the output file (a printer, here a pseudo-terminal) is written like the
// screen: without the carriage-control column.
TEST(FileOutputSession, ACharacterDeviceGetsTheRecordsAsTheScreenDoes) {
  int master = -1;
  int slave = -1;
  char name[256];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  struct termios modes {};
  tcgetattr(slave, &modes);
  cfmakeraw(&modes);  // the bytes as written, without the line discipline's changes
  tcsetattr(slave, TCSANOW, &modes);
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(2) + name + "\n\n" + F(5) + "\n" + F(10)), 0);
  std::string printed;
  char buffer[4096];
  fcntl(master, F_SETFL, O_NONBLOCK);
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<std::size_t>(n));
  close(slave);
  close(master);
  EXPECT_EQ(printed.substr(0, 67), "                * * Sidereal Times for Longitude W  90 00.0 * *\r\n\r\n") << printed;
  EXPECT_NE(printed.find("\r\n2448257.50000  1991 Jan  1"), std::string::npos);
}

}  // namespace
}  // namespace deskeph::testing
