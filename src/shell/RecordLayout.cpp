/*
 * Turns a layout text into a tree of items, then walks that tree either to edit values into
 * records or to read variables back from lines of text. On output a Writer holds the state of one
 * statement: the next value, the column, the sign mode and the open record; the Append functions
 * edit the single fields. Read keeps its own line and column and hands each numeric field to
 * ReadIntegerField or ReadRealField. A number that does not fit its field is written as asterisks,
 * while a bad field on input makes the read fail. Applying a layout does not change it, so one
 * parsed layout serves many statements.
 */
#include "shell/RecordLayout.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace deskeph::shell {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips blanks (ignored anywhere outside literals) and returns the next character or 0.
char Peek(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  // The character is left unread: pos stops on it, and the caller steps over it once it is
  // accepted.
  return pos < text.size() ? text[pos] : '\0';
}

// Reads an unsigned number (blanks between digits are ignored, as everywhere in a layout).
int ReadNumber(std::string_view text, std::size_t& pos, int missing) {
  // The caller chooses what an absent number means, so that it can be told from a written 0 where
  // that matters.
  if (!IsDigit(Peek(text, pos))) return missing;
  int value = 0;
  while (IsDigit(Peek(text, pos))) {
    // Further digits are consumed but dropped once the value has six, which keeps the int from
    // overflowing: "1234567" reads as 123456.
    if (value < 100000) value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  return value;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Writes the decimal digits of value so that they end just before `end`; returns the first.
char* WriteDigits(std::uint64_t value, char* end) {
  // The text of each number from 00 to 99 starts at twice that number, so one division yields two
  // digits. For 1234 the loop writes "34" and leaves 12, which the last step writes as "12".
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  while (value >= 100) {
    const auto pair = static_cast<std::size_t>(value % 100) * 2;
    value /= 100;
    *--end = kPairs[pair + 1];
    *--end = kPairs[pair];
  }
  // What is left is 0 to 99. A single digit goes out alone, without the leading zero its table
  // entry has; a value of 0 gives "0".
  if (value >= 10) {
    const auto pair = static_cast<std::size_t>(value) * 2;
    *--end = kPairs[pair + 1];
    *--end = kPairs[pair];
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

// True when |value| x 10^decimals lies exactly halfway between two integers.
bool IsExactHalf(double magnitude, int decimals) {
  // Zero has no set bit to look for, and it is not a half.
  if (magnitude == 0.0) return false;
  int exponent = 0;
  const double mantissa = std::frexp(magnitude, &exponent);
  const auto integerMantissa = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
  // The power of two of the lowest set bit in magnitude. Multiplying by 10^decimals raises it by
  // decimals, since the factors of five are odd, and a half needs it to end at -1. For 0.125 with
  // 2 decimals: exponent -2 and 52 trailing zeros give 52 - 2 - 53 = -3, which equals -(2 + 1), so
  // 12.5 is a tie.
  const int lowestBit = std::countr_zero(integerMantissa) + exponent - 53;
  return lowestBit == -(decimals + 1);
}

}  // namespace

// Appends exactly width characters, or nothing for a width of 0 or less. The digits are first
// built without sign or padding, by one of three roundings that all send ties away from zero; only
// then is the length known and checked against the field.
void AppendReal(std::string& out, double value, int width, int decimals, bool plusSign) {
  if (width <= 0) return;
  const auto w = static_cast<std::size_t>(width);
  // Powers of ten: a value of 10^w or more cannot fit in w columns. Wider fields take any finite
  // value to the length check below (at most 309 integer digits and 40 decimals).
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double limit = width < 23 ? kPowers[width] : std::numeric_limits<double>::infinity();
  if (!std::isfinite(value) || decimals < 0 || decimals > 40 || std::fabs(value) >= limit) {
    out.append(w, '*');
    return;
  }
  const double magnitude = std::fabs(value);
  // Room for the longest expansion: 309 integer digits, the point and the 41 decimals of the tie
  // branch, plus one more digit from a carry.
  char digits[448];
  char* end = digits;
  // Fast path: the scaled value is far from a half, so rounding it in binary gives the digits
  // of the exact decimal expansion. Near a half, the exact expansion decides (below).
  const double scaled = decimals <= 12 ? magnitude * kPowers[decimals] : 1e300;
  const double below = std::floor(scaled);
  // Below 1e13 the product is off by less than 0.001, so a fraction more than 0.01 away from a
  // half falls on the same side as the exact one. The 1e300 used for more than 12 decimals fails
  // this test and leads to the exact branches.
  if (scaled < 1e13 && std::fabs(scaled - below - 0.5) > 0.01) {
    // 2.346 with 2 decimals scales to about 234.6, which becomes 235 and is later split into
    // "2.35".
    const auto units = static_cast<std::uint64_t>(scaled - below > 0.5 ? below + 1.0 : below);
    // The digits of units with a point before the last `decimals` of them.
    char number[24];
    char* const numberEnd = number + sizeof number;
    char* first = WriteDigits(units, numberEnd);
    while (numberEnd - first < decimals + 1) *--first = '0';
    // The zeros put in front guarantee at least one integer digit here: 5 units with 2 decimals
    // are "005", split into "0" and "05".
    const std::size_t integerDigits = static_cast<std::size_t>(numberEnd - first - decimals);
    std::memcpy(end, first, integerDigits);
    end += integerDigits;
    *end++ = '.';
    std::memcpy(end, first + integerDigits, static_cast<std::size_t>(decimals));
    end += decimals;
  } else if (IsExactHalf(magnitude, decimals)) {
    // Correct rounding of the binary value is half-away-from-zero except at exact ties, which
    // the library rounds to even; those are rounded away by hand.
    end = std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed, decimals + 1).ptr;
    --end;  // the tie digit 5
    // With no decimals the point goes too, so that the carry starts on an integer digit: "2.5"
    // becomes "2." and then "2", which is raised to "3".
    if (end[-1] == '.') --end;
    // Add one unit in the last place.
    char* p = end;
    // Walks left from the last digit, turning nines into zeros until a digit can take the one.
    // 0.125 with 2 decimals is cut to "0.12" and becomes "0.13".
    while (p != digits) {
      --p;
      if (*p == '.') continue;
      if (*p != '9') {
        ++*p;
        break;
      }
      *p = '0';
      // The carry ran out of the first digit, so the text grows by a leading 1: 9.5 without
      // decimals goes from "9" to "0" to "10".
      if (p == digits) {
        std::memmove(digits + 1, digits, static_cast<std::size_t>(end - digits));
        digits[0] = '1';
        ++end;
        break;
      }
    }
  } else {
    // Not a tie, so the library's correct rounding to the nearest decimal is already the one
    // wanted.
    end = std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed, decimals).ptr;
  }
  std::string_view text(digits, static_cast<std::size_t>(end - digits));
  // Without decimals the fast path leaves a point at the end and to_chars writes none. Both work
  // here, because a failed find makes substr take the whole text.
  std::string_view integerPart = text.substr(0, text.find('.'));
  const std::string_view fraction = decimals > 0 ? text.substr(integerPart.size() + 1) : std::string_view();
  // A zero before the point is dropped when decimals follow, so 0.05 is edited as ".05". Without
  // decimals it stays, or the field would hold no digit.
  if (integerPart == "0") integerPart = decimals == 0 ? "0" : "";
  // The sign follows the value before rounding: -0.001 with 2 decimals gives "-.00". Negative zero
  // does not compare below 0.0 and gets no minus.
  const bool sign = value < 0.0 || plusSign;
  // The point counts even without decimals: 3 in a field of 4 with 0 decimals is "  3.".
  const std::size_t length = (sign ? 1 : 0) + integerPart.size() + 1 + fraction.size();
  // The check has to come after rounding, which can add a digit: 9.99 in a field of 3 with 1
  // decimal becomes "10.0" and is written as "***".
  if (length > w) {
    out.append(w, '*');
    return;
  }
  char field[512];
  char* p = field;
  // For a wider field the blanks go straight to out, so the buffer has to hold only the number
  // itself, which is shorter than 512 characters.
  if (w <= sizeof field) {
    std::memset(p, ' ', w - length);
    p += w - length;
  } else {
    out.append(w - length, ' ');
  }
  if (sign) *p++ = value < 0.0 ? '-' : '+';
  for (const char c : integerPart) *p++ = c;
  *p++ = '.';
  for (const char c : fraction) *p++ = c;
  out.append(field, static_cast<std::size_t>(p - field));
}

// Builds the number from right to left at the end of a buffer: digits, zeros up to minDigits,
// sign, blanks. 7 in a field of 5 with 3 digits and a plus sign gives " +007".
void AppendInteger(std::string& out, std::int64_t value, int width, int minDigits, bool plusSign) {
  if (width <= 0) return;
  const auto w = static_cast<std::size_t>(width);
  // Negated as unsigned, because the lowest 64-bit value has no positive counterpart and negating
  // it as signed would overflow.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char buffer[64];
  char* begin = buffer + sizeof buffer;
  // Zero leaves the digits empty, so minDigits decides how it looks: 1 gives "0", while 0 gives a
  // field of blanks.
  if (magnitude != 0) begin = WriteDigits(magnitude, begin);
  // The cap keeps 40 digits and a sign inside the 64-character buffer.
  const int minimum = minDigits > 40 ? 40 : minDigits;
  while (buffer + sizeof buffer - begin < minimum) *--begin = '0';
  // Noted before the sign is added: a blank zero gets no plus sign either.
  const bool empty = begin == buffer + sizeof buffer;
  if (value < 0) {
    *--begin = '-';
  } else if (plusSign && !empty) {
    *--begin = '+';
  }
  const auto length = static_cast<std::size_t>(buffer + sizeof buffer - begin);
  if (length > w) {
    out.append(w, '*');
    return;
  }
  // Up to this width the padding fits in the buffer too, and the field goes out in one append.
  if (w <= 40) {
    while (buffer + sizeof buffer - begin < static_cast<std::ptrdiff_t>(w)) *--begin = ' ';
    out.append(begin, w);
    return;
  }
  out.append(w - length, ' ');
  out.append(begin, length);
}

// Text sits at the right of a wider field and loses its end in a narrower one: "ABC" gives "  ABC"
// in 5 columns and "AB" in 2.
void AppendText(std::string& out, std::string_view value, int width) {
  if (width <= 0) {
    out += value;
    return;
  }
  const auto w = static_cast<std::size_t>(width);
  if (w >= value.size()) {
    out.append(w - value.size(), ' ');
    out += value;
  } else {
    out += value.substr(0, w);
  }
}

std::string EditReal(double value, int width, int decimals, bool plusSign) {
  std::string text;
  AppendReal(text, value, width, decimals, plusSign);
  return text;
}

std::string EditInteger(std::int64_t value, int width, int minDigits, bool plusSign) {
  std::string text;
  AppendInteger(text, value, width, minDigits, plusSign);
  return text;
}

// Sets value only when it returns true. Blanks inside the number vanish, so "1 2" reads as 12; a
// lone sign reads as 0, like a blank field.
bool ReadIntegerField(std::string_view field, std::int64_t& value) {
  std::string compact;
  for (char c : field) {
    if (c != ' ') compact += c;
  }
  std::size_t i = 0;
  bool negative = false;
  if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) negative = compact[i++] == '-';
  std::int64_t result = 0;
  for (; i < compact.size(); ++i) {
    if (!IsDigit(compact[i])) return false;
    result = result * 10 + (compact[i] - '0');
    // Tested after each digit, so result stays far below the 64-bit limit however long the field
    // is. Magnitudes above 10^12 are refused.
    if (result > 1000000000000LL) return false;
  }
  value = negative ? -result : result;
  return true;
}

