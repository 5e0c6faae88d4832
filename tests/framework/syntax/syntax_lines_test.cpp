// The states kept at line starts: after edits above, inside and below the lines shown the
// colours are those of the whole text coloured afresh, an edit is followed only as far as it
// changes states, a jump far into a big text starts a bounded way above its target, and a
// guess made there is settled a bounded slice at a time.
#include <gtest/gtest.h>

#include "framework/editor/syntax/syntax_lines.h"
#include "tests/framework/syntax/syntax_fixture.h"

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        if (end == std::string::npos)
            return lines;
        at = end + 1;
    }
}

struct LinesFixture {
    explicit LinesFixture(const std::string& text, const char* language = "C/C++")
        : Text(text), Lines(ShippedCatalog().Named(language)) {
        Lines.Follow(Text, Text.TakeChanges());
    }

    // [pos, pos + count) replaced by text, the states following as the editor's do.
    void Replace(TByteOffset pos, std::size_t count, const std::string& text) {
        Text.Replace(pos, TByteCount(count), text);
        Lines.Follow(Text, Text.TakeChanges());
    }
    // Several edits between two looks, as undo and replace all make them.
    void ReplaceAll(const std::string& from, const std::string& to) {
        for (std::size_t at = 0; (at = Text.Text().find(from, at)) != std::string::npos;
             at += to.size())
            Text.Replace(TByteOffset(at), BytesIn(from), to);
        Lines.Follow(Text, Text.TakeChanges());
    }
    std::string Shown(std::size_t line) {
        const auto start = Text.LineStartOf(line);
        std::vector<TSyntaxClass> classes;
        Lines.Colour(Text, line, start, Text.LineEnd(start), classes);
        std::string letters;
        for (const TSyntaxClass c : classes)
            letters += ClassLetter(c);
        return letters;
    }
    // Lines [from, to) as a screen shows them, and as the whole text coloured afresh does.
    void ExpectFresh(std::size_t from, std::size_t to) {
        const std::vector<std::string> fresh = AllFresh();
        for (std::size_t line = from; line < to && line < fresh.size(); ++line)
            EXPECT_EQ(Shown(line), fresh[line]) << "line " << line;
    }
    std::string Fresh(std::size_t line) { return AllFresh().at(line); }
    std::vector<std::string> AllFresh() {
        auto highlighter = ShippedCatalog().Named("C/C++");
        return ClassLetters(*highlighter, SplitLines(Text.Text()));
    }

    TTextBuffer Text;
    TSyntaxLines Lines;
};

std::string CText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "int x" + std::to_string(i) + " = 1; // n\n";
    return text;
}

TEST(SyntaxLines, EditsAboveAndBelowTheScreenRecolourWhatTheyChange) {
    LinesFixture f(CText(300));
    f.ExpectFresh(100, 125);
    // A block comment opened above the screen covers it ...
    f.Replace(f.Text.LineStartOf(50), 0, "/* ");
    f.ExpectFresh(100, 125);
    // ... closed below it, the lines after the close are code again ...
    f.Replace(f.Text.LineStartOf(200), 0, "*/");
    f.ExpectFresh(100, 125);
    f.ExpectFresh(195, 210);
    // ... and the opening taken away again, with lines inserted and removed meanwhile.
    f.Replace(f.Text.LineStartOf(120), 0, "a\nb\n\"s\n");
    f.Replace(f.Text.LineStartOf(60), (f.Text.LineStartOf(63) - f.Text.LineStartOf(60)).Count(),
              "");
    f.Replace(f.Text.LineStartOf(50), 3, "");
    f.ExpectFresh(0, 310);
    f.ReplaceAll("x1", "/*\n\n");
    f.ExpectFresh(100, 125);
    f.ReplaceAll("/*\n", "");
    f.ExpectFresh(0, 310);
}

TEST(SyntaxLines, AnEditIsFollowedOnlyAsFarAsItChangesStates) {
    LinesFixture f(CText(5000));
    f.ExpectFresh(0, 5001);
    const std::size_t before = f.Lines.LinesScanned();
    f.Replace(f.Text.LineStartOf(10) + TByteCount(3), 0, "xy");  // a word longer: no state changes
    f.Shown(10);
    f.Shown(4990);
    EXPECT_LE(f.Lines.LinesScanned() - before, 4u);
    f.Replace(f.Text.LineStartOf(10), 0, "\"");  // a string to the line's end, no further
    f.Shown(4990);
    EXPECT_LE(f.Lines.LinesScanned() - before, 8u);
    f.ExpectFresh(0, 5001);
}

