// Soft wrap: the rows a wrapped line shows (tabs, wide characters and clusters at the edge, a
// row exactly the width, code page 437), with and without line numbers, checked cell by cell
// and for the cursor and clicks against a model that cuts the expanded line itself; moving by
// rows with Up, Down, Home, End, PgDn, Ctrl-Home, Ctrl-End and the wheel; an edit deep in a
// long line whose rows were walked; a match found far below; the text untouched by the switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/code_page_437.h"
#include "framework/core/text_mode.h"
#include "tests/framework/editor_views/editor_test_support.h"

namespace {

constexpr int Tab = -1;

// A character of a line as the model knows it: its bytes, its width (Tab: to the next multiple
// of eight counted from the line's start) and what its first cell shows.
struct TChar {
    std::string Bytes;
    int Width;
    std::u32string Shows;
};

std::vector<TChar> Ascii(const std::string& text) {
    std::vector<TChar> chars;
    for (const char c : text)
        chars.push_back({std::string(1, c), 1, std::u32string(1, static_cast<char32_t>(c))});
    return chars;
}

std::vector<TChar> operator+(std::vector<TChar> a, const std::vector<TChar>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The line cut into rows of `width` cells: a character that does not fit in what is left of a
// row starts the next one; the line end needs a cell of its own. Each row's cells (a wide
// character's second one empty, a tab's blanks), and the row and cell of each character and of
// the line end.
struct TModel {
    std::vector<std::vector<std::u32string>> Rows;
    std::vector<TPoint> Places;
};

TModel Cut(const std::vector<TChar>& line, int width) {
    TModel m;
    m.Rows.emplace_back();
    int col = 0;
    int rowStart = 0;
    for (const TChar& c : line) {
        const int w = c.Width == Tab ? 8 - col % 8 : c.Width;
        if (col + w > rowStart + width && col > rowStart) {
            m.Rows.emplace_back();
            rowStart = col;
        }
        m.Places.push_back({col - rowStart, static_cast<int>(m.Rows.size()) - 1});
        for (int k = 0; k < w; ++k)
            m.Rows.back().push_back(c.Width == Tab ? U" " : k == 0 ? c.Shows : U"");
        col += w;
    }
    if (col >= rowStart + width) {
        m.Rows.emplace_back();
        rowStart = col;
    }
    m.Places.push_back({col - rowStart, static_cast<int>(m.Rows.size()) - 1});
    for (auto& row : m.Rows)
        row.resize(static_cast<std::size_t>(width), U" ");
    return m;
}

class SoftWrapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TView::SetCommands(TCommandSet::All());
        SetUnicodeScreen(true);
        Root = std::make_unique<TTestRoot>(TRect(0, 0, 60, 20));
    }
    void Make(int width, int height) {
        if (Editor != nullptr)
            Root->Remove(Editor);
        Editor = Root->Insert(
            std::make_unique<TEditor>(TRect(0, 0, width, height), nullptr, nullptr, nullptr));
    }
    std::u32string CellText(const TScreenBuffer& screen, int x, int y) const {
        const TScreenCell& cell = screen.At(x, y);
        if (cell.Char == TScreenCell::WideTail)
            return U"";
        std::u32string text(1, cell.Char);
        for (const char32_t mark : cell.Marks) {
            if (mark != 0)
                text += mark;
        }
        return text;
    }
    std::string Row(int y) {
        const TScreenBuffer screen = Root->Paint();
        std::string row;
        for (int x = 0; x < Editor->Size.X; ++x)
            row += static_cast<char>(screen.At(x, y).Char);
        return row;
    }
    void Click(TPoint at) {
        TEvent down = TEvent::MouseAt(evMouseDown, at);
        Root->Script.push_back(TEvent::MouseAt(evMouseUp, at, 0));
        Editor->HandleEvent(down);
    }

    std::unique_ptr<TTestRoot> Root;
    TEditor* Editor = nullptr;
};

