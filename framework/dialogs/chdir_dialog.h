// TChDirDialog: changing the current directory. The directory tree shows the current path from
// its root down and the subdirectories of its last step; Chdir (or Space or a double click in
// the tree) moves the tree and the name field to the focused directory, Revert back to the
// current one, and OK changes to the directory in the name field, or says "Invalid directory"
// and stays open. The dialog exchanges no data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/dialogs/dialog.h"
#include "framework/dialogs/input_line.h"
#include "framework/dialogs/list_viewer.h"

inline constexpr std::uint16_t cdNormal = 0x0000;
inline constexpr std::uint16_t cdNoLoadDir = 0x0001;
inline constexpr std::uint16_t cdHelpButton = 0x0002;

class TDirListBox : public TListViewer {
  public:
    TDirListBox(const TRect& bounds, TScrollBar* scrollBar);

    // Shows the tree for directory (a full path) and focuses its line.
    void NewDirectory(std::string_view directory);
    ShortString GetText(int item, int maxLen) override;
    void SelectItem(int item) override;
    // The full path of the focused line.
    std::string FocusedDirectory() const;

    struct TDirEntry {
        std::string Text;
        std::string Directory;
    };
    std::vector<TDirEntry> Entries;
};

class TChDirDialog : public TDialog {
  public:
    TChDirDialog(std::uint16_t options, std::uint8_t historyId);

    void HandleEvent(TEvent& event) override;
    bool Valid(TCommand command) override;
    std::size_t DataSize() override { return 0; }
    void GetData(TDataRecord&) override {}
    void SetData(const TDataRecord&, std::size_t&) override {}

    TInputLine* DirInput = nullptr;
    TDirListBox* DirList = nullptr;

  private:
    void ShowDirectory(std::string_view directory);
};
