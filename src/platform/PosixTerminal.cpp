#include "platform/PosixTerminal.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "platform/CodePage437.h"

namespace deskeph::platform {

namespace {

// The terminal modes of the program, by the number kept in SavedTerminal::mode.
constexpr int kUserMode = 3;
constexpr int kKeyMode = 1;
constexpr int kLineMode = 2;

// What the signal handlers need to put the terminal back; the modes are written before the
// handlers are set, the two flags follow what the program does.
struct SavedTerminal {
  bool saved = false;
  bool cursorControl = false;
  struct termios user {};
  struct termios keys {};
  struct termios line {};
  // A descriptor of the output terminal that never blocks, for the handlers: a terminal whose
  // output is stalled must not hold the program (-1: none could be opened).
  int nonBlockingOutput = -1;
  volatile std::sig_atomic_t mode = kUserMode;
  volatile std::sig_atomic_t cursorHidden = 0;  // the last cursor sequence written hid it
};
SavedTerminal gSaved;

const char kShowCursor[] = "\x1b[?25h";
const char kHideCursor[] = "\x1b[?25l";

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the screen is gone (a closed pipe): nothing more can be shown
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The cursor sequences come only from the console's HideCursor and ShowCursor; the last one in
// what is written is the cursor state a stopped or ended program has to undo.
void NoteCursorSequences(std::string_view text) {
  const std::size_t hide = text.rfind(kHideCursor);
  const std::size_t show = text.rfind(kShowCursor);
  if (hide == std::string_view::npos && show == std::string_view::npos) return;
  gSaved.cursorHidden = hide != std::string_view::npos && (show == std::string_view::npos || hide > show);
}

// From here to the handlers only async-signal-safe calls, and none that can wait for the
// terminal: a write that cannot go at once is dropped.

// A program put into the background must leave the terminal to the foreground job.
bool InForeground() {
  const int fd = gSaved.saved ? STDIN_FILENO : STDOUT_FILENO;
  return tcgetpgrp(fd) == getpgrp();
}

void WriteWithoutWaiting(const char* text, std::size_t size) {
  if (gSaved.nonBlockingOutput >= 0) {
    [[maybe_unused]] const ssize_t ignored = write(gSaved.nonBlockingOutput, text, size);
  }
}

void PutBackUsersTerminal(bool endLine) {
  if (!InForeground()) return;
  if (gSaved.saved) tcsetattr(STDIN_FILENO, TCSANOW, &gSaved.user);
  if (gSaved.cursorControl && (endLine || gSaved.cursorHidden)) {
    static const char kShowAndEnd[] = "\x1b[?25h\r\n";
    WriteWithoutWaiting(kShowAndEnd, endLine ? sizeof kShowAndEnd - 1 : sizeof kShowCursor - 1);
  }
}

void PutBackProgramsTerminal() {
  if (!InForeground()) return;
  if (gSaved.saved) {
    const struct termios* modes = gSaved.mode == kKeyMode    ? &gSaved.keys
                                  : gSaved.mode == kLineMode ? &gSaved.line
                                                             : &gSaved.user;
    tcsetattr(STDIN_FILENO, TCSANOW, modes);
  }
  if (gSaved.cursorControl && gSaved.cursorHidden) WriteWithoutWaiting(kHideCursor, sizeof kHideCursor - 1);
}

// Every signal taken by the handlers; each handler runs with all of them blocked, and with
// SIGTTOU blocked, so that a terminal call from a process just sent to the background proceeds
// instead of stopping it inside the handler.
sigset_t gHandledSignals;

extern "C" void OnTerminatingSignal(int signalNumber) {
  PutBackUsersTerminal(/*endLine=*/true);
  signal(signalNumber, SIG_DFL);
  // Blocked while the handler runs: it ends the program as soon as the handler returns, also
  // when it came from a fault.
  raise(signalNumber);
}

struct sigaction gStopAction {};

// Set by the handlers when the program is continued after a stop; taken by the input loop.
volatile sig_atomic_t gContinued = 0;

extern "C" void OnStopSignal(int) {
  const int savedErrno = errno;
  PutBackUsersTerminal(/*endLine=*/false);
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the program stops here until it is continued
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  sigaction(SIGTSTP, &gStopAction, nullptr);
  // Also when the stop was discarded (an orphaned process group never stops).
  PutBackProgramsTerminal();
  gContinued = 1;
  errno = savedErrno;
}

// Continued after any stop (also SIGSTOP): the shell has had the terminal in its own modes.
extern "C" void OnContinueSignal(int) {
  const int savedErrno = errno;
  PutBackProgramsTerminal();
  gContinued = 1;
  errno = savedErrno;
}

// Signals whose default action ends the program; SIGPIPE and SIGXFSZ are ignored instead.
void InstallSignalHandlers() {
  int ending[] = {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV,
                  SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
                  SIGSTKFLT,
#endif
#ifdef SIGIO
                  SIGIO,
#endif
#ifdef SIGPWR
                  SIGPWR,
#endif
  };
  sigemptyset(&gHandledSignals);
  for (const int signalNumber : ending) sigaddset(&gHandledSignals, signalNumber);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) sigaddset(&gHandledSignals, signalNumber);
  sigaddset(&gHandledSignals, SIGTSTP);
  sigaddset(&gHandledSignals, SIGCONT);
  sigaddset(&gHandledSignals, SIGTTOU);