// Checks the characters itself and rebuilds a plain number for strtod, which would also accept
// words such as "inf" or "nan". The value is set only on success.
bool ReadRealField(std::string_view field, int decimals, double& value) {
  std::string compact;
  for (char c : field) {
    if (c != ' ') compact += c;
  }
  if (compact.empty()) {
    value = 0.0;
    return true;
  }
  std::size_t i = 0;
  std::string sign;
  if (compact[i] == '+' || compact[i] == '-') sign = compact[i++];
  std::string mantissa;
  bool point = false;
  for (; i < compact.size() && (IsDigit(compact[i]) || compact[i] == '.'); ++i) {
    if (compact[i] == '.') {
      if (point) return false;
      point = true;
    }
    mantissa += compact[i];
  }
  std::string exponent;
  if (i < compact.size()) {
    // D is taken as an exponent letter as well as E; the rebuilt text uses "e", the form strtod
    // knows. The letter is required, so "1+3" is refused.
    const char letter = Upper(compact[i]);
    if (letter != 'E' && letter != 'D') return false;
    ++i;
    if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) exponent += compact[i++];
    if (i >= compact.size()) return false;
    for (; i < compact.size(); ++i) {
      if (!IsDigit(compact[i])) return false;
      exponent += compact[i];
    }
  }
  // A point alone or an exponent without digits before it is no number. A sign alone passes and
  // reads as zero.
  if (mantissa == "." || (mantissa.empty() && !exponent.empty())) return false;
  if (mantissa.empty()) mantissa = "0";
  if (!point && decimals > 0) {
    // Without a point the last d digits are the fraction.
    const auto d = static_cast<std::size_t>(decimals);
    // Zeros in front make sure a digit stays before the point. With 2 decimals "1234" becomes
    // "12.34" and "5" becomes "005", then "0.05".
    if (mantissa.size() < d + 1) mantissa.insert(0, d + 1 - mantissa.size(), '0');
    mantissa.insert(mantissa.size() - d, ".");
  }
  std::string text = sign + mantissa;
  // The exponent applies after the point has been put in: "1234E1" with 2 decimals is 12.34e1, or
  // 123.4.
  if (!exponent.empty()) text += "e" + exponent;
  char* end = nullptr;
  const double result = std::strtod(text.c_str(), &end);
  // A number too large for a double comes back from strtod as infinity and is refused here.
  if (end == nullptr || *end != '\0' || !std::isfinite(result)) return false;
  value = result;
  return true;
}

