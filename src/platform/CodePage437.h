// Code page 437, the character set of all text inside the program, and its translation for the
// screen: UTF-8 where the locale's character set is UTF-8, plain ASCII stand-ins elsewhere.
// Output files keep the code page 437 bytes whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace deskeph::platform {

enum class ScreenCharset {
  kUtf8,   // every code page 437 glyph as itself
  kAscii,  // one ASCII character a byte: box lines from + - | =, the degree sign as d
};

// The character set the screen takes: kUtf8 when the user's locale (LC_ALL, LC_CTYPE, LANG)
// names UTF-8, kAscii otherwise. The program's own locale is left as it was (the C locale).
ScreenCharset ScreenCharsetOfLocale();

// Translates code page 437 bytes for a screen of the given character set, one screen column a
// byte in both. Control bytes become glyphs (kUtf8) or stand-ins (kAscii), so no text (a
// catalog name, say) can send a control sequence to the terminal.
void AppendCp437ForScreen(std::string& out, std::string_view bytes, ScreenCharset charset);
std::string Cp437ForScreen(std::string_view bytes, ScreenCharset charset);

// The same for a UTF-8 screen.
std::string Cp437ToUtf8(std::string_view bytes);
void AppendCp437AsUtf8(std::string& out, std::string_view bytes);

}  // namespace deskeph::platform
