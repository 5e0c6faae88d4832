// The renderer's cost model: every choice (cursor move, writing the cells in between, REP,
// inserting or deleting characters to shift a row) is made by building the candidates' bytes
// and keeping the shortest. Rows are drawn top down or bottom up, whichever is shorter; a frame
// that changes most rows is drawn top down, its rows written as they are.
#include "framework/drivers/terminal/terminal_renderer.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "framework/core/code_page_437.h"
#include "framework/core/draw_buffer.h"
#include "framework/core/unicode_properties.h"
#include "framework/core/utf8.h"

// Last: term.h defines capability names as macros.
#include <curses.h>
#include <term.h>

namespace {

// The second parameter of a capability that takes one.
constexpr int NoParam = -1'000'000;

// The cells the screen gives a character: one, or two for a wide one.
constexpr TColumnCount OneCell{1};
constexpr TColumnCount TwoCells{2};

// The cell after a character of `cells` at cell x.
int CellAfter(int x, TColumnCount cells) {
    return x + static_cast<int>(cells.Count());
}

// Capabilities that use terminfo's static variables (%P and %g with A-Z) may give other bytes
// for the same parameters; those are asked every time.
bool SameBytesEachTime(const std::string& cap) {
    for (std::size_t i = 0; i + 2 < cap.size(); ++i) {
        if (cap[i] == '%' && (cap[i + 1] == 'P' || cap[i + 1] == 'g') && cap[i + 2] >= 'A' &&
            cap[i + 2] <= 'Z')
            return false;
    }
    return true;
}

// The bytes of a capability that does no more than print its two parameters in decimal
// ("%p1%d", "%p2%d", one up after "%i"), as tiparm gives them at a fraction of its cost (the
// cursor moves are all of this kind); false, with out undefined, for any other.
bool FormatDecimal(const std::string& cap, int a, int b, std::string& out) {
    if (cap.empty())
        return false;
    int params[2] = {a, b};
    bool incremented = false;
    for (std::size_t i = 0; i < cap.size(); ++i) {
        if (cap[i] != '%') {
            out += cap[i];
            continue;
        }
        const std::string_view rest = std::string_view(cap).substr(i + 1);
        if (rest.starts_with('%')) {
            out += '%';
            i += 1;
        } else if (rest.starts_with('i') && !incremented) {
            ++params[0];
            ++params[1];
            incremented = true;
            i += 1;
        } else if (rest.starts_with("p1%d") || rest.starts_with("p2%d")) {
            out += std::to_string(params[rest[1] - '1']);
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

// Where a trailing "CSI params m" of text starts, or npos.
std::size_t TrailingSgr(std::string_view text) {
    if (text.empty() || text.back() != 'm')
        return std::string_view::npos;
    std::size_t start = text.rfind("\x1b[");
    if (start == std::string_view::npos)
        return start;
    for (std::size_t i = start + 2; i + 1 < text.size(); ++i) {
        if ((text[i] < '0' || text[i] > '9') && text[i] != ';')
            return std::string_view::npos;
    }
    return start;
}

// Pen changes as one string, consecutive SGR sequences joined into one ("\e[97m\e[44m" is
// "\e[97;44m" for every terminal that speaks ECMA-48 SGR).
class TSgrJoiner {
  public:
    explicit TSgrJoiner(std::string& out) : Out(out), Begin(out.size()) {}
    void Add(const std::string& piece) {
        if (piece.empty())
            return;
        std::size_t last = TrailingSgr(std::string_view(Out).substr(Begin));
        if (last != std::string_view::npos && TrailingSgr(piece) == 0) {
            Out.pop_back();
            if (Out.size() == Begin + last + 2)
                Out += '0';
            Out += ';';
            std::string_view params = std::string_view(piece).substr(2);
            if (params.size() == 1)
                Out += '0';
            Out += params;
            return;
        }
        Out += piece;
    }

  private:
    std::string& Out;
    std::size_t Begin;
};

}  // namespace

std::size_t TTerminalRenderer::TParamCache::THash::operator()(const TKey& k) const {
    const auto p = reinterpret_cast<std::uintptr_t>(k.Cap);
    return std::hash<std::uint64_t>()(
        p ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.A)) << 24) ^
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.B)) << 44));
}

const std::string* TTerminalRenderer::TParamCache::Find(const std::string& cap, int a,
                                                        int b) const {
    const auto it = Entries.find({&cap, a, b});
    return it != Entries.end() ? &it->second : nullptr;
}

const std::string& TTerminalRenderer::TParamCache::Keep(const std::string& cap, int a, int b,
                                                        std::string bytes) {
    return Entries.insert_or_assign(TKey{&cap, a, b}, std::move(bytes)).first->second;
}

const std::string& TTerminalRenderer::Param(const std::string& cap, int a) const {
    return Param(cap, a, NoParam);
}

const std::string& TTerminalRenderer::Param(const std::string& cap, int a, int b) const {
    if (const std::string* kept = Params.Find(cap, a, b))
        return *kept;
    std::string bytes;
    if (!FormatDecimal(cap, a, b == NoParam ? 0 : b, bytes)) {
        const char* s = cap.empty()    ? nullptr
                        : b == NoParam ? tiparm(cap.c_str(), a)
                                       : tiparm(cap.c_str(), a, b);
        bytes = s != nullptr ? std::string(s) : std::string();
    }
    if (!SameBytesEachTime(cap)) {
        Uncached = std::move(bytes);
        return Uncached;
    }
    return Params.Keep(cap, a, b, std::move(bytes));
}

TTerminalRenderer::TTerminalRenderer(TTerminalCaps caps, std::array<TGlyphBytes, 256> glyphs,
                                     std::array<TPen, 256> pens)
    : Caps(std::move(caps)), Glyphs(std::move(glyphs)), Pens(pens) {
    for (std::size_t i = 0; i < DecimalFields.size(); ++i)
        Decimals[i] = DecimalCapOf(Caps.*DecimalFields[i]);
    for (char32_t ch = 0x20; ch < 0x7F; ++ch) {
        if (Glyphs[ch].Bytes.size() == 1 && !Glyphs[ch].Acs)
            PlainBytes[ch] = Glyphs[ch].Bytes[0];
    }
    for (std::size_t a = 0; a < Pens.size(); ++a) {
        TPen pen = Pens[a];
        pen.Acs = false;
        PenKeys[a] = KeyOf(pen);
        BlankKeys[a] = BlankKeyOf(pen);
    }
    const bool ecmaReset = Caps.Sgr0.ends_with("\x1b[m") || Caps.Sgr0.ends_with("\x1b[0m");
    EcmaSgr = ecmaReset && Caps.Bold == "\x1b[1m" && Caps.Rev == "\x1b[7m";
    // No way of moving right is shorter than its capability with a one-digit count; one with
    // parameters printed otherwise could be as short as a byte.
    auto atLeast = [&](const std::string& cap) {
        const TDecimalCap* decimal = DecimalOf(cap);
        return decimal != nullptr ? decimal->Length(0, 0) : std::size_t{1};
    };
    MinForwardMove = TMove::Impossible;
    if (!Caps.Cuf1.empty())
        MinForwardMove = std::min(MinForwardMove, Caps.Cuf1.size());
    if (!Caps.Cuf.empty())
        MinForwardMove = std::min(MinForwardMove, atLeast(Caps.Cuf));
    if (!Caps.Hpa.empty())
        MinForwardMove = std::min(MinForwardMove, atLeast(Caps.Hpa));
    if (!Caps.Cr.empty())
        MinForwardMove = std::min(MinForwardMove, Caps.Cr.size() + 1);
}

