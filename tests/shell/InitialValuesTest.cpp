#include "shell/InitialValues.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ephemeris/YearEphemeris.h"
#include "platform/TextConsole.h"
#include "shell/DateConversion.h"
#include "shell/ReportSink.h"

namespace deskeph::shell {
namespace {

class DefaultsFile : public ::testing::Test {
 protected:
  DefaultsFile()
      : console_([](int) { return platform::kInputEnd; }, [this](std::string_view text) { screen_ += text; }, nullptr,
                 false),
        sink_(console_) {
    char pattern[] = "/tmp/deskeph-defaults-XXXXXX";
    directory_ = mkdtemp(pattern);
    path_ = (directory_ / "DE.DFT").string();
  }
  ~DefaultsFile() override {
    chmod(path_.c_str(), 0644);
    std::filesystem::remove_all(directory_);
  }
  void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  InitialValues Load() {
    InitialValues values;
    LoadDefaults(values, sink_, path_);
    return values;
  }
  bool Failed() const {
    const std::string expected = "Error reading file DE.DFT!!!\r\nBuilt in default values will be used.";
    return screen_ == expected || screen_ == "\r\n" + expected;
  }

  std::filesystem::path directory_;
  std::string path_;
  std::string screen_;
  platform::TextConsole console_;
  ReportSink sink_;
};

const char* const kGoodFile =
    "Start date         910301.12\n"
    "Latitude           51.5\n"
    "Longitude          -0.25\n"
    "Interval           0.06\n"
    "Number of lines        12\n"
    "Time zone              -5\n"
    "anything after line six is not read\n";

TEST_F(DefaultsFile, MissingFileKeepsTheBuiltInValuesSilently) {
  const InitialValues values = Load();
  EXPECT_EQ(values.startDate, 910101.0);
  EXPECT_EQ(values.lineCount, 5);
  EXPECT_EQ(screen_, "");
}

TEST_F(DefaultsFile, ReadsTheSixFixedColumnFields) {
  Write(kGoodFile);
  const InitialValues values = Load();
  EXPECT_DOUBLE_EQ(values.startDate, 910301.12);
  EXPECT_DOUBLE_EQ(values.latitude, 51.5);
  EXPECT_DOUBLE_EQ(values.longitude, -0.25);
  EXPECT_DOUBLE_EQ(values.interval, 0.06);
  EXPECT_EQ(values.lineCount, 12);
  EXPECT_EQ(values.timeZone, -5);
  EXPECT_EQ(screen_, "");
}

// The optional seventh line: a Height line sets the height, written with or without a decimal
// point; a bad one is reported as what it is and costs only the height (the six values stay);
// any other seventh line is a note, as it always was.
TEST_F(DefaultsFile, SeventhLineHeight) {
  const std::string six =
      "Start date         910301.12\n"
      "Latitude           51.5\n"
      "Longitude          -0.25\n"
      "Interval           0.06\n"
      "Number of lines        12\n"
      "Time zone              -5\n";
  struct Case {
    const char* seventh;
    const char* problem;  // empty when the line is good
    double height;
  };
  const Case cases[] = {
      {"Height                  3000.\n", "", 3000.0},
      {"Height                   1500\n", "", 1500.0},
      {"Height              +1500\n", "", 1500.0},
      {"  height (m)         -12.5\n", "", -12.5},
      {"HEIGHT              100000.\n", "", 100000.0},
      {"Height              three km\n", "'three km' is not a number", 0.0},
      {"Height             1000000.\n",
       "'1000000.' is not a height in metres above the WGS84 ellipsoid from -12000 to 100000", 0.0},
      {"Height                   nan\n", "'nan' is not a number", 0.0},
      {"Height\n", "no height in columns 20 to 32", 0.0},
      {"Height: see the notes\n", "'es' is not a number", 0.0},  // columns 20 to 32 of the note
      {"Heights are not given here\n", "", 0.0},  // a note
      {"anything after line six is not read\n", "", 0.0},
      {"\n", "", 0.0},
      {"", "", 0.0},
  };
  for (const Case& c : cases) {
    screen_.clear();
    Write(six + c.seventh);
    InitialValues values;
    const DefaultsRead read = LoadDefaults(values, sink_, path_);
    EXPECT_NE(read.file, shell::DefaultsFile::kUnreadable) << c.seventh;
    EXPECT_FALSE(Failed()) << c.seventh << screen_;
    EXPECT_EQ(read.heightProblem, c.problem) << c.seventh;
    if (*c.problem != '\0') {
      // The message as one text, wherever the screen wrapped it.
      std::string words;
      for (char ch : screen_) {
        if (ch == '\r') continue;
        if (ch == '\n') ch = ' ';
        if (ch == ' ' && !words.empty() && words.back() == ' ') continue;
        words += ch;
      }
      EXPECT_NE(words.find(std::string("Error reading the Height line of DE.DFT: ") + c.problem), std::string::npos)
          << c.seventh << screen_;
      EXPECT_NE(words.find("A height of 0 m will be used."), std::string::npos) << screen_;
    } else {
      EXPECT_EQ(screen_, "") << c.seventh;
    }
    EXPECT_EQ(values.lineCount, 12) << c.seventh;  // the six values, whatever the Height line
    EXPECT_DOUBLE_EQ(values.latitude, 51.5) << c.seventh;
    EXPECT_DOUBLE_EQ(values.height, c.height) << c.seventh;
  }
}

TEST_F(DefaultsFile, FieldRules) {
  // Zone -5 in columns 24-25, a blank line count, no final line break, CR LF line ends.
  Write("Start              910101\r\nLat                40.\r\nLong               -90.\r\n"
        "Interval           1.\r\n\r\nZone                   -5");
  const InitialValues values = Load();
  EXPECT_DOUBLE_EQ(values.startDate, 9.10101);  // no point: an implied point before the last five digits
  EXPECT_EQ(values.lineCount, 0);
  EXPECT_EQ(values.timeZone, -5);
  EXPECT_EQ(screen_, "");
}

TEST_F(DefaultsFile, BadFilesGiveTheTwoMessagesAndNoValue) {
  const std::string cases[] = {
      "Start              910301.12\nLat                50.\nLong               10.\nInt                2.\nLines   12\n",
      "Start              910301.12\nLat                abc\nLong               10.\nInt                2.\n  7\n  8\n",
      "Start              910301.12\nLat                50.\nLong               10.\nInt                2.\n"
      "Lines                  1x\nZone                   1\n",
      std::string(19, '\x01') + std::string("\x00\xff\x7f garbage\x1b[2J\n\n\n\n\n\n", 22),
      "",
      "Start              " + std::string(10 * 1024 * 1024, '9') + "\n",
  };
  for (const std::string& bytes : cases) {
    screen_.clear();
    Write(bytes);
    const InitialValues values = Load();
    EXPECT_TRUE(Failed()) << bytes.substr(0, 60) << " -> " << screen_;
    EXPECT_EQ(values.startDate, 910101.0);
    EXPECT_EQ(values.latitude, 40.0);
    EXPECT_EQ(values.lineCount, 5);
  }
}

// Neither a FIFO without a writer nor an endless device may hold the program before its menu.
TEST_F(DefaultsFile, FifoAndDeviceAreRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(path_.c_str(), 0644), 0);
  Load();
  EXPECT_TRUE(Failed()) << screen_;
  std::filesystem::remove(path_);
  std::filesystem::create_symlink("/dev/zero", path_);
  screen_.clear();
  const InitialValues values = Load();
  EXPECT_TRUE(Failed()) << screen_;
  EXPECT_EQ(values.lineCount, 5);
}

TEST_F(DefaultsFile, UnreadableFileGivesTheTwoMessages) {
  std::filesystem::create_directory(path_);
  Load();
  EXPECT_TRUE(Failed()) << screen_;
  std::filesystem::remove(path_);
  if (geteuid() != 0) {  // root reads files whatever their permissions
    Write(kGoodFile);
    chmod(path_.c_str(), 0);
    screen_.clear();
    const InitialValues values = Load();
    EXPECT_TRUE(Failed()) << screen_;
    EXPECT_EQ(values.lineCount, 5);
  }
}

// Only the first four kilobytes are read: six lines that begin there are read as always, even
// when the last of them runs on beyond; a file whose six lines are not there ends early, and a
// huge file is refused after reading no more than that.
TEST_F(DefaultsFile, OnlyTheFirstFourKilobytesAreRead) {
  const std::string lines[6] = {"Start date         910301.12", "Latitude           51.5",
                                "Longitude          -0.25",     "Interval           0.06",
                                "Number of lines        12",    "Time zone              -5"};
  // The six lines, each run on by padding blanks; the first by firstPadding.
  const auto file = [&](std::size_t padding, std::size_t firstPadding) {
    std::string text;
    for (const std::string& line : lines) {
      text += line + std::string(text.empty() ? firstPadding : padding, ' ') + "\n";
    }
    return text;
  };
  struct Case {
    std::string bytes;
    bool read;
  };
  const Case cases[] = {
      {file(560, 560), true},    // 3.5 kilobytes
      {file(780, 780), true},    // line 6 begins at byte 4027 and is cut after its fields
      {file(800, 800), false},   // line 6 begins at byte 4127
      {file(0, 1 << 20), false},  // a first line of a megabyte
      {std::string(1 << 24, '9'), false},
  };
  for (const Case& c : cases) {
    screen_.clear();
    Write(c.bytes);
    const InitialValues values = Load();
    EXPECT_EQ(Failed(), !c.read) << c.bytes.size() << " -> " << screen_;
    EXPECT_EQ(values.lineCount, c.read ? 12 : 5) << c.bytes.size();
    EXPECT_EQ(values.timeZone, c.read ? -5 : -6) << c.bytes.size();
  }
}

// Whatever form the built-in start date takes, the dialog's conversion turns it into 0h of
// January 1 of the year, in every year that has tables: two-digit years reach 1950 to 2049 only,
// and 000101 is a number of days.
TEST(BuiltInStartDate, IsJanuaryFirstOfEveryYear) {
  for (int year = ephemeris::kFirstYear; year <= ephemeris::kLastYear; ++year) {
    DateConverter converter;
    const CalendarDate date = JulianToCalendar(converter.ConvertEnteredDate(BuiltInStartDate(year)));
    EXPECT_EQ(date.year, year);
    EXPECT_EQ(date.month, 1) << year;
    EXPECT_EQ(date.day, 1) << year;
    EXPECT_EQ(date.hours, 0.0) << year;
  }
  struct Case {
    int year;
    double startDate;
  };
  const Case cases[] = {{1960, 600101.0}, {1991, 910101.0}, {1999, 990101.0}, {2000, 2451544.5},
                        {2049, 490101.0}, {2050, 2469807.5}, {2059, 2473094.5}};
  for (const Case& c : cases) EXPECT_EQ(BuiltInStartDate(c.year), c.startDate) << c.year;
}

}  // namespace
}  // namespace deskeph::shell
