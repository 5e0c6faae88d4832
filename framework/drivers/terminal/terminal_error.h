// TTerminalError: why the terminal driver could not take the terminal, as a reason the program
// words in its own language before it ends (what() holds a plain description). Thrown before
// anything on the terminal changed.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

enum class TTerminalRefusal {
    InputNotTerminal,
    OutputNotTerminal,
    NoTerminalType,       // TERM unset or empty
    UnknownTerminalType,  // no terminfo entry for TerminalType
    NoCursorAddressing,   // TerminalType cannot place the cursor
    SetupFailed,
};

class TTerminalError : public std::runtime_error {
  public:
    // `terminalType` in printable form, for the reasons that name it.
    explicit TTerminalError(TTerminalRefusal reason, std::string terminalType = {})
        : std::runtime_error(Describe(reason)),
          Reason(reason),
          TerminalType(std::move(terminalType)) {}

    TTerminalRefusal Reason;
    std::string TerminalType;

  private:
    static const char* Describe(TTerminalRefusal reason) {
        switch (reason) {
            case TTerminalRefusal::InputNotTerminal:
                return "standard input is not a terminal";
            case TTerminalRefusal::OutputNotTerminal:
                return "standard output is not a terminal";
            case TTerminalRefusal::NoTerminalType:
                return "TERM is not set";
            case TTerminalRefusal::UnknownTerminalType:
                return "unknown terminal type";
            case TTerminalRefusal::NoCursorAddressing:
                return "the terminal type cannot place the cursor";
            case TTerminalRefusal::SetupFailed:
                break;
        }
        return "the terminal cannot be set up";
    }
};
