// The terminal input decoder: one parse step per sequence at the front of the pending bytes,
// each step either complete (with a key, a mouse report or nothing) or waiting for more bytes.
// Keys go through MapKey; mouse reports pick up the held buttons and the double-click state here.
#include "framework/drivers/terminal/input_decoder.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define KE_HAVE_SSE2 1
#endif

#include "framework/core/code_page_437.h"
#include "framework/core/commands.h"
#include "framework/core/utf8.h"

namespace {

constexpr std::uint8_t Esc = 0x1B;
constexpr std::uint8_t Bel = 0x07;
constexpr std::uint8_t Can = 0x18;
constexpr std::uint8_t Sub = 0x1A;
constexpr std::uint8_t St8 = 0x9C;  // ST as one 8-bit byte
// The rest of a sequence cut off by the timeout arrives soon after its start, if at all.
constexpr std::int64_t TailWindowMs = 500;
constexpr int MaxParams = 8;
// One past the last code point: a larger number stays too large to be a character.
constexpr int MaxParamValue = 0x110000;
constexpr std::string_view PasteEnd = "\x1b[201~";

std::uint8_t ModsOf(int param) {
    if (param <= 1)
        return 0;
    int bits = param - 1;
    std::uint8_t mods = 0;
    if (bits & 1)
        mods |= tmShift;
    if (bits & (2 | 8))
        mods |= tmAlt;  // xterm's Meta counts as Alt
    if (bits & 4)
        mods |= tmCtrl;
    return mods;
}

// A byte that means the same key at any time on its own: printable ASCII, Tab and Enter (CR).
bool IsPlain(std::uint8_t b) {
    return (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\r';
}

// The number of plain bytes at the front of [p, p + n). A typed burst is mostly such bytes:
// with SSE2 (every x86-64) 64 at a time up to the block that ends the run, then 16 at a time,
// else one by one.
std::size_t PlainRun(const char* p, std::size_t n) {
    std::size_t i = 0;
#ifdef KE_HAVE_SSE2
    // Moved by 0x60, the bytes 0x20 to 0x7E are the signed ones below -33.
    const __m128i shift = _mm_set1_epi8(0x60);
    const __m128i limit = _mm_set1_epi8(-33);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i cr = _mm_set1_epi8('\r');
    auto plain = [&](std::size_t at) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        return _mm_or_si128(_mm_cmpgt_epi8(limit, _mm_add_epi8(x, shift)),
                            _mm_or_si128(_mm_cmpeq_epi8(x, tab), _mm_cmpeq_epi8(x, cr)));
    };
    constexpr int All = 0xFFFF;
    for (; n - i >= 64; i += 64) {
        const __m128i block = _mm_and_si128(_mm_and_si128(plain(i), plain(i + 16)),
                                            _mm_and_si128(plain(i + 32), plain(i + 48)));
        if (_mm_movemask_epi8(block) != All)
            break;
    }
    for (; n - i >= 16; i += 16) {
        const int mask = _mm_movemask_epi8(plain(i));
        if (mask != All)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(~mask)));
    }
#endif
    while (i < n && IsPlain(static_cast<std::uint8_t>(p[i])))
        ++i;
    return i;
}

struct TParams {
    std::array<int, MaxParams> Value{};
    int Count = 0;

    int Get(int i, int fallback) const { return i < Count ? Value[i] : fallback; }
};

// Parameters of a CSI or SS3 body: numbers separated by ';', sub-parameters after ':' ignored.
// Returns false when the body holds anything else.
bool ParseParams(std::string_view body, TParams& params) {
    bool inSub = false;
    int current = 0;
    bool any = false;
    for (char c : body) {
        if (c >= '0' && c <= '9') {
            if (!inSub)
                current = std::min(current * 10 + (c - '0'), MaxParamValue);
            any = true;
        } else if (c == ';') {
            if (params.Count < MaxParams)
                params.Value[params.Count++] = current;
            current = 0;
            inSub = false;
            any = true;
        } else if (c == ':') {
            inSub = true;
        } else {
            return false;
        }
    }
    if (any && params.Count < MaxParams)
        params.Value[params.Count++] = current;
    return true;
}

