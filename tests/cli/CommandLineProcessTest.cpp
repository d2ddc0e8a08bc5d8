// The command line of the real program as a process: standard output and standard error kept
// apart, exit statuses, --defaults for the interactive program, the man pages, and an install
// into a fresh prefix run from another directory.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ProcessInDirectory.h"

namespace {

using deskeph::testing::Process;
using deskeph::testing::ReadAll;
using CommandLineProcess = deskeph::testing::ProcessInDirectory;

const std::string kProgram = "'" DESKEPH_BINARY "'";

TEST_F(CommandLineProcess, TableOnStandardOutputMessagesOnStandardError) {
  const Process table = Run(kProgram + " apparent MARS --lines 2");
  EXPECT_EQ(table.status, 0);
  EXPECT_EQ(table.errors, "");
  EXPECT_EQ(table.out.rfind("                          Apparent Places of MARS", 0), 0u) << table.out;
  EXPECT_NE(table.out.find("2448258.50000  1991 Jan  2"), std::string::npos);
  // No cursor sequences, menu or pause reach a pipe.
  EXPECT_EQ(table.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(table.out.find("Pause"), std::string::npos);

  const Process refused = Run(kProgram + " physical SUN");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.errors, "deskeph: Object must be a planet.\n");

  // Sidereal time needs no ephemeris: past the span its table is whole.
  const Process past = Run(kProgram + " sidereal --start 2448640.5 --lines 3 --format csv");
  EXPECT_EQ(past.status, 0);
  EXPECT_EQ(past.errors, "");
  EXPECT_NE(past.out.find("\r\n2448642.5,1992-01-21T00:00:00.000Z,"), std::string::npos) << past.out;
  const Process edge = Run(kProgram + " physical MARS --start 2448639.5 --lines 3");
  EXPECT_EQ(edge.status, 3);
  EXPECT_NE(edge.out.find("2448639.50000"), std::string::npos) << edge.out;
  EXPECT_EQ(edge.errors, "deskeph: Julian Date after last allowed date.\n");

  // A table for a closed standard output is an error, not a table lost without a word.
  const Process closed = Run(kProgram + " sidereal --lines 3 >&-");
  EXPECT_EQ(closed.status, 2);
  EXPECT_EQ(closed.errors, "deskeph: standard output could not be written\n");

  const Process help = Run(kProgram + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: deskeph", 0), 0u);
  const Process unknown = Run(kProgram + " --bogus");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.errors.rfind("deskeph: unknown option '--bogus'", 0), 0u) << unknown.errors;
}

// Past a file-size limit the output file keeps whole records and the run says so; the program
// is not killed by SIGXFSZ.
TEST_F(CommandLineProcess, OutputFilePastTheSizeLimitKeepsWholeRecords) {
  const Process limited = Run("ulimit -f 2; " + kProgram + " apparent MARS --lines 300 --output f.txt");
  EXPECT_EQ(limited.status, 2) << limited.errors;
  EXPECT_NE(limited.errors.find("could not be written: File too large"), std::string::npos) << limited.errors;
  const std::string file = ReadAll(directory_ / "f.txt");
  ASSERT_GT(file.size(), 2u);
  EXPECT_LE(file.size(), 2048u);
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  // Every record in it is a whole record of the table.
  EXPECT_EQ(Run(kProgram + " apparent MARS --lines 300 --format records").out.rfind(file, 0), 0u);
}

TEST_F(CommandLineProcess, DefaultsOptionForTheInteractiveProgram) {
  std::ofstream(directory_ / "far.dft") << "Start date          2448300.50000\nLatitude                 10.00000\n"
                                           "Longitude               120.00000\nInterval                  1.00000\n"
                                           "Number of lines          2\nTime zone                8\n";
  std::ofstream(directory_ / "keys") << "\x1b[15~\n\x1b[21~";
  const Process menu = Run(kProgram + " --defaults far.dft < keys");
  EXPECT_EQ(menu.status, 0);
  EXPECT_NE(menu.out.find("* * Sidereal Times for Longitude E 120 00.0 * *"), std::string::npos) << menu.out;
  EXPECT_NE(menu.out.find("2448300.50000"), std::string::npos);
  // A file named there must exist; the menu does not start without it.
  const Process missing = Run(kProgram + " --defaults nosuch.dft < keys");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.errors.rfind("deskeph: --defaults 'nosuch.dft': No such file", 0), 0u) << missing.errors;
  // Without it the built-in values (or ./DE.DFT) stand, as always.
  const Process plain = Run(kProgram + " < keys");
  EXPECT_NE(plain.out.find("* * Sidereal Times for Longitude W  90 00.0 * *"), std::string::npos) << plain.out;
}

