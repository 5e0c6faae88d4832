// Replace all without prompting on a 100 MB text of 100-byte lines, each holding the word once
// (a million occurrences): the median of three runs of each, through the editor's own command,
// and one undo of it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/group.h"
#include "framework/editor/core/text_search.h"
#include "framework/editor/editor.h"
#include "framework/editor/editor_dialog.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t Lines = 1000 * 1000;

// The filler is 57 bytes, so each line is 123 bytes before it is cut to 99; the word, at bytes 57
// to 64, stays whole.
std::string MakeText() {
    const std::string filler = "der Text mit Zeilen und Worten, die nichts zur Sache tun ";
    std::string text;
    text.reserve(Lines * 100);
    for (std::size_t i = 0; i < Lines; ++i) {
        std::string line = filler + "Zielwort " + filler;
        line.resize(99, '.');
        text += line;
        text += '\n';
    }
    return text;
}

// Nothing owns this group, so it sets its own state flags to count as selected, focused and
// exposed.
class TRoot : public TGroup {
  public:
    TRoot() : TGroup(TRect(0, 0, 80, 25)) { State |= sfSelected | sfFocused | sfExposed; }
};

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

}  // namespace

int main() {
    const std::string text = MakeText();
    std::printf("text: %zu bytes, %zu occurrences\n", text.size(), Lines);
    struct Case {
        const char* Name;
        const char* Replacement;
        std::uint32_t Flags;
    };
    // The word has 8 letters, so over a million matches the first case shrinks the text by
    // 2,000,000 bytes, the second grows it by 5,000,000 and the third keeps its size.
    const Case cases[] = {
        {"shorter, case-blind", "Ersatz", efReplaceAll | efDoReplace},
        {"longer, case-blind", "Ersatzwort123", efReplaceAll | efDoReplace},
        {"same length, exact", "Zielsatz", efReplaceAll | efDoReplace | efCaseSensitive},
    };
    TRoot root;
    // The root takes ownership; editor is a plain pointer, valid while root holds the view.
    auto* editor =
        root.Insert(std::make_unique<TEditor>(TRect(0, 0, 80, 25), nullptr, nullptr, nullptr));
    for (const Case& c : cases) {
        std::vector<double> replace, undo;
        for (int run = 0; run < 3; ++run) {
            // Loaded anew outside the timed part, so each run starts from the same text.
            editor->SetText(text);
            // DoSearchReplace takes no arguments: the word, its replacement and the flags are
            // static members and must be set before the call.
            TEditor::FindStr = "Zielwort";
            TEditor::ReplaceStr = c.Replacement;
            TEditor::EditorFlags = c.Flags;
            Clock::time_point start = Clock::now();
            editor->DoSearchReplace();
            replace.push_back(Ms(start));
            start = Clock::now();
            editor->Undo();
            undo.push_back(Ms(start));
            if (editor->Text().Size() != BytesIn(text))
                std::printf("undo did not restore the text\n");
        }
        // Sorted so that index 1 is the median, which holds only for three runs.
        std::sort(replace.begin(), replace.end());
        std::sort(undo.begin(), undo.end());
        std::printf("%-22s replace all %7.1f ms   undo %7.1f ms\n", c.Name, replace[1], undo[1]);
    }
    return 0;
}
