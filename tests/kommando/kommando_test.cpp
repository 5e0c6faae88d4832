// The option object: joining and normalising the line, the three kinds of question, the
// variable named after the program and the easter egg, each in the build under test.
#include "kommando/kommando.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_rules/build.h"
#include "kommando/string_helpers.h"
#include "tests/kommando/kommando_test_support.h"

namespace {

TEST(TKommando, NothingGivenLeavesEverythingEmpty) {
    KommandoHost host;
    host.Env("KE", "   ");
    TKommando k;
    EXPECT_EQ(k.Line, "");
    EXPECT_EQ(k.WordCount, 0);
    EXPECT_EQ(k.PlainCount, 0);
    EXPECT_FALSE(k.OptionSet("MONO"));
    EXPECT_FALSE(k.OptionSet(""));
    EXPECT_EQ(k.Value("VMode"), 0);
    EXPECT_EQ(k.GetWord(1), "");
}

TEST(TKommando, WorkedExampleBriefMono) {
    KommandoHost host;
    host.Params({"brief.txt", "/50", "-mono"});
    TKommando k;
    // Linux keeps "/50" (a path there) and counts it as a plain word.
    EXPECT_EQ(k.Line,
              PerBuild("brief.txt /50 -mono", "brief.txt -50 -mono", "brief.txt -50 -mono"));
    EXPECT_EQ(k.WordCount, 3);
    // Words with a leading dash are not plain: 3 - 2 = 1 where "/50" has become "-50", and 3 - 1 =
    // 2 on Linux.
    EXPECT_EQ(k.PlainCount, PerBuild(2, 1, 1));
    EXPECT_EQ(k.OptionSet("50"), !IsLinux);
    EXPECT_TRUE(k.OptionSet("Mono"));
    // Capitals appear only in the words GetWord hands out; Line keeps the case it was given.
    EXPECT_EQ(k.UpperWords, !IsLinux);
    EXPECT_EQ(k.GetWord(1), PerBuild("brief.txt", "BRIEF.TXT", "BRIEF.TXT"));
}

TEST(TKommando, JoinsVariableAndTrimmedParameters) {
    KommandoHost host;
    // Both must be set before the TKommando is made, as its constructor reads them. The variable
    // goes to the front of Line and loses the blanks and the tab at its end.
    host.Env("KE", "  -mono\t ").Params({"  a.txt  ", "", "   ", "\tb"});
    TKommando k;
    // LTrim leaves the tab in front of b, which makes it a word of its own; empty parameters
    // add nothing.
    EXPECT_EQ(k.Line, "-mono a.txt \tb");
    EXPECT_EQ(k.WordCount, 3);
    EXPECT_EQ(k.PlainCount, 2);
}

struct OptionCase {
    std::vector<std::string> Params;
    const char* Name;
    bool Linux;
    bool Others;
};

TEST(TKommando, OptionSetFollowsTheSubstringRules) {
    // Strength decides, not position: "+" anywhere beats "-", which beats the bare option. So
    // "-mono+ -mono-" is on and "-MONO -mono-" is off. The name is looked for as text behind a
    // dash, which is why "50" is found in "-500" and in "A-50.TXT".
    const OptionCase cases[] = {
        {{"-MONO", "-mono-"}, "MONO", false, false},
        {{"-MONO", "-mono-", "x", "-MONO+"}, "mono", true, true},
        {{"-mono+", "-mono-"}, "MONO", true, true},
        {{"-mono-"}, "MONO", false, false},
        {{"/mono"}, "MONO", false, true},
        {{"-500"}, "50", true, true},
        {{"-250"}, "25", true, true},
        {{"A-50.TXT"}, "50", true, true},
        {{"-MONOCHROME"}, "MONO", true, true},
        {{"MONO"}, "MONO", false, false},
        {{"x/mono"}, "MONO", false, false},
        {{"-VMode=3"}, "vmode", true, true},
    };
    for (const auto& c : cases) {
        KommandoHost host;
        host.Host.Args.insert(host.Host.Args.end(), c.Params.begin(), c.Params.end());
        TKommando k;
        EXPECT_EQ(k.OptionSet(c.Name), PerBuild(c.Linux, c.Others, c.Others))
            << k.Line.str() << " ? " << c.Name;
    }
}

TEST(TKommando, SlashBecomesDashOnlyAtTheStartOfAWord) {
    struct Case {
        std::vector<std::string> Params;
        const char* Linux;
        const char* Others;
    };
    // In "/ x" the lone slash starts a word and is not the last character, so it becomes a dash
    // outside Linux; in "a /" and "/" it is the last and stays. In "C:/X" it lies inside a word.
    const Case cases[] = {
        {{"/mono"}, "/mono", "-mono"},
        {{"C:/X", "a/b"}, "C:/X a/b", "C:/X a/b"},
        {{"a", "/"}, "a /", "a /"},  // the last character is never examined
        {{"a", "-"}, "a -", "a -"},
        {{"/", "x"}, "/ x", "- x"},
        {{"/"}, "/", "/"},
    };
    for (const auto& c : cases) {
        KommandoHost host;
        host.Host.Args.insert(host.Host.Args.end(), c.Params.begin(), c.Params.end());
        TKommando k;
        EXPECT_EQ(k.Line, PerBuild(c.Linux, c.Others, c.Others));
    }
}

TEST(TKommando, QuotedStretchesAreNeitherChangedNorCounted) {
    KommandoHost host;
    host.Env("KE", "\"/X a b\" /Y");
    TKommando k;
    EXPECT_EQ(k.Line, PerBuild("\"/X a b\" /Y", "\"/X a b\" -Y", "\"/X a b\" -Y"));
    // The quoted stretch with its blanks is one plain word. "/Y" is the second and is plain only
    // on Linux, where it keeps its slash.
    EXPECT_EQ(k.WordCount, 2);
    EXPECT_EQ(k.PlainCount, PerBuild(2, 1, 1));
}

TEST(TKommando, AnUnclosedQuoteEndsTheScan) {
    KommandoHost host;
    host.Env("KE", "a \"b /c d");
    TKommando k;
    // From the open quote on everything is one word: blanks no longer separate, and the slash of
    // "/c" stays in every build. That makes two words, the a and the rest.
    EXPECT_EQ(k.Line, "a \"b /c d");
    EXPECT_EQ(k.WordCount, 2);
    EXPECT_EQ(k.PlainCount, 2);
}

// Each blank ends a word, so a double blank yields an empty word 2, and a quoted stretch falls
// apart. The numbers used here therefore need not agree with WordCount.
TEST(TKommando, GetWordSplitsAtSingleBlanks) {
    KommandoHost host;
    host.Env("KE", "one  two \"x y\"");
    TKommando k;
    auto word = [&](const char* stored) { return IsLinux ? ShortString(stored) : UpStr(stored); };
    EXPECT_EQ(k.GetWord(1), word("one"));
    EXPECT_EQ(k.GetWord(2), "");  // two blanks in a row
    EXPECT_EQ(k.GetWord(3), word("two"));
    EXPECT_EQ(k.GetWord(4), word("\"x"));  // quotes are not respected here
    EXPECT_EQ(k.GetWord(5), word("y\""));
    EXPECT_EQ(k.GetWord(6), "");
    EXPECT_EQ(k.GetWord(255), "");
    EXPECT_EQ(k.GetWord(0), "");  // N - 1 is 255 modulo 256
}

TEST(TKommando, GetWordOfAFull255LineLosesItsLastWord) {
    KommandoHost host;
    TKommando k;
    // Assigned past the constructor to reach 250 + 5 = 255 characters. GetWord finds the end of a
    // word by the blank behind it, and a full line has no room for one, so "bcde" never ends.
    k.Line = ShortString(250, 'a') + " bcde";
    ASSERT_EQ(k.Line.size(), 255u);
    EXPECT_EQ(k.GetWord(1).size(), 250u);
    EXPECT_EQ(k.GetWord(2), "");  // the blank GetWord appends is cut off
}

TEST(TKommando, LongTextIsCutAt255WhereverItArises) {
    KommandoHost host;
    host.Env("KE", std::string(10000, 'v')).Params({std::string(300, 'p')});
    TKommando k;
    // The variable alone fills the line; the blank put in front for the scan then pushes the
    // last character out.
    EXPECT_EQ(k.Line, ShortString(254, 'v'));
    EXPECT_EQ(k.WordCount, 1);
    EXPECT_EQ(k.PlainCount, 1);

    KommandoHost second;
    second.Params({"-a", std::string(300, 'p'), "-b"});
    TKommando cut;
    // "-a " takes 3 of the 255 characters and leaves 252 for the p's; the blank put in front for
    // the scan costs one more, so 251 remain. "-b" finds no room at all.
    EXPECT_EQ(cut.Line, "-a " + ShortString(251, 'p'));
    EXPECT_FALSE(cut.OptionSet("b"));
}

TEST(TKommando, ValueReadsTheWorkedExamples) {
    struct Case {
        const char* Param;
        double Linux;
        double Others;
    };
    // The value starts behind "=" if there is one and behind ":" otherwise: "-VMode:x=2" gives 2,
    // while "-VMode=1:2" leaves "1:2", which is no number and gives 0. Dollar numbers count only
    // outside Linux.
    const Case cases[] = {
        {"-VMode=3", 3, 3},  {"-vmode:3", 3, 3},   {"/VMODE=$3", 0, 3},
        {"-VMode=$3", 0, 3}, {"-VMode3", 0, 0},    {"-VMode+", 0, 0},
        {"-VMode=", 0, 0},   {"-VMode:x=2", 2, 2}, {"-VMode=1:2", 0, 0},
    };
    for (const auto& c : cases) {
        KommandoHost host;
        host.Params({c.Param});
        TKommando k;
        EXPECT_EQ(k.Value("VMode"), PerBuild(c.Linux, c.Others, c.Others)) << c.Param;
    }
}

TEST(TKommando, ValueTakesTheFirstWordThatNamesTheOption) {
    KommandoHost host;
    // The first word that contains the name ends the search, with or without a dash. "XVMODE.TXT"
    // contains it but has no value, so the answer is 0 and "-VMode=5" is not reached.
    host.Params({"XVMODE.TXT", "-VMode=5"});
    TKommando k;
    EXPECT_EQ(k.Value("VMode"), 0);

    KommandoHost later;
    later.Params({"a.txt", "-VMode=5"});
    TKommando found;
    EXPECT_EQ(found.Value("VMode"), 5);
}

TEST(TKommando, NumberForms) {
    struct Case {
        const char* Text;
        double Linux;
        double Others;
    };
    // The text must be a number as a whole; the x in "5x" makes it 0, and so does a value too
    // large for a double. "inf", "nan" and "0x10", which strtod of the C library would take, are
    // refused. Dollar numbers are 32-bit two's complement: $80000000 is -2147483648 and $FFFFFFFF
    // is -1.
    const Case cases[] = {
        {"3.9", 3.9, 3.9},
        {"-1.5", -1.5, -1.5},
        {"+5", 5, 5},
        {"5.", 5, 5},
        {".5", 0.5, 0.5},
        {"1e3", 1000, 1000},
        {"2.5E-1", 0.25, 0.25},
        {"1e999", 0, 0},
        {"-1e999", 0, 0},
        {"1e", 0, 0},
        {".", 0, 0},
        {"--5", 0, 0},
        {"5x", 0, 0},
        {"inf", 0, 0},
        {"nan", 0, 0},
        {"0x10", 0, 0},
        {"$FF", 0, 255},
        {"$ff", 0, 255},
        {"$FFFFFFFF", 0, -1},
        {"$80000000", 0, -2147483648.0},
        {"$7FFFFFFF", 0, 2147483647},
        {"$0000000FF", 0, 255},  // leading zeros do not count
        {"$100000000", 0, 0},    // 9 significant digits
        {"$", 0, 0},
        {"$G", 0, 0},
        {"$-1", 0, 0},
    };
    for (const auto& c : cases) {
        KommandoHost host;
        host.Params({std::string("-N=") + c.Text});
        TKommando k;
        EXPECT_EQ(k.Value("N"), PerBuild(c.Linux, c.Others, c.Others)) << c.Text;
    }
}

TEST(TKommando, IntValueTruncatesTowardsZero) {
    // The fraction is dropped before the range is checked, so 2147483647.9 still fits. The
    // smallest value is written as a difference because 2147483648 itself does not fit a 32-bit
    // int.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"-N=3.9", 3},
        {"-N=-1.5", -1},
        {"-N=-2147483648", -2147483647 - 1},
        {"-N=2147483647.9", 2147483647},
        {"-N=1e20", 0},  // does not fit: malformed as an integer
        {"-N=-3e9", 0},
    };
    for (auto [param, value] : cases) {
        KommandoHost host;
        host.Params({param});
        TKommando k;
        EXPECT_EQ(k.IntValue("N"), value) << param;
    }
}

