// The hook through which the program names itself and words what the editors write outside the
// screen: the report after an emergency end and the names of the files a save or a rescue
// writes, and the line long work shows. The program sets its own, as it installs EditorDialog;
// until then these plain words stand.
#pragma once

#include <string>

struct TEditorTexts {
    // The start of every report line ("<name>: ") and of the hidden files a save writes beside a
    // text before it takes the text's place (".<name>-save-…", ".<name>-bak-…").
    std::string ProgramName = "editor";
    // An untitled text in the report, and the start of its rescue file ("<prefix><n>.save").
    std::string UntitledText = "Untitled text";
    std::string UntitledFilePrefix = "untitled-";
    // Report lines: "<name>: <text><SavedIn><path>" or "<name>: <text><NotSaved>".
    std::string SavedIn = " saved in ";
    std::string NotSaved = " could not be saved.";
    // The line of long work: "<work> ... 45 %<StopHint>".
    std::string Finding = "Searching";
    std::string Replacing = "Replacing";
    std::string Loading = "Loading";
    std::string Saving = "Saving";
    std::string StopHint = " (Esc stops)";
};

extern TEditorTexts EditorTexts;