void TTerminalRenderer::SetSize(int width, int height) {
    if (width != Width || height != Height) {
        RepaintAll = true;
        HorizontalSizes.clear();
        VerticalSizes.clear();
    }
    Width = width;
    Height = height;
}

void TTerminalRenderer::Invalidate() {
    RepaintAll = true;
    Terminal = {};
    Visibility = -1;
    ShapeKnown = false;
}

const std::string& TTerminalRenderer::RepSuffix(int count) const {
    static const std::string none;
    if (Caps.Rep.empty() || count < 2)
        return none;
    // Kept by count: REP is looked at for every run of a repeated character.
    const auto at = static_cast<std::size_t>(count);
    if (at < RepSuffixes.size() && RepSuffixes[at].has_value())
        return *RepSuffixes[at];
    const std::string& bytes = Param(Caps.Rep, 'X', count);
    std::string suffix = bytes.size() < 2 || bytes[0] != 'X' ? std::string() : bytes.substr(1);
    if (count > MaxKeptMoves || !SameBytesEachTime(Caps.Rep)) {
        Uncached = std::move(suffix);
        return Uncached;
    }
    if (at >= RepSuffixes.size())
        RepSuffixes.resize(at + 1);
    return RepSuffixes[at].emplace(std::move(suffix));
}

TTerminalRenderer::TDecimalCap TTerminalRenderer::DecimalCapOf(const std::string& cap) {
    TDecimalCap shape;
    std::string probe;
    if (!FormatDecimal(cap, 0, 0, probe))
        return shape;
    std::string text;
    for (std::size_t i = 0; i < cap.size(); ++i) {
        if (cap[i] != '%') {
            text += cap[i];
        } else if (cap[i + 1] == '%') {
            text += '%';
            ++i;
        } else if (cap[i + 1] == 'i') {
            shape.Step = 1;
            ++i;
        } else {
            const int param = cap[i + 2] - '1';
            ++shape.Uses[param];
            shape.Fixed += text.size();
            shape.Pieces.push_back({std::move(text), param});
            text.clear();
            i += 4;
        }
    }
    shape.Fixed += text.size();
    shape.Pieces.push_back({std::move(text), -1});
    shape.Valid = true;
    return shape;
}

void TTerminalRenderer::TDecimalCap::Append(int a, int b, std::string& out) const {
    // Put together in place: appending the pieces one by one would cost several times more.
    const int params[2] = {a + Step, b + Step};
    const std::size_t at = out.size();
    out.resize(at + Length(a, b));
    char* next = out.data() + at;
    for (const TPiece& piece : Pieces) {
        next = std::copy(piece.Text.begin(), piece.Text.end(), next);
        if (piece.Param >= 0)
            next = std::to_chars(next, out.data() + out.size(), params[piece.Param]).ptr;
    }
}

const TTerminalRenderer::TDecimalCap* TTerminalRenderer::DecimalOf(const std::string& cap) const {
    for (std::size_t i = 0; i < DecimalFields.size(); ++i) {
        if (&cap == &(Caps.*DecimalFields[i]))
            return Decimals[i].Valid ? &Decimals[i] : nullptr;
    }
    return nullptr;
}

namespace {

// The characters of n in decimal.
std::size_t DecimalDigits(int n) {
    // Screen coordinates: almost always below 1000, so a comparison or two.
    if (n >= 0 && n < 10)
        return 1;
    if (n >= 10 && n < 100)
        return 2;
    if (n >= 100 && n < 1000)
        return 3;
    std::size_t digits = n < 0 ? 2 : 1;
    for (long v = std::labs(static_cast<long>(n)); v >= 10; v /= 10)
        ++digits;
    return digits;
}

}  // namespace

std::size_t TTerminalRenderer::TDecimalCap::Length(int a, int b) const {
    return Fixed + Uses[0] * DecimalDigits(a + Step) + Uses[1] * DecimalDigits(b + Step);
}

std::size_t TTerminalRenderer::ParamLength(const std::string& cap, int a) const {
    return ParamLength(cap, a, NoParam);
}

std::size_t TTerminalRenderer::ParamLength(const std::string& cap, int a, int b) const {
    if (const TDecimalCap* decimal = DecimalOf(cap))
        return decimal->Length(a, b == NoParam ? 0 : b);
    return Param(cap, a, b).size();
}

void TTerminalRenderer::AppendParam(const std::string& cap, int a, std::string& out) const {
    AppendParam(cap, a, NoParam, out);
}

void TTerminalRenderer::AppendParam(const std::string& cap, int a, int b, std::string& out) const {
    if (const TDecimalCap* decimal = DecimalOf(cap))
        decimal->Append(a, b == NoParam ? 0 : b, out);
    else
        out += Param(cap, a, b);
}

// The ways are compared on their sizes alone; the bytes of only the one chosen are put
// together.
void TTerminalRenderer::TMove::Offer(std::size_t size, const std::string* head,
                                     const std::string& piece, int count, bool filled) {
    if (size < Size) {
        Size = size;
        Head = head;
        Piece = &piece;
        Count = count;
        Filled = filled;
    }
}

void TTerminalRenderer::AppendMove(const TMove& move, std::string& out) const {
    if (move.Size == 0)
        return;
    if (move.Piece == nullptr) {
        out.append(TMove::Impossible, '\0');
        return;
    }
    if (move.Head != nullptr)
        out += *move.Head;
    if (move.Filled) {
        AppendParam(*move.Piece, move.Count, out);
        return;
    }
    for (int i = 0; i < move.Count; ++i)
        out += *move.Piece;
}

TTerminalRenderer::TMove TTerminalRenderer::HorizontalMove(int from, int to) const {
    TMove best;
    if (from == to) {
        best.Size = 0;
        return best;
    }
    // A capability with parameters that gives no bytes is taken for missing.
    if (!Caps.Hpa.empty()) {
        const std::size_t hpa = ParamLength(Caps.Hpa, to);
        if (hpa > 0)
            best.Offer(hpa, nullptr, Caps.Hpa, to, true);
    }
    const int n = to - from;
    const std::string& one = n > 0 ? Caps.Cuf1 : Caps.Cub1;
    const std::string& many = n > 0 ? Caps.Cuf : Caps.Cub;
    if (!one.empty() && std::abs(n) <= 8)
        best.Offer(one.size() * static_cast<std::size_t>(std::abs(n)), nullptr, one, std::abs(n));
    if (!many.empty())
        best.Offer(ParamLength(many, std::abs(n)), nullptr, many, std::abs(n), true);
    if (!Caps.Cr.empty()) {
        if (to == 0) {
            best.Offer(Caps.Cr.size(), nullptr, Caps.Cr, 1);
        } else {
            // From the first column: the shorter of cuf1 repeated and cuf, when there is one.
            const bool cufOffered = !Caps.Cuf.empty() || Caps.Cuf1.empty();
            const std::size_t forward = cufOffered ? ParamLength(Caps.Cuf, to) : 0;
            const std::size_t repeated = Caps.Cuf1.size() * static_cast<std::size_t>(to);
            const bool useCuf = cufOffered && forward < repeated;
            if (useCuf && forward > 0)
                best.Offer(Caps.Cr.size() + forward, &Caps.Cr, Caps.Cuf, to, true);
            else if (!useCuf && repeated > 0)
                best.Offer(Caps.Cr.size() + repeated, &Caps.Cr, Caps.Cuf1, to);
        }
    }
    return best;
}

