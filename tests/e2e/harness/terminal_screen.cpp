// TerminalScreen on libvterm: the screen layer keeps the cells, the state layer the cursor,
// and libvterm's keyboard encoder produces key bytes that honour the program's modes
// (cursor-key application mode and the like).
#include "tests/e2e/harness/terminal_screen.h"

#include <utf8proc.h>
#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace e2e {

namespace {

// The range of cp picks a form of one to four bytes: the lead byte takes the top bits and each
// later byte six more. U+20AC falls in the three-byte range and becomes E2 82 AC. Surrogates and
// values past U+10FFFF are not rejected.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The default test comes first because libvterm flags a default colour beside its indexed or RGB
// value; tested later, a default would be reported as a concrete colour.
Color FromVTerm(const VTermColor& c, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) {
        return Color::Default();
    }
    if (VTERM_COLOR_IS_INDEXED(&c)) {
        return Color::Indexed(c.indexed.idx);
    }
    return Color::Rgb(c.rgb.red, c.rgb.green, c.rgb.blue);
}

VTermKey ToVTermKey(Key key) {
    switch (key) {
        case Key::Enter:
            return VTERM_KEY_ENTER;
        case Key::Tab:
            return VTERM_KEY_TAB;
        case Key::Backspace:
            return VTERM_KEY_BACKSPACE;
        case Key::Escape:
            return VTERM_KEY_ESCAPE;
        case Key::Up:
            return VTERM_KEY_UP;
        case Key::Down:
            return VTERM_KEY_DOWN;
        case Key::Left:
            return VTERM_KEY_LEFT;
        case Key::Right:
            return VTERM_KEY_RIGHT;
        case Key::Insert:
            return VTERM_KEY_INS;
        case Key::Delete:
            return VTERM_KEY_DEL;
        case Key::Home:
            return VTERM_KEY_HOME;
        case Key::End:
            return VTERM_KEY_END;
        case Key::PageUp:
            return VTERM_KEY_PAGEUP;
        case Key::PageDown:
            return VTERM_KEY_PAGEDOWN;
        default:
            break;
    }
    // Any key without a case above is taken for a function key, so the enumerators from F1 on must
    // be consecutive: F3 gives 2 + 1 = 3. A new key of another kind needs its own case, or it
    // would be sent as some function key.
    int n = static_cast<int>(key) - static_cast<int>(Key::F1) + 1;
    return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n));
}

// Translates bit by bit, since the harness's flags and libvterm's are separate sets. Bits other
// than these three are dropped.
VTermModifier ToVTermMod(unsigned mods) {
    unsigned m = VTERM_MOD_NONE;
    if (mods & Shift)
        m |= VTERM_MOD_SHIFT;
    if (mods & Alt)
        m |= VTERM_MOD_ALT;
    if (mods & Ctrl)
        m |= VTERM_MOD_CTRL;
    return static_cast<VTermModifier>(m);
}

}  // namespace

// Static functions because libvterm calls plain C function pointers; the user pointer registered
// in the constructor brings back the TerminalScreen.
struct VTermHooks {
    // Receives what the terminal would send to the program: encoded keys and libvterm's replies to
    // queries. The bytes gather in Outbox until TakeOutbox fetches them.
    static void Output(const char* bytes, size_t len, void* user) {
        static_cast<TerminalScreen*>(user)->Outbox.append(bytes, len);
    }
    static int TermProp(VTermProp prop, VTermValue* val, void* user) {
        auto* self = static_cast<TerminalScreen*>(user);
        switch (prop) {
            case VTERM_PROP_ALTSCREEN:
                self->AltScreen = val->boolean != 0;
                break;
            case VTERM_PROP_CURSORVISIBLE:
                self->CursorVisible = val->boolean != 0;
                break;
            case VTERM_PROP_TITLE:
                // A std::string must not be assigned a null pointer, so a missing title becomes an
                // empty one.
                self->WindowTitle = val->string ? val->string : "";
                break;
            default:
                break;
        }
        // Nonzero tells libvterm that the property was accepted; on zero it would not store the
        // new value, which matters for the switch to the alternate screen.
        return 1;
    }
    // Filled by position: the fourth member is settermprop, and a null entry means no callback.
    // libvterm keeps a pointer to this table, so it needs static lifetime.
    static constexpr VTermScreenCallbacks ScreenCallbacks = {nullptr, nullptr, nullptr, &TermProp,
                                                             nullptr, nullptr, nullptr, nullptr};
};

