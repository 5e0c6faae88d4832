// The Linux host's reading and writing of whole files on a real file system in a fresh
// directory: what opening refuses, bytes and backups after a write, links, permissions, hard
// links and ACLs kept, new files that never replace one, and failed writes that leave everything
// as it was (a file-size limit in a child process, a missing directory, a directory as target).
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

#include "framework/host/linux_host.h"
#include "tests/framework/host/file_bytes.h"

namespace {

using TFailure = TWriteResult::TFailure;

class LinuxFileStore : public ::testing::Test {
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

    // Opens path; the errno value when it cannot.
    int OpenError(const std::string& path) const {
        TOpenedFile opened = Host.OpenFile(path);
        return opened.Reader ? 0 : opened.Error;
    }
    // All the bytes of the file, read in small pieces.
    std::string Load(const std::string& path) const {
        TOpenedFile opened = Host.OpenFile(path);
        std::string bytes;
        char piece[1000];
        for (std::ptrdiff_t got;
             opened.Reader && (got = opened.Reader->Read(piece, sizeof piece)) > 0;)
            bytes.append(piece, static_cast<std::size_t>(got));
        return bytes;
    }
    // Writes to the file path names (links followed), keeping the old one as backup if named.
    TWriteResult Replace(const std::string& path, std::string_view bytes,
                         const std::string& backup = "") {
        int error = 0;
        const std::string target = Host.WriteTarget(path, error);
        if (target.empty())
            return {TFailure::Create, error};
        return Host.PutFile(target, TFileBytes{bytes, {}, {}}, backup, "ke");
    }