TEST_F(SoftWrapTest, RowsCursorAndClicksFollowTheExpandedLineCutAtTheWidth) {
    struct TCase {
        const char* Name;
        std::vector<TChar> Line;
        TTextEncoding Encoding = TTextEncoding::Utf8;
    };
    const TChar wide{"\xE4\xB8\xAD", 2, U"\u4E2D"};
    const TChar tab{"\t", Tab, U" "};
    const TChar cluster{"e\xCC\x81", 1, U"e\u0301"};
    const TChar emoji{"\xF0\x9F\x98\x80", 2, U"\U0001F600"};
    std::vector<TChar> cp437;
    for (const unsigned char b : std::string("Gr\x81\xE1"
                                             "e aus K\x94ln \x84\x94\x81!"))
        cp437.push_back(
            {std::string(1, static_cast<char>(b)), 1, std::u32string(1, cp437::Glyphs[b])});
    const TCase cases[] = {
        {"RowExactlyTheWidth", Ascii("abcdefghij")},
        {"AsciiOverThreeRows", Ascii("abcdefghijklmnopqrstuvw")},
        {"WideCharacterAtTheEdge", Ascii("abcdefghi") + std::vector{wide} + Ascii("x")},
        {"WideCharacterFillsTheRow", Ascii("abcdefgh") + std::vector{wide} + Ascii("yz")},
        {"TabStopsOfTheLine",
         Ascii("ab") + std::vector{tab} + Ascii("cdefghi") + std::vector{tab} + Ascii("x")},
        {"TabThatDoesNotFit", Ascii("abcdefghi") + std::vector{tab} + Ascii("x")},
        {"TabsOnly", std::vector{tab, tab, tab}},
        {"ClusterAtTheEdge", Ascii("abcdefghi") + std::vector{cluster} + Ascii("xyz")},
        {"Emoji", Ascii("abcdefgh") + std::vector{emoji, emoji} + Ascii("z")},
        {"EmptyLine", {}},
        {"CodePage437", cp437, TTextEncoding::Cp437},
    };
    constexpr int Width = 10;
    for (const TCase& c : cases) {
        for (const bool numbers : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (numbers ? " with line numbers" : ""));
            const TModel model = Cut(c.Line, Width);
            const int gutter = numbers ? 2 : 0;
            const int height = static_cast<int>(model.Rows.size()) + 2;
            Make(Width + gutter, height);
            std::string bytes;
            std::vector<TEditor::Pos> starts;
            for (const TChar& ch : c.Line) {
                starts.push_back(TEditor::Pos(bytes.size()));
                bytes += ch.Bytes;
            }
            starts.push_back(TEditor::Pos(bytes.size()));
            Editor->SetEncoding(c.Encoding);
            Editor->SetText(bytes + "\nnext");
            if (numbers)
                PressKey(*Editor, AltLetter('Z'));
            PressKey(*Editor, kbShiftF8);
            ASSERT_TRUE(Editor->Wrapping());
            const TScreenBuffer screen = Root->Paint();
            for (std::size_t y = 0; y < model.Rows.size(); ++y) {
                SCOPED_TRACE("row " + std::to_string(y));
                for (int x = 0; x < Width; ++x)
                    EXPECT_EQ(CellText(screen, gutter + x, static_cast<int>(y)),
                              model.Rows[y][static_cast<std::size_t>(x)])
                        << "cell " << x;
                if (numbers) {
                    EXPECT_EQ(CellText(screen, 0, static_cast<int>(y)), y == 0 ? U"1" : U" ");
                }
            }
            // The next line starts on the row after the last one of this line.
            const int next = static_cast<int>(model.Rows.size());
            EXPECT_EQ(CellText(screen, gutter, next), U"n");
            if (numbers) {
                EXPECT_EQ(CellText(screen, 0, next), U"2");
            }
            for (std::size_t i = 0; i < starts.size(); ++i) {
                SCOPED_TRACE("character " + std::to_string(i));
                const TPoint place = model.Places[i];
                Editor->SetCurPtr(starts[i], smNone);
                EXPECT_EQ(Editor->Cursor, (TPoint{gutter + place.X, place.Y}));
                Editor->SetCurPtr(TEditor::Pos(bytes.size() + 3), smNone);
                Click({gutter + place.X, place.Y});
                EXPECT_EQ(Editor->CurPtr, starts[i]);
            }
        }
    }
}