std::string Color::ToString() const {
    char buf[32];
    switch (Type) {
        case Kind::Default:
            return "default";
        case Kind::Indexed:
            std::snprintf(buf, sizeof buf, "index %d", Index);
            return buf;
        case Kind::Rgb:
            std::snprintf(buf, sizeof buf, "rgb(%d,%d,%d)", Red, Green, Blue);
            return buf;
    }
    return "?";
}

// The order matters: the callbacks are in place before the reset, so the initial property values
// it announces, such as cursor visibility, reach TermProp. Since libvterm keeps `this` as the user
// pointer, the object must stay at its address.
TerminalScreen::TerminalScreen(int rows, int cols) : RowCount(rows), ColCount(cols) {
    Vt = vterm_new(rows, cols);
    if (!Vt) {
        throw std::runtime_error("vterm_new failed");
    }
    vterm_set_utf8(Vt, 1);
    vterm_output_set_callback(Vt, &VTermHooks::Output, this);
    State = vterm_obtain_state(Vt);
    Screen = vterm_obtain_screen(Vt);
    vterm_screen_set_callbacks(Screen, &VTermHooks::ScreenCallbacks, this);
    // Without this libvterm refuses the switch to the alternate screen, and AltScreen would never
    // become true.
    vterm_screen_enable_altscreen(Screen, 1);
    vterm_screen_reset(Screen, 1);
}

// Frees the state and screen layers too; State and Screen belong to Vt and must not be freed
// separately.
TerminalScreen::~TerminalScreen() {
    vterm_free(Vt);
}

