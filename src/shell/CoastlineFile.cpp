/*
 * Loads a coastline text whole into memory, checks its opening header, then parses it line by
 * line, each data line becoming one run of longitude and latitude pairs. Blank lines and those
 * starting with # are skipped. A single bad line rejects the entire file and empties the result.
 */
#include "shell/CoastlineFile.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string_view>

namespace deskeph::cli {

namespace {

constexpr std::string_view kHeader = "# deskeph coastlines 1:";

// The whole numbers of a line, separated by single blanks; false at anything else.
bool ReadRun(std::string_view line, CoastRun& run) {
  std::vector<int> values;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    int value = 0;
    const char* first = line.data() + at;
    const char* last = line.data() + end;
    const auto [stop, status] = std::from_chars(first, last, value);
    // The stop test refuses a partly numeric field: 12.5 parses as 12 and halts at the point.
    if (status != std::errc() || stop != last) return false;
    values.push_back(value);
    at = end + 1;
  }
  // Values pair up as longitude, latitude: 4 make the shortest run of two points, 5 would leave a
  // longitude alone.
  if (values.size() < 4 || values.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < values.size(); i += 2) {
    if (values[i] < -18000 || values[i] > 18000 || values[i + 1] < -9000 || values[i + 1] > 9000) return false;
    run.push_back(CoastPoint{values[i], values[i + 1]});
  }
  return true;
}

}  // namespace

std::string CoastlinePath(const std::string& dataDirectory) { return dataDirectory + "/coastlines/coastlines.txt"; }

bool LoadCoastlines(const std::string& path, std::vector<CoastRun>& runs, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "the coastlines " + path + " cannot be read";
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.compare(0, kHeader.size(), kHeader) != 0) {
    error = "the coastlines " + path + " are not a coastline file of this program";
    return false;
  }
  // Runs from an earlier load are dropped only here, so the two failures above leave them
  // untouched.
  runs.clear();
  std::size_t at = 0;
  int number = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + at, end - at);
    // Counted before the skip below, so the number in the message is the line's true position in
    // the file.
    ++number;
    at = end + 1;
    if (line.empty() || line.front() == '#') continue;
    CoastRun run;
    if (!ReadRun(line, run)) {
      error = "the coastlines " + path + " are damaged (line " + std::to_string(number) + ")";
      runs.clear();
      return false;
    }
    runs.push_back(std::move(run));
  }
  return true;
}

}  // namespace deskeph::cli
