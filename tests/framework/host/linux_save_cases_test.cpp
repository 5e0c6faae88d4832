// Saves on the real disk that cannot simply replace the file, one table: further hard links,
// another user's file, a group or mode the saver cannot give a new file, a full disk, a size
// limit, and a write that breaks off in the middle. Each case runs in a child process (which
// may mount a small file system of its own, lower its size limit or become an ordinary user)
// and ends with the bytes of the file, its other name and its backup compared.
#include <dirent.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <set>
#include <string>

#include "framework/host/linux_host.h"
#include "tests/framework/host/file_bytes.h"

namespace {

using TFailure = TWriteResult::TFailure;
using TLeft = TWriteResult::TLeft;

constexpr uid_t Nobody = 65534;
constexpr std::size_t Kilo = 1024;

enum class Saver { Any, Root, Nobody };
enum class Fault {
    None,
    FullDisk,       // a small file system with little room left
    NoRoomForCopy,  // room for the new text, but then none for a copy of the old one
    SizeLimit,      // a file-size limit below the new size
    BreaksPutBack,  // the limit drops in the middle of the write, above the old size
    BreaksDamaged,  // it drops below the old size: writing the old bytes back fails too
};
enum class Outcome { Saved, AsItWas, PutBack, Damaged };

struct SaveCase {
    const char* Name;
    int Links;               // names the file has
    uid_t Owner;             // of the file (root: 0)
    gid_t Group;             // of the file
    mode_t Mode;             // of the file
    bool SetGroupDirectory;  // the directory is set-group-id and root's group
    Saver By;
    Fault Trouble;
    bool Backup;
    Outcome Expected;
    bool SameFile;  // after a save: the file is still the one it was (written into itself)
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.Name;
}

// What a child saw after its save, handed to the parent as text.
struct Observed {
    std::string Skip;
    int Failure = 0;
    int Error = 0;
    int Left = 0;
    std::string Kept;
    std::string File;
    std::string Other;
    std::string Backup;
    std::string KeptBytes;
    bool SameInode = false;
    std::uint64_t Owner = 0;
    std::uint64_t Group = 0;
    std::uint64_t Mode = 0;
    std::set<std::string> Entries;
};

void Put(std::string& out, const std::string& field) {
    out += std::to_string(field.size()) + ":" + field;
}

std::string Take(std::string_view& in) {
    const std::size_t colon = in.find(':');
    const std::size_t size = std::stoul(std::string(in.substr(0, colon)));
    std::string field(in.substr(colon + 1, size));
    in.remove_prefix(colon + 1 + size);
    return field;
}

Observed Skipped(std::string reason) {
    Observed o;
    o.Skip = std::move(reason);
    return o;
}

std::string Serialize(const Observed& o) {
    std::string out;
    Put(out, o.Skip);
    for (std::uint64_t n : {std::uint64_t(o.Failure), std::uint64_t(o.Error), std::uint64_t(o.Left),
                            std::uint64_t(o.SameInode), o.Owner, o.Group, o.Mode})
        Put(out, std::to_string(n));
    for (const std::string* s : {&o.Kept, &o.File, &o.Other, &o.Backup, &o.KeptBytes})
        Put(out, *s);
    for (const std::string& e : o.Entries)
        Put(out, e);
    return out;
}

Observed Deserialize(std::string_view in) {
    Observed o;
    o.Skip = Take(in);
    std::uint64_t n[7];
    for (std::uint64_t& value : n)
        value = std::stoull(Take(in));
    o.Failure = static_cast<int>(n[0]);
    o.Error = static_cast<int>(n[1]);
    o.Left = static_cast<int>(n[2]);
    o.SameInode = n[3] != 0;
    o.Owner = n[4];
    o.Group = n[5];
    o.Mode = n[6];
    for (std::string* s : {&o.Kept, &o.File, &o.Other, &o.Backup, &o.KeptBytes})
        *s = Take(in);
    while (!in.empty())
        o.Entries.insert(Take(in));
    return o;
}

// Bytes that tell their place: any cut or shift shows.
std::string Numbered(char tag, std::size_t size) {
    std::string bytes;
    for (std::size_t line = 0; bytes.size() < size; ++line)
        bytes += tag + std::to_string(line) + "\n";
    bytes.resize(size);
    return bytes;
}

const std::string OldText = Numbered('a', 100 * Kilo);
const std::string NewText = Numbered('n', 400 * Kilo);
// Larger than a piece of the write, so that the write is told of how far it is in between.
const std::string OldLarge = Numbered('a', 1024 * Kilo);
const std::string NewLarge = Numbered('n', 9 * 1024 * Kilo);
const std::string OlderBackup = "older backup\n";

bool Large(const SaveCase& c) {
    return c.Trouble == Fault::BreaksPutBack || c.Trouble == Fault::BreaksDamaged;
}

class LinuxSaveCases : public ::testing::TestWithParam<SaveCase> {
  protected:
    void SetUp() override {
        char name[] = "/tmp/ke-save-cases-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        Dir = name;
    }
    void TearDown() override { std::system(("rm -rf '" + Dir + "'").c_str()); }

