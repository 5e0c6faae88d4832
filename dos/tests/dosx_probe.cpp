// Tries what a program asks of the extender, the same way under DOS and under Linux, and prints
// what it saw: dos-test.sh compares the two outputs. Arguments, the C++ runtime (strings,
// unique_ptr, exceptions), a large allocation, files (write, read back, size, rename, remove),
// a directory made, listed, entered and removed, the clock; the exit status is 3.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void Arguments(int argc, char** argv) {
    std::cout << "arguments " << argc - 1;
    for (int i = 1; i < argc; ++i) {
        std::cout << " [" << argv[i] << "]";
    }
    std::cout << "\n";
}

void Runtime() {
    auto text = std::make_unique<std::string>("Ausnahme");
    try {
        throw std::runtime_error(*text + " gefangen");
    } catch (const std::exception& caught) {
        std::cout << "runtime " << caught.what() << "\n";
    }
    std::vector<char> large(8 << 20, 'x');
    large.back() = 'y';
    std::cout << "memory " << large.size() << " " << large.front() << large.back() << "\n";
}

void Files() {
    std::string bytes;
    for (int i = 0; i < 100000; ++i) {
        bytes += char(i * 7 % 256);
    }
    std::ofstream("PROBE.TMP", std::ios::binary) << bytes;
    std::ifstream in("PROBE.TMP", std::ios::binary);
    const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::cout << "file " << fs::file_size("PROBE.TMP") << " "
              << (back == bytes ? "same" : "differs") << "\n";
    fs::rename("PROBE.TMP", "PROBE2.TMP");
    std::cout << "rename " << fs::exists("PROBE.TMP") << fs::exists("PROBE2.TMP") << "\n";
    fs::remove("PROBE2.TMP");
    std::cout << "remove " << fs::exists("PROBE2.TMP") << "\n";
}

void Directories() {
    fs::create_directory("PRDIR");
    for (const char* name : {"B.TXT", "A.TXT", "C.DAT"}) {
        std::ofstream(fs::path("PRDIR") / name) << name;
    }
    fs::create_directory("PRDIR/SUB");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("PRDIR")) {
        names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    std::cout << "list";
    for (const auto& name : names) {
        std::cout << " " << name;
    }
    std::cout << "\n";
    const fs::path before = fs::current_path();
    fs::current_path("PRDIR");
    std::string inside;
    std::getline(std::ifstream("C.DAT"), inside);
    fs::current_path(before);
    std::cout << "inside " << inside << " " << (fs::current_path() == before ? "back" : "lost")
              << "\n";
    std::cout << "removed " << fs::remove_all("PRDIR") << " " << fs::exists("PRDIR") << "\n";
}

void Clock() {
    const std::time_t now = std::time(nullptr);
    std::cout << "clock " << (now > 1500000000 ? "set" : "unset") << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    Arguments(argc, argv);
    Runtime();
    Files();
    Directories();
    Clock();
    std::printf("end\n");
    return 3;
}
