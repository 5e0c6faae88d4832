// Tests of the terminal input decoder: tables of byte strings and the key events they must give
// (per terminal flavour where terminals disagree), the Esc timeout and cut-off sequences, and
// mouse reports with held buttons and double clicks, and bracketed pastes.
#include "framework/drivers/terminal/input_decoder.h"

#include "framework/core/commands.h"

#include <gtest/gtest.h>

#include "tests/framework/drivers/decoder_test_support.h"

namespace {

struct TKeyCase {
    std::string_view Bytes;
    std::vector<TKeySeen> Keys;
};

constexpr std::uint16_t S = kbShift;
constexpr std::uint16_t C = kbCtrlShift;
constexpr std::uint16_t A = kbAltShift;

void CheckTable(const std::vector<TKeyCase>& table, TTerminalFlavour flavour) {
    for (const TKeyCase& c : table) {
        EXPECT_EQ(KeysOf(DecodeAll(c.Bytes, flavour)), c.Keys) << Visible(c.Bytes);
    }
}

// Sequences every flavour reads the same way.
const std::vector<TKeyCase> CommonKeys = {
    // Function keys: SS3, CSI with modifiers, rxvt's ESC [11~ forms, the console's ESC [[A.
    {"\x1bOP", {{kbF1, 0}}},
    {"\x1bOQ", {{kbF2, 0}}},
    {"\x1bOR", {{kbF3, 0}}},
    {"\x1bOS", {{kbF4, 0}}},
    {"\x1b[11~", {{kbF1, 0}}},
    {"\x1b[14~", {{kbF4, 0}}},
    {"\x1b[15~", {{kbF5, 0}}},
    {"\x1b[17~", {{kbF6, 0}}},
    {"\x1b[20~", {{kbF9, 0}}},
    {"\x1b[21~", {{kbF10, 0}}},
    {"\x1b[23~", {{kbF11, 0}}},
    {"\x1b[24~", {{kbF12, 0}}},
    {"\x1b[[A", {{kbF1, 0}}},
    {"\x1b[[E", {{kbF5, 0}}},
    {"\x1b[1;3P", {{kbAltF1, A}}},
    {"\x1b[1;3R", {{kbAltF3, A}}},
    {"\x1b[1;9R", {{kbAltF3, A}}},
    {"\x1b[1;2S", {{kbShiftF4, S}}},
    {"\x1bO2S", {{kbShiftF4, S}}},
    {"\x1b[15;2~", {{kbShiftF5, S}}},
    {"\x1b[17;2~", {{kbShiftF6, S}}},
    {"\x1b[15;5~", {{kbCtrlF5, C}}},
    {"\x1b[15^", {{kbCtrlF5, C}}},
    {"\x1b[23;2~", {{kbShiftF11, S}}},
    // Alt as an Esc prefix, also before a whole sequence.
    {"\x1b\x1bOP", {{kbAltF1, A}}},
    {"\x1b\x1bOR", {{kbAltF3, A}}},
    {"\x1b\x1b[13~", {{kbAltF3, A}}},
    {"\x1b\x1b[[C", {{kbAltF3, A}}},
    {"\x1bx", {{kbAltX, A}}},
    {"\x1bX", {{kbAltX, A}}},
    {"\x1b"
     "f",
     {{kbAltF, A}}},
    {"\x1b"
     "3",
     {{AltDigit(3), A}}},
    {"\x1b\x7f", {{kbAltBack, A}}},
    {"\x1b\x1b", {{kbEsc, 0}}},
    // Ins and Del with Shift and Ctrl, xterm and rxvt style.
    {"\x1b[2~", {{kbIns, 0}}},
    {"\x1b[3~", {{kbDel, 0}}},
    {"\x1b[3;2~", {{kbShiftDel, S}}},
    {"\x1b[3$", {{kbShiftDel, S}}},
    {"\x1b[2;2~", {{kbShiftIns, S}}},
    {"\x1b[2$", {{kbShiftIns, S}}},
    {"\x1b[2;5~", {{kbCtrlIns, C}}},
    {"\x1b[2^", {{kbCtrlIns, C}}},
    {"\x1b[3;5~", {{kbCtrlDel, C}}},
    {"\x1b[3^", {{kbCtrlDel, C}}},
    {"\x1b[3@", {{kbCtrlDel, C | S}}},
    // Navigation: plain, Shift keeps the code, Ctrl changes it.
    {"\x1b[A", {{kbUp, 0}}},
    {"\x1bOB", {{kbDown, 0}}},
    {"\x1b[C", {{kbRight, 0}}},
    {"\x1b[D", {{kbLeft, 0}}},
    {"\x1b[1;2A", {{kbUp, S}}},
    {"\x1b[a", {{kbUp, S}}},
    {"\x1b[1;2D", {{kbLeft, S}}},
    {"\x1b[1;5D", {{kbCtrlLeft, C}}},
    {"\x1bOd", {{kbCtrlLeft, C}}},
    {"\x1b[1;6C", {{kbCtrlRight, S | C}}},
    {"\x1b[1;5A", {{kbCtrlUp, C}}},
    {"\x1b[1;3B", {{kbDown, A}}},
    {"\x1b[H", {{kbHome, 0}}},
    {"\x1bOH", {{kbHome, 0}}},
    {"\x1b[1~", {{kbHome, 0}}},
    {"\x1b[7~", {{kbHome, 0}}},
    {"\x1b[F", {{kbEnd, 0}}},
    {"\x1bOF", {{kbEnd, 0}}},
    {"\x1b[4~", {{kbEnd, 0}}},
    {"\x1b[8~", {{kbEnd, 0}}},
    {"\x1b[1;2H", {{kbHome, S}}},
    {"\x1b[1;2F", {{kbEnd, S}}},
    {"\x1b[1;5H", {{kbCtrlHome, C}}},
    {"\x1b[1;5F", {{kbCtrlEnd, C}}},
    {"\x1b[7^", {{kbCtrlHome, C}}},
    {"\x1b[5~", {{kbPgUp, 0}}},
    {"\x1b[6~", {{kbPgDn, 0}}},
    {"\x1b[6;2~", {{kbPgDn, S}}},
    {"\x1b[5;5~", {{kbCtrlPgUp, C}}},
    {"\x1b[6;5~", {{kbCtrlPgDn, C}}},
    {"\x1b[Z", {{kbShiftTab, S}}},
    {"\x1b\t", {{kbShiftTab, S}}},
    // Keypad in application mode.
    {"\x1bOM", {{kbEnter, 0}}},
    {"\x1bOk", {{0x002B, 0}}},
    {"\x1bOp", {{0x0B30, 0}}},
    // Control bytes.
    {"\t", {{kbTab, 0}}},
    {"\r", {{kbEnter, 0}}},
    {"\x7f", {{kbBack, 0}}},
    {"\x08", {{kbBack, 0}}},
    {"\x01", {{CtrlLetter('A'), C}}},
    {"\x19", {{CtrlLetter('Y'), C}}},
    {"\x11\x06", {{CtrlLetter('Q'), C}, {CtrlLetter('F'), C}}},
    {"\n", {{CtrlLetter('J'), C}}},
    {"\x1c", {{0x2B1C, C}}},
    {"\x00", {}},
    {"\x1b", {{kbEsc, 0}}},
    // Printable ASCII with scan codes where the PC has them.
    {"a", {{0x1E61, 0}}},
    {"Z", {{0x2C5A, 0}}},
    {"1", {{0x0231, 0}}},
    {"0", {{0x0B30, 0}}},
    {" ", {{kbSpace, 0}}},
    {"!~", {{0x0021, 0}, {0x007E, 0}}},
    // UTF-8 to code page 437; characters it lacks, and broken bytes, are dropped.
    {"\xc3\xa4", {{0x0084, 0}}},
    {"\xc3\x9f", {{0x00E1, 0}}},
    {"\xe2\x89\xa1", {{0x00F0, 0}}},
    {"\xe2\x94\x82", {{0x00B3, 0}}},
    // Characters without a code page 437 key (or whose byte is a control code) come as
    // kbNoKey with their Unicode (see DecoderUnicode below).
    {"\xe2\x82\xac", {{kbNoKey, 0}}},
    {"\xe2\x98\xba", {{kbNoKey, 0}}},
    {"\xff\x80"
     "a",
     {{0x1E61, 0}}},
    {"\xc3"
     "a",
     {{0x1E61, 0}}},
    {"\xc0\x80", {}},
    {"\xed\xa0\x80", {}},
    {"\xc3", {}},
    {"\x1b\xc3\xa4", {{0x0084, A}}},
    // CSI u and xterm's modifyOtherKeys.
    {"\x1b[97;5u", {{CtrlLetter('A'), C}}},
    {"\x1b[120;3u", {{kbAltX, A}}},
    {"\x1b[97;2u", {{0x1E41, S}}},
    {"\x1b[13;5u", {{kbCtrlEnter, C}}},
    {"\x1b[9;2u", {{kbShiftTab, S}}},
    {"\x1b[27u", {{kbEsc, 0}}},
    {"\x1b[127;3u", {{kbAltBack, A}}},
    {"\x1b[228u", {{0x0084, 0}}},
    {"\x1b[97:65;6u", {{CtrlLetter('A'), S | C}}},
    {"\x1b[27;5;121~", {{CtrlLetter('Y'), C}}},
    {"\x1b[57399u", {}},
    {"\x1b[8364u", {{kbNoKey, 0}}},
    {"\x1b[1114111u", {{kbNoKey, 0}}},
    {"\x1b[1114112u", {}},
    {"\x1b[99999999999u", {}},
    {"\x1b[27;1;1114112~", {}},
    // Unknown and malformed sequences vanish whole; what follows them survives.
    {"\x1b[?1;2c", {}},
    {"\x1b[12;40R", {}},
    {"\x1b[1;1R", {}},
    {"\x1b[2;5A", {}},
    {"\x1b[>0;95;0c", {}},
    {"\x1b[999~", {}},
    {"\x1b[200~", {}},
    {"\x1b[1;2;3;4;5;6;7;8;9;10X", {}},
    {"\x1b[12 q", {}},
    {"\x1b[[Z", {}},
    {"\x1bO~", {}},
    {"\x1b[1;5\x01", {{CtrlLetter('A'), C}}},
    {"\x1b[1\x1b[A", {{kbUp, 0}}},
    {"\x1b[1\x7f;5Ax", {{0x2D78, 0}}},
    {"\x1b[\x7f"
     "Ax",
     {{0x2D78, 0}}},
    {"\x1b[3\x7f~\x7f", {{kbBack, 0}}},
    {"\x1bO5\xc3\xa4", {{0x0084, 0}}},
    {"\x1b[Ax", {{kbUp, 0}, {0x2D78, 0}}},
    {"\x1b[11111111111111111111111111111111111111111111111111111111111A", {}},
    {"\x1b[1;", {}},
    {"\x1bO", {}},
    {"\x1b[", {}},
};

TEST(InputDecoderTest, CommonSequences) {
    for (auto flavour :
         {TTerminalFlavour::Xterm, TTerminalFlavour::Linux, TTerminalFlavour::Rxvt}) {
        SCOPED_TRACE(static_cast<int>(flavour));
        CheckTable(CommonKeys, flavour);
    }
}

TEST(InputDecoderTest, ShiftedFunctionKeysPerFlavour) {
    // The console (and xterm's F13.. keys) count Shift-F1 as F13; rxvt starts at Shift-F3.
    const std::vector<TKeyCase> console = {
        {"\x1b[25~", {{kbShiftF1, S}}}, {"\x1b[26~", {{FunctionKey(2, true, false, false), S}}},
        {"\x1b[29~", {{kbShiftF4, S}}}, {"\x1b[31~", {{kbShiftF5, S}}},
        {"\x1b[32~", {{kbShiftF6, S}}}, {"\x1b[34~", {{FunctionKey(8, true, false, false), S}}},
        {"\x1b[23~", {{kbF11, 0}}},
    };
    const std::vector<TKeyCase> rxvt = {
        {"\x1b[25~", {{FunctionKey(3, true, false, false), S}}},
        {"\x1b[26~", {{kbShiftF4, S}}},
        {"\x1b[28~", {{kbShiftF5, S}}},
        {"\x1b[29~", {{kbShiftF6, S}}},
        {"\x1b[34~", {{FunctionKey(10, true, false, false), S}}},
        {"\x1b[23$", {{kbShiftF11, S}}},
        {"\x1b[15^", {{kbCtrlF5, C}}},
    };
    CheckTable(console, TTerminalFlavour::Linux);
    CheckTable(console, TTerminalFlavour::Xterm);
    CheckTable(rxvt, TTerminalFlavour::Rxvt);
}

TEST(InputDecoderTest, FlavourFollowsTerm) {
    EXPECT_EQ(FlavourOfTerm("linux"), TTerminalFlavour::Linux);
    EXPECT_EQ(FlavourOfTerm("rxvt-unicode-256color"), TTerminalFlavour::Rxvt);
    EXPECT_EQ(FlavourOfTerm("urxvt"), TTerminalFlavour::Rxvt);
    for (auto term : {"xterm-256color", "tmux-256color", "screen-256color", "vt100", ""}) {
        EXPECT_EQ(FlavourOfTerm(term), TTerminalFlavour::Xterm) << term;
    }
}

TEST(InputDecoderTest, TypedCharactersCarryTheirUnicode) {
    struct TCase {
        std::string_view Bytes;
        TKeyCode Code;  // the code page 437 key, kbNoKey where it has none
        char32_t Unicode;
    };
    const TCase cases[] = {
        {"a", 0x1E61, U'a'},
        {"\xc3\xa4", 0x0084, U'ä'},
        {"\xc3\x9f", 0x00E1, U'ß'},
        {"\xe2\x82\xac", kbNoKey, U'€'},
        {"\xe4\xb8\xad", kbNoKey, U'中'},
        {"\xf0\x9f\x98\x80", kbNoKey, U'😀'},
        {"\xcc\x81", kbNoKey, U'\u0301'},  // a combining mark typed alone
        {"\x1b[8364u", kbNoKey, U'€'},
        {"\x1b[228u", 0x0084, U'ä'},
    };
    for (const TCase& c : cases) {
        const std::vector<TEvent> events = DecodeAll(c.Bytes);
        ASSERT_EQ(events.size(), 1u) << Visible(c.Bytes);
        EXPECT_EQ(events[0].KeyDown.KeyCode, c.Code) << Visible(c.Bytes);
        EXPECT_EQ(events[0].KeyDown.Unicode, c.Unicode) << Visible(c.Bytes);
    }
    // Ctrl and Alt keys type nothing.
    EXPECT_EQ(DecodeAll("\x01")[0].KeyDown.Unicode, 0u);
    EXPECT_EQ(DecodeAll("\x1bx")[0].KeyDown.Unicode, 0u);
}

// Under a locale that is not UTF-8 the terminal may send UTF-8 still: a well-formed sequence is
// its character, any other high byte the ISO 8859-1 character.
TEST(InputDecoderTest, CharactersWithoutAUtf8Locale) {
    struct TCase {
        std::string Bytes;
        std::u32string Typed;
    };
    const TCase cases[] = {
        {"\xe4\xdf", U"äß"},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         U"Grüße"},
        {"\xe2\x82\xac!", U"€!"},
        {"\xf0\x9f\x98\x80", U"😀"},
        {"\xc3x", U"Ãx"},  // a lead without its continuation
        // Not UTF-8, so ISO 8859-1, whose C1 codes type nothing.
        {"\xe2\x82", U"â"},            // cut by the end
        {"\xf0\x8f\xbf\xbf", U"ð¿¿"},  // overlong
        {"\xed\xa0\x80", U"í\u00a0"},  // a surrogate
        {"\xc3\xa4\xa4", U"ä\u00a4"},  // a continuation too many
    };
    for (const TCase& c : cases) {
        std::u32string typed;
        for (const TEvent& e : DecodeAll(c.Bytes, TTerminalFlavour::Xterm, false)) {
            if (e.What == evKeyDown)
                typed += e.KeyDown.Unicode != 0 ? e.KeyDown.Unicode
                                                : static_cast<char32_t>(e.KeyDown.CharCode());
        }
        EXPECT_EQ(typed, c.Typed) << Visible(c.Bytes);
    }
    EXPECT_EQ(KeysOf(DecodeAll("\xe4\xdf", TTerminalFlavour::Xterm, false)),
              (std::vector<TKeySeen>{{0x0084, 0}, {0x00E1, 0}}))
        << "as their code page 437 keys";
}