    std::string Path(const std::string& name) const { return Dir + "/" + name; }

    // In the child: makes the files, saves, and tells what is on disk then.
    Observed RunCase(const SaveCase& c) {
        Observed o;
        if (c.Trouble == Fault::FullDisk || c.Trouble == Fault::NoRoomForCopy) {
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("tmpfs", Dir.c_str(), "tmpfs", 0, "size=1m,mode=0777") != 0) {
                o.Skip = "no small file system of its own can be mounted here";
                return o;
            }
            // The disk is left with less room than the new text needs.
            const std::size_t filler = c.Trouble == Fault::FullDisk ? 700 : 560;
            WriteBytes(Path("filler"), std::string(filler * Kilo, 'f'));
        }
        chmod(Dir.c_str(), c.SetGroupDirectory ? 02777 : 0777);
        if (c.SetGroupDirectory && chown(Dir.c_str(), 0, 0) != 0) {
            o.Skip = "the directory cannot be given to root's group";
            return o;
        }
        const std::string& oldText = Large(c) ? OldLarge : OldText;
        const std::string file = Path("text.txt");
        WriteBytes(file, oldText);
        WriteBytes(Path("text.BAK"), OlderBackup);
        if (c.Links > 1)
            link(file.c_str(), Path("other.txt").c_str());
        if (chown(file.c_str(), c.Owner, c.Group) != 0 || chmod(file.c_str(), c.Mode) != 0) {
            o.Skip = "the file cannot be given its owner and mode";
            return o;
        }
        struct stat before;
        stat(file.c_str(), &before);

