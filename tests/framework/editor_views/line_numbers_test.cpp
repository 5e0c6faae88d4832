// Line numbers: each row begins with its line's number, right-aligned in a column as wide as the
// last line's number and a blank, the text after it scrolled as before; the cursor's line number
// stands out; clicks, the cursor and a growing text follow the column.
#include <gtest/gtest.h>

#include <string>

#include "tests/framework/editor_views/editor_test_support.h"

namespace {

class LineNumbersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TView::SetCommands(TCommandSet::All());
        Root = std::make_unique<TTestRoot>(TRect(0, 0, 40, 10));
        Editor =
            Root->Insert(std::make_unique<TEditor>(TRect(0, 0, 12, 4), nullptr, nullptr, nullptr));
    }
    std::string Row(int y) {
        const TScreenBuffer screen = Root->Paint();
        std::string row;
        for (int x = 0; x < Editor->Size.X; ++x)
            row += static_cast<char>(screen.At(x, y).Char);
        return row;
    }
    std::uint8_t Attr(int x, int y) { return Root->Paint().At(x, y).Attr; }

    // The row as the text and the numbers make it: number right-aligned in `digits`, a blank,
    // then the line's columns from `left` on, padded to the view's width.
    std::string Expected(const std::string& line, int number, int digits, int left) const {
        std::string row = number > 0 ? std::to_string(number) : "";
        row = std::string(static_cast<std::size_t>(digits) - row.size(), ' ') + row + " ";
        if (static_cast<std::size_t>(left) < line.size())
            row += line.substr(static_cast<std::size_t>(left));
        row.resize(static_cast<std::size_t>(Editor->Size.X), ' ');
        return row;
    }

    std::unique_ptr<TTestRoot> Root;
    TEditor* Editor = nullptr;
};

TEST_F(LineNumbersTest, RowsShowTheirNumbersInAColumnAsWideAsTheLast) {
    struct TCase {
        const char* Name;
        int Lines;
        int Digits;
    };
    for (const TCase c :
         {TCase{"NineLines", 9, 1}, TCase{"TwelveLines", 12, 2}, TCase{"HundredLines", 100, 3}}) {
        SCOPED_TRACE(c.Name);
        std::string text;
        for (int i = 1; i <= c.Lines; ++i)
            text += "z" + std::to_string(i) + (i < c.Lines ? "\n" : "");
        Editor->SetText(text);
        PressKey(*Editor, AltLetter('Z'));
        ASSERT_TRUE(Editor->LineNumbersShown());
        EXPECT_EQ(Editor->GutterWidth(), c.Digits + 1);
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(Row(y), Expected("z" + std::to_string(y + 1), y + 1, c.Digits, 0));
        PressKey(*Editor, AltLetter('Z'));
        EXPECT_EQ(Editor->GutterWidth(), 0);
        EXPECT_EQ(Row(0), "z1" + std::string(10, ' '));
    }
}

TEST_F(LineNumbersTest, TheTextScrollsBesideTheNumbersAndTheCursorFollowsThem) {
    const std::string line = "0123456789abcdefghij";
    Editor->SetText(line + "\nzwei");
    PressKey(*Editor, AltLetter('Z'));
    PressKey(*Editor, kbEnd);
    // 12 columns, 2 for the numbers: the cursor after the line's 20 characters is in the last.
    EXPECT_EQ(Editor->Delta.X, 20 - 10 + 1);
    EXPECT_EQ(Row(0), Expected(line, 1, 1, Editor->Delta.X));
    EXPECT_EQ(Row(1), Expected("zwei", 2, 1, Editor->Delta.X));
    EXPECT_EQ(Editor->Cursor.X, 2 + 20 - Editor->Delta.X);
    // The cursor's number stands out from the others, and moves with it.
    const std::uint8_t current = Attr(0, 0);
    const std::uint8_t other = Attr(0, 1);
    EXPECT_NE(current, other);
    PressKey(*Editor, kbDown);
    EXPECT_EQ(Attr(0, 1), current);
    EXPECT_EQ(Attr(0, 0), other);
}

TEST_F(LineNumbersTest, AClickBesideTheNumbersPlacesTheCursorInTheText) {
    Editor->SetText("abcdef\nghijkl");
    PressKey(*Editor, AltLetter('Z'));
    Root->Paint();
    TEvent down = TEvent::MouseAt(evMouseDown, {2 + 3, 1});
    Root->Script.push_back(TEvent::MouseAt(evMouseUp, {2 + 3, 1}, 0));
    Editor->HandleEvent(down);
    EXPECT_EQ(Editor->CurPtr, 10_at);
    // A click on a number goes to the line's start.
    TEvent onNumber = TEvent::MouseAt(evMouseDown, {0, 0});
    Root->Script.push_back(TEvent::MouseAt(evMouseUp, {0, 0}, 0));
    Editor->HandleEvent(onNumber);
    EXPECT_EQ(Editor->CurPtr, 0_at);
}

TEST_F(LineNumbersTest, TheColumnWidensWhenTheTextReachesTenLines) {
    Editor->SetText("1\n2\n3\n4\n5\n6\n7\n8\n9");
    PressKey(*Editor, AltLetter('Z'));
    EXPECT_EQ(Row(0), Expected("1", 1, 1, 0));
    Editor->SetCurPtr(Editor->Text().End(), smNone);
    PressKey(*Editor, kbEnter);
    EXPECT_EQ(Editor->GutterWidth(), 3);
    EXPECT_EQ(Row(0), Expected("7", 7, 2, 0));  // the view follows the cursor to line 10
    EXPECT_EQ(Row(3), Expected("", 10, 2, 0));
    EXPECT_EQ(Editor->Cursor.X, 3);
}

}  // namespace