// ---------------------------------------------------------------------------------------------

std::vector<RecordLayout::Item> RecordLayout::ParseItems(std::string_view text, std::size_t& pos, bool& ok) {
  // Each call reads one nesting level, up to its closing parenthesis or the end of the text. pos
  // and ok are shared by the levels, so an error in a group ends the outer loops too, with the
  // items found so far kept.
  std::vector<Item> items;
  while (ok) {
    char c = Peek(text, pos);
    if (c == '\0') break;
    if (c == ')') {
      ++pos;
      break;
    }
    // Commas are only skipped, so items may also follow each other without one.
    if (c == ',') {
      ++pos;
      continue;
    }
    Item item;
    // A number before the letter is a repeat count, except before X, where it is the distance. -1
    // marks it as absent.
    const int count = ReadNumber(text, pos, -1);
    c = Upper(Peek(text, pos));
    if (c == '\0') {
      ok = false;
      break;
    }
    ++pos;
    switch (c) {
      case '(':
        item.kind = Kind::kGroup;
        item.group = ParseItems(text, pos, ok);
        break;
      case '\'': {
        item.kind = Kind::kLiteral;
        // Read directly rather than through Peek, because blanks count inside a literal. Two
        // quotes in a row stand for one: 'it''s' gives it's.
        while (true) {
          if (pos >= text.size()) {
            ok = false;
            break;
          }
          if (text[pos] == '\'') {
            if (pos + 1 < text.size() && text[pos + 1] == '\'') {
              item.literal += '\'';
              pos += 2;
              continue;
            }
            ++pos;
            break;
          }
          item.literal += text[pos++];
        }
        break;
      }
      case 'X':
        item.kind = Kind::kSkip;
        // The number is stored as a width and the item is added here, past the repeat step below;
        // otherwise 3X would move three times.
        item.width = count < 0 ? 1 : count;
        items.push_back(item);
        continue;
      case 'T': {
        const char next = Upper(Peek(text, pos));
        if (next == 'L' || next == 'R') {
          ++pos;
          item.kind = next == 'L' ? Kind::kTabLeft : Kind::kTabRight;
        } else {
          item.kind = Kind::kTab;
        }
        item.width = ReadNumber(text, pos, 1);
        break;
      }
      case 'A':
        item.kind = Kind::kText;
        // Width 0 means the length of the text itself, on output, or of the variable, on input.
        item.width = ReadNumber(text, pos, 0);
        break;
      case 'I':
      case 'F':
        item.kind = c == 'I' ? Kind::kInteger : Kind::kReal;
        item.width = ReadNumber(text, pos, 1);
        if (Peek(text, pos) == '.') {
          ++pos;
          item.digits = ReadNumber(text, pos, 0);
        }
        break;
      case 'S': {
        const char next = Upper(Peek(text, pos));
        if (next == 'P') {
          ++pos;
          item.kind = Kind::kSignPlus;
        } else {
          // S alone acts like SS.
          if (next == 'S') ++pos;
          item.kind = Kind::kSignSuppress;
        }
        break;
      }
      case '/':
        item.kind = Kind::kSlash;
        break;
      case ':':
        item.kind = Kind::kColon;
        break;
      case '\\':
        item.kind = Kind::kBackslash;
        break;
      default:
        // An unknown letter ends the parse, and its item is not added.
        ok = false;
        continue;
    }
    // A count of 0 is treated as 1, so an item is run at least once.
    item.repeat = count < 1 ? 1 : count;
    items.push_back(std::move(item));
  }
  return items;
}

