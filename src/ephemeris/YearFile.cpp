/*
 * Loads one year's coefficient tables from a binary file and checks them before handing them over.
 * LoadYearEphemeris bounds the year and forms the path, ReadYearFile brings the bytes into memory,
 * and ParseYearFile checks them and fills a LoadedYearEphemeris, which holds the coefficients that
 * its tables point into. Failure travels as a message: an empty string from the parse means
 * success, and only then does the result carry tables. The checks run from magic and version
 * through size and checksum to the content, so each may rely on those before it.
 */
#include "ephemeris/YearFile.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "ephemeris/LittleEndian.h"
#include "platform/RegularFile.h"

namespace deskeph::ephemeris {

namespace {

constexpr std::string_view kMagic{"DESKEPH\0", 8};
// Header layout by byte offset: magic 0, version 8, year 12, four span dates from 16, TDT - UT 48,
// table count 56, shapes from 60, total coefficient count 156. The coefficients start at 192 and a
// four-byte checksum ends the file.
constexpr std::size_t kHeaderSize = 192;
// Each shape takes 8 bytes, so twelve of them end at 60 + 96 = 156, where the total count stands.
constexpr std::size_t kShapeOffset = 60;

// Coefficients of all tables, of the shapes that the evaluation is built for (the built-in ones).
std::size_t CoefficientCount() {
  std::size_t count = 0;
  for (const EphemerisTable& table : kEphemerisTables) {
    // Three coordinates per table: one sub-interval of 200 coefficients makes 600 doubles.
    count += 3u * static_cast<std::size_t>(table.subintervalCount) *
             static_cast<std::size_t>(table.coefficientCount);
  }
  return count;
}

// Eight tables for eight bytes a step ("slicing by 8"): table[k][n] is the CRC of byte n followed
// by k zero bytes.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
constexpr CrcTables MakeCrcTables() {
  CrcTables tables{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // One shift per bit, lowest bit first; the constant is folded in whenever a 1 drops out.
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (std::size_t k = 1; k < 8; ++k) {
    for (std::size_t n = 0; n < 256; ++n) {
      // Appends one more zero byte to the entry of the table before, by the same step as the
      // bytewise loop in Crc32.
      tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFFu];
    }
  }
  return tables;
}
constexpr CrcTables kCrcTables = MakeCrcTables();

// Little-endian fields at a byte offset (the file is read on any host).
const unsigned char* BytesAt(std::string_view bytes, std::size_t offset) {
  return reinterpret_cast<const unsigned char*>(bytes.data() + offset);
}
std::uint32_t ReadUint32(std::string_view bytes, std::size_t offset) { return LoadLittle32(BytesAt(bytes, offset)); }
std::int32_t ReadInt32(std::string_view bytes, std::size_t offset) {
  return static_cast<std::int32_t>(ReadUint32(bytes, offset));
}
std::int16_t ReadInt16(std::string_view bytes, std::size_t offset) {
  return static_cast<std::int16_t>(LoadLittle16(BytesAt(bytes, offset)));
}
double ReadDouble(std::string_view bytes, std::size_t offset) { return LoadDouble(BytesAt(bytes, offset)); }

std::string YearText(int year) { return std::to_string(year); }

}  // namespace

// The usual CRC-32: start and result are both inverted, so empty input gives 0. Of the nine bytes
// "123456789" eight go through the sliced step and the last through the bytewise loop, giving
// 0xCBF43926.
std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  std::size_t i = 0;
  // The cast through unsigned char keeps bytes of 0x80 and above from being sign-extended into the
  // upper bits.
  const auto byte = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])); };
  for (; i + 8 <= bytes.size(); i += 8) {
    const std::uint32_t low = crc ^ (byte(i) | byte(i + 1) << 8 | byte(i + 2) << 16 | byte(i + 3) << 24);
    const std::uint32_t high = byte(i + 4) | byte(i + 5) << 8 | byte(i + 6) << 16 | byte(i + 7) << 24;
    // The first byte of the eight still has seven behind it, hence table 7; the last has none,
    // hence table 0. The running CRC touches only the first four bytes, being 32 bits wide.
    crc = kCrcTables[7][low & 0xFFu] ^ kCrcTables[6][(low >> 8) & 0xFFu] ^ kCrcTables[5][(low >> 16) & 0xFFu] ^
          kCrcTables[4][low >> 24] ^ kCrcTables[3][high & 0xFFu] ^ kCrcTables[2][(high >> 8) & 0xFFu] ^
          kCrcTables[1][(high >> 16) & 0xFFu] ^ kCrcTables[0][high >> 24];
  }
  for (; i < bytes.size(); ++i) crc = kCrcTables[0][(crc ^ byte(i)) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string YearFilePath(const std::string& dataDirectory, int year) {
  return dataDirectory + "/ephemeris/" + YearText(year) + ".eph";
}

std::string ParseYearFile(std::string_view bytes, int year, const std::string& name,
                          LoadedYearEphemeris& loaded) {
  const std::size_t count = CoefficientCount();
  const std::size_t fileSize = kHeaderSize + 8 * count + 4;
  if (bytes.size() < 12) {
    // An empty file, or one cut off inside the magic, still matches as a prefix and is called
    // truncated rather than foreign.
    if (bytes == kMagic.substr(0, bytes.size())) {
      return name + " is truncated: " + std::to_string(bytes.size()) + " bytes of " +
             std::to_string(fileSize);
    }
    return name + " is not a deskeph year file";
  }
  if (bytes.substr(0, kMagic.size()) != kMagic) return name + " is not a deskeph year file";
  const std::uint32_t version = ReadUint32(bytes, 8);
  // Tested before the size, because the expected size holds for this version only.
  if (version != kYearFileVersion) {
    return name + " has format version " + std::to_string(version) + "; this program reads version " +
           std::to_string(kYearFileVersion);
  }
  if (bytes.size() < fileSize) {
    return name + " is truncated: " + std::to_string(bytes.size()) + " bytes of " +
           std::to_string(fileSize);
  }
  if (bytes.size() > fileSize) {
    return name + " is too long: " + std::to_string(bytes.size()) + " bytes, a year file has " +
           std::to_string(fileSize);
  }
  // From here on the size is exact, so every fixed offset below lies inside bytes. The checksum
  // covers the header as well as the coefficients.
  const std::uint32_t stored = ReadUint32(bytes, fileSize - 4);
  if (Crc32(bytes.substr(0, fileSize - 4)) != stored) {
    return name + " is damaged: its checksum does not match its content";
  }
  const std::int32_t fileYear = ReadInt32(bytes, 12);
  if (fileYear != year) {
    return name + " holds the tables of " + std::to_string(fileYear) + ", not of " + YearText(year);
  }

  // A file that passes the checksum was written so; what follows finds a wrong writer.
  YearEphemeris value{};
  value.year = static_cast<std::int16_t>(year);
  value.span.lastDate = ReadDouble(bytes, 16);
  value.span.firstDate = ReadDouble(bytes, 24);
  value.span.midDate = ReadDouble(bytes, 32);
  value.span.halfSpan = ReadDouble(bytes, 40);
  const EphemerisSpan expected = SpanOfYear(year);
  // Exact comparison works because these dates are multiples of half a day, which a double holds
  // without rounding. A NaN compares unequal and is refused too.
  if (value.span.lastDate != expected.lastDate || value.span.firstDate != expected.firstDate ||
      value.span.midDate != expected.midDate || value.span.halfSpan != expected.halfSpan) {
    return name + ": the span is not the 400 days from December 15, " + YearText(year - 1);
  }
  value.deltaT = ReadDouble(bytes, 48);
  // Written as a negated range so that a NaN fails it.
  if (!(value.deltaT >= 0.0 && value.deltaT <= 200.0)) {
    return name + ": TDT - UT is not a value from 0 to 200 seconds";
  }
  if (ReadUint32(bytes, 56) != kEphemerisTableCount || ReadUint32(bytes, 156) != count) {
    return name + ": not the twelve tables of " + std::to_string(count) + " coefficients";
  }
  std::vector<double> coefficients(count);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(coefficients.data(), bytes.data() + kHeaderSize, 8 * count);
  } else {
    for (std::size_t i = 0; i < count; ++i) coefficients[i] = ReadDouble(bytes, kHeaderSize + 8 * i);
  }
  bool finite = true;
  // A single NaN or infinity would spread through the Chebyshev sum into the positions computed
  // from that series.
  for (double c : coefficients) finite = finite && std::isfinite(c);
  if (!finite) return name + ": a coefficient is not a finite number";
  std::size_t first = 0;
  for (int t = 0; t < kEphemerisTableCount; ++t) {
    const EphemerisTable& shape = kEphemerisTables[t];
    const std::size_t at = kShapeOffset + 8 * static_cast<std::size_t>(t);
    EphemerisTable& table = loaded.tables_[t];
    table.subintervalCount = ReadInt16(bytes, at);
    table.coefficientCount = ReadInt16(bytes, at + 2);
    table.reducedCount = ReadInt16(bytes, at + 4);
    if (table.subintervalCount != shape.subintervalCount ||
        table.coefficientCount != shape.coefficientCount || table.reducedCount != shape.reducedCount) {
      return name + ": table " + std::to_string(t) + " is not of " +
             std::to_string(shape.subintervalCount) + " x " + std::to_string(shape.coefficientCount) +
             " coefficients, " + std::to_string(shape.reducedCount) + " reduced";
    }
    // The tables lie end to end in table order, and first is the running offset. With 600
    // coefficients in table 0, table 1 starts at 600.
    table.coefficients = coefficients.data() + first;
    first += 3u * static_cast<std::size_t>(table.subintervalCount) *
             static_cast<std::size_t>(table.coefficientCount);
  }
  // The vector's storage does not move with it, so the table pointers stay valid.
  loaded.coefficients_ = std::move(coefficients);
  value.tables = loaded.tables_;
  // Set last, after every check has passed. The coefficients belong to loaded, so this value and
  // its copies are good only while loaded lives.
  loaded.value_ = value;
  return "";
}

