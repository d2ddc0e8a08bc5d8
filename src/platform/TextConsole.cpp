#include "platform/TextConsole.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/CodePage437.h"

namespace deskeph::platform {

namespace {

// Replies longer than this are cut; the rest of the line is read and dropped.
constexpr std::size_t kMaxReplyLength = 4096;

}  // namespace

// Screen output held back beyond this size is written out at once.
constexpr std::size_t kFlushSize = 1 << 16;

TextConsole::TextConsole(ByteReader read, ByteWriter write, TerminalModes* modes, bool cursorControl, bool buffered,
                         ScreenCharset charset)
    : read_(std::move(read)), write_(std::move(write)), modes_(modes), cursorControl_(cursorControl),
      charset_(charset), buffered_(buffered), runCommand_(RunShellCommand) {}

void TextConsole::Emit(std::string_view bytes) {
  if (!buffered_) {
    write_(bytes);
    return;
  }
  pending_ += bytes;
  if (pending_.size() >= kFlushSize) Flush();
}

void TextConsole::Flush() {
  if (pending_.empty()) return;
  write_(pending_);
  pending_.clear();
}

Key TextConsole::ReadKey() {
  // The mode is set before the screen is shown, so that a key pressed at once is read raw.
  if (modes_) modes_->KeyMode();
  Flush();
  Key key;
  if (!DecodeKey(read_, key)) {
    EndOfInput();
    return Key{0, kScanF10};
  }
  return key;
}

std::string TextConsole::ReadLine() {
  if (modes_) modes_->LineMode();
  Flush();
  std::string line;
  bool any = false;
  while (true) {
    const int b = read_(-1);
    if (b < 0) break;
    any = true;
    if (b == '\n') break;
    if (line.size() < kMaxReplyLength) line += static_cast<char>(b);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (modes_) modes_->KeyMode();
  if (!any) {
    EndOfInput();
    return std::string();
  }
  // A terminal has echoed the reply and its Enter; for a script the program shows it.
  if (!modes_) write_(Cp437ForScreen(line, charset_) + "\r\n");  // shown at once: nothing is held back here
  lineOpen_ = false;
  return line;
}

void TextConsole::WriteRecord(std::string_view record, bool advance) {
  screenBytes_.clear();
  if (lineOpen_) screenBytes_ = "\r\n";
  if (!record.empty()) AppendCp437ForScreen(screenBytes_, record.substr(1), charset_);
  Emit(screenBytes_);
  lineOpen_ = advance;
}

void TextConsole::FinishLine() {
  if (lineOpen_) Emit("\r\n");
  lineOpen_ = false;
}

void TextConsole::HideCursor() {
  cursorHidden_ = true;
  if (cursorControl_) Emit("\x1b[?25l");
}

void TextConsole::ShowCursor() {
  cursorHidden_ = false;
  if (cursorControl_) Emit("\x1b[?25h");
}

int TextConsole::RunCommand(const std::string& command) {
  FinishLine();
  Flush();
  if (modes_) modes_->UserMode();
  if (cursorControl_ && cursorHidden_) write_("\x1b[?25h");
  const int status = runCommand_(command, modes_ != nullptr);
  if (cursorControl_ && cursorHidden_) write_("\x1b[?25l");
  if (modes_) modes_->KeyMode();
  return status;
}

int RunShellCommand(const std::string& command, bool inputIsTerminal) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInt {}, oldQuit {};
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    if (!inputIsTerminal) {
      const int devNull = open("/dev/null", O_RDONLY);
      if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        close(devNull);
      }
    }
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  if (pid > 0) {
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return status;
}

}  // namespace deskeph::platform