TTerminalRenderer::TMove TTerminalRenderer::VerticalMove(int from, int to) const {
    TMove best;
    if (from == to) {
        best.Size = 0;
        return best;
    }
    const int n = to - from;
    const std::string& one = n > 0 ? Caps.Cud1 : Caps.Cuu1;
    const std::string& many = n > 0 ? Caps.Cud : Caps.Cuu;
    if (!one.empty() && std::abs(n) <= 8)
        best.Offer(one.size() * static_cast<std::size_t>(std::abs(n)), nullptr, one, std::abs(n));
    if (!many.empty())
        best.Offer(ParamLength(many, std::abs(n)), nullptr, many, std::abs(n), true);
    return best;
}

std::size_t TTerminalRenderer::MoveSize(bool horizontal, int from, int to) const {
    // Kept as they are asked: a frame asks for the same few moves many times over.
    const int span = horizontal ? Width + 1 : Height;
    if (from < 0 || to < 0 || from >= span || to >= span || span > MaxKeptMoves)
        return horizontal ? HorizontalMove(from, to).Size : VerticalMove(from, to).Size;
    std::vector<std::uint16_t>& kept = horizontal ? HorizontalSizes : VerticalSizes;
    const auto cells = static_cast<std::size_t>(span) * static_cast<std::size_t>(span);
    if (kept.size() != cells)
        kept.assign(cells, 0);
    std::uint16_t& size = kept[static_cast<std::size_t>(from) * static_cast<std::size_t>(span) +
                               static_cast<std::size_t>(to)];
    if (size == 0) {
        const std::size_t bytes =
            horizontal ? HorizontalMove(from, to).Size : VerticalMove(from, to).Size;
        size = static_cast<std::uint16_t>(bytes + 1);
    }
    return size - 1U;
}

void TTerminalRenderer::MoveTo(int x, int y, TState& state, std::string& out) const {
    if (state.X == x && state.Y == y)
        return;
    // The ways are compared on their sizes; only the bytes of the shortest are put together.
    enum class TWay { Cup, ReturnDownAcross, DownAcross, RowAcross, Column } way = TWay::Cup;
    std::size_t best = ParamLength(Caps.Cup, y, x);
    // After a character whose width the terminal may count otherwise only the row is known.
    if (state.X < 0 && state.Y == y && !Caps.Hpa.empty()) {
        const std::size_t hpa = ParamLength(Caps.Hpa, x);
        if (hpa > 0 && hpa < best) {
            way = TWay::Column;
            best = hpa;
        }
    }
    const bool wrapping = state.X == Width && state.Y >= 0;
    const int fromX = wrapping ? 0 : state.X;
    constexpr std::size_t None = TMove::Impossible;
    if (wrapping) {
        const std::size_t h = MoveSize(true, 0, x);
        const std::size_t v = MoveSize(false, state.Y, y);
        if (!Caps.Cr.empty() && h < None && v < None && Caps.Cr.size() + v + h < best) {
            way = TWay::ReturnDownAcross;
            best = Caps.Cr.size() + v + h;
        }
    } else if (state.X >= 0 && state.Y >= 0) {
        const std::size_t h = MoveSize(true, state.X, x);
        const std::size_t v = MoveSize(false, state.Y, y);
        if (h < None && v < None && v + h < best) {
            way = TWay::DownAcross;
            best = v + h;
        }
        const std::size_t vpa = ParamLength(Caps.Vpa, y);
        if (vpa > 0 && h < None && y != state.Y && vpa + h < best)
            way = TWay::RowAcross;
    }
    switch (way) {
        case TWay::Cup:
            AppendParam(Caps.Cup, y, x, out);
            break;
        case TWay::ReturnDownAcross:
            out += Caps.Cr;
            AppendMove(VerticalMove(state.Y, y), out);
            AppendMove(HorizontalMove(fromX, x), out);
            break;
        case TWay::DownAcross:
            AppendMove(VerticalMove(state.Y, y), out);
            AppendMove(HorizontalMove(fromX, x), out);
            break;
        case TWay::RowAcross:
            AppendParam(Caps.Vpa, y, out);
            AppendMove(HorizontalMove(fromX, x), out);
            break;
        case TWay::Column:
            AppendParam(Caps.Hpa, x, out);
            break;
    }
    state.X = x;
    state.Y = y;
}

void TTerminalRenderer::SetPen(const TPen& pen, TState& state, std::string& out) const {
    if (state.PenKnown && state.Pen == pen)
        return;
    TSgrJoiner sgr(out);
    TPen now = state.Pen;
    // Where the terminal speaks ECMA-48's SGR, bold and reverse are ended on their own (22, 27)
    // rather than by a reset and every colour set again.
    if (state.PenKnown && EcmaSgr) {
        if (now.Bold && !pen.Bold) {
            sgr.Add(NormalIntensity);
            now.Bold = false;
        }
        if (now.Reverse && !pen.Reverse) {
            sgr.Add(NoReverse);
            now.Reverse = false;
        }
    }
    bool reset = !state.PenKnown || (now.Bold && !pen.Bold) || (now.Reverse && !pen.Reverse) ||
                 (now.Underline && !pen.Underline && Caps.Rmul.empty());
    if (reset) {
        bool flags = pen.Bold || pen.Reverse || pen.Underline || pen.Acs;
        if (flags && !Caps.Sgr.empty()) {
            const char* s = tiparm(Caps.Sgr.c_str(), 0, pen.Underline ? 1 : 0, pen.Reverse ? 1 : 0,
                                   0, 0, pen.Bold ? 1 : 0, 0, 0, pen.Acs ? 1 : 0);
            sgr.Add(s != nullptr ? std::string(s) : std::string());
            now = pen;
        } else {
            sgr.Add(Caps.Sgr0);
            now = TPen{};
        }
        now.Fg = now.Bg = -2;  // the terminal's default colours: none of ours
    }
    if (pen.Bold && !now.Bold)
        sgr.Add(Caps.Bold);
    if (pen.Reverse && !now.Reverse)
        sgr.Add(Caps.Rev);
    if (pen.Underline && !now.Underline)
        sgr.Add(Caps.Smul);
    if (!pen.Underline && now.Underline)
        sgr.Add(Caps.Rmul);
    if (pen.Fg >= 0 && pen.Fg != now.Fg)
        sgr.Add(Caps.Setaf.empty() ? Param(Caps.Setf, pen.Fg) : Param(Caps.Setaf, pen.Fg));
    if (pen.Bg >= 0 && pen.Bg != now.Bg)
        sgr.Add(Caps.Setab.empty() ? Param(Caps.Setb, pen.Bg) : Param(Caps.Setab, pen.Bg));
    if (pen.Acs != now.Acs)
        sgr.Add(pen.Acs ? Caps.Smacs : Caps.Rmacs);
    state.Pen = pen;
    state.PenKnown = true;
}

