// The command line's words about the span of the loaded tables: a defaults file's start date that
// lies outside the tables of the year chosen with --year, and which tables a refused date needs.
#pragma once

#include <string>

#include "cli/CommandLine.h"
#include "ephemeris/YearEphemeris.h"
#include "shell/InitialValues.h"

namespace deskeph::cli {

// With the tables of a year chosen by --year and no --start, a start date of the defaults file
// (named defaultsName) outside them gives way to the year's own start date; the warning, one
// "deskeph: ..." line, is appended to errors.
void KeepDefaultsStartInYear(const CommandLineOptions& options, const ephemeris::YearEphemeris& year,
                             const std::string& defaultsName, shell::InitialValues& values, std::string& errors);

// What follows the ephemeris' span message when the table's start lies outside the tables and
// the tables of another year hold it: the tables loaded, their span and that --year, one
// "deskeph: ..." line; empty otherwise.
std::string TablesAdvice(const ephemeris::YearEphemeris& year, double start);

}  // namespace deskeph::cli
