// TKommando: the option object. It joins the default options (the environment variable named
// after the program) and the command-line parameters into one line of at most 255 characters,
// makes the option prefix uniform and counts the words; the queries then search that line.
// An instance is complete after construction and never changes; it reads the host afresh.
#pragma once

#include <cstdint>

#include "framework/core/short_string.h"

class TKommando {
  public:
    // Init: builds and normalises the line; sets off the easter egg, which ends the program.
    TKommando();
    // Done.
    ~TKommando() = default;
    TKommando(const TKommando&) = delete;
    TKommando& operator=(const TKommando&) = delete;

    // True when "-Name" occurs in the line (any case, no word boundary), unless "-Name-" does
    // and "-Name+" does not.
    bool OptionSet(const ShortString& name) const;
    // The n-th blank-separated word (n taken modulo 256; 0 gives ""), upper-cased when
    // UpperWords is set.
    ShortString GetWord(std::uint8_t n) const;
    // The number given as -Name=x or -Name:x (or as the word itself); 0 when there is none or
    // it is malformed.
    double Value(const ShortString& name) const;
    // Value truncated towards zero; 0 when it does not fit in 32 bits.
    std::int32_t IntValue(const ShortString& name) const;

    ShortString Line;
    std::uint8_t WordCount = 0;
    std::uint8_t PlainCount = 0;
    bool UpperWords = true;

  private:
    void ReadDefaults();
    void Normalise();
    [[noreturn]] void EasterEgg() const;
};
