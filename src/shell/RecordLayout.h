// Record layouts: the edit-item notation in which every screen, table row and file line of the
// program is written, e.g. "(1X,F13.5,I6,1X,A,I3,A,1X,A,1X,A,F12.7)", and in which the defaults
// file is read. A layout is parsed once; applying it to a list of values gives finished records.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace deskeph::shell {

// One value of a statement: integers for I items, reals for F items, texts for A items.
using LayoutValue = std::variant<std::int64_t, double, std::string_view>;

// The records a statement produced: records[0] to records[count - 1]. `advance` is false when
// the layout held a backslash: the last record is then left open, with the cursor after its last
// character. An output can be written into again and again; it keeps its buffers.
struct LayoutOutput {
  std::vector<std::string> records;
  std::size_t count = 0;
  bool advance = true;
  std::string field;  // scratch text of the field being edited

  std::span<const std::string> Records() const { return {records.data(), count}; }
};

// Targets of a read: a real, a 16-bit integer or a text variable of fixed length.
using LayoutTarget = std::variant<double*, std::int16_t*, std::string*>;

class RecordLayout {
 public:
  // Parses a layout text. Blanks outside literals are ignored and empty items are skipped, so
  // layouts built at run time by filling numbers into a template parse as written. A malformed
  // layout (a programming error) parses as far as it is well formed.
  explicit RecordLayout(std::string_view text);

  // Applies the layout to the values: literals, positioning, SP/SS and / act at once, each data
  // item takes the next value, ':' stops when no value is left, and when values remain at the
  // end the record is ended and processing resumes at the reversion point.
  LayoutOutput Write(std::span<const LayoutValue> values) const;
  // The same into an output whose buffers are reused (no allocation once they have grown).
  void WriteInto(std::span<const LayoutValue> values, LayoutOutput& output) const;
  LayoutOutput Write(std::initializer_list<LayoutValue> values) const {
    return Write(std::span<const LayoutValue>(values.begin(), values.size()));
  }

  // Reads the targets from the lines with the input editing rules; '/' moves to the next line.
  // Returns false when the lines end before every target is read or a field is not a number;
  // targets already read may have been changed (callers read into temporaries).
  bool Read(std::span<const std::string> lines, std::span<const LayoutTarget> targets) const;

  // Writes into a work record of fixed length: the first record's characters, blank-filled.
  std::string WriteWorkRecord(std::span<const LayoutValue> values, std::size_t length) const;
  // The same into the first `length` characters of work (blank-filled); output is scratch space.
  void WriteWorkRecord(std::span<const LayoutValue> values, LayoutOutput& output, char* work, std::size_t length) const;

 private:
  enum class Kind : std::uint8_t {
    kLiteral, kSkip, kTab, kTabLeft, kTabRight, kText, kInteger, kReal,
    kSignPlus, kSignSuppress, kSlash, kColon, kBackslash, kGroup,
  };
  struct Item {
    Kind kind = Kind::kLiteral;
    int repeat = 1;
    int width = 0;     // field width (0: A without width), or the n of nX/Tn/TLn/TRn
    int digits = -1;   // d of Fw.d, m of Iw.m (-1: not given)
    std::string literal;
    std::vector<Item> group;  // items of a group
  };

  static std::vector<Item> ParseItems(std::string_view text, std::size_t& pos, bool& ok);

  std::vector<Item> items_;
  std::size_t reversion_ = 0;  // index of the last top-level group, or 0
  bool hasBackslash_ = false;
};

// Field editing on output, appended to a text, or returned, for callers that format single
// fields. Fw.d of value, Iw.m, Aw (width 0: the whole text).
void AppendReal(std::string& out, double value, int width, int decimals, bool plusSign);
void AppendInteger(std::string& out, std::int64_t value, int width, int minDigits, bool plusSign);
void AppendText(std::string& out, std::string_view value, int width);
std::string EditReal(double value, int width, int decimals, bool plusSign);
std::string EditInteger(std::int64_t value, int width, int minDigits, bool plusSign);

// Field editing on input: the w characters of a field. Blanks are ignored; all blank reads 0.
bool ReadRealField(std::string_view field, int decimals, double& value);
bool ReadIntegerField(std::string_view field, std::int64_t& value);

}  // namespace deskeph::shell
