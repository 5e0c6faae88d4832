// Builds TKommando from a fuzzed program name, environment and parameters on the fake host
// and asks every kind of question. Input: NUL-separated fields; the first names the program,
// the second is its variable (read under the name and under "KE"), the rest are parameters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "build_rules/build.h"
#include "framework/host/fake_host.h"
#include "kommando/kommando.h"
#include "kommando/string_helpers.h"
#include "kommando/video_mode.h"

namespace {

std::vector<std::string> Fields(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            fields.emplace_back();
        } else {
            fields.back().push_back(static_cast<char>(data[i]));
        }
    }
    return fields;
}

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> fields = Fields(data, size);
    TFakeHost host(IsLinux ? TPathStyle::Unix : TPathStyle::Dos);
    TScopedHost scope(host);
    host.Args = {(IsLinux ? "/usr/bin/" : "C:\\TOOLS\\") + fields[0]};
    std::string variable = fields.size() > 1 ? fields[1] : "";
    host.Env["KE"] = variable;
    host.Env[fields[0]] = variable;
    for (std::size_t i = 2; i < fields.size(); ++i)
        host.Args.push_back(fields[i]);
    try {
        TKommando k;
        Check(k.Line.size() <= 255 && k.PlainCount <= k.WordCount);
        const char* names[] = {"MONO", "50", "25", "43", "HERC", "VMode", "28", "N", "", "-"};
        for (const char* name : names) {
            (void)k.OptionSet(name);
            double value = k.Value(name);
            Check(value == value);  // never NaN
            (void)k.IntValue(name);
        }
        for (int n = 0; n < 256; ++n) {
            ShortString word = k.GetWord(static_cast<std::uint8_t>(n));
            Check(word.size() <= 255);
            (void)k.OptionSet(word);
            (void)k.Value(word);
        }
        for (std::size_t i = 2; i < fields.size(); ++i)
            (void)k.IntValue(fields[i]);
        for (std::int32_t start : {3, 259, 255})
            (void)VideoModeFromOptions(start);
        (void)Banner(k.Line);
    } catch (const TFakeExit& exit) {
        // The easter egg ends the program; on the fake host that ends this run.
        Check(exit.Code == 1);
    }
    return 0;
}
