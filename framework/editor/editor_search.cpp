// TEditor's find and replace: searching the text in pieces with Esc looked at between them,
// replacing with a prompt or all at once as one undo step.
#include "framework/editor/editor.h"

#include <algorithm>
#include <new>

#include "framework/core/text_mode.h"
#include "framework/core/work_progress.h"
#include "framework/editor/core/text_conversion.h"
#include "framework/editor/core/text_search.h"
#include "framework/editor/files/editor_texts.h"

namespace {

// Find and replace all go through the text in pieces of this size, looking at the keys
// between them.
constexpr std::size_t SearchPiece = 4 * 1024 * 1024;
constexpr std::size_t ReplacePiece = 1024 * 1024;

// The encoding of what the input lines give (find and replace texts).
TTextEncoding InputEncoding() {
    return UnicodeScreen() ? TTextEncoding::Utf8 : TTextEncoding::Cp437;
}

}  // namespace

TEditor::Pos TEditor::FindFrom(Pos from, std::string_view pattern, std::uint32_t options,
                               TLongWork& work) {
    const Pos size = Buffer.Size();
    for (Pos at = from; at < size;) {
        const Pos end = size - at > SearchPiece ? at + SearchPiece : size;
        const Pos hit = FindForward(Buffer, pattern, at, options, Encoding(), end);
        if (hit != TTextBuffer::NotFound || end == size)
            return hit;
        at = end;
        if (work.Stopped(at - from, size - from))
            break;
    }
    return TTextBuffer::NotFound;
}

bool TEditor::Search(std::string_view findStr, std::uint32_t options, TLongWork& work) {
    // The search text is found in either encoding; a character this text cannot hold is
    // nowhere in it.
    std::string pattern;
    char32_t missing = 0;
    if (!ConvertText(findStr, InputEncoding(), Encoding(), pattern, missing))
        return false;
    const Pos at = FindFrom(CurPtr, pattern, options, work);
    if (at == TTextBuffer::NotFound)
        return false;
    KeepGoal = false;
    const TPoint before = Delta;
    SetSelect(at, at + pattern.size(), false);
    // A match that was out of sight comes to the middle of the view, not to its edge.
    const bool wasVisible = CurPos.X >= before.X && CurPos.X < before.X + Size.X &&
                            CurPos.Y >= before.Y && CurPos.Y < before.Y + Size.Y;
    if (!wasVisible)
        ScrollTo(std::max(0, CurPos.X - Size.X + 1), CurPos.Y - Size.Y / 2);
    return true;
}

void TEditor::Find() {
    TFindDialogRec rec{FindStr, EditorFlags};
    if (EditorDialog(edFind, &rec) == cmCancel)
        return;
    FindStr = rec.Find;
    // The find dialog shows only these two; the replace settings stay for the next replace.
    constexpr std::uint32_t shown = efCaseSensitive | efWholeWordsOnly;
    EditorFlags = (EditorFlags & ~(shown | efDoReplace)) | (rec.Options & shown);
    DoSearchReplace();
}

void TEditor::Replace() {
    TReplaceDialogRec rec{FindStr, ReplaceStr, EditorFlags};
    if (EditorDialog(edReplace, &rec) == cmCancel)
        return;
    FindStr = rec.Find;
    ReplaceStr = rec.Replace;
    EditorFlags = rec.Options | efDoReplace;
    DoSearchReplace();
}