// Pasted bytes as text with '\n' line ends: CR LF, CR and LF each end a line, NUL is dropped,
// control codes stay text. A UTF-8 terminal's paste stays UTF-8 byte for byte (a byte that is
// no UTF-8 becomes U+FFFD); otherwise a well-formed UTF-8 sequence is its character (terminals
// send UTF-8 whatever the locale says) and any other byte ISO 8859-1, each becoming its code
// page 437 byte, '?' where code page 437 has none.
std::string PasteBytes(std::string_view raw, bool utf8) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        auto b = static_cast<std::uint8_t>(raw[i]);
        if (b == '\r') {
            out.push_back('\n');
            ++i;
            if (i < raw.size() && raw[i] == '\n')
                ++i;
        } else if (b < 0x80) {
            if (b != 0)
                out.push_back(static_cast<char>(b));
            ++i;
        } else if (utf8) {
            std::size_t length = 1;
            if (utf8::Decode(raw, i, length) == utf8::Invalid)
                utf8::Append(out, U'\uFFFD');
            else
                out.append(raw.substr(i, length));
            i += length;
        } else {
            std::size_t length = 1;
            char32_t ch = utf8::Decode(raw, i, length);
            if (ch == utf8::Invalid)
                ch = b;
            const int byte = cp437::ByteOf(ch);
            out.push_back(static_cast<char>(byte < 0x80 ? '?' : byte));
            i += length;
        }
    }
    return out;
}

}  // namespace

TTerminalFlavour FlavourOfTerm(std::string_view term) {
    if (term.starts_with("linux"))
        return TTerminalFlavour::Linux;
    if (term.starts_with("rxvt") || term.starts_with("urxvt"))
        return TTerminalFlavour::Rxvt;
    return TTerminalFlavour::Xterm;
}

TInputDecoder::TInputDecoder(TTerminalFlavour flavour, bool utf8, int escTimeoutMs)
    : Flavour(flavour), Utf8(utf8), EscTimeoutMs(escTimeoutMs) {}

void TInputDecoder::Feed(std::string_view bytes, std::int64_t nowMs) {
    if (bytes.empty())
        return;
    if ((SkippingCsi || SkippingString || SkipCount > 0) && nowMs - CutMs > TailWindowMs) {
        SkippingCsi = false;
        SkippingString = false;
        SkipCount = 0;
    }
    Pending.append(bytes);
    LastInputMs = nowMs;
}

void TInputDecoder::Reset() {
    Pending.clear();
    Start = 0;
    Pasting = false;
    PasteScan = 0;
    SkippingCsi = false;
    SkippingString = false;
    SkipCount = 0;
    HeldButtons = 0;
    LastDownButton = 0;
}

int TInputDecoder::MsUntilTimeout(std::int64_t nowMs) const {
    if (Pasting) {
        std::int64_t left = LastInputMs + PasteIdleMs - nowMs;
        return static_cast<int>(std::clamp<std::int64_t>(left, 0, PasteIdleMs));
    }
    if (PendingBytes() == 0)
        return -1;
    std::int64_t left = LastInputMs + EscTimeoutMs - nowMs;
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, EscTimeoutMs));
}

bool TInputDecoder::SkipTail(std::uint8_t byte) {
    if (SkippingString) {
        // Up to the terminator; an Esc that starts something else ends the string as well.
        if (byte == Bel || byte == Can || byte == Sub || (byte == St8 && !Utf8)) {
            SkippingString = false;
            return true;
        }
        if (byte == Esc) {
            SkippingString = false;
            std::size_t next = Start + 1;
            if (next < Pending.size() && Pending[next] == '\\')
                ++Start;  // the ST's second byte goes with it
            return next < Pending.size() && Pending[next] == '\\';
        }
        return true;
    }
    if (SkipCount > 0) {
        --SkipCount;
        return true;
    }
    if (!SkippingCsi)
        return false;
    if (byte >= 0x20 && byte <= 0x3F)
        return true;
    SkippingCsi = false;
    return byte >= 0x40 && byte <= 0x7E;
}

