// The box texts: character 3 centres a line, character 13 ends one. Each text goes to the box
// as the parameter of "%s", so a "%" in a file name is shown as it is.
#include "viewer/viewer_boxes.h"

#include "framework/core/code_page_437.h"
#include "framework/dialogs/message_box.h"

namespace {

constexpr char LineEnd = '\r';

ShortString Centred(const ShortString& line) {
    return "\x03" + line;
}

void Show(const ShortString& text, std::uint16_t options) {
    MessageBox("%s", {text.view()}, options | mfOKButton);
}

}  // namespace

void ShowCannotOpen(const ShortString& fileName) {
    Show(Centred("Achtung") + LineEnd + Centred("Kann Datei " + fileName + " nicht öffnen."_cp),
         mfError);
}

void ShowNotFound(const ShortString& path) {
    Show(ShortString() + LineEnd + Centred("Achtung:") + LineEnd + LineEnd +
             Centred("Datei " + path + " existiert nicht!") + LineEnd +
             Centred("Bitte Pfadeinstellung kontrollieren!"),
         mfError);
}

void ShowFreeMemoryBox(const ShortString& figure) {
    Show(Centred("Speicherplatz:") + LineEnd +
             Centred("Sie haben noch maximal " + figure +
                     " Bytes Arbeitsspeicher zur freien Verfügung."_cp),
         mfInformation);
}

void ShowLowMemoryBox(const ShortString& figure) {
    Show(ShortString() + LineEnd +
             Centred("ACHTUNG: Es fehlt an Arbeitsspeicherplatz um die Operation korrekt "
                     "durchführen zu können."_cp) +
             LineEnd +
             Centred("Schließen Sie bitte andere Anwendungen um mehr freien Speicher zu "
                     "erhalten!"_cp) +
             LineEnd + Centred("Freier Speicher in Bytes: " + figure),
         mfError);
}