const TGlyphBytes& TTerminalRenderer::GlyphOf(const TScreenCell& cell, TGlyphBytes& own) const {
    if (cell.Char < 0x80 && cell.Marks[0] == 0)
        return Glyphs[cell.Char];
    const int byte = cp437::ByteOf(cell.Char);
    if (byte >= 0 && cell.Marks[0] == 0)
        return Glyphs[static_cast<std::size_t>(byte)];
    if (cell.HoldsCluster()) {
        // An emoji sequence goes out whole: a terminal that knows it joins it into one picture.
        own = TGlyphBytes{};
        screen_cluster::AppendUtf8(own.Bytes, cell.Marks[0]);
        return own;
    }
    if (byte >= 0) {
        own = Glyphs[static_cast<std::size_t>(byte)];
    } else {
        own = TGlyphBytes{};
        utf8::Append(own.Bytes, cell.Char);
    }
    for (char32_t mark : cell.Marks) {
        if (mark != 0)
            utf8::Append(own.Bytes, mark);
    }
    return own;
}

std::optional<TTerminalColumns> TTerminalRenderer::ColumnsReached(const TScreenCell& cell) {
    // A terminal takes one column or two for a character, whatever cells the screen gives it.
    constexpr TTerminalColumns widest(2);
    if (cell.HoldsCluster()) {
        // Every terminal may count an emoji sequence otherwise: one that does not join it
        // draws each of its characters that takes cells, up to two columns each.
        TTerminalColumns reach = widest;
        const std::u32string_view points = screen_cluster::Of(cell.Marks[0]).Points;
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (unicode::Width(points[i]) != 0)
                reach += widest;
        }
        return reach;
    }
    if (cell.Char < 0xA0 || cell.Char == TScreenCell::WideTail)
        return std::nullopt;
    bool doubtful = unicode::WidthDoubt(cell.Char) == unicode::TWidthDoubt::Varies;
    TTerminalColumns reach = widest;
    for (char32_t mark : cell.Marks) {
        if (mark != 0 && unicode::WidthDoubt(mark) == unicode::TWidthDoubt::Varies) {
            doubtful = true;
            reach += widest;
        }
    }
    if (!doubtful)
        return std::nullopt;
    return reach;
}

void TTerminalRenderer::ForgetReached(int y, int first, const TScreenBuffer& screen, int width,
                                      TRow& row) const {
    const TScreenCell* const cells = &screen.At(0, y);
    for (int x = first; x < width; ++x) {
        // A mark is far above ASCII: one test for both.
        if ((cells[x].Char | cells[x].Marks[0]) < 0xA0 ||
            row[static_cast<std::size_t>(x)].Cell == cells[x])
            continue;
        const std::optional<TTerminalColumns> reach = ColumnsReached(cells[x]);
        if (!reach)
            continue;
        for (int i = x + 1; i < x + reach->Count() && i < Width; ++i)
            row[static_cast<std::size_t>(i)] = TCellShown{};
    }
}

TColumnCount TTerminalRenderer::CellsOf(const TScreenBuffer& screen, int x, int y) const {
    return IsWide(screen, x, y) ? TwoCells : OneCell;
}

TColumnCount TTerminalRenderer::OwnCells(const TScreenCell& cell) {
    const int cells =
        cell.HoldsCluster() ? screen_cluster::Of(cell.Marks[0]).Width : unicode::Width(cell.Char);
    return TColumnCount(static_cast<std::size_t>(cells));
}

bool TTerminalRenderer::IsWide(const TScreenBuffer& screen, int x, int y) const {
    // A window drawn over the left half of a wide character leaves its right half behind a
    // narrow one: the terminal takes that one for a single cell, so only a character of two
    // cells is.
    const TScreenCell& cell = screen.At(x, y);
    return x + 1 < Width && x + 1 < screen.GetWidth() &&
           screen.At(x + 1, y).Char == TScreenCell::WideTail &&
           cell.Char != TScreenCell::WideTail && OwnCells(cell) == TwoCells;
}

int TTerminalRenderer::ScrollingCell(int y) const {
    return y == Height - 1 && Caps.AutoMargins && !Caps.EatNewline ? Width - 1 : -1;
}

inline bool TTerminalRenderer::WrittenAsByte(const TScreenCell* cells, int x, int repeatsTo,
                                             int covered, int scrolls) const {
    const TScreenCell& cell = cells[x];
    // A mark is far above ASCII: one test for both.
    const char32_t ch = cell.Char | cell.Marks[0];
    if (ch >= 0x7F || PlainBytes[ch] == 0 || x == scrolls)
        return false;
    // The first half of a wide character, or a cell REP may repeat, is not written as it is.
    if (x + 1 < covered) {
        const char32_t next = cells[x + 1].Char;
        if ((next == ch || next == TScreenCell::WideTail) &&
            (next == TScreenCell::WideTail ||
             (!Caps.Rep.empty() && x + 1 <= repeatsTo && cells[x + 1] == cell)))
            return false;
    }
    return true;
}

void TTerminalRenderer::AfterLastColumn(TState& state) const {
    if (state.X < Width)
        return;
    if (Caps.EatNewline) {
        // The cursor waits in the last column to wrap: only a carriage return leaves that
        // state the same way on every terminal.
        state.X = Width;
    } else if (Caps.AutoMargins) {
        state.X = 0;
        ++state.Y;
    } else {
        state.X = Width - 1;
    }
}

std::uint64_t TTerminalRenderer::KeyOf(const TPen& pen) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(pen.Fg)) |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(pen.Bg)) << 32 |
           static_cast<std::uint64_t>(pen.Bold) << 48 |
           static_cast<std::uint64_t>(pen.Reverse) << 49 |
           static_cast<std::uint64_t>(pen.Underline) << 50 |
           static_cast<std::uint64_t>(pen.Acs) << 51;
}

std::uint64_t TTerminalRenderer::BlankKeyOf(const TPen& pen) {
    // Reversed, the foreground fills the cell; underlined, it draws the line.
    if (pen.Reverse || pen.Underline || pen.Acs)
        return NoBlankKey;
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(pen.Bg)) << 32;
}

TPen TTerminalRenderer::PenFor(const TScreenCell& cell, const TState& state) const {
    if (state.PenKnown && ShowsAlike(cell, state.Pen))
        return state.Pen;
    TPen pen = Pens[cell.Attr];
    pen.Acs = false;
    return pen;
}

int TTerminalRenderer::PlainRun(int y, int x, int to, int last, const TScreenBuffer& screen,
                                const TPen& pen) const {
    const TScreenCell* const cells = &screen.At(0, y);
    const int covered = std::min(Width, screen.GetWidth());
    const int scrolls = ScrollingCell(y);
    const std::uint64_t key = KeyOf(pen);
    const std::uint64_t blankKey = BlankKeyOf(pen);
    int end = x;
    while (end < to && ShowsAlike(cells[end], key, blankKey) &&
           WrittenAsByte(cells, end, last, covered, scrolls))
        ++end;
    return end;
}