void TerminalScreen::Feed(std::string_view bytes) {
    if (Widths != nullptr || Joining) {
        FeedCounted(bytes);  // whole characters only, as they come
        return;
    }
    // libvterm 0.1 shows a character whose UTF-8 bytes come in two writes as two U+FFFD, and a
    // read from the pty may end inside one: its first bytes wait for the rest.
    std::string data = std::move(Partial);
    Partial.clear();
    data.append(bytes);
    std::size_t whole = data.size();
    // Looks back for the last byte that is not a continuation byte. Three steps suffice, as an
    // unfinished character has at most three bytes. Data ending in E2 82 stops at back = 2, where
    // the lead wants 3 bytes, so both stay in Partial; with AC present it stops at back = 3 and
    // everything is written.
    for (std::size_t back = 1; back <= 3 && back <= data.size(); ++back) {
        const auto byte = static_cast<unsigned char>(data[data.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length > back)
            whole = data.size() - back;
        break;
    }
    Partial = data.substr(whole);
    if (whole > 0) {
        vterm_input_write(Vt, data.data(), whole);
    }
}

// Feed looks at the table on each call, so a change affects later output only; cells already drawn
// keep their widths.
void TerminalScreen::CountWidthsAs(int (*widths)(char32_t)) {
    Widths = widths;
}

void TerminalScreen::JoinEmojiSequences() {
    Joining = true;
}

// With joining on, the last emoji, digit, # or * is held back until the next character shows
// whether it continues a sequence. This draws it now; a joiner or modifier that arrives afterwards
// no longer combines with it.
void TerminalScreen::Settle() {
    std::string out;
    PutHeld(out);
    if (!out.empty())
        vterm_input_write(Vt, out.data(), out.size());
}

// Starts at index 1 because only a follower makes a sequence: variation selector 16, a zero-width
// joiner, a skin tone, a second regional indicator or a tag character. A lone "5" gives false, "5"
// followed by U+FE0F and U+20E3 gives true.
bool TerminalScreen::JoinsAsOne(std::u32string_view cluster) {
    for (std::size_t i = 1; i < cluster.size(); ++i) {
        const char32_t ch = cluster[i];
        if (ch == 0xFE0F || ch == 0x200D || (ch >= 0x1F3FB && ch <= 0x1F3FF) ||
            (ch >= 0x1F1E6 && ch <= 0x1F1FF) || (ch >= 0xE0020 && ch <= 0xE007F))
            return true;
    }
    return false;
}

namespace {

// What may begin an emoji sequence: emoji, regional indicators, a keycap's digit, # or *.
bool MayStartSequence(char32_t ch) {
    if ((ch >= '0' && ch <= '9') || ch == '#' || ch == '*')
        return true;
    const int boundClass = utf8proc_get_property(static_cast<utf8proc_int32_t>(ch))->boundclass;
    return boundClass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC ||
           boundClass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR;
}

// The wide stand-ins: CJK Extension B, two cells in the emulator and in no text of the tests.
constexpr char32_t FirstStandIn = 0x20000;

}  // namespace

// Collects one grapheme cluster in Held while joining. U+1F44D is held, U+1F3FD extends it, and a
// following "a" breaks: the held pair goes out first, to keep the order, and then "a" is handled
// on its own. HeldState carries utf8proc's state from pair to pair, so that a third regional
// indicator starts a new flag, and must be zeroed for each new cluster.
void TerminalScreen::PutChar(char32_t ch, std::string& out) {
    if (Joining) {
        if (!Held.empty()) {
            if (!utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(Held.back()),
                                                  static_cast<utf8proc_int32_t>(ch), &HeldState)) {
                Held.push_back(ch);
                return;
            }
            PutHeld(out);
        }
        if (MayStartSequence(ch)) {
            Held.push_back(ch);
            HeldState = 0;
            return;
        }
    }
    PutCounted(ch, out);
}

void TerminalScreen::PutHeld(std::string& out) {
    if (Held.empty())
        return;
    if (JoinsAsOne(Held)) {
        // Each distinct sequence gets the next free code point, 0x20000 for the first and 0x20001
        // for the second, and a repeated one reuses its own. Sequences holds the way back, which
        // CellAt needs to return the real text.
        auto [at, added] = StandIns.try_emplace(Held, FirstStandIn + StandIns.size());
        if (added) {
            std::string text;
            for (char32_t ch : Held)
                AppendUtf8(text, ch);
            Sequences[at->second] = text;
        }
        AppendUtf8(out, at->second);
    } else {
        for (char32_t ch : Held)
            PutCounted(ch, out);
    }
    Held.clear();
}

// The emulator's widths cannot be changed, so a character on which the table disagrees is replaced
// by one of the wanted width, and CellAt then returns the replacement. With any wanted width other
// than 1 or 2 the character is dropped. ASCII passes unchanged whatever the table says.
void TerminalScreen::PutCounted(char32_t ch, std::string& out) {
    const int wanted = Widths != nullptr ? Widths(ch) : EmulatorWidth(ch);
    if (ch < 0x80 || wanted == EmulatorWidth(ch))
        AppendUtf8(out, ch);
    else if (wanted == 2)
        out += "\xEF\xBC\x9F";  // FULLWIDTH QUESTION MARK
    else if (wanted == 1)
        out += '?';
}

