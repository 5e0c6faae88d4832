// Boxes A to D as the user sees them: centred on the desktop, titled after their kind, the
// text laid out line by line with the umlauts of code page 437, one OK button. The fake host
// gives the Linux build the figures the other builds show, so one picture serves all three.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "build_rules/build.h"
#include "framework/dialogs/message_box.h"
#include "framework/host/fake_host.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/viewer.h"

namespace {

// The 52 × 11 cells of the box with its top left corner at (x, y), as UTF-8 rows.
std::vector<std::string> BoxAt(const TScreenBuffer& screen, int x, int y) {
    std::vector<std::string> rows;
    // MessageBoxSize decides how much is read, so a picture to compare with needs exactly 11 rows
    // of 52 cells. The rows are UTF-8, where a frame character takes several bytes: a cell's
    // column is not its index in the string.
    for (int r = 0; r < MessageBoxSize.Y; ++r)
        rows.push_back(ViewerFixture::Text(screen, x, y + r, MessageBoxSize.X));
    return rows;
}

// On 80 × 25 the desktop is rows 1 to 23: the box stands at column 14, row 7.
std::vector<std::string> Box(const TScreenBuffer& screen) {
    // (80 - 52) / 2 = 14 and 1 + (23 - 11) / 2 = 7. A screen of another size needs BoxAt with its
    // own corner.
    return BoxAt(screen, 14, 7);
}

// One string lets a failed comparison print the whole box and lets find search all rows at once.
// The line feed after each row means that a text wrapped over two rows is not found.
std::string Joined(const std::vector<std::string>& rows) {
    std::string all;
    for (const std::string& r : rows)
        all += r + "\n";
    return all;
}

// Installs the fake host before a test body creates its ViewerFixture, with figures and one file
// that suit the pictures. A test that needs other figures or entries changes Host first.
struct ViewerBoxes : ::testing::Test {
    ViewerBoxes() {
        // The first figure is the one box C prints on Linux, the second the one box D prints
        // there.
        Host.Memory = {2030043136, 2097152000};
        // The search finds this file and opening it fails, which leads to box A. On Linux the size
        // test needs (100 + 8096) * 1.2 = 9835.2 bytes, far below both figures, so low memory
        // cannot step in first.
        Host.AddFile("/nirgends/KE.HLP", faArchive, 100);
        Host.OpenErrors["/nirgends/KE.HLP"] = EACCES;
    }
    // Must stay above Scoped, which is constructed from it. Members are destroyed in reverse
    // order, so the scope ends while the host still exists.
    TFakeHost Host;
    TScopedHost Scoped{Host};
};

}  // namespace

