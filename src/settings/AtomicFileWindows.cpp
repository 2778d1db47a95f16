#include "settings/AtomicFile.h"
#include "settings/ReadLimit.h"
#include "settings/WindowsHandle.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <windows.h>

namespace quenmark::settings {
namespace fs = std::filesystem;

namespace {

enum class ReadStatus { Read, Missing, Failed };

struct FileContent {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    bool hasRest = false; // the file goes on past the bound, from bytes.size()
};

FileContent readContent(const fs::path& file) {
    FileContent result;
    // Others may go on reading, writing or renaming it while we read.
    WindowsHandle handle(::CreateFileW(file.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid()) {
        const DWORD error = ::GetLastError();
        result.status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                            ? ReadStatus::Missing
                            : ReadStatus::Failed;
        return result;
    }
    // A pipe or a device in the file's place is no settings file.
    if (::GetFileType(handle.get()) != FILE_TYPE_DISK) {
        result.status = ReadStatus::Failed;
        return result;
    }
    // One byte past the bound tells whether more follows.
    const std::size_t wanted = kReadLimit + 1;
    char buffer[1 << 16];
    while (result.bytes.size() < wanted) {
        DWORD count = 0;
        const auto ask = static_cast<DWORD>(std::min(sizeof buffer, wanted - result.bytes.size()));
        if (!::ReadFile(handle.get(), buffer, ask, &count, nullptr)) {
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

// Copies `from` from byte `offset` on to the end of `to`, a piece at a time.
bool copyRest(const fs::path& from, std::uint64_t offset, HANDLE to) {
    const WindowsHandle source(::CreateFileW(
        from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (!source.valid() || !::SetFilePointerEx(source.get(), position, nullptr, FILE_BEGIN))
        return false;
    char buffer[1 << 16];
    for (;;) {
        DWORD count = 0;
        if (!::ReadFile(source.get(), buffer, sizeof buffer, &count, nullptr))
            return false;
        if (count == 0)
            return true;
        if (!writeAll(to, std::string_view(buffer, count)))
            return false;
    }
}

enum class Outcome { Replaced, FolderRefused, Failed };

// Writes a temporary file beside `target` and puts it in the target's place in one step, so
// that readers see either the old content or the new, never a part.
// `attributes` are the target's, or INVALID_FILE_ATTRIBUTES when it does not exist yet.
// `restFrom`, when given, is where the target's bytes past the read bound start: they follow
// `content` unchanged.
Outcome replaceFile(const fs::path& target, std::string_view content, DWORD attributes,
                    std::optional<std::uint64_t> restFrom) {
    static std::atomic<unsigned> counter{0};
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(L".");
    const std::wstring stem =
        L"." + target.filename().wstring() + L"." + std::to_wstring(::GetCurrentProcessId());

    fs::path temp;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; created == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        temp = dir / (stem + L"." + std::to_wstring(counter++) + L".tmp");
        created = ::CreateFileW(temp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_ACCESS_DENIED)
                return Outcome::FolderRefused;
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                return Outcome::Failed;
        }
    }
    if (created == INVALID_HANDLE_VALUE)
        return Outcome::Failed;

    WindowsHandle handle(created);
    // Until it is complete the system removes it with its handle, even if the process is
    // killed, so a failed save leaves nothing behind.
    bool ok = deleteOnClose(handle.get(), true) && writeAll(handle.get(), content) &&
              (!restFrom || copyRest(target, *restFrom, handle.get())) &&
              ::FlushFileBuffers(handle.get()) && deleteOnClose(handle.get(), false);
    ok = handle.close() && ok;
    // The replaced file's attributes (hidden, archive and so on) stay with the new content.
    if (ok && attributes != INVALID_FILE_ATTRIBUTES)
        ok = ::SetFileAttributesW(temp.c_str(), attributes) != 0;
    bool targetGone = false;
    if (ok && attributes != INVALID_FILE_ATTRIBUTES) {
        // Keeps the replaced file's security too, and works while others read it.
        ok = ::ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                            nullptr, nullptr) != 0;
        // NOTE: after this error the replaced file is gone and the new one still has its
        // temporary name: the only way left is forward.
        targetGone = !ok && ::GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
    }
    if ((ok && attributes == INVALID_FILE_ATTRIBUTES) || targetGone)
        ok = ::MoveFileExW(temp.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok && !targetGone)
        ::DeleteFileW(temp.c_str()); // already gone unless it was complete
    return ok ? Outcome::Replaced : Outcome::Failed;
}

// For a folder that takes no new file while its file may still be written: the content
// goes into the file itself, which is not atomic but the only write the folder allows.
bool overwriteInPlace(const fs::path& target, std::string_view content) {
    WindowsHandle handle(::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid())
        return false;
    bool ok = writeAll(handle.get(), content) && ::SetEndOfFile(handle.get()) &&
              ::FlushFileBuffers(handle.get());
    return handle.close() && ok;
}

// Whether another handle keeps the file from being replaced: one that does not share
// deleting. NOTE: asked first, because wine's ReplaceFileW leaves a file behind when it fails.
bool heldAgainstReplacing(const fs::path& file) {
    const WindowsHandle handle(
        ::CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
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
    const DWORD attributes = exists ? ::GetFileAttributesW(file.c_str()) : INVALID_FILE_ATTRIBUTES;
    // Refuse rather than replace a file whose content we could not keep, or one made read-only.
    if (existing.status == ReadStatus::Failed ||
        (exists && (attributes == INVALID_FILE_ATTRIBUTES ||
                    (attributes & FILE_ATTRIBUTE_READONLY) != 0 || heldAgainstReplacing(file))))
        throw FileWriteError(file);

    std::optional<std::uint64_t> restFrom;
    if (existing.hasRest)
        restFrom = existing.bytes.size();
    const std::string content = edit(std::move(existing.bytes));

    std::error_code error;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), error);
    if (error || file.empty())
        throw FileWriteError(file);
    const Outcome outcome = replaceFile(file, content, attributes, restFrom);
    // The rest of an over-long file is not moved in place.
    if (outcome == Outcome::Replaced || (outcome == Outcome::FolderRefused && exists && !restFrom &&
                                         overwriteInPlace(file, content)))
        return;
    throw FileWriteError(file);
}

} // namespace quenmark::settings
