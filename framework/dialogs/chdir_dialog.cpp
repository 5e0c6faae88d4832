// The change-directory dialog and its tree. Listing goes through the host; the change itself is
// the process's own current directory.
#include "framework/dialogs/chdir_dialog.h"

#include <algorithm>
#include <system_error>

#include "build_rules/path_rules.h"
#include "framework/core/code_page_437.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/file_path.h"
#include "framework/dialogs/history.h"
#include "framework/dialogs/label.h"
#include "framework/dialogs/message_box.h"
#include "framework/host/file_attributes.h"
#include "framework/host/host.h"
#include "framework/windows/scroll_bar.h"

namespace {

// Shows a directory as an indented tree beside a name field and changes the process's directory on
// OK. NewDirectory rebuilds the lines from a full path, each carrying the path it stands for.
// Choosing a line sends cmChangeDirButton to the dialog, which reads the focused path back and
// shows it through ShowDirectory, so tree and field agree. Until Valid accepts cmOK, only the
// display moves.
constexpr std::string_view PathStep = "└─┬"_cp;
constexpr std::string_view LastStep = "└──"_cp;
constexpr std::string_view MiddleSub = "├──"_cp;
constexpr std::string_view LastSub = "└──"_cp;

char LowerAscii(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Compares without ASCII case first and by raw bytes only on a tie, so "Src" comes before "src"
// and names that differ just in case still have a fixed order for the sort.
bool NameBefore(const std::string& a, const std::string& b) {
    auto less = [](char x, char y) { return LowerAscii(x) < LowerAscii(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less))
        return false;
    return a < b;
}

// Root of a full path ("/" or "C:\") and its steps below the root.
std::pair<std::string, std::vector<std::string>> SplitSteps(std::string_view path) {
    // "C:\work\src" splits into the root "C:\" and the steps "work" and "src".
    std::size_t rootLength = 0;
    if (HasDrive(path))
        rootLength = 2;
    if (rootLength < path.size() && IsPathSeparator(path[rootLength]))
        ++rootLength;
    std::string root(path.substr(0, rootLength));
    // A path without a leading separator, such as a bare "C:", still gets a root that ends in one;
    // NewDirectory appends names straight to it.
    if (root.empty() || !IsPathSeparator(root.back()))
        root.push_back(PathSeparator());
    std::vector<std::string> steps;
    std::string_view rest = path.substr(rootLength);
    while (!rest.empty()) {
        std::size_t i = 0;
        while (i < rest.size() && !IsPathSeparator(rest[i]))
            ++i;
        // Doubled or trailing separators give no empty steps.
        if (i > 0)
            steps.emplace_back(rest.substr(0, i));
        // The last step may have no separator after it, so i + 1 can exceed what is left.
        rest.remove_prefix(std::min(rest.size(), i + 1));
    }
    return {root, steps};
}

// A root keeps its separator: "/usr/" becomes "/usr", but "/" stays "/".
std::string WithoutSeparator(std::string path) {
    auto [root, steps] = SplitSteps(path);
    if (steps.empty())
        return root;
    while (!path.empty() && IsPathSeparator(path.back()))
        path.pop_back();
    return path;
}

}  // namespace

TDirListBox::TDirListBox(const TRect& bounds, TScrollBar* scrollBar)
    : TListViewer(bounds, 1, nullptr, scrollBar) {}

// Builds the root line, one line per step, then the sorted subdirectories. For "/usr/lib" the
// steps are indented by 0 and 2 and the subdirectories by 4, which puts each branch under the
// downward stroke of the line above.
void TDirListBox::NewDirectory(std::string_view directory) {
    auto [root, steps] = SplitSteps(directory);
    std::vector<TDirEntry> entries;
    entries.push_back({root, root});
    std::string path = root;
    std::vector<std::string> subdirs;
    for (const TSearchRec& rec :
         CurrentHost().FindEntries(WithSeparator(directory) + "*", faDirectory)) {
        if (rec.Attr & faDirectory)
            subdirs.push_back(rec.Name);
    }
    std::sort(subdirs.begin(), subdirs.end(), NameBefore);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        path += steps[i];
        bool last = i + 1 == steps.size();
        // Without subdirectories nothing hangs below the last step, so it gets the glyph with no
        // downward stroke.
        std::string_view step = last && subdirs.empty() ? LastStep : PathStep;
        entries.push_back({std::string(2 * i, ' ') + std::string(step) + steps[i], path});
        // Added after the entry is stored: the entry's path has no trailing separator, while path
        // is ready for the next name.
        path.push_back(PathSeparator());
    }
    // Taken before the subdirectories are appended, so it is the line of the directory itself: 2
    // for "/usr/lib".
    int current = static_cast<int>(entries.size()) - 1;
    std::string indent(2 * steps.size(), ' ');
    for (std::size_t i = 0; i < subdirs.size(); ++i) {
        std::string_view branch = i + 1 == subdirs.size() ? LastSub : MiddleSub;
        entries.push_back({indent + std::string(branch) + subdirs[i], path + subdirs[i]});
    }
    // The entries and the range must be in place before the focus moves and the list is drawn,
    // since GetText reads Entries.
    Entries = std::move(entries);
    SetRange(static_cast<int>(Entries.size()));
    FocusItemNum(current);
    DrawView();
}

