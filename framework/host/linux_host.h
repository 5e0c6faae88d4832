// TLinuxHost: the host services on Linux (POSIX calls, /proc for the program's own path; the file
// reading and writing in linux_file_store.cpp). It copies the arguments it is given; the console
// services act on standard input and output.
#pragma once

#include <string>
#include <vector>

#include "framework/host/host.h"

class TLinuxHost final : public THost {
  public:
    // argv[0] is replaced by the path of the running executable when /proc can tell it.
    TLinuxHost(int argc, const char* const* argv);
    TLinuxHost();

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
    void WarmUpMemory(std::size_t heapBytes) override;
    std::tm LocalTime() const override;

  protected:
    void DoWriteLine(std::string_view text) override;
    void DoTone(int hertz, int milliseconds) override;
    [[noreturn]] void EndProcess(int code) override;

  private:
    std::vector<std::string> Params;
};