// Feeds and polls a decoder at chosen times.
class DecoderClock : public ::testing::Test {
  protected:
    void FeedAt(std::int64_t ms, std::string_view bytes) { Decoder.Feed(bytes, ms); }
    std::vector<TKeySeen> KeysAt(std::int64_t ms) {
        std::vector<TEvent> events;
        TEvent e;
        while (Decoder.Next(e, ms))
            events.push_back(e);
        return KeysOf(events);
    }
    using Keys = std::vector<TKeySeen>;

    TInputDecoder Decoder{TTerminalFlavour::Xterm, true, 40};
};

TEST_F(DecoderClock, LoneEscArrivesOnlyAfterTheTimeout) {
    FeedAt(0, "\x1b");
    EXPECT_EQ(KeysAt(0), Keys{});
    EXPECT_EQ(Decoder.MsUntilTimeout(0), 40);
    EXPECT_EQ(Decoder.MsUntilTimeout(30), 10);
    EXPECT_EQ(KeysAt(39), Keys{});
    EXPECT_EQ(KeysAt(40), (Keys{{kbEsc, 0}}));
    EXPECT_EQ(Decoder.MsUntilTimeout(40), -1);
    FeedAt(60, "x");
    EXPECT_EQ(KeysAt(60), (Keys{{0x2D78, 0}}));
}

