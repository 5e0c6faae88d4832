// Loading and saving by the rules every system shares, on the fake host's files: what a load
// gives (new file, read error, out of memory, CR LF, the encoding), the backup's name and when it
// is made, and failed saves that leave the file and its backup as they were.
#include "framework/editor/files/file_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "framework/host/fake_host.h"

namespace {

// Puts files into a fake host, runs LoadFile or SaveFile on them and compares the status, the text
// and the bytes left behind. Every test gets a new fixture, so limits and errors set on Host do
// not carry over to the next. BackupName works on the path alone and is tested without the
// fixture.
class FileIo : public ::testing::Test {
  protected:
    void SetUp() override { Host.AddDirectory("/texte"); }
    static std::string Path(const std::string& name) { return "/texte/" + name; }
    // A missing file reads as empty here, so tests that a file is absent ask FileBytes directly.
    std::string Read(const std::string& path) const { return Host.FileBytes(path).value_or(""); }

    TFakeHost Host;
    // Declared after Host because it is built from it; members are destroyed in reverse order, so
    // it also goes first.
    TScopedHost Installed{Host};
};

// Gives 768 bytes, each value three times over, among them NUL, CR, LF and sequences that are not
// valid UTF-8, so any conversion on the way would show.
std::string AllBytes() {
    std::string bytes;
    for (int round = 0; round < 3; ++round) {
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
    }
    return bytes;
}

TEST_F(FileIo, LoadResults) {
    // Starts with content so that the check for an empty text proves that the load cleared it.
    TTextBuffer text("previous");
    EXPECT_EQ(LoadFile(Path("missing.txt"), text).Status, TLoadStatus::NewFile);
    EXPECT_TRUE(text.Empty());

    EXPECT_EQ(LoadFile("/texte", text).Status, TLoadStatus::ReadError);
    Host.WriteFile(Path("plain"), "x");
    // A path below a plain file can never be created, so it must be an error and not pass for a
    // new file.
    EXPECT_EQ(LoadFile(Path("plain/below"), text).Status, TLoadStatus::ReadError);
    Host.WriteFile(Path("locked"), "x");
    Host.OpenErrors[Path("locked")] = EACCES;
    TLoadResult refused = LoadFile(Path("locked"), text);
    EXPECT_EQ(refused.Status, TLoadStatus::ReadError);
    EXPECT_EQ(refused.Error, EACCES);

    Host.WriteFile(Path("big.txt"), std::string(5000, 'x'));
    text = TTextBuffer("previous");
    // The third argument caps the size: 5000 bytes exceed 4096, and the old content must be gone
    // even though nothing was loaded.
    EXPECT_EQ(LoadFile(Path("big.txt"), text, 4096).Status, TLoadStatus::OutOfMemory);
    EXPECT_TRUE(text.Empty());
    Host.Physical = 4096;
    EXPECT_EQ(LoadFile(Path("big.txt"), text).Status, TLoadStatus::OutOfMemory)
        << "the machine's memory is the limit";
    // One byte more than the file's size is enough for it to load.
    Host.Physical = 5001;
    EXPECT_EQ(LoadFile(Path("big.txt"), text).Status, TLoadStatus::Loaded);
    EXPECT_EQ(text.Size().Count(), 5000u);
}

TEST_F(FileIo, DetectsCrLfFromTheFirstLineAndTheEncoding) {
    // The first line end alone decides CrLf, so "a\nb\r\n" gives false, and a lone CR is no line
    // end. Plain ASCII and empty files count as UTF-8; the last case does not, as \x94 cannot
    // start a character there.
    struct Case {
        std::string Bytes;
        bool CrLf;
        bool Utf8;
    };
    // The literals are split before the "e" because it is a hex digit and would otherwise be read
    // as part of the escape.
    for (const Case& c :
         {Case{"a\r\nb\n", true, true}, Case{"a\nb\r\n", false, true}, Case{"\r\n", true, true},
          Case{"no line end\r", false, true}, Case{"", false, true},
          Case{"gr\xC3\xB6\xC3\x9F"
               "e\n",
               false, true},
          Case{"gr\x94\xE1"
               "e\r\n",
               true, false}}) {
        Host.WriteFile(Path("f"), c.Bytes);
        TTextBuffer text;
        TLoadResult result = LoadFile(Path("f"), text);
        EXPECT_EQ(result.Status, TLoadStatus::Loaded);
        EXPECT_EQ(result.CrLf, c.CrLf) << c.Bytes;
        EXPECT_EQ(result.Utf8, c.Utf8) << c.Bytes;
    }
}

TEST_F(FileIo, BinaryBytesRoundTripUnchanged) {
    const std::string bytes =
        AllBytes() + std::string(5000000, '\0') + AllBytes();  // big enough to be mapped
    Host.WriteFile(Path("bin.dat"), bytes);
    TTextBuffer text;
    ASSERT_EQ(LoadFile(Path("bin.dat"), text).Status, TLoadStatus::Loaded);
    ASSERT_EQ(text.Text(), bytes);
    // Inserting and deleting the same four bytes leaves the content equal but the buffer split at
    // 1000, so the save has to join both sides correctly.
    text.Insert(TByteOffset(1000), "edit");  // the gap now sits inside the text
    text.Delete(TByteOffset(1000), TByteCount(4));
    ASSERT_EQ(SaveFile(Path("bin.dat"), text).Status, TSaveStatus::Saved);
    EXPECT_EQ(Read(Path("bin.dat")), bytes);
    // The backup holds the bytes from before the save, which are the same here because the edit
    // cancelled itself out.
    EXPECT_EQ(Read(Path("bin.BAK")), bytes);
}

TEST_F(FileIo, SaveKeepsTheOldFileAsBak) {
    Host.WriteFile(Path("brief.txt"), "version 1");
    ASSERT_EQ(SaveFile(Path("brief.txt"), TTextBuffer("version 2")).Status, TSaveStatus::Saved);
    EXPECT_EQ(Read(Path("brief.txt")), "version 2");
    EXPECT_EQ(Read(Path("brief.BAK")), "version 1");
    ASSERT_EQ(SaveFile(Path("brief.txt"), TTextBuffer("version 3")).Status, TSaveStatus::Saved);
    // Only one older version is kept: the second save replaces the backup that held version 1.
    EXPECT_EQ(Read(Path("brief.BAK")), "version 2");

    // The first save creates the file, so that the second has something it could back up and the
    // false is what prevents it.
    ASSERT_EQ(SaveFile(Path("nobackup.txt"), TTextBuffer("1")).Status, TSaveStatus::Saved);
    ASSERT_EQ(SaveFile(Path("nobackup.txt"), TTextBuffer("2"), false).Status, TSaveStatus::Saved);
    EXPECT_FALSE(Host.FileBytes(Path("nobackup.BAK")));
    // A file already named like its backup is not backed up onto itself.
    Host.WriteFile(Path("alt.BAK"), "alt");
    ASSERT_EQ(SaveFile(Path("alt.BAK"), TTextBuffer("neu")).Status, TSaveStatus::Saved);
    EXPECT_EQ(Read(Path("alt.BAK")), "neu");
}

TEST_F(FileIo, NewFileGetsNoBak) {
    ASSERT_EQ(SaveFile(Path("new"), TTextBuffer("fresh\n")).Status, TSaveStatus::Saved);
    EXPECT_EQ(Read(Path("new")), "fresh\n");
    EXPECT_FALSE(Host.FileBytes(Path("new.BAK")));
}

TEST_F(FileIo, FailedCreationChangesNothing) {
    EXPECT_EQ(SaveFile(Path("no/such/dir/file.txt"), TTextBuffer("x")).Status,
              TSaveStatus::CreateError);
    Host.AddDirectory(Path("sub"));
    EXPECT_EQ(SaveFile(Path("sub"), TTextBuffer("x")).Status, TSaveStatus::CreateError);
    // The refusal has to come before any backup is made, so neither the content changes nor a .BAK
    // appears.
    Host.WriteFile(Path("readonly.txt"), "keep", faArchive | faReadOnly);
    EXPECT_EQ(SaveFile(Path("readonly.txt"), TTextBuffer("changed")).Status,
              TSaveStatus::CreateError);
    EXPECT_EQ(Read(Path("readonly.txt")), "keep");
    EXPECT_FALSE(Host.FileBytes(Path("readonly.BAK")));
}

TEST_F(FileIo, WriteFailureLeavesFileAndBakAsTheyWere) {
    Host.WriteFile(Path("doc.txt"), "current");
    Host.WriteFile(Path("doc.BAK"), "older");
    // The 10000 bytes go past this limit, so the save fails while writing, not when creating the
    // file. The existing backup must therefore not be given up before the new text is completely
    // written.
    Host.FileSizeLimit = 4096;
    TSaveResult result = SaveFile(Path("doc.txt"), TTextBuffer(std::string(10000, 'n')));
    EXPECT_EQ(result.Status, TSaveStatus::WriteError);
    EXPECT_EQ(result.Error, EFBIG);
    EXPECT_EQ(Read(Path("doc.txt")), "current");
    EXPECT_EQ(Read(Path("doc.BAK")), "older");
}

TEST(BackupName, ReplacesTheExtensionOfTheLastComponent) {
    struct Case {
        const char* Path;
        const char* Backup;
    };
    // Only a dot inside the last component starts an extension: the one in "dir.d/file" belongs to
    // the directory, and a leading one as in ".profile" belongs to the name. A trailing dot counts
    // as an empty extension, so "name." gives "name.BAK" with a single dot.
    for (const Case& c : {Case{"brief.txt", "brief.BAK"}, Case{"dir/a.b.c", "dir/a.b.BAK"},
                          Case{"README", "README.BAK"}, Case{"dir.d/file", "dir.d/file.BAK"},
                          Case{".profile", ".profile.BAK"}, Case{"/x/.rc", "/x/.rc.BAK"},
                          Case{"name.", "name.BAK"}}) {
        EXPECT_EQ(BackupName(c.Path), c.Backup);
    }
}

}  // namespace