TEST_F(SoftWrapTest, UpDownHomeAndEndGoByRowsFirst) {
    // Rows "0123456789", "abcdefghij", "ABCDE"; then "kurz".
    Make(10, 6);
    Editor->SetText("0123456789abcdefghijABCDE\nkurz");
    PressKey(*Editor, kbShiftF8);
    struct TStep {
        TKeyCode Key;
        TEditor::Pos Pos;
    };
    const TStep steps[] = {
        {kbEnd, 9_at},    // the row's last character
        {kbEnd, 25_at},   // then the line's end
        {kbHome, 20_at},  // the row's start
        {kbHome, 0_at},   // then the line's
        {kbRight, 1_at}, {kbRight, 2_at}, {kbDown, 12_at}, {kbDown, 22_at},
        {kbDown, 28_at}, {kbDown, 28_at},  // the last row stays
        {kbUp, 22_at},   {kbUp, 12_at},   {kbUp, 2_at},    {kbUp, 2_at},
        {kbEnd, 9_at},   {kbDown, 19_at}, {kbDown, 25_at},  // a shorter last row: the line's end
        {kbDown, 30_at}, {kbUp, 25_at},   {kbUp, 19_at},
    };
    for (const TStep& s : steps) {
        PressKey(*Editor, s.Key);
        EXPECT_EQ(Editor->CurPtr, s.Pos) << "after key " << s.Key << " at " << (&s - steps);
    }
}

TEST_F(SoftWrapTest, PagesTheViewsEdgesAndTheWheelGoByRowsAndTheLastRowStopsAtTheBottom) {
    Make(4, 3);
    // 26 letters: rows "abcd" .. "uvwx", "yz".
    Editor->SetText("abcdefghijklmnopqrstuvwxyz");
    PressKey(*Editor, kbShiftF8);
    PressKey(*Editor, kbPgDn);
    EXPECT_EQ(Row(0), "ijkl");
    EXPECT_EQ(Editor->CurPtr, 8_at);
    // The first and the last row shown, by rows.
    PressKey(*Editor, kbCtrlEnd);
    EXPECT_EQ(Editor->CurPtr, 16_at);
    PressKey(*Editor, kbCtrlHome);
    EXPECT_EQ(Editor->CurPtr, 8_at);
    PressKey(*Editor, kbPgDn);
    PressKey(*Editor, kbPgDn);
    PressKey(*Editor, kbPgDn);
    // The view stops with the last row at its bottom; the cursor goes on to it.
    EXPECT_EQ(Row(0), "qrst");
    EXPECT_EQ(Row(2), "yz  ");
    EXPECT_EQ(Editor->CurPtr, 24_at);
    PressKey(*Editor, kbPgUp);
    EXPECT_EQ(Row(0), "ijkl");
    PressKey(*Editor, kbCtrlPgUp);
    EXPECT_EQ(Row(0), "abcd");
    PressKey(*Editor, kbCtrlPgDn);
    EXPECT_EQ(Row(2), "yz  ");
    EXPECT_EQ(Editor->Cursor, (TPoint{2, 2}));
    // The wheel scrolls three rows, and no further than the last row at the bottom.
    auto wheel = [&](std::uint8_t direction) {
        TEvent e = TEvent::MouseAt(evMouseWheel, {1, 1}, 0);
        e.Mouse.Wheel = direction;
        Editor->HandleEvent(e);
    };
    wheel(mwUp);
    EXPECT_EQ(Row(0), "efgh");
    PressKey(*Editor, kbLeft);  // the cursor brings the view back
    EXPECT_EQ(Row(0), "qrst");
    wheel(mwDown);
    EXPECT_EQ(Row(0), "qrst");
}

