// TFakeHost: an in-memory host for tests. It holds its own environment, arguments, files with
// their bytes and directories (Unix paths, or DOS paths with drive letters and case-blind
// names), answers the console queries from fields, and records tones, waits, lines and runs in
// Log instead of doing them. Exit runs the clean-ups and throws TFakeExit, so "does not return"
// can be tested. Files are read and written whole; there are no links.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/host/file_attributes.h"
#include "framework/host/host.h"

enum class TPathStyle { Unix, Dos };

struct TFakeExit {
    int Code = 0;
};

class TFakeHost final : public THost {
  public:
    // The current directory starts at the root: "/" or "C:\".
    explicit TFakeHost(TPathStyle style = TPathStyle::Unix);

    // Parameter 0 (the program's path) first, then the arguments.
    std::vector<std::string> Args{""};
    // Exact names for Unix, case-blind names for DOS.
    std::map<std::string, std::string> Env;
    std::string CurrentDir;
    int Column = 1;
    int Width = 80;
    TMemoryFigures Memory;
    std::size_t Physical = static_cast<std::size_t>(-1);
    // What LocalTime answers; at first noon on Saturday, 1 January 2000.
    std::tm Now{};
    TRunResult RunAnswer{true, 0};
    // Calls of WarmUpMemory.
    int MemoryWarmUps = 0;
    // "line <text>", "tone <hertz> <ms>", "wait <ms>", "run <path>", "exit <code>".
    std::vector<std::string> Log;
    // What FileIdentity answers, by full path; a path not listed is Missing.
    std::map<std::string, TFileIdentity> Identities;
    // Failures to inject: opening the file at a full path fails with the errno value given; a
    // write of more bytes than the limit fails (EFBIG) and leaves every file as it was.
    std::map<std::string, int> OpenErrors;
    std::uint64_t FileSizeLimit = static_cast<std::uint64_t>(-1);
    // Files written into themselves (as one with further hard links is) whose write breaks off
    // half-way (ENOSPC), by full path, and what is left: PutBack, or Damaged with the first half
    // of the new bytes in the file and the old ones in the backup (".<helper>-old" beside it
    // without one). A file with an identity then gets a new status-change time.
    std::map<std::string, TWriteResult::TLeft> InPlaceBreaks;

    // Adds an entry, creating missing parent directories; relative paths start at CurrentDir.
    void AddFile(std::string_view path, std::uint8_t attr = faArchive, std::int64_t size = 0,
                 TFileTime time = {});
    void AddDirectory(std::string_view path, std::uint8_t attr = faDirectory);
    // Adds a file holding bytes, or gives an existing one those bytes.
    void WriteFile(std::string_view path, std::string_view bytes, std::uint8_t attr = faArchive);
    // Takes away the file at path.
    void Remove(std::string_view path);
    // The bytes of the file at path; nothing when there is no such file.
    std::optional<std::string> FileBytes(std::string_view path) const;

    // The texts of the "line" entries of Log.
    std::vector<std::string> Lines() const;

    std::string Variable(std::string_view name) const override;
    std::string HomeDirectory() const override;
    int ParamCount() const override;
    std::string ParamStr(int i) const override;
    std::string FullPath(std::string_view path) const override;
    std::string CurrentDirectory() const override;
    bool ChangeDirectory(std::string_view path) override;
    std::vector<TSearchRec> FindEntries(std::string_view pattern,
                                        std::uint8_t attributes) const override;
    bool CreateEmptyFile(std::string_view path) override;
    bool RemoveFile(std::string_view path) override;
    bool MakeDirectory(std::string_view path) override;
    TFileIdentity FileIdentity(std::string_view path) const override;
    TOpenedFile OpenFile(std::string_view path) const override;
    std::string WriteTarget(std::string_view path, int& error) const override;
    TWriteResult PutFile(std::string_view target, const TFileBytes& bytes, std::string_view backup,
                         std::string_view helperName) override;
    TWriteResult WriteNewFile(std::string_view path, const TFileBytes& bytes,
                              std::string_view helperName) override;
    int CursorColumn() override;
    int ConsoleWidth() override;
    void Wait(int milliseconds) override;
    TRunResult RunProgram(const std::string& path) override;
    TMemoryFigures FreeMemory() const override;
    std::size_t PhysicalMemory() const override;
    void WarmUpMemory(std::size_t) override { ++MemoryWarmUps; }
    std::tm LocalTime() const override;

  protected:
    void DoWriteLine(std::string_view text) override;
    void DoTone(int hertz, int milliseconds) override;
    [[noreturn]] void EndProcess(int code) override;

  private:
    struct TEntry {
        std::string Directory;  // full path of the directory holding it
        TSearchRec Rec;
        std::string Bytes;
    };

    bool IsSeparator(char ch) const;
    bool SameName(std::string_view a, std::string_view b) const;
    // Splits a full path into its directory (no trailing separator but for a root) and name.
    std::pair<std::string, std::string> Split(const std::string& full) const;
    bool HasEntry(const std::string& directory, std::string_view name) const;
    const TEntry* Find(const std::string& full) const;
    // 0 when the directory a full path names a file in exists; else ENOENT or ENOTDIR.
    int DirectoryError(const std::string& full) const;

    TPathStyle Style;
    std::vector<TEntry> Entries;
};

// Installs a host for the lifetime of a scope and puts the previous one back.
class TScopedHost {
  public:
    explicit TScopedHost(THost& host) : Previous(SetCurrentHost(&host)) {}
    ~TScopedHost() { SetCurrentHost(Previous); }
    TScopedHost(const TScopedHost&) = delete;
    TScopedHost& operator=(const TScopedHost&) = delete;

  private:
    THost* Previous;
};
