// TTerminalRenderer: turns screen buffers into the bytes that bring a terminal from what it
// shows to the new screen. Pure: terminfo strings and glyph/pen tables in, bytes out. It keeps
// its own picture of the terminal (cells, cursor, pen, cursor visibility); whatever it is not
// sure of is marked unknown and written or set again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/column_count.h"
#include "framework/core/screen_buffer.h"
#include "framework/drivers/driver.h"
#include "framework/drivers/terminal/terminal_columns.h"

// Terminfo strings (padding removed; empty when the terminal lacks them) and flags.
struct TTerminalCaps {
    std::string Cup, Hpa, Vpa, Cr;
    std::string Cuf, Cuf1, Cub, Cub1, Cud, Cud1, Cuu, Cuu1;
    std::string Ich, Ich1, Dch, Dch1, Rep;
    std::string Clear, Sgr0, Sgr, Bold, Rev, Smul, Rmul, Smacs, Rmacs;
    std::string Setaf, Setab, Setf, Setb;
    std::string Civis, Cnorm, Cvvis;
    std::string ShapeUnderline, ShapeBlock;  // from Ss; both empty when the terminal has none
    bool AutoMargins = false;                // am
    bool EatNewline = false;                 // xenl: writing the last column does not wrap at once
};

// How a cell is drawn: colours as terminfo numbers (-1: none), flags, line-graphics set.
struct TPen {
    int Fg = -1;
    int Bg = -1;
    bool Bold = false;
    bool Reverse = false;
    bool Underline = false;
    bool Acs = false;
    friend bool operator==(const TPen&, const TPen&) = default;
};

// A code page 437 byte as the terminal's bytes, and whether they need the line-graphics set.
// Characters code page 437 lacks (only in UTF-8 texts, on UTF-8 terminals) are sent as UTF-8.
struct TGlyphBytes {
    std::string Bytes;
    bool Acs = false;
};

// Cells are addressed by their column and row in the screen buffer (ints, as TPoint has them),
// and so is the terminal's cursor: it is known only where the terminal's columns and the cells
// agree. The cells the screen gives a character are a TColumnCount, the columns a terminal may
// take for one it counts otherwise a TTerminalColumns; output is counted in bytes (size_t).
class TTerminalRenderer {
  public:
    TTerminalRenderer(TTerminalCaps caps, std::array<TGlyphBytes, 256> glyphs,
                      std::array<TPen, 256> pens);

    // The terminal's size; a change makes the next Render repaint everything.
    void SetSize(int width, int height);
    // Forget what the terminal shows (after a resume): the next Render repaints all.
    void Invalidate();
    // Appends to out the bytes that show screen with the cursor at cursor in shape.
    void Render(const TScreenBuffer& screen, TPoint cursor, TCursorShape shape, std::string& out);

  private:
    struct TState {
        int X = -1;  // -1: cursor position unknown; the width: waiting to wrap
        int Y = -1;
        bool PenKnown = false;
        TPen Pen;
    };
    // A cell the terminal shows; one not known holds a character no screen cell has, so that a
    // row shown compares with the screen's row as bytes.
    struct TCellShown {
        static constexpr char32_t UnknownChar = 0xFFFFFFFE;
        TScreenCell Cell{UnknownChar};
        bool Known() const { return Cell.Char != UnknownChar; }
    };
    using TRow = std::vector<TCellShown>;

