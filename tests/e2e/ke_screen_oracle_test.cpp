// The screen oracle: the real `ke` in the terminal emulator, opened on each text of the fixture
// table (some read anew in another encoding) at 80x25, 100x30 and 40x12 (and 80x25 as a vt220),
// once with the emulator's own width table, emoji sequences drawn as one picture, and once with
// a terminal that counts the widths of emoji, flags, private-use and East Asian ambiguous
// characters otherwise and draws each character of an emoji sequence (the emulator sees those as
// stand-ins of the other width), walked with the cursor keys, page keys, window and
// text ends, moves past the right edge, a go-to-line, a menu and a dialog opened and closed over
// the text, a resize and a second window tiled and cascaded beside it; then seeded random edits,
// each saved. After every step the whole text area of the active window is compared cell by
// cell with what the screen model computes from its text (the fixture, the file as ke saved it,
// or the second text). The window's first line and column are the cursor's line and column on
// the frame less the cursor's place in the text area, so nothing of ke's drawing enters the
// model. Where the window's title or the file dialog's list shows the whole file name, it shows
// it as the model lays the name out. KE_SCREEN_ORACLE_SEED=N replays the edits of a seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/harness/pty_session.h"
#include "tests/e2e/screen_model/screen_model.h"
#include "tests/e2e/screen_model/text_fixtures.h"

