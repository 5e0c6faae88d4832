// Tests of TTerminalRenderer with xterm's terminfo strings: the exact bytes of small updates
// (one cell, a shifted row, a run, pens kept across flushes) and, through libvterm, that any
// sequence of screens comes out on the terminal exactly as the buffer holds it, wide characters,
// marks and emoji sequences included, also with fewer ways to move and shift.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "framework/core/code_page_437.h"
#include "framework/core/screen_cluster.h"
#include "framework/drivers/terminal/terminal_renderer.h"
#include "tests/e2e/harness/terminal_screen.h"

namespace {

TTerminalCaps XtermCaps(bool rep = true) {
    TTerminalCaps caps;
    caps.Cup = "\x1b[%i%p1%d;%p2%dH";
    caps.Hpa = "\x1b[%i%p1%dG";
    caps.Vpa = "\x1b[%i%p1%dd";
    caps.Cr = "\r";
    caps.Cuf = "\x1b[%p1%dC";
    caps.Cuf1 = "\x1b[C";
    caps.Cub = "\x1b[%p1%dD";
    caps.Cub1 = "\b";
    caps.Cud = "\x1b[%p1%dB";
    caps.Cud1 = "\n";
    caps.Cuu = "\x1b[%p1%dA";
    caps.Cuu1 = "\x1b[A";
    caps.Ich = "\x1b[%p1%d@";
    caps.Dch = "\x1b[%p1%dP";
    caps.Dch1 = "\x1b[P";
    if (rep)
        caps.Rep = "%p1%c\x1b[%p2%{1}%-%db";
    caps.Clear = "\x1b[H\x1b[2J";
    caps.Sgr0 = "\x1b(B\x1b[m";
    caps.Bold = "\x1b[1m";
    caps.Rev = "\x1b[7m";
    caps.Setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    caps.Setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    caps.Civis = "\x1b[?25l";
    caps.Cnorm = "\x1b[?12l\x1b[?25h";
    caps.AutoMargins = true;
    caps.EatNewline = true;
    return caps;
}

// ASCII as it is, everything else as its UTF-8 glyph; colours straight (no PC reordering).
TTerminalRenderer MakeRenderer(TTerminalCaps caps, int width, int height) {
    std::array<TGlyphBytes, 256> glyphs;
    std::array<TPen, 256> pens;
    for (int b = 0; b < 256; ++b) {
        auto i = static_cast<std::size_t>(b);
        char byte = static_cast<char>(b);
        glyphs[i].Bytes = b >= 0x20 && b < 0x7F ? std::string(1, byte)
                                                : cp437::ToUtf8(std::string_view(&byte, 1));
        pens[i].Fg = b & 0x0F;
        pens[i].Bg = b >> 4;
    }
    glyphs[0] = {" ", false};
    TTerminalRenderer renderer(std::move(caps), glyphs, pens);
    renderer.SetSize(width, height);
    return renderer;
}

TScreenBuffer Filled(int width, int height, char ch, std::uint8_t attr) {
    TScreenBuffer screen(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            screen.At(x, y) = {cp437::Glyphs[static_cast<unsigned char>(ch)], attr};
    return screen;
}

void Put(TScreenBuffer& screen, int x, int y, std::string_view text, std::uint8_t attr) {
    for (char c : text)
        screen.At(x++, y) = {cp437::Glyphs[static_cast<unsigned char>(c)], attr};
}

std::string Render(TTerminalRenderer& renderer, const TScreenBuffer& screen,
                   TPoint cursor = {-1, -1}) {
    std::string out;
    renderer.Render(screen, cursor, cursor.X < 0 ? TCursorShape::Hidden : TCursorShape::Underline,
                    out);
    return out;
}

// The screen the terminal shows, compared with the buffer cell by cell.
void ExpectShown(const e2e::TerminalScreen& term, const TScreenBuffer& screen,
                 const std::string& context) {
    for (int y = 0; y < screen.GetHeight(); ++y) {
        for (int x = 0; x < screen.GetWidth(); ++x) {
            TScreenCell cell = screen.At(x, y);
            e2e::Cell shown = term.CellAt(y, x);
            std::string text;
            cp437::AppendUtf8(text, cell.Char);
            ASSERT_EQ(shown.Text, text) << "at " << x << "," << y << " " << context;
            // A blank shows no foreground (these pens neither reverse nor underline).
            if (text != " ") {
                ASSERT_EQ(shown.Foreground, e2e::Color::Indexed(cell.Attr & 0x0F))
                    << "at " << x << "," << y << " " << context;
            }
            ASSERT_EQ(shown.Background, e2e::Color::Indexed(cell.Attr >> 4))
                << "at " << x << "," << y << " " << context;
        }
    }
}

class TerminalRendererTest : public ::testing::Test {
  protected:
    // A 40x6 screen of dots drawn whole, the cursor hidden.
    void SetUp() override {
        Screen = Filled(40, 6, '.', 0x07);
        Term.Feed(Render(Renderer, Screen));
    }
    TTerminalRenderer Renderer = MakeRenderer(XtermCaps(), 40, 6);
    TScreenBuffer Screen;
    e2e::TerminalScreen Term{6, 40};
};

TEST_F(TerminalRendererTest, OneChangedCellIsAMoveAndTheCharacter) {
    Screen.At(5, 3).Char = 'b';
    EXPECT_EQ(Render(Renderer, Screen), "\x1b[4;6Hb");
    Screen.At(6, 3).Char = 'c';
    EXPECT_EQ(Render(Renderer, Screen), "c") << "the cursor is already there";
    Screen.At(9, 3).Char = 'd';
    EXPECT_EQ(Render(Renderer, Screen), "..d") << "cheaper than moving: the cells between";
    Screen.At(30, 3).Char = 'e';
    EXPECT_EQ(Render(Renderer, Screen), "\x1b[31Ge") << "the shortest move";
    Screen.At(32, 3).Char = 'f';
    Screen.At(34, 3).Char = 'g';
    EXPECT_EQ(Render(Renderer, Screen), ".f.g");
    EXPECT_EQ(Render(Renderer, Screen), "") << "nothing changed, nothing sent";
}

// Unchanged cells between two changes are written again only when that is shorter than
// moving over them; at the same size the move wins.
TEST_F(TerminalRendererTest, CellsBetweenChangesAreWrittenOnlyWhenShorterThanTheMove) {
    struct TCase {
        const char* Row;  // row 2 before; 'X' goes to column 2, 'Y' to the column after the gap
        int Gap;
        std::uint8_t GapAttr;
        const char* Expected;
    };
    const TCase cases[] = {
        {"abcdefghijkl", 1, 0x07, "\x1b[3GXdY"},
        {"abcdefghijkl", 3, 0x07, "\x1b[3GXdefY"},
        {"abcdefghijkl", 4, 0x07, "\x1b[3GX\x1b[8GY"},
        {"abcdefghijkl", 5, 0x07, "\x1b[3GX\x1b[9GY"},
        // A pen for the cells between makes writing them the longer way.
        {"abcdefghijkl", 2, 0x1E, "\x1b[3GX\x1b[6GY"},
        // Cells REP could repeat are weighed by writing them.
        {"abddddghijkl", 3, 0x07, "\x1b[3GXdddY"},
        {"abdddddhijkl", 4, 0x07, "\x1b[3GX\x1b[8GY"},
    };
    for (const TCase& c : cases) {
        SetUp();
        Put(Screen, 0, 2, c.Row, 0x07);
        for (int x = 3; x < 3 + c.Gap; ++x)
            Screen.At(x, 2).Attr = c.GapAttr;
        Term.Feed(Render(Renderer, Screen));
        Screen.At(2, 2).Char = 'X';
        Screen.At(3 + c.Gap, 2).Char = 'Y';
        const std::string bytes = Render(Renderer, Screen);
        EXPECT_EQ(bytes, c.Expected) << c.Row << " gap " << c.Gap;
        Term.Feed(bytes);
        ExpectShown(Term, Screen, std::string(c.Row) + " gap " + std::to_string(c.Gap));
    }
}

// A typed line over an empty row: its words and the short gaps between them in one go, a
// repeat and a pen change inside it, and a move over a gap too long to write.
TEST_F(TerminalRendererTest, ALineOfWordsIsWrittenInOneRun) {
    Put(Screen, 2, 3, "ab", 0x07);
    Put(Screen, 5, 3, "cd", 0x07);
    Put(Screen, 9, 3, "eeee", 0x07);
    Put(Screen, 16, 3, "f", 0x1E);
    Put(Screen, 30, 3, "g", 0x1E);
    const std::string bytes = Render(Renderer, Screen);
    EXPECT_EQ(bytes, "\x1b[4;3Hab.cd..eeee...\x1b[96;41mf\x1b[31Gg");
    Term.Feed(bytes);
    ExpectShown(Term, Screen, "words");
}

// Words in colours of their own on one background, as syntax colours give them: a blank
// between two words and the blanks after the last one are written in the pen the terminal has,
// for their foreground does not show.
TEST_F(TerminalRendererTest, BlanksTakeThePenBeforeThemOnTheSameBackground) {
    Put(Screen, 0, 2, "int x = ", 0x0E);
    Put(Screen, 0, 2, "int", 0x0A);
    Put(Screen, 8, 2, "1;", 0x0D);
    Put(Screen, 10, 2, std::string(30, ' '), 0x0E);
    const std::string bytes = Render(Renderer, Screen);
    EXPECT_EQ(bytes, "\r\x1b[3A\x1b[92mint \x1b[96mx = \x1b[95m1; \x1b[29b") << bytes;
    Term.Feed(bytes);
    ExpectShown(Term, Screen, "words");
    // A blank on another background takes its own pen.
    Screen.At(4, 2) = {' ', 0x1E};
    const std::string other = Render(Renderer, Screen);
    EXPECT_EQ(other, "\r\x1b[5G\x1b[96;41m ") << other;
    Term.Feed(other);
    ExpectShown(Term, Screen, "another background");
}

// A reversed or underlined blank shows its foreground: it never takes another pen, nor does a
// blank take a reversed or underlined one.
TEST(TerminalRendererPens, ReversedAndUnderlinedBlanksKeepTheirPen) {
    std::array<TGlyphBytes, 256> glyphs;
    std::array<TPen, 256> pens;
    for (int b = 0; b < 256; ++b) {
        glyphs[static_cast<std::size_t>(b)].Bytes = std::string(1, static_cast<char>(b));
        pens[static_cast<std::size_t>(b)] = {b & 0x0F, b >> 4};
    }
    pens[0x01].Underline = true;
    pens[0x02].Reverse = true;
    TTerminalCaps caps = XtermCaps(false);
    caps.Smul = "\x1b[4m";
    caps.Rmul = "\x1b[24m";
    TTerminalRenderer renderer(caps, glyphs, pens);
    renderer.SetSize(20, 2);
    e2e::TerminalScreen term(2, 20);
    TScreenBuffer screen = Filled(20, 2, '.', 0x07);
    term.Feed(Render(renderer, screen));
    Put(screen, 2, 0, "a b", 0x03);
    screen.At(3, 0).Attr = 0x01;
    Put(screen, 2, 1, "a b", 0x02);
    screen.At(3, 1).Attr = 0x03;
    term.Feed(Render(renderer, screen));
    const e2e::Cell underlined = term.CellAt(0, 3);
    EXPECT_TRUE(underlined.Underline);
    EXPECT_EQ(underlined.Foreground, e2e::Color::Indexed(1));
    EXPECT_FALSE(term.CellAt(0, 2).Underline);
    EXPECT_FALSE(term.CellAt(0, 4).Underline);
    const e2e::Cell between = term.CellAt(1, 3);
    EXPECT_FALSE(between.Reverse);
    EXPECT_EQ(between.Background, e2e::Color::Indexed(0));
    EXPECT_TRUE(term.CellAt(1, 2).Reverse);
    EXPECT_TRUE(term.CellAt(1, 4).Reverse);
}

// Bold and reverse end with their own SGR where the terminal speaks ECMA-48: no reset with every
// colour set again.
TEST(TerminalRendererPens, BoldAndReverseEndWithoutAReset) {
    std::array<TGlyphBytes, 256> glyphs;
    std::array<TPen, 256> pens;
    for (int b = 0; b < 256; ++b) {
        glyphs[static_cast<std::size_t>(b)].Bytes = std::string(1, static_cast<char>(b));
        // Eight colours: a bright foreground is bold.
        pens[static_cast<std::size_t>(b)] = {b & 0x07, (b >> 4) & 0x07, (b & 0x08) != 0};
    }
    pens[0x70].Reverse = true;
    TTerminalCaps caps = XtermCaps(false);
    caps.Sgr = "%?%p9%t\x1b(0%e\x1b(B%;\x1b[0%?%p6%t;1%;%?%p2%t;4%;%?%p1%p3%|%t;7%;m";
    auto rendered = [&](const TTerminalCaps& with) {
        TTerminalRenderer renderer(with, glyphs, pens);
        renderer.SetSize(20, 1);
        TScreenBuffer screen = Filled(20, 1, '.', 0x17);
        Render(renderer, screen);
        Put(screen, 2, 0, "abcdefgh", 0x17);
        for (const int x : {2, 4, 6})
            screen.At(x, 0).Attr = 0x1F;
        screen.At(8, 0).Attr = 0x70;
        return Render(renderer, screen);
    };
    const std::string bytes = rendered(caps);
    EXPECT_NE(bytes.find("\x1b[22m"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\x1b[27;37;41m"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("\x1b(B"), std::string::npos) << bytes;
    // Without ECMA-48's words for them, a reset ends them.
    caps.Bold = "\x1b[1;m";
    const std::string reset = rendered(caps);
    EXPECT_NE(reset.find("\x1b(B\x1b[0;37;41m"), std::string::npos) << reset;
}

// A few changed cells whose colours differ row by row (paging through lines alike but for a
// number) are written a pen at a time: each pen set once.
TEST_F(TerminalRendererTest, FewChangesInSeveralColoursAreWrittenAPenAtATime) {
    for (int y = 0; y < 6; ++y)
        Screen.At(10, y) = {'1', static_cast<std::uint8_t>(y % 2 == 0 ? 0x0A : 0x0C)};
    Term.Feed(Render(Renderer, Screen));
    for (int y = 0; y < 6; ++y)
        Screen.At(10, y).Char = '2';
    const std::string bytes = Render(Renderer, Screen);
    std::size_t pens = 0;
    for (std::size_t at = bytes.find("m"); at != std::string::npos; at = bytes.find("m", at + 1))
        ++pens;
    EXPECT_EQ(pens, 1u) << "the terminal's pen first, then the other once: " << bytes;
    Term.Feed(bytes);
    ExpectShown(Term, Screen, "a pen at a time");
}

TEST_F(TerminalRendererTest, PensAreKeptAcrossFlushes) {
    Screen.At(2, 1) = {'x', 0x1E};
    EXPECT_EQ(Render(Renderer, Screen), "\x1b[2;3H\x1b[96;41mx");
    Screen.At(3, 1) = {'y', 0x1E};
    EXPECT_EQ(Render(Renderer, Screen), "y") << "the pen is still set: no reset at the end";
    Screen.At(4, 1) = {'z', 0x1F};
    EXPECT_EQ(Render(Renderer, Screen), "\x1b[97mz") << "only what differs";
}

TEST_F(TerminalRendererTest, ARowShiftedByATypedCharacterIsAnInsert) {
    Put(Screen, 2, 2, "hello world, hello moon", 0x07);
    Render(Renderer, Screen);
    Put(Screen, 8, 2, "Xworld, hello moon", 0x07);
    EXPECT_EQ(Render(Renderer, Screen, {9, 2}), "\x1b[9G\x1b[@X\x1b[?12l\x1b[?25h")
        << "ICH without its default parameter";
    // A character deleted within a region whose right end stays: delete, then insert there.
    Put(Screen, 8, 2, "world, hello moon.", 0x07);
    Screen.At(39, 2) = {'|', 0x07};
    Screen.At(38, 2) = {'.', 0x07};
    std::string out = Render(Renderer, Screen, {8, 2});
    EXPECT_NE(out.find("\x1b[P"), std::string::npos) << out;
    EXPECT_LE(out.size(), 16u) << out;
}

// When most rows change, each is written as it is, top down: no shifting of a row's cells, which
// a row on its own would get.
TEST_F(TerminalRendererTest, AFrameThatChangesMostRowsIsWrittenRowByRow) {
    Put(Screen, 2, 2, "hello world, hello moon", 0x07);
    Term.Feed(Render(Renderer, Screen));
    Put(Screen, 8, 2, "Xworld, hello moon", 0x07);
    for (int y : {0, 3, 5})
        Put(Screen, 4, y, "new words", 0x07);
    const std::string bytes = Render(Renderer, Screen);
    EXPECT_EQ(bytes.find("\x1b[@"), std::string::npos) << bytes;
    EXPECT_LT(bytes.find("new words"), bytes.find("Xworld")) << "top down";
    Term.Feed(bytes);
    ExpectShown(Term, Screen, "most rows");
    // From then on the renderer knows what the terminal shows: the same screen writes nothing,
    // one cell more writes that cell.
    EXPECT_EQ(Render(Renderer, Screen), "");
    Put(Screen, 20, 4, "!", 0x07);
    const std::string one = Render(Renderer, Screen);
    EXPECT_LE(one.size(), 8u) << one;
    Term.Feed(one);
    ExpectShown(Term, Screen, "one cell after");
}

TEST_F(TerminalRendererTest, ARunOfOneCharacterIsARepeat) {
    Put(Screen, 3, 4, std::string(20, 'z'), 0x07);
    EXPECT_EQ(Render(Renderer, Screen), "\x1b[5;4Hz\x1b[19b");
    // Not for line graphics in UTF-8: terminals that trust the entry drop such repeats.
    Put(Screen, 3, 4, std::string(20, '\xCD'), 0x07);
    std::string lines;
    for (int i = 0; i < 20; ++i)
        lines += "═";
    EXPECT_EQ(Render(Renderer, Screen), "\x1b[4G" + lines);
}

TEST_F(TerminalRendererTest, AResizeRepaintsEverything) {
    Renderer.SetSize(30, 4);
    TScreenBuffer smaller = Filled(30, 4, '-', 0x07);
    std::string out = Render(Renderer, smaller);
    EXPECT_EQ(out.rfind("\x1b[H\x1b[2J", 0), 0u) << "cleared first";
    Term.Resize(4, 30);
    Term.Feed(out);
    ExpectShown(Term, smaller, "after the resize");
}

TEST_F(TerminalRendererTest, AScreenNarrowerThanTheTerminalIsShown) {
    // The program's screen has not caught up with a wider terminal yet.
    Renderer.SetSize(44, 6);
    Term.Resize(6, 44);
    TScreenBuffer narrow = Filled(40, 6, '.', 0x07);
    Term.Feed(Render(Renderer, narrow));
    Put(narrow, 3, 2, "Zeile", 0x1E);
    Term.Feed(Render(Renderer, narrow));
    ExpectShown(Term, narrow, "narrower screen");
}

// A window drawn over the left half of a wide character leaves the right half behind a narrow
// cell: that cell is one column wide on the terminal, so what follows it in the row still lands
// where it belongs, with relative moves too.
TEST_F(TerminalRendererTest, ANarrowCellOverAWideOneKeepsTheRowInPlace) {
    TTerminalCaps caps = XtermCaps(false);
    caps.Hpa.clear();
    caps.Vpa.clear();
    TTerminalRenderer renderer = MakeRenderer(caps, 40, 6);
    e2e::TerminalScreen term(6, 40);
    TScreenBuffer screen = Filled(40, 6, '.', 0x07);
    screen.At(10, 2) = {U'中', 0x07};
    screen.At(11, 2) = {TScreenCell::WideTail, 0x07};
    term.Feed(Render(renderer, screen));
    screen.At(10, 2) = {U'║', 0x70};
    screen.At(11, 2).Attr = 0x08;  // the shadow beside the window
    screen.At(12, 2) = {U'x', 0x08};
    screen.At(20, 2) = {U'y', 0x07};
    term.Feed(Render(renderer, screen, {30, 2}));
    EXPECT_EQ(term.CellAt(2, 10).Text, "║");
    EXPECT_EQ(term.CellAt(2, 12).Text, "x");
    EXPECT_EQ(term.CellAt(2, 20).Text, "y");
    EXPECT_EQ(term.Cursor().Col, 30);
}

// Random screens, each a small edit of the last (cells, runs, shifted rows, new pens), must
// come out on the terminal exactly, with and without REP.
TEST(TerminalRendererRandomTest, TheTerminalShowsEveryScreen) {
    for (bool rep : {true, false}) {
        for (unsigned seed = 1; seed <= 30; ++seed) {
            std::mt19937 random(seed);
            const int width = 24;
            const int height = 6;
            TTerminalRenderer renderer = MakeRenderer(XtermCaps(rep), width, height);
            e2e::TerminalScreen term(height, width);
            TScreenBuffer screen = Filled(width, height, ' ', 0x07);
            auto pick = [&](int n) {
                return static_cast<int>(random() % static_cast<unsigned>(n));
            };
            const char chars[] = {'a', 'b', ' ', '.', '\xCD', '\xB0', '\x84', 'z'};
            // Two of them on one background: blanks may be written in either's pen.
            const std::uint8_t attrs[] = {0x1E, 0x07, 0x0C};
            auto cell = [&] {
                return TScreenCell{cp437::Glyphs[static_cast<unsigned char>(chars[pick(8)])],
                                   static_cast<std::uint8_t>(attrs[pick(3)])};
            };
            for (int step = 0; step < 40; ++step) {
                // Up to three changes a frame: a frame of a few changes in several pens.
                for (int change = pick(3); change >= 0; --change) {
                    int y = pick(height);
                    int x = pick(width);
                    switch (pick(4)) {
                        case 0:
                            screen.At(x, y) = cell();
                            break;
                        case 1:
                            for (TScreenCell c = cell(); x < width && pick(8) != 0; ++x)
                                screen.At(x, y) = c;
                            break;
                        case 2: {  // insert k cells at x, the row's end pushed out
                            int k = 1 + pick(3);
                            for (int i = width - 1; i >= x + k; --i)
                                screen.At(i, y) = screen.At(i - k, y);
                            for (int i = x; i < std::min(width, x + k); ++i)
                                screen.At(i, y) = cell();
                            break;
                        }
                        default: {  // delete k cells at x within [x, end)
                            int k = 1 + pick(3);
                            int end = x + pick(width - x + 1);
                            for (int i = x; i + k < end; ++i)
                                screen.At(i, y) = screen.At(i + k, y);
                            for (int i = std::max(x, end - k); i < end; ++i)
                                screen.At(i, y) = cell();
                            break;
                        }
                    }
                }
                TPoint cursor{pick(width), pick(height)};
                term.Feed(Render(renderer, screen, cursor));
                std::string context =
                    "seed " + std::to_string(seed) + " step " + std::to_string(step);
                ExpectShown(term, screen, context);
                ASSERT_EQ(term.Cursor().Row, cursor.Y) << context;
                ASSERT_EQ(term.Cursor().Col, cursor.X) << context;
            }
        }
    }
}

// Random screens with wide characters and marks, rows shifted under them as typing and deleting
// do: the terminal shows them exactly, whether the renderer may move by column (hpa) and shift
// rows (ich, dch), or has only relative moves, or neither shifts.
TEST(TerminalRendererRandomTest, WideCharactersComeOutWithEveryTerminalsMoves) {
    for (int kind = 0; kind < 3; ++kind) {
        for (unsigned seed = 1; seed <= 200; ++seed) {
            std::mt19937 random(seed);
            const int width = 24;
            const int height = 4;
            TTerminalCaps caps = XtermCaps(kind == 0);
            if (kind >= 1) {
                caps.Hpa.clear();
                caps.Vpa.clear();
            }
            if (kind == 2) {
                caps.Ich.clear();
                caps.Dch.clear();
            }
            TTerminalRenderer renderer = MakeRenderer(caps, width, height);
            e2e::TerminalScreen term(height, width);
            TScreenBuffer screen = Filled(width, height, ' ', 0x07);
            auto pick = [&](int n) {
                return static_cast<int>(random() % static_cast<unsigned>(n));
            };
            const TScreenCell cells[] = {
                {U'中', 0x07}, {U'a', 0x07}, {U'.', 0x1E}, {U'e', 0x07, {}, {U'\u0301', 0}}};
            for (int step = 0; step < 30; ++step) {
                const int y = pick(height);
                const int x = pick(width);
                switch (pick(3)) {
                    case 0:
                        screen.At(x, y) = cells[pick(4)];
                        if (screen.At(x, y).Char == U'中' && x + 1 < width)
                            screen.At(x + 1, y) = {TScreenCell::WideTail, 0x07};
                        break;
                    case 1:  // a row shifted right from x, as typing before wide text does
                        for (int i = width - 1; i > x; --i)
                            screen.At(i, y) = screen.At(i - 1, y);
                        screen.At(x, y) = {U'b', 0x07};
                        break;
                    default:  // a row shifted left onto x
                        for (int i = x; i + 1 < width; ++i)
                            screen.At(i, y) = screen.At(i + 1, y);
                        screen.At(width - 1, y) = {U' ', 0x07};
                        break;
                }
                // Halves without their other half become blanks (NarrowCellOverAWideOne
                // has them).
                for (int i = 0; i < width; ++i) {
                    TScreenCell& c = screen.At(i, y);
                    const bool tailAlone = c.Char == TScreenCell::WideTail &&
                                           (i == 0 || screen.At(i - 1, y).Char != U'中');
                    const bool headAlone =
                        c.Char == U'中' &&
                        (i + 1 == width || screen.At(i + 1, y).Char != TScreenCell::WideTail);
                    if (tailAlone || headAlone)
                        c = {U' ', c.Attr};
                }
                // libvterm 0.1 puts a mark that follows a character in the last column on the
                // next row once a character set has been chosen (sgr0 does): not a fault of ours.
                screen.At(width - 1, y).Marks = {};
                TPoint cursor{pick(width), pick(height)};
                term.Feed(Render(renderer, screen, cursor));
                const std::string context = "caps " + std::to_string(kind) + ", seed " +
                                            std::to_string(seed) + ", step " + std::to_string(step);
                for (int r = 0; r < height; ++r) {
                    for (int c = 0; c < width; ++c) {
                        const TScreenCell& cell = screen.At(c, r);
                        std::string text;  // a wide character's right half shows nothing
                        const std::string shown = term.CellAt(r, c).Text;
                        if (cell.Char != TScreenCell::WideTail)
                            cp437::AppendUtf8(text, cell.Char);
                        if (cell.Marks[0] != 0)
                            cp437::AppendUtf8(text, cell.Marks[0]);
                        ASSERT_EQ(shown, text) << "at " << c << "," << r << ", " << context << "\n"
                                               << term.Dump();
                    }
                }
                ASSERT_EQ(term.Cursor().Row, cursor.Y) << context;
                ASSERT_EQ(term.Cursor().Col, cursor.X) << context;
            }
        }
    }
}

// An emoji sequence's cell as the draw buffer makes it: its first character, the cluster named
// by the first mark.
TScreenCell ClusterCell(std::u32string_view points, int width) {
    TScreenCell cell{points[0], 0x07};
    cell.Marks[0] = screen_cluster::Name(points, width);
    return cell;
}

std::string Utf8Of(std::u32string_view points) {
    std::string text;
    for (char32_t ch : points)
        cp437::AppendUtf8(text, ch);
    return text;
}

// Random screens with emoji sequences among wide characters and marks, rows shifted under them:
// a terminal that joins the sequences shows every cell exactly, the sequences whole; one that
// draws each of their characters shows every other cell exactly. A sequence that might not fit
// before the right margin is the renderer's to show otherwise.
TEST(TerminalRendererRandomTest, EmojiSequencesComeOutWholeAndMoveNoOtherCell) {
    const std::u32string family = U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
    const std::u32string flag = U"\U0001F1E9\U0001F1EA";
    const std::u32string keycap = U"1\uFE0F\u20E3";
    const std::u32string plainKeycap = U"#\u20E3";
    struct TPlaced {
        TScreenCell Cell;
        int Width;
        std::u32string_view Points;  // empty for a cell of its own
    };
    const TPlaced placed[] = {
        {ClusterCell(family, 2), 2, family},
        {ClusterCell(flag, 2), 2, flag},
        {ClusterCell(keycap, 2), 2, keycap},
        {ClusterCell(plainKeycap, 1), 1, plainKeycap},
        {{U'中', 0x07}, 2, {}},
        {{U'a', 0x1E}, 1, {}},
        {{U'e', 0x07, {}, {U'\u0301', 0}}, 1, {}},
    };
    for (bool joins : {true, false}) {
        for (unsigned seed = 1; seed <= 100; ++seed) {
            std::mt19937 random(seed);
            const int width = 24;
            const int height = 4;
            TTerminalRenderer renderer = MakeRenderer(XtermCaps(seed % 2 == 0), width, height);
            e2e::TerminalScreen term(height, width);
            if (joins)
                term.JoinEmojiSequences();
            TScreenBuffer screen = Filled(width, height, ' ', 0x07);
            auto pick = [&](int n) {
                return static_cast<int>(random() % static_cast<unsigned>(n));
            };
            auto wide = [&](const TScreenCell& c) {
                return c.Char == U'中' ||
                       (c.HoldsCluster() && screen_cluster::Of(c.Marks[0]).Width == 2);
            };
            for (int step = 0; step < 30; ++step) {
                const int y = pick(height);
                const int x = pick(width);
                switch (pick(3)) {
                    case 0: {
                        const TPlaced& p = placed[pick(static_cast<int>(std::size(placed)))];
                        screen.At(x, y) = p.Cell;
                        if (p.Width == 2 && x + 1 < width)
                            screen.At(x + 1, y) = {TScreenCell::WideTail, p.Cell.Attr};
                        break;
                    }
                    case 1:
                        for (int i = width - 1; i > x; --i)
                            screen.At(i, y) = screen.At(i - 1, y);
                        screen.At(x, y) = {U'b', 0x07};
                        break;
                    default:
                        for (int i = x; i + 1 < width; ++i)
                            screen.At(i, y) = screen.At(i + 1, y);
                        screen.At(width - 1, y) = {U' ', 0x07};
                        break;
                }
                for (int i = 0; i < width; ++i) {
                    TScreenCell& c = screen.At(i, y);
                    const bool tailAlone =
                        c.Char == TScreenCell::WideTail && (i == 0 || !wide(screen.At(i - 1, y)));
                    const bool headAlone = wide(c) && (i + 1 == width || screen.At(i + 1, y).Char !=
                                                                             TScreenCell::WideTail);
                    if (tailAlone || headAlone)
                        c = {U' ', c.Attr};
                }
                screen.At(width - 1, y).Marks = {};
                TPoint cursor{pick(width), pick(height)};
                term.Feed(Render(renderer, screen, cursor));
                term.Settle();
                const std::string context = std::string(joins ? "joining" : "not joining") +
                                            ", seed " + std::to_string(seed) + ", step " +
                                            std::to_string(step);
                for (int r = 0; r < height; ++r) {
                    for (int c = 0; c < width; ++c) {
                        const TScreenCell& cell = screen.At(c, r);
                        std::string text;
                        if (cell.HoldsCluster()) {
                            const std::u32string_view points =
                                screen_cluster::Of(cell.Marks[0]).Points;
                            int reach = 2;
                            for (char32_t ch : points.substr(1))
                                reach +=
                                    ch == U'\u200D' || ch == U'\uFE0F' || ch == U'\u20E3' ? 0 : 2;
                            const int cells = wide(cell) ? 2 : 1;
                            if (!joins || c + reach > width) {
                                c += cells - 1;  // the terminal's, or shown otherwise
                                continue;
                            }
                            text = Utf8Of(points);
                        } else if (cell.Char != TScreenCell::WideTail) {
                            cp437::AppendUtf8(text, cell.Char);
                            if (cell.Marks[0] != 0)
                                cp437::AppendUtf8(text, cell.Marks[0]);
                        }
                        ASSERT_EQ(term.CellAt(r, c).Text, text)
                            << "at " << c << "," << r << ", " << context << "\n"
                            << term.Dump();
                    }
                }
                ASSERT_EQ(term.Cursor().Row, cursor.Y) << context;
                ASSERT_EQ(term.Cursor().Col, cursor.X) << context;
            }
        }
    }
}

}  // namespace