    // After the cells: the cursor shown (wanted 1), shown as a block (2) or hidden (0), and
    // in shape when visible.
    void ShowCursor(int wanted, bool visible, TCursorShape shape, std::string& out);
    // The first column of row y that the terminal does not show as screen has it; width when
    // none.
    static int FirstChange(int y, const TScreenBuffer& screen, int width, const TRow& row);
    // What a row's changes came to from the cursor at its first change with a pen: the bytes,
    // the state after them and the row as the terminal then shows it (none yet: Row null).
    struct TRowBody {
        bool PenKnown = false;
        TPen Pen;
        std::string Bytes;
        TState End;
        TRow* Row = nullptr;
    };
    // Whether inserting or deleting characters may bring row y, first changed at first, up to
    // date more cheaply than writing its changes.
    bool ShiftsWorthTrying(int y, int first, const TScreenBuffer& screen, int width,
                           const TRow& row) const;
    // Whether bringing row y up to date writes count glyphs or more, a byte or more each: the
    // changed cells that are not like the cell before them.
    bool GlyphsToWrite(int y, const TScreenBuffer& screen, int width, const TRow& row,
                       std::size_t count) const;
    // Whether the row showed one cell over and over from first on (a blank line): shifting it
    // brings nothing but unknown cells to write in place of the same ones.
    bool ShowedOneCell(int first, const TRow& row) const;
    // Whether row y shows or is to show, from first on, a character whose width the terminal
    // may count otherwise: the terminal's cells there may not be the row's, and shifting them
    // would move what it made of them.
    bool ShowsDoubtfulCells(int y, int first, const TScreenBuffer& screen, const TRow& row) const;
    // Brings row y, as the terminal shows it (shown), up to date; row learns what it then shows.
    // True when the bytes and the row of body were taken as they were (row left untouched).
    bool RenderRow(int y, int first, bool shifts, const TScreenBuffer& screen, int width,
                   const TRow& shown, TRow& row, TState& state, std::string& out,
                   TRowBody* body) const;
    // Stops once out holds enough bytes or more.
    void DiffRow(int y, const TScreenBuffer& screen, int width, TRow& row, TState& state,
                 std::string& out, std::size_t enough = std::string::npos) const;
    // From a change at x, with the cursor there: writes what WriteCells and DiffRow's bridging
    // would for the changes that follow, as long as they are plain cells and what lies between
    // them is bridged byte for byte, in one pass. Returns where the cursor then is; x when the
    // cell at x is not plain.
    int PlainStretch(int y, int x, int last, const TScreenBuffer& screen, int width, TRow& row,
                     TState& state, std::string& out) const;
    // Writes cells from..to-1 (a run of one character may go on up to last); row, when given,
    // learns what the terminal now shows.
    void WriteCells(int y, int from, int to, int last, const TScreenBuffer& screen, TRow* row,
                    TState& state, std::string& out, std::size_t enough = std::string::npos) const;
    // The cell of row y whose writing would scroll the screen (the last one of the last row on
    // a terminal that wraps at once); -1 when there is none.
    int ScrollingCell(int y) const;
    // Whether cell x of a row (cells, covered of them on the screen) is written as its byte in
    // a plain run; the cell after it counts as a repeat only up to repeatsTo.
    bool WrittenAsByte(const TScreenCell* cells, int x, int repeatsTo, int covered,
                       int scrolls) const;
    // Where the cursor is after cells were written up to the right margin.
    void AfterLastColumn(TState& state) const;
    // Where the run of cells from x on (short of to) ends that are printable ASCII of one cell
    // showing alike in pen, each written as its byte: x when there is none.
    int PlainRun(int y, int x, int to, int last, const TScreenBuffer& screen,
                 const TPen& pen) const;
    // Pens compared as numbers; a blank's key leaves out what a blank does not show (its
    // foreground and brightness), NoBlankKey where it shows them (reversed, underlined).
    static constexpr std::uint64_t NoBlankKey = ~std::uint64_t{0};
    static std::uint64_t KeyOf(const TPen& pen);
    static std::uint64_t BlankKeyOf(const TPen& pen);
    // Whether cell looks the same written in the pen (key, blankKey) as in its own: its own
    // pen, or a blank on the same background.
    bool ShowsAlike(const TScreenCell& cell, std::uint64_t key, std::uint64_t blankKey) const {
        return PenKeys[cell.Attr] == key ||
               ((cell.Char | cell.Marks[0]) == U' ' && blankKey != NoBlankKey &&
                BlankKeys[cell.Attr] == blankKey);
    }
    bool ShowsAlike(const TScreenCell& cell, const TPen& pen) const {
        return ShowsAlike(cell, KeyOf(pen), BlankKeyOf(pen));
    }
    // The pen to write cell in: the terminal's when the cell shows alike in it, else its own.
    TPen PenFor(const TScreenCell& cell, const TState& state) const;
    void MoveTo(int x, int y, TState& state, std::string& out) const;
    // The terminal's bytes for a cell: code page 437 glyphs from the table, the rest as UTF-8
    // (put together in own).
    const TGlyphBytes& GlyphOf(const TScreenCell& cell, TGlyphBytes& own) const;
    // Whether the cell at x starts a wide character whose right half follows; its cells.
    bool IsWide(const TScreenBuffer& screen, int x, int y) const;
    TColumnCount CellsOf(const TScreenBuffer& screen, int x, int y) const;
    // The cells a cell's character takes where it has room: an emoji sequence as its screen
    // cluster says, any other character as wide as it is.
    static TColumnCount OwnCells(const TScreenCell& cell);
    // How far a cell whose width a terminal may count otherwise may reach on the terminal, in
    // its columns from the cell's own on; none for a cell every terminal counts alike.
    static std::optional<TTerminalColumns> ColumnsReached(const TScreenCell& cell);
    // The columns the terminal has from cell x up to its right margin.
    TTerminalColumns ColumnsLeft(int x) const { return TTerminalColumns(Width - x); }
    // The cells after each changed cell of row y that may reach past its own are marked
    // unknown in row: writing it may cover them.
    void ForgetReached(int y, int first, const TScreenBuffer& screen, int width, TRow& row) const;
    // One way of moving the cursor, by its size: Head (when given), then Piece Count times or,
    // Filled, the capability Piece with Count filled in.
    struct TMove {
        static constexpr std::size_t Impossible = 1000;  // no way: longer than any move
        std::size_t Size = Impossible;
        const std::string* Head = nullptr;
        const std::string* Piece = nullptr;
        int Count = 0;
        bool Filled = false;
        // Keeps the way offered when it is shorter: among ways of one size the first wins.
        void Offer(std::size_t size, const std::string* head, const std::string& piece, int count,
                   bool filled = false);
    };
    TMove HorizontalMove(int from, int to) const;
    TMove VerticalMove(int from, int to) const;
    void AppendMove(const TMove& move, std::string& out) const;
    // The size of HorizontalMove (horizontal) or VerticalMove.
    std::size_t MoveSize(bool horizontal, int from, int to) const;
    void SetPen(const TPen& pen, TState& state, std::string& out) const;
    // What follows a character to repeat it count times in all (empty: no REP); valid until the
    // next call.
    const std::string& RepSuffix(int count) const;
    // A capability with its parameters filled in. The bytes of one that uses static variables
    // are valid until the next call.
    const std::string& Param(const std::string& cap, int a) const;
    const std::string& Param(const std::string& cap, int a, int b) const;
    // The size of Param and Param appended to out; for the capabilities that only print their
    // parameters in decimal (the cursor moves) worked out without terminfo or the cache.
    std::size_t ParamLength(const std::string& cap, int a) const;
    std::size_t ParamLength(const std::string& cap, int a, int b) const;
    void AppendParam(const std::string& cap, int a, std::string& out) const;
    void AppendParam(const std::string& cap, int a, int b, std::string& out) const;

