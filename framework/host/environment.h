// TEnvironment: the process environment as the program reads it. Values are returned whole (any
// length); callers that keep short strings cut them themselves.
#pragma once

#include <string>
#include <string_view>

class TEnvironment {
  public:
    virtual ~TEnvironment() = default;

    // The value of the variable, or the empty string when it is not set.
    virtual std::string Variable(std::string_view name) const = 0;

    // The user's home directory; "" when unknown.
    virtual std::string HomeDirectory() const = 0;
};
