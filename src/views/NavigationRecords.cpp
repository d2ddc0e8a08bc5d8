#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/CatalogStarSource.h"
#include "shell/AngleFormatting.h"
#include "shell/DateConversion.h"
#include "shell/RecordLayout.h"
#include "views/MenuRecords.h"

namespace deskeph::views {

namespace {

using shell::RecordLayout;

struct Layouts {
  RecordLayout heading{
      "(/,9X,'Celestial Navigation Data for ',I4,1X,A3,1X,I2,' at ',A8,' UT (GMT)',/,/,17X,"
      "'For Assumed Location:  Longitude   ',A,/,40X,'Latitude    ',A,/)"};
  RecordLayout groups{"(T22,'Almanac Data',T58,'Altitude Corrections')"};
  RecordLayout columns{
      "(' Object ',3X,'   GHA  ',3X,'   Dec  ',3X,'    Hc  ',3X,'  Zn ',2X,'   Refr','    SD ','    PA ',"
      "'    Sum')"};
  // Degrees (byte 0xF8) and minutes of arc over the columns.
  RecordLayout units{"(T15,'\xf8',T19,'''',T26,'\xf8',T30,'''',T37,'\xf8',T41,'''',T49,'\xf8',T57,'''',T64,'''',"
                     "T71,'''',T78,'''')"};
  // The dash marks (bytes 0xC4) are written first and overwritten by the corrections, so a row
  // given only five values keeps them; the Aries row, with two, ends after its GHA.
  RecordLayout row{"(1X,A,3X,A,3X,A,3X,A,3X,F5.1,T52,4('    \xc4\xc4\xc4'),T52,4F7.1)"};
};

const Layouts& TheLayouts() {
  static const Layouts layouts;
  return layouts;
}

}  // namespace

void NavigationRecords::Table(const reports::TableStart& table) {
  const Layouts& layouts = TheLayouts();
  double longitude = longitude_;
  std::string longitudeText, latitudeText;
  shell::FormatLongLat(longitude, latitude_, longitudeText, latitudeText);
  const shell::CalendarDate date = shell::JulianToClockDate(table.jd, 0);
  const std::string timeText = shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 8);
  sink_.ToReport(layouts.heading, {std::int64_t{date.year}, date.monthName, std::int64_t{date.day}, timeText,
                                   longitudeText, latitudeText});
  sink_.ToReport(layouts.groups);
  sink_.ToReport(layouts.columns);
  sink_.ToReport(layouts.units);
}

void NavigationRecords::Row(const reports::NavigationRow& row) {
  const Layouts& layouts = TheLayouts();
  if (row.aries) {
    sink_.ToReport(layouts.row, {std::string_view("ARIES   "), shell::FormatDegMin(row.gha, 1, 8)});
    return;
  }
  const std::string ghaText = shell::FormatDegMin(row.gha, 1, 8);
  const std::string decText = shell::FormatDegMin(row.dec, 2, 8);
  const std::string hcText = shell::FormatDegMin(row.hc, 3, 8);
  if (row.corrected) {
    sink_.ToReport(layouts.row, {row.name, ghaText, decText, hcText, row.zn, row.refraction, row.semidiameter,
                                 row.parallax, row.sum});
  } else {
    sink_.ToReport(layouts.row, {row.name, ghaText, decText, hcText, row.zn});
  }
}

// A listed star whose record gives no place is named as such in place of its row.
void NavigationRecords::Uncomputable() { sink_.Message({catalog::kUncomputableRecordMessage}); }

}  // namespace deskeph::views
