// Message boxes: a dialog with a text and up to four buttons, run modally on the desktop
// (through ExecDialog), answering the command of the button pressed (cmCancel on Esc). The
// text may hold "%s", replaced in turn by the parameters; the centring code 3 and the line end
// 13 work as in TStaticText. Titles and captions are the framework's own, in English.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "framework/core/commands.h"
#include "framework/core/rect.h"
#include "framework/core/short_string.h"

// Kind of message (the title), in the low two bits
inline constexpr std::uint16_t mfWarning = 0x0000;
inline constexpr std::uint16_t mfError = 0x0001;
inline constexpr std::uint16_t mfInformation = 0x0002;
inline constexpr std::uint16_t mfConfirmation = 0x0003;

// Buttons
inline constexpr std::uint16_t mfYesButton = 0x0100;
inline constexpr std::uint16_t mfNoButton = 0x0200;
inline constexpr std::uint16_t mfOKButton = 0x0400;
inline constexpr std::uint16_t mfCancelButton = 0x0800;
inline constexpr std::uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
inline constexpr std::uint16_t mfOKCancel = mfOKButton | mfCancelButton;

// The size of a message box placed by MessageBox.
inline constexpr TPoint MessageBoxSize{52, 11};

// The text with each "%s" replaced by the next parameter (the empty string once they run out)
// and "%%" by "%"; every other character, "%" included, is kept. Cut at 255 characters.
ShortString FormatMessage(std::string_view format, std::span<const std::string_view> params);

// A box of MessageBoxSize centred on the desktop.
TCommand MessageBox(std::string_view text, std::uint16_t options);
TCommand MessageBox(std::string_view text, std::initializer_list<std::string_view> params,
                    std::uint16_t options);
// A box with the given bounds in desktop coordinates.
TCommand MessageBoxRect(const TRect& bounds, std::string_view text,
                        std::span<const std::string_view> params, std::uint16_t options);
TCommand MessageBoxRect(const TRect& bounds, std::string_view text,
                        std::initializer_list<std::string_view> params, std::uint16_t options);
TCommand MessageBoxRect(const TRect& bounds, std::string_view text, std::uint16_t options);