void TTerminalRenderer::WriteCells(int y, int from, int to, int last, const TScreenBuffer& screen,
                                   TRow* row, TState& state, std::string& out,
                                   std::size_t enough) const {
    // A run never starts on the right half of a wide character: the whole character is written.
    if (from > 0 && from < to && screen.At(from, y).Char == TScreenCell::WideTail &&
        IsWide(screen, from - 1, y)) {
        --from;
        MoveTo(from, y, state, out);
    }
    const TScreenCell* const cells = &screen.At(0, y);
    for (int x = from; x < to && out.size() < enough;) {
        // After a character the terminal may count otherwise, the cursor is placed anew.
        if (state.X < 0)
            MoveTo(x, y, state, out);
        const TPen runPen = PenFor(cells[x], state);
        if (const int end = PlainRun(y, x, to, last, screen, runPen); end > x) {
            // A run of them that shows alike in one pen: the pen, their bytes at once.
            if (!state.PenKnown || !(state.Pen == runPen))
                SetPen(runPen, state, out);
            const std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(end - x));
            char* bytes = out.data() + at - x;
            for (int i = x; i < end; ++i)
                bytes[i] = PlainBytes[cells[i].Char];
            if (row != nullptr)
                std::memcpy(static_cast<void*>(row->data() + x), cells + x,
                            static_cast<std::size_t>(end - x) * sizeof(TScreenCell));
            state.X = x = end;
            continue;
        }
        TScreenCell cell = screen.At(x, y);
        const TColumnCount cells = CellsOf(screen, x, y);
        const int next = CellAfter(x, cells);
        // The row learns that the terminal shows the screen's cells from x up to end.
        auto learn = [&](int end) {
            for (int i = x; row != nullptr && i < end; ++i)
                (*row)[static_cast<std::size_t>(i)] = {screen.At(i, y)};
        };
        if (cells == OneCell && cell.Char == TScreenCell::WideTail) {
            cell.Char = U' ';  // a half without its other half
        } else if (cells == OneCell && (cell.Char | cell.Marks[0]) >= 0x300 &&
                   OwnCells(cell) == TwoCells) {
            cell = {TDrawBuffer::CutGlyph, cell.Attr};  // a wide character cut by the edge
        }
        TGlyphBytes own;
        const TGlyphBytes& glyph = GlyphOf(cell, own);
        if (next - 1 == ScrollingCell(y)) {
            // Writing here would scroll the screen; the cell keeps what it shows.
            learn(next);
            x = next;
            continue;
        }
        TPen pen = Pens[cell.Attr];
        pen.Acs = glyph.Acs;
        if (!glyph.Acs && state.PenKnown && ShowsAlike(cell, state.Pen))
            pen = state.Pen;
        if (!state.PenKnown || !(state.Pen == pen))
            SetPen(pen, state, out);
        int run = 1;
        // REP only for ASCII: terminals that take a UTF-8 TERM entry on trust (tmux) drop the
        // repeat of a multi-byte character.
        if (cells == OneCell && !glyph.Acs && !Caps.Rep.empty() && glyph.Bytes.size() == 1 &&
            static_cast<unsigned char>(glyph.Bytes[0]) < 0x80) {
            while (x + run <= last && screen.At(x + run, y) == cell)
                ++run;
            // libvterm 0.1 wraps after a repeat that ends one column short of the margin.
            if (x + run == Width - 1)
                --run;
        }
        if (const std::optional<TTerminalColumns> reach = ColumnsReached(cell)) {
            // The terminal may count this character otherwise: blanks first where it may take
            // fewer columns than the screen gives it cells, and the cursor placed anew after it.
            // One that might not fit before the right margin would wrap: its cells show »
            // instead.
            if (*reach > ColumnsLeft(x)) {
                for (int i = x; i < next; ++i)
                    out += GlyphOf(TScreenCell{U'»'}, own).Bytes;
            } else {
                if (cells == TwoCells) {
                    out.append(cells.Count(), ' ');
                    state.X = next;
                    MoveTo(x, y, state, out);
                }
                out += glyph.Bytes;
            }
            learn(next);
            x = next;
            state.X = -1;
            // In the last column it may have wrapped to the next row.
            if (x >= Width)
                state.Y = -1;
            continue;
        }
        const std::string& rep = RepSuffix(run);
        int end = next;
        out += glyph.Bytes;
        if (!rep.empty() && glyph.Bytes.size() + rep.size() < run * glyph.Bytes.size()) {
            out += rep;
            end = x + run;
        }
        learn(end);
        x = end;
        state.X = x;
    }
    AfterLastColumn(state);
}

int TTerminalRenderer::PlainStretch(int y, int x, int last, const TScreenBuffer& screen, int width,
                                    TRow& row, TState& state, std::string& out) const {
    const TScreenCell* const cells = &screen.At(0, y);
    TCellShown* const shown = row.data();
    const char* const plain = PlainBytes.data();
    const int scrolls = ScrollingCell(y);
    auto isPlain = [&](int at, int repeatsTo) {
        return WrittenAsByte(cells, at, repeatsTo, width, scrolls);
    };
    auto penOf = [&](std::uint8_t attr) {
        TPen pen = Pens[attr];
        pen.Acs = false;
        return pen;
    };
    auto changed = [&](int at) { return shown[at].Cell != cells[at]; };
    if (!isPlain(x, last))
        return x;
    // The bytes are put in place, room for one a cell made before each run.
    char* write = nullptr;
    // The bytes of cells from..to-1, found before: the loop that stores them reads nothing else.
    auto put = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            write[i - from] = plain[cells[i].Char];
        write += to - from;
    };
    auto makeRoom = [&](int from) {
        const std::size_t used =
            write != nullptr ? static_cast<std::size_t>(write - out.data()) : out.size();
        out.resize(used + static_cast<std::size_t>(last + 1 - from));
        write = out.data() + used;
    };
    auto setPen = [&](const TPen& pen) {
        out.resize(static_cast<std::size_t>(write - out.data()));
        SetPen(pen, state, out);
    };
    int at = x;
    makeRoom(at);
    for (;;) {
        // A run of changes that show alike in one pen: the pen, then their bytes.
        if (!state.PenKnown || !ShowsAlike(cells[at], state.Pen)) {
            setPen(penOf(cells[at].Attr));
            write = nullptr;
            makeRoom(at);
        }
        const std::uint64_t key = KeyOf(state.Pen);
        const std::uint64_t blankKey = BlankKeyOf(state.Pen);
        auto alike = [&](int cell) { return ShowsAlike(cells[cell], key, blankKey); };
        int end = at;
        while (end <= last && changed(end) && alike(end) && isPlain(end, last))
            ++end;
        put(at, end);
        at = end;
        if (at > last || changed(at))
            break;
        // Unchanged cells up to the next change: written over when that is shorter than moving
        // over them and they are plain in the pen the terminal has.
        int next = at + 1;
        while (!changed(next))
            ++next;
        const auto gap = static_cast<std::size_t>(next - at);
        if ((gap >= MinForwardMove && gap >= MoveSize(true, at, next)) || !alike(at))
            break;
        int gapEnd = at;
        while (gapEnd < next && alike(gapEnd) && isPlain(gapEnd, next - 1))
            ++gapEnd;
        if (gapEnd < next || !isPlain(next, last))
            break;
        put(at, next);
        at = next;
    }
    out.resize(static_cast<std::size_t>(write - out.data()));
    std::memcpy(static_cast<void*>(shown + x), cells + x,
                static_cast<std::size_t>(at - x) * sizeof(TScreenCell));
    state.X = at;
    AfterLastColumn(state);
    return at;
}

