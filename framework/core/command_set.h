// TCommandSet: a set of command codes, used to enable and disable commands program-wide.
#pragma once

#include <bitset>
#include <initializer_list>

#include "framework/core/commands.h"

// Keeps one bit per command code, so single codes are looked up and switched by index, and whole
// sets are merged or taken out with one bitwise operation.
class TCommandSet {
  public:
    TCommandSet() = default;
    TCommandSet(std::initializer_list<TCommand> commands) {
        for (TCommand c : commands)
            Bits.set(c);
    }
    static TCommandSet All() {
        TCommandSet s;
        s.Bits.set();
        return s;
    }

    bool Has(TCommand c) const { return Bits.test(c); }
    void EnableCmd(TCommand c) { Bits.set(c); }
    void DisableCmd(TCommand c) { Bits.reset(c); }
    void EnableCmd(const TCommandSet& s) { Bits |= s.Bits; }
    void DisableCmd(const TCommandSet& s) { Bits &= ~s.Bits; }

    friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

  private:
    // TCommand has 16 bits, so 65536 places cover every code and no index can be out of range.
    std::bitset<65536> Bits;
};
