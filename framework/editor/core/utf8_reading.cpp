// The UTF-8 reading of a text: one count over both halves of the buffer, given up as soon as the
// sequences still possible (a lead byte each) could no longer outnumber the bad bytes found.
#include "framework/editor/core/utf8_reading.h"

#include <algorithm>
#include <string_view>

#include "framework/core/utf8.h"

namespace {

// The count looks at whether it can stop after each piece of this size.
constexpr std::size_t DecisionPiece = 1024 * 1024;

}  // namespace

bool IsMostlyUtf8(std::size_t multiByteSequences, std::size_t invalidBytes) {
    return multiByteSequences > 0 && invalidBytes <= multiByteSequences;
}

TUtf8Reading ReadUtf8(const TTextBuffer& text) {
    const auto [front, back] = text.Halves();
    std::size_t leadsAhead = utf8::CountLeadBytes(front.data(), front.size()) +
                             utf8::CountLeadBytes(back.data(), back.size());
    utf8::Census census;
    for (std::string_view half : {front, back}) {
        for (std::size_t at = 0; at < half.size(); at += DecisionPiece) {
            const std::string_view piece = half.substr(at, DecisionPiece);
            census.Feed(piece.data(), piece.size());
            leadsAhead -= utf8::CountLeadBytes(piece.data(), piece.size());
            // One more for a sequence the piece's end cut.
            if (census.InvalidBytes > census.MultiByte + leadsAhead + 1)
                return {false, census.InvalidBytes};
        }
    }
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