bool TInputDecoder::TakePaste(TEvent& event, std::int64_t nowMs) {
    std::size_t end = Pending.find(PasteEnd, PasteScan);
    std::size_t next = end + PasteEnd.size();
    bool cutOff = false;
    if (end == std::string::npos) {
        // The marker may arrive split: its first bytes could already be here.
        std::size_t tail = PasteEnd.size() - 1;
        PasteScan = std::max(Start, Pending.size() > tail ? Pending.size() - tail : 0);
        // A paste whose end never comes must not hold the keyboard: it ends with what arrived
        // (less a marker's first bytes), and what comes after is keys again.
        if (nowMs - LastInputMs < PasteIdleMs && Pending.size() - Start < MaxPaste)
            return false;
        end = Pending.size();
        while (end > PasteScan &&
               !PasteEnd.starts_with(std::string_view(Pending).substr(PasteScan, end - PasteScan)))
            ++PasteScan;
        if (PasteScan < end)
            end = PasteScan;
        next = Pending.size();
        cutOff = true;
    }
    const bool nothing = cutOff && end == Start;
    PasteText = PasteBytes(std::string_view(Pending).substr(Start, end - Start), Utf8);
    Start = next;
    Pasting = false;
    if (nothing)
        return false;
    event = TEvent::Pasted(PasteText, Utf8);
    return true;
}

bool TInputDecoder::Next(TEvent& event, std::int64_t nowMs) {
    bool found = false;
    while (!found && (Start < Pending.size() || Pasting)) {
        if (Pasting) {
            found = TakePaste(event, nowMs);
            break;
        }
        if ((SkippingCsi || SkippingString || SkipCount > 0) &&
            SkipTail(static_cast<std::uint8_t>(Pending[Start]))) {
            ++Start;
            continue;
        }
        bool expired = nowMs - LastInputMs >= EscTimeoutMs;
        TResult r = Parse(std::string_view(Pending).substr(Start), expired);
        if (r.Kind == TKind::NeedMore)
            break;
        Start += r.Length;
        if (r.CutCsi || r.CutString || r.CutBytes > 0) {
            SkippingCsi = r.CutCsi;
            SkippingString = r.CutString;
            SkipCount = r.CutBytes;
            CutMs = nowMs;
        }
        if (r.Kind == TKind::Key) {
            event = MapKey(r.Key);
            found = true;
        } else if (r.Kind == TKind::Mouse) {
            found = MouseEvent(r.Mouse, nowMs, event);
        } else if (r.Kind == TKind::PasteStart) {
            Pasting = true;
            PasteScan = Start;
        } else if (r.Kind == TKind::FocusIn) {
            event = TEvent::Broadcast(cmScreenFocused);
            found = true;
        }
    }
    DropTaken();
    return found;
}

void TInputDecoder::DropTaken() {
    if (Start == Pending.size()) {
        Pending.clear();
        Start = 0;
        PasteScan = 0;
    } else if (Start > 4096) {
        Pending.erase(0, Start);
        PasteScan -= std::min(PasteScan, Start);
        Start = 0;
    }
}

bool TInputDecoder::NextPlain(TEvent& event) {
    if (Pasting || SkippingCsi || SkippingString || SkipCount > 0 || Start >= Pending.size())
        return false;
    const auto b = static_cast<std::uint8_t>(Pending[Start]);
    if (!IsPlain(b))
        return false;
    return Next(event, LastInputMs);
}

std::string_view TInputDecoder::PlainText() const {
    if (Pasting || SkippingCsi || SkippingString || SkipCount > 0)
        return {};
    return std::string_view(Pending.data() + Start,
                            PlainRun(Pending.data() + Start, Pending.size() - Start));
}

void TInputDecoder::TakePlain(std::size_t bytes) {
    Start += std::min(bytes, PendingBytes());
    DropTaken();
}

