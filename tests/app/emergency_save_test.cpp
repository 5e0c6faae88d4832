// The program ending at once (the terminal gone, SIGTERM): every modified text, and only those,
// is written aside; the clipboard is no document and is left out. Through the real TEditorApp
// on the headless driver, in a fresh directory that is also the current one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "framework/editor/edit_window.h"
#include "framework/editor/file_editor.h"
#include "tests/app/app_fixture.h"

namespace fs = std::filesystem;

namespace {

class EmergencySaveApp : public ::testing::Test {
  protected:
    void SetUp() override {
        Dir = fs::temp_directory_path() / ("ke-rescue-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        Saved = fs::current_path();
        fs::current_path(Dir);
    }
    void TearDown() override {
        fs::current_path(Saved);
        fs::remove_all(Dir);
    }
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Dir))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Dir / name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    fs::path Dir;
    fs::path Saved;
};

TEST_F(EmergencySaveApp, ModifiedTextsOnlyAndNeverTheClipboard) {
    std::ofstream(Dir / "a.txt") << "alt\n";
    std::ofstream(Dir / "b.txt") << "bleibt\n";
    AppFixture app;
    TEditWindow* a = app.App->OpenEditorWindow((Dir / "a.txt").string(), true);
    TEditWindow* b = app.App->OpenEditorWindow((Dir / "b.txt").string(), true);
    TEditWindow* first = app.App->OpenEditorWindow("", true);
    TEditWindow* unchanged = app.App->OpenEditorWindow("", true);
    TEditWindow* second = app.App->OpenEditorWindow("", true);
    ASSERT_TRUE(a && b && first && unchanged && second && ClipboardWindow);
    a->Editor->InsertText("neu ", false);
    first->Editor->InsertText("erster Text", false);
    second->Editor->InsertText("zweiter Text", false);
    ClipboardWindow->Editor->InsertText("Ablage", false);

    const TRescueReport report = app.App->EmergencySave();

    EXPECT_EQ(Entries(), (std::set<std::string>{"a.txt", "a.txt.save", "b.txt",
                                                "KE-unbenannt-1.save", "KE-unbenannt-2.save"}));
    EXPECT_EQ(Read("a.txt.save"), "neu alt\n");
    EXPECT_EQ(Read("a.txt"), "alt\n");
    // Untitled texts are numbered from the front window back.
    EXPECT_EQ(Read("KE-unbenannt-1.save"), "zweiter Text");
    EXPECT_EQ(Read("KE-unbenannt-2.save"), "erster Text");
    // What the user is told once the screen is given back.
    EXPECT_EQ(
        report.Lines,
        (std::vector<std::string>{
            "ke: Unbenannter Text gesichert in " + (Dir / "KE-unbenannt-1.save").string(),
            "ke: Unbenannter Text gesichert in " + (Dir / "KE-unbenannt-2.save").string(),
            "ke: " + (Dir / "a.txt").string() + " gesichert in " + (Dir / "a.txt.save").string()}));
}

// The whole way: the driver's end request makes the running program write the texts aside and
// end with the shell's code for a hang-up.
TEST_F(EmergencySaveApp, HangUpEndsTheRunningProgramWithCode129) {
    std::ofstream(Dir / "a.txt") << "alt\n";
    auto run = [&] {
        AppFixture app;
        app.App->OpenEditorWindow((Dir / "a.txt").string(), true);
        app.Driver->PushText("x");
        app.Driver->OnIdle = [](THeadlessDriver& d) { d.End = TEndRequest::HangUp; };
        app.App->Run();
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(129), "");
    EXPECT_EQ(Read("a.txt.save"), "xalt\n");
    EXPECT_EQ(Read("a.txt"), "alt\n");
}

}  // namespace
