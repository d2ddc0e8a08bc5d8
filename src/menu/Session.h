// One run of the program: the shared state (initial values, report sink, date conversion state,
// ephemeris state, catalog in memory) and the menu functions wired to it.
#pragma once

#include <string>
#include <utility>

#include "menu/MainMenu.h"
#include "platform/Console.h"
#include "reports/ReportObjects.h"

namespace deskeph::menu {

class Session : public reports::ReportObjects {
 public:
  // The tables of the year (the built-in 1991 ones, or a year file's, which must outlive the
  // session) give the title, the built-in start date and every place.
  explicit Session(platform::Console& console,
                   const ephemeris::YearEphemeris& year = ephemeris::kBuiltInEphemeris);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs the main program until F10; returns the exit status.
  int Run() { return program_.Run(); }
  // The defaults file the menu reads at start-up, in place of DE.DFT.
  void SetDefaultsPath(std::string path) { program_.defaultsPath = std::move(path); }
  // The end of the program as on F10 (used when the input ends).
  void Quit() { program_.Quit(); }

 private:
  shell::MenuFunctions MakeMenuFunctions();

  shell::MainProgram program_;
};

}  // namespace deskeph::menu
