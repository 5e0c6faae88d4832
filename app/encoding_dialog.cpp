// The encoding dialog: a line on the text's encoding, the list as radio buttons, a line on each
// of the two ways, and the buttons.
#include "app/encoding_dialog.h"

#include <array>
#include <string>

#include "app/run_dialog.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/cluster.h"
#include "framework/dialogs/label.h"
#include "framework/dialogs/static_text.h"
#include "framework/editor/core/single_byte_encodings.h"

namespace {

// Lets the user choose a text's encoding and whether to reinterpret or convert. ChooseEncoding
// turns the current encoding into a list place, runs the dialog on it and maps the place back
// through Listed. The order here must match the radio button labels, since only the place links
// them.
constexpr std::array<TTextEncoding, 5> Listed = {TTextEncoding::Utf8, TTextEncoding::Cp437,
                                                 TTextEncoding::Latin1, TTextEncoding::Latin9,
                                                 TTextEncoding::Cp1252};

}  // namespace

TTextEncoding EncodingInList(std::uint32_t place) {
    return place < Listed.size() ? Listed[place] : Listed[0];
}

std::uint32_t PlaceInList(TTextEncoding encoding) {
    for (std::uint32_t place = 0; place < Listed.size(); ++place) {
        if (Listed[place] == encoding)
            return place;
    }
    // An encoding that is not listed preselects the first button, UTF-8.
    return 0;
}

std::unique_ptr<TDialog> NewEncodingDialog(TTextEncoding current, bool invalidBytes) {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 52, 18), "Kodierung");
    d->Options |= ofCentered;
    std::string now = "Der Text ist " + std::string(EncodingName(current)) + ".";
    if (invalidBytes)
        now = "Der Text ist UTF-8 bis auf einige Bytes.";
    d->Insert(std::make_unique<TStaticText>(TRect(3, 2, 49, 3), now));
    // One label for each entry of Listed, in the same order; the rectangle's five rows, 5 to 9,
    // just hold them.
    auto* list = d->Insert(std::make_unique<TRadioButtons>(
        TRect(3, 5, 34, 10),
        std::vector<ShortString>{"~U~TF-8", "~C~odepage 437", "ISO-8859-~1~ (Latin-1)",
                                 "ISO-8859-15 (Latin-~9~)", "Windows-125~2~"}));
    d->Insert(std::make_unique<TLabel>(TRect(2, 4, 20, 5), "~K~odierung", list));
    d->Insert(std::make_unique<TStaticText>(
        TRect(3, 11, 49, 14),
        "Umdeuten: dieselben Bytes anders lesen.\n"
        "Umwandeln: die Zeichen behalten, beim Speichern anders schreiben."));
    d->Insert(std::make_unique<TButton>(TRect(3, 15, 16, 17), "Um~d~euten", cmOK, bfDefault));
    d->Insert(std::make_unique<TButton>(TRect(17, 15, 31, 17), "Um~w~andeln", cmYes, bfNormal));
    d->Insert(std::make_unique<TButton>(TRect(36, 15, 48, 17), "Abbruch", cmCancel, bfNormal));
    list->Select();
    return d;
}

TCommand ChooseEncoding(TEncodingChoice& choice) {
    // The record carries the list place in and out: Cp437 starts as 1, and choosing Windows-1252
    // returns 4.
    TDataRecord data{PlaceInList(choice.Current)};
    const TCommand result =
        RunDialog(NewEncodingDialog(choice.Current, choice.InvalidBytes), &data);
    // Any other result leaves choice untouched.
    if (result != cmOK && result != cmYes)
        return cmCancel;
    const auto* place = data.empty() ? nullptr : std::get_if<std::uint32_t>(&data[0]);
    choice.Chosen = EncodingInList(place != nullptr ? *place : 0);
    // Both ways return cmOK, so the caller tells them apart by Convert alone.
    choice.Convert = result == cmYes;
    return cmOK;
}
