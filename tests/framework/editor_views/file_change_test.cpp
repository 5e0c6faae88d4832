// A file changed on disk behind the editor, at the rules level, on a fake host: the identity
// the editor sees is set by hand (so that a put-back modification time, a replaced inode or a
// directory that cannot be looked into are exact), and so are the bytes. Saving asks
// before overwriting, and each answer leaves the disk and the text as it says; coming back to
// the screen tells of a change once, offering to load an unmodified text again.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "editor_test_support.h"
#include "framework/editor/edit_window.h"
#include "framework/editor/file_change.h"
#include "framework/editor/file_editor.h"
#include "framework/host/fake_host.h"

namespace {

struct Asked {
    int Dialog;
    TFileChange Change;
    friend bool operator==(const Asked&, const Asked&) = default;
};

class FileChangeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TView::SetCommands(TCommandSet());
        Root = std::make_unique<TTestRoot>(TRect(0, 0, 80, 25));
        Host.WriteFile(Path, "alt\n");
        Host.Identities[Path] = Loaded;
        EditorDialog = [this](int dialog, void* info) -> TCommand {
            if (dialog < edFileChangedOnSave || dialog > edFileChangedModified) {
                ADD_FAILURE() << "unexpected dialog " << dialog;
                return cmCancel;
            }
            // The three codes share their record.
            Questions.push_back({dialog, RequestOf<edFileChangedOnSave>(info).Change});
            return Answer;
        };
        Window = Root->Insert(std::make_unique<TEditWindow>(TRect(0, 0, 60, 20), Path, wnNoNumber));
        Editor = static_cast<TFileEditor*>(Window->Editor);
    }

    void Focused() {
        TEvent back = TEvent::Broadcast(cmScreenFocused);
        Root->HandleEvent(back);
    }

    static constexpr TFileIdentity Loaded{
        TFileIdentity::TState::Present, 4, 1000, 5, 1000, 5, 8, 77};
    TFakeHost Host;
    TScopedHost Installed{Host};
    std::string Path = "/texte/brief.txt";
    std::unique_ptr<TTestRoot> Root;
    TEditWindow* Window = nullptr;
    TFileEditor* Editor = nullptr;
    TCommand Answer = cmCancel;
    std::vector<Asked> Questions;
};

struct ChangeCase {
    const char* Name;
    TFileIdentity Now;  // what the fake reports once the file changed
    const char* Bytes;  // what is on disk then (nullptr: the file is gone)
    TFileChange Change;
};

TFileIdentity With(void (*change)(TFileIdentity&)) {
    TFileIdentity id{TFileIdentity::TState::Present, 4, 1000, 5, 1000, 5, 8, 77};
    change(id);
    return id;
}

const ChangeCase Cases[] = {
    // Same size, and the modification time put back: only the status-change time moved.
    {"same size, time put back", With([](TFileIdentity& id) { id.ChangedNanoseconds += 1; }),
     "ALT\n", TFileChange::Changed},
    {"other size", With([](TFileIdentity& id) {
         id.Size = 9;
         id.ModifiedNanoseconds += 1;
         id.ChangedNanoseconds += 1;
     }),
     "viel mehr", TFileChange::Changed},
    {"replaced by rename", With([](TFileIdentity& id) { id.Inode = 78; }), "neu\n",
     TFileChange::Changed},
    {"deleted", TFileIdentity{}, nullptr, TFileChange::Deleted},
    // Another KE saves by writing a new file and renaming it over the name.
    {"a second KE saved first", With([](TFileIdentity& id) {
         id.Inode = 91;
         id.Size = 6;
         id.ModifiedSeconds += 2;
         id.ChangedSeconds += 2;
     }),
     "zweit\n", TFileChange::Changed},
    {"directory became unreadable", TFileIdentity{TFileIdentity::TState::Unknown}, "alt\n",
     TFileChange::Unknown},
};

class SaveOverChange : public FileChangeTest,
                       public ::testing::WithParamInterface<std::tuple<ChangeCase, TCommand>> {};

