// Emergency saves on the fake host's files: the NAME.save series beside the file, untitled texts
// in the current directory, the home directory when the first place takes no file, and never a
// byte written over an existing file.
#include "framework/editor/files/emergency_save.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/host/fake_host.h"

namespace {

class EmergencySaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Host.AddDirectory("/texte");
        Host.AddDirectory("/home/anna");
        Host.Env["HOME"] = "/home/anna";
    }
    std::string Read(const std::string& path) const { return Host.FileBytes(path).value_or(""); }

    TFakeHost Host;
    TScopedHost Installed{Host};
};

TEST_F(EmergencySaveTest, SeriesBesideTheFileNeverOverwrites) {
    const std::string doc = "/texte/brief.txt";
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
    Host.CurrentDir = "/texte";
    // Written under their full names, which the closing report shows.
    EXPECT_EQ(EmergencySave(TTextBuffer("eins"), "", 1), "/texte/untitled-1.save");
    EXPECT_EQ(EmergencySave(TTextBuffer("zwei"), "", 2), "/texte/untitled-2.save");
    EXPECT_EQ(EmergencySave(TTextBuffer("noch eins"), "", 1), "/texte/untitled-1.save.1");
    EXPECT_EQ(Read("/texte/untitled-1.save"), "eins");
    EXPECT_EQ(Read("/texte/untitled-2.save"), "zwei");
    EXPECT_EQ(Read("/texte/untitled-1.save.1"), "noch eins");
    Host.CurrentDir = "/";
    EXPECT_EQ(EmergencySave(TTextBuffer("oben"), "", 1), "/untitled-1.save");
}

// A place that takes no file (its directory is gone, or the current directory was removed)
// sends the text to the home directory.
TEST_F(EmergencySaveTest, HomeDirectoryWhenTheFirstPlaceTakesNoFile) {
    EXPECT_EQ(EmergencySave(TTextBuffer("text"), "/gone/brief.txt", 0),
              "/home/anna/brief.txt.save");
    EXPECT_EQ(Read("/home/anna/brief.txt.save"), "text");

    Host.CurrentDir = "/lost";
    EXPECT_EQ(EmergencySave(TTextBuffer("ohne Namen"), "", 1), "/home/anna/untitled-1.save");
    EXPECT_EQ(Read("/home/anna/untitled-1.save"), "ohne Namen");

    Host.Env["HOME"] = "/no-home";
    EXPECT_EQ(EmergencySave(TTextBuffer("text"), "/gone/brief.txt", 0), "")
        << "nowhere to write is reported, not pretended";
    Host.Env.erase("HOME");
    EXPECT_EQ(EmergencySave(TTextBuffer("text"), "/gone/brief.txt", 0), "");
}

}  // namespace