TEST_F(DecoderClock, EscFollowedInTimeIsAlt) {
    FeedAt(0, "\x1b");
    EXPECT_EQ(KeysAt(5), Keys{});
    FeedAt(10, "x");
    EXPECT_EQ(KeysAt(10), (Keys{{kbAltX, A}}));
}

TEST_F(DecoderClock, PlainCharactersNeedNoClockAndEscWaitsForIt) {
    FeedAt(0,
           "a\t\r\x1b"
           "b");
    std::vector<TEvent> plain;
    TEvent e;
    while (Decoder.NextPlain(e))
        plain.push_back(e);
    EXPECT_EQ(KeysOf(plain), (Keys{{0x1E61, 0}, {kbTab, 0}, {kbEnter, 0}}));
    // Esc and what follows it are left for Next, which knows the time.
    EXPECT_EQ(KeysAt(0), (Keys{{AltLetter('B'), A}}));
}

// Bytes fed at a time, then drained at a later one.
struct TStep {
    std::int64_t FedMs;
    std::string_view Bytes;
    std::int64_t DrainMs;
};

// The events of the steps as Next gives them, or with every run PlainText shows taken at once,
// each of its bytes as the key that byte is on its own. Counts the bytes so taken.
std::vector<TEvent> Drained(const std::vector<TStep>& steps, bool plainRuns, std::size_t& plain) {
    TInputDecoder decoder(TTerminalFlavour::Xterm, true, 40);
    std::vector<TEvent> events;
    plain = 0;
    for (const TStep& step : steps) {
        decoder.Feed(step.Bytes, step.FedMs);
        for (;;) {
            const std::string_view text = plainRuns ? decoder.PlainText() : std::string_view();
            TEvent e;
            if (!text.empty()) {
                for (char b : text) {
                    const std::vector<TEvent> alone = DecodeAll(std::string(1, b));
                    events.insert(events.end(), alone.begin(), alone.end());
                }
                plain += text.size();
                decoder.TakePlain(text.size());
            } else if (decoder.Next(e, step.DrainMs)) {
                events.push_back(e);
            } else {
                break;
            }
        }
    }
    return events;
}

