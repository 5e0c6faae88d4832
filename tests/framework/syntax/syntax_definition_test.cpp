// Definition files: the faults a user's file can have, each named with its line, and the
// engine staying bounded whatever a definition says.
#include <gtest/gtest.h>

#include "framework/editor/syntax/syntax_definition.h"
#include "tests/framework/syntax/syntax_fixture.h"

namespace {

// Feeds short definition texts to ParseSyntaxDefinition and to TSyntaxCatalog and checks what is
// refused and what stays usable. BrokenCase rows go straight to the parser, while the catalog
// tests register texts with Add, ask For for a highlighter and read the outcome from Faults and
// LanguageCount. The last test runs an accepted definition over many lines, handing the state at
// each line's end to the next line.
struct BrokenCase {
    const char* Name;
    const char* Text;
    std::size_t Line;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.Name;
}

class BrokenDefinition : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDefinition, IsRefusedNamingItsLine) {
    TSyntaxDefinitionError error;
    EXPECT_FALSE(ParseSyntaxDefinition(GetParam().Text, "x.syn", error));
    EXPECT_EQ(error.Line, GetParam().Line);
    EXPECT_FALSE(error.Reason.empty());
}

// The lambda at the end makes Name part of the test's name, so the names must be unique in this
// list and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenDefinition,
    testing::Values(
        BrokenCase{"UnknownClass", "language X\nstate a\n  colour \"x\"\n", 3},
        BrokenCase{"OpenQuote", "language X\nstate a\n  comment \"x\n", 3},
        BrokenCase{"MissingState", "language X\nstate a\n\n  comment \"x\" -> b\nstate c\n", 4},
        BrokenCase{"RuleBeforeState", "language X\n  comment \"x\"\n", 2},
        BrokenCase{"EmptyText", "language X\nstate a\n  comment \"\"\n", 3},
        BrokenCase{"NoName", "state a\n  comment \"x\"\n", 1},
        BrokenCase{"TwiceTheState", "language X\nstate a\nstate a\n", 3},
        BrokenCase{"UnknownWord", "language X\nstate a\n  comment \"x\" +later\n", 3},
        BrokenCase{"CaptureWithoutState", "language X\nstate a\n  string \"<<\" heredoc\n", 3},
        BrokenCase{"DedentWithoutPop", "language X\nstate a\n  normal dedent\n", 3},
        BrokenCase{"IncludeUnknown", "language X\nstate a\n  include b\n", 3},
        BrokenCase{"LateIgnoreCase", "language X\nstate a\nignorecase\n", 3}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.Name); });

TEST(SyntaxDefinition, ShippedFilesAreWhole) {
    for (const TSyntaxFault& fault : ShippedCatalog().Faults())
        ADD_FAILURE() << fault.File << ':' << fault.Error.Line << ' ' << fault.Error.Reason;
}

TEST(SyntaxDefinition, BrokenFileIsAFaultAndLeavesTheOthers) {
    TSyntaxCatalog catalog;
    catalog.Add("language A\nfiles *.a\nstate s\n  comment \"#\" +line\n", "a.syn");
    catalog.Add("language B\nfiles *.b\nstate s\n  comment \"#\" +nothing\n", "b.syn");
    ASSERT_EQ(catalog.Faults().size(), 1u);
    EXPECT_EQ(catalog.Faults()[0].File, "b.syn");
    EXPECT_EQ(catalog.Faults()[0].Error.Line, 4u);
    EXPECT_NE(catalog.For("x.a", ""), nullptr);
    EXPECT_EQ(catalog.For("x.b", ""), nullptr);
}

// A definition is read whole only when its language is chosen: one broken past its patterns is
// passed over then, for the next that fits, and named among the faults.
TEST(SyntaxDefinition, ABrokenDefinitionFoundWhenChosenIsPassedOver) {
    TSyntaxCatalog catalog;
    catalog.Add("language A\nfiles *.x\nstate s\n  comment \"#\" +line\n", "a.syn");
    catalog.Add("language B\nfiles *.x\nstate s\n  comment \"#\" +nothing\n", "b.syn");
    // Both languages claim *.x, but just A can be read whole, so A must be the answer and B drops
    // out of the count below.
    const auto highlighter = catalog.For("t.x", "");
    ASSERT_NE(highlighter, nullptr);
    EXPECT_EQ(highlighter->Language().Name, "A");
    ASSERT_EQ(catalog.Faults().size(), 1u);
    EXPECT_EQ(catalog.Faults()[0].File, "b.syn");
    EXPECT_EQ(catalog.LanguageCount(), 1u);
    // A file without a name is broken at once.
    catalog.Add("files *.y\nstate s\n", "c.syn");
    // Goes from 1 to 2 though no .y file was asked for.
    EXPECT_EQ(catalog.Faults().size(), 2u);
}

TEST(SyntaxDefinition, LaterDefinitionReplacesTheOneOfTheSameName) {
    TSyntaxCatalog catalog;
    catalog.Add("language A\nfiles *.a\nstate s\n  comment \"#\" +line\n", "shipped/a.syn");
    catalog.Add("language A\nfiles *.a\nstate s\n  keyword \"#\" +line\n", "user/a.syn");
    const auto highlighter = catalog.For("x.a", "");
    ASSERT_NE(highlighter, nullptr);
    // The two texts share name and pattern, so the source path tells which one was kept. The count
    // of 1 shows that the older one is gone, not merely outranked.
    EXPECT_EQ(highlighter->Language().SourceFile, "user/a.syn");
    EXPECT_EQ(catalog.LanguageCount(), 1u);
}

// Rules that match nothing or go round between states still end every line.
TEST(SyntaxDefinition, NoDefinitionMakesTheEngineHang) {
    TSyntaxCatalog catalog;
    catalog.Add(
        "language L\nfiles *.l\nstate a\n  normal dedent pop\n  comment \"x\" -> b\n"
        "state b comment\n  normal dedent pop\n  comment \"x\" => a\n  string \"y\" -> b\n"
        "  string \"<<\" heredoc -> a\n  string \"R\\\"\" raw -> b\n",
        "l.syn");
    ASSERT_TRUE(catalog.Faults().empty());
    auto highlighter = catalog.For("t.l", "");
    TSyntaxHighlighter::TState state = TSyntaxHighlighter::Initial;
    std::string line;
    // Indents run from 0 to 6 blanks and tails from 0 to 2 letters, so 21 different lines recur,
    // each entered with the state the one before left. At i = 8 the line has one blank in front
    // and "yy" at its end.
    for (int i = 0; i < 2000; ++i) {
        line = std::string(static_cast<std::size_t>(i % 7), ' ') + "xyyx<<EOF R\"a(" +
               std::string(static_cast<std::size_t>(i % 3), 'y');
        std::vector<TSyntaxClass> classes(line.size());
        state = highlighter->Highlight(line, state, classes.data());
    }
    // Getting here is the result; the classes themselves are not compared.
    SUCCEED();
}

}  // namespace
