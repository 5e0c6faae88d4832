// Line breaking and centring of static texts.
#include "framework/dialogs/static_text.h"

#include <algorithm>

namespace {

// Drawing takes two steps: LayoutText cuts a text into line records that hold offsets instead of
// copies, and Draw requests them afresh at each paint and writes one view row per record. The
// records only make sense with the string they were computed from, so Draw keeps a single copy for
// both steps.
constexpr char LineEnd = 13;
constexpr char LineFeed = 10;

bool EndsLine(char ch) {
    return ch == LineEnd || ch == LineFeed;
}

}  // namespace

std::vector<TTextLine> LayoutText(std::string_view text, int width, int height) {
    std::vector<TTextLine> lines;
    if (width <= 0)
        return lines;
    std::size_t l = text.size();
    std::size_t p = 0;
    auto w = static_cast<std::size_t>(width);
    bool center = false;
    while (static_cast<int>(lines.size()) < height && p < l) {
        if (text[p] == CenterCode) {
            center = true;
            ++p;
        }
        std::size_t i = p;
        std::size_t wordStart = p;
        // Take whole words while they fit; a word longer than the line is cut.
        do {
            wordStart = p;
            while (p < l && text[p] == ' ')
                ++p;
            while (p < l && text[p] != ' ' && !EndsLine(text[p]))
                ++p;
        } while (p < l && p < i + w && !EndsLine(text[p]));
        // wordStart lies before the blanks that precede the last word. With width 10, "Hello
        // brave" takes p to 11, so p falls back to 5 and the line is "Hello"; a first word of 12
        // letters is cut at 10 instead.
        if (p > i + w)
            p = wordStart > i ? wordStart : i + w;
        std::size_t length = p - i;
        // Trailing blanks of a wrapped line take no room when centring.
        std::size_t shown = length;
        while (shown > 0 && text[i + shown - 1] == ' ')
            --shown;
        int column = center ? (width - static_cast<int>(shown)) / 2 : 0;
        lines.push_back({i, length, column < 0 ? 0 : column});
        // Skipping the blanks at the break keeps a wrapped line from starting indented, and lets a
        // line end right behind them close this line instead of adding an empty one.
        while (p < l && text[p] == ' ')
            ++p;
        if (p < l && EndsLine(text[p])) {
            center = false;
            if (text[p] == LineEnd && p + 1 < l && text[p + 1] == LineFeed)
                ++p;
            ++p;
        }
    }
    return lines;
}

TStaticText::TStaticText(const TRect& bounds, std::string_view text) : TView(bounds), Text(text) {}

void TStaticText::Draw() {
    auto color = static_cast<std::uint8_t>(GetColor(1));
    ShortString text = GetText();
    std::vector<TTextLine> lines = LayoutText(text, Size.X, Size.Y);
    for (int y = 0; y < Size.Y; ++y) {
        TDrawBuffer b;
        // The whole row is blanked first, so cells beside the text and rows below it are painted
        // too.
        b.MoveChar(0, ' ', color, Size.X);
        if (y < static_cast<int>(lines.size())) {
            const TTextLine& line = lines[static_cast<std::size_t>(y)];
            std::size_t n = std::min<std::size_t>(line.Length, static_cast<std::size_t>(Size.X));
            b.MoveStr(line.Column, text.view().substr(line.Start, n), color);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

TPalette TStaticText::GetPalette() const {
    return "\x06";
}
