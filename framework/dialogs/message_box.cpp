// Message boxes: the safe "%s" formatter, the layout of text and buttons, the modal run.
#include "framework/dialogs/message_box.h"

#include <array>
#include <memory>
#include <vector>

#include "framework/dialogs/button.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/static_text.h"

namespace {

// Builds a dialog from a text and an option word, runs it modally and returns the command that
// ended it. The low two bits of the options pick the title, and bit 8 + i adds button i, so
// ButtonNames and ButtonCommands must keep the same order. The MessageBoxRect and MessageBox
// overloads all come down to MakeBox followed by ExecDialog, with the box freed on return.
constexpr std::array<std::string_view, 4> Titles = {"Warning", "Error", "Information", "Confirm"};
constexpr std::array<std::string_view, 4> ButtonNames = {"~Y~es", "~N~o", "O~K~", "Cancel"};
constexpr std::array<TCommand, 4> ButtonCommands = {cmYes, cmNo, cmOK, cmCancel};

std::unique_ptr<TDialog> MakeBox(const TRect& bounds, std::string_view text,
                                 std::span<const std::string_view> params, std::uint16_t options) {
    auto dialog = std::make_unique<TDialog>(bounds, Titles[options & 0x3]);
    TPoint size = dialog->Size;
    dialog->Insert(std::make_unique<TStaticText>(TRect(3, 2, size.X - 2, size.Y - 3),
                                                 FormatMessage(text, params)));
    std::vector<std::unique_ptr<TButton>> buttons;
    // Starting at -2 cancels the gap counted after the last button. Two buttons 10 wide give -2 +
    // 12 + 12 = 22, so in a box 40 wide the row starts at column 9.
    int width = -2;
    for (std::size_t i = 0; i < ButtonNames.size(); ++i) {
        if (options & (0x0100 << i)) {
            buttons.push_back(std::make_unique<TButton>(TRect(0, 0, 10, 2), ButtonNames[i],
                                                        ButtonCommands[i], bfNormal));
            width += buttons.back()->Size.X + 2;
        }
    }
    int x = (size.X - width) / 2;
    for (auto& button : buttons) {
        TButton* b = dialog->Insert(std::move(button));
        b->MoveTo(x, size.Y - 3);
        x += b->Size.X + 2;
    }
    dialog->SelectNext(true);
    return dialog;
}

}  // namespace

ShortString FormatMessage(std::string_view format, std::span<const std::string_view> params) {
    ShortString out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                // A "%s" without a parameter leaves nothing in the output, and surplus parameters
                // are ignored. Inserted text is not scanned again, so a percent sign in a
                // parameter stays as it is.
                if (next < params.size())
                    out += params[next];
                ++next;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        // Other characters are copied, including a percent sign at the end or before another
        // letter: "%d" stays "%d".
        out += format[i];
    }
    return out;
}

TCommand MessageBoxRect(const TRect& bounds, std::string_view text,
                        std::span<const std::string_view> params, std::uint16_t options) {
    std::unique_ptr<TDialog> box = MakeBox(bounds, text, params, options);
    return ExecDialog(box.get());
}

TCommand MessageBoxRect(const TRect& bounds, std::string_view text,
                        std::initializer_list<std::string_view> params, std::uint16_t options) {
    return MessageBoxRect(bounds, text, std::span<const std::string_view>(params), options);
}

TCommand MessageBoxRect(const TRect& bounds, std::string_view text, std::uint16_t options) {
    return MessageBoxRect(bounds, text, std::span<const std::string_view>(), options);
}

TCommand MessageBox(std::string_view text, std::initializer_list<std::string_view> params,
                    std::uint16_t options) {
    std::unique_ptr<TDialog> box = MakeBox(TRect({0, 0}, MessageBoxSize), text,
                                           std::span<const std::string_view>(params), options);
    // MakeBox got a rectangle at the origin, so the position comes from this option, which must be
    // set before the dialog runs.
    box->Options |= ofCentered;
    return ExecDialog(box.get());
}

TCommand MessageBox(std::string_view text, std::uint16_t options) {
    return MessageBox(text, {}, options);
}