TInputDecoder::TResult TInputDecoder::Parse(std::string_view in, bool expired) const {
    auto b = static_cast<std::uint8_t>(in[0]);
    // The 8-bit forms of CSI, SS3 and the strings: one byte, or in UTF-8 their character.
    if (b >= 0x80 && b <= 0x9F)
        return ParseC1(in, 1, expired);
    if (Utf8 && b == 0xC2 && in.size() >= 2 && static_cast<std::uint8_t>(in[1]) <= 0x9F &&
        static_cast<std::uint8_t>(in[1]) >= 0x80) {
        return ParseC1(in, 2, expired);
    }
    if (b != Esc)
        return ParseChar(in, expired);
    TResult r;
    if (in.size() == 1) {
        if (!expired)
            return Waiting();
        r.Kind = TKind::Key;
        r.Length = 1;
        r.Key = {TTermKey::Esc, 0, 0};
        return r;
    }
    auto c = static_cast<std::uint8_t>(in[1]);
    if (c == '[')
        return ParseCsi(in, expired);
    if (c == 'O')
        return ParseSs3(in, expired);
    if (c == Esc) {
        // Esc Esc: Alt with a sequence (some terminals send Alt-F3 so), else a lone Esc.
        if (in.size() == 2 && !expired)
            return Waiting();
        if (in.size() > 2 && (in[2] == '[' || in[2] == 'O')) {
            r = Parse(in.substr(1), expired);
            if (r.Kind == TKind::NeedMore)
                return r;
            ++r.Length;
            if (r.Kind == TKind::Key)
                r.Key.Mods |= tmAlt;
            return r;
        }
        r.Kind = TKind::Key;
        r.Length = in.size() == 2 ? 2 : 1;
        r.Key = {TTermKey::Esc, 0, 0};
        return r;
    }
    if (c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X') {
        // OSC, DCS, APC, PM, SOS: what the terminal reports, never a key. The introducer alone
        // is Alt with its letter once nothing follows in time.
        if (in.size() > 2)
            return ParseString(in, 2, expired);
        if (!expired)
            return Waiting();
    }
    if (c == '\t') {
        // The Linux console's Shift-Tab (Alt-Tab belongs to the window manager anyway).
        r.Kind = TKind::Key;
        r.Length = 2;
        r.Key = {TTermKey::Tab, 0, tmShift};
        return r;
    }
    // Esc and one character: Alt with that key.
    r = ParseChar(in.substr(1), expired);
    if (r.Kind == TKind::NeedMore)
        return r;
    ++r.Length;
    if (r.Kind == TKind::Key)
        r.Key.Mods |= tmAlt;
    return r;
}

// Where the string that starts before `from` ends: after BEL, ST (Esc \\, its 8-bit byte or
// that as UTF-8), CAN or SUB; or at an Esc that starts something else (`aborted`, the Esc not
// taken). npos while the end has not arrived.
std::size_t TInputDecoder::StringEnd(std::string_view in, std::size_t from, bool& aborted) const {
    aborted = false;
    for (std::size_t i = from; i < in.size(); ++i) {
        auto b = static_cast<std::uint8_t>(in[i]);
        if (b == Bel || b == Can || b == Sub || (b == St8 && !Utf8))
            return i + 1;
        if (Utf8 && b == 0xC2 && i + 1 < in.size() && static_cast<std::uint8_t>(in[i + 1]) == St8)
            return i + 2;
        if (b == Esc) {
            if (i + 1 >= in.size())
                return std::string_view::npos;
            if (in[i + 1] == '\\')
                return i + 2;
            aborted = true;
            return i;
        }
    }
    return std::string_view::npos;
}

TInputDecoder::TResult TInputDecoder::ParseString(std::string_view in, std::size_t introducer,
                                                  bool expired) const {
    TResult r;
    bool aborted = false;
    std::size_t end = StringEnd(in.substr(0, MaxString), introducer, aborted);
    if (end != std::string_view::npos) {
        r.Length = end;
        return r;
    }
    if (in.size() >= MaxString) {
        // Too long to keep: dropped here and up to its terminator.
        r.Length = MaxString;
        r.CutString = true;
        return r;
    }
    if (!expired)
        return Waiting();
    // Its end never came: dropped all the same, never typed.
    r.Length = in.size();
    return r;
}

TInputDecoder::TResult TInputDecoder::ParseC1(std::string_view in, std::size_t introducer,
                                              bool expired) const {
    TResult r;
    r.Length = introducer;
    auto c1 = static_cast<std::uint8_t>(in[introducer - 1]);
    char seven = 0;  // the 7-bit form's letter after Esc
    switch (c1) {
        case 0x8F:
        case 0x90:
        case 0x98:
        case 0x9B:
        case 0x9D:
        case 0x9E:
        case 0x9F:
            seven = static_cast<char>(c1 - 0x40);
            break;
        default:
            return r;  // another control character: nothing
    }
    if (in.size() == introducer) {
        if (!expired)
            return Waiting();
        return r;
    }
    // Parsed as the 7-bit form; as much as any of them looks at.
    std::string seven_bit = std::string("\x1b") + seven;
    seven_bit += in.substr(introducer, MaxString);
    TResult parsed = seven == '['   ? ParseCsi(seven_bit, expired)
                     : seven == 'O' ? ParseSs3(seven_bit, expired)
                                    : ParseString(seven_bit, 2, expired);
    if (parsed.Kind != TKind::NeedMore)
        parsed.Length = parsed.Length - 2 + introducer;
    return parsed;
}

