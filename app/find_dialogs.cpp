// Find: search text and two options; Replace: search and replacement text and four options;
// the pattern search: pattern, replacement and the same four options.
// Both name history list 10 for the search text, so either dialog offers what was searched in
// the other.
#include "app/find_dialogs.h"
#include "framework/core/text_mode.h"

#include "build_rules/texts/app_texts.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/cluster.h"
#include "framework/dialogs/history.h"
#include "framework/dialogs/input_line.h"
#include "framework/dialogs/label.h"

namespace {

// Each function builds a dialog and hands it over unrun; RunDialog then loads, runs and reads it.
// The order of insertion is the order of the data fields, text lines first and check boxes after
// them, so moving an Insert call changes which field a control receives. The dialog owns its
// controls, and the pointers kept here only tie labels and history lists to their input line.
constexpr int SearchTextLength = 80;

}  // namespace

std::unique_ptr<TDialog> NewFindDialog() {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 38, 12), "Suchen");
    // Centring sets the position, so the rectangle at 0, 0 matters only for its size, 38 by 12.
    d->Options |= ofCentered;
    auto* input = d->Insert(std::make_unique<TInputLine>(TRect(3, 3, 32, 4), SearchTextLength));
    // Text on a Unicode screen is UTF-8, and the line has to treat its bytes that way.
    input->Utf8 = UnicodeScreen();
    d->Insert(std::make_unique<TLabel>(TRect(2, 2, 15, 3), "~S~uchbegriff", input));
    // Starts at column 32, where the input line ends, so the arrow sits directly beside it.
    d->Insert(std::make_unique<THistory>(TRect(32, 3, 35, 4), input, 10));
    // The order of the strings fixes the bits: the case option is bit 0, the whole-words option
    // bit 1.
    d->Insert(std::make_unique<TCheckBoxes>(
        TRect(3, 5, 35, 7), std::vector<ShortString>{ShortString(texts::FindCaseOption()),
                                                     ShortString(texts::FindWordsOption())}));
    d->Insert(std::make_unique<TButton>(TRect(14, 9, 24, 11), "~O~K", cmOK, bfDefault));
    d->Insert(std::make_unique<TButton>(TRect(26, 9, 36, 11), "Abbruch", cmCancel, bfNormal));
    // Comes after all the inserts because it moves the selection among controls already present.
    d->SelectNext(true);
    return d;
}

std::unique_ptr<TDialog> NewReplaceDialog() {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 16), "Ersetzen");
    d->Options |= ofCentered;
    auto* find = d->Insert(std::make_unique<TInputLine>(TRect(3, 3, 34, 4), SearchTextLength));
    find->Utf8 = UnicodeScreen();
    d->Insert(std::make_unique<TLabel>(TRect(2, 2, 15, 3), "~S~uchbegriff", find));
    d->Insert(std::make_unique<THistory>(TRect(34, 3, 37, 4), find, 10));
    auto* replace = d->Insert(std::make_unique<TInputLine>(TRect(3, 6, 34, 7), SearchTextLength));
    replace->Utf8 = UnicodeScreen();
    d->Insert(std::make_unique<TLabel>(TRect(2, 5, 14, 6), "~N~euer Text", replace));
    // A list of its own, 11, keeps replacement texts out of the search history.
    d->Insert(std::make_unique<THistory>(TRect(34, 6, 37, 7), replace, 11));
    // The first two options keep the bits they have in the find dialog; asking before a
    // replacement is bit 2 (value 4) and replacing all is bit 3 (value 8). Rows 8 to 12 give each
    // option one line.
    d->Insert(std::make_unique<TCheckBoxes>(
        TRect(3, 8, 37, 12), std::vector<ShortString>{ShortString(texts::ReplaceCaseOption()),
                                                      ShortString(texts::ReplaceWordsOption()),
                                                      ShortString("~V~or Ersetzen fragen"),
                                                      ShortString("~A~lles ersetzen")}));
    d->Insert(std::make_unique<TButton>(TRect(17, 13, 27, 15), "~O~K", cmOK, bfDefault));
    d->Insert(std::make_unique<TButton>(TRect(28, 13, 38, 15), "Abbruch", cmCancel, bfNormal));
    d->SelectNext(true);
    return d;
}

// The pattern search: pattern, replacement and the replace dialog's four options; Suchen finds
// (cmOK), Ersetzen replaces (cmYes). Its history lists are its own.
std::unique_ptr<TDialog> NewPatternDialog() {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 16), "Muster suchen");
    d->Options |= ofCentered;
    auto* find = d->Insert(std::make_unique<TInputLine>(TRect(3, 3, 34, 4), SearchTextLength));
    find->Utf8 = UnicodeScreen();
    d->Insert(std::make_unique<TLabel>(TRect(2, 2, 15, 3), "~M~uster", find));
    d->Insert(std::make_unique<THistory>(TRect(34, 3, 37, 4), find, 12));
    auto* replace = d->Insert(std::make_unique<TInputLine>(TRect(3, 6, 34, 7), SearchTextLength));
    replace->Utf8 = UnicodeScreen();
    d->Insert(std::make_unique<TLabel>(TRect(2, 5, 14, 6), "~N~euer Text", replace));
    d->Insert(std::make_unique<THistory>(TRect(34, 6, 37, 7), replace, 13));
    d->Insert(std::make_unique<TCheckBoxes>(
        TRect(3, 8, 37, 12), std::vector<ShortString>{ShortString(texts::ReplaceCaseOption()),
                                                      ShortString(texts::ReplaceWordsOption()),
                                                      ShortString("~V~or Ersetzen fragen"),
                                                      ShortString("~A~lles ersetzen")}));
    d->Insert(std::make_unique<TButton>(TRect(2, 13, 13, 15), "~S~uchen", cmOK, bfDefault));
    d->Insert(std::make_unique<TButton>(TRect(14, 13, 26, 15), "E~r~setzen", cmYes, bfNormal));
    d->Insert(std::make_unique<TButton>(TRect(27, 13, 38, 15), "Abbruch", cmCancel, bfNormal));
    d->SelectNext(true);
    return d;
}

std::unique_ptr<TDialog> NewGotoLineDialog() {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 30, 8), "Gehe zu Zeile");
    d->Options |= ofCentered;
    // Needs no UTF-8 flag, since GotoLine accepts only digits with spaces around them.
    auto* line = d->Insert(std::make_unique<TInputLine>(TRect(3, 3, 15, 4), 10));
    d->Insert(std::make_unique<TLabel>(TRect(2, 2, 16, 3), "~Z~eilennummer", line));
    d->Insert(std::make_unique<TButton>(TRect(4, 5, 14, 7), "~O~K", cmOK, bfDefault));
    d->Insert(std::make_unique<TButton>(TRect(16, 5, 26, 7), "Abbruch", cmCancel, bfNormal));
    d->SelectNext(true);
    return d;
}