RecordLayout::RecordLayout(std::string_view text) {
  std::size_t pos = 0;
  bool ok = true;
  // The outer parenthesis is stepped over so that its contents become the top level, not one
  // group. The matching one ends the parse, and text after it is ignored.
  if (Peek(text, pos) == '(') ++pos;
  items_ = ParseItems(text, pos, ok);
  // The last top-level group wins. In "(I3,2(F5.1),A)" it is item 1, so surplus values restart at
  // the group, with its repeat count, and not at I3. Without a group reversion_ stays 0 and the
  // whole layout is run again.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].kind == Kind::kGroup) reversion_ = i;
  }
  // A backslash anywhere in the layout leaves the statement's last record open.
  const auto scan = [&](const auto& self, const std::vector<Item>& list) -> void {
    for (const Item& item : list) {
      if (item.kind == Kind::kBackslash) hasBackslash_ = true;
      if (item.kind == Kind::kGroup) self(self, item.group);
    }
  };
  scan(scan, items_);
}

namespace {

// The state of one statement while it is written, into the buffers of an output.
struct Writer {
  // Old records are kept for their buffers and cleared only when opened, so those from count
  // onwards may hold text of an earlier statement.
  Writer(std::span<const LayoutValue> v, LayoutOutput& o) : values(v), output(o) {
    output.count = 0;
    if (output.records.empty()) output.records.emplace_back();
    record = &output.records[0];
    record->clear();
  }

