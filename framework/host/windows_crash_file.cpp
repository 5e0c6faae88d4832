// The crash-time file calls on Windows, through the C runtime's descriptor functions.
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "framework/host/crash_file.h"

int CrashCreateFile(const char* path) {
    int fd = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                   _S_IREAD | _S_IWRITE);
    if (fd >= 0)
        return fd;
    return errno == EEXIST ? CrashNameTaken : CrashRefused;
}

bool CrashWrite(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const unsigned chunk =
            bytes.size() > INT_MAX ? INT_MAX : static_cast<unsigned>(bytes.size());
        int n = _write(fd, bytes.data(), chunk);
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool CrashClose(int fd) {
    const bool synced = _commit(fd) == 0;
    return _close(fd) == 0 && synced;
}

void CrashRemove(const char* path) {
    _unlink(path);
}

bool CrashCurrentDirectory(char* out, std::size_t capacity) {
    return capacity <= INT_MAX && _getcwd(out, static_cast<int>(capacity)) != nullptr;
}
