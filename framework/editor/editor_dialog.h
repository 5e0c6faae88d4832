// The hook through which the editors ask every question and report every error: a dialog code
// (ed…), one pointer of information whose meaning depends on the code, and the command that
// answers. The program installs its own function; until then every question is cancelled.
// Also the find and replace records exchanged with the find and replace dialogs.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "framework/core/commands.h"
#include "framework/core/short_string.h"
#include "framework/core/view.h"
#include "framework/editor/core/text_search.h"  // the ef… option bits of the records
#include "framework/editor/pattern/pattern.h"

// Dialog codes, with what Info points to.
inline constexpr int edOutOfMemory = 0;      // nothing
inline constexpr int edReadError = 1;        // ShortString: the file name
inline constexpr int edWriteError = 2;       // ShortString: the file name
inline constexpr int edCreateError = 3;      // ShortString: the file name
inline constexpr int edSaveModify = 4;       // ShortString: the file name
inline constexpr int edSaveUntitled = 5;     // nothing
inline constexpr int edSaveAs = 6;           // ShortString: the file name, replaced by the choice
inline constexpr int edFind = 7;             // TFindDialogRec
inline constexpr int edSearchFailed = 8;     // nothing
inline constexpr int edReplace = 9;          // TReplaceDialogRec
inline constexpr int edReplacePrompt = 10;   // TPoint: the cursor in screen coordinates
inline constexpr int edNoCodePageChar = 11;  // char32_t: a character a code page 437 text lacks
inline constexpr int edGotoLine = 12;  // std::size_t: the line (from 1), replaced by the choice
// The file changed on disk since it was loaded or saved. Info: TFileChangeInfo.
inline constexpr int edFileChangedOnSave = 13;      // overwrite it? cmYes overwrites
inline constexpr int edFileChangedUnmodified = 14;  // load it again? cmYes loads
inline constexpr int edFileChangedModified = 15;    // told; the text stays
// Pattern search. The dialog answers cmOK to find, cmYes to replace, cmCancel.
inline constexpr int edPatternSearch = 40;     // TReplaceDialogRec: pattern, replacement, options
inline constexpr int edPatternError = 41;      // TPatternErrorInfo
inline constexpr int edReplacedCount = 42;     // std::size_t: how many a replace all replaced
inline constexpr int edReplaceFromStart = 43;  // go on from the text's start? cmYes goes on
// A save that broke off in a file written into itself: its old bytes were written back
// (ShortString: the file name), or it is damaged and they are in another file (TWriteDamage).
inline constexpr int edWriteErrorPutBack = 16;
inline constexpr int edWriteErrorDamaged = 17;
// Save As chose a file that exists (ShortString: its name): replace it? cmYes replaces.
inline constexpr int edReplaceFile = 18;
// The text's encoding: cmOK with the choice made, or cmCancel. Info: TEncodingChoice.
inline constexpr int edEncoding = 44;
inline constexpr int edNoEncodingChar = 45;  // TEncodingRefusal: the conversion is refused

struct TWriteDamage {
    const ShortString* Name = nullptr;
    ShortString Kept;  // where the old bytes are
};

using TEditorDialog = std::function<TCommand(int dialog, void* info)>;

// Answers cmCancel to everything.
TCommand DefaultEditorDialog(int dialog, void* info);

extern TEditorDialog EditorDialog;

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
extern TEditor* Clipboard;

// Told of every block that enters the clipboard by copy or cut, as UTF-8 with LF line ends
// whatever its text's encoding, so that the program can hand it on to the system's clipboard.
// Empty: nobody is told.
using TClipboardCopied = std::function<void(std::string_view utf8)>;
extern TClipboardCopied ClipboardCopied;