  std::span<const LayoutValue> values;
  LayoutOutput& output;
  std::size_t next = 0;
  bool plusSign = false;
  std::string* record = nullptr;
  std::size_t position = 1;  // 1-based column of the next character

  bool HasValue() const { return next < values.size(); }

  void Put(std::string_view text) {
    const std::size_t start = position - 1;
    if (start == record->size()) {
      *record += text;  // the usual case: fields written left to right
    } else {
      // The column can lie past the end, after X or T, and the gap is then filled with blanks; or
      // inside the record, after a tab to the left, and the text overwrites what is there. "ABC",
      // TL2 and "x" give "AxC".
      if (record->size() < start + text.size()) record->resize(start + text.size(), ' ');
      record->replace(start, text.size(), text);
    }
    position += text.size();
  }

  void EndRecord() {
    ++output.count;
    if (output.records.size() <= output.count) output.records.emplace_back();
    // Taken anew because adding a record can move the others in memory and leave the old pointer
    // dangling.
    record = &output.records[output.count];
    record->clear();
    position = 1;
  }

  // Counts the record still open, so a statement yields at least one record, even if it is empty.
  void Finish() { ++output.count; }
};

}  // namespace

LayoutOutput RecordLayout::Write(std::span<const LayoutValue> values) const {
  LayoutOutput output;
  WriteInto(values, output);
  output.records.resize(output.count);
  return output;
}