void TTerminalRenderer::DiffRow(int y, const TScreenBuffer& screen, int width, TRow& row,
                                TState& state, std::string& out, std::size_t enough) const {
    auto changed = [&](int x) { return row[static_cast<std::size_t>(x)].Cell != screen.At(x, y); };
    int last = width - 1;
    while (last >= 0 && !changed(last))
        --last;
    // Writes the unchanged cells up to column to when that is cheaper than moving over them.
    // Plain cells in the pen the terminal has take a byte each, which settles it at once; any
    // others are written, and taken back when not cheaper. What the row shows of them stays as
    // it was.
    auto bridge = [&](int to) {
        if (state.Y != y || state.X < 0 || state.X >= to)
            return;
        const std::size_t move = MoveSize(true, state.X, to);
        if (state.PenKnown && PlainRun(y, state.X, to, to - 1, screen, state.Pen) == to) {
            if (static_cast<std::size_t>(to - state.X) < move) {
                const TScreenCell* cells = &screen.At(0, y);
                for (int x = state.X; x < to; ++x)
                    out += PlainBytes[cells[x].Char];
                state.X = to;
            }
            return;
        }
        const std::size_t start = out.size();
        const TState before = state;
        WriteCells(y, state.X, to, to - 1, screen, &row, state, out);
        if (out.size() - start >= move) {
            out.resize(start);
            state = before;
        }
    };
    int x = 0;
    while (x <= last && out.size() < enough) {
        if (!changed(x)) {
            ++x;
            continue;
        }
        bridge(x);
        MoveTo(x, y, state, out);
        if (const int stop = PlainStretch(y, x, last, screen, width, row, state, out); stop > x) {
            x = stop;
            continue;
        }
        int end = x + 1;
        while (end <= last && changed(end))
            ++end;
        WriteCells(y, x, end, last, screen, &row, state, out, enough);
        x = end;
    }
}

int TTerminalRenderer::FirstChange(int y, const TScreenBuffer& screen, int width, const TRow& row) {
    if (width <= 0)
        return 0;
    const TScreenCell* cells = &screen.At(0, y);
    static_assert(sizeof(TCellShown) == sizeof(TScreenCell));
    const TCellShown* shown = row.data();
    // Most rows are as shown: one comparison of their bytes.
    if (std::memcmp(shown, cells, static_cast<std::size_t>(width) * sizeof(TScreenCell)) == 0)
        return width;
    int first = 0;
    while (first < width && shown[first].Cell == cells[first])
        ++first;
    return first;
}

bool TTerminalRenderer::GlyphsToWrite(int y, const TScreenBuffer& screen, int width,
                                      const TRow& row, std::size_t count) const {
    const TScreenCell* const cells = &screen.At(0, y);
    const TCellShown* const shown = row.data();
    const int scrolls = ScrollingCell(y);
    std::size_t glyphs = 0;
    for (int x = 0; x < width && glyphs < count; ++x) {
        const TScreenCell& cell = cells[x];
        // A cell like the one before it may be written with it (REP); the right half of a
        // wide character is; the one that would scroll the screen is not written at all.
        if (shown[x].Cell != cell && x != scrolls && cell.Char != TScreenCell::WideTail &&
            (x == 0 || !(cells[x - 1] == cell)))
            ++glyphs;
    }
    return glyphs >= count;
}

bool TTerminalRenderer::ShowedOneCell(int first, const TRow& row) const {
    const TCellShown& one = row[static_cast<std::size_t>(first)];
    for (int x = first; x < Width; ++x) {
        const TCellShown& shown = row[static_cast<std::size_t>(x)];
        if (!shown.Known() || !(shown.Cell == one.Cell))
            return false;
    }
    return true;
}

bool TTerminalRenderer::ShiftsWorthTrying(int y, int first, const TScreenBuffer& screen, int width,
                                          const TRow& row) const {
    // A shift would move cells a narrower screen does not cover.
    if (width != Width)
        return false;
    auto same = [&](int newX, int oldX) {
        return row[static_cast<std::size_t>(oldX)].Cell == screen.At(newX, y);
    };
    // Worth trying only where the row holds, a few cells on, what it showed at its first change
    // (or the other way round).
    for (int k = 1; k <= 4 && first + k < Width; ++k) {
        if (same(first + k, first) || same(first, first + k))
            return !ShowedOneCell(first, row) && !ShowsDoubtfulCells(y, first, screen, row);
    }
    return false;
}

bool TTerminalRenderer::ShowsDoubtfulCells(int y, int first, const TScreenBuffer& screen,
                                           const TRow& row) const {
    const TScreenCell* const cells = &screen.At(0, y);
    for (int x = first; x < Width; ++x) {
        const TScreenCell& shown = row[static_cast<std::size_t>(x)].Cell;
        if (((shown.Char | shown.Marks[0]) >= 0xA0 && ColumnsReached(shown)) ||
            ((cells[x].Char | cells[x].Marks[0]) >= 0xA0 && ColumnsReached(cells[x])))
            return true;
    }
    return false;
}

