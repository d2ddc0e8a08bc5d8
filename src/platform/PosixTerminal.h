// The console of the real process: standard input and output, a terminal or pipes.
#pragma once

#include <memory>

#include "platform/TextConsole.h"

namespace deskeph::platform {

// Readies the process for its standard streams and files, before anything is opened: closed
// descriptors 0 to 2 are held by /dev/null, and SIGPIPE and SIGXFSZ are ignored, so that a write
// to a closed pipe or past the file-size limit fails (and is reported) instead of ending the
// program. Idempotent. False when standard output was closed at start (it is /dev/null now).
bool PrepareStandardProcess();

// Builds the console over file descriptors 0 and 1 (after PrepareStandardProcess). When the input is a terminal, its modes are
// saved and restored at exit, on every signal that ends the program, while a typed command runs
// and while the program is stopped (Ctrl-Z); when it is continued, the program's mode of the
// moment and its cursor come back.
std::unique_ptr<TextConsole> MakeStandardConsole();

// Puts the terminal back as the user had it and shows the cursor (idempotent; also safe when
// no terminal is in use).
void RestoreTerminal();

}  // namespace deskeph::platform