TEST(DecoderPlainText, RunsTakenAtOnceGiveTheKeysOfNext) {
    struct Case {
        std::vector<TStep> Steps;
        std::size_t Plain;
    };
    const std::vector<Case> cases = {
        {{{0, "Hallo\tWelt\rzwei", 0}}, 15},
        // Runs longer than a block of the scan, ended by what is no plain key at any place.
        {{{0, "Zeile eins mit\tTab\rZeile zwei, etwas l\xc3\xa4nger\r", 0}}, 43},
        {{{0, "0123456789abcdefghij\x7fklmnopqrstuvwxyz0123456789\x01!", 0}}, 47},
        {{{0, "ab\x1b[Acd", 0}}, 4},
        // A character of several bytes ends the run; it comes from Next.
        {{{0, "x\xc3\xa4y~", 0}}, 3},
        {{{0, "a\x1b[200~paste\x1b[201~b", 0}}, 2},
        {{{0, "a\x1b[200~past", 0}, {1, "e\x1b[201~b", 1}}, 2},
        {{{0, "a\x1bxb", 0}}, 2},
        {{{0,
           "a\x7f\x01"
           "b\x1b",
           0},
          {0, "", 100}},
         2},
        // The tail of a sequence cut short is not text.
        {{{0, "\x1b[1;", 50}, {60, "5Ab", 60}}, 0},
    };
    for (const Case& c : cases) {
        std::string all;
        for (const TStep& step : c.Steps)
            all += step.Bytes;
        SCOPED_TRACE(Visible(all));
        std::size_t plain = 0;
        std::size_t none = 0;
        const std::vector<TEvent> byKey = Drained(c.Steps, false, none);
        const std::vector<TEvent> byRun = Drained(c.Steps, true, plain);
        EXPECT_EQ(KeysOf(byRun), KeysOf(byKey));
        for (std::size_t i = 0; i < byKey.size() && i < byRun.size(); ++i)
            EXPECT_EQ(byRun[i].KeyDown.Unicode, byKey[i].KeyDown.Unicode);
        EXPECT_EQ(plain, c.Plain);
    }
}