bool TTerminalRenderer::RenderRow(int y, int first, bool shifts, const TScreenBuffer& screen,
                                  int width, const TRow& shown, TRow& row, TState& state,
                                  std::string& out, TRowBody* body) const {
    auto same = [&](int newX, int oldX) {
        return row[static_cast<std::size_t>(oldX)].Cell == screen.At(newX, y);
    };
    // Without a shift, the row's changes are written where they are.
    if (!shifts && (body == nullptr || state.Y == y)) {
        row = shown;
        DiffRow(y, screen, width, row, state, out);
        return false;
    }
    if (!shifts) {
        // Coming from another row, the cursor goes to the first change; from there on the
        // bytes depend only on the pen and the row, so the other way round takes them as they
        // are when it comes with the same pen, and the row the first way left.
        MoveTo(first, y, state, out);
        if (body->Row != nullptr && body->PenKnown == state.PenKnown && body->Pen == state.Pen) {
            out += body->Bytes;
            state = body->End;
            return true;
        }
        row = shown;
        const std::size_t start = out.size();
        body->PenKnown = state.PenKnown;
        body->Pen = state.Pen;
        DiffRow(y, screen, width, row, state, out);
        body->Bytes.assign(out, start);
        body->End = state;
        body->Row = &row;
        return false;
    }

    row = shown;

    // The ways tried are put together in buffers kept from row to row.
    std::string& best = Trials.BestBytes;
    TRow& bestRow = Trials.BestRow;
    best.clear();
    TState bestState = state;
    bestRow = row;
    DiffRow(y, screen, width, bestRow, bestState, best);
    auto insert = [&](TRow& r, int at, int k) {
        r.insert(r.begin() + at, static_cast<std::size_t>(k), TCellShown{});
        r.resize(static_cast<std::size_t>(Width));
    };
    auto remove = [&](TRow& r, int at, int k) {
        r.erase(r.begin() + at, r.begin() + at + k);
        r.resize(static_cast<std::size_t>(Width), TCellShown{});
    };
    auto ich = [&](int k) {
        if (k == 1 && !Caps.Ich1.empty())
            return Caps.Ich1;
        // ECMA-48's ICH inserts one character without a parameter: "\e[@" for "\e[1@".
        std::string op = Param(Caps.Ich, k);
        return k == 1 && op == "\x1b[1@" ? std::string("\x1b[@") : op;
    };
    auto dch = [&](int k) { return k == 1 && !Caps.Dch1.empty() ? Caps.Dch1 : Param(Caps.Dch, k); };
    auto tryPlan = [&](std::initializer_list<std::pair<bool, int>> ops, int k) {
        // ops: (insert?, column), each shifting k cells
        TState s = state;
        TRow& r = Trials.Row;
        r = row;
        std::string& bytes = Trials.Bytes;
        bytes.clear();
        for (auto [isInsert, at] : ops) {
            std::string op = isInsert ? ich(k) : dch(k);
            // A shift that starts inside a wide character would split it on the terminal.
            if (op.empty() || r[static_cast<std::size_t>(at)].Cell.Char == TScreenCell::WideTail)
                return;
            MoveTo(at, y, s, bytes);
            bytes += op;
            if (isInsert)
                insert(r, at, k);
            else
                remove(r, at, k);
            // A wide character pushed half over the edge is gone on the terminal.
            TCellShown& edge = r[static_cast<std::size_t>(Width - 1)];
            if (edge.Known() && OwnCells(edge.Cell) == TwoCells)
                edge = TCellShown{};
        }
        // Only a shorter way counts: the work stops once it cannot be, or is not begun.
        if (bytes.size() >= best.size() ||
            GlyphsToWrite(y, screen, width, r, best.size() - bytes.size()))
            return;
        DiffRow(y, screen, width, r, s, bytes, best.size());
        if (bytes.size() < best.size()) {
            std::swap(best, bytes);
            bestState = s;
            std::swap(bestRow, r);
        }
    };
    for (int k = 1; k <= 4 && first + k < Width; ++k) {
        if (same(first + k, first)) {
            // Inserted at first: the rest moved right; up to end the move holds.
            int end = first + k;
            while (end < Width && same(end, end - k))
                ++end;
            tryPlan({{true, first}}, k);
            if (end < Width && end - k > first)
                tryPlan({{false, end - k}, {true, first}}, k);
        }
        if (same(first, first + k)) {
            // Deleted at first: the rest moved left; in the old row the move holds up to end.
            int end = first + k;
            while (end < Width && same(end - k, end))
                ++end;
            tryPlan({{false, first}}, k);
            if (end < Width && end - k > first)
                tryPlan({{false, first}, {true, end - k}}, k);
        }
    }
    out += best;
    state = bestState;
    std::swap(row, bestRow);
    return false;
}

void TTerminalRenderer::Render(const TScreenBuffer& screen, TPoint cursor, TCursorShape shape,
                               std::string& out) {
    bool visible = shape != TCursorShape::Hidden && cursor.X >= 0 && cursor.Y >= 0 &&
                   cursor.X < Width && cursor.Y < Height;
    int wanted = !visible ? 0 : shape == TCursorShape::Block && Caps.ShapeBlock.empty() ? 2 : 1;
    if (wanted != Visibility && wanted == 0 && !Caps.Civis.empty()) {
        out += Caps.Civis;
        Visibility = 0;
    }
    if (RepaintAll) {
        // The terminal's content is unknown: clear it and draw every cell.
        Shown.assign(static_cast<std::size_t>(Height),
                     TRow(static_cast<std::size_t>(Width), TCellShown{}));
        // The ways' rows and bytes get their memory now: a first big change (a burst of typing
        // in a new file) then allocates nothing.
        for (TWay* way : {&Down, &Up}) {
            way->Rows.assign(Shown.size(), TRow(static_cast<std::size_t>(Width), TCellShown{}));
            way->Bytes.reserve(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height));
        }
        Bodies.assign(Shown.size(), TRowBody{});
        for (TRowBody& body : Bodies)
            body.Bytes.reserve(4 * static_cast<std::size_t>(Width));
        if (!Caps.Clear.empty()) {
            // Cleared cells take the pen's background, which may be none of ours.
            SetPen(Pens[0x07], Terminal, out);
            out += Caps.Clear;
            Terminal.X = Terminal.Y = 0;
        }
        RepaintAll = false;
    }
    int width = std::min(Width, screen.GetWidth());
    int height = std::min(Height, screen.GetHeight());

    // Both ways are worked out on copies of what the terminal shows; the shorter one is sent and
    // its picture of the terminal kept.
    // Only the rows that change are copied. What the first way writes of a row after moving to
    // it is kept for the second. The copies, bodies and bytes keep their memory from frame to
    // frame: a frame after a pause then touches no memory it did not have.
    Bodies.resize(Shown.size());
    for (TRowBody& body : Bodies)
        body.Row = nullptr;
    // Where each row's changes start and whether shifting it is worth trying hold for both ways.
    Firsts.assign(Shown.size(), width);
    Shifts.assign(Shown.size(), false);
    int changedRows = 0;
    for (int y = 0; y < height; ++y) {
        const auto at = static_cast<std::size_t>(y);
        Firsts[at] = FirstChange(y, screen, width, Shown[at]);
        if (Firsts[at] < width)
            ForgetReached(y, Firsts[at], screen, width, Shown[at]);
        changedRows += Firsts[at] < width ? 1 : 0;
    }
    // A frame of few changed cells in several colours may be shorter written a pen at a time.
    const bool sparse = FewChangedCells(screen, width, height);
    auto take = [&](TWay& way, const TState& state) {
        out += way.Bytes;
        Terminal = state;
        for (std::size_t y = 0; y < way.Rows.size(); ++y) {
            if (way.Changed[y] == TRowSource::Own)
                std::swap(Shown[y], way.Rows[y]);
            else if (way.Changed[y] == TRowSource::Body)
                std::swap(Shown[y], *Bodies[y].Row);
        }
        ShowCursor(wanted, visible, shape, out);
    };
    // When most rows change (a page scrolled, a burst of typing), they are written top down as
    // they are: shifting a row's cells or going the other way round saves a few bytes at most
    // there, for more work than the rest of the frame.
    if (2 * changedRows > height && sparse) {
        // A pen at a time on copies of the rows, then top down in place; the shorter is sent
        // and its picture kept.
        TState penState = Terminal;
        const bool grouped = ByPen(screen, width, height, visible ? cursor : TPoint{-1, -1},
                                   penState, Grouped, std::string::npos);
        TState downState = Terminal;
        std::string& bytes = Down.Bytes;
        bytes.clear();
        for (int y = 0; y < height; ++y) {
            const auto at = static_cast<std::size_t>(y);
            if (Firsts[at] < width)
                DiffRow(y, screen, width, Shown[at], downState, bytes);
        }
        if (visible)
            MoveTo(cursor.X, cursor.Y, downState, bytes);
        if (grouped && Grouped.Bytes.size() < bytes.size()) {
            take(Grouped, penState);
        } else {
            out += bytes;
            Terminal = downState;
            ShowCursor(wanted, visible, shape, out);
        }
        return;
    }
    if (2 * changedRows > height) {
        // One way only: each row is brought up to date where the terminal's picture keeps it
        // and the bytes go straight out, with no copies of rows and bytes to choose from:
        // memory that a frame after a pause would first have to fetch.
        for (int y = 0; y < height; ++y) {
            const auto at = static_cast<std::size_t>(y);
            if (Firsts[at] < width)
                DiffRow(y, screen, width, Shown[at], Terminal, out);
        }
        if (visible)
            MoveTo(cursor.X, cursor.Y, Terminal, out);
        ShowCursor(wanted, visible, shape, out);
        return;
    }
    for (int y = 0; y < height; ++y) {
        const auto at = static_cast<std::size_t>(y);
        Shifts[at] =
            Firsts[at] < width && ShiftsWorthTrying(y, Firsts[at], screen, width, Shown[at]);
    }
    auto pass = [&](bool downwards, TState& state, TWay& way, std::size_t enough) {
        way.Rows.resize(Shown.size());
        way.Changed.assign(Shown.size(), TRowSource::Unchanged);
        way.Bytes.clear();
        for (int i = 0; i < height; ++i) {
            int y = downwards ? i : height - 1 - i;
            const auto at = static_cast<std::size_t>(y);
            if (Firsts[at] == width)
                continue;
            way.Changed[at] = RenderRow(y, Firsts[at], Shifts[at], screen, width, Shown[at],
                                        way.Rows[at], state, way.Bytes, &Bodies[at])
                                  ? TRowSource::Body
                                  : TRowSource::Own;
            // The second way is taken only when shorter: it stops once it cannot be.
            if (way.Bytes.size() >= enough)
                return;
        }
        if (visible)
            MoveTo(cursor.X, cursor.Y, state, way.Bytes);
    };
    TState downState = Terminal;
    TState upState = Terminal;
    pass(true, downState, Down, std::string::npos);
    pass(false, upState, Up, Down.Bytes.size());
    const bool downwards = Down.Bytes.size() <= Up.Bytes.size();
    TWay& chosen = downwards ? Down : Up;
    TState penState = Terminal;
    if (sparse &&
        ByPen(screen, width, height, visible ? cursor : TPoint{-1, -1}, penState, Grouped,
              chosen.Bytes.size()) &&
        Grouped.Bytes.size() < chosen.Bytes.size()) {
        take(Grouped, penState);
        return;
    }
    take(chosen, downwards ? downState : upState);
}

