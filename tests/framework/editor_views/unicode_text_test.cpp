// Texts in both encodings on a Unicode screen: a table of texts through load, cursor moves,
// Delete, typing and saving; a table of files (UTF-8 with bytes that are no UTF-8, single-byte
// ones) through typing, pasting, replacing and saving; characters code page 437 lacks refused
// whole (typed, pasted, copied between windows); wide characters cut by the window edge; the
// encoding label.
#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "framework/core/text_mode.h"
#include "framework/core/utf8.h"
#include "framework/editor/edit_window.h"
#include "framework/editor/encoding_indicator.h"
#include "framework/editor/file_editor.h"
#include "framework/editor/files/file_io.h"
#include "framework/editor/indicator.h"
#include "framework/host/fake_host.h"
#include "tests/framework/iconv_oracle.h"

namespace {

class UnicodeTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TView::SetCommands(TCommandSet());
        SetUnicodeScreen(true);
        TEditor::NewTextEncoding = TTextEncoding::Utf8;
        Root = std::make_unique<TTestRoot>(TRect(0, 0, 80, 25));
        Host.AddDirectory("/texte");
    }

    static std::string File(const std::string& name) { return "/texte/" + name; }
    // Takes a full path, as File returns it. A missing file reads as an empty string.
    std::string Read(const std::string& path) const { return Host.FileBytes(path).value_or(""); }
    // Overwrites a file of the same name. Root owns the window; the pointer returned is for
    // looking and for sending events.
    TEditWindow* Open(const std::string& name, std::string_view bytes, int width = 60) {
        Host.WriteFile(File(name), bytes);
        return Root->Insert(
            std::make_unique<TEditWindow>(TRect(0, 0, width, 20), File(name), wnNoNumber));
    }
    // Sends one event per code point. Decode reports in length how many bytes it used, so "ä€"
    // becomes two events, from bytes 0 and 2.
    static void Type(TView& view, std::string_view utf8Text) {
        for (std::size_t i = 0; i < utf8Text.size();) {
            std::size_t length = 1;
            TEvent e = TEvent::Typed(utf8::Decode(utf8Text, i, length));
            view.HandleEvent(e);
            i += length;
        }
    }
    // The whole text travels in one event, so it can be refused as a whole; utf8 tells how its
    // bytes are to be read.
    static void Paste(TView& view, std::string_view text, bool utf8) {
        TEvent e = TEvent::Pasted(text, utf8);
        view.HandleEvent(e);
    }

    // Members are destroyed in reverse order: Root with its windows goes first, while the dialog
    // script and the host are still there.
    TFakeHost Host;
    TScopedHost Installed{Host};
    ScriptedDialog Dialog;
    std::unique_ptr<TTestRoot> Root;
};

