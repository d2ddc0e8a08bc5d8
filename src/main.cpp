// deskeph: the desk ephemeris for 1991. Wires the terminal to one session and runs it.
#include <cstdlib>

#include "platform/PosixTerminal.h"
#include "reports/Session.h"

int main() {
  auto console = deskeph::platform::MakeStandardConsole();
  deskeph::reports::Session session(*console);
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
