// TUndoHistory: tables of edits undone back to the start, the typing run as one step, groups,
// the save point, and a fixed-seed random run with search checked on the way.
#include "framework/editor/core/undo_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "framework/editor/core/text_search.h"

namespace {

TEditState StateOf(std::size_t cursor, std::size_t selStart, std::size_t selEnd) {
    return {TByteOffset(cursor), TByteOffset(selStart), TByteOffset(selEnd)};
}

// What a view does: edit the buffer, then record the edit with the state from before it.
struct Editor {
    TTextBuffer Text;
    TUndoHistory History;
    TEditState State;

    explicit Editor(std::string_view text) : Text(text) {}
    void Insert(std::size_t at, std::string_view bytes) {
        TEditState before = State;
        const TByteOffset pos = std::min(TByteOffset(at), Text.End());
        Text.Insert(pos, bytes);
        History.RecordInsert(pos, bytes, before);
        const TByteOffset end = pos + BytesIn(bytes);
        State = {end, end, end};
    }
    void Delete(std::size_t at, std::size_t count) {
        TEditState before = State;
        const TByteOffset pos(at);
        std::string removed = Text.Text(pos, TByteCount(count));
        Text.Delete(pos, BytesIn(removed));
        History.RecordDelete(pos, removed, before);
        State = {pos, pos, pos};
    }
    void Type(std::string_view keys) {
        for (char c : keys)
            Insert(State.Cursor.Bytes(), std::string_view(&c, 1));
    }
    // Keys typed ahead, put in and recorded as one typed run.
    void TypeAtOnce(std::string_view keys) {
        const TEditState before = State;
        Text.Insert(before.Cursor, keys);
        History.RecordTyped(before.Cursor, keys, before);
        const TByteOffset end = before.Cursor + BytesIn(keys);
        State = {end, end, end};
    }
};

struct Op {
    char Kind;  // 'i' insert, 'd' delete, 't' type at the cursor, 'b' boundary, 'm' move cursor,
                // 'g' and 'e' begin and end a group, 'u' undo, 's' save
    std::size_t Pos;
    std::string Text;
    std::size_t Count;
};

// The operations every table shares ('t' typed key by key).
void Apply(Editor& editor, const Op& op) {
    switch (op.Kind) {
        case 't':
            editor.Type(op.Text);
            break;
        case 'i':
            editor.Insert(editor.State.Cursor.Bytes(), op.Text);
            break;
        case 'b':
            editor.History.Boundary();
            break;
        case 'm':
            editor.State = StateOf(op.Pos, op.Pos, op.Pos);
            break;
        case 'g':
            editor.History.BeginGroup();
            break;
        case 'e':
            editor.History.EndGroup();
            break;
        case 'u':
            editor.State = *editor.History.Undo(editor.Text);
            break;
        case 's':
            editor.History.MarkSaved();
            break;
    }
}

// Two histories of the same edits: the same text and steps, undone to the start and redone to
// the end alike, passes times over.
void ExpectSameSteps(Editor& a, Editor& b, int passes) {
    ASSERT_EQ(a.Text.Text(), b.Text.Text());
    ASSERT_EQ(a.History.StepCount(), b.History.StepCount());
    for (int pass = 0; pass < passes; ++pass) {
        while (b.History.CanUndo()) {
            EXPECT_EQ(a.History.AtSavePoint(), b.History.AtSavePoint());
            EXPECT_EQ(a.History.Undo(a.Text), b.History.Undo(b.Text));
            EXPECT_EQ(a.Text.Text(), b.Text.Text());
        }
        EXPECT_FALSE(a.History.CanUndo());
        while (b.History.CanRedo()) {
            EXPECT_EQ(a.History.Redo(a.Text), b.History.Redo(b.Text));
            EXPECT_EQ(a.Text.Text(), b.Text.Text());
            EXPECT_EQ(a.History.AtSavePoint(), b.History.AtSavePoint());
        }
        EXPECT_FALSE(a.History.CanRedo());
    }
}

}  // namespace

