// Year files: the stored ephemeris of one year (1960 to 2059) as written by
// tools/fit_ephemeris.py into data/ephemeris/YYYY.eph, read whole at start and checked before use.
//
// Format, version 1, all numbers little-endian (docs/ephemeris-fit.md):
//   0  8 bytes  "DESKEPH\0"
//   8  uint32   format version, 1
//  12  int32    year
//  16  4 double span: lastDate, firstDate, midDate, halfSpan
//  48  double   TDT - UT, seconds
//  56  uint32   number of tables, 12
//  60  12 x 4 int16: sub-intervals, coefficients, reduced count, 0
// 156  uint32   number of coefficients, 3324
// 160  32 bytes the tool that wrote it, "tools/fit_ephemeris.py", zero bytes after
// 192  doubles  the coefficients, table after table, each in the order of EphemerisTable
//      uint32   CRC-32 (that of zlib) of every byte before it
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/YearEphemeris.h"

namespace deskeph::ephemeris {

inline constexpr std::uint32_t kYearFileVersion = 1;

// The tables of one year read from its file; the value points into this object's own storage,
// so it stays where it was made.
class LoadedYearEphemeris {
 public:
  LoadedYearEphemeris() = default;
  LoadedYearEphemeris(const LoadedYearEphemeris&) = delete;
  LoadedYearEphemeris& operator=(const LoadedYearEphemeris&) = delete;

  const YearEphemeris& Value() const { return value_; }

 private:
  friend std::string ParseYearFile(std::string_view bytes, int year, const std::string& name,
                                   LoadedYearEphemeris& loaded);
  YearEphemeris value_{};
  EphemerisTable tables_[kEphemerisTableCount]{};
  std::vector<double> coefficients_;
};

// What loading a year gives: the tables, or (loaded empty) a message naming the year or the file
// and what is wrong with it.
struct YearLoadResult {
  std::unique_ptr<const LoadedYearEphemeris> loaded;
  std::string error;
};

// dataDirectory/ephemeris/YYYY.eph
std::string YearFilePath(const std::string& dataDirectory, int year);

// Reads and checks the file of the year (kFirstYear to kLastYear) from the data directory.
YearLoadResult LoadYearEphemeris(int year, const std::string& dataDirectory);

// The same from a named file.
YearLoadResult ReadYearFile(const std::string& path, int year);

// Checks the whole content of a year file (named `name` in messages) and fills `loaded`;
// returns "" or the message.
std::string ParseYearFile(std::string_view bytes, int year, const std::string& name,
                          LoadedYearEphemeris& loaded);

// CRC-32 as zlib computes it (reflected polynomial 0xEDB88320, initial and final complement).
std::uint32_t Crc32(std::string_view bytes);

}  // namespace deskeph::ephemeris
