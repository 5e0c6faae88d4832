// TDosHost: the host services on DOS, in the DOS build's 32-bit program under the extender
// (dos/extender). Files, directories and the clock go through the C library, whose system calls
// the extender answers with int 21h; the directory search, the shell and the console figures
// call DOS and the BIOS directly (dos_services.h). Paths are DOS paths: a drive, backslashes.
#pragma once

#include <string>
#include <vector>

#include "framework/host/host.h"

class TDosHost final : public THost {
  public:
    TDosHost(int argc, const char* const* argv);
    TDosHost();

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

    // Runs the program with an empty command tail through DOS's EXEC.
    TRunResult RunProgram(const std::string& path) override;
    TMemoryFigures FreeMemory() const override;
    std::size_t PhysicalMemory() const override;
    std::tm LocalTime() const override;

  protected:
    void DoWriteLine(std::string_view text) override;
    void DoTone(int hertz, int milliseconds) override;
    [[noreturn]] void EndProcess(int code) override;

  private:
    std::vector<std::string> Params;
};
