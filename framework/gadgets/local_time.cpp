// The system's local time, with each system's thread-safe conversion.
#include "framework/gadgets/local_time.h"

std::tm LocalTimeNow() {
    std::time_t t = std::time(nullptr);
    std::tm result{};
#ifdef _WIN32
    localtime_s(&result, &t);
#else
    localtime_r(&t, &result);
#endif
    return result;
}
