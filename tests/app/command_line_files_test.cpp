// The files named on the command line: missing plain files created, patterns matched by KE,
// options and directories never opened, the last file in front; and the ShortCuts names.
#include "app/command_line_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/app_commands.h"
#include "app/shortcut_files.h"
#include "build_rules/build.h"
#include "framework/editor/edit_window.h"
#include "framework/editor/file_editor.h"
#ifndef _WIN32
#include "framework/host/linux_host.h"
#endif
#include "framework/windows/desktop.h"
#include "tests/app/app_fixture.h"

namespace fs = std::filesystem;

namespace {

// Titles of the visible editor windows, front first.
std::vector<std::string> OpenFiles() {
    std::vector<std::string> names;
    // The last subview is the frontmost, so the list is walked backwards to give the titles from
    // front to back.
    for (auto it = Desktop->Subviews().rbegin(); it != Desktop->Subviews().rend(); ++it) {
        // The desktop can hold views that are not editor windows; the cast gives null for those
        // and they are skipped, as are hidden editors.
        auto* w = dynamic_cast<TEditWindow*>(*it);
        if (w != nullptr && w->GetState(sfVisible))
            names.push_back(w->Editor->FileName.str());
    }
    return names;
}

// The boxes shown while the app starts, each as its screen's text, answered with Enter.
class BoxRecorder {
  public:
    // The hook has to be set before TEditorApp is built, because the boxes appear inside its
    // constructor. It captures this, so the recorder must outlive the app that owns the driver;
    // the tests declare it before the app, which destroys it afterwards.
    explicit BoxRecorder(THeadlessDriver& driver) {
        driver.OnIdle = [this](THeadlessDriver& d) {
            std::string screen;
            for (int y = 0; y < d.Size().Y; ++y)
                screen += cp437::ToUtf8(d.Row(y)) + "\n";
            // Each idle poll adds one entry, so the size of Boxes is the number of times the
            // starting app waited for input. A box that Enter did not close would be recorded
            // again and upset the exact counts in the tests.
            Boxes.push_back(screen);
            d.Push(TEvent::Key(kbEnter));
        };
    }
    std::vector<std::string> Boxes;
};

}  // namespace

