// Writes the filters' benchmark input to standard output: `megabytes` MB of random bytes
// 0x20-0xFF in lines of 0 to 120 bytes, each ended by CR LF. Fixed seed, same file every run.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char** argv) {
    const long long target = (argc > 1 ? std::atoll(argv[1]) : 200) * 1000 * 1000;
    std::mt19937_64 random(437);
    std::string block;
    long long written = 0;
    while (written < target) {
        block.clear();
        while (block.size() < (1 << 20)) {
            const int length = int(random() % 121);
            for (int i = 0; i < length; ++i) {
                block += char(0x20 + random() % 224);
            }
            block += "\r\n";
        }
        const std::size_t n = std::size_t(std::min<long long>(block.size(), target - written));
        if (std::fwrite(block.data(), 1, n, stdout) != n) {
            return 1;
        }
        written += (long long)n;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
