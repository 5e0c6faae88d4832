// The shipped languages: per language small fixtures with the class of every byte, lines run
// one after the other so that regions across lines count; and the choice of a language by a
// file's name and first line.
#include <gtest/gtest.h>

#include "tests/framework/syntax/syntax_fixture.h"

namespace {

// Two tables drive two parameterized tests, both on the one catalog that ShippedCatalog loads at
// its first call. A LanguageCase row gets its highlighter by language name through Named,
// ClassLetters turns the row's lines into strings of class letters, and these are compared line by
// line with the expected ones. A ChoiceCase row goes through For instead, and only the name of the
// language found is compared. Rows do not affect each other's state, since ClassLetters starts
// each run from Initial.
struct LanguageCase {
    // Part of the test's name, so it must be unique and free of signs such as '/' and '+'. The
    // language name cannot serve for this: "C/C++" has such signs and three rows share it.
    const char* Name;
    // Handed to Named, so it must be the name the definition gives itself, as in "Konfiguration".
    const char* Language;
    // Without line ends. An escape in the source is one byte of the line: "\tEOF" is four bytes
    // long and needs four letters.
    std::vector<std::string> Lines;
    // One string per entry of Lines, one letter per byte, with the letters of ClassLetter: "CC :=
    // gcc" stands against "vvvvv....", five bytes of variable and four normal ones. An empty line
    // has an empty string.
    std::vector<std::string> Classes;
};

// GoogleTest finds this overload by the argument's type and prints the name in its messages in
// place of the struct's bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.Name;
}

class ShippedLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(ShippedLanguage, GivesEveryByteItsClass) {
    const LanguageCase& c = GetParam();
    auto highlighter = ShippedCatalog().Named(c.Language);
    // Must stop the test here, as the highlighter is dereferenced next.
    ASSERT_NE(highlighter, nullptr) << c.Language;
    const std::vector<std::string> got = ClassLetters(*highlighter, c.Lines);
    // Indexes both lists by the count of Lines, so a row needs as many Classes as Lines. A
    // mismatch does not end the loop, so one run shows all differing lines of a row.
    for (std::size_t i = 0; i < c.Lines.size(); ++i)
        EXPECT_EQ(got[i], c.Classes[i]) << "line " << i << ": " << c.Lines[i];
}

