// The in-memory driver used by screen tests.
#include "framework/drivers/headless/headless_driver.h"

#include <stdexcept>

#include "framework/core/code_page_437.h"
#include "framework/core/utf8.h"

// Plays both sides of a terminal in memory: the Push methods queue events that GetEvent hands out
// in order, and Flush stores the latest screen, cursor and shape for a test to inspect.
// WaitingText and TakeText work on the same queue as GetEvent, one byte per key event. The
// starting height is remembered, because SetScreenMode returns to it.
THeadlessDriver::THeadlessDriver(int width, int height)
    : ScreenSize{width, height}, NormalHeight(height) {}

void THeadlessDriver::Flush(const TScreenBuffer& screen, TPoint cursor, TCursorShape shape) {
    Shown = screen;
    ShownCursor = cursor;
    ShownShape = shape;
    ++FlushCount;
}

bool THeadlessDriver::GetEvent(TEvent& event, int timeoutMs) {
    if (timeoutMs != 0)
        ++Waits;
    // This runs before the second emptiness test, so an event pushed by OnIdle is returned by this
    // same call. Polls with timeout 0 do not trigger it.
    if (Script.empty() && timeoutMs != 0 && OnIdle)
        OnIdle(*this);
    if (Script.empty()) {
        // Polls with timeout 0 count as well; a delivered event restarts the count.
        if (++EmptyPolls > MaxEmptyPolls) {
            throw std::runtime_error("headless driver: the event script ran dry");
        }
        return false;
    }
    EmptyPolls = 0;
    event = Script.front();
    Script.pop_front();
    return true;
}

std::string_view THeadlessDriver::WaitingText() {
    Waiting.clear();
    for (const TEvent& e : Script) {
        const std::uint8_t ch = e.KeyDown.CharCode();
        // As a terminal gives them: the characters with their Unicode, Tab and Enter without.
        const bool plain = e.KeyDown.KeyCode == kbTab || e.KeyDown.KeyCode == kbEnter ||
                           (ch >= 0x20 && ch < 0x7F && e.KeyDown.Unicode == ch);
        // A modified key ends the run, since its shift state would be lost in a bare byte.
        if (e.What != evKeyDown || e.KeyDown.ControlKeyState != 0 || !plain)
            break;
        Waiting.push_back(static_cast<char>(ch));
    }
    return Waiting;
}

void THeadlessDriver::TakeText(std::size_t bytes) {
    for (; bytes > 0 && !Script.empty(); --bytes)
        Script.pop_front();
}

void THeadlessDriver::SetScreenMode(std::uint16_t mode) {
    Mode = mode;
    // With the defaults, 0x0103 gives 50 lines and 0x0003 gives 25; a fixed-height screen records
    // only the mode.
    if (HeightSwitchable)
        ScreenSize.Y = (mode & smFont8x8) ? SmallFontHeight : NormalHeight;
}

TClipboardCopy THeadlessDriver::CopyToClipboard(std::string_view utf8) {
    ClipboardCopies.emplace_back(utf8);
    return ClipboardAnswer;
}

void THeadlessDriver::PushText(std::string_view text) {
    for (char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        TEvent key = TEvent::Key(byte);
        if (byte >= 0x20)
            key.KeyDown.Unicode = cp437::Glyphs[byte];
        Push(key);
    }
}

void THeadlessDriver::PushUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const char32_t ch = utf8::Decode(text, i, length);
        Push(TEvent::Typed(ch == utf8::Invalid ? U'?' : ch));
        i += length;
    }
}

void THeadlessDriver::PushPaste(std::string text, bool utf8) {
    // The text is stored first because the event refers to it, and it stays stored after delivery.
    PastedTexts.push_back(std::move(text));
    Push(TEvent::Pasted(PastedTexts.back(), utf8));
}

void THeadlessDriver::PushClick(TPoint where, bool isDouble) {
    TEvent down = TEvent::MouseAt(evMouseDown, where);
    down.Mouse.Double = isDouble;
    Push(down);
    TEvent up = TEvent::MouseAt(evMouseUp, where);
    // The release reports the buttons still held afterwards, here none.
    up.Mouse.Buttons = 0;
    Push(up);
}
