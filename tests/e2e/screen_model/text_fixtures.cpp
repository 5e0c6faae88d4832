// Texts shaped like the files people edit. Every generator is deterministic: a failure shows
// the same text again.
#include "tests/e2e/screen_model/text_fixtures.h"

#include <utf8proc.h>

#include <cstdio>
#include <string_view>

namespace e2e {
namespace {

std::string Utf8(char32_t ch) {
    utf8proc_uint8_t bytes[4];
    const auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(ch), bytes);
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

std::string Repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Names padded with tabs to the next column of eight, two of them where the name is short, as
// in the system's list: every tab width from 1 to 8 turns up.
std::string Services() {
    static constexpr const char* Names[] = {
        "tcpmux",       "echo",     "discard",      "systat",     "daytime",  "netstat", "qotd",
        "chargen",      "ftp-data", "ftp",          "ssh",        "telnet",   "smtp",    "time",
        "whois",        "tacacs",   "domain",       "gopher",     "finger",   "http",    "kerberos",
        "iso-tsap",     "pop3",     "sunrpc",       "auth",       "nntp",     "ntp",     "epmap",
        "netbios-ns",   "imap2",    "snmp",         "snmp-trap",  "cmip-man", "xdmcp",   "bgp",
        "irc",          "smux",     "imap3",        "ldap",       "svrloc",   "https",   "snpp",
        "microsoft-ds", "kpasswd",  "urd",          "submission", "isakmp",   "rtsp",    "ipp",
        "ldaps",        "rsync",    "iscsi-target", "openvpn",    "radius",   "nfs",     "x11",
        "postgresql",   "mysql",    "git",          "z",
    };
    std::string out = "# Network services, Internet style\n#\n# Updated from the registry.\n\n";
    int port = 1;
    for (int round = 0; round < 6; ++round) {
        for (const char* name : Names) {
            std::string entry = name;
            if (round > 0)
                entry += std::string(static_cast<std::size_t>(round), "abcdefgh"[round]);
            for (const char* proto : {"tcp", "udp"}) {
                std::string line = entry;
                line += entry.size() < 8 ? "\t\t" : "\t";
                line += std::to_string(port) + "/" + proto;
                if (port % 3 == 0)
                    line += "\t\t" + entry.substr(0, 3) + "-alias";
                if (port % 2 == 0)
                    line += "\t\t\t# " + std::string(name) + " service multiplexer";
                out += line + "\n";
            }
            port += 1 + port % 7;
        }
        out += "\n# Round " + std::to_string(round) + "\n";
    }
    return out;
}

std::string CHeader() {
    std::string out =
        "/* Copyright (C) 1991-2023 Free Software Foundation, Inc.\n"
        "   This file is part of a C library: the declarations of its streams.\n"
        "   A comment line that is longer than any window this test uses, so that it runs past "
        "the right edge of the screen.  */\n\n"
        "#ifndef\t_STDIO_H\n#define\t_STDIO_H\t1\n\n#include <stddef.h>\n\n";
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        out += "struct\tstream_" + n + "\n{\n";
        out += "\tint\tflags;\t\t/* High-order word is magic.  */\n";
        out += "\tchar\t*read_ptr;\t/* Current read pointer */\n";
        out += "\tstatic\tunsigned short\tcolumn_" + n + ";\n";
        out += "};\n\n";
        out += "extern int\tfunction_" + n + " (struct stream_" + n +
               " *__restrict __stream,\n\t\t\tconst char *__restrict __format, ...);\n";
        out += "static\tinline int\n";
        out += "get_" + n + " (void)\n{\n\treturn\t" + n + ";\n}\n";
        out += "#define\tMACRO_" + n +
               "(x, y)\t\\\n\tdo {\t\t\\\n\t\t(x) = (y);\t\\\n\t} while (0)\n\n";
    }
    out += "#endif /* <stdio.h> included.  */\n";
    return out;
}

// Entries of a compose table: key names, the result in quotes, its name. The results come from
// many scripts, precomposed and with combining marks, wide ones among them.
std::string ComposeTable() {
    struct Range {
        char32_t First;
        char32_t Last;
        const char* Script;
    };
    static constexpr Range Ranges[] = {
        {0xC0, 0xFF, "LATIN"},
        {0x100, 0x17F, "LATIN EXTENDED"},
        {0x391, 0x3C9, "GREEK"},
        {0x410, 0x44F, "CYRILLIC"},
        {0x531, 0x556, "ARMENIAN"},
        {0x5D0, 0x5EA, "HEBREW"},
        {0x627, 0x64A, "ARABIC"},
        {0xE01, 0xE2E, "THAI"},
        {0x10D0, 0x10F0, "GEORGIAN"},
        {0x2190, 0x21FF, "ARROWS"},
        {0x2200, 0x22FF, "MATHEMATICAL"},
        {0x2500, 0x257F, "BOX DRAWING"},
        {0x3041, 0x3096, "HIRAGANA"},
        {0x30A1, 0x30FA, "KATAKANA"},
        {0x4E00, 0x4E80, "CJK"},
        {0xAC00, 0xAC60, "HANGUL"},
        {0xFF01, 0xFF5E, "FULLWIDTH"},
        {0x1F600, 0x1F64F, "EMOJI"},
    };
    // Marks that stay within their script's letters.
    static constexpr char32_t Marks[] = {0x301, 0x308, 0x5B8, 0x64E, 0xE34, 0x300};
    std::string out = "# Compose sequences for many scripts\ninclude \"%L\"\n\n";
    int n = 0;
    for (const Range& range : Ranges) {
        for (char32_t ch = range.First; ch <= range.Last; ch += 3, ++n) {
            char code[16];
            std::snprintf(code, sizeof code, "U%04X", static_cast<unsigned>(ch));
            std::string result = Utf8(ch);
            if (n % 5 == 0 && range.First < 0x1000)
                result += Utf8(Marks[n % 6]);
            if (n % 11 == 0 && range.First < 0x200)
                result += Utf8(0x323);  // a second mark below
            out += "<Multi_key> <" + std::string(1, "aeiouy"[n % 6]) + "> <" + code + ">\t: \"" +
                   result + "\"\t" + code + " # " + range.Script + " " + std::to_string(n) + "\n";
        }
    }
    return out;
}

// A tab after every column from 0 to 99, after ASCII, wide characters and marks, so that every
// tab width shows at every offset the window may start at.
std::string TabColumns() {
    std::string out;
    for (int k = 0; k < 100; ++k)
        out += std::string(static_cast<std::size_t>(k), 'x') + "\t|\t" + std::to_string(k) + "\n";
    for (int k = 0; k < 40; ++k)
        out += Repeat("中", k) + "\t|" + Repeat("a\t", k % 9) + "|\n";
    for (int k = 0; k < 20; ++k)
        out += Repeat("e\xcc\x81", k) + "\t|\t" + Repeat("\t", k % 4) + "|\n";
    for (int k = 0; k < 16; ++k)
        out += Repeat("ab\tc", k) + "\n";
    return out;
}

// Wide characters at every offset against both edges, marks on wide and narrow ones, emoji.
std::string WideAndCombining() {
    std::string out;
    for (int k = 0; k < 60; ++k) {
        out += std::string(static_cast<std::size_t>(k % 7), 'a') +
               Repeat("漢字かなカナ한글", 4 + k % 5) + "|" + std::to_string(k) + "\n";
        out += Repeat("e\xcc\x81o\xcc\x88\xcc\xa3", k % 30) + "中\xcc\x81" + "x\n";
        out += Repeat("😀 🙏", k % 25) + "✅" + Repeat("ｆｕｌｌ", k % 4) + "\n";
    }
    out += "\xcc\x81 a mark at the start of a line\n";
    out += "\t\xcc\x81 a mark after a tab\n";
    return out;
}

// Every control a terminal acts on, raw and inside the sequences that would move the cursor,
// clear the screen, set a title or turn a line around.
std::string Controls() {
    std::string out = "C0:";
    for (char c = 1; c < 0x20; ++c) {
        if (c != '\n' && c != '\t')
            out += std::string(1, c) + " ";
    }
    out += "| DEL:\x7f|\nC1:";
    for (char32_t ch = 0x80; ch <= 0x9F; ++ch)
        out += Utf8(ch);
    out += "|\n";
    for (char32_t ch : {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069,
                        0x200E, 0x200F, 0x061C})
        out += "bidi " + Utf8(ch) + "txt.exe\t|\n";
    for (int k = 0; k < 30; ++k) {
        out += "ESC\x1b[2J\x1b[H\x1b[31mred\x1b[0m CSI" + Utf8(0x9B) + "2J OSC" + Utf8(0x9D) +
               "0;title" + Utf8(0x9C) + " NEL" + Utf8(0x85) + "next\tlone CR\r here\n";
        out += std::string(static_cast<std::size_t>(k), ' ') + Utf8(0x202E) + "evil" +
               Utf8(0x202C) + "\t" + Utf8(0x2067) + "isolated" + Utf8(0x2069) + "\x1b]0;t\x07|\n";
    }
    return out;
}

// Mostly UTF-8 with bytes that are not: a lone lead, a continuation byte, an 8-bit CSI, an
// over-long form, a surrogate, a sequence cut at the line's end.
std::string BrokenBytes() {
    std::string out;
    for (int k = 0; k < 50; ++k) {
        out += "Grüße " + std::to_string(k) +
               " \xff lone \xc3 lead\t\x80 cont \x9b"
               "2J csi \xc0\xaf"
               " long \xed\xa0\x80 surrogate\t|中|\xe2\x82\n";
        out += "plain line " + std::to_string(k) +
               "\t\x1b"
               "c\n";
    }
    return out;
}

// A DOS text: code page 437 letters and frames, every byte from 0x80 up, CR LF line ends.
std::string Cp437Text() {
    std::string out =
        "\xc9\xcd\xcd\xcd\xcd\xcd\xbb\r\n\xba Men\x81 \xba\r\n\xc8\xcd\xcd\xcd\xcd\xcd\xbc\r\n";
    for (int k = 0; k < 40; ++k) {
        std::string line = "Zeile " + std::to_string(k) + "\t";
        for (int b = 0x80 + k % 8; b <= 0xFF; b += 1 + k % 3)
            line += static_cast<char>(b);
        out += line + "\t\x84\x94\x81\xe1\r\n";
    }
    return out;
}

// Lines far longer than any window, with tabs and wide characters in them, between short ones.
std::string LongLines() {
    std::string out;
    for (int k = 0; k < 12; ++k) {
        std::string line;
        for (int i = 0; i < 80 * (k + 1); ++i) {
            line += static_cast<char>('a' + i % 26);
            if (i % 37 == 5)
                line += '\t';
            if (i % 29 == 3)
                line += "宽";
            if (i % 53 == 7)
                line += "e\xcc\x81";
        }
        out += line + "\nshort " + std::to_string(k) + "\n";
    }
    return out;
}

// ISO 8859-1 with its upper half, C1 controls among it (raw, as a terminal could take them for
// CSI, OSC, ST and NEL) and tabs.
std::string Latin1Text() {
    std::string out =
        "Gr\xfc\xdf"
        "e aus K\xf6ln\tund M\xfcnchen\n";
    for (int k = 0; k < 30; ++k) {
        std::string line = "Zeile " + std::to_string(k) + "\t";
        for (int b = 0x80 + k % 4; b <= 0xFF; b += 1 + k % 5)
            line += static_cast<char>(b);
        out += line +
               "\n\x9b"
               "2J\x9d"
               "0;Titel\x9c\tNEL\x85weiter\x7f|\n";
    }
    return out;
}

// Windows-1252's typographic characters, the five bytes it leaves undefined among them.
std::string Cp1252Text() {
    std::string out =
        "\x84"
        "Anf\xfchrung\x93 \x96 Gedankenstrich \x80 \x85\t\x99\n";
    for (int k = 0; k < 20; ++k) {
        std::string line = std::string(static_cast<std::size_t>(k), ' ') + "\t";
        for (int b = 0x80; b <= 0x9F; ++b)
            line += static_cast<char>(b);
        out += line + "\t|\n";
    }
    return out;
}

// The bytes where ISO 8859-15 differs from ISO 8859-1.
std::string Latin9Text() {
    std::string out;
    for (int k = 0; k < 20; ++k)
        out += "Preis " + std::to_string(k) + " \xa4\t\xa6\xa8\xb4\xb8\xbc\xbd\xbe \xe9t\xe9\n";
    return out;
}

// Characters whose width terminals count differently: zero-width and format characters,
// noncharacters, unassigned and private-use code points, emoji and their sequences, East
// Asian ambiguous ones. Each stands at a line's start, in its middle, at its end and at every
// offset against the right edge, with a ruler after it that shows any shift; the walk selects
// some of them.
std::string UncertainWidths() {
    static constexpr const char* Samples[] = {"\u200B",
                                              "\u200C",
                                              "\u200D",
                                              "\u200E",
                                              "\uFEFF",
                                              "\u00AD",
                                              "\u2060",
                                              "\u2028",
                                              "\u2029",
                                              "\u0600",
                                              "\uFE0F",
                                              "\uFE0E",
                                              "\U000E0001",
                                              "\U000E0041",
                                              "\uFFFF",
                                              "\uFFFE",
                                              "\uFDD0",
                                              "\U0001FFFE",
                                              "\u0378",
                                              "\U0001FAFF",
                                              "\uE000",
                                              "\uF8FF",
                                              "\U0010FFFD",
                                              "\U0001F1E9",
                                              "\U0001F1E9\U0001F1EA",
                                              "\U0001F468\u200D\U0001F469\u200D\U0001F467",
                                              "\u2764\uFE0F",
                                              "1\uFE0F\u20E3",
                                              "\U0001F44D\U0001F3FD",
                                              "\U0001F3FD",
                                              "\U0001F9D1",
                                              "\u3000",
                                              "\u03B1\u0416",
                                              "\u2605\u2460",
                                              "\U0001F3F4\U000E0067\U000E0062\U000E007F",
                                              "a\u200Db",
                                              "a\uFE0F"};
    std::string out;
    int n = 0;
    for (const char* sample : Samples) {
        const std::string s = sample;
        out += s + "start|0123456789\n";
        out += "mid " + s + " dle|0123456789\n";
        out += "end " + std::to_string(n++) + " " + s + "\n";
        for (int k = 30; k < 42; k += 3)
            out += std::string(static_cast<std::size_t>(k), '-') + s + "|edge" + s + "x\n";
    }
    return out;
}

// Emoji sequences: families of four and of three joined by ZWJ, a flag, a keycap, a skin tone,
// a heart with its presentation selector, a tag sequence and a keycap without the selector,
// each at a line's start, in its middle beside all the others, at its end and at every offset
// against the right edge of each screen width, twice side by side after it; the walk's
// selection lies over the middle ones.
std::string EmojiSequences() {
    static constexpr const char* Samples[] = {
        "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",
        "\U0001F468\u200D\U0001F469\u200D\U0001F467",
        "\U0001F1E9\U0001F1EA",
        "1\uFE0F\u20E3",
        "\U0001F44D\U0001F3FD",
        "\u2764\uFE0F",
        "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F",
        "#\u20E3"};
    std::string all;
    for (const char* sample : Samples)
        all += sample;
    std::string out;
    for (const char* sample : Samples) {
        const std::string s = sample;
        out += s + "start|0123456789\n";
        out += "mid " + s + " dle " + all + "|0123456789\n";
        out += "end " + s + "\n";
        for (int edge : {38, 78, 98}) {
            for (int k = edge - 6; k <= edge; ++k)
                out += std::string(static_cast<std::size_t>(k), '-') + s + "|" + s + s + "x\n";
        }
    }
    return out;
}

}  // namespace

