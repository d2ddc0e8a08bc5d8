// The one place where the numerics talk to the user: the stored ephemeris reports a date outside
// its span. The shell implements this by writing the text to the screen with the layout "(A,/)".
#pragma once

#include <string_view>

namespace deskeph::ephemeris {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Writes one message record (text begins with its carriage-control blank) and an empty record,
  // to the screen only.
  virtual void ScreenMessage(std::string_view text) = 0;
};

// A sink that drops messages: for benchmarks and tests that do not look at them.
class SilentMessageSink final : public MessageSink {
 public:
  void ScreenMessage(std::string_view) override {}
};

}  // namespace deskeph::ephemeris