TEST_F(ViewerBoxes, EachBoxAsShown) {
    struct Case {
        const char* name;
        // A plain function pointer accepts only lambdas without captures, so an action cannot use
        // the test's local variables.
        void (*action)();
        std::vector<std::string> picture;
    };
    const std::vector<Case> cases = {
        {"A: the file is listed but cannot be opened",
         [] { ShowManual("/nirgends/KE.HLP"); },
         {"╔═[■]═════════════════ Error ══════════════════════╗",
          "║                                                  ║",
          "║                      Achtung                     ║",
          "║     Kann Datei /nirgends/KE.HLP nicht öffnen.    ║",
          "║                                                  ║",
          "║                                                  ║",
          "║                                                  ║",
          "║                                                  ║",
          "║                        OK   ▄                    ║",
          "║                      ▀▀▀▀▀▀▀▀                    ║",
          "╚══════════════════════════════════════════════════╝"}},
        {"B: the manual is nowhere",
         [] { ShowManual("ke.hlp"); },
         {"╔═[■]═════════════════ Error ══════════════════════╗",
          "║                                                  ║",
          "║                                                  ║",
          "║                     Achtung:                     ║",
          "║                                                  ║",
          "║           Datei KE.HLP existiert nicht!          ║",
          "║       Bitte Pfadeinstellung kontrollieren!       ║",
          "║                                                  ║",
          "║                        OK   ▄                    ║",
          "║                      ▀▀▀▀▀▀▀▀                    ║",
          "╚══════════════════════════════════════════════════╝"}},
        {"C: free memory",
         [] { ShowFreeMemory(); },
         {"╔═[■]══════════════ Information ═══════════════════╗",
          "║                                                  ║",
          "║                  Speicherplatz:                  ║",
          "║    Sie haben noch maximal 2.030.043.136 Bytes    ║",
          "║       Arbeitsspeicher zur freien Verfügung.      ║",
          "║                                                  ║",
          "║                                                  ║",
          "║                                                  ║",
          "║                        OK   ▄                    ║",
          "║                      ▀▀▀▀▀▀▀▀                    ║",
          "╚══════════════════════════════════════════════════╝"}},
        {"D: low memory",
         [] { LowMemoryWarning(); },
         {"╔═[■]═════════════════ Error ══════════════════════╗",
          "║                                                  ║",
          "║                                                  ║",
          "║   ACHTUNG: Es fehlt an Arbeitsspeicherplatz um   ║",
          "║   die Operation korrekt durchführen zu können.   ║",
          "║  Schließen Sie bitte andere Anwendungen um mehr  ║",
          "║           freien Speicher zu erhalten!           ║",
          "║      Freier Speicher in Bytes: 2.097.152.000     ║",
          "║                        OK   ▄                    ║",
          "║                      ▀▀▀▀▀▀▀▀                    ║",
          "╚══════════════════════════════════════════════════╝"}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case starts with no recorded boxes, so the count of 1 and
        // Boxes[0] belong to this action alone.
        ViewerFixture f;
        f.Run(c.action);
        // ASSERT rather than EXPECT, because the next line would index an empty vector if no box
        // had appeared.
        ASSERT_EQ(f.Boxes.size(), 1u) << c.name;
        EXPECT_EQ(Joined(Box(f.Boxes[0])), Joined(c.picture)) << c.name;
        EXPECT_TRUE(f.Windows().empty()) << c.name << ": no window stays";
        // Closed again: the desktop shows nothing but its background.
        std::string background;
        // Appended cell by cell because ░ is three bytes in UTF-8 and the fill constructor of
        // std::string repeats a single char.
        for (int i = 0; i < 80; ++i)
            background += "░";
        // Boxes[0] holds the screen while the box was open, Row the screen after the run. Row 12
        // crosses the middle of the box, which covered rows 7 to 17, so any remains would show
        // here.
        EXPECT_EQ(f.Row(12), background) << c.name;
    }
}

TEST_F(ViewerBoxes, CentredOnALargerDesktop) {
    ViewerFixture f(100, 31);
    f.Run([] { ShowFreeMemory(); });
    ASSERT_EQ(f.Boxes.size(), 1u);
    // Desktop rows 1 to 29: (100 - 52) / 2 = 24, 1 + (29 - 11) / 2 = 10.
    std::vector<std::string> box = BoxAt(f.Boxes[0], 24, 10);
    // The first and last rows pin the corner down: a box one cell off in either direction would
    // not match both edges.
    EXPECT_EQ(box[0], "╔═[■]══════════════ Information ═══════════════════╗");
    EXPECT_EQ(box[10], "╚══════════════════════════════════════════════════╝");
    EXPECT_EQ(box[2], "║                  Speicherplatz:                  ║");
}

TEST_F(ViewerBoxes, MemoryFiguresByBuild) {
    // Replaces the constructor's figures before anything is shown. The two values differ, so a box
    // that printed the wrong one of them would fail on Linux.
    Host.Memory = {123456789, 45678};
    ViewerFixture f;
    // Boxes are recorded in the order of the calls: 0 and 1 come from ShowFreeMemory, 2 from
    // LowMemoryWarning. The repeated call must show the same figure again.
    f.Run([] {
        ShowFreeMemory();
        ShowFreeMemory();
        LowMemoryWarning();
    });
    ASSERT_EQ(f.Boxes.size(), 3u);
    // Only Linux prints what the host reports; the other builds show the same fixed numbers
    // whatever Host.Memory holds.
    const std::string freeFigure = IsLinux ? "123.456.789" : "2.030.043.136";
    const std::string lowFigure = IsLinux ? "45.678" : "2.097.152.000";
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(Joined(Box(f.Boxes[i])).find("maximal " + freeFigure + " Bytes"),
                  std::string::npos)
            << Joined(Box(f.Boxes[i]));
    }
    EXPECT_NE(Joined(Box(f.Boxes[2])).find("Freier Speicher in Bytes: " + lowFigure),
              std::string::npos)
        << Joined(Box(f.Boxes[2]));
}

TEST_F(ViewerBoxes, BoxBShowsThePathUpperCased) {
    Host.AddDirectory("/doku/KE.DOC");
    // The name is in code page 437 bytes and the expected text in UTF-8, as ViewerFixture::Text
    // returns it: ä goes in as one byte and comes out as a two-byte Ä.
    struct Case {
        ShortString name;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"ke.hlp", "Datei KE.HLP existiert nicht!"},
        {"/doku/hände/ke.doc"_cp, "Datei /DOKU/HÄNDE/KE.DOC existiert nicht!"},
        // Found by FindFile, but a directory is no manual: shown with its full path.
        {"/doku/KE.DOC", "Datei /DOKU/KE.DOC existiert nicht!"},
        // A "%" in the name is shown as it is.
        {"100%s.hlp", "Datei 100%S.HLP existiert nicht!"},
    };
    for (const Case& c : cases) {
        ViewerFixture f;
        f.Run([&] { ShowManual(c.name); });
        ASSERT_EQ(f.Boxes.size(), 1u) << c.shown;
        std::string box = Joined(Box(f.Boxes[0]));
        EXPECT_NE(box.find(c.shown), std::string::npos) << box;
        // This sentence belongs to box B and is absent from box A, so the pair of checks also
        // shows that the name was rejected before any attempt to open it was reported.
        EXPECT_NE(box.find("Bitte Pfadeinstellung kontrollieren!"), std::string::npos) << box;
    }
}