// Measures by drawing in a throwaway terminal: "x" leaves the cursor in column 1, so a wide
// character moves it to 3 and yields 2, while a combining mark leaves it at 1 and yields 0. The
// results are cached, as each measurement builds a whole terminal.
int TerminalScreen::EmulatorWidth(char32_t ch) {
    static std::map<char32_t, int> known;
    if (const auto at = known.find(ch); at != known.end())
        return at->second;
    VTerm* vt = vterm_new(2, 8);
    vterm_set_utf8(vt, 1);
    vterm_screen_reset(vterm_obtain_screen(vt), 1);
    std::string bytes = "x";  // a mark joins it and takes no cell
    AppendUtf8(bytes, ch);
    vterm_input_write(vt, bytes.data(), bytes.size());
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
    vterm_free(vt);
    return known[ch] = pos.col - 1;
}

// Splits the output into text, which goes through PutChar, and escape sequences, which are copied
// as they are so that their digits are neither held nor replaced. Output, Pending and Held outlive
// the call, so a sequence or character cut by the end of a read resumes with the next one.
void TerminalScreen::FeedCounted(std::string_view bytes) {
    std::string out;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        switch (Output) {
            case OutputState::Text:
                break;
            case OutputState::Escape:
                // ESC [ starts a control sequence, ESC ] P _ ^ X a string; any other final
                // byte ends the escape.
                out += byte;
                // Bytes below 0x30 are intermediates and keep the state: in ESC ( B the "(" stays
                // in Escape and "B" ends it.
                if (b == '[')
                    Output = OutputState::Sequence;
                else if (b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X')
                    Output = OutputState::String;
                else if (b >= 0x30)
                    Output = OutputState::Text;
                continue;
            case OutputState::Sequence:
                out += byte;
                // Parameters lie below 0x40, so in ESC [ 3 1 m only the "m" ends the sequence.
                if (b >= 0x40 && b <= 0x7E)
                    Output = OutputState::Text;
                continue;
            case OutputState::String:
                out += byte;
                if (b == 0x07)
                    Output = OutputState::Text;
                else if (b == 0x1B)
                    Output = OutputState::StringEscape;
                continue;
            case OutputState::StringEscape:
                out += byte;
                Output = b == '\\' ? OutputState::Text : OutputState::String;
                continue;
        }
        if (Pending.empty() && b >= 0x20 && b < 0x7F) {
            PutChar(b, out);
            continue;
        }
        if (Pending.empty() && b < 0x80) {
            // A control byte may move the cursor, so the held characters must be drawn before it
            // or they would land in the wrong place.
            PutHeld(out);
            if (b == 0x1B)
                Output = OutputState::Escape;
            out += byte;
            continue;
        }
        Pending += byte;
        const auto lead = static_cast<unsigned char>(Pending[0]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (Pending.size() < length)
            continue;
        // The shift leaves the payload bits of the lead byte: mask 0x1F for length 2, 0x0F for 3,
        // 0x07 for 4. E2 82 AC gives 2, then 0x82, then 0x20AC.
        char32_t ch = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i)
            ch = (ch << 6) | (static_cast<unsigned char>(Pending[i]) & 0x3F);
        if (length == 1) {
            PutHeld(out);
            out += Pending;  // a byte that starts no character
        } else {
            PutChar(ch, out);
        }
        Pending.clear();
    }
    if (!out.empty())
        vterm_input_write(Vt, out.data(), out.size());
}

// The counts must change together with libvterm's size, as CellAt checks its bounds against them
// and Row, Dump and Find loop over them.
void TerminalScreen::Resize(int rows, int cols) {
    RowCount = rows;
    ColCount = cols;
    vterm_set_size(Vt, rows, cols);
}

