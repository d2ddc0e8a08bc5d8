// Decoding of the bytes a terminal sends for a key into (character code, PC scan code).
#pragma once

#include <functional>

#include "platform/Console.h"

namespace deskeph::platform {

// Reads the next input byte: 0..255, kInputEnd at end of input, kInputTimeout when no byte came
// within timeoutMs (a negative timeout waits for ever).
inline constexpr int kInputEnd = -1;
inline constexpr int kInputTimeout = -2;
using ByteReader = std::function<int(int timeoutMs)>;

// How long to wait after an Esc for the rest of a function-key sequence.
inline constexpr int kEscapeTimeoutMs = 60;

// Decodes one key. Returns false at end of input (before any byte of a key).
// Function keys of xterm, VT220/rxvt, the Linux console and tmux, their Shift/Ctrl/Alt forms,
// Esc followed by a function key (Alt), and Esc followed by a digit (F1..F10, also when typed by
// hand with a pause between) are recognised; unknown sequences are consumed and give a key with
// scan code 0.
bool DecodeKey(const ByteReader& read, Key& key);

}  // namespace deskeph::platform
