// Typed opening through the file dialog: the mask lists the matching files (case ignored), a
// typed name opens that file, Cancel opens nothing; a new untitled editor each time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/app_commands.h"
#include "build_rules/build.h"
#include "framework/editor/edit_window.h"
#include "framework/editor/file_editor.h"
#include "framework/host/linux_host.h"
#include "framework/windows/desktop.h"
#include "tests/app/app_fixture.h"

namespace fs = std::filesystem;

namespace {

// Drives the editor application headlessly against a real scratch directory, to check what the
// opening commands list and which windows they leave behind. SetUp fills the directory, makes it
// the current one, installs the Linux host and only then builds the application on a headless
// driver. A test passes a command and scripted keys to Run, which returns the dialog's screen as
// text, and then asks OpenFiles for the names in the visible edit windows. TearDown undoes these
// steps, application first.
class FileOpening : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!IsLinux)
            GTEST_SKIP() << "lists a real directory through the Linux host";
        Dir = fs::temp_directory_path() / ("ke-open-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        for (const char* name : {"x.bat", "Y.BAT", "q.cpp", "h.hpp", "n.txt", "s.cir"}) {
            std::ofstream(Dir / name) << name << "\n";
        }
        Saved = fs::current_path();
        fs::current_path(Dir);
        Previous = SetCurrentHost(&Host);
        auto driver = std::make_unique<THeadlessDriver>(80, 25);
        Driver = driver.get();
        App = std::make_unique<TEditorApp>(std::move(driver));
    }
    void TearDown() override {
        // gtest runs TearDown even after a skip in SetUp; a null App means that nothing was set
        // up, so there is nothing to restore.
        if (!App)
            return;
        // The application goes while its host is still installed, and the current directory is
        // left before it is deleted.
        App.reset();
        SetCurrentHost(Previous);
        fs::current_path(Saved);
        fs::remove_all(Dir);
    }

    // Runs the command; when the dialog waits, keeps its screen and types `answer`.
    std::string Run(TCommand command, const std::vector<TEvent>& answer) {
        // HandleEvent does not return while a dialog is waiting, so the answer has to come from
        // the idle callback. It acts on the second idle poll alone, so the keys are pushed just
        // once. A command that finishes earlier gives an empty string.
        int dryPolls = 0;
        std::string screen;
        Driver->OnIdle = [&](THeadlessDriver& d) {
            if (++dryPolls != 2)
                return;
            App->Repaint();
            for (int y = 0; y < d.Size().Y; ++y)
                screen += cp437::ToUtf8(d.Row(y)) + "\n";
            for (const TEvent& e : answer)
                d.Push(e);
        };
        TEvent e = TEvent::Command(command);
        App->HandleEvent(e);
        // The callback holds references to locals of this call, so it must not outlive it.
        Driver->OnIdle = nullptr;
        return screen;
    }

    std::vector<std::string> OpenFiles() const {
        std::vector<std::string> names;
        for (TView* v : Desktop->Subviews()) {
            auto* w = dynamic_cast<TEditWindow*>(v);
            if (w != nullptr && w->GetState(sfVisible))
                names.push_back(w->Editor->FileName.str());
        }
        return names;
    }

    fs::path Dir, Saved;
    TLinuxHost Host;
    THost* Previous = nullptr;
    THeadlessDriver* Driver = nullptr;
    std::unique_ptr<TEditorApp> App;
};

std::vector<TEvent> Typed(std::string_view text) {
    std::vector<TEvent> keys;
    for (char c : text)
        keys.push_back(TEvent::Key(static_cast<TKeyCode>(c)));
    keys.push_back(TEvent::Key(kbEnter));
    return keys;
}

}  // namespace

TEST_F(FileOpening, MasksListTheirFilesWhateverTheCase) {
    std::string batch = Run(cmOpenBatchFile, {TEvent::Key(kbEsc)});
    // Run has converted the rows from code page 437 to UTF-8, so the umlaut can be searched for as
    // written here.
    EXPECT_NE(batch.find("Datei öffnen"), std::string::npos) << batch;
    EXPECT_NE(batch.find("x.bat"), std::string::npos) << batch;
    EXPECT_NE(batch.find("Y.BAT"), std::string::npos) << batch;
    EXPECT_EQ(batch.find("n.txt"), std::string::npos) << batch;

    std::string sources = Run(cmOpenCppSource, {TEvent::Key(kbEsc)});
    EXPECT_NE(sources.find("q.cpp"), std::string::npos) << sources;
    EXPECT_NE(sources.find("h.hpp"), std::string::npos) << sources;
    EXPECT_EQ(sources.find("x.bat"), std::string::npos) << sources;
    EXPECT_TRUE(OpenFiles().empty()) << "Esc opens nothing";
}

TEST_F(FileOpening, ATypedNameOpensThatFile) {
    Run(cmOpenFile, Typed("n.txt"));
    // The name was typed without a directory; the editor holds it completed with the current one.
    EXPECT_EQ(OpenFiles(), std::vector<std::string>{(Dir / "n.txt").string()});
}

TEST_F(FileOpening, NewFileOpensAnotherUntitledEditorEachTime) {
    Run(cmNewFile, {});
    Run(cmNewFile, {});
    EXPECT_EQ(OpenFiles(), (std::vector<std::string>{"", ""}));
}

TEST_F(FileOpening, TheSameShortcutTwiceGivesTwoWindows) {
    // SetUp creates no such file, so both windows carry the path of a file that does not exist
    // yet.
    Run(cmEditFileIdDiz, {});
    Run(cmEditFileIdDiz, {});
    EXPECT_EQ(OpenFiles(), (std::vector<std::string>{(Dir / "File_Id.Diz").string(),
                                                     (Dir / "File_Id.Diz").string()}));
}
