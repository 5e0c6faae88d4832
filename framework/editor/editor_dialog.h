// The hook through which the editors ask every question and report every error: a dialog code
// (ed…), one pointer of information whose meaning depends on the code, and the command that
// answers. The program installs its own function; until then every question is cancelled.
// Which record goes with which code stands in one table; AskEditor and RequestOf are the only
// way to the pointer. Also the find and replace records exchanged with the dialogs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/core/commands.h"
#include "framework/core/short_string.h"
#include "framework/core/view.h"
#include "framework/editor/core/text_search.h"  // the ef… option bits of the records
#include "framework/editor/pattern/pattern.h"

// Dialog codes.
inline constexpr int edOutOfMemory = 0;
inline constexpr int edReadError = 1;
inline constexpr int edWriteError = 2;
inline constexpr int edCreateError = 3;
inline constexpr int edSaveModify = 4;
inline constexpr int edSaveUntitled = 5;
inline constexpr int edSaveAs = 6;  // the name is replaced by the choice
inline constexpr int edFind = 7;
inline constexpr int edSearchFailed = 8;
inline constexpr int edReplace = 9;
inline constexpr int edReplacePrompt = 10;
inline constexpr int edNoCodePageChar = 11;  // a character a code page 437 text lacks
inline constexpr int edGotoLine = 12;        // the line (from 1), replaced by the choice
// The file changed on disk since it was loaded or saved.
inline constexpr int edFileChangedOnSave = 13;      // overwrite it? cmYes overwrites
inline constexpr int edFileChangedUnmodified = 14;  // load it again? cmYes loads
inline constexpr int edFileChangedModified = 15;    // told; the text stays
// A save that broke off in a file written into itself: its old bytes were written back, or it
// is damaged and they are in another file.
inline constexpr int edWriteErrorPutBack = 16;
inline constexpr int edWriteErrorDamaged = 17;
// Save As chose a file that exists: replace it? cmYes replaces.
inline constexpr int edReplaceFile = 18;
// A file being opened has a rescue newer than itself: cmYes loads the rescued text, cmNo deletes
// the rescue, anything else keeps the file and the rescue as they are.
inline constexpr int edRescueFound = 19;
inline constexpr int edDeleteError = 20;  // the rescue could not be deleted
// The text's encoding: cmOK with the choice made, or cmCancel.
inline constexpr int edEncoding = 44;
inline constexpr int edNoEncodingChar = 45;  // the conversion is refused
// Pattern search. The dialog answers cmOK to find, cmYes to replace, cmCancel.
inline constexpr int edPatternSearch = 40;  // pattern, replacement, options
inline constexpr int edPatternError = 41;
inline constexpr int edReplacedCount = 42;     // how many a replace all replaced
inline constexpr int edReplaceFromStart = 43;  // go on from the text's start? cmYes goes on

struct TFindDialogRec;
struct TReplaceDialogRec;
struct TPatternErrorInfo;
struct TWriteDamage;
struct TFileChangeInfo;  // framework/editor/file_change.h
struct TEncodingChoice;
struct TEncodingRefusal;
struct TRescueFoundInfo;

// What Info points to, one line per code: void for nothing, const for what the dialog only
// reads. A code without a line, or a record of another type than its line names, does not
// compile in AskEditor or RequestOf.
template <int Code>
struct TDialogInfo;
template <class Info>
struct TInfoIs {
    using Type = Info;
};
// clang-format off
template <> struct TDialogInfo<edOutOfMemory> : TInfoIs<void> {};
template <> struct TDialogInfo<edReadError> : TInfoIs<const ShortString> {};  // the file name
template <> struct TDialogInfo<edWriteError> : TInfoIs<const ShortString> {};
template <> struct TDialogInfo<edCreateError> : TInfoIs<const ShortString> {};
template <> struct TDialogInfo<edSaveModify> : TInfoIs<const ShortString> {};
template <> struct TDialogInfo<edSaveUntitled> : TInfoIs<void> {};
template <> struct TDialogInfo<edSaveAs> : TInfoIs<ShortString> {};
template <> struct TDialogInfo<edFind> : TInfoIs<TFindDialogRec> {};
template <> struct TDialogInfo<edSearchFailed> : TInfoIs<void> {};
template <> struct TDialogInfo<edReplace> : TInfoIs<TReplaceDialogRec> {};
template <> struct TDialogInfo<edReplacePrompt> : TInfoIs<const TPoint> {};  // the cursor on screen
template <> struct TDialogInfo<edNoCodePageChar> : TInfoIs<const char32_t> {};
template <> struct TDialogInfo<edGotoLine> : TInfoIs<std::size_t> {};
template <> struct TDialogInfo<edFileChangedOnSave> : TInfoIs<const TFileChangeInfo> {};
template <> struct TDialogInfo<edFileChangedUnmodified> : TInfoIs<const TFileChangeInfo> {};
template <> struct TDialogInfo<edFileChangedModified> : TInfoIs<const TFileChangeInfo> {};
template <> struct TDialogInfo<edWriteErrorPutBack> : TInfoIs<const ShortString> {};
template <> struct TDialogInfo<edWriteErrorDamaged> : TInfoIs<const TWriteDamage> {};
template <> struct TDialogInfo<edReplaceFile> : TInfoIs<const ShortString> {};
template <> struct TDialogInfo<edPatternSearch> : TInfoIs<TReplaceDialogRec> {};
template <> struct TDialogInfo<edPatternError> : TInfoIs<const TPatternErrorInfo> {};
template <> struct TDialogInfo<edReplacedCount> : TInfoIs<const std::size_t> {};
template <> struct TDialogInfo<edReplaceFromStart> : TInfoIs<void> {};
template <> struct TDialogInfo<edEncoding> : TInfoIs<TEncodingChoice> {};
template <> struct TDialogInfo<edNoEncodingChar> : TInfoIs<const TEncodingRefusal> {};
template <> struct TDialogInfo<edRescueFound> : TInfoIs<const TRescueFoundInfo> {};
template <> struct TDialogInfo<edDeleteError> : TInfoIs<const TRescueFoundInfo> {};
// clang-format on

