// The file dialog, its name field, list and info pane. Directory searches go through the host.
#include "framework/dialogs/file_dialog.h"
#include "framework/core/code_page_437.h"
#include "framework/core/text_mode.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "build_rules/path_rules.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/file_path.h"
#include "framework/dialogs/history.h"
#include "framework/dialogs/label.h"
#include "framework/dialogs/message_box.h"
#include "framework/host/file_attributes.h"
#include "framework/host/host.h"
#include "framework/host/name_pattern.h"
#include "framework/windows/scroll_bar.h"

namespace {

constexpr std::string_view InvalidDirectoryText = "Invalid drive or directory";
constexpr std::string_view InvalidFileText = "Invalid file name.";
constexpr std::string_view NameTooLongText = "File name too long.";

bool IsParent(const TSearchRec& rec) {
    return rec.Name == "..";
}

bool IsDir(const TSearchRec& rec) {
    return (rec.Attr & faDirectory) != 0;
}

char LowerAscii(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Files first, then directories, ".." last; names ignoring case, ties by the exact bytes.
bool EntryBefore(const TSearchRec& a, const TSearchRec& b) {
    if (IsParent(a) != IsParent(b))
        return IsParent(b);
    if (IsDir(a) != IsDir(b))
        return IsDir(b);
    // Folding both sides covers ASCII letters only. Names equal after folding fall through both
    // comparisons to the byte order below, which puts "README" before "Readme" whatever order the
    // host listed them in.
    auto less = [](char x, char y) { return LowerAscii(x) < LowerAscii(y); };
    if (std::lexicographical_compare(a.Name.begin(), a.Name.end(), b.Name.begin(), b.Name.end(),
                                     less)) {
        return true;
    }
    if (std::lexicographical_compare(b.Name.begin(), b.Name.end(), a.Name.begin(), a.Name.end(),
                                     less)) {
        return false;
    }
    return a.Name < b.Name;
}

bool IsRootDirectory(std::string_view directory) {
    std::string_view rest = directory;
    // The directory comes with its trailing separator, so a root leaves at most one character once
    // the drive is gone: "C:\" leaves "\", while "C:\DOS\" leaves five characters.
    if (HasDrive(rest))
        rest.remove_prefix(2);
    return rest.size() <= 1;
}

// The parts of a name that has no wildcards, cut by the dialog's usual rules.
bool IsValidFileName(std::string_view path) {
    // The name's form and the existence of its directory are tested, not the file itself: a name
    // for a file still to be created passes.
    std::string_view name = NamePart(path);
    if (name.empty() || name == "." || name == "..")
        return false;
    if (std::ranges::any_of(name, IsForbiddenInName))
        return false;
    std::string_view dir = DirectoryPart(path);
    return dir.empty() || IsDirectory(dir);
}

}  // namespace

TFileInputLine::TFileInputLine(const TRect& bounds, int maxLen) : TInputLine(bounds, maxLen) {
    // The list announces its focused entry by broadcast, which HandleEvent below has to receive.
    EventMask |= evBroadcast;
    // The system's names are UTF-8 where the screen shows Unicode: typed as such, they name
    // the file.
    Utf8 = UnicodeScreen();
}

void TFileInputLine::HandleEvent(TEvent& event) {
    TInputLine::HandleEvent(event);
    // A selected field keeps what the user is typing; otherwise it follows the list. The pointer
    // is null when the list is empty, and the old text then stays.
    if (event.What == evBroadcast && event.Message.Command == cmFileFocused &&
        !GetState(sfSelected) && event.Message.InfoPtr != nullptr) {
        const auto* rec = static_cast<const TSearchRec*>(event.Message.InfoPtr);
        std::string text = rec->Name;
        // A directory carries the mask along, so accepting it lists that directory by the same
        // mask: with "*.cpp" in force, "src" is shown as "src" plus separator plus "*.cpp".
        if (IsDir(*rec)) {
            text.push_back(PathSeparator());
            if (const auto* dialog = dynamic_cast<const TFileDialog*>(Owner))
                text += dialog->WildCard;
        }
        SetText(text, false);
    }
}

// The bar under the list counts items, not columns of text: it is the list's position bar.
TFileList::TFileList(const TRect& bounds, TScrollBar* scrollBar)
    : TListViewer(bounds, 2, nullptr, scrollBar) {}

// Builds the new list aside and then replaces Entries, which ends the life of every entry pointer
// sent with earlier broadcasts. Receivers must therefore copy what they need while they handle the
// broadcast.
void TFileList::ReadDirectory(std::string_view directory, std::string_view wildcard) {
    std::vector<TSearchRec> entries;
    std::string pattern = std::string(directory) + "*";
    // Hidden entries only for a mask that asks for them by their leading dot (".*").
    std::uint8_t attributes = faDirectory | faReadOnly | faArchive;
    if (!wildcard.empty() && wildcard.front() == '.')
        attributes |= faHidden;
    for (TSearchRec& rec : CurrentHost().FindEntries(pattern, attributes)) {
        // The host is asked for all names and the mask is applied here, to files only.
        // Subdirectories thus stay reachable under a mask like "*.txt" that their names do not
        // match.
        if (IsDir(rec) || MatchesNamePattern(wildcard, rec.Name))
            entries.push_back(std::move(rec));
    }
    if (!IsRootDirectory(directory)) {
        TSearchRec parent;
        parent.Name = "..";
        parent.Attr = faDirectory;
        entries.push_back(parent);
    }
    std::sort(entries.begin(), entries.end(), EntryBefore);
    Entries = std::move(entries);
    // Focus and scroll position go back to the top before the range changes, since the old ones
    // could lie past the end of a shorter list.
    Focused = 0;
    TopItem = 0;
    SetRange(static_cast<int>(Entries.size()));
    // Focusing item 0 broadcasts the first entry. With nothing to focus, a null entry is broadcast
    // instead, so that the info pane drops the entry of the previous directory.
    if (Range > 0)
        FocusItem(0);
    else if (Owner != nullptr) {
        TEvent e = TEvent::Broadcast(cmFileFocused, nullptr);
        Owner->HandleEvent(e);
    }
    DrawView();
}

bool TFileList::TextIsUtf8() const {
    return UnicodeScreen();
}

ShortString TFileList::GetText(int item, int) {
    // The item must lie within the list: at() throws for any other index.
    const TSearchRec& rec = Entries.at(static_cast<std::size_t>(item));
    ShortString text(rec.Name);
    if (IsDir(rec))
        text += PathSeparator();
    return text;
}

void TFileList::FocusItem(int item) {
    // A focus move from anywhere but Search ends the typed prefix. Search raises Searching around
    // its own move so that the prefix survives it.
    if (!Searching)
        Typed.clear();
    TListViewer::FocusItem(item);
    if (Owner != nullptr && item >= 0 && item < static_cast<int>(Entries.size())) {
        // The owner handles the broadcast before this call returns, so the pointer into Entries is
        // valid for the receivers during it but not for keeping.
        TEvent e = TEvent::Broadcast(cmFileFocused, &Entries[static_cast<std::size_t>(item)]);
        Owner->HandleEvent(e);
    }
}

bool TFileList::Search(std::string_view prefix) {
    // Scans from the top in list order, so a file wins over a directory with the same beginning.
    // With "main.cpp" and "Makefile" listed, "ma" stops at the first and "mak" moves on to the
    // second.
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        std::string_view name = Entries[i].Name;
        if (name.size() < prefix.size())
            continue;
        bool same = true;
        for (std::size_t k = 0; k < prefix.size() && same; ++k)
            same = LowerAscii(name[k]) == LowerAscii(prefix[k]);
        if (same) {
            Searching = true;
            FocusItemNum(static_cast<int>(i));
            Searching = false;
            return true;
        }
    }
    return false;
}

