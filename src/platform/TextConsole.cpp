#include "platform/TextConsole.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/CodePage437.h"

namespace deskeph::platform {

namespace {

// Replies longer than this are cut; the rest of the line is read and dropped.
constexpr std::size_t kMaxReplyLength = 4096;

// The screen's lines: the last this many written make up what it shows.
constexpr std::size_t kScreenLines = 25;
constexpr std::size_t kRecentScreenBytes = 1 << 16;

// The tail of text that holds its last `lines` line breaks' lines and the open line after them.
std::string_view LastLines(std::string_view text, std::size_t lines) {
  std::size_t at = text.size();
  for (std::size_t found = 0; found <= lines; ++found) {
    if (at == 0) return text;
    at = text.rfind('\n', at - 1);
    if (at == std::string_view::npos) return text;
  }
  return text.substr(at + 1);
}

}  // namespace

// Screen output held back beyond this size is written out at once.
constexpr std::size_t kFlushSize = 1 << 16;

TextConsole::TextConsole(ByteReader read, ByteWriter write, TerminalModes* modes, bool cursorControl, bool buffered,
                         ScreenCharset charset)
    : read_(std::move(read)), write_(std::move(write)), modes_(modes), cursorControl_(cursorControl),
      charset_(charset), buffered_(buffered), runCommand_(RunShellCommand) {}

void TextConsole::Emit(std::string_view bytes) {
  recentScreen_ += bytes;
  if (recentScreen_.size() > 2 * kRecentScreenBytes) {
    recentScreen_ = std::string(LastLines(recentScreen_, kScreenLines));
  }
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
  waitingForKey_ = true;
  const bool decoded = DecodeKey(read_, key);
  waitingForKey_ = false;
  if (!decoded) {
    EndOfInput();
    return Key{0, kScanF10};
  }
  return key;
}

void TextConsole::RedrawWaitingScreen() {
  if (!waitingForKey_) return;
  // The shell's lines end where its cursor is; the screen starts on a line of its own.
  write_("\r\n");
  write_(LastLines(recentScreen_, kScreenLines - 1));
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
  if (!modes_) {
    std::string echo;
    AppendTypedText(echo, line, charset_);
    write_(echo + "\r\n");  // shown at once: nothing is held back here
  }
  lineOpen_ = false;
  return line;
}

void TextConsole::WriteRecord(std::string_view record, bool advance) {
  const TextPiece whole(record);
  WriteRecord(std::span<const TextPiece>(&whole, 1), advance);
}

void TextConsole::WriteRecord(std::span<const TextPiece> pieces, bool advance) {
  screenBytes_.clear();
  if (lineOpen_) screenBytes_ = "\r\n";
  bool first = true;  // the carriage-control character is not shown
  for (const TextPiece& piece : pieces) {
    std::string_view bytes = piece.bytes;
    if (first && !bytes.empty()) {
      bytes.remove_prefix(1);
      first = false;
    }
    if (piece.typed) {
      AppendTypedText(screenBytes_, bytes, charset_);
    } else {
      AppendCp437ForScreen(screenBytes_, bytes, charset_);
    }
  }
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

namespace {

// The length of the UTF-8 sequence at the start of bytes when it is well formed and encodes a
// character from U+00A0 on (no C1 control, no surrogate, no overlong form); else 0.
std::size_t PrintableUtf8Length(std::string_view bytes) {
  const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  const char32_t smallest[] = {0, 0, 0xA0, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// The bytes of a printable character shown as it is at the start of `bytes`, 0 for none.
std::size_t PrintableLength(std::string_view bytes, ScreenCharset charset) {
  const unsigned char b = static_cast<unsigned char>(bytes[0]);
  return b >= 0x20 && b < 0x7F ? 1 : charset == ScreenCharset::kUtf8 ? PrintableUtf8Length(bytes) : 0;
}

}  // namespace

void AppendTypedText(std::string& out, std::string_view bytes, ScreenCharset charset) {
  while (!bytes.empty()) {
    std::size_t length = PrintableLength(bytes, charset);
    if (length > 0) {
      out.append(bytes.substr(0, length));
    } else {
      length = 1;
      AppendCp437ForScreen(out, bytes.substr(0, 1), charset);
    }
    bytes.remove_prefix(length);
  }
}

std::size_t TypedGlyphLength(std::string_view bytes, ScreenCharset charset) {
  return std::max<std::size_t>(PrintableLength(bytes, charset), 1);
}

std::size_t TypedTextColumns(std::string_view bytes, ScreenCharset charset) {
  std::size_t columns = 0;
  for (; !bytes.empty(); ++columns) bytes.remove_prefix(TypedGlyphLength(bytes, charset));
  return columns;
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
    // Ignored by the program for its own writes; the command gets the usual actions.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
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
