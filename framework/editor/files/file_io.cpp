// File loading and saving as every system does it; the host opens, reads and writes. Loading
// reads straight into the buffer's storage in pieces that are indexed while still in cache.
#include "framework/editor/files/file_io.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <tuple>

#include "build_rules/path_rules.h"
#include "framework/core/utf8.h"
#include "framework/core/work_progress.h"
#include "framework/editor/files/editor_texts.h"
#include "framework/host/host.h"

namespace {

constexpr std::size_t ReadPiece = 256 * 1024;

// Lets the reader fill the buffer's storage ahead of the loading loop, and stops it on every
// way out, before the storage can go.
class TReadAheadScope {
  public:
    TReadAheadScope(TFileReader& file, char* block, std::size_t size) : File(file) {
        File.ReadAheadInto(block, size);
    }
    TReadAheadScope(const TReadAheadScope&) = delete;
    TReadAheadScope& operator=(const TReadAheadScope&) = delete;
    ~TReadAheadScope() { File.EndReadAhead(); }

  private:
    TFileReader& File;
};

// The text as the host writes it, telling how far the save is on the line of long work.
class TSaveBytes {
  public:
    explicit TSaveBytes(const TTextBuffer& text) : Work(EditorTexts.Saving, {}) {
        std::tie(Bytes.Front, Bytes.Back) = text.Halves();
        Bytes.Progress = [this](std::uint64_t done, std::uint64_t total) {
            Work.Stopped(done, total);
        };
    }
    TSaveBytes(const TSaveBytes&) = delete;
    TSaveBytes& operator=(const TSaveBytes&) = delete;
    const TFileBytes& Get() const { return Bytes; }

  private:
    TLongWork Work;
    TFileBytes Bytes;
};

TSaveResult SaveResultOf(const TWriteResult& written) {
    switch (written.Failure) {
        case TWriteResult::TFailure::None:
            return {TSaveStatus::Saved, 0};
        case TWriteResult::TFailure::Create:
            return {TSaveStatus::CreateError, written.Error};
        case TWriteResult::TFailure::Write:
            return {TSaveStatus::WriteError, written.Error, written.Left, written.Kept};
    }
    return {TSaveStatus::WriteError, written.Error};
}

TLoadResult LoadInto(const std::string& path, TTextBuffer& text, std::size_t memoryLimit,
                     const TLoadPreview* preview) {
    text.Clear();
    TOpenedFile opened = CurrentHost().OpenFile(path);
    if (!opened.Reader) {
        return {opened.Error == ENOENT ? TLoadStatus::NewFile : TLoadStatus::ReadError, false,
                opened.Error};
    }
    TFileReader& file = *opened.Reader;
    if (file.Size() >= memoryLimit)
        return {TLoadStatus::OutOfMemory, false, ENOMEM};
    const auto size = static_cast<std::size_t>(file.Size());
    if (preview != nullptr && (size < TLoadPreview::PreviewFrom || !preview->Show))
        preview = nullptr;
    bool utf8Text = false;
    int readError = 0;
    try {
        // Read straight into the text, which holds what is read so far at every step: that
        // much can be shown while the rest comes.
        char* dest = text.BeginLoad(size);
        TReadAheadScope ahead(file, dest, size);
        std::size_t filled = 0;
        TLongWork work(EditorTexts.Loading, {});
        // Checked while each piece is still in cache, so knowing the encoding costs no second
        // pass over the text.
        utf8::Validator validator;
        while (filled < size) {
            work.Stopped(filled, size);
            std::ptrdiff_t got = file.Read(dest + filled, std::min(ReadPiece, size - filled));
            if (got < 0) {
                readError = file.Error();
                break;
            }
            if (got == 0)
                break;  // the file shrank meanwhile
            validator.Feed(dest + filled, static_cast<std::size_t>(got));
            filled += static_cast<std::size_t>(got);
            text.Loaded(filled);
            if (preview != nullptr && filled < size && text.LineCount() > preview->Lines) {
                preview->Show(validator.Valid());
                preview = nullptr;
            }
        }
        text.EndLoad(filled);
        // A file that grew meanwhile: keep every byte, or saving would cut it. The piece is
        // left unwritten, so the usual empty read touches none of its memory.
        const auto more = std::make_unique_for_overwrite<char[]>(ReadPiece);
        for (std::ptrdiff_t got; readError == 0 && (got = file.Read(more.get(), ReadPiece)) != 0;) {
            if (got < 0) {
                readError = file.Error();
                break;
            }
            text.Insert(text.End(), std::string_view(more.get(), static_cast<std::size_t>(got)));
            validator.Feed(more.get(), static_cast<std::size_t>(got));
        }
        utf8Text = validator.Valid();
    } catch (const std::bad_alloc&) {
        text.Clear();
        return {TLoadStatus::OutOfMemory, false, ENOMEM};
    }
    // Only here, with the reader stopped, may the storage go.
    if (readError != 0) {
        text.Clear();
        return {TLoadStatus::ReadError, false, readError};
    }
    return {TLoadStatus::Loaded, HasCrLfLineEnds(text), 0, utf8Text};
}

}  // namespace

TLoadResult LoadFile(const std::string& path, TTextBuffer& text) {
    return LoadFile(path, text, CurrentHost().PhysicalMemory());
}

TLoadResult LoadFile(const std::string& path, TTextBuffer& text, std::size_t memoryLimit) {
    return LoadInto(path, text, memoryLimit, nullptr);
}

TLoadResult LoadFile(const std::string& path, TTextBuffer& text, const TLoadPreview& preview) {
    return LoadInto(path, text, CurrentHost().PhysicalMemory(), &preview);
}

bool HasCrLfLineEnds(const TTextBuffer& text) {
    const TTextBuffer::Pos next = text.NextLineStart(TTextBuffer::Pos());
    return next.Bytes() >= 2 && text.At(next - TByteCount(1)) == '\n' &&
           text.At(next - TByteCount(2)) == '\r';
}

std::string BackupName(std::string_view path) {
    std::size_t baseStart = path.size();
    while (baseStart > 0 && !EndsDirectory(path[baseStart - 1]))
        --baseStart;
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot <= baseStart)
        return std::string(path) + ".BAK";
    return std::string(path.substr(0, dot)) + ".BAK";
}

TSaveResult SaveFile(const std::string& path, const TTextBuffer& text, bool backup) {
    THost& host = CurrentHost();
    int error = 0;
    // The backup belongs beside the file a link names, not beside the link.
    const std::string target = host.WriteTarget(path, error);
    if (target.empty())
        return {TSaveStatus::CreateError, error};
    const std::string backupName = BackupName(target);
    const bool keep = backup && backupName != target;
    const TSaveBytes bytes(text);
    return SaveResultOf(host.PutFile(target, bytes.Get(), keep ? backupName : std::string(),
                                     EditorTexts.ProgramName));
}

TSaveResult SaveNewFile(const std::string& path, const TTextBuffer& text) {
    const TSaveBytes bytes(text);
    return SaveResultOf(CurrentHost().WriteNewFile(path, bytes.Get(), EditorTexts.ProgramName));
}