YearLoadResult ReadYearFile(const std::string& path, int year) {
  YearLoadResult result;
  // Not blocking, and only a regular file: a FIFO or a device must not hold the start.
  struct stat info {};
  const int descriptor = platform::OpenRegularFileForReading(path, &info);
  if (descriptor == platform::kCannotOpen) {
    result.error = "cannot read the tables of " + YearText(year) + ", " + path + ": " + std::strerror(errno);
    return result;
  }
  if (descriptor == platform::kNotRegularFile) {
    result.error = path + " is not a regular file";
    return result;
  }
  // One byte more than a year file holds shows a file that is too long without reading all of it.
  const std::size_t limit = kHeaderSize + 8 * CoefficientCount() + 4 + 1;
  std::string bytes(limit, '\0');
  std::size_t size = 0;
  // read may return fewer bytes than asked for, so the loop goes on until the end of the file or a
  // full buffer.
  while (size < limit) {
    const ssize_t got = read(descriptor, bytes.data() + size, limit - size);
    // A signal interrupted the call before it read anything; try again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // The message is built before close, which may change errno.
      result.error = "cannot read " + path + ": " + std::strerror(errno);
      close(descriptor);
      return result;
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  close(descriptor);
  bytes.resize(size);
  // A file of another format version may well be longer: the parse names its version.
  if (size == limit && bytes.starts_with(kMagic) && ReadUint32(bytes, 8) == kYearFileVersion) {
    // Only the first bytes of a long file were read; its length is that of the file.
    result.error = path + " is too long: " + std::to_string(info.st_size) + " bytes, a year file has " +
                   std::to_string(limit - 1);
    return result;
  }
  // On the heap, so that handing over the pointer leaves the object, and the addresses its value
  // refers to, where they are.
  auto loaded = std::make_unique<LoadedYearEphemeris>();
  result.error = ParseYearFile(bytes, year, path, *loaded);
  if (result.error.empty()) result.loaded = std::move(loaded);
  return result;
}

YearLoadResult LoadYearEphemeris(int year, const std::string& dataDirectory) {
  // Refused before a path is formed; the bounds also keep the year within the 16 bits that
  // ParseYearFile stores.
  if (year < kFirstYear || year > kLastYear) {
    YearLoadResult result;
    result.error = "no tables for the year " + YearText(year) + ": the years are " +
                   YearText(kFirstYear) + " to " + YearText(kLastYear);
    return result;
  }
  return ReadYearFile(YearFilePath(dataDirectory, year), year);
}

}  // namespace deskeph::ephemeris