TEST(DecoderPlainText, EveryByteEndsTheRunOrNotAtEveryPlaceOfTheScan) {
    // Places at the ends and inside of the blocks the scan takes at once, and in its tail.
    for (const std::size_t at : {0, 1, 15, 16, 47, 63, 64, 79, 127, 128, 140}) {
        for (int b = 0; b < 256; ++b) {
            std::string bytes(141, 'a');
            bytes[at] = static_cast<char>(b);
            TInputDecoder decoder(TTerminalFlavour::Xterm, true, 40);
            decoder.Feed(bytes, 0);
            const bool plain = (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\r';
            EXPECT_EQ(decoder.PlainText().size(), plain ? bytes.size() : at) << at << " " << b;
        }
    }
}

TEST_F(DecoderClock, SequenceSplitAcrossReads) {
    FeedAt(0, "\x1b[1;");
    EXPECT_EQ(KeysAt(1), Keys{});
    FeedAt(2, "5D\xc3");
    EXPECT_EQ(KeysAt(2), (Keys{{kbCtrlLeft, C}}));
    FeedAt(3, "\xa4");
    EXPECT_EQ(KeysAt(3), (Keys{{0x0084, 0}}));
}

TEST_F(DecoderClock, CutSequenceDoesNotLeakItsTail) {
    FeedAt(0, "\x1b[1;");
    EXPECT_EQ(KeysAt(50), Keys{});
    FeedAt(60, "5A");
    EXPECT_EQ(KeysAt(60), Keys{});
    FeedAt(70, "b");
    EXPECT_EQ(KeysAt(70), (Keys{{0x3062, 0}}));
}

TEST_F(DecoderClock, CutSs3AndX10DoNotLeakTheirTails) {
    FeedAt(0, "\x1bO");
    EXPECT_EQ(KeysAt(50), Keys{});
    FeedAt(60, "Pq");
    EXPECT_EQ(KeysAt(60), (Keys{{0x1071, 0}}));
    FeedAt(100, "\x1b[M ");
    EXPECT_EQ(KeysAt(150), Keys{});
    FeedAt(160, "!!q");
    EXPECT_EQ(KeysAt(160), (Keys{{0x1071, 0}}));
}

TEST_F(DecoderClock, TailWindowCloses) {
    // Typing long after a cut-off sequence is typing, not its tail.
    FeedAt(0, "\x1b[");
    EXPECT_EQ(KeysAt(50), Keys{});
    FeedAt(2000, "A");
    EXPECT_EQ(KeysAt(2000), (Keys{{0x1E41, 0}}));
}

TEST_F(DecoderClock, BrokenUtf8IsDroppedAfterTheTimeout) {
    FeedAt(0, "\xe2\x89");
    EXPECT_EQ(KeysAt(10), Keys{});
    EXPECT_EQ(KeysAt(50), Keys{});
    FeedAt(60,
           "\xa1"
           "a");
    EXPECT_EQ(KeysAt(60), (Keys{{0x1E61, 0}}));
}

TEST_F(DecoderClock, PendingStateStaysBounded) {
    std::string flood(10000, '7');
    FeedAt(0, "\x1b[" + flood);
    EXPECT_EQ(KeysAt(0), Keys{});
    EXPECT_LE(Decoder.PendingBytes(), TInputDecoder::MaxSequence);
    FeedAt(1, "~x");
    EXPECT_EQ(KeysAt(1), (Keys{{0x2D78, 0}}));
}

// A string's introducer alone is Alt with its letter; a string that never ends is dropped.
TEST_F(DecoderClock, StringIntroducersAloneAreAltKeys) {
    FeedAt(0, "\x1bX");
    EXPECT_EQ(KeysAt(10), Keys{});
    EXPECT_EQ(KeysAt(40), (Keys{{kbAltX, A}}));
    FeedAt(100, "\x1b]0;ohne Ende");
    EXPECT_EQ(KeysAt(200), Keys{});
    FeedAt(300, "z");
    EXPECT_EQ(KeysAt(300), (Keys{{0x2C7A, 0}}));
}

TEST_F(DecoderClock, ResetForgetsPendingBytes) {
    FeedAt(0, "\x1b[1;");
    Decoder.Reset();
    FeedAt(1, "a");
    EXPECT_EQ(KeysAt(1), (Keys{{0x1E61, 0}}));
}

struct TMouseSeen {
    std::uint16_t What = evNothing;
    TPoint Where;
    std::uint8_t Buttons = 0;
    std::uint8_t Wheel = 0;
    bool Double = false;
    std::uint16_t State = 0;

    friend bool operator==(const TMouseSeen&, const TMouseSeen&) = default;
    friend std::ostream& operator<<(std::ostream& out, const TMouseSeen& m) {
        return out << "what " << m.What << " at " << m.Where.X << "," << m.Where.Y << " buttons "
                   << int(m.Buttons) << " wheel " << int(m.Wheel) << " double " << m.Double
                   << " state " << m.State;
    }
};

struct TMouseStep {
    std::int64_t Ms;
    std::string_view Bytes;
    std::vector<TMouseSeen> Events;
};

void RunMouse(const std::vector<TMouseStep>& steps) {
    TInputDecoder decoder;
    for (const TMouseStep& step : steps) {
        decoder.Feed(step.Bytes, step.Ms);
        std::vector<TMouseSeen> seen;
        TEvent e;
        while (decoder.Next(e, step.Ms)) {
            seen.push_back({e.What, e.Mouse.Where, e.Mouse.Buttons, e.Mouse.Wheel, e.Mouse.Double,
                            e.What == evKeyDown ? e.KeyDown.KeyCode : e.Mouse.ControlKeyState});
        }
        EXPECT_EQ(seen, step.Events) << "at " << step.Ms << ": " << Visible(step.Bytes);
    }
}

TEST(InputDecoderMouseTest, SgrPressDragRelease) {
    RunMouse({
        {0, "\x1b[<0;11;6M", {{evMouseDown, {10, 5}, mbLeftButton}}},
        {10, "\x1b[<32;12;6M", {{evMouseMove, {11, 5}, mbLeftButton}}},
        {20, "\x1b[<2;12;6M", {{evMouseDown, {11, 5}, mbLeftButton | mbRightButton}}},
        {30, "\x1b[<0;12;6m", {{evMouseUp, {11, 5}, mbRightButton}}},
        {40, "\x1b[<34;13;7M", {{evMouseMove, {12, 6}, mbRightButton}}},
        {50, "\x1b[<2;13;7m", {{evMouseUp, {12, 6}, 0}}},
        {60, "\x1b[<1;1;1M", {{evMouseDown, {0, 0}, mbMiddleButton}}},
        {70, "\x1b[<1;1;1m", {{evMouseUp, {0, 0}, 0}}},
    });
}

TEST(InputDecoderMouseTest, WheelModifiersAndIgnoredReports) {
    RunMouse({
        {0, "\x1b[<64;5;5M", {{evMouseWheel, {4, 4}, 0, mwUp}}},
        {10, "\x1b[<65;5;5M", {{evMouseWheel, {4, 4}, 0, mwDown}}},
        {20, "\x1b[<66;5;5M\x1b[<128;5;5M\x1b[<65;5;5m", {}},
        {30,
         "\x1b[<22;3;4M",
         {{evMouseDown, {2, 3}, mbRightButton, 0, false, kbShift | kbCtrlShift}}},
        {40, "\x1b[<10;3;4m", {{evMouseUp, {2, 3}, 0, 0, false, kbAltShift}}},
        {60, "\x1b[<0;1M\x1b[<0;1;1X", {}},
        // Columns and rows count from 1: a report at 0 is dropped, holds no button, and the
        // keys after it stay keys.
        {70, "\x1b[<0;0;5M\x1b[<0;5;0Ma\x1b[32;0;6M", {{evKeyDown, {}, 0, 0, false, 0x1E61}}},
        {80, "\x1b[<35;3;3M", {{evMouseMove, {2, 2}, 0}}},
    });
}

TEST(InputDecoderMouseTest, X10AndUrxvtReports) {
    RunMouse({
        {0, "\x1b[M !!", {{evMouseDown, {0, 0}, mbLeftButton}}},
        {10, "\x1b[M@\"!", {{evMouseMove, {1, 0}, mbLeftButton}}},
        {20, "\x1b[M#\"!", {{evMouseUp, {1, 0}, 0}}},
        {30, "\x1b[M`++", {{evMouseWheel, {10, 10}, 0, mwUp}}},
        {40, "\x1b[M\xff!!\x1b[M \xff\xff", {{evMouseDown, {222, 222}, mbLeftButton}}},
        {50, "\x1b[32;5;6M", {{evMouseDown, {4, 5}, mbLeftButton}}},
        {60, "\x1b[35;5;6M", {{evMouseUp, {4, 5}, 0}}},
    });
}

TEST(InputDecoderMouseTest, DoubleClickFromTheTimePassedIn) {
    constexpr std::string_view Down = "\x1b[<0;5;5M";
    constexpr std::string_view Up = "\x1b[<0;5;5m";
    const TMouseSeen down{evMouseDown, {4, 4}, mbLeftButton};
    TMouseSeen doubleDown = down;
    doubleDown.Double = true;
    const TMouseSeen up{evMouseUp, {4, 4}, 0};
    RunMouse({
        {0, Down, {down}},
        {50, Up, {up}},
        {300, Down, {doubleDown}},
        {350, Up, {up}},
        {500, Down, {down}},  // a third click starts over
        {550, Up, {up}},
        {1000, Down, {down}},  // too late for the one at 500
        {1100, "\x1b[<0;6;5M", {{evMouseDown, {5, 4}, mbLeftButton}}},  // another cell
        {1150,
         "\x1b[<0;6;5m\x1b[<2;6;5M",
         {{evMouseUp, {5, 4}, 0}, {evMouseDown, {5, 4}, mbRightButton}}},
    });
}

TEST(InputDecoderMouseTest, MouseAndKeysInterleaved) {
    RunMouse({
        {0,
         "a\x1b[<0;2;2Mb",
         {{evKeyDown, {}, 0, 0, false, 0x1E61},
          {evMouseDown, {1, 1}, mbLeftButton},
          {evKeyDown, {}, 0, 0, false, 0x3062}}},
    });
}

// Bracketed pastes: everything between the markers is one evPaste of code page 437 text with
// '\n' line ends; nothing in it acts as a key, and keys around it stay keys.
std::string Escaped(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", c);
        out += hex;
    }
    return out;
}