void TEditor::DoSearchReplace() {
    const std::uint32_t flags = EditorFlags;
    const bool replaceAll = (flags & efDoReplace) && (flags & efReplaceAll);
    std::string replacement;
    if ((flags & efDoReplace) && !ConvertForText(ReplaceStr, InputEncoding(), replacement))
        return;
    if (replaceAll && !(flags & efPromptOnReplace)) {
        ReplaceAllAtOnce(flags, replacement);
        return;
    }
    bool foundAny = false;
    TCommand answer;
    TLongWork work(EditorTexts.Finding, EditorTexts.StopHint);
    // Replacing all is taken back in one step.
    if (replaceAll)
        History.BeginGroup();
    do {
        answer = cmCancel;
        if (!Search(FindStr, flags, work)) {
            // Replace all ends quietly after its last match; finding nothing at all is said, a
            // search stopped with Esc is not.
            if ((!replaceAll || !foundAny) && !work.WasStopped())
                EditorDialog(edSearchFailed, nullptr);
        } else {
            foundAny = true;
            if (flags & efDoReplace) {
                answer = cmYes;
                if (flags & efPromptOnReplace) {
                    TPoint where = CursorOnScreen();
                    answer = EditorDialog(edReplacePrompt, &where);
                }
                if (answer == cmYes)
                    InsertText(replacement, false);
            }
        }
    } while (answer != cmCancel && replaceAll);
    if (replaceAll)
        History.EndGroup();
}

void TEditor::ReplaceAllAtOnce(std::uint32_t flags, std::string_view replacement) {
    TLongWork work(EditorTexts.Replacing, EditorTexts.StopHint);
    std::string pattern;
    char32_t missing = 0;
    if (!ConvertText(FindStr, InputEncoding(), Encoding(), pattern, missing))
        pattern.clear();  // a character this text cannot hold: nothing to find
    const std::size_t m = pattern.size();
    const bool wholeWords = (flags & efWholeWordsOnly) != 0;
    const TEditState before{CurPtr, SelStart, SelEnd};
    Pos at = CurPtr;
    Pos lastEnd = TTextBuffer::NotFound;  // after the last replacement, in the text as it is now
    bool stopped = false;
    EndTypingGroup();
    History.BeginGroup();
    try {
        while (m > 0 && at < Buffer.Size() && !stopped) {
            const Pos pieceEnd =
                Buffer.Size() - at > ReplacePiece ? at + ReplacePiece : Buffer.Size();
            TSubstitution change;
            change.OldLength = m;
            change.New = replacement;
            Pos next = at;
            Pos resume = TTextBuffer::NotFound;
            for (;;) {
                const Pos hit = FindForward(Buffer, pattern, next, flags, Encoding(), pieceEnd);
                if (hit == TTextBuffer::NotFound)
                    break;
                // Right after a replacement, whether a whole word starts depends on the
                // replacement's last character: judged once it stands in the text.
                if (wholeWords && !change.Offsets.empty() && hit == next) {
                    resume = hit;
                    break;
                }
                if (change.Offsets.empty())
                    change.Pos = hit;
                change.Offsets.push_back(static_cast<std::uint32_t>(hit - change.Pos));
                change.Old += Buffer.Text(hit, m);
                next = hit + m;
            }
            if (resume == TTextBuffer::NotFound)
                resume = std::max(pieceEnd, next);
            if (!change.Offsets.empty()) {
                const std::size_t count = change.Offsets.size();
                const Pos lastOld = change.Pos + change.Offsets.back() + m;
                change.Apply(Buffer, true);
                lastEnd = lastOld - count * m + count * replacement.size();
                resume = resume - count * m + count * replacement.size();
                Modified = true;
                if (CanUndo) {
                    try {
                        History.RecordSubstitution(std::move(change), before);
                    } catch (const std::bad_alloc&) {
                        History.Clear();  // a step that could not be recorded cannot be undone
                    }
                }
            }
            at = resume;
            stopped = work.Stopped(at, Buffer.Size());
        }
    } catch (const std::bad_alloc&) {
        EditorDialog(edOutOfMemory, nullptr);
    }
    History.EndGroup();
    if (lastEnd == TTextBuffer::NotFound) {
        if (!stopped)
            EditorDialog(edSearchFailed, nullptr);
        return;
    }
    Selecting = false;
    KeepGoal = false;
    SetSelect(lastEnd, lastEnd, false);
}
