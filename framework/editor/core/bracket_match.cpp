// Bracket matching: counts the brackets of one kind outwards from the one at the cursor.
#include "framework/editor/core/bracket_match.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

using Pos = TTextBuffer::Pos;

// A bracket's kind is its index here, the same in both strings, so Opening[k] pairs with
// Closing[k]. The angles must stay at index 3, which the code below tests by number.
constexpr std::string_view Opening = "([{<";
constexpr std::string_view Closing = ")]}>";

// The index of a bracket in Opening or Closing, or npos.
std::size_t BracketKind(const TTextBuffer& text, Pos p, bool angles, bool& opens) {
    const char ch = text.At(p);
    std::size_t kind = Opening.find(ch);
    opens = kind != std::string_view::npos;
    if (!opens)
        kind = Closing.find(ch);
    // `opens` means something only when a kind is returned: a < with angles off leaves it true
    // beside npos.
    if (kind == 3 && (!angles || (!opens && p > Pos() && text.At(p - TByteCount(1)) == '-')))
        return std::string_view::npos;
    return kind;
}

}  // namespace

std::optional<TBracketPair> FindBracketPair(const TTextBuffer& text, Pos cursor, bool angles,
                                            TByteCount limit) {
    const TByteCount one(1);
    Pos at = cursor;
    bool opens = false;
    std::size_t kind =
        at < text.End() ? BracketKind(text, at, angles, opens) : std::string_view::npos;
    // The bracket at the cursor wins; the one before it is tried next, so a cursor at the text's
    // end still finds a closing last byte. The bounds keep cursor - 1 inside the text.
    if (kind == std::string_view::npos && cursor > Pos() && cursor <= text.End()) {
        at = cursor - one;
        kind = BracketKind(text, at, angles, opens);
    }
    if (kind == std::string_view::npos)
        return std::nullopt;
    const char self = opens ? Opening[kind] : Closing[kind];
    const char other = opens ? Closing[kind] : Opening[kind];
    const bool angle = kind == 3;  // the > of -> counts for nothing
    std::size_t depth = 1;
    if (opens) {
        // The limit is cut to the bytes left after the bracket before it is added, so a large one
        // cannot carry `end` past the text or overflow.
        const Pos end = at + one + std::min(limit, text.End() - at - one);
        const auto [first, second] = text.Pieces(at + one, end);
        Pos p = at + one;
        // Carried over from the first piece to the second, so a -> split between them is still
        // recognised.
        char before = self;
        for (const std::string_view piece : {first, second}) {
            for (const char ch : piece) {
                // From the first bracket of "(a(b))" the depth goes to 2 at byte 2, back to 1 at
                // byte 4 and to 0 at byte 5, the match.
                if (ch == self)
                    ++depth;
                else if (ch == other && !(angle && before == '-') && --depth == 0)
                    return TBracketPair{at, p};
                before = ch;
                ++p;
            }
        }
        return std::nullopt;
    }
    const auto [first, second] = text.Pieces(at - std::min(limit, at - Pos()), at);
    Pos p = at;
    // Going backwards, the later piece comes first and each is read from its end; p is lowered
    // before use, so it names the byte in ch.
    for (const std::string_view piece : {second, first}) {
        for (auto it = piece.rbegin(); it != piece.rend(); ++it) {
            const char ch = *it;
            --p;
            // The byte before is not read yet in this direction, so it is fetched from the text.
            if (ch == self && !(angle && p > Pos() && text.At(p - one) == '-'))
                ++depth;
            else if (ch == other && --depth == 0)
                return TBracketPair{at, p};
        }
    }
    return std::nullopt;
}

bool AnglesPairIn(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    // Searched only after the directories are cut off, so "a.c/readme" has no extension.
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    std::string extension(fileName.substr(dot + 1));
    // Setting bit 0x20 lowers ASCII letters and leaves digits and + as they are, so "C++" becomes
    // "c++".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char ch) { return static_cast<char>(ch | 0x20); });
    static constexpr std::array<std::string_view, 16> CLike = {
        "c",   "h",   "cpp",  "hpp", "cc", "hh", "cxx", "hxx",
        "c++", "h++", "java", "js",  "ts", "rs", "go",  "cs"};
    return std::find(CLike.begin(), CLike.end(), extension) != CLike.end();
}
