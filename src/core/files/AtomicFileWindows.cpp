#include "AtomicFile.h"
#include "ReadLimit.h"
#include "RestLimit.h"
#include "TemporaryFilesWindows.h"
#include "WindowsHandle.h"
#include "WindowsTrust.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <windows.h>

namespace quenmark::files {
namespace fs = std::filesystem;

namespace {

enum class ReadStatus { Read, Missing, Failed };

struct FileContent {
    ReadStatus status = ReadStatus::Missing;
    // Open for reading while the rewrite lasts: the rest past the bound comes from it.
    WindowsHandle handle;
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    std::string bytes;
    bool hasRest = false; // the file goes on past the bound, from bytes.size()
};

FileContent readContent(const fs::path& file) {
    FileContent result;
    // Others may go on reading, writing or renaming it while we read. A reparse point in its
    // place is opened itself, and refused: it could lead anywhere.
    result.handle = WindowsHandle(::CreateFileW(
        file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const HANDLE handle = result.handle.get();
    if (!result.handle.valid()) {
        const DWORD error = ::GetLastError();
        result.status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                            ? ReadStatus::Missing
                            : ReadStatus::Failed;
        return result;
    }
    // A pipe or a device in the file's place is no settings file.
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || isReparsePoint(handle) ||
        !::GetFileInformationByHandle(handle, &info)) {
        result.status = ReadStatus::Failed;
        return result;
    }
    result.attributes = info.dwFileAttributes;
    // One byte past the bound tells whether more follows.
    const std::size_t wanted = kReadLimit + 1;
    char buffer[1 << 16];
    while (result.bytes.size() < wanted) {
        DWORD count = 0;
        const auto ask = static_cast<DWORD>(std::min(sizeof buffer, wanted - result.bytes.size()));
        if (!::ReadFile(handle, buffer, ask, &count, nullptr)) {
            result.status = ReadStatus::Failed;
            return result;
        }
        if (count == 0)
            break;
        result.bytes.append(buffer, count);
    }
    result.hasRest = cutAtReadLimit(result.bytes);
    result.status = ReadStatus::Read;
    return result;
}

bool writeAll(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
        DWORD count = 0;
        if (!::WriteFile(handle, bytes.data(), chunk, &count, nullptr))
            return false;
        bytes.remove_prefix(count);
    }
    return true;
}

// Marks an open file to go when its last handle closes, or keeps it again.
bool deleteOnClose(HANDLE handle, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                        sizeof disposition) != 0;
}

enum class Copy { Whole, Cut, Failed };

// Copies the open file `from` from byte `offset` on to the end of `to`, a piece at a time, up
// to the end it had when the copy began. Stops after kKeptRestLimit bytes, at the last line
// break within them where the last piece holds one.
Copy copyRest(HANDLE from, std::uint64_t offset, HANDLE to) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(from, &size) || !::SetFilePointerEx(from, position, nullptr, FILE_BEGIN))
        return Copy::Failed;
    const auto end = static_cast<std::uint64_t>(size.QuadPart);
    char buffer[1 << 16];
    std::size_t room = kKeptRestLimit;
    for (std::uint64_t at = offset; at < end;) {
        DWORD count = 0;
        const auto ask = static_cast<DWORD>(std::min<std::uint64_t>(sizeof buffer, end - at));
        if (!::ReadFile(from, buffer, ask, &count, nullptr))
            return Copy::Failed;
        if (count == 0)
            break; // it shrank meanwhile
        std::string_view piece(buffer, count);
        const bool last = cutAtRestLimit(piece, room, at + count < end);
        if (!writeAll(to, piece))
            return Copy::Failed;
        if (last)
            return Copy::Cut;
        room -= count;
        at += count;
    }
    return Copy::Whole;
}

