// Code page 437, the character set of all text inside the program, shown as UTF-8 on the screen.
#pragma once

#include <string>
#include <string_view>

namespace deskeph::platform {

// Translates code page 437 bytes into UTF-8. Control bytes become their CP437 glyphs, so no
// text (a catalog name, say) can send a control sequence to the terminal.
std::string Cp437ToUtf8(std::string_view bytes);
void AppendCp437AsUtf8(std::string& out, std::string_view bytes);

}  // namespace deskeph::platform
