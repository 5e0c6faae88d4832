// Fuzzes the filter loop: the input is cut into reads and writes of sizes taken from the data,
// and the output must equal the byte-at-a-time line model for both conversions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "filters/filter_loop.h"
#include "tests/filters/fake_streams.h"
#include "tests/filters/reference_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    filters::testing::FakeStreams streams;
    // Small pieces find the block and line boundaries; 0 stands for whole blocks.
    streams.ReadPiece = data[0] % 64 == 0 ? filters::testing::Never : data[0] % 64;
    streams.WritePiece = data[1] % 16 == 0 ? filters::testing::Never : data[1] % 16;
    streams.Terminal = (data[1] & 0x80) != 0;
    streams.SpuriousEintr = (data[1] & 0x40) != 0;
    streams.Input.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    const filters::LineConversion convert =
        (data[0] & 0x80) != 0 ? filters::AnsiToOemLine : filters::OemToAnsiLine;
    if (filters::RunFilter(convert, streams) != 0 ||
        streams.Output != filters::testing::ReferenceFilter(streams.Input, convert)) {
        std::abort();
    }
    return 0;
}
