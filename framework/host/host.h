// THost: every operating-system service the program uses, one object per process. The program
// entry creates the host for its system and installs it with SetCurrentHost; tests install a
// TFakeHost. Code that needs a service without being handed one asks CurrentHost().
#pragma once

#include "framework/host/clock.h"
#include "framework/host/console.h"
#include "framework/host/environment.h"
#include "framework/host/file_system.h"
#include "framework/host/process.h"
#include "framework/host/program_arguments.h"

class THost : public TEnvironment,
              public TProgramArguments,
              public TFileSystem,
              public TConsole,
              public TProcess,
              public TClock {};

// The installed host; the native host of this system when none has been installed.
THost& CurrentHost();

// Installs host (not owned; it must outlive its use) and returns the one installed before.
// nullptr goes back to the native host.
THost* SetCurrentHost(THost* host);

// The host for this system built without the program's arguments; the fallback of CurrentHost.
THost& NativeHost();
