// Word completion: a table of texts, with other open texts beside them, and what each press of
// Alt-V makes of the word before the cursor ('|' marks the cursor).
#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "framework/core/keys.h"

namespace {

// Each table row is turned into live editors, driven by simulated key presses and compared as
// strings. Load puts a marked text into an editor, Marked turns an editor's state back into the
// same notation, and the parameterised test runs between the two. The other editors are filled and
// activated before the edited one is loaded and the first key is pressed, because the order of
// activation decides whose words are offered first. A row's presses go to one editor without a
// reset, so each result builds on the one before.
struct Text {
    std::string Marked;  // with '|' at the cursor
    TTextEncoding Encoding = TTextEncoding::Cp437;
};

struct CompletionCase {
    // Becomes part of the gtest test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* Name;
    Text This;
    std::vector<Text> Others;  // the other editors, the one active last at the end
    // Its length is also the number of presses. Rows that go on past the last candidate show the
    // typed word coming back, then the first candidate again.
    std::vector<std::string> AfterEachPress;
};

// The marker's index is a byte offset and stays valid once the marker is erased: "ma|x" gives the
// text "max" with the cursor at 2. A text without a marker makes erase throw std::out_of_range.
void Load(TEditor& editor, const Text& text) {
    const std::size_t cursor = text.Marked.find('|');
    std::string bytes = text.Marked;
    bytes.erase(cursor, 1);
    editor.SetEncoding(text.Encoding);
    editor.SetText(bytes);
    editor.SetCurPtr(TByteOffset(cursor), smNone);
}

// The inverse of Load; the cursor is counted in bytes here too, so multi-byte characters before it
// need no conversion.
std::string Marked(const TEditor& editor) {
    std::string text = editor.Text().Text();
    return text.insert(editor.CurPtr.Bytes(), "|");
}

class WordCompletion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(WordCompletion, OffersTheWordsOfTheOpenTextsNearestFirst) {
    const CompletionCase& c = GetParam();
    TView::SetCommands(TCommandSet());
    TTestRoot root(TRect(0, 0, 80, 25));
    // Owns the other editors until the test ends, so they still exist during the presses.
    std::vector<std::unique_ptr<TEditor>> others;
    for (const Text& text : c.Others) {
        others.push_back(std::make_unique<TEditor>(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr));
        Load(*others.back(), text);
        // Activated in table order, so the last entry is the most recent: "a|bx abcd" offers its
        // words before "aby|" does.
        others.back()->SetState(sfActive, true);
    }
    TEditor* editor =
        root.Insert(std::make_unique<TEditor>(TRect(0, 0, 60, 10), nullptr, nullptr, nullptr));
    Load(*editor, c.This);
    std::vector<std::string> after;
    for (std::size_t i = 0; i < c.AfterEachPress.size(); ++i) {
        PressKey(*editor, AltLetter('V'));
        after.push_back(Marked(*editor));
    }
    EXPECT_EQ(after, c.AfterEachPress);
}

const auto Utf8 = TTextEncoding::Utf8;

// In the first row the cursor is at byte 19 and the candidates start at 20, 27, 6 and 0. The
// distances 1, 8, 13 and 19 give alpine, alps, alphabet, alpha.
INSTANTIATE_TEST_SUITE_P(
    Order, WordCompletion,
    ::testing::Values(
        CompletionCase{
            "NearestFirstEitherWay",
            {"alpha alphabet x al| alpine alps"},
            {},
            {"alpha alphabet x alpine| alpine alps", "alpha alphabet x alps| alpine alps",
             "alpha alphabet x alphabet| alpine alps", "alpha alphabet x alpha| alpine alps",
             "alpha alphabet x al| alpine alps", "alpha alphabet x alpine| alpine alps"}},
        CompletionCase{
            "EachWordOnce",
            {"foo fooBar x fo| fooBar"},
            {},
            {"foo fooBar x fooBar| fooBar", "foo fooBar x foo| fooBar", "foo fooBar x fo| fooBar"}},
        CompletionCase{"ThenTheOtherTextsTheOneActiveLastFirst",
                       {"abc ab|"},
                       {{"aby|"}, {"a|bx abcd"}},
                       {"abc abc|", "abc abx|", "abc abcd|", "abc aby|", "abc ab|"}},
        CompletionCase{"OtherTextsOutwardsFromTheirCursors",
                       {"ke|"},
                       {{"kern keep x| kernel"}},
                       {"kernel|", "keep|", "kern|", "ke|"}},
        CompletionCase{"DigitsAndUnderscores",
                       {"max_value max_2 ma|x"},
                       {},
                       {"max_value max_2 max_2|x", "max_value max_2 max_value|x"}},
        CompletionCase{"Utf8Characters",
                       {"Gr\xC3\xBC\xC3\x9F"
                        "e Gr\xC3\xBCn Gr\xC3\xBC|",
                        Utf8},
                       {},
                       {"Gr\xC3\xBC\xC3\x9F"
                        "e Gr\xC3\xBCn Gr\xC3\xBCn|",
                        "Gr\xC3\xBC\xC3\x9F"
                        "e Gr\xC3\xBCn Gr\xC3\xBC\xC3\x9F"
                        "e|"}},
        CompletionCase{"CodePage437Characters",
                       {"\x84rger \x84rmel \x84r|"},
                       {},
                       {"\x84rger \x84rmel \x84rmel|", "\x84rger \x84rmel \x84rger|"}},
        CompletionCase{"FromATextOfAnotherEncoding",
                       {"K\x94|"},
                       {{"|K\xC3\xB6ln K\xC3\xB8ge K\xC3\xB6penick", Utf8}},
                       {"K\x94ln|", "K\x94penick|", "K\x94|"}},
        CompletionCase{"AWordOnlyInAnotherText", {"abc xyz q|"}, {{"quiet|"}}, {"abc xyz quiet|"}},
        CompletionCase{"NothingAtAll", {"abc xyz b|"}, {}, {"abc xyz b|", "abc xyz b|"}},
        CompletionCase{"NoWordBeforeTheCursor", {"abc |"}, {}, {"abc |"}}),
    [](const ::testing::TestParamInfo<CompletionCase>& info) { return info.param.Name; });

}  // namespace
