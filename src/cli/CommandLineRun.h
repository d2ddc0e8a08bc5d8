// One report run from the command line: the real program objects, the report function the menu
// would call, and a console that answers the report's questions from the options.
#pragma once

#include <memory>
#include <string>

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

// Returned by RunCommandLine when the arguments ask for the interactive program.
inline constexpr int kRunInteractive = -1;

// The whole command line: help, version or a report, written to out and errors as RunReport
// does; or kRunInteractive, with the defaults file the menu is to read and the tables of the
// year --year names (left empty for the built-in 1991 tables). A year whose file is missing or
// damaged is refused before anything else is done.
int RunCommandLine(int argc, char** argv, std::string& out, std::string& errors, std::string* defaultsPath = nullptr,
                   std::unique_ptr<const ephemeris::LoadedYearEphemeris>* loadedYear = nullptr);

}  // namespace deskeph::cli