        const std::string& newText = Large(c) ? NewLarge : NewText;
        if (c.Trouble == Fault::SizeLimit) {
            rlimit limit{200 * Kilo, 200 * Kilo};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (c.By == Saver::Nobody &&
            (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)) {
            o.Skip = "cannot become an ordinary user";
            return o;
        }
        TFileBytes bytes{newText, {}, {}};
        bool broken = false;
        if (Large(c)) {
            bytes.Progress = [&](std::uint64_t done, std::uint64_t) {
                // Past the checks and the copy: the write itself breaks off.
                if (!broken && done >= 4 * 1024 * Kilo) {
                    broken = true;
                    const rlim_t at =
                        c.Trouble == Fault::BreaksPutBack ? 6 * 1024 * Kilo : 512 * Kilo;
                    rlimit limit{at, at};
                    setrlimit(RLIMIT_FSIZE, &limit);
                }
            };
        }
        TLinuxHost host;
        const TWriteResult result =
            host.PutFile(file, bytes, c.Backup ? Path("text.BAK") : "", "ke");
        o.Failure = static_cast<int>(result.Failure);
        o.Error = result.Error;
        o.Left = static_cast<int>(result.Left);
        o.Kept = result.Kept;
        o.File = ReadBytes(file);
        o.Other = ReadBytes(Path("other.txt"));
        o.Backup = ReadBytes(Path("text.BAK"));
        o.KeptBytes = result.Kept.empty() ? "" : ReadBytes(result.Kept);
        struct stat after;
        stat(file.c_str(), &after);
        o.SameInode = after.st_ino == before.st_ino;
        o.Owner = after.st_uid;
        o.Group = after.st_gid;
        o.Mode = after.st_mode & 07777;
        DIR* d = opendir(Dir.c_str());
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != ".." && n != "filler")
                o.Entries.insert(n);
        }
        closedir(d);
        return o;
    }

    Observed InChild(const SaveCase& c) {
        int out[2];
        if (pipe(out) != 0)
            return Skipped("the child did not report");
        const pid_t child = fork();
        if (child == 0) {
            close(out[0]);
            signal(SIGXFSZ, SIG_IGN);  // as KE does: a size limit is a failed write
            const std::string report = Serialize(RunCase(c));
            for (std::size_t at = 0; at < report.size();) {
                const ssize_t done = write(out[1], report.data() + at, report.size() - at);
                if (done <= 0)
                    _exit(1);
                at += static_cast<std::size_t>(done);
            }
            _exit(0);
        }
        close(out[1]);
        std::string report;
        char piece[65536];
        for (ssize_t got; (got = read(out[0], piece, sizeof piece)) > 0;)
            report.append(piece, static_cast<std::size_t>(got));
        close(out[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty())
            return Skipped("the child did not report");
        return Deserialize(report);
    }

    std::string Dir;
};

TEST_P(LinuxSaveCases, TheFileIsNeverLeftWorseThanBefore) {
    const SaveCase& c = GetParam();
    if (c.By != Saver::Any && geteuid() != 0)
        GTEST_SKIP() << "making another user's file takes root";
    const Observed o = InChild(c);
    ASSERT_NE(o.Skip, "the child did not report");
    if (!o.Skip.empty())
        GTEST_SKIP() << o.Skip;

    const std::string& oldText = Large(c) ? OldLarge : OldText;
    const std::string& newText = Large(c) ? NewLarge : NewText;
    std::set<std::string> entries{"text.txt", "text.BAK"};
    if (c.Links > 1)
        entries.insert("other.txt");
    switch (c.Expected) {
        case Outcome::Saved:
            EXPECT_EQ(o.Failure, static_cast<int>(TFailure::None)) << "errno " << o.Error;
            EXPECT_TRUE(o.File == newText) << "the file holds " << o.File.size() << " bytes";
            EXPECT_TRUE(o.Backup == (c.Backup ? oldText : OlderBackup));
            EXPECT_EQ(o.SameInode, c.SameFile);
            break;
        case Outcome::AsItWas:
        case Outcome::PutBack:
            EXPECT_EQ(o.Failure, static_cast<int>(TFailure::Write));
            EXPECT_EQ(o.Left, static_cast<int>(c.Expected == Outcome::PutBack ? TLeft::PutBack
                                                                              : TLeft::AsItWas));
            EXPECT_TRUE(o.File == oldText) << "the file holds " << o.File.size() << " bytes";
            EXPECT_EQ(o.Backup, OlderBackup);
            EXPECT_TRUE(o.SameInode);
            break;
        case Outcome::Damaged:
            EXPECT_EQ(o.Failure, static_cast<int>(TFailure::Write));
            EXPECT_EQ(o.Left, static_cast<int>(TLeft::Damaged));
            EXPECT_TRUE(o.KeptBytes == oldText) << "the old text is kept whole in " << o.Kept;
            if (c.Backup) {
                EXPECT_EQ(o.Kept, Path("text.BAK"));
            } else {
                EXPECT_EQ(o.Kept.rfind(Path(".ke-old-"), 0), 0u) << o.Kept;
                EXPECT_EQ(o.Backup, OlderBackup);
                entries.insert(o.Kept.substr(Dir.size() + 1));
            }
            break;
    }
    if (c.Links > 1) {
        EXPECT_TRUE(o.Other == o.File) << "both names are still the one file";
    }
    EXPECT_EQ(o.Owner, c.Owner);
    EXPECT_EQ(o.Group, c.Group);
    // Any write by one outside the file's group drops its set-group-id bit: the system's rule,
    // whoever writes.
    const bool outsideGroup = c.By == Saver::Nobody && c.Group != Nobody;
    EXPECT_EQ(o.Mode, outsideGroup ? c.Mode & ~mode_t(S_ISGID) : c.Mode);
    EXPECT_EQ(o.Entries, entries) << "no helper file is left behind";
}

