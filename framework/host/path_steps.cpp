// Lexical resolution of path steps, shared by the hosts.
#include "framework/host/path_steps.h"

#include <vector>

// Keeps the surviving steps of rest on a stack of views into its text, then joins them behind
// root, which is copied unexamined.
std::string ResolvePathSteps(std::string_view root, std::string_view rest, char separator,
                             bool keepTrailing) {
    std::vector<std::string_view> parts;
    while (!rest.empty()) {
        std::size_t at = rest.find(separator);
        std::string_view part = rest.substr(0, at);
        rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // With no step left to take back, ".." is dropped: root "/" with "../a" gives "/a".
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string full(root);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Nothing is put between root and the first step, so root must bring its own ending
        // separator.
        if (i > 0)
            full.push_back(separator);
        full.append(parts[i]);
    }
    if (keepTrailing && !parts.empty())
        full.push_back(separator);
    return full;
}
