// TTerminalError: why the terminal driver could not take the terminal, as the one-line German
// message the program prints before it ends. Thrown before anything on the terminal changed.
#pragma once

#include <stdexcept>
#include <string>

class TTerminalError : public std::runtime_error {
  public:
    explicit TTerminalError(const std::string& message) : std::runtime_error(message) {}
};