  struct sigaction action {};
  action.sa_handler = OnTerminatingSignal;
  action.sa_mask = gHandledSignals;
  const auto install = [&action](int signalNumber, bool always) {
    // A signal set to be ignored (nohup's SIGHUP) or caught already (a sanitizer's SIGSEGV)
    // stays as it is; SIGINT and SIGTERM are always taken.
    struct sigaction now {};
    if (!always && (sigaction(signalNumber, nullptr, &now) != 0 || now.sa_handler != SIG_DFL ||
                    (now.sa_flags & SA_SIGINFO) != 0)) {
      return;
    }
    sigaction(signalNumber, &action, nullptr);
  };
  for (const int signalNumber : {SIGINT, SIGTERM}) install(signalNumber, true);
  for (const int signalNumber : ending) install(signalNumber, false);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) install(signalNumber, false);

  gStopAction.sa_handler = OnStopSignal;
  gStopAction.sa_mask = gHandledSignals;
  gStopAction.sa_flags = SA_RESTART;
  struct sigaction now {};
  if (sigaction(SIGTSTP, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) sigaction(SIGTSTP, &gStopAction, nullptr);
  struct sigaction resume {};
  resume.sa_handler = OnContinueSignal;
  resume.sa_mask = gHandledSignals;
  resume.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &resume, nullptr);
}

