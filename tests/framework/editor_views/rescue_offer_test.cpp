// Rescues offered back, on the fake host's files with their times set by hand: opening a file
// whose rescue (beside it or in the home directory, any of its series: brief.txt.save,
// brief.txt.save.N, on DOS BRIEF.TX$, BRIEF$N.TX$) is newer asks once about the newest one, and
// each answer leaves the text and the disk as it says; untitled rescues are found in the current
// and the home directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "build_rules/build.h"
#include "editor_test_support.h"
#include "framework/editor/edit_window.h"
#include "framework/editor/file_editor.h"
#include "framework/editor/files/editor_texts.h"
#include "framework/editor/files/rescue_offer.h"
#include "framework/host/fake_host.h"

namespace {

// A path in the build's own form: "C:\\texte\\..." where the build writes DOS paths.
std::string P(std::string path) {
    if (IsLinux)
        return path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return "C:" + path;
}

// A rescue's path: the long form ("/texte/brief.txt.save.2") or on DOS the 8.3 form.
std::string R(const std::string& longForm, const std::string& dosForm) {
    return P(IsDos ? dosForm : longForm);
}

const char* const HomeVariable = IsLinux ? "HOME" : "USERPROFILE";

constexpr TFileIdentity At(std::int64_t seconds) {
    return {TFileIdentity::TState::Present, 4, seconds, 0, seconds, 0, 8, 77};
}

class RescueOfferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TView::SetCommands(TCommandSet());
        Root = std::make_unique<TTestRoot>(TRect(0, 0, 80, 25));
        Host.AddDirectory(P("/texte"));
        Host.AddDirectory(P("/home/ich"));
        Host.Env[HomeVariable] = P("/home/ich");
        EditorDialog = [this](int dialog, void* info) -> TCommand {
            if (dialog != edRescueFound) {
                ADD_FAILURE() << "unexpected dialog " << dialog;
                return cmCancel;
            }
            const TRescueFoundInfo& found = RequestOf<edRescueFound>(info);
            Offered.push_back(found.Rescue);
            EXPECT_EQ(found.FileName->view(), Path);
            return Answer;
        };
    }
    void TearDown() override { EditorDialog = DefaultEditorDialog; }

    // A file with its bytes and modification time.
    void File(const std::string& path, const std::string& bytes, std::int64_t time) {
        Host.WriteFile(path, bytes);
        Host.Identities[path] = At(time);
    }
    TFileEditor* Open() {
        TEditWindow* window =
            Root->Insert(std::make_unique<TEditWindow>(TRect(0, 0, 60, 20), Path, wnNoNumber));
        return static_cast<TFileEditor*>(window->Editor);
    }
    static std::string Text(const TFileEditor& editor) { return editor.Text().Text(); }

    TFakeHost Host{IsLinux ? TPathStyle::Unix : TPathStyle::Dos};
    TScopedHost Installed{Host};
    std::string Path = P("/texte/brief.txt");
    std::unique_ptr<TTestRoot> Root;
    std::vector<std::string> Offered;
    TCommand Answer = cmCancel;
};

