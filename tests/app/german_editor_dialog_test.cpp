// The German editor dialogs: messages centred on the desktop with the file's name, the find
// dialog's data, the replace prompt kept away from the cursor's line, the encoding dialog.
#include "app/german_editor_dialog.h"

#include <gtest/gtest.h>

#include "build_rules/build.h"
#include "framework/editor/core/single_byte_encodings.h"
#include "framework/editor/editor_dialog.h"
#include "tests/app/app_fixture.h"

namespace {

// Picks the wording a dialog is expected to show on the platform the test runs on. The Windows
// form does without umlauts and can differ in its words too, so an expected text with an umlaut
// needs both forms.
std::string Spelled(const char* windows, const char* dosLinux) {
    return IsWindows ? windows : dosLinux;
}

}  // namespace

// Runs each message code through a modal box, answers it with Enter and then reads the screen
// rows: two corners of the frame give the box's place, the free cells beside the text its
// centring. Each case has a fixture of its own, so no box or key of the case before is left over.
TEST(GermanEditorDialog, MessagesAreCentredBoxesWithTheName) {
    struct Case {
        int code;
        std::string expected;
        // What Enter brings, that is the default button: OK for a plain message, Yes for the two
        // save questions.
        TCommand answer;
    };
    const std::vector<Case> cases = {
        {edReadError, "Kann Datei /tmp/x.txt nicht lesen.", cmOK},
        {edWriteError, "Fehler beim Schreiben von /tmp/x.txt.", cmOK},
        {edCreateError, "Fehler beim Anlegen von /tmp/x.txt.", cmOK},
        {edSearchFailed, "Suchbegriff ist nicht vorhanden.", cmOK},
        // The Windows spelling is one character too long for a line and wraps before its end.
        {edOutOfMemory,
         Spelled("Nicht genuegend Arbeitsspeicher", "Nicht genügend Arbeitsspeicher vorhanden!"),
         cmOK},
        {edSaveModify,
         Spelled("/tmp/x.txt wurde veraendert. Speichern?",
                 "/tmp/x.txt wurde verändert. Speichern?"),
         cmYes},
        {edSaveUntitled, "Datei ohne Titel speichern?", cmYes},
    };
    for (const Case& c : cases) {
        AppFixture f;
        ShortString name("/tmp/x.txt");
        TCommand result =
            f.Modal([&] { return GermanEditorDialog(c.code, &name); }, {}, {TEvent::Key(kbEnter)});
        EXPECT_EQ(result, c.answer) << c.expected;
        int row = f.FindRow(c.expected);
        ASSERT_GE(row, 0) << c.expected;
        // The 46x10 box on the 80x23 desktop starts at column 17, screen row 7.
        EXPECT_EQ(f.Rows[7][17], '\xC9') << c.expected << "\n" << f.Row(7);
        // The opposite corner: 10 rows from row 7 end at row 16, and 46 columns from column 17 end
        // at column 62.
        EXPECT_EQ(f.Rows[16][17 + 45], '\xBC') << c.expected;
        const std::string& line = f.Rows[static_cast<std::size_t>(row)];
        // The rows hold CP437, one byte to a column. In UTF-8 an umlaut has two bytes, so the text
        // would not be found and its size would not be its width.
        const std::string text = cp437::FromUtf8(c.expected);
        // Counts the free cells inside the frame, whose inner columns are 18 to 61. "Suchbegriff
        // ist nicht vorhanden." has 32 characters and should start at column 24: 24 - 18 leaves 6
        // on the left, 62 - 56 leaves 6 on the right.
        int left = static_cast<int>(line.find(text)) - 18;
        int right = 17 + 45 - static_cast<int>(line.find(text) + text.size());
        // A text of odd length cannot be centred exactly: 27 characters in 44 columns leave 17
        // cells, 8 on one side and 9 on the other.
        EXPECT_LE(std::abs(left - right), 1) << "centred: " << f.Row(row);
    }
}

