// TEditor's pattern search: a regular expression found after the cursor, or replaced once, with
// a prompt at each match, or everywhere at once piece by piece as one undo step, the groups of
// each match put into its replacement.
#include <algorithm>
#include <new>
#include <variant>

#include "framework/core/code_page_437.h"
#include "framework/core/text_mode.h"
#include "framework/core/utf8.h"
#include "framework/core/work_progress.h"
#include "framework/editor/editor.h"
#include "framework/editor/files/editor_texts.h"
#include "framework/editor/pattern/pattern.h"
#include "framework/editor/pattern/pattern_search.h"

namespace {

// Matches are looked for in pieces of about this size, ending at a line start (no match
// crosses one), with the keys looked at between them.
constexpr TByteCount PatternPiece(1024 * 1024);

// A position moved by what the replacements before it took or gave.
TTextBuffer::Pos Shifted(TTextBuffer::Pos pos, std::int64_t grown) {
    return TTextBuffer::Pos(
        static_cast<std::size_t>(static_cast<std::int64_t>(pos.Bytes()) + grown));
}

// What the input lines give, as Unicode.
std::u32string FromInput(std::string_view typed) {
    std::u32string out;
    if (UnicodeScreen()) {
        for (std::size_t i = 0; i < typed.size();) {
            std::size_t length = 1;
            const char32_t ch = utf8::Decode(typed, i, length);
            out += ch == utf8::Invalid ? U'\uFFFD' : ch;
            i += length;
        }
    } else {
        for (const char ch : typed) {
            const auto byte = static_cast<unsigned char>(ch);
            out += byte < 0x80 ? static_cast<char32_t>(byte) : cp437::Glyphs[byte];
        }
    }
    return out;
}

}  // namespace

// A compiled pattern and its replacement in the text's bytes: literal pieces and groups.
struct TEditor::TPatternReplace {
    TPattern Pattern;
    struct TPiece {
        std::string Bytes;
        int Group = -1;
    };
    std::vector<TPiece> Pieces;

    // The replacement for a match of the text.
    std::string For(const TTextBuffer& text, const TPatternMatch& match) const {
        std::string out;
        for (const TPiece& piece : Pieces) {
            if (piece.Group < 0) {
                out += piece.Bytes;
                continue;
            }
            const auto group = static_cast<std::size_t>(piece.Group);
            if (match.GroupStart(group) != TTextBuffer::NotFound)
                out += text.Text(match.GroupStart(group),
                                 match.GroupEnd(group) - match.GroupStart(group));
        }
        return out;
    }
};

void TEditor::PatternSearch() {
    TReplaceDialogRec rec{PatternStr, PatternReplaceStr, PatternFlags};
    const TCommand answer = AskEditor<edPatternSearch>(rec);
    if (answer != cmOK && answer != cmYes)
        return;
    PatternStr = rec.Find;
    PatternReplaceStr = rec.Replace;
    PatternFlags = rec.Options;
    DoPatternSearch(answer == cmYes);
}

