// Loading and saving on a real file system in a fresh directory: results of loading, bytes and
// backups after saving, links, permissions, hard links and ACLs kept, and failed saves that leave
// everything as it was (a file-size limit in a child process, a missing directory, a directory as
// target).
#include "framework/editor/files/file_io.h"

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/framework/editor/file_bytes.h"

namespace {

class FileIo : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/ke-file-io-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        Dir = name;
    }
    void TearDown() override { std::system(("rm -rf '" + Dir + "'").c_str()); }

    std::string Path(const std::string& name) const { return Dir + "/" + name; }
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        DIR* d = opendir(Dir.c_str());
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                names.insert(n);
        }
        closedir(d);
        return names;
    }
    static mode_t Mode(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    std::string Dir;
};

std::string AllBytes() {
    std::string bytes;
    for (int round = 0; round < 3; ++round) {
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
    }
    return bytes;
}

}  // namespace

TEST_F(FileIo, LoadResults) {
    TTextBuffer text("previous");
    EXPECT_EQ(LoadFile(Path("missing.txt"), text).Status, TLoadStatus::NewFile);
    EXPECT_TRUE(text.Empty());

    EXPECT_EQ(LoadFile(Dir, text).Status, TLoadStatus::ReadError);
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    EXPECT_EQ(LoadFile(Path("fifo"), text).Status, TLoadStatus::ReadError);
    WriteBytes(Path("plain"), "x");
    EXPECT_EQ(LoadFile(Path("plain/below"), text).Status, TLoadStatus::ReadError);

    WriteBytes(Path("big.txt"), std::string(5000, 'x'));
    text = TTextBuffer("previous");
    EXPECT_EQ(LoadFile(Path("big.txt"), text, 4096).Status, TLoadStatus::OutOfMemory);
    EXPECT_TRUE(text.Empty());
    EXPECT_EQ(LoadFile(Path("big.txt"), text).Status, TLoadStatus::Loaded);
    EXPECT_EQ(text.Size(), 5000u);
}

TEST_F(FileIo, DetectsCrLfFromTheFirstLine) {
    struct Case {
        std::string Bytes;
        bool CrLf;
    };
    for (const Case& c : {Case{"a\r\nb\n", true}, Case{"a\nb\r\n", false}, Case{"\r\n", true},
                          Case{"no line end\r", false}, Case{"", false}}) {
        WriteBytes(Path("f"), c.Bytes);
        TTextBuffer text;
        TLoadResult result = LoadFile(Path("f"), text);
        EXPECT_EQ(result.Status, TLoadStatus::Loaded);
        EXPECT_EQ(result.CrLf, c.CrLf) << c.Bytes;
    }
}

TEST_F(FileIo, BinaryBytesRoundTripUnchanged) {
    const std::string bytes =
        AllBytes() + std::string(5000000, '\0') + AllBytes();  // big enough to be mapped
    WriteBytes(Path("bin.dat"), bytes);
    TTextBuffer text;
    ASSERT_EQ(LoadFile(Path("bin.dat"), text).Status, TLoadStatus::Loaded);
    ASSERT_EQ(text.Text(), bytes);
    text.Insert(1000, "edit");  // the gap now sits inside the text
    text.Delete(1000, 4);
    ASSERT_EQ(SaveFile(Path("bin.dat"), text).Status, TSaveStatus::Saved);
    EXPECT_EQ(ReadBytes(Path("bin.dat")), bytes);
    EXPECT_EQ(ReadBytes(Path("bin.BAK")), bytes);
}

TEST_F(FileIo, SaveKeepsTheOldFileAsBakAndItsPermissions) {
    WriteBytes(Path("brief.txt"), "version 1");
    ASSERT_EQ(chmod(Path("brief.txt").c_str(), 0640), 0);
    ASSERT_EQ(SaveFile(Path("brief.txt"), TTextBuffer("version 2")).Status, TSaveStatus::Saved);
    EXPECT_EQ(ReadBytes(Path("brief.txt")), "version 2");
    EXPECT_EQ(ReadBytes(Path("brief.BAK")), "version 1");
    EXPECT_EQ(Mode(Path("brief.txt")), 0640u);
    ASSERT_EQ(SaveFile(Path("brief.txt"), TTextBuffer("version 3")).Status, TSaveStatus::Saved);
    EXPECT_EQ(ReadBytes(Path("brief.BAK")), "version 2");
    EXPECT_EQ(Entries(), (std::set<std::string>{"brief.txt", "brief.BAK"}));

    ASSERT_EQ(SaveFile(Path("nobackup.txt"), TTextBuffer("1")).Status, TSaveStatus::Saved);
    ASSERT_EQ(SaveFile(Path("nobackup.txt"), TTextBuffer("2"), false).Status, TSaveStatus::Saved);
    EXPECT_EQ(Entries().count("nobackup.BAK"), 0u);
}

