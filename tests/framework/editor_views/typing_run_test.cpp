// Keys that wait behind a typed character in a real program on the headless driver: the editor
// takes the characters and Enter keys among them in one step, and the text, the undo steps and
// the cursor come out as when every key arrives on its own; anything else stops the run and
// reaches its view, also a key meant for a menu or a box that a key before it opened.
#include <gtest/gtest.h>

#include <algorithm>

#include "build_rules/line_ends.h"
#include "editor_test_support.h"
#include "framework/app/program.h"
#include "framework/core/utf8.h"
#include "framework/drivers/headless/headless_driver.h"
#include "framework/editor/edit_window.h"
#include "framework/menus/menu.h"
#include "framework/menus/menu_bar.h"
#include "framework/windows/desktop.h"

namespace {

constexpr TCommand cmChosen = 1000;

// Counts the keys that come through the program's own dispatch and the menu item chosen; its
// menu bar has one menu, "Datei" with the item "Neu".
class TTypingApp : public TApplication {
  public:
    // InitViews is called here and not left to the base: while a base constructor runs, a virtual
    // call can't reach the InitMenuBar of this class.
    explicit TTypingApp(std::unique_ptr<TDriver> driver) : TApplication(std::move(driver)) {
        InitViews();
    }
    std::unique_ptr<TMenuBar> InitMenuBar(TRect r) override {
        // The bar is one row high, whatever height the rectangle came with.
        r.B.Y = r.A.Y + 1;
        std::vector<TMenuItem> box;
        box.emplace_back("~N~eu", cmChosen, kbNoKey);
        std::vector<TMenuItem> bar;
        bar.push_back(TSubMenu("~D~atei", kbNoKey, 0, std::make_unique<TMenu>(std::move(box))));
        return std::make_unique<TMenuBar>(r, std::make_unique<TMenu>(std::move(bar)));
    }
    void HandleEvent(TEvent& event) override {
        // Counted before the base class handles the event, which may change it. A key that the
        // editor takes out of the queue during a run doesn't pass here, so the count shows how
        // many keys started a step of their own.
        if (event.What == evKeyDown)
            ++KeysDispatched;
        if (event.What == evCommand && event.Message.Command == cmChosen)
            ++ItemsChosen;
        TApplication::HandleEvent(event);
    }
    int KeysDispatched = 0;
    int ItemsChosen = 0;
};

// Each byte becomes a key with that byte as its code. From 0x20 on the key also carries the
// Unicode character of the glyph, so \x84 comes with ä; control codes such as \r and \t get none
// added here.
std::vector<TEvent> Cp437(std::string_view text) {
    std::vector<TEvent> events;
    for (char ch : text) {
        // A plain char may be signed, and \x84 would then be a negative index into the glyph
        // table.
        const auto byte = static_cast<unsigned char>(ch);
        TEvent key = TEvent::Key(byte);
        if (byte >= 0x20)
            key.KeyDown.Unicode = cp437::Glyphs[byte];
        events.push_back(key);
    }
    return events;
}

// ASCII as a terminal's decoder gives it: Tab and Enter as their keys.
std::vector<TEvent> Terminal(std::string_view text) {
    std::vector<TEvent> events;
    for (char ch : text) {
        if (ch == '\t' || ch == '\r') {
            events.push_back(TEvent::Key(ch == '\t' ? kbTab : kbEnter));
        } else {
            // Right for ASCII alone, where the byte and the Unicode value are the same. The cases
            // that need ä among such keys add it through Cp437() or Utf8().
            events.push_back(TEvent::Key(static_cast<unsigned char>(ch)));
            events.back().KeyDown.Unicode = static_cast<unsigned char>(ch);
        }
    }
    return events;
}

// One event for each character, not for each byte: Decode reports how many bytes it read, so
// \xC3\xBC moves i by 2 and gives a single key.
std::vector<TEvent> Utf8(std::string_view text) {
    std::vector<TEvent> events;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        events.push_back(TEvent::Typed(utf8::Decode(text, i, length)));
        i += length;
    }
    return events;
}

