// The console as the program sees it: keys with PC scan codes, typed reply lines, records of
// code page 437 text, the cursor and the command processor.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/CodePage437.h"

namespace deskeph::platform {

// Character code and PC scan code of one key; function keys have character code 0.
struct Key {
  std::int16_t charCode = 0;
  std::int16_t scanCode = 0;
};

inline constexpr std::int16_t kScanF1 = 59;
inline constexpr std::int16_t kScanF10 = 68;
inline constexpr std::int16_t kScanAltF1 = 104;

// A piece of a screen record: code page 437 text, or text as the user typed it. Typed text
// reaches the screen with its bytes as the terminal sent them (a name typed in UTF-8 is shown
// as typed); only its control bytes are shown as code page 437 glyphs.
struct TextPiece {
  TextPiece(std::string_view text, bool typedText = false) : bytes(text), typed(typedText) {}
  TextPiece(const char* text) : bytes(text) {}
  TextPiece(const std::string& text) : bytes(text) {}
  std::string_view bytes;
  bool typed = false;
};
inline TextPiece Typed(std::string_view text) { return TextPiece(text, true); }

class Console {
 public:
  virtual ~Console() = default;

  // Waits for one key, without echo.
  virtual Key ReadKey() = 0;
  // Reads one reply line, echoed and edited as the terminal does; the line end is not included.
  virtual std::string ReadLine() = 0;
  // Writes one record by the carriage-control rule: its first character is not shown, and its
  // line break is written when the next record starts. With advance false the cursor stays
  // after the record's last character (a prompt).
  virtual void WriteRecord(std::string_view record, bool advance) = 0;
  // The same for a record made of pieces; the first character of the first piece is not shown.
  virtual void WriteRecord(std::span<const TextPiece> pieces, bool advance);
  virtual void HideCursor() = 0;
  virtual void ShowCursor() = 0;
  // Runs a command line with the system shell, the terminal as the user had it, and waits.
  virtual int RunCommand(const std::string& command) = 0;
  // Ends the current screen line, if one is open; used before the program ends.
  virtual void FinishLine() = 0;
  // Writes out any screen output still held back.
  virtual void Flush() = 0;
  // The keys come from a terminal, that is from a person (not from a script).
  virtual bool InputIsTerminal() const { return false; }
  // How the screen shows text, and so how many columns typed text takes on it.
  virtual ScreenCharset Charset() const { return ScreenCharset::kUtf8; }

  // Called when the input has ended; the program quits as it does on F10 and does not return.
  void SetEndOfInputHandler(std::function<void()> handler) { endOfInput_ = std::move(handler); }

 protected:
  void EndOfInput() {
    if (endOfInput_) endOfInput_();
  }

 private:
  std::function<void()> endOfInput_;
};

inline void Console::WriteRecord(std::span<const TextPiece> pieces, bool advance) {
  std::string record;
  for (const TextPiece& piece : pieces) record += piece.bytes;
  WriteRecord(record, advance);
}

}  // namespace deskeph::platform
