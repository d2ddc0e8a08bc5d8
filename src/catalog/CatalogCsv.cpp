/*
 * Converts star catalogs between CSV text and a binary file of fixed-length records.
 * ParseCatalogCsv cuts text into lines, lines into fields and fields into a checked CatalogStar,
 * and gives up at the first bad line; FormatCatalogCsv goes the other way. WriteCatalogFile
 * encodes a header and the stars in memory, writes a temporary file and renames it over the
 * target; ReadCatalogFile decodes such a file. CheckCatalogOutput belongs before WriteCatalogFile,
 * because the input file and targets that are not regular files are refused there. Functions that
 * return std::int16_t give 0, or 1 with error set.
 */
#include "catalog/CatalogCsv.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace deskeph::catalog {

namespace {

// The message in StarFromFields spells this 10 out as text, so the two have to change together.
constexpr int kFieldCount = 10;

// Indexed by the 0-based positions that StarFromFields passes, so the order must be that of the
// columns. Messages about numbers show the position plus one: index 3 appears as field 4 (ra).
constexpr std::array<std::string_view, kFieldCount> kFieldNames = {
    "name1", "name2", "name3", "ra", "dec", "pmRa", "pmDec", "parallax", "radialVelocity",
    "magnitude"};

// The text is held as meant, not as typed: enclosing quotes are gone, doubled quotes are single,
// and blanks around the field are dropped.
struct CsvField {
  std::string text;
  bool quoted = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits one line into fields. Result true, or false with problem set.
bool SplitCsvLine(std::string_view line, std::vector<CsvField>& fields, std::string& problem) {
  fields.clear();
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (true) {
    // Each pass reads one field and the comma after it. The line A, "B ""x""" , gives three
    // fields: A, then B "x", then an empty one, because a comma at the end of the line starts
    // another pass that finds no characters.
    CsvField field;
    while (i < n && IsBlank(line[i])) ++i;
    if (i < n && line[i] == '"') {
      field.quoted = true;
      ++i;
      while (true) {
        if (i >= n) {
          problem = "a quoted field has no closing quote";
          return false;
        }
        if (line[i] == '"') {
          // Two quotes in a row stand for one quote character in the text; a quote followed by
          // anything else closes the field.
          if (i + 1 < n && line[i + 1] == '"') {
            field.text += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field.text += line[i++];
      }
      while (i < n && IsBlank(line[i])) ++i;
      // Only blanks may stand between the closing quote and the comma or the end of the line.
      if (i < n && line[i] != ',') {
        problem = "text follows the closing quote of field " + std::to_string(fields.size() + 1);
        return false;
      }
    } else {
      const std::size_t start = i;
      while (i < n && line[i] != ',') {
        if (line[i] == '"') {
          problem = "a quote inside unquoted field " + std::to_string(fields.size() + 1);
          return false;
        }
        ++i;
      }
      // Leading blanks were skipped before the field began, so trimming the end here leaves blanks
      // significant only inside quotes.
      std::size_t end = i;
      while (end > start && IsBlank(line[end - 1])) --end;
      field.text.assign(line.substr(start, end - start));
    }
    fields.push_back(std::move(field));
    if (i < n && line[i] == ',') {
      ++i;
      continue;
    }
    return true;
  }
}

// The failures are kept apart so that TakeNumber can word each one, while IsNumber still counts
// the last two as numbers.
enum class NumberStatus { kOk, kNotNumber, kOutOfRange, kNotFinite };

// Reads a whole text as a number of type T (double or float), correctly rounded.
template <typename T>
NumberStatus ParseNumber(std::string_view text, T& value) {
  // from_chars takes no leading plus sign; a user writing +41.27 means 41.27.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  // A lone plus sign was not removed above, so it gets past this test and is refused by
  // from_chars.
  if (text.empty()) return NumberStatus::kNotNumber;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const std::from_chars_result r = std::from_chars(first, last, value);
  // from_chars stops at the first character that does not fit, so the end pointer decides whether
  // the whole text was used: 1e999 is out of range, but 1e999x is not a number, and neither is
  // 12abc.
  if (r.ec == std::errc::result_out_of_range && r.ptr == last) return NumberStatus::kOutOfRange;
  if (r.ec != std::errc() || r.ptr != last) return NumberStatus::kNotNumber;
  // from_chars also accepts inf and nan. Refusing them here means the later range checks compare
  // finite values only.
  if (!std::isfinite(value)) return NumberStatus::kNotFinite;
  return NumberStatus::kOk;
}

// Values too large or not finite count as numbers here, so that a first line of data holding 1e999
// is reported as an error and not passed over as column names.
bool IsNumber(std::string_view text) {
  double value = 0.0;
  const NumberStatus s = ParseNumber(text, value);
  return s == NumberStatus::kOk || s == NumberStatus::kOutOfRange ||
         s == NumberStatus::kNotFinite;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Fills a name from a field. Result true, or false with problem set.
bool TakeName(const CsvField& field, int index, Name8& name, std::string& problem) {
  const std::string_view label = kFieldNames[static_cast<std::size_t>(index)];
  // The size is counted in bytes. An empty field passes and gives a blank name.
  if (field.text.size() > name.size()) {
    problem = std::string(label) + " " + Quoted(field.text) + " has " +
              std::to_string(field.text.size()) + " characters, at most 8 are allowed";
    return false;
  }
  for (char c : field.text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      problem = std::string(label) + " contains a control character";
      return false;
    }
    // A name is typed at the object prompts: only what every keyboard and terminal sends as
    // itself can match it there.
    if (u > 0x7F) {
      problem = std::string(label) + " " + Quoted(field.text) + " contains a character other than printable ASCII";
      return false;
    }
  }
  name = MakeName8(field.text);
  return true;
}

// Fills a number from field index (0-based). Result true, or false with problem set.
template <typename T>
bool TakeNumber(const CsvField& field, int index, T& value, std::string& problem) {
  const std::string prefix = "field " + std::to_string(index + 1) + " (" +
                             std::string(kFieldNames[static_cast<std::size_t>(index)]) + "): ";
  switch (ParseNumber(field.text, value)) {
    case NumberStatus::kOk:
      return true;
    case NumberStatus::kNotNumber:
      problem = prefix + (field.text.empty() ? std::string("no number given")
                                             : Quoted(field.text) + " is not a number");
      return false;
    // T is double for ra, dec and the proper motions and float for the last three fields, so the
    // same text can pass in one column and fail in another: 1e39 fits a 64-bit real but not a
    // 32-bit one.
    case NumberStatus::kOutOfRange:
      problem = prefix + Quoted(field.text) +
                (sizeof(T) == sizeof(float) ? " is out of range for a 32-bit real"
                                            : " is out of range for a 64-bit real");
      return false;
    case NumberStatus::kNotFinite:
      problem = prefix + Quoted(field.text) + " is not a finite number";
      return false;
  }
  return false;
}

// Checks that a value read from field index lies in its range. Result true, or false with
// problem set to the field, the text as given and the range.
bool InRange(const CsvField& field, int index, bool inside, std::string_view range, std::string& problem) {
  // The caller has already tested the value; this step only words the failure, quoting the text as
  // typed and not the rounded number.
  if (inside) return true;
  problem = "field " + std::to_string(index + 1) + " (" + std::string(kFieldNames[static_cast<std::size_t>(index)]) +
            "): " + Quoted(field.text) + " is outside " + std::string(range);
  return false;
}

// What a star can have, with room to spare: Barnard's star moves 1030"/century, Proxima Centauri
// has a parallax of 0.77" (10" would be 0.1 parsec), the fastest stars known run at under
// 2000 km/s. A value beyond these is
// a slip of the keyboard or a column out of place, and would give wild places.
constexpr double kMostProperMotion = 2000.0;  // arcseconds per century, on the sky
// Near a pole cos dec approaches zero, so the limit on motion across the sky would let almost any
// pmRa through; this second limit caps it there.
constexpr double kMostPmRa = 100000.0;        // seconds of time per century, near the poles
constexpr float kMostParallax = 10.0f;        // arcseconds: 0.1 parsec
constexpr float kMostRadialVelocity = 3000.0f;  // km/s
constexpr double kRadiansPerDegree = 0.017453292519943295;

// The chain of && stops at the first failure, so problem describes the leftmost bad field and star
// may be partly filled. Each range test relies on its number having been read just before, and the
// pmRa test also on dec, which must stay ahead of it. For example, a pmRa of 200 seconds is 200 *
// 15 = 3000 arcseconds at dec 0 and is refused, but 1500 at dec 60 and is accepted.
bool StarFromFields(const std::vector<CsvField>& f, CatalogStar& star, std::string& problem) {
  if (f.size() != kFieldCount) {
    problem = std::to_string(f.size()) + " fields, 10 expected (" +
              std::string(kCatalogCsvColumns) + ")";
    return false;
  }
  return TakeName(f[0], 0, star.name1, problem) && TakeName(f[1], 1, star.name2, problem) &&
         TakeName(f[2], 2, star.name3, problem) && TakeNumber(f[3], 3, star.ra, problem) &&
         InRange(f[3], 3, star.ra >= 0.0 && star.ra < 24.0, "0 <= ra < 24 (hours)", problem) &&
         TakeNumber(f[4], 4, star.dec, problem) &&
         InRange(f[4], 4, star.dec >= -90.0 && star.dec <= 90.0, "-90 <= dec <= +90 (degrees)", problem) &&
         TakeNumber(f[5], 5, star.pmRa, problem) &&
         InRange(f[5], 5,
                 std::fabs(star.pmRa) <= kMostPmRa &&
                     std::fabs(star.pmRa) * 15.0 * std::cos(star.dec * kRadiansPerDegree) <= kMostProperMotion,
                 "|15 pmRa cos dec| <= 2000 (arcseconds per century) and |pmRa| <= 100000 (seconds of time)",
                 problem) &&
         TakeNumber(f[6], 6, star.pmDec, problem) &&
         InRange(f[6], 6, std::fabs(star.pmDec) <= kMostProperMotion, "-2000 <= pmDec <= +2000 (arcseconds per century)",
                 problem) &&
         TakeNumber(f[7], 7, star.parallax, problem) &&
         InRange(f[7], 7, star.parallax >= 0.0f, "parallax >= 0 (arcseconds; 0 if unknown)", problem) &&
         InRange(f[7], 7, star.parallax <= kMostParallax, "parallax <= 10 (arcseconds; the nearest star has 0.77)",
                 problem) &&
         TakeNumber(f[8], 8, star.radialVelocity, problem) &&
         InRange(f[8], 8, std::fabs(star.radialVelocity) <= kMostRadialVelocity,
                 "-3000 <= radialVelocity <= +3000 (km/s)", problem) &&
         TakeNumber(f[9], 9, star.magnitude, problem);
}

// A first line is taken as column names when nothing from its fourth field on is a number.
bool IsColumnNameLine(const std::vector<CsvField>& fields) {
  // A line this short goes on to StarFromFields, which reports the number of fields.
  if (fields.size() < 4) return false;
  for (std::size_t i = 3; i < fields.size(); ++i) {
    if (IsNumber(fields[i].text)) return false;
  }
  return true;
}

bool IsBlankLine(std::string_view line) {
  for (char c : line) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

// Writes a name so that SplitCsvLine reads it back: padding at the end is dropped, and quotes are
// put around text with a comma, a quote or a leading blank, which would otherwise split the field,
// be refused or be trimmed. A"B is written as "A""B".
void AppendName(const Name8& name, std::string& out) {
  std::string_view text = View(name);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool quote = !text.empty() && IsBlank(text.front());
  for (char c : text) {
    if (c == ',' || c == '"' || c == '\n' || c == '\r') quote = true;
  }
  if (!quote) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Without a precision, to_chars writes the shortest text that reads back as the same value of type
// T. The type therefore matters: a float 0.1 gives 0.1, but widened to double it would give
// 0.10000000149011612. Such text is far shorter than the buffer, so r.ec is not tested.
template <typename T>
void AppendNumber(T value, std::string& out) {
  std::array<char, 64> buffer{};
  const std::to_chars_result r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), r.ptr);
}

std::string SystemError(int code) { return std::strerror(code); }

// The file a write to path lands in: path itself, or the end of the chain of symbolic links it
// starts (a link whose target does not exist yet names that target).
std::string FollowLinks(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path current(path);
  // The limit ends a loop of links. The path is then still a link, which CheckReplacedFile refuses
  // as not a regular file.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(current, ec);
    if (ec || !fs::is_symlink(status)) break;
    const fs::path link = fs::read_symlink(current, ec);
    if (ec) break;
    // A relative link counts from the directory that holds the link, not from the working
    // directory: /data/cat pointing to old/stars leads to /data/old/stars.
    current = link.is_absolute() ? link : current.parent_path() / link;
  }
  return current.string();
}

// Checks the file that will be replaced: none yet, or a regular file. Result 0, or 1 with error set.
std::int16_t CheckReplacedFile(const std::string& target, const std::string& named, std::string& error) {
  // lstat looks at the target itself without following a link; named is the path as the user gave
  // it and serves only the messages.
  struct stat status {};
  if (lstat(target.c_str(), &status) != 0) {
    if (errno == ENOENT) return 0;
    error = "cannot write " + named + ": " + SystemError(errno);
    return 1;
  }
  if (!S_ISREG(status.st_mode)) {
    error = "cannot write " + named + ": it exists and is not a regular file";
    return 1;
  }
  return 0;
}

}  // namespace

// Replaces the contents of stars with the objects of the text, or leaves stars empty on failure.
// Lines are cut before quotes are looked at, so a quoted field cannot run over a line end; it is
// reported as having no closing quote.
std::int16_t ParseCatalogCsv(std::string_view text, std::string_view sourceName,
                             std::vector<CatalogStar>& stars, std::string& error) {
  stars.clear();
  error.clear();
  const std::string where(sourceName);
  std::vector<CsvField> fields;
  std::string problem;
  bool firstLine = true;
  int lineNumber = 0;
  std::size_t pos = 0;
  // The byte-order mark a spreadsheet writes before UTF-8 text.
  if (text.starts_with("\xEF\xBB\xBF")) pos = 3;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // The last line may lack its newline; pos then ends up past the text and the loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank lines are skipped, so the number in a message is the one an editor
    // shows.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (IsBlankLine(line)) continue;
    if (!SplitCsvLine(line, fields, problem)) {
      error = where + ":" + std::to_string(lineNumber) + ": " + problem;
      stars.clear();
      return 1;
    }
    if (firstLine) {
      // Cleared at the first line that is not blank, so column names may follow blank lines but
      // are looked for only once.
      firstLine = false;
      if (IsColumnNameLine(fields)) continue;
    }
    CatalogStar star;
    if (!StarFromFields(fields, star, problem)) {
      error = where + ":" + std::to_string(lineNumber) + ": " + problem;
      stars.clear();
      return 1;
    }
    // Tested before the star is added, so a file with exactly kMaxCatalogRecords objects still
    // passes.
    if (stars.size() >= static_cast<std::size_t>(kMaxCatalogRecords)) {
      error = where + ":" + std::to_string(lineNumber) + ": more than " +
              std::to_string(kMaxCatalogRecords) + " objects, the most a catalog file can hold";
      stars.clear();
      return 1;
    }
    stars.push_back(star);
  }
  // Reached with no stars when the text is empty, blank or holds column names alone.
  if (stars.empty()) {
    error = where + ": " + (text.empty() ? "empty file, no objects" : "no objects in the file");
    return 1;
  }
  return 0;
}

std::string FormatCatalogCsvLine(const CatalogStar& star) {
  std::string out;
  AppendName(star.name1, out);
  out += ',';
  AppendName(star.name2, out);
  out += ',';
  AppendName(star.name3, out);
  // The doubles and floats go through separate loops so that AppendNumber is instantiated for the
  // width each value is stored in.
  for (double v : {star.ra, star.dec, star.pmRa, star.pmDec}) {
    out += ',';
    AppendNumber(v, out);
  }
  for (float v : {star.parallax, star.radialVelocity, star.magnitude}) {
    out += ',';
    AppendNumber(v, out);
  }
  return out;
}

// An empty list gives the line of column names alone.
std::string FormatCatalogCsv(const std::vector<CatalogStar>& stars) {
  std::string out(kCatalogCsvColumns);
  out += '\n';
  for (const CatalogStar& star : stars) {
    out += FormatCatalogCsvLine(star);
    out += '\n';
  }
  return out;
}

// Unlike a star name, the identification may hold bytes above 0x7F. An empty one counts as blank,
// since the loop then finds nothing to clear allBlank.
std::int16_t CheckCatalogId(std::string_view catalogId, std::string& error) {
  if (catalogId.size() > static_cast<std::size_t>(kCatalogIdChars)) {
    error = "catalog identification has " + std::to_string(catalogId.size()) +
            " characters, at most 60 are allowed";
    return 1;
  }
  bool allBlank = true;
  for (char c : catalogId) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      error = "catalog identification contains a control character";
      return 1;
    }
    if (c != ' ') allBlank = false;
  }
  if (allBlank) {
    error = "catalog identification is blank";
    return 1;
  }
  return 0;
}