namespace {

// The box's text rows, read as one text with single spaces, in UTF-8.
std::string BoxText(const AppFixture& f) {
    // Joins the rows between the frame's top and bottom, so that a message can be looked for as
    // one sentence wherever the box wraps it.
    std::string text;
    for (int y = 8; y < 16; ++y) {
        for (char ch : cp437::ToUtf8(f.Rows[static_cast<std::size_t>(y)].substr(18, 44))) {
            // Drops a blank at the start and after another blank, which removes the padding that
            // centring puts around each line. The test works byte by byte, since no byte of a
            // longer UTF-8 character equals a space.
            if (ch != ' ' || (!text.empty() && text.back() != ' '))
                text += ch;
        }
        // The end of a row counts as a blank, or the last word of one line would run into the
        // first of the next. An empty row adds nothing.
        if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    return text;
}

}  // namespace

// A save that broke off tells what became of the file; Save As asks before replacing one.
TEST(GermanEditorDialog, FailedSavesTellWhatBecameOfTheFileAndReplacingIsAsked) {
    struct Case {
        int code;
        std::string expected;
        TCommand answer;
    };
    const std::vector<Case> cases = {
        {edWriteErrorPutBack,
         "Fehler beim Schreiben von /tmp/x.txt. Der alte Inhalt ist wiederhergestellt.", cmOK},
        {edWriteErrorDamaged,
         Spelled("Fehler beim Schreiben von /tmp/x.txt. Die Datei ist beschaedigt; der alte "
                 "Inhalt steht in /tmp/x.BAK.",
                 "Fehler beim Schreiben von /tmp/x.txt. Die Datei ist beschädigt; der alte "
                 "Inhalt steht in /tmp/x.BAK."),
         cmOK},
        {edReplaceFile,
         Spelled("/tmp/x.txt ist bereits vorhanden. Ueberschreiben?",
                 "/tmp/x.txt ist bereits vorhanden. Überschreiben?"),
         cmYes},
    };
    for (const Case& c : cases) {
        AppFixture f;
        ShortString name("/tmp/x.txt");
        TWriteDamage damage{&name, ShortString("/tmp/x.BAK")};
        // The code decides what the untyped pointer must point to: the damage record with the
        // backup's name for edWriteErrorDamaged, the bare file name for the others. The cast gives
        // both branches of the conditional a common type.
        void* info = c.code == edWriteErrorDamaged ? static_cast<void*>(&damage) : &name;
        TCommand result =
            f.Modal([&] { return GermanEditorDialog(c.code, info); }, {}, {TEvent::Key(kbEnter)});
        EXPECT_EQ(result, c.answer) << c.expected;
        // Searched in the joined text, because these messages are longer than the 44 columns of a
        // line or may wrap.
        EXPECT_NE(BoxText(f).find(c.expected), std::string::npos) << BoxText(f);
    }
    AppFixture f;
    ShortString name("/tmp/x.txt");
    // Enter above means Yes, but Esc must come back as Cancel, so that leaving the question never
    // replaces the file.
    EXPECT_EQ(
        f.Modal([&] { return GermanEditorDialog(edReplaceFile, &name); }, {}, {TEvent::Key(kbEsc)}),
        cmCancel);
}

// A bare letter presses the button here, and no name is needed for an untitled text, hence the
// null pointer. The three captions must share one row; they are English beside the German
// question.
TEST(GermanEditorDialog, SaveQuestionsOfferYesNoCancel) {
    AppFixture f;
    TCommand result =
        f.Modal([] { return GermanEditorDialog(edSaveUntitled, nullptr); }, {}, {TEvent::Key('n')});
    EXPECT_EQ(result, cmNo);
    int row = f.FindRow("Yes");
    ASSERT_GE(row, 0);
    EXPECT_NE(f.Row(row).find("No"), std::string::npos);
    EXPECT_NE(f.Row(row).find("Cancel"), std::string::npos);
}

// The record goes both ways: its values fill the dialog, and OK writes the edited ones back. The
// first run changes the text and keeps the option, the second shows that Esc writes nothing.
TEST(GermanEditorDialog, FindDialogFillsTheRecord) {
    AppFixture f;
    TFindDialogRec rec;
    rec.Find = "alt";
    rec.Options = efCaseSensitive;
    std::vector<TEvent> typing;
    for (char c : std::string("neu"))
        typing.push_back(TEvent::Key(static_cast<TKeyCode>(c)));
    TCommand result =
        f.Modal([&] { return GermanEditorDialog(edFind, &rec); }, typing, {TEvent::Key(kbEnter)});
    EXPECT_EQ(result, cmOK);
    EXPECT_EQ(rec.Find, "neu") << "the loaded text is selected, so typing replaces it";
    EXPECT_EQ(rec.Options, efCaseSensitive);
    EXPECT_GE(f.FindRow("Suchen"), 0);
    EXPECT_GE(f.FindRow("Suchbegriff"), 0);
    EXPECT_GE(f.FindRow(Spelled("Gross/Kleinschr. beachten", "Groß/Kleinschr. beachten")), 0);
    EXPECT_GE(f.FindRow(Spelled("Nur ganze Woerter suchen", "Nur ganze Wörter suchen")), 0);

    AppFixture g;
    // A copy that holds "neu". The typed x would replace it in the input line, so an unchanged
    // record proves that the line's text was not taken over.
    TFindDialogRec kept = rec;
    EXPECT_EQ(g.Modal([&] { return GermanEditorDialog(edFind, &kept); }, {TEvent::Key('x')},
                      {TEvent::Key(kbEsc)}),
              cmCancel);
    EXPECT_EQ(kept.Find, "neu") << "a cancelled dialog leaves the record alone";
}

TEST(GermanEditorDialog, ReplaceDialogShowsItsFourOptions) {
    AppFixture f;
    TReplaceDialogRec rec;
    // Both options set here must show as [X] below. For the other two only the captions are
    // checked, which are worded differently from the find dialog's.
    rec.Options = efPromptOnReplace | efReplaceAll;
    f.Modal([&] { return GermanEditorDialog(edReplace, &rec); }, {}, {TEvent::Key(kbEsc)});
    for (std::string text :
         {std::string("Ersetzen"), std::string("Neuer Text"),
          Spelled("Gross-/Kleinschreibung beach.", "Groß-/Kleinschreibung beach."),
          Spelled("Nur ganze Woerter ersetzen", "Nur ganze Wörter ersetzen"),
          std::string("[X] Vor Ersetzen fragen"), std::string("[X] Alles ersetzen")}) {
        EXPECT_GE(f.FindRow(text), 0) << text;
    }
}

TEST(GermanEditorDialog, ReplacePromptStaysAwayFromTheCursor) {
    struct Case {
        int cursorRow;
        int boxTop;
    };
    // The box covers screen rows 2 to 8 at the top; up to row 10 the cursor sends it to the
    // bottom, two rows above the desktop's end.
    const Case cases[] = {{0, 15}, {5, 15}, {10, 15}, {11, 2}, {20, 2}};
    // Rows 10 and 11 are the two sides of the limit. For rows 11 and 20 the box can stay at the
    // top, where it ends at row 8; at the bottom it would begin at row 15 and hide row 20.
    for (const Case& c : cases) {
        AppFixture f;
        TPoint cursor{30, c.cursorRow};
        TCommand result = f.Modal([&] { return GermanEditorDialog(edReplacePrompt, &cursor); }, {},
                                  {TEvent::Key('y')});
        EXPECT_EQ(result, cmYes);
        int row = f.FindRow("Text ersetzen?");
        ASSERT_GE(row, 0);
        EXPECT_EQ(f.Rows[static_cast<std::size_t>(c.boxTop)][20], '\xC9')
            << "cursor row " << c.cursorRow << "\n"
            << f.Row(c.boxTop);
    }
}

// One dialog serves two commands: cmOK asks for finding, cmYes for replacing. Pattern, replacement
// and options must come back unchanged with either one, the backslash in \1 included.
TEST(GermanEditorDialog, PatternDialogFindsWithEnterAndReplacesWithItsButton) {
    for (const TCommand button : {cmOK, cmYes}) {
        AppFixture f;
        TReplaceDialogRec rec;
        rec.Find = "(a)b";
        rec.Replace = "\\1";
        rec.Options = efReplaceAll;
        // The letter needs Alt here, because a bare one is text for an input line, as in the find
        // dialog.
        const TEvent press = button == cmOK ? TEvent::Key(kbEnter) : TEvent::Key(AltLetter('R'));
        EXPECT_EQ(f.Modal([&] { return GermanEditorDialog(edPatternSearch, &rec); }, {}, {press}),
                  button);
        EXPECT_EQ(rec.Find, "(a)b");
        EXPECT_EQ(rec.Replace, "\\1");
        EXPECT_EQ(rec.Options, efReplaceAll);
        for (const char* text : {"Muster suchen", "Muster", "Neuer Text", "[X] Alles ersetzen",
                                 "Suchen", "Ersetzen", "Abbruch"})
            EXPECT_GE(f.FindRow(text), 0) << text;
    }
}

TEST(GermanEditorDialog, PatternProblemsAndReplaceCountsAreSaid) {
    struct Case {
        int Code;
        // The problem with its place in the text, counted from 0, and whether that text is the
        // replacement instead of the pattern.
        TPatternErrorInfo Problem;
        std::size_t Count;
        std::vector<std::string> Rows;
    };
    // Places are said counted from 1, so 4 becomes "Stelle 5" and 2 becomes "Stelle 3". A single
    // replacement has its own singular. 78680 is more than 16 bits hold; cut to them it would read
    // 13144.
    const std::vector<Case> cases = {
        {edPatternError,
         {{TPatternProblem::MissingParen, TCharCount(4)}, false},
         0,
         {"Fehler im Muster an Stelle 5:", "Zu ( fehlt die )."}},
        {edPatternError,
         {{TPatternProblem::TooComplex, TCharCount(0)}, false},
         0,
         {Spelled("Das Muster ist zu gross oder zu tief", "Das Muster ist zu groß oder zu tief")}},
        {edPatternError,
         {{TPatternProblem::BadGroupReference, TCharCount(2)}, true},
         0,
         {"Fehler im Ersatztext an Stelle 3:", "Eine solche Gruppe hat das Muster nicht."}},
        {edReplacedCount, {}, 1, {"1 Stelle ersetzt."}},
        {edReplacedCount, {}, 78680, {"78680 Stellen ersetzt."}},
    };
    for (const Case& c : cases) {
        AppFixture f;
        // Copies, because the dialog takes a pointer to non-const data and the cases are const.
        TPatternErrorInfo problem = c.Problem;
        std::size_t count = c.Count;
        void* info = c.Code == edPatternError ? static_cast<void*>(&problem) : &count;
        EXPECT_EQ(
            f.Modal([&] { return GermanEditorDialog(c.Code, info); }, {}, {TEvent::Key(kbEnter)}),
            cmOK);
        // Each text is looked for within a single row, so a message of several lines is listed in
        // pieces.
        for (const std::string& text : c.Rows)
            EXPECT_GE(f.FindRow(text), 0) << text;
    }
    AppFixture f;
    EXPECT_EQ(f.Modal([] { return GermanEditorDialog(edReplaceFromStart, nullptr); }, {},
                      {TEvent::Key('y')}),
              cmYes);
    EXPECT_GE(f.FindRow("Ab dem Textanfang weiter ersetzen?"), 0);
}

// Both buttons answer cmOK; only Convert tells reading the bytes anew (Umdeuten) from rewriting
// them (Umwandeln). Enter takes the first, Alt+W the second.
TEST(GermanEditorDialog, EncodingDialogNamesTheTextsEncodingAndTheChosenWay) {
    struct Case {
        TTextEncoding Current;
        bool InvalidBytes;
        std::vector<TEvent> Keys;
        TCommand Answer;
        TTextEncoding Chosen;
        bool Convert;
        std::string Said;
    };
    // The arrows move from the text's own encoding: down from CP437 is Latin-1, and up from UTF-8,
    // the first entry, wraps round to Windows-1252, the last.
    const std::vector<Case> cases = {
        {TTextEncoding::Cp437,
         false,
         {TEvent::Key(kbDown), TEvent::Key(kbEnter)},
         cmOK,
         TTextEncoding::Latin1,
         false,
         "Der Text ist CP437."},
        {TTextEncoding::Utf8,
         false,
         {TEvent::Key(kbUp), TEvent::Key(AltLetter('W'))},
         cmOK,
         TTextEncoding::Cp1252,
         true,
         "Der Text ist UTF-8."},
        {TTextEncoding::Utf8,
         true,
         {TEvent::Key(kbEsc)},
         cmCancel,
         TTextEncoding::Utf8,
         false,
         "Der Text ist UTF-8 bis auf einige Bytes."},
    };
    for (const Case& c : cases) {
        AppFixture f;
        // The choice starts as the current encoding without conversion, which is also what must
        // remain after Esc.
        TEncodingChoice choice{c.Current, c.InvalidBytes, c.Current, false};
        EXPECT_EQ(f.Modal([&] { return GermanEditorDialog(edEncoding, &choice); }, {}, c.Keys),
                  c.Answer)
            << c.Said;
        // Compared by name, so that a failure prints a readable encoding.
        EXPECT_EQ(EncodingName(choice.Chosen), EncodingName(c.Chosen)) << c.Said;
        EXPECT_EQ(choice.Convert, c.Convert) << c.Said;
        EXPECT_GE(f.FindRow(c.Said), 0) << c.Said;
        for (const char* text : {"Kodierung", "UTF-8", "Codepage 437", "ISO-8859-1 (Latin-1)",
                                 "ISO-8859-15 (Latin-9)", "Windows-1252", "Umdeuten", "Umwandeln"})
            EXPECT_GE(f.FindRow(text), 0) << text;
    }
}

TEST(GermanEditorDialog, AConversionThatCannotBeMadeIsRefusedWithTheCharacter) {
    const std::pair<TEncodingRefusal, std::string> cases[] = {
        {{U'€', TTextEncoding::Latin1}, "Das Zeichen U+20AC fehlt in LATIN1;"},
        {{InvalidByteGlyph, TTextEncoding::Cp437}, "Der Text hat Bytes, die kein UTF-8 sind,"},
    };
    // Taken by value on purpose: the copy is not const, so its address can be passed as the
    // dialog's untyped pointer.
    for (auto [refusal, said] : cases) {
        AppFixture f;
        f.Modal([&] { return GermanEditorDialog(edNoEncodingChar, &refusal); }, {},
                {TEvent::Key(kbEnter)});
        // The glyph for an invalid byte gets a message of its own, not "Das Zeichen ... fehlt",
        // because no target encoding could hold it.
        EXPECT_GE(f.FindRow(said), 0) << said;
    }
}

// The question about a newer rescue names both files; Enter and Esc keep the file, the buttons'
// letters load the rescue or throw it away.
TEST(GermanEditorDialog, ARescueIsLoadedKeptOrThrownAway) {
    struct Case {
        TEvent Key;
        TCommand Answer;
    };
    // cmNo throws the rescue away and cmCancel keeps it, so a caller must not treat the two alike.
    const Case cases[] = {
        {TEvent::Key(kbEnter), cmCancel},
        {TEvent::Key(kbEsc), cmCancel},
        {TEvent::Key('l'), cmYes},
        {TEvent::Key('v'), cmNo},
    };
    for (const Case& c : cases) {
        AppFixture f;
        ShortString name("/tmp/x.txt");
        TRescueFoundInfo info{&name, "/tmp/x.txt.save.2"};
        TCommand result =
            f.Modal([&] { return GermanEditorDialog(edRescueFound, &info); }, {}, {c.Key});
        EXPECT_EQ(result, c.Answer) << c.Key.KeyDown.KeyCode;
        EXPECT_GE(f.FindRow("Zu /tmp/x.txt gibt es eine gerettete Fassung"), 0);
        EXPECT_GE(f.FindRow("/tmp/x.txt.save.2"), 0);
        // All three buttons are expected on the row where "Behalten" stands.
        const int buttons = f.FindRow("Behalten");
        ASSERT_GE(buttons, 0);
        EXPECT_NE(f.Row(buttons).find("Laden"), std::string::npos);
        EXPECT_NE(f.Row(buttons).find("Verwerfen"), std::string::npos);
    }
}