namespace e2e {
namespace {

constexpr Millis kStartWait(10000);
// How long a step may take to show; only a fault runs into it.
constexpr Millis kSettle(5000);
// A key that changes nothing on the screen (Down on the last line) sends nothing: waited for
// this long.
constexpr Millis kAnswer(150);
constexpr int kRandomEdits = 24;
// The cells of a name the file dialog's list shows whole on the smallest screen.
constexpr std::size_t kDialogColumn = 13;

// A screen size and the terminal type ke is told: vt220 has neither colours nor moves to a
// column, so the renderer moves the cursor relatively and a miscounted cell shows.
struct ScreenSize {
    int Rows;
    int Cols;
    const char* Term;
};
const ScreenSize kSizes[] = {{25, 80, "xterm-256color"},
                             {30, 100, "xterm-256color"},
                             {12, 40, "xterm-256color"},
                             {25, 80, "vt220"}};

// The terminal's width table: the emulator's own, measured on it, or the different one.
const WidthTable kEmulatorWidths = {"libvterm", &TerminalScreen::EmulatorWidth,
                                    &TerminalScreen::JoinsAsOne};
const WidthTable* const kTables[] = {&kEmulatorWidths, &DifferentWidths};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The encodings as the frame names them, in the order the encoding dialog offers them.
const std::pair<const char*, TextEncoding> kEncodings[] = {
    {"UTF-8", TextEncoding::Utf8},    {"CP437", TextEncoding::Cp437},
    {"LATIN1", TextEncoding::Latin1}, {"ISO-8859-15", TextEncoding::Latin9},
    {"CP1252", TextEncoding::Cp1252},
};

// A second text, opened beside the fixture for the window changes: tabs, a wide character and
// a bidi control in a few short lines.
constexpr const char* kSecondName = "zweite.txt";
const std::string kSecondText =
    "zweite\tDatei\n\tstatic\tint\tx;\n中文\tbreit\n\u202Eumgedreht\u202C?\n";

// The active editor window: its text area inside the double frame, short of the scroll bar on
// the right, the cursor's line and column (from 0) as its bottom frame shows them, and the
// encoding there when the frame is wide enough for it.
struct ActiveWindow {
    int Top = 0;
    int Left = 0;
    int Rows = 0;
    int Cols = 0;
    std::string Title;
    long Line = 0;
    long Column = 0;
    std::optional<TextEncoding> Encoding;
};

std::string RowText(const TerminalScreen& s, int row, int from, int cols) {
    std::string text;
    for (int c = from; c < from + cols; ++c)
        text += s.CellAt(row, c).Text;
    return text;
}

std::optional<ActiveWindow> FindWindow(const TerminalScreen& s) {
    for (int top = 1; top < s.Rows() - 1; ++top) {
        for (int left = 0; left < s.Cols(); ++left) {
            if (s.CellAt(top, left).Text != "╔")
                continue;
            int right = left + 1;
            while (right < s.Cols() && s.CellAt(top, right).Text != "╗")
                ++right;
            int bottom = top + 1;
            while (bottom < s.Rows() && s.CellAt(bottom, left).Text != "╚")
                ++bottom;
            if (right >= s.Cols() || bottom >= s.Rows())
                return std::nullopt;
            ActiveWindow w;
            w.Top = top + 1;
            w.Left = left + 1;
            w.Rows = bottom - top - 1;
            w.Cols = right - left - 1;
            w.Title = RowText(s, top, left, right - left + 1);
            const std::string frame = RowText(s, bottom, left, right - left + 1);
            static const std::regex position(" ([0-9]+):([0-9]+) ");
            std::smatch m;
            if (!std::regex_search(frame, m, position))
                return std::nullopt;
            w.Line = std::stol(m[1]) - 1;
            w.Column = std::stol(m[2]) - 1;
            for (const auto& [name, encoding] : kEncodings) {
                if (frame.find(std::string(" ") + name) != std::string::npos)
                    w.Encoding = encoding;
            }
            return w;
        }
    }
    return std::nullopt;
}

class ScreenOracle
    : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t, std::size_t>> {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ke_oracle_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        Dir = tmpl;
        Fixture = &TextFixtures()[std::get<0>(GetParam())];
        Size = kSizes[std::get<1>(GetParam())];
        Table = kTables[std::get<2>(GetParam())];
        Text = Fixture->Make();
        std::ofstream(Dir / Fixture->FileName, std::ios::binary) << Text;
        const char* seed = std::getenv("KE_SCREEN_ORACLE_SEED");
        Seed =
            seed != nullptr
                ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10))
                : static_cast<unsigned>(1 + std::get<0>(GetParam()) * 7 + std::get<1>(GetParam()));
    }
    void TearDown() override {
        Ke.reset();
        std::filesystem::remove_all(Dir);
    }

    bool Start() {
        LaunchOptions o;
        o.Argv = {KE_PROGRAM, Fixture->FileName};
        o.Rows = Size.Rows;
        o.Cols = Size.Cols;
        o.WorkingDirectory = Dir.string();
        o.SetEnv = {{"TERM", Size.Term},
                    {"HOME", Dir.string()},
                    {"LANG", "C.UTF-8"},
                    {"LC_ALL", "C.UTF-8"}};
        o.UnsetEnv = {"KE", "COLORTERM", "TMUX", "STY"};
        if (Table != &kEmulatorWidths)
            o.Widths = Table->Width;
        o.JoinEmojiSequences = Table->JoinsAsOne != nullptr;
        Ke = std::make_unique<PtySession>(o);
        std::ofstream(Dir / kSecondName, std::ios::binary) << kSecondText;
        return Ke->WaitFor(
            [&](const TerminalScreen& s) {
                const std::optional<ActiveWindow> w = FindWindow(s);
                return w && w->Encoding;
            },
            kStartWait);
    }

    const ScreenModel& ModelOf(const std::string& text, TextEncoding encoding) {
        if (!Model || text != ModelText || encoding != ModelEncoding) {
            Model.emplace(text, encoding, *Table);
            ModelText = text;
            ModelEncoding = encoding;
        }
        return *Model;
    }

    // Empty when the active window shows what the model computes from its text (the fixture,
    // the file ke saved it to once edits have begun, or the second text); what differs
    // otherwise.
    std::string Difference() {
        const TerminalScreen& s = Ke->Screen();
        const std::optional<ActiveWindow> at = FindWindow(s);
        if (!at)
            return "no active editor window with its position on the frame";
        const bool second = at->Title.find(kSecondName) != std::string::npos;
        std::optional<TextEncoding>& known = second ? SecondEncoding : FixtureEncoding;
        if (at->Encoding)
            known = at->Encoding;
        if (!known)
            return "the window's frame shows no encoding";
        const std::string text = second ? kSecondText : CurrentText();
        const ActiveWindow& area = *at;
        const CursorState cursor = s.Cursor();
        if (cursor.Row < area.Top || cursor.Row >= area.Top + area.Rows || cursor.Col < area.Left ||
            cursor.Col >= area.Left + area.Cols)
            return "the cursor is outside the text area";
        long firstLine = at->Line - (cursor.Row - area.Top);
        const long firstColumn = Wrapped ? 0 : at->Column - (cursor.Col - area.Left);
        // A terminal that joins emoji sequences shows every character of the name as the model
        // has it; the other one only its own stand-ins of some.
        if (!second && Table->JoinsAsOne != nullptr && at->Title.find("...") == std::string::npos) {
            const std::string name =
                e2e::RowText(ScreenModel(Fixture->FileName, TextEncoding::Utf8, *Table).Line(0));
            if (at->Title.find(name) == std::string::npos)
                return "the title shows the name otherwise than \"" + name + "\": " + at->Title;
        }
        const ScreenModel& model = ModelOf(text, *known);
        std::vector<CellRow> expected;
        if (Wrapped) {
            // The cursor's row: the last of its line that starts at its column or before.
            const std::vector<WrappedRow> rows = model.WrappedRows(area.Cols);
            long cursorRow = -1;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                if (static_cast<long>(rows[r].Line) == at->Line &&
                    static_cast<long>(rows[r].From) <= at->Column)
                    cursorRow = static_cast<long>(r);
            }
            if (cursorRow < 0)
                return "the cursor's line and column are not in the text";
            if (cursor.Col - area.Left !=
                at->Column - static_cast<long>(rows[static_cast<std::size_t>(cursorRow)].From))
                return "the cursor is not in its cell of the wrapped row";
            const long first = cursorRow - (cursor.Row - area.Top);
            if (first < 0)
                return "the window would start before the text";
            firstLine = static_cast<long>(rows[static_cast<std::size_t>(first)].Line);
            expected = model.WrappedWindow(rows, static_cast<std::size_t>(first), area.Rows,
                                           area.Cols, area.Left, s.Cols());
        } else {
            if (firstLine < 0 || firstColumn < 0)
                return "the window would start before the text";
            expected = model.Window(static_cast<std::size_t>(firstLine),
                                    static_cast<std::size_t>(firstColumn), area.Rows, area.Cols,
                                    area.Left, s.Cols());
        }
        std::ostringstream out;
        int wrongRows = 0;
        for (int r = 0; r < area.Rows; ++r) {
            const CellRow& row = expected[static_cast<std::size_t>(r)];
            for (int c = 0; c < area.Cols; ++c) {
                const Cell cell = s.CellAt(area.Top + r, area.Left + c);
                const ExpectedCell& want = row[static_cast<std::size_t>(c)];
                if (want.Any || (cell.Text == want.Text && cell.Width == want.Width))
                    continue;
                if (++wrongRows <= 4) {
                    if (Wrapped)
                        out << "wrapped row " << r + 1 << " of the window, cell " << c + 1;
                    else
                        out << "line " << firstLine + r + 1 << ", column " << firstColumn + c + 1;
                    out << " (screen row " << area.Top + r << ", col " << area.Left + c
                        << "): expected \"" << want.Text << "\" of width " << want.Width
                        << ", shown \"" << cell.Text << "\" of width " << cell.Width
                        << "\n  expected |" << e2e::RowText(row) << "|\n  shown    |"
                        << RowText(s, area.Top + r, area.Left, area.Cols) << "|\n";
                }
                break;
            }
        }
        if (wrongRows > 0)
            out << wrongRows << " rows differ; window from line " << firstLine + 1 << ", column "
                << firstColumn + 1 << "\n";
        return out.str();
    }

    bool PumpUntil(const std::function<bool()>& done, Millis timeout) {
        const auto deadline = Clock::now() + timeout;
        while (!done()) {
            if (Clock::now() >= deadline || !Ke->Running())
                return false;
            Ke->Pump(Millis(5));
        }
        return true;
    }

    // Presses the keys of a step and compares the screen once it has answered them. The text
    // to compare with is the fixture, or the file on disk once edits have begun.
    bool Step(const std::string& name, const std::function<void()>& keys) {
        const uint64_t before = Ke->BytesWritten();
        keys();
        PumpUntil([&] { return Ke->BytesWritten() > before; }, kAnswer);
        std::string difference;
        const bool same = PumpUntil(
            [&] {
                difference = Difference();
                return difference.empty();
            },
            kSettle);
        ++Steps;
        if (!same) {
            ADD_FAILURE() << Fixture->Name << " at " << Size.Cols << "x" << Size.Rows << " ("
                          << Table->Name << " widths), step " << Steps << " (" << name << "), seed "
                          << Seed << ":\n"
                          << difference << Ke->Screen().Dump();
        }
        return same;
    }

    std::string CurrentText() const { return Edited ? ReadFile(Dir / Fixture->FileName) : Text; }

    bool Press(const std::string& name, Key key, unsigned mods = NoMod) {
        return Step(name, [&] { Ke->Press(key, mods); });
    }
    bool Repeat(const std::string& name, int times, Key key, unsigned mods = NoMod) {
        for (int i = 0; i < times; ++i) {
            if (!Press(name + " " + std::to_string(i + 1), key, mods))
                return false;
        }
        return true;
    }
    // Opens a box over the text, waits until it covers some of the text area, and closes it
    // with Esc.
    bool OpenAndClose(const std::string& name, const std::function<void()>& open) {
        return Step(name, [&] {
            open();
            EXPECT_TRUE(PumpUntil([&] { return !Difference().empty(); }, kSettle))
                << name << " showed nothing over the text:\n"
                << Ke->Screen().Dump();
            Ke->Press(Key::Escape);
        });
    }
    bool GoToLine(std::size_t line) {
        return Step("go to line " + std::to_string(line + 1), [&] {
            Ke->PressAlt('g');
            EXPECT_TRUE(PumpUntil(
                [&] { return Ke->Screen().Dump().find("Gehe zu Zeile") != std::string::npos; },
                kSettle));
            Ke->Type(std::to_string(line + 1) + "\r");
        });
    }
    bool Resize(int rows, int cols) {
        return Step("resize to " + std::to_string(cols) + "x" + std::to_string(rows),
                    [&] { Ke->Resize(rows, cols); });
    }

    std::size_t LongestLine() const {
        const ScreenModel model(Text, TextEncoding::Utf8);
        std::size_t longest = 0;
        for (std::size_t l = 0; l < model.LineCount(); ++l) {
            if (model.Line(l).size() > model.Line(longest).size())
                longest = l;
        }
        return longest;
    }

    bool SwitchWrap(bool on) {
        return Step(on ? "Shift-F8 wraps" : "Shift-F8 wraps no more", [&] {
            Wrapped = on;
            Ke->Press(Key::F8, Shift);
        });
    }

    // A terminal that joins emoji sequences shows the text's name in the file dialog's list as
    // the model lays it out, where the list's column has room for it.
    void ExpectNameInDialog() {
        if (Table->JoinsAsOne == nullptr)
            return;
        const CellRow name = ScreenModel(Fixture->FileName, TextEncoding::Utf8, *Table).Line(0);
        if (name.size() > kDialogColumn)
            return;
        const std::string shown = e2e::RowText(name);
        EXPECT_TRUE(PumpUntil([&] { return Ke->Screen().Dump().find(shown) != std::string::npos; },
                              kSettle))
            << "the file dialog does not show \"" << shown << "\":\n"
            << Ke->Screen().Dump();
    }

    // The walk every text gets.
    bool Walk() {
        const ScreenModel model(Text, TextEncoding::Utf8);
        const std::size_t longest = LongestLine();
        const int rows = Size.Rows - 4;
        const int cols = Size.Cols - 2;
        const ScreenSize other =
            Size.Cols == 80 ? ScreenSize{12, 40, Size.Term} : ScreenSize{25, 80, Size.Term};
        return Step("opened", [] {}) && ReadAs() && Repeat("Down", rows + 2, Key::Down) &&
               Repeat("PgDn", 3, Key::PageDown) && Press("Ctrl-Home", Key::Home, Ctrl) &&
               Press("Ctrl-End", Key::End, Ctrl) && Repeat("Up", 2, Key::Up) &&
               Press("End", Key::End) && Repeat("Right past the line end", 2, Key::Right) &&
               Press("Home", Key::Home) && GoToLine(longest) &&
               Repeat("Right past the right edge", cols + 6, Key::Right) &&
               Repeat("Down beside the longest line", 2, Key::Down) &&
               Repeat("Up to the longest line", 2, Key::Up) && Press("End", Key::End) &&
               Repeat("Left", 3, Key::Left) && Press("Home", Key::Home) &&
               Press("Ctrl-PgDn", Key::PageDown, Ctrl) && Repeat("PgUp", 2, Key::PageUp) &&
               Repeat("Up", 3, Key::Up) && GoToLine(model.LineCount() / 2) &&
               Repeat("selected down", 3, Key::Down, Shift) &&
               Press("selected to the line end", Key::End, Shift) &&
               Repeat("selection taken back", 3, Key::Up, Shift) &&
               OpenAndClose("menu opened and closed", [&] { Ke->PressAlt('d'); }) &&
               OpenAndClose("file dialog with the text's name opened and closed",
                            [&] {
                                Ke->Press(Key::F3);
                                ExpectNameInDialog();
                            }) &&
               OpenAndClose("replace dialog opened and closed",
                            [&] {
                                Ke->Send(
                                    "\x11"
                                    "a");
                            }) &&
               Resize(other.Rows, other.Cols) && Repeat("PgDn", 2, Key::PageDown) &&
               Resize(Size.Rows, Size.Cols) && WindowChanges() &&
               Press("Ctrl-PgUp", Key::PageUp, Ctrl);
    }

    // Moves by rows with soft wrap on (Shift-F8), through a resize, and off again.
    bool WrappedWalk() {
        const int rows = Size.Rows - 4;
        const ScreenSize other =
            Size.Cols == 80 ? ScreenSize{12, 40, Size.Term} : ScreenSize{25, 80, Size.Term};
        return SwitchWrap(true) && Press("Ctrl-PgUp", Key::PageUp, Ctrl) &&
               Repeat("Down by rows", rows + 2, Key::Down) &&
               Repeat("PgDn by rows", 3, Key::PageDown) && GoToLine(LongestLine()) &&
               Press("End to the row's end", Key::End) &&
               Press("End again to the line's end", Key::End) && Repeat("Up by rows", 3, Key::Up) &&
               Press("Home to the row's start", Key::Home) &&
               Press("Home again to the line's start", Key::Home) &&
               Repeat("Down by rows from the longest line", 3, Key::Down) &&
               Repeat("PgUp by rows", 2, Key::PageUp) && Press("Ctrl-PgDn", Key::PageDown, Ctrl) &&
               Repeat("Up by rows at the end", 2, Key::Up) && Resize(other.Rows, other.Cols) &&
               Repeat("PgUp by rows resized", 2, Key::PageUp) && Resize(Size.Rows, Size.Cols) &&
               SwitchWrap(false);
    }

    // Reads the text in the fixture's encoding through the encoding dialog (Ctrl-F2): its
    // choices stand in the order of kEncodings, the one of the text chosen at first.
    bool ReadAs() {
        if (Fixture->ReadAs == nullptr)
            return true;
        auto indexOf = [](std::function<bool(const std::pair<const char*, TextEncoding>&)> is) {
            return static_cast<int>(std::find_if(std::begin(kEncodings), std::end(kEncodings), is) -
                                    std::begin(kEncodings));
        };
        const int from = indexOf([&](const auto& e) { return e.second == FixtureEncoding; });
        const int to =
            indexOf([&](const auto& e) { return e.first == std::string(Fixture->ReadAs); });
        return Step(std::string("read as ") + Fixture->ReadAs, [&] {
            Ke->Press(Key::F2, Ctrl);
            EXPECT_TRUE(PumpUntil([&] { return !Difference().empty(); }, kSettle));
            for (int i = from; i != to; i += from < to ? 1 : -1)
                Ke->Press(from < to ? Key::Down : Key::Up);
            Ke->Press(Key::Enter);
        });
    }

    // A second window opened, the two tiled and cascaded, moved between, the second closed and
    // the text's window zoomed to the whole desktop again. On a small screen two windows do not
    // fit above each other: a tiled window keeps its smallest height, and the status line
    // covers its frame with the cursor's position.
    bool WindowChanges() {
        if (Size.Rows < 20)
            return true;
        return Step("second window opened",
                    [&] {
                        Ke->Press(Key::F3);
                        EXPECT_TRUE(PumpUntil([&] { return !Difference().empty(); }, kSettle));
                        Ke->Type(std::string(kSecondName) + "\r");
                    }) &&
               Press("Shift-F4 tiles", Key::F4, Shift) &&
               Repeat("Down in the second window", 3, Key::Down) &&
               Press("F6 to the text's window", Key::F6) && Press("PgDn", Key::PageDown) &&
               Press("End", Key::End) && Press("Shift-F5 cascades", Key::F5, Shift) &&
               Press("F6 to the second window", Key::F6) &&
               Press("Alt-F3 closes it", Key::F3, Alt) && Press("F5 zooms", Key::F5);
    }

    // Random moves and edits, each edit saved with F2 so that the model reads the text from the
    // file. Texts in code page 437 get only characters it has.
    bool RandomEdits() {
        const bool utf8 = FixtureEncoding == TextEncoding::Utf8;
        const std::vector<std::string> typed =
            utf8 ? std::vector<std::string>{"x", "Wort ", "\t", "ä", "中", "e\xcc\x81", "😀", "ß"}
                 : std::vector<std::string>{"x", "Wort ", "\t", "ä", "ß", "\xc2\xb1"};
        const std::vector<std::string> pasted =
            utf8 ? std::vector<std::string>{"\t\tzwei Tabs",
                                            "a\xe2\x80\xae"
                                            "evil\xe2\x80\xac",
                                            "c1\xc2\x9b"
                                            "2J",
                                            "中文\tx"}
                 : std::vector<std::string>{"\t\tzwei Tabs", "äöü\tß"};
        const std::vector<std::pair<const char*, Key>> moves = {
            {"Down", Key::Down}, {"Up", Key::Up},     {"Right", Key::Right},  {"Left", Key::Left},
            {"End", Key::End},   {"Home", Key::Home}, {"PgDn", Key::PageDown}};
        std::mt19937 random(Seed);
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        Edited = true;
        for (int i = 0; i < kRandomEdits; ++i) {
            // The second half of the edits is made wrapped.
            if (i == kRandomEdits / 2 && !SwitchWrap(true))
                return false;
            const auto& move = moves[pick(moves.size())];
            const int times = 1 + static_cast<int>(pick(4));
            for (int k = 0; k < times; ++k)
                Ke->Press(move.second);
            std::string name = std::to_string(times) + " x " + move.first + ", then ";
            std::function<void()> edit;
            switch (pick(6)) {
                case 0:
                case 1: {
                    const std::string& t = typed[pick(typed.size())];
                    name += "typed \"" + t + "\"";
                    edit = [this, t] { Ke->Type(t); };
                    break;
                }
                case 2:
                    name += "Enter";
                    edit = [this] { Ke->Press(Key::Enter); };
                    break;
                case 3:
                    name += "Backspace";
                    edit = [this] { Ke->Press(Key::Backspace); };
                    break;
                case 4:
                    name += "Delete";
                    edit = [this] { Ke->Press(Key::Delete); };
                    break;
                default: {
                    const std::string& p = pasted[pick(pasted.size())];
                    name += "pasted \"" + p + "\"";
                    edit = [this, p] { Ke->Send("\x1b[200~" + p + "\x1b[201~"); };
                    break;
                }
            }
            if (!Step(name + ", saved", [&] {
                    edit();
                    Ke->Press(Key::F2);
                }))
                return false;
        }
        return true;
    }

    std::filesystem::path Dir;
    const TextFixture* Fixture = nullptr;
    ScreenSize Size{};
    const WidthTable* Table = nullptr;
    std::string Text;
    unsigned Seed = 0;
    bool Edited = false;
    bool Wrapped = false;  // soft wrap is on in the text's window
    int Steps = 0;
    std::unique_ptr<PtySession> Ke;
    std::optional<TextEncoding> FixtureEncoding;
    std::optional<TextEncoding> SecondEncoding;
    std::optional<ScreenModel> Model;
    std::string ModelText;
    TextEncoding ModelEncoding = TextEncoding::Utf8;
};

