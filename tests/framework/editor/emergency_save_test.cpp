// Emergency saves on the fake host's files: the NAME.save series beside the file, untitled texts
// in the current directory, the home directory when the first place takes no file, and never a
// byte written over an existing file. Paths are written the Unix way and become DOS paths on
// drive C: for a build whose paths are those.
#include "framework/editor/files/emergency_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "build_rules/build.h"
#include "framework/host/fake_host.h"

namespace {

std::string P(std::string path) {
    if (IsLinux)
        return path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return "C:" + path;
}

class EmergencySaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Host.AddDirectory(P("/texte"));
        Host.AddDirectory(P("/home/anna"));
        SetHome(P("/home/anna"));
    }
    void SetHome(const std::string& path) { Host.Env[IsLinux ? "HOME" : "USERPROFILE"] = path; }
    std::string Read(const std::string& path) const { return Host.FileBytes(path).value_or(""); }

    TFakeHost Host{IsLinux ? TPathStyle::Unix : TPathStyle::Dos};
    TScopedHost Installed{Host};
};

TEST_F(EmergencySaveTest, SeriesBesideTheFileNeverOverwrites) {
    const std::string doc = P("/texte/brief.txt");
    Host.WriteFile(doc, "original");
    Host.WriteFile(doc + ".save.1", "an earlier rescue");
    const std::string texts[] = {"first", "second", "third"};
    const std::string expected[] = {doc + ".save", doc + ".save.2", doc + ".save.3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(EmergencySave(TTextBuffer(texts[i]), doc, 0), expected[i]);
        EXPECT_EQ(Read(expected[i]), texts[i]);
    }
    EXPECT_EQ(Read(doc), "original");
    EXPECT_EQ(Read(doc + ".save.1"), "an earlier rescue");
}

TEST_F(EmergencySaveTest, UntitledTextsGoToTheCurrentDirectory) {
    Host.CurrentDir = P("/texte");
    // Written under their full names, which the closing report shows.
    EXPECT_EQ(EmergencySave(TTextBuffer("eins"), "", 1), P("/texte/untitled-1.save"));
    EXPECT_EQ(EmergencySave(TTextBuffer("zwei"), "", 2), P("/texte/untitled-2.save"));
    EXPECT_EQ(EmergencySave(TTextBuffer("noch eins"), "", 1), P("/texte/untitled-1.save.1"));
    EXPECT_EQ(Read(P("/texte/untitled-1.save")), "eins");
    EXPECT_EQ(Read(P("/texte/untitled-2.save")), "zwei");
    EXPECT_EQ(Read(P("/texte/untitled-1.save.1")), "noch eins");
    Host.CurrentDir = P("/");
    EXPECT_EQ(EmergencySave(TTextBuffer("oben"), "", 1), P("/untitled-1.save"));
}

// A place that takes no file (its directory is gone, or the current directory was removed)
// sends the text to the home directory.
TEST_F(EmergencySaveTest, HomeDirectoryWhenTheFirstPlaceTakesNoFile) {
    EXPECT_EQ(EmergencySave(TTextBuffer("text"), P("/gone/brief.txt"), 0),
              P("/home/anna/brief.txt.save"));
    EXPECT_EQ(Read(P("/home/anna/brief.txt.save")), "text");

    Host.CurrentDir = P("/lost");
    EXPECT_EQ(EmergencySave(TTextBuffer("ohne Namen"), "", 1), P("/home/anna/untitled-1.save"));
    EXPECT_EQ(Read(P("/home/anna/untitled-1.save")), "ohne Namen");

    SetHome(P("/no-home"));
    EXPECT_EQ(EmergencySave(TTextBuffer("text"), P("/gone/brief.txt"), 0), "")
        << "nowhere to write is reported, not pretended";
    Host.Env.clear();
    EXPECT_EQ(EmergencySave(TTextBuffer("text"), P("/gone/brief.txt"), 0), "");
}

}  // namespace
