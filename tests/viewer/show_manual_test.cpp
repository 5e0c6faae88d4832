// ShowManual's rules: low memory stops it before anything else, the Linux build's floor of
// 20000 bytes, the size test against the ceiling (fixed, or the largest free block on Linux),
// and the shipped KE.HLP found in the program's directory from another current directory.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "build_rules/build.h"
#include "framework/host/fake_host.h"
#include "kommando/file_location.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/viewer.h"

namespace {

enum class Outcome { LowMemoryBox, CannotOpenBox };

// Listed by the fake host but refused when opened: a box A proves the size test was passed.
constexpr const char* ListedOnly = "/handbuch/KE.DOC";

Outcome Shown(const ViewerFixture& f) {
    EXPECT_EQ(f.Boxes.size(), 1u);
    EXPECT_TRUE(f.Windows().empty());
    if (f.Boxes.empty())
        return Outcome::CannotOpenBox;
    std::string text;
    for (int y = 8; y < 16; ++y)
        text += ViewerFixture::Text(f.Boxes[0], 14, y, 52);
    EXPECT_TRUE(text.find("ACHTUNG") != std::string::npos ||
                text.find("Kann Datei") != std::string::npos)
        << text;
    return text.find("ACHTUNG") != std::string::npos ? Outcome::LowMemoryBox
                                                     : Outcome::CannotOpenBox;
}

}  // namespace

TEST(ShowManual, LowMemoryStopsBeforeTheSearch) {
    TFakeHost host;
    TScopedHost scoped(host);
    host.Memory = {1 << 30, 1 << 30};
    host.AddFile(ListedOnly, faArchive, 10);
    host.OpenErrors[ListedOnly] = EACCES;
    ViewerFixture f;
    SetLowMemoryForTesting(true);
    f.Run([] { ShowManual(ListedOnly); });
    SetLowMemoryForTesting(false);
    EXPECT_EQ(Shown(f), Outcome::LowMemoryBox);
}

TEST(ShowManual, LargestFreeBlockFloorOnLinux) {
    struct Case {
        std::int32_t largest;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        {19999, IsLinux ? Outcome::LowMemoryBox : Outcome::CannotOpenBox},
        {20000, Outcome::CannotOpenBox},
        {0, IsLinux ? Outcome::LowMemoryBox : Outcome::CannotOpenBox},
    };
    for (const Case& c : cases) {
        TFakeHost host;
        TScopedHost scoped(host);
        host.Memory = {c.largest, c.largest};
        // (0 + 8096) * 1.2 = 9715.2: small enough for the size test at every floor above.
        host.AddFile(ListedOnly, faArchive, 0);
        host.OpenErrors[ListedOnly] = EACCES;
        ViewerFixture f;
        f.Run([] { ShowManual(ListedOnly); });
        EXPECT_EQ(Shown(f), c.outcome) << c.largest;
    }
}

TEST(ShowManual, SizeTestBoundary) {
    struct Case {
        std::int64_t size;
        Outcome outcome;
    };
    // Linux: (size + 8096) * 1.2 against the largest free block, here 120000, so 91904 is the
    // largest size that passes. The others: (size + 8192) * 1.2 against 2097152000, so
    // 1747618474 passes (2097151999.2) and one byte more does not (2097152000.4).
    const std::int32_t largest = 120000;
    const std::vector<Case> cases =
        IsLinux ? std::vector<Case>{{91904, Outcome::CannotOpenBox},
                                    {91905, Outcome::LowMemoryBox},
                                    {1747618474, Outcome::LowMemoryBox}}
                : std::vector<Case>{{91905, Outcome::CannotOpenBox},
                                    {1747618474, Outcome::CannotOpenBox},
                                    {1747618475, Outcome::LowMemoryBox},
                                    {std::int64_t{1} << 40, Outcome::LowMemoryBox}};
    for (const Case& c : cases) {
        TFakeHost host;
        TScopedHost scoped(host);
        host.Memory = {largest, largest};
        host.AddFile(ListedOnly, faArchive, c.size);
        host.OpenErrors[ListedOnly] = EACCES;
        ViewerFixture f;
        f.Run([] { ShowManual(ListedOnly); });
        EXPECT_EQ(Shown(f), c.outcome) << c.size;
    }
}

TEST(ShowManual, HiddenAndReadOnlyFilesAreShown) {
    // Mask 39 lets hidden, system and read-only files through; the box A shows the search
    // found them (opening them is refused).
    for (std::uint8_t attr : {faHidden, faSysFile, faReadOnly}) {
        TFakeHost host;
        TScopedHost scoped(host);
        host.Memory = {1 << 30, 1 << 30};
        host.AddFile(ListedOnly, attr, 10);
        host.OpenErrors[ListedOnly] = EACCES;
        ViewerFixture f;
        f.Run([] { ShowManual(ListedOnly); });
        EXPECT_EQ(Shown(f), Outcome::CannotOpenBox) << int(attr);
    }
}

TEST(ShowManual, FindsTheInstalledHelpFromAnotherDirectory) {
    if (!IsLinux)
        GTEST_SKIP() << "this build searches the program directory with its own separators, "
                        "which the Linux test machine does not use";
    const std::filesystem::path bin = KE_TEST_BIN_DIR;
    std::ifstream shipped(bin / "KE.HLP", std::ios::binary);
    ASSERT_TRUE(shipped.is_open()) << "KE.HLP is built beside ke";
    std::string firstLine;
    std::getline(shipped, firstLine);

    TempDirectory elsewhere;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path);
    ShortString savedProgram = ProgramPath;
    ProgramPath = (bin / "ke").string();
    ShortString path;
    bool found = FindFile("KE.HLP", path);
    ViewerFixture f;
    f.Run([&] { ShowManual(path); });
    ProgramPath = savedProgram;
    std::filesystem::current_path(before);

    ASSERT_TRUE(found);
    EXPECT_EQ(path.str(), (bin / "KE.HLP").string());
    EXPECT_TRUE(f.Boxes.empty());
    ASSERT_EQ(f.Windows().size(), 1u);
    EXPECT_EQ(f.Windows()[0]->Title.str(), path.str());
    EXPECT_EQ(f.Screen.RowText(2).substr(1, firstLine.size()), firstLine);
}