void TFileList::HandleEvent(TEvent& event) {
    if (event.What == evKeyDown && GetState(sfFocused)) {
        auto ch = static_cast<char>(event.KeyDown.CharCode());
        if (event.KeyDown.KeyCode == kbBack && !Typed.empty()) {
            // A whole character: the names are UTF-8 on a Unicode screen.
            while (Typed.size() > 1 && UnicodeScreen() &&
                   (static_cast<unsigned char>(Typed.back()) & 0xC0) == 0x80)
                Typed.pop_back();
            // Takes the character's first byte, or its only one. For a two-byte letter such as C3
            // A9, the loop has removed A9 and this removes C3.
            Typed.pop_back();
            // An empty prefix would match entry 0 and throw the focus to the top, so the focus
            // stays where it is once the last letter is gone.
            if (!Typed.empty())
                Search(Typed);
            ClearEvent(event);
            return;
        }
        std::string typed;
        if (UnicodeScreen() && event.KeyDown.Unicode > ' ' &&
            (static_cast<unsigned char>(ch) > ' ' || event.KeyDown.KeyCode == kbNoKey))
            cp437::AppendUtf8(typed, event.KeyDown.Unicode);
        else if (static_cast<unsigned char>(ch) > ' ')
            typed.push_back(ch);
        // Space and control keys leave typed empty and go on to the base list, which handles them
        // as usual.
        if (!typed.empty()) {
            // A letter that leads nowhere is not taken into the search.
            if (Search(Typed + typed))
                Typed += typed;
            // The key is used up even when no name matches, so the base list does not act on it as
            // well.
            ClearEvent(event);
            return;
        }
    }
    TListViewer::HandleEvent(event);
}

