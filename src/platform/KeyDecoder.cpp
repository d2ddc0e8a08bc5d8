#include "platform/KeyDecoder.h"

#include <array>
#include <string>
#include <string_view>

namespace deskeph::platform {

namespace {

// Function keys by number, 1..12, and their PC scan codes plain and with Shift, Ctrl and Alt.
constexpr std::array<std::int16_t, 13> kPlain = {0, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134};
constexpr std::array<std::int16_t, 13> kShift = {0, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 135, 136};
constexpr std::array<std::int16_t, 13> kCtrl = {0, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 137, 138};
constexpr std::array<std::int16_t, 13> kAlt = {0, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 139, 140};

enum Modifier { kNone, kShiftKey, kCtrlKey, kAltKey };

struct SequenceRow {
  std::string_view bytes;  // after the Esc
  int functionKey;
  Modifier modifier;
};

// One row a sequence, without the leading Esc. Modifier forms with a parameter
// (Esc [ 1 ; 3 P, Esc [ 15 ; 5 ~, Esc O 2 P) are reduced to these rows first.
constexpr SequenceRow kSequences[] = {
    // xterm, tmux, VT100 application keypad
    {"OP", 1, kNone}, {"OQ", 2, kNone}, {"OR", 3, kNone}, {"OS", 4, kNone},
    // VT220, rxvt, xterm in VT220 mode
    {"[11~", 1, kNone}, {"[12~", 2, kNone}, {"[13~", 3, kNone}, {"[14~", 4, kNone},
    {"[15~", 5, kNone}, {"[17~", 6, kNone}, {"[18~", 7, kNone}, {"[19~", 8, kNone},
    {"[20~", 9, kNone}, {"[21~", 10, kNone}, {"[23~", 11, kNone}, {"[24~", 12, kNone},
    // Linux console
    {"[[A", 1, kNone}, {"[[B", 2, kNone}, {"[[C", 3, kNone}, {"[[D", 4, kNone}, {"[[E", 5, kNone},
    // rxvt and the Linux console: Shift+F3..F10 arrive as F13..F20
    {"[25~", 3, kShiftKey}, {"[26~", 4, kShiftKey}, {"[28~", 5, kShiftKey}, {"[29~", 6, kShiftKey},
    {"[31~", 7, kShiftKey}, {"[32~", 8, kShiftKey}, {"[33~", 9, kShiftKey}, {"[34~", 10, kShiftKey},
    // rxvt: Shift+F11/F12 and Ctrl+F1..F12
    {"[23$", 11, kShiftKey}, {"[24$", 12, kShiftKey},
    {"[11^", 1, kCtrlKey}, {"[12^", 2, kCtrlKey}, {"[13^", 3, kCtrlKey}, {"[14^", 4, kCtrlKey},
    {"[15^", 5, kCtrlKey}, {"[17^", 6, kCtrlKey}, {"[18^", 7, kCtrlKey}, {"[19^", 8, kCtrlKey},
    {"[20^", 9, kCtrlKey}, {"[21^", 10, kCtrlKey}, {"[23^", 11, kCtrlKey}, {"[24^", 12, kCtrlKey},
};

std::int16_t ScanCode(int functionKey, Modifier modifier) {
  switch (modifier) {
    case kNone: return kPlain[static_cast<std::size_t>(functionKey)];
    case kShiftKey: return kShift[static_cast<std::size_t>(functionKey)];
    case kCtrlKey: return kCtrl[static_cast<std::size_t>(functionKey)];
    case kAltKey: return kAlt[static_cast<std::size_t>(functionKey)];
  }
  return 0;
}

// The modifier of an xterm parameter (2 Shift, 3 Alt, 5 Ctrl); combinations are no key of ours.
bool ModifierOfParameter(int parameter, Modifier& modifier) {
  switch (parameter) {
    case 1: modifier = kNone; return true;
    case 2: modifier = kShiftKey; return true;
    case 3: modifier = kAltKey; return true;
    case 5: modifier = kCtrlKey; return true;
    default: return false;
  }
}

// Reads the rest of an escape sequence after Esc and its introducer ('[' or 'O').
std::string ReadSequence(const ByteReader& read, char introducer) {
  std::string sequence(1, introducer);
  for (int count = 0; count < 16; ++count) {
    const int b = read(kEscapeTimeoutMs);
    if (b < 0) break;
    sequence += static_cast<char>(b);
    const bool first = sequence.size() == 2;
    if (introducer == '[' && first && b == '[') continue;  // Linux console: Esc [ [ A
    if (sequence.size() == 3 && sequence[1] == '[' && introducer == '[') break;
    if ((b >= '0' && b <= '9') || b == ';') continue;
    break;  // any other byte ends the sequence: a final letter, '~', '^', '$' or junk
  }
  return sequence;
}

// Matches a sequence (without the Esc) against the table, reducing parameter forms first.
bool LookUp(const std::string& sequence, int& functionKey, Modifier& modifier) {
  std::string base = sequence;
  Modifier extra = kNone;
  const std::size_t semicolon = sequence.find(';');
  if (semicolon != std::string::npos && sequence.size() >= 4) {
    // Esc [ n ; m ~  or  Esc [ 1 ; m P
    const std::string parameter = sequence.substr(semicolon + 1, sequence.size() - semicolon - 2);
    if (parameter.empty() || parameter.size() > 2) return false;
    int value = 0;
    for (char c : parameter) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    if (!ModifierOfParameter(value, extra)) return false;
    const std::string number = sequence.substr(1, semicolon - 1);
    const char final = sequence.back();
    base = (number == "1" && final != '~') ? std::string("O") + final : "[" + number + final;
  } else if (sequence.size() == 3 && sequence[0] == 'O' && sequence[1] >= '0' && sequence[1] <= '9') {
    // Esc O m P (older xterm)
    if (!ModifierOfParameter(sequence[1] - '0', extra)) return false;
    base = std::string("O") + sequence[2];
  }
  for (const SequenceRow& row : kSequences) {
    if (row.bytes == base) {
      if (row.modifier != kNone && extra != kNone) return false;
      functionKey = row.functionKey;
      modifier = row.modifier != kNone ? row.modifier : extra;
      return true;
    }
  }
  return false;
}

// A byte that is a key by itself.
Key PlainKey(int b) {
  switch (b) {
    case '\r':
    case '\n': return Key{13, 28};
    case '\t': return Key{9, 15};
    case 8:
    case 127: return Key{8, 14};
    default: return Key{static_cast<std::int16_t>(b), 0};
  }
}

// Decodes an Esc followed by byte b (b is negative when nothing followed); alt is set when this
// is the second Esc of an Alt prefix.
Key DecodeEscapeAnd(const ByteReader& read, int b, bool alt) {
  if (b < 0) return Key{27, 1};  // Esc alone
  if (!alt && b >= '0' && b <= '9') {
    const int functionKey = b == '0' ? 10 : b - '0';
    return Key{0, ScanCode(functionKey, kNone)};
  }
  if (b == 27 && !alt) return DecodeEscapeAnd(read, read(kEscapeTimeoutMs), true);
  if (b != '[' && b != 'O') return Key{static_cast<std::int16_t>(b), 0};  // Alt+letter: no key of ours
  const std::string sequence = ReadSequence(read, static_cast<char>(b));
  int functionKey = 0;
  Modifier modifier = kNone;
  if (!LookUp(sequence, functionKey, modifier)) return Key{0, 0};
  if (alt) {
    if (modifier != kNone) return Key{0, 0};
    modifier = kAltKey;
  }
  return Key{0, ScanCode(functionKey, modifier)};
}

// Decodes what follows an Esc. When nothing follows at once, the Esc was typed by hand: Esc then
// a digit is F1..F10 however long the user takes between them. Esc by itself is no key of the
// program, so any other key that follows is decoded as that key (another Esc starts afresh).
Key DecodeEscape(const ByteReader& read) {
  int b = read(kEscapeTimeoutMs);
  while (b == kInputTimeout) {
    b = read(-1);
    if (b < 0) return Key{27, 1};
    if (b == 27) {
      b = read(kEscapeTimeoutMs);
    } else if (b < '0' || b > '9') {
      return PlainKey(b);
    }
  }
  return DecodeEscapeAnd(read, b, false);  // a digit, typed late or not, or a sequence
}

}  // namespace

bool DecodeKey(const ByteReader& read, Key& key) {
  const int b = read(-1);
  if (b < 0) return false;
  key = b == 27 ? DecodeEscape(read) : PlainKey(b);
  return true;
}

}  // namespace deskeph::platform
