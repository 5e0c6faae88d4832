// The states at line starts: extended line by line from the last one known to be right, and
// after an edit compared with what they were, to stop as soon as an edit's effect runs out.
#include "framework/editor/syntax/syntax_lines.h"

#include <algorithm>

TSyntaxLines::TSyntaxLines(std::shared_ptr<TSyntaxHighlighter> highlighter)
    : Engine(std::move(highlighter)) {}

void TSyntaxLines::ForgetStretch() {
    States.clear();
    First = 0;
    DirtyFrom = None;
    DirtyTo = 0;
    Certain = true;
}

void TSyntaxLines::Reset() {
    ForgetStretch();
    Checkpoints.assign(1, TSyntaxHighlighter::Initial);
    CarryLine = 0;
}

void TSyntaxLines::TakeCheckpoints() {
    if (!Certain)
        return;
    const std::size_t valid = First + ValidCount();
    for (std::size_t line = Checkpoints.size() * CheckpointEvery; line >= First && line < valid;
         line += CheckpointEvery)
        Checkpoints.push_back(States[line - First]);
}

std::size_t TSyntaxLines::ValidCount() const {
    return DirtyFrom == None ? States.size() : DirtyFrom - First + 1;
}

TSyntaxLines::TState TSyntaxLines::Run(const TTextBuffer& text, Pos from, Pos to, TState start,
                                       TSyntaxClass* classes) {
    if (to - from > LongLine) {
        if (classes != nullptr)
            std::fill(classes, classes + (to - from).Count(), TSyntaxClass::Normal);
        return start;
    }
    ++Scanned;
    const auto [front, back] = text.Pieces(from, to);
    if (back.empty())
        return Engine->Highlight(front, start, classes);
    Scratch.assign(front);
    Scratch.append(back);
    return Engine->Highlight(Scratch, start, classes);
}

void TSyntaxLines::Record(std::size_t line, TState end) {
    if (Certain && line + 1 == Checkpoints.size() * CheckpointEvery)
        Checkpoints.push_back(end);
    const std::size_t next = line + 1 - First;
    if (DirtyFrom == None) {
        States.push_back(end);
    } else if (next < States.size()) {
        if (line + 1 > DirtyTo && States[next] == end) {
            DirtyFrom = None;
            return;
        }
        States[next] = end;
        DirtyFrom = line + 1;
    } else {
        DirtyFrom = None;
        States.push_back(end);
    }
    if (States.size() > MaxKept) {
        const std::size_t drop = States.size() / 2;
        States.erase(States.begin(), States.begin() + static_cast<long>(drop));
        First += drop;
    }
}

void TSyntaxLines::Resync(const TTextBuffer& text, std::size_t line) {
    std::size_t start = line > ResyncLines ? line - ResyncLines : 0;
    const Pos linePos = text.LineStartOf(line);
    if (start > 0 && linePos - text.LineStartOf(start) > ResyncBytes)
        start = std::min(line, text.LineOf(linePos - ResyncBytes) + 1);
    TakeCheckpoints();
    ForgetStretch();
    KnownLines = text.LineCount();
    // A checkpoint at or below the resynchronisation point is as near and known right.
    const std::size_t k = std::min(line / CheckpointEvery, Checkpoints.size() - 1);
    TState state = TSyntaxHighlighter::Initial;
    if (k * CheckpointEvery >= start) {
        start = k * CheckpointEvery;
        state = Checkpoints[k];
    } else {
        Certain = start == 0;
    }
    First = start;
    States.push_back(state);
}

bool TSyntaxLines::Settle(const TTextBuffer& text, TByteCount bytes) {
    if (Settled())
        return false;
    const std::size_t k = std::min(First / CheckpointEvery, Checkpoints.size() - 1);
    std::size_t line = k * CheckpointEvery;
    TState state = Checkpoints[k];
    if (CarryLine > line && CarryLine <= First) {
        line = CarryLine;
        state = CarryState;
    }
    Pos from = text.LineStartOf(line);
    const Pos stop = from + bytes;
    while (line < First) {
        if (from >= stop) {
            CarryLine = line;
            CarryState = state;
            return false;
        }
        state = Run(text, from, text.LineEnd(from), state, nullptr);
        from = text.NextLineStart(from);
        ++line;
        if (line == Checkpoints.size() * CheckpointEvery)
            Checkpoints.push_back(state);
    }
    Certain = true;
    if (state == States[0])
        return false;
    // The guess was wrong: the states below follow the right one as far as they differ.
    States[0] = state;
    DirtyTo = DirtyFrom == None ? First : std::max(DirtyTo, First);
    DirtyFrom = First;
    return true;
}

