// The one calendar writer of every --format ics: RFC 5545 content lines folded at 75 octets,
// one PRODID, one escaping of text values.
#pragma once

#include <string>
#include <string_view>

namespace deskeph::cli {

// One RFC 5545 content line: folded at 75 octets (never inside a UTF-8 character), CR LF ended.
std::string IcsContentLine(std::string_view line);

// A text value: backslash, semicolon and comma escaped, a line break written \n.
std::string IcsText(std::string_view text);

class IcsCalendar {
 public:
  // Opens the calendar: BEGIN, VERSION, PRODID and CALSCALE.
  IcsCalendar();
  // A content line as it is (its value already in its form).
  void Line(std::string_view line) { text_ += IcsContentLine(line); }
  // A property of text: its value escaped.
  void Text(std::string_view name, std::string_view value);
  // Closes the calendar and gives it.
  std::string Finish();

 private:
  std::string text_;
};

}  // namespace deskeph::cli