// A blank cell reads as a space, so rows keep their columns; the right half of a wide character
// has width 0 and adds no text. Throws std::out_of_range outside the current size.
Cell TerminalScreen::CellAt(int row, int col) const {
    Cell out;
    if (row < 0 || row >= RowCount || col < 0 || col >= ColCount) {
        throw std::out_of_range("cell outside the screen");
    }
    VTermScreenCell c{};
    vterm_screen_get_cell(Screen, VTermPos{row, col}, &c);
    // libvterm marks the right half of a wide character with 0xFFFFFFFF.
    if (c.chars[0] == 0xFFFFFFFFu) {
        out.Width = 0;
    } else if (c.chars[0] == 0) {
        out.Text = " ";
    } else if (const auto sequence = Sequences.find(c.chars[0]); sequence != Sequences.end()) {
        out.Text = sequence->second;
        out.Width = c.width;
    } else {
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
            AppendUtf8(out.Text, c.chars[i]);
        }
        out.Width = c.width;
    }
    out.Foreground = FromVTerm(c.fg, true);
    out.Background = FromVTerm(c.bg, false);
    out.Bold = c.attrs.bold;
    out.Underline = c.attrs.underline != 0;
    out.Blink = c.attrs.blink;
    out.Reverse = c.attrs.reverse;
    return out;
}

// Offsets in the result are not columns: a wide character fills two cells but appears once, and
// characters may take several bytes. Find gives columns.
std::string TerminalScreen::Row(int row) const {
    std::string out;
    for (int col = 0; col < ColCount; ++col) {
        out += CellAt(row, col).Text;
    }
    return out;
}

std::vector<std::string> TerminalScreen::AllRows() const {
    std::vector<std::string> rows;
    for (int r = 0; r < RowCount; ++r) {
        rows.push_back(Row(r));
    }
    return rows;
}

std::string TerminalScreen::Dump() const {
    std::string out;
    for (int r = 0; r < RowCount; ++r) {
        char num[16];
        std::snprintf(num, sizeof num, "%2d|", r);
        out += num;
        out += Row(r);
        out += "|\n";
    }
    return out;
}

// Compares cell by cell and returns a column, or -1. In a row starting "a", a wide character, "b",
// searching for "b" gives 3. The text must end at a cell's end, so a bare letter does not match a
// cell where it carries a combining mark. Matches do not run on into the next row.
int TerminalScreen::Find(int row, std::string_view utf8, int fromCol) const {
    std::vector<std::string> cells;
    for (int col = 0; col < ColCount; ++col) {
        cells.push_back(CellAt(row, col).Text);
    }
    for (int start = std::max(fromCol, 0); start < ColCount; ++start) {
        if (cells[start].empty()) {
            continue;  // the right half of a wide character starts nothing
        }
        std::string_view rest = utf8;
        for (int col = start; col < ColCount && !rest.empty(); ++col) {
            const std::string& t = cells[col];
            // The empty right half of a wide character matches trivially and consumes nothing, so
            // the text continues across it.
            if (rest.substr(0, t.size()) != t) {
                break;
            }
            rest.remove_prefix(t.size());
        }
        if (rest.empty()) {
            return start;
        }
    }
    return -1;
}

// The position is asked from libvterm at each call, while visibility comes from the flag that
// TermProp keeps.
CursorState TerminalScreen::Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(State, &pos);
    return CursorState{pos.row, pos.col, CursorVisible};
}

// Changes nothing on the screen: the encoded bytes reach Outbox through VTermHooks::Output, and
// the caller has to take them and send them. Up becomes ESC [ A or ESC O A depending on the mode
// set by the output fed so far.
void TerminalScreen::PressKey(Key key, unsigned mods) {
    vterm_keyboard_key(Vt, ToVTermKey(key), ToVTermMod(mods));
}

// Takes the same way through Outbox; Ctrl with "c" gives byte 0x03, and Alt puts ESC before the
// character.
void TerminalScreen::PressChar(char32_t ch, unsigned mods) {
    vterm_keyboard_unichar(Vt, ch, ToVTermMod(mods));
}

// The swap leaves Outbox empty, so each byte is handed out once.
std::string TerminalScreen::TakeOutbox() {
    std::string out;
    out.swap(Outbox);
    return out;
}

}  // namespace e2e