TEST(TKommando, VariableNamedAfterTheProgram) {
    struct Case {
        const char* Program;
        std::vector<std::pair<std::string, std::string>> Env;
        const char* Linux;
        const char* Others;
    };
    // Linux knows only the full name. If that variable is empty, the other builds try a shorter
    // one: the part before "-", as KE for KE-TEST, or the first 8 characters, as LONGPROG. A
    // single blank is not empty, so KE is not asked then and Line ends up empty.
    const Case cases[] = {
        {"KE-TEST", {{"KE-TEST", "-a"}, {"KE", "-b"}}, "-a", "-a"},
        {"KE-TEST", {{"KE", "-b"}}, "", "-b"},
        {"KE-TEST", {{"KE-TEST", " "}, {"KE", "-b"}}, "", ""},  // blanks are not empty
        {"LONGPROGRAM", {{"LONGPROG", "-c"}}, "", "-c"},
        {"-ODD", {{"-ODD", ""}, {"-ODD", ""}}, "", ""},
        {"K-X", {{"K", "-d"}}, "", "-d"},  // "-" at position 2 keeps one character
        {"KE", {{"KE", "-e"}}, "-e", "-e"},
    };
    for (const auto& c : cases) {
        // Used for the Linux path only. The variable keeps its capitals, so the lookup has to
        // raise the program name to capitals first.
        std::string lower = c.Program;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        KommandoHost host(IsLinux ? "/usr/bin/" + lower
                                  : std::string("C:\\TOOLS\\") + c.Program + ".EXE");
        for (const auto& [name, value] : c.Env)
            host.Env(name, value);
        TKommando k;
        EXPECT_EQ(k.Line, PerBuild(c.Linux, c.Others, c.Others)) << c.Program;
    }
}

