// The side-by-side run of a pattern's program over a text (each alternative a thread with its
// own group positions, the list of threads kept in priority order), and the readings of code
// page 437 and UTF-8 texts.
#include "framework/editor/pattern/pattern_search.h"

#include <algorithm>
#include <cstring>

#include "framework/core/code_page_437.h"
#include "framework/core/unicode_properties.h"
#include "framework/core/utf8.h"
#include "framework/editor/core/single_byte_encodings.h"

namespace {

using Pos = TTextBuffer::Pos;
using TKind = TPatternInstruction::TKind;

// What stands at a line end (LF, or CR LF) for the program: nothing consumes it.
constexpr char32_t LineEndChar = 0xFFFFFFFE;

// Glyphs is indexed by the whole byte, not from 0x80, yet it is asked for the upper half only: a
// byte below 0x80 keeps its ASCII value, so a tab stays a control character.
char32_t Cp437Char(unsigned char byte) {
    return byte < 0x80 ? static_cast<char32_t>(byte) : cp437::Glyphs[byte];
}

constexpr TByteCount OneByte(1);

char32_t DecodeCp437(const TTextBuffer& text, Pos pos, TByteCount& length) {
    length = OneByte;
    return Cp437Char(static_cast<unsigned char>(text.At(pos)));
}

// The length stays one byte until a whole sequence has been decoded, so broken input is passed a
// byte at a time. E2 82 AC gives U+20AC with length 3; E2 as the text's last byte gives
// NoCharacter with length 1.
char32_t DecodeUtf8(const TTextBuffer& text, Pos pos, TByteCount& length) {
    length = OneByte;
    const auto lead = static_cast<unsigned char>(text.At(pos));
    if (lead < 0x80)
        return lead;
    const int expected = utf8::SequenceLength(lead);
    const TByteCount sequence(static_cast<std::size_t>(expected));
    if (expected == 0 || pos + sequence > text.End())
        return TPatternReading::NoCharacter;
    unsigned char bytes[4] = {lead, 0, 0, 0};
    for (int i = 1; i < expected; ++i)
        bytes[i] =
            static_cast<unsigned char>(text.At(pos + TByteCount(static_cast<std::size_t>(i))));
    const char32_t ch = utf8::DecodeSequence(bytes, expected);
    if (ch == utf8::Invalid)
        return TPatternReading::NoCharacter;
    length = sequence;
    return ch;
}

// ISO 8859-1, ISO 8859-15 and Windows-1252: every byte one character of the encoding.
template <TTextEncoding Encoding>
char32_t SingleByteChar(unsigned char byte) {
    return single_byte::Chars(Encoding)[byte];
}

template <TTextEncoding Encoding>
char32_t DecodeSingleByte(const TTextBuffer& text, Pos pos, TByteCount& length) {
    length = OneByte;
    return SingleByteChar<Encoding>(static_cast<unsigned char>(text.At(pos)));
}

// A byte from 0x80 on says nothing by itself, so a search has to stop at it and let DecodeUtf8
// look.
char32_t Utf8SingleByte(unsigned char byte) {
    return byte < 0x80 ? static_cast<char32_t>(byte) : TPatternReading::NoCharacter;
}

bool IsWord(char32_t ch) {
    // Both markers lie above the last Unicode character, 0x10FFFF, so they are sorted out before
    // the look-up; a line end or a broken byte counts as the non-word side of a boundary.
    return ch != LineEndChar && ch != TPatternReading::NoCharacter && unicode::IsWordChar(ch);
}

}  // namespace

const TPatternReading Cp437PatternReading{DecodeCp437, OneByte, Cp437Char};
const TPatternReading Utf8PatternReading{DecodeUtf8, TByteCount(4), Utf8SingleByte};