void TEditor::DoPatternSearch(bool replace) {
    PatternSearchedLast = true;
    PatternReplacedLast = replace;
    const std::uint32_t flags = PatternFlags;
    const TPatternOptions options{(flags & efCaseSensitive) == 0, (flags & efWholeWordsOnly) != 0};
    auto compiled = TPattern::Compile(FromInput(PatternStr.view()), options);
    if (auto* error = std::get_if<TPatternError>(&compiled)) {
        TPatternErrorInfo info{*error, false};
        AskEditor<edPatternError>(info);
        return;
    }
    TPatternReplace job{std::move(std::get<TPattern>(compiled)), {}};
    if (replace) {
        auto parsed =
            ParseReplacement(FromInput(PatternReplaceStr.view()), job.Pattern.GroupCount());
        if (auto* error = std::get_if<TPatternError>(&parsed)) {
            TPatternErrorInfo info{*error, true};
            AskEditor<edPatternError>(info);
            return;
        }
        for (const TReplacementPiece& piece : std::get<0>(parsed)) {
            TPatternReplace::TPiece bytes;
            bytes.Group = piece.Group;
            std::string utf8Text;
            for (const char32_t ch : piece.Literal)
                utf8::Append(utf8Text, ch);
            if (!ConvertForText(utf8Text, TTextEncoding::Utf8, bytes.Bytes))
                return;
            job.Pieces.push_back(std::move(bytes));
        }
    }
    const Pos start = CurPtr;
    if (!replace) {
        TLongWork work(EditorTexts.Finding, EditorTexts.StopHint);
        TPatternSearch search(job.Pattern, Buffer, PatternReadingOf(Encoding()));
        for (Pos at = start; at <= Buffer.End();) {
            const Pos end = std::min(
                Buffer.End(), Buffer.NextLineStart(std::min(Buffer.End(), at + PatternPiece)));
            std::optional<TPatternMatch> match = search.Find(at, end);
            // An empty match where the cursor stands was found last time: the next one.
            if (match && match->End == start && match->Start == start && start < Buffer.End())
                match = search.Find(Metrics.NextChar(Buffer, start), end);
            if (match) {
                ShowFound(match->Start, match->End);
                return;
            }
            if (end == Buffer.End() ||
                work.Stopped((end - start).Count(), (Buffer.End() - start).Count()))
                break;
            at = end;
        }
        if (!work.WasStopped())
            AskEditor<edSearchFailed>();
        return;
    }
    const bool all = (flags & efReplaceAll) != 0;
    if (!all || (flags & efPromptOnReplace)) {
        TLongWork work(EditorTexts.Finding, EditorTexts.StopHint);
        bool cancelled = false;
        if (all)
            History.BeginGroup();
        std::size_t count =
            PatternReplacePrompted(job, start, TTextBuffer::NotFound, work, cancelled);
        if (all && !cancelled && !work.WasStopped() &&
            ReplaceFromStart(start, FindPattern(job.Pattern, Buffer, PatternReadingOf(Encoding()),
                                                TextStart(), start)
                                        .has_value())) {
            SetCurPtr(TextStart(), smNone);
            count += PatternReplacePrompted(job, TextStart(), start, work, cancelled);
        }
        if (all) {
            History.EndGroup();
            if (count > 0 || !cancelled)
                ReportReplaced(count, work.WasStopped());
        } else if (count == 0 && !cancelled && !work.WasStopped()) {
            AskEditor<edSearchFailed>();
        }
        return;
    }
    TLongWork work(EditorTexts.Replacing, EditorTexts.StopHint);
    EndTypingGroup();
    History.BeginGroup();
    std::size_t count = PatternReplaceAll(job, start, TTextBuffer::NotFound, work);
    if (!work.WasStopped() &&
        ReplaceFromStart(start, FindPattern(job.Pattern, Buffer, PatternReadingOf(Encoding()),
                                            TextStart(), start)
                                    .has_value()))
        count += PatternReplaceAll(job, TextStart(), start, work);
    History.EndGroup();
    ReportReplaced(count, work.WasStopped());
}