TEST_P(ScreenOracle, EveryStepShowsTheText) {
    ASSERT_TRUE(Start()) << "ke showed no editor window:\n" << Ke->Screen().Dump();
    const auto started = Clock::now();
    if (Walk() && WrappedWalk())
        RandomEdits();
    std::cout << "[ screen  ] " << Fixture->Name << " " << Size.Cols << "x" << Size.Rows << " "
              << Table->Name << ": " << Text.size() << " bytes, " << Steps
              << " steps and screens compared in "
              << std::chrono::duration_cast<Millis>(Clock::now() - started).count() << " ms, seed "
              << Seed << "\n";
}

INSTANTIATE_TEST_SUITE_P(Texts, ScreenOracle,
                         ::testing::Combine(::testing::Range<std::size_t>(0, TextFixtures().size()),
                                            ::testing::Range<std::size_t>(0, std::size(kSizes)),
                                            ::testing::Range<std::size_t>(0, std::size(kTables))),
                         [](const ::testing::TestParamInfo<ScreenOracle::ParamType>& info) {
                             const ScreenSize size = kSizes[std::get<1>(info.param)];
                             return std::string(TextFixtures()[std::get<0>(info.param)].Name) +
                                    "_" + std::to_string(size.Cols) + "x" +
                                    std::to_string(size.Rows) +
                                    (std::string(size.Term) == "vt220" ? "_vt220" : "") + "_" +
                                    kTables[std::get<2>(info.param)]->Name;
                         });

}  // namespace
}  // namespace e2e