// A screen drawn again after a keystroke colours the row that changed; the others are the
// rows coloured before, as long as their bytes and start states are the same.
TEST(SyntaxLines, ARedrawAfterAKeystrokeColoursOnlyTheChangedRow) {
    LinesFixture f(CText(300));
    f.ExpectFresh(100, 125);
    const std::size_t scanned = f.Lines.LinesScanned();
    const std::size_t kept = f.Lines.RowsKept();
    f.Replace(f.Text.LineStartOf(110) + TByteCount(5), 0, "y");
    f.ExpectFresh(100, 125);
    EXPECT_LE(f.Lines.LinesScanned() - scanned, 3u);
    EXPECT_GE(f.Lines.RowsKept() - kept, 24u);
    // A comment opened above changes every start state below: nothing is taken then.
    f.Replace(f.Text.LineStartOf(100), 0, "/*");
    f.ExpectFresh(100, 125);
}

TEST(SyntaxLines, FarJumpStartsABoundedWayAbove) {
    std::string text;
    for (int i = 0; i < 1000000; ++i)
        text += i % 1000 == 0 ? "/* a */ int x;\n" : "int y = 'c'; // \"\n";
    LinesFixture f(text);
    const std::size_t last = f.Text.LineCount() - 1;
    f.Shown(last);
    EXPECT_LE(f.Lines.LinesScanned(), TSyntaxLines::ResyncLines + 1);
    const std::size_t atEnd = f.Lines.LinesScanned();
    for (std::size_t line = last - 24; line <= last; ++line)
        f.Shown(line);  // the screen above the end is known already
    EXPECT_LE(f.Lines.LinesScanned() - atEnd, 25u);
    f.Shown(500000);  // go to line
    EXPECT_LE(f.Lines.LinesScanned() - atEnd, 25u + TSyntaxLines::ResyncLines + 1);
}

// A block comment opened further above a jump's target than a resynchronisation reaches: the
// target is guessed at first, and settling, a bounded slice at a time from the text's start,
// puts it right; from then on checkpoints make a jump there exact at once.
TEST(SyntaxLines, AGuessFarBelowACommentIsSettledASliceAtATime) {
    std::string text = "/* open\n";
    for (int i = 0; i < 3000; ++i)
        text += "int x" + std::to_string(i) + " = 1;\n";
    text += "*/ int end;\n";
    LinesFixture f(text);
    const std::size_t target = 2500;
    EXPECT_NE(f.Shown(target), f.Fresh(target)) << "a guess from the initial state";
    EXPECT_FALSE(f.Lines.Settled());
    constexpr std::size_t slice = 4096;
    const std::size_t lineBytes = (f.Text.LineStartOf(2) - f.Text.LineStartOf(1)).Count();
    int slices = 0;
    bool changed = false;
    while (!f.Lines.Settled()) {
        const std::size_t before = f.Lines.LinesScanned();
        changed = f.Lines.Settle(f.Text, TByteCount(slice)) || changed;
        EXPECT_LE(f.Lines.LinesScanned() - before, slice / lineBytes + 2);
        ASSERT_LT(++slices, 100);
    }
    EXPECT_TRUE(changed) << "the guess was wrong: what was drawn is drawn again";
    f.ExpectFresh(target - 30, target + 30);
    // Checkpoints were kept on the way: a jump anywhere above the target starts from one.
    for (const std::size_t line : {std::size_t{1800}, std::size_t{2900}, std::size_t{600}}) {
        const std::size_t before = f.Lines.LinesScanned();
        EXPECT_EQ(f.Shown(line), f.Fresh(line)) << line;
        EXPECT_TRUE(f.Lines.Settled());
        EXPECT_LE(f.Lines.LinesScanned() - before, TSyntaxLines::CheckpointEvery + 1);
    }
    f.ExpectFresh(2995, 3005);
    // An edit above takes the checkpoints below it away: a far jump is a guess again, this
    // time a right one, which settling confirms without a redraw.
    f.Replace(f.Text.LineStartOf(1), 0, "*/");
    EXPECT_EQ(f.Shown(target), f.Fresh(target));
    EXPECT_FALSE(f.Lines.Settled());
    while (!f.Lines.Settled())
        EXPECT_FALSE(f.Lines.Settle(f.Text, TByteCount(slice)));
    f.ExpectFresh(target - 30, target + 30);
}

TEST(SyntaxLines, ResyncIsBoundedInBytesToo) {
    const std::string longLine(10000, 'a');
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += longLine + "\n";
    LinesFixture f(text);
    f.Shown(1999);
    EXPECT_LE(f.Lines.LinesScanned(), TSyntaxLines::ResyncBytes.Count() / longLine.size() + 2);
}

TEST(SyntaxLines, ALongLineStaysUncolouredAndKeepsItsState) {
    const std::size_t longLine = TSyntaxLines::LongLine.Count();
    LinesFixture f("/* open\n" + std::string(longLine + 1, 'x') + "\nclose */ int");
    EXPECT_EQ(f.Shown(1), std::string(longLine + 1, '.'));
    EXPECT_EQ(f.Shown(2), "cccccccc.ttt");
}

}  // namespace
