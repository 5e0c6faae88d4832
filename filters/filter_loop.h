// The read-convert-write loop of both filters. Lines end only at CR (a directly following LF is
// skipped), 0x1A ends the input, lines are cut at 255 bytes and every output line ends in CR LF.
#pragma once

#include <cstddef>
#include <string>

#include "filters/filter_streams.h"
#include "filters/line_conversion.h"

namespace filters {

inline constexpr std::size_t MaxLineLength = 255;
// Input is read in blocks of at most this size; what each read returned is written before the
// next read.
inline constexpr std::size_t BlockSize = 64 * 1024;
// The runtime error number of a full disk, whatever the system reported.
inline constexpr int DiskFullError = 101;
// The exit status after Ctrl-C.
inline constexpr int InterruptedStatus = 255;

// Where a runtime error happened, shown as segment:offset: the failing call.
struct ErrorPlace {
    unsigned Segment;
    unsigned Offset;
};
inline constexpr ErrorPlace ReadPlace{0x0001, 0x0000};
inline constexpr ErrorPlace WritePlace{0x0002, 0x0000};

// "Runtime error NNN at XXXX:XXXX." with CR LF.
std::string RuntimeErrorMessage(int number, ErrorPlace place);

// Copies standard input to standard output line by line through `convert` and returns the exit
// status: 0 at the end of the input, the runtime error number after a failed read or write
// (after the message), or InterruptedStatus after Ctrl-C. Buffered output is written first.
// `convert` must leave CR, LF and 0x1A as they are: it is applied to whole blocks before they
// are cut into lines.
int RunFilter(LineConversion convert, FilterStreams& streams);

}  // namespace filters