TEST_F(CommandLineProcess, ManPagesFormatWithoutWarnings) {
  if (std::system("command -v groff > /dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
  for (const char* page : {"deskeph.1", "deskeph-catalog.1"}) {
    const Process lint = Run("groff -man -ww -z '" DESKEPH_SOURCE_DIR "/man/" + std::string(page) + "'");
    EXPECT_EQ(lint.status, 0) << page;
    EXPECT_EQ(lint.errors, "") << page;
  }
}

TEST_F(CommandLineProcess, InstalledProgramFindsItsCatalogsFromAnyDirectory) {
  const std::filesystem::path build = std::filesystem::path(DESKEPH_BINARY).parent_path();
  const std::string prefix = (directory_ / "prefix").string();
  const Process install = Run("cmake --install '" + build.string() + "' --prefix '" + prefix + "'");
  ASSERT_EQ(install.status, 0) << install.out << install.errors;
  for (const char* file : {"bin/deskeph", "bin/deskeph-catalog", "share/deskeph/STAR1.CAT", "share/deskeph/RADIO1.CAT",
                           "share/deskeph/MESSIER.CAT", "share/man/man1/deskeph.1", "share/man/man1/deskeph-catalog.1"}) {
    EXPECT_TRUE(std::filesystem::exists(directory_ / "prefix" / file)) << file;
  }
  // A catalog that only the installed data directory holds: catalog 5 is $USER.CAT.
  std::filesystem::copy_file(directory_ / "prefix/share/deskeph/MESSIER.CAT", directory_ / "prefix/share/deskeph/$USER.CAT");
  std::filesystem::create_directories(directory_ / "elsewhere");
  const Process run = Run("cd elsewhere && env -u DESKEPH_DATA_DIR '" + prefix +
                          "/bin/deskeph' apparent M31 --catalog 5 --lines 1");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.out.find("Apparent Places of M31"), std::string::npos) << run.out;
  // The same program moved elsewhere keeps finding them beside itself.
  std::filesystem::rename(directory_ / "prefix", directory_ / "moved");
  const Process moved = Run("cd elsewhere && env -u DESKEPH_DATA_DIR ../moved/bin/deskeph apparent M31 --catalog 5 --lines 1");
  EXPECT_EQ(moved.status, 0) << moved.errors;
  EXPECT_EQ(moved.out, run.out);
  // The environment names another data directory.
  const Process overridden = Run("cd elsewhere && DESKEPH_DATA_DIR=/nonexistent ../moved/bin/deskeph apparent M31 "
                                 "--catalog 5 --lines 1");
  EXPECT_EQ(overridden.status, 2);
  EXPECT_NE(overridden.errors.find("Error opening catalog file"), std::string::npos) << overridden.errors;
}

}  // namespace