TEST(UndoHistory, EditTablesUndoBackToTheStart) {
    struct Case {
        const char* Name;
        std::string Before;
        std::vector<Op> Ops;
        std::string After;
        std::size_t Steps;
    };
    const std::vector<Case> cases = {
        {"one insert", "abc", {{'i', 1, "XY", 0}}, "aXYbc", 1},
        {"typing is one step", "", {{'t', 0, "hello", 0}}, "hello", 1},
        {"boundary splits typing",
         "",
         {{'t', 0, "ab", 0}, {'b', 0, "", 0}, {'t', 0, "cd", 0}},
         "abcd",
         2},
        {"moving the cursor ends the run",
         "xyz",
         {{'m', 3, "", 0}, {'t', 0, "12", 0}, {'m', 0, "", 0}, {'b', 0, "", 0}, {'t', 0, "3", 0}},
         "3xyz12",
         2},
        {"deletes are steps of their own",
         "one two three",
         {{'d', 3, "", 4}, {'d', 0, "", 1}, {'i', 0, "O", 0}},
         "One three",
         3},
        {"line ends and binary bytes",
         std::string("a\r\nb\0", 5),
         {{'d', 1, "", 2}, {'i', 2, std::string("\0\n", 2), 0}},
         std::string("ab\0\n\0", 5),
         2},
        {"edits on both sides of the gap",
         "0123456789",
         {{'i', 9, "x", 0}, {'i', 1, "y", 0}, {'d', 5, "", 3}, {'i', 12, "z", 0}},
         "0y12378x9z",
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Editor editor(c.Before);
        std::vector<TEditState> states;
        for (const auto& op : c.Ops) {
            switch (op.Kind) {
                case 'i':
                    editor.Insert(op.Pos, op.Text);
                    break;
                case 'd':
                    editor.Delete(op.Pos, op.Count);
                    break;
                case 't':
                    editor.Type(op.Text);
                    break;
                case 'b':
                    editor.History.Boundary();
                    break;
                case 'm':
                    editor.State = StateOf(op.Pos, op.Pos, op.Pos);
                    editor.History.Boundary();
                    break;
            }
        }
        EXPECT_EQ(editor.Text.Text(), c.After);
        EXPECT_EQ(editor.History.StepCount(), c.Steps);
        while (editor.History.Undo(editor.Text)) {
        }
        EXPECT_EQ(editor.Text.Text(), c.Before);
        EXPECT_FALSE(editor.History.CanUndo());
    }
}

TEST(UndoHistory, UndoRestoresTheStateFromBeforeEachStep) {
    Editor editor("line\n");
    editor.State = StateOf(5, 0, 4);  // "line" selected, cursor at the end
    editor.History.BeginGroup();      // typing over a selection: delete it, insert the key
    editor.Delete(0, 4);
    editor.Insert(0, "L");
    editor.History.EndGroup();
    editor.Type("ine");
    EXPECT_EQ(editor.Text.Text(), "Line\n");
    EXPECT_EQ(editor.History.StepCount(), 2u);

    auto state = editor.History.Undo(editor.Text);
    ASSERT_TRUE(state);
    EXPECT_EQ(editor.Text.Text(), "L\n");
    EXPECT_EQ(*state, StateOf(1, 1, 1));
    state = editor.History.Undo(editor.Text);
    ASSERT_TRUE(state);
    EXPECT_EQ(editor.Text.Text(), "line\n");
    EXPECT_EQ(*state, StateOf(5, 0, 4));
    EXPECT_FALSE(editor.History.Undo(editor.Text));
}

TEST(UndoHistory, TypingAfterAnUndoStartsANewStep) {
    Editor editor("");
    editor.Type("ab");
    editor.Insert(2, "PASTE");
    editor.History.Undo(editor.Text);
    editor.State = StateOf(2, 2, 2);
    editor.Type("c");
    EXPECT_EQ(editor.History.StepCount(), 2u);
    editor.History.Undo(editor.Text);
    EXPECT_EQ(editor.Text.Text(), "ab");
}

TEST(UndoHistory, SavePointFollowsUndoAndNewEdits) {
    Editor editor("text");
    EXPECT_TRUE(editor.History.AtSavePoint());
    editor.Type("ab");
    EXPECT_FALSE(editor.History.AtSavePoint());
    editor.History.MarkSaved();
    EXPECT_TRUE(editor.History.AtSavePoint());
    editor.Type("c");  // does not join the saved step
    EXPECT_FALSE(editor.History.AtSavePoint());
    editor.History.Undo(editor.Text);
    EXPECT_TRUE(editor.History.AtSavePoint());
    editor.History.Undo(editor.Text);
    EXPECT_FALSE(editor.History.AtSavePoint());
    editor.Insert(0, "x");  // a different edit at the same depth is not the saved text
    EXPECT_FALSE(editor.History.AtSavePoint());
}

// Every text on the way is recorded, undone all the way back and redone all the way forward,
// passing each text again, the cursor after each change where the change ended.
TEST(UndoHistory, RedoGoesAsDeepAsUndoAndBringsEveryTextBack) {
    Editor editor("Anfang\n");
    std::vector<std::string> texts{editor.Text.Text()};
    editor.Type("abc");
    texts.push_back(editor.Text.Text());
    editor.History.Boundary();
    editor.Delete(1, 4);
    texts.push_back(editor.Text.Text());
    editor.History.BeginGroup();
    editor.Insert(0, "1");
    editor.Insert(5, "2");
    editor.History.EndGroup();
    texts.push_back(editor.Text.Text());
    editor.Insert(2, "Block\nmit Zeilen\n");
    texts.push_back(editor.Text.Text());

    const std::vector<std::size_t> cursors{0, 3, 1, 6, 19};
    for (std::size_t i = texts.size() - 1; i > 0; --i) {
        ASSERT_TRUE(editor.History.Undo(editor.Text));
        EXPECT_EQ(editor.Text.Text(), texts[i - 1]);
    }
    EXPECT_FALSE(editor.History.CanUndo());
    for (std::size_t i = 1; i < texts.size(); ++i) {
        std::optional<TEditState> after = editor.History.Redo(editor.Text);
        ASSERT_TRUE(after);
        EXPECT_EQ(*after, StateOf(cursors[i], cursors[i], cursors[i]));
        EXPECT_EQ(editor.Text.Text(), texts[i]);
    }
    EXPECT_FALSE(editor.History.CanRedo());
    EXPECT_FALSE(editor.History.Redo(editor.Text));
}

TEST(UndoHistory, ANewEditAfterUndoEndsTheRedoChain) {
    Editor editor("");
    editor.Type("eins");
    editor.History.Boundary();
    editor.Type(" zwei");
    editor.History.Undo(editor.Text);
    editor.History.Undo(editor.Text);
    EXPECT_TRUE(editor.History.CanRedo());
    editor.History.Redo(editor.Text);
    EXPECT_EQ(editor.Text.Text(), "eins");
    editor.State = StateOf(4, 4, 4);
    editor.Type("!");
    EXPECT_FALSE(editor.History.CanRedo());
    EXPECT_FALSE(editor.History.Redo(editor.Text));
    EXPECT_EQ(editor.Text.Text(), "eins!");
    // The typed step does not join the redone one.
    editor.History.Undo(editor.Text);
    EXPECT_EQ(editor.Text.Text(), "eins");
}

TEST(UndoHistory, RedoReturnsToTheSavePoint) {
    Editor editor("x");
    editor.Type("ab");
    editor.History.MarkSaved();
    editor.History.Undo(editor.Text);
    EXPECT_FALSE(editor.History.AtSavePoint());
    editor.History.Redo(editor.Text);
    EXPECT_TRUE(editor.History.AtSavePoint());
}

// A run of typing recorded at once makes the steps its bytes make one by one, wherever it
// comes: joining the open run, after a boundary, in a group, after an undo, at the save point.
TEST(UndoHistory, ATypedRunRecordsTheStepsOfItsBytesTypedOneByOne) {
    struct Case {
        const char* Name;
        std::vector<Op> Ops;  // 't' here records its text as one typed run, or byte by byte
    };
    const std::vector<Case> cases = {
        {"a new text", {{'t', 0, "hallo", 0}}},
        {"joining the run", {{'t', 0, "ab", 0}, {'t', 0, "cd", 0}}},
        {"after a boundary", {{'t', 0, "ab", 0}, {'b', 0, "", 0}, {'t', 0, "cd", 0}}},
        {"elsewhere", {{'t', 0, "ab", 0}, {'m', 1, "", 0}, {'t', 0, "cd", 0}}},
        {"in a group", {{'g', 0, "", 0}, {'i', 0, "x", 0}, {'t', 0, "ab", 0}, {'e', 0, "", 0}}},
        {"opening a group",
         {{'g', 0, "", 0}, {'t', 0, "ab", 0}, {'t', 0, "c", 0}, {'e', 0, "", 0}}},
        {"after an undo", {{'t', 0, "ab", 0}, {'u', 0, "", 0}, {'t', 0, "cd", 0}}},
        {"after the save", {{'t', 0, "ab", 0}, {'s', 0, "", 0}, {'t', 0, "cd", 0}}},
        {"a run longer than the pool takes",
         {{'t', 0, std::string(5000, 'x'), 0}, {'t', 0, "y", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Editor byRun("0123");
        Editor byByte("0123");
        for (const Op& op : c.Ops) {
            if (op.Kind == 't')
                byRun.TypeAtOnce(op.Text);
            else
                Apply(byRun, op);
            Apply(byByte, op);
        }
        ExpectSameSteps(byRun, byByte, 1);
    }
}

TEST(UndoHistory, ARunOfPiecesRecordsTheStepsOfItsKeys) {
    // 'r' is a run of pieces, each "t" typed, "e" Enter or "c" a character with its bytes,
    // separated by '|'; 'T' a typed run as one record. Both are compared with their keys one by
    // one, as the editor records them: characters join the run of typing, Enter joins it and
    // ends it.
    struct Case {
        const char* Name;
        std::vector<Op> Ops;
    };
    const std::string lines = "t  ab|e\n  |tcd|e\n|c\xC3\xA4|tx|e\n\t|c\x84|ty";
    const std::vector<Case> cases = {
        {"lines into a new text", {{'r', 0, lines, 0}}},
        {"joining the run of typing",
         {{'t', 0, "ab", 0}, {'r', 0, "tcd|e\n", 0}, {'t', 0, "ef", 0}}},
        {"typing on after it", {{'r', 0, "tab|e\n|tcd", 0}, {'t', 0, "ef", 0}}},
        {"after a boundary", {{'t', 0, "ab", 0}, {'b', 0, "", 0}, {'r', 0, lines, 0}}},
        {"elsewhere", {{'t', 0, "ab", 0}, {'m', 1, "", 0}, {'r', 0, "tcd|e\n", 0}}},
        {"in a group", {{'g', 0, "", 0}, {'i', 0, "x", 0}, {'r', 0, lines, 0}, {'e', 0, "", 0}}},
        {"after an undo, and undone again",
         {{'r', 0, lines, 0}, {'u', 0, "", 0}, {'u', 0, "", 0}, {'r', 0, lines, 0}}},
        {"after the save", {{'t', 0, "ab", 0}, {'s', 0, "", 0}, {'r', 0, "tcd|e\n|te", 0}}},
        {"after undoing the save",
         {{'t', 0, "ab", 0},
          {'b', 0, "", 0},
          {'t', 0, "c", 0},
          {'s', 0, "", 0},
          {'u', 0, "", 0},
          {'r', 0, "td|e\n", 0}}},
        {"joining a run longer than the pool takes",
         {{'T', 0, std::string(5000, 'x'), 0}, {'r', 0, "ty|e\n|tz", 0}}},
        {"a character of one byte", {{'r', 0, "c\x84|c\x84|ta", 0}}},
        {"a line longer than the pool takes", {{'r', 0, "t" + std::string(5000, 'x') + "|e\n", 0}}},
    };
    auto typeRun = [](Editor& editor, std::string_view run, bool atOnce) {
        std::string text;
        std::vector<TTypedPiece> pieces;
        for (std::size_t from = 0; from <= run.size();) {
            const std::size_t bar = std::min(run.find('|', from), run.size());
            const std::string_view piece = run.substr(from + 1, bar - from - 1);
            const char kind = run[from];
            text += piece;
            pieces.push_back(
                {text.size(), kind == 'e' ? TTypedPiece::TKind::Enter : TTypedPiece::TKind::Typed});
            if (!atOnce) {
                editor.Type(piece);
                if (kind == 'e')
                    editor.History.Boundary();
            }
            from = bar + 1;
        }
        if (atOnce) {
            const TEditState before = editor.State;
            editor.Text.Insert(before.Cursor, text);
            editor.History.RecordRun(before.Cursor, text, pieces, before);
            const TByteOffset end = before.Cursor + BytesIn(text);
            editor.State = {end, end, end};
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Editor atOnce("0123");
        Editor byKeys("0123");
        for (const Op& op : c.Ops) {
            for (Editor* editor : {&atOnce, &byKeys}) {
                if (op.Kind == 'r')
                    typeRun(*editor, op.Text, editor == &atOnce);
                else if (op.Kind == 'T' && editor == &atOnce)
                    editor->TypeAtOnce(op.Text);
                else
                    Apply(*editor, {op.Kind == 'T' ? 't' : op.Kind, op.Pos, op.Text, op.Count});
            }
        }
        // Undone to the start, redone to the end, and undone again.
        ExpectSameSteps(atOnce, byKeys, 2);
    }
}

// Small records share one store, large ones (a big cut, a long typed run) and the changes of
// replace all keep their own: undone, edited over and redone, each brings its bytes back.
TEST(UndoHistory, RecordsOfEverySizeComeBackAfterUndoAndNewEdits) {
    const std::string big(6000, 'B');
    Editor editor("Anfang " + big + " Ende");
    std::vector<std::string> texts{editor.Text.Text()};
    auto step = [&] {
        editor.History.Boundary();
        texts.push_back(editor.Text.Text());
    };
    editor.Insert(0, "klein ");
    step();
    editor.Delete(13, big.size());  // large
    step();
    editor.Type(std::string(5000, 't'));  // grows past the pool's limit in place
    step();
    TSubstitution change;
    change.Pos = TByteOffset(0);
    change.Offsets = {0};
    change.OldLength = 5;
    change.Old = "klein";
    change.New = "KLEIN";
    change.Apply(editor.Text, true);
    editor.History.RecordSubstitution(change, editor.State);
    step();
    editor.Delete(1, 2);
    step();
    // Two steps undone and a new edit over them: the bytes they kept are dropped, the others
    // stay whole.
    editor.History.Undo(editor.Text);
    editor.History.Undo(editor.Text);
    texts.resize(texts.size() - 2);
    editor.Insert(3, big);  // large again, after the dropped ones
    step();
    editor.Insert(0, "x");
    step();
    for (std::size_t i = texts.size() - 1; i > 0; --i) {
        ASSERT_TRUE(editor.History.Undo(editor.Text));
        EXPECT_EQ(editor.Text.Text(), texts[i - 1]);
    }
    for (std::size_t i = 1; i < texts.size(); ++i) {
        ASSERT_TRUE(editor.History.Redo(editor.Text));
        EXPECT_EQ(editor.Text.Text(), texts[i]);
    }
}

// Substitutions of pieces that grow, shrink or keep their length, also next to each other and
// at both ends of the text, applied forward and back.
TEST(UndoHistory, SubstitutionsGoForwardAndBackExactly) {
    struct Case {
        std::string Text;
        std::size_t Pos;
        std::vector<std::uint32_t> Offsets;
        std::size_t OldLength;
        std::string New;
        std::string After;
    };
    const std::vector<Case> cases = {
        {"ab ab ab", 0, {0, 3, 6}, 2, "xyz", "xyz xyz xyz"},
        {"ab ab ab", 3, {0, 3}, 2, "", "ab  "},
        {"abab-", 0, {0, 2}, 2, "Q", "QQ-"},
        {"-abab", 1, {0, 2}, 2, "12", "-1212"},
        {"Kein Ende", 5, {0}, 4, "Anfang", "Kein Anfang"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text + " -> " + c.After);
        TTextBuffer text(c.Text);
        TSubstitution change;
        change.Pos = TByteOffset(c.Pos);
        change.Offsets = c.Offsets;
        change.OldLength = c.OldLength;
        for (std::uint32_t off : c.Offsets)
            change.Old += c.Text.substr(c.Pos + off, c.OldLength);
        change.New = c.New;
        change.Apply(text, true);
        EXPECT_EQ(text.Text(), c.After);
        change.Apply(text, false);
        EXPECT_EQ(text.Text(), c.Text);

        TUndoHistory history;
        change.Apply(text, true);
        history.RecordSubstitution(change, {});
        history.Undo(text);
        EXPECT_EQ(text.Text(), c.Text);
        history.Redo(text);
        EXPECT_EQ(text.Text(), c.After);
        EXPECT_EQ(text.LineCount(),
                  static_cast<std::size_t>(std::count(c.After.begin(), c.After.end(), '\n')) + 1);
    }
}

// Pieces of their own lengths, each with its own replacement (a pattern's matches).
TEST(UndoHistory, SubstitutionsOfPiecesOfDifferingLengthsGoForwardAndBack) {
    struct TPiece {
        std::uint32_t Offset;
        std::uint32_t OldLength;
        std::string New;
    };
    struct Case {
        std::string Text;
        std::size_t Pos;
        std::vector<TPiece> Pieces;
        std::string After;
    };
    const std::vector<Case> cases = {
        {"a=1 bb=22 c=3", 0, {{0, 3, "1=a"}, {4, 5, "22=bb"}, {10, 3, ""}}, "1=a 22=bb "},
        {"xx aaaa b", 3, {{0, 4, "A"}, {5, 1, "BBBB"}}, "xx A BBBB"},
        {"abc", 0, {{0, 0, "<"}, {1, 1, ""}, {3, 0, ">"}}, "<ac>"},
        {"-abab", 1, {{0, 2, "1"}, {2, 2, "222"}}, "-1222"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text + " -> " + c.After);
        TTextBuffer text(c.Text);
        TSubstitution change;
        change.Pos = TByteOffset(c.Pos);
        for (const TPiece& piece : c.Pieces) {
            change.Offsets.push_back(piece.Offset);
            change.OldLengths.push_back(piece.OldLength);
            change.NewLengths.push_back(static_cast<std::uint32_t>(piece.New.size()));
            change.Old += c.Text.substr(c.Pos + piece.Offset, piece.OldLength);
            change.New += piece.New;
        }
        change.Apply(text, true);
        EXPECT_EQ(text.Text(), c.After);
        change.Apply(text, false);
        EXPECT_EQ(text.Text(), c.Text);
    }
}

// Random inserts, deletes, typing runs, line and search queries against a string model, then
// undo all the way back, checking the text after every step.
TEST(UndoHistory, RandomEditsAgainstAStringModelUndoBackToTheStart) {
    std::mt19937 rng(424242);
    auto randomText = [&](std::size_t length) {
        static const char alphabet[] = "aAbB \n\x84\x8E_";
        std::string s;
        for (std::size_t i = 0; i < length; ++i)
            s += alphabet[rng() % (sizeof alphabet - 1)];
        return s;
    };
    const std::string start = randomText(2000);
    Editor editor(start);
    std::string model = start;
    std::vector<std::string> snapshots{model};
    for (int step = 0; step < 1500; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        std::size_t pos = rng() % (model.size() + 1);
        switch (rng() % 6) {
            case 0: {
                std::string text = randomText(rng() % 20 + 2);
                editor.Insert(pos, text);
                model.insert(pos, text);
                break;
            }
            case 1: {
                std::size_t count = std::min<std::size_t>(rng() % 30 + 1, model.size() - pos);
                if (count == 0)
                    continue;
                editor.Delete(pos, count);
                model.erase(pos, count);
                break;
            }
            case 2: {
                editor.State = StateOf(pos, pos, pos);
                editor.History.Boundary();
                std::string keys = randomText(rng() % 6 + 1);
                editor.Type(keys);
                model.insert(pos, keys);
                break;
            }
            case 3: {
                ASSERT_EQ(
                    editor.Text.LineOf(TByteOffset(pos)),
                    static_cast<std::size_t>(std::count(model.begin(), model.begin() + pos, '\n')));
                continue;
            }
            default: {
                std::string pattern = model.substr(rng() % model.size(), rng() % 4 + 1);
                std::uint32_t options = rng() % 4;
                // NotFound is npos as a number.
                std::size_t found =
                    FindForward(editor.Text, pattern, TByteOffset(pos), options).Bytes();
                if (options == efCaseSensitive) {
                    ASSERT_EQ(found, model.find(pattern, pos));
                } else if (found != std::string::npos) {
                    std::string hit = model.substr(found, pattern.size());
                    for (std::size_t i = 0; i < hit.size(); ++i) {
                        ASSERT_EQ(FoldCase(hit[i]), FoldCase(pattern[i]));
                    }
                    ASSERT_GE(found, pos);
                }
                continue;
            }
        }
        ASSERT_EQ(editor.Text.Text(), model);
        if (editor.History.StepCount() + 1 == snapshots.size()) {
            snapshots.back() = model;  // a typing run grew the last step
        } else {
            snapshots.push_back(model);
        }
        ASSERT_EQ(editor.History.StepCount() + 1, snapshots.size());
    }
    while (editor.History.CanUndo()) {
        editor.History.Undo(editor.Text);
        snapshots.pop_back();
        ASSERT_EQ(editor.Text.Text(), snapshots.back());
    }
    EXPECT_EQ(editor.Text.Text(), start);
}