TEST_F(FileIo, NewFileGetsTheUsualPermissionsAndNoBak) {
    mode_t old = umask(022);
    TSaveResult result = SaveFile(Path("new"), TTextBuffer("fresh\n"));
    umask(old);
    ASSERT_EQ(result.Status, TSaveStatus::Saved);
    EXPECT_EQ(ReadBytes(Path("new")), "fresh\n");
    EXPECT_EQ(Mode(Path("new")), 0644u);
    EXPECT_EQ(Entries(), (std::set<std::string>{"new"}));
}

TEST_F(FileIo, SavesThroughSymbolicLinksLeavingThem) {
    ASSERT_EQ(mkdir(Path("real").c_str(), 0755), 0);
    WriteBytes(Path("real/target.txt"), "old");
    ASSERT_EQ(chmod(Path("real/target.txt").c_str(), 0600), 0);
    ASSERT_EQ(symlink("real/target.txt", Path("hop").c_str()), 0);
    ASSERT_EQ(symlink("hop", Path("link.txt").c_str()), 0);  // a chain, relative targets

    ASSERT_EQ(SaveFile(Path("link.txt"), TTextBuffer("new")).Status, TSaveStatus::Saved);
    struct stat st;
    ASSERT_EQ(lstat(Path("link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(Path("real/target.txt")), "new");
    EXPECT_EQ(ReadBytes(Path("real/target.BAK")), "old");
    EXPECT_EQ(Mode(Path("real/target.txt")), 0600u);
    EXPECT_EQ(Entries(), (std::set<std::string>{"real", "hop", "link.txt"}));

    ASSERT_EQ(symlink("nowhere.txt", Path("dangling").c_str()), 0);
    ASSERT_EQ(SaveFile(Path("dangling"), TTextBuffer("made")).Status, TSaveStatus::Saved);
    EXPECT_EQ(ReadBytes(Path("nowhere.txt")), "made");

    ASSERT_EQ(symlink("loop", Path("loop").c_str()), 0);
    EXPECT_EQ(SaveFile(Path("loop"), TTextBuffer("x")).Status, TSaveStatus::CreateError);
}

// A file with a second name is written into itself: both names show the new text and it stays
// one file; the backup is a copy. A file with one name is still replaced whole.
TEST_F(FileIo, HardLinkedFileKeepsItsIdentity) {
    WriteBytes(Path("a.txt"), "old text");
    ASSERT_EQ(link(Path("a.txt").c_str(), Path("b.txt").c_str()), 0);
    struct stat before;
    ASSERT_EQ(stat(Path("a.txt").c_str(), &before), 0);
    ASSERT_EQ(SaveFile(Path("a.txt"), TTextBuffer("new")).Status, TSaveStatus::Saved);
    struct stat after;
    ASSERT_EQ(stat(Path("a.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(ReadBytes(Path("b.txt")), "new") << "the other name sees the save";
    EXPECT_EQ(ReadBytes(Path("a.BAK")), "old text");
    EXPECT_EQ(Entries(), (std::set<std::string>{"a.txt", "b.txt", "a.BAK"}));

    WriteBytes(Path("single.txt"), "one");
    ASSERT_EQ(stat(Path("single.txt").c_str(), &before), 0);
    ASSERT_EQ(SaveFile(Path("single.txt"), TTextBuffer("two")).Status, TSaveStatus::Saved);
    ASSERT_EQ(stat(Path("single.txt").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced whole, as before";
}

// An access ACL (set as the kernel's extended attribute, so no tools are needed) and a user
// attribute survive a save that replaces the file, and one that writes it in place.
TEST_F(FileIo, AclAndExtendedAttributesAreKept) {
    // version 2; user::rw-, user 12345 r--, group::r--, mask r--, other ---
    const std::uint32_t acl[] = {2,          0x00060001, 0xFFFFFFFF, 0x00040002,
                                 12345,      0x00040004, 0xFFFFFFFF, 0x00040010,
                                 0xFFFFFFFF, 0x00000020, 0xFFFFFFFF};
    const std::string aclBytes(reinterpret_cast<const char*>(acl), sizeof acl);
    for (const char* name : {"plain.txt", "linked.txt"}) {
        SCOPED_TRACE(name);
        WriteBytes(Path(name), "old");
        if (setxattr(Path(name).c_str(), "system.posix_acl_access", aclBytes.data(),
                     aclBytes.size(), 0) != 0 ||
            setxattr(Path(name).c_str(), "user.ke", "wert", 4, 0) != 0) {
            GTEST_SKIP() << "the file system here keeps no ACLs or user attributes";
        }
        if (std::string(name) == "linked.txt") {
            ASSERT_EQ(link(Path(name).c_str(), Path("other.txt").c_str()), 0);
        }
        ASSERT_EQ(SaveFile(Path(name), TTextBuffer("new")).Status, TSaveStatus::Saved);
        char value[256];
        ssize_t length =
            getxattr(Path(name).c_str(), "system.posix_acl_access", value, sizeof value);
        ASSERT_GT(length, 0);
        EXPECT_EQ(std::string(value, static_cast<std::size_t>(length)), aclBytes);
        length = getxattr(Path(name).c_str(), "user.ke", value, sizeof value);
        EXPECT_EQ(std::string(value, static_cast<std::size_t>(std::max<ssize_t>(length, 0))),
                  "wert");
        EXPECT_EQ(ReadBytes(Path(name)), "new");
    }
}

TEST_F(FileIo, FailedCreationChangesNothing) {
    EXPECT_EQ(SaveFile(Path("no/such/dir/file.txt"), TTextBuffer("x")).Status,
              TSaveStatus::CreateError);
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    EXPECT_EQ(SaveFile(Path("sub"), TTextBuffer("x")).Status, TSaveStatus::CreateError);
    EXPECT_EQ(Entries(), (std::set<std::string>{"sub"}));
}

// Root ignores permission bits, so the write is made to fail with a file-size limit, in a child
// so the limit does not outlive the test.
TEST_F(FileIo, WriteFailureLeavesFileAndBakAsTheyWere) {
    WriteBytes(Path("doc.txt"), "current");
    WriteBytes(Path("doc.BAK"), "older");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        TSaveResult result = SaveFile(Path("doc.txt"), TTextBuffer(std::string(10000, 'n')));
        _exit(result.Status == TSaveStatus::WriteError && result.Error == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not report a write error";
    EXPECT_EQ(ReadBytes(Path("doc.txt")), "current");
    EXPECT_EQ(ReadBytes(Path("doc.BAK")), "older");
    EXPECT_EQ(Entries(), (std::set<std::string>{"doc.txt", "doc.BAK"}));
}

// Replacing by rename would get past a write-protected file; that protection is kept. Root is
// not stopped by it, so as root the save runs in a child as an ordinary user.
TEST_F(FileIo, WriteProtectedFileIsNotReplaced) {
    WriteBytes(Path("readonly.txt"), "keep");
    ASSERT_EQ(chmod(Path("readonly.txt").c_str(), 0444), 0);
    ASSERT_EQ(chmod(Dir.c_str(), 0777), 0);
    const uid_t nobody = 65534;
    if (geteuid() == 0) {
        ASSERT_EQ(chown(Path("readonly.txt").c_str(), nobody, nobody), 0);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(2);
        TSaveResult result = SaveFile(Path("readonly.txt"), TTextBuffer("changed"));
        _exit(result.Status == TSaveStatus::CreateError ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not become an ordinary user";
    EXPECT_EQ(ReadBytes(Path("readonly.txt")), "keep");
    EXPECT_EQ(Entries(), (std::set<std::string>{"readonly.txt"}));
}

TEST(BackupName, ReplacesTheExtensionOfTheLastComponent) {
    struct Case {
        const char* Path;
        const char* Backup;
    };
    for (const Case& c : {Case{"brief.txt", "brief.BAK"}, Case{"dir/a.b.c", "dir/a.b.BAK"},
                          Case{"README", "README.BAK"}, Case{"dir.d/file", "dir.d/file.BAK"},
                          Case{".profile", ".profile.BAK"}, Case{"/x/.rc", "/x/.rc.BAK"},
                          Case{"name.", "name.BAK"}}) {
        EXPECT_EQ(BackupName(c.Path), c.Backup);
    }
}
