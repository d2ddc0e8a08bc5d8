#include "platform/CodePage437.h"

#include <langinfo.h>

#include <array>
#include <cctype>
#include <clocale>
#include <cstdlib>

namespace deskeph::platform {

namespace {

// UTF-8 of every code page 437 byte (0x00 shown as a blank, 0x01-0x1F and 0x7F as their glyphs).
constexpr std::array<const char*, 256> kUtf8 = {
    "\x20", "\xe2\x98\xba", "\xe2\x98\xbb", "\xe2\x99\xa5", "\xe2\x99\xa6", "\xe2\x99\xa3", "\xe2\x99\xa0", "\xe2\x80\xa2",
    "\xe2\x97\x98", "\xe2\x97\x8b", "\xe2\x97\x99", "\xe2\x99\x82", "\xe2\x99\x80", "\xe2\x99\xaa", "\xe2\x99\xab", "\xe2\x98\xbc",
    "\xe2\x96\xba", "\xe2\x97\x84", "\xe2\x86\x95", "\xe2\x80\xbc", "\xc2\xb6", "\xc2\xa7", "\xe2\x96\xac", "\xe2\x86\xa8",
    "\xe2\x86\x91", "\xe2\x86\x93", "\xe2\x86\x92", "\xe2\x86\x90", "\xe2\x88\x9f", "\xe2\x86\x94", "\xe2\x96\xb2", "\xe2\x96\xbc",
    "\x20", "\x21", "\x22", "\x23", "\x24", "\x25", "\x26", "\x27",
    "\x28", "\x29", "\x2a", "\x2b", "\x2c", "\x2d", "\x2e", "\x2f",
    "\x30", "\x31", "\x32", "\x33", "\x34", "\x35", "\x36", "\x37",
    "\x38", "\x39", "\x3a", "\x3b", "\x3c", "\x3d", "\x3e", "\x3f",
    "\x40", "\x41", "\x42", "\x43", "\x44", "\x45", "\x46", "\x47",
    "\x48", "\x49", "\x4a", "\x4b", "\x4c", "\x4d", "\x4e", "\x4f",
    "\x50", "\x51", "\x52", "\x53", "\x54", "\x55", "\x56", "\x57",
    "\x58", "\x59", "\x5a", "\x5b", "\x5c", "\x5d", "\x5e", "\x5f",
    "\x60", "\x61", "\x62", "\x63", "\x64", "\x65", "\x66", "\x67",
    "\x68", "\x69", "\x6a", "\x6b", "\x6c", "\x6d", "\x6e", "\x6f",
    "\x70", "\x71", "\x72", "\x73", "\x74", "\x75", "\x76", "\x77",
    "\x78", "\x79", "\x7a", "\x7b", "\x7c", "\x7d", "\x7e", "\xe2\x8c\x82",
    "\xc3\x87", "\xc3\xbc", "\xc3\xa9", "\xc3\xa2", "\xc3\xa4", "\xc3\xa0", "\xc3\xa5", "\xc3\xa7",
    "\xc3\xaa", "\xc3\xab", "\xc3\xa8", "\xc3\xaf", "\xc3\xae", "\xc3\xac", "\xc3\x84", "\xc3\x85",
    "\xc3\x89", "\xc3\xa6", "\xc3\x86", "\xc3\xb4", "\xc3\xb6", "\xc3\xb2", "\xc3\xbb", "\xc3\xb9",
    "\xc3\xbf", "\xc3\x96", "\xc3\x9c", "\xc2\xa2", "\xc2\xa3", "\xc2\xa5", "\xe2\x82\xa7", "\xc6\x92",
    "\xc3\xa1", "\xc3\xad", "\xc3\xb3", "\xc3\xba", "\xc3\xb1", "\xc3\x91", "\xc2\xaa", "\xc2\xba",
    "\xc2\xbf", "\xe2\x8c\x90", "\xc2\xac", "\xc2\xbd", "\xc2\xbc", "\xc2\xa1", "\xc2\xab", "\xc2\xbb",
    "\xe2\x96\x91", "\xe2\x96\x92", "\xe2\x96\x93", "\xe2\x94\x82", "\xe2\x94\xa4", "\xe2\x95\xa1", "\xe2\x95\xa2", "\xe2\x95\x96",
    "\xe2\x95\x95", "\xe2\x95\xa3", "\xe2\x95\x91", "\xe2\x95\x97", "\xe2\x95\x9d", "\xe2\x95\x9c", "\xe2\x95\x9b", "\xe2\x94\x90",
    "\xe2\x94\x94", "\xe2\x94\xb4", "\xe2\x94\xac", "\xe2\x94\x9c", "\xe2\x94\x80", "\xe2\x94\xbc", "\xe2\x95\x9e", "\xe2\x95\x9f",
    "\xe2\x95\x9a", "\xe2\x95\x94", "\xe2\x95\xa9", "\xe2\x95\xa6", "\xe2\x95\xa0", "\xe2\x95\x90", "\xe2\x95\xac", "\xe2\x95\xa7",
    "\xe2\x95\xa8", "\xe2\x95\xa4", "\xe2\x95\xa5", "\xe2\x95\x99", "\xe2\x95\x98", "\xe2\x95\x92", "\xe2\x95\x93", "\xe2\x95\xab",
    "\xe2\x95\xaa", "\xe2\x94\x98", "\xe2\x94\x8c", "\xe2\x96\x88", "\xe2\x96\x84", "\xe2\x96\x8c", "\xe2\x96\x90", "\xe2\x96\x80",
    "\xce\xb1", "\xc3\x9f", "\xce\x93", "\xcf\x80", "\xce\xa3", "\xcf\x83", "\xc2\xb5", "\xcf\x84",
    "\xce\xa6", "\xce\x98", "\xce\xa9", "\xce\xb4", "\xe2\x88\x9e", "\xcf\x86", "\xce\xb5", "\xe2\x88\xa9",
    "\xe2\x89\xa1", "\xc2\xb1", "\xe2\x89\xa5", "\xe2\x89\xa4", "\xe2\x8c\xa0", "\xe2\x8c\xa1", "\xc3\xb7", "\xe2\x89\x88",
    "\xc2\xb0", "\xe2\x88\x99", "\xc2\xb7", "\xe2\x88\x9a", "\xe2\x81\xbf", "\xc2\xb2", "\xe2\x96\xa0", "\xc2\xa0",
};

// One ASCII stand-in for every code page 437 byte, so that each keeps its screen column: box
// lines become + - | = (double horizontals =), shades and blocks #, letters lose their accents,
// the degree sign is d, and what has no likeness is ? (written \? so that no two make a trigraph).
constexpr char kAscii[257] =
    " \?\?\?\?\?\?*\?\?\?\?\?\?\?\?><\?\?\?\?\?\?^v><\?\?^v"  // 0x00-0x1F
    " !\"#$%&'()*+,-./0123456789:;<=>\?"  // 0x20-0x3F
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"  // 0x40-0x5F
    "`abcdefghijklmnopqrstuvwxyz{|}~\?"  // 0x60-0x7F
    "CueaaaaceeeiiiAAE\?\?ooouuyOUcLYPf"  // 0x80-0x9F
    "aiounNao\?--\?\?!<>###|++++++|+++++"  // 0xA0-0xBF
    "++++-++++++++=+++++++++++++#####"  // 0xC0-0xDF
    "aBGpSsutFTOd\?fe\?=\?><\?\?/~d..\?n2# ";  // 0xE0-0xFF

// True for a character set name that means UTF-8 ("UTF-8", "utf8", ...).
bool NamesUtf8(std::string_view codeset) {
  std::string letters;
  for (const char c : codeset) {
    if (c != '-' && c != '_') letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return letters == "utf8";
}

// The character set part of a locale name such as en_US.UTF-8@euro (empty if it has none).
std::string_view CodesetOfName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {};
  name.remove_prefix(dot + 1);
  return name.substr(0, name.find('@'));
}

// The locale name that decides the character set, by the POSIX order of precedence.
std::string_view CtypeLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

ScreenCharset ScreenCharsetOfLocale() {
  // A name that says its character set, or the C locale, answers the question without loading
  // a locale (which would cost every run of the command line a few files).
  const std::string_view name = CtypeLocaleName();
  if (name.empty() || name == "C" || name == "POSIX") return ScreenCharset::kAscii;
  if (const std::string_view codeset = CodesetOfName(name); !codeset.empty()) {
    return NamesUtf8(codeset) ? ScreenCharset::kUtf8 : ScreenCharset::kAscii;
  }
  // The user's locale is taken on only for the question: the program keeps the C locale, so
  // that its character classes do not change with the user's settings.
  std::string saved = "C";
  if (const char* current = std::setlocale(LC_CTYPE, nullptr)) saved = current;
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    utf8 = NamesUtf8(nl_langinfo(CODESET));
  } else {
    // A locale that is named but not installed still says what the terminal shows.
    utf8 = NamesUtf8(CodesetOfName(CtypeLocaleName()));
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8 ? ScreenCharset::kUtf8 : ScreenCharset::kAscii;
}

void AppendCp437ForScreen(std::string& text, std::string_view bytes, ScreenCharset charset) {
  if (charset == ScreenCharset::kUtf8) {
    AppendCp437AsUtf8(text, bytes);
    return;
  }
  const std::size_t start = text.size();
  text.resize(start + bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) text[start + i] = kAscii[static_cast<unsigned char>(bytes[i])];
}

std::string Cp437ForScreen(std::string_view bytes, ScreenCharset charset) {
  std::string text;
  AppendCp437ForScreen(text, bytes, charset);
  return text;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string text;
  AppendCp437AsUtf8(text, bytes);
  return text;
}

void AppendCp437AsUtf8(std::string& text, std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Printable ASCII is the same in both: copy such runs whole.
    std::size_t run = i;
    while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) >= 0x20 &&
           static_cast<unsigned char>(bytes[run]) < 0x7F) {
      ++run;
    }
    text.append(bytes.data() + i, run - i);
    if (run < bytes.size()) text += kUtf8[static_cast<unsigned char>(bytes[run++])];
    i = run;
  }
}

}  // namespace deskeph::platform