// Everything is checked and encoded before the disk is touched, and the target changes only
// through the final rename. A failure before that leaves an existing file as it was, and the
// temporary file is removed.
std::int16_t WriteCatalogFile(const std::string& path, std::string_view catalogId,
                              const std::vector<CatalogStar>& stars, std::string& error) {
  if (CheckCatalogId(catalogId, error) != 0) return 1;
  if (stars.empty() || stars.size() > static_cast<std::size_t>(kMaxCatalogRecords)) {
    error = "a catalog file holds 1 to 32767 objects, not " + std::to_string(stars.size());
    return 1;
  }
  const std::size_t recordBytes = static_cast<std::size_t>(kCatalogRecordBytes);
  // Record 0 is the header, so star i lies at record i + 1. With records of 68 bytes, two stars
  // take 204 bytes and the second begins at byte 136.
  std::vector<unsigned char> bytes((stars.size() + 1) * recordBytes);
  EncodeCatalogHeader(MakeCatalogHeader(static_cast<int>(stars.size()), catalogId), bytes.data());
  for (std::size_t i = 0; i < stars.size(); ++i) {
    EncodeCatalogRecord(stars[i], bytes.data() + (i + 1) * recordBytes);
  }

  // Through a symbolic link the file it names is replaced, the link staying as it is; an
  // existing file keeps its permissions.
  const std::string targetName = FollowLinks(path);
  struct stat replaced {};
  // If lstat fails there is nothing to replace; mode is then taken from the zeroed structure and
  // not used.
  const bool replacing = lstat(targetName.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
  const mode_t mode = replaced.st_mode & 07777;

  // A temporary in the target's directory, so that the final rename cannot cross file systems.
  namespace fs = std::filesystem;
  const fs::path target(targetName);
  std::random_device entropy;
  std::string tempName;
  std::FILE* file = nullptr;
  for (int attempt = 0; attempt < 20 && file == nullptr; ++attempt) {
    tempName = targetName + ".tmp" + std::to_string(entropy() % 1000000u);
    // The x makes fopen fail if the name already exists, so another file is not overwritten. Only
    // that case is worth another random name; any other error ends the attempts.
    file = std::fopen(tempName.c_str(), "wbx");
    if (file == nullptr && errno != EEXIST) break;
  }
  if (file == nullptr) {
    error = "cannot create " + tempName + ": " + SystemError(errno);
    return 1;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Saved at once because fchmod and fclose below may change errno before the message is made.
  int writeErrno = errno;
  // The permissions are set before the rename, so the file does not appear under its final name
  // with different ones.
  if (written && replacing && fchmod(fileno(file), mode) != 0) {
    written = false;
    writeErrno = errno;
  }
  // The stream is buffered, so a full disk may show only when fclose writes out the rest; its
  // result counts as much as that of fwrite.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = "cannot write " + tempName + ": " + SystemError(written ? errno : writeErrno);
    std::error_code ignored;
    fs::remove(tempName, ignored);
    return 1;
  }
  std::error_code ec;
  // Within one file system the rename replaces the target in a single step: another process
  // opening that name gets either the old file or the complete new one.
  fs::rename(tempName, target, ec);
  if (ec) {
    error = "cannot rename " + tempName + " to " + path + ": " + ec.message();
    std::error_code ignored;
    fs::remove(tempName, ignored);
    return 1;
  }
  return 0;
}

std::int16_t CheckCatalogOutput(const std::string& inputPath, const std::string& outputPath,
                                std::string& error) {
  struct stat input {};
  struct stat output {};
  // Device and inode numbers identify the file itself, so other spellings of the path, hard links
  // and symbolic links are recognised too. If either file does not exist they cannot be the same,
  // and the check goes on to the target.
  if (stat(inputPath.c_str(), &input) == 0 && stat(outputPath.c_str(), &output) == 0 &&
      input.st_dev == output.st_dev && input.st_ino == output.st_ino) {
    error = "cannot write " + outputPath + ": it is the input file " + inputPath;
    return 1;
  }
  return CheckReplacedFile(FollowLinks(outputPath), outputPath, error);
}

std::int16_t ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open " + path + ": " + SystemError(errno);
    return 1;
  }
  std::array<char, 65536> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) text.append(buffer.data(), n);
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart, and
  // it must be asked before the stream is closed. Text already read is dropped on an error.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    error = "cannot read " + path;
    text.clear();
    return 1;
  }
  return 0;
}