// Joins key sequences in the order they are typed. The left one is taken by value, so a chain of
// temporaries grows one vector; a single event has to be wrapped in a vector first.
std::vector<TEvent> operator+(std::vector<TEvent> a, const std::vector<TEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The editor before the first key. SelFrom and SelTo are byte offsets; when they are equal there
// is no selection and they just place the cursor.
struct Start {
    std::string Text;
    TTextEncoding Encoding = TTextEncoding::Cp437;
    std::size_t SelFrom = 0;
    std::size_t SelTo = 0;
    bool AutoIndent = false;
    bool Overwrite = false;
};

// What a run of the program leaves behind. The comparison takes in every field, KeysDispatched
// too, so two runs that differ in how the keys were delivered need that field made equal first.
struct Outcome {
    std::string Text;
    std::size_t Cursor = 0;
    TPoint CursorShown;
    std::vector<std::string> Undone;  // the text after each undo, to the first
    int KeysDispatched = 0;
    int ItemsChosen = 0;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Lets googletest print a readable text when two outcomes differ.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "text \"" << o.Text << "\" cursor " << o.Cursor << " keys " << o.KeysDispatched
        << " undone:";
    for (const std::string& t : o.Undone)
        out << " \"" << t << "\"";
    return out;
}

class TypingRun : public ::testing::Test {
  protected:
    // Types the events into an edit window: all waiting at once, or each one arriving after
    // the one before it was handled and drawn.
    Outcome Type(const Start& start, const std::vector<TEvent>& events, bool atOnce) {
        auto owned = std::make_unique<THeadlessDriver>(80, 25);
        // The pointer is taken before the driver moves into the program, which owns it from then
        // on; it stays usable as long as app lives.
        THeadlessDriver* driver = owned.get();
        driver->Unicode = start.Encoding == TTextEncoding::Utf8;
        TTypingApp app(std::move(owned));
        auto* window = static_cast<TEditWindow*>(
            app.InsertWindow(std::make_unique<TEditWindow>(Desktop->GetExtent(), "", wnNoNumber)));
        EXPECT_NE(window, nullptr);
        TEditor* editor = window->Editor;
        editor->SetEncoding(start.Encoding);
        editor->SetText(start.Text);
        editor->SetSelect(TByteOffset(start.SelFrom), TByteOffset(start.SelTo), false);
        editor->AutoIndent = start.AutoIndent;
        editor->Overwrite = start.Overwrite;
        std::size_t next = 0;
        if (atOnce) {
            for (const TEvent& e : events)
                driver->Push(e);
            // With everything pushed already, the first idle call finds nothing left to send and
            // goes straight to recording the outcome.
            next = events.size();
        }
        Outcome outcome;
        bool done = false;
        // The driver calls this when no event waits. In the one-by-one mode each call sends a
        // single key, so the next key can't arrive before the program has finished with the last
        // one. The locals are captured by reference, which holds because Run() returns before this
        // function does.
        driver->OnIdle = [&](THeadlessDriver& d) {
            if (next < events.size()) {
                d.Push(events[next++]);
                return;
            }
            // The outcome is taken once. A further idle call before the program ends would
            // otherwise record the text that the undo steps left.
            if (done)
                return;
            done = true;
            // Text, cursor and counts are read before the undo loop, because undoing changes the
            // first two.
            outcome.Text = editor->Text().Text();
            outcome.Cursor = editor->CurPtr.Bytes();
            outcome.CursorShown = d.CursorAt();
            outcome.KeysDispatched = app.KeysDispatched;
            outcome.ItemsChosen = app.ItemsChosen;
            // Undo goes on until the command is disabled; the limit of 100 keeps a history that
            // never empties from hanging the test.
            for (int i = 0; i < 100 && TView::CommandEnabled(cmUndo); ++i) {
                editor->Undo();
                outcome.Undone.push_back(editor->Text().Text());
            }
            // With the text marked as unmodified, quitting has nothing to ask about, and no extra
            // dialog shows up among the recorded ones.
            editor->Modified = false;
            d.Push(TEvent::Command(cmQuit));
        };
        app.Run();
        return outcome;
    }

    ScriptedDialog Dialog;
    TTestClock Clock;
};

TEST_F(TypingRun, WaitingKeysComeOutAsKeyByKey) {
    struct Case {
        const char* Name;
        Start From;
        std::vector<TEvent> Keys;
        int KeysDispatchedAtOnce;  // through the program's dispatch when all wait at once
    };
    const TEvent paste = TEvent::Pasted("P\nQ");
    // In "ab", Left, "cd" the program dispatches a, Left and c, while b and d are taken along: 3
    // of 5 keys. A paste is no key event, so the same letters around a paste give 2. Overwriting
    // makes no run, so its 4 keys all count. Some strings are split because a hex escape swallows
    // following hex digits: \x9F and the e after it would be read as one number.
    const std::vector<Case> cases = {
        {"lines with auto-indent, tabs and blank lines",
         {"", TTextEncoding::Cp437, 0, 0, true},
         Cp437("  Zeile eins\r\tzwei\r\rdrei \x84\r") + Utf8("\xC3\xBC"),
         1},
        {"UTF-8 characters of several bytes",
         {"", TTextEncoding::Utf8},
         Utf8("Gr\xC3\xBC\xC3\x9F"
              "e \xE6\x96\x87\xE6\x9C\xAC") +
             Cp437("\r") +
             Utf8("n\xC3\xA4"
                  "chste"),
         1},
        {"CR LF line ends", {"a\r\nb\r\n"}, Cp437("xy\rz"), 1},
        {"Tab and Enter as a terminal gives them, with auto-indent",
         {"", TTextEncoding::Cp437, 0, 0, true},
         Terminal("  eins\r\tzwei\r\rdrei\r  \t") + Cp437("\x84") + Terminal("\rvier"),
         1},
        {"indentation partly in the text, partly typed ahead",
         {"  ab\n  ", TTextEncoding::Cp437, 7, 7, true},
         Terminal(" \t x\ry\r"),
         1},
        {"several-byte characters between lines",
         {"", TTextEncoding::Utf8, 0, 0, true},
         Terminal(" a") + Utf8("\xC3\xA4") + Terminal("b\r") + Utf8("\xE2\x82\xAC") +
             Terminal("\rc"),
         1},
        {"CR LF line ends as a terminal gives them", {"a\r\nb\r\n"}, Terminal("xy\rz\r"), 1},
        {"a selection replaced by the first key",
         {"Hallo Welt", TTextEncoding::Cp437, 0, 5},
         Cp437("Servus\r!"),
         1},
        {"overwriting, key by key",
         {"abcdef", TTextEncoding::Cp437, 0, 0, false, true},
         Cp437("XY\rZ"),
         4},
        {"a paste between keys", {""}, Cp437("ab") + std::vector<TEvent>{paste} + Cp437("cd"), 2},
        {"a cursor key between keys",
         {""},
         Cp437("ab") + std::vector<TEvent>{TEvent::Key(kbLeft)} + Cp437("cd"),
         3},
        {"Ctrl letters stay commands",
         {"eins zwei"},
         Cp437("ab") + std::vector<TEvent>{TEvent::Key(CtrlLetter('T'))} + Cp437("cd"),
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Outcome atOnce = Type(c.From, c.Keys, true);
        Outcome oneByOne = Type(c.From, c.Keys, false);
        EXPECT_EQ(atOnce.KeysDispatched, c.KeysDispatchedAtOnce);
        // Arriving singly, each key must pass through the dispatch, which shows that this side of
        // the comparison really had no runs.
        EXPECT_EQ(oneByOne.KeysDispatched,
                  std::count_if(c.Keys.begin(), c.Keys.end(),
                                [](const TEvent& e) { return e.What == evKeyDown; }));
        // The counts differ by design and were checked above; made equal, they leave the
        // comparison to text, cursor, undo steps and chosen items.
        oneByOne.KeysDispatched = atOnce.KeysDispatched;
        EXPECT_EQ(atOnce, oneByOne);
    }
}

TEST_F(TypingRun, AutoIndentAndUndoStepsOfARun) {
    const Outcome o =
        Type({"", TTextEncoding::Cp437, 0, 0, true}, Cp437("  ab\rcd\r\x84\xC3"), true);
    // The expected text is built from this line end, so it holds whichever one the editor uses for
    // new text.
    const std::string nl(LineEndFor(false));
    EXPECT_EQ(o.Text, "  ab" + nl + "  cd" + nl + "  \x84\xC3");
    EXPECT_EQ(o.Cursor, o.Text.size());
    // Column 5 is two blanks and two characters plus the window's frame; row 4 is the third line,
    // index 2, below the menu bar and the frame.
    EXPECT_EQ(o.CursorShown, (TPoint{5, 4}));
    // Each line's characters with the Enter and indentation that end them are one step.
    EXPECT_EQ(o.Undone,
              (std::vector<std::string>{"  ab" + nl + "  cd" + nl + "  ", "  ab" + nl + "  ", ""}));
    // Ten keys were waiting, and the editor took nine of them after the first.
    EXPECT_EQ(o.KeysDispatched, 1);
}

TEST_F(TypingRun, AKeyAfterOneThatOpensAMenuGoesToTheMenu) {
    // Alt-D opens the menu, n picks "Neu" and closes it, and c and d reach the editor again. Had
    // the run looked past Alt-D for more characters, the n would stand in the text.
    const Outcome o = Type(
        {""}, Cp437("ab") + std::vector<TEvent>{TEvent::Key(AltLetter('D'))} + Cp437("ncd"), true);
    EXPECT_EQ(o.Text, "abcd");
    EXPECT_EQ(o.ItemsChosen, 1);
}

TEST_F(TypingRun, AKeyAfterARefusedCharacterGoesToTheBoxThatSaysSo) {
    // The box is modal: the key after the refused character is its answer.
    std::vector<std::uint8_t> boxKeys;
    Dialog.Answer = [&](int dialog) {
        if (dialog != edNoCodePageChar)
            return cmCancel;
        // A local class can't use the variables of the function around it, so the vector for the
        // keys is handed in by reference.
        class TBox : public TGroup {
          public:
            explicit TBox(std::vector<std::uint8_t>& keys)
                : TGroup(TRect(0, 0, 10, 3)), Keys(keys) {}
            void HandleEvent(TEvent& event) override {
                if (event.What == evKeyDown) {
                    Keys.push_back(event.KeyDown.CharCode());
                    // Ends the box with the first key, so the c and d that follow go back to the
                    // editor.
                    EndModal(cmOK);
                    ClearEvent(event);
                }
            }
            std::vector<std::uint8_t>& Keys;
        } box(boxKeys);
        // The box may live on the stack because ExecView returns only when EndModal has ended it.
        return Application->ExecView(&box);
    };
    // Code page 437 has no euro sign, so the editor refuses it and asks through the dialog. The x
    // is the box's answer and must not appear in the text.
    const Outcome o = Type({""}, Cp437("ab") + Utf8("\xE2\x82\xAC") + Cp437("xcd"), true);
    EXPECT_EQ(o.Text, "abcd");
    EXPECT_EQ(boxKeys, (std::vector<std::uint8_t>{'x'}));
    // Just one dialog came up, and none on quitting.
    EXPECT_EQ(Dialog.Codes(), (std::vector<int>{edNoCodePageChar}));
}

}  // namespace
