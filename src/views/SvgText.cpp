/*
 * Turns numbers, angles, dates and names into the text of an SVG document. The formatters return
 * strings, while Text and Line append a finished element to the caller's string. XmlText is the
 * one place where characters are escaped; Text, Line and OpenDocument insert what they are given
 * as it stands. OpenDocument leaves the svg element open, so the caller appends its content and
 * then the closing tag.
 */
#include "views/SvgText.h"

#include <cmath>
#include <cstdio>

#include "platform/CodePage437.h"
#include "shell/DateConversion.h"

namespace deskeph::cli::svg {

std::string Number(double x) { return Fixed(x, 2); }

std::string Fixed(double x, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  // No "-0.00": a coordinate that rounds to zero is written as zero.
  std::string result = text;
  // -0.004 at two decimals prints as "-0.00", which has nothing but sign, zeros and point, and
  // loses its sign. "-0.01" keeps it.
  if (result.front() == '-' && result.find_first_not_of("-0.") == std::string::npos) result.erase(0, 1);
  return result;
}

std::string Angle(double degrees, char positive, char negative) {
  // Rounding the whole angle to minutes before splitting it avoids 60 minutes: 49.9999 degrees
  // becomes 3000 minutes, 50 degrees 00. An angle that rounds to zero takes the positive letter.
  const long minutes = std::lround(std::fabs(degrees) * 60.0);
  char text[48];
  std::snprintf(text, sizeof text, "%ld\u00b0%02ld\u2032 %c", minutes / 60, minutes % 60,
                degrees < 0.0 && minutes != 0 ? negative : positive);
  return text;
}

std::string ZoneText(int zone) {
  if (zone == 0) return "UT";
  char text[24];
  std::snprintf(text, sizeof text, "UT%s%d", zone > 0 ? "+" : "\u2212", zone > 0 ? zone : -zone);
  return text;
}

// Converting first is harmless to the byte loop: the bytes of a multibyte UTF-8 character are
// never equal to an ASCII character such as & or <.
std::string XmlText(std::string_view cp437) {
  const std::string utf8 = platform::Cp437ToUtf8(cp437);
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string ZoneDateTime(double jdUt, int zone, bool seconds) {
  // The zone is added as a fraction of a day before rounding, so date and clock both belong to the
  // zone. Dividing by 24.0 matters, as an integer division would lose the hours.
  const shell::DateAndClock t = shell::RoundedDateAndClock(jdUt + zone / 24.0, seconds ? 1000 : 60000);
  char text[64];
  if (seconds) {
    // The precision .3 shortens the month's name to three letters. The temporary string supplies a
    // terminated copy that lives until the call ends.
    std::snprintf(text, sizeof text, "%lld %.3s %lld %02lld:%02lld:%02lld", static_cast<long long>(t.year),
                  std::string(t.monthName).c_str(), static_cast<long long>(t.day), static_cast<long long>(t.hour),
                  static_cast<long long>(t.minute), static_cast<long long>(t.second));
  } else {
    std::snprintf(text, sizeof text, "%lld %.3s %lld %02lld:%02lld", static_cast<long long>(t.year),
                  std::string(t.monthName).c_str(),
                  static_cast<long long>(t.day), static_cast<long long>(t.hour), static_cast<long long>(t.minute));
  }
  return text;
}

std::string ZoneDay(double jdUt, int zone) {
  const shell::CalendarDate date = shell::JulianToCalendar(jdUt + zone / 24.0);
  char text[40];
  std::snprintf(text, sizeof text, "%d %.3s %d", static_cast<int>(date.year), date.monthName.data(),
                static_cast<int>(date.day));
  return text;
}

void Text(std::string& out, double x, double y, std::string_view anchor, std::string_view fontSize,
          std::string_view text, std::string_view extra) {
  out += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" + std::string(anchor) +
         "\" font-size=\"" + std::string(fontSize) + "\"" + std::string(extra) + ">" + std::string(text) + "</text>\n";
}

void Line(std::string& out, double x1, double y1, double x2, double y2, std::string_view attributes) {
  out += "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) + "\" y2=\"" + Number(y2) +
         "\" " + std::string(attributes) + "/>\n";
}

std::string OpenDocument(double widthMm, double heightMm, const std::string& title) {
  const std::string w = Fixed(widthMm, 0), h = Fixed(heightMm, 0);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The viewBox repeats the size in mm, which makes one user unit one millimetre. Sizes are
  // rounded to whole millimetres.
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "mm\" height=\"" + h + "mm\" viewBox=\"0 0 " + w +
         " " + h + "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\" fill=\"#000000\">\n";
  svg += "<title>" + title + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
  return svg;
}

}  // namespace deskeph::cli::svg
