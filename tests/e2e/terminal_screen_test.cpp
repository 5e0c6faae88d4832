// Tests of TerminalScreen without a pty: bytes in, cells and key encodings out.
#include "tests/e2e/harness/terminal_screen.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

// Row gives a string padded with blanks to the screen's width, while CellAt and Find count in
// columns, so the expected numbers differ from byte offsets wherever a character takes several
// bytes or two cells.
TEST(TerminalScreenTest, RowsKeepColumnsWithUtf8AndWideCharacters) {
    TerminalScreen s(3, 10);
    s.Feed("a┌─┐ä\r\n漢x");
    EXPECT_EQ(s.Row(0), "a┌─┐ä     ");
    // Nine characters for ten columns: 2 for the wide one, 1 for x and 7 blanks.
    EXPECT_EQ(s.Row(1), "漢x       ");  // the wide character takes two columns, shown once
    EXPECT_EQ(s.CellAt(1, 0).Width, 2);
    EXPECT_EQ(s.CellAt(1, 1).Width, 0);
    // Column 3, after a, ┌ and ─, though seven bytes precede it in the text.
    EXPECT_EQ(s.Find(0, "┐ä"), 3);
    EXPECT_EQ(s.Find(1, "x"), 2);
    EXPECT_EQ(s.Find(0, "ab"), -1);
    // The third argument is the column the search starts at: the a in column 0 lies before it.
    EXPECT_EQ(s.Find(0, "a", 1), -1);
    EXPECT_EQ(s.Find(0, "─", 1), 2);
    EXPECT_EQ(s.Row(2), std::string(10, ' '));
}

// Output read from a pty may end in the middle of a character: it shows once the rest comes.
TEST(TerminalScreenTest, CharactersSplitBetweenWritesShowWhole) {
    TerminalScreen s(1, 10);
    const std::string text = "a字ä😀b";
    // One byte per Feed cuts 字, ä and 😀 at each of their inner bytes, so the decoder must keep its
    // state between calls.
    for (std::size_t i = 0; i < text.size(); ++i)
        s.Feed(text.substr(i, 1));
    EXPECT_EQ(s.Row(0), "a字ä😀b   ");
}

// A terminal that joins emoji sequences draws each as one picture of two cells, also when its
// bytes come one by one; a keycap without the presentation selector and a lone emoji stay as
// the emulator draws them, and a sequence at the end of the output shows once it settles.
TEST(TerminalScreenTest, JoinedEmojiSequencesAreOnePictureOfTwoCells) {
    TerminalScreen s(1, 20);
    s.JoinEmojiSequences();
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    const std::string flag = "\U0001F1E9\U0001F1EA";
    const std::string text = "a" + family + flag + "#\u20E3\U0001F600" + "\u2764\uFE0F";
    for (std::size_t i = 0; i < text.size(); ++i)
        s.Feed(text.substr(i, 1));
    s.Settle();
    EXPECT_EQ(s.CellAt(0, 1).Text, family);
    EXPECT_EQ(s.CellAt(0, 1).Width, 2);
    EXPECT_EQ(s.CellAt(0, 3).Text, flag);
    EXPECT_EQ(s.CellAt(0, 5).Text, "#\u20E3");
    EXPECT_EQ(s.CellAt(0, 6).Text, "\U0001F600");
    EXPECT_EQ(s.CellAt(0, 8).Text, "\u2764\uFE0F");
    EXPECT_EQ(s.CellAt(0, 8).Width, 2);
    // The widths add up to the cursor's column: a 1, family 2, flag 2, keycap 1, lone emoji 2,
    // heart 2. A sequence counted otherwise would shift what follows it.
    EXPECT_EQ(s.Cursor().Col, 10);
}

TEST(TerminalScreenTest, AttributesAndColours) {
    TerminalScreen s(2, 20);
    // C sets both colours in one sequence: 38;5 takes 208 as its index, and 48 then starts the
    // background. The resets between letters keep attributes from leaking into the next cell.
    s.Feed(
        "\x1b[1;31;44mA\x1b[0m\x1b[7mB\x1b[0m\x1b[38;5;208;48;5;17mC\x1b[0m"
        "\x1b[38;2;10;20;30mD\x1b[0mE");
    Cell a = s.CellAt(0, 0);
    EXPECT_TRUE(a.Bold);
    EXPECT_EQ(a.Foreground, Color::Indexed(1));
    EXPECT_EQ(a.Background, Color::Indexed(4));
    Cell b = s.CellAt(0, 1);
    EXPECT_TRUE(b.Reverse);
    EXPECT_FALSE(b.Bold);
    // Reverse is reported as a flag of its own; the cell's colours are not swapped.
    EXPECT_EQ(b.Foreground, Color::Default());
    Cell c = s.CellAt(0, 2);
    EXPECT_EQ(c.Foreground, Color::Indexed(208)) << c.Foreground.ToString();
    EXPECT_EQ(c.Background, Color::Indexed(17));
    EXPECT_EQ(s.CellAt(0, 3).Foreground, Color::Rgb(10, 20, 30));
    Cell e = s.CellAt(0, 4);
    EXPECT_EQ(e.Foreground, Color::Default());
    EXPECT_EQ(e.Background, Color::Default());
    // Rows count from 0, so row 2 is the first one past a screen of two.
    EXPECT_THROW(s.CellAt(2, 0), std::out_of_range);
}