template <int Code>
using DialogInfoOf = typename TDialogInfo<Code>::Type;

// Whether an object of type Given may be handed to the dialog of Code: its own type exactly (no
// conversion makes a temporary), and not a const one where the dialog writes.
template <class Given, int Code>
concept DialogInfoFor =
    !std::is_void_v<DialogInfoOf<Code>> &&
    std::is_same_v<std::remove_const_t<Given>, std::remove_const_t<DialogInfoOf<Code>>> &&
    (std::is_const_v<DialogInfoOf<Code>> || !std::is_const_v<Given>);

struct TWriteDamage {
    const ShortString* Name = nullptr;
    ShortString Kept;  // where the old bytes are
};

struct TRescueFoundInfo {
    const ShortString* FileName = nullptr;
    std::string Rescue;  // the rescue's full name
};

using TEditorDialog = std::function<TCommand(int dialog, void* info)>;

// Answers cmCancel to everything.
TCommand DefaultEditorDialog(int dialog, void* info);

// The installed hook (in EditorContext()).
extern TEditorDialog& EditorDialog;

// Asks the dialog of Code through the installed hook.
template <int Code>
requires std::is_void_v<DialogInfoOf<Code>> TCommand AskEditor() {
    return EditorDialog(Code, nullptr);
}

template <int Code, class Given>
requires DialogInfoFor<Given, Code> TCommand AskEditor(Given& info) {
    // The hook's pointer is not const; what the table makes const the dialog only reads.
    return EditorDialog(Code, const_cast<std::remove_const_t<Given>*>(&info));
}

// What the hook was given with Code, for the dialog that answers it.
template <int Code>
requires(!std::is_void_v<DialogInfoOf<Code>>) DialogInfoOf<Code>
&RequestOf(void* info) {
    return *static_cast<DialogInfoOf<Code>*>(info);
}

// The longest search or replacement text the dialogs take.
inline constexpr std::size_t MaxFindLength = 80;

// Find dialog data, in the order of its controls: the search text, then the ef… option bits.
struct TFindDialogRec {
    ShortString Find;
    std::uint32_t Options = 0;

    TDataRecord ToData() const;
    // Reads the fields back; fields of another type are left as they are.
    void FromData(const TDataRecord& data);
};

// The encoding a text is in, and the one chosen for it: its bytes read in it (Convert false) or
// its characters written in it (Convert true).
struct TEncodingChoice {
    TTextEncoding Current = TTextEncoding::Utf8;
    bool InvalidBytes = false;  // a UTF-8 text holds bytes that are no UTF-8
    TTextEncoding Chosen = TTextEncoding::Utf8;
    bool Convert = false;
};

// A character a conversion's target lacks.
struct TEncodingRefusal {
    char32_t Char = 0;
    TTextEncoding To = TTextEncoding::Cp437;
};

// A pattern or replacement that cannot be used, and where.
struct TPatternErrorInfo {
    TPatternError Error{};
    bool InReplacement = false;
    friend bool operator==(const TPatternErrorInfo&, const TPatternErrorInfo&) = default;
};

// Replace dialog data: search text, replacement text, ef… option bits.
struct TReplaceDialogRec {
    ShortString Find;
    ShortString Replace;
    std::uint32_t Options = 0;

    TDataRecord ToData() const;
    void FromData(const TDataRecord& data);
};

class TEditor;
// The editor whose selection cut, copy and paste exchange text with; nullptr when there is none.
extern TEditor*& Clipboard;

// Told of every block that enters the clipboard by copy or cut, as UTF-8 with LF line ends
// whatever its text's encoding, so that the program can hand it on to the system's clipboard.
// Empty: nobody is told.
using TClipboardCopied = std::function<void(std::string_view utf8)>;
extern TClipboardCopied& ClipboardCopied;