void TSyntaxLines::Advance(const TTextBuffer& text, std::size_t line) {
    std::size_t known = First + ValidCount() - 1;  // the last line whose start state is right
    Pos from = text.LineStartOf(known);
    while (known < line) {
        const Pos to = text.LineEnd(from);
        Record(known, Run(text, from, to, States[known - First], nullptr));
        from = text.NextLineStart(from);
        ++known;
        if (First + ValidCount() - 1 > known) {
            // The edit's effect ran out: the states kept below are right already.
            known = First + ValidCount() - 1;
            from = text.LineStartOf(known);
        }
    }
}

TSyntaxLines::TState TSyntaxLines::StateAt(const TTextBuffer& text, std::size_t line) {
    // Far below an edit, the states kept from before it are likely right again a little way
    // down: that is looked at first, as far as a resynchronisation would go.
    if (!States.empty() && DirtyFrom != None && line >= First + ValidCount() + ResyncLines &&
        line < First + States.size())
        Advance(text, First + ValidCount() - 1 + ResyncLines);
    if (States.empty() || line < First || line >= First + ValidCount() + ResyncLines)
        Resync(text, line);
    if (line >= First + ValidCount())
        Advance(text, line);
    return States[line - First];
}

void TSyntaxLines::Colour(const TTextBuffer& text, std::size_t line, Pos lineStart, Pos lineEnd,
                          std::vector<TSyntaxClass>& classes) {
    const TState start = StateAt(text, line);
    const std::size_t size = (lineEnd - lineStart).Count();
    classes.resize(size);
    TState end;
    if (size <= RowBytes) {
        // The same bytes from the same state have the same classes.
        const auto [front, back] = text.Pieces(lineStart, lineEnd);
        std::string_view bytes = front;
        if (!back.empty()) {
            Scratch.assign(front);
            Scratch.append(back);
            bytes = Scratch;
        }
        if (Rows.empty())
            Rows.resize(RowSlots);
        // By line: the rows of a screen never share a slot.
        TRow& row = Rows[line % RowSlots];
        if (row.Used && row.Start == start && row.Bytes == bytes) {
            std::copy(row.Classes.begin(), row.Classes.end(), classes.begin());
            end = row.End;
            ++Kept;
        } else {
            ++Scanned;
            end = Engine->Highlight(bytes, start, classes.data());
            row.Bytes.assign(bytes);
            row.Start = start;
            row.End = end;
            row.Classes = classes;
            row.Used = true;
        }
    } else {
        end = Run(text, lineStart, lineEnd, start, classes.data());
    }
    // Drawing goes down the screen: the next line's start is known without a second run.
    if (line + 1 == First + ValidCount() && line + 1 < text.LineCount())
        Record(line, end);
}

void TSyntaxLines::Edited(std::size_t line, std::size_t removed, std::size_t inserted) {
    // A line's start state does not depend on the line itself.
    Checkpoints.resize(std::min(Checkpoints.size(), line / CheckpointEvery + 1));
    if (CarryLine > line)
        CarryLine = 0;
    if (States.empty() || line >= First + States.size())
        return;
    if (line < First) {
        ForgetStretch();
        return;
    }
    const std::size_t at = line + 1 - First;
    const std::size_t gone = std::min(removed, States.size() - std::min(at, States.size()));
    if (at <= States.size()) {
        States.erase(States.begin() + static_cast<long>(at),
                     States.begin() + static_cast<long>(at + gone));
        States.insert(States.begin() + static_cast<long>(at), inserted, States[at - 1]);
    }
    if (DirtyFrom != None && DirtyTo > line)
        DirtyTo = DirtyTo >= line + removed ? DirtyTo - removed + inserted : line;
    else if (DirtyFrom == None)
        DirtyTo = 0;
    DirtyFrom = DirtyFrom == None ? line : std::min(DirtyFrom, line);
    DirtyTo = std::max(DirtyTo, line + inserted);
}

void TSyntaxLines::Follow(const TTextBuffer& text, const TTextBuffer::TChanges& changes) {
    if (!changes.Any())
        return;
    const std::size_t lines = text.LineCount();
    if (!States.empty()) {
        const std::size_t line = text.LineOf(changes.From);
        const std::size_t inserted = text.LineOf(text.End() - changes.Tail) - line;
        if ((changes.From == Pos() && changes.Tail == TByteCount()) ||
            KnownLines + inserted < lines)
            Reset();  // a new text
        else
            Edited(line, KnownLines + inserted - lines, inserted);
    }
    KnownLines = lines;
}
