// The program ending at once (the terminal gone, SIGTERM): every modified text, and only those,
// is written aside; the clipboard is no document and is left out. Through the real TEditorApp
// on the headless driver, on the fake host's files in a directory that is also the current one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/editor/edit_window.h"
#include "framework/editor/file_editor.h"
#include "tests/app/app_fixture.h"

namespace {

class EmergencySaveApp : public ::testing::Test {
  protected:
    // The files of the directory, with their bytes.
    static std::vector<std::pair<std::string, std::string>> FilesOf(const TFakeHost& host) {
        std::vector<std::pair<std::string, std::string>> files;
        for (const TSearchRec& rec : host.FindEntries("/texte/*", faAnyFile))
            files.emplace_back(rec.Name, host.FileBytes("/texte/" + rec.Name).value_or(""));
        return files;
    }
    static void Prepare(TFakeHost& host) {
        host.AddDirectory("/texte");
        host.CurrentDir = "/texte";
        host.WriteFile("/texte/a.txt", "alt\n");
    }
};

using Files = std::vector<std::pair<std::string, std::string>>;

TEST_F(EmergencySaveApp, ModifiedTextsOnlyAndNeverTheClipboard) {
    AppFixture app;
    Prepare(app.Host);
    app.Host.WriteFile("/texte/b.txt", "bleibt\n");
    TEditWindow* a = app.App->OpenEditorWindow("/texte/a.txt", true);
    TEditWindow* b = app.App->OpenEditorWindow("/texte/b.txt", true);
    TEditWindow* first = app.App->OpenEditorWindow("", true);
    TEditWindow* unchanged = app.App->OpenEditorWindow("", true);
    TEditWindow* second = app.App->OpenEditorWindow("", true);
    ASSERT_TRUE(a && b && first && unchanged && second && ClipboardWindow);
    a->Editor->InsertText("neu ", false);
    first->Editor->InsertText("erster Text", false);
    second->Editor->InsertText("zweiter Text", false);
    ClipboardWindow->Editor->InsertText("Ablage", false);

    const TRescueReport report = app.App->EmergencySave();

    // Untitled texts are numbered from the front window back.
    EXPECT_EQ(FilesOf(app.Host), (Files{{"a.txt", "alt\n"},
                                        {"b.txt", "bleibt\n"},
                                        {"KE-unbenannt-1.save", "zweiter Text"},
                                        {"KE-unbenannt-2.save", "erster Text"},
                                        {"a.txt.save", "neu alt\n"}}));
    // What the user is told once the screen is given back.
    EXPECT_EQ(report.Lines, (std::vector<std::string>{
                                "ke: Unbenannter Text gerettet in /texte/KE-unbenannt-1.save",
                                "ke: Unbenannter Text gerettet in /texte/KE-unbenannt-2.save",
                                "ke: /texte/a.txt gerettet in /texte/a.txt.save"}));
}

// The host of the program that ends in a death test, whose files end with it.
TFakeHost* Ending = nullptr;

// The whole way: the driver's end request makes the running program write the texts aside and
// end with the shell's code for a hang-up. The files go with the ended process, so it shows
// them on its way out.
TEST_F(EmergencySaveApp, HangUpEndsTheRunningProgramWithCode129) {
    auto run = [&] {
        AppFixture app;
        Prepare(app.Host);
        Ending = &app.Host;
        std::atexit([] {
            for (const auto& [name, bytes] : FilesOf(*Ending))
                std::fprintf(stderr, "[%s: %s]", name.c_str(), bytes.c_str());
        });
        app.App->OpenEditorWindow("/texte/a.txt", true);
        app.Driver->PushText("x");
        app.Driver->OnIdle = [](THeadlessDriver& d) { d.End = TEndRequest::HangUp; };
        app.App->Run();
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(129),
                "ke: /texte/a.txt gerettet in /texte/a.txt.save\n"
                "\\[a.txt: alt\n\\]\\[a.txt.save: xalt\n\\]$");
}

}  // namespace