// What terminals send that is not a key, each followed by "z": only the z arrives. Strings with
// either terminator (or cancelled), over-long ones, the 8-bit forms as bytes and as UTF-8, CSI
// with intermediate bytes and an over-long SS3.
TEST(InputDecoderTest, TerminalReportsAreNeverTyped) {
    const std::string longString(3 * TInputDecoder::MaxString, 'a');
    struct TCase {
        std::string Bytes;
        bool Utf8;
    };
    const TCase cases[] = {
        {"\x1b]0;Titel\x07", true},
        {"\x1b]11;rgb:0000/0000/0000\x1b\\", true},
        {"\x1bP1$r0m\x1b\\", true},
        {"\x1bP>|XTerm(390)\x1b\\", true},
        {"\x1b_Gi=1;OK\x1b\\", true},
        {"\x1b^geheim\x1b\\", true},
        {"\x1bXstart\x1b\\", true},
        {"\x1bPabc\x18", true},
        {"\x1b]" + longString + "\x07", true},
        {"\x1bP" + longString + "\x1b\\", true},
        {"\xc2\x9b?62c", true},
        {"\xc2\x9d"
         "0;t\xc2\x9c",
         true},
        {"\xc2\x90"
         "1$r\xc2\x9c",
         true},
        {"\x9b?62c", true},
        {"\x9b?62c", false},
        {"\x9d"
         "0;t\x9c",
         false},
        {"\x90"
         "1$r0m\x9c",
         false},
        {"\x9f"
         "apc\x07",
         false},
        {"\x1b[2;1$y", true},
        {"\x1b[?2004;2$y", true},
        {"\x1b[1 q", true},
        {"\x1bO" + std::string(100, '1') + "P", true},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(KeysOf(DecodeAll(c.Bytes + "z", TTerminalFlavour::Xterm, c.Utf8)),
                  (std::vector<TKeySeen>{{0x2C7A, 0}}))
            << Visible(c.Bytes) << " utf8 " << c.Utf8;
    }
    // An Esc that starts something else ends the string; the 8-bit CSI of a key is that key.
    EXPECT_EQ(KeysOf(DecodeAll("\x1b]0;t\x1b[A")), (std::vector<TKeySeen>{{kbUp, 0}}));
    EXPECT_EQ(KeysOf(DecodeAll("\x9b"
                               "A",
                               TTerminalFlavour::Xterm, false)),
              (std::vector<TKeySeen>{{kbUp, 0}}));
}