const uid_t Me = geteuid();
const gid_t MyGroup = getegid();

// clang-format off
const SaveCase Cases[] = {
    // name                          links owner   group   mode   sgid dir by             fault                 backup outcome            same file
    {"OneName",                      1, Me,     MyGroup, 0640,  false, Saver::Any,    Fault::None,          true,  Outcome::Saved,   false},
    {"TwoNames",                     2, Me,     MyGroup, 0640,  false, Saver::Any,    Fault::None,          true,  Outcome::Saved,   true},
    {"RootKeepsTheOwnerAndGroup",    1, Nobody, Nobody,  0640,  false, Saver::Root,   Fault::None,          true,  Outcome::Saved,   false},
    {"AnotherUsersFile",             1, 0,      0,       0666,  false, Saver::Nobody, Fault::None,          true,  Outcome::Saved,   true},
    {"AGroupTheSaverIsNotIn",        1, Nobody, 0,       0664,  false, Saver::Nobody, Fault::None,          true,  Outcome::Saved,   true},
    // The directory gives a new file the group, but the saver may not give it the set-group-id bit.
    {"AModeTheSaverCannotGive",      1, Nobody, 0,       02664, true,  Saver::Nobody, Fault::None,          true,  Outcome::Saved,   true},
    // Writing into the file drops its set-user-id bit; its owner puts it back.
    {"SetUserIdTwoNames",            2, Nobody, Nobody,  04664, false, Saver::Nobody, Fault::None,          true,  Outcome::Saved,   true},
    {"FullDiskOneName",              1, Me,     MyGroup, 0640,  false, Saver::Any,    Fault::FullDisk,      true,  Outcome::AsItWas, true},
    {"FullDiskTwoNames",             2, Me,     MyGroup, 0640,  false, Saver::Any,    Fault::FullDisk,      true,  Outcome::AsItWas, true},
    {"FullDiskAnotherUsersFile",     1, 0,      0,       0666,  false, Saver::Nobody, Fault::FullDisk,      true,  Outcome::AsItWas, true},
    {"NoRoomForTheCopy",             2, Me,     MyGroup, 0640,  false, Saver::Any,    Fault::NoRoomForCopy, true,  Outcome::AsItWas, true},
    {"SizeLimitOneName",             1, Me,     MyGroup, 0640,  false, Saver::Any,    Fault::SizeLimit,     true,  Outcome::AsItWas, true},
    {"SizeLimitTwoNames",            2, Me,     MyGroup, 0640,  false, Saver::Any,    Fault::SizeLimit,     true,  Outcome::AsItWas, true},
    {"BreaksOffAndIsPutBack",        2, Me,     MyGroup, 0640,  false, Saver::Any,    Fault::BreaksPutBack, true,  Outcome::PutBack, true},
    {"BreaksOffAnotherUsersFile",    1, 0,      0,       0666,  false, Saver::Nobody, Fault::BreaksPutBack, true,  Outcome::PutBack, true},
    {"BreaksOffDamagedOldTextInBak", 2, Me,     MyGroup, 0640,  false, Saver::Any,    Fault::BreaksDamaged, true,  Outcome::Damaged, true},
    {"BreaksOffDamagedNoBackup",     2, Me,     MyGroup, 0640,  false, Saver::Any,    Fault::BreaksDamaged, false, Outcome::Damaged, true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Disk, LinuxSaveCases, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
