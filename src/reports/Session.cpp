/*
 * Sets up the objects a session works with and ties the menu to the reports. The constructor
 * builds the ephemeris, catalog and place objects on one another and joins them in one context.
 * The reports get that same context, so a change one makes in it, such as the accuracy level, is
 * still there when the next starts.
 */
#include "reports/Session.h"

#include "reports/DailyConfigurationReport.h"
#include "reports/NavigationReport.h"
#include "reports/PhysicalEphemerisReport.h"
#include "reports/PositionsReport.h"
#include "reports/RiseSetReport.h"
#include "reports/SiderealTimeReport.h"
#include "shell/InitialValuesDialog.h"

namespace deskeph::reports {

Session::Session(platform::Console& console, const ephemeris::YearEphemeris& year)
    : sink(console),
      ephemeris(sink, year),
      precessionNutation(ephemeris),
      catalog(catalog::MakeBuiltInCatalogMemory()),
      stars(catalog),
      places(ephemeris, precessionNutation, stars),
      catalogFiles(catalog, sink),
      context{sink, initialValues, dates, ephemeris, precessionNutation, places, catalog, catalogFiles},
      program_(console, sink, initialValues, MakeMenuFunctions()) {
  initialValues.startDate = shell::BuiltInStartDate(year.year);
  program_.year = year.year;
  // True as soon as the year given differs from the built-in one.
  program_.yearChosen = year.year != ephemeris::kBuiltInEphemeris.year;
  program_.firstDate = year.span.firstDate;
  program_.lastDate = year.span.lastDate;
}

// Runs while the constructor is still initialising, so the lambdas just capture this and touch no
// member until called. They hold the address of this Session, which must stay where it is. The
// index is the key number less one: F6, rise and set, is functions[5].
shell::MenuFunctions Session::MakeMenuFunctions() {
  shell::MenuFunctions functions;
  functions[0] = [this] { shell::InitialValuesDialog(initialValues, sink); };
  functions[1] = [this] { sink.FileOutput(); };
  functions[2] = [this] { PositionsReport(context); };
  functions[3] = [this] { PhysicalEphemerisReport(context); };
  functions[4] = [this] { SiderealTimeReport(context); };
  functions[5] = [this] { RiseSetReport(context); };
  functions[6] = [this] { NavigationReport(context); };
  functions[7] = [this] { DailyConfigurationReport(context); };
  functions[8] = [this] { catalogFiles.ChangeCatalog(); };
  return functions;
}

}  // namespace deskeph::reports
