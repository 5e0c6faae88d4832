// FdStreams on Windows: the C run-time's descriptors switched to binary mode, so CR LF and
// 0x1A pass through untouched. Ctrl-C and Ctrl-Break only set the flag the first time; a second
// one gets the system's handling and ends the filter at once.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "filters/fd_streams.h"

namespace filters {
namespace {

volatile LONG InterruptSeen = 0;

BOOL WINAPI OnConsoleControl(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT)
        return FALSE;
    return InterlockedExchange(&InterruptSeen, 1) == 0 ? TRUE : FALSE;
}

unsigned int Chunk(std::size_t size) {
    return size > INT_MAX ? INT_MAX : static_cast<unsigned int>(size);
}

}  // namespace

FdStreams::FdStreams(int input, int output)
    : Input(input),
      Output(output),
      Terminal(_isatty(output) != 0),
      Disk(GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(output))) == FILE_TYPE_DISK) {
    _setmode(Input, _O_BINARY);
    _setmode(Output, _O_BINARY);
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

IoResult FdStreams::Read(char* buffer, std::size_t size) {
    if (Interrupted())
        return {0, EINTR};
    const int count = _read(Input, buffer, Chunk(size));
    if (count < 0)
        return {0, errno};
    // A console read ended by Ctrl-C returns nothing; it is no end of the data.
    if (count == 0 && Interrupted())
        return {0, EINTR};
    return {static_cast<std::size_t>(count), 0};
}

IoResult FdStreams::Write(const char* bytes, std::size_t size) {
    const int count = _write(Output, bytes, Chunk(size));
    if (count < 0) {
        // A disk file that takes fewer bytes than it was given is full. The C run-time knows no
        // errno for some of the system's codes for that and answers EINVAL, as it does when the
        // system wrote fewer bytes without naming an error.
        const int error = errno;
        const unsigned long system = _doserrno;
        if (system == ERROR_DISK_FULL || system == ERROR_HANDLE_DISK_FULL ||
            (error == EINVAL && Disk))
            return {0, ENOSPC};
        return {0, error};
    }
    return {static_cast<std::size_t>(count), 0};
}

bool FdStreams::Interrupted() const {
    return InterruptSeen != 0;
}

}  // namespace filters
