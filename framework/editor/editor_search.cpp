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
constexpr TByteCount SearchPiece(4 * 1024 * 1024);
constexpr TByteCount ReplacePiece(1024 * 1024);

// The encoding of what the input lines give (find and replace texts).
TTextEncoding InputEncoding() {
    return UnicodeScreen() ? TTextEncoding::Utf8 : TTextEncoding::Cp437;
}

}  // namespace

TEditor::Pos TEditor::FindFrom(Pos from, std::string_view pattern, std::uint32_t options,
                               TLongWork& work, Pos limit) {
    const Pos size = std::min(Buffer.End(), limit);
    for (Pos at = from; at < size;) {
        const Pos end = size - at > SearchPiece ? at + SearchPiece : size;
        const Pos hit = FindForward(Buffer, pattern, at, options, Encoding(), end);
        if (hit != TTextBuffer::NotFound || end == size)
            return hit;
        at = end;
        if (work.Stopped((at - from).Count(), (size - from).Count()))
            break;
    }
    return TTextBuffer::NotFound;
}

bool TEditor::Search(std::string_view findStr, std::uint32_t options, TLongWork& work, Pos limit) {
    // The search text is found in either encoding; a character this text cannot hold is
    // nowhere in it.
    std::string pattern;
    char32_t missing = 0;
    if (!ConvertText(findStr, InputEncoding(), Encoding(), pattern, missing))
        return false;
    const Pos at = FindFrom(CurPtr, pattern, options, work, limit);
    if (at == TTextBuffer::NotFound)
        return false;
    ShowFound(at, at + BytesIn(pattern));
    return true;
}

void TEditor::ShowFound(Pos from, Pos to) {
    KeepGoal = false;
    const TPoint before = Delta;
    const std::size_t beforeRow = TopRow;
    SetSelect(from, to, false);
    // A match that was out of sight comes to the middle of the view, not to its edge.
    if (Wrap) {
        if (Delta != before || TopRow != beforeRow)
            ScrollToRow(RowsUp(CursorPlace(), static_cast<std::size_t>(Size.Y / 2)));
        return;
    }
    const bool wasVisible = CurPos.X >= before.X && CurPos.X < before.X + TextWidth() &&
                            CurPos.Y >= before.Y && CurPos.Y < before.Y + Size.Y;
    if (!wasVisible)
        ScrollTo(std::max(0, CurPos.X - TextWidth() + 1), CurPos.Y - Size.Y / 2);
}

bool TEditor::ReplaceFromStart(Pos start, bool matchesBefore) {
    return start > TextStart() && matchesBefore && AskEditor<edReplaceFromStart>() == cmYes;
}

void TEditor::ReportReplaced(std::size_t count, bool stopped) {
    if (count > 0) {
        AskEditor<edReplacedCount>(count);
    } else if (!stopped) {
        AskEditor<edSearchFailed>();
    }
}

void TEditor::Find() {
    TFindDialogRec rec{FindStr, EditorFlags};
    if (AskEditor<edFind>(rec) == cmCancel)
        return;
    FindStr = rec.Find;
    // The find dialog shows only these two; the replace settings stay for the next replace.
    constexpr std::uint32_t shown = efCaseSensitive | efWholeWordsOnly;
    EditorFlags = (EditorFlags & ~(shown | efDoReplace)) | (rec.Options & shown);
    DoSearchReplace();
}

void TEditor::Replace() {
    TReplaceDialogRec rec{FindStr, ReplaceStr, EditorFlags};
    if (AskEditor<edReplace>(rec) == cmCancel)
        return;
    FindStr = rec.Find;
    ReplaceStr = rec.Replace;
    EditorFlags = rec.Options | efDoReplace;
    DoSearchReplace();
}

