// The console over a byte input and a byte output: a terminal, or pipes when a script drives
// the program. Terminal modes are switched only when the input is a terminal.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/CodePage437.h"
#include "platform/Console.h"
#include "platform/KeyDecoder.h"

namespace deskeph::platform {

// Switches a terminal between the program's key mode (no echo, no line buffering) and the mode
// the user had (line editing and echo), and restores the user's mode on exit and on signals.
class TerminalModes {
 public:
  virtual ~TerminalModes() = default;
  virtual void KeyMode() = 0;
  virtual void LineMode() = 0;
  virtual void UserMode() = 0;
};

class TextConsole final : public Console {
 public:
  using ByteWriter = std::function<void(std::string_view)>;

  // modes is null when the input is not a terminal: replies are then echoed by the program so
  // that a transcript shows them. cursorControl sends the cursor sequences (output a terminal).
  // buffered: screen output is collected and written out before the program waits for input,
  // runs a command or ends (one write for a whole table instead of one per record).
  // charset: how the code page 437 text is written to the screen.
  TextConsole(ByteReader read, ByteWriter write, TerminalModes* modes, bool cursorControl, bool buffered = false,
              ScreenCharset charset = ScreenCharset::kUtf8);
  ~TextConsole() override { Flush(); }

  Key ReadKey() override;
  std::string ReadLine() override;
  void WriteRecord(std::string_view record, bool advance) override;
  void WriteRecord(std::span<const TextPiece> pieces, bool advance) override;
  void HideCursor() override;
  void ShowCursor() override;
  int RunCommand(const std::string& command) override;
  void FinishLine() override;
  void Flush() override;
  bool InputIsTerminal() const override { return modes_ != nullptr; }
  ScreenCharset Charset() const override { return charset_; }

  // Called when the program is continued after a stop (Ctrl-Z, then fg): while a menu waits for
  // its key, the screen it shows is written again, since the shell has had the terminal
  // meanwhile; at any other time nothing is done.
  void RedrawWaitingScreen();

  // Runs the command line; the default forks /bin/sh -c. Replaced by tests.
  using CommandRunner = std::function<int(const std::string&, bool inputIsTerminal)>;
  void SetCommandRunner(CommandRunner runner) { runCommand_ = std::move(runner); }

 private:
  ByteReader read_;
  ByteWriter write_;
  TerminalModes* modes_;
  bool cursorControl_;
  ScreenCharset charset_;
  bool cursorHidden_ = false;
  void Emit(std::string_view bytes);

  bool lineOpen_ = false;  // a record has been written whose line break is still due
  bool buffered_;
  std::string pending_;    // screen bytes not yet written (buffered only)
  std::string screenBytes_;
  std::string recentScreen_;      // the screen bytes written lately, at least its last screenful
  bool waitingForKey_ = false;
  CommandRunner runCommand_;
};

// Appends text the user typed for the screen: printable ASCII, and on a UTF-8 screen well-formed
// UTF-8 of the characters from U+00A0 on, as they are; every other byte (control bytes, C1
// controls, bytes of no UTF-8 character, any byte above 0x7F on an ASCII screen) as its code
// page 437 glyph or stand-in, so that no typed text can send a control sequence to the terminal.
void AppendTypedText(std::string& out, std::string_view bytes, ScreenCharset charset = ScreenCharset::kUtf8);

// The bytes of the first glyph AppendTypedText shows for `bytes` (not empty): a printable
// character as it is, or one byte for its glyph or stand-in. Every glyph takes one column.
std::size_t TypedGlyphLength(std::string_view bytes, ScreenCharset charset);
// The screen columns AppendTypedText's text takes.
std::size_t TypedTextColumns(std::string_view bytes, ScreenCharset charset);

// Runs a command line with /bin/sh -c and waits for it; the program ignores Ctrl-C meanwhile.
// When the program's input is not a terminal the command reads from /dev/null, so that it
// cannot swallow the keys of the script.
int RunShellCommand(const std::string& command, bool inputIsTerminal);

}  // namespace deskeph::platform
