// The pieces of text the pictures write into their SVG documents: numbers of coordinates, angles
// and zones in words, names made safe for XML.
#pragma once

#include <string>
#include <string_view>

namespace deskeph::cli::svg {

// A coordinate with two decimals ("12.35"), in the C locale's form whatever the user's.
std::string Number(double x);
// The same with the given number of decimals.
std::string Fixed(double x, int decimals);

// Degrees and minutes with the hemisphere: "50°00′ N", "104°09′ W", rounded to the minute.
std::string Angle(double degrees, char positive, char negative);

// A zone of whole hours east of UT: "UT", "UT+1", "UT−5".
std::string ZoneText(int zone);

// Code page 437 text (a catalog name) as UTF-8 with &, <, > and " written as XML entities.
std::string XmlText(std::string_view cp437);

// The calendar date and clock time of the UT Julian date jdUt in the zone: "1991 Jan 1 17:41",
// rounded to the minute; with seconds "1991 Jan 1 17:41:07".
std::string ZoneDateTime(double jdUt, int zone, bool seconds = false);
// The date alone: "1991 Jan 1".
std::string ZoneDay(double jdUt, int zone);

// A <text> element appended to out: its x and y, anchor and font size, then any further
// attributes (" font-weight=\"bold\"", with the leading space) and the text, already XML.
void Text(std::string& out, double x, double y, std::string_view anchor, std::string_view fontSize,
          std::string_view text, std::string_view extra = "");
// A <line> element appended to out, from x1, y1 to x2, y2, with the given attributes.
void Line(std::string& out, double x1, double y1, double x2, double y2, std::string_view attributes);

// The opening of an SVG document whose user unit is a millimetre: width and height in mm, the
// viewBox over them, the font family, and the document's <title>.
std::string OpenDocument(double widthMm, double heightMm, const std::string& title);

}  // namespace deskeph::cli::svg
