// The program entry shared by every system's main: the host installed, the start-up of the unit
// kommando, the screen driver (a refusal ends the program with its message and code 1), then
// the one application object for the whole run.
#pragma once

#include <memory>

#include "framework/drivers/driver.h"
#include "framework/host/host.h"

int RunEditor(THost& host, std::unique_ptr<TDriver> (*createDriver)());