// stars is filled only after all the checks have passed and is empty on failure, whereas header
// may already hold the decoded record when a later check fails.
std::int16_t ReadCatalogFile(const std::string& path, CatalogHeader& header,
                             std::vector<CatalogStar>& stars, std::string& error) {
  stars.clear();
  std::string bytes;
  if (ReadWholeFile(path, bytes, error) != 0) return 1;
  const std::size_t recordBytes = static_cast<std::size_t>(kCatalogRecordBytes);
  if (bytes.size() < recordBytes) {
    error = path + ": " + std::to_string(bytes.size()) +
            " bytes, too short for a header record of 68 bytes";
    return 1;
  }
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  header = DecodeCatalogHeader(data);
  const int count = CatalogHeaderCount(header);
  if (count < 1) {
    error = path + ": bad header record: record count " +
            Quoted(std::string_view(header.recordCountText.data(), header.recordCountText.size()));
    return 1;
  }
  if (!CatalogIdPresent(header)) {
    error = path + ": bad header record: blank catalog identification";
    return 1;
  }
  // The size check above guarantees at least one whole record, so the subtraction cannot wrap
  // below zero. An incomplete record at the end is not counted: 200 bytes hold two whole records
  // of 68, the header and one star.
  const std::size_t available = bytes.size() / recordBytes - 1;
  if (static_cast<std::size_t>(count) > available) {
    error = path + ": header gives " + std::to_string(count) + " records, the file holds " +
            std::to_string(available);
    return 1;
  }
  stars.reserve(static_cast<std::size_t>(count));
  // Starts at 1 to step over the header. Records beyond the count in the header are ignored.
  for (std::size_t i = 1; i <= static_cast<std::size_t>(count); ++i) {
    stars.push_back(DecodeCatalogRecord(data + i * recordBytes));
  }
  return 0;
}

}  // namespace deskeph::catalog
