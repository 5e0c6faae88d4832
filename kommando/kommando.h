// TKommando: the option object. It joins the default options (the environment variable named
// after the program) and the command-line parameters into one line of at most 255 characters,
// makes the option prefix uniform and counts the words. Options are whole arguments (a word of
// the variable, a parameter as it stands), so a file name holding an option's text is a file.
// An instance is complete after construction and never changes; it reads the host afresh.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/short_string.h"

class TKommando {
  public:
    // Init: builds and normalises the line; sets off the easter egg, which ends the program.
    TKommando();
    // Done.
    ~TKommando() = default;
    TKommando(const TKommando&) = delete;
    TKommando& operator=(const TKommando&) = delete;

    // True when an argument is "-Name", "-Name=x" or "-Name:x" (any case), unless one is
    // "-Name-" and none "-Name+".
    bool OptionSet(const ShortString& name) const;
    // The n-th blank-separated word (n taken modulo 256; 0 gives ""), upper-cased when
    // UpperWords is set.
    ShortString GetWord(std::uint8_t n) const;
    // The number given as -Name=x or -Name:x (or as the first argument naming the option
    // itself); 0 when there is none or it is malformed.
    double Value(const ShortString& name) const;
    // Value truncated towards zero; 0 when it does not fit in 32 bits.
    std::int32_t IntValue(const ShortString& name) const;

    ShortString Line;
    std::uint8_t WordCount = 0;
    std::uint8_t PlainCount = 0;
    bool UpperWords = true;

  private:
    // What follows the option's prefix in argument (upper-cased) when argument names the
    // option name in one of its forms; nothing otherwise.
    static std::optional<std::string> OptionForm(const ShortString& argument,
                                                 const ShortString& name);
    // Takes argument as one of the options' arguments when it lies whole within the line.
    void TakeArgument(const ShortString& argument);
    // Whether size characters from offset of the line without its leading blanks stay in it.
    static bool Fits(std::size_t offset, std::size_t size);

    // The arguments as they entered the line, each whole.
    std::vector<ShortString> Arguments;

    void ReadDefaults();
    void Normalise();
    [[noreturn]] void EasterEgg() const;
};
