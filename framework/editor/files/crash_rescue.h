// The rescue after a crash: every text that a fatal signal may still write out is registered
// here while all is well, and RescueAfterCrash, called from the signal handler, writes the
// unsaved ones as the emergency save names them (rescue_names.h: beside the text, else in the
// home directory) without allocating, locking or throwing.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

// A text as a crash sees it. Each call may come from a signal handler: it reads what is there
// and does nothing else.
class TCrashText {
  public:
    // Whether the text holds work that no file has.
    virtual bool CrashUnsaved() const noexcept = 0;
    // The text's full file name, or "" for an untitled text.
    virtual std::string_view CrashFileName() const noexcept = 0;
    // The text's bytes, as two pieces that follow each other.
    virtual std::pair<std::string_view, std::string_view> CrashPieces() const noexcept = 0;

  protected:
    ~TCrashText() = default;
};

// While registered, a text is kept by RescueAfterCrash; it must unregister before it goes.
// Texts beyond a few thousand are not registered.
void RegisterCrashText(TCrashText* text);
void UnregisterCrashText(TCrashText* text);
// Takes what the rescue needs later and cannot ask for then: the home directory. Called once
// the host is there.
void PrepareCrashRescue();

// Writes every unsaved registered text into a new file and puts one report line per text into
// `report` (as the emergency save words them, names made visible); returns the bytes used.
// Async-signal-safe.
std::size_t RescueAfterCrash(char* report, std::size_t capacity) noexcept;
