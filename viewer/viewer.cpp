// ShowManual, ShowFreeMemory and LowMemoryWarning. The Linux build measures its memory figures
// through the host; the other builds show fixed ones. The size test keeps a file that would not
// fit in memory from being read at all.
#include "viewer/viewer.h"

#include <memory>

#include "build_rules/memory_rules.h"
#include "framework/app/program.h"
#include "framework/host/host.h"
#include "framework/windows/desktop.h"
#include "kommando/file_location.h"
#include "kommando/string_helpers.h"
#include "viewer/manual_window.h"
#include "viewer/viewer_boxes.h"

namespace {

// Below this largest free block the Linux build does not even try to open a manual.
constexpr std::int32_t MinimumFreeBlock = 20000;

std::int32_t LargestFreeBlock() {
    if (MeasuresMemory())
        return CurrentHost().FreeMemory().LargestBlock;
    return FixedLargestBlock();
}

// (size + overhead) × 1.2 > limit, in exact integer arithmetic.
bool TooLarge(std::int64_t size, std::int32_t limit) {
    if (size > limit)
        return true;
    return (size + FileOverhead()) * 12 > static_cast<std::int64_t>(limit) * 10;
}

}  // namespace

void ShowManual(const ShortString& name) {
    if (LowMemory() || (MeasuresMemory() && LargestFreeBlock() < MinimumFreeBlock)) {
        LowMemoryWarning();
        return;
    }
    ShortString path;
    FindFile(name, path);
    // Read-only, hidden, system and archive: any plain file, never a directory.
    constexpr std::uint8_t searchMask = 39;
    auto entries = CurrentHost().FindEntries(path.view(), searchMask);
    if (entries.empty()) {
        ShowNotFound(UpStr(path));
        return;
    }
    if (TooLarge(entries.front().Size, LargestFreeBlock())) {
        LowMemoryWarning();
        return;
    }
    if (Desktop == nullptr)
        return;
    auto window = std::make_unique<TManualWindow>(path);
    // A window whose file could not be read has told the user already and goes at once. The
    // low-memory test of ValidView is not applied: a file cut short by low memory is still
    // shown with the lines read.
    if (window->Valid(cmValid))
        Desktop->Insert(std::move(window));
}

void ShowFreeMemory() {
    if (MeasuresMemory()) {
        ShowFreeMemoryBox(FormatNumber(CurrentHost().FreeMemory().TotalFree));
    } else {
        ShowFreeMemoryBox(FormatNumber(FixedFreeMemory()));
    }
}

void LowMemoryWarning() {
    ShowLowMemoryBox(FormatNumber(LargestFreeBlock()));
}