// A second open file description of the output terminal, so that O_NONBLOCK on it leaves the
// descriptor the user's shell shares with the program as it is.
int OpenNonBlockingOutput() {
  char name[PATH_MAX];
  if (ttyname_r(STDOUT_FILENO, name, sizeof name) != 0) return -1;
  return open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

class PosixModes final : public TerminalModes {
 public:
  PosixModes() {
    gSaved.keys = gSaved.user;
    gSaved.keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    gSaved.keys.c_iflag &= static_cast<tcflag_t>(~(IXON));
    gSaved.keys.c_cc[VMIN] = 1;
    gSaved.keys.c_cc[VTIME] = 0;
    gSaved.line = gSaved.user;
    gSaved.line.c_lflag |= ICANON | ECHO | ECHOE | ECHOK;
    gSaved.line.c_iflag |= ICRNL;
  }
  void KeyMode() override { Set(gSaved.keys, kKeyMode); }
  void LineMode() override { Set(gSaved.line, kLineMode); }
  void UserMode() override { Set(gSaved.user, kUserMode); }

 private:
  void Set(const struct termios& modes, int which) {
    if (current_ == which) return;
    // Noted first: a handler that puts the modes back meanwhile puts back these.
    gSaved.mode = which;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
    current_ = which;
  }
  int current_ = kUserMode;
};

std::unique_ptr<PosixModes> gModes;

// Input bytes from standard input, buffered, with a timeout for escape sequences.
class StandardInput {
 public:
  int Read(int timeoutMs) {
    if (next_ < size_) return static_cast<unsigned char>(buffer_[next_++]);
    if (ended_) return kInputEnd;
    struct pollfd poller {STDIN_FILENO, POLLIN, 0};
    while (true) {
      const int ready = poll(&poller, 1, timeoutMs);
      if (ready < 0 && errno == EINTR) {
        if (gContinued != 0) {
          gContinued = 0;
          if (onContinued) onContinued();
        }
        continue;
      }
      if (ready == 0) return kInputTimeout;
      break;
    }
    ssize_t n = 0;
    do {
      n = read(STDIN_FILENO, buffer_, sizeof buffer_);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      ended_ = true;
      return kInputEnd;
    }
    size_ = static_cast<std::size_t>(n);
    next_ = 0;
    return static_cast<unsigned char>(buffer_[next_++]);
  }

 public:
  // Run in the input loop (not in a signal handler) when the program was continued after a stop.
  std::function<void()> onContinued;

 private:
  char buffer_[4096];
  std::size_t size_ = 0;
  std::size_t next_ = 0;
  bool ended_ = false;
};

StandardInput gInput;

// A terminal that TERM leaves unnamed, or names "dumb", may not understand cursor sequences.
bool TermTakesCursorSequences() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

}  // namespace

void RestoreTerminal() {
  if (gModes) gModes->UserMode();
  if (gSaved.cursorControl) {
    gSaved.cursorHidden = 0;
    WriteAll(STDOUT_FILENO, kShowCursor);
  }
}

bool PrepareStandardProcess() {
  // A program started with standard input, output or error closed would hand that number to the
  // next file it opens, and the screen (or a table) would then be written into the output file.
  // /dev/null takes the place of a closed one.
  static bool outputWasClosed = false;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) outputWasClosed = true;
    const int placeholder = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (placeholder >= 0 && placeholder != fd) close(placeholder);  // fd was taken meanwhile
  }
  // A closed output pipe must not kill the program before it has closed its output file, nor
  // a write past the file-size limit: both then fail as any write does and are reported.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  return !outputWasClosed;
}

std::unique_ptr<TextConsole> MakeStandardConsole() {
  PrepareStandardProcess();
  const bool inputTerminal = isatty(STDIN_FILENO) == 1;
  const bool outputTerminal = isatty(STDOUT_FILENO) == 1;
  TerminalModes* modes = nullptr;
  if (inputTerminal && tcgetattr(STDIN_FILENO, &gSaved.user) == 0) {
    gSaved.saved = true;
    gModes = std::make_unique<PosixModes>();
    modes = gModes.get();
  }
  gSaved.cursorControl = outputTerminal && TermTakesCursorSequences();
  if (outputTerminal) gSaved.nonBlockingOutput = OpenNonBlockingOutput();
  InstallSignalHandlers();
  std::atexit(RestoreTerminal);
  auto console = std::make_unique<TextConsole>([](int timeoutMs) { return gInput.Read(timeoutMs); },
                                               [](std::string_view text) {
                                                 if (gSaved.cursorControl) NoteCursorSequences(text);
                                                 WriteAll(STDOUT_FILENO, text);
                                               },
                                               modes, gSaved.cursorControl, /*buffered=*/true, ScreenCharsetOfLocale());
  // The one console of the program, which lives until it ends.
  TextConsole* shown = console.get();
  if (inputTerminal) gInput.onContinued = [shown] { shown->RedrawWaitingScreen(); };
  return console;
}

}  // namespace deskeph::platform
