// TClock: the date and time of day as the system keeps them for the user's place.
#pragma once

#include <ctime>

class TClock {
  public:
    virtual ~TClock() = default;

    // The local time now.
    virtual std::tm LocalTime() const = 0;
};
