// The table of screen clusters: it only grows, so that a name keeps its cluster for the whole
// run (a terminal renderer compares the cells it showed with the new ones as bytes). Only the
// thread that draws the screen asks it.
#include "framework/core/screen_cluster.h"

#include <deque>
#include <unordered_map>

#include "framework/core/utf8.h"

namespace screen_cluster {

namespace {

struct TTable {
    // The clusters by name; their points are views into the keys, which a map never moves.
    std::deque<TCluster> Clusters;
    // The names by the cluster's points with its width after them.
    std::unordered_map<std::u32string, char32_t> Names;
};

TTable& Table() {
    static TTable table;
    return table;
}

}  // namespace

char32_t Name(std::u32string_view points, int width) {
    if (points.size() < 2 || points.size() > MaxPoints)
        return 0;
    std::u32string key(points);
    key.push_back(static_cast<char32_t>(width));
    TTable& table = Table();
    if (const auto at = table.Names.find(key); at != table.Names.end())
        return at->second;
    if (table.Clusters.size() >= MaxClusters)
        return 0;
    const char32_t name = FirstName + static_cast<char32_t>(table.Clusters.size());
    const std::u32string& kept = table.Names.emplace(std::move(key), name).first->first;
    table.Clusters.push_back({std::u32string_view(kept).substr(0, points.size()), width});
    return name;
}

TCluster Of(char32_t name) {
    const TTable& table = Table();
    const std::size_t index = name - FirstName;
    return IsName(name) && index < table.Clusters.size() ? table.Clusters[index] : TCluster{};
}

void AppendUtf8(std::string& out, char32_t name) {
    for (char32_t ch : Of(name).Points)
        utf8::Append(out, ch);
}

}  // namespace screen_cluster