TEST_F(RescueOfferTest, TheNewestNewerRescueIsOfferedOnce) {
    struct TCase {
        const char* Name;
        std::vector<std::pair<std::string, std::int64_t>> Rescues;  // with the file at 1000
        std::string Offered;                                        // "" when nothing is asked
    };
    const std::string B = R("/texte/brief.txt.save", "/texte/brief.tx$");
    const TCase cases[] = {
        {"beside it", {{B, 2000}}, B},
        {"older than the file", {{B, 500}}, ""},
        {"the newest of the series",
         {{B, 2000},
          {R("/texte/brief.txt.save.2", "/texte/brief$2.tx$"), 3000},
          {R("/texte/brief.txt.save.1", "/texte/brief$1.tx$"), 1500}},
         R("/texte/brief.txt.save.2", "/texte/brief$2.tx$")},
        {"in the home directory",
         {{R("/home/ich/brief.txt.save.1", "/home/ich/brief$1.tx$"), 2000}},
         R("/home/ich/brief.txt.save.1", "/home/ich/brief$1.tx$")},
        {"names outside the series",
         {{R("/texte/brief.txt.saved", "/texte/brief.txs"), 2000},
          {R("/texte/brief.txt.save.x", "/texte/brief$x.tx$"), 2000},
          {R("/texte/brief.txt.save.", "/texte/brief$.tx$"), 2000},
          {R("/texte/xbrief.txt.save", "/texte/xbrief.tx$"), 2000},
          {P("/texte/brief.bak"), 2000}},
         ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        File(Path, "alt\n", 1000);
        for (const auto& [name, time] : c.Rescues)
            File(name, "gerettet\n", time);
        Offered.clear();
        TFileEditor* editor = Open();
        EXPECT_EQ(Offered, c.Offered.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{c.Offered});
        EXPECT_EQ(Text(*editor), "alt\n");
        Root->Destroy(editor->Owner);
        for (const auto& [name, time] : c.Rescues)
            Host.RemoveFile(name);
    }
}

TEST_F(RescueOfferTest, EachAnswerDoesWhatItSays) {
    const std::string rescue = R("/texte/brief.txt.save", "/texte/brief.tx$");
    struct TCase {
        TCommand Answer;
        std::string Text;
        bool Modified;
        bool RescueKept;
    };
    const TCase cases[] = {
        {cmYes, "gerettet\n", true, true},
        {cmCancel, "alt\n", false, true},
        {cmNo, "alt\n", false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Answer);
        File(Path, "alt\n", 1000);
        File(rescue, "gerettet\n", 2000);
        Answer = c.Answer;
        TFileEditor* editor = Open();
        EXPECT_EQ(Text(*editor), c.Text);
        EXPECT_EQ(editor->Modified, c.Modified);
        EXPECT_EQ(Host.FileBytes(rescue).has_value(), c.RescueKept);
        EXPECT_EQ(Host.FileBytes(Path), "alt\n") << "the file stays as it was";
        Root->Destroy(editor->Owner);
    }
}

// The loaded rescue differs from the file: typing and taking it back leaves it modified.
TEST_F(RescueOfferTest, ALoadedRescueStaysModifiedThroughUndo) {
    File(Path, "alt\n", 1000);
    File(R("/texte/brief.txt.save", "/texte/brief.tx$"), "gerettet\n", 2000);
    Answer = cmYes;
    TFileEditor* editor = Open();
    TypeText(*editor, "x");
    editor->Undo();
    EXPECT_EQ(Text(*editor), "gerettet\n");
    EXPECT_TRUE(editor->Modified);
}

// A file that is gone has only its rescue: it is offered.
TEST_F(RescueOfferTest, TheRescueOfAMissingFileIsOffered) {
    const std::string rescue = R("/texte/brief.txt.save", "/texte/brief.tx$");
    File(rescue, "gerettet\n", 2000);
    Answer = cmYes;
    TFileEditor* editor = Open();
    EXPECT_EQ(Offered, std::vector<std::string>{rescue});
    EXPECT_EQ(Text(*editor), "gerettet\n");
    EXPECT_TRUE(editor->Modified);
}

TEST(UntitledRescues, AreFoundInTheCurrentAndTheHomeDirectory) {
    TFakeHost host{IsLinux ? TPathStyle::Unix : TPathStyle::Dos};
    TScopedHost installed{host};
    EditorTexts.UntitledFilePrefix = IsDos ? "UNBEN" : "KE-unbenannt-";
    host.AddDirectory(P("/arbeit"));
    host.AddDirectory(P("/home/ich"));
    host.Env[HomeVariable] = P("/home/ich");
    host.CurrentDir = P("/arbeit");
    const std::string first = R("/arbeit/KE-unbenannt-1.save", "/arbeit/UNBEN1.$");
    const std::string second = R("/arbeit/KE-unbenannt-2.save.3", "/arbeit/UNBEN2$3.$");
    const std::string home = R("/home/ich/KE-unbenannt-4.save", "/home/ich/UNBEN4.$");
    for (const std::string& name :
         {first, second, home, R("/arbeit/KE-unbenannt-.save", "/arbeit/UNBEN.$"),
          R("/arbeit/KE-unbenannt-1.txt", "/arbeit/UNBEN1.TXT"),
          R("/arbeit/KE-unbenannt-1.save.a", "/arbeit/UNBEN1$A.$"),
          R("/arbeit/brief.save", "/arbeit/BRIEF.$")})
        host.WriteFile(name, "x");
    std::vector<std::string> found = UntitledRescues();
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{first, second, home}));
    // The home directory as the current one is looked at once.
    host.CurrentDir = P("/home/ich");
    EXPECT_EQ(UntitledRescues(), std::vector<std::string>{home});
    EditorTexts = {};
}

}  // namespace
