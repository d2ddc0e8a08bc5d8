// The command line's messages on standard error: each line "deskeph: " and the message.
#pragma once

#include <string>
#include <string_view>

namespace deskeph::cli {

// Adds message to errors as one line of standard error.
inline void Say(std::string& errors, std::string_view message) {
  errors += "deskeph: ";
  errors += message;
  errors += '\n';
}

}  // namespace deskeph::cli
