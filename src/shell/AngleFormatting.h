// Fixed-width texts of times and angles: hh mm ss.sss, sdd mm ss.ss, ddd mm.m and the
// observer's longitude and latitude. Each rounds once, at its last printed digit, before the
// value is split into fields, so that no field ever shows 60.
#pragma once

#include <cstdint>
#include <string>

namespace deskeph::shell {

// unitKind: 1 radians as time, 2 radians as arc, 3 hours as time, other: degrees as arc.
// signMode: 0 unsigned (reduced into one day or circle), 1 minus or blank, 2 minus, plus or blank.
// leadDigits: width of the hours or degrees field; decimals: of the seconds, 0 whole seconds,
// negative no seconds (whole minutes). width 4 to 40. Bad arguments give width asterisks.
std::string FormatSexagesimal(double value, std::int16_t unitKind, std::int16_t signMode, std::int16_t leadDigits,
                              std::int16_t decimals, std::int16_t width);

// Degrees and tenths of arcminutes in the last 8 of width characters (8 to 40).
// mode 1: "ddd mm.m" reduced into 0..360; 2: "sdd mm.m" with n/s; 3: with +/-.
std::string FormatDegMin(double degrees, std::int16_t mode, std::int16_t width);

// The 10-character texts "W  90 00.0" and "N  40 00.0" of report headings. The longitude is
// brought into -180..+180 (ephemeris::ReduceLongitude) and stored back, so that the tables computed after
// the heading use the longitude it shows.
void FormatLongLat(double& longitude, double latitude, std::string& longitudeText, std::string& latitudeText);

}  // namespace deskeph::shell
