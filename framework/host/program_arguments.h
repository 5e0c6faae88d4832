// TProgramArguments: the program's own path and its parameters, numbered as the command line
// numbers them: parameter 0 is the program, 1 to ParamCount() its arguments.
#pragma once

#include <string>

class TProgramArguments {
  public:
    virtual ~TProgramArguments() = default;

    // Number of arguments after the program itself.
    virtual int ParamCount() const = 0;
    // Parameter i; 0 is the path of the running program, out-of-range numbers give "".
    virtual std::string ParamStr(int i) const = 0;
};
