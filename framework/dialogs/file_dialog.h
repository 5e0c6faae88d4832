// TFileDialog: choosing a file name. An input line with a history list, a two-column list of the
// listed directory's files that match the wildcard (sorted, then its subdirectories with a
// trailing separator and ".." to go up; typing a name's first letters finds it), an info pane with
// the focused entry's name, size and date, and the buttons the options ask for. A typed name
// without wildcards ends the dialog with its full name (relative names start at the listed
// directory); a typed mask lists the matching files instead; a directory is entered. Matching
// ignores case in every build. The dialog's data is the file name: loading a mask lists it, reading
// gives the full path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/dialogs/dialog.h"
#include "framework/dialogs/input_line.h"
#include "framework/dialogs/list_viewer.h"
#include "framework/host/file_system.h"

inline constexpr std::uint16_t fdOKButton = 0x0001;
inline constexpr std::uint16_t fdOpenButton = 0x0002;
inline constexpr std::uint16_t fdReplaceButton = 0x0004;
inline constexpr std::uint16_t fdClearButton = 0x0008;
inline constexpr std::uint16_t fdHelpButton = 0x0010;
inline constexpr std::uint16_t fdNoLoadDir = 0x0100;

class TFileDialog;

// The name field: shows the name of the entry focused in the list while it has no focus itself.
class TFileInputLine : public TInputLine {
  public:
    TFileInputLine(const TRect& bounds, int maxLen);
    void HandleEvent(TEvent& event) override;
};

class TFileList : public TListViewer {
  public:
    TFileList(const TRect& bounds, TScrollBar* scrollBar);

    // Lists directory (with its trailing separator) for wildcard.
    void ReadDirectory(std::string_view directory, std::string_view wildcard);
    ShortString GetText(int item, int maxLen) override;
    bool TextIsUtf8() const override;
    void FocusItem(int item) override;
    void SelectItem(int item) override;
    // Letters typed while the list has the focus go to the first name they begin (ignoring
    // case); Backspace takes the last one back. Any other move starts the search afresh.
    void HandleEvent(TEvent& event) override;

    std::vector<TSearchRec> Entries;

  private:
    bool Search(std::string_view prefix);

    std::string Typed;
    bool Searching = false;
};

class TFileInfoPane : public TView {
  public:
    explicit TFileInfoPane(const TRect& bounds);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override;

    TSearchRec Entry;
    bool HasEntry = false;
};

class TFileDialog : public TDialog {
  public:
    TFileDialog(std::string_view wildcard, std::string_view title, std::string_view inputLabel,
                std::uint16_t options, std::uint8_t historyId);

    void HandleEvent(TEvent& event) override;
    bool Valid(TCommand command) override;
    std::size_t DataSize() override { return 1; }
    void GetData(TDataRecord& record) override;
    void SetData(const TDataRecord& record, std::size_t& index) override;

    // The name field made a full path; an empty name or extension comes from the wildcard.
    ShortString GetFileName() const;
    // The same, uncut: a path longer than a short string is refused by Valid.
    std::string FullFileName() const;
    // Lists the current directory for the wildcard.
    void ReadDirectory();

    TFileInputLine* FileName = nullptr;
    TFileList* FileList = nullptr;
    // The listed directory, with its trailing separator, and the wildcard in force.
    std::string Directory;
    std::string WildCard;

  protected:
    // Tells the user that the name is too long to be used.
    virtual void NameTooLong();

  private:
    bool CheckDirectory(std::string_view path);
    void ListDirectory(TCommand command);
};
