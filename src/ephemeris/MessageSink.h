// The one place where the numerics talk to the user: the stored ephemeris reports a date outside
// its span. The shell implements this by writing the text to the screen with the layout "(A,/)".
#pragma once

#include <cstdint>
#include <string_view>

namespace deskeph::ephemeris {

// The side of the span a refused date lies on.
enum class SpanSide : std::uint8_t { kBefore, kAfter };

// The ephemeris' message for a date outside its span, with its carriage-control blank.
constexpr std::string_view SpanMessage(SpanSide side) {
  return side == SpanSide::kBefore ? " Julian Date before first allowed date." : " Julian Date after last allowed date.";
}

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Writes one message record (text begins with its carriage-control blank) and an empty record,
  // to the screen only.
  virtual void ScreenMessage(std::string_view text) = 0;
  // A date outside the span was refused: by default its message is written.
  virtual void OutsideSpan(SpanSide side) { ScreenMessage(SpanMessage(side)); }
};

// A sink that drops messages: for benchmarks and tests that do not look at them.
class SilentMessageSink final : public MessageSink {
 public:
  void ScreenMessage(std::string_view) override {}
};

}  // namespace deskeph::ephemeris
