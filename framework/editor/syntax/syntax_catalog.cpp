// Loading the definition folders and choosing a language for a file.
#include "framework/editor/syntax/syntax_catalog.h"

#include <algorithm>

#include "framework/host/file_attributes.h"
#include "framework/host/host.h"
#include "framework/host/name_pattern.h"

namespace {

// The colon counts as a separator as well, so "C:main.c" gives "main.c". A path that ends in a
// separator gives an empty name.
std::string_view BaseName(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\:");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The file's bytes, or false when it cannot be read whole within the limit.
bool ReadDefinition(const std::string& path, std::string& text, std::string& reason) {
    TOpenedFile opened = CurrentHost().OpenFile(path);
    if (!opened.Reader) {
        reason = "nicht lesbar";
        return false;
    }
    char block[16 * 1024];
    while (true) {
        const std::ptrdiff_t got = opened.Reader->Read(block, sizeof block);
        if (got < 0) {
            reason = "nicht lesbar";
            return false;
        }
        if (got == 0)
            return true;
        text.append(block, static_cast<std::size_t>(got));
        // The size is checked after each block, so text can pass the limit by at most one block
        // (16 KB) before the file is refused; a file of exactly MaxDefinitionSize is accepted.
        if (text.size() > TSyntaxCatalog::MaxDefinitionSize) {
            reason = "zu gross fuer eine Syntaxdatei";
            return false;
        }
    }
}

}  // namespace

// The order of the folders matters, since Add lets a later definition replace an earlier one of
// the same name. An unreadable file becomes a fault and the loading goes on.
void TSyntaxCatalog::LoadFolders(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        const bool separated = folder.back() == '/' || folder.back() == '\\';
        const std::string prefix = separated ? folder : folder + "/";
        std::vector<TSearchRec> entries =
            CurrentHost().FindEntries(prefix + "*.syn", faArchive | faReadOnly);
        // Sorting makes the result independent of the order in which the host lists the files; For
        // prefers the languages added later.
        std::sort(entries.begin(), entries.end(),
                  [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
        for (const TSearchRec& entry : entries) {
            if ((entry.Attr & faDirectory) != 0)
                continue;
            const std::string path = prefix + entry.Name;
            std::string text;
            std::string reason;
            if (!ReadDefinition(path, text, reason)) {
                FaultList.push_back({path, {0, reason}});
                continue;
            }
            Add(text, path);
        }
    }
}

// Reads only the header here and keeps a copy of the text for Compile. Names are compared exactly,
// so "Pascal" and "pascal" are two languages.
void TSyntaxCatalog::Add(std::string_view text, std::string_view fileName) {
    TSyntaxDefinitionError error;
    std::optional<TSyntaxLanguage> header = ParseSyntaxHeader(text, fileName, error);
    if (!header) {
        FaultList.push_back({std::string(fileName), error});
        return;
    }
    TEntry made{std::move(*header), std::string(text), nullptr, false, nullptr};
    for (TEntry& entry : Languages) {
        if (entry.Header.Name == made.Header.Name) {
            // The whole entry is replaced, its compiled language and highlighter included;
            // highlighters already handed out live on through their shared pointers.
            entry = std::move(made);
            return;
        }
    }
    Languages.push_back(std::move(made));
}

// An entry is tried once: afterwards either Language or Broken is set, so a broken definition adds
// its fault a single time. The text is let go in both cases.
bool TSyntaxCatalog::Compile(TEntry& entry) {
    if (entry.Language == nullptr && !entry.Broken) {
        TSyntaxDefinitionError error;
        std::optional<TSyntaxLanguage> language =
            ParseSyntaxDefinition(entry.Text, entry.Header.SourceFile, error);
        if (language)
            entry.Language = std::make_shared<const TSyntaxLanguage>(std::move(*language));
        else
            FaultList.push_back({entry.Header.SourceFile, error});
        // The optional still counts as filled after its content was moved out, so this test
        // remains right.
        entry.Broken = !language;
        entry.Text = std::string();
    }
    return !entry.Broken;
}

void TSyntaxCatalog::CompileAll() {
    for (TEntry& entry : Languages)
        Compile(entry);
}

// The list can grow with later calls of Add or LoadFolders, and the reference shows that growth.
const std::vector<TSyntaxFault>& TSyntaxCatalog::Faults() {
    CompileAll();
    return FaultList;
}

std::size_t TSyntaxCatalog::LanguageCount() {
    CompileAll();
    return static_cast<std::size_t>(std::count_if(
        Languages.begin(), Languages.end(), [](const TEntry& entry) { return !entry.Broken; }));
}

std::shared_ptr<TSyntaxHighlighter> TSyntaxCatalog::HighlighterOf(TEntry& entry) {
    if (!Compile(entry))
        return nullptr;
    if (!entry.Highlighter)
        entry.Highlighter = std::make_shared<TSyntaxHighlighter>(entry.Language);
    return entry.Highlighter;
}

// File names are tried over all languages before any first line is looked at, so a first line
// decides only when no name led to a working language.
std::shared_ptr<TSyntaxHighlighter> TSyntaxCatalog::For(std::string_view name,
                                                        std::string_view firstLine) {
    const std::string_view base = BaseName(name);
    // Later definitions (the user's) are asked first; a broken one is passed over.
    for (auto entry = Languages.rbegin(); entry != Languages.rend(); ++entry) {
        for (const std::string& pattern : entry->Header.FilePatterns) {
            if (MatchesNamePattern(pattern, base)) {
                if (auto highlighter = HighlighterOf(*entry))
                    return highlighter;
                // Another pattern of the same language would lead to the same broken definition,
                // so the search goes on with the next language.
                break;
            }
        }
    }
    // A line cut at LF from a CR LF text still ends in CR, which would spoil a pattern that fits
    // the line's end.
    if (firstLine.ends_with('\r'))
        firstLine.remove_suffix(1);
    for (auto entry = Languages.rbegin(); entry != Languages.rend(); ++entry) {
        for (const std::string& pattern : entry->Header.FirstLinePatterns) {
            if (MatchesNamePattern(pattern, firstLine)) {
                if (auto highlighter = HighlighterOf(*entry))
                    return highlighter;
                break;
            }
        }
    }
    return nullptr;
}

// Add keeps names unique, so the first hit is the only one; a broken definition gives nullptr.
std::shared_ptr<TSyntaxHighlighter> TSyntaxCatalog::Named(std::string_view languageName) {
    for (TEntry& entry : Languages) {
        if (entry.Header.Name == languageName)
            return HighlighterOf(entry);
    }
    return nullptr;
}
