// History lists by number, most recent first.
#include "framework/dialogs/history_list.h"

#include <algorithm>
#include <array>
#include <deque>

namespace {

// Keeps the texts in one static array of 256 deques, one for each std::uint8_t value so that no
// list number can fall outside it, and the functions below share that array.
std::array<std::deque<ShortString>, 256>& Lists() {
    static std::array<std::deque<ShortString>, 256> lists;
    return lists;
}

}  // namespace

void HistoryAdd(std::uint8_t id, std::string_view text) {
    if (text.empty())
        return;
    ShortString entry(text);
    auto& list = Lists()[id];
    auto old = std::find(list.begin(), list.end(), entry);
    if (old != list.end())
        list.erase(old);
    list.push_front(entry);
    // One call adds at most one text, so dropping one restores HistoryLimit.
    if (list.size() > HistoryLimit)
        list.pop_back();
}

std::size_t HistoryCount(std::uint8_t id) {
    return Lists()[id].size();
}

ShortString HistoryStr(std::uint8_t id, std::size_t index) {
    const auto& list = Lists()[id];
    return index < list.size() ? list[index] : ShortString();
}

void ClearHistory() {
    for (auto& list : Lists())
        list.clear();
}