class DecoderPaste : public ::testing::Test {
  protected:
    struct TSeen {
        std::uint16_t What = 0;
        std::string Text;  // a paste's text, or a key's code in hex
        friend bool operator==(const TSeen&, const TSeen&) = default;
        friend std::ostream& operator<<(std::ostream& out, const TSeen& s) {
            return out << s.What << ":" << Escaped(s.Text);
        }
    };
    std::vector<TSeen> EventsAt(std::int64_t ms) {
        std::vector<TSeen> seen;
        TEvent e;
        while (Decoder.Next(e, ms)) {
            if (e.What == evPaste) {
                seen.push_back({evPaste, std::string(e.Paste.Text)});
            } else {
                char code[8];
                std::snprintf(code, sizeof code, "%04X", e.KeyDown.KeyCode);
                seen.push_back({e.What, code});
            }
        }
        return seen;
    }
    static TSeen Paste(std::string text) { return {evPaste, std::move(text)}; }
    static TSeen Key(std::string code) { return {evKeyDown, std::move(code)}; }

    TInputDecoder Decoder{TTerminalFlavour::Xterm, true, 40};
};

TEST_F(DecoderPaste, TextBetweenTheMarkersIsOneEvent) {
    struct TCase {
        std::string Raw;
        std::string Text;
    };
    const TCase cases[] = {
        {"  indented\tand tab", "  indented\tand tab"},
        {"a\r\nb\rc\nd", "a\nb\nc\nd"},                        // every line end as '\n'
        {"\x0b\x02\x1b[A\x1b\x03", "\x0b\x02\x1b[A\x1b\x03"},  // ^K^B, an arrow, Esc, ^C
        // A UTF-8 terminal's paste stays UTF-8 byte for byte; what is no UTF-8 becomes U+FFFD.
        {"gr\xc3\xb6\xc3\x9f"
         "e \xe2\x82\xac \xe4\xb8\xad \xf0\x9f\x98\x80",
         "gr\xc3\xb6\xc3\x9f"
         "e \xe2\x82\xac \xe4\xb8\xad \xf0\x9f\x98\x80"},
        {"a\xc3 b\xff", "a\xef\xbf\xbd b\xef\xbf\xbd"},
        {std::string("nul\0byte", 8), "nulbyte"},
        {"", ""},
    };
    for (const TCase& c : cases) {
        Decoder.Feed("x\x1b[200~" + c.Raw + "\x1b[201~y", 0);
        EXPECT_EQ(EventsAt(0), (std::vector<TSeen>{Key("2D78"), Paste(c.Text), Key("1579")}))
            << Escaped(c.Raw);
    }
}