namespace {

// --output takes any path, an absolute one of any length among them, as F2's file; the records
// are those of --format records.
TEST_F(CommandLineProcess, OutputTakesAnyPath) {
  const std::filesystem::path deep = directory_ / std::string(60, 'd') / std::string(60, 'e');
  std::filesystem::create_directories(deep);
  const std::string names[] = {(deep / "report.txt").string(), (directory_ / "a name with blanks.txt").string(),
                               "relative/" + std::string(50, 'r') + ".txt"};
  std::filesystem::create_directories(directory_ / "relative");
  const std::string records = Run(kProgram + " sidereal --lines 3 --format records").out;
  ASSERT_FALSE(records.empty());
  for (const std::string& name : names) {
    const Process p = Run(kProgram + " sidereal --lines 3 --output '" + name + "'");
    EXPECT_EQ(p.status, 0) << name << ": " << p.errors;
    const std::filesystem::path path = name[0] == '/' ? std::filesystem::path(name) : directory_ / name;
    EXPECT_EQ(deskeph::testing::ReadAll(path), records) << name;
  }
  for (const char* bad : {"' '", "'ends in a blank '", "''"}) {
    EXPECT_EQ(Run(kProgram + " sidereal --output " + bad).status, 2) << bad;
  }
}

}  // namespace

namespace {

// A reader that closes the pipe early ends the program quietly with the table's own status; a
// full disk is still an error.
TEST_F(CommandLineProcess, AReaderThatStopsEarlyEndsTheProgramQuietly) {
  struct Case {
    const char* arguments;
    int status;
  };
  const Case cases[] = {
      {" sidereal --lines 5000", 0},
      {" sidereal --lines 5000 --format csv", 0},
      {" apparent MOON --start 2448240.5 --interval 0.05 --lines 9000", 3},  // runs past the span
      {" events --format csv", 0},
  };
  for (const Case& c : cases) {
    const Process p = Run("sh -c '" + kProgram + c.arguments + " 2> err.log; echo $? > status' | head -1");
    EXPECT_EQ(p.out.find('\n'), p.out.size() - 1) << c.arguments << ": " << p.out;
    const std::string errors = ReadAll(directory_ / "err.log");
    EXPECT_EQ(errors.find("could not be written"), std::string::npos) << c.arguments << ": " << errors;
    EXPECT_EQ(ReadAll(directory_ / "status"), std::to_string(c.status) + "\n") << c.arguments << ": " << errors;
  }
  const Process full = Run(kProgram + " sidereal --lines 5 > /dev/full");
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(full.errors, "deskeph: standard output could not be written\n");
}

}  // namespace

namespace {

// Every csv is RFC 4180: each record ends with CR LF, no bare LF or CR anywhere, and every record
// has the header's number of fields (none of the reports quotes a line break).
TEST_F(CommandLineProcess, EveryCsvEndsItsRecordsWithCrLf) {
  const char* reports[] = {
      " sidereal --lines 3",          " apparent MARS --lines 3",      " riseset SUN --twilight --lines 3",
      " navigation ALL",              " daily",                        " physical MARS --lines 3",
      " events --days 40",            " altaz SUN --lines 3",          " tonight",
      " riseset SUN --exact --twilight --lines 3", " eclipses --lat 40 --lon -90",
      " apparent MOON --topocentric --lines 3",
  };
  for (const char* report : reports) {
    const Process p = Run(kProgram + report + " --format csv");
    ASSERT_EQ(p.status, 0) << report << ": " << p.errors;
    ASSERT_TRUE(p.out.ends_with("\r\n")) << report;
    std::size_t fields = 0;
    std::size_t start = 0;
    while (start < p.out.size()) {
      const std::size_t end = p.out.find("\r\n", start);
      ASSERT_NE(end, std::string::npos) << report;
      const std::string record = p.out.substr(start, end - start);
      EXPECT_EQ(record.find_first_of("\r\n"), std::string::npos) << report << ": " << record;
      std::size_t count = 1;
      bool quoted = false;
      for (char c : record) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) ++count;
      }
      if (start == 0) fields = count;
      EXPECT_EQ(count, fields) << report << ": " << record;
      start = end + 2;
    }
  }
}

}  // namespace