void RecordLayout::WriteInto(std::span<const LayoutValue> values, LayoutOutput& output) const {
  Writer writer(values, output);

  // Runs items[from..] once; returns false when processing must stop (no value for a data item,
  // or a colon with no values left).
  const auto run = [&](const auto& self, const std::vector<Item>& list, std::size_t from) -> bool {
    for (std::size_t index = from; index < list.size(); ++index) {
      const Item& item = list[index];
      for (int r = 0; r < item.repeat; ++r) {
        switch (item.kind) {
          case Kind::kLiteral: writer.Put(item.literal); break;
          case Kind::kSkip: writer.position += static_cast<std::size_t>(item.width); break;
          case Kind::kTab: writer.position = static_cast<std::size_t>(item.width < 1 ? 1 : item.width); break;
          case Kind::kTabLeft:
            // Stops at column 1; the unsigned subtraction would otherwise wrap round to a huge
            // column.
            writer.position = writer.position > static_cast<std::size_t>(item.width)
                                  ? writer.position - static_cast<std::size_t>(item.width)
                                  : 1;
            break;
          case Kind::kTabRight: writer.position += static_cast<std::size_t>(item.width); break;
          case Kind::kSignPlus: writer.plusSign = true; break;
          case Kind::kSignSuppress: writer.plusSign = false; break;
          case Kind::kSlash: writer.EndRecord(); break;
          case Kind::kColon:
            if (!writer.HasValue()) return false;
            break;
          case Kind::kBackslash: break;
          case Kind::kGroup:
            // A stop inside a group has to end the enclosing levels as well.
            if (!self(self, item.group, 0)) return false;
            break;
          case Kind::kText:
          case Kind::kInteger:
          case Kind::kReal: {
            if (!writer.HasValue()) return false;
            const LayoutValue& value = writer.values[writer.next++];
            // A field that continues the record is edited straight into it.
            const bool direct = writer.position - 1 == writer.record->size();
            // The Append functions can only add at the end of a string. A field that belongs
            // elsewhere is therefore edited in the scratch text and placed by Put.
            std::string& field = direct ? *writer.record : writer.output.field;
            const std::size_t before = direct ? field.size() : 0;
            if (!direct) field.clear();
            if (item.kind == Kind::kText) {
              const auto* text = std::get_if<std::string_view>(&value);
              // A value that is not a text leaves the field blank.
              AppendText(field, text ? *text : std::string_view(), item.width);
            } else if (item.kind == Kind::kInteger) {
              std::int64_t number = 0;
              if (const auto* i = std::get_if<std::int64_t>(&value)) {
                number = *i;
              } else if (const auto* d = std::get_if<double>(&value); d && std::isfinite(*d) && std::fabs(*d) < 9e18) {
                number = static_cast<std::int64_t>(*d);
              }
              // Without a digit count at least one digit is asked for, so that zero shows as "0".
              AppendInteger(field, number, item.width, item.digits < 0 ? 1 : item.digits, writer.plusSign);
            } else {
              double number = 0.0;
              if (const auto* d = std::get_if<double>(&value)) {
                number = *d;
              } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
                number = static_cast<double>(*i);
              }
              AppendReal(field, number, item.width, item.digits < 0 ? 0 : item.digits, writer.plusSign);
            }
            if (direct) {
              writer.position += field.size() - before;
            } else {
              writer.Put(field);
            }
            break;
          }
        }
      }
    }
    return true;
  };

  std::size_t from = 0;
  while (true) {
    const std::size_t before = writer.next;
    if (!run(run, items_, from)) break;  // a data item without a value, or a colon
    if (!writer.HasValue()) break;       // end of the layout with every value written
    if (writer.next == before) break;    // a reversion that takes no value would never finish
    writer.EndRecord();
    // Two values under "(1X,I3)" give two records this way. The sign mode belongs to the
    // statement, so an SP from the first pass stays in force.
    from = reversion_;
  }
  writer.Finish();
  output.advance = !hasBackslash_;
}

std::string RecordLayout::WriteWorkRecord(std::span<const LayoutValue> values, std::size_t length) const {
  std::string work(length, ' ');
  LayoutOutput output;
  WriteWorkRecord(values, output, work.data(), length);
  return work;
}

void RecordLayout::WriteWorkRecord(std::span<const LayoutValue> values, LayoutOutput& output, char* work,
                                   std::size_t length) const {
  WriteInto(values, output);
  const std::string& first = output.records[0];
  // Only the first record is used: longer ones are cut at length, and later records are dropped.
  const std::size_t n = first.size() < length ? first.size() : length;
  std::memcpy(work, first.data(), n);
  std::memset(work + n, ' ', length - n);
}

