// The local time of day and date, as the clock and the calendar show them by default.
#pragma once

#include <ctime>

std::tm LocalTimeNow();
