#include "shell/InitialValues.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <vector>

#include "ephemeris/DayNumber.h"
#include "platform/RegularFile.h"
#include "shell/DateConversion.h"
#include "shell/RecordLayout.h"
#include "shell/ReportSink.h"

namespace deskeph::shell {

namespace {

// Only the first columns of a line matter; the rest of a long line is skipped, not stored.
constexpr std::size_t kKeptColumns = 256;
constexpr int kDefaultsLines = 6;
constexpr int kLinesWithHeight = 7;
// Six lines of kept columns with their line ends fit in this many bytes, with room to spare; a
// file whose six lines do not begin within them is read as if it ended there, so that a huge
// file without line breaks costs no more to refuse than a short one.
constexpr std::size_t kBytesRead = 4096;

// Reads up to `count` lines; false when the file cannot be read at all. Only a regular file is
// read: a FIFO, a terminal or a device such as /dev/zero could hold the program before its menu
// for ever. It is opened without blocking, so that a FIFO is refused rather than waited on.
bool ReadLines(const std::string& path, int count, std::vector<std::string>& lines) {
  const int descriptor = platform::OpenRegularFileForReading(path);
  if (descriptor < 0) return false;
  std::FILE* file = fdopen(descriptor, "rb");
  if (file == nullptr) {
    close(descriptor);
    return false;
  }
  std::string line;
  bool inLine = false;
  int c = 0;
  std::size_t bytesRead = 0;
  while (static_cast<int>(lines.size()) < count && bytesRead < kBytesRead && (c = std::fgetc(file)) != EOF) {
    ++bytesRead;
    inLine = true;
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
      inLine = false;
    } else if (line.size() < kKeptColumns) {
      line += static_cast<char>(c);
    }
  }
  if (inLine && static_cast<int>(lines.size()) < count) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);  // a last line without its line break
  }
  std::fclose(file);
  return true;
}

// A seventh line whose label (the first 19 columns) begins with the word Height, in any case.
bool IsHeightLine(const std::vector<std::string>& line) {
  if (line.empty()) return false;
  const std::string label = line.front().substr(0, 19);
  const std::size_t first = label.find_first_not_of(' ');
  if (first == std::string::npos || label.size() < first + 6) return false;
  static constexpr char kWord[] = "height";
  for (std::size_t i = 0; i < 6; ++i) {
    if (std::tolower(static_cast<unsigned char>(label[first + i])) != kWord[i]) return false;
  }
  // The word itself, not the start of a longer one ("Heights are ..." is a note).
  return label.size() == first + 6 || !std::isalpha(static_cast<unsigned char>(label[first + 6]));
}

// The height of a Height line: the number in columns 20 to 32 as written (1500 is 1500 m).
// Result empty, or what is wrong.
std::string ReadHeight(const std::string& line, double& height) {
  const std::string field = line.size() > 19 ? line.substr(19, 13) : std::string();
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return "no height in columns 20 to 32";
  const std::size_t last = field.find_last_not_of(' ');
  const std::string text = field.substr(first, last - first + 1);
  // Read as the command line reads --height, whatever the locale's decimal point.
  const std::size_t sign = text.size() > 1 && text[0] == '+' && text[1] != '-' ? 1 : 0;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data() + sign, text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return "'" + text + "' is not a number";
  }
  if (value < kLowestHeight || value > kHighestHeight) {
    return "'" + text + "' is not a height in metres above the WGS84 ellipsoid from -12000 to 100000";
  }
  height = value;
  return {};
}

}  // namespace

DefaultsRead LoadDefaults(InitialValues& values, ReportSink& sink, const std::string& path) {
  DefaultsRead result;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return result;  // no defaults file: the built-in values stay

  static const RecordLayout layout("(4(T20,F13.5,/),2(T24,I3,:,/))");
  std::vector<std::string> lines;
  InitialValues read;
  const LayoutTarget targets[] = {&read.startDate, &read.latitude, &read.longitude,
                                  &read.interval,  &read.lineCount, &read.timeZone};
  const bool readable = ReadLines(path, kLinesWithHeight, lines);
  std::vector<std::string> heightLine;
  if (readable && static_cast<int>(lines.size()) == kLinesWithHeight) {
    // The height is optional: a file of six lines, or one whose seventh line is a note, reads as
    // it always has; a seventh line labelled Height must hold a height.
    heightLine.push_back(lines.back());
    lines.pop_back();
  }
  if (!readable || !layout.Read(lines, targets)) {
    sink.Message({"Error reading file DE.DFT!!!"});
    sink.Message({"Built in default values will be used."});
    result.file = DefaultsFile::kUnreadable;
    return result;
  }
  read.height = 0.0;
  if (IsHeightLine(heightLine)) result.heightProblem = ReadHeight(heightLine.front(), read.height);
  if (!result.heightProblem.empty()) {
    sink.Message({"Error reading the Height line of DE.DFT: ", result.heightProblem});
    sink.Message({"A height of 0 m will be used."});
  }
  values = read;
  result.file = DefaultsFile::kRead;
  return result;
}

bool KeepStartInsideTables(InitialValues& values, int year, double firstDate, double lastDate) {
  DateConverter converter;
  const double start = converter.ConvertEnteredDate(values.startDate);
  if (start <= 999999.0 || (start >= firstDate && start <= lastDate)) return false;
  values.startDate = BuiltInStartDate(year);
  return true;
}

double BuiltInStartDate(int year) {
  const double yymmdd = (year % 100) * 10000.0 + 101.0;
  // Entered values up to 999 are day counts, not dates, and two-digit years are 1950 to 2049.
  const bool typeable = yymmdd > 999.0 && year >= 1950 && year <= 2049;
  return typeable ? yymmdd : ephemeris::DayNumber(year, 1, 1) + 0.5;
}

}  // namespace deskeph::shell