TEST_F(DecoderPaste, APasteWithoutAUtf8LocaleBecomesCodePage437) {
    struct TCase {
        std::string Raw;
        std::string Text;
    };
    const TCase cases[] = {
        {"gr\xf6\xdf \xa4", "gr\x94\xe1 ?"},  // ISO 8859-1
        {"Gr\xc3\xbc\xc3\x9f"
         "e \xe2\x82\xac",
         "Gr\x81\xe1"
         "e ?"},                          // UTF-8 all the same
        {"\xe2\x98\xba \xe4", "? \x84"},  // ☺ is no control code; a lone lead is ISO 8859-1 ä
    };
    for (const TCase& c : cases) {
        TInputDecoder latin1(TTerminalFlavour::Xterm, false);
        latin1.Feed("\x1b[200~" + c.Raw + "\x1b[201~", 0);
        TEvent e;
        ASSERT_TRUE(latin1.Next(e, 0));
        EXPECT_EQ(e.What, evPaste);
        EXPECT_FALSE(e.Paste.Utf8);
        EXPECT_EQ(std::string(e.Paste.Text), c.Text) << Escaped(c.Raw);
    }
}

TEST_F(DecoderPaste, AnEscInAPasteWaitsForTheEndMarker) {
    Decoder.Feed("\x1b[200~abc\x1b", 0);
    EXPECT_EQ(EventsAt(0), std::vector<TSeen>{});
    EXPECT_EQ(Decoder.MsUntilTimeout(0), TInputDecoder::PasteIdleMs);
    EXPECT_EQ(EventsAt(1000), std::vector<TSeen>{}) << "no Esc timeout inside a paste";
    Decoder.Feed("[20", 1001);
    EXPECT_EQ(EventsAt(1001), std::vector<TSeen>{});
    Decoder.Feed("1~\x1b[201~", 1002);
    EXPECT_EQ(EventsAt(1002), std::vector<TSeen>{Paste("abc")}) << "the marker split 1+3+2";
}

// A paste start whose end never comes: the paste ends once no byte came for a while, with what
// arrived (a marker's first bytes not counted), and keys are keys again.
TEST_F(DecoderPaste, APasteWithoutItsEndEndsAfterAQuietTime) {
    Decoder.Feed("\x1b[200~ab", 0);
    Decoder.Feed("c\x1b[20", 10);
    EXPECT_EQ(EventsAt(10 + TInputDecoder::PasteIdleMs - 1), std::vector<TSeen>{});
    EXPECT_EQ(EventsAt(10 + TInputDecoder::PasteIdleMs), std::vector<TSeen>{Paste("abc")});
    EXPECT_FALSE(Decoder.InPaste());
    Decoder.Feed("x", 3000);
    EXPECT_EQ(EventsAt(3000), std::vector<TSeen>{Key("2D78")});
}

TEST_F(DecoderPaste, LargePasteInManyPiecesLandsWhole) {
    std::string text;
    for (int line = 0; text.size() < 2'000'000; ++line)
        text += "Zeile " + std::to_string(line) + "\t\x0b\x02 Ende\n";
    std::string raw = "\x1b[200~" + text + "\x1b[201~";
    std::int64_t ms = 0;
    for (std::size_t at = 0; at < raw.size(); at += 4093) {
        Decoder.Feed(std::string_view(raw).substr(at, 4093), ++ms);
        if (at + 4093 < raw.size()) {
            ASSERT_EQ(EventsAt(ms), std::vector<TSeen>{}) << at;
        }
    }
    std::vector<TSeen> seen = EventsAt(ms);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].Text == text) << "the text differs";
    EXPECT_EQ(Decoder.PendingBytes(), 0u);
}

TEST_F(DecoderPaste, ResetEndsAPasteAndAStrayEndMarkerIsNothing) {
    Decoder.Feed("\x1b[200~half", 0);
    EXPECT_EQ(EventsAt(0), std::vector<TSeen>{});
    Decoder.Reset();
    Decoder.Feed("\x1b[201~a", 1);
    EXPECT_EQ(EventsAt(1), std::vector<TSeen>{Key("1E61")});
}

}  // namespace

// Focus reports: coming back is one broadcast for the program, going away nothing; keys around
// them stay keys, and a parameter makes it no focus report.
TEST(DecoderFocus, FocusInIsABroadcastAndFocusOutIsDropped) {
    TInputDecoder decoder(TTerminalFlavour::Xterm, true, 40);
    decoder.Feed("a\x1b[O\x1b[Ib\x1b[2I", 0);
    std::vector<std::pair<std::uint16_t, std::uint16_t>> seen;
    TEvent e;
    while (decoder.Next(e, 100))
        seen.push_back({e.What, e.What == evBroadcast ? e.Message.Command : e.KeyDown.KeyCode});
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> expected = {
        {evKeyDown, 0x1E61}, {evBroadcast, cmScreenFocused}, {evKeyDown, 0x3062}};
    EXPECT_EQ(seen, expected);
}
