// One report run from the command line: the request of the options, the run of the report
// table's row, and its status mapped to the exit status and message.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "cli/CommandLine.h"
#include "ephemeris/YearFile.h"

namespace deskeph::cli {

// Exit statuses of the command line.
inline constexpr int kExitDone = 0;
inline constexpr int kExitUsage = 2;     // an option, a value, an object not understood or refused
inline constexpr int kExitEndedEarly = 3;  // the table stopped at the edge of the ephemeris span

// Runs the report the options name. The table goes to out (nothing on an error); messages,
// each "deskeph: ..." and a line end, go to errors. Returns the exit status.
// The tables are those of `year`.
int RunReport(const CommandLineOptions& options, std::string& out, std::string& errors,
              const ephemeris::YearEphemeris& year = ephemeris::kBuiltInEphemeris);

// The window a report accepts, to the minute inside it, as the refusal of a start outside it
// states it beside the span --version gives: "1990-12-15T00:00 to 1992-01-18T23:59 UT".
std::string WindowText(double first, double last, std::string_view scale);

// Returned by RunCommandLine when the arguments ask for the interactive program.
inline constexpr int kRunInteractive = -1;

// The whole command line: help, version or a report, written to out and errors as RunReport
// does; or kRunInteractive, with the defaults file the menu is to read and the tables of the
// year --year names (left empty for the built-in 1991 tables). A year whose file is missing or
// damaged is refused before anything else is done.
int RunCommandLine(int argc, char** argv, std::string& out, std::string& errors, std::string* defaultsPath = nullptr,
                   std::unique_ptr<const ephemeris::LoadedYearEphemeris>* loadedYear = nullptr);

}  // namespace deskeph::cli
