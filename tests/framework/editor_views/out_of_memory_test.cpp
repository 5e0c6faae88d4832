// Running out of memory in the middle of an edit (a replace, copy, cut, paste): the text stays as
// it was, with undo and without. This program has its own operator new, which fails allocations
// from a given size on while a test asks it to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "editor_test_support.h"
#include "framework/editor/core/text_buffer.h"

namespace {

// Allocations of at least this many bytes fail; 0: none.
std::size_t FailFrom = 0;

// Fails allocations of `from` bytes and more while it lives.
class TFailingAllocations {
  public:
    explicit TFailingAllocations(std::size_t from) { FailFrom = from; }
    ~TFailingAllocations() { FailFrom = 0; }
    TFailingAllocations(const TFailingAllocations&) = delete;
    TFailingAllocations& operator=(const TFailingAllocations&) = delete;
};

}  // namespace

void* operator new(std::size_t size) {
    if (FailFrom != 0 && size >= FailFrom)
        throw std::bad_alloc();
    if (void* data = std::malloc(size == 0 ? 1 : size))
        return data;
    throw std::bad_alloc();
}

// The compiler takes these frees for ones of memory from new; the new above is malloc's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* data) noexcept {
    std::free(data);
}

void operator delete(void* data, std::size_t) noexcept {
    std::free(data);
}
#pragma GCC diagnostic pop

namespace {

TEST(TextBufferOutOfMemory, AReplaceThatFindsNoMemoryChangesNothing) {
    // The room for the new text cannot be had; or the room is there, but the line index's
    // entries for a text of several index steps cannot be.
    struct Case {
        const char* Name;
        bool RoomBefore;
        std::size_t NewText;
        std::size_t FailFrom;
    };
    for (const Case& c :
         {Case{"room", false, 40 * 1024, 16 * 1024}, Case{"index", true, 200 * 1024, 1}}) {
        SCOPED_TRACE(c.Name);
        TTextBuffer buffer("hello\nworld\n");
        if (c.RoomBefore) {
            buffer.Insert(buffer.End(), std::string(300 * 1024, 'x'));
            buffer.Delete(12_at, TByteCount(300 * 1024));
        }
        std::string text(c.NewText, 'n');
        for (std::size_t i = 0; i < text.size(); i += 100)
            text[i] = '\n';
        {
            TFailingAllocations failing(c.FailFrom);
            EXPECT_THROW(buffer.Replace(6_at, 5_bytes, text), std::bad_alloc);
        }
        ASSERT_EQ(buffer.Text(), "hello\nworld\n");
        EXPECT_EQ(buffer.LineCount(), 3u);
        EXPECT_EQ(buffer.LineStartOf(1), 6_at);
        // With memory the same replace goes through, and its lines are counted.
        buffer.Replace(6_at, 5_bytes, text);
        const std::string whole = "hello\n" + text + "\n";
        EXPECT_TRUE(buffer.Text() == whole);
        const auto lines = static_cast<std::size_t>(std::count(whole.begin(), whole.end(), '\n'));
        EXPECT_EQ(buffer.LineOf(buffer.End()), lines);
        std::size_t middle = 0;
        for (std::size_t lf = 0; lf < lines / 2; ++lf)
            middle = whole.find('\n', middle) + 1;
        EXPECT_EQ(buffer.LineStartOf(lines / 2).Bytes(), middle);
    }
}

TEST(EditorOutOfMemory, ABlockReplacedWithoutMemoryStaysWithUndoAndWithout) {
    for (const bool canUndo : {true, false}) {
        SCOPED_TRACE(canUndo ? "with undo" : "without undo");
        TView::SetCommands(TCommandSet::All());
        TTestRoot root(TRect(0, 0, 80, 25));
        TEditor* editor =
            root.Insert(std::make_unique<TEditor>(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr));
        editor->CanUndo = canUndo;
        editor->SetText("hello world");
        editor->SetSelect(6_at, 11_at, false);
        ScriptedDialog dialog;
        const std::string block(20'000, 'z');
        {
            TFailingAllocations failing(16 * 1024);
            EXPECT_FALSE(editor->InsertText(block, false));
        }
        EXPECT_EQ(editor->Text().Text(), "hello world");
        EXPECT_EQ(dialog.Codes(), std::vector<int>{edOutOfMemory});
        EXPECT_FALSE(editor->Modified);
    }
}

// Copy, cut and paste of a block that does not fit twice: the message, and neither the text nor
// the clipboard changes.
TEST(EditorOutOfMemory, CopyCutAndPasteWithoutMemoryChangeNoText) {
    struct Case {
        const char* Name;
        TCommand Command;
    };
    const std::string block(40'000, 'b');
    for (const Case& c : {Case{"copy", cmCopy}, Case{"cut", cmCut}, Case{"paste", cmPaste}}) {
        SCOPED_TRACE(c.Name);
        TView::SetCommands(TCommandSet::All());
        TTestRoot root(TRect(0, 0, 80, 25));
        TEditor* editor =
            root.Insert(std::make_unique<TEditor>(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr));
        TEditor* clipboard =
            root.Insert(std::make_unique<TEditor>(TRect(40, 0, 80, 10), nullptr, nullptr, nullptr));
        clipboard->CanUndo = false;
        Clipboard = clipboard;
        const bool paste = c.Command == cmPaste;
        editor->SetText(paste ? "rest\n" : block + "\nrest\n");
        editor->SetSelect(0_at, paste ? 0_at : 0_at + BytesIn(block), false);
        clipboard->SetText(paste ? block : "alt");
        clipboard->SetSelect(0_at, clipboard->Text().End(), false);
        const std::string text = editor->Text().Text();
        ScriptedDialog dialog;
        {
            TFailingAllocations failing(16 * 1024);
            SendCommand(*editor, c.Command);
        }
        EXPECT_TRUE(editor->Text().Text() == text);
        EXPECT_EQ(clipboard->Text().Text().size(), paste ? block.size() : 3u);
        EXPECT_EQ(dialog.Codes(), std::vector<int>{edOutOfMemory});
        EXPECT_FALSE(editor->Modified);
        Clipboard = nullptr;
    }
}

}  // namespace
