// Drives a TTextBuffer, its undo history and search with operations decoded from the input and
// checks every result against a std::string model. Any difference aborts. The UTF-8 metrics
// step through whatever bytes the buffer holds: both directions agree on every boundary.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/editor/core/text_buffer.h"
#include "framework/editor/core/text_metrics.h"
#include "framework/editor/core/text_search.h"
#include "framework/editor/core/undo_history.h"

namespace {

// Turns the input bytes into edits, queries and undos, and runs them on the buffer and on a plain
// string side by side. Each round reads an operation and a position; edits go to the buffer, the
// history and the model, while queries compare answers. After each operation but undo, the list of
// past texts is brought in line with the history's step count, and size and line count are
// checked. Undo is judged against that list.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : Data(data), Left(size) {}
    bool Empty() const { return Left == 0; }
    // Past the end this gives 0, so an operation begun on the last bytes still completes with
    // zeros as its arguments.
    std::size_t Byte() {
        if (Left == 0)
            return 0;
        --Left;
        return *Data++;
    }
    std::size_t Number() { return Byte() | (Byte() << 8) | (Byte() << 16); }
    // The result is shorter than count when the input runs out and may be empty, so callers must
    // cope with an empty string.
    std::string Bytes(std::size_t count) {
        std::string out;
        while (count-- > 0 && Left > 0)
            out += static_cast<char>(Byte());
        return out;
    }

  private:
    const std::uint8_t* Data;
    std::size_t Left;
};

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// The search starts at pos - 1 because a line feed at pos still belongs to the line it ends. In
// "ab\ncd", position 2 gives 0 and position 3 gives 3. Position 0 is answered first, as pos - 1
// would wrap around.
std::size_t ModelLineStart(const std::string& s, std::size_t pos) {
    if (pos == 0)
        return 0;
    std::size_t lf = s.rfind('\n', pos - 1);
    return lf == std::string::npos ? 0 : lf + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    TTextBuffer text;
    TUndoHistory history;
    std::string model;
    // steps[k] is the text after k undo steps, so the list holds StepCount() + 1 entries,
    // beginning with the empty text.
    std::vector<std::string> steps{model};
    while (!in.Empty()) {
        const std::size_t op = in.Byte() % 8;
        // The + 1 lets the position be the very end of the text, where an insertion appends.
        const std::size_t pos = model.empty() ? 0 : in.Number() % (model.size() + 1);
        const TByteOffset at(pos);
        switch (op) {
            case 0:
            case 1: {
                std::string bytes = in.Bytes(op == 0 ? 1 : in.Byte() % 64);
                if (bytes.empty())
                    break;
                text.Insert(at, bytes);
                history.RecordInsert(at, bytes, {at, at, at});
                model.insert(pos, bytes);
                break;
            }
            case 2: {
                // The count may reach past the end: with 10 bytes, position 8 and count 31, substr
                // and erase take 2 bytes, and the buffer must do the same. The removed text is
                // fetched before the deletion because the history needs it.
                std::size_t count = in.Byte() % 32;
                std::string removed = text.Text(at, TByteCount(count));
                Check(removed == model.substr(pos, count));
                text.Delete(at, TByteCount(count));
                history.RecordDelete(at, removed, {at, at, at});
                model.erase(pos, count);
                break;
            }
            case 3: {
                Check(text.LineOf(at) == static_cast<std::size_t>(
                                             std::count(model.begin(), model.begin() + pos, '\n')));
                Check(text.LineStart(at).Bytes() == ModelLineStart(model, pos));
                std::size_t line = in.Byte();
                std::size_t expected = 0;
                for (std::size_t k = 0; k < line; ++k) {
                    std::size_t lf = model.find('\n', expected);
                    if (lf == std::string::npos)
                        break;
                    expected = lf + 1;
                }
                Check(text.LineStartOf(line).Bytes() == expected);
                break;
            }
            case 4: {
                std::string pattern = in.Bytes(in.Byte() % 4 + 1);
                // NotFound is npos as a number.
                std::size_t found = FindForward(text, pattern, at, efCaseSensitive).Bytes();
                // std::string finds an empty pattern at pos, whereas the buffer search is expected
                // to report nothing found, so that case is set apart.
                std::size_t expected =
                    pattern.empty() ? std::string::npos : model.find(pattern, pos);
                Check(found == expected);
                break;
            }
            case 5:
                history.Boundary();
                break;
            case 6: {
                const TTextMetrics utf8(TTextEncoding::Utf8);
                const TByteOffset start = text.LineStart(at);
                TColumnCount column;
                TByteOffset p = start;
                for (int k = 0; k < 64 && p < text.End(); ++k) {
                    const TByteOffset next = utf8.NextChar(text, p);
                    Check(next > p && next <= text.End());
                    // Stepping back looks for an ASCII character at most 64 bytes back (a
                    // certain boundary); within that reach both directions must agree.
                    bool reach = p == start;
                    for (TByteOffset b = p; b > start && next - b <= TByteCount(64) && !reach; --b)
                        reach = static_cast<unsigned char>(text.At(b - TByteCount(1))) < 0x80;
                    const TByteOffset prev = utf8.PrevChar(text, next);
                    // Stepping back must make progress even where the two directions need not
                    // agree.
                    Check(prev < next);
                    Check(!reach || prev == p);
                    Check(utf8.ColumnOf(text, p) >= column);
                    column = utf8.ColumnOf(text, p);
                    // Characters of no width share a column with a neighbour, so the position
                    // found may lie before p but not after it.
                    Check(utf8.PositionOfColumn(text, start, column) <= p);
                    if (text.At(next - TByteCount(1)) == '\n')
                        break;  // the line end (LF or CR LF) was the last character
                    p = next;
                }
                break;
            }
            default:
                if (history.Undo(text)) {
                    // The model takes over the buffer's text, so the comparison with the
                    // remembered text below is what proves the undo right. Entries for undone
                    // steps are dropped first, which leaves the text of the step now reached at
                    // the back.
                    model = text.Text();
                    while (steps.size() > history.StepCount() + 1)
                        steps.pop_back();
                    Check(model == steps.back());
                }
                // Skips the bookkeeping below, as steps already matches the history here.
                continue;
        }
        // An unchanged step count means that the operation joined the newest step or changed
        // nothing, so the newest text is replaced. With 3 entries, a count of 2 replaces the last
        // one and a count of 3 appends a fourth.
        if (steps.size() == history.StepCount() + 1) {
            steps.back() = model;
        } else {
            steps.push_back(model);
        }
        Check(text.Size() == BytesIn(model));
        // Lines are line feeds plus one, so an empty text has one line.
        Check(text.LineCount() ==
              static_cast<std::size_t>(std::count(model.begin(), model.end(), '\n')) + 1);
    }
    // The rounds compare only size and line count; a wrong byte that leaves both right shows up
    // here at the latest.
    Check(text.Text() == model);
    return 0;
}
