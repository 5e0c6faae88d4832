// TInputDecoder: turns the bytes a terminal sends into framework events. Pure and table-driven:
// no I/O, the caller passes the time with every call, so the Esc timeout and double clicks are
// testable. Owns the bytes not yet decoded (at most one unfinished sequence once drained, or a
// bracketed paste until its end marker arrives), the text of the last paste event and the
// mouse button state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/event.h"
#include "framework/drivers/key_mapping.h"

// Terminals that disagree on what a sequence means (shifted function keys).
enum class TTerminalFlavour : std::uint8_t { Xterm, Linux, Rxvt };

// The flavour for a TERM value: "linux" the console, "rxvt*" and "urxvt*" rxvt, anything else
// xterm's conventions (xterm, tmux, screen, vte and most others).
TTerminalFlavour FlavourOfTerm(std::string_view term);

class TInputDecoder {
  public:
    static constexpr int DefaultEscTimeoutMs = 40;
    static constexpr int DoubleClickMs = 400;
    // Most bytes kept while waiting for the end of a sequence; longer ones are dropped whole.
    static constexpr std::size_t MaxSequence = 48;
    // The same for the strings terminals send (OSC, DCS, APC, PM, SOS): past this they are
    // dropped up to their terminator.
    static constexpr std::size_t MaxString = 4096;
    // A paste without its end marker ends after this long without new bytes, or this size.
    static constexpr int PasteIdleMs = 1500;
    static constexpr std::size_t MaxPaste = 64 << 20;

    // utf8: characters arrive as UTF-8 (else one ISO 8859-1 byte each).
    explicit TInputDecoder(TTerminalFlavour flavour = TTerminalFlavour::Xterm, bool utf8 = true,
                           int escTimeoutMs = DefaultEscTimeoutMs);

    // Adds bytes that arrived at nowMs.
    void Feed(std::string_view bytes, std::int64_t nowMs);

    // Takes the next complete event. An unfinished sequence counts as complete once escTimeoutMs
    // have passed since its last byte: a lone Esc becomes kbEsc, anything else is dropped.
    // Everything between the terminal's paste markers comes as one evPaste, however long, whose
    // text stays valid until the next call.
    bool Next(TEvent& event, std::int64_t nowMs);
    // Next, when the next event is one byte that means the same at any time (an ASCII
    // character, Tab or Enter), so no clock is needed; false, taking nothing, otherwise.
    bool NextPlain(TEvent& event);
    // The bytes at the front of what waits that NextPlain would take one by one (printable
    // ASCII, Tab and Enter), each the plain key Next would give for it at any time; empty while
    // a paste or a cut sequence is under way.
    // TakePlain takes the first bytes of them (at most as many as PlainText showed).
    std::string_view PlainText() const;
    void TakePlain(std::size_t bytes);

    // Milliseconds until an unfinished sequence (or a paste without its end) times out, -1
    // when nothing waits.
    int MsUntilTimeout(std::int64_t nowMs) const;

    // Forgets pending bytes and held buttons (after the terminal was handed away).
    void Reset();

    std::size_t PendingBytes() const { return Pending.size() - Start; }
    // Inside a paste: the bytes so far wait for its end marker, however many.
    bool InPaste() const { return Pasting; }

  private:
    enum class TKind : std::uint8_t { NeedMore, Nothing, Key, Mouse, PasteStart, FocusIn };
    struct TMouseReport {
        int Code = 0;  // xterm's button byte without the offset 32
        int X = 0;     // 1-based, as reported
        int Y = 0;
        bool Release = false;  // SGR's 'm'; X10 reports release as button 3
    };
    struct TResult {
        TKind Kind = TKind::Nothing;
        std::size_t Length = 0;
        TTermKeyPress Key;
        TMouseReport Mouse;
        // The sequence was cut short: what follows of it must not show as text.
        bool CutCsi = false;
        int CutBytes = 0;
        bool CutString = false;
    };

    static TResult Waiting() {
        TResult r;
        r.Kind = TKind::NeedMore;
        return r;
    }
    TResult Parse(std::string_view in, bool expired) const;
    TResult ParseChar(std::string_view in, bool expired) const;
    TResult ParseCsi(std::string_view in, bool expired) const;
    TResult ParseSs3(std::string_view in, bool expired) const;
    TResult ParseX10(std::string_view in, bool expired) const;
    TResult ParseString(std::string_view in, std::size_t introducer, bool expired) const;
    TResult ParseC1(std::string_view in, std::size_t introducer, bool expired) const;
    std::size_t StringEnd(std::string_view in, std::size_t from, bool& aborted) const;
    bool SkipTail(std::uint8_t byte);
    bool TakePaste(TEvent& event, std::int64_t nowMs);
    bool MouseEvent(const TMouseReport& report, std::int64_t nowMs, TEvent& event);
    // Gives back the memory of what was taken.
    void DropTaken();

    TTerminalFlavour Flavour;
    bool Utf8;
    int EscTimeoutMs;

    std::string Pending;
    std::size_t Start = 0;
    std::int64_t LastInputMs = 0;

    bool SkippingCsi = false;
    bool SkippingString = false;
    int SkipCount = 0;
    std::int64_t CutMs = 0;

    bool Pasting = false;
    std::size_t PasteScan = 0;  // where the search for the end marker goes on
    std::string PasteText;

    std::uint8_t HeldButtons = 0;
    std::uint8_t LastDownButton = 0;
    TPoint LastDownWhere;
    std::int64_t LastDownMs = 0;
    bool LastDownWasDouble = false;
};
