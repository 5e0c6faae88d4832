// The file and change-directory dialogs on a real temporary directory, through the native host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "framework/dialogs/chdir_dialog.h"
#include "framework/dialogs/file_dialog.h"
#include "tests/framework/dialogs/dialog_test_root.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory holding x.bat (3 bytes), Z.BAT, y.txt, the hidden .rc and the directories
// sub and alpha, made the current directory for the test.
class DirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Saved = fs::current_path();
        // Short, so that the info pane shows the whole path.
        Dir = fs::temp_directory_path() / ("ke-dlg-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir / "sub");
        fs::create_directories(Dir / "alpha");
        std::ofstream(Dir / "x.bat") << "rem";
        std::ofstream(Dir / "Z.BAT") << "";
        std::ofstream(Dir / "y.txt") << "text";
        std::ofstream(Dir / ".rc") << "";
        fs::current_path(Dir);
    }
    void TearDown() override {
        fs::current_path(Saved);
        fs::remove_all(Dir);
    }
    std::string Path(const std::string& name) const { return (Dir / name).string(); }

    static std::vector<std::string> Names(const TFileList& list) {
        std::vector<std::string> names;
        for (const TSearchRec& rec : list.Entries)
            names.push_back(rec.Name);
        return names;
    }

    static std::unique_ptr<TFileDialog> OpenDialog(std::string_view mask) {
        auto dialog =
            std::make_unique<TFileDialog>("*.*", "Datei oeffnen", "~N~ame", fdOpenButton, 100);
        std::size_t index = 0;
        dialog->SetData(TDataRecord{ShortString(mask)}, index);
        return dialog;
    }

    fs::path Saved;
    fs::path Dir;
};

TEST_F(DirectoryTest, MaskListsMatchingFilesIgnoringCaseThenDirectories) {
    TDialogTestRoot root;
    auto dialog = OpenDialog("*.BAT");
    EXPECT_EQ(Names(*dialog->FileList),
              (std::vector<std::string>{"x.bat", "Z.BAT", "alpha", "sub", ".."}));
    EXPECT_EQ(dialog->FileName->Data, "*.BAT");
    root.PushKey(kbEsc);
    EXPECT_EQ(ExecDialog(dialog.get()), cmCancel);
    // Centred 49x19 dialog at (15,3): list from (18,9), two columns of 16; info pane at row 19.
    EXPECT_EQ(root.Text(18, 9, 32), " x.bat         │                ");
    EXPECT_EQ(root.Text(18, 11, 16), " alpha/        │");
    EXPECT_EQ(root.Text(18, 12, 16), " sub/          │");
    EXPECT_EQ(root.Text(18, 13, 16), " ../           │");
    std::string pane = root.Row(19);
    EXPECT_NE(pane.find(Path("*.BAT")), std::string::npos) << pane;
    std::string info = root.Row(20);
    EXPECT_NE(info.find(" x.bat "), std::string::npos) << info;
    EXPECT_NE(info.find("         3  "), std::string::npos) << "the size: " << info;

    // Hidden files only for a mask that names their dot.
    auto hidden = OpenDialog(".*");
    EXPECT_EQ(Names(*hidden->FileList), (std::vector<std::string>{".rc", "alpha", "sub", ".."}));
}

TEST_F(DirectoryTest, TypedNameEndsWithItsFullName) {
    TDialogTestRoot root;
    auto dialog = OpenDialog("*.BAT");
    root.PushText("y.txt");
    root.PushKey(kbEnter);
    EXPECT_EQ(ExecDialog(dialog.get()), cmFileOpen);
    TDataRecord out;
    dialog->GetData(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<ShortString>(out[0]).str(), Path("y.txt"));
}

TEST_F(DirectoryTest, TypedMaskAndDirectoryListInsteadOfEnding) {
    TDialogTestRoot root;
    auto dialog = OpenDialog("*.*");
    root.PushText("*.?XT");
    root.PushKey(kbEnter);
    root.PushKey(kbTab);  // back from the list to the buttons; the name field is next after
    root.PushKey(kbEsc);
    EXPECT_EQ(ExecDialog(dialog.get()), cmCancel);
    EXPECT_EQ(Names(*dialog->FileList), (std::vector<std::string>{"y.txt", "alpha", "sub", ".."}));

    auto other = OpenDialog("*.*");
    root.PushText("sub");
    root.PushKey(kbEnter);
    root.PushKey(kbEsc);
    EXPECT_EQ(ExecDialog(other.get()), cmCancel);
    EXPECT_EQ(other->Directory, Path("sub/"));
    EXPECT_EQ(Names(*other->FileList), (std::vector<std::string>{".."}));
}