    TLinuxHost Host;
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

TEST_F(LinuxFileStore, OpenRefusesWhatIsNoPlainFile) {
    EXPECT_EQ(OpenError(Path("missing.txt")), ENOENT);
    EXPECT_EQ(OpenError(Dir), EISDIR);
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    EXPECT_EQ(OpenError(Path("fifo")), EINVAL) << "a FIFO without a writer must not hold it";
    WriteBytes(Path("plain"), "x");
    EXPECT_EQ(OpenError(Path("plain/below")), ENOTDIR);

    const std::string bytes = AllBytes();
    WriteBytes(Path("bin.dat"), bytes);
    TOpenedFile opened = Host.OpenFile(Path("bin.dat"));
    ASSERT_TRUE(opened.Reader);
    EXPECT_EQ(opened.Reader->Size(), bytes.size());
    EXPECT_EQ(Load(Path("bin.dat")), bytes);
}

// Both pieces go out in order, however large, and the writer is told how far it is.
TEST_F(LinuxFileStore, WritesBothPiecesTellingHowFar) {
    const std::string front = AllBytes() + std::string(5000000, '\0');
    const std::string back = AllBytes();
    std::uint64_t told = 0;
    TFileBytes bytes{front, back, [&](std::uint64_t done, std::uint64_t total) {
                         EXPECT_EQ(total, front.size() + back.size());
                         EXPECT_GT(done, told);
                         told = done;
                     }};
    ASSERT_EQ(Host.PutFile(Path("bin.dat"), bytes, "", "ke").Failure, TFailure::None);
    EXPECT_EQ(ReadBytes(Path("bin.dat")), front + back);
    EXPECT_EQ(told, front.size() + back.size());
}

TEST_F(LinuxFileStore, ReplaceKeepsTheOldFileAsBackupAndItsPermissions) {
    WriteBytes(Path("brief.txt"), "version 1");
    ASSERT_EQ(chmod(Path("brief.txt").c_str(), 0640), 0);
    ASSERT_EQ(Replace(Path("brief.txt"), "version 2", Path("brief.BAK")).Failure, TFailure::None);
    EXPECT_EQ(ReadBytes(Path("brief.txt")), "version 2");
    EXPECT_EQ(ReadBytes(Path("brief.BAK")), "version 1");
    EXPECT_EQ(Mode(Path("brief.txt")), 0640u);
    ASSERT_EQ(Replace(Path("brief.txt"), "version 3", Path("brief.BAK")).Failure, TFailure::None);
    EXPECT_EQ(ReadBytes(Path("brief.BAK")), "version 2");
    EXPECT_EQ(Entries(), (std::set<std::string>{"brief.txt", "brief.BAK"}));

    ASSERT_EQ(Replace(Path("nobackup.txt"), "1").Failure, TFailure::None);
    ASSERT_EQ(Replace(Path("nobackup.txt"), "2").Failure, TFailure::None);
    EXPECT_EQ(Entries().count("nobackup.BAK"), 0u);
}

TEST_F(LinuxFileStore, NewFileGetsTheUsualPermissionsAndNoBackup) {
    mode_t old = umask(022);
    TWriteResult result = Replace(Path("new"), "fresh\n", Path("new.BAK"));
    umask(old);
    ASSERT_EQ(result.Failure, TFailure::None);
    EXPECT_EQ(ReadBytes(Path("new")), "fresh\n");
    EXPECT_EQ(Mode(Path("new")), 0644u);
    EXPECT_EQ(Entries(), (std::set<std::string>{"new"}));
}

TEST_F(LinuxFileStore, SavesThroughSymbolicLinksLeavingThem) {
    ASSERT_EQ(mkdir(Path("real").c_str(), 0755), 0);
    WriteBytes(Path("real/target.txt"), "old");
    ASSERT_EQ(chmod(Path("real/target.txt").c_str(), 0600), 0);
    ASSERT_EQ(symlink("real/target.txt", Path("hop").c_str()), 0);
    ASSERT_EQ(symlink("hop", Path("link.txt").c_str()), 0);  // a chain, relative targets
    int error = 0;

    ASSERT_EQ(Host.WriteTarget(Path("link.txt"), error), Path("real/target.txt"));
    ASSERT_EQ(Replace(Path("link.txt"), "new", Path("real/target.BAK")).Failure, TFailure::None);
    struct stat st;
    ASSERT_EQ(lstat(Path("link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(Path("real/target.txt")), "new");
    EXPECT_EQ(ReadBytes(Path("real/target.BAK")), "old");
    EXPECT_EQ(Mode(Path("real/target.txt")), 0600u);
    EXPECT_EQ(Entries(), (std::set<std::string>{"real", "hop", "link.txt"}));

    ASSERT_EQ(symlink("nowhere.txt", Path("dangling").c_str()), 0);
    ASSERT_EQ(Replace(Path("dangling"), "made").Failure, TFailure::None);
    EXPECT_EQ(ReadBytes(Path("nowhere.txt")), "made");

    ASSERT_EQ(symlink("loop", Path("loop").c_str()), 0);
    EXPECT_EQ(Host.WriteTarget(Path("loop"), error), "");
    EXPECT_EQ(error, ELOOP);
}

// A file with a second name is written into itself: both names show the new text and it stays
// one file; the backup is a copy. A file with one name is still replaced whole.
TEST_F(LinuxFileStore, HardLinkedFileKeepsItsIdentity) {
    WriteBytes(Path("a.txt"), "old text");
    ASSERT_EQ(link(Path("a.txt").c_str(), Path("b.txt").c_str()), 0);
    struct stat before;
    ASSERT_EQ(stat(Path("a.txt").c_str(), &before), 0);
    ASSERT_EQ(Replace(Path("a.txt"), "new", Path("a.BAK")).Failure, TFailure::None);
    struct stat after;
    ASSERT_EQ(stat(Path("a.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(ReadBytes(Path("b.txt")), "new") << "the other name sees the save";
    EXPECT_EQ(ReadBytes(Path("a.BAK")), "old text");
    EXPECT_EQ(Entries(), (std::set<std::string>{"a.txt", "b.txt", "a.BAK"}));

    WriteBytes(Path("single.txt"), "one");
    ASSERT_EQ(stat(Path("single.txt").c_str(), &before), 0);
    ASSERT_EQ(Replace(Path("single.txt"), "two").Failure, TFailure::None);
    ASSERT_EQ(stat(Path("single.txt").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced whole, as before";
}

// An access ACL (set as the kernel's extended attribute, so no tools are needed) and a user
// attribute survive a save that replaces the file, and one that writes it in place.
TEST_F(LinuxFileStore, AclAndExtendedAttributesAreKept) {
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
        ASSERT_EQ(Replace(Path(name), "new").Failure, TFailure::None);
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

TEST_F(LinuxFileStore, FailedCreationChangesNothing) {
    EXPECT_EQ(Replace(Path("no/such/dir/file.txt"), "x").Failure, TFailure::Create);
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    EXPECT_EQ(Replace(Path("sub"), "x").Failure, TFailure::Create);
    EXPECT_EQ(Entries(), (std::set<std::string>{"sub"}));
}

// Root ignores permission bits, so the write is made to fail with a file-size limit, in a child
// so the limit does not outlive the test.
TEST_F(LinuxFileStore, WriteFailureLeavesFileAndBakAsTheyWere) {
    WriteBytes(Path("doc.txt"), "current");
    WriteBytes(Path("doc.BAK"), "older");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        TWriteResult result = Replace(Path("doc.txt"), std::string(10000, 'n'), Path("doc.BAK"));
        _exit(result.Failure == TFailure::Write && result.Error == EFBIG ? 0 : 1);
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
TEST_F(LinuxFileStore, WriteProtectedFileIsNotReplaced) {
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
        TWriteResult result = Replace(Path("readonly.txt"), "changed");
        _exit(result.Failure == TFailure::Create ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not become an ordinary user";
    EXPECT_EQ(ReadBytes(Path("readonly.txt")), "keep");
    EXPECT_EQ(Entries(), (std::set<std::string>{"readonly.txt"}));
}

// A new file is its owner's only, appears whole and never takes a name that is in use.
TEST_F(LinuxFileStore, NewFileIsPrivateAndLeavesATakenNameAlone) {
    ASSERT_EQ(Host.WriteNewFile(Path("rescue"), TFileBytes{"text", {}, {}}, "ke").Failure,
              TFailure::None);
    EXPECT_EQ(ReadBytes(Path("rescue")), "text");
    EXPECT_EQ(Mode(Path("rescue")), 0600u);

    WriteBytes(Path("taken"), "mine");
    TWriteResult result = Host.WriteNewFile(Path("taken"), TFileBytes{"other", {}, {}}, "ke");
    EXPECT_EQ(result.Failure, TFailure::Create);
    EXPECT_EQ(result.Error, EEXIST);
    EXPECT_EQ(ReadBytes(Path("taken")), "mine");
    EXPECT_EQ(Host.WriteNewFile(Path("gone/rescue"), TFileBytes{"x", {}, {}}, "ke").Failure,
              TFailure::Create);
    EXPECT_EQ(Entries(), (std::set<std::string>{"rescue", "taken"}))
        << "no temporary file left behind";
}
