/*
 * Names the temporary file beside a rewrite's target and clears away old ones. temporaryPath
 * builds the form that removeStaleTemporaries searches for and isTemporaryName checks, so the
 * three must change together. A matching name is only a candidate: removeIfStale judges the file
 * itself before it goes. The table of calls is one for the whole process.
 */
#include "TemporaryFilesWindows.h"

#include "TemporaryName.h"
#include "WindowsHandle.h"
#include "WindowsTrust.h"

#include <bcrypt.h>
#include <chrono>
#include <cstdint>
#include <windows.h>

namespace quenmark::files {
namespace fs = std::filesystem;

namespace {

constexpr std::chrono::hours kStaleTemporaryAge{24};

bool isStale(const FILETIME& written) {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) {
        return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
    };
    // FILETIME counts 100 ns steps.
    const std::uint64_t age = ticks(now) - ticks(written);
    // A write time in the future would wrap the unsigned difference to a huge age, so the first
    // test keeps such a file. 24 hours are 864,000,000,000 steps.
    return ticks(now) >= ticks(written) &&
           age >= std::uint64_t(std::chrono::nanoseconds(kStaleTemporaryAge).count() / 100);
}

// Judged and removed through one handle, so that what is judged is what goes.
void removeIfStale(const fs::path& file) {
    // DELETE access is what lets this same handle remove the file. A link is opened itself, not
    // its target, and then turned away below.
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
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    ::SetFileInformationByHandle(handle.get(), FileDispositionInfo, &disposition,
                                 sizeof disposition);
}

} // namespace

std::wstring randomWideNamePart() {
    std::uint64_t bits = 0;
    // NOTE: the system's preferred generator needs no algorithm handle.
    if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&bits), sizeof bits,
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return {};
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring text(16, L'0');
    // Takes the lowest four bits first: 0x1F gives "f1" and then fourteen zeros.
    for (wchar_t& digit : text) {
        digit = kDigits[bits & 0xFu];
        bits >>= 4;
    }
    return text;
}

WindowsFileCalls& windowsFileCalls() {
    static WindowsFileCalls calls{::ReplaceFileW, randomWideNamePart, ::FlushFileBuffers};
    return calls;
}

fs::path temporaryPath(const fs::path& target, std::wstring_view random) {
    // A bare file name has no parent, so the current folder stands in.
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
    // The first search call has already filled `found`, so it is handled before asking for the
    // next.
    do {
        // The wildcard also matches names such as ".a.ini.old.tmp" for "a.ini"; the exact form is
        // checked here.
        if (isTemporaryName(std::wstring_view(found.cFileName), std::wstring_view(name)))
            removeIfStale(dir / found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

} // namespace quenmark::files