void TFileList::SelectItem(int item) {
    if (Owner != nullptr && item >= 0 && item < static_cast<int>(Entries.size())) {
        // Choosing an entry only announces it; the dialog answers by queuing cmOK. The name field
        // needs no text from here, as it followed the entry when that gained the focus.
        TEvent e = TEvent::Broadcast(cmFileDoubleClicked, &Entries[static_cast<std::size_t>(item)]);
        Owner->HandleEvent(e);
    }
}

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) {
    EventMask |= evBroadcast;
}

TPalette TFileInfoPane::GetPalette() const {
    return "\x1E";
}

void TFileInfoPane::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evBroadcast && event.Message.Command == cmFileFocused) {
        HasEntry = event.Message.InfoPtr != nullptr;
        // A copy, because ReadDirectory replaces the vector the pointer leads into, while Draw may
        // run at any later time.
        if (HasEntry)
            Entry = *static_cast<const TSearchRec*>(event.Message.InfoPtr);
        DrawView();
    }
}

void TFileInfoPane::Draw() {
    static constexpr std::array<const char*, 12> months = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    auto color = static_cast<std::uint8_t>(GetColor(1));
    TDrawBuffer b;
    // Row 0: what is listed; a long path keeps its end.
    std::string listed;
    if (const auto* dialog = dynamic_cast<const TFileDialog*>(Owner))
        listed = dialog->Directory + dialog->WildCard;
    // One column stays free at each side. The dialog's pane is 47 wide, which leaves 45, so a text
    // of 50 bytes loses its first 5.
    auto room = static_cast<std::size_t>(std::max(0, Size.X - 2));
    if (listed.size() > room)
        listed = listed.substr(listed.size() - room);
    b.MoveChar(0, ' ', color, Size.X);
    if (UnicodeScreen())
        b.MoveUtf8(1, listed, color, static_cast<int>(room));
    else
        b.MoveStr(1, listed, color);
    WriteLine(0, 0, Size.X, 1, b);

    // Row 1: name, then size (files only), date and time at fixed places from the right.
    b.MoveChar(0, ' ', color, Size.X);
    if (HasEntry) {
        char details[64];
        const TFileTime& t = Entry.Time;
        // Twelve-hour clock: hours 0 and 12 both show as 12, and 13 as 1. Five past midnight reads
        // 12:05am, five past noon 12:05pm.
        int hour = t.Hour % 12 == 0 ? 12 : t.Hour % 12;
        const char* month =
            t.Month >= 1 && t.Month <= 12 ? months[static_cast<std::size_t>(t.Month - 1)] : "???";
        std::string size = IsDir(Entry) ? "" : std::to_string(Entry.Size);
        std::snprintf(details, sizeof details, "%10s  %s %2d, %4d %2d:%02d%s", size.c_str(), month,
                      t.Day, t.Year, hour, t.Minute, t.Hour < 12 ? "am" : "pm");
        std::string_view right(details);
        // The details normally take 32 columns, so in a 47-column pane they start at 14 and the
        // name gets 12 columns with a blank after it. In a very narrow pane they start at column 1
        // and the name has no room.
        int detailsAt = std::max(1, Size.X - 1 - static_cast<int>(right.size()));
        std::string name = Entry.Name;
        if (IsDir(Entry))
            name.push_back(PathSeparator());
        auto nameRoom = static_cast<std::size_t>(std::max(0, detailsAt - 2));
        if (UnicodeScreen())
            b.MoveUtf8(1, name, color, static_cast<int>(nameRoom));
        else
            b.MoveStr(1, std::string_view(name).substr(0, nameRoom), color);
        b.MoveStr(detailsAt, right, color);
    }
    WriteLine(0, 1, Size.X, 1, b);
    b.MoveChar(0, ' ', color, Size.X);
    // Blanks what is left of a taller pane; the dialog's own has just the two rows above.
    for (int y = 2; y < Size.Y; ++y)
        WriteLine(0, y, Size.X, 1, b);
}