// The readings have static lifetime because TPatternSearch keeps only a reference to the one it is
// given.
const TPatternReading& PatternReadingOf(TTextEncoding encoding) {
    static const TPatternReading latin1{DecodeSingleByte<TTextEncoding::Latin1>, OneByte,
                                        SingleByteChar<TTextEncoding::Latin1>};
    static const TPatternReading latin9{DecodeSingleByte<TTextEncoding::Latin9>, OneByte,
                                        SingleByteChar<TTextEncoding::Latin9>};
    static const TPatternReading cp1252{DecodeSingleByte<TTextEncoding::Cp1252>, OneByte,
                                        SingleByteChar<TTextEncoding::Cp1252>};
    switch (encoding) {
        case TTextEncoding::Utf8:
            return Utf8PatternReading;
        case TTextEncoding::Latin1:
            return latin1;
        case TTextEncoding::Latin9:
            return latin9;
        case TTextEncoding::Cp1252:
            return cp1252;
        case TTextEncoding::Cp437:
            break;
    }
    return Cp437PatternReading;
}

// A place between two characters, as the assertions see it.
struct TPatternSearch::TPlace {
    Pos At;
    char32_t Before;  // LineEndChar at the text's start
    char32_t After;   // LineEndChar at a line end and at the end
};

// Raising Generation makes the old marks stale without touching them. When it wraps to 0, old
// marks could equal a number used again, so they are wiped and counting goes on from 1. A new list
// has Generation 0 and marks of 0, which reads as "listed", so Clear has to run before the first
// AddThread.
void TPatternSearch::TThreads::Clear() {
    Pcs.clear();
    Slots.clear();
    if (++Generation == 0) {
        std::fill(Mark.begin(), Mark.end(), 0);
        Generation = 1;
    }
}

// Works out once which bytes may begin a match. Slots come in pairs, one for the whole match and
// one per group: two groups give 2 * (2 + 1) = 6. Work takes its size from SlotCount, which
// therefore has to stay declared before it.
TPatternSearch::TPatternSearch(const TPattern& pattern, const TTextBuffer& text,
                               const TPatternReading& reading)
    : Pattern(pattern),
      Text(text),
      Reading(reading),
      SlotCount(2 * (pattern.GroupCount() + 1)),
      Work(SlotCount) {
    const std::size_t size = pattern.Program().size();
    Current.Mark.assign(size, 0);
    Next.Mark.assign(size, 0);
    int startBytes = 0;
    for (int b = 0; b < 256; ++b) {
        const char32_t ch = reading.SingleByte(static_cast<unsigned char>(b));
        // A byte without a character of its own has to be let through, as a longer character may
        // begin there. Under the UTF-8 reading that alone makes 128 start bytes, so OnlyStartByte
        // stays -1 for it.
        const bool may =
            ch == TPatternReading::NoCharacter || (b != '\n' && pattern.MayStartWith(ch));
        MayStart[static_cast<std::size_t>(b)] = may;
        if (may) {
            ++startBytes;
            OnlyStartByte = b;
        }
    }
    // A match that may begin at a line end cannot be found by its first byte, so then each place
    // is tried.
    StartsAnywhere = startBytes == 256 || pattern.MayStartWith(LineEndChar);
    if (startBytes != 1)
        OnlyStartByte = -1;
}

// The character at pos, and how far a thread that takes it moves on. Before end the length is at
// least 1, which keeps Find advancing; at end it is 0. The text is read past end, so an assertion
// at the limit sees what really follows.
char32_t TPatternSearch::CharAt(Pos pos, Pos end, TByteCount& length) const {
    length = TByteCount();
    if (pos >= Text.End())
        return LineEndChar;
    const char byte = Text.At(pos);
    length = pos < end ? OneByte : TByteCount();
    if (byte == '\n')
        return LineEndChar;
    if (byte == '\r' && pos + OneByte < Text.End() && Text.At(pos + OneByte) == '\n')
        return LineEndChar;
    // With two bytes left before end, a character of three bytes is still decoded whole, but its
    // length becomes 2.
    const char32_t ch = Reading.Decode(Text, pos, length);
    // At the limit the character is seen by the assertions but not consumed.
    length = pos < end ? std::min(length, end - pos) : TByteCount();
    return ch;
}

// Looks back from the longest possible character to the shortest and takes the first that ends
// exactly at pos. After the bytes C3 A9 the step of 2 gives U+00E9, where A9 alone would be
// NoCharacter. With a MaxLength of 1 the loop does not run.
char32_t TPatternSearch::CharBefore(Pos pos) const {
    if (pos == Pos())
        return LineEndChar;
    for (TByteCount back = std::min(Reading.MaxLength, pos - Pos()); back > OneByte;
         back -= OneByte) {
        TByteCount length;
        const char32_t ch = Reading.Decode(Text, pos - back, length);
        if (length == back)
            return ch;
    }
    TByteCount length;
    const char byte = Text.At(pos - OneByte);
    if (byte == '\n' || (byte == '\r' && pos < Text.End() && Text.At(pos) == '\n'))
        return LineEndChar;
    return Reading.Decode(Text, pos - OneByte, length);
}

