// A fake host set up for the option object: the program KE in a directory of the build's path
// style, with the environment and parameters each test gives.
#pragma once

#include <initializer_list>
#include <string>

#include "build_rules/build.h"
#include "framework/host/fake_host.h"

class KommandoHost {
  public:
    explicit KommandoHost(std::string program = IsLinux ? "/usr/bin/ke" : "C:\\TOOLS\\KE.EXE")
        : Host(IsLinux ? TPathStyle::Unix : TPathStyle::Dos) {
        Host.Args = {std::move(program)};
    }

    KommandoHost& Params(std::initializer_list<std::string> params) {
        Host.Args.resize(1);
        Host.Args.insert(Host.Args.end(), params);
        return *this;
    }
    KommandoHost& Env(const std::string& name, const std::string& value) {
        Host.Env[name] = value;
        return *this;
    }

    TFakeHost Host;
    TScopedHost Scope{Host};
};
