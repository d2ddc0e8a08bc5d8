// deskeph: the desk ephemeris for 1991, or with --year for any year from 1960 to 2059. Without
// arguments (or with --defaults and --year alone) it wires the terminal to one session and runs
// the menu; otherwise the command line runs one report.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "cli/CommandLineRun.h"
#include "menu/Session.h"
#include "platform/PosixTerminal.h"

namespace {

// Writes the bytes and reports whether they all went out.
bool WriteAll(std::FILE* stream, const std::string& bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) return false;
  return std::fflush(stream) == 0;
}

// A reader that stopped reading (`| head -1`) closed the pipe: the rest is not wanted, which is
// no fault. A full disk or an input-output error is one.
bool ReaderWentAway() { return errno == EPIPE; }

}  // namespace

int main(int argc, char** argv) {
  const bool outputOpen = deskeph::platform::PrepareStandardProcess();
  std::string defaultsPath = "DE.DFT";
  std::unique_ptr<const deskeph::ephemeris::LoadedYearEphemeris> loadedYear;
  if (argc > 1) {
    std::string out, errors;
    const int status = deskeph::cli::RunCommandLine(argc, argv, out, errors, &defaultsPath, &loadedYear);
    if (status != deskeph::cli::kRunInteractive) {
      // A closed standard output is /dev/null by now: a table written there would be lost unsaid.
      errno = 0;
      const bool written = (outputOpen || out.empty()) && WriteAll(stdout, out);
      const bool readerGone = !written && outputOpen && ReaderWentAway();
      WriteAll(stderr, errors);
      if (readerGone) return status;
      if (!written) {
        std::fputs("deskeph: standard output could not be written\n", stderr);
        return deskeph::cli::kExitUsage;
      }
      return status;
    }
  }

  auto console = deskeph::platform::MakeStandardConsole();
  deskeph::menu::Session session(*console, loadedYear ? loadedYear->Value() : deskeph::ephemeris::kBuiltInEphemeris);
  session.SetDefaultsPath(defaultsPath);
  // End of input anywhere acts as F10 does.
  console->SetEndOfInputHandler([&session] {
    session.Quit();
    deskeph::platform::RestoreTerminal();
    std::exit(0);
  });
  const int status = session.Run();
  deskeph::platform::RestoreTerminal();
  return status;
}