bool RecordLayout::Read(std::span<const std::string> lines, std::span<const LayoutTarget> targets) const {
  std::size_t line = 0;
  std::size_t position = 1;
  std::size_t next = 0;
  bool failed = false;

  // Columns beyond the end of a line read as blanks, so a short line gives zeros or blank text and
  // not a failure. The line must exist; the data items check that before they call.
  const auto field = [&](int width) -> std::string {
    const std::string& text = lines[line];
    std::string result(static_cast<std::size_t>(width), ' ');
    for (std::size_t i = 0; i < result.size(); ++i) {
      const std::size_t at = position - 1 + i;
      if (at < text.size()) result[i] = text[at];
    }
    position += static_cast<std::size_t>(width);
    return result;
  };

  const auto run = [&](const auto& self, const std::vector<Item>& list) -> bool {
    for (const Item& item : list) {
      for (int r = 0; r < item.repeat; ++r) {
        switch (item.kind) {
          // A literal only moves the column; the characters of the line are not compared with it.
          case Kind::kLiteral: position += item.literal.size(); break;
          case Kind::kSkip:
          case Kind::kTabRight: position += static_cast<std::size_t>(item.width); break;
          case Kind::kTab: position = static_cast<std::size_t>(item.width < 1 ? 1 : item.width); break;
          case Kind::kTabLeft:
            position = position > static_cast<std::size_t>(item.width) ? position - static_cast<std::size_t>(item.width) : 1;
            break;
          case Kind::kSlash:
            // May step past the last line. That counts as a failure only if a later item still
            // wants data.
            ++line;
            position = 1;
            break;
          case Kind::kColon:
            if (next >= targets.size()) return false;
            break;
          case Kind::kGroup:
            if (!self(self, item.group)) return false;
            break;
          case Kind::kText:
          case Kind::kInteger:
          case Kind::kReal: {
            // Every target is filled: a normal stop, so failed stays unset.
            if (next >= targets.size()) return false;
            if (line >= lines.size()) {
              failed = true;
              return false;
            }
            const LayoutTarget& target = targets[next++];
            if (item.kind == Kind::kText) {
              auto* const* text = std::get_if<std::string*>(&target);
              const int width = item.width > 0 ? item.width : (text ? static_cast<int>((*text)->size()) : 0);
              std::string taken = field(width);
              if (text) {
                std::string& variable = **text;
                const std::size_t length = variable.size();
                if (taken.size() >= length) {
                  // The variable keeps its length. From a wider field it takes the rightmost
                  // characters: "ABCDE" into a length of 3 gives "CDE".
                  variable = taken.substr(taken.size() - length);
                } else {
                  // From a narrower field the text starts at the left and is filled with blanks:
                  // "AB" into a length of 3 gives "AB ".
                  taken.resize(length, ' ');
                  variable = taken;
                }
              }
            } else if (item.kind == Kind::kInteger) {
              std::int64_t number = 0;
              if (!ReadIntegerField(field(item.width), number)) {
                failed = true;
                return false;
              }
              if (auto* const* i = std::get_if<std::int16_t*>(&target)) {
                // Checked before the cast, which would otherwise store a different number without
                // notice.
                if (number < std::numeric_limits<std::int16_t>::min() || number > std::numeric_limits<std::int16_t>::max()) {
                  failed = true;
                  return false;
                }
                **i = static_cast<std::int16_t>(number);
              } else if (auto* const* d = std::get_if<double*>(&target)) {
                **d = static_cast<double>(number);
              }
            } else {
              double number = 0.0;
              if (!ReadRealField(field(item.width), item.digits < 0 ? 0 : item.digits, number)) {
                failed = true;
                return false;
              }
              if (auto* const* d = std::get_if<double*>(&target)) {
                **d = number;
              } else {
                failed = true;
                return false;
              }
            }
            break;
          }
          // The sign items and the backslash have no effect on input.
          default: break;
        }
      }
    }
    return true;
  };

  // The result is not needed, since false also means a normal stop. There is no reversion on
  // input: a layout with too few items leaves targets unread, and the count below then reports
  // failure.
  run(run, items_);
  return !failed && next == targets.size();
}

}  // namespace deskeph::shell