TEST_P(SaveOverChange, SavingAsksAndEachAnswerDoesWhatItSays) {
    const auto& [c, answer] = GetParam();
    TypeText(*Editor, "mein ");
    if (c.Bytes != nullptr)
        Host.WriteFile(Path, c.Bytes);
    else
        Host.Remove(Path);
    Host.Identities[Path] = c.Now;
    Answer = answer;
    SendCommand(*Window, cmSave);
    EXPECT_EQ(Questions, (std::vector<Asked>{{edFileChangedOnSave, c.Change}}));
    if (answer == cmYes) {
        EXPECT_EQ(Host.FileBytes(Path), "mein alt\n");
        EXPECT_FALSE(Editor->Modified);
    } else {
        EXPECT_EQ(Host.FileBytes(Path).has_value(), c.Bytes != nullptr);
        if (c.Bytes != nullptr) {
            EXPECT_EQ(Host.FileBytes(Path), c.Bytes);
        }
        EXPECT_EQ(Editor->Text().Text(), "mein alt\n");
        EXPECT_TRUE(Editor->Modified);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveOverChange,
                         ::testing::Combine(::testing::ValuesIn(Cases),
                                            ::testing::Values(cmYes, cmCancel)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).Name;
                             name += std::get<1>(info.param) == cmYes ? "_yes" : "_cancel";
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

TEST_F(FileChangeTest, AnUnchangedFileIsSavedWithoutAQuestion) {
    TypeText(*Editor, "a");
    SendCommand(*Window, cmSave);
    EXPECT_TRUE(Questions.empty());
    Focused();
    EXPECT_TRUE(Questions.empty()) << "the editor's own save is no change";
    TypeText(*Editor, "b");
    SendCommand(*Window, cmSave);
    EXPECT_TRUE(Questions.empty());
    EXPECT_EQ(Host.FileBytes(Path), "abalt\n");
}

TEST_F(FileChangeTest, BackOnScreenAnUnmodifiedTextIsOfferedForLoadingOnce) {
    Host.WriteFile(Path, "von draussen\n");
    Host.Identities[Path] = Cases[1].Now;
    Answer = cmNo;
    Focused();
    EXPECT_EQ(Questions, (std::vector<Asked>{{edFileChangedUnmodified, TFileChange::Changed}}));
    EXPECT_EQ(Editor->Text().Text(), "alt\n");
    Focused();
    EXPECT_EQ(Questions.size(), 1u) << "the same change is told once";
    // Another change is told again; this time the text is loaded.
    Host.Identities[Path] = Cases[2].Now;
    Answer = cmYes;
    Focused();
    EXPECT_EQ(Questions.size(), 2u);
    EXPECT_EQ(Editor->Text().Text(), "von draussen\n");
    EXPECT_FALSE(Editor->Modified);
    // The loaded state is the new base: saving asks nothing.
    TypeText(*Editor, "x");
    SendCommand(*Window, cmSave);
    EXPECT_EQ(Questions.size(), 2u);
    EXPECT_EQ(Host.FileBytes(Path), "xvon draussen\n");
}

TEST_F(FileChangeTest, BackOnScreenAModifiedTextIsWarnedAndKept) {
    TypeText(*Editor, "mein ");
    Host.Identities[Path] = Cases[0].Now;
    Answer = cmOK;
    Focused();
    EXPECT_EQ(Questions, (std::vector<Asked>{{edFileChangedModified, TFileChange::Changed}}));
    EXPECT_EQ(Editor->Text().Text(), "mein alt\n");
    EXPECT_TRUE(Editor->Modified);
    // Saving still asks: being told is not agreeing to overwrite.
    Answer = cmCancel;
    SendCommand(*Window, cmSave);
    EXPECT_EQ(Questions.back(), (Asked{edFileChangedOnSave, TFileChange::Changed}));
}

TEST_F(FileChangeTest, BackOnScreenADeletedFileIsToldAndAnUnknownOneIsNot) {
    Host.Identities[Path] = Cases[5].Now;
    Focused();
    EXPECT_TRUE(Questions.empty()) << "a file that cannot be looked at says nothing new";
    Host.Identities.erase(Path);
    Answer = cmOK;
    Focused();
    EXPECT_EQ(Questions, (std::vector<Asked>{{edFileChangedModified, TFileChange::Deleted}}));
    EXPECT_EQ(Editor->Text().Text(), "alt\n") << "the text is all that is left of the file";
}

TEST(CompareIdentity, NewFilesAndFilesThatCouldNotBeLookedAt) {
    const TFileIdentity missing;
    const TFileIdentity unknown{TFileIdentity::TState::Unknown};
    const TFileIdentity present{TFileIdentity::TState::Present, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(CompareIdentity(missing, missing), TFileChange::None);
    EXPECT_EQ(CompareIdentity(missing, present), TFileChange::Changed) << "made meanwhile";
    EXPECT_EQ(CompareIdentity(present, present), TFileChange::None);
    EXPECT_EQ(CompareIdentity(present, missing), TFileChange::Deleted);
    EXPECT_EQ(CompareIdentity(present, unknown), TFileChange::Unknown);
    EXPECT_EQ(CompareIdentity(unknown, present), TFileChange::None) << "nothing to compare with";
}

}  // namespace