TEST_F(DirectoryTest, FileChosenInTheListEndsTheDialog) {
    TDialogTestRoot root;
    auto dialog = OpenDialog("*.BAT");
    root.PushKey(kbTab);   // into the list: x.bat focused
    root.PushKey(kbDown);  // Z.BAT, shown in the name field
    root.PushKey(kbEnter);
    EXPECT_EQ(ExecDialog(dialog.get()), cmFileOpen);
    TDataRecord out;
    dialog->GetData(out);
    EXPECT_EQ(std::get<ShortString>(out.at(0)).str(), Path("Z.BAT"));

    // A double click on a directory enters it.
    auto other = OpenDialog("*.BAT");
    root.PushClick({19, 12}, true);  // "sub/"
    root.PushKey(kbEsc);
    EXPECT_EQ(ExecDialog(other.get()), cmCancel);
    EXPECT_EQ(other->Directory, Path("sub/"));
}

TEST_F(DirectoryTest, TypingInTheListFindsNames) {
    TDialogTestRoot root;
    auto dialog = OpenDialog("*.BAT");
    root.PushKey(kbTab);
    root.PushText("z");  // Z.BAT, whatever the case
    root.PushText("q");  // leads nowhere: ignored
    root.PushKey(kbBack);
    root.PushText("su");
    root.PushKey(kbEsc);
    EXPECT_EQ(ExecDialog(dialog.get()), cmCancel);
    EXPECT_EQ(dialog->FileList->Focused, 3);
    EXPECT_EQ(dialog->FileName->Data, "sub/*.BAT") << "the name field follows the list";
}

TEST_F(DirectoryTest, NameInAMissingDirectoryIsRefused) {
    TDialogTestRoot root;
    auto dialog = OpenDialog("*.*");
    root.PushText("fehlt/a.txt");
    root.PushKey(kbEnter);
    root.PushKey(kbEsc);  // closes the message box
    root.PushKey(kbEsc);  // cancels the dialog
    EXPECT_EQ(ExecDialog(dialog.get()), cmCancel);
    bool shown = false;
    for (std::size_t i = 0; i < root.Shots.size(); ++i) {
        for (int y = 0; y < 25; ++y)
            shown = shown || root.ShotRow(i, y).find("Invalid file name.") != std::string::npos;
    }
    EXPECT_TRUE(shown);
}

// A typed name that makes a full path longer than a name may be is refused, not cut: the cut
// name would be another file.
TEST_F(DirectoryTest, NameTooLongForAFullPathIsRefused) {
    TDialogTestRoot root;
    auto dialog = OpenDialog("*.*");
    const std::string typed(ShortString::MaxLength - Path("").size() + 1, 'n');
    root.PushText(typed);
    root.PushKey(kbEnter);
    root.PushKey(kbEsc);  // closes the message box
    root.PushKey(kbEsc);  // cancels the dialog
    EXPECT_EQ(ExecDialog(dialog.get()), cmCancel);
    EXPECT_GT(dialog->FullFileName().size(), ShortString::MaxLength);
    bool shown = false;
    for (std::size_t i = 0; i < root.Shots.size(); ++i) {
        for (int y = 0; y < 25; ++y)
            shown = shown || root.ShotRow(i, y).find("File name too long.") != std::string::npos;
    }
    EXPECT_TRUE(shown);
}

TEST_F(DirectoryTest, ChDirDialogShowsTheTreeAndChangesDirectory) {
    TDialogTestRoot root;
    auto dialog = std::make_unique<TChDirDialog>(cdNormal, 102);
    const auto& entries = dialog->DirList->Entries;
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[entries.size() - 2].Text.substr(entries[entries.size() - 2].Text.size() - 8),
              "├──alpha"_cp);
    EXPECT_EQ(entries.back().Directory, Path("sub"));
    EXPECT_EQ(dialog->DirList->FocusedDirectory(), Dir.string());
    EXPECT_EQ(dialog->DirInput->Data.str(), Dir.string());

    root.PushText("alpha");
    root.PushKey(kbEnter);
    EXPECT_EQ(ExecDialog(dialog.get()), cmOK);
    EXPECT_EQ(fs::current_path(), Dir / "alpha");
}

TEST_F(DirectoryTest, ChDirButtonFollowsTheTreeAndBadNamesAreRefused) {
    TDialogTestRoot root;
    auto dialog = std::make_unique<TChDirDialog>(cdNormal, 102);
    root.PushKey(kbTab);  // the tree, on the current directory
    root.PushKey(kbDown);
    root.PushKey(kbDown);  // "sub"
    root.PushKey(AltLetter('C'));
    root.PushKey(kbEnter);
    EXPECT_EQ(ExecDialog(dialog.get()), cmOK);
    EXPECT_EQ(fs::current_path(), Dir / "sub");

    auto refused = std::make_unique<TChDirDialog>(cdNormal, 102);
    root.PushText("nicht-da");
    root.PushKey(kbEnter);
    root.PushKey(kbEsc);
    root.PushKey(kbEsc);
    EXPECT_EQ(ExecDialog(refused.get()), cmCancel);
    EXPECT_EQ(fs::current_path(), Dir / "sub");
    // Painted before the Esc that closes the message box.
    EXPECT_NE(root.ShotRow(root.Shots.size() - 2, 9).find("Invalid directory"), std::string::npos);
}

}  // namespace