// The easter egg ends the program, so the fake host's exit surfaces as TFakeExit from Init.
std::vector<std::string> EasterEggLog(KommandoHost& host) {
    // Both callbacks write into the host's own log, which puts them in one sequence with the
    // tones, the lines and the exit.
    host.Host.AddExitCleanup([&] { host.Host.Log.push_back("cleanup"); });
    host.Host.SetBeforeConsoleOutput([&] { host.Host.Log.push_back("hook"); });
    try {
        TKommando k;
    } catch (const TFakeExit& e) {
        EXPECT_EQ(e.Code, 1);
        return host.Host.Log;
    }
    // Reached only if the constructor returns, so a missing exit shows up as an empty log.
    return {};
}

TEST(TKommando, EasterEggSoundsWritesWaitsAndEndsWithCode1) {
    KommandoHost host;
    host.Env("KE", "-ploven").Params({"x", "-TwIrL"});
    std::vector<std::string> log = EasterEggLog(host);
    ShortString banner =
        ShortString("----=[ ") + PerBuild("ZAKO ruleZ u dudeZ! But not bad 4 ya' :-) ]=-",
                                          "ZAKO DRX ruleZ u dudeZ! But not bad 4 ya' :-) ]=----",
                                          "ZAKO DRX ruleZ u dudeZ! But not bad 4 ya' :-) ]=----");
    banner.resize(78, '-');
    // The hook runs before each tone and each line, but not before the wait.
    std::vector<std::string> expected = {
        "hook", "tone 1000 3000", "hook", "line " + banner.str(),
        "hook", "tone 2000 3000", "hook", "line Entering the secret area ...",
    };
    if (!IsLinux) {
        expected.push_back("hook");
        ASSERT_GT(log.size(), expected.size());
        EXPECT_EQ(log[expected.size()].rfind("line $Id: kommando.cpp ", 0), 0u)
            << log[expected.size()];
        // Only the start of this line is fixed, so the logged text itself is taken over and the
        // comparison below still covers everything around it.
        expected.push_back(log[expected.size()]);
    }
    expected.insert(expected.end(), {"wait 5555", "cleanup", "exit 1"});
    EXPECT_EQ(log, expected);
}