TEST_F(SoftWrapTest, AnEditDeepInALongLineMovesTheRowsAfterItOnly) {
    // 200 rows of 10: the rows' starts are kept along the way, and a wide character typed at
    // row 190 must move those after it.
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += static_cast<char>('a' + i % 26);
    Make(10, 4);
    Editor->SetEncoding(TTextEncoding::Utf8);
    Editor->SetText(text);
    PressKey(*Editor, kbShiftF8);
    PressKey(*Editor, kbCtrlPgDn);  // every row walked once
    Editor->SetCurPtr(1900_at, smNone);
    TEvent typed = TEvent::Typed(U'\u4E2D');
    Editor->HandleEvent(typed);
    const TModel model =
        Cut(Ascii(text.substr(0, 1900)) + std::vector<TChar>{{"\xE4\xB8\xAD", 2, U"\u4E2D"}} +
                Ascii(text.substr(1900)),
            10);
    auto expectRows = [&](std::size_t top) {
        const TScreenBuffer screen = Root->Paint();
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(
                    CellText(screen, x, y),
                    model.Rows[top + static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
                    << "row " << top + static_cast<std::size_t>(y) << ", cell " << x;
        }
    };
    // The cursor after the wide character, on the view's first row (it came from below).
    const TPoint after = model.Places[1901];
    EXPECT_EQ(Editor->Cursor, (TPoint{after.X, 0}));
    expectRows(static_cast<std::size_t>(after.Y));
    PressKey(*Editor, kbCtrlPgDn);
    expectRows(model.Rows.size() - 4);
    // Rows before the edit stay where they were.
    Editor->SetCurPtr(800_at, smNone);
    EXPECT_EQ(Editor->Cursor.Y, 0);
    expectRows(80);
}

TEST_F(SoftWrapTest, AMatchOutOfSightComesToTheMiddleRowSelected) {
    ScriptedDialog dialog;
    dialog.Answer = [](int code) { return code == edFind ? cmOK : cmCancel; };
    dialog.Find = {"ZIEL", 0};
    // Rows of 10: the match stands at the start of row 30 of 40.
    Make(10, 5);
    Editor->SetText(std::string(300, 'x') + "ZIEL" + std::string(96, 'y'));
    PressKey(*Editor, kbShiftF8);
    PressKey(*Editor, CtrlLetter('Q'));
    PressKey(*Editor, CtrlLetter('F'));
    EXPECT_EQ(Editor->SelStart, 300_at);
    EXPECT_EQ(Row(2), "ZIELyyyyyy");
    EXPECT_EQ(Row(1), "xxxxxxxxxx");
    EXPECT_EQ(Editor->Cursor, (TPoint{4, 2}));
    const TScreenBuffer screen = Root->Paint();
    EXPECT_NE(screen.At(3, 2).Attr, screen.At(4, 2).Attr);  // the match is selected
}

TEST_F(SoftWrapTest, TheSwitchLeavesTheTextAndScrollsBackToTheLineStart) {
    Make(10, 4);
    const std::string text = "0123456789abcdefghij\tz\nzwei";
    Editor->SetText(text);
    PressKey(*Editor, kbEnd);
    EXPECT_GT(Editor->Delta.X, 0);
    PressKey(*Editor, kbShiftF8);
    EXPECT_EQ(Editor->Delta.X, 0);
    EXPECT_EQ(Row(0), "0123456789");
    EXPECT_EQ(Row(1), "abcdefghij");
    EXPECT_EQ(Row(2), "    z     ");  // the tab reaches the line's tab stop 24
    EXPECT_EQ(Row(3), "zwei      ");
    EXPECT_EQ(Editor->Cursor, (TPoint{5, 2}));
    PressKey(*Editor, kbShiftF8);
    EXPECT_FALSE(Editor->Wrapping());
    EXPECT_EQ(Editor->Text().Text(), text);
    EXPECT_FALSE(Editor->Modified);
}

TEST_F(SoftWrapTest, ASelectionShowsOnBothRowsOfItsLine) {
    Make(10, 3);
    Editor->SetText("0123456789abcdef");
    PressKey(*Editor, kbShiftF8);
    Editor->SetSelect(8_at, 12_at, false);
    const TScreenBuffer screen = Root->Paint();
    const std::uint8_t normal = screen.At(0, 0).Attr;
    const std::uint8_t selected = screen.At(8, 0).Attr;
    EXPECT_NE(normal, selected);
    EXPECT_EQ(screen.At(9, 0).Attr, selected);
    EXPECT_EQ(screen.At(0, 1).Attr, selected);
    EXPECT_EQ(screen.At(1, 1).Attr, selected);
    EXPECT_EQ(screen.At(2, 1).Attr, normal);
}

}  // namespace