const std::vector<TextFixture>& TextFixtures() {
    static const std::vector<TextFixture> fixtures = {
        {"services", "services", &Services},
        {"c_header", "stdio.h", &CHeader},
        {"compose_table", "Compose", &ComposeTable},
        {"tab_columns", "tabs.txt", &TabColumns},
        {"wide_and_combining", "wide.txt", &WideAndCombining},
        {"controls", "controls.txt", &Controls},
        {"broken_bytes", "broken.txt", &BrokenBytes},
        {"cp437_text", "DOS.TXT", &Cp437Text},
        {"long_lines", "long.txt", &LongLines},
        {"latin1_text", "latin1.txt", &Latin1Text, "LATIN1"},
        {"cp1252_text", "cp1252.txt", &Cp1252Text, "CP1252"},
        {"latin9_text", "latin9.txt", &Latin9Text, "ISO-8859-15"},
        // Its name shows in the window's title and the file dialog.
        {"uncertain_widths",
         "widths\u200B\u00AD\U0001F600\U0001F1E9\U0001F1EA\uE000\u03B2\uFFFF.txt",
         &UncertainWidths},
        // Its name shows whole in the window's title and the file dialog's list.
        {"emoji_sequences",
         "e\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466\U0001F1E9\U0001F1EA1"
         "\uFE0F\u20E3\u2764\uFE0F.txt",
         &EmojiSequences},
    };
    return fixtures;
}

}  // namespace e2e
