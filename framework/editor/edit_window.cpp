// TEditWindow: layout of the editor, its bars and indicator; the clipboard's hide-on-close.
#include "framework/editor/edit_window.h"

#include <algorithm>
#include <memory>

#include "framework/core/text_mode.h"
#include "framework/core/utf8_clusters.h"
#include "framework/core/work_progress.h"
#include "framework/editor/encoding_indicator.h"
#include "framework/editor/indicator.h"

TEditWindow::TEditWindow(const TRect& bounds, std::string_view fileName, short number,
                         TLoading loading)
    : TWindow(bounds, {}, number) {
    Options |= ofTileable;
    // The editor shows its bars and indicator while it is active.
    HScrollBar = Insert(std::make_unique<TScrollBar>(TRect(18, Size.Y - 1, Size.X - 2, Size.Y)));
    HScrollBar->Hide();
    TScrollBar* vScrollBar =
        Insert(std::make_unique<TScrollBar>(TRect(Size.X - 1, 1, Size.X, Size.Y - 1)));
    vScrollBar->Hide();
    TIndicator* indicator = Insert(std::make_unique<TIndicator>(TRect(2, Size.Y - 1, 16, Size.Y)));
    indicator->Hide();
    TRect inside = GetExtent();
    inside.Grow(-1, -1);
    Editor = Insert(std::make_unique<TFileEditor>(inside, HScrollBar, vScrollBar, indicator,
                                                  fileName, loading));
    if (UnicodeScreen()) {
        // Where texts can be UTF-8, the window says which kind its text is.
        EncodingIndicator = Insert(std::make_unique<TEncodingIndicator>(TRect(), std::string()));
        EncodingIndicator->Hide();
        ShowEncoding();
    }
}

void TEditWindow::ShowEncoding() {
    if (EncodingIndicator == nullptr)
        return;
    // The scroll bar makes room for the label.
    std::string label =
        TEncodingIndicator::Label(Editor->Encoding(), Editor->InvalidBytes, Editor->CrLfText);
    // The text's language before it, where the window is wide enough.
    const std::string language = Editor->SyntaxName();
    if (!language.empty() && language.size() <= 16 &&
        Size.X - 22 - static_cast<int>(label.size() + language.size()) >= 8)
        label = " " + language + label;
    const int width = static_cast<int>(label.size());
    HScrollBar->ChangeBounds(TRect(18, Size.Y - 1, Size.X - 2 - width, Size.Y));
    EncodingIndicator->ChangeBounds(TRect(Size.X - 2 - width, Size.Y - 1, Size.X - 2, Size.Y));
    EncodingIndicator->Text = std::move(label);
    EncodingIndicator->DrawView();
}

TEditWindow* OpenEditWindow(TGroup& desktop, std::string_view fileName, short number,
                            bool visible) {
    auto made =
        std::make_unique<TEditWindow>(desktop.GetExtent(), fileName, number, TLoading::Later);
    // Hidden until there is something to show: a file that cannot be read is reported with no
    // window behind the message.
    made->Hide();
    TEditWindow* window = desktop.Insert(std::move(made));
    auto show = [window] {
        window->Show();
        window->Select();
    };
    window->Editor->LoadText([&] {
        if (!visible)
            return;
        show();
        window->ShowEncoding();
        ShowWorkNow();
    });
    if (!window->Valid(cmValid)) {
        desktop.Destroy(window);
        return nullptr;
    }
    window->ShowEncoding();
    if (visible && !window->GetState(sfVisible))
        show();
    return window;
}

void TEditWindow::SetState(std::uint16_t state, bool enable) {
    TWindow::SetState(state, enable);
    if (state == sfActive && EncodingIndicator != nullptr) {
        if (enable)
            EncodingIndicator->Show();
        else
            EncodingIndicator->Hide();
    }
}

bool TEditWindow::TitleIsUtf8() const {
    return UnicodeScreen() && !Editor->IsClipboard() && !Editor->FileName.empty();
}

void TEditWindow::Close() {
    if (Editor->IsClipboard()) {
        Hide();
        return;
    }
    TWindow::Close();
}

ShortString TEditWindow::GetTitle(int maxSize) {
    if (Editor->IsClipboard())
        return "Clipboard";
    if (Editor->FileName.empty())
        return "Untitled";
    // A path too long for the frame keeps its end, where the file's own name is.
    const std::string_view name = Editor->FileName;
    if (TitleIsUtf8()) {
        if (maxSize <= 3 || Utf8Width(name) <= maxSize)
            return Editor->FileName;
        // Whole characters (an emoji sequence, a letter with its marks) from the end, as many
        // as fit behind the "...": the first cluster start whose rest fits.
        int rest = Utf8Width(name);
        std::size_t start = 0;
        while (start < name.size() && rest > maxSize - 3) {
            const std::size_t end = utf8::ClusterEnd(name, start);
            rest -= Utf8Width(name.substr(start, end - start));
            start = end;
        }
        return ShortString("...") + name.substr(start);
    }
    if (maxSize > 3 && name.size() > static_cast<std::size_t>(maxSize))
        return ShortString("...") +
               name.substr(name.size() - static_cast<std::size_t>(maxSize - 3));
    return Editor->FileName;
}

void TEditWindow::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    if (event.What == evBroadcast && event.Message.Command == cmUpdateTitle) {
        // The frame shows the name, and the label beside it the encoding.
        if (Frame != nullptr)
            Frame->DrawView();
        ShowEncoding();
        ClearEvent(event);
    }
}

void TEditWindow::SizeLimits(TPoint& min, TPoint& max) {
    TWindow::SizeLimits(min, max);
    // Room for the indicator and a little of the horizontal bar (and for the encoding label).
    min.X = std::max(min.X, 23);
    if (EncodingIndicator != nullptr)
        min.X = std::max(min.X, 23 + EncodingIndicator->Size.X);
}
