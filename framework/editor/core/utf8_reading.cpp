// The UTF-8 reading of a text: one count over both halves of the buffer.
#include "framework/editor/core/utf8_reading.h"

#include "framework/core/utf8.h"

bool IsMostlyUtf8(std::size_t multiByteSequences, std::size_t invalidBytes) {
    return multiByteSequences > 0 && invalidBytes <= multiByteSequences;
}

TUtf8Reading ReadUtf8(const TTextBuffer& text) {
    const auto [front, back] = text.Halves();
    utf8::Census census;
    census.Feed(front.data(), front.size());
    census.Feed(back.data(), back.size());
    census.Finish();
    if (census.InvalidBytes == 0)
        return {true, 0};
    return {IsMostlyUtf8(census.MultiByte, census.InvalidBytes), census.InvalidBytes};
}

bool IsAllUtf8(const TTextBuffer& text) {
    const auto [front, back] = text.Halves();
    utf8::Validator validator;
    validator.Feed(front.data(), front.size());
    validator.Feed(back.data(), back.size());
    return validator.Valid();
}