// The order of the steps matters. The field and the list exist before the labels and the history
// icon that link to them, and all views are inserted, with Directory and WildCard set, before the
// directory is read, because reading broadcasts the first entry to the field and the pane.
TFileDialog::TFileDialog(std::string_view wildcard, std::string_view title,
                         std::string_view inputLabel, std::uint16_t options, std::uint8_t historyId)
    : TDialog(TRect(15, 1, 64, 20), title) {
    Options |= ofCentered;
    FileName = Insert(std::make_unique<TFileInputLine>(TRect(3, 3, 31, 4), 255));
    FileName->SetText(wildcard, false);
    Insert(std::make_unique<TLabel>(TRect(2, 2, 3 + CStrLen(inputLabel), 3), inputLabel, FileName));
    Insert(std::make_unique<THistory>(TRect(31, 3, 34, 4), FileName, historyId));
    auto* bar = Insert(std::make_unique<TScrollBar>(TRect(3, 14, 34, 15)));
    FileList = Insert(std::make_unique<TFileList>(TRect(3, 6, 34, 14), bar));
    Insert(std::make_unique<TLabel>(TRect(2, 5, 8, 6), "~F~iles", FileList));

    // The first button the options ask for becomes the default one, since addButton falls back to
    // bfNormal after each. Buttons stand three rows apart, from row 3 down.
    std::uint8_t flags = bfDefault;
    TRect r(35, 3, 46, 5);
    auto addButton = [&](std::string_view text, TCommand command) {
        Insert(std::make_unique<TButton>(r, text, command, flags));
        flags = bfNormal;
        r.Move(0, 3);
    };
    if (options & fdOpenButton)
        addButton("~O~pen", cmFileOpen);
    if (options & fdOKButton)
        addButton("O~K~", cmFileOpen);
    if (options & fdReplaceButton)
        addButton("~R~eplace", cmFileReplace);
    if (options & fdClearButton)
        addButton("~C~lear", cmFileClear);
    // Needed when the options asked for none of the buttons above: Cancel would otherwise become
    // the default.
    flags = bfNormal;
    addButton("Cancel", cmCancel);
    if (options & fdHelpButton)
        addButton("Help", cmHelp);
    Insert(std::make_unique<TFileInfoPane>(TRect(1, 16, 48, 18)));
    SelectNext(true);

    // A wildcard with a directory in it lists that directory.
    std::string_view dir = DirectoryPart(wildcard);
    WildCard = std::string(NamePart(wildcard));
    // A wildcard that ends in a separator names only a directory, and all its files are then
    // listed.
    if (WildCard.empty())
        WildCard = "*";
    Directory = dir.empty() ? WithSeparator(CurrentHost().CurrentDirectory())
                            : WithSeparator(CurrentHost().FullPath(dir));
    // With fdNoLoadDir the list stays empty until SetData loads a mask or ReadDirectory is called.
    if (!(options & fdNoLoadDir))
        ReadDirectory();
}

void TFileDialog::ReadDirectory() {
    FileList->ReadDirectory(Directory, WildCard);
}

void TFileDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.What == evCommand) {
        switch (event.Message.Command) {
            case cmFileOpen:
            case cmFileReplace:
            case cmFileClear:
                EndModal(event.Message.Command);
                ClearEvent(event);
                break;
            default:
                break;
        }
    } else if (event.What == evBroadcast && event.Message.Command == cmFileDoubleClicked) {
        // The command is queued rather than handled on the spot, so the list finishes with the
        // double click before the dialog acts on cmOK.
        TEvent ok = TEvent::Command(cmOK);
        PutEvent(ok);
        ClearEvent(event);
    }
}

