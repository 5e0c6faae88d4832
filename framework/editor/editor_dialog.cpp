// The editor dialog hook's default and the find and replace records' conversions.
#include "framework/editor/editor_dialog.h"

#include <variant>

// Records travel as lists of values matched by position alone, so each ToData and its FromData
// must keep the same order; texts are cut to MaxFindLength both ways.
TCommand DefaultEditorDialog(int, void*) {
    return cmCancel;
}

namespace {

ShortString FindText(std::string_view text) {
    // With the limit of 80 bytes, a text of 100 keeps its first 80; a shorter or empty one passes
    // whole.
    return ShortString(text.substr(0, MaxFindLength));
}

void ReadField(const TDataRecord& data, std::size_t index, ShortString& into) {
    // Indexing past the end of a short list would be undefined, so a missing value leaves the
    // field unchanged.
    if (index < data.size()) {
        if (const auto* text = std::get_if<ShortString>(&data[index]))
            into = FindText(*text);
    }
}

void ReadField(const TDataRecord& data, std::size_t index, std::uint32_t& into) {
    if (index < data.size()) {
        if (const auto* value = std::get_if<std::uint32_t>(&data[index]))
            into = *value;
    }
}

}  // namespace

TDataRecord TFindDialogRec::ToData() const {
    TDataRecord data;
    data.emplace_back(std::in_place_type<ShortString>, FindText(Find));
    // The alternative is named outright because ReadField accepts exactly this type.
    data.emplace_back(std::in_place_type<std::uint32_t>, Options);
    return data;
}

void TFindDialogRec::FromData(const TDataRecord& data) {
    ReadField(data, 0, Find);
    ReadField(data, 1, Options);
}

TDataRecord TReplaceDialogRec::ToData() const {
    TDataRecord data;
    data.emplace_back(std::in_place_type<ShortString>, FindText(Find));
    data.emplace_back(std::in_place_type<ShortString>, FindText(Replace));
    data.emplace_back(std::in_place_type<std::uint32_t>, Options);
    return data;
}

void TReplaceDialogRec::FromData(const TDataRecord& data) {
    ReadField(data, 0, Find);
    ReadField(data, 1, Replace);
    // The replacement text takes index 1, which moves the options to 2.
    ReadField(data, 2, Options);
}
