// The editor's syntax colours: each cell of the text in the colour of its class, the selection
// above them, edits recoloured across rows, a wrapped line's rows, and the switches per editor
// and for all.
#include <gtest/gtest.h>

#include "framework/editor/syntax/syntax_catalog.h"
#include "tests/framework/editor_views/editor_test_support.h"

namespace {

constexpr const char* Definition =
    "language T\nfiles *.t\nstate code\n  comment \"//\" +line\n  comment \"/*\" -> block\n"
    "  keyword words int return\nstate block comment\n  comment \"*/\" pop\n";

class SyntaxViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TView::SetCommands(TCommandSet());
        Root = std::make_unique<TTestRoot>(TRect(0, 0, 80, 25));
        Editor =
            Root->Insert(std::make_unique<TEditor>(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr));
        Catalog.Add(Definition, "t.syn");
        ASSERT_TRUE(Catalog.Faults().empty());
        TEditor::SyntaxForeground[static_cast<int>(TSyntaxClass::Comment)] = 0x2;
        TEditor::SyntaxForeground[static_cast<int>(TSyntaxClass::Keyword)] = 0x4;
        // GetColor gives two attributes at once, the low byte for normal text and the high byte
        // for the selection. A class colour replaces just the low four bits of the normal one:
        // with 0x17 as normal, a comment would be 0x12 and a keyword 0x14.
        const std::uint16_t colors = Editor->GetColor(0x0201);
        Normal = static_cast<std::uint8_t>(colors & 0xFF);
        Selected = static_cast<std::uint8_t>(colors >> 8);
        Comment = static_cast<std::uint8_t>((Normal & 0xF0) | 0x2);
        Keyword = static_cast<std::uint8_t>((Normal & 0xF0) | 0x4);
        // Row() tests for the selection first, so a class colour equal to it would be read as S.
        ASSERT_NE(Selected, Comment);
        ASSERT_NE(Selected, Keyword);
    }
    void Load(std::string_view text) {
        Editor->SetText(text);
        // The name x.t finds the language through its files *.t pattern.
        Editor->SetSyntax(Catalog.For("x.t", ""));
    }
    // The attribute of each cell of a row, as letters: . normal, c comment, k keyword,
    // S selected.
    std::string Row(int y, int width) {
        // Painted anew for each call, so a row shows the editor as the last edit, scroll or switch
        // left it.
        const TScreenBuffer screen = Root->Paint();
        std::string row;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t attr = screen.At(x, y).Attr;
            row += attr == Selected ? 'S' : attr == Comment ? 'c' : attr == Keyword ? 'k' : '.';
        }
        return row;
    }

    TSyntaxCatalog Catalog;
    std::unique_ptr<TTestRoot> Root;
    TEditor* Editor = nullptr;
    std::uint8_t Normal = 0, Selected = 0, Comment = 0, Keyword = 0;
};

TEST_F(SyntaxViewTest, AWrappedLineKeepsItsClassesOnEveryRow) {
    // 51 characters in 40 columns: the comment goes on in the second row.
    Load("int x = 1; /* ein Kommentar, der umbricht */ int y;");
    PressKey(*Editor, kbShiftF8);
    // The comment covers characters 11 to 43: 29 of them fill the first row from column 11, and
    // the last four open the second.
    EXPECT_EQ(Row(0, 40), "kkk........" + std::string(29, 'c'));
    EXPECT_EQ(Row(1, 13), "cccc.kkk.....");
    // Characters 38 to 41 are selected: two end the first row, two begin the second.
    Editor->SetSelect(38_at, 42_at, false);
    EXPECT_EQ(Row(0, 40), "kkk........" + std::string(27, 'c') + "SS");
    EXPECT_EQ(Row(1, 13), "SScc.kkk.....");
}

TEST_F(SyntaxViewTest, CellsTakeTheirClassColourAndTheSelectionStaysAbove) {
    Load("int x; // note\nreturn\n");
    EXPECT_EQ(Row(0, 16), "kkk....ccccccc..");
    EXPECT_EQ(Row(1, 8), "kkkkkk..");
    Editor->SetSelect(1_at, 9_at, false);
    EXPECT_EQ(Row(0, 16), "kSSSSSSSSccccc..");
}

TEST_F(SyntaxViewTest, NonAsciiCharactersAndScrolledLinesKeepTheirClasses) {
    Editor->SetEncoding(TTextEncoding::Utf8);
    // Each two-byte character takes one cell, so // starts at byte 7 but in column 6. The int
    // inside the comment is no keyword.
    Load("int \xC3\xA4 // \xC3\xBC\xC3\xBC int");
    EXPECT_EQ(Row(0, 15), "kkk...ccccccccc");
    Editor->ScrollTo(2, 0);
    EXPECT_EQ(Row(0, 13), "k...ccccccccc");
}

TEST_F(SyntaxViewTest, AnEditRecoloursTheRowsBelowAndUndoTakesItBack) {
    Load("int a;\nint b;\nint c;\n");
    EXPECT_EQ(Row(2, 6), "kkk...");
    Editor->SetCurPtr(0_at, smNone);
    // The edit touches the first row alone; the others change because the comment it opens has no
    // end.
    Editor->InsertText("/*", false);
    EXPECT_EQ(Row(1, 6), "cccccc");
    EXPECT_EQ(Row(2, 6), "cccccc");
    Editor->SetCurPtr(Editor->Text().LineStartOf(2), smNone);
    Editor->InsertText("*/", false);
    EXPECT_EQ(Row(2, 8), "cckkk...");
    Editor->Undo();
    Editor->Undo();
    EXPECT_EQ(Row(1, 6), "kkk...");
    EXPECT_EQ(Row(2, 6), "kkk...");
}

// A jump far below an open comment shows a guess; the moments of nothing to do put it right
// and redraw it.
TEST_F(SyntaxViewTest, AGuessedRowIsRedrawnRightWhileNothingWaits) {
    std::string text = "/*\n";
    for (int i = 0; i < 4000; ++i)
        text += "int a;\n";
    Load(text);
    Editor->ScrollTo(0, 3500);
    EXPECT_EQ(Row(0, 6), "kkk...");
    int slices = 0;
    for (bool more = true; more; ++slices) {
        more = false;
        // The address of more goes out with the broadcast. Whoever has work left sets it, and the
        // loop ends after a round in which it stayed false.
        TEvent work = TEvent::Broadcast(cmIdleWork, &more);
        Root->HandleEvent(work);
        ASSERT_LT(slices, 1000);
    }
    EXPECT_EQ(Row(0, 6), "cccccc");
}

TEST_F(SyntaxViewTest, SwitchesPerEditorAndForAll) {
    Load("int x;");
    PressKey(*Editor, kbF8);
    EXPECT_EQ(Row(0, 4), "....");
    EXPECT_FALSE(Editor->SyntaxShown());
    PressKey(*Editor, kbF8);
    EXPECT_EQ(Row(0, 4), "kkk.");
    TEditor::SyntaxColoursWanted = false;
    EXPECT_EQ(Row(0, 4), "....");
    // Switching the colours off leaves the language set.
    EXPECT_EQ(Editor->SyntaxName(), "T");
}

}  // namespace