// The first place at or after pos (and before end) where a match may begin.
Pos TPatternSearch::NextCandidate(Pos pos, Pos end) const {
    if (StartsAnywhere)
        return pos;
    // The stretch comes in two pieces; base is the text position of the current piece's first
    // byte, so a hit at offset i lies at base + i.
    const auto [before, after] = Text.Pieces(pos, end);
    Pos base = pos;
    for (const std::string_view piece : {before, after}) {
        if (OnlyStartByte >= 0) {
            if (const void* hit = std::memchr(piece.data(), OnlyStartByte, piece.size()))
                return base + TByteCount(static_cast<std::size_t>(static_cast<const char*>(hit) -
                                                                  piece.data()));
        } else {
            for (std::size_t i = 0; i < piece.size(); ++i) {
                if (MayStart[static_cast<unsigned char>(piece[i])])
                    return base + TByteCount(i);
            }
        }
        base += TByteCount(piece.size());
    }
    return TTextBuffer::NotFound;
}

// Only the text's character is folded here; inst.Value is compared as the program holds it.
bool TPatternSearch::Consumes(const TPatternInstruction& inst, char32_t ch) const {
    if (ch == LineEndChar)
        return false;
    switch (inst.Kind) {
        case TKind::Any:
            return true;
        case TKind::Char:
            return ch != TPatternReading::NoCharacter &&
                   (Pattern.IgnoresCase() ? unicode::FoldCase(ch) : ch) == inst.Value;
        case TKind::Class:
            return ch != TPatternReading::NoCharacter
                       ? Pattern.Classes()[inst.Value].Contains(ch, Pattern.IgnoresCase())
                       : Pattern.Classes()[inst.Value].Negated;
        default:
            return false;
    }
}

// Adds the thread at pc and every thread its jumps, splits, saves and assertions lead to, in
// priority order, each instruction once per place.
void TPatternSearch::AddThread(TThreads& list, std::uint32_t pc, const TPlace& place,
                               const Pos* slots) {
    const auto& program = Pattern.Program();
    // Work is the row of the path being followed, and Jobs a stack in place of recursion, so a
    // long chain of splits does not deepen the call stack.
    std::copy(slots, slots + SlotCount, Work.begin());
    Jobs.clear();
    Jobs.push_back({pc, -1, Pos()});
    while (!Jobs.empty()) {
        const TJob job = Jobs.back();
        Jobs.pop_back();
        if (job.RestoreSlot >= 0) {
            Work[static_cast<std::size_t>(job.RestoreSlot)] = job.RestoreValue;
            continue;
        }
        // The first path to reach an instruction has the higher priority, so a later one is
        // dropped. This also ends loops that consume nothing and limits the list to one thread per
        // instruction.
        if (list.Mark[job.Pc] == list.Generation)
            continue;
        list.Mark[job.Pc] = list.Generation;
        const TPatternInstruction& inst = program[job.Pc];
        bool holds = true;
        switch (inst.Kind) {
            case TKind::Jump:
                Jobs.push_back({inst.Next, -1, Pos()});
                continue;
            case TKind::Split:
                // The last job pushed is taken first, so Next's whole branch is listed before
                // Alternative's.
                Jobs.push_back({inst.Alternative, -1, Pos()});
                Jobs.push_back({inst.Next, -1, Pos()});
                continue;
            case TKind::Save:
                // The restore job lies beneath the path that follows and runs once that path is
                // done. If the slot held 5 and this place is 9, the threads behind this save get
                // 9, and the alternatives still waiting below find 5 again.
                Jobs.push_back({0, static_cast<std::int32_t>(inst.Value), Work[inst.Value]});
                Work[inst.Value] = place.At;
                Jobs.push_back({inst.Next, -1, Pos()});
                continue;
            case TKind::LineStart:
                // Before is LineEndChar between CR and LF too, so the byte itself is asked: a line
                // starts only after LF.
                holds = place.At == Pos() || Text.At(place.At - OneByte) == '\n';
                break;
            case TKind::LineEnd:
                holds = place.After == LineEndChar;
                break;
            case TKind::WordBoundary:
                holds = IsWord(place.Before) != IsWord(place.After);
                break;
            case TKind::NotWordBoundary:
                holds = IsWord(place.Before) == IsWord(place.After);
                break;
            case TKind::WordStart:
                holds = !IsWord(place.Before) && IsWord(place.After);
                break;
            case TKind::WordEnd:
                holds = IsWord(place.Before) && !IsWord(place.After);
                break;
            default:
                // What is left consumes a character or is Match; it waits in the list with its own
                // copy of the row.
                list.Pcs.push_back(job.Pc);
                list.Slots.insert(list.Slots.end(), Work.begin(), Work.end());
                continue;
        }
        if (holds)
            Jobs.push_back({inst.Next, -1, Pos()});
    }
}

