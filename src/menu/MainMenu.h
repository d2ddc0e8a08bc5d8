// The main program: title and menu boxes, the defaults file, and the key loop that calls one
// menu function per function key.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/Console.h"
#include "shell/InitialValues.h"
#include "shell/ReportSink.h"

namespace deskeph::shell {

// The functions behind F1..F9; an empty one returns to the menu at once.
using MenuFunctions = std::array<std::function<void()>, 9>;

class MainProgram {
 public:
  MainProgram(platform::Console& console, ReportSink& sink, InitialValues& values, MenuFunctions functions)
      : console_(console), sink_(sink), values_(values), functions_(std::move(functions)) {}

  // The year of the tables, four digits, shown in the title box.
  int year = 1991;

  // The defaults file read at start-up (the command line may name another).
  std::string defaultsPath = "DE.DFT";

  // Set for the tables of a year chosen on the command line: their span (TDB Julian dates), within
  // which the defaults file's start date must lie or give way to the year's own.
  bool yearChosen = false;
  double firstDate = 0.0;
  double lastDate = 0.0;

  // Starts up and runs the key loop until F10; returns the exit status, 0.
  int Run();

  // Writes the title box and the menu box: 25 records in all.
  void DrawMenu();

  // The end of the program on F10 or end of input: the output file is closed, the screen
  // scrolled clean, the cursor shown and the stop line written.
  void Quit();

 private:
  platform::Console& console_;
  ReportSink& sink_;
  InitialValues& values_;
  MenuFunctions functions_;
};

}  // namespace deskeph::shell
