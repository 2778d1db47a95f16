/*
 * Names the temporary files that stand beside a target file and clears out old ones. A new name is
 * built from a random part, and the cleanup recognises that form as well as the older-looking
 * process-and-counter form. Cleanup lists candidates with a wildcard, checks each name strictly,
 * then opens the file and deletes it only if it is a plain file of the user's that has gone
 * unwritten for a day. Failures during cleanup are passed over silently.
 */
#include "settings/TemporaryFilesWindows.h"

#include "settings/WindowsHandle.h"
#include "settings/WindowsTrust.h"

#include <algorithm>
#include <bcrypt.h>
#include <chrono>
#include <cstdint>
#include <windows.h>

namespace quenmark::settings {
namespace fs = std::filesystem;

namespace {

constexpr std::chrono::hours kStaleTemporaryAge{24};

// ".<name>.<16 hex digits>.tmp", or ".<name>.<pid>.<n>.tmp".
bool isTemporaryName(std::wstring_view entry, std::wstring_view target) {
    const auto isHex = [](wchar_t c) {
        return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f');
    };
    const auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    // The 7 is two dots, ".tmp" and at least one character between, which also keeps the lengths
    // below from wrapping.
    if (entry.size() < target.size() + 7 || entry[0] != L'.' ||
        entry.substr(1, target.size()) != target || entry[target.size() + 1] != L'.' ||
        !entry.ends_with(L".tmp"))
        return false;
    // For target "a.ini", the entry ".a.ini.12.3.tmp" has 15 characters, so the middle is the 4
    // from index 7: "12.3".
    const std::wstring_view middle =
        entry.substr(target.size() + 2, entry.size() - target.size() - 6);
    if (middle.size() == 16 && std::all_of(middle.begin(), middle.end(), isHex))
        return true;
    const std::size_t dot = middle.find(L'.');
    const std::wstring_view pid = middle.substr(0, dot);
    const std::wstring_view counter =
        dot == std::wstring_view::npos ? std::wstring_view() : middle.substr(dot + 1);
    const auto digits = [&](std::wstring_view text) {
        return !text.empty() && text.size() <= 10 && std::all_of(text.begin(), text.end(), isDigit);
    };
    return digits(pid) && digits(counter);
}

bool isStale(const FILETIME& written) {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) {
        return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
    };
    // FILETIME counts 100 ns steps.
    const std::uint64_t age = ticks(now) - ticks(written);
    // A write time ahead of the clock makes the unsigned difference wrap to a huge age; the first
    // comparison keeps such a file from counting as stale.
    return ticks(now) >= ticks(written) &&
           age >= std::uint64_t(std::chrono::nanoseconds(kStaleTemporaryAge).count() / 100);
}

// Judged and removed through one handle, so that what is judged is what goes.
void removeIfStale(const fs::path& file) {
    // Opens a link itself rather than what it points to, so the reparse check can see it. A file
    // whose writer does not share deleting cannot be opened this way and stays.
    const WindowsHandle handle(
        ::CreateFileW(file.c_str(), DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle.valid() || isReparsePoint(handle.get()) ||
        !::GetFileInformationByHandle(handle.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !isOwnedByUser(handle.get()) ||
        !isStale(info.ftLastWriteTime))
        return;
    // The file goes once its last handle closes.
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    ::SetFileInformationByHandle(handle.get(), FileDispositionInfo, &disposition,
                                 sizeof disposition);
}

} // namespace

// Gives 16 lower-case digits, the form isTemporaryName accepts, or an empty string when the
// generator fails, which callers must check for.
std::wstring randomWideNamePart() {
    std::uint64_t bits = 0;
    // NOTE: the system's preferred generator needs no algorithm handle.
    if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&bits), sizeof bits,
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return {};
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring text(16, L'0');
    for (wchar_t& digit : text) {
        // Takes the lowest four bits first, so 0x1F would begin "f1" and go on with zeros.
        digit = kDigits[bits & 0xFu];
        bits >>= 4;
    }
    return text;
}

// Returns one shared, changeable table, so an entry replaced through the reference stays replaced
// for later callers.
WindowsFileCalls& windowsFileCalls() {
    static WindowsFileCalls calls{::ReplaceFileW, randomWideNamePart};
    return calls;
}

// Keeps the target's folder, so the file can later take the target's place without crossing to
// another volume.
fs::path temporaryPath(const fs::path& target, std::wstring_view random) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(L".");
    return dir / (L"." + target.filename().wstring() + L"." + std::wstring(random) + L".tmp");
}

void removeStaleTemporaries(const fs::path& target) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(L".");
    const std::wstring name = target.filename().wstring();
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        ::FindFirstFileExW((dir / (L"." + name + L".*.tmp")).c_str(), FindExInfoBasic, &found,
                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // The wildcard also matches names such as ".a.ini.notes.tmp", which are not temporaries of
        // this kind.
        if (isTemporaryName(found.cFileName, name))
            removeIfStale(dir / found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

} // namespace quenmark::settings