ShortString TDirListBox::GetText(int item, int) {
    return ShortString(Entries.at(static_cast<std::size_t>(item)).Text);
}

// Empty when no line is focused, as in a tree that was never filled; the dialog then ignores
// Chdir.
std::string TDirListBox::FocusedDirectory() const {
    if (Focused < 0 || Focused >= static_cast<int>(Entries.size()))
        return {};
    return Entries[static_cast<std::size_t>(Focused)].Directory;
}

// The owner handles the command before this returns, and the dialog rebuilds Entries meanwhile, so
// references into Entries do not survive the call.
void TDirListBox::SelectItem(int) {
    if (Owner != nullptr) {
        TEvent e = TEvent::Command(cmChangeDirButton, this);
        Owner->HandleEvent(e);
    }
}

TChDirDialog::TChDirDialog(std::uint16_t options, std::uint8_t historyId)
    : TDialog(TRect(16, 2, 64, 20), "Change Directory") {
    Options |= ofCentered;
    // The field and the tree are created before the views that take a pointer to them, and the
    // scroll bar before the tree.
    DirInput = Insert(std::make_unique<TInputLine>(TRect(3, 3, 30, 4), 255));
    Insert(std::make_unique<TLabel>(TRect(2, 2, 17, 3), "Directory ~n~ame", DirInput));
    Insert(std::make_unique<THistory>(TRect(30, 3, 33, 4), DirInput, historyId));
    auto* bar = Insert(std::make_unique<TScrollBar>(TRect(32, 6, 33, 16)));
    DirList = Insert(std::make_unique<TDirListBox>(TRect(3, 6, 32, 16), bar));
    Insert(std::make_unique<TLabel>(TRect(2, 5, 17, 6), "Directory ~t~ree", DirList));
    Insert(std::make_unique<TButton>(TRect(35, 6, 45, 8), "O~K~", cmOK, bfDefault));
    Insert(std::make_unique<TButton>(TRect(35, 9, 45, 11), "~C~hdir", cmChangeDirButton, bfNormal));
    Insert(std::make_unique<TButton>(TRect(35, 12, 45, 14), "~R~evert", cmRevert, bfNormal));
    if (options & cdHelpButton)
        Insert(std::make_unique<TButton>(TRect(35, 15, 45, 17), "Help", cmHelp, bfNormal));
    if (!(options & cdNoLoadDir))
        ShowDirectory(CurrentHost().CurrentDirectory());
    SelectNext(true);
}

void TChDirDialog::ShowDirectory(std::string_view directory) {
    std::string shown = WithoutSeparator(std::string(directory));
    DirList->NewDirectory(shown);
    DirInput->SetText(shown);
}

void TChDirDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.What != evCommand)
        return;
    std::string directory;
    switch (event.Message.Command) {
        case cmRevert:
            directory = CurrentHost().CurrentDirectory();
            break;
        case cmChangeDirButton:
            directory = DirList->FocusedDirectory();
            if (directory.empty())
                return;
            break;
        default:
            return;
    }
    ShowDirectory(directory);
    DirList->Select();
    ClearEvent(event);
}

// Valid(cmOK) has a side effect: it changes the process's current directory. Other commands pass
// once the base class agrees.
bool TChDirDialog::Valid(TCommand command) {
    if (!TDialog::Valid(command))
        return false;
    if (command != cmOK)
        return true;
    std::string path = WithoutSeparator(CurrentHost().FullPath(DirInput->Data.view()));
    // The change is attempted only for an existing directory; if either check fails, the field is
    // selected again and false keeps the dialog open.
    if (!IsDirectory(path) || !CurrentHost().ChangeDirectory(path)) {
        MessageBox("Invalid directory", mfError | mfOKButton);
        DirInput->Select();
        return false;
    }
    return true;
}