// False when the system could not confirm that the file in `target`'s place is on disk.
// NOTE: Windows has no sync of a folder; flushing the file through its new name writes out its
// metadata with it, the name's change among them, which is the nearest it comes.
bool flushPlaced(const fs::path& target) {
    const WindowsHandle handle(::CreateFileW(
        target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return handle.valid() && windowsFileCalls().flushFileBuffers(handle.get()) != 0;
}

enum class Outcome { Replaced, FolderRefused, Failed };

struct Result {
    Outcome outcome = Outcome::Failed;
    bool restCut = false;
    bool onDisk = true;
};

// Writes a temporary file beside `target` and puts it in the target's place in one step, so
// that readers see either the old content or the new, never a part. `existing` is what was
// read of the target; when it goes on past the read bound, its rest follows `content`.
Result replaceFile(const fs::path& target, std::string_view content, FileContent& existing) {
    const WindowsFileCalls& calls = windowsFileCalls();
    const bool exists = existing.status == ReadStatus::Read;
    fs::path temp;
    HANDLE created = INVALID_HANDLE_VALUE;
    // A random name that someone else made already is never opened: a new one is drawn.
    for (int attempt = 0; created == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        const std::wstring random = calls.randomName();
        if (random.empty())
            return {};
        temp = temporaryPath(target, random);
        created = ::CreateFileW(temp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (created == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_ACCESS_DENIED)
                return {Outcome::FolderRefused};
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                return {};
        }
    }
    if (created == INVALID_HANDLE_VALUE)
        return {};

    WindowsHandle handle(created);
    // Until it is complete the system removes it with its handle, even if the process is
    // killed, so a failed save leaves nothing behind.
    Result result;
    bool ok = deleteOnClose(handle.get(), true) && writeAll(handle.get(), content);
    if (ok && existing.hasRest) {
        const Copy copied = copyRest(existing.handle.get(), existing.bytes.size(), handle.get());
        ok = copied != Copy::Failed;
        result.restCut = copied == Copy::Cut;
    }
    ok = ok && calls.flushFileBuffers(handle.get()) && deleteOnClose(handle.get(), false);
    ok = handle.close() && ok;
    // NOTE: a file deleted while a handle of ours is open stays in the way until it closes.
    if (existing.handle.valid())
        existing.handle.close();
    // The replaced file's attributes (hidden, archive and so on) stay with the new content.
    if (ok && exists)
        ok = ::SetFileAttributesW(temp.c_str(), existing.attributes) != 0;
    // Once the replacement has begun, the temporary file may hold the only copy of anything.
    bool begun = false;
    if (ok && exists) {
        // Keeps the replaced file's security too, and works while others read it.
        ok = calls.replaceFile(target.c_str(), temp.c_str(), nullptr,
                               REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
        // NOTE: after these errors the replaced file is gone, or under another name, and the
        // new one still has its temporary name: the only way left is forward.
        const DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
        begun = error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
                error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
    }
    if ((ok && !exists) || begun)
        ok = ::MoveFileExW(temp.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok && !begun)
        ::DeleteFileW(temp.c_str()); // already gone unless it was complete
    if (!ok)
        return {};
    result.outcome = Outcome::Replaced;
    result.onDisk = flushPlaced(target);
    return result;
}

bool setEnd(HANDLE handle, std::uint64_t size) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN) && ::SetEndOfFile(handle);
}

// For a folder that takes no new file while its file may still be written: the content
// goes into the file itself, which is not atomic but the only write the folder allows.
bool overwriteInPlace(const fs::path& target, std::string_view content) {
    WindowsHandle handle(::CreateFileW(
        target.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    LARGE_INTEGER size{};
    if (!handle.valid() || isReparsePoint(handle.get()) || !::GetFileSizeEx(handle.get(), &size))
        return false;
    // The space for longer content is taken before any old byte changes, so that a full disk
    // leaves the old file whole. NOTE: a larger end of file alone can be a hole that takes no
    // space (wine on Linux), so the new part is written out with zeros too.
    const auto oldSize = static_cast<std::uint64_t>(size.QuadPart);
    if (content.size() > oldSize &&
        !(setEnd(handle.get(), content.size()) &&
          ::SetFilePointerEx(handle.get(), size, nullptr, FILE_BEGIN) &&
          writeAll(handle.get(), std::string(content.size() - oldSize, '\0')) &&
          windowsFileCalls().flushFileBuffers(handle.get()))) {
        setEnd(handle.get(), oldSize);
        return false;
    }
    const LARGE_INTEGER start{};
    const bool ok = ::SetFilePointerEx(handle.get(), start, nullptr, FILE_BEGIN) &&
                    writeAll(handle.get(), content) && setEnd(handle.get(), content.size()) &&
                    windowsFileCalls().flushFileBuffers(handle.get());
    return handle.close() && ok;
}

// Whether another handle keeps the file from being replaced: one that does not share
// deleting. NOTE: asked first, because wine's ReplaceFileW leaves a file behind when it fails.
bool heldAgainstReplacing(const fs::path& file) {
    const WindowsHandle handle(
        ::CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return !handle.valid() && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace

std::optional<std::string> readWholeFile(const fs::path& file) {
    FileContent content = readContent(file);
    if (content.status != ReadStatus::Read)
        return std::nullopt;
    return std::move(content.bytes);
}

void rewriteFile(const fs::path& file, const std::function<std::string(std::string)>& edit) {
    FileContent existing = readContent(file);
    const bool exists = existing.status == ReadStatus::Read;
    // Refuse rather than replace a file whose content we could not keep, or one made read-only.
    if (existing.status == ReadStatus::Failed ||
        (exists &&
         ((existing.attributes & FILE_ATTRIBUTE_READONLY) != 0 || heldAgainstReplacing(file))))
        throw FileWriteError(file);

    const std::string content = edit(existing.bytes);

    std::error_code error;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), error);
    if (error || file.empty())
        throw FileWriteError(file);
    removeStaleTemporaries(file);
    const Result result = replaceFile(file, content, existing);
    if (result.outcome == Outcome::Replaced) {
        if (!result.onDisk)
            throw FileWriteError(file, WriteProblem::MayNotBeOnDisk);
        if (result.restCut)
            throw FileWriteError(file, WriteProblem::EndLeftOut);
        return;
    }
    // The rest of an over-long file is not moved in place.
    if (result.outcome == Outcome::FolderRefused && exists && !existing.hasRest &&
        overwriteInPlace(file, content))
        return;
    throw FileWriteError(file);
}

} // namespace quenmark::files
