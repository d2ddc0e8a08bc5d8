#include "platform/PosixTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/CodePage437.h"

namespace deskeph::platform {

namespace {

// What the signal handlers need to put the terminal back; written before handlers are set.
struct SavedTerminal {
  bool saved = false;
  bool cursorControl = false;
  struct termios user {};
};
SavedTerminal gSaved;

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

extern "C" void OnTerminatingSignal(int signalNumber) {
  // Only async-signal-safe calls here.
  if (gSaved.saved) tcsetattr(STDIN_FILENO, TCSANOW, &gSaved.user);
  if (gSaved.cursorControl) {
    static const char kShow[] = "\x1b[?25h\r\n";
    [[maybe_unused]] const ssize_t ignored = write(STDOUT_FILENO, kShow, sizeof kShow - 1);
  }
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

class PosixModes final : public TerminalModes {
 public:
  explicit PosixModes(const struct termios& user) : user_(user) {
    keys_ = user;
    keys_.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keys_.c_iflag &= static_cast<tcflag_t>(~(IXON));
    keys_.c_cc[VMIN] = 1;
    keys_.c_cc[VTIME] = 0;
    line_ = user;
    line_.c_lflag |= ICANON | ECHO | ECHOE | ECHOK;
    line_.c_iflag |= ICRNL;
  }
  void KeyMode() override { Set(keys_, 1); }
  void LineMode() override { Set(line_, 2); }
  void UserMode() override { Set(user_, 3); }

 private:
  void Set(const struct termios& modes, int which) {
    if (current_ == which) return;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
    current_ = which;
  }
  struct termios user_;
  struct termios keys_ {};
  struct termios line_ {};
  int current_ = 3;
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
      if (ready < 0 && errno == EINTR) continue;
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
  if (gSaved.cursorControl) WriteAll(STDOUT_FILENO, "\x1b[?25h");
}

std::unique_ptr<TextConsole> MakeStandardConsole() {
  // A program started with standard input, output or error closed would hand that number to the
  // next file it opens, and the screen would then be written into the output file. /dev/null
  // takes the place of a closed one.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int placeholder = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (placeholder >= 0 && placeholder != fd) close(placeholder);  // fd was taken meanwhile
  }
  const bool inputTerminal = isatty(STDIN_FILENO) == 1;
  const bool outputTerminal = isatty(STDOUT_FILENO) == 1;
  TerminalModes* modes = nullptr;
  if (inputTerminal && tcgetattr(STDIN_FILENO, &gSaved.user) == 0) {
    gSaved.saved = true;
    gModes = std::make_unique<PosixModes>(gSaved.user);
    modes = gModes.get();
  }
  gSaved.cursorControl = outputTerminal && TermTakesCursorSequences();
  // A closed output pipe must not kill the program before it has closed its output file.
  signal(SIGPIPE, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = OnTerminatingSignal;
  sigemptyset(&action.sa_mask);
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
  std::atexit(RestoreTerminal);
  return std::make_unique<TextConsole>([](int timeoutMs) { return gInput.Read(timeoutMs); },
                                       [](std::string_view text) { WriteAll(STDOUT_FILENO, text); }, modes,
                                       gSaved.cursorControl, /*buffered=*/true, ScreenCharsetOfLocale());
}

}  // namespace deskeph::platform