TEST(TKommando, EasterEggWords) {
    struct Case {
        std::vector<std::string> Params;
        bool Linux;
        bool Others;
    };
    // On Linux one of the two words is enough; the other builds need both. "-twirl-" switches its
    // word off, so together with "-ploven" it fires on Linux only.
    const Case cases[] = {
        {{"-twirl"}, true, false},
        {{"-ploven"}, true, false},
        {{"/PLOVEN", "/twirl"}, false, true},
        {{"-twirl", "-ploven"}, true, true},
        {{"-twirl-", "-ploven"}, true, false},
        {{"-twirl-"}, false, false},
        {{"twirl", "ploven"}, false, false},
    };
    for (const auto& c : cases) {
        KommandoHost host;
        host.Host.Args.insert(host.Host.Args.end(), c.Params.begin(), c.Params.end());
        bool fired = false;
        try {
            TKommando k;
        } catch (const TFakeExit&) {
            fired = true;
        }
        EXPECT_EQ(fired, PerBuild(c.Linux, c.Others, c.Others)) << c.Params[0];
    }
}

// Whatever the input, construction ends and every question has an answer of the right size.
TEST(TKommando, BadInputNeitherCrashesNorHangs) {
    std::string binary;
    for (int ch = 1; ch < 256; ++ch)
        binary.push_back(static_cast<char>(ch));
    const std::vector<std::vector<std::string>> inputs = {
        {std::string(255, 'x')},
        {std::string(255, ' ')},
        {std::string(254, '-') + "/"},
        {"\"", "\"\"", "\"a"},
        {"/"},
        {"-"},
        {"-N=$"},
        {"-N=$123456789"},
        {"-N=1e999"},
        {binary},
        {std::string(128, ' ') + std::string(127, '/')},
        {std::string(300, '"')},
    };
    for (const auto& params : inputs) {
        KommandoHost host;
        host.Host.Args.insert(host.Host.Args.end(), params.begin(), params.end());
        TKommando k;
        EXPECT_LE(k.Line.size(), 255u);
        EXPECT_LE(k.PlainCount, k.WordCount);
        // Goes through each possible argument, so 0 and numbers far beyond the last word are
        // included.
        for (int n = 0; n < 256; ++n)
            EXPECT_LE(k.GetWord(static_cast<std::uint8_t>(n)).size(), 255u);
        // No input gives N a usable value: "$" has no digits, "$123456789" has nine and "1e999"
        // overflows.
        EXPECT_EQ(k.Value("N"), 0);
        (void)k.OptionSet(binary);
        (void)k.IntValue("");
    }
}

}  // namespace
