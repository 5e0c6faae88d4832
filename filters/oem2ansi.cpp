// oem2ansi: copies standard input to standard output, converting code page 437 to Windows-1252
// line by line. Arguments are ignored.
#include <unistd.h>

#include "filters/fd_streams.h"
#include "filters/filter_loop.h"

int main() {
    filters::FdStreams streams(STDIN_FILENO, STDOUT_FILENO);
    return filters::RunFilter(filters::OemToAnsiLine, streams);
}