TInputDecoder::TResult TInputDecoder::ParseChar(std::string_view in, bool expired) const {
    TResult r;
    r.Length = 1;
    r.Kind = TKind::Key;
    auto b = static_cast<std::uint8_t>(in[0]);
    auto key = [&](TTermKey k, std::uint8_t number = 0, std::uint8_t mods = 0) {
        r.Key = {k, number, mods};
        return r;
    };
    switch (b) {
        case 0x00:
            r.Kind = TKind::Nothing;
            return r;
        case 0x08:
        case 0x7F:
            return key(TTermKey::Back);
        case 0x09:
            return key(TTermKey::Tab);
        case 0x0D:
            return key(TTermKey::Enter);
        case Esc:
            return key(TTermKey::Esc);
        case 0x1C:
            return key(TTermKey::Char, '\\', tmCtrl);
        case 0x1D:
            return key(TTermKey::Char, ']', tmCtrl);
        case 0x1E:
            return key(TTermKey::Char, '^', tmCtrl);
        case 0x1F:
            return key(TTermKey::Char, '_', tmCtrl);
        default:
            break;
    }
    if (b < 0x20)
        return key(TTermKey::Char, static_cast<std::uint8_t>('a' + b - 1), tmCtrl);
    if (b < 0x80)
        return key(TTermKey::Char, b);

    r.Kind = TKind::Nothing;
    char32_t ch = b;
    // Terminals send UTF-8 whatever the locale says: under another locale a well-formed
    // sequence is the character it encodes too, and any other high byte the ISO 8859-1 one.
    const std::size_t length = b >= 0xC2 && b <= 0xDF   ? 2
                               : b >= 0xE0 && b <= 0xEF ? 3
                               : b >= 0xF0 && b <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 && Utf8)
        return r;  // a stray continuation or an invalid lead byte
    if (length != 0) {
        char32_t decoded = b & (0x7F >> length);
        std::size_t k = 1;
        for (; k < length && k < in.size(); ++k) {
            auto cont = static_cast<std::uint8_t>(in[k]);
            if ((cont & 0xC0) != 0x80)
                break;
            decoded = (decoded << 6) | (cont & 0x3F);
        }
        if (k == in.size() && k < length && !expired)
            return Waiting();
        constexpr char32_t MinOf[5] = {0, 0, 0x80, 0x800, 0x10000};
        const bool wellFormed = k == length && decoded >= MinOf[length] && decoded <= 0x10FFFF &&
                                (decoded < 0xD800 || decoded > 0xDFFF);
        if (wellFormed) {
            ch = decoded;
            r.Length = length;
        } else if (Utf8) {
            r.Length = k;
            return r;
        }
    }
    // Characters whose code page 437 byte is a control code would arrive as control keys: they
    // and the characters code page 437 lacks come with their Unicode only.
    int byte = cp437::ByteOf(ch);
    r.Kind = TKind::Key;
    r.Key = {TTermKey::Char, static_cast<std::uint8_t>(byte < 0x80 ? 0 : byte), 0, ch};
    return r;
}