// Moves all threads one character per round, from Current into Next. After the first match no new
// thread is started, but those ranked above it run on and may replace it. A from beyond end gives
// nothing, while from == end can still give an empty match.
std::optional<TPatternMatch> TPatternSearch::Find(Pos from, Pos limit) {
    const Pos end = std::min(limit, Text.End());
    if (from > end)
        return std::nullopt;
    const auto& program = Pattern.Program();
    const std::vector<Pos> fresh(SlotCount, TTextBuffer::NotFound);
    std::optional<TPatternMatch> best;
    // An earlier Find may have stopped with threads still in the list.
    Current.Clear();
    Pos pos = from;
    TByteCount length;
    char32_t ch = CharAt(pos, end, length);
    char32_t before = CharBefore(pos);
    while (true) {
        // Bytes can be skipped only while no thread is alive, since a live one has to see each
        // character.
        if (Current.Pcs.empty()) {
            if (best)
                break;
            const Pos candidate = pos < end ? NextCandidate(pos, end) : pos;
            if (candidate == TTextBuffer::NotFound)
                break;
            if (candidate != pos) {
                pos = candidate;
                ch = CharAt(pos, end, length);
                before = CharBefore(pos);
            }
        }
        // A new start joins behind the threads begun further left, which is why the leftmost match
        // wins. At end there is no byte to test, and an empty match may still lie there.
        if (!best &&
            (pos >= end || StartsAnywhere || MayStart[static_cast<unsigned char>(Text.At(pos))]))
            AddThread(Current, 0, TPlace{pos, before, ch}, fresh.data());
        const Pos nextPos = pos + length;
        TByteCount nextLength;
        const char32_t nextCh = CharAt(nextPos, end, nextLength);
        Next.Clear();
        for (std::size_t t = 0; t < Current.Pcs.size(); ++t) {
            const TPatternInstruction& inst = program[Current.Pcs[t]];
            // The row lies in Current.Slots, which does not grow while AddThread fills Next.
            const Pos* slots = &Current.Slots[t * SlotCount];
            if (inst.Kind == TKind::Match) {
                if (!best)
                    best.emplace();
                // The threads ahead of this one are already in Next; if one of them matches
                // further on, its groups overwrite these.
                best->Groups.assign(slots, slots + SlotCount);
                break;  // the threads after this one have lower priority
            }
            if (pos < end && Consumes(inst, ch))
                AddThread(Next, inst.Next, TPlace{nextPos, ch, nextCh}, slots);
        }
        // The round at end consumes nothing; it is there so that threads standing on Match at the
        // limit are recorded.
        if (pos >= end)
            break;
        std::swap(Current, Next);
        before = ch;
        pos = nextPos;
        ch = nextCh;
        length = nextLength;
    }
    if (best) {
        best->Start = best->Groups[0];
        best->End = best->Groups[1];
    }
    return best;
}

// Builds the start byte table and the lists anew on each call, so a caller that goes from match to
// match should keep one TPatternSearch.
std::optional<TPatternMatch> FindPattern(const TPattern& pattern, const TTextBuffer& text,
                                         const TPatternReading& reading, Pos from, Pos limit) {
    return TPatternSearch(pattern, text, reading).Find(from, limit);
}