// The order of lines within a row matters, because later lines test what earlier ones left open.
// In CStringsAndCharacters the comment ends in a backslash, so "continued" must come out as nine
// times c. In ShellHereDocument "  EOF not yet" is still string, the tab and EOF close the
// document, and echo is a keyword again. In the YAML row '#' inside the block is plain string
// text, and the block lasts over the empty line until "next:" stands at the margin.
const LanguageCase LanguageCases[] = {
    {"CPreprocessorAndComments",
     "C/C++",
     {"#include <stdio.h>", "#define X(a) \\", "  (a + 1) // c", "int main() { /* open",
      "  still */ return 0x1F + 1.5e-3f; }"},
     {"pppppppppsssssssss", "pppppppppppppp", "ppppppppppcccc", "ttt..........ccccccc",
      "cccccccccc.kkkkkk.nnnn...nnnnnnn..."}},
    {"CStringsAndCharacters",
     "C/C++",
     {"const char* s = \"a\\\"b\"; char c = '\\n';", "unsigned long x; // end \\", "continued",
      "for (; x < 10; ++x) if (x) break;"},
     {"kkkkk.tttt......ssssss..tttt.....hhhh.", "tttttttt.tttt....cccccccc", "ccccccccc",
      "kkk........nn.......kk.....kkkkk."}},
    {"CRawStringAcrossLines",
     "C/C++",
     {"auto r = R\"x(raw )\" still", "more)x\" + 1;"},
     {"kkkk.....ssssssssssssssss", "sssssss...n."}},
    {"Batch",
     "Batch",
     {"@echo off", "REM a comment", ":: also", ":loop", "set X=%PATH%;%1 %%i %~dp0",
      "if exist \"a b\" goto loop", "echo !V! done"},
     {"kkkkk.kkk", "ccccccccccccc", "ccccccc", "lllll", "kkk...vvvvvv.vv.vvv.vvvvv",
      "kk.kkkkk.sssss.kkkk.....", "kkkk.vvv....."}},
    {"ShellQuotingAndVariables",
     "Shell",
     {"#!/bin/sh", "x=1 # c", "echo \"a $x ${y:-z} $(ls \"$d\")\" 'q $x' a#b",
      "if [ -n \"$1\" ]; then echo `date`; fi"},
     {"ccccccccc", "vvn.ccc", "kkkk.sssvvsvvvvvvvsvv...svvsvs.ssssss....",
      "kk......svvs....kkkk.kkkk.ssssss..kk"}},
    {"ShellHereDocument",
     "Shell",
     {"cat <<-EOF >f", "text $v", "  EOF not yet", "\tEOF", "echo"},
     {"....ssssss...", "sssssvv", "sssssssssssss", "ssss", "kkkk"}},
    {"ShellQuotedHereDocumentAndMultiLineString",
     "Shell",
     {"cat <<'END'", "$x", "END", "s='a", "b' # c"},
     {"....sssssss", "vv", "sss", "vvss", "ss.ccc"}},
    {"IniAndConfigSys",
     "INI",
     {"[boot]", "; comment", "shell=progman.exe", "DEVICE=C:\\DOS\\SPEICHER.SYS", "rem old",
      "FILES=40"},
     {"HHHHHH", "ccccccccc", "llllll...........", "lllllll...................", "ccccccc",
      "llllllnn"}},
    {"Configuration",
     "Konfiguration",
     {"# /etc/fstab", "UUID=1 / ext4 defaults 0 1 # root"},
     {"cccccccccccc", "llllln.................n.n.cccccc"}},
    {"Netlist",
     "Netzliste",
     {"* RC filter", "R1 in out 10k", "C1 out 0 2.2u ; cap", ".model D1N4148 D(IS=2.52n)",
      "+ RS=0.568", ".TRAN 1n 10u"},
     {"ccccccccccc", "tt........nnn", "tt.....n.nnnn.ccccc", "pppppp..............nnnnn.",
      "k....nnnnn", "ppppp.nn.nnn"}},
    {"Makefile",
     "Makefile",
     {"# build", "CC := gcc", "all: main.o $(OBJ)", "\t$(CC) -o $@ $^ # link", "ifeq ($(X),1)",
      "include rules.mk"},
     {"ccccccc", "vvvvv....", "llll........vvvvvv", ".vvvvv....vv.vv.cccccc", "kkkk..vvvv...",
      "kkkkkkk........."}},
    {"Python",
     "Python",
     {"@dataclass", "def f(x: int) -> str:  # c", "    s = \"\"\"doc", "    more\"\"\"",
      "    return 'a\\'b' + str(1_000)"},
     {"pppppppppp", "kkk......ttt.....ttt...ccc", "........ssssss", "sssssssssss",
      "....kkkkkk.ssssss...ttt.nnnnn."}},
    {"Json",
     "JSON",
     {"{\"a\": [1, -2.5e3, true, null],", " \"b\\\"c\": \"d\"}"},
     {".sss...n..nnnnnn..kkkk..kkkk..", ".ssssss..sss."}},
    {"YamlBlockEndsWhereIndentationComesBack",
     "YAML",
     {"---", "list:", "  - name: x # c", "    url: http://a", "text: |", "  block # not", "",
      "  : more", "next: &a !!str 5"},
     {"HHH", "lllll", "..kkllllll..ccc", "....llll.........", "lllll.s", "sssssssssssss", "",
      "ssssssss", "lllll.vv.ttttt.n"}},
    {"Markdown",
     "Markdown",
     {"# Title", "Some *em* and **bold** and `code` [link](http://x)", "```", "# not heading",
      "```", "> quote", "- item"},
     {"HHHHHHH", ".....eeee.....eeeeeeee.....ssssss.llllllvvvvvvvvvv", "sss", "sssssssssssss",
      "sss", "ccccccc", "kk...."}},
    {"Diff",
     "Diff",
     {"diff --git a/x b/x", "--- a/x", "+++ b/x", "@@ -1,2 +1,2 @@", " same", "-old", "+new"},
     {"HHHHHHHHHHHHHHHHHH", "HHHHHHH", "HHHHHHH", "lllllllllllllll", ".....", "rrrr", "aaaa"}},
    {"Xml",
     "XML",
     {"<?xml version=\"1.0\"?>", "<a href='x'>t &amp; <!-- c", "--></a>"},
     {"ppppppppppppppppppppp", "kk.llll.sssk..vvvvv.cccccc", "ccckkkk"}},
    {"Manual",
     "KE-Handbuch",
     {"2. Aufruf", "=========", "    ke [Optionen]", "Alt-F3     Fenster", "^Q^F       Suchen"},
     {"HHHHHHHHH", "HHHHHHHHH", "sssssssssssssssss", "kkkkkk............", "kkkk............."}},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, ShippedLanguage, testing::ValuesIn(LanguageCases),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                             return std::string(info.param.Name);
                         });

