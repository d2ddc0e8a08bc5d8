/*
 * Ties one session's report objects to the main program, giving it one function per menu key and
 * the year's span. The functions capture this and reach the dialogs through the session's members,
 * so the session must stay at one address for as long as the menu can call them.
 */
#include "menu/Session.h"

#include "menu/InitialValuesDialog.h"
#include "menu/ReportDialogs.h"

namespace deskeph::menu {

Session::Session(platform::Console& console, const ephemeris::YearEphemeris& year)
    : ReportObjects(&console, year),
      program_(console, sink, initialValues, MakeMenuFunctions()) {
  program_.year = year.year;
  // Naming the built-in year on the command line leaves this false.
  program_.yearChosen = year.year != ephemeris::kBuiltInEphemeris.year;
  program_.firstDate = year.span.firstDate;
  program_.lastDate = year.span.lastDate;
}

shell::MenuFunctions Session::MakeMenuFunctions() {
  shell::MenuFunctions functions;
  // Index n answers F(n + 1): functions[6] is F7, navigation.
  functions[0] = [this] { shell::InitialValuesDialog(initialValues, sink); };
  functions[1] = [this] { sink.FileOutput(); };
  functions[2] = [this] { PositionsDialog(context); };
  functions[3] = [this] { PhysicalEphemerisDialog(context); };
  functions[4] = [this] { SiderealTimeDialog(context); };
  functions[5] = [this] { RiseSetDialog(context); };
  functions[6] = [this] { NavigationDialog(context); };
  functions[7] = [this] { DailyConfigurationDialog(context); };
  functions[8] = [this] { catalogFiles.ChangeCatalog(); };
  return functions;
}

}  // namespace deskeph::menu