    // What a capability that prints its parameters in decimal is made of: its other bytes, how
    // often it prints each parameter and what it adds to them first.
    struct TDecimalCap {
        // Bytes followed by parameter Param (0 or 1; -1: none).
        struct TPiece {
            std::string Text;
            int Param = -1;
        };
        bool Valid = false;
        std::vector<TPiece> Pieces;
        std::size_t Fixed = 0;
        std::size_t Uses[2] = {0, 0};
        int Step = 0;
        std::size_t Length(int a, int b) const;
        void Append(int a, int b, std::string& out) const;
    };
    static TDecimalCap DecimalCapOf(const std::string& cap);
    // The shape of cap when it is one of DecimalFields and prints only decimal; null otherwise.
    const TDecimalCap* DecimalOf(const std::string& cap) const;
    static constexpr std::array<std::string TTerminalCaps::*, 7> DecimalFields = {
        &TTerminalCaps::Cuf, &TTerminalCaps::Cub, &TTerminalCaps::Hpa, &TTerminalCaps::Cup,
        &TTerminalCaps::Vpa, &TTerminalCaps::Cud, &TTerminalCaps::Cuu};
    std::array<TDecimalCap, DecimalFields.size()> Decimals{};

    // tiparm parses the capability on every call, and a frame asks for the same few moves and
    // colours many times over: what it gave is kept, by capability and parameters. A copy of the
    // renderer starts empty, for the keys name the capabilities by their address.
    class TParamCache {
      public:
        TParamCache() = default;
        TParamCache(const TParamCache&) {}
        TParamCache& operator=(const TParamCache&) {
            Entries.clear();
            return *this;
        }
        const std::string* Find(const std::string& cap, int a, int b) const;
        const std::string& Keep(const std::string& cap, int a, int b, std::string bytes);