namespace {

// The key of an `Esc [ n ~` sequence. Above F12 the terminals send the shifted function keys:
// the Linux console and xterm from Shift-F1 on, rxvt from Shift-F3 on (its Shift-F1 and Shift-F2
// are F11 and F12).
bool TildeKey(int n, TTerminalFlavour flavour, TTermKeyPress& press) {
    static constexpr int Shifted[] = {25, 26, 28, 29, 31, 32, 33, 34};
    switch (n) {
        case 1:
        case 7:
            press = {TTermKey::Home};
            return true;
        case 2:
            press = {TTermKey::Ins};
            return true;
        case 3:
            press = {TTermKey::Del};
            return true;
        case 4:
        case 8:
            press = {TTermKey::End};
            return true;
        case 5:
            press = {TTermKey::PgUp};
            return true;
        case 6:
            press = {TTermKey::PgDn};
            return true;
        case 23:
            press = {TTermKey::Function, 11};
            return true;
        case 24:
            press = {TTermKey::Function, 12};
            return true;
        default:
            break;
    }
    if (n >= 11 && n <= 15) {
        press = {TTermKey::Function, static_cast<std::uint8_t>(n - 10)};
        return true;
    }
    if (n >= 17 && n <= 21) {
        press = {TTermKey::Function, static_cast<std::uint8_t>(n - 11)};
        return true;
    }
    int first = flavour == TTerminalFlavour::Rxvt ? 3 : 1;
    for (int i = 0; i < 8; ++i) {
        if (Shifted[i] == n) {
            press = {TTermKey::Function, static_cast<std::uint8_t>(first + i), tmShift};
            return true;
        }
    }
    return false;
}

// A key reported by its Unicode code point (CSI u, xterm's modifyOtherKeys).
bool CodePointKey(int cp, std::uint8_t mods, TTermKeyPress& press) {
    switch (cp) {
        case 9:
            press = {TTermKey::Tab, 0, mods};
            return true;
        case 13:
            press = {TTermKey::Enter, 0, mods};
            return true;
        case 27:
            press = {TTermKey::Esc, 0, mods};
            return true;
        case 8:
        case 127:
            press = {TTermKey::Back, 0, mods};
            return true;
        default:
            break;
    }
    if (cp < 0x20)
        return false;
    if (cp < 0x7F) {
        if ((mods & tmShift) && cp >= 'a' && cp <= 'z')
            cp -= 'a' - 'A';
        press = {TTermKey::Char, static_cast<std::uint8_t>(cp), mods};
        return true;
    }
    // Kitty reports its keypad and media keys in the private use area: no characters.
    if (cp == 0x7F || (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0xE000 && cp <= 0xF8FF) ||
        cp > 0x10FFFF)
        return false;
    int byte = cp437::ByteOf(static_cast<char32_t>(cp));
    press = {TTermKey::Char, static_cast<std::uint8_t>(byte < 0x80 ? 0 : byte), mods,
             static_cast<char32_t>(cp)};
    return true;
}

TTermKey ArrowOf(char final) {
    switch (final) {
        case 'A':
        case 'a':
            return TTermKey::Up;
        case 'B':
        case 'b':
            return TTermKey::Down;
        case 'C':
        case 'c':
            return TTermKey::Right;
        case 'D':
        case 'd':
            return TTermKey::Left;
        case 'H':
            return TTermKey::Home;
        default:
            return TTermKey::End;
    }
}

// The keys CSI and SS3 sequences name alike by their final letter: the arrows, Home, End and
// F1 to F4 with `mods`, and rxvt's arrows a to d, which carry `rxvtMods` instead.
bool FinalLetterKey(char final, std::uint8_t mods, std::uint8_t rxvtMods, TTermKeyPress& press) {
    switch (final) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'H':
        case 'F':
            press = {ArrowOf(final), 0, mods};
            return true;
        case 'a':
        case 'b':
        case 'c':
        case 'd':
            press = {ArrowOf(final), 0, rxvtMods};
            return true;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            press = {TTermKey::Function, static_cast<std::uint8_t>(final - 'P' + 1), mods};
            return true;
        default:
            return false;
    }
}

}  // namespace

