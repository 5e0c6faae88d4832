// TWindowsHost on a temporary directory: attribute masks of the directory search, full paths,
// empty files, the environment in the console's code page, running a program, and reading and
// writing whole files (backup, write protection, new files that never replace one).
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "framework/host/file_attributes.h"
#include "framework/host/windows_host.h"

namespace {

// Every test gets a fresh directory and host. The directory name depends only on the process id,
// so the next test in the same process can create it only after TearDown has removed the last one.
class WindowsHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char base[MAX_PATH];
        // GetTempPathA ends its path with a backslash, which is why the name is appended without a
        // separator.
        ASSERT_GT(GetTempPathA(MAX_PATH, base), 0u);
        Dir = std::string(base) + "ke-host-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryA(Dir.c_str(), nullptr));
    }
    // Cleans one level deep: RemoveDirectoryA takes only empty directories, so a test may leave
    // files and empty subdirectories in Dir, but nothing nested.
    void TearDown() override {
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA((Dir + "\\*").c_str(), &data);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::string path = Dir + "\\" + data.cFileName;
                // DeleteFileA refuses read-only files, and some tests leave one behind. The branch
                // below still uses the attributes found by the search, so this reset does not
                // affect it.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveDirectoryA(path.c_str());
                else
                    DeleteFileA(path.c_str());
            } while (FindNextFileA(h, &data));
            // The open search handle would keep the directory in use, so it is closed before Dir
            // is removed.
            FindClose(h);
        }
        RemoveDirectoryA(Dir.c_str());
    }

    // Binary mode keeps CR LF as given. The temporary stream closes at the end of its statement,
    // before the attributes are set; a file already read-only could not be opened for writing.
    void MakeFile(const std::string& name, const std::string& bytes, DWORD attributes = 0) {
        std::ofstream(Dir + "\\" + name, std::ios::binary) << bytes;
        if (attributes != 0)
            SetFileAttributesA((Dir + "\\" + name).c_str(), attributes);
    }

    // A missing file reads as "" just like an empty one; where the difference matters, check the
    // directory with Found.
    std::string Read(const std::string& name) {
        std::ifstream in(Dir + "\\" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::vector<std::string> Found(std::uint8_t mask, const std::string& pattern = "*.*") {
        std::vector<std::string> names;
        for (const TSearchRec& rec : Host.FindEntries(Dir + "\\" + pattern, mask))
            names.push_back(rec.Name);
        // Sorted so that the expected lists do not depend on the order in which the search returns
        // entries.
        std::sort(names.begin(), names.end());
        return names;
    }

    TWindowsHost Host;
    std::string Dir;
};

using Names = std::vector<std::string>;

TEST_F(WindowsHostTest, SearchSelectsEntriesByAttributeMask) {
    MakeFile("PLAIN.TXT", "abc");
    MakeFile("HIDDEN.TXT", "", FILE_ATTRIBUTE_HIDDEN);
    MakeFile("SYSTEM.SYS", "", FILE_ATTRIBUTE_SYSTEM);
    MakeFile("READONLY.TXT", "", FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(CreateDirectoryA((Dir + "\\SUB").c_str(), nullptr));

    // Read-only files need no bit in the mask, while hidden files, system files and directories
    // stay out until asked for.
    EXPECT_EQ(Found(0), (Names{"PLAIN.TXT", "READONLY.TXT"}));
    EXPECT_EQ(Found(39), (Names{"HIDDEN.TXT", "PLAIN.TXT", "READONLY.TXT", "SYSTEM.SYS"}));
    // 55 is 39 + 16, and that one further bit admits SUB. The exact list also shows that "." and
    // ".." are not reported.
    EXPECT_EQ(Found(55), (Names{"HIDDEN.TXT", "PLAIN.TXT", "READONLY.TXT", "SUB", "SYSTEM.SYS"}));
    EXPECT_EQ(Found(faAnyFile, "*.TXT"), (Names{"HIDDEN.TXT", "PLAIN.TXT", "READONLY.TXT"}));
    EXPECT_TRUE(Found(faAnyFile, "NOTHERE.*").empty());

    auto found = Host.FindEntries(Dir + "\\PLAIN.TXT", 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Size, 3);
    EXPECT_EQ(found[0].Attr & faDirectory, 0);
    EXPECT_GE(found[0].Time.Year, 2000);
    auto sub = Host.FindEntries(Dir + "\\SUB", faDirectory);
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_NE(sub[0].Attr & faDirectory, 0);
    // A path ending in a backslash names no entry, so even the widest mask finds nothing.
    EXPECT_TRUE(Host.FindEntries(Dir + "\\", faAnyFile).empty());
}

TEST_F(WindowsHostTest, FullPathResolvesStepsAgainstTheCurrentDirectory) {
    ASSERT_TRUE(SetCurrentDirectoryA(Dir.c_str()));
    EXPECT_EQ(Host.CurrentDirectory(), Dir);
    EXPECT_EQ(Host.FullPath("a.txt"), Dir + "\\a.txt");
    // Steps are resolved in the text alone: "sub" does not exist in Dir.
    EXPECT_EQ(Host.FullPath("sub\\..\\b.txt"), Dir + "\\b.txt");
    EXPECT_EQ(Host.FullPath("C:\\x\\.\\y"), "C:\\x\\y");
    // The current directory belongs to the whole process, and Windows does not remove one in use,
    // so the test leaves Dir before TearDown.
    SetCurrentDirectoryA("C:\\");
}

TEST_F(WindowsHostTest, CreateEmptyFileLeavesAnExistingFileAlone) {
    MakeFile("KEEP.TXT", "inhalt");
    // An existing file counts as success and keeps its contents; only the missing parent directory
    // below gives false.
    EXPECT_TRUE(Host.CreateEmptyFile(Dir + "\\KEEP.TXT"));
    EXPECT_EQ(Read("KEEP.TXT"), "inhalt");
    EXPECT_TRUE(Host.CreateEmptyFile(Dir + "\\NEW.TXT"));
    EXPECT_EQ(Read("NEW.TXT"), "");
    EXPECT_FALSE(Host.CreateEmptyFile(Dir + "\\NO\\SUCH\\DIR.TXT"));
}

// A file's identity: present with its size, another file index once another file was moved
// over it, missing once deleted (also below a missing directory).
TEST_F(WindowsHostTest, FileIdentityFollowsReplacementAndRemoval) {
    MakeFile("BRIEF.TXT", "alt\r\n");
    const std::string path = Dir + "\\BRIEF.TXT";
    const TFileIdentity loaded = Host.FileIdentity(path);
    ASSERT_EQ(loaded.State, TFileIdentity::TState::Present);
    EXPECT_EQ(loaded.Size, 5u);
    EXPECT_EQ(Host.FileIdentity(path), loaded);
    MakeFile("NEU.TXT", "neuer Inhalt");
    // Without MOVEFILE_REPLACE_EXISTING the move would fail, because BRIEF.TXT is still there.
    ASSERT_TRUE(MoveFileExA((Dir + "\\NEU.TXT").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
    const TFileIdentity replaced = Host.FileIdentity(path);
    EXPECT_EQ(replaced.Size, 12u);
    EXPECT_NE(replaced, loaded);
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    EXPECT_EQ(Host.FileIdentity(path).State, TFileIdentity::TState::Missing);
    EXPECT_EQ(Host.FileIdentity(Dir + "\\NO\\SUCH.TXT").State, TFileIdentity::TState::Missing);
}

TEST_F(WindowsHostTest, EnvironmentAndProgramPath) {
    // Set through the wide call, so the stored value does not depend on a code page; only reading
    // it through Host converts it.
    ASSERT_TRUE(SetEnvironmentVariableW(L"KE_HOST_TEST", L"Gr\u00f6\u00dfe"));
    // The console's code page holds the umlauts as single bytes (0x94 and 0xE1 in 437).
    std::string value = Host.Variable("KE_HOST_TEST");
    // GetConsoleOutputCP gives 0 when there is no console, and then the OEM code page decides.
    if (GetConsoleOutputCP() == 437 || (GetConsoleOutputCP() == 0 && GetOEMCP() == 437))
        EXPECT_EQ(value,
                  "Gr\x94\xE1"
                  "e");
    else
        EXPECT_EQ(value.size(), 5u);
    EXPECT_EQ(Host.Variable("KE_NOT_SET_ANYWHERE"), "");
    std::string self = Host.ParamStr(0);
    // Guards the next line, where size() - 4 would wrap around for a shorter string.
    ASSERT_GE(self.size(), 4u);
    EXPECT_EQ(self.substr(self.size() - 4), ".exe");
    EXPECT_EQ(Host.ParamStr(Host.ParamCount() + 1), "");
}

TEST_F(WindowsHostTest, RunProgramWaitsForTheProgramAndGivesItsExitCode) {
    std::string self = Host.ParamStr(0);
    // The probe is expected beside the test program; the + 1 keeps the backslash.
    std::string probe = self.substr(0, self.find_last_of('\\') + 1) + "exit_probe.exe";
    // Tells a probe that was not built from a failure of RunProgram itself.
    ASSERT_NE(GetFileAttributesA(probe.c_str()), INVALID_FILE_ATTRIBUTES) << probe;
    TRunResult run = Host.RunProgram(probe);
    EXPECT_TRUE(run.Started);
    EXPECT_EQ(run.ExitCode, 7);
    EXPECT_FALSE(Host.RunProgram(Dir + "\\NOTHERE.EXE").Started);
    EXPECT_FALSE(Host.RunProgram("").Started);
}

TEST_F(WindowsHostTest, PutFileKeepsTheOldFileAsBackupAndHonoursWriteProtection) {
    using TFailure = TWriteResult::TFailure;
    const std::string path = Dir + "\\BRIEF.TXT";
    const std::string backup = Dir + "\\BRIEF.BAK";
    // An empty keep asks for no backup. The bytes go in as the first piece, with the other two
    // empty.
    auto put = [&](std::string_view bytes, const std::string& keep = "") {
        return Host.PutFile(path, TFileBytes{bytes, {}, {}}, keep, "ke").Failure;
    };
    ASSERT_EQ(put("neu\r\n", backup), TFailure::None);
    EXPECT_EQ(Read("BRIEF.TXT"), "neu\r\n");
    EXPECT_EQ(Read("BRIEF.BAK"), "") << "a new file has no backup";

    // The text in two pieces, as a text buffer holds it.
    ASSERT_EQ(Host.PutFile(path, TFileBytes{"zwei", "ter\r\n", {}}, backup, "ke").Failure,
              TFailure::None);
    EXPECT_EQ(Read("BRIEF.TXT"), "zweiter\r\n");
    EXPECT_EQ(Read("BRIEF.BAK"), "neu\r\n");
    ASSERT_EQ(put("dritter", backup), TFailure::None);
    // Each backup replaces the previous one: "neu" gives way to "zweiter", the text before this
    // write.
    EXPECT_EQ(Read("BRIEF.BAK"), "zweiter\r\n");
    ASSERT_EQ(put("vierter"), TFailure::None);
    EXPECT_EQ(Read("BRIEF.BAK"), "zweiter\r\n") << "no backup asked for, none made";
    EXPECT_EQ(Found(faAnyFile), (std::vector<std::string>{"BRIEF.BAK", "BRIEF.TXT"}))
        << "no helper file is left behind";

    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    // Write protection is reported as a Create failure, the same as a missing directory, and the
    // old text stays.
    EXPECT_EQ(put("neu"), TFailure::Create);
    EXPECT_EQ(Read("BRIEF.TXT"), "vierter");
    EXPECT_EQ(Host.PutFile(Dir + "\\NO\\SUCH.TXT", TFileBytes{"x", {}, {}}, "", "ke").Failure,
              TFailure::Create);

    TOpenedFile opened = Host.OpenFile(backup);
    ASSERT_TRUE(opened.Reader);
    EXPECT_EQ(opened.Reader->Size(), 9u);  // CR LF kept as they are
    char bytes[16];
    // The buffer holds 16 bytes, so one read delivers all 9 and the next returns 0 for the end of
    // the file.
    EXPECT_EQ(opened.Reader->Read(bytes, sizeof bytes), 9);
    EXPECT_EQ(std::string(bytes, 9), "zweiter\r\n");
    EXPECT_EQ(opened.Reader->Read(bytes, sizeof bytes), 0);
    EXPECT_EQ(Host.OpenFile(Dir + "\\NOTHERE.TXT").Error, ENOENT);
}

TEST_F(WindowsHostTest, WriteNewFileLeavesATakenNameAlone) {
    using TFailure = TWriteResult::TFailure;
    ASSERT_EQ(Host.WriteNewFile(Dir + "\\RESCUE.TXT", TFileBytes{"text", {}, {}}, "ke").Failure,
              TFailure::None);
    EXPECT_EQ(Read("RESCUE.TXT"), "text");
    MakeFile("TAKEN.TXT", "mine");
    // Unlike PutFile, a taken name is an error here, with EEXIST telling it from other Create
    // failures.
    TWriteResult result = Host.WriteNewFile(Dir + "\\TAKEN.TXT", TFileBytes{"other", {}, {}}, "ke");
    EXPECT_EQ(result.Failure, TFailure::Create);
    EXPECT_EQ(result.Error, EEXIST);
    EXPECT_EQ(Read("TAKEN.TXT"), "mine");
    EXPECT_EQ(Found(faAnyFile), (Names{"RESCUE.TXT", "TAKEN.TXT"}))
        << "no temporary file left behind";
}

}  // namespace