struct ChoiceCase {
    const char* Name;
    // May carry folders in either slash style, and upper case must not matter: "/src/editor.CPP"
    // has to give "C/C++".
    const char* File;
    const char* FirstLine;
    const char* Language;  // "" for none
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.Name;
}

class LanguageChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoice, FollowsNameThenFirstLine) {
    const ChoiceCase& c = GetParam();
    const auto highlighter = ShippedCatalog().For(c.File, c.FirstLine);
    // A null highlighter is turned into "", so that finding no language is compared like any name.
    EXPECT_EQ(highlighter ? highlighter->Language().Name : "", c.Language);
}

// The rows with an empty first line can be decided by the file name alone. "run", "tool", "data"
// and "change" have names that say nothing, so their first line must decide. "x.py" with a shell's
// first line sets the two against each other, and the name has to win. "notes.txt" with "Hallo"
// fits neither way and must give no language.
INSTANTIATE_TEST_SUITE_P(
    Names, LanguageChoice,
    testing::Values(ChoiceCase{"Cpp", "/src/editor.CPP", "", "C/C++"},
                    ChoiceCase{"Header", "x.h", "", "C/C++"},
                    ChoiceCase{"Makefile", "/w/Makefile", "", "Makefile"},
                    ChoiceCase{"ConfigSys", "C:\\CONFIG.SYS", "", "INI"},
                    ChoiceCase{"AutoexecBat", "AUTOEXEC.BAT", "", "Batch"},
                    ChoiceCase{"SystemIni", "SYSTEM.INI", "", "INI"},
                    ChoiceCase{"Fstab", "/etc/fstab", "", "Konfiguration"},
                    ChoiceCase{"Bashrc", "/home/u/.bashrc", "", "Shell"},
                    ChoiceCase{"Netlist", "AMP.CIR", "", "Netzliste"},
                    ChoiceCase{"Manual", "KE.HLP", "", "KE-Handbuch"},
                    ChoiceCase{"ShebangShell", "run", "#!/bin/bash", "Shell"},
                    ChoiceCase{"ShebangEnvPython", "tool", "#!/usr/bin/env python3", "Python"},
                    ChoiceCase{"XmlDeclaration", "data", "<?xml version=\"1.0\"?>", "XML"},
                    ChoiceCase{"DiffHeader", "change", "diff --git a/x b/x", "Diff"},
                    ChoiceCase{"NameBeforeFirstLine", "x.py", "#!/bin/sh", "Python"},
                    ChoiceCase{"Unknown", "notes.txt", "Hallo", ""}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.Name); });

}  // namespace