TEST_F(UnicodeTextTest, TextsAreLoadedSteppedEditedAndSavedByCharacter) {
    struct TCase {
        const char* Name;
        std::string Bytes;
        TTextEncoding Encoding;
        int Rights;          // Right presses from the start
        int Column;          // the cursor's column then
        int NextColumn;      // after one more Right
        std::string Delete;  // the file after Delete there
        std::string Typed;   // and after typing "ä"
    };
    const auto U = TTextEncoding::Utf8;
    const auto C = TTextEncoding::Cp437;
    const TCase cases[] = {
        {"ascii", "abc\n", U, 1, 1, 2, "ac\n", "aäc\n"},
        {"umlauts", "Küche\n", U, 1, 1, 2, "Kche\n", "Käche\n"},
        {"sharp s", "Straße\n", U, 4, 4, 5, "Strae\n", "Straäe\n"},
        {"euro", "5 €!\n", U, 2, 2, 3, "5 !\n", "5 ä!\n"},
        {"cjk", "中文字\n", U, 1, 2, 4, "中字\n", "中ä字\n"},
        {"combining mark", "ae\xcc\x81x\n", U, 1, 1, 2, "ax\n", "aäx\n"},
        {"emoji",
         "a\xf0\x9f\x98\x80"
         "b\n",
         U, 1, 1, 3, "ab\n", "aäb\n"},
        {"byte order mark",
         "\xef\xbb\xbf"
         "ab\n",
         U, 0, 0, 1,
         "\xef\xbb\xbf"
         "b\n",
         "\xef\xbb\xbf"
         "äb\n"},
        {"crlf", "ü\r\nx", U, 1, 1, 0, "üx", "üäx"},
        // One stray byte in UTF-8: a character of its own, kept as it is.
        {"almost utf-8",
         "Gr\xc3\xbc\x81"
         "e\n",
         U, 2, 2, 3,
         "Gr\x81"
         "e\n",
         "Gr\xc3\xa4\x81"
         "e\n"},
        {"stray byte stepped over",
         "Gr\xc3\xbc\x81"
         "e\n",
         U, 3, 3, 4,
         "Gr\xc3\xbc"
         "e\n",
         "Gr\xc3\xbc\xc3\xa4"
         "e\n"},
        // Not UTF-8 at all: code page 437, every byte a character.
        {"code page 437", "K\x94ln\n", C, 1, 1, 2, "Kln\n", "K\x84ln\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string name = std::string(c.Name) + ".txt";
        TEditWindow* window = Open(name, c.Bytes);
        TFileEditor& editor = *window->Editor;
        EXPECT_EQ(editor.Encoding(), c.Encoding);
        for (int i = 0; i < c.Rights; ++i)
            PressKey(editor, kbRight);
        EXPECT_EQ(editor.CurPos.X, c.Column);
        const TTextBuffer::Pos at = editor.CurPtr;
        PressKey(editor, kbRight);
        EXPECT_EQ(editor.CurPos.X, c.NextColumn);
        editor.SetCurPtr(at, smNone);
        PressKey(editor, kbDel);
        EXPECT_EQ(editor.Text().Text(), c.Delete);
        Type(editor, "ä");
        SendCommand(editor, cmSave);
        EXPECT_EQ(Read(File(name)), c.Typed);
        EXPECT_EQ(Read(File(std::string(c.Name) + ".BAK")), c.Bytes);
        // Backspace at the start never takes the byte order mark; the start is after it.
        PressKey(editor, kbCtrlPgUp);
        PressKey(editor, kbBack);
        EXPECT_EQ(editor.Text().Text(), c.Typed);
        window->Close();
    }
}

// The grapheme clusters of utf8proc's rules are one character for the cursor, Delete and
// Backspace; characters that show nothing stand on their own (a stand-in of one cell), but
// inside an emoji sequence. A sequence that asks for emoji presentation is two columns wide.
TEST_F(UnicodeTextTest, ClustersAreOneCharacterForCursorDeleteAndBackspace) {
    struct TCase {
        const char* Name;
        std::string Char;   // the character after "a"
        std::string After;  // what follows it
        int Width;
    };
    const TCase cases[] = {
        {"family of three", "\U0001F468\u200D\U0001F469\u200D\U0001F467", "b", 2},
        {"heart with emoji selector", "\u2764\uFE0F", "b", 2},
        {"flag", "\U0001F1E9\U0001F1EA", "b", 2},
        {"first of two flags", "\U0001F1E9\U0001F1EA", "\U0001F1EB\U0001F1F7b", 2},
        {"keycap", "1\uFE0F\u20E3", "b", 2},
        {"keycap without emoji selector", "1\u20E3", "b", 1},
        {"skin tone", "\U0001F44D\U0001F3FD", "b", 2},
        {"tag sequence", "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F",
         "b", 2},
        {"hangul jamo", "\u1112\u1161\u11AB", "b", 2},
        {"spacing mark", "\u0915\u093F", "b", 1},
        {"zero-width space", "\u200B", "b", 1},
        {"stray joiner", "\u200D", "b", 1},
        {"selector after a letter", "\uFE0F", "b", 1},
        {"byte order mark inside", "\uFEFF", "b", 1},
        {"soft hyphen", "\u00AD", "b", 1},
        {"number sign before a digit", "\u0600", "1", 1},
        {"skin tone after a letter", "\U0001F3FD", "b", 2},
        {"noncharacter", "\uFFFF", "b", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string text = "a" + c.Char + c.After + "\n";
        TEditWindow* window = Open("cluster.txt", text);
        TFileEditor& editor = *window->Editor;
        PressKey(editor, kbRight);
        PressKey(editor, kbRight);
        EXPECT_EQ(editor.CurPos.X, 1 + c.Width);
        EXPECT_EQ(editor.CurPtr, 1_at + BytesIn(c.Char));
        PressKey(editor, kbLeft);
        EXPECT_EQ(editor.CurPtr, 1_at);
        PressKey(editor, kbDel);
        EXPECT_EQ(editor.Text().Text(), "a" + c.After + "\n");
        SendCommand(editor, cmUndo);
        EXPECT_EQ(editor.Text().Text(), text);
        editor.SetCurPtr(1_at + BytesIn(c.Char), smNone);
        PressKey(editor, kbBack);
        EXPECT_EQ(editor.Text().Text(), "a" + c.After + "\n");
        window->Close();
    }
}

TEST_F(UnicodeTextTest, NewAndEmptyTextsTakeTheLocalesEncoding) {
    // Built without Open, which would create the file first.
    TEditWindow* fresh = Root->Insert(
        std::make_unique<TEditWindow>(TRect(0, 0, 60, 20), File("neu.txt"), wnNoNumber));
    EXPECT_EQ(fresh->Editor->Encoding(), TTextEncoding::Utf8);
    Type(*fresh->Editor, "€");
    SendCommand(*fresh->Editor, cmSave);
    EXPECT_EQ(Read(File("neu.txt")), "€");
    EXPECT_EQ(Open("leer.txt", "")->Editor->Encoding(), TTextEncoding::Utf8);
    // The file has no bytes to judge by, so this setting decides.
    TEditor::NewTextEncoding = TTextEncoding::Cp437;
    EXPECT_EQ(Open("leer2.txt", "")->Editor->Encoding(), TTextEncoding::Cp437);
    // Without a Unicode screen every text is code page 437, as ever.
    SetUnicodeScreen(false);
    EXPECT_EQ(Open("utf.txt", "Köln")->Editor->Encoding(), TTextEncoding::Cp437);
}

TEST_F(UnicodeTextTest, CharactersCodePage437LacksAreRefusedWhole) {
    TEditWindow* window = Open("dos.txt", "K\x94ln\r\n");
    TFileEditor& editor = *window->Editor;
    ASSERT_EQ(editor.Encoding(), TTextEncoding::Cp437);
    // Two separate events: ä goes in as byte 84 before € is refused.
    Type(editor, "ä€");
    // Refused for the € alone; x and y, which have a byte, stay out too.
    Paste(editor, "x€y", true);
    Paste(editor, "中", true);
    EXPECT_EQ(editor.Text().Text(), "\x84K\x94ln\r\n");
    EXPECT_EQ(Dialog.Codes(),
              (std::vector<int>{edNoCodePageChar, edNoCodePageChar, edNoCodePageChar}));
    // What code page 437 has is converted, line ends to the text's.
    Paste(editor, "ß\nü", true);
    // The refused pastes left the cursor behind the ä, so the new text lands between 84 and K. Its
    // \n becomes \r\n as in the rest of the text.
    EXPECT_EQ(editor.Text().Text(), "\x84\xe1\r\n\x81K\x94ln\r\n");
}

TEST_F(UnicodeTextTest, PastesIntoUtf8TextsAreByteExact) {
    TEditWindow* window = Open("utf.txt", "");
    Paste(*window->Editor, "€ 中 \xf0\x9f\x98\x80 e\xcc\x81\n", true);
    Paste(*window->Editor, "\x84", false);  // a code page 437 paste (a Latin-1 terminal)
    // The empty file has no line end to follow, so the expected one comes from LineEndFor. The e
    // and its combining mark stay two characters.
    EXPECT_EQ(window->Editor->Text().Text(),
              "€ 中 \xf0\x9f\x98\x80 e\xcc\x81" + std::string(LineEndFor(false)) + "ä");
    EXPECT_TRUE(Dialog.Calls.empty());
}

TEST_F(UnicodeTextTest, TheClipboardConvertsBetweenWindows) {
    TEditWindow* clip =
        Root->Insert(std::make_unique<TEditWindow>(TRect(0, 0, 60, 20), "", wnNoNumber));
    Clipboard = clip->Editor;
    Clipboard->CanUndo = false;
    TEditWindow* utf = Open("utf.txt", "Köln 中\n");
    TEditWindow* dos = Open("dos.txt", "M\x81nchen\n");
    auto copyAll = [](TFileEditor& from) {
        from.SetSelect(from.TextStart(), from.Text().End(), false);
        SendCommand(from, cmCopy);
    };
    copyAll(*dos->Editor);
    dos->Editor->SetCurPtr(0_at, smNone);
    SendCommand(*utf->Editor, cmPaste);
    EXPECT_EQ(utf->Editor->Text().Text(), "München\nKöln 中\n");
    // The CJK character has no code page 437 byte: nothing of the selection goes in.
    utf->Editor->SetSelect(0_at, utf->Editor->Text().End(), false);
    SendCommand(*utf->Editor, cmCopy);
    dos->Editor->SetCurPtr(0_at, smNone);
    SendCommand(*dos->Editor, cmPaste);
    EXPECT_EQ(dos->Editor->Text().Text(), "M\x81nchen\n");
    EXPECT_EQ(Dialog.Codes(), std::vector<int>{edNoCodePageChar});
    // Without it the copy converts.
    utf->Editor->SetSelect(9_at, 15_at, false);  // "Köln "
    SendCommand(*utf->Editor, cmCopy);
    SendCommand(*dos->Editor, cmPaste);
    EXPECT_EQ(dos->Editor->Text().Text(), "K\x94ln M\x81nchen\n");
}

TEST_F(UnicodeTextTest, WideCharactersAtTheEdgesShowAPlaceholder) {
    // 26 cells of text inside: "a" and the wide characters from column 1 on, so one straddles
    // the right edge; scrolled by one column, the first one straddles the left edge.
    TEditWindow* window = Open("wide.txt", "a中中中中中中中中中中中中中中中中中中\n", 28);
    TFileEditor& editor = *window->Editor;
    // The columns below hold for this width only.
    ASSERT_EQ(editor.Size.X, 26);
    TScreenBuffer screen = Root->Paint();
    EXPECT_EQ(screen.RowUtf8(1).substr(0, std::string("║a中").size()), "║a中");
    // Wide characters start at odd columns. The one at 23 fills 23 and 24; the next would need 25
    // and 26, but 25 is the last column. The frame adds 1 to each.
    EXPECT_EQ(screen.At(1 + 25, 1).Char, TDrawBuffer::CutGlyph) << "cut at the right edge";
    EXPECT_EQ(screen.At(1 + 24, 1).Char, TScreenCell::WideTail);
    editor.ScrollTo(2, 0);
    screen = Root->Paint();
    // Text column 2 is now the first cell. It is the second half of the 中 at 1 and 2; the next one
    // starts at column 3 and so at screen column 2.
    EXPECT_EQ(screen.At(1, 1).Char, TDrawBuffer::CutGlyph) << "cut at the left edge";
    EXPECT_EQ(screen.At(2, 1).Char, U'中');
}

// A tab reaches the next stop with one blank per cell, whatever its width (two included), in
// both encodings, beside plain and wide characters and after the window's first column.
TEST_F(UnicodeTextTest, TabsOfEveryWidthAreBlanks) {
    struct TLead {
        std::string Text;
        int Cells;
    };
    for (const TLead& lead : {TLead{"", 0}, TLead{"中", 2}, TLead{"é", 1}}) {
        for (int k = 0; k < 9; ++k) {
            const std::string before = lead.Text + std::string(static_cast<std::size_t>(k), 'x');
            const int blanks = 8 - (lead.Cells + k) % 8;
            const std::string shown =
                before + std::string(static_cast<std::size_t>(blanks), ' ') + "|";
            SCOPED_TRACE(before);
            TEditWindow* window = Open("tabs.txt", before + "\t|\n");
            EXPECT_EQ(Root->Paint().RowUtf8(1).substr(0, shown.size() + 3), "║" + shown);
            window->Editor->ScrollTo(1, 0);
            const TScreenBuffer scrolled = Root->Paint();
            window->Close();
            if (lead.Cells == 0) {  // else the first character is cut
                EXPECT_EQ(scrolled.RowUtf8(1).substr(0, shown.size() + 2), "║" + shown.substr(1));
            }
        }
    }
    TEditWindow* dos = Open("dos.txt", "\x84\x94\x81tcp\t|\n");
    EXPECT_EQ(dos->Editor->Encoding(), TTextEncoding::Cp437);
    EXPECT_EQ(Root->Paint().RowUtf8(1).substr(0, 15), "║äöütcp  |");
}

TEST_F(UnicodeTextTest, TheWindowShowsEncodingAndLineEnds) {
    struct TCase {
        std::string Bytes;
        std::string Label;
    };
    const TCase cases[] = {
        {"Köln\n", " UTF-8 LF "},
        {"Köln\r\n", " UTF-8 CR LF "},
        {"K\x94ln\r\n", " CP437 CR LF "},
        {"K\x94ln\n", " CP437 LF "},
        {"G\xfcltig: Gr\xc3\xb6\xc3\x9f"
         "e\n",
         " UTF-8* LF "},
    };
    for (const TCase& c : cases) {
        TEditWindow* window = Open("label.txt", c.Bytes);
        window->SetState(sfActive, true);
        ASSERT_NE(window->EncodingIndicator, nullptr);
        const std::string bottom = Root->Paint().RowText(19);
        EXPECT_EQ(bottom.substr(58 - c.Label.size(), c.Label.size()), c.Label) << bottom;
        window->Close();
    }
    SetUnicodeScreen(false);
    EXPECT_EQ(Open("plain.txt", "x")->EncodingIndicator, nullptr) << "nothing new without Unicode";
}

// Files as they come, through typing, pasting and replacing around what they hold and a save:
// the bytes that were there stay byte for byte, the new ones are in the text's encoding.
TEST_F(UnicodeTextTest, FilesKeepTheirBytesThroughTypingPastingAndReplacing) {
    struct TCase {
        const char* Name;
        std::string Bytes;
        std::string Label;
        std::string Saved;  // after "ä" typed and "ö" pasted at the end, every x replaced by é
    };
    const TCase cases[] = {
        {"valid", "gültig x\n", " UTF-8 LF ", "gültig é\näö"},
        {"bad byte at the start", "\xffgültig x\n", " UTF-8* LF ", "\xffgültig é\näö"},
        {"bad byte in the middle",
         "gü\xfc"
         "ltig x\n",
         " UTF-8* LF ",
         "gü\xfc"
         "ltig é\näö"},
        {"cut at the end", "gültig, Größe x\n\xe2\x82", " UTF-8* LF ",
         "gültig, Größe é\n\xe2\x82"
         "äö"},
        {"many bad bytes", "\x80ü\x81ö\x82ä x\n", " UTF-8* LF ", "\x80ü\x81ö\x82ä é\näö"},
        {"code page 437", "K\x94ln x\n", " CP437 LF ", "K\x94ln \x82\n\x84\x94"},
        {"ISO 8859-1", "K\xf6ln x\n", " CP437 LF ", "K\xf6ln \x82\n\x84\x94"},
        {"Windows-1252", "\x84K\xf6ln\x93 x\n", " CP437 LF ", "\x84K\xf6ln\x93 \x82\n\x84\x94"},
        {"byte order mark", "\xef\xbb\xbfgültig x\n", " UTF-8 LF ", "\xef\xbb\xbfgültig é\näö"},
        {"CR LF", "gültig x\r\n\xff\r\n", " UTF-8* CR LF ", "gültig é\r\n\xff\r\näö"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string name = std::string("edit-") + c.Name + ".txt";
        TEditWindow* window = Open(name, c.Bytes);
        window->SetState(sfActive, true);
        const std::string bottom = Root->Paint().RowText(19);
        EXPECT_EQ(bottom.substr(58 - c.Label.size(), c.Label.size()), c.Label) << bottom;
        TFileEditor& editor = *window->Editor;
        PressKey(editor, kbCtrlPgDn);
        Type(editor, "ä");
        Paste(editor, "ö", true);
        PressKey(editor, kbCtrlPgUp);
        Dialog.Answer = [](int dialog) { return dialog == edReplace ? cmOK : cmCancel; };
        Dialog.Replace = {"x", "é", efReplaceAll};
        SendCommand(editor, cmReplace);
        SendCommand(editor, cmSave);
        EXPECT_EQ(Read(File(name)), c.Saved);
        window->Close();
    }
}

TEST_F(UnicodeTextTest, AByteThatIsNoUtf8IsOneMarkedCell) {
    Open("bad.txt",
         "ä\xff"
         "b\xe2\x82"
         "cöü\n");
    const TScreenBuffer screen = Root->Paint();
    const char32_t expected[] = {
        U'ä', InvalidByteGlyph, U'b', InvalidByteGlyph, InvalidByteGlyph, U'c', U'ö'};
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(screen.At(1 + x, 1).Char, expected[x]) << x;
}

// Reading a file's bytes in another encoding and converting the text, against iconv: the bytes
// stay as they were until a conversion, which writes what iconv writes and one undo takes back.
TEST_F(UnicodeTextTest, ReadingAnewAndConvertingAgreeWithIconv) {
    struct TCase {
        TTextEncoding Encoding;
        const char* IconvName;
        std::string Text;  // UTF-8; the file holds it in the encoding
    };
    const TCase cases[] = {
        {TTextEncoding::Latin1, "ISO-8859-1", "Größe: 5 ½ µ¿\r\nÄnderung\r\n"},
        {TTextEncoding::Latin9, "ISO-8859-15", "Œuvre für 5 €\n"},
        {TTextEncoding::Cp1252, "CP1252", "„Größe“ – 5 € …\n"},
        {TTextEncoding::Cp437, "IBM437", "Größe ─┤ ░ α≤π\n"},
    };
    TEncodingChoice asked;
    Dialog.Answer = [&](int dialog) { return dialog == edEncoding ? cmOK : cmCancel; };
    EditorDialog = [&](int dialog, void* info) {
        if (dialog == edEncoding)
            std::swap(RequestOf<edEncoding>(info), asked);
        return Dialog.Answer(dialog);
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.IconvName);
        if (!IconvKnows(c.IconvName))
            GTEST_SKIP() << "iconv has no " << c.IconvName;
        const std::optional<std::string> bytes = Iconv("UTF-8", c.IconvName, c.Text);
        ASSERT_TRUE(bytes);
        TEditWindow* window = Open("enc.txt", *bytes);
        TFileEditor& editor = *window->Editor;
        EXPECT_EQ(editor.Encoding(), TTextEncoding::Cp437) << "no UTF-8: code page 437 at first";
        // Ctrl-F2, the bytes read anew: nothing changes, the screen shows the characters.
        asked = {TTextEncoding::Utf8, false, c.Encoding, false};
        PressKey(editor, kbCtrlF2);
        EXPECT_EQ(asked.Current, TTextEncoding::Cp437) << "the dialog is told the encoding";
        EXPECT_EQ(editor.Encoding(), c.Encoding);
        EXPECT_FALSE(editor.Modified);
        EXPECT_EQ(editor.Text().Text(), *bytes);
        const std::string firstLine = c.Text.substr(0, c.Text.find_first_of("\r\n"));
        const std::string shown = Root->Paint().RowUtf8(1);
        EXPECT_EQ(shown.substr(shown.find("║") + std::string("║").size(), firstLine.size()),
                  firstLine);
        // Converted to UTF-8: the bytes iconv makes of them, written by the next save.
        asked = {c.Encoding, false, TTextEncoding::Utf8, true};
        PressKey(editor, kbCtrlF2);
        EXPECT_EQ(editor.Encoding(), TTextEncoding::Utf8);
        EXPECT_EQ(editor.Text().Text(), *Iconv(c.IconvName, "UTF-8", *bytes));
        EXPECT_EQ(Read(File("enc.txt")), *bytes) << "nothing on disk before a save";
        SendCommand(editor, cmSave);
        EXPECT_EQ(Read(File("enc.txt")), c.Text);
        // One undo: the old bytes in the old encoding; redo: the conversion again.
        SendCommand(editor, cmUndo);
        EXPECT_EQ(editor.Text().Text(), *bytes);
        EXPECT_EQ(editor.Encoding(), c.Encoding);
        SendCommand(editor, cmRedo);
        EXPECT_EQ(editor.Text().Text(), c.Text);
        EXPECT_EQ(editor.Encoding(), TTextEncoding::Utf8);
        // Back into the encoding: iconv's bytes again.
        EXPECT_TRUE(editor.ConvertTextTo(c.Encoding));
        EXPECT_EQ(editor.Text().Text(), *bytes);
        window->Close();
    }
}

TEST_F(UnicodeTextTest, AConversionTheTargetCannotTakeIsRefusedWhole) {
    TEditWindow* window = Open("euro.txt", "5 € für Köln\n");
    TFileEditor& editor = *window->Editor;
    TEncodingRefusal told;
    EditorDialog = [&](int dialog, void* info) {
        if (dialog == edNoEncodingChar)
            told = RequestOf<edNoEncodingChar>(info);
        return cmOK;
    };
    EXPECT_FALSE(editor.ConvertTextTo(TTextEncoding::Latin1));
    EXPECT_EQ(told.Char, U'€');
    EXPECT_EQ(told.To, TTextEncoding::Latin1);
    EXPECT_EQ(editor.Text().Text(), "5 € für Köln\n");
    EXPECT_EQ(editor.Encoding(), TTextEncoding::Utf8);
    EXPECT_FALSE(editor.Modified);
    EXPECT_TRUE(editor.ConvertTextTo(TTextEncoding::Latin9)) << "ISO 8859-15 has the euro sign";
    EXPECT_EQ(editor.Text().Text(), "5 \xa4 f\xfcr K\xf6ln\n");
    // Bytes that are no UTF-8 are no characters to convert.
    TFileEditor& bad = *Open("bad.txt",
                             "Gr\xc3\xb6\xc3\x9f"
                             "e \xff\n")
                            ->Editor;
    EXPECT_TRUE(bad.InvalidBytes);
    EXPECT_FALSE(bad.ConvertTextTo(TTextEncoding::Cp1252));
    EXPECT_EQ(told.Char, InvalidByteGlyph);
    EXPECT_EQ(bad.Text().Text(),
              "Gr\xc3\xb6\xc3\x9f"
              "e \xff\n");
}

TEST_F(UnicodeTextTest, FileNamesShowAsUtf8InTheTitle) {
    Open("Grüße.txt", "x");
    const std::string top = Root->Paint().RowUtf8(0);
    EXPECT_NE(top.find("Grüße.txt"), std::string::npos) << top;
}

// A name too long for the frame keeps whole characters at its end: never the last person of a
// family or the marks without their letter.
TEST_F(UnicodeTextTest, AShortenedTitleBeginsWithAWholeCharacter) {
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
    struct TCase {
        std::string Name;
        int Room;
        std::string Title;
    } const cases[] = {
        {family + ".txt", 9, "..." + family + ".txt"},
        {family + ".txt", 8, "....txt"},
        {"e\u0301\u0301x.txt", 9, "...e\u0301\u0301x.txt"},
        {"e\u0301\u0301x.txt", 8, "...x.txt"},
    };
    for (const TCase& c : cases) {
        TEditWindow* window = Open(c.Name, "x");
        EXPECT_EQ(std::string_view(window->GetTitle(c.Room)), c.Title) << c.Name;
    }
}

}  // namespace