// The directory part runs up to and including the last separator the build knows, without making
// the name absolute. On Linux only "/" counts, so a backslash or colon is an ordinary character;
// elsewhere "\", "/" and ":" all count, which is why "texte/a:b.txt" gives "texte/a:".
TEST(CommandLineFiles, DirectoryPartAsWritten) {
    struct Case {
        const char* name;
        const char* linux;
        const char* dosWindows;
    };
    const Case cases[] = {
        {"A.TXT", "", ""},
        {"C:\\TEXTE\\A.TXT", "", "C:\\TEXTE\\"},
        {"C:A.TXT", "", "C:"},
        {"texte/a:b.txt", "texte/", "texte/a:"},
        {"/tmp/x/*.txt", "/tmp/x/", "/tmp/x/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectoryPart(c.name), IsLinux ? c.linux : c.dosWindows) << c.name;
    }
}

#ifndef _WIN32  // the Linux host on the real file system
TEST(CommandLineFiles, RealDirectoryOnLinux) {
    if (!IsLinux)
        GTEST_SKIP() << "the real file system is the Linux build's";
    // The process id keeps test processes running at the same time apart, and the removal clears
    // what an aborted run with the same id left behind.
    fs::path dir = fs::temp_directory_path() / ("ke-args-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "a.txt") << "A\n";
    std::ofstream(dir / "b.md") << "B\n";
    std::ofstream(dir / ".versteckt.md") << "H\n";
    fs::path saved = fs::current_path();
    // Relative arguments are resolved against the current directory, so it must be changed before
    // the app starts; the window titles are then expected as full paths below dir.
    fs::current_path(dir);
    std::string absolute = (dir / "abs.txt").string();

    // One argument of each kind: an existing file, a missing one, a pattern with two matches, an
    // option, a directory, a pattern without a match, and a missing file given by its absolute
    // path.
    const char* argv[] = {"ke",    "a.txt", "neu.txt",    "*.md",
                          "-mono", "sub",   "nichts*.zz", absolute.c_str()};
    TLinuxHost host(8, argv);
    {
        THost* previous = SetCurrentHost(&host);
        auto driver = std::make_unique<THeadlessDriver>(80, 25);
        BoxRecorder boxes(*driver);
        TEditorApp app(std::move(driver));
        // Only "sub" may raise a box; the option and the pattern that matches nothing are passed
        // over silently.
        ASSERT_EQ(boxes.Boxes.size(), 1u) << "the directory cannot be read";
        EXPECT_NE(boxes.Boxes[0].find("Kann Datei sub nicht lesen."), std::string::npos)
            << boxes.Boxes[0];
        std::vector<std::string> open = OpenFiles();
        // Five windows: a.txt, neu.txt, the two matches of *.md and abs.txt. Each new window goes
        // in front, so the list is the argument order reversed.
        ASSERT_EQ(open.size(), 5u);
        EXPECT_EQ(open.front(), absolute) << "the last argument's window is in front";
        EXPECT_EQ(open.back(), (dir / "a.txt").string());
        EXPECT_EQ(open[3], (dir / "neu.txt").string());
        std::vector<std::string> patterned = {open[1], open[2]};
        // The order in which a directory lists its entries is not fixed, so the two matches are
        // sorted before comparing; "." sorts before "b".
        std::sort(patterned.begin(), patterned.end());
        EXPECT_EQ(patterned, (std::vector<std::string>{(dir / ".versteckt.md").string(),
                                                       (dir / "b.md").string()}))
            << "hidden files match";
        SetCurrentHost(previous);
    }
    EXPECT_TRUE(fs::exists(dir / "neu.txt"));
    EXPECT_TRUE(fs::exists(dir / "abs.txt")) << "an absolute path is a plain file on Linux";
    EXPECT_FALSE(fs::exists(dir / "-mono"));
    // The six are sub, a.txt, b.md and .versteckt.md from the setup plus neu.txt and abs.txt made
    // by the app. A file created for "nichts*.zz" would make seven.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 6)
        << "nothing but the named missing files is created";
    // The process must leave the directory before it is deleted, or later tests would start in one
    // that no longer exists.
    fs::current_path(saved);
    fs::remove_all(dir);
}

// A name longer than a name may be, one that cannot be created and one that is not a file each
// get their German box, nothing is created for them, and the other arguments still open.
TEST(CommandLineFiles, NamesThatCannotBeOpenedAreToldAndTheRestOpens) {
    if (!IsLinux)
        GTEST_SKIP() << "the real file system is the Linux build's";
    fs::path dir = fs::temp_directory_path() / ("ke-args-bad-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path saved = fs::current_path();
    fs::current_path(dir);
    const std::string tooLong(300, 'l');
    // The names fail for different reasons: 300 characters exceed the limit of 255, the second has
    // no parent directory, and /proc accepts no new files. gut.txt comes last to show that the
    // failures do not stop the loop.
    const char* argv[] = {"ke", tooLong.c_str(), "/ke-nirgends/dir/x", "/proc/x", "gut.txt"};
    TLinuxHost host(5, argv);
    {
        THost* previous = SetCurrentHost(&host);
        auto driver = std::make_unique<THeadlessDriver>(80, 25);
        BoxRecorder boxes(*driver);
        TEditorApp app(std::move(driver));
        ASSERT_EQ(boxes.Boxes.size(), 3u);
        EXPECT_NE(boxes.Boxes[0].find("Dateiname zu lang (mehr als 255 Zeichen):"),
                  std::string::npos)
            << boxes.Boxes[0];
        // The box shows the long name shortened, with "..." after its beginning.
        EXPECT_NE(boxes.Boxes[0].find(std::string(30, 'l') + "..."), std::string::npos);
        EXPECT_NE(boxes.Boxes[1].find("/ke-nirgends/dir/x."), std::string::npos) << boxes.Boxes[1];
        EXPECT_NE(boxes.Boxes[2].find("/proc/x."), std::string::npos) << boxes.Boxes[2];
        for (int i : {1, 2})
            EXPECT_NE(boxes.Boxes[i].find("Fehler beim Anlegen von"), std::string::npos);
        EXPECT_EQ(OpenFiles(), std::vector<std::string>{(dir / "gut.txt").string()});
        SetCurrentHost(previous);
    }
    std::vector<std::string> created;
    for (const auto& entry : fs::directory_iterator(dir))
        created.push_back(entry.path().filename().string());
    // Had the long name been cut to 255 characters and then used, a second entry would appear
    // here.
    EXPECT_EQ(created, std::vector<std::string>{"gut.txt"}) << "no file under a cut name";
    fs::current_path(saved);
    fs::remove_all(dir);
}
#endif

// "/28" starts with the DOS option character and must not be taken for a file in the root
// directory; "*.xyz" matches nothing and is not created literally.
TEST(CommandLineFiles, DosAndWindowsUpperCaseAndNeverCreateOptions) {
    if (IsLinux)
        GTEST_SKIP() << "the DOS and Windows rules";
    TFakeHost host(TPathStyle::Dos);
    TScopedHost scoped(host);
    host.Args = {"C:\\KE\\KE.EXE", "new.txt", "/28", "-mono", "*.xyz"};
    auto driver = std::make_unique<THeadlessDriver>(80, 25);
    TEditorApp app(std::move(driver));
    std::vector<std::string> created;
    for (const std::string& line : host.Log) {
        // rfind with position 0 matches only at the start of the line, so it is a prefix test.
        if (line.rfind("create ", 0) == 0)
            created.push_back(line);
    }
    EXPECT_EQ(created, std::vector<std::string>{"create C:\\NEW.TXT"});
    EXPECT_EQ(OpenFiles().size(), 1u);
}

// A short name that is too long in full (a deep current directory) is refused before anything
// is made for it; the other names still open.
TEST(CommandLineFiles, ANameTooLongInFullCreatesNothing) {
    TFakeHost host(IsLinux ? TPathStyle::Unix : TPathStyle::Dos);
    TScopedHost scoped(host);
    // Both forms are 251 characters long. Adding a separator and "neu.txt" gives 259, over the
    // limit of 255, although the argument itself has only seven characters.
    const std::string deep = IsLinux ? "/" + std::string(250, 'd') : "C:\\" + std::string(248, 'D');
    host.AddDirectory(deep);
    host.CurrentDir = deep;
    // The second name is absolute and short, so the deep current directory does not affect it.
    host.Args = {"ke", "neu.txt", IsLinux ? "/kurz.txt" : "C:\\KURZ.TXT"};
    auto driver = std::make_unique<THeadlessDriver>(80, 25);
    BoxRecorder boxes(*driver);
    TEditorApp app(std::move(driver));
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_NE(boxes.Boxes[0].find("Dateiname zu lang (mehr als 255 Zeichen):"), std::string::npos)
        << boxes.Boxes[0];
    std::vector<std::string> created;
    for (const std::string& line : host.Log) {
        if (line.rfind("create ", 0) == 0)
            created.push_back(line);
    }
    EXPECT_EQ(created,
              std::vector<std::string>{IsLinux ? "create /kurz.txt" : "create C:\\KURZ.TXT"});
    EXPECT_EQ(OpenFiles().size(), 1u);
}

// First the fake host has none of the files, which shows each command's fallback name; then files
// are added one by one to show when a found path replaces it.
TEST(ShortcutFiles, NamesPerRule) {
    TFakeHost host(IsLinux ? TPathStyle::Unix : TPathStyle::Dos);
    TScopedHost scoped(host);
    host.Args = {IsLinux ? "/opt/ke/ke" : "C:\\KE\\KE.EXE"};
    EXPECT_EQ(ShortcutFileName(cmEditAutoexec), "C:\\AUTOEXEC.BAT") << "SystemRoot unset";
    EXPECT_EQ(ShortcutFileName(cmEditConfigSys), "C:\\CONFIG.SYS");
    EXPECT_EQ(ShortcutFileName(cmEditWinIni), "WIN.INI") << "not found: the bare name";
    EXPECT_EQ(ShortcutFileName(cmEditOptionsIni), "OPTION.INI");
    EXPECT_EQ(ShortcutFileName(cmEditNetCfg), "C:\\NWCLIENT\\NET.CFG");
    EXPECT_EQ(ShortcutFileName(cmEditStartNet), "C:\\NWCLIENT\\STARTNET.BAT");
    EXPECT_EQ(ShortcutFileName(cmEditWinsockIni), "C:\\TRUMPET\\TRUMPWSK.INI");
    EXPECT_EQ(ShortcutFileName(cmEditFileIdDiz), "File_Id.Diz");
    EXPECT_EQ(ShortcutFileName(cmEditSignOnFile), "!");

    // The rest relies on drive letters and backslashes as path syntax, which the Unix-style host
    // does not use.
    if (IsLinux)
        return;
    host.Env["SystemRoot"] = "C:\\WINNT";
    host.AddFile("C:\\WINNT\\System32\\AutoExec.NT");
    host.AddFile("C:\\WINDOWS\\WIN.INI");
    host.AddFile("C:\\DKC200\\COM\\OPTIONS.INI");
    EXPECT_EQ(ShortcutFileName(cmEditAutoexec), "C:\\WINNT\\System32\\AutoExec.NT");
    // SystemRoot alone does not decide: the NT file must also exist, and each command is checked
    // separately, so one may switch while the other keeps its fallback.
    EXPECT_EQ(ShortcutFileName(cmEditConfigSys), "C:\\CONFIG.SYS") << "Config.NT is missing";
    EXPECT_EQ(ShortcutFileName(cmEditWinIni), "C:\\WINDOWS\\WIN.INI");
    // The file found is OPTIONS.INI, while the fallback name above is OPTION.INI without the S;
    // the two differ and must not be merged.
    EXPECT_EQ(ShortcutFileName(cmEditOptionsIni), "C:\\DKC200\\COM\\OPTIONS.INI");
}