      private:
        struct TKey {
            const std::string* Cap;
            int A;
            int B;
            friend bool operator==(const TKey&, const TKey&) = default;
        };
        struct THash {
            std::size_t operator()(const TKey& k) const;
        };
        std::unordered_map<TKey, std::string, THash> Entries;
    };

    TTerminalCaps Caps;
    std::array<TGlyphBytes, 256> Glyphs;
    std::array<TPen, 256> Pens;
    // The byte of each printable ASCII character whose glyph is one byte outside the
    // line-graphics set; 0 for the others.
    std::array<char, 128> PlainBytes{};
    // Each attribute's pen (outside the line-graphics set) as KeyOf and BlankKeyOf give it.
    std::array<std::uint64_t, 256> PenKeys{};
    std::array<std::uint64_t, 256> BlankKeys{};
    // SGR as ECMA-48 has it: bold and reverse end with NormalIntensity and NoReverse.
    bool EcmaSgr = false;
    static constexpr const char* NormalIntensity = "\x1b[22m";
    static constexpr const char* NoReverse = "\x1b[27m";
    // A bound no move to the right goes below.
    std::size_t MinForwardMove = 1;
    int Width = 0;
    int Height = 0;
    bool RepaintAll = true;
    std::vector<TRow> Shown;
    TState Terminal;
    int Visibility = -1;  // -1 unknown, 0 hidden, 1 normal, 2 very visible
    bool ShapeKnown = false;
    TCursorShape ShownShape = TCursorShape::Hidden;
    // Where a way keeps the picture of a row: not changed, in its own rows, or in the row its
    // body was taken with.
    enum class TRowSource : std::uint8_t { Unchanged, Own, Body };
    // One way of bringing the terminal up to date: the rows it changed as the terminal then
    // shows them, and its bytes.
    struct TWay {
        std::vector<TRow> Rows;
        std::vector<TRowSource> Changed;
        std::string Bytes;
    };
    TWay Down;
    TWay Up;
    TWay Grouped;
    mutable std::vector<TPen> GroupPens;
    mutable std::vector<TPoint> GroupChanges;
    // Whether the frame changes a few cells only (and some): a pen at a time may be shorter.
    bool FewChangedCells(const TScreenBuffer& screen, int width, int height) const;
    // The changed cells written a pen at a time (each row top down within a pen), the cursor
    // then placed (when cursor.X is not negative): rows whose changes differ in colour row by
    // row set each pen once. False when there are fewer than two pens, or once the bytes reach
    // enough.
    bool ByPen(const TScreenBuffer& screen, int width, int height, TPoint cursor, TState& state,
               TWay& way, std::size_t enough) const;
    std::vector<TRowBody> Bodies;
    // Where RenderRow puts together the shifts it tries and the best of them.
    struct TTrials {
        TRow Row, BestRow;
        std::string Bytes, BestBytes;
    };
    mutable TTrials Trials;
    std::vector<int> Firsts;
    std::vector<bool> Shifts;
    mutable TParamCache Params;
    // Sizes of the moves asked for, by where from and where to (plus one; 0: not yet known),
    // for screens up to MaxKeptMoves columns and rows.
    static constexpr int MaxKeptMoves = 256;
    mutable std::vector<std::uint16_t> HorizontalSizes;
    mutable std::vector<std::uint16_t> VerticalSizes;
    mutable std::string Uncached;
    mutable std::vector<std::optional<std::string>> RepSuffixes;
};
