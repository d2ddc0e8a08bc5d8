/*
 * Feeds scripted terminal input to DecodeKey and compares the scan codes it yields. ScanCodes
 * wraps each byte string in a ByteReader that plays bytes, pauses and the end of input, and calls
 * DecodeKey until it returns false. Only scan codes are kept, so plain characters and swallowed
 * sequences both appear as 0.
 */
#include "platform/KeyDecoder.h"

#include <gtest/gtest.h>

#include <string>

namespace deskeph::platform {
namespace {

// Decodes every key of the bytes; a pause between keys is shown as a timeout by '|'.
std::vector<int> ScanCodes(const std::string& bytes) {
  std::size_t next = 0;
  const ByteReader read = [&](int timeoutMs) {
    // The mark is consumed either way: a read with a time limit reports a timeout, while a
    // negative limit waits through the pause and gets the next byte.
    if (next < bytes.size() && bytes[next] == '|') {
      ++next;
      if (timeoutMs >= 0) return kInputTimeout;
    }
    return next < bytes.size() ? static_cast<unsigned char>(bytes[next++]) : kInputEnd;
  };
  std::vector<int> codes;
  Key key;
  while (DecodeKey(read, key)) codes.push_back(key.scanCode);
  return codes;
}

TEST(KeyDecoder, FunctionKeysOfTheCommonTerminals) {
  struct Case {
    const char* terminal;
    std::string bytes;
    std::vector<int> codes;
  };
  // Modifiers shift the F1 code 59: Shift gives 84, Ctrl 94 and Alt 104. Literals such as "\x1b"
  // "1" are split because a hex escape would otherwise take in the digit.
  const Case cases[] = {
      {"xterm/tmux F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {59, 60, 61, 62}},
      {"xterm F5-F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {63, 64, 65, 66, 67, 68, 133, 134}},
      {"VT220/rxvt F1-F4", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {59, 60, 61, 62}},
      {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {59, 60, 61, 62, 63}},
      {"xterm Alt+F1, Alt+F5", "\x1b[1;3P\x1b[15;3~", {104, 108}},
      {"xterm Shift+F1, Ctrl+F1", "\x1b[1;2P\x1b[1;5P", {84, 94}},
      {"old xterm Alt+F1", "\x1bO3P", {104}},
      {"Esc prefix Alt+F1", "\x1b\x1bOP", {104}},
      {"rxvt Shift+F3, Ctrl+F1", "\x1b[25~\x1b[11^", {86, 94}},
      {"Esc digit", "\x1b" "1\x1b" "9\x1b" "0", {59, 67, 68}},
      {"plain keys", "a;\r\t\x7f", {0, 0, 28, 15, 14}},
      {"Esc typed by hand, then a digit", "\x1b|3\x1b|0", {61, 68}},
      {"Esc typed by hand, then another key", "\x1b|a\x1b|\r", {0, 28}},
      {"Esc typed by hand, then a function key", "\x1b|\x1bOR", {61}},
      {"Esc at the end of input", "\x1b|", {1}},
      {"Esc typed by hand again and again, then a digit", [] {
         // All these presses must collapse into the one key of the final digit, 60; a decoder that
         // recursed once per press could exhaust the stack.
         std::string presses;
         for (int i = 0; i < 100000; ++i) presses += "\x1b|";
         return presses + "2";
       }(), {60}},
      {"Esc Esc alone", "\x1b\x1b|a", {1, 0}},
      {"unknown sequences are swallowed", "\x1b[99~\x1b[1;9P\x1b[Ax", {0, 0, 0, 0}},
      {"truncated sequence at end of input", "\x1b[1", {0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanCodes(c.bytes), c.codes) << c.terminal;
}

}  // namespace
}  // namespace deskeph::platform
