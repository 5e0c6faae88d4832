// TFileEditor: a TEditor bound to a file. It loads the file at construction, saves it (with a
// ".BAK" of the previous contents) on cmSave and cmSaveAs, and asks before a modified text is
// closed. Every question and error goes through EditorDialog; a save never leaves the file
// worse than it was (see file_io.h). It remembers the file's identity as loaded
// or saved: a save over a file changed behind its back asks first, and when the screen comes
// back (cmScreenFocused) a changed file is offered for loading again, or reported when the text
// has changes of its own.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "framework/core/short_string.h"
#include "framework/editor/editor.h"
#include "framework/editor/files/crash_rescue.h"
#include "framework/host/file_system.h"

// When a file editor reads its file: as it is made, or when told to (LoadText), once it has its
// place on the screen.
enum class TLoading { AtOnce, Later };

struct TLoadResult;

class TFileEditor : public TEditor, private TCrashText {
  public:
    // An empty name gives an untitled editor. A missing file gives an empty text that saving
    // creates; a file that cannot be read or held makes the editor invalid.
    TFileEditor(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                TIndicator* indicator, std::string_view fileName,
                TLoading loading = TLoading::AtOnce);
    ~TFileEditor() override;
    TFileEditor(const TFileEditor&) = delete;
    TFileEditor& operator=(const TFileEditor&) = delete;

    void HandleEvent(TEvent& event) override;
    // cmValid: whether the file was loaded. Any other command on a modified text (other than in
    // the clipboard) asks edSaveModify or edSaveUntitled: Yes saves, No discards, else refuses.
    bool Valid(TCommand command) override;
    void UpdateCommands() override;

    // Saves under FileName, or asks for a name first when untitled. False when not saved.
    bool Save();
    // Asks for a name (edSaveAs), then saves under it; another file that exists is only
    // replaced when the user says so (edReplaceFile).
    bool SaveAs();
    // Writes the text to FileName; a failure is reported and leaves the text modified. A file
    // changed on disk since it was loaded or saved is only overwritten when the user says so;
    // what a failed save did to the file is no change from outside.
    bool SaveFile();
    // Tells the user when the file changed on disk (once per change); an unmodified text is
    // offered to be loaded again.
    void CheckDisk();

    // Reads the file (an editor made with TLoading::Later). A big file's first screen is in the
    // editor before the rest is read; firstScreen is then called to show it.
    void LoadText(const std::function<void()>& firstScreen = {});

    // The full path of the file; empty while untitled.
    ShortString FileName;

    // The syntax colours for a file by its name and first line; set by the program.
    static std::function<std::shared_ptr<TSyntaxHighlighter>(std::string_view name,
                                                             std::string_view firstLine)>
        SyntaxFor;
    // Told of every file editor as it goes, with its text and cursor still there (the program
    // keeps where the cursor was); set by the program.
    static std::function<void(const TFileEditor&)> Closing;

  protected:
    void DisableEditCommands() override;

  private:
    // After the buffer was filled from a file: its encoding, line ends, history and language.
    void TakeLoaded(const TLoadResult& result);
    // Takes the loaded bytes as UTF-8 or code page 437; validUtf8: every byte is UTF-8.
    void ReadAs(bool validUtf8);
    // Loads the file again in place of an unmodified text; the old text stays when it fails.
    void Reload();
    // The language by the file's name and first line.
    void ChooseSyntax();
    // A rescue newer than the file just loaded: asked whether to load it, keep both or delete
    // the rescue.
    void OfferRescue();
    // The rescue's text in place of the file's, modified.
    void LoadRescue(const std::string& rescue);

    bool CrashUnsaved() const noexcept override;
    std::string_view CrashFileName() const noexcept override;
    std::pair<std::string_view, std::string_view> CrashPieces() const noexcept override;

    TFileIdentity DiskIdentity;  // as loaded or last saved
    TFileIdentity ToldIdentity;  // the last change the user was told of
    // The file on disk is what a failed save of this editor left: no backup is made of it.
    bool DamagedOnDisk = false;
    bool Rescued = false;  // kept by the emergency save: a crash after it writes no more
};

// The full path of a file name as given (relative to the current directory); empty stays empty.
ShortString FullFileName(std::string_view name);
