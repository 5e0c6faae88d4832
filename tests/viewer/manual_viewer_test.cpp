// The manual window on the screen: it fills the desktop with the file name as title, the
// viewer draws every cell in entry 3 of the window's palette, cuts long lines at 255, shows
// empty lines as empty rows and control characters as they are; an empty file is a valid
// window with no lines; memory running short while reading keeps what was read.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "framework/core/palettes.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/viewer.h"

namespace {

// Entry 3 of the blue window's palette is application entry 10 (frame icons).
const std::uint8_t FrameIcons = static_cast<std::uint8_t>(cpAppColor[10 - 1]);

struct ManualViewer : ::testing::Test {
    // The window ShowManual opened for a file of the given bytes.
    TManualWindow* Open(const std::string& bytes) {
        std::string path = Dir.Write("handbuch.txt", bytes);
        F.Run([&] { ShowManual(path); });
        EXPECT_TRUE(F.Boxes.empty());
        auto windows = F.Windows();
        return windows.empty() ? nullptr : windows.back();
    }

    TempDirectory Dir;
    ViewerFixture F;
};

}  // namespace

TEST_F(ManualViewer, WindowFillsTheDesktop) {
    TManualWindow* w = Open("Zeile\n");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetBounds(), Desktop->GetExtent());
    EXPECT_EQ(w->Title.str(), (Dir.Path / "handbuch.txt").string());
    EXPECT_TRUE(w->Options & ofTileable);
    TManualViewer* v = ViewerFixture::ViewerOf(w);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetBounds(), TRect(1, 1, 79, 22));
    EXPECT_EQ(v->GrowMode, gfGrowHiX | gfGrowHiY);
    ASSERT_NE(v->HScrollBar, nullptr);
    ASSERT_NE(v->VScrollBar, nullptr);
    EXPECT_FALSE(v->HScrollBar->Vertical());
    EXPECT_TRUE(v->VScrollBar->Vertical());
    // sbHandleKeyboard: the bars see the keys after the viewer.
    EXPECT_TRUE(v->HScrollBar->Options & ofPostProcess);
    EXPECT_TRUE(v->VScrollBar->Options & ofPostProcess);
    EXPECT_NE(F.Row(1).find("handbuch.txt"), std::string::npos) << F.Row(1);
}

TEST_F(ManualViewer, EmptyFileIsAValidWindowWithoutLines) {
    TManualWindow* w = Open("");
    ASSERT_NE(w, nullptr);
    TManualViewer* v = ViewerFixture::ViewerOf(w);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->Valid(cmValid));
    EXPECT_EQ(v->Lines->Count(), 0u);
    EXPECT_EQ(v->Limit, (TPoint{0, 0}));
    for (int y = 2; y < 23; ++y) {
        for (int x = 1; x < 79; ++x) {
            ASSERT_EQ(F.Screen.At(x, y).Char, ' ') << x << "," << y;
            ASSERT_EQ(F.Screen.At(x, y).Attr, FrameIcons) << x << "," << y;
        }
    }
}

TEST_F(ManualViewer, LongLinesEmptyLinesAndControlCharacters) {
    std::string digits;
    for (int i = 0; i < 30; ++i)
        digits += "0123456789";
    TManualWindow* w = Open(digits + "\nzweite Zeile\n\n" +
                            std::string("\tTab\x1b"
                                        "Esc\r\nMüll"_cp));
    ASSERT_NE(w, nullptr);
    TManualViewer* v = ViewerFixture::ViewerOf(w);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Limit, (TPoint{255, 5}));

    // Screen rows 2.. show the lines from column 1; the viewer is 78 cells wide.
    EXPECT_EQ(ViewerFixture::Text(F.Screen, 1, 2, 78), digits.substr(0, 78));
    EXPECT_EQ(ViewerFixture::Text(F.Screen, 1, 3, 78), "zweite Zeile" + std::string(66, ' '));
    EXPECT_EQ(ViewerFixture::Text(F.Screen, 1, 4, 78), std::string(78, ' '));
    EXPECT_EQ(F.Screen.At(1, 5).Byte(), '\t');
    EXPECT_EQ(F.Screen.At(5, 5).Byte(), 0x1B);
    EXPECT_EQ(F.Screen.At(9, 5).Byte(), ' ') << "the CR before the LF is no character";
    EXPECT_EQ(static_cast<unsigned char>(F.Screen.At(2, 6).Byte()), 0x81)
        << "ü as its code page 437 byte";
    for (int x = 1; x < 79; ++x)
        EXPECT_EQ(F.Screen.At(x, 2).Attr, FrameIcons) << x;

    // Scrolled as far right as the limit lets it: characters 178 to 255 of the long line.
    v->ScrollTo(300, 0);
    F.App->Repaint();
    const TScreenBuffer& s = F.Driver->Screen();
    EXPECT_EQ(v->Delta, (TPoint{255 - 78, 0}));
    EXPECT_EQ(ViewerFixture::Text(s, 1, 2, 78), digits.substr(177, 78));
    EXPECT_EQ(ViewerFixture::Text(s, 1, 3, 78), std::string(78, ' '));
    for (int x = 1; x < 79; ++x)
        EXPECT_EQ(s.At(x, 3).Attr, FrameIcons) << x;
}