ShortString TFileDialog::GetFileName() const {
    return ShortString(FullFileName());
}

std::string TFileDialog::FullFileName() const {
    std::string_view typed = FileName->Data.view();
    while (!typed.empty() && typed.front() == ' ')
        typed.remove_prefix(1);
    while (!typed.empty() && typed.back() == ' ')
        typed.remove_suffix(1);
    // A relative name starts at the listed directory, not the process's current one. With
    // Directory "/work/" and the mask "*.cpp", " main " becomes "/work/main" here and
    // "/work/main.cpp" below; under "*.*" it gets no extension.
    std::string path = IsAbsolutePath(typed) ? std::string(typed) : Directory + std::string(typed);
    path = CurrentHost().FullPath(path);
    // Returned before the extension step, which would otherwise turn an existing directory "src"
    // into "src.cpp".
    if (IsDirectory(path))
        return path;
    // An empty name or a missing extension is taken from the wildcard, unless that is wild.
    std::string_view name = NamePart(path);
    std::string_view wildExt;
    // The extension runs from the last dot, so "*.tar.gz" supplies ".gz"; a mask without a dot
    // supplies none.
    if (std::size_t dot = WildCard.rfind('.'); dot != std::string::npos)
        wildExt = std::string_view(WildCard).substr(dot);
    if (name.empty()) {
        path += WildCard;
    } else if (name.find('.') == std::string_view::npos && !wildExt.empty() &&
               !HasWildcards(wildExt)) {
        path += wildExt;
    }
    return path;
}

void TFileDialog::NameTooLong() {
    MessageBox(NameTooLongText, mfError | mfOKButton);
}

void TFileDialog::GetData(TDataRecord& record) {
    record.push_back(GetFileName());
}

void TFileDialog::SetData(const TDataRecord& record, std::size_t& index) {
    TDialog::SetData(record, index);
    // Only a mask is listed; a plain name is just loaded into the field. cmFileInit keeps
    // ListDirectory from moving the selection to the list.
    if (!FileName->Data.empty() && HasWildcards(FileName->Data)) {
        ListDirectory(cmFileInit);
        FileName->Select();
    }
}

bool TFileDialog::CheckDirectory(std::string_view path) {
    if (IsDirectory(path))
        return true;
    MessageBox(InvalidDirectoryText, mfError | mfOKButton);
    FileName->Select();
    return false;
}

// Lists what the name field holds: a mask, or a directory to enter.
void TFileDialog::ListDirectory(TCommand command) {
    // Directory and WildCard change only after the directory has passed its check, so a mistyped
    // path leaves the present listing intact. The views taken from full need it alive until they
    // are copied.
    ShortString full = GetFileName();
    std::string_view dir = DirectoryPart(full);
    if (HasWildcards(full)) {
        if (!CheckDirectory(dir))
            return;
        Directory = WithSeparator(dir);
        WildCard = std::string(NamePart(full));
    } else {
        if (!CheckDirectory(full))
            return;
        // WildCard is left alone: entering a directory keeps the mask in force.
        Directory = WithSeparator(full);
    }
    ReadDirectory();
    // After a user's command the selection moves to the list, ready for picking from the new
    // entries.
    if (command != cmFileInit)
        FileList->Select();
}

bool TFileDialog::Valid(TCommand command) {
    // Answered first, so this query neither shows a message nor changes the listing.
    if (command == cmValid)
        return true;
    if (!TDialog::Valid(command))
        return false;
    if (command == cmCancel || command == cmFileClear)
        return true;
    // Measured on the uncut path, because the short string used below could be cut to the name of
    // a different file.
    if (FullFileName().size() > ShortString::MaxLength) {
        NameTooLong();
        FileName->Select();
        return false;
    }
    ShortString full = GetFileName();
    if (HasWildcards(full) || IsDirectory(full)) {
        // A mask or directory is a step in browsing, not a result: it is listed, and the refusal
        // keeps the dialog open.
        ListDirectory(command);
        return false;
    }
    if (IsValidFileName(full))
        return true;
    MessageBox(InvalidFileText, mfError | mfOKButton);
    FileName->Select();
    return false;
}