TInputDecoder::TResult TInputDecoder::ParseCsi(std::string_view in, bool expired) const {
    TResult r;
    std::size_t n = in.size();
    auto cut = [&]() -> TResult {
        if (!expired)
            return Waiting();
        r.Length = n;
        r.CutCsi = true;
        return r;
    };
    if (n == 2)
        return cut();
    if (in[2] == '[') {
        // The Linux console's F1..F5.
        if (n == 3)
            return cut();
        auto c = static_cast<std::uint8_t>(in[3]);
        if (c >= 'A' && c <= 'E') {
            r.Kind = TKind::Key;
            r.Key = {TTermKey::Function, static_cast<std::uint8_t>(c - 'A' + 1)};
        }
        r.Length = c >= 0x20 && c <= 0x7E ? 4 : 3;
        return r;
    }
    if (in[2] == 'M')
        return ParseX10(in, expired);

    std::size_t i = 2;
    char marker = 0;
    if (in[i] >= 0x3C && in[i] <= 0x3F)
        marker = in[i++];
    std::size_t bodyStart = i;
    // A DEL among the parameters spoils the sequence; it goes whole, never as Backspace.
    bool spoilt = false;
    for (;; ++i) {
        if (i >= n)
            return cut();
        if (i + 1 >= MaxSequence) {
            r.Length = i + 1;
            r.CutCsi = true;
            return r;
        }
        auto c = static_cast<std::uint8_t>(in[i]);
        if (c == 0x7F) {
            spoilt = true;
            continue;
        }
        // rxvt ends its shifted keys with '$'; after more than one parameter it is an
        // intermediate byte, as in the terminal's mode reports (Esc [ 2 ; 1 $ y).
        if ((c >= 0x40 && c <= 0x7E) ||
            (c == '$' && marker == 0 &&
             in.substr(bodyStart, i - bodyStart).find_first_of(";:") == std::string_view::npos &&
             (i + 1 >= n || static_cast<std::uint8_t>(in[i + 1]) < 0x40 ||
              static_cast<std::uint8_t>(in[i + 1]) > 0x7E)))
            break;
        if (c < 0x20 || c > 0x3F) {
            // Malformed: drop what came so far, the odd byte starts the next event.
            r.Length = i;
            return r;
        }
    }
    char final = in[i];
    r.Length = i + 1;
    TParams params;
    if (spoilt || !ParseParams(in.substr(bodyStart, i - bodyStart), params))
        return r;

    auto key = [&](TTermKeyPress press) {
        r.Kind = TKind::Key;
        r.Key = press;
        return r;
    };
    std::uint8_t mods = ModsOf(params.Get(1, 1));
    if (marker == '<') {
        // Columns and rows count from 1: a report of 0 is no place, and a press there would
        // leave a button held that no release ends.
        if ((final == 'M' || final == 'm') && params.Count >= 3 && params.Value[1] >= 1 &&
            params.Value[2] >= 1) {
            r.Kind = TKind::Mouse;
            r.Mouse = {params.Value[0], params.Value[1], params.Value[2], final == 'm'};
        }
        return r;
    }
    if (marker != 0)
        return r;  // answers to queries we never sent
    // Keys with a final letter carry 1 (or nothing) before their modifier; anything else is a
    // cursor position report (Esc [ row ; column R), which must not turn into F3.
    bool letterKey = (final >= 'A' && final <= 'D') || final == 'H' || final == 'F' ||
                     (final >= 'P' && final <= 'S');
    if (letterKey && (params.Get(0, 1) > 1 || (final == 'R' && params.Get(1, 2) < 2)))
        return r;
    // rxvt's lower-case arrows are shifted here.
    if (TTermKeyPress press; FinalLetterKey(final, mods, tmShift, press))
        return key(press);
    switch (final) {
        case 'I':
            // The terminal window got the focus back (focus reports); losing it means nothing.
            if (params.Count == 0)
                r.Kind = TKind::FocusIn;
            return r;
        case 'Z':
            return key({TTermKey::Tab, 0, static_cast<std::uint8_t>(mods | tmShift)});
        case 'u': {
            TTermKeyPress press;
            if (CodePointKey(params.Get(0, 0), mods, press))
                return key(press);
            return r;
        }
        case 'M':
            // urxvt's decimal mouse report: button + 32; x; y (from 1, as SGR's)
            if (params.Count >= 3 && params.Value[1] >= 1 && params.Value[2] >= 1) {
                r.Kind = TKind::Mouse;
                r.Mouse = {params.Value[0] - 32, params.Value[1], params.Value[2], false};
            }
            return r;
        case '~':
        case '^':
        case '@':
        case '$': {
            if (final == '~' && params.Count == 1 && params.Value[0] == 200) {
                r.Kind = TKind::PasteStart;
                return r;
            }
            TTermKeyPress press;
            if (final == '~' && params.Get(0, 0) == 27 && params.Count >= 3) {
                if (CodePointKey(params.Value[2], mods, press))
                    return key(press);
                return r;
            }
            if (!TildeKey(params.Get(0, 0), Flavour, press))
                return r;
            // rxvt marks Ctrl with '^', Ctrl-Shift with '@' and Shift with '$'.
            std::uint8_t extra = final == '^'   ? tmCtrl
                                 : final == '@' ? tmCtrl | tmShift
                                 : final == '$' ? tmShift
                                                : 0;
            press.Mods |= mods | extra;
            return key(press);
        }
        default:
            return r;
    }
}

