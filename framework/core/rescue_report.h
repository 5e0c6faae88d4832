// TRescueReport: what the views fill in while the program ends at once (cmEmergencySave points
// to one): the untitled texts written so far, for their numbers, and one line per text telling
// where it was kept or that it was lost, shown once the screen is given back.
#pragma once

#include <string>
#include <vector>

struct TRescueReport {
    int Untitled = 0;
    std::vector<std::string> Lines;
};
