// A fixed amount of 32-bit integer work (a checksum over a buffer, many rounds), built for Linux
// and for DOS alike: the ratio of its run times is DOSBox's own slowdown against this machine.
#include <cstdint>
#include <cstdio>
#include <vector>

int main() {
    std::vector<std::uint32_t> words(1 << 16);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint32_t>(i * 2654435761u);
    std::uint32_t sum = 0;
    for (int round = 0; round < 400; ++round)
        for (const std::uint32_t word : words)
            sum = (sum << 5 | sum >> 27) ^ (word + static_cast<std::uint32_t>(round));
    std::printf("%08x\n", sum);
    return 0;
}
