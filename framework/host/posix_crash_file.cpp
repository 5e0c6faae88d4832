// The crash-time file calls through the POSIX calls: on Linux system calls listed as
// async-signal-safe (getcwd with a buffer of the caller's is a plain system call in glibc); the
// DOS build's C library has the same calls.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "framework/host/crash_file.h"

int CrashCreateFile(const char* path) {
    int fd = -1;
    do {
        fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0)
        return fd;
    return errno == EEXIST ? CrashNameTaken : CrashRefused;
}

bool CrashWrite(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool CrashClose(int fd) {
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    return close(fd) == 0 && synced;
}

void CrashRemove(const char* path) {
    unlink(path);
}

bool CrashCurrentDirectory(char* out, std::size_t capacity) {
    return getcwd(out, capacity) != nullptr;
}