TEST(TerminalScreenTest, CursorAltScreenAndResize) {
    TerminalScreen s(5, 10);
    s.Feed("main");
    // The cursor address counts from 1: 3;4 is row 2, column 3 here, and the three letters of alt
    // move the cursor on to column 6.
    s.Feed("\x1b[?1049h\x1b[2J\x1b[3;4Halt\x1b[?25l");
    EXPECT_TRUE(s.AltScreenActive());
    EXPECT_EQ(s.Cursor().Row, 2);
    EXPECT_EQ(s.Cursor().Col, 6);
    EXPECT_FALSE(s.Cursor().Visible);
    EXPECT_EQ(s.Find(2, "alt"), 3);
    s.Feed("\x1b[?1049l\x1b[?25h");
    EXPECT_FALSE(s.AltScreenActive());
    EXPECT_EQ(s.Row(0).substr(0, 4), "main");  // the main screen comes back
    s.Resize(3, 6);
    EXPECT_EQ(s.Rows(), 3);
    // size() counts bytes, which equals the six columns because the row holds ASCII alone.
    EXPECT_EQ(s.Row(0).size(), 6u);
}

TEST(TerminalScreenTest, AnswersQueriesThroughTheOutbox) {
    TerminalScreen s(5, 10);
    // The position report counts from 1 like the move before it, so the answer repeats 2;3.
    s.Feed("\x1b[2;3H\x1b[6n");
    EXPECT_EQ(s.TakeOutbox(), "\x1b[2;3R");
    // Taking the outbox empties it, so a second call does not return the same answer again.
    EXPECT_EQ(s.TakeOutbox(), "");
}

// One key press and the bytes the program should receive for it; AppCursor says whether
// application cursor mode is switched on first.
struct KeyCase {
    Key K;
    unsigned Mods;
    bool AppCursor;
    const char* Bytes;
};

TEST(TerminalScreenTest, KeysEncodeAsXtermSendsThem) {
    // A modifier is sent as 1 plus its bits, Shift 1, Alt 2, Ctrl 4: Ctrl+F5 gives 15;5. With a
    // modifier, F1 to F4 and the arrows change to the CSI form with a leading 1, even in
    // application cursor mode, as Ctrl+Left shows.
    const KeyCase cases[] = {
        {Key::F1, NoMod, false, "\x1bOP"},        {Key::F2, NoMod, false, "\x1bOQ"},
        {Key::F3, NoMod, false, "\x1bOR"},        {Key::F4, NoMod, false, "\x1bOS"},
        {Key::F5, NoMod, false, "\x1b[15~"},      {Key::F6, NoMod, false, "\x1b[17~"},
        {Key::F7, NoMod, false, "\x1b[18~"},      {Key::F8, NoMod, false, "\x1b[19~"},
        {Key::F9, NoMod, false, "\x1b[20~"},      {Key::F10, NoMod, false, "\x1b[21~"},
        {Key::F4, Shift, false, "\x1b[1;2S"},     {Key::F5, Shift, false, "\x1b[15;2~"},
        {Key::F6, Shift, false, "\x1b[17;2~"},    {Key::F5, Ctrl, false, "\x1b[15;5~"},
        {Key::F3, Alt, false, "\x1b[1;3R"},       {Key::F1, Alt, false, "\x1b[1;3P"},
        {Key::Insert, Ctrl, false, "\x1b[2;5~"},  {Key::Insert, Shift, false, "\x1b[2;2~"},
        {Key::Delete, Shift, false, "\x1b[3;2~"}, {Key::Delete, Ctrl, false, "\x1b[3;5~"},
        {Key::Up, NoMod, false, "\x1b[A"},        {Key::Up, NoMod, true, "\x1bOA"},
        {Key::Left, Ctrl, true, "\x1b[1;5D"},     {Key::Escape, NoMod, false, "\x1b"},
        {Key::Enter, NoMod, false, "\r"},         {Key::PageDown, NoMod, false, "\x1b[6~"},
    };
    for (const auto& c : cases) {
        // A new screen for each case, so that neither the cursor mode nor leftover bytes reach the
        // next one.
        TerminalScreen s(5, 10);
        // The mode is set by output, as a program would do it; Up then sends ESC O A in place of
        // ESC [ A.
        if (c.AppCursor)
            s.Feed("\x1b[?1h");
        s.PressKey(c.K, c.Mods);
        EXPECT_EQ(s.TakeOutbox(), c.Bytes) << "key " << static_cast<int>(c.K) << " mods " << c.Mods;
    }
    TerminalScreen s(5, 10);
    s.PressChar('x', Alt);
    EXPECT_EQ(s.TakeOutbox(), "\x1bx");
    s.PressChar('d', Alt);
    // The literal is split because d is a hex digit and would be read as part of the \x escape;
    // the x above needs no split.
    EXPECT_EQ(s.TakeOutbox(),
              "\x1b"
              "d");
}

}  // namespace
}  // namespace e2e