bool TTerminalRenderer::FewChangedCells(const TScreenBuffer& screen, int width, int height) const {
    const std::size_t most = 4 * static_cast<std::size_t>(height);
    std::size_t changed = 0;
    for (int y = 0; y < height; ++y) {
        const auto at = static_cast<std::size_t>(y);
        const TRow& row = Shown[at];
        for (int x = Firsts[at]; x < width; ++x) {
            if (row[static_cast<std::size_t>(x)].Cell != screen.At(x, y) && ++changed > most)
                return false;
        }
    }
    return changed > 0;
}

bool TTerminalRenderer::ByPen(const TScreenBuffer& screen, int width, int height, TPoint cursor,
                              TState& state, TWay& way, std::size_t enough) const {
    // The changed cells, and their pens with the terminal's own first when a change shows
    // alike in it.
    std::vector<TPen>& pens = GroupPens;
    std::vector<TPoint>& changes = GroupChanges;
    pens.clear();
    changes.clear();
    bool terminalPen = false;
    for (int y = 0; y < height; ++y) {
        const auto at = static_cast<std::size_t>(y);
        if (Firsts[at] == width)
            continue;
        // A character the terminal may count otherwise may cover the cells after it: a row
        // holding one is written left to right, as it stands.
        if (ShowsDoubtfulCells(y, Firsts[at], screen, Shown[at]))
            return false;
        const TScreenCell* const cells = &screen.At(0, y);
        const TCellShown* const shown = Shown[at].data();
        for (int x = Firsts[at]; x < width; ++x) {
            const TScreenCell& cell = cells[x];
            if (shown[x].Cell == cell)
                continue;
            changes.push_back({x, y});
            terminalPen = terminalPen || (state.PenKnown && ShowsAlike(cell, state.Pen));
            TPen pen = Pens[cell.Attr];
            pen.Acs = false;
            if (std::find(pens.begin(), pens.end(), pen) == pens.end())
                pens.push_back(pen);
        }
    }
    if (pens.size() < 2)
        return false;
    if (terminalPen)
        pens.insert(pens.begin(), state.Pen);
    way.Rows.resize(Shown.size());
    way.Changed.assign(Shown.size(), TRowSource::Unchanged);
    way.Bytes.clear();
    for (int y = 0; y < height; ++y) {
        const auto at = static_cast<std::size_t>(y);
        if (Firsts[at] < width) {
            way.Rows[at] = Shown[at];
            way.Changed[at] = TRowSource::Own;
        }
    }
    for (const TPen& pen : pens) {
        const std::uint64_t key = KeyOf(pen);
        const std::uint64_t blankKey = BlankKeyOf(pen);
        auto due = [&](const TPoint& p) {
            const TScreenCell& cell = screen.At(p.X, p.Y);
            return way.Rows[static_cast<std::size_t>(p.Y)][static_cast<std::size_t>(p.X)].Cell !=
                       cell &&
                   ShowsAlike(cell, key, blankKey);
        };
        for (std::size_t i = 0; i < changes.size(); ++i) {
            if (!due(changes[i]))
                continue;
            // The run of changes next to each other in this pen.
            std::size_t j = i + 1;
            while (j < changes.size() && changes[j].Y == changes[i].Y &&
                   changes[j].X == changes[j - 1].X + 1 && due(changes[j]))
                ++j;
            const int y = changes[i].Y;
            const int x = changes[i].X;
            const int end = changes[j - 1].X + 1;
            MoveTo(x, y, state, way.Bytes);
            WriteCells(y, x, end, end - 1, screen, &way.Rows[static_cast<std::size_t>(y)], state,
                       way.Bytes);
            if (way.Bytes.size() >= enough)
                return false;
            i = j - 1;
        }
    }
    if (cursor.X >= 0)
        MoveTo(cursor.X, cursor.Y, state, way.Bytes);
    return true;
}

void TTerminalRenderer::ShowCursor(int wanted, bool visible, TCursorShape shape, std::string& out) {
    if (wanted != Visibility) {
        const std::string& show = wanted == 2 && !Caps.Cvvis.empty() ? Caps.Cvvis : Caps.Cnorm;
        out += wanted == 0 ? Caps.Civis : show;
        Visibility = wanted;
    }
    if (visible && !Caps.ShapeUnderline.empty() && (!ShapeKnown || ShownShape != shape)) {
        out += shape == TCursorShape::Block ? Caps.ShapeBlock : Caps.ShapeUnderline;
        ShownShape = shape;
        ShapeKnown = true;
    }
}