// One match after another from `from`, each asked about (when the options say so) and
// replaced; the matches end before `to`, which moves with the replacements before it.
std::size_t TEditor::PatternReplacePrompted(TPatternReplace& job, Pos from, Pos to, TLongWork& work,
                                            bool& cancelled) {
    const bool all = (PatternFlags & efReplaceAll) != 0;
    const bool prompt = (PatternFlags & efPromptOnReplace) != 0;
    TPatternSearch search(job.Pattern, Buffer, PatternReadingOf(Encoding()));
    std::size_t count = 0;
    Pos at = from;
    Pos lastEnd = TTextBuffer::NotFound;
    Pos end = std::min(to, Buffer.End());
    while (at <= end) {
        std::optional<TPatternMatch> match = search.Find(at, end);
        // An empty match right after the one before is no new match.
        if (match && match->Start == match->End && match->Start == lastEnd) {
            if (match->Start >= end)
                break;
            match = search.Find(Metrics.NextChar(Buffer, match->Start), end);
        }
        if (!match)
            break;
        ShowFound(match->Start, match->End);
        TCommand answer = cmYes;
        if (prompt) {
            TPoint where = CursorOnScreen();
            answer = AskEditor<edReplacePrompt>(where);
        }
        if (answer == cmCancel) {
            cancelled = true;
            break;
        }
        Pos next = match->End;
        if (answer == cmYes) {
            const std::string replacement = job.For(Buffer, *match);
            if (!InsertText(replacement, false))
                break;
            ++count;
            next = match->Start + BytesIn(replacement);
            end = end - (match->End - match->Start) + BytesIn(replacement);
        }
        lastEnd = next;
        at = next;
        if (!all || work.Stopped(at.Bytes(), Buffer.End().Bytes()))
            break;
    }
    return count;
}

// Every match in [from, to), a piece of the text at a time, each piece one substitution of the
// undo step begun by the caller.
std::size_t TEditor::PatternReplaceAll(TPatternReplace& job, Pos from, Pos to, TLongWork& work) {
    const TEditState before{CurPtr, SelStart, SelEnd};
    TPatternSearch search(job.Pattern, Buffer, PatternReadingOf(Encoding()));
    std::size_t count = 0;
    Pos at = from;
    Pos end = std::min(to, Buffer.End());
    Pos lastEnd = TTextBuffer::NotFound;  // after the last replacement, in the text as it is now
    try {
        while (true) {
            const Pos pieceEnd =
                std::min(end, Buffer.NextLineStart(std::min(end, at + PatternPiece)));
            TSubstitution change;
            change.Pos = at;
            std::int64_t grown = 0;
            Pos lastMatchEnd = lastEnd;  // in the text before this piece's change
            for (Pos next = at; next <= pieceEnd;) {
                std::optional<TPatternMatch> match = search.Find(next, pieceEnd);
                // An empty match right after the one before is no new match.
                if (match && match->Start == match->End && match->Start == lastMatchEnd) {
                    if (match->Start >= pieceEnd)
                        break;
                    match = search.Find(Metrics.NextChar(Buffer, match->Start), pieceEnd);
                }
                if (!match)
                    break;
                const std::string replacement = job.For(Buffer, *match);
                const TByteCount oldLength = match->End - match->Start;
                change.Offsets.push_back(static_cast<std::uint32_t>((match->Start - at).Count()));
                change.OldLengths.push_back(static_cast<std::uint32_t>(oldLength.Count()));
                change.NewLengths.push_back(static_cast<std::uint32_t>(replacement.size()));
                change.Old += Buffer.Text(match->Start, oldLength);
                change.New += replacement;
                grown += static_cast<std::int64_t>(replacement.size()) -
                         static_cast<std::int64_t>(oldLength.Count());
                lastMatchEnd = match->End;
                lastEnd = Shifted(match->End, grown);
                if (oldLength > TByteCount()) {
                    next = match->End;
                } else if (match->End < pieceEnd) {
                    next = Metrics.NextChar(Buffer, match->End);
                } else {
                    break;
                }
            }
            if (!change.Offsets.empty()) {
                count += change.Offsets.size();
                ApplySubstitution(std::move(change), before);
            }
            const bool last = pieceEnd >= end;
            end = Shifted(end, grown);
            at = Shifted(pieceEnd, grown);
            if (last || work.Stopped(at.Bytes(), Buffer.End().Bytes()))
                break;
        }
    } catch (const std::bad_alloc&) {
        AskEditor<edOutOfMemory>();
    }
    PlaceAfterReplacing(lastEnd);
    return count;
}
