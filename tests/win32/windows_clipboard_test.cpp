// The Windows clipboard as the console driver fills it, read back: Unicode text (CF_UNICODETEXT)
// with CR LF line ends, whatever the copied block's encoding was.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/drivers/win32/windows_clipboard.h"
#include "framework/editor/core/text_conversion.h"

namespace {

// The clipboard's Unicode text, or nothing when it cannot be read.
std::optional<std::wstring> ReadClipboard() {
    if (!OpenClipboard(nullptr))
        return std::nullopt;
    std::optional<std::wstring> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = std::wstring(chars);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace

TEST(WindowsClipboard, BlocksGoOnAsUnicodeTextWithCrLf) {
    if (!PutOnWindowsClipboard("KE") || ReadClipboard() != L"KE")
        GTEST_SKIP() << "the clipboard cannot be written and read back here";
    struct TCase {
        const char* Name;
        std::string Block;
        TTextEncoding Encoding;
        std::wstring Text;
    };
    const TCase cases[] = {
        {"ASCII with CR LF", "Hallo Welt\r\n", TTextEncoding::Cp437, L"Hallo Welt\r\n"},
        {"code page 437 umlauts, LF and a tab",
         "Gr\x81\xE1"
         "e aus K\x94ln\n\tEnde",
         TTextEncoding::Cp437, L"Gr\u00FC\u00DFe aus K\u00F6ln\r\n\tEnde"},
        {"UTF-8 with CJK and an emoji", "日本語\r\nテキスト 😀", TTextEncoding::Utf8,
         L"\u65E5\u672C\u8A9E\r\n\u30C6\u30AD\u30B9\u30C8 \xD83D\xDE00"},
    };
    for (const TCase& c : cases) {
        EXPECT_TRUE(PutOnWindowsClipboard(ClipboardText(c.Block, c.Encoding))) << c.Name;
        EXPECT_EQ(ReadClipboard(), c.Text) << c.Name;
    }
}
