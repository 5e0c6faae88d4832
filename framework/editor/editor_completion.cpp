// TEditor's word completion: the words of the open texts that begin with the word before the
// cursor, nearest first, offered one after the other in its place.
#include "framework/editor/editor.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "framework/editor/core/text_conversion.h"
#include "framework/editor/editor_context.h"

namespace {

// How far from the cursor a text is searched for words, each way: a completion in a huge text
// stays quick.
constexpr TByteCount WordReach(std::size_t{1} << 20);

}  // namespace

void TEditor::WordsAround(std::string_view prefix, Pos around, Pos skip,
                          std::vector<std::string>& words) const {
    const Pos size = Buffer.End();
    around = std::min(around, size);
    // From the start of a character; a word cut there is no word.
    Pos p = around - std::min(around - Pos(), WordReach);
    while (p < around && Encoding() == TTextEncoding::Utf8 &&
           (static_cast<unsigned char>(Buffer.At(p)) & 0xC0) == 0x80)
        ++p;
    bool cut = p > Pos() && Metrics.IsWordChar(Buffer, Metrics.PrevChar(Buffer, p));
    const Pos to = around + std::min(size - around, WordReach);
    std::vector<std::pair<Pos, Pos>> found;  // start and end of each fitting word
    bool inWord = false;
    Pos start = p;
    auto fits = [&](Pos from, Pos end) {
        if (end - from <= BytesIn(prefix) || from == skip)
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (Buffer.At(from + TByteCount(i)) != prefix[i])
                return false;
        }
        return true;
    };
    for (;;) {
        const bool word = p < size && Metrics.IsWordChar(Buffer, p);
        if (word && !inWord)
            start = p;
        if (!word && inWord && !std::exchange(cut, false) && fits(start, p))
            found.emplace_back(start, p);
        if (!word && !inWord)
            cut = false;
        inWord = word;
        // A word that began within reach is taken whole.
        if (p >= size || (p >= to && !word))
            break;
        p = Metrics.NextChar(Buffer, p);
    }
    auto distance = [&](Pos at) { return at < around ? around - at : at - around; };
    std::stable_sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
        return distance(a.first) < distance(b.first);
    });
    for (const auto& [from, end] : found)
        words.push_back(Buffer.Text(from, end - from));
}

void TEditor::CompleteWord() {
    if (Completing && (HasSelection() ||
                       CurPtr != Completing->WordStart + Completing->Typed + Completing->Offered))
        Completing.reset();
    if (!Completing) {
        if (HasSelection())
            return;
        const Pos start = std::max(WordStartAt(CurPtr), TextStart());
        if (start == CurPtr)
            return;
        const std::string prefix = Buffer.Text(start, CurPtr - start);
        std::vector<std::string> candidates;
        WordsAround(prefix, start, start, candidates);
        // Then the other texts, in their own encodings, around their cursors.
        for (const TEditor* other : EditorContext().Editors) {
            if (other == this)
                continue;
            std::string otherPrefix;
            char32_t missing = 0;
            if (!ConvertText(prefix, Encoding(), other->Encoding(), otherPrefix, missing))
                continue;
            std::vector<std::string> words;
            other->WordsAround(otherPrefix, other->CurPtr, TTextBuffer::NotFound, words);
            for (const std::string& word : words) {
                std::string own;
                if (ConvertText(word, other->Encoding(), Encoding(), own, missing))
                    candidates.push_back(std::move(own));
            }
        }
        // Each word once, where it was found first.
        std::unordered_set<std::string> seen;
        std::erase_if(candidates,
                      [&](const std::string& word) { return !seen.insert(word).second; });
        if (candidates.empty())
            return;
        Completing = TCompletion{start, BytesIn(prefix), TByteCount(), std::move(candidates)};
    }
    TCompletion& c = *Completing;
    // After the last offer, the word as it was typed; then the first again.
    const std::string_view offer =
        c.Next < c.Candidates.size()
            ? std::string_view(c.Candidates[c.Next]).substr(c.Typed.Count())
            : std::string_view();
    const Pos from = c.WordStart + c.Typed;
    if (!ReplaceRange(from, from + c.Offered, offer)) {
        Completing.reset();
        return;
    }
    c.Offered = BytesIn(offer);
    c.Next = (c.Next + 1) % (c.Candidates.size() + 1);
    KeepGoal = false;
    SetSelect(from + c.Offered, from + c.Offered, false);
}