void TEditor::DoSearchReplace() {
    PatternSearchedLast = false;
    const std::uint32_t flags = EditorFlags;
    const bool replaceAll = (flags & efDoReplace) && (flags & efReplaceAll);
    std::string replacement;
    if ((flags & efDoReplace) && !ConvertForText(ReplaceStr, InputEncoding(), replacement))
        return;
    const Pos start = CurPtr;
    if (replaceAll && !(flags & efPromptOnReplace)) {
        std::string pattern;
        char32_t missing = 0;
        if (!ConvertText(FindStr, InputEncoding(), Encoding(), pattern, missing))
            pattern.clear();  // a character this text cannot hold: nothing to find
        TLongWork work(EditorTexts.Replacing, EditorTexts.StopHint);
        EndTypingGroup();
        // Both passes are taken back in one step.
        History.BeginGroup();
        std::size_t count =
            ReplaceAllAtOnce(flags, pattern, replacement, start, TTextBuffer::NotFound, work);
        if (!work.WasStopped() &&
            ReplaceFromStart(
                start, !pattern.empty() && FindForward(Buffer, pattern, TextStart(), flags,
                                                       Encoding(), start) != TTextBuffer::NotFound))
            count += ReplaceAllAtOnce(flags, pattern, replacement, TextStart(), start, work);
        History.EndGroup();
        ReportReplaced(count, work.WasStopped());
        return;
    }
    bool foundAny = false;
    std::size_t count = 0;
    Pos limit = TTextBuffer::NotFound;  // once gone on from the start: where it began
    TCommand answer;
    TLongWork work(EditorTexts.Finding, EditorTexts.StopHint);
    // Replacing all is taken back in one step.
    if (replaceAll)
        History.BeginGroup();
    do {
        answer = cmCancel;
        if (!Search(FindStr, flags, work, limit)) {
            if (replaceAll && limit == TTextBuffer::NotFound && !work.WasStopped() &&
                ReplaceFromStart(start, true)) {
                SetCurPtr(TextStart(), smNone);
                limit = start;
                answer = cmYes;
                continue;
            }
            // Replace all ends with what it did; finding nothing at all is said, a search
            // stopped with Esc is not.
            if (replaceAll && foundAny)
                AskEditor<edReplacedCount>(count);
            else if (!foundAny && !work.WasStopped())
                AskEditor<edSearchFailed>();
        } else {
            foundAny = true;
            if (flags & efDoReplace) {
                answer = cmYes;
                if (flags & efPromptOnReplace) {
                    TPoint where = CursorOnScreen();
                    answer = AskEditor<edReplacePrompt>(where);
                }
                const TByteCount found = SelEnd - SelStart;
                if (answer == cmYes && InsertText(replacement, false)) {
                    ++count;
                    if (limit != TTextBuffer::NotFound)
                        limit = limit - found + BytesIn(replacement);
                }
                if (answer == cmCancel && replaceAll && count > 0)
                    AskEditor<edReplacedCount>(count);
            }
        }
    } while (answer != cmCancel && replaceAll);
    if (replaceAll)
        History.EndGroup();
}

std::size_t TEditor::ReplaceAllAtOnce(std::uint32_t flags, std::string_view pattern,
                                      std::string_view replacement, Pos from, Pos to,
                                      TLongWork& work) {
    const std::size_t m = pattern.size();
    const TByteCount length = BytesIn(pattern);
    const bool wholeWords = (flags & efWholeWordsOnly) != 0;
    const TEditState before{CurPtr, SelStart, SelEnd};
    Pos at = from;
    Pos end = std::min(to, Buffer.End());  // matches start before it, in the text as it is now
    Pos lastEnd = TTextBuffer::NotFound;   // after the last replacement, in the text as it is now
    std::size_t replaced = 0;
    bool stopped = false;
    try {
        while (m > 0 && at < end && !stopped) {
            const Pos pieceEnd = end - at > ReplacePiece ? at + ReplacePiece : end;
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
                change.Offsets.push_back(static_cast<std::uint32_t>((hit - change.Pos).Count()));
                change.Old += Buffer.Text(hit, length);
                next = hit + length;
            }
            if (resume == TTextBuffer::NotFound)
                resume = std::max(pieceEnd, next);
            if (!change.Offsets.empty()) {
                const std::size_t count = change.Offsets.size();
                const Pos lastOld = change.Pos + TByteCount(change.Offsets.back()) + length;
                ApplySubstitution(std::move(change), before);
                replaced += count;
                const TByteCount gone(count * m);
                const TByteCount put(count * replacement.size());
                lastEnd = lastOld - gone + put;
                resume = resume - gone + put;
                end = end - gone + put;
            }
            at = resume;
            stopped = work.Stopped(at.Bytes(), Buffer.End().Bytes());
        }
    } catch (const std::bad_alloc&) {
        AskEditor<edOutOfMemory>();
    }
    PlaceAfterReplacing(lastEnd);
    return replaced;
}

void TEditor::ApplySubstitution(TSubstitution change, const TEditState& before) {
    change.Apply(Buffer, true);
    Modified = true;
    if (CanUndo) {
        try {
            History.RecordSubstitution(std::move(change), before);
        } catch (const std::bad_alloc&) {
            History.Clear();  // a step that could not be recorded cannot be undone
        }
    }
}

void TEditor::PlaceAfterReplacing(Pos lastEnd) {
    if (lastEnd == TTextBuffer::NotFound)
        return;
    Selecting = false;
    KeepGoal = false;
    SetSelect(lastEnd, lastEnd, false);
}
