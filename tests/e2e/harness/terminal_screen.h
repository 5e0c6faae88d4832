// TerminalScreen: a terminal emulator (libvterm) that end-to-end tests feed with a program's
// output and read back as text rows, cell attributes and cursor. It also encodes key presses
// the way the emulated terminal sends them, following the modes the program has set.
// The object owns its VTerm; bytes the emulator wants to send back (answers to queries, keys)
// collect in an outbox that the owner drains.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace e2e {

// A cell colour as the program set it: the terminal's default, a palette index (0..255) or RGB.
struct Color {
    enum class Kind : uint8_t { Default, Indexed, Rgb };
    Kind Type = Kind::Default;
    uint8_t Index = 0;
    uint8_t Red = 0, Green = 0, Blue = 0;

    static Color Default() { return {}; }
    static Color Indexed(uint8_t index) { return {Kind::Indexed, index, 0, 0, 0}; }
    static Color Rgb(uint8_t r, uint8_t g, uint8_t b) { return {Kind::Rgb, 0, r, g, b}; }
    bool operator==(const Color&) const = default;
    std::string ToString() const;
};

struct Cell {
    std::string Text;  // UTF-8 of the character and its combining marks; " " when empty
    int Width = 1;     // 2 for a wide character; the cell after it has Width 0 and no text
    Color Foreground;
    Color Background;
    bool Bold = false;
    bool Underline = false;
    bool Blink = false;
    bool Reverse = false;
};

struct CursorState {
    int Row = 0;
    int Col = 0;
    bool Visible = true;
};

enum class Key {
    Enter,
    Tab,
    Backspace,
    Escape,
    Up,
    Down,
    Left,
    Right,
    Insert,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// Modifier bits as the terminal combines them.
enum Modifier : unsigned { NoMod = 0, Shift = 1, Alt = 2, Ctrl = 4 };

class TerminalScreen {
  public:
    TerminalScreen(int rows, int cols);
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // Program output in, in pieces of any size; may leave answers to terminal queries in the
    // outbox.
    void Feed(std::string_view bytes);
    // From now on the terminal counts the cells of each printed character with `widths` (0, 1
    // or 2) instead of its own table: a character that the table counts otherwise reaches the
    // emulator as a stand-in of the table's width (a fullwidth question mark, a question mark,
    // or nothing), so that the screen is laid out as such a terminal lays it out.
    void CountWidthsAs(int (*widths)(char32_t));
    // From now on the terminal draws each emoji sequence that JoinsAsOne names as one picture
    // of two cells, as terminals that know emoji sequences do: the emulator gets a wide stand-in
    // of its own for each sequence, and CellAt gives the sequence back. What might begin such a
    // sequence is held back until the next character shows whether it goes on, or until Settle.
    void JoinEmojiSequences();
    // Draws what is held back: called once all output there is has been fed.
    void Settle();
    // Whether a grapheme cluster is an emoji sequence such a terminal draws as one picture: one
    // with an emoji presentation selector, a joiner, a skin tone, a second regional indicator
    // or tags after its first character.
    static bool JoinsAsOne(std::u32string_view cluster);
    // The cells the emulator's own table gives a character, measured on an emulator of its own.
    static int EmulatorWidth(char32_t ch);
    void Resize(int rows, int cols);

    int Rows() const { return RowCount; }
    int Cols() const { return ColCount; }

    Cell CellAt(int row, int col) const;
    // The row as UTF-8, one character per column (wide characters once), trailing blanks kept.
    std::string Row(int row) const;
    std::vector<std::string> AllRows() const;
    // All rows joined with newlines, for failure messages.
    std::string Dump() const;
    // Column (cell index) where `utf8` starts in `row` at or after `fromCol`, or -1.
    int Find(int row, std::string_view utf8, int fromCol = 0) const;
    CursorState Cursor() const;
    bool AltScreenActive() const { return AltScreen; }
    std::string Title() const { return WindowTitle; }

    // Bytes the terminal sends for a key or a character, put into the outbox.
    void PressKey(Key key, unsigned mods = NoMod);
    void PressChar(char32_t ch, unsigned mods = NoMod);
    // Takes what the terminal has to send back to the program.
    std::string TakeOutbox();

  private:
    friend struct VTermHooks;

    int RowCount;
    int ColCount;
    VTerm* Vt = nullptr;
    VTermScreen* Screen = nullptr;
    VTermState* State = nullptr;
    std::string Outbox;
    std::string Partial;  // the first bytes of a character whose rest has not come yet
    bool AltScreen = false;
    bool CursorVisible = true;
    std::string WindowTitle;
    // CountWidthsAs: the table, and where the output stands between Feed calls (in an escape
    // sequence or a string, and the bytes of a character begun).
    int (*Widths)(char32_t) = nullptr;
    enum class OutputState {
        Text,
        Escape,
        Sequence,
        String,
        StringEscape
    } Output = OutputState::Text;
    std::string Pending;
    // JoinEmojiSequences: whether it is on, the cluster held back and the state of the
    // grapheme rules after it, and the stand-ins given so far (both ways).
    bool Joining = false;
    std::u32string Held;
    std::int32_t HeldState = 0;
    std::map<std::u32string, char32_t> StandIns;
    std::map<char32_t, std::string> Sequences;
    void FeedCounted(std::string_view bytes);
    // A character of text, as the terminal's widths and joining have it, into out.
    void PutChar(char32_t ch, std::string& out);
    void PutCounted(char32_t ch, std::string& out);
    void PutHeld(std::string& out);
};

}  // namespace e2e