TEST_F(ManualViewer, FileThatCannotBeOpenedLeavesAnInvalidWindow) {
    std::unique_ptr<TManualWindow> w;
    const std::string missing = "/ke-nirgends/fehlt.txt";
    F.Run([&] { w = std::make_unique<TManualWindow>(missing); });
    ASSERT_EQ(F.Boxes.size(), 1u);
    std::string box = ViewerFixture::Text(F.Boxes[0], 14, 10, 52);
    EXPECT_NE(box.find("Kann Datei " + missing + " nicht öffnen."), std::string::npos) << box;
    EXPECT_FALSE(w->Valid(cmValid));
    EXPECT_FALSE(w->Valid(cmClose));
}

// A FIFO, a socket or a device is refused with the same box before anything is read: a FIFO
// without a writer would hold the program in open() for good. Should one be opened after all,
// a writer shows up after a while, so the test fails instead of hanging.
TEST_F(ManualViewer, SpecialFilesAreRefusedWithoutWaiting) {
#ifdef _WIN32
    GTEST_SKIP() << "no FIFOs here";
#else
    const std::string fifo = (Dir.Path / "ke.hlp").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = (Dir.Path / "ke.sock").string();
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    for (const std::string& path : {fifo, socketPath, std::string("/dev/null")}) {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        std::thread writer([&] {
            std::unique_lock lock(m);
            if (!cv.wait_for(lock, std::chrono::seconds(5), [&] { return done; })) {
                const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    close(fd);
            }
        });
        std::unique_ptr<TManualWindow> w;
        F.Run([&] { w = std::make_unique<TManualWindow>(path); });
        {
            std::lock_guard lock(m);
            done = true;
        }
        cv.notify_one();
        writer.join();
        ASSERT_EQ(F.Boxes.size(), 1u) << path;
        std::string box;
        for (int y = 8; y < 16; ++y)
            box += ViewerFixture::Text(F.Boxes[0], 14, y, 52);
        EXPECT_NE(box.find("nicht öffnen."), std::string::npos) << box;
        EXPECT_FALSE(w->Valid(cmValid)) << path;
        F.Boxes.clear();
    }
    close(sock);
#endif
}

TEST_F(ManualViewer, MemoryShortWhileReadingKeepsTheWindow) {
    std::string path = Dir.Write("lang.txt", "eins\nzwei\n");
    std::unique_ptr<TManualWindow> w;
    SetLowMemoryForTesting(true);
    F.Run([&] { w = std::make_unique<TManualWindow>(path); });
    SetLowMemoryForTesting(false);
    ASSERT_EQ(F.Boxes.size(), 1u);
    EXPECT_NE(ViewerFixture::Text(F.Boxes[0], 14, 10, 52).find("ACHTUNG"), std::string::npos);
    EXPECT_TRUE(w->Valid(cmValid));
    EXPECT_EQ(ViewerFixture::ViewerOf(w.get())->Limit, (TPoint{0, 0}));
}

TEST_F(ManualViewer, TwoWindowsAreNumberedOneAfterTheOther) {
    std::string path = Dir.Write("KE.HLP", "Hilfe\n");
    F.Run([&] {
        ShowManual(path);
        ShowManual(path);
    });
    EXPECT_TRUE(F.Boxes.empty());
    auto windows = F.Windows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[1]->Number, windows[0]->Number + 1);
    EXPECT_EQ(NextWindowNumber, windows[1]->Number + 1);
    EXPECT_EQ(windows[0]->Title.str(), windows[1]->Title.str());
}

TEST_F(ManualViewer, FollowsAResizedScreen) {
    TManualWindow* w = Open("Zeile\n");
    ASSERT_NE(w, nullptr);
    F.Driver->Resize(100, 30);
    F.App->Repaint();
    EXPECT_EQ(w->GetBounds(), Desktop->GetExtent());
    TManualViewer* v = ViewerFixture::ViewerOf(w);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetBounds(), TRect(1, 1, 99, 27));
    const TScreenBuffer& s = F.Driver->Screen();
    EXPECT_EQ(ViewerFixture::Text(s, 1, 2, 98), "Zeile" + std::string(93, ' '));
    EXPECT_EQ(s.At(98, 27).Attr, FrameIcons) << "the last cell of the grown viewer";
}
