// Resolving the steps of a path lexically: "." dropped, ".." taking back the step before it,
// empty steps skipped. Nothing on disk is consulted, so symbolic links are not followed.
#pragma once

#include <string>
#include <string_view>

// root followed by the steps of rest joined with separator; with keepTrailing a separator ends
// the result when it has any step.
std::string ResolvePathSteps(std::string_view root, std::string_view rest, char separator,
                             bool keepTrailing);
