// The process-wide host accessor. The pointer is set once at start-up (or per test) and only
// read afterwards; the program runs on one thread.
#include "framework/host/host.h"

namespace {
THost* Installed = nullptr;
}

THost& CurrentHost() {
    return Installed ? *Installed : NativeHost();
}

THost* SetCurrentHost(THost* host) {
    THost* before = Installed;
    Installed = host;
    return before;
}
