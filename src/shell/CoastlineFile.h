// The coastlines of the eclipse map, read from the data directory (coastlines/coastlines.txt,
// written by tools/make_coastlines.py from GSHHG): runs of points in hundredths of a degree.
#pragma once

#include <string>
#include <vector>

namespace deskeph::cli {

struct CoastPoint {
  int longitude = 0;  // hundredths of a degree, east positive, -18000 to 18000
  int latitude = 0;   // hundredths of a degree, north positive, -9000 to 9000
};

using CoastRun = std::vector<CoastPoint>;

// The file's path in the data directory.
std::string CoastlinePath(const std::string& dataDirectory);

// Reads the file at path whole: false, with a message naming the file, when it cannot be read,
// does not begin with the header line, or has a line that is not an even count (at least four)
// of whole numbers within the ranges.
bool LoadCoastlines(const std::string& path, std::vector<CoastRun>& runs, std::string& error);

}  // namespace deskeph::cli
