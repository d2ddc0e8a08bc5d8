/*
 * Builds an iCalendar text: the constructor opens the calendar, callers add lines, and Finish
 * closes it and hands the text over.
 */
#include "views/IcsCalendar.h"

#ifndef DESKEPH_VERSION
#define DESKEPH_VERSION "0.0.0"
#endif

namespace deskeph::cli {

std::string IcsContentLine(std::string_view line) {
  std::string folded;
  std::size_t octets = 0;
  for (std::size_t i = 0; i < line.size();) {
    // One character: a UTF-8 lead byte and its continuation bytes.
    std::size_t length = 1;
    while (i + length < line.size() && (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80) ++length;
    // Folds between whole UTF-8 characters, never inside one. The space that opens a continuation
    // line counts towards its 75 octets, so the count restarts at 1.
    if (octets + length > 75) {
      folded += "\r\n ";
      octets = 1;
    }
    folded.append(line.substr(i, length));
    octets += length;
    i += length;
  }
  return folded + "\r\n";
}

std::string IcsText(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\n') {
      escaped += "\\n";
      continue;
    }
    if (c == '\\' || c == ';' || c == ',') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

IcsCalendar::IcsCalendar() {
  Line("BEGIN:VCALENDAR");
  Line("VERSION:2.0");
  Line("PRODID:-//deskeph//deskeph " DESKEPH_VERSION "//EN");
  Line("CALSCALE:GREGORIAN");
}

void IcsCalendar::Text(std::string_view name, std::string_view value) {
  Line(std::string(name) + ":" + IcsText(value));
}

std::string IcsCalendar::Finish() {
  Line("END:VCALENDAR");
  // The text is moved out, so Finish must be the last call on the calendar.
  return std::move(text_);
}

}  // namespace deskeph::cli