TInputDecoder::TResult TInputDecoder::ParseSs3(std::string_view in, bool expired) const {
    TResult r;
    std::size_t n = in.size();
    std::size_t i = 2;
    for (;; ++i) {
        if (i >= n) {
            if (!expired)
                return Waiting();
            r.Length = n;
            r.CutCsi = true;
            return r;
        }
        auto c = static_cast<std::uint8_t>(in[i]);
        if (c >= 0x40 && c <= 0x7E)
            break;
        if (i + 1 >= MaxSequence) {
            // Too long to be a key: dropped up to its final byte.
            r.Length = i;
            r.CutCsi = true;
            return r;
        }
        if (c < 0x30 || c > 0x3B) {
            r.Length = i;
            return r;
        }
    }
    char final = in[i];
    r.Length = i + 1;
    TParams params;
    ParseParams(in.substr(2, i - 2), params);
    // Old xterms and konsole send the modifier as the only parameter (Esc O 2 P).
    std::uint8_t mods = ModsOf(params.Count == 1 ? params.Value[0] : params.Get(1, 1));
    auto key = [&](TTermKeyPress press) {
        r.Kind = TKind::Key;
        r.Key = press;
        return r;
    };
    static constexpr std::string_view Keypad = "*+,-./0123456789";
    // rxvt's lower-case arrows are Ctrl ones here.
    if (TTermKeyPress press; FinalLetterKey(final, mods, tmCtrl, press))
        return key(press);
    switch (final) {
        case 'M':
            return key({TTermKey::Enter, 0, mods});
        case 'X':
            return key({TTermKey::Char, '=', mods});
        default:
            if (final >= 'j' && final <= 'y') {
                return key({TTermKey::Char, static_cast<std::uint8_t>(Keypad[final - 'j']), mods});
            }
            return r;
    }
}

TInputDecoder::TResult TInputDecoder::ParseX10(std::string_view in, bool expired) const {
    TResult r;
    constexpr std::size_t Length = 6;  // Esc [ M button x y
    if (in.size() < Length) {
        if (!expired)
            return Waiting();
        r.Length = in.size();
        r.CutBytes = static_cast<int>(Length - in.size());
        return r;
    }
    r.Length = Length;
    auto byte = [&](std::size_t k) { return static_cast<int>(static_cast<std::uint8_t>(in[k])); };
    if (byte(3) < 32)
        return r;
    r.Kind = TKind::Mouse;
    r.Mouse = {byte(3) - 32, byte(4) - 32, byte(5) - 32, false};
    return r;
}

bool TInputDecoder::MouseEvent(const TMouseReport& report, std::int64_t nowMs, TEvent& event) {
    int code = report.Code;
    if (code < 0 || (code & 128) != 0)
        return false;  // extra buttons are not used
    event = TEvent();
    event.Mouse.Where = {std::max(0, report.X - 1), std::max(0, report.Y - 1)};
    std::uint16_t state = 0;
    if (code & 4)
        state |= kbShift;
    if (code & 8)
        state |= kbAltShift;
    if (code & 16)
        state |= kbCtrlShift;
    event.Mouse.ControlKeyState = state;

    int button = code & 3;
    if (code & 64) {
        if (report.Release || button > 1)
            return false;  // horizontal wheels are not used
        event.What = evMouseWheel;
        event.Mouse.Wheel = button == 0 ? mwUp : mwDown;
        event.Mouse.Buttons = HeldButtons;
        return true;
    }
    static constexpr std::uint8_t Masks[4] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
    std::uint8_t mask = Masks[button];
    if (code & 32) {
        HeldButtons |= mask;
        event.What = evMouseMove;
    } else if (report.Release || mask == 0) {
        // X10 reports a release without saying which button.
        HeldButtons = report.Release ? static_cast<std::uint8_t>(HeldButtons & ~mask) : 0;
        event.What = evMouseUp;
    } else {
        event.What = evMouseDown;
        event.Mouse.Double = mask == LastDownButton && event.Mouse.Where == LastDownWhere &&
                             nowMs - LastDownMs <= DoubleClickMs && !LastDownWasDouble;
        LastDownButton = mask;
        LastDownWhere = event.Mouse.Where;
        LastDownMs = nowMs;
        LastDownWasDouble = event.Mouse.Double;
        HeldButtons |= mask;
    }
    event.Mouse.Buttons = HeldButtons;
    return true;
}
